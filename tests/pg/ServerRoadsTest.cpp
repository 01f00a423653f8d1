// The program's own roads to a server, run as a user runs them: every option given with an
// address that asks for encryption connects encrypted or not at all, an upgrade says what it
// brought up to date, and the owner is not made a login.
#include "app/CommandLine.h"
#include "platform/db/Connection.h"
#include "server/PasswordHash.h"
#include "server/SqliteEngine.h"
#include "server/pg/Schema.h"
#include "suite/LoginPrompt.h"
#include "suite/clsCurrentUser.h"
#include "suite/frmLogin.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QProcess>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tallora::test {
namespace {

// A TCP port in front of the test server's socket that tells the sessions it carried without
// encryption: a client that asks for encryption (SSLRequest) is told "no" by the server, as a
// server without TLS says it; one that goes on all the same is a plain session.
class PlainSessionWatch {
public:
    explicit PlainSessionWatch(const QString& socketPath) : m_socket(socketPath.toStdString())
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(m_listen, 16) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            throw std::runtime_error("no socket to listen on");
        port = ntohs(a.sin_port);
        m_accepting = std::thread([this] { accept(); });
    }
    ~PlainSessionWatch()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        m_accepting.join();
        ::close(m_listen);
        std::lock_guard lock(m_mutex);
        for (std::thread& t : m_pumps) t.join();
    }
    int port = 0;
    std::atomic<int> connections{0};
    std::atomic<int> plainSessions{0};

private:
    void accept()
    {
        for (;;) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) return;
            ++connections;
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un u{};
            u.sun_family = AF_UNIX;
            std::strncpy(u.sun_path, m_socket.c_str(), sizeof u.sun_path - 1);
            if (::connect(server, reinterpret_cast<sockaddr*>(&u), sizeof u) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            std::lock_guard lock(m_mutex);
            m_pumps.emplace_back([this, client, server] { carry(client, server); });
        }
    }
    // Carries both ways; the client's first packets are read: a request for encryption (8 bytes,
    // code 80877103, or GSS's 80877104) is a negotiation, anything after it a plain session.
    void carry(int client, int server)
    {
        std::thread back([&] {
            char buf[8192];
            for (ssize_t n; (n = ::recv(server, buf, sizeof buf, 0)) > 0;)
                if (::send(client, buf, size_t(n), MSG_NOSIGNAL) != n) break;
            ::shutdown(client, SHUT_RDWR);
            ::shutdown(server, SHUT_RDWR);
        });
        std::string seen;
        bool judged = false;
        char buf[8192];
        for (ssize_t n; (n = ::recv(client, buf, sizeof buf, 0)) > 0;) {
            if (!judged) {
                seen.append(buf, size_t(n));
                while (!judged && seen.size() >= 8) {
                    const auto at = [&](size_t i) { return quint32(quint8(seen[i])) << 24 | quint32(quint8(seen[i + 1])) << 16 |
                                                           quint32(quint8(seen[i + 2])) << 8 | quint32(quint8(seen[i + 3])); };
                    if (at(0) == 8 && (at(4) == 80877103 || at(4) == 80877104)) {
                        seen.erase(0, 8);
                        continue;
                    }
                    judged = true;
                    ++plainSessions;
                }
            }
            if (::send(server, buf, size_t(n), MSG_NOSIGNAL) != n) break;
        }
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        back.join();
        ::close(client);
        ::close(server);
    }
    std::string m_socket;
    int m_listen = -1;
    std::thread m_accepting;
    std::mutex m_mutex;
    std::vector<std::thread> m_pumps;
};

struct Outcome {
    int exit = -1;
    QString out, err;
};

Outcome Program(const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("PGSSLMODE"));
    env.remove(QStringLiteral("PGPASSWORD"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TALLORA_PROGRAM), arguments);
    p.closeWriteChannel();   // (a password read from standard input: none)
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-2, QString(), QStringLiteral("did not end")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class ServerRoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = PgTestDatabase::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        const QByteArray engine = qgetenv("TALLORA_TEST_ENGINE");
        qputenv("TALLORA_TEST_ENGINE", "postgres");
        db = std::make_unique<TestDatabase>();
        qputenv("TALLORA_TEST_ENGINE", engine);
        where = ParseServerUri(db->pg->uri());
    }
    // The database's address through the watch, with `sslmode`.
    QString Through(const PlainSessionWatch& watch, const QString& sslmode) const
    {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3?sslmode=%4").arg(where.user).arg(watch.port).arg(where.database, sslmode);
    }
    QString SocketPath() const { return QStringLiteral("%1/.s.PGSQL.%2").arg(where.host).arg(where.port); }
    std::unique_ptr<TestDatabase> db;
    ServerAddress where;
};

