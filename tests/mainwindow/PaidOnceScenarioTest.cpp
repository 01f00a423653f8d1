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
#include "platform/ui/FlexGrid.h"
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
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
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
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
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
// processing and the late-payroll schedule, each opened first, take the payroll date stored now.
TEST_F(PaidOnceScenario, TheSpecialPayrollScreensTakeThePayrollDateStoredWhenTheyOpen)
{
    const auto readAtLoginThenChanged = [this] {
        Screens().UnloadAll();
        Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-08 00:00:00'"));
        Ctx().gCompanySetup().RefreshCompany();
        Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-13 00:00:00'"));   // another user
    };
    readAtLoginThenChanged();
    auto* l = Open<frmLateScheduleEntry>();
    EXPECT_EQ(l->dtpPayrollDate->Date(), QDate(2027, 1, 14));
    readAtLoginThenChanged();
    auto* p = Open<frmProcessLateOT>();
    EXPECT_EQ(p->PayrollDate(), "01/13/2027");
}

// What payroll paid of a received row is its window less its tardy head and undertime tail: a
// day shift 07:00-15:00 that 000001 left at 11:00 (the 4th) and came to at 09:00 (the 5th) paid
// 240 and 360 minutes; the half-day leaves filed late for the hours not paid are paid by the
// special payroll, as 000002's afternoon leave of his split shift is. A leave over minutes paid
// is refused, naming the minutes paid.
TEST_F(PaidOnceScenario, ALateLeaveOfMinutesNeverPaidIsPaidWhateverTheShiftsBreak)
{
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, "
                       "PayType, RestDay) VALUES ('DS', 'Day straight', 7, 0, 0, 0, 0, 0, 15, 0, '1', 0)"));
    for (const char* day : {"01/04/2027", "01/05/2027"})
        Send(QStringLiteral("sp_SaveMultipleSchedEntry'000001','%1','DS','%1 07:00','%1 15:00','1','','000010'")
                 .arg(QLatin1String(day)));
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Punches({{"1", "2027-01-04 06:58:00"}, {"1", "2027-01-05 09:00:00"}, {"2", "2027-01-04 07:58:00"},
             {"2", "2027-01-05 07:58:00"}},
            "I");
    Punches({{"1", "2027-01-04 11:00:00"}, {"1", "2027-01-05 15:00:00"}, {"2", "2027-01-04 12:00:00"},
             {"2", "2027-01-05 17:00:00"}},
            "O");
    UploadPunches();
    ProcessAll();
    UploadPeriod("01/08/2027", "01/04/2027", "01/05/2027");
    NewPeriod(QDate(2027, 1, 12), QDate(2027, 1, 6), QDate(2027, 1, 7));

    const QDate special(2027, 1, 13);
    const auto late = [&](const char* empnum, const char* day, const char* in, const char* out) {
        Send(LateScheduleData::SaveCallText(QString::fromLatin1(empnum),
                                            {QString::fromLatin1(day), "VL", QStringLiteral("%1 %2").arg(QLatin1String(day), QLatin1String(in)),
                                             QStringLiteral("%1 %2").arg(QLatin1String(day), QLatin1String(out)), "1", ""},
                                            special, QStringLiteral("000010")));
    };
    // over minutes paid: refused, naming them
    try {
        late("000001", "01/04/2027", "10:00", "12:00");
        ADD_FAILURE() << "a leave over minutes paid was saved";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral(
            "Payroll has already received 240 minutes of work of employee 000001 from 01/04/2027 07:00 to 01/04/2027 11:00 "
            "(payroll date 01/08/2027)")))
            << e.Description().toStdString();
    }
    late("000001", "01/04/2027", "11:00", "15:00");
    late("000001", "01/05/2027", "07:00", "09:00");
    late("000002", "01/04/2027", "13:00", "17:00");
    for (int run = 0; run < 2; ++run) {
        ProcessSpecial(QStringLiteral("2027-01-13 00:00:00"));
        Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/13/2027'"));
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
    EXPECT_EQ(Received(), (std::vector<QStringList>{
                              {"000001", "2027-01-04", "R", "W", "240"},   // 07:00-11:00
                              {"000001", "2027-01-04", "S", "W", "240"},   // the leave 11:00-15:00
                              {"000001", "2027-01-05", "R", "W", "360"},   // 09:00-15:00
                              {"000001", "2027-01-05", "S", "W", "120"},   // the leave 07:00-09:00
                              {"000002", "2027-01-04", "R", "W", "240"},   // the morning
                              {"000002", "2027-01-04", "S", "W", "240"},   // the afternoon's leave
                              {"000002", "2027-01-05", "R", "W", "480"},
                          }));
}

