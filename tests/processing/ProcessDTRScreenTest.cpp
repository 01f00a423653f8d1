/*
 * Drives the DTR processing screen end to end against a test database. The fixture seeds the
 * settings, one current period, a holiday, schedules, an overtime and punches; each test then
 * opens frmProcessDTR, queues the answers to its message boxes on msgs in the order they must
 * appear, clicks its commands, and checks the statements sent, the rows left in tbtDataMonth and
 * the screen's labels and buttons. Choosing an employee in the list sends the loads of his
 * schedules, overtime and logs, and Process then runs the engine on them, saves its rows and
 * finalises. Several tests change the database while a question is up, through WhileAsked, to show
 * that the upload lock and the current period are read again after the answer. The skipped-rows
 * text and the details window frmLogDetails, under its own fixture, close the file.
 */
#include "core/PeriodRun.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmLogDetails.h"
#include "processing/frmProcessDTR.h"
#include "reports/frmReportOption.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Printers.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TableDump.h"
#include "tests/support/WhileAsked.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

// Three employees of RG1 with a day shift on the 5th and the 16th (after the period), a filed
// overtime, punches; the period is 01/01/2027 - 01/15/2027.
class ProcessScreen : public test::ScreenTest {
protected:
    // The inserts give: a grace period of 5 through the '010' row's Minimum, night start "0", one
    // current and not uploaded period from the 1st to the 15th, and a fixed holiday on 25 December
    // that no January day matches. They also give schedules of the 5th for all three employees
    // plus one of the 16th for 000001, a two-hour overtime for 000001, and punches for 000001 and
    // 000002 only.
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('WithProcessUploadLogs', '1'),
              ('LockTimekeepingAfterUploadToPayroll', '1'), ('NightPremiumStart', '0'), ('ComputeNightPremiumOnOT', '1');
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbpBuildPayroll (Code, Description, Minimum) VALUES ('010', 'Grace Period', 5);
            INSERT INTO tbcHoliday (Code, Description, Fixed, HolidayDate, HolidayType, Status)
              VALUES ('XMS', 'Christmas Day', '1', '2020-12-25 00:00:00', '0', '1');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1'),
              ('000001', '2027-01-16 00:00:00', 'D8', '2027-01-16 08:00:00', '2027-01-16 17:00:00', '1'),
              ('000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1'),
              ('000003', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'OT', '2027-01-05 17:00:00', '2027-01-05 19:00:00', '1');
            INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
              ('000001', '2027-01-05 07:55:00', 'I'), ('000001', '2027-01-05 12:00:00', 'O'),
              ('000001', '2027-01-05 13:00:00', 'I'), ('000001', '2027-01-05 19:05:00', 'O'),
              ('000002', '2027-01-05 08:20:00', 'I'), ('000002', '2027-01-05 17:00:00', 'O');
        )"));
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        // PayrollSetup reads the setup rows inserted just above, so it has to come after the Sql.
        Ctx().gPayrollSetup().PayrollSetup();
    }

    frmProcessDTR* Open() { return ScreenTest::Open<frmProcessDTR>(); }
    // Statements are matched as sent, so a prefix's leading blank and its spacing are part of the
    // match, as in " Delete tbtDataMonth".
    int SentCount(const QString& startsWith) const
    {
        int n = 0;
        for (const QString& s : Sent()) n += s.startsWith(startsWith) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(ProcessScreen, LoadingListsTheGroupAndChoosingSendsTheThreeLoads)
{
    auto f = Open();
    ASSERT_EQ(f->mshEmpList->Rows(), 4);   // header + three active employees of RG1
    // Column 0 holds the row number with a trailing blank.
    EXPECT_EQ(f->mshEmpList->TextMatrix(1, 0), "1 ");
    EXPECT_EQ(f->mshEmpList->TextMatrix(2, 1), "000001");
    EXPECT_EQ(f->mshEmpList->TextMatrix(2, 2), "Reyes, Ana L.");
    EXPECT_EQ(f->GracePeriod(), 5);
    // The setting "0" is shown as " 22:00", with the same leading blank that DtrContext gives.
    EXPECT_EQ(f->NightPremiumStartText(), " 22:00");
    EXPECT_TRUE(Sent().contains("proc_TIMEKEEPING_Get_Process_Employee 'RG1'"));
    EXPECT_TRUE(Sent().contains("Select HolidayDate, HolidayType, Fixed from tbcHoliday Where Status = '1'"));

    // The exact texts of one choice: schedule and overtime are loaded from the period start to its
    // end, the logs from its start only, and the exemption table is read for the same employee.
    const QStringList loads{"proc_TIMEKEEPING_LoadSchedule '000001', '01/01/2027', '01/15/2027' ",
                            " proc_TIMEKEEPING_LoadOT '000001', '01/01/2027' , '01/15/2027' ",
                            " proc_TIMEKEEPING_LoadLogs '000001', '01/01/2027' ",
                            "Select Count(*) [Rows] From tbtExemptedToLog Where Empnum = '000001'"};
    // Clears the record, so that the next check sees only what one choice sends.
    TakeSent();
    f->mshEmpList->setRow(2);   // moving to the row chooses its employee
    EXPECT_EQ(TakeSent(), loads);
    // Choosing the same row again does not reuse what was loaded: the same four statements are
    // sent once more.
    f->mshEmpList_DblClick();   // and choosing it again loads it again
    EXPECT_EQ(Sent(), loads);
    // The schedule of the 16th is loaded by the statement above, but it is left out of the
    // engine's input because the period ends on the 15th.
    EXPECT_EQ(f->EmployeeInput().schedules.size(), 1);   // the 16th lies outside the period
    // the punches pair as they come: 07:55-12:00 and 13:00-19:05
    ASSERT_EQ(f->EmployeeInput().logs.size(), 4);
}

TEST_F(ProcessScreen, AUserOfOwnDepartmentsListsOnlyThose)
{
    // 000002 moves to D02, which the user does not hold; D9 matches no employee.
    Sql(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'D02' WHERE Empnum = '000002'"));
    Ctx().gUserLevel = QStringLiteral("02");
    UserHolds(QStringLiteral("D01, D9"));
    auto f = Open();
    // Header plus two rows: 000003 then 000001. Their numbers are 1 and 2 in this list, not their
    // places in the full list.
    ASSERT_EQ(f->mshEmpList->Rows(), 3);
    EXPECT_EQ(f->mshEmpList->TextMatrix(1, 1), "000003");
    EXPECT_EQ(f->mshEmpList->TextMatrix(2, 1), "000001");
    EXPECT_EQ(f->mshEmpList->TextMatrix(2, 0), "2 ");
    // Column 3 is hidden at width 0 for this user.
    EXPECT_EQ(f->mshEmpList->ColWidth(3), 0);
}

// A screen left open while another user opens the next period: Process (one employee or all)
// names the period it processes, the one current now, and processes that one; a period opened
// while the question is up is not processed under the name of the one asked.
TEST_F(ProcessScreen, AScreenLeftOpenAcrossANewPeriodNamesAndProcessesTheNewOne)
{
    // Makes every period not current and inserts the new current one, as another user opening a
    // period would.
    const auto openPeriod = [&](const char* payroll, const char* from, const char* to) {
        Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = '0'; INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, "
                           "PeriodEnd, IsUploaded, IsCurrent) VALUES ('%1', '%2', '%3', 'N', '1');")
                .arg(QLatin1String(payroll), QLatin1String(from), QLatin1String(to)));
    };
    // The second line that both questions add, naming the period about to be processed.
    const QString next = QStringLiteral("\r\nPeriod: 01/16/2027 - 01/31/2027 (payroll date 02/05/2027)");
    const QString rows = QStringLiteral("SELECT Empnum, date(TransDate) FROM tbtDataMonth ORDER BY Empnum, TransDate");
    // Each pass resets the processed rows and the periods, so that the one-employee and the
    // all-employees paths start alike.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "all" : "one");
        Sql(QStringLiteral("DELETE FROM tbtDataMonth; DELETE FROM tbcPayrollPeriod; INSERT INTO tbcPayrollPeriod (PayrollDate, "
                           "PeriodStart, PeriodEnd, IsUploaded, IsCurrent) VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', "
                           "'2027-01-15 00:00:00', 'N', '1');"));
        auto f = Open();
        // The employee is chosen while the first period is still current, so what the screen
        // loaded belongs to that period.
        f->mshEmpList->setRow(2);
        f->mshEmpList_DblClick();
        ASSERT_EQ(f->CurrentEmployee(), "000001");
        openPeriod("2027-02-05 00:00:00", "2027-01-16 00:00:00", "2027-01-31 00:00:00");
        if (all)
            msgs.Expect(QStringLiteral("Are you sure you want to process all employee?") + next, vbYes);
        else
            msgs.Expect(QStringLiteral("Are you sure you want to process the selected employee?\r\nEmployee: 000001 - Reyes, Ana L.") +
                            next,
                        vbYes);
        msgs.Answer(vbOK);   // done
        // Processing must reread the period: only the schedule of the 16th, inside the new period,
        // is written, and nothing of the 5th.
        all ? f->cmdProcessAll_Click() : f->cmdCompute_Click();
        // the 16th is the new period's: 000001's shift of that day is processed, nothing of the 5th
        EXPECT_EQ(Rows(rows), (std::vector<QStringList>{{"000001", "2027-01-16"}}));

        // Snapshot of every table, to show that the refused run below writes nothing.
        const auto before = test::DumpTables(db);
        // The third period is opened while the question naming the second is up, so the answer Yes
        // refers to a period that is no longer current.
        test::WhileAsked during(msgs, "Are you sure you want to process",
                                [&] { openPeriod("2027-02-20 00:00:00", "2027-02-01 00:00:00", "2027-02-15 00:00:00"); });
        msgs.ExpectStartingWith("Are you sure you want to process", vbYes);
        msgs.Expect("Nothing more has been processed: the current period is now 02/01/2027 - 02/15/2027 (payroll date "
                    "02/20/2027), no longer 01/16/2027 - 01/31/2027 (payroll date 02/05/2027) as the question named it "
                    "(another user opened it meanwhile). Please look at it and process again.",
                    vbOK, vbExclamation, "Tallora");
        all ? f->cmdProcessAll_Click() : f->cmdCompute_Click();
        // (but the other user's period, and the note of who held the run's lock, which is the lock's own)
        test::ExpectSameTables(before, test::DumpTables(db), {"tbcPayrollPeriod", "tbsRunHolder"});
        // Closes the screen, so the next pass opens a fresh one that reads its period anew.
        Screens().UnloadAll();
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Process and Delete Logs ask about the employee they act on by number and name: the one the
// list lights after a key moved it, and no other employee's rows are written.
TEST_F(ProcessScreen, TheQuestionsNameTheLitEmployee)
{
    // Every listed employee has a processed row, so a delete that reached the wrong employee would
    // show in the rows left.
    Sql(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, Kind) VALUES ('000001', '2027-01-05 00:00:00', 'W'), "
                       "('000002', '2027-01-05 00:00:00', 'W'), ('000003', '2027-01-05 00:00:00', 'W')"));
    auto f = Open();
    ASSERT_GE(f->mshEmpList->Rows(), 3);
    f->mshEmpList->setFocus();
    // Down moves the highlight from row 1, chosen at load, to row 2. The questions must name that
    // employee.
    QTest::keyClick(f->mshEmpList, Qt::Key_Down);
    // The name is trimmed because the list cell can carry trailing blanks that the question leaves
    // out.
    const QString empnum = f->mshEmpList->TextMatrix(2, 1), name = f->mshEmpList->TextMatrix(2, 2).trimmed();
    ASSERT_EQ(f->mshEmpList->Row(), 2);
    const QString line = QStringLiteral("\r\nEmployee: ") + empnum + QStringLiteral(" - ") + name;
    // No to the process question, so nothing is processed and the delete alone acts.
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to process the selected employee?") + line, vbNo);
    f->cmdCompute->click();
    msgs.Expect(QStringLiteral("Are you sure you want to delete the processed logs of the selected employee?") + line, vbYes);
    msgs.Expect("Processed logs of the selected employee have been successfully deleted.");
    f->cmdDelete->click();
    std::vector<QStringList> left;   // the other employees keep their processed days
    for (const char* e : {"000001", "000002", "000003"})
        if (empnum != QLatin1String(e)) left.push_back({QString::fromLatin1(e)});
    EXPECT_EQ(Rows("SELECT Empnum FROM tbtDataMonth ORDER BY Empnum"), left);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Processing 000001, who has the schedule, the overtime and four punches.
