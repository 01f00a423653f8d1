// Waiting for a database server: a server that stops answering, a statement the user cancels, a
// connection that is lost and made again.
#include "core/frmProgressWait.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ServiceSlot.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/Printers.h"
#include "tests/support/Screenshots.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

#include <QApplication>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <deque>

namespace tallora::test {
namespace {

#if defined(TALLORA_HAVE_LIBPQ)
using server::Server;
using server::ServerError;
using server::WaitError;
using server::pg::PgEngine;

// Short limits for a test, put back after it.
struct ShortLimits {
    explicit ShortLimits(int answerMs, int cancelMs = 1000) : before(server::pg::Limits())
    {
        server::pg::WaitLimits l = before;
        l.answerMs = answerMs;
        l.cancelMs = cancelMs;
        server::pg::SetLimits(l);
    }
    ~ShortLimits() { server::pg::SetLimits(before); }
    server::pg::WaitLimits before;
};

// The server's process of a session stopped (as a server that hangs), and let go on again.
struct Stopped {
    explicit Stopped(int pid) : pid(pid) { EXPECT_EQ(::kill(pid, SIGSTOP), 0); }
    ~Stopped() { ::kill(pid, SIGCONT); }
    int pid;
};

class ServerWait : public PgTest {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        if (IsSkipped()) return;
        const ServerAddress a = ParseServerUri(db->uri());
        client = std::make_unique<Server>(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
        client->engine().setLockWaiter([this](int elapsedMs) {
            asked << elapsedMs;
            return answer(elapsedMs);
        });
    }
    PgEngine& engine() { return static_cast<PgEngine&>(client->engine()); }
    QString Save(const QString& by)
    {
        return client->run(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','%1','waits','P'").arg(by))
            ->rows.at(0)
            .at(0)
            .toString();
    }
    QStringList Saved()
    {
        QStringList out;
        for (const QStringList& r : db->rows(QStringLiteral("SELECT RequestedBy FROM tbtChangeScheduleRequest ORDER BY 1")))
            out << r.value(0);
        return out;
    }
    // Ends a session on the server, as a restart does, and waits until it is gone.
    void Terminate(const QString& which)
    {
        const QString sessions = QStringLiteral("FROM pg_stat_activity WHERE datname = current_database() AND %1").arg(which);
        db->rows(QStringLiteral("SELECT pg_terminate_backend(pid) ") + sessions);
        QElapsedTimer clock;
        clock.start();
        while (db->rows(QStringLiteral("SELECT count(*) ") + sessions).at(0).value(0) != QLatin1String("0") && clock.elapsed() < 5000) {}
    }
    // The session's statement as the server sees it: its state and what it runs.
    QString Activity(int pid)
    {
        const auto rows = db->rows(QStringLiteral("SELECT state || ' ' || left(query, 20) FROM pg_stat_activity WHERE pid = %1").arg(pid));
        return rows.empty() ? QStringLiteral("gone") : rows.at(0).value(0);
    }
    // The waiter (the please-wait window): asked with the milliseconds waited, -1 when over.
    QList<int> asked;
    std::function<bool(int)> answer = [](int) { return true; };
    std::unique_ptr<Server> client;
};

// A server that stops answering (its process stopped, at a procedure's start) holds the program
// only up to the limit, asking the waiter meanwhile, whose window then closes: the statement is
// asked to stop, and a server that does not answer that either is given up. Nothing was saved,
// and once the server answers again the next command works on a new connection.
TEST_F(ServerWait, AServerThatStopsAnsweringIsGivenUpAfterTheLimit)
{
    ShortLimits limits(1500, 1000);
    Save(QStringLiteral("A"));
    const int pid = engine().backendPid();
    QElapsedTimer clock;
    {
        Stopped stopped(pid);
        clock.start();
        try {
            Save(QStringLiteral("B"));
            ADD_FAILURE() << "saved";
        } catch (const WaitError& e) {
            EXPECT_EQ(e.text(), "The database server did not answer within 2 seconds, nor when asked to stop: the connection to "
                                "it was closed. Whatever this command was saving has not been saved; what was saved before "
                                "it stands. The next command connects again.");
        }
        EXPECT_LT(clock.elapsed(), 6000);
        ASSERT_GE(asked.size(), 2);
        EXPECT_GE(asked.first(), 300);
        EXPECT_EQ(asked.last(), -1);   // the window closed
        EXPECT_FALSE(client->engine().inTransaction());
    }
    EXPECT_EQ(Save(QStringLiteral("C")), "2");
    EXPECT_NE(engine().backendPid(), pid);
    EXPECT_EQ(Saved(), (QStringList{"A", "C"}));
}

// A command sent while the program waits for the server's answer to another (from the
// please-wait window's events) is not run, and says that the wait is for the server.
TEST_F(ServerWait, ACommandSentDuringTheWaitIsRefusedWithWhatIsWaitedFor)
{
    QString refused;
    answer = [&](int elapsedMs) {
        if (elapsedMs >= 0 && refused.isEmpty()) {
            try {
                client->engine().scalar(QStringLiteral("SELECT 1"));
                refused = QStringLiteral("(run)");
            } catch (const ServerError& e) {
                refused = e.text();
            }
        }
        return true;
    };
    client->engine().scalar(QStringLiteral("SELECT pg_sleep(1)"));
    EXPECT_EQ(refused, QStringLiteral("The database server has not yet answered the command before this one; this one was not "
                                      "run. Try again when the wait is over."));
    EXPECT_EQ(client->engine().scalar(QStringLiteral("SELECT 2")).toInt(), 2);
}

// The screen of a server that stopped answering: the please-wait window appears and its Cancel
// ends the wait (the server does not take the cancel either: the connection is given up), and
// the window closes; once the server answers again the next command works.
TEST_F(ServerWait, ThePleaseWaitWindowOfAServerThatStoppedAnsweringCancels)
{
    ShortLimits limits(60000, 1000);
    const ServerAddress a = ParseServerUri(db->uri());
    const std::unique_ptr<Connection> cn = OpenServerConnection(a, QString());
    cn->Execute(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','A','waits','P'"));
    const auto pids = db->rows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = 'Tallora' AND "
                                              "datname = current_database() AND pid <> %1")
                                   .arg(engine().backendPid()));
    ASSERT_EQ(pids.size(), 1u);
    LockWaitWindow wait;
    const ScopedService<LockWait> installed(&SetLockWait, &wait);
    QString shown;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        frmProgressWait* w = wait.Window();
        if (!w || !w->isVisible() || !w->cmdCancel || !shown.isEmpty()) return;
        shown = w->lblDisplay->text();
        SaveScreenshot(w, "server-wait.png");
        w->cmdCancel->click();
    });
    user.start(10);
    QElapsedTimer clock;
    {
        Stopped stopped(pids[0].value(0).toInt());
        clock.start();
        try {
            cn->OpenRecordset(QStringLiteral("sp_GetHolidayNewCode"));
            ADD_FAILURE() << "answered";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().startsWith(QLatin1String("The database server did not stop when asked to")))
                << e.Description().toStdString();
            EXPECT_EQ(e.Source(), QString());
        }
        EXPECT_LT(clock.elapsed(), 4000);
    }
    user.stop();
    EXPECT_EQ(shown, LockWaitWindow::ServerText() + "...");
    QApplication::processEvents();
    EXPECT_EQ(wait.Window(), nullptr);   // closed when the wait ended
    EXPECT_EQ(cn->OpenRecordset(QStringLiteral("sp_GetHolidayNewCode"))->Fields(0).Text(), "H001");
}

