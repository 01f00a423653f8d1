// Overtime filed over a dated shift of the employee, on any road and of any day (the shift of the
// next day, or the night of the day before), is refused naming the shift: each minute of both
// would be paid twice, once by each period when the two lie across a period's edge, and the
// second period's upload would then be refused whole. Overtime that ends when the shift starts (or
// starts when it ends) is filed, and each minute worked is paid once.
#include "overtime/OvertimeData.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmProcessLateOT.h"
#include "core/clsCompanySetup.h"
#include "toplevel/TopLevelActions.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

QString OtStored(QDate d, int h = 0, int m = 0)
{
    return QDateTime(d, QTime(h, m)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QDate kFirst(2026, 12, 1), kFifteenth(2026, 12, 15), kSixteenth(2026, 12, 16), kLast(2026, 12, 31);

class OvertimeOverAShift : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('NightPremiumStart', '0'), ('ComputeNightPremiumOnOT', '1'),
              ('LockTimekeepingAfterUploadToPayroll', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay)
              VALUES ('G0', 'Graveyard 0', 0, 0, 0, 0, 0, 0, 8, 0, '1', 0),
                     ('N10', 'Night', 22, 0, 0, 0, 0, 0, 6, 0, '1', 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR');
            UPDATE tbcMaster SET EmployeeStatusCode = '1' WHERE Empnum = '000001';
            UPDATE tbcMaster SET EmployeeStatusCode = '2' WHERE Empnum <> '000001';
            DELETE FROM tbpBuildPayroll WHERE Code = '010';
            DELETE FROM tbcPayrollPeriod;
        )"));
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        const QString machine = Rows(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE Empnum = '000001'")).at(0).at(0);
        // the night worked from the 15th into the 16th
        for (const auto& [at, direction] : {std::pair{OtStored(kFifteenth, 21, 58), "I"}, std::pair{OtStored(kSixteenth, 8, 2), "O"}})
            Engine().execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) "
                                            "VALUES (?, '000001', ?, ?, 'C', 'Import')"),
                             {machine, at, QString::fromLatin1(direction)});
        Period(kFifteenth, kFirst, kFifteenth);
    }
    void Period(QDate payroll, QDate start, QDate end)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                                        "VALUES (?, ?, ?, 'N', '0')"),
                         {OtStored(payroll), OtStored(start), OtStored(end)});
    }
    void Current(QDate start)
    {
        Engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = CASE WHEN PeriodStart = ? THEN '1' ELSE '0' END"),
                         {OtStored(start)});
    }
    void Process(QDate start)
    {
        Current(start);
        auto* f = Open<frmProcessDTR>();
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdProcessAll_Click();
        f->close();
        Screens().UnloadAll();
    }
    void Upload(const char* payroll, const char* start, const char* end)
    {
        Send(UploadStatement(false, QString()));
        Send(MarkUploadedStatement(QLatin1String(payroll), QLatin1String(start), QLatin1String(end)));
    }
    qint64 Worked(QDate from, QDate to)
    {
        return Rows(QStringLiteral("SELECT CAST(COALESCE(SUM(WorkMin),0) AS TEXT) FROM tbtDataMonth WHERE Empnum = '000001' "
                                   "AND TransDate >= '%1' AND TransDate <= '%2'").arg(OtStored(from), OtStored(to)))
            .at(0).at(0).toLongLong();
    }
    qint64 Received()
    {
        return Rows(QStringLiteral("SELECT CAST(COALESCE(SUM(WorkMin), 0) AS TEXT) FROM tbpPayrollDTR WHERE Empnum = '000001'"))
            .at(0).at(0).toLongLong();
    }
    // The server's answer to the statement: its refusal, or empty when it was done.
    QString Refusal(const QString& text)
    {
        try {
            db.rec->Execute(text);
        } catch (const DbError& e) {
            return e.Description();
        }
        return QString();
    }
    void Send(const QString& t) { db.rec->Execute(t); }
    static QString Filing(const char* date, const char* in, const char* out)
    {
        return OvertimeData::SaveCallText(QStringLiteral("000001"), {date, "OT", in, out, "1", ""}, QStringLiteral("000010"));
    }
    static QString LateFiling(const char* date, const char* in, const char* out)
    {
        return OvertimeData::LateFiledText(QStringLiteral("000001"), {date, "OT", in, out, "1", ""}, QStringLiteral("12/31/2026"),
                                           QStringLiteral("000010"));
    }
    qint64 FiledOvertime(const char* table)
    {
        return Rows(QStringLiteral("SELECT CAST(COUNT(*) AS TEXT) FROM %1").arg(QLatin1String(table))).at(0).at(0).toLongLong();
    }
};

QString Refused(const char* overtime, const char* schedule)
{
    return QStringLiteral("Overtime is in conflict with Schedule! The overtime of employee 000001 %1 lies over the schedule on %2: "
                          "a minute under both would be paid twice. Please check Schedule Entry first. Nothing was saved.")
        .arg(QLatin1String(overtime), QLatin1String(schedule));
}