// Every option of the program (as the program declares them), with --server asking for
// encryption of a server that offers none: no road connects without it. A road that connects
// is refused with the reason; a plain session is one the watch sees.
TEST_F(ServerRoads, EveryOptionWithAnAddressThatRequiresEncryptionConnectsEncryptedOrNotAtAll)
{
    PlainSessionWatch watch(SocketPath());
    // the watch itself sees a plain session: the address without encryption
    const Outcome plain = Program({QStringLiteral("--server"), Through(watch, QStringLiteral("disable")), QStringLiteral("--setting"),
                               QStringLiteral("LockPostedSchedule=0")});
    EXPECT_EQ(plain.exit, 0) << plain.err.toStdString();
    ASSERT_GT(watch.plainSessions.load(), 0) << "the watch saw no plain session";

    // a sample value of each option's kind of value
    const QHash<QString, QString> samples = {{QStringLiteral("file"), QStringLiteral("/nonexistent/tallora.db")},
                                             {QStringLiteral("count"), QStringLiteral("3")},
                                             {QStringLiteral("password"), QStringLiteral("Sample-Password-1")},
                                             {QStringLiteral("role"), QStringLiteral("tallora_nobody")},
                                             {QStringLiteral("name=value"), QStringLiteral("LockPostedSchedule=1")},
                                             {QStringLiteral("key"), QStringLiteral("keyPassSlip")}};
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = AddStartOptions(parser, QStringLiteral("/nonexistent/tallora.db"));
    int connected = 0;
    for (const QString& sslmode : {QStringLiteral("require"), QStringLiteral("verify-full")}) {
        for (const QCommandLineOption& option : options) {
            const QString name = option.names().constFirst();
            if (name == QLatin1String("server")) continue;
            QStringList arguments = {QStringLiteral("--server"), Through(watch, sslmode), QStringLiteral("--") + name};
            if (!option.valueName().isEmpty()) {
                ASSERT_TRUE(samples.contains(option.valueName())) << "no sample value for --" << name.toStdString();
                arguments << samples.value(option.valueName());
            }
            // (a road that would open the window ends after its work)
            arguments << QStringLiteral("--create-only");
            const int plainBefore = watch.plainSessions, before = watch.connections;
            const Outcome run = Program(arguments);
            SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString() + " -> " + run.err.toStdString());
            EXPECT_EQ(watch.plainSessions.load(), plainBefore);
            if (watch.connections > before) {
                ++connected;
                EXPECT_NE(run.exit, 0);
                EXPECT_TRUE(run.err.contains(QLatin1String("offers no encrypted connection"))) << run.out.toStdString();
            }
        }
    }
    EXPECT_GT(connected, 4);
    EXPECT_EQ(db->pg->rows(QStringLiteral("SELECT Value FROM tbcPayrollSetup WHERE Property = 'LockPostedSchedule'")).at(0).at(0),
              QStringLiteral("0"));
}

