#include "core/UploadLock.h"
#include "core/PeriodRun.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Units.h"
#include "processing/frmLogDetails.h"
#include "processing/frmProcessLateOT.h"
#include "reports/frmReportOption.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

// The regular period 01/01/2027 - 01/15/2027 is processed and uploaded; a special payroll on 01/25/2027 pays
// late schedules of 000001 (the 5th and the 6th, with overtime filed late on the 6th) and of
// 000002 (the 6th); another on 02/10/2027 pays 000001's 7th.
class LatePayrollScreen : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('NightPremiumStart', '0'), ('ComputeNightPremiumOnOT', '1');
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'Y', '1');
            UPDATE tbcCompanySetup SET PayrollDate = '2027-01-25 00:00:00', IsSameHalf = 'True';
            INSERT INTO tbcShifts (Code, Description, PayType) VALUES ('D8', 'Day', '1');
            INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-05 00:00:00', '2027-01-25 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1'),
              ('000001', '2027-01-06 00:00:00', '2027-01-25 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1'),
              ('000002', '2027-01-06 00:00:00', '2027-01-25 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1'),
              ('000001', '2027-01-07 00:00:00', '2027-02-10 00:00:00', 'D8', '2027-01-07 08:00:00', '2027-01-07 17:00:00', '1');
            INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-25 00:00:00', '2027-01-06 00:00:00', 'D8', '2027-01-06 17:00:00', '2027-01-06 19:00:00', '1');
            INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
              ('000001', '2027-01-05 07:55:00', 'I'), ('000001', '2027-01-05 17:00:00', 'O'),
              ('000001', '2027-01-06 07:58:00', 'I'), ('000001', '2027-01-06 19:05:00', 'O'),
              ('000001', '2027-01-07 08:00:00', 'I'), ('000001', '2027-01-07 17:00:00', 'O'),
              ('000002', '2027-01-06 08:20:00', 'I'), ('000002', '2027-01-06 17:00:00', 'O');
            INSERT INTO tbtDataMonth (Empnum, TransDate, Kind, WorkMin) VALUES
              ('000001', '2027-01-05 00:00:00', 'W', 480), ('000001', '2027-01-06 00:00:00', 'W', 480),
              ('000002', '2027-01-06 00:00:00', 'W', 460);
        )"));
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gCompanySetup().RefreshCompany();
    }

    frmProcessLateOT* Open() { return ScreenTest::Open<frmProcessLateOT>(); }
    // The row as a click chooses it: moving to it chooses its employee, a click on the current row too.
    void Choose(frmProcessLateOT* f, int row)
    {
        f->mshEmpList->setRow(row);
        if (f->CurrentEmployee() != f->mshEmpList->TextMatrix(row, 1)) f->mshEmpList_DblClick();
    }
    void ProcessOne(frmProcessLateOT* f)
    {
        msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes, vbQuestion + vbYesNo);
        msgs.Expect("Processing done!", vbOK, vbInformation);
        f->cmdCompute_Click();
    }
    // Opens the screen, chooses the employee in its list and processes him alone.
    void ProcessEmployee(const QString& empnum)
    {
        auto f = Open();
        for (int r = 1; r < f->mshEmpList->Rows(); ++r)
            if (f->mshEmpList->TextMatrix(r, 1) == empnum) Choose(f, r);
        ASSERT_EQ(f->CurrentEmployee(), empnum);
        ProcessOne(f);
    }
    // The late rows of an employee: payroll date, date, kind, holiday minutes.
    std::vector<QStringList> LateRows(const QString& empnum)
    {
        return Rows(QStringLiteral("SELECT date(PayrollDate), date(TransDate), Kind, HolidayMin FROM tbtDataMonth_LatePayroll "
                                   "WHERE Empnum = '%1' ORDER BY PayrollDate, TransDate, Kind DESC").arg(empnum));
    }
};

