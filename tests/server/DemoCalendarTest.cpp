// The demo is real on whatever day it is made: its current period has worked days behind today
// and its payroll date still to come; no punch, filing or stamp lies after the moment it was
// made; and the period holds leave, a holiday, overtime worked and a special payroll. Made at
// the first and last days of months and half-months, at the turn of the year, on the last day of
// February in a common and a leap year and in June (the school year's turn).
#include "server/Clock.h"
#include "server/Server.h"
#include "server/demo/DemoAreas.h"
#include "server/demo/DemoData.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

class DemoCalendar : public ::testing::Test {
protected:
    void TearDown() override { server::SetClock(QDateTime()); }
};

QString DemoScalar(server::Server& s, const QString& sql) { return s.engine().scalar(sql).toString(); }

// The columns that stamp when something happened (a punch, an entry, a filing, a run), as
// opposed to the days they are about (a schedule's day, a payroll date), found by their names in
// the schema.
bool IsDemoStamp(const QString& table, const QString& column)
{
    static const QRegularExpression stamp(QStringLiteral("^(Encoded|Filed|Altered|Imported|Uploaded|Processed|Opened|Locked|Posted)Date$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression punch(QStringLiteral("^(tbtLogSheet\\.LogDate|tbtAlteredLog\\.LogDate|tbtClockTransaction\\.TransDate|"
                                                         "tbtHandpunch\\.Transdate|tbtPassSlip\\.(Departure|ActualArrival)|"
                                                         "tbtUserLogs\\.TransDate)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return stamp.match(column).hasMatch() || punch.match(table + QLatin1Char('.') + column).hasMatch();
}

TEST_F(DemoCalendar, TheDemoMadeOnAnyDayHasWorkedDaysBehindTodayAndNothingAfterNow)
{
    const struct {
        const char* when;
    } days[] = {{"2027-01-01 09:00"}, {"2026-12-31 23:30"}, {"2027-03-01 02:00"}, {"2027-03-15 10:00"}, {"2027-03-16 07:00"},
                {"2027-03-06 00:30"}, {"2027-03-21 12:00"}, {"2027-02-28 10:00"}, {"2028-02-29 10:00"}, {"2027-06-16 10:00"},
                {"2027-01-10 10:00"}};
    if (TestDatabase::OnPostgres()) GTEST_SKIP() << "the demo's calendar is the same on a server; made here on a file";
    for (const auto& d : days) {
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(d.when), QStringLiteral("yyyy-MM-dd HH:mm"));
        SCOPED_TRACE(d.when);
        server::SetClock(now);
        server::Server s(QStringLiteral(":memory:"));
        server::DemoOptions options;
        options.employees = 8;
        options.adminPassword = QStringLiteral("demo-pass");
        server::CreateDemoData(s, options);
        // (the clock runs on from `now` while the demo is made)
        const QString stored = server::ClockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString today = now.date().toString(Qt::ISODate);

        // the period being worked on
        const auto period = s.engine().query(QStringLiteral(
            "SELECT substr(PeriodStart, 1, 10), substr(PeriodEnd, 1, 10), substr(PayrollDate, 1, 10) FROM tbcPayrollPeriod WHERE IsCurrent = '1'"));
        ASSERT_EQ(period.rows.size(), 1u);
        const QString start = period.rows[0][0].toString(), end = period.rows[0][1].toString(), payroll = period.rows[0][2].toString();
        EXPECT_LT(start, today);
        EXPECT_GE(payroll, today);
        const QDate first = QDate::fromString(start, Qt::ISODate);
        EXPECT_TRUE(first.day() == 1 || first.day() == 16) << start.toStdString();
        const QString afterEnd = QDate::fromString(end, Qt::ISODate).addDays(1).toString(Qt::ISODate);

        // nothing after now, in every table of the schema
        for (const QVariantList& t : s.engine().query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")).rows) {
            const QString table = t[0].toString();
            for (const QVariantList& c : s.engine().query(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table}).rows) {
                const QString column = c[0].toString();
                if (!IsDemoStamp(table, column)) continue;
                const QString latest = DemoScalar(s, QStringLiteral("SELECT MAX(%1) || '' FROM %2").arg(column, table));
                EXPECT_TRUE(latest.isEmpty() || latest <= stored) << table.toStdString() << "." << column.toStdString() << " "
                                                                  << latest.toStdString();
            }
        }

        // worked days behind today: punches on several days of the period, and days processing
        // pairs (an IN and an OUT)
        // (on the log sheet, or still in the clocks)
        const int punchedDays = DemoScalar(s, QStringLiteral("SELECT COUNT(DISTINCT substr(At, 1, 10)) FROM (SELECT LogDate AS At FROM tbtLogSheet "
                                                             "UNION ALL SELECT TransDate FROM tbtClockTransaction) WHERE At >= '%1'")
                                                  .arg(start)).toInt();
        EXPECT_GE(punchedDays, 5);
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE LogDate >= '%1'").arg(start)).toInt(), 0);
        // the clocks' punches still waiting to be imported
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbtClockTransaction WHERE TransDate >= '%1' AND NOT EXISTS "
                                           "(SELECT 1 FROM tbtLogSheet l WHERE l.MachineNum = tbtClockTransaction.MachineNum "
                                           "AND l.LogDate = tbtClockTransaction.TransDate)").arg(start)).toInt(), 0);
        // leave, a holiday and overtime in the period, the overtime worked on a day behind today
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Code IN ('VL', 'SL') AND sDate >= '%1' AND sDate < '%2'")
                                .arg(start, afterEnd)).toInt(), 0) << "leave";
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbcHoliday WHERE HolidayDate >= '%1' AND HolidayDate < '%2'")
                                .arg(start, afterEnd)).toInt(), 0) << "a holiday";
        // (an OUT after the filing's start, on the log sheet or still in the clock)
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbtOvertime o JOIN tbcMaster m ON m.Empnum = o.Empnum "
                                               "WHERE o.OTDate >= '%1' AND o.OTDate < '%2' AND EXISTS (SELECT 1 FROM (SELECT MachineNum, "
                                               "LogDate AS At, Direction FROM tbtLogSheet UNION ALL SELECT MachineNum, TransDate, Direction "
                                               "FROM tbtClockTransaction) p WHERE p.MachineNum = m.MachineNum AND p.Direction = 'O' "
                                               "AND p.At > o.TimeFrom AND p.At <= datetime(o.TimeTo, '+20 minutes'))")
                                    .arg(start, today)).toInt(), 0) << "overtime worked";
        // the special payroll: late schedules and late-filed overtime on the current payroll date
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE substr(PayrollDate, 1, 10) = '%1'")
                                .arg(payroll)).toInt(), 0);
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbtOvertime_LateFiled WHERE substr(PayrollDate, 1, 10) = '%1'")
                                .arg(payroll)).toInt(), 0);
    }
}

