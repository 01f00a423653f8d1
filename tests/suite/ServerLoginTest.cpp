// The login to a database server: the server's own login opens the connection, the program's
// user id and password are checked on it; what is remembered for the next login, and what never.
#include "platform/db/DbError.h"
#include "server/PasswordHash.h"
#include "suite/LoginMemory.h"
#include "suite/ScriptedLogin.h"
#include "suite/clsCurrentUser.h"
#include "suite/frmLogin.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

using Norvik_User::clsCurrentUser;
using Norvik_User::LoginSource;
using Norvik_User::ScriptedLogin;

const QString kServerPassword = QStringLiteral("Srv-pw-9f3k");

// A connection to the fixture's database that says which server and login it went in with, as a
// connection to a real server does.
class StandInServer : public RecordingConnection {
public:
    StandInServer(std::unique_ptr<Connection> inner, QString host, QString user)
        : RecordingConnection(*inner), m_owned(std::move(inner)), m_host(std::move(host)), m_user(std::move(user))
    {
    }
    QString ServerHost() const override { return m_host; }
    QString ServerUser() const override { return m_user; }

private:
    std::unique_ptr<Connection> m_owned;
    QString m_host, m_user;
};

// Sets an environment variable for one test (unset: a null value) and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : m_name(name), m_was(qgetenv(name)), m_set(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (m_set) qputenv(m_name, m_was);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_was;
    bool m_set;
};

class ServerLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings of this test only, never the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QCoreApplication::setOrganizationName(QStringLiteral("TalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("ServerLogin"));
        db.server->engine().execute(
            "INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) VALUES "
            "('ADMIN', 'System Administrator', '00', ?, '1')",
            {server::HashPassword("it's-me")});
    }
    void TearDown() override
    {
        Norvik_User::ProposeServer(std::nullopt);
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QString());
    }
    // A server connector that reaches the fixture's database and notes what it was given.
    clsCurrentUser::ServerConnector StandIn(const QString& host, const QString& user)
    {
        return [this, host, user](const ServerAddress& address, const QString& password) -> std::unique_ptr<Connection> {
            addresses << address;
            passwords << password;
            if (host.isNull()) return ConnectEmbedded(db.server);
            return std::make_unique<StandInServer>(ConnectEmbedded(db.server), host, user);
        };
    }

    QTemporaryDir settingsDir;
    TestDatabase db;
    QList<ServerAddress> addresses;
    QStringList passwords;
};

TEST_F(ServerLoginTest, TheServerLoginOpensTheConnectionAndTheProgramsLoginIsCheckedOnIt)
{
    const ServerAddress address{"db1.example", 6543, "tallora", "tk"};
    const ScopedEnv env("PGPASSWORD", "from-the-environment");
    clsCurrentUser user;
    user.setServerConnector(StandIn("db1.example.org", "tk_role"));
    ScriptedLogin login;
    // A wrong program password is an attempt like any; the second attempt leaves the server
    // password empty, so the environment's is used.
    login.EnterServer(address, kServerPassword, "ADMIN", "wrong").EnterServer(address, "", "ADMIN", "it's-me");
    user.ShowMain();
    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(login.Errors, (QStringList{"", clsCurrentUser::InvalidLoginText()}));
    EXPECT_EQ(passwords, (QStringList{kServerPassword, "from-the-environment"}));
    EXPECT_EQ(addresses.last(), address);
    // The second form proposed the server again, with no password of either kind.
    ASSERT_EQ(login.Shown.size(), 2);
    EXPECT_EQ(login.Shown[1].source, LoginSource::Server);
    EXPECT_EQ(login.Shown[1].server, address);
    EXPECT_EQ(login.Shown[1].serverPassword, "");
    EXPECT_EQ(login.Shown[1].password, "");

    // The connection's server and login, not the program's user id.
    EXPECT_EQ(user.ServerName(), "db1.example.org");
    EXPECT_EQ(user.UserID(), "tk_role");
    EXPECT_EQ(user.ServerPassword(), "");
    EXPECT_EQ(user.SQLConnection().DefaultDatabase(), db.databaseName());
    EXPECT_EQ(user.EmployeeCode(), "ADMIN");
    EXPECT_EQ(user.PasswordDeptCode(), "00");
}

// A server that cannot be reached is no failed login: the attempt is not counted.
TEST_F(ServerLoginTest, AFailedServerOpenTellsItsReasonAndCountsNoAttempt)
{
    const ScopedEnv env("PGPASSWORD", QString());
    const ServerAddress address{"db1.invalid", 5432, "tallora", "tk"};
    clsCurrentUser user;   // the program's own server connector
    ScriptedLogin login;
    login.EnterServer({"", 5432, "tallora", "tk"}, kServerPassword, "ADMIN", "it's-me")
        .EnterServer(address, kServerPassword, "ADMIN", "it's-me")
        .EnterServer(address, "", "ADMIN", "it's-me")
        .Cancel();
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(login.Pending(), 0);
    EXPECT_EQ(login.Attempts, (QList<int>{1, 1, 1, 1}));
#if defined(TALLORA_HAVE_LIBPQ)
    const QString reason = QStringLiteral("The server cannot be connected to: No server is known by the name db1.invalid.");
#else
    const QString reason = QStringLiteral("The server cannot be connected to: This Tallora was built without the "
                                          "database server's client library.");
#endif
    EXPECT_EQ(login.Errors, (QStringList{"", "Please give the server's host and database.", reason, reason}));
    EXPECT_THROW(user.SQLConnection().Execute("Select 1"), DbError);
    EXPECT_EQ(user.ServerName(), "");
    for (const QString& error : login.Errors) EXPECT_FALSE(error.contains(kServerPassword));
    // Nothing is remembered of a server that was never reached.
    EXPECT_FALSE(Norvik_User::RememberedServer());
}

