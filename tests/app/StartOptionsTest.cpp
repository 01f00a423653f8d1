// The command line: the administrator's password never has to stay on it; a database file or a
// database server.
#include "app/CommandLine.h"
#include "core/CommandTable.h"
#include "platform/db/DbError.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

StartOptions Read(const QStringList& args, const QString& input = {}, const QString& environment = {})
{
    QCommandLineParser parser;
    AddStartOptions(parser, "/home/u/tallora.db");
    EXPECT_TRUE(parser.parse(QStringList{"tallora"} + args)) << parser.errorText().toStdString();
    QString text = input;
    QTextStream in(&text);
    return ReadStartOptions(parser, in, environment);
}

} // namespace

TEST(StartOptions, ThePasswordComesFromStandardInputOrTheEnvironment)
{
    const StartOptions piped = Read({"--demo", "--admin-password-stdin"}, "from stdin\nsecond line\n", "from env");
    EXPECT_EQ(piped.adminPassword, "from stdin");
    EXPECT_FALSE(piped.createOnly);
    EXPECT_TRUE(piped.demo);

    const StartOptions env = Read({"--demo"}, {}, "from env");
    EXPECT_EQ(env.adminPassword, "from env");
    EXPECT_FALSE(env.createOnly);
    EXPECT_EQ(env.database, "/home/u/tallora.db");
}

TEST(StartOptions, APasswordOnTheCommandLineOnlyCreatesTheDatabase)
{
    const StartOptions o = Read({"--demo", "--admin-password", "on the line", "--database", "/tmp/t.db"}, {}, "from env");
    EXPECT_EQ(o.adminPassword, "on the line");
    EXPECT_TRUE(o.passwordOnCommandLine);
    EXPECT_TRUE(o.createOnly);   // the program ends once the database is made
    EXPECT_EQ(o.database, "/tmp/t.db");
}

// Options the program cannot do as asked are refused with the reason, before anything is made.
TEST(StartOptions, ACountThatIsNoNumberAndCreateOnlyWithoutADemoAreRefused)
{
    struct Case {
        QStringList args;
        QString error;   // "" when taken
    };
    const QString count = "--demo-employees takes a whole number from 1 to 100000, not ";
    const QString alone = "--create-only creates a database file only with --demo (the demo organisation); a new file without it "
                          "would hold no user to log in with. Nothing was created.";
    const QString password = "--admin-password gives the administrator's password of a new demo database and needs --demo. "
                             "Nothing was created.";
    const Case cases[] = {
        {{"--demo", "--demo-employees", "abc"}, count + "\"abc\"."},
        {{"--demo", "--demo-employees", "-5"}, count + "\"-5\"."},
        {{"--demo", "--demo-employees=0"}, count + "\"0\"."},
        {{"--demo", "--demo-employees", "12x"}, count + "\"12x\"."},
        {{"--demo", "--demo-employees", "100001"}, count + "\"100001\"."},
        {{"--demo", "--demo-employees", "2000"}, ""},
        {{"--create-only", "--database", "/tmp/new.db"}, alone},
        {{"--create-only"}, alone},
        {{"--demo", "--create-only"}, ""},
        {{"--create-only", "--server", "postgresql://tk@db/t"}, ""},
        {{"--admin-password", "P", "--database", "/tmp/new.db"}, password},
        {{"--admin-password", "P", "--server", "postgresql://tk@db/t"}, password},
        {{"--demo", "--admin-password", "P"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(Read(c.args).error, c.error);
    }
    EXPECT_EQ(Read({"--demo-employees", "2000"}).demoEmployees, 2000);
    EXPECT_EQ(Read({}).demoEmployees, 60);

    // the window system's own options are left to it, with their values
    EXPECT_EQ(WithoutToolkitOptions({"tallora", "-platform", "offscreen", "--style=fusion", "-reverse", "--demo", "--database",
                                     "-name.db"}),
              (QStringList{"tallora", "--demo", "--database", "-name.db"}));
}

TEST(StartOptions, ServerAddressesAreReadAsTheClientLibraryWritesThem)
{
    struct Case {
        const char* uri;
        ServerAddress expected;
    };
    const Case good[] = {
        {"postgresql://tk@db.example:6543/tallora", {"db.example", 6543, "tallora", "tk"}},
        {"postgres://db.example/tallora", {"db.example", 5432, "tallora", ""}},
        {"  postgresql://tk@db.example  ", {"db.example", 5432, "", "tk"}},
        {"postgresql://%2Frun%2Fpostgresql/tallora", {"/run/postgresql", 5432, "tallora", ""}},
        {"postgresql:///tallora?host=/tmp/pg-ci&user=ci%20user&port=5499", {"/tmp/pg-ci", 5499, "tallora", "ci user"}},
        {"postgresql://[::1]:5433/t", {"::1", 5433, "t", ""}},
        {"postgresql://h/old?dbname=new", {"h", 5432, "new", ""}},
        {"postgresql://tk@db/t?sslmode=require", {"db", 5432, "t", "tk", "require"}},
        {"postgresql://db/t?sslmode=verify-full&port=5433", {"db", 5433, "t", "", "verify-full"}},
        {"postgresql://db/t?sslmode=disable", {"db", 5432, "t", "", "disable"}},
        {"postgresql://db/t?sslmode=Verify-CA", {"db", 5432, "t", "", "verify-ca"}},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.uri);
        try {
            EXPECT_EQ(ParseServerUri(QString::fromUtf8(c.uri)), c.expected);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.Description().toStdString();
        }
    }

    const QString password = "Give the password at the login, in PGPASSWORD or in ~/.pgpass, not in the address.";
    struct Bad {
        const char* uri;
        QString message;   // the whole message, or a part of it
    };
    const Bad bad[] = {
        {"postgresql://tk:s3cret@db/tallora", password},
        {"postgresql://tk:@db/tallora", password},
        {"postgresql://db/tallora?password=s3cret", password},
        {"db.example:5432/tallora", "starts with postgresql:// or postgres://"},
        {"POSTGRESQL://db/t", "starts with postgresql:// or postgres://"},
        {"mysql://db/t", "starts with postgresql:// or postgres://"},
        {"/data/tallora.db", "starts with postgresql:// or postgres://"},
        {"postgresql://db:0/t", "\"0\" is not a number from 1 to 65535"},
        {"postgresql://db:70000/t", "\"70000\" is not a number from 1 to 65535"},
        {"postgresql://db:54x/t", "\"54x\" is not a number from 1 to 65535"},
        {"postgresql://db/t?port=+5", "\"+5\" is not a number from 1 to 65535"},
        {"postgresql://a,b/t", "several servers"},
        {"postgresql://[::1/t", "no closing"},
        {"postgresql://db/t?sslmode=required", "sslmode \"required\" is not one of disable, allow, prefer, require, verify-ca, verify-full"},
        {"postgresql://db/t?sslcert=x.crt", "\"sslcert\" is not one Tallora takes"},
        {"postgresql://db/t?user", "\"user\" has no value"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.uri);
        try {
            ParseServerUri(QString::fromUtf8(c.uri));
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(c.message)) << e.Description().toStdString();
            EXPECT_FALSE(e.Description().contains("s3cret")) << e.Description().toStdString();
        }
    }
}