TEST_F(ProcessScreen, ProcessingOneEmployeeSavesTheEnginesRowsAndTheLogRows)
{
    auto f = Open();
    f->mshEmpList->setRow(2);
    f->mshEmpList_DblClick();
    TakeSent();
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes, vbQuestion + vbYesNo, "Tallora");
    msgs.Expect("Processing done!", vbOK, vbInformation, "Tallora");
    f->cmdCompute_Click();

    const DtrResult& r = f->LastResult();
    ASSERT_EQ(r.workRows.size(), 1);
    ASSERT_EQ(r.overtimeRows.size(), 1);
    // One delete of his previous rows, one save for each engine row (work and overtime), one
    // finalise, and one upload-log and one user-log entry.
    EXPECT_EQ(SentCount(" Delete tbtDataMonth where Empnum = '000001'"), 1);
    EXPECT_EQ(SentCount(" proc_TIMEKEEPING_Save_DataMonth '000001'"), 2);
    EXPECT_EQ(SentCount(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000001'"), 1);
    EXPECT_EQ(SentCount("Insert Into tbcProcessUploadLogs"), 1);
    EXPECT_EQ(SentCount("Insert into tbtUserLogs"), 1);

    // Sorted by Kind descending, so the W row comes before the O row.
    const auto saved = Rows("SELECT Kind, SchedMin, TardyMin, UndertimeMin, WorkMin, NPMin FROM tbtDataMonth "
                              "WHERE Empnum = '000001' ORDER BY Kind DESC");
    ASSERT_EQ(saved.size(), 2u);
    const DtrResultRow& w = r.workRows[0];
    // The saved work row carries the engine's scheduled, tardy, undertime, worked and night
    // premium minutes unchanged.
    EXPECT_EQ(saved[0], (QStringList{"W", w[kDtrScheduledMin], w[kDtrTardy], w[kDtrUndertime], w[kDtrWorkMin], w[kDtrNp]}));
    EXPECT_EQ(saved[1][0], "O");
    EXPECT_EQ(saved[1][4], r.overtimeRows[0][kDtrWorkMin]);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tbcProcessUploadLogs")[0][0], "1");
}

TEST_F(ProcessScreen, TheUploadLockRefusesBothProcessCommandsAndWritesNothing)
{
    // With the period marked uploaded, both process commands and both delete commands must refuse.
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    auto f = Open();
    TakeSent();
    // The one-employee and all-employees messages differ in their wording ("make process"), and
    // each command must show its own.
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to process again the DTR, please contact payroll master.",
                vbOK, vbCritical, "Message");
    f->cmdCompute_Click();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make process again the DTR, please contact payroll master.",
                vbOK, vbCritical, "Message");
    f->cmdProcessAll_Click();
    // the two deletes refuse like the process commands
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to process again the DTR, please contact payroll master.");
    f->cmdDelete_Click();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make process again the DTR, please contact payroll master.");
    f->cmdDeleteAll_Click();
    // After the screen opened, only settings reads were sent: no load, delete or save.
    for (const QString& s : Sent()) EXPECT_TRUE(s.startsWith("proc_TIMEKEEPING_Get_Settings")) << s.toStdString();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tbtDataMonth")[0][0], "0");
}