// The login as a timekeeper makes it: the login dialog filled in (the server through the watch,
// the encryption chosen in it) and handed to the login's own connector. Returns the reason the
// login gave; the user's settings are a throwaway folder's.
QString LogInThroughTheDialog(const ServerAddress& server)
{
    class DialogPrompt final : public Norvik_User::LoginPrompt {
    public:
        explicit DialogPrompt(const ServerAddress& s) : server(s) {}
        std::optional<Norvik_User::LoginInput> Ask(const Norvik_User::LoginInput& shown, const QString& error, int attempt,
                                                   int attempts) override
        {
            reason = error;
            if (attempt > 1 || !error.isEmpty()) return std::nullopt;   // one login
            Norvik_User::frmLogin dialog;
            dialog.Fill(shown, error, attempt, attempts);
            dialog.optServer->setChecked(true);
            dialog.txtHost->setText(server.host);
            dialog.txtPort->setText(QString::number(server.port));
            dialog.txtServerDatabase->setText(server.database);
            dialog.txtServerUser->setText(server.user);
            dialog.cboSslMode->setCurrentIndex(dialog.cboSslMode->findData(server.sslmode));
            dialog.txtUserID->setText(QStringLiteral("ADMIN"));
            dialog.txtPassword->setText(QStringLiteral("not-the-password"));
            return dialog.Entered();
        }
        std::optional<QString> AskServerPassword(const ServerAddress&, const QString&) override { return std::nullopt; }
        ServerAddress server;
        QString reason;
    } prompt(server);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("TalloraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("ServerRoads"));
    Norvik_User::LoginPrompt* was = Norvik_User::SetLoginPrompt(&prompt);
    {
        Norvik_User::clsCurrentUser user;
        user.ShowMain();
        EXPECT_FALSE(user.Connected());
    }
    Norvik_User::SetLoginPrompt(was);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString());
    return prompt.reason;
}

// The login dialog's road: the encryption chosen there (require) holds for the connection the
// login opens, and a server that offers none is refused with the reason, no plain session
// carried. An address without a mode takes PGSSLMODE's, and the refusal names it.
TEST_F(ServerRoads, TheLoginDialogsEncryptionHoldsAndPgsslmodesIsNamed)
{
    PlainSessionWatch watch(SocketPath());
    const QByteArray pgsslmode = qgetenv("PGSSLMODE");
    const bool pgsslmodeSet = qEnvironmentVariableIsSet("PGSSLMODE");
    qunsetenv("PGSSLMODE");
    const ServerAddress through(QStringLiteral("127.0.0.1"), watch.port, where.database, where.user);
    for (const auto& [sslmode, environment] : {std::pair{QStringLiteral("require"), QByteArray()},
                                               std::pair{QStringLiteral("verify-full"), QByteArray()},
                                               std::pair{QString(), QByteArray("require")}}) {
        SCOPED_TRACE((sslmode + QStringLiteral(" PGSSLMODE=") + QString::fromLatin1(environment)).toStdString());
        if (environment.isEmpty()) qunsetenv("PGSSLMODE");
        else qputenv("PGSSLMODE", environment);
        ServerAddress address = through;
        address.sslmode = sslmode;
        const int before = watch.connections;
        const QString reason = LogInThroughTheDialog(address);
        EXPECT_GT(watch.connections.load(), before) << "the login did not connect";
        EXPECT_EQ(watch.plainSessions.load(), 0);
        EXPECT_TRUE(reason.contains(QStringLiteral("offers no encrypted connection, and this one requires it (sslmode %1)")
                                        .arg(sslmode.isEmpty() ? QString::fromLatin1(environment) : sslmode)))
            << reason.toStdString();
    }
    if (pgsslmodeSet) qputenv("PGSSLMODE", pgsslmode);
    else qunsetenv("PGSSLMODE");
}

// The owner's --create-only on a database an older version made says what it brought up to
// date; opened again, that nothing was changed.
TEST_F(ServerRoads, TheOwnersCreateOnlySaysWhatItBroughtUpToDate)
{
    db->pg->rows(QStringLiteral("DELETE FROM tbsServerFunctions"));
    const QStringList arguments = {QStringLiteral("--server"), db->pg->uri(), QStringLiteral("--create-only")};
    const Outcome upgrade = Program(arguments);
    EXPECT_EQ(upgrade.exit, 0) << upgrade.err.toStdString();
    EXPECT_TRUE(upgrade.out.contains(QLatin1String("was brought up to date to this version of Tallora: the server's functions")))
        << upgrade.out.toStdString();
    EXPECT_FALSE(upgrade.out.contains(QLatin1String("nothing"))) << upgrade.out.toStdString();
    const Outcome again = Program(arguments);
    EXPECT_EQ(again.exit, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(QLatin1String("brought up to date"))) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QLatin1String("nothing in it was changed"))) << again.out.toStdString();
}