// A site's size of demo is made on any day, and holds no filed overtime over a dated shift (the
// saves refuse one: a minute under both would be paid twice).
TEST_F(DemoCalendar, ALargeDemoIsMadeOnAnyDayWithNoOvertimeOverAShift)
{
    if (TestDatabase::OnPostgres()) GTEST_SKIP() << "the demo's calendar is the same on a server; made here on a file";
    for (const char* when : {"2026-12-17 10:00", "2027-01-01 09:00", "2027-03-16 07:00"}) {
        SCOPED_TRACE(when);
        server::SetClock(QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm")));
        server::Server s(QStringLiteral(":memory:"));
        server::DemoOptions options;
        options.employees = 2000;
        options.adminPassword = QStringLiteral("demo-pass");
        ASSERT_NO_THROW(server::CreateDemoData(s, options));
        const QString overlaps = DemoScalar(s, QStringLiteral(
            "SELECT COUNT(*) FROM tbtOvertime o JOIN tbtMultiSched m ON m.Empnum = o.Empnum "
            "LEFT JOIN tbcShifts sh ON sh.Code = m.Code "
            "WHERE m.TimeIn IS NOT NULL AND m.TimeOut IS NOT NULL AND m.TimeIn < o.TimeTo AND m.TimeOut > o.TimeFrom "
            "AND trim(ifnull(m.Code, '')) <> 'R' AND ifnull(sh.RestDay, 0) = 0"));
        EXPECT_EQ(overlaps, QStringLiteral("0"));
    }
}

// The demo's history could have happened: each entry made by hand is stamped after the punch it
// records, and the program would have taken it then. Under LockTimekeepingAfterUploadToPayroll
// (the demo's "1") nothing of a day is entered once its period went to payroll, and overtime is
// filed late only after; no two holidays fall on one date.
TEST_F(DemoCalendar, EveryEntryIsStampedWhenTheProgramWouldHaveTakenIt)
{
    if (TestDatabase::OnPostgres()) GTEST_SKIP() << "the demo's calendar is the same on a server; made here on a file";
    // the 1st, 10th, 16th, 24th and a month's last day; Christmas and a February 25th in the period
    const char* const days[] = {"2027-03-01 00:10", "2027-03-10 10:00", "2027-03-16 00:10", "2027-03-24 10:00",
                                "2027-03-31 22:00", "2026-12-26 10:00", "2027-01-03 10:00", "2027-02-28 10:00",
                                "2028-02-29 10:00", "2027-03-21 12:00", "2027-06-06 10:00"};
    // a day's period as the uploads record it, and whether it went to payroll before a stamp
    const QString uploadedBefore = QStringLiteral(
        "EXISTS (SELECT 1 FROM tbcProcessUploadLogs u WHERE u.UploadedDate IS NOT NULL AND u.UploadedDate <= %1 "
        "AND date(%2) BETWEEN date(u.PeriodStart) AND date(u.PeriodEnd))");
    struct Entry {
        const char* what;
        const char* table;
        const char* day;     // the day or punch the entry is about
        const char* stamp;   // when it was entered
        const char* where;
    };
    const Entry entries[] = {
        {"a punch entered or corrected by hand", "tbtLogSheet", "LogDate", "EncodedDate", "EntryMode <> 'C' AND EncodedDate IS NOT NULL"},
        {"a journal row of the log sheet", "tbtAlteredLog", "LogDate", "AlteredDate", "1 = 1"},
    };
    const Entry closed[] = {
        {"a hand entry on the log sheet", "tbtLogSheet", "LogDate", "EncodedDate", "EncodedDate IS NOT NULL"},
        {"a journal row of the log sheet", "tbtAlteredLog", "LogDate", "AlteredDate", "1 = 1"},
        {"a schedule or leave", "tbtMultiSched", "sDate", "EncodedDate", "EncodedDate IS NOT NULL"},
        {"an overtime filing", "tbtOvertime", "OTDate", "EncodedDate", "EncodedDate IS NOT NULL"},
    };
    for (const char* when : days) {
        SCOPED_TRACE(when);
        server::SetClock(QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm")));
        server::Server s(QStringLiteral(":memory:"));
        server::DemoOptions options;
        options.employees = 12;
        options.adminPassword = QStringLiteral("demo-pass");
        server::CreateDemoData(s, options);
        ASSERT_EQ(DemoScalar(s, QStringLiteral("SELECT Value FROM tbcPayrollSetup WHERE Property = 'LockTimekeepingAfterUploadToPayroll'")), "1");

        for (const Entry& e : entries) {
            const QString early = DemoScalar(s, QStringLiteral("SELECT group_concat(%1 || ' entered ' || %2, '; ') FROM %3 WHERE %4 AND %2 < %1")
                                                    .arg(QLatin1String(e.day), QLatin1String(e.stamp), QLatin1String(e.table),
                                                         QLatin1String(e.where)));
            EXPECT_TRUE(early.isEmpty()) << e.what << " stamped before its punch: " << early.toStdString();
        }
        for (const Entry& e : closed) {
            const QString late = DemoScalar(s, QStringLiteral("SELECT group_concat(%1 || ' entered ' || %2, '; ') FROM %3 WHERE %4 AND ")
                                                       .arg(QLatin1String(e.day), QLatin1String(e.stamp), QLatin1String(e.table),
                                                            QLatin1String(e.where)) +
                                                   uploadedBefore.arg(QLatin1String(e.stamp), QLatin1String(e.day)));
            EXPECT_TRUE(late.isEmpty()) << e.what << " entered after its period went to payroll: " << late.toStdString();
        }
        // overtime filed late: only once its day's period went to payroll
        EXPECT_GT(DemoScalar(s, QStringLiteral("SELECT COUNT(*) FROM tbtOvertime_LateFiled")).toInt(), 0);
        const QString early = DemoScalar(s, QStringLiteral("SELECT group_concat(OTDate || ' filed ' || EncodedDate, '; ') "
                                                           "FROM tbtOvertime_LateFiled WHERE NOT ") +
                                                uploadedBefore.arg(QStringLiteral("EncodedDate"), QStringLiteral("OTDate")));
        EXPECT_TRUE(early.isEmpty()) << "overtime filed late before its period went to payroll: " << early.toStdString();

        // one holiday a date: a fixed one recurs on its month and day
        const QString twice = DemoScalar(s, QStringLiteral(
            "SELECT group_concat(a.Description || ' and ' || b.Description, '; ') FROM tbcHoliday a JOIN tbcHoliday b "
            "ON a.Code < b.Code AND a.Status = '1' AND b.Status = '1' AND strftime('%m-%d', a.HolidayDate) = strftime('%m-%d', b.HolidayDate) "
            "AND (a.Fixed = '1' OR b.Fixed = '1' OR date(a.HolidayDate) = date(b.HolidayDate))"));
        EXPECT_TRUE(twice.isEmpty()) << "two holidays on one date: " << twice.toStdString();
    }
}

} // namespace
} // namespace tallora::test
