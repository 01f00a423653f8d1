// The road through the main window: the menu keys open the shift screens through the
// dispatcher, the copy of the weekly screen writes the period's dated schedules, and the
// processing screen of the same window loads them.
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/SearchBox.h"
#include "processing/Registration.h"
#include "processing/frmProcessDTR.h"
#include "shifts/Registration.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmShiftSchedules.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/ProcessedNights.h"

#include <QApplication>
#include "suite/ScriptedChooser.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include "core/UserContext.h"
#include "mainwindow/frmMDIMain.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/ScheduleGridLayout.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"

using namespace tallora;

namespace {

class ShiftsRoad : public test::MainWindowFixture {};

TEST_F(ShiftsRoad, MenuKeysOpenTheScreensAndACopiedWeekReachesProcessing)
{
    srv->engine().exec(QStringLiteral(
        "DELETE FROM tbtFixedSchedule; "
        "INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) "
        "SELECT m.Empnum, d.n, CASE WHEN d.n IN (1, 7) THEN 'R' ELSE 'N10' END, '2' FROM tbcMaster m, "
        "(SELECT 1 AS n UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 UNION SELECT 7) d "
        "WHERE m.EmployeeStatusCode = '1' AND m.ReportGroupCode = 'RG1'"));
    Ctx().gUserLevel = QStringLiteral("04");   // the administrator reaches every department
    frmMDIMain& main = Load();
    RegisterShifts();
    RegisterProcessing();

    main.RunCommand(QStringLiteral("keyShifts"));
    auto* shifts = Screens().Find<frmShiftSchedules>();
    ASSERT_NE(shifts, nullptr);
    shifts->Form_Activate();
    EXPECT_GE(shifts->mshPeriodList->Rows(), 16);

    main.RunCommand(QStringLiteral("keyFixedScheduleEntry"));
    auto* weekly = Screens().Find<frmBuildFixedSchedule>();
    ASSERT_NE(weekly, nullptr);
    const int listed = weekly->mshlist->Rows() - 1;
    ASSERT_GT(listed, 0);
    weekly->chkSelectAll->click();
    const QString empnum = weekly->mshlist->TextMatrix(1, kFixedEmpnum);
    msgs.Answer(vbYes).Expect(QString::number(listed) + QStringLiteral(" schedule(s) have been successfully copied."));
    weekly->cmdCopy_Click();

    const int copied = srv->engine().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM tbtMultiSched m JOIN tbcPayrollPeriod p ON p.IsCurrent = '1' "
        "WHERE m.Empnum = ?1 AND m.Remarks = 'Fixed schedule' AND m.sDate BETWEEN p.PeriodStart AND p.PeriodEnd"), {empnum}).toInt();
    EXPECT_GT(copied, 0);

    main.RunCommand(QStringLiteral("keyProcessDTR"));
    auto* dtr = Screens().Find<frmProcessDTR>();
    ASSERT_NE(dtr, nullptr);
    // The copied night shifts are the schedules processing loaded: each ends on the next day.
    test::ExpectNightShiftsLoaded(*dtr, empnum);
}

} // namespace

namespace {

// Qt activates a child window again whenever the main window regains the focus: the shift the
// user picked stays shown, and the schedule grid keeps its cell and the code being typed.
class ShiftsShown : public test::ShownMainWindow {};

TEST_F(ShiftsShown, TheMainWindowRegainingTheFocusKeepsThePickAndTheTyping)
{
    Ctx().gUserLevel = QStringLiteral("04");
    ShowMain();
    RegisterShifts();
    RegisterScheduleEntry();
    const auto comeBack = [this](QWidget* screen) {
        auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        ASSERT_NE(sub, nullptr);
        emit main->mdiArea->subWindowActivated(nullptr);   // the main window loses the focus
        emit main->mdiArea->subWindowActivated(sub);       // and regains it
        QApplication::processEvents();
    };

    main->RunCommand(QStringLiteral("keyShifts"));
    QApplication::processEvents();
    auto* shifts = Screens().Find<frmShiftSchedules>();
    ASSERT_NE(shifts, nullptr);
    ASSERT_GT(shifts->mshPeriodList->Rows(), 3);
    shifts->mshPeriodList->setRow(3);
    shifts->mshPeriodList_Click();
    const QString picked = shifts->txtShift->text();
    comeBack(shifts);
    EXPECT_EQ(shifts->txtShift->text(), picked);
    EXPECT_EQ(shifts->mshPeriodList->Row(), 3);

    main->RunCommand(QStringLiteral("keyScheduleEntry"));
    QApplication::processEvents();
    auto* grid = Screens().Find<frmScheduleENtryTabular_New>();
    ASSERT_NE(grid, nullptr);
    {
        Fenwood::ScriptedChooser pick;
        pick.Pick(Scalar(QStringLiteral("SELECT DepartmentCode FROM tbcMaster WHERE EmployeeStatusCode = '1' "
                                        "ORDER BY DepartmentCode LIMIT 1")));
        grid->cmdShowList_Click(2);
        grid->cmdSearch_Click();
    }
    ASSERT_GT(grid->mshlist->Rows(), 1);
    grid->mshlist->setRow(1);
    grid->mshlist->setCol(schedgrid::CodeCol(0));
    grid->mshlist_Click();
    ASSERT_FALSE(grid->txtSchedCode->isHidden());
    grid->txtSchedCode->setText(QStringLiteral("N10"));
    comeBack(grid);
    EXPECT_FALSE(grid->txtSchedCode->isHidden());
    EXPECT_EQ(grid->txtSchedCode->text(), "N10");
    EXPECT_EQ(grid->mshlist->Row(), 1);
    EXPECT_EQ(grid->mshlist->Col(), schedgrid::CodeCol(0));
    grid->MarkSaved();
}

} // namespace