// One special payroll never pays a minute twice: a late schedule and a late overtime of the same
// payroll date sharing an hour are refused whichever is filed second; of rows that came in before
// the refusal, processing counts each minute once (the overtime pays the hour after the
// schedule only), and a row that would pay a minute payroll received is refused by the special
// payroll's row save, and the run goes on past that employee: the others are processed and saved,
// and the end names him and why.
TEST_F(PaidOnceScenario, OneSpecialPayrollPaysAMinuteOnceAndARefusedEmployeeStopsNoOther)
{
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, "
                       "PayType, RestDay) VALUES ('DS', 'Day straight', 7, 0, 0, 0, 0, 0, 15, 0, '1', 0)"));
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    // both worked the Sunday 01/03 and the Saturday 01/02, days no period paid
    Punches({{"1", "2027-01-02 07:00:00"}, {"1", "2027-01-03 07:00:00"}, {"2", "2027-01-02 07:00:00"},
             {"2", "2027-01-03 07:00:00"}},
            "I");
    Punches({{"1", "2027-01-02 16:00:00"}, {"1", "2027-01-03 16:00:00"}, {"2", "2027-01-02 16:00:00"},
             {"2", "2027-01-03 16:00:00"}},
            "O");
    UploadPunches();
    const QDate special(2027, 1, 13);
    const auto schedule = [&](const char* empnum, const char* day) {
        return LateScheduleData::SaveCallText(
            QString::fromLatin1(empnum),
            {QString::fromLatin1(day), "DS", QStringLiteral("%1 07:00").arg(QLatin1String(day)),
             QStringLiteral("%1 15:00").arg(QLatin1String(day)), "1", ""},
            special, QStringLiteral("000010"));
    };
    const auto overtime = [&](const char* empnum, const char* day) {
        return OvertimeData::LateFiledText(QString::fromLatin1(empnum),
                                           {QString::fromLatin1(day), "OT", QStringLiteral("%1 14:00").arg(QLatin1String(day)),
                                            QStringLiteral("%1 16:00").arg(QLatin1String(day)), "1", ""},
                                           QStringLiteral("01/13/2027"), QStringLiteral("000010"));
    };
    const auto refused = [&](const QString& text, const char* starts) {
        try {
            Send(text);
            ADD_FAILURE() << "saved: " << text.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().startsWith(QLatin1String(starts))) << e.Description().toStdString();
        }
    };
    // 000001: the schedule first, then the overtime; the 2nd the other way round
    Send(schedule("000001", "01/03/2027"));
    refused(overtime("000001", "01/03/2027"),
            "Overtime is in conflict with the late-payroll schedule of employee 000001 from 01/03/2027 07:00 to 01/03/2027 "
            "15:00 (special payroll date 01/13/2027)");
    Send(overtime("000001", "01/02/2027"));
    refused(schedule("000001", "01/02/2027"),
            "The schedule is in conflict with the late-filed overtime of employee 000001 from 01/02/2027 14:00 to 01/02/2027 "
            "16:00 (special payroll date 01/13/2027)");
    // 000002's two filings of the 3rd came in before these refusals
    Sql(QStringLiteral(R"(
        INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type)
          VALUES ('000002', '2027-01-03 00:00:00', '2027-01-13 00:00:00', 'DS', '2027-01-03 07:00:00', '2027-01-03 15:00:00', '1');
        INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type)
          VALUES ('000002', '2027-01-13 00:00:00', '2027-01-03 00:00:00', 'OT', '2027-01-03 14:00:00', '2027-01-03 16:00:00', '1');
    )"));
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-13 00:00:00'"));
    Ctx().gCompanySetup().RefreshCompany();
    auto* f = Open<frmProcessLateOT>();
    ASSERT_EQ(f->mshEmpList->Rows(), 3);
    // payroll has received 000002's 15:00-15:30 (a regular row): that overtime row pays it again
    Sql(QStringLiteral("INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, Kind, SchedMin, "
                       "TardyMin, UndertimeMin, WorkMin) VALUES ('2027-01-08 00:00:00', 'R', '000002', '2027-01-03 00:00:00', "
                       "'2027-01-03 15:00:00', '2027-01-03 15:30:00', 'O', 30, 0, 0, 30)"));
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Answer(vbOK);
    f->cmdProcessAll_Click();
    ASSERT_FALSE(msgs.Prompts().isEmpty());
    EXPECT_EQ(msgs.Prompts().last(),
              QStringLiteral("Processing done!\r\n\r\n1 employee(s) could not be processed; every other employee has been:\r\n"
                             "The DTR of employee 000002 has not been saved; the rows processed before stay as they were.\r\n"
                             "Payroll has already received 30 minutes of overtime of employee 000002 from 01/03/2027 15:00 "
                             "to 01/03/2027 15:30 (payroll date 01/08/2027), which the special payroll's row from 01/03/2027 "
                             "15:00 to 01/03/2027 16:00 would pay again.\r\nNothing was saved."));
    f->close();
    Screens().UnloadAll();
    // 000001 is paid, the 3rd's work and the 2nd's overtime (an unscheduled day: the filing alone)
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, substr(CAST(TransDate AS TEXT), 1, 10), Kind, CAST(WorkMin AS TEXT) FROM "
                                  "tbtDataMonth_LatePayroll ORDER BY 1, 2, 3")),
              (std::vector<QStringList>{{"000001", "2027-01-02", "O", "120"}, {"000001", "2027-01-03", "W", "480"}}));
}