TEST_F(ProcessScreen, ProcessingAllShowsProgressAndKeepsOtherGroupsRows)
{
    // 000004 is not among the employees of RG1 that the screen lists.
    Sql(QStringLiteral(
        "INSERT INTO tbtDataMonth (Empnum, TransDate, Kind, WorkMin) VALUES ('000004', '2027-01-05 00:00:00', 'W', 480)"));
    auto f = Open();
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes, vbQuestion + vbYesNo, "Tallora");
    msgs.Expect("Processing done!", vbOK, vbInformation, "Tallora");
    f->cmdProcessAll_Click();
    // The progress label shows processed over total, and ends on the last employee.
    EXPECT_EQ(f->lblProcess->text(), "3 / 3");
    test::SaveScreenshot(f, QStringLiteral("process-all-done.png"));
    EXPECT_EQ(f->cmdProcessAll->text(), "Process");
    EXPECT_TRUE(f->cmdCompute->isEnabled());
    EXPECT_FALSE(f->IsProcessingAll());
    EXPECT_EQ(SentCount(" proc_TIMEKEEPING_Finalized_ProcessDTR"), 3);
    // The rows are removed employee by employee and never by emptying the table, so other groups'
    // rows survive.
    for (const QString& s : Sent()) EXPECT_FALSE(s.contains("Truncate", Qt::CaseInsensitive)) << s.toStdString();
    // the other report group's processed row is still there
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '000004'")[0][0], "1");
}

namespace {
// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    // Counts Paint events through an event filter. Returning false lets each paint through to the
    // widget.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};
} // namespace

// A repaint costs more than an employee's processing: the progress area is drawn a few times a
// second, whatever the number of employees, and ends on the last one.
TEST_F(ProcessScreen, ProcessingAllRepaintsTheProgressAFewTimesASecondNotForEachEmployee)
{
    // Adds 300 employees of RG1, 000100 to 000399, so the run covers 303 employees in all.
    QString employees;
    for (int i = 100; i < 400; ++i)
        employees += QStringLiteral("%1('000%2', 'Name%2', 'First', '', 'D01', 'S01', 'P01', 'M', '1', '01', 'RG1', '%2')")
                         .arg(employees.isEmpty() ? "" : ",")
                         .arg(i);
    Sql(QStringLiteral("INSERT INTO tbcMaster (Empnum, Lastname, Firstname, Middlename, DepartmentCode, SectionCode, "
                       "PositionCode, GenderCode, EmployeeStatusCode, CompanyCode, ReportGroupCode, MachineNum) VALUES ") +
        employees);
    auto f = Open();
    f->show();
    QApplication::processEvents();
    // Installed after the screen is shown and its events processed, so the paints of first showing
    // are not counted.
    PaintCounter bar(f->prbProcess);
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!");
    QElapsedTimer took;
    took.start();
    f->cmdProcessAll_Click();
    const qint64 ms = took.elapsed();
    EXPECT_EQ(f->lblProcess->text(), "303 / 303");
    EXPECT_EQ(f->prbProcess->value(), 303);
    // at most one repaint every 50 ms, and those of the start and the end
    EXPECT_LE(bar.paints, 2 * (ms / 50 + 1) + 4) << ms << " ms";
}

TEST_F(ProcessScreen, ACancelledRunStopsBeforeTheNextEmployee)
{
    auto f = Open();
    // a run before it, whose last employee the progress labels named
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!", vbOK, vbInformation, "Tallora");
    // A completed run first, so that its last employee is what the labels would show if the next
    // run did not clear them.
    f->cmdProcessAll_Click();
    ASSERT_EQ(f->lblProcess->text(), "3 / 3");
    TakeSent();
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Are you sure you want to cancel?", vbYes, vbQuestion + vbYesNo, "Tallora");
    msgs.Expect("Process has been cancelled", vbOK, vbInformation, "Tallora");
    // the Cancel click arrives while the run lets events through; the labels name no employee
    // of the run before
    QTimer::singleShot(0, f, [&] {
        EXPECT_EQ(f->cmdProcessAll->text(), "Cancel");
        EXPECT_FALSE(f->cmdExit->isEnabled());
        EXPECT_EQ(f->lblProcess->text(), "");
        EXPECT_EQ(f->lblProcessName->text(), "");
        f->cmdProcessAll->click();
    });
    f->cmdProcessAll_Click();
    // The cancel comes before the first employee, so no employee is finalised. The button and Exit
    // are restored afterwards.
    EXPECT_EQ(SentCount(" proc_TIMEKEEPING_Finalized_ProcessDTR"), 0);
    EXPECT_EQ(f->cmdProcessAll->text(), "Process");
    EXPECT_TRUE(f->cmdExit->isEnabled());
}

TEST_F(ProcessScreen, DeleteAllRemovesOnlyTheListedEmployeesRows)
{
    // 000001 is listed and 000004 is not, so only the former's row may go.
    Sql(QStringLiteral(
        "INSERT INTO tbtDataMonth (Empnum, TransDate, Kind) VALUES ('000001', '2027-01-05 00:00:00', 'W'), "
        "('000004', '2027-01-05 00:00:00', 'W')"));
    auto f = Open();
    msgs.Expect("Are you sure you want to delete the processed logs of all employees?", vbYes);
    msgs.Expect("Processed logs of all employees has been successfully deleted.", vbOK, vbInformation, "Tallora");
    f->cmdDeleteAll_Click();
    EXPECT_EQ(Rows("SELECT Empnum FROM tbtDataMonth"), (std::vector<QStringList>{{"000004"}}));

    // Nothing left to delete: said so, nothing sent, for all and for one.
    TakeSent();
    msgs.Expect("Are you sure you want to delete the processed logs of all employees?", vbYes);
    msgs.Expect("Nothing was deleted: none of the listed employees has processed logs.", vbOK, vbInformation, "Tallora");
    f->cmdDeleteAll_Click();
    f->mshEmpList->setRow(2);
    f->mshEmpList_DblClick();
    msgs.ExpectStartingWith("Are you sure you want to delete the processed logs of the selected employee?", vbYes);
    msgs.Expect("Nothing was deleted: the selected employee has no processed logs.", vbOK, vbInformation, "Tallora");
    f->cmdDelete_Click();
    EXPECT_EQ(SentCount(" Delete tbtDataMonth"), 0);
    EXPECT_EQ(Rows("SELECT Empnum FROM tbtDataMonth"), (std::vector<QStringList>{{"000004"}}));
}

