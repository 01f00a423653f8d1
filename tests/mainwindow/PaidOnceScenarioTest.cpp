// Every minute paid once, over three periods run through the program's own roads: each new period
// saved with the copy of the fixed weeks, punches staged and uploaded to the log sheet, all
// employees processed, the period uploaded and marked; in the second period a late schedule, a
// late overtime and a late leave of days payroll received, the special payroll processed and
// uploaded; every step run again. What payroll holds at the end, per employee, day, payroll and
// kind, is the table worked out by hand below. Runs on a server too (TALLORA_TEST_ENGINE=postgres).
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "latepayroll/LateScheduleData.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "overtime/OvertimeData.h"
#include "periods/PayrollPeriodData.h"
#include "platform/db/Connection.h"
#include "platform/ui/DTPicker.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmProcessLateOT.h"
#include "toplevel/TopLevelActions.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

// 000001 and 000002 work the fixed week D8 (08:00-12:00 and 13:00-17:00, 480 minutes a day).
class PaidOnceScenario : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockTimekeepingAfterUploadToPayroll', '1'),
              ('NightPremiumStart', '0'), ('ComputeNightPremiumOnOT', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay)
              VALUES ('D8', 'Day', 8, 0, 12, 0, 13, 0, 17, 0, '1', 0),
                     ('VL', 'Vacation leave', 8, 0, 0, 0, 0, 0, 16, 0, '2', 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR');
            UPDATE tbcMaster SET EmployeeStatusCode = '1' WHERE Empnum IN ('000001', '000002');
        )"));
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        for (const char* empnum : {"000001", "000002"})
            for (int day = 1; day <= 7; ++day)
                Send(QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule '%1', '%2', 'D8', '1', '000010'")
                         .arg(QLatin1String(empnum))
                         .arg(day));
    }

    void Send(const QString& text) { db.rec->Execute(text); }

    // A new period as the period screen saves it, with the copy of the fixed weeks.
    void NewPeriod(QDate payrollDate, QDate start, QDate end)
    {
        for (const QString& c : PayrollPeriodData::SaveCommands({payrollDate, start, end}, std::nullopt, true,
                                                               QStringLiteral("000010"), false))
            Send(c);
        Ctx().gPayrollSetup().PayrollSetup();
    }
    // Punches staged from the clocks (machine number = employee's), then the log-sheet upload of
    // every staged punch.
    void Punches(const std::vector<std::pair<const char*, const char*>>& punches, const char* direction)
    {
        for (const auto& [machine, when] : punches)
            Engine().execute(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType, Uploaded) "
                                            "VALUES (?, ?, ?, '0')"),
                             {QString::fromLatin1(machine), QString::fromLatin1(when), QString::fromLatin1(direction)});
    }
    void UploadPunches() { Send(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW ")); }
    // Process all of the current period, as the processing screen does.
    void ProcessAll()
    {
        auto* f = Open<frmProcessDTR>();
        msgs.Expect("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdProcessAll_Click();
        f->close();
        Screens().UnloadAll();
    }
    // The period's upload and its mark, as the main window sends them.
    void UploadPeriod(const QString& payroll, const QString& start, const QString& end)
    {
        Send(UploadStatement(false, QString()));
        Send(MarkUploadedStatement(payroll, start, end));
    }
    void ProcessSpecial(const QString& payrollDate)
    {
        Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '%1'").arg(payrollDate));
        Ctx().gCompanySetup().RefreshCompany();
        auto* f = Open<frmProcessLateOT>();
        msgs.Expect("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdProcessAll_Click();
        f->close();
        Screens().UnloadAll();
    }
    // What payroll holds: employee, day, payroll type, kind, minutes worked (summed).
    std::vector<QStringList> Received()
    {
        return Rows(QStringLiteral(
            "SELECT Empnum, substr(CAST(TransDate AS TEXT), 1, 10), PayrollType, Kind, CAST(SUM(WorkMin) AS TEXT) "
            "FROM tbpPayrollDTR GROUP BY Empnum, substr(CAST(TransDate AS TEXT), 1, 10), PayrollType, Kind "
            "ORDER BY 1, 2, 3, 4"));
    }
};

} // namespace

TEST_F(PaidOnceScenario, ThreePeriodsPayEveryMinuteOnce)
{
    // First period 01/04 - 01/05 (payroll 01/08): 000001 works both days, the second with his
    // filed overtime 17:00-19:00; 000002 works the 4th until 18:05 and is absent on the 5th.
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Send(OvertimeData::SaveCallText(QStringLiteral("000001"),
                                    {"01/05/2027", "OT", "01/05/2027 17:00", "01/05/2027 19:00", "1", ""},
                                    QStringLiteral("000010")));
    Punches({{"1", "2027-01-03 07:58:00"}, {"1", "2027-01-04 07:58:00"}, {"1", "2027-01-05 07:55:00"},
             {"2", "2027-01-04 07:57:00"}},
            "I");
    Punches({{"1", "2027-01-03 17:01:00"}, {"1", "2027-01-04 17:02:00"}, {"1", "2027-01-05 19:05:00"},
             {"2", "2027-01-04 18:05:00"}},
            "O");
    UploadPunches();
    ProcessAll();
    ProcessAll();   // run again before the upload (after it the lock refuses it)
    UploadPeriod("01/08/2027", "01/04/2027", "01/05/2027");
    UploadPeriod("01/08/2027", "01/04/2027", "01/05/2027");

    // Second period 01/06 - 01/07 (payroll 01/12), both work both days.
    NewPeriod(QDate(2027, 1, 12), QDate(2027, 1, 6), QDate(2027, 1, 7));
    Punches({{"1", "2027-01-06 07:59:00"}, {"1", "2027-01-07 07:59:00"}, {"2", "2027-01-06 07:59:00"},
             {"2", "2027-01-07 07:59:00"}},
            "I");
    Punches({{"1", "2027-01-06 17:00:00"}, {"1", "2027-01-07 17:00:00"}, {"2", "2027-01-06 17:00:00"},
             {"2", "2027-01-07 17:00:00"}},
            "O");
    UploadPunches();
    // a punch of the first period, staged late: payroll has taken its day, the log sheet refuses it
    Punches({{"2", "2027-01-05 08:00:00"}}, "I");
    EXPECT_THROW(UploadPunches(), DbError);
    Sql(QStringLiteral("DELETE FROM tbtHandpunch WHERE Uploaded = '0'"));
    ProcessAll();
    ProcessAll();   // run again before the upload (after it the lock refuses it)
    UploadPeriod("01/12/2027", "01/06/2027", "01/07/2027");
    UploadPeriod("01/12/2027", "01/06/2027", "01/07/2027");

    // The special payroll of 01/13: 000001's Sunday 01/03, worked without a schedule (a late
    // schedule); 000002's absence of the 5th, a vacation leave filed late; 000002's hour after his
    // shift on the 4th (late overtime). 000001's overtime of the 5th, filed late again, is the one
    // payroll paid: refused.
    const QDate special(2027, 1, 13);
    Send(LateScheduleData::SaveCallText(QStringLiteral("000001"),
                                        {"01/03/2027", "D8", "01/03/2027 08:00", "01/03/2027 12:00", "1", ""}, special,
                                        QStringLiteral("000010")));
    Send(LateScheduleData::SaveCallText(QStringLiteral("000001"),
                                        {"01/03/2027", "D8", "01/03/2027 13:00", "01/03/2027 17:00", "1", ""}, special,
                                        QStringLiteral("000010")));
    Send(LateScheduleData::SaveCallText(QStringLiteral("000002"),
                                        {"01/05/2027", "VL", "01/05/2027 08:00", "01/05/2027 16:00", "1", ""}, special,
                                        QStringLiteral("000010")));
    Send(OvertimeData::LateFiledText(QStringLiteral("000002"),
                                     {"01/04/2027", "OT", "01/04/2027 17:00", "01/04/2027 18:00", "1", ""},
                                     QStringLiteral("01/13/2027"), QStringLiteral("000010")));
    EXPECT_THROW(Send(OvertimeData::LateFiledText(QStringLiteral("000001"),
                                                  {"01/05/2027", "OT", "01/05/2027 17:00", "01/05/2027 19:00", "1", ""},
                                                  QStringLiteral("01/13/2027"), QStringLiteral("000010"))),
                 DbError);
    for (int run = 0; run < 2; ++run) {
        ProcessSpecial(QStringLiteral("2027-01-13 00:00:00"));
        Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/13/2027'"));
    }
    // the second period uploaded again after the special payroll: nothing of it twice
    UploadPeriod("01/12/2027", "01/06/2027", "01/07/2027");

    // Third period 01/08 - 01/09 (payroll 01/20).
    NewPeriod(QDate(2027, 1, 20), QDate(2027, 1, 8), QDate(2027, 1, 9));
    Punches({{"1", "2027-01-08 08:00:00"}, {"1", "2027-01-09 08:00:00"}, {"2", "2027-01-08 08:00:00"},
             {"2", "2027-01-09 08:00:00"}},
            "I");
    Punches({{"1", "2027-01-08 17:00:00"}, {"1", "2027-01-09 17:00:00"}, {"2", "2027-01-08 17:00:00"},
             {"2", "2027-01-09 17:00:00"}},
            "O");
    UploadPunches();
    ProcessAll();
    ProcessAll();   // run again before the upload (after it the lock refuses it)
    UploadPeriod("01/20/2027", "01/08/2027", "01/09/2027");
    UploadPeriod("01/20/2027", "01/08/2027", "01/09/2027");
    EXPECT_TRUE(msgs.Failures.isEmpty());

    // By hand: a D8 day worked whole is 480 minutes of work; the overtime and leave as filed.
    EXPECT_EQ(Received(), (std::vector<QStringList>{
                              {"000001", "2027-01-03", "S", "W", "480"},   // the late schedule
                              {"000001", "2027-01-04", "R", "W", "480"},
                              {"000001", "2027-01-05", "R", "O", "120"},   // paid once, by the regular payroll
                              {"000001", "2027-01-05", "R", "W", "480"},
                              {"000001", "2027-01-06", "R", "W", "480"},
                              {"000001", "2027-01-07", "R", "W", "480"},
                              {"000001", "2027-01-08", "R", "W", "480"},
                              {"000001", "2027-01-09", "R", "W", "480"},
                              {"000002", "2027-01-04", "R", "W", "480"},
                              {"000002", "2027-01-04", "S", "O", "60"},    // the late overtime
                              {"000002", "2027-01-05", "R", "W", "0"},     // absent, as processed
                              {"000002", "2027-01-05", "S", "W", "480"},   // the late leave
                              {"000002", "2027-01-06", "R", "W", "480"},
                              {"000002", "2027-01-07", "R", "W", "480"},
                              {"000002", "2027-01-08", "R", "W", "480"},
                              {"000002", "2027-01-09", "R", "W", "480"},
                          }));
}

// Days users filed ahead of the next period, on the Multiple Schedule screen (000001's leave of
// the 6th) and on the department grid (000002's 7th on another shift), are theirs: the copy of the
// fixed week into the new period keeps them, and writes the other days.
TEST_F(PaidOnceScenario, TheNewPeriodsCopyKeepsTheDaysUsersFiled)
{
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, "
                       "PayType, RestDay) VALUES ('N8', 'Night', 22, 0, 0, 0, 0, 0, 6, 0, '1', 0)"));
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Send(QStringLiteral("sp_SaveMultipleSchedEntry'000001','01/06/2027','VL','01/06/2027 08:00',"
                        "'01/06/2027 16:00','1','','000010'"));
    Send(QStringLiteral("proc_TIMEKEEPING_Save_ScheduleEntry '000002', '01/07/2027', 'N8', '1', '0', '000010'"));
    NewPeriod(QDate(2027, 1, 12), QDate(2027, 1, 6), QDate(2027, 1, 7));
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT Empnum, substr(CAST(sDate AS TEXT), 1, 10), Code FROM tbtMultiSched "
                                  "WHERE sDate >= '2027-01-06 00:00:00' AND Code IS NOT NULL ORDER BY 1, 2, 3")),
              (std::vector<QStringList>{{"000001", "2027-01-06", "VL"},
                                        {"000001", "2027-01-07", "D8"},
                                        {"000002", "2027-01-06", "D8"},
                                        {"000002", "2027-01-07", "N8"}}));
}

// A program left open while another user opened the next special payroll: the special payroll's
// processing and the late-payroll schedule opened afterwards take the payroll date stored now.
TEST_F(PaidOnceScenario, TheSpecialPayrollScreensTakeThePayrollDateStoredWhenTheyOpen)
{
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-08 00:00:00'"));
    Ctx().gCompanySetup().RefreshCompany();
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-13 00:00:00'"));   // another user
    auto* p = Open<frmProcessLateOT>();
    EXPECT_EQ(p->PayrollDate(), "01/13/2027");
    auto* l = Open<frmLateScheduleEntry>();
    EXPECT_EQ(l->dtpPayrollDate->Date(), QDate(2027, 1, 14));
}
