/*
 * Tests clsCurrentUser's login loop, which ShowMain runs against a ScriptedLogin that feeds the
 * typed entries and records each form's error, attempt number, location and password. The fixture
 * adds an active ADMIN and an inactive OLD with the same hashed password. It also swaps in a
 * connector that notes each location and always opens the fixture's database. The tests cover a
 * successful login, three counted failures, database files that are refused without using up an
 * attempt, a damaged user table, the dialog's checks, and a foreign SQLite file that must stay
 * unchanged.
 */
#include "platform/db/DbError.h"
#include "server/PasswordHash.h"
#include "suite/ScriptedLogin.h"
#include "suite/clsCurrentUser.h"
#include "suite/frmLogin.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

// Another program's SQLite database.
struct ForeignDatabase {
    // Makes a SQLite file with an unrelated songs table; every call's result is ignored.
    explicit ForeignDatabase(const QString& path)
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE songs (id INTEGER PRIMARY KEY, title TEXT); INSERT INTO songs (title) VALUES ('one')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

using Norvik_User::clsCurrentUser;
using Norvik_User::ScriptedLogin;

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.server->engine().execute(
            "INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) VALUES "
            "('ADMIN', 'System Administrator', '00', ?, '1'), ('OLD', 'Former User', '07', ?, '0')",
            {server::HashPassword("it's-me"), server::HashPassword("it's-me")});
        user.setDatabaseLocation(":memory:");
        // The location is only recorded; every connection goes to the fixture's embedded server.
        user.setConnector([this](const QString& location) {
            locations << location;
            return ConnectEmbedded(db.server);
        });
    }
    TestDatabase db;
    clsCurrentUser user;
    ScriptedLogin login;
    QStringList locations;
};

TEST_F(LoginTest, ASuccessfulLoginOpensTheConnectionAndHandsBackTheGroup)
{
    // The connection exists before any login but is closed until a login succeeds.
    EXPECT_THROW(user.SQLConnection().Execute("Select 1"), DbError);   // closed before the login
    user.SQLConnection().CommandTimeout = 5000;
    // The group set here is overwritten by ADMIN's AccessGroup, while the timeout set above
    // survives the login.
    user.setPasswordDeptCode("07");
    // The spaces around the user id are trimmed, so EmployeeCode is plain ADMIN.
    login.Enter(" ADMIN ", "it's-me");
    user.ShowMain();
    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(user.PasswordDeptCode(), "00");
    EXPECT_EQ(user.EmployeeCode(), "ADMIN");
    EXPECT_EQ(user.EmployeeName(), "System Administrator");
    EXPECT_EQ(user.UserID(), "ADMIN");
    EXPECT_EQ(user.ServerName(), ":memory:");
    EXPECT_EQ(user.ServerPassword(), "");
    EXPECT_EQ(user.SQLConnection().DefaultDatabase(), db.databaseName());
    EXPECT_EQ(user.SQLConnection().CommandTimeout, 5000);
    EXPECT_FALSE(user.SQLConnection().OpenRecordset("Select Code From tbcDepartment", adOpenForwardOnly, adLockReadOnly)->AtEnd());
    EXPECT_EQ(login.Databases, QStringList{":memory:"});
}

TEST_F(LoginTest, ThreeFailedAttemptsEndTheLogin)
{
    // A wrong password, an inactive user with the right password, and an empty password; none of
    // them logs in.
    login.Enter("ADMIN", "wrong").Enter("OLD", "it's-me").Enter("ADMIN", "", QString("/no/such/place.db"));
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(login.Errors, (QStringList{"", "Invalid user id or password.", "Invalid user id or password."}));
    EXPECT_EQ(login.Databases.last(), ":memory:");
    EXPECT_THROW(user.SQLConnection().Execute("Select 1"), DbError);
    EXPECT_EQ(user.EmployeeCode(), "");

    // A location that does not exist is refused without being created.
    clsCurrentUser other;
    // A connector that throws proves a missing location is refused before any connection is tried.
    other.setConnector([](const QString&) -> std::unique_ptr<Connection> { throw DbError("must not open"); });
    ScriptedLogin again;
    again.Enter("ADMIN", "it's-me", QString("/no/such/place.db")).Cancel();
    other.ShowMain();
    EXPECT_FALSE(other.Connected());
    EXPECT_EQ(again.Errors.last(), "The database /no/such/place.db does not exist.");
}