// The statement the save sends for a result row, in the order of its 17 values: the holiday
// minutes, the payroll date, then HOLIDAY2, NP2 and NP3 (an empty cell sent as 0).
QString SaveText(const DtrResultRow& r, const char* kind, const char* afterHoliday)
{
    const auto orZero = [](const QString& cell) { return cell.isEmpty() ? QStringLiteral("0") : cell; };
    return QStringLiteral(" proc_TIMEKEEPING_Save_DataMonth_LatePayroll '000001','") + r[kDtrTransDate] + "', '" +
           r[kDtrTimeIn] + "', '" + r[kDtrTimeOut] + "',  " + r[kDtrScheduledMin] + ", " + r[kDtrTardy] + ", " +
           r[kDtrUndertime] + ", " + r[kDtrWorkMin] + ",'" + r[kDtrType] + "', '" + r[kDtrCode] + "', " + r[kDtrNp] +
           ",'" + kind + "','" + r[kDtrHoliday] + "'" + afterHoliday + "'01/25/2027', " + orZero(r[kDtrHoliday2]) +
           ", " + orZero(r[kDtrNp2]) + ", " + orZero(r[kDtrNp3]);
}

} // namespace

TEST_F(LatePayrollScreen, OpensOnTheCompanysPayrollDateWithItsEmployeesAndLogStart)
{
    auto f = Open();
    EXPECT_EQ(f->PayrollDate(), "01/25/2027");
    ASSERT_EQ(f->mshEmpList->Rows(), 3);
    EXPECT_EQ(f->mshEmpList->TextMatrix(1, 1), "000001");
    EXPECT_EQ(f->mshEmpList->TextMatrix(2, 1), "000002");
    EXPECT_EQ(f->mshEmpList->TextMatrix(2, 0), "2 ");
    // the highlighted first row is the chosen employee, loaded from the log start: the
    // midnight before the earliest late schedule or filing of the date
    EXPECT_EQ(f->mshEmpList->Row(), 1);
    EXPECT_EQ(f->CurrentEmployee(), "000001");
    EXPECT_EQ(f->LogStart(), "01/04/2027 00:00");
    test::SaveScreenshot(f, QStringLiteral("frmProcessLateOT-first-row.png"));
    const QStringList sent = TakeSent();
    EXPECT_TRUE(sent.contains("proc_TIMEKEEPING_Load_Processed_LatePayroll '01/25/2027' "));
    EXPECT_EQ(sent.mid(sent.size() - 4),
              (QStringList{"select Min (TimeIn) [TimeIn] From ( Select Isnull( Min(TimeIn), GetDate()) [TimeIn] From "
                           "tbtOvertime_LateFiled Where  Payrolldate = '01/25/2027 '  Union  Select Isnull( Min(TimeIn), "
                           "GetDate()) [TimeIn] From tbtMultiSched_LatePayroll Where  Payrolldate = '01/25/2027 ' ) TB ",
                           "proc_TIMEKEEPING_Load_Schedule_LatePayroll '000001', '01/25/2027'",
                           " proc_TIMEKEEPING_Load_OvertimeLateFile '000001', '01/25/2027' ",
                           " proc_TIMEKEEPING_LoadLogs '000001', '01/04/2027 00:00' "}));
    EXPECT_EQ(f->EmployeeInput().schedules.size(), 2);
    EXPECT_EQ(f->EmployeeInput().overtime.size(), 1);
    EXPECT_EQ(f->EmployeeInput().logs.size(), 6);

    Setting(QStringLiteral("ClientType"), QStringLiteral("2"));
    Ctx().gPayrollSetup().PayrollSetup();
    Choose(f, 2);
    EXPECT_TRUE(Sent().contains(" proc_TIMEKEEPING_LoadLogs_LateFiled '000002', '01/04/2027 00:00' "));
    EXPECT_EQ(f->EmployeeInput().logs.size(), 2);
}