// Minutes a special payroll paid are paid: every road that files, processes or uploads refuses
// them as it refuses minutes the regular payroll paid. The special payroll of 01/13 paid
// 000001's Sunday 01/03 08:00-17:00 and his 01/05 08:00-12:00 (a day of the period now current);
// each road below would pay some of those minutes again under another payroll.
TEST_F(PaidOnceScenario, MinutesASpecialPayrollPaidAreRefusedOnEveryRoad)
{
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Sql(QStringLiteral(R"(
        INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, Kind, SchedMin, TardyMin,
                                   UndertimeMin, WorkMin) VALUES
          ('2027-01-13 00:00:00', 'S', '000001', '2027-01-03 00:00:00', '2027-01-03 08:00:00', '2027-01-03 17:00:00', 'W', 540, 0, 0, 540),
          ('2027-01-13 00:00:00', 'S', '000001', '2027-01-05 00:00:00', '2027-01-05 08:00:00', '2027-01-05 12:00:00', 'W', 240, 0, 0, 240);
    )"));
    const auto refused = [&](const QString& road, const QString& text, const char* starts) {
        SCOPED_TRACE(road.toStdString());
        try {
            Send(text);
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().startsWith(QLatin1String(starts))) << e.Description().toStdString();
        }
    };
    const char* const paid = "Payroll has already received 540 minutes of work of employee 000001 from 01/03/2027 08:00 to "
                             "01/03/2027 17:00 (special payroll date 01/13/2027)";
    const char* const paidOn5th = "Payroll has already received 240 minutes of work of employee 000001 from 01/05/2027 08:00 "
                                  "to 01/05/2027 12:00 (special payroll date 01/13/2027)";
    // the late filings of another special payroll
    refused(QStringLiteral("late overtime"),
            OvertimeData::LateFiledText(QStringLiteral("000001"),
                                        {"01/03/2027", "OT", "01/03/2027 16:00", "01/03/2027 18:00", "1", ""},
                                        QStringLiteral("01/20/2027"), QStringLiteral("000010")),
            paid);
    refused(QStringLiteral("late schedule"),
            LateScheduleData::SaveCallText(QStringLiteral("000001"),
                                           {"01/03/2027", "VL", "01/03/2027 07:00", "01/03/2027 09:00", "1", ""},
                                           QDate(2027, 1, 20), QStringLiteral("000010")),
            paid);
    // the special payroll's row save
    refused(QStringLiteral("special payroll's row"),
            QStringLiteral("proc_TIMEKEEPING_Save_DataMonth_LatePayroll '000001','01/03/2027', '01/03/2027 16:00', "
                           "'01/03/2027 18:00', 120, 0, 0, 120, '1', 'OT', 0, 'O', '0', '01/20/2027'"),
            paid);
    // the special payroll's upload of a row processed before the other was paid
    Sql(QStringLiteral("INSERT INTO tbtDataMonth_LatePayroll (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, "
                       "UndertimeMin, WorkMin, Kind, PayrollDate) VALUES ('000001', '2027-01-03 00:00:00', "
                       "'2027-01-03 16:00:00', '2027-01-03 18:00:00', 120, 0, 0, 120, 'O', '2027-01-20 00:00:00')"));
    // (its filing, stored before the other was paid) is left out and named; 000002's row goes
    Sql(QStringLiteral(R"(
        INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type)
          VALUES ('000001', '2027-01-20 00:00:00', '2027-01-03 00:00:00', 'OT', '2027-01-03 16:00:00', '2027-01-03 18:00:00', '1'),
                 ('000002', '2027-01-20 00:00:00', '2027-01-03 00:00:00', 'OT', '2027-01-03 16:00:00', '2027-01-03 18:00:00', '1');
        INSERT INTO tbtDataMonth_LatePayroll (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin,
                                              Kind, PayrollDate)
          VALUES ('000002', '2027-01-03 00:00:00', '2027-01-03 16:00:00', '2027-01-03 18:00:00', 120, 0, 0, 120, 'O',
                  '2027-01-20 00:00:00');
    )"));
    {
        RecordsetPtr rs = db.rec->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/20/2027'"),
                                                adOpenForwardOnly, adLockReadOnly);
        ASSERT_FALSE(rs->AtEnd());
        EXPECT_EQ(rs->Fields(0).Int(), 1);
        EXPECT_TRUE(rs->Fields(1).Text().startsWith(QLatin1String(paid))) << rs->Fields(1).Text().toStdString();
        EXPECT_TRUE(rs->Fields(1).Text().endsWith(QLatin1String("Nothing of employee 000001 was uploaded.")))
            << rs->Fields(1).Text().toStdString();
        rs->Close();
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, PayrollType FROM tbpPayrollDTR WHERE PayrollDate = '2027-01-20 00:00:00'")),
              (std::vector<QStringList>{{"000002", "S"}}));
    Sql(QStringLiteral("DELETE FROM tbpPayrollDTR WHERE PayrollDate = '2027-01-20 00:00:00'; DELETE FROM tbtOvertime_LateFiled"));
    // the current period's rows of the 5th: the individual upload and the period's
    Sql(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, "
                       "WorkMin, Kind) VALUES ('000001', '2027-01-05 00:00:00', '2027-01-05 08:00:00', '2027-01-05 17:00:00', "
                       "540, 0, 0, 540, 'W')"));
    refused(QStringLiteral("individual upload"), QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_Individual '000001'"),
            paidOn5th);
    refused(QStringLiteral("period upload"), UploadStatement(false, QString()), paidOn5th);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbpPayrollDTR")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtOvertime_LateFiled")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll")), 0);
}

