// The demo's special payroll: whatever weekday the current period starts on, two employees have
// overtime filed late, each on a working day of the previous period with a late schedule.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"
#include "server/demo/DemoData.h"
#include "tests/support/TestDatabase.h"
#include <QDate>
#include <gtest/gtest.h>
#include <random>

namespace tallora::test {
namespace {

TEST(SpecialPayrollDemo, TwoLateFilingsOnWorkingDaysWhateverTheWeekdayThePeriodStarts)
{
    const QDate monday(2026, 12, 7);
    for (int weekday = 0; weekday < 7; ++weekday) {
        const QDate start = monday.addDays(weekday);
        TestDatabase db(Organisation::Small);
        server::Engine& engine = db.server->engine();
        engine.exec(QStringLiteral(
            "INSERT INTO tbcMaster (Empnum, Lastname, Firstname, DepartmentCode, SectionCode, EmployeeStatusCode, "
            "CompanyCode, ReportGroupCode) VALUES ('000005', 'A', 'A', 'D01', 'S01', '1', '01', 'RG1'), "
            "('000006', 'B', 'B', 'D01', 'S01', '1', '01', 'RG1'), ('000007', 'C', 'C', 'D01', 'S01', '1', '01', 'RG1'), "
            "('000008', 'D', 'D', 'D01', 'S01', '1', '01', 'RG1')"));
        engine.exec(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsCurrent) "
                                   "VALUES ('%1 00:00:00', '%2 00:00:00', '%1 00:00:00', '1')")
                        .arg(start.addDays(14).toString(Qt::ISODate), start.toString(Qt::ISODate)));
        server::DemoOptions options;
        std::mt19937 rng(7);
        server::DemoContext ctx{engine, options, rng};
        server::AddSpecialPayrollDemo(ctx);

        SCOPED_TRACE(start.toString(Qt::ISODate).toStdString());
        const auto filings = db.rows(QStringLiteral("SELECT Empnum, date(OTDate) FROM tbtOvertime_LateFiled ORDER BY Empnum"));
        ASSERT_EQ(filings.size(), 2u);
        EXPECT_NE(filings[0].value(0), filings[1].value(0));
        for (const QStringList& f : filings) {
            const QDate day = QDate::fromString(f.value(1), Qt::ISODate);
            EXPECT_LE(day.dayOfWeek(), 5) << f.value(1).toStdString();
            EXPECT_LT(day, start);
            // filed beside a late schedule of that day (the day shift's two halves)
            EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '%1' AND date(sDate) = '%2'")
                                  .arg(f.value(0), f.value(1))),
                      (std::vector<QStringList>{{QStringLiteral("2")}}));
        }
        // each late day is the day shift as Late Schedule Entry stores it: split at the break,
        // 08:00-12:00 under its code and 13:00-17:00 without one, eight hours in all
        const auto late = db.rows(QStringLiteral(
            "SELECT ifnull(Code, ''), strftime('%H:%M', TimeIn), strftime('%H:%M', TimeOut) FROM tbtMultiSched_LatePayroll "
            "ORDER BY Empnum, sDate, TimeIn"));
        ASSERT_EQ(late.size(), 24u);   // four employees, three days each
        for (size_t i = 0; i < late.size(); i += 2) {
            EXPECT_EQ(late[i], (QStringList{"D8", "08:00", "12:00"}));
            EXPECT_EQ(late[i + 1], (QStringList{"", "13:00", "17:00"}));
        }
        // every late schedule lies on a working day
        EXPECT_EQ(db.rows(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE strftime('%w', sDate) IN ('0', '6')")),
                  (std::vector<QStringList>{{QStringLiteral("0")}}));
    }
}

TEST(DemoPunchFile, GoesBesideADatabaseFileOnly)
{
    const struct {
        const char* database;
        const char* sample;
    } cases[] = {{"/srv/tallora/demo.db", "/srv/tallora/tallora-demo-attlog.dat"},
                 {"", ""},
                 {":memory:", ""},
                 {"postgresql://localhost/tallora", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(server::DemoPunchFilePath(QString::fromLatin1(c.database)), QString::fromLatin1(c.sample)) << c.database;
}

} // namespace
} // namespace tallora::test