TEST_F(LatePayrollScreen, TheSaveSendsTheSeventeenValuesAndNothingElse)
{
    auto f = Open();
    Choose(f, 1);
    TakeSent();
    ProcessOne(f);

    const DtrResult& r = f->LastResult();
    ASSERT_EQ(r.workRows.size(), 2);
    ASSERT_EQ(r.overtimeRows.size(), 1);
    EXPECT_EQ(TakeSent(), (QStringList{
        " Delete tbtDataMonth_LatePayroll where Empnum = '000001' and PayrollDate = '01/25/2027'",
        SaveText(r.workRows[0], "W", " , "), SaveText(r.workRows[1], "W", " , "), SaveText(r.overtimeRows[0], "O", ", ")}));
    EXPECT_EQ(r.overtimeRows[0][kDtrHoliday], "0");

    EXPECT_EQ(LateRows("000001"), (std::vector<QStringList>{{"2027-01-25", "2027-01-05", "W", "0"},
                                                            {"2027-01-25", "2027-01-06", "W", "0"},
                                                            {"2027-01-25", "2027-01-06", "O", "0"}}));
    EXPECT_EQ(Count("SELECT WorkMin FROM tbtDataMonth_LatePayroll WHERE Kind = 'O'"), 120);
}

// The special payroll counts holidays as the regular run does: late overtime and a late schedule
// worked on a legal holiday reach payroll with their holiday minutes, a special holiday's minutes
// and the holiday night's minutes with them.
TEST_F(LatePayrollScreen, AHolidayWorkedOnALateRowIsPaidAsOnTheRegularRun)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcHoliday (Code, Description, Fixed, HolidayDate, HolidayType, Status) VALUES
          ('H1', 'Legal', '0', '2027-01-06 00:00:00', '0', '1'),
          ('H2', 'Special', '0', '2027-01-05 00:00:00', '1', '1');
        UPDATE tbtOvertime_LateFiled SET TimeOut = '2027-01-06 23:00:00';
        UPDATE tbtLogSheet SET LogDate = '2027-01-06 23:30:00' WHERE Empnum = '000001' AND LogDate = '2027-01-06 19:05:00';
    )"));
    auto f = Open();
    Choose(f, 1);
    ProcessOne(f);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join(QLatin1Char('\n')).toStdString();
    // 01/05 08:00-17:00 worked 07:55-17:00 on a special holiday; 01/06 08:00-17:00 and the
    // overtime 17:00-23:00 on a legal holiday, an hour of it at night.
    EXPECT_EQ(Rows("SELECT date(TransDate), Kind, WorkMin, NPMin, HolidayMin, Holiday2Min, NP2Min, NP3Min "
                   "FROM tbtDataMonth_LatePayroll WHERE Empnum = '000001' ORDER BY TransDate, Kind DESC"),
              (std::vector<QStringList>{{"2027-01-05", "W", "540", "0", "0", "540", "0", "0"},
                                        {"2027-01-06", "W", "540", "0", "540", "0", "0", "0"},
                                        {"2027-01-06", "O", "360", "0", "360", "0", "60", "0"}}));
}

// The regular processed rows of the late overtime's day are what payroll was (or will be) paid
// for: they stay, overtime rows included, whether payroll has received the day or not. The late
// overtime pays only minutes payroll has not received (refused otherwise, below).
TEST_F(LatePayrollScreen, TheLateOvertimesDayKeepsItsRegularRowsReceivedOrNot)
{
    Sql(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, TimeIn, TimeOut, Kind, WorkMin) VALUES "
                       "('000001', '2027-01-06 00:00:00', '2027-01-06 06:00:00', '2027-01-06 07:00:00', 'O', 60), "
                       "('000002', '2027-01-06 00:00:00', '2027-01-06 17:00:00', '2027-01-06 18:00:00', 'O', 60)"));
    for (const char* uploaded : {"N", "Y"}) {
        SCOPED_TRACE(uploaded);
        Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = '%1'").arg(QLatin1String(uploaded)));
        const auto regular = Rows("SELECT Empnum, date(TransDate), Kind, WorkMin FROM tbtDataMonth ORDER BY Empnum, TransDate, Kind");
        ASSERT_EQ(regular.size(), 5u);
        auto f = Open();
        Choose(f, 1);
        ProcessOne(f);
        EXPECT_EQ(Rows("SELECT Empnum, date(TransDate), Kind, WorkMin FROM tbtDataMonth ORDER BY Empnum, TransDate, Kind"),
                  regular);
        EXPECT_EQ(LateRows("000001").size(), 3u);
        EXPECT_TRUE(msgs.Failures.isEmpty());
        f->close();
    }
}

