#include "platform/ui/FlexGrid.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {
class ScheduleMenu : public test::MainWindowFixture {};
} // namespace

// The road a timekeeper takes: the menu key through the dispatcher opens the screen inside the
// main window, at its top left corner, with the demo's employees listed.
TEST_F(ScheduleMenu, TheMenuKeyOpensTheScreenInTheMainWindow)
{
    Ctx().gUserLevel = QStringLiteral("04");
    Load();
    RegisterScheduleEntry();
    window->RunCommand(QStringLiteral("keyMultipleScheduleEntry"));
    auto* f = Screens().Find<frmMultipleScheduleEntry>();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->parentWidget(), nullptr);
    EXPECT_EQ(f->parentWidget()->pos(), QPoint(0, 0));   // its window in the main window's corner
    EXPECT_GT(f->mshlist->Rows(), 2);
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EXPECT_GT(f->mshList1->Rows(), 2);
    const QString out = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (!out.isEmpty()) {
        window->resize(1280, 760);
        window->show();
        window->grab().save(out + QStringLiteral("/frmMultipleScheduleEntry-main.png"));
    }
}