TEST(StartOptions, AServerOrADatabaseFileNotBoth)
{
    const StartOptions server = Read({"--server", "postgresql://tk@db.example/tallora"});
    EXPECT_EQ(server.error, "");
    ASSERT_TRUE(server.server);
    EXPECT_EQ(server.server->host, "db.example");

    const StartOptions both = Read({"--database", "/tmp/t.db", "--server", "postgresql://db/t"});
    EXPECT_EQ(both.error, "Give either --database or --server, not both.");
    EXPECT_FALSE(both.server);

    const StartOptions bad = Read({"--server", "postgresql://tk:pw@db/t"});
    EXPECT_EQ(bad.error, "Give the password at the login, in PGPASSWORD or in ~/.pgpass, not in the address.");
    EXPECT_FALSE(Read({}).server);
}

namespace {

struct StartRun {
    int exitCode = -1;
    QString out, err;
};

// The program run in a home folder of its own, without a display unless `display` names a
// platform: what it prints and the code it ends with.
StartRun RunTallora(const QTemporaryDir& home, const QStringList& args, const char* platform = "offscreen")
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("QT_QPA_PLATFORM", platform);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("TALLORA_ADMIN_PASSWORD");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    program.start(TALLORA_PROGRAM, args);
    program.write("demo-password\n");   // (--admin-password-stdin)
    program.closeWriteChannel();
    StartRun run;
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace

// --create-only alone made nothing and said nothing, with status 0: it is refused with the reason.
TEST(StartOptions, TheProgramRefusesCreateOnlyWithoutADemo)
{
    QTemporaryDir home;
    const StartRun run = RunTallora(home, {"--create-only", "--database", home.filePath("new.db")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("--create-only creates a database file only with --demo")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("new.db")));

    // the demo's password without the demo made nothing and ended with status 0 as well
    const StartRun password = RunTallora(home, {"--admin-password", "P", "--database", home.filePath("new.db")});
    EXPECT_EQ(password.exitCode, 2);
    EXPECT_TRUE(password.err.contains("--admin-password gives the administrator's password")) << password.err.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("new.db")));
}

// Without a display a wrong option is told (status 2), not ended by the window system (134).
TEST(StartOptions, TheProgramJudgesItsOptionsWithoutADisplay)
{
    QTemporaryDir home;
    const struct {
        QStringList args;
        QString error;
    } cases[] = {
        {{"--no-such-option"}, "Unknown option 'no-such-option'."},
        {{"-platform", "xcb", "--no-such-option"}, "Unknown option 'no-such-option'."},
        {{"--demo", "--demo-employees", "abc"}, "--demo-employees takes a whole number from 1 to 100000, not \"abc\"."},
        {{"--demo", "--demo-employees", "-5"}, "--demo-employees takes a whole number from 1 to 100000, not \"-5\"."},
        {{"--open", "keyHoliday"}, "--open takes one of the keys no menu entry offers (" +
                                       CommandTable::KeysNoMenuOffers().join(", ") + "), not \"keyHoliday\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const StartRun run = RunTallora(home, c.args, "xcb");   // (no display to reach)
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.trimmed().split('\n').last(), c.error);
    }
    EXPECT_TRUE(QDir(home.filePath("data")).entryList({"*.db"}, QDir::Files).isEmpty());
}

