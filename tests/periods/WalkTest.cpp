// The calendar screens reached as the user reaches them: a menu key through the main window's
// dispatcher over the demo organisation, and their pictures.
#include "../mainwindow/MainWindowFixture.h"
#include "periods/Registration.h"
#include "periods/frmHolidays.h"
#include "platform/ui/FlexGrid.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

using namespace tallora;

namespace {

class PeriodsWalk : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        RegisterPeriods();
        Load();
        window->resize(1100, 760);
    }
    // Saves a picture of a screen when TALLORA_SCREENSHOTS names a folder (outside the sources).
    static void Picture(QWidget* w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TALLORA_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        QTest::qWait(20);
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }
};

TEST_F(PeriodsWalk, TheHolidayKeyOpensTheCalendarWithTheDemoHolidays)
{
    window->show();
    window->RunCommand(QStringLiteral("keyHoliday"));
    auto* f = Screens().Find<frmHolidays>();
    ASSERT_NE(f, nullptr);
    EXPECT_GE(f->mshFileValue->Rows(), 10);
    f->mshFileValue->setRow(2);
    f->mshFileValue_EnterCell();
    EXPECT_FALSE(f->txtFileValue[1]->text().isEmpty());
    Picture(window.get(), QStringLiteral("frmHolidays.png"));
}

} // namespace