// A received row paid the minutes its pairs cover, pair by pair, never a window made of its
// totals: 000001's day shift 07:00-15:00 of the 4th, punched 07:00-10:00 and 12:00-15:00, paid
// 360 minutes with 120 of undertime, which are the gap 10:00-12:00 (not 13:00-15:00). A late
// leave of the gap is paid; one over the afternoon is refused, naming the pair's minutes. On the
// 5th she also worked 15:01-17:00 after the same shift: a late schedule 13:00-17:00 would pay
// 13:00-15:00 again and is refused; 15:00-17:00 pays the 119 minutes never paid.
TEST_F(PaidOnceScenario, AReceivedRowPaidTheMinutesOfItsPairsNotAWindowOfItsTotals)
{
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, "
                       "PayType, RestDay) VALUES ('DS', 'Day straight', 7, 0, 0, 0, 0, 0, 15, 0, '1', 0)"));
    for (const char* day : {"01/04/2027", "01/05/2027"})
        Send(QStringLiteral("sp_SaveMultipleSchedEntry'000001','%1','DS','%1 07:00','%1 15:00','1','','000010'")
                 .arg(QLatin1String(day)));
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Punches({{"1", "2027-01-04 07:00:00"}, {"1", "2027-01-04 12:00:00"}, {"1", "2027-01-05 07:00:00"},
             {"1", "2027-01-05 12:00:00"}, {"1", "2027-01-05 15:01:00"}},
            "I");
    Punches({{"1", "2027-01-04 10:00:00"}, {"1", "2027-01-04 15:00:00"}, {"1", "2027-01-05 10:00:00"},
             {"1", "2027-01-05 15:00:00"}, {"1", "2027-01-05 17:00:00"}},
            "O");
    UploadPunches();
    ProcessAll();
    UploadPeriod("01/08/2027", "01/04/2027", "01/05/2027");
    NewPeriod(QDate(2027, 1, 12), QDate(2027, 1, 6), QDate(2027, 1, 7));

    const QDate special(2027, 1, 13);
    const auto late = [&](const char* code, const char* day, const char* in, const char* out) {
        return LateScheduleData::SaveCallText(QStringLiteral("000001"),
                                              {QString::fromLatin1(day), QString::fromLatin1(code),
                                               QStringLiteral("%1 %2").arg(QLatin1String(day), QLatin1String(in)),
                                               QStringLiteral("%1 %2").arg(QLatin1String(day), QLatin1String(out)), "1", ""},
                                              special, QStringLiteral("000010"));
    };
    const struct {
        const char *code, *day, *in, *out;
        const char* refusal;   // nullptr: saved
    } filings[] = {
        {"VL", "01/04/2027", "13:00", "15:00",
         "Payroll has already received 360 minutes of work of employee 000001 from 01/04/2027 12:00 to 01/04/2027 15:00 "
         "(payroll date 01/08/2027)"},
        {"VL", "01/04/2027", "10:00", "12:00", nullptr},
        {"DS", "01/05/2027", "13:00", "17:00",
         "Payroll has already received 360 minutes of work of employee 000001 from 01/05/2027 12:00 to 01/05/2027 15:00 "
         "(payroll date 01/08/2027)"},
        {"DS", "01/05/2027", "15:00", "17:00", nullptr},
    };
    for (const auto& f : filings) {
        SCOPED_TRACE(std::string(f.day) + " " + f.in + "-" + f.out);
        try {
            Send(late(f.code, f.day, f.in, f.out));
            EXPECT_EQ(f.refusal, nullptr) << "saved";
        } catch (const DbError& e) {
            ASSERT_NE(f.refusal, nullptr) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().startsWith(QLatin1String(f.refusal))) << e.Description().toStdString();
        }
    }
    for (int run = 0; run < 2; ++run) {
        ProcessSpecial(QStringLiteral("2027-01-13 00:00:00"));
        Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/13/2027'"));
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
    EXPECT_EQ(Received(), (std::vector<QStringList>{
                              {"000001", "2027-01-04", "R", "W", "360"},   // 07:00-10:00 and 12:00-15:00
                              {"000001", "2027-01-04", "S", "W", "120"},   // the leave of the gap
                              {"000001", "2027-01-05", "R", "W", "360"},
                              {"000001", "2027-01-05", "S", "W", "119"},   // 15:01-17:00
                              {"000002", "2027-01-04", "R", "W", "0"},
                              {"000002", "2027-01-05", "R", "W", "0"},
                          }));
}