TEST_F(ServerLoginTest, TheLastServerIsRememberedButNeverAPassword)
{
    const ServerAddress address{"/run/postgresql", 5433, "tallora_site", "timekeeper"};
    {
        clsCurrentUser user;
        user.setServerConnector(StandIn(QString(), QString()));   // a connection that names no server
        ScriptedLogin login;
        login.EnterServer(address, kServerPassword, "ADMIN", "it's-me");
        user.ShowMain();
        ASSERT_TRUE(user.Connected());
        EXPECT_EQ(user.ServerName(), "/run/postgresql");   // then the address's host and login
        EXPECT_EQ(user.UserID(), "timekeeper");
    }
    const QString file = QSettings().fileName();
    ASSERT_TRUE(file.startsWith(settingsDir.path())) << file.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("tallora_site")) << text.toStdString();
    EXPECT_TRUE(text.contains("5433"));
    EXPECT_FALSE(text.contains(kServerPassword.toUtf8())) << text.toStdString();
    EXPECT_FALSE(text.contains("it's-me")) << text.toStdString();

    // The next login proposes it; a database file stays the first choice.
    clsCurrentUser next;
    EXPECT_EQ(next.Source(), LoginSource::File);
    ScriptedLogin login;
    login.Cancel();
    next.ShowMain();
    ASSERT_EQ(login.Shown.size(), 1);
    EXPECT_EQ(login.Shown[0].source, LoginSource::File);
    EXPECT_EQ(login.Shown[0].server, address);

    // A server given to the program is proposed first, in place of the remembered one.
    const ServerAddress given{"db9.example", 5432, "other", "tk"};
    Norvik_User::ProposeServer(given);
    clsCurrentUser proposed;
    EXPECT_EQ(proposed.Source(), LoginSource::Server);
    EXPECT_EQ(proposed.Server(), given);
    Norvik_User::ProposeServer(std::nullopt);
    EXPECT_EQ(clsCurrentUser().Server(), address);
}

// The encryption remembered in the settings file is read in any case; one the client library does
// not know is shown as written and refused by name at the login, never taken for the default
// (which lets a plain connection through).
TEST_F(ServerLoginTest, TheRememberedEncryptionIsReadInAnyCaseAndAnUnknownOneIsRefusedByName)
{
    const ScopedEnv env("PGSSLMODE", QString());
    struct Case {
        QString written, read;
    };
    for (const Case& c : {Case{" Require", "require"}, Case{"VERIFY-FULL", "verify-full"}, Case{"Requir", "Requir"}}) {
        SCOPED_TRACE(c.written.toStdString());
        {
            QSettings settings;
            settings.setValue("Login/ServerHost", "db1.invalid");
            settings.setValue("Login/ServerDatabase", "tallora");
            settings.setValue("Login/ServerSslMode", c.written);
        }
        const std::optional<ServerAddress> remembered = Norvik_User::RememberedServer();
        ASSERT_TRUE(remembered);
        EXPECT_EQ(remembered->sslmode, c.read);
        Norvik_User::frmLogin dialog;
        Norvik_User::LoginInput shown;
        shown.source = LoginSource::Server;
        shown.server = *remembered;
        dialog.Fill(shown, QString(), 1, 3);
        EXPECT_EQ(dialog.Entered().server.sslmode, c.read);

        addresses.clear();
        clsCurrentUser user;   // the program's own server connector
        if (c.read != c.written) user.setServerConnector(StandIn(QString(), QString()));
        ScriptedLogin login;
        login.EnterServer(*remembered, kServerPassword, "ADMIN", "it's-me").Cancel();
        user.ShowMain();
        if (c.read != c.written) {
            ASSERT_EQ(addresses.size(), 1);
            EXPECT_EQ(addresses[0].sslmode, c.read);
        } else {
            ASSERT_EQ(login.Errors.size(), 2);
            EXPECT_TRUE(login.Errors[1].contains("\"Requir\" is not one of disable, allow, prefer, require, verify-ca, verify-full"))
                << login.Errors[1].toStdString();
        }
    }
}

// The widgets the Tab key reaches from `from`, in order, until `to`.
QStringList TabChain(QWidget* dialog, QWidget* from, QWidget* to)
{
    QStringList names;
    QWidget* w = from;
    for (int i = 0; i < 40 && w != to; ++i) {
        w = w->nextInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(dialog) && w->isEnabled()) names << w->objectName();
    }
    return names;
}