// Payroll has paid 000001's overtime of 01/06 17:00-19:00 under the regular payroll (a filing made
// before the refusal of such filings, or another road): the special payroll's overtime row of
// those hours is refused, naming it, and nothing of the employee is saved; its upload hands over
// nothing twice.
TEST_F(LatePayrollScreen, AnOvertimeRowOfMinutesPayrollReceivedIsRefused)
{
    Sql(QStringLiteral("INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, WorkMin, Kind) "
                       "VALUES ('2027-01-20 00:00:00', 'R', '000001', '2027-01-06 00:00:00', '2027-01-06 17:00:00', "
                       "'2027-01-06 19:00:00', 120, 'O')"));
    auto f = Open();
    Choose(f, 1);
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes, vbQuestion + vbYesNo);
    msgs.Answer(vbOK);
    const QString refusal = QStringLiteral("Payroll has already received 120 minutes of overtime of employee 000001 from 01/06/2027 17:00 to "
                          "01/06/2027 19:00 (payroll date 01/20/2027), which the special payroll's row from 01/06/2027 17:00 "
                          "to 01/06/2027 19:00 would pay again.");
    f->cmdCompute_Click();
    ASSERT_FALSE(msgs.Prompts().isEmpty());
    EXPECT_TRUE(msgs.Prompts().last().contains(refusal)) << msgs.Prompts().last().toStdString();
    EXPECT_TRUE(LateRows("000001").empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbpPayrollDTR"), 1);
}

// A whole-day leave scheduled late, stored from 00:00 to 00:00, is one working day here too.
TEST_F(LatePayrollScreen, AWholeDayLeaveCountsAsOneWorkingDay)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcShifts (Code, Description, InHH, BoutHH, BinHH, OutHH, PayType) VALUES ('VL', 'Vacation', 8, 12, 13, 17, '2');
        INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-01-07 00:00:00', '2027-01-25 00:00:00', 'VL', '2027-01-07 00:00:00', '2027-01-07 00:00:00', '4');
    )"));
    ProcessEmployee(QStringLiteral("000002"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeIn), strftime('%H:%M', TimeOut), SchedMin FROM tbtDataMonth_LatePayroll "
                   "WHERE Empnum = '000002' AND date(TransDate) = '2027-01-07' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"08:00", "12:00", "240"}, {"13:00", "17:00", "240"}}));
}