// The upload lock is read again in the delete's transaction: the period uploaded while the
// question is open keeps its processed rows (under the lock they could never be made again).
TEST_F(ProcessScreen, DeleteAndDeleteAllTestTheUploadLockAgainAfterTheQuestion)
{
    Sql(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, Kind) VALUES ('000001', '2027-01-05 00:00:00', 'W')"));
    auto f = Open();
    const auto upload = [&] { Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'")); };
    {
        // Each WhileAsked lives only within its block, so its upload acts during that one
        // question.
        test::WhileAsked during(msgs, "Are you sure you want to delete the processed logs of all employees?", upload);
        msgs.Expect("Are you sure you want to delete the processed logs of all employees?", vbYes);
        msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make process again the DTR, please "
                    "contact payroll master.",
                    vbOK, vbCritical, "Message");
        f->cmdDeleteAll_Click();
    }
    // Reopened between the two parts, so the one-employee delete can reach its question at all.
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'N'"));
    f->mshEmpList->setRow(2);
    f->mshEmpList_DblClick();
    ASSERT_EQ(f->CurrentEmployee(), "000001");
    {
        test::WhileAsked during(msgs, "Are you sure you want to delete the processed logs of the selected employee?", upload);
        msgs.ExpectStartingWith("Are you sure you want to delete the processed logs of the selected employee?", vbYes);
        msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to process again the DTR, please contact "
                    "payroll master.",
                    vbOK, vbCritical, "Message");
        f->cmdDelete_Click();
    }
    // Neither delete sends its statement, and the row of 000001 is still there.
    EXPECT_EQ(SentCount(" Delete tbtDataMonth"), 0);
    EXPECT_EQ(Rows("SELECT Empnum FROM tbtDataMonth"), (std::vector<QStringList>{{"000001"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// The upload lock is read again once the run's lock is held: the period uploaded while a
// question is up (no lock is held then, so another program's upload goes through) is processed
// no further and nothing is written. One employee, all of them, and all of them going on after
// Cancel's question answered No (the employees a run saved before that question are committed
// before it is asked).
TEST_F(ProcessScreen, ProcessingTestsTheUploadLockAgainAfterEachQuestion)
{
    auto f = Open();
    const auto upload = [&] { Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'")); };
    const auto reopen = [&] { Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'N'")); };
    const char* const kOne = "WARNING! Data has already been uploaded to payroll.\r\n If you want to process again the DTR, please "
                             "contact payroll master.";
    const char* const kAll = "WARNING! Data has already been uploaded to payroll.\r\n If you want to make process again the DTR, "
                             "please contact payroll master.";
    const char* const kOneQuestion = "Are you sure you want to process the selected employee?";
    const char* const kAllQuestion = "Are you sure you want to process all employee?";
    const char* const kCancelQuestion = "Are you sure you want to cancel?";
    struct Asked {
        const char* text;   // (its beginning)
        int answer;
    };
    const struct {
        const char* road;
        bool all;
        bool cancel;   // Cancel clicked as the run starts: its question comes before the first employee
        const char* uploadedDuring;
        std::vector<Asked> asked;
        const char* warning;
    } roads[] = {
        {"one employee", false, false, kOneQuestion, {{kOneQuestion, vbYes}}, kOne},
        {"all employees", true, false, kAllQuestion, {{kAllQuestion, vbYes}}, kAll},
        {"all employees, Cancel's question answered No", true, true, kCancelQuestion,
         {{kAllQuestion, vbYes}, {kCancelQuestion, vbNo}}, kAll},
    };
    // Each road starts with the period reopened, since the road before it left it uploaded.
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        reopen();
        // The one-employee road chooses row 1 first. The all-employees roads use the whole list.
        if (!r.all) {
            f->mshEmpList->setRow(1);
            f->mshEmpList_DblClick();
        }
        // The upload happens while the named question is up. On the third road that is the cancel
        // question, after the run has started.
        test::WhileAsked during(msgs, r.uploadedDuring, upload);
        for (const Asked& a : r.asked) msgs.ExpectStartingWith(a.text, a.answer);
        msgs.Expect(r.warning, vbOK, vbCritical, "Message");
        // Clicks Cancel as soon as the run lets events through, which raises the cancel question
        // before the first employee.
        if (r.cancel) QTimer::singleShot(0, f, [f] { f->cmdProcessAll->click(); });
        if (r.all)
            f->cmdProcessAll_Click();
        else
            f->cmdCompute_Click();
        // Every queued answer was used, no processed row exists, and the screen is back out of its
        // run state.
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM tbtDataMonth")[0][0], "0");
        EXPECT_EQ(f->cmdProcessAll->text(), "Process");
        EXPECT_FALSE(f->IsProcessingAll());
    }
    reopen();
    {
        SCOPED_TRACE("all employees again, nothing uploaded");
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!", vbOK, vbInformation, "Tallora");
        // With nothing uploaded, the same screen processes again and writes rows.
        f->cmdProcessAll_Click();
        EXPECT_NE(Rows("SELECT COUNT(*) FROM tbtDataMonth")[0][0], "0");
    }
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// An employee exempted to log is credited his schedule as worked on a day he did not punch; on
// a holiday its minutes are credited too, as for an employee who punched the schedule whole. The
// list (put in after the screen opened) is read as each run starts, one employee's or all.
TEST_F(ProcessScreen, AnEmployeeExemptedToLogGetsTheHolidayMinutesOfADayHeDidNotPunch)
{
    // The screen is opened before the holiday, the schedules and the exemption exist, so they can
    // only count if each run reads them as it starts.
    auto f = Open();
    Sql(QStringLiteral(R"(
        INSERT INTO tbcHoliday (Code, Description, Fixed, HolidayDate, HolidayType, Status)
          VALUES ('SPH', 'Special Day', '0', '2027-01-07 00:00:00', '1', '1');
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000003', '2027-01-07 00:00:00', 'D8', '2027-01-07 08:00:00', '2027-01-07 17:00:00', '1'),
          ('000002', '2027-01-07 00:00:00', 'D8', '2027-01-07 08:00:00', '2027-01-07 17:00:00', '1');
        INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
          ('000002', '2027-01-07 08:00:00', 'I'), ('000002', '2027-01-07 17:00:00', 'O');
        INSERT INTO tbtExemptedToLog (Empnum) VALUES ('000003');
    )"));
    for (const char* empnum : {"000003", "000002"}) {
        // Finds the list row of the employee by number, or -1 when he is not listed.
        const int row = [&] {
            for (int r = 1; r < f->mshEmpList->Rows(); ++r)
                if (f->mshEmpList->TextMatrix(r, 1) == QLatin1String(empnum)) return r;
            return -1;
        }();
        ASSERT_GT(row, 0) << empnum;
        f->mshEmpList->setRow(row);
        f->mshEmpList_DblClick();
        msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdCompute_Click();
    }
    const QString day = QStringLiteral("SELECT WorkMin, SchedMin, HolidayMin, Holiday2Min FROM tbtDataMonth WHERE Empnum = '%1' "
                                       "AND Kind = 'W' AND TransDate >= '2027-01-07' AND TransDate < '2027-01-08'");
    const auto exempted = Rows(day.arg("000003")), punched = Rows(day.arg("000002"));
    ASSERT_EQ(exempted.size(), 1u);
    ASSERT_EQ(punched.size(), 1u);
    // The exempted employee has no punch that day, yet his worked minutes equal his scheduled
    // ones.
    EXPECT_EQ(exempted[0][0], exempted[0][1]);   // worked: his schedule
    // Column 3 is Holiday2Min. The punched employee's special holiday minutes land there, so it
    // must not be "0".
    EXPECT_NE(punched[0][3], "0");
    // The holiday columns of the exempted day equal those of the day punched whole.
    EXPECT_EQ(exempted[0].mid(2), punched[0].mid(2));   // the holiday minutes of the schedule punched whole
    // all employees: the same rows
    const auto before = Rows(QStringLiteral("SELECT * FROM tbtDataMonth WHERE Empnum IN ('000002', '000003') "
                                            "ORDER BY Empnum, TransDate, Kind"));
    // Emptied, so the all-employees run below rewrites the same rows from nothing.
    Sql(QStringLiteral("DELETE FROM tbtDataMonth"));
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdProcessAll_Click();
    const auto all = Rows(QStringLiteral("SELECT * FROM tbtDataMonth WHERE Empnum IN ('000002', '000003') "
                                         "ORDER BY Empnum, TransDate, Kind"));
    ASSERT_EQ(all.size(), before.size());
    // Columns 1 to 20 are compared; column 0 and any column after the 21st are left out.
    for (size_t r = 0; r < all.size(); ++r) EXPECT_EQ(all[r].mid(1, 20), before[r].mid(1, 20)) << r;
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// A holiday added (or taken off) by another user while the screen is open counts from the next
// run on, one employee's or all: each run reads the holidays as it starts.
TEST_F(ProcessScreen, ARunComputesWithTheHolidaysAsTheyAreWhenItStarts)
{
    auto f = Open();
    // Both holiday columns of 000001's working day on the 5th, added together.
    const auto holidayMinutes = [this] {
        return Scalar("SELECT SUM(HolidayMin) + SUM(Holiday2Min) FROM tbtDataMonth WHERE Empnum = '000001' AND Kind = 'W' "
                      "AND TransDate >= '2027-01-05' AND TransDate < '2027-01-06'");
    };
    const auto processOne = [&] {
        f->mshEmpList->setRow(2);
        f->mshEmpList_DblClick();
        msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdCompute_Click();
    };
    const auto processAll = [&] {
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdProcessAll_Click();
    };
    // A first run with no holiday on the 5th gives "0", the baseline each step is measured
    // against.
    processOne();
    ASSERT_EQ(holidayMinutes(), "0");
    const struct {
        const char* what;
        const char* change;
        std::function<void()> run;
        bool holiday;
    } steps[] = {
        {"added, one employee", "INSERT INTO tbcHoliday (Code, Description, Fixed, HolidayDate, HolidayType, Status) "
                                "VALUES ('LH5', 'Local Day', '0', '2027-01-05 00:00:00', '0', '1')", processOne, true},
        {"taken off, all", "UPDATE tbcHoliday SET Status = '0' WHERE Code = 'LH5'", processAll, false},
        {"back on, all", "UPDATE tbcHoliday SET Status = '1' WHERE Code = 'LH5'", processAll, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Sql(QString::fromLatin1(step.change));
        step.run();
        EXPECT_EQ(holidayMinutes() != "0", step.holiday) << holidayMinutes().toStdString();
    }
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

TEST_F(ProcessScreen, PrintHidesTheScreenAndHandsTheDtrReportTheDayAfterThePeriod)
{
    // Shown rather than opened, so that its visibility before and after the report screen can be
    // checked.
    auto f = Screens().Show<frmProcessDTR>();
    ASSERT_TRUE(f->isVisible());
    frmReportOption::Instance().Reset();
    f->cmdPrintDTR_Click();
    const auto& report = frmReportOption::Instance();
    EXPECT_EQ(report.LastShown().ReportCode, 12);
    EXPECT_EQ(report.LastShown().DateFrom, "01/01/2027");
    // The report is given the day after the period's end, the 16th, as its end date.
    EXPECT_EQ(report.LastShown().DateTo, "01/16/2027");
    EXPECT_EQ(report.LastShown().FormName, "frmProcessDTR");
    // hidden, not closed, while the parameter screen is open; shown again as it was
    EXPECT_FALSE(f->isVisible());
    // Showing the screen again returns the same hidden instance, not a new one.
    EXPECT_EQ(Screens().Show<frmProcessDTR>(), f);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(ProcessScreen, SearchChoosesTheFirstNameThatBeginsWithTheTextBeforeTheKey)
{
    auto f = Open();
    int key = 's';
    // The key is upper-cased in place. With the box empty, the search picks the first row, 000003.
    f->txtSearch_KeyPress(key);   // empty box: the first employee
    EXPECT_EQ(key, 'S');
    EXPECT_EQ(f->CurrentEmployee(), "000003");
    f->txtSearch->setText("S");
    key = 'a';
    // The search uses the text before the key, "S", not "SA", and picks 000002.
    f->txtSearch_KeyPress(key);   // searches "S"
    EXPECT_EQ(f->CurrentEmployee(), "000002");
    key = '\'';
    f->txtSearch_KeyPress(key);
    // The apostrophe key is replaced in place by a backtick.
    EXPECT_EQ(key, '`');
}

TEST_F(ProcessScreen, TheRowMovedToWithTheKeysIsTheEmployeeProcessed)
{
    auto f = Open();
    // Row 1 is chosen at load, and its employee is loaded.
    ASSERT_EQ(f->CurrentEmployee(), "000003");   // row 1 chosen at load
    TakeSent();
    QTest::keyClick(f->mshEmpList, Qt::Key_Down);
    ASSERT_EQ(f->mshEmpList->Row(), 2);
    EXPECT_EQ(f->CurrentEmployee(), f->mshEmpList->TextMatrix(2, 1));
    // Down sends exactly one schedule load, and it is for 000001.
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_LoadSchedule"),
              QStringList{"proc_TIMEKEEPING_LoadSchedule '000001', '01/01/2027', '01/15/2027' "});
    EXPECT_EQ(f->EmployeeInput().logs.size(), 4);   // 000001's punches, not 000003's

    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdCompute_Click();
    // The work row and the overtime row of 000001, and no row of anyone else.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '000001'"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum <> '000001'"), 0);

    QTest::keyClick(f->mshEmpList, Qt::Key_Down);
    EXPECT_EQ(f->CurrentEmployee(), "000002");
    QTest::keyClick(f->mshEmpList, Qt::Key_Up);
    QTest::keyClick(f->mshEmpList, Qt::Key_Up);
    EXPECT_EQ(f->CurrentEmployee(), "000003");
}

TEST_F(ProcessScreen, AfterProcessingAllDetailsOpenTheHighlightedEmployee)
{
    auto f = Open();
    QTest::keyClick(f->mshEmpList, Qt::Key_Down);   // row 2: 000001
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdProcessAll_Click();
    // Processing all leaves the highlight where it was and the current employee with it.
    EXPECT_EQ(f->mshEmpList->Row(), 2);
    EXPECT_EQ(f->CurrentEmployee(), "000001");

    // what Details opens on, read while its window is open
    auto detailsOf = [&] {
        QString shown;
        QTimer::singleShot(0, f, [&] {
            if (auto* d = qobject_cast<frmLogDetails*>(QApplication::activeModalWidget())) {
                shown = d->ModeKey();
                d->close();
            }
        });
        f->cmdDetails_Click();
        return shown;
    };
    EXPECT_EQ(detailsOf(), "000001");
    // a highlight moved without a load (as a binding does) is still what Details acts on
    {
        // Signals are blocked so that moving the highlight does not load the row. Details must
        // still follow the highlight, and it makes that employee current.
        f->mshEmpList->blockSignals(true);
        f->mshEmpList->setRow(3);
        f->mshEmpList->blockSignals(false);
    }
    EXPECT_EQ(detailsOf(), "000002");
    EXPECT_EQ(f->CurrentEmployee(), "000002");
}

namespace {
// A connection whose transaction cannot begin: the write lock's wait ran out or was cancelled.
class LockedConnection : public Connection {
public:
    LockedConnection(Connection& inner, QString why) : m_inner(inner), m_why(std::move(why)) {}
    void Execute(const QString& sql) override { m_inner.Execute(sql); }
    RecordsetPtr OpenRecordset(const QString& sql, int cursorType, int lockType) override
    {
        return m_inner.OpenRecordset(sql, cursorType, lockType);
    }
    void BeginTrans() override { throw DbError(m_why); }
    void CommitTrans() override { m_inner.CommitTrans(); }
    void RollbackTrans() override { m_inner.RollbackTrans(); }
    QString DefaultDatabase() const override { return m_inner.DefaultDatabase(); }
    bool IsOpen() const override { return m_inner.IsOpen(); }

private:
    // A reference: the wrapped connection must outlive this wrapper, which the loop's scope
    // ensures.
    Connection& m_inner;
    QString m_why;
};
} // namespace

TEST_F(ProcessScreen, ALockWaitThatEndsBadlyLeavesTheScreenUsableAndSaysWhatToDo)
{
    auto f = Open();
    for (const QString why : {QStringLiteral("database is locked"), server::Engine::LockWaitCancelledText()}) {
        SCOPED_TRACE(why.toStdString());
        LockedConnection locked(Ctx().SQLConnection(), why);
        // Every statement of the screen goes through the failing connection until the real one is
        // put back.
        Ctx().UseConnection(&locked);
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing could not start: another user or program is saving to the database and holds its write "
                    "lock (" + why + "). Nothing has been processed. Please wait until the other save is done, then "
                    "process again.",
                    vbOK, vbExclamation, "Tallora");
        f->cmdProcessAll_Click();
        Ctx().UseConnection(db.rec.get());
        EXPECT_EQ(f->cmdProcessAll->text(), "Process");
        EXPECT_FALSE(f->IsProcessingAll());
        // After the failure the list's drawing is on again, and every command is usable.
        EXPECT_TRUE(f->mshEmpList->Redraw());
        EXPECT_TRUE(f->cmdExit->isEnabled());
        EXPECT_TRUE(f->cmdCompute->isEnabled());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtDataMonth"), 0);
    }
    // the lock free again, the same screen processes
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdProcessAll_Click();
    // Once the lock is free, the same screen processes all three employees.
    EXPECT_EQ(SentCount(" proc_TIMEKEEPING_Finalized_ProcessDTR"), 3);
}

TEST_F(ProcessScreen, CommandsThatChangeThePeriodWaitForTheEndOfProcessingAll)
{
    auto f = Open();
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    bool activeDuringRun = false;
    // Sampled while the run lets events through: PeriodRun is active during the run and inactive
    // after it.
    QTimer::singleShot(0, f, [&] { activeDuringRun = PeriodRun::Active(); });
    msgs.Expect("Processing done!");
    f->cmdProcessAll_Click();
    EXPECT_TRUE(activeDuringRun);
    EXPECT_FALSE(PeriodRun::Active());
}

TEST_F(ProcessScreen, SkippedRowsAreNamedByEmployeeAndDay)
{
    // a schedule whose start is no date-time, and a punch whose time is none
    Sql(QStringLiteral(R"(
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-01-06 00:00:00', 'D8', '2027-01-06 eight', '2027-01-06 17:00:00', '1');
        INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000003', '2027-01-06 8 o''clock', 'I');
    )"));
    auto f = Open();
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    // The done message is answered whatever its text, so that the text itself can be checked
    // below.
    msgs.Answer(vbOK);
    f->cmdProcessAll_Click();
    ASSERT_EQ(msgs.Shown.size(), 2);
    const QString done = msgs.Shown[1].prompt;
    EXPECT_TRUE(done.startsWith("Processing done, but these rows could not be read and were skipped:")) << done.toStdString();
    // Each skipped row is named by employee number, and by its day for a schedule. A punch whose
    // time is unreadable is named by its kind.
    EXPECT_TRUE(done.contains("\r\n000002 ")) << done.toStdString();
    EXPECT_TRUE(done.contains("- 01/06/2027 (schedule)")) << done.toStdString();
    EXPECT_TRUE(done.contains("\r\n000003 ")) << done.toStdString();
    EXPECT_TRUE(done.contains("(punch)")) << done.toStdString();
    // 000001's rows all read, so he is not named.
    EXPECT_FALSE(done.contains("000001")) << done.toStdString();
    EXPECT_EQ(msgs.Shown[1].style, vbExclamation);
}

// Employee 000002 works a day shift on a special holiday (the 6th), a night shift from a legal
// holiday into an ordinary day (the 7th), and overtime on a rest day (the 9th).
TEST_F(ProcessScreen, DetailsShowHolidayKindsHolidayNightsAndRestDaysFromTheProcessedRows)
{
    // The 6th is a special holiday (type '1') and the 7th a legal one (type '0'). N8 runs 22:00 to
    // 06:00 into the ordinary 8th. The 9th is shift R, whose RestDay is set, and carries a
    // four-hour overtime.
    Sql(QStringLiteral(R"(
        INSERT INTO tbcHoliday (Code, Description, Fixed, HolidayDate, HolidayType, Status) VALUES
          ('SPH', 'Special Day', '0', '2027-01-06 00:00:00', '1', '1'),
          ('LGH', 'Legal Day', '0', '2027-01-07 00:00:00', '0', '1');
        INSERT INTO tbcShifts (Code, Description, RestDay) VALUES ('R', 'Rest Day', 1);
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1'),
          ('000002', '2027-01-07 00:00:00', 'N8', '2027-01-07 22:00:00', '2027-01-08 06:00:00', '1'),
          ('000002', '2027-01-09 00:00:00', 'R', NULL, NULL, '1');
        INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
          ('000002', '2027-01-09 00:00:00', 'OT', '2027-01-09 08:00:00', '2027-01-09 12:00:00', '1');
        INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
          ('000002', '2027-01-06 08:00:00', 'I'), ('000002', '2027-01-06 17:00:00', 'O'),
          ('000002', '2027-01-07 22:00:00', 'I'), ('000002', '2027-01-08 06:00:00', 'O'),
          ('000002', '2027-01-09 08:00:00', 'I'), ('000002', '2027-01-09 12:00:00', 'O');
    )"));
    auto f = Open();
    for (int r = 1; r < f->mshEmpList->Rows(); ++r)
        if (f->mshEmpList->TextMatrix(r, 1) == "000002") f->mshEmpList->setRow(r);
    ASSERT_EQ(f->CurrentEmployee(), "000002");
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdCompute_Click();

    // Built directly with the pairs of the last run, so the boxes show what the processed rows
    // hold.
    frmLogDetails d(QStringLiteral("000002"), f->LastResult().pairs);
    // Shows the day of `date` and `kind`; the boxes' texts by box number.
    const auto show = [&](const QString& date, const QString& kind) {
        for (int r = 1; r < d.mshProcessedDTR->Rows(); ++r)
            if (d.mshProcessedDTR->TextMatrix(r, 2) == date && d.mshProcessedDTR->TextMatrix(r, 25) == kind) {
                d.mshProcessedDTR->setRow(r);
                d.mshProcessedDTR_Click();
                return true;
            }
        return false;
    };
    // Boxes come in hour and minute pairs: box 4 holds hours and box 5 minutes, for example.
    const auto box = [&](int i) { return d.txtFileValue[size_t(i)]->text(); };

    ASSERT_TRUE(show("01/06/2027", "W"));   // special holiday: 9 hours
    EXPECT_EQ(box(4) + ":" + box(5), "0:0") << "legal holiday";
    EXPECT_EQ(box(6) + ":" + box(7), "9:0") << "special holiday";

    // 22:00 to midnight on the legal 7th gives 2:0 of legal holiday and none of special.
    ASSERT_TRUE(show("01/07/2027", "W"));   // legal holiday until midnight
    EXPECT_EQ(box(4) + ":" + box(5), "2:0") << "legal holiday";
    EXPECT_EQ(box(6) + ":" + box(7), "0:0") << "special holiday";
    // the night: 22:00-24:00 on the holiday and 00:00-06:00 after it
    EXPECT_EQ(box(16) + ":" + box(17), "8:0") << "night premium";

    // The overtime row of the rest day: its 4 hours count as rest day, not as a regular day.
    ASSERT_TRUE(show("01/09/2027", "O"));   // overtime on the rest day
    EXPECT_EQ(box(18) + ":" + box(19), "0:0") << "regular day";
    EXPECT_EQ(box(20) + ":" + box(21), "4:0") << "rest day";
}

// A whole-day leave stored from 00:00 to 00:00 is one working day: the hours of the leave's shift
// (SL), else the employee's fixed schedule of that weekday (VL on a Wednesday: D7), never 1,440
// minutes; paid as worked by the finalisation, as any leave with pay.
TEST_F(ProcessScreen, AWholeDayLeaveCountsAsOneWorkingDay)
{
    // VL has zero hours, SL 08:00-12:00 and 13:00-17:00, D7 07:00-11:00 and 12:00-16:00. The fixed
    // schedule gives 000003 D7 on day 4. The SL row runs from midnight to the next midnight.
    Sql(QStringLiteral(R"(
        INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType) VALUES
          ('VL', 'Vacation Leave', 0, 0, 0, 0, 0, 0, 0, 0, '2'), ('SL', 'Sick Leave', 8, 0, 12, 0, 13, 0, 17, 0, '2'),
          ('D7', 'Day 7-4', 7, 0, 11, 0, 12, 0, 16, 0, '1');
        INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000003', 4, 'D7', '1');
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000003', '2027-01-06 00:00:00', 'VL', '2027-01-06 00:00:00', '2027-01-06 00:00:00', '4'),
          ('000003', '2027-01-07 00:00:00', 'SL', '2027-01-07 00:00:00', '2027-01-08 00:00:00', '4');
    )"));
    auto f = Open();
    for (int r = 1; r < f->mshEmpList->Rows(); ++r)
        if (f->mshEmpList->TextMatrix(r, 1) == "000003") f->mshEmpList->setRow(r);
    ASSERT_EQ(f->CurrentEmployee(), "000003");
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdCompute_Click();

    // The VL on the 6th takes D7's two halves, and the SL on the 7th its own. Each half is 240
    // minutes, scheduled and worked, with no undertime.
    EXPECT_EQ(Rows("SELECT strftime('%m/%d %H:%M', TimeIn), strftime('%m/%d %H:%M', TimeOut), ShiftCode, SchedMin, "
                   "UndertimeMin, WorkMin FROM tbtDataMonth WHERE Empnum = '000003' AND date(TransDate) > '2027-01-05' "
                   "ORDER BY TimeIn"),
              (std::vector<QStringList>{{"01/06 07:00", "01/06 11:00", "VL", "240", "0", "240"},
                                        {"01/06 12:00", "01/06 16:00", "VL", "240", "0", "240"},
                                        {"01/07 08:00", "01/07 12:00", "SL", "240", "0", "240"},
                                        {"01/07 13:00", "01/07 17:00", "SL", "240", "0", "240"}}));
    // the working day on the 5th is processed as before: absent, 540 minutes of undertime
    EXPECT_EQ(Rows("SELECT SchedMin, UndertimeMin, WorkMin FROM tbtDataMonth WHERE Empnum = '000003' AND "
                   "date(TransDate) = '2027-01-05'"),
              (std::vector<QStringList>{{"540", "540", "0"}}));
}

TEST(SkippedRowsText, NamesEachRowByEmployeeDayAndKind)
{
    DtrEmployeeInput input;
    input.schedules = {{"01/05/2027 08:00", "01/05/2027 17:00", "1", "01/05/2027", "D8", "1"},
                       {"01/06/2027 08:00", "noon", "1", "01/06/2027", "D8", "1"}};
    input.overtime = {{"x", "y", "1", "01/07/2027", "OT"}};
    input.logs = {{"01/05/2027 07:55", "I"}, {"garbled", "O"}};
    // Warnings give a row number within each input list. The day is then taken from that row,
    // which is why the overtime row 1 is named by its date while the unreadable punch is named by
    // its text. "something else" matches no kind and is left out.
    const QStringList warnings{"schedule row 2: \"01/06/2027 08:00\" to \"noon\" is not a pair of date-times; row skipped",
                               "overtime row 1: \"x\" to \"y\" is not a pair of date-times; row skipped",
                               "log row 2: \"garbled\" is not a date-time; punch ignored", "something else"};
    const QList<SkippedRow> rows = SkippedRows("000001", "Reyes, Ana L.", input, warnings);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(ProcessingDoneText(rows).toStdString(),
              "Processing done, but these rows could not be read and were skipped:\r\n"
              "000001 Reyes, Ana L. - 01/06/2027 (schedule)\r\n"
              "000001 Reyes, Ana L. - 01/07/2027 (overtime)\r\n"
              "000001 Reyes, Ana L. - \"garbled\" (punch)");
    // No skipped rows gives the plain done message.
    EXPECT_EQ(ProcessingDoneText({}), "Processing done!");
    QList<SkippedRow> many(25, rows[0]);
    // 25 rows show 20 lines and then count the other 5.
    EXPECT_TRUE(ProcessingDoneText(many).endsWith("\r\n... and 5 more."));
}

// (as a user whose level reaches every employee)
class LogDetails : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gUserLevel = QStringLiteral("04");
    }
};

// Each box of the work tab shows its own column of the processed day (distinct minutes each).
TEST_F(LogDetails, EachBoxShowsItsOwnColumnOfTheDay)
{
    // The stored minutes 480, 20, 35, 425 and 65 appear in the boxes below as 425 = 7:5 regular,
    // 35 = 0:35 undertime, 20 = 0:20 tardiness and 65 = 1:5 night premium.
    db.cn->Execute(QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  480, 20, 35, 425,'1', 'D8', 65,'W', 0,  0,  0,  0 "));
    // No pairs are given: the boxes come from the saved row alone.
    frmLogDetails d(QStringLiteral("000001"), {});
    ASSERT_EQ(d.mshProcessedDTR->Rows(), 2);
    const auto box = [&](int i) { return d.txtFileValue[size_t(i)]->text() + ":" + d.txtFileValue[size_t(i + 1)]->text(); };
    EXPECT_EQ(box(0), "7:5") << "regular";
    EXPECT_EQ(box(2), "0:0") << "rest day";
    EXPECT_EQ(box(12), "0:35") << "undertime";
    EXPECT_EQ(box(14), "0:20") << "tardiness";
    EXPECT_EQ(box(16), "1:5") << "night premium";
    EXPECT_EQ(d.lblWorkSched->text(), "08:00 AM - 05:00 PM");
}

// An arrow key shows the day it lights: Down from the first day shows the second day's schedule
// and pairs, Up the first's again.
TEST_F(LogDetails, AnArrowKeyShowsTheDayItLights)
{
    db.cn->Execute(QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  480, 0, 0, 480,'1', 'D8', 0,'W', 0,  0,  0,  0 "));
    db.cn->Execute(QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/06/2027', '01/06/2027 13:00', '01/06/2027 22:00',  480, 0, 0, 480,'1', 'D8', 0,'W', 0,  0,  0,  0 "));
    const QList<DtrPunchPair> pairs{{"01/05/2027 07:55", "01/05/2027 17:05"}, {"01/06/2027 12:58", "01/06/2027 22:01"}};
    frmLogDetails d(QStringLiteral("000001"), pairs);
    ASSERT_EQ(d.mshProcessedDTR->Rows(), 3);
    const int first = d.mshProcessedDTR->Row();
    const QString firstSched = d.lblWorkSched->text(), firstIn = d.mshLogs->TextMatrix(1, 0);
    // The direction depends on which row was lit on opening, so the key always moves to the other
    // day.
    QTest::keyClick(d.mshProcessedDTR, first == 1 ? Qt::Key_Down : Qt::Key_Up);
    const int second = d.mshProcessedDTR->Row();
    ASSERT_NE(second, first);
    EXPECT_NE(d.lblWorkSched->text(), firstSched);
    EXPECT_NE(d.mshLogs->TextMatrix(1, 0), firstIn);
    // the schedule and the pairs shown are the lit day's own
    EXPECT_EQ(d.mshLogs->TextMatrix(1, 0), d.lblWorkSched->text().startsWith("01:00 PM") ? "12:58 PM" : "07:55 AM");
    QTest::keyClick(d.mshProcessedDTR, first == 1 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(d.lblWorkSched->text(), firstSched);
    EXPECT_EQ(d.mshLogs->TextMatrix(1, 0), firstIn);
}

TEST_F(LogDetails, ListsThePairsThatTouchTheDaysWindow)
{
    db.cn->Execute(QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  480, 0, 0, 480,'1', 'D8', 0,'W', 0,  0,  0,  0 "));
    const QList<DtrPunchPair> pairs{{"01/05/2027 07:55", "01/05/2027 12:00"},
                                    {"01/05/2027 13:00", "01/05/2027 17:05"},
                                    {"01/05/2027 17:30", "01/05/2027 18:00"},
                                    {"01/05/2027 06:00", "01/05/2027 08:00"}};   // ends exactly at the start
    frmLogDetails d(QStringLiteral("000001"), pairs);
    EXPECT_EQ(d.txtName->text(), "Reyes, Ana L.");
    ASSERT_EQ(d.mshProcessedDTR->Rows(), 2);
    // the first day, highlighted on opening, shows its details without a click
    EXPECT_EQ(d.mshProcessedDTR->Row(), 1);
    EXPECT_EQ(d.lblWorkSched->text(), "08:00 AM - 05:00 PM");
    EXPECT_EQ(d.mshLogs->Rows(), 3);
    // and a click on it shows the same
    d.mshProcessedDTR->setRow(1);
    d.mshProcessedDTR_Click();
    ASSERT_EQ(d.mshLogs->Rows(), 3);
    EXPECT_EQ(d.mshLogs->TextMatrix(1, 0), "07:55 AM");
    EXPECT_EQ(d.mshLogs->TextMatrix(1, 1), "12:00 PM");
    EXPECT_EQ(d.mshLogs->TextMatrix(2, 0), "01:00 PM");
    EXPECT_EQ(d.mshLogs->TextMatrix(2, 1), "05:05 PM");
    EXPECT_EQ(d.lblWorkSched->text(), "08:00 AM - 05:00 PM");
    EXPECT_EQ(d.txtFileValue[0]->text(), "8");    // regular hours
    // Box 18, on the overtime tab, reads "0", and the tab itself is disabled, since the day has no
    // overtime row.
    EXPECT_EQ(d.txtFileValue[18]->text(), "0");   // the overtime tab zeroed
    EXPECT_FALSE(d.sstFileValue->isTabEnabled(1));
    test::SaveScreenshot(&d, QStringLiteral("frmLogDetails-pairs.png"));
}

// A user below the level that reaches everyone, who holds D01 whole: the details window of an
// employee another user moved to D02 after the screen read him shows none of his processed days,
// and Details on the processing screen refuses him.
TEST_F(LogDetails, TheProcessedDaysOfAnEmployeeWhoLeftTheReachAreNotRead)
{
    // Level 02, holding only D01, where 000001 is at first.
    Ctx().gUserId = QStringLiteral("TK");
    Ctx().gUserLevel = QStringLiteral("02");
    UserHolds(QStringLiteral("D01"));
    db.cn->Execute(QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  480, 20, 35, 425,'1', 'D8', 65,'W', 0,  0,  0,  0 "));
    {
        frmLogDetails d(QStringLiteral("000001"), {});
        // Header plus the one saved day while 000001 is in D01.
        EXPECT_EQ(d.mshProcessedDTR->Rows(), 2);
    }
    Sql(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'D02', SectionCode = 'S02' WHERE Empnum = '000001'"));
    frmLogDetails d(QStringLiteral("000001"), {});
    // After the move to D02, a new window reads no processed day: header only.
    EXPECT_EQ(d.mshProcessedDTR->Rows(), 1);
}

TEST_F(ProcessScreen, DetailsRefuseAnEmployeeWhoLeftTheReachSinceTheListWasRead)
{
    Ctx().gUserLevel = QStringLiteral("02");
    UserHolds(QStringLiteral("D01"));
    // The list is read while 000001 is still in D01; he is moved out of it afterwards.
    auto f = Open();
    QTest::keyClick(f->mshEmpList, Qt::Key_Down);   // row 2: 000001
    ASSERT_EQ(f->CurrentEmployee(), "000001");
    Sql(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'D02', SectionCode = 'S02' WHERE Empnum = '000001'"));
    bool opened = false;
    // Set to notice any details window that opens. The refusal must come before any window does.
    QTimer::singleShot(0, f, [&] {
        if (auto* d = qobject_cast<frmLogDetails*>(QApplication::activeModalWidget())) {
            opened = true;
            d->close();
        }
    });
    msgs.Expect("You are not allowed to view this employee", vbOK, vbCritical, "Warning!");
    f->cmdDetails_Click();
    EXPECT_FALSE(opened);
    EXPECT_EQ(msgs.Pending(), 0);
}