TEST(LoginDialog, AFileOrAServerEachShowsItsOwnRowsAndIsHandedBack)
{
    Norvik_User::frmLogin dialog;
    Norvik_User::LoginInput file;
    file.database = "/data/tallora.db";
    file.userId = "ADMIN";
    dialog.Fill(file, "Invalid user id or password.", 2, 3);
    EXPECT_TRUE(dialog.optDatabaseFile->isChecked());
    EXPECT_TRUE(dialog.txtDatabase->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.txtHost->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.txtServerPassword->isVisibleTo(&dialog));
    dialog.txtPassword->setText("x");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(dialog.Entered().source, LoginSource::File);
    EXPECT_EQ(TabChain(&dialog, dialog.txtDatabase, dialog.cmdCancel),
              (QStringList{"cmdBrowse", "txtUserID", "txtPassword", "cmdOK", "cmdCancel"}));
    const int fileHeight = dialog.height();
    SaveScreenshot(&dialog, "login-file.png");

    // Choosing the server: its rows, the dialog grown to hold them, the file's row gone.
    Norvik_User::LoginInput server;
    server.source = LoginSource::Server;
    server.server = {"db.example", 6543, "tallora", "tk", "require"};
    server.serverPassword = "never shown";
    server.userId = "ADMIN";
    server.password = "";
    dialog.Fill(server, "Invalid user id or password.", 2, 3);
    EXPECT_TRUE(dialog.optServer->isChecked());
    EXPECT_FALSE(dialog.txtDatabase->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.txtHost->isVisibleTo(&dialog));
    EXPECT_GT(dialog.height(), fileHeight);
    EXPECT_EQ(dialog.txtPort->text(), "6543");
    EXPECT_EQ(dialog.txtServerDatabase->text(), "tallora");
    EXPECT_EQ(dialog.txtServerUser->text(), "tk");
    EXPECT_EQ(dialog.cboSslMode->currentText(), "require");
    EXPECT_TRUE(dialog.cboSslMode->isVisibleTo(&dialog));
    for (QLineEdit* secret : {dialog.txtServerPassword, dialog.txtPassword}) {
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
        EXPECT_EQ(secret->text(), "");
    }
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.txtPassword->setText("x");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.txtServerDatabase->clear();
    EXPECT_FALSE(dialog.cmdOK->isEnabled());   // a server needs its database
    dialog.txtServerDatabase->setText(" tallora ");
    dialog.txtServerPassword->setText("s");
    dialog.cboSslMode->setCurrentIndex(dialog.cboSslMode->findText("verify-full"));
    const Norvik_User::LoginInput entered = dialog.Entered();
    EXPECT_EQ(entered.source, LoginSource::Server);
    EXPECT_EQ(entered.server, (ServerAddress{"db.example", 6543, "tallora", "tk", "verify-full"}));
    EXPECT_EQ(entered.serverPassword, "s");
    EXPECT_EQ(entered.password, "x");
    EXPECT_EQ(TabChain(&dialog, dialog.optServer, dialog.cmdCancel),
              (QStringList{"txtHost", "txtPort", "txtServerDatabase", "txtServerUser", "txtServerPassword", "cboSslMode",
                           "txtUserID", "txtPassword", "cmdOK", "cmdCancel"}));
    SaveScreenshot(&dialog, "login-server.png");

    // Back to the file: the server's password is not handed back with it.
    dialog.optDatabaseFile->setChecked(true);
    EXPECT_TRUE(dialog.txtDatabase->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.height(), fileHeight);
    EXPECT_EQ(dialog.Entered().serverPassword, "");
}

// A connection made again asks only for the server's password: the server is shown and fixed,
// the reason above, the rest of the login hidden; OK needs nothing typed (an empty password is
// looked for in PGPASSWORD and ~/.pgpass again).
TEST(LoginDialog, AskingAgainForTheServersPasswordShowsOnlyThat)
{
    Norvik_User::frmLogin dialog;
    dialog.FillServerPassword({"db.example", 6543, "tallora", "tk"}, "The server db.example refused the user name or password.");
    dialog.show();
    EXPECT_TRUE(dialog.txtServerPassword->isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.txtServerPassword);
    for (QLineEdit* fixed : {dialog.txtHost, dialog.txtPort, dialog.txtServerDatabase, dialog.txtServerUser}) {
        EXPECT_TRUE(fixed->isVisible()) << fixed->objectName().toStdString();
        EXPECT_TRUE(fixed->isReadOnly()) << fixed->objectName().toStdString();
    }
    EXPECT_EQ(dialog.txtHost->text(), "db.example");
    for (QWidget* hidden : std::initializer_list<QWidget*>{dialog.optServer, dialog.optDatabaseFile, dialog.txtDatabase,
                                                           dialog.txtUserID, dialog.txtPassword})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(dialog.lblMessage->text(), "The server db.example refused the user name or password.");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    SaveScreenshot(&dialog, "login-server-password.png");
}

} // namespace
} // namespace tallora::test