// A database that is refused (not there, not Tallora's) is no failed attempt: the count stays and
// the password typed is offered again; only a wrong user id or password counts.
TEST_F(LoginTest, ARefusedDatabaseIsNoFailedAttemptAndKeepsThePassword)
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath("their.sqlite");
    ForeignDatabase file(foreign);
    {
    clsCurrentUser other;   // the program's own connector
    ScriptedLogin again;
    again.Enter("ADMIN", "typed", dir.filePath("missing.db"))
        .Enter("ADMIN", "typed", foreign)
        .Enter("ADMIN", "wrong", foreign)
        .Enter("ADMIN", "wrong again", dir.filePath("missing.db"))
        .Cancel();
    other.ShowMain();
    EXPECT_FALSE(other.Connected());
    ASSERT_EQ(again.Shown.size(), 5);
    // The attempt number stays at 1 on all five forms: a missing or foreign file is checked before
    // the password, so even the wrong passwords here are not counted.
    EXPECT_EQ(again.Attempts, (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(again.Shown[1].password, "typed");   // after the missing file
    EXPECT_EQ(again.Shown[2].password, "typed");   // after another program's file
    EXPECT_EQ(again.Shown[4].password, "wrong again");
    EXPECT_TRUE(again.Errors[1].startsWith("The database ")) << again.Errors[1].toStdString();
    }

    // three wrong passwords still end the login
    const QString here(":memory:");
    login.Enter("ADMIN", "wrong", QString("/no/such/place.db")).Enter("ADMIN", "wrong", here).Enter("ADMIN", "wrong", here)
        .Enter("ADMIN", "wrong", here);
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    // The refused path leaves the count at 1, and each wrong password against the real database
    // raises it.
    EXPECT_EQ(login.Attempts, (QList<int>{1, 1, 2, 3}));
    // After a counted failure the password box is offered empty.
    EXPECT_EQ(login.Shown[2].password, "");
    EXPECT_EQ(login.Pending(), 0);
}

TEST_F(LoginTest, TheDialogMasksThePasswordAndNeedsEveryValue)
{
    Norvik_User::frmLogin dialog;
    dialog.Fill({"/data/tallora.db", "ADMIN", ""}, "Invalid user id or password.", 2, 3);
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.txtPassword->text(), "");
    // OK stays disabled while the password is empty.
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.txtPassword->setText("x");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_EQ(dialog.Entered().userId, "ADMIN");
    EXPECT_EQ(dialog.Entered().password, "x");
}

TEST_F(LoginTest, ADamagedLoginTableIsToldOnTheLoginForm)
{
    // The table keeps its name but loses the columns the login reads.
    db.server->engine().exec("DROP TABLE tbPasswordMain; CREATE TABLE tbPasswordMain (Garbage TEXT)");
    login.Enter("ADMIN", "it's-me").Cancel();
    // The read error is shown on the next form instead of being thrown out of ShowMain.
    EXPECT_NO_THROW(user.ShowMain());
    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(login.Errors.size(), 2);
    EXPECT_TRUE(login.Errors[1].startsWith("The users of this database cannot be read: ")) << login.Errors[1].toStdString();
    EXPECT_EQ(user.PasswordDeptCode(), "");
}

TEST(LoginOnAnotherFile, AFailedLoginLeavesAnotherProgramsDatabaseByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("their.sqlite");
    {
        // The scope ends the object as soon as the file has been written.
        ForeignDatabase file(path);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are saved so they can be compared after the failed login.
    const QByteArray before = f.readAll();
    f.close();

    clsCurrentUser user;   // the program's own connector
    ScriptedLogin login;
    login.Enter("ADMIN", "guess", path).Cancel();
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(login.Errors.size(), 2);
    EXPECT_TRUE(login.Errors[1].contains("is not a Tallora database")) << login.Errors[1].toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // SQLite creates these side files next to any database it writes, so their absence shows the
    // file was never written.
    for (const char* side : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(QFile::exists(path + side)) << side;
}

} // namespace
} // namespace tallora::test
