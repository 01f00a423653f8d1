// Several timekeepers on one PostgreSQL database: each Server here is one client with its own
// connection.
#include "platform/db/Connection.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/Printers.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

#include <QSet>
#include <atomic>
#include <thread>

namespace tallora::test {
namespace {

using server::Engine;
using server::Server;
using server::ServerError;

#if defined(TALLORA_HAVE_LIBPQ)
std::unique_ptr<Server> Client(const PgTestDatabase& db)
{
    const ServerAddress a = ParseServerUri(db.uri());
    return std::make_unique<Server>(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
}
#endif

class TwoClients : public PgTest {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        if (IsSkipped()) return;
#if defined(TALLORA_HAVE_LIBPQ)
        first = Client(*db);   // makes the schema
        second = Client(*db);
#endif
    }
    // The requests' numbers as stored, in order.
    QStringList Refnums()
    {
        QStringList out;
        for (const QStringList& r : db->rows(QStringLiteral("SELECT Refnum FROM tbtChangeScheduleRequest ORDER BY CAST(Refnum AS INTEGER)")))
            out << r.value(0);
        return out;
    }
    static QString SaveRequest(Server& client, const QString& by)
    {
        const auto rs = client.run(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','%1','two clients','P'").arg(by));
        return rs->rows.at(0).at(0).toString();
    }
    std::unique_ptr<Server> first, second;
};

// Numbers read as "the highest plus one" inside a save are handed out once: whether the save is
// a transaction of the caller's, a procedure called on its own (it reads without the writers'
// lock and takes it as it writes: overtaken by the other client meanwhile, it is refused, as a
// file's deferred transaction is, and tried again) or a single statement.
TEST_F(TwoClients, NumbersTakenAtOnceAreEachHandedOutOnce)
{
    constexpr int kEach = 12;
    QStringList taken[2];
    QString failure[2];
    std::atomic<int> ready{0};
    const auto work = [&](int who, Server& client) {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        for (int i = 0; i < kEach;) {
            try {
                switch (i % 3) {
                case 0:
                    client.beginTransaction();
                    taken[who] << SaveRequest(client, QString::number(who));
                    client.commitTransaction();
                    break;
                case 1: taken[who] << SaveRequest(client, QString::number(who)); break;
                default:
                    client.engine().execute(QStringLiteral(
                        "INSERT INTO tbtChangeScheduleRequest (Refnum, DateFiled, RequestedBy, Reason, Status) "
                        "SELECT CAST(ifnull(max(CAST(Refnum AS INTEGER)), 0) + 1 AS TEXT), '2027-01-05 00:00:00', ?1, "
                        "'one statement', 'P' FROM tbtChangeScheduleRequest"),
                        {QString::number(who)});
                }
                ++i;
            } catch (const ServerError& e) {
                if (client.engine().inTransaction()) client.rollbackTransaction();
                if (e.text() != server::pg::PgEngine::LockedText()) {
                    failure[who] = e.text();
                    return;
                }
            }
        }
    };
    std::thread a(work, 0, std::ref(*first)), b(work, 1, std::ref(*second));
    a.join();
    b.join();
    EXPECT_EQ(failure[0], QString());
    EXPECT_EQ(failure[1], QString());
    QStringList all;
    for (int n = 1; n <= 2 * kEach; ++n) all << QString::number(n);
    EXPECT_EQ(Refnums(), all);   // none twice, none lost, no gap
    const QSet<QString> mine(taken[0].cbegin(), taken[0].cend()), theirs(taken[1].cbegin(), taken[1].cend());
    EXPECT_EQ(mine.size(), taken[0].size());
    EXPECT_FALSE(mine.intersects(theirs));
    EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM tbtChangeScheduleRequest WHERE RequestedBy = '0'")).at(0).at(0),
              QString::number(kEach));
}

// A client that only reads never waits for another one's save.
TEST_F(TwoClients, AReaderOutsideATransactionDoesNotTakeTheWritersLock)
{
    first->beginTransaction();
    SaveRequest(*first, QStringLiteral("A"));
    QList<int> asked;
    second->engine().setLockWaiter([&](int elapsedMs) {
        asked << elapsedMs;
        return false;
    });
    EXPECT_EQ(second->engine().scalar(QStringLiteral("SELECT count(*) FROM tbtChangeScheduleRequest")).toInt(), 0);
    // a procedure that only reads, called on its own (a transaction of its own)
    EXPECT_EQ(second->run(QStringLiteral("sp_GetHolidayNewCode"))->rows.at(0).at(0).toString(), "H001");
    EXPECT_EQ(second->run(QStringLiteral("SELECT Code FROM tbcDepartment"))->rows.size(), 0u);
    EXPECT_FALSE(second->engine().inTransaction());
    EXPECT_TRUE(asked.isEmpty());
    // only the writer holds the lock
    EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                            "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")).at(0).at(0), "1");
    first->commitTransaction();
}

// While another client holds the write lock a save waits, asking the waiter (the please-wait
// window); Cancel ends it with the file's message and nothing written, and once the other client
// is done the same save goes through.
TEST_F(TwoClients, ASaveWaitsForTheOtherClientAndMayBeCancelled)
{
    first->beginTransaction();
    EXPECT_EQ(SaveRequest(*first, QStringLiteral("A")), "1");
    QList<int> asked;
    second->engine().setLockWaiter([&](int elapsedMs) {
        asked << elapsedMs;
        return asked.size() < 3;   // the third time the user cancels
    });
    try {
        SaveRequest(*second, QStringLiteral("B"));
        ADD_FAILURE() << "the save did not wait";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.text(), Engine::LockWaitCancelledText());
    }
    ASSERT_EQ(asked.size(), 4);
    EXPECT_LE(asked[0], asked[1]);
    EXPECT_EQ(asked.last(), -1);   // the window is closed
    EXPECT_FALSE(second->engine().inTransaction());
    first->commitTransaction();
    EXPECT_EQ(db->rows(QStringLiteral("SELECT RequestedBy FROM tbtChangeScheduleRequest")), (std::vector<QStringList>{{"A"}}));

    // a transaction's begin waits the same way; the wait ends when the holder commits
    asked.clear();
    first->beginTransaction();
    second->engine().setLockWaiter([&](int elapsedMs) {
        asked << elapsedMs;
        return true;
    });
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        first->run(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','A','later','P'"));
        first->commitTransaction();
    });
    second->beginTransaction();
    const QString number = SaveRequest(*second, QStringLiteral("B"));
    second->commitTransaction();
    holder.join();
    EXPECT_EQ(number, "3");   // after the holder's 2
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), -1);
    EXPECT_EQ(Refnums(), (QStringList{"1", "2", "3"}));
}

// A wait that runs out (Engine::kLockWaitMs, as for the file) fails the save with words that say
// nothing was saved and what to do, and leaves no transaction open.
TEST_F(TwoClients, AWaitThatRunsOutSaysTheDatabaseIsLocked)
{
    first->beginTransaction();
    SaveRequest(*first, QStringLiteral("A"));
    try {
        SaveRequest(*second, QStringLiteral("B"));
        ADD_FAILURE() << "the save did not wait";
    } catch (const ServerError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("nothing was saved"), Qt::CaseInsensitive)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String("try again"), Qt::CaseInsensitive)) << e.text().toStdString();
        EXPECT_EQ(e.text(), server::pg::PgEngine::LockedText());
    }
    EXPECT_FALSE(second->engine().inTransaction());
    first->commitTransaction();
    EXPECT_EQ(SaveRequest(*second, QStringLiteral("B")), "2");
}

} // namespace
} // namespace tallora::test