// A statement that takes long is cancelled on the server when the user cancels the wait, or when
// the limit is reached: its transaction is rolled back, and the same connection goes on.
TEST_F(ServerWait, ACancelledOrTimedOutStatementIsCancelledOnTheServerAndRolledBack)
{
    ShortLimits limits(1500, 3000);
    const int pid = engine().backendPid();
    for (const bool byUser : {true, false}) {
        SCOPED_TRACE(byUser ? "cancelled" : "timed out");
        asked.clear();
        answer = [&](int) { return !byUser || asked.size() < 2; };
        client->beginTransaction();
        Save(QStringLiteral("A"));
        QElapsedTimer clock;
        clock.start();
        try {
            client->run(QStringLiteral("proc_TIMEKEEPING_Report_Query 'SELECT pg_sleep(30)'"));
            ADD_FAILURE() << "not stopped";
        } catch (const WaitError& e) {
            EXPECT_EQ(e.text(), byUser ? QStringLiteral("The wait for the database server was cancelled; the command was "
                                                        "stopped. Whatever this command was saving has not been saved; what "
                                                        "was saved before it stands.")
                                       : QStringLiteral("The database server did not answer within 2 seconds; the command "
                                                        "was stopped. Whatever this command was saving has not been saved; "
                                                        "what was saved before it stands. Try again; when the server still "
                                                        "does not answer, ask whoever looks after it."));
        }
        EXPECT_LT(clock.elapsed(), 4500);
        EXPECT_EQ(asked.last(), -1);
        EXPECT_FALSE(client->engine().inTransaction());   // rolled back, the writers' lock let go
        EXPECT_TRUE(Activity(pid).startsWith(QLatin1String("idle"))) << Activity(pid).toStdString();
        EXPECT_EQ(engine().backendPid(), pid);
        EXPECT_EQ(Saved(), QStringList());
    }
    EXPECT_EQ(Save(QStringLiteral("B")), "1");
}