// A special payroll's rows follow its filings. 000001's late schedule of the Sunday 01/03 under
// 01/13 is processed, then deleted and filed under 01/20, which is processed and uploaded: 01/13,
// processed again, keeps no row of it, and its upload pays 000002's filing. Once no filing of
// 01/13 is left, its processing finds no employee and keeps no row.
TEST_F(PaidOnceScenario, ASpecialPayrollsRowsFollowItsFilings)
{
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, "
                       "PayType, RestDay) VALUES ('DS', 'Day straight', 7, 0, 0, 0, 0, 0, 15, 0, '1', 0)"));
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Punches({{"1", "2027-01-03 07:00:00"}, {"2", "2027-01-03 07:00:00"}}, "I");
    Punches({{"1", "2027-01-03 16:00:00"}, {"2", "2027-01-03 16:00:00"}}, "O");
    UploadPunches();
    const auto schedule = [&](const char* empnum, QDate payroll) {
        Send(LateScheduleData::SaveCallText(QString::fromLatin1(empnum),
                                            {"01/03/2027", "DS", "01/03/2027 07:00", "01/03/2027 15:00", "1", ""}, payroll,
                                            QStringLiteral("000010")));
    };
    schedule("000001", QDate(2027, 1, 13));
    schedule("000002", QDate(2027, 1, 13));
    ProcessSpecial(QStringLiteral("2027-01-13 00:00:00"));
    Sql(QStringLiteral("DELETE FROM tbtMultiSched_LatePayroll WHERE Empnum = '000001'"));
    schedule("000001", QDate(2027, 1, 20));
    ProcessSpecial(QStringLiteral("2027-01-20 00:00:00"));
    Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/20/2027'"));
    ProcessSpecial(QStringLiteral("2027-01-13 00:00:00"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum FROM tbtDataMonth_LatePayroll WHERE PayrollDate = '2027-01-13 00:00:00'")),
              (std::vector<QStringList>{{"000002"}}));
    Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/13/2027'"));
    EXPECT_EQ(Received(), (std::vector<QStringList>{{"000001", "2027-01-03", "S", "W", "480"},
                                                    {"000002", "2027-01-03", "S", "W", "480"}}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, substr(CAST(PayrollDate AS TEXT), 1, 10) FROM tbpPayrollDTR ORDER BY 1")),
              (std::vector<QStringList>{{"000001", "2027-01-20"}, {"000002", "2027-01-13"}}));

    // no filing of 01/13 left
    Sql(QStringLiteral("DELETE FROM tbtMultiSched_LatePayroll WHERE PayrollDate = '2027-01-13 00:00:00'"));
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-13 00:00:00'"));
    Ctx().gCompanySetup().RefreshCompany();
    auto* f = Open<frmProcessLateOT>();
    msgs.Expect("There is no employee to process.");
    f->cmdProcessAll_Click();
    f->close();
    Screens().UnloadAll();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth_LatePayroll WHERE PayrollDate = '2027-01-13 00:00:00'")), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// No two late filings of special payrolls not yet uploaded pay one minute, whatever their kinds
// and payroll dates: each is refused at its save, naming the filing that pays it. Once the
// special payroll of a filing is uploaded, what it paid is what is compared: the minutes of its
// window it did not pay can be filed under another.
TEST_F(PaidOnceScenario, NoTwoSpecialPayrollsPayAMinuteOfOneFiling)
{
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Punches({{"1", "2027-01-03 08:00:00"}}, "I");
    Punches({{"1", "2027-01-03 16:00:00"}}, "O");
    UploadPunches();
    const auto leave = [&](QDate payroll, const char* in, const char* out, const char* empnum = "000002") {
        return LateScheduleData::SaveCallText(QString::fromLatin1(empnum),
                                              {"01/03/2027", "VL", QStringLiteral("01/03/2027 %1").arg(QLatin1String(in)),
                                               QStringLiteral("01/03/2027 %1").arg(QLatin1String(out)), "1", ""},
                                              payroll, QStringLiteral("000010"));
    };
    const auto schedule = [&](QDate payroll, const char* in, const char* out) {
        return LateScheduleData::SaveCallText(QStringLiteral("000001"),
                                              {"01/03/2027", "DS", QStringLiteral("01/03/2027 %1").arg(QLatin1String(in)),
                                               QStringLiteral("01/03/2027 %1").arg(QLatin1String(out)), "1", ""},
                                              payroll, QStringLiteral("000010"));
    };
    const auto overtime = [&](const char* payroll, const char* in, const char* out) {
        return OvertimeData::LateFiledText(QStringLiteral("000001"),
                                           {"01/03/2027", "OT", QStringLiteral("01/03/2027 %1").arg(QLatin1String(in)),
                                            QStringLiteral("01/03/2027 %1").arg(QLatin1String(out)), "1", ""},
                                           QString::fromLatin1(payroll), QStringLiteral("000010"));
    };
    Send(leave(QDate(2027, 1, 13), "08:00", "12:00"));
    Send(schedule(QDate(2027, 1, 13), "07:00", "11:00"));
    const struct {
        QString text;
        const char* refusal;   // nullptr: saved
    } filings[] = {
        {leave(QDate(2027, 1, 14), "10:00", "14:00"),
         "The schedule is in conflict with the late-payroll schedule of employee 000002 from 01/03/2027 08:00 to 01/03/2027 "
         "12:00 (special payroll date 01/13/2027): both would pay the same minutes."},
        {overtime("01/14/2027", "10:00", "12:00"),
         "Overtime is in conflict with the late-payroll schedule of employee 000001 from 01/03/2027 07:00 to 01/03/2027 "
         "11:00 (special payroll date 01/13/2027): both would pay the same minutes."},
        {overtime("01/14/2027", "11:00", "13:00"), nullptr},
        {schedule(QDate(2027, 1, 15), "12:00", "13:00"),
         "The schedule is in conflict with the late-filed overtime of employee 000001 from 01/03/2027 11:00 to 01/03/2027 "
         "13:00 (special payroll date 01/14/2027): both would pay the same minutes."},
        {leave(QDate(2027, 1, 14), "12:00", "14:00"), nullptr},
    };
    for (const auto& f : filings) {
        SCOPED_TRACE(f.text.toStdString());
        try {
            Send(f.text);
            EXPECT_EQ(f.refusal, nullptr) << "saved";
        } catch (const DbError& e) {
            ASSERT_NE(f.refusal, nullptr) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().startsWith(QLatin1String(f.refusal))) << e.Description().toStdString();
        }
    }
    // 01/13 uploaded: 000001's schedule 07:00-11:00 paid 08:00-11:00 (he came at 08:00). Another
    // special payroll may now pay his hour 07:00-08:00 as leave, not his 10:00-11:00.
    ProcessSpecial(QStringLiteral("2027-01-13 00:00:00"));
    Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/13/2027'"));
    EXPECT_THROW(Send(overtime("01/20/2027", "10:00", "11:00")), DbError);
    Send(leave(QDate(2027, 1, 20), "07:00", "08:00", "000001"));
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A late overtime's times belong to its date: its time in lies on it or on the next day (a night
// shift's overtime). One dated on a day payroll received with times of a day not uploaded is
// refused, as a late schedule is.
TEST_F(PaidOnceScenario, ALateOvertimesTimesBelongToItsDate)
{
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    UploadPeriod("01/08/2027", "01/04/2027", "01/05/2027");
    NewPeriod(QDate(2027, 1, 12), QDate(2027, 1, 6), QDate(2027, 1, 7));
    const auto overtime = [&](const char* in, const char* out) {
        return OvertimeData::LateFiledText(QStringLiteral("000001"),
                                           {"01/04/2027", "OT", QString::fromLatin1(in), QString::fromLatin1(out), "1", ""},
                                           QStringLiteral("01/13/2027"), QStringLiteral("000010"));
    };
    try {
        Send(overtime("01/06/2027 17:00", "01/06/2027 19:00"));
        ADD_FAILURE() << "saved";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Overtime date and time in date do not match.")))
            << e.Description().toStdString();
    }
    Send(overtime("01/05/2027 00:30", "01/05/2027 02:00"));   // after a night shift of the 4th
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtOvertime_LateFiled")), 1);
}

// The special payroll's run goes on past every refused employee, not the first alone: 000003 and
// 000001 (listed before 000002) each hold a late schedule and a late overtime of 01/13 whose
// minutes payroll has partly received; both are named at the end, and 000002, after them, is
// processed.
TEST_F(PaidOnceScenario, TheSpecialPayrollsRunGoesOnPastEveryRefusedEmployee)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay)
          VALUES ('DS', 'Day straight', 7, 0, 0, 0, 0, 0, 15, 0, '1', 0);
        UPDATE tbcMaster SET EmployeeStatusCode = '1' WHERE Empnum = '000003';
    )"));
    NewPeriod(QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5));
    Punches({{"1", "2027-01-03 07:00:00"}, {"2", "2027-01-03 07:00:00"}, {"3", "2027-01-03 07:00:00"}}, "I");
    Punches({{"1", "2027-01-03 16:00:00"}, {"2", "2027-01-03 16:00:00"}, {"3", "2027-01-03 16:00:00"}}, "O");
    UploadPunches();
    for (const char* empnum : {"000001", "000002", "000003"})
        Sql(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) "
                           "VALUES ('%1', '2027-01-03 00:00:00', '2027-01-13 00:00:00', 'DS', '2027-01-03 07:00:00', "
                           "'2027-01-03 15:00:00', '1')")
                .arg(QLatin1String(empnum)));
    for (const char* empnum : {"000001", "000003"})
        Sql(QStringLiteral("INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type) "
                           "VALUES ('%1', '2027-01-13 00:00:00', '2027-01-03 00:00:00', 'OT', '2027-01-03 14:00:00', "
                           "'2027-01-03 16:00:00', '1')")
                .arg(QLatin1String(empnum)));
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-13 00:00:00'"));
    Ctx().gCompanySetup().RefreshCompany();
    auto* f = Open<frmProcessLateOT>();
    ASSERT_EQ(f->mshEmpList->Rows(), 4);
    ASSERT_EQ(f->mshEmpList->TextMatrix(3, 1), "000002");   // after both refused employees
    // the day counts the shared hour once; what refuses them is payroll's 15:00-15:30 of each
    for (const char* empnum : {"000001", "000003"})
        Sql(QStringLiteral("INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, Kind, "
                           "SchedMin, TardyMin, UndertimeMin, WorkMin) VALUES ('2027-01-08 00:00:00', 'R', '%1', "
                           "'2027-01-03 00:00:00', '2027-01-03 15:00:00', '2027-01-03 15:30:00', 'O', 30, 0, 0, 30)")
                .arg(QLatin1String(empnum)));
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Answer(vbOK);
    f->cmdProcessAll_Click();
    ASSERT_FALSE(msgs.Prompts().isEmpty());
    const QString end = msgs.Prompts().last();
    EXPECT_TRUE(end.startsWith(QLatin1String("Processing done!\r\n\r\n2 employee(s) could not be processed; every other "
                                             "employee has been:\r\n")))
        << end.toStdString();
    for (const char* refused : {"000001", "000003"})
        EXPECT_TRUE(end.contains(QStringLiteral("The DTR of employee %1 has not been saved").arg(QLatin1String(refused))))
            << end.toStdString();
    f->close();
    Screens().UnloadAll();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, Kind, CAST(WorkMin AS TEXT) FROM tbtDataMonth_LatePayroll ORDER BY 1, 2")),
              (std::vector<QStringList>{{"000002", "W", "480"}}));
}