// A leave day scheduled late as Late Schedule Entry stores it, split at its break with the second
// half without a code, is leave on both halves: 480 worked and no undertime, in the special
// payroll's rows and in what its upload hands to payroll.
TEST_F(LatePayrollScreen, ALeaveDaySplitAtItsBreakIsLeaveOnBothHalves)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcShifts (Code, Description, InHH, BoutHH, BinHH, OutHH, PayType) VALUES ('VL', 'Vacation', 8, 12, 13, 17, '2');
        INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-01-07 00:00:00', '2027-01-25 00:00:00', 'VL', '2027-01-07 08:00:00', '2027-01-07 12:00:00', '4'),
          ('000002', '2027-01-07 00:00:00', '2027-01-25 00:00:00', '', '2027-01-07 13:00:00', '2027-01-07 17:00:00', '4');
    )"));
    ProcessEmployee(QStringLiteral("000002"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeIn), ShiftCode, Type, TardyMin, UndertimeMin, WorkMin FROM tbtDataMonth_LatePayroll "
                   "WHERE Empnum = '000002' AND date(TransDate) = '2027-01-07' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"08:00", "VL", "2", "0", "0", "240"}, {"13:00", "VL", "2", "0", "0", "240"}}));

    Ctx().SQLConnection().Execute(QStringLiteral(" proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '1/25/2027' "));
    EXPECT_EQ(Rows("SELECT COUNT(*), SUM(WorkMin), SUM(UndertimeMin) FROM tbpPayrollDTR "
                   "WHERE Empnum = '000002' AND date(TransDate) = '2027-01-07' AND Kind = 'W'"),
              (std::vector<QStringList>{{"2", "480", "0"}}));
}

TEST_F(LatePayrollScreen, TwoPayrollDatesKeepTheirRowsApartAndAnotherDateChoosesItsFirstRow)
{
    auto f = Open();
    ProcessOne(f);   // the highlighted row, without a click
    ASSERT_EQ(LateRows("000001").size(), 3u);

    // another date: its own first row is highlighted and chosen, with that date's schedules
    Choose(f, 2);
    f->dtpPayrollDate->setValue(QDate(2027, 2, 10));   // as the user picks it
    ASSERT_EQ(f->mshEmpList->Rows(), 2);
    EXPECT_EQ(f->mshEmpList->Row(), 1);
    EXPECT_EQ(f->CurrentEmployee(), "000001");
    EXPECT_EQ(f->EmployeeInput().schedules.size(), 1);
    ProcessOne(f);
    EXPECT_EQ(LateRows("000001"), (std::vector<QStringList>{{"2027-01-25", "2027-01-05", "W", "0"},
                                                            {"2027-01-25", "2027-01-06", "W", "0"},
                                                            {"2027-01-25", "2027-01-06", "O", "0"},
                                                            {"2027-02-10", "2027-01-07", "W", "0"}}));
    // processing the 01/25 date again replaces only its own rows
    f->dtpPayrollDate->setValue(QDate(2027, 1, 25));
    Choose(f, 1);
    ProcessOne(f);
    EXPECT_EQ(LateRows("000001").size(), 4u);
}

TEST_F(LatePayrollScreen, ProcessingAllSavesEveryEmployeeUnderThePeriodGuard)
{
    auto f = Open();
    // (the question names the special payroll date it processes)
    msgs.Expect(QStringLiteral("Are you sure you want to process all employee?\r\nPeriod: special payroll date ") + f->PayrollDate(),
                vbYes, vbQuestion + vbYesNo);
    msgs.Expect("Processing done!", vbOK, vbInformation);
    bool guarded = false, pickerOff = false;
    QObject::connect(f->prbProcess, &QProgressBar::valueChanged, f, [&](int v) {
        if (v < 1) return;
        guarded = PeriodRun::Active();
        pickerOff = !f->dtpPayrollDate->isEnabled() && !f->cmdCompute->isEnabled();
    });
    f->cmdProcessAll_Click();
    EXPECT_TRUE(guarded);
    EXPECT_TRUE(pickerOff);
    EXPECT_FALSE(PeriodRun::Active());
    EXPECT_TRUE(f->dtpPayrollDate->isEnabled());
    EXPECT_EQ(LateRows("000001").size(), 3u);
    EXPECT_EQ(LateRows("000002").size(), 1u);
    EXPECT_EQ(f->lblProcess->text(), "2 / 2");
    EXPECT_EQ(f->height(), TwipsToPixels(6000));
}