// The next period's first shift saved first, then the last day's overtime into it: refused; the
// overtime up to the shift's start is filed, and the two periods pay 22:00-08:00 once.
TEST_F(OvertimeOverAShift, TheLastNightsOvertimeIntoTheNextPeriodsFirstShift)
{
    Period(kLast, kSixteenth, kLast);
    Current(kFirst);
    Send(QStringLiteral("sp_SaveMultipleSchedEntry'000001','12/16/2026','G0','12/16/2026 00:00','12/16/2026 08:00','1','','000010'"));
    EXPECT_EQ(Refusal(Filing("12/15/2026", "12/15/2026 22:00", "12/16/2026 02:00")),
              Refused("from 12/15/2026 22:00 to 12/16/2026 02:00", "12/16/2026 (12/16/2026 00:00 to 12/16/2026 08:00)"));
    EXPECT_EQ(FiledOvertime("tbtOvertime"), 0);
    EXPECT_EQ(Refusal(Filing("12/15/2026", "12/15/2026 22:00", "12/16/2026 00:00")), QString());
    Process(kFirst);
    const qint64 first = Worked(kFirst, kFifteenth);
    Process(kSixteenth);
    EXPECT_EQ(first + Worked(kSixteenth, kLast), 600);
}

// The last day's night shift, then the next day's overtime over its end: refused; the overtime
// from the shift's end is filed.
TEST_F(OvertimeOverAShift, TheNextDaysOvertimeOverTheLastNight)
{
    Period(kLast, kSixteenth, kLast);
    Current(kFirst);
    Send(QStringLiteral("sp_SaveMultipleSchedEntry'000001','12/15/2026','N10','12/15/2026 22:00','12/16/2026 06:00','1','','000010'"));
    EXPECT_EQ(Refusal(Filing("12/16/2026", "12/16/2026 04:00", "12/16/2026 08:00")),
              Refused("from 12/16/2026 04:00 to 12/16/2026 08:00", "12/15/2026 (12/15/2026 22:00 to 12/16/2026 06:00)"));
    EXPECT_EQ(FiledOvertime("tbtOvertime"), 0);
    EXPECT_EQ(Refusal(Filing("12/16/2026", "12/16/2026 06:00", "12/16/2026 08:00")), QString());
    Process(kFirst);
    const qint64 first = Worked(kFirst, kFifteenth);
    Process(kSixteenth);
    EXPECT_EQ(first + Worked(kSixteenth, kLast), 600);
}

// With the first period uploaded before the second is processed, the second pays its shift and is
// uploaded: payroll receives 22:00-08:00 once.
TEST_F(OvertimeOverAShift, TheNextPeriodAfterAnUploadPaysTheSharedHoursOnceAndIsUploaded)
{
    Current(kFirst);
    Send(QStringLiteral("sp_SaveMultipleSchedEntry'000001','12/16/2026','G0','12/16/2026 00:00','12/16/2026 08:00','1','','000010'"));
    EXPECT_FALSE(Refusal(Filing("12/15/2026", "12/15/2026 22:00", "12/16/2026 02:00")).isEmpty());
    Send(Filing("12/15/2026", "12/15/2026 22:00", "12/16/2026 00:00"));
    Process(kFirst);
    Upload("12/15/2026", "12/01/2026", "12/15/2026");
    Period(kLast, kSixteenth, kLast);
    Process(kSixteenth);
    EXPECT_EQ(Refusal(UploadStatement(false, QString())), QString());
    EXPECT_EQ(Received(), 600);
}

// Overtime of a received day filed late (for a special payroll) into the current period's first
// shift, a day not uploaded yet, is refused naming the shift, on its save and on an edit; the late
// overtime up to the shift's start is paid by the special payroll, the shift by the period, and
// both uploads are taken.
TEST_F(OvertimeOverAShift, ALateOvertimeIntoTheCurrentPeriodsFirstShift)
{
    Current(kFirst);
    Process(kFirst);
    Upload("12/15/2026", "12/01/2026", "12/15/2026");
    Period(kLast, kSixteenth, kLast);
    Current(kSixteenth);
    Send(QStringLiteral("sp_SaveMultipleSchedEntry'000001','12/16/2026','G0','12/16/2026 00:00','12/16/2026 08:00','1','','000010'"));
    const QString named =
        Refused("from 12/15/2026 22:00 to 12/16/2026 02:00", "12/16/2026 (12/16/2026 00:00 to 12/16/2026 08:00)");
    EXPECT_EQ(Refusal(LateFiling("12/15/2026", "12/15/2026 22:00", "12/16/2026 02:00")), named);
    EXPECT_EQ(FiledOvertime("tbtOvertime_LateFiled"), 0);
    Send(LateFiling("12/15/2026", "12/15/2026 22:00", "12/16/2026 00:00"));
    EXPECT_EQ(Refusal(OvertimeData::LateUpdateText(QStringLiteral("000001"),
                                                   {"12/15/2026", "OT", "12/15/2026 22:00", "12/16/2026 02:00", "1", ""},
                                                   QStringLiteral("12/31/2026"), QDateTime(kFifteenth, QTime(0, 0)),
                                                   QDateTime(kFifteenth, QTime(22, 0)), QDateTime(kSixteenth, QTime(0, 0)),
                                                   QStringLiteral("000010"))),
              named);
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2026-12-31 00:00:00'"));
    Ctx().gCompanySetup().RefreshCompany();
    auto* f = Open<frmProcessLateOT>();
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Answer(vbOK);
    f->cmdProcessAll_Click();
    f->close();
    Screens().UnloadAll();
    Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '12/31/2026'"));
    Process(kSixteenth);
    EXPECT_EQ(Refusal(UploadStatement(false, QString())), QString());
    EXPECT_EQ(Received(), 600);
}

} // namespace
