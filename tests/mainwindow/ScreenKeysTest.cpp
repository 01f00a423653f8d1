// The screens' own keys inside the real main window: while a screen has the focus, Alt and a
// letter its captions mark ("&Save") is the screen's, not the main window's menu with the same
// letter ("&Settings"); a letter the screen does not mark still opens the menu.
#include "shifts/Registration.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmShiftSchedules.h"
#include "suite/ScriptedChooser.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace tallora;

namespace {

class ScreenKeysInMainWindow : public test::ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        Ctx().gUserLevel = QStringLiteral("04");
        RegisterShifts();
        ShowMain();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    static void Alt(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); }
    // The menu the last key opened, closed again; its title ("" for none).
    static QString OpenedMenu()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return {};
        const QString title = menu->title();
        menu->close();
        return title;
    }
};

} // namespace

TEST_F(ScreenKeysInMainWindow, AltSOnTheShiftScreenSavesTheShiftAndAltFStillOpensTheFileMenu)
{
    main->RunCommand(QStringLiteral("keyShifts"));
    auto* f = Screens().Find<frmShiftSchedules>();
    ASSERT_NE(f, nullptr);
    f->cmdAdd->click();
    f->txtShift->setFocus();
    QTest::keyClicks(f->txtShift, QStringLiteral("ZZ1"));
    f->txtDescription->setFocus();
    QTest::keyClicks(f->txtDescription, QStringLiteral("ALL DAY"));
    ASSERT_TRUE(f->cmdSave->isEnabled());

    msgs.Answer(vbOK);
    Alt(Qt::Key_S);
    EXPECT_EQ(OpenedMenu(), QString());
    ASSERT_EQ(msgs.Shown.size(), 1);
    EXPECT_EQ(msgs.Shown[0].prompt, "Shift Details was successfully saved.");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code = 'ZZ1'"), 1);

    Alt(Qt::Key_F);
    EXPECT_EQ(OpenedMenu(), "&File");
}

TEST_F(ScreenKeysInMainWindow, OnTheWeeklyScheduleAltNIsNewAndADisabledSaveStillKeepsItsLetter)
{
    main->RunCommand(QStringLiteral("keyFixedScheduleEntry"));
    auto* f = Screens().Find<frmBuildFixedSchedule>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmdNew->isVisible());
    f->txtSearch->setFocus();

    Fenwood::ScriptedChooser lists;
    lists.Close();
    Alt(Qt::Key_N);
    EXPECT_EQ(lists.Shown.size(), 1);   // New asked for the employee

    ASSERT_FALSE(f->cmdSave->isEnabled());
    Alt(Qt::Key_S);
    EXPECT_EQ(OpenedMenu(), QString());
    EXPECT_TRUE(msgs.Shown.isEmpty());
}