TEST_F(LatePayrollScreen, PrintHidesTheScreenAndHandsTheLateScheduleRangeAnEmptyDateSaysThereIsNothing)
{
    auto f = Screens().Show<frmProcessLateOT>();
    const frmReportOption& report = frmReportOption::Instance();
    const int shown = report.ShowCount();
    ASSERT_TRUE(f->isVisible());
    f->cmdPrintDTR_Click();
    ASSERT_EQ(report.ShowCount(), shown + 1);
    EXPECT_EQ(report.LastShown().ReportCode, 28);
    EXPECT_EQ(report.LastShown().DateFrom, "01/05/2027");
    EXPECT_EQ(report.LastShown().DateTo, "01/06/2027");
    EXPECT_EQ(report.LastShown().FormName, "frmProcessLateOT");
    // hidden, not closed, while the parameter screen is open; shown again as it was
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Screens().Show<frmProcessLateOT>(), f);
    EXPECT_TRUE(f->isVisible());

    f->dtpPayrollDate->setValue(QDate(2027, 3, 1));
    EXPECT_EQ(f->mshEmpList->Rows(), 1);
    EXPECT_EQ(f->CurrentEmployee(), "");   // an empty list chooses nobody
    msgs.Expect("There is no employee to process.", vbOK, vbExclamation);
    f->cmdProcessAll_Click();
    TakeSent();
    msgs.Expect("Please choose the employee to process.", vbOK, vbExclamation);
    f->cmdCompute_Click();
    EXPECT_TRUE(Sent().isEmpty());
    msgs.Expect("There is no late-payroll schedule for the payroll date 03/01/2027: there is nothing to print.", vbOK,
                vbExclamation);
    f->cmdPrintDTR_Click();
    EXPECT_EQ(report.ShowCount(), shown + 1);
    EXPECT_TRUE(f->isVisible());   // a refused print hides nothing
}

TEST_F(LatePayrollScreen, TheSpecialPayrollUploadHandsOnExactlyTheRowsOfItsDate)
{
    auto f = Open();
    msgs.Answer(vbYes).Answer(vbOK);
    f->cmdProcessAll_Click();
    f->dtpPayrollDate->setValue(QDate(2027, 2, 10));
    Choose(f, 1);
    ProcessOne(f);

    // the text the main window's special-payroll upload sends for a typed 1/25/2027
    Ctx().SQLConnection().Execute(QStringLiteral(" proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '1/25/2027' "));
    EXPECT_EQ(Rows("SELECT date(PayrollDate), PayrollType, Empnum, date(TransDate), Kind, WorkMin FROM tbpPayrollDTR "
                   "ORDER BY Empnum, TransDate, Kind DESC"),
              Rows("SELECT date(PayrollDate), 'S', Empnum, date(TransDate), Kind, WorkMin FROM tbtDataMonth_LatePayroll "
                   "WHERE PayrollDate = '2027-01-25 00:00:00' ORDER BY Empnum, TransDate, Kind DESC"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbpPayrollDTR"), 4);
}

TEST_F(LatePayrollScreen, DetailsShowTheProcessedDaysOfThePayrollDate)
{
    auto f = Open();
    Choose(f, 1);
    ProcessOne(f);
    f->dtpPayrollDate->setValue(QDate(2027, 2, 10));
    Choose(f, 1);
    ProcessOne(f);

    // what the details window shows, read while it is open
    std::vector<QStringList> shown;
    QTimer::singleShot(0, f, [&] {
        auto* d = qobject_cast<frmLogDetails*>(QApplication::activeModalWidget());
        if (!d) return;
        for (int r = 1; r < d->mshProcessedDTR->Rows(); ++r)
            shown.push_back({d->mshProcessedDTR->TextMatrix(r, 2), d->mshProcessedDTR->TextMatrix(r, 25)});
        d->close();
    });
    TakeSent();
    f->cmdDetails_Click();
    EXPECT_TRUE(Sent().contains(" proc_TIMEKEEPING_Load_Processed_DTR '000001', '02/10/2027'"));
    EXPECT_EQ(shown, (std::vector<QStringList>{{"01/07/2027", "W"}}));
}