// The demo's sample punch file goes beside the database under a name of its own, readable by its
// owner only, and the program says where; a clock's attlog.dat there, or an earlier sample, stays
// byte for byte.
TEST(StartOptions, TheDemosSamplePunchFileIsNewOwnerOnlyAndNamed)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath("site");
    const QString clockFile = home.filePath("site/attlog.dat");
    const QByteArray clockExport = "        7\t2026-12-01 07:58:00\t1\t0\t1\t0\r\n";
    {
        QFile f(clockFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(clockExport);
    }
    const QString sample = home.filePath("site/tallora-demo-attlog.dat");
    const QStringList args = {"--demo", "--create-only", "--demo-employees", "1", "--admin-password-stdin", "--database"};
    StartRun run = RunTallora(home, args + QStringList{home.filePath("site/one.db")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Sample punch file for Import DTR (the clocks' punches of the period's last days): " + sample))
        << run.out.toStdString();
    QFile written(sample);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray punches = written.readAll();
    EXPECT_FALSE(punches.isEmpty());
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                        QFileDevice::WriteOther),
              QFileDevice::Permissions());
    QFile clock(clockFile);
    ASSERT_TRUE(clock.open(QIODevice::ReadOnly));
    EXPECT_EQ(clock.readAll(), clockExport);

    // a second demo in the same folder leaves the first one's sample as it is, and says so
    run = RunTallora(home, args + QStringList{home.filePath("site/two.db")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("The sample punch file " + sample + " was not written: a file of that name is already there."))
        << run.out.toStdString();
    written.seek(0);
    EXPECT_EQ(written.readAll(), punches);
}

// The program itself: what it prints and the code it ends with, without a display and in a home
// folder of its own.
TEST(StartOptions, TheProgramRefusesBothAndTriesTheServerWhenCreating)
{
    QTemporaryDir home;
    struct Case {
        QStringList args;
        int exitCode;
        QString error;
    };
    const Case cases[] = {
        {{"--database", home.filePath("t.db"), "--server", "postgresql://db/t"}, 2,
         "Give either --database or --server, not both."},
        {{"--server", "postgresql://tk:pw@db/t"}, 2, "not in the address."},
        // (no server listens on port 1)
        {{"--demo", "--create-only", "--server", "postgresql://tk@127.0.0.1:1/tallora"}, 1,
#if defined(TALLORA_HAVE_LIBPQ)
         "The server 127.0.0.1 refused the connection on port 1"},
#else
         "This Tallora was built without the database server's client library."},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(TALLORA_PROGRAM, c.args);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode);
        EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains(c.error));
    }
    EXPECT_FALSE(QFile::exists(home.filePath("t.db")));
}

// A launcher of the suite opens the keys no menu entry offers (--open, repeatable, in order):
// those of the command table, each named by --help; any other key, or one with an option that
// does not log in, is refused before anything is done.
TEST(StartOptions, TheLauncherOpensTheKeysNoMenuOffers)
{
    const QStringList keys = CommandTable::KeysNoMenuOffers();
    ASSERT_EQ(keys.size(), 21);
    for (const CommandInfo& c : CommandTable::Rows()) {
        SCOPED_TRACE(c.key.toStdString());
        const StartOptions o = Read({"--open", c.key});
        EXPECT_EQ(o.error.isEmpty(), !c.offered) << o.error.toStdString();
        EXPECT_EQ(o.open, c.offered ? QStringList() : QStringList{c.key});
    }
    EXPECT_EQ(Read({"--open", "keyWithoutTardy", "--open=keyPassSlip"}).open, (QStringList{"keyWithoutTardy", "keyPassSlip"}));
    for (const QStringList& args : {QStringList{"--open", "keyNothing"}, QStringList{"--open", "keypassslip"},
                                    QStringList{"--open", ""}, QStringList{"--open", "keyPassSlip", "--open", "keyFile"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const StartOptions o = Read(args);
        EXPECT_EQ(o.error, "--open takes one of the keys no menu entry offers (" + keys.join(", ") + "), not \"" + args.last() +
                               "\".");
    }
    EXPECT_TRUE(Read({"--demo", "--create-only", "--open", "keyPassSlip"}).error.startsWith("--open opens a command after the login"));
    EXPECT_TRUE(Read({"--setting", "ClientType=1", "--open", "keyPassSlip"}).error.startsWith("--open opens a command after"));

    QTemporaryDir home;
    const StartRun help = RunTallora(home, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const QString text = help.out.simplified();
    EXPECT_TRUE(text.contains("--open <key>"));
    for (const QString& key : keys) EXPECT_TRUE(text.contains(key)) << key.toStdString();
    // the help makes no folder for the default database
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString();
}
