// Two timekeepers process and upload their report groups on one PostgreSQL database at the same
// time, each on a connection of its own (threads: no screen, the processing's own data layer).
#include "platform/db/Connection.h"
#include "processing/ProcessingData.h"
#include "processing/UploadIndividualData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/Printers.h"
#include "tests/support/TestDatabase.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

#include <atomic>
#include <thread>

namespace tallora::test {
namespace {

// The period of the 1st to the 15th; RG1's 000001..000003 and RG2's 000004 each with a day
// shift on the 5th and the 6th and punches for them.
QString PeriodOfBothGroups()
{
    QString sql = QStringLiteral(
        "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
        "VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');\n");
    for (const char* empnum : {"000001", "000002", "000003", "000004"})
        for (const char* day : {"2027-01-05", "2027-01-06"})
            sql += QStringLiteral(
                       "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
                       "('%1', '%2 00:00:00', 'D8', '%2 08:00:00', '%2 12:00:00', '1'), "
                       "('%1', '%2 00:00:00', 'D8', '%2 13:00:00', '%2 17:00:00', '1');\n"
                       "INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('%1', '%2 07:55:00', 'I'), "
                       "('%1', '%2 17:05:00', 'O');\n")
                       .arg(QLatin1String(empnum), QLatin1String(day));
    return sql;
}

const DataMonthPeriod kPeriod{QStringLiteral("01/20/2027"), QStringLiteral("01/01/2027"), QStringLiteral("01/15/2027")};

// What one timekeeper does for a report group: process every employee of it, each saved in its
// own transaction, then send each to payroll. The employees done.
QStringList ProcessAndUpload(Connection& cn, const QString& group)
{
    const ProcessingData data(cn);
    DtrContext context(DtrSettings{}, data.Holidays());
    DtrEngine engine(context);
    QStringList done;
    const QList<ProcessEmployee> employees = data.Employees(group, std::nullopt);
    for (const ProcessEmployee& e : employees) {
        const DtrResult result = engine.Process(data.EmployeeInput(e.empnum, kPeriod));
        data.SaveEmployee(e.empnum, result, kPeriod, DataMonthLogSwitches{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("000010")});
    }
    const UploadIndividualData upload(cn);
    const UploadPeriod period{kPeriod.payrollDate, kPeriod.startDate, kPeriod.endDate, QStringLiteral("0"), QStringLiteral("000010")};
    for (const ProcessEmployee& e : employees)
        if (upload.Upload(e.empnum, period) > 0) done << e.empnum;
    return done;
}

class TwoTimekeepers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = PgTestDatabase::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
#if defined(TALLORA_HAVE_LIBPQ)
        // the small organisation, made on PostgreSQL
        const QByteArray engine = qgetenv("TALLORA_TEST_ENGINE");
        qputenv("TALLORA_TEST_ENGINE", "postgres");
        first = std::make_unique<TestDatabase>();
        qputenv("TALLORA_TEST_ENGINE", engine);
        first->server->engine().exec(PeriodOfBothGroups());
        const ServerAddress a = ParseServerUri(first->pg->uri());
        second = ConnectEmbedded(std::make_shared<server::Server>(
            server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString())));
#endif
    }
    QString Rows(const QString& sql) const
    {
        QStringList out;
        for (const QStringList& r : first->pg->rows(sql)) out << r.join(QLatin1Char(' '));
        return out.join(QStringLiteral(" | "));
    }
    std::unique_ptr<TestDatabase> first;
    std::unique_ptr<Connection> second;
};

TEST_F(TwoTimekeepers, ProcessAndUploadTheirGroupsAtOnceAndNothingIsLost)
{
    QStringList done[2];
    QString failure[2];
    std::atomic<int> ready{0};
    const auto work = [&](int who, Connection& cn, const QString& group) {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        try {
            done[who] = ProcessAndUpload(cn, group);
        } catch (const std::exception& e) {
            failure[who] = QString::fromUtf8(e.what());
        }
    };
    std::thread a(work, 0, std::ref(*first->cn), QStringLiteral("RG1")), b(work, 1, std::ref(*second), QStringLiteral("RG2"));
    a.join();
    b.join();
    EXPECT_EQ(failure[0], QString());
    EXPECT_EQ(failure[1], QString());
    done[0].sort();
    EXPECT_EQ(done[0], (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(done[1], QStringList{"000004"});
    // every employee of both groups: two processed days, each sent to payroll once, and one
    // process-log row per save
    EXPECT_EQ(Rows("SELECT m.Empnum, count(DISTINCT substr(d.TransDate, 1, 10)), "
                   "(SELECT count(*) FROM tbpPayrollDTR p WHERE p.Empnum = m.Empnum) = "
                   "(SELECT count(*) FROM tbtDataMonth x WHERE x.Empnum = m.Empnum) "
                   "FROM tbcMaster m JOIN tbtDataMonth d ON d.Empnum = m.Empnum GROUP BY m.Empnum ORDER BY m.Empnum"),
              "000001 2 t | 000002 2 t | 000003 2 t | 000004 2 t");
    EXPECT_EQ(Rows("SELECT count(*) FROM tbcProcessUploadLogs"), "4");
}

// The lock of a report group's timekeeping for a payroll date is taken once, by the first client
// that asks, however close the two asks come. (The lock's call is a transaction of its own: one
// overtaken by the other client's is refused, as on the file, and asked again.)
TEST_F(TwoTimekeepers, TheLockOfOnePayrollDateAndReportGroupIsTakenOnce)
{
    constexpr int kTries = 8;
    std::atomic<int> ready{0};
    QString failure[2];
    const auto work = [&](int who, Connection& cn) {
        for (int i = 0; i < kTries; ++i) {
            ++ready;
            while (ready < 2 * (i + 1)) std::this_thread::yield();
            for (;;) {
                try {
                    cn.Execute(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings '01/%1/2027', 'RG1', 'USER%2', 'USER%2', 'A', '1'")
                                   .arg(10 + i)
                                   .arg(who));
                    break;
                } catch (const std::exception& e) {
                    if (!QString::fromUtf8(e.what()).contains(server::pg::PgEngine::LockedText())) {
                        failure[who] = QString::fromUtf8(e.what());
                        return;
                    }
                }
            }
        }
    };
    std::thread a(work, 0, std::ref(*first->cn)), b(work, 1, std::ref(*second));
    a.join();
    b.join();
    EXPECT_EQ(failure[0], QString());
    EXPECT_EQ(failure[1], QString());
    EXPECT_EQ(Rows("SELECT count(*), count(DISTINCT Payrolldate) FROM tbtlocksettings WHERE Status = 'A'"),
              QStringLiteral("%1 %1").arg(kTries));
}

} // namespace
} // namespace tallora::test