// --grant-login of the owner itself, a superuser or one of the server's own roles (whose members
// the server chooses): refused with its own reason, status 1; the owner keeps every right of its
// tables and no group is made.
TEST_F(ServerRoads, TheOwnerASuperuserAndTheServersRolesAreNotMadeLogins)
{
    const QString superuser = db->pg->rows(QStringLiteral("SELECT rolname FROM pg_roles WHERE rolsuper ORDER BY 1 LIMIT 1")).at(0).at(0);
    struct Case {
        QString role, reason;
    };
    for (const Case& c : {Case{where.user, QStringLiteral("owns the database")}, Case{superuser, QStringLiteral("is a superuser")},
                          Case{QStringLiteral("pg_monitor"), QStringLiteral("predefined roles")},
                          Case{QStringLiteral("pg_read_all_data"), QStringLiteral("predefined roles")},
                          Case{QStringLiteral("pg_database_owner"), QStringLiteral("stands for the owner of each database")}}) {
        SCOPED_TRACE(c.role.toStdString());
        const Outcome run = Program({QStringLiteral("--server"), db->pg->uri(), QStringLiteral("--grant-login"), c.role});
        EXPECT_EQ(run.exit, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("The role %1 ").arg(c.role)) && run.err.contains(c.reason) &&
                    run.err.contains(QLatin1String("Nothing was changed.")))
            << run.err.toStdString();
    }
    EXPECT_EQ(db->pg
                  ->rows(QStringLiteral("SELECT count(*) FROM pg_class c, unnest(ARRAY['TRUNCATE', 'REFERENCES', 'TRIGGER']) p(name) "
                                        "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' "
                                        "AND NOT has_table_privilege(current_user, c.oid, p.name)"))
                  .at(0)
                  .at(0),
              QStringLiteral("0"));
    EXPECT_EQ(db->pg->rows(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = '%1'")
                               .arg(server::pg::LoginGroupName(where.database)))
                  .at(0)
                  .at(0),
              QStringLiteral("0"));
}

// The demo made on a server, where a site goes on to work: its users other than the administrator
// have no password that works (the administrator's first password lets in the administrator
// alone); on a file, made to try the program out, they share it.
TEST_F(ServerRoads, TheDemosOtherUsersHaveNoPasswordThatWorksOnAServer)
{
    const QString password = QStringLiteral("first-Admin-pw1");
    const QByteArray before = qgetenv("TALLORA_ADMIN_PASSWORD");
    qputenv("TALLORA_ADMIN_PASSWORD", password.toUtf8());
    PgTestDatabase empty(PgTestDatabase::Content::Empty);
    const Outcome made = Program({QStringLiteral("--server"), empty.uri(), QStringLiteral("--demo"), QStringLiteral("--create-only")});
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("demo.db"));
    const Outcome onFile = Program({QStringLiteral("--database"), file, QStringLiteral("--demo"), QStringLiteral("--create-only")});
    qputenv("TALLORA_ADMIN_PASSWORD", before);
    ASSERT_EQ(made.exit, 0) << made.err.toStdString();
    ASSERT_EQ(onFile.exit, 0) << onFile.err.toStdString();
    EXPECT_TRUE(made.out.contains(QLatin1String("users other than the administrator have no password that works"))) << made.out.toStdString();

    const auto users = empty.rows(QStringLiteral("SELECT EmployeeID, PasswordHash FROM tbPasswordMain ORDER BY EmployeeID"));
    QStringList lettedIn;
    for (const QStringList& u : users)
        if (server::VerifyPassword(password, u.at(1))) lettedIn << u.at(0);
    EXPECT_GE(users.size(), 3u);   // the administrator, the nursing timekeeper, the head of Security
    EXPECT_EQ(lettedIn, QStringList{QStringLiteral("ADMIN")});

    server::SqliteEngine local(file);
    const server::ResultSet fileUsers = local.query(QStringLiteral("SELECT EmployeeID, PasswordHash FROM tbPasswordMain"));
    EXPECT_EQ(fileUsers.rows.size(), users.size());
    for (const QVariantList& u : fileUsers.rows)
        EXPECT_TRUE(server::VerifyPassword(password, u.at(1).toString())) << u.at(0).toString().toStdString();
}

} // namespace
} // namespace tallora::test
