// The minutes a received row paid, located (tbpPayrollDTR.PaidSpans): the minutes its processing
// counted, its punched minutes and those it was credited without punches (the undertime a period
// exempt from undertime waived), never a punch that reached the log sheet after processing. A late
// leave of minutes payroll never paid is owed; one of minutes it paid is refused.
#include "latepayroll/LateScheduleData.h"
#include "processing/frmProcessDTR.h"
#include "tests/support/ScreenFixture.h"
#include "toplevel/TopLevelActions.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

QString PaidSpansAt(QDate d, int h = 0, int m = 0)
{
    return QDateTime(d, QTime(h, m)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QDate kSpansDay(2026, 12, 4);

// One employee, a day shift 08:00-17:00, a morning shift 06:00-14:00 and a vacation leave (with
// pay); the period 12/01-12/15 processed and uploaded, then the next one current, where a late
// leave of the 4th is filed.
class PaidSpans : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay)
              VALUES ('DS', 'Day', 8, 0, 0, 0, 0, 0, 17, 0, '1', 0),
                     ('M6', 'Morning', 6, 0, 0, 0, 0, 0, 14, 0, '1', 0),
                     ('VL', 'Vacation leave', 8, 0, 0, 0, 0, 0, 16, 0, '2', 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR');
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockTimekeepingAfterUploadToPayroll', '1');
            UPDATE tbcMaster SET EmployeeStatusCode = '1' WHERE Empnum = '000001';
            UPDATE tbcMaster SET EmployeeStatusCode = '2' WHERE Empnum <> '000001';
            DELETE FROM tbpBuildPayroll WHERE Code = '010';
            DELETE FROM tbcPayrollPeriod;
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2026-12-15 00:00:00', '2026-12-01 00:00:00', '2026-12-15 00:00:00', 'N', '1');
        )"));
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        m_machine = Rows(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE Empnum = '000001'")).at(0).at(0);
    }
    void Shift(const QString& code, int from, int to)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) "
                                        "VALUES ('000001', ?, ?, ?, ?, '1')"),
                         {PaidSpansAt(kSpansDay), code, PaidSpansAt(kSpansDay, from), PaidSpansAt(kSpansDay, to)});
    }
    void ExemptFromUndertime(int from, int to)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES (?, ?, 'event')"),
                         {PaidSpansAt(kSpansDay, from), PaidSpansAt(kSpansDay, to)});
    }
    void Punched(int h, int m, bool in)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) "
                                        "VALUES (?, '000001', ?, ?, 'C', 'Import')"),
                         {m_machine, PaidSpansAt(kSpansDay, h, m), in ? QStringLiteral("I") : QStringLiteral("O")});
    }
    void Process()
    {
        auto* f = Open<frmProcessDTR>();
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdProcessAll_Click();
        f->close();
        Screens().UnloadAll();
    }
    // Uploads the period and makes the next one current.
    void Upload()
    {
        db.rec->Execute(UploadStatement(false, QString()));
        db.rec->Execute(MarkUploadedStatement(QStringLiteral("12/15/2026"), QStringLiteral("12/01/2026"),
                                              QStringLiteral("12/15/2026")));
        Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = '0';"
                           "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                           "VALUES ('2026-12-31 00:00:00', '2026-12-16 00:00:00', '2026-12-31 00:00:00', 'N', '1');"));
    }
    qint64 Received(const char* column)
    {
        return Rows(QStringLiteral("SELECT CAST(COALESCE(SUM(%1), 0) AS TEXT) FROM tbpPayrollDTR WHERE Empnum = '000001'")
                        .arg(QLatin1String(column)))
            .at(0).at(0).toLongLong();
    }
    // The refusal of a late vacation leave of the 4th from..to (hh:mm); empty when it is saved.
    QString LateLeave(const char* from, const char* to)
    {
        try {
            db.rec->Execute(LateScheduleData::SaveCallText(
                QStringLiteral("000001"),
                {"12/04/2026", "VL", QStringLiteral("12/04/2026 ") + QLatin1String(from),
                 QStringLiteral("12/04/2026 ") + QLatin1String(to), "1", ""},
                QDate(2026, 12, 31), QStringLiteral("000010")));
        } catch (const DbError& e) {
            return e.Description();
        }
        return QString();
    }
    QString m_machine;
};

// Punched in and never out, an exemption from 13:00: payroll paid the exempted hour 13:00-14:00
// only, and the morning's leave is owed.
TEST_F(PaidSpans, ALeaveOfTheUnpaidHoursBeforeAnExemptHourIsOwed)
{
    ExemptFromUndertime(13, 17);
    Shift(QStringLiteral("M6"), 6, 14);
    Punched(5, 38, true);
    Process();
    Upload();
    ASSERT_EQ(Received("WorkMin"), 60);
    const QString owed = LateLeave("06:00", "13:00");
    EXPECT_TRUE(owed.isEmpty()) << owed.toStdString();
}

// Worked 08:00-12:00, an exemption from 13:00: payroll paid 08:00-12:00 and the exempted
// 13:00-17:00. Each paid hour refuses a late leave, naming what payroll received; the hour
// 12:00-13:00, never paid, is owed.
TEST_F(PaidSpans, ALeaveOfTheUndertimeBeforeAnExemptionIsOwedAndThePaidHoursRefused)
{
    ExemptFromUndertime(13, 17);
    Shift(QStringLiteral("DS"), 8, 17);
    Punched(7, 55, true);
    Punched(12, 0, false);
    Process();
    Upload();
    ASSERT_EQ(Received("WorkMin"), 480);
    for (const auto& [from, to] : {std::pair{"10:00", "11:00"}, {"13:00", "14:00"}, {"11:30", "12:30"}, {"12:30", "13:30"}}) {
        const QString refused = LateLeave(from, to);
        EXPECT_TRUE(refused.startsWith(QStringLiteral("Payroll has already received"))) << from << " " << refused.toStdString();
    }
    const QString owed = LateLeave("12:00", "13:00");
    EXPECT_TRUE(owed.isEmpty()) << owed.toStdString();
}

// The afternoon's punches reach the log sheet after processing, and the period is uploaded without
// processing again: the row paid 08:00-12:00 only, and the afternoon's leave is owed.
TEST_F(PaidSpans, PunchesAddedAfterProcessingAreNoMinutesPaid)
{
    Shift(QStringLiteral("DS"), 8, 17);
    Punched(7, 55, true);
    Punched(12, 0, false);
    Process();
    Punched(13, 0, true);
    Punched(17, 0, false);
    Upload();
    ASSERT_EQ(Received("WorkMin"), 240);
    EXPECT_FALSE(LateLeave("11:00", "12:00").isEmpty());
    const QString owed = LateLeave("13:00", "17:00");
    EXPECT_TRUE(owed.isEmpty()) << owed.toStdString();
}

} // namespace