// While a save waits for another client's save, its server stops answering: the user's Cancel
// still ends the wait (and closes the window) within the limit.
TEST_F(ServerWait, CancelEndsALockWaitOnAServerThatStoppedAnswering)
{
    ShortLimits limits(60000, 1000);
    const ServerAddress a = ParseServerUri(db->uri());
    Server other(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
    other.beginTransaction();
    other.run(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','other','waits','P'"));
    std::unique_ptr<Stopped> stopped;
    answer = [&](int) {
        if (!stopped) stopped = std::make_unique<Stopped>(engine().backendPid());
        return false;   // Cancel
    };
    QElapsedTimer clock;
    clock.start();
    try {
        Save(QStringLiteral("B"));
        ADD_FAILURE() << "saved";
    } catch (const WaitError& e) {
        EXPECT_TRUE(e.text().startsWith(QLatin1String("The database server did not stop when asked to: the connection to it "
                                                       "was closed.")))
            << e.text().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(asked.last(), -1);
    stopped.reset();
    other.commitTransaction();
    EXPECT_EQ(Save(QStringLiteral("B")), "2");
    EXPECT_EQ(Saved(), (QStringList{"B", "other"}));
}

// A connection the server ends (as it does when it restarts): the command it took says in plain
// words what was and was not saved; the caller's transaction stays open, refusing every
// statement, until it is rolled back; then the next command connects again, with the session's
// set-up. An idle connection that was ended is made again before the command is sent.
TEST_F(ServerWait, ALostConnectionSaysWhatWasSavedAndTheNextCommandConnectsAgain)
{
    Save(QStringLiteral("A"));
    client->beginTransaction();
    Save(QStringLiteral("B"));
    int pid = engine().backendPid();
    Terminate(QStringLiteral("pid = %1").arg(pid));
    QString said;
    for (int i = 0; i < 2; ++i) {
        try {
            Save(QStringLiteral("C"));
            ADD_FAILURE() << "saved";
        } catch (const WaitError& e) {
            if (i == 0) said = e.text();
            EXPECT_EQ(e.text(), said);
        }
        EXPECT_TRUE(client->engine().inTransaction());
    }
    EXPECT_TRUE(said.startsWith(QLatin1String("The connection to the database server was lost ("))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QLatin1String("). Whatever this command was saving has not been saved; what was saved before it "
                                            "stands. The next command connects again.")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1Char('\n')));
    client->rollbackTransaction();
    EXPECT_EQ(Save(QStringLiteral("D")), "2");
    EXPECT_NE(engine().backendPid(), pid);
    EXPECT_TRUE(client->engine().scalar(QStringLiteral("SELECT current_setting('DateStyle')")).toString().startsWith("ISO"));
    EXPECT_EQ(Saved(), (QStringList{"A", "D"}));

    // idle when the server ended it
    pid = engine().backendPid();
    Terminate(QStringLiteral("pid = %1").arg(pid));
    EXPECT_EQ(Save(QStringLiteral("E")), "3");
    EXPECT_EQ(Saved(), (QStringList{"A", "D", "E"}));
}

// A connection made again asks for the server's password when libpq finds none (no PGPASSWORD,
// no ~/.pgpass): again after a wrong one; when the user declines, the command says it could not
// connect, and the next one asks again.
TEST_F(ServerWait, AConnectionMadeAgainAsksForTheServersPassword)
{
    const QByteArray password = qgetenv("PGPASSWORD"), file = qgetenv("PGPASSFILE");
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
    const auto restore = qScopeGuard([&] {
        if (!password.isNull()) qputenv("PGPASSWORD", password);
        if (file.isNull()) qunsetenv("PGPASSFILE");
        else qputenv("PGPASSFILE", file);
    });
    const ServerAddress a = ParseServerUri(db->uri());
    const server::pg::Address where{a.host, a.port, a.database, QStringLiteral("tallora_password")};
    try {
        server::pg::PgSession probe(where, QString());
        GTEST_SKIP() << "the server lets tallora_password in without a password (a cluster not made by pg-cluster.sh)";
    } catch (const server::pg::PgSession::PasswordRefused&) {
    } catch (const ServerError& e) {
        GTEST_SKIP() << "no role tallora_password: " << e.text().toStdString();
    }
    QStringList why;
    std::deque<std::optional<QString>> answers{QStringLiteral("wrong"), QStringLiteral("tallora-password"), std::nullopt,
                                               QStringLiteral("tallora-password")};
    PgEngine engine(where, QStringLiteral("tallora-password"), [&](const QString& reason) {
        why << reason;
        const std::optional<QString> given = answers.front();
        answers.pop_front();
        return given;
    });
    EXPECT_EQ(engine.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    EXPECT_TRUE(why.isEmpty());
    Terminate(QStringLiteral("pid = %1").arg(engine.backendPid()));
    EXPECT_EQ(engine.scalar(QStringLiteral("SELECT 2")).toInt(), 2);
    ASSERT_EQ(why.size(), 2);
    // first asked before anything was typed: no refusal yet, only why it is asked
    EXPECT_EQ(why[0], QStringLiteral("The connection to the database server was lost. Give the server's password to connect again."));
    EXPECT_TRUE(why[1].contains(QLatin1String("refused the user name or password"))) << why[1].toStdString();

    Terminate(QStringLiteral("pid = %1").arg(engine.backendPid()));
    try {
        engine.scalar(QStringLiteral("SELECT 3"));
        ADD_FAILURE() << "connected";
    } catch (const WaitError& e) {
        EXPECT_TRUE(e.text().startsWith(QLatin1String("The connection to the database server was lost and could not be made "
                                                       "again: ")))
            << e.text().toStdString();
    }
    EXPECT_EQ(engine.scalar(QStringLiteral("SELECT 4")).toInt(), 4);
    ASSERT_EQ(why.size(), 4);
    EXPECT_EQ(why[3], why[0]);
}

// Through the program's connection the same words come without anything glued to them.
TEST_F(ServerWait, ALostConnectionIsToldInWholeWordsByTheConnection)
{
    const ServerAddress a = ParseServerUri(db->uri());
    { Server made(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString())); }
    const std::unique_ptr<Connection> cn = OpenServerConnection(a, QString());
    cn->BeginTrans();
    cn->Execute(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','A','waits','P'"));
    Terminate(QStringLiteral("application_name = 'Tallora'"));
    try {
        cn->CommitTrans();
        ADD_FAILURE() << "committed";
    } catch (const DbError& e) {
        // (lost as the commit went: whether it landed is not known to the program)
        EXPECT_TRUE(e.Description().startsWith(QLatin1String("The connection to the database server was lost (")))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QLatin1String("may or may not have been saved"))) << e.Description().toStdString();
        EXPECT_EQ(e.Source(), QString());
    }
    EXPECT_EQ(cn->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM tbtChangeScheduleRequest"))->Fields(QStringLiteral("n")).Text(),
              "0");
}


// A server that takes the connection and never answers (a socket that listens and says
// nothing): while the program connects, the please-wait window shows with its Cancel, which
// stops it; without a Cancel the connect limit does.
class SilentServer {
public:
    SilentServer()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            ADD_FAILURE() << "no socket to listen on";
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    ServerAddress Address() const
    {
        ServerAddress where;
        where.host = QStringLiteral("127.0.0.1");
        where.port = port;
        where.database = QStringLiteral("tallora");
        where.user = QStringLiteral("tallora");
        where.sslmode = QStringLiteral("disable");
        return where;
    }
    int fd = -1;
    int port = 0;
};

TEST(ConnectingToAServer, ThatDoesNotAnswerShowsThePleaseWaitWindowWhoseCancelStopsIt)
{
    SilentServer server;
    ShortLimits limits(60000);
    LockWaitWindow wait;
    const ScopedService<LockWait> installed(&SetLockWait, &wait);
    QString shown;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        frmProgressWait* w = wait.Window();
        if (!w || !w->isVisible() || !w->cmdCancel) return;
        shown = w->lblDisplay->text();
        w->cmdCancel->click();
    });
    user.start(20);
    QElapsedTimer clock;
    clock.start();
    try {
        OpenServerConnection(server.Address(), QString());
        ADD_FAILURE() << "connected";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("Connecting to the server 127.0.0.1 was cancelled."));
    }
    user.stop();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(shown, LockWaitWindow::ServerText() + QStringLiteral("..."));
    QApplication::processEvents();
    EXPECT_EQ(wait.Window(), nullptr);   // closed with the attempt
}

TEST(ConnectingToAServer, ThatDoesNotAnswerGivesUpAtTheConnectLimit)
{
    SilentServer server;
    server::pg::WaitLimits l = server::pg::Limits();
    const server::pg::WaitLimits before = l;
    l.connectSeconds = 1;
    server::pg::SetLimits(l);
    const auto restore = qScopeGuard([&] { server::pg::SetLimits(before); });
    QList<int> asked;
    server::pg::PgSession::SetConnectWaiter([&](int elapsedMs) {
        asked << elapsedMs;
        return true;
    });
    const auto noWaiter = qScopeGuard([] { server::pg::PgSession::SetConnectWaiter({}); });
    const ServerAddress a = server.Address();
    try {
        server::pg::PgSession session(server::pg::Address{a.host, a.port, a.database, a.user, a.sslmode}, QString());
        ADD_FAILURE() << "connected";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The server 127.0.0.1 did not answer."));
    }
    ASSERT_GE(asked.size(), 2);
    EXPECT_GE(asked[asked.size() - 2], 900);
    EXPECT_EQ(asked.last(), -1);
}

#endif

} // namespace
} // namespace tallora::test
