// --setting: one of the site's settings changed from the command line, on a file or a server.
#include "app/SiteSetting.h"
#include "server/Engine.h"
#include "server/SqliteEngine.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

using Rows = std::vector<QStringList>;

TEST(SiteSetting, ChangesOrAddsAKnownPropertyOnlyAndRefusesAnUnknownOne)
{
    test::TestDatabase db(test::Organisation::Small);
    const QString all = QStringLiteral("SELECT Property, Value FROM tbcPayrollSetup ORDER BY Property");
    // These are all of the setting rows before any change, sorted by Property, so the row order is
    // fixed for the comparisons below.
    const Rows before = db.rows(all);
    bool ok = false;

    // the name as the site types it, whatever its case
    EXPECT_EQ(ChangeSetting(db.server->engine(), {"clienttype", "2"}, {"LockPostedSchedule"}, &ok), "ClientType: 2 (was 1)");
    EXPECT_TRUE(ok);
    // The expectation copies every row and changes only ClientType's value, so the comparison also
    // proves that no other row was touched.
    Rows expected = before;
    for (QStringList& row : expected)
        if (row.value(0) == "ClientType") row[1] = "2";
    EXPECT_EQ(db.rows(all), expected);

    // Setting the value it already holds still sets ok, and the message says that nothing changed.
    EXPECT_EQ(ChangeSetting(db.server->engine(), {"ClientType", "2"}, {"LockPostedSchedule"}, &ok), "ClientType is 2 already: nothing changed.");
    EXPECT_TRUE(ok);

    // The misspelled name is refused with ok false, and LockPostedSchedule is among the names
    // offered though it has no row yet, so the names in the third argument count as settings.
    const QString refused = ChangeSetting(db.server->engine(), {"LockPostedSchedul", "1"}, {"LockPostedSchedule"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(refused, "There is no setting LockPostedSchedul. The settings are: ClientType, LockPostedSchedule, WithUserLogs.");
    EXPECT_EQ(db.rows(all), expected);

    // a setting the program reads that has no row yet gets one
    EXPECT_EQ(ChangeSetting(db.server->engine(), {"lockpostedschedule", "1"}, {"LockPostedSchedule"}, &ok),
              "LockPostedSchedule: 1 (was not set)");
    EXPECT_TRUE(ok);
    // Index 1 follows from the ORDER BY: LockPostedSchedule sorts right after ClientType, which
    // holds index 0.
    expected.insert(expected.begin() + 1, QStringList{"LockPostedSchedule", "1"});
    EXPECT_EQ(db.rows(all), expected);
    // KnownSettings is a list of its own: it holds ViewRegisterFingerPrint but not
    // TimeFormatOnTimekeeping.
    EXPECT_TRUE(KnownSettings().contains("ViewRegisterFingerPrint"));
    EXPECT_FALSE(KnownSettings().contains("TimeFormatOnTimekeeping"));
}

// A value the program cannot read its setting by is refused with the values it takes, and
// nothing is written: a switch is 1 or 0, ClientType 1, 2 or 7, NightPremiumStart 0 or a time.
TEST(SiteSetting, RefusesAValueTheProgramCannotRead)
{
    test::TestDatabase db(test::Organisation::Small);
    const QString all = QStringLiteral("SELECT Property, Value FROM tbcPayrollSetup ORDER BY Property");
    const Rows before = db.rows(all);
    const QStringList known = KnownSettings();
    struct Case {
        const char* name;
        const char* value;
        const char* refusal;   // empty: taken
    };
    // Values are not trimmed: "2 " and " 1" are refused although 2 and 1 are taken.
    const Case cases[] = {
        {"ClientType", "yes", "ClientType takes 1, 2 or 7, not \"yes\". Nothing was changed."},
        {"ClientType", "", "ClientType takes 1, 2 or 7, not \"\". Nothing was changed."},
        {"ClientType", "2 ", "ClientType takes 1, 2 or 7, not \"2 \". Nothing was changed."},
        {"WithUserLogs", "on", "WithUserLogs is a switch: it takes 1 (on) or 0 (off), not \"on\". Nothing was changed."},
        {"LockPostedSchedule", " 1", "LockPostedSchedule is a switch: it takes 1 (on) or 0 (off), not \" 1\". Nothing was changed."},
        {"NightPremiumStart", "25:00",
         "NightPremiumStart takes 0 (for 22:00) or a time of day as HH:mm, for example 21:00, not \"25:00\". Nothing was changed."},
        {"TimekeepingAccessGroupCode", "7",
         "TimekeepingAccessGroupCode takes an access-group code of two digits, for example 07, not \"7\". Nothing was changed."},
        {"AllModulesAccessGroupCode", "0A",
         "AllModulesAccessGroupCode takes an access-group code of two digits, for example 00, not \"0A\". Nothing was changed."},
        {"ClientType", "7", ""},
        {"NightPremiumStart", "21:30", ""},
        {"TimekeepingAccessGroupCode", "08", ""},
        {"AllModulesAccessGroupCode", "00", ""},
    };
    for (const Case& c : cases) {
        // The refusals run first, so the comparison with before shows that none of them wrote
        // anything before any taken value changes the table.
        if (!*c.refusal) continue;
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // ok starts true so that the EXPECT_FALSE proves ChangeSetting cleared it, and the second
        // loop starts it false for the same reason.
        bool ok = true;
        EXPECT_EQ(ChangeSetting(db.server->engine(), {c.name, c.value}, known, &ok), c.refusal);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(db.rows(all), before);
    for (const Case& c : cases) {
        if (*c.refusal) continue;
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        bool ok = false;
        ChangeSetting(db.server->engine(), {c.name, c.value}, known, &ok);
        EXPECT_TRUE(ok);
    }
}

TEST(SiteSetting, ReadsNameEqualsValue)
{
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        bool good;
    };
    // Spaces are dropped from the name but kept in the value (" 2"), an empty value is allowed,
    // and an empty name or a missing '=' is an error.
    const Case cases[] = {{"LockPostedSchedule=0", "LockPostedSchedule", "0", true},
                          {" ClientType = 2", "ClientType", " 2", true},
                          {"BioScriptFilter=", "BioScriptFilter", "", true},
                          {"=1", "", "", false},
                          {"ClientType", "", "", false}};
    for (const Case& c : cases) {
        QString error;
        const SettingChange s = ReadSettingChange(c.text, &error);
        // Goodness is judged only by whether error is empty, and the name and value are compared
        // only for good cases.
        EXPECT_EQ(error.isEmpty(), c.good) << c.text;
        if (c.good) {
            EXPECT_EQ(s.name, c.name) << c.text;
            EXPECT_EQ(s.value, c.value) << c.text;
        }
    }
}

struct ProgramRun {
    int code;
    QString out, err;
};

// The built program runs with its home and XDG folders inside the temporary folder, so it reads
// and writes nothing of the user's own.
ProgramRun Tallora(const QTemporaryDir& home, const QStringList& args)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");   // no display is needed
    program.setProcessEnvironment(env);
    program.start(TALLORA_PROGRAM, args);
    // This waits up to 60 s, and the run's code and output are returned either way.
    EXPECT_TRUE(program.waitForFinished(60000));
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

TEST(SiteSetting, TheProgramChangesOneOnADatabaseFileAndEnds)
{
    QTemporaryDir home;
    const QString file = home.filePath("demo.db");
    // --create-only makes the program end once the two-employee demo file exists, so each later
    // run starts from that file.
    ASSERT_EQ(Tallora(home, {"--demo", "--demo-employees", "2", "--create-only", "--database", file}).code, 0);

    const ProgramRun changed = Tallora(home, {"--database", file, "--setting", "LockPostedSchedule=0"});
    EXPECT_EQ(changed.code, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out.trimmed(), "LockPostedSchedule: 0 (was 1)");
    // The --setting=value form is read the same as the separate argument, and an unchanged value
    // is reported as such.
    const ProgramRun again = Tallora(home, {"--database", file, "--setting=LockPostedSchedule=0"});
    EXPECT_EQ(again.out.trimmed(), "LockPostedSchedule is 0 already: nothing changed.");

    const ProgramRun unknown = Tallora(home, {"--database", file, "--setting", "NoSuchSetting=1"});
    // An unknown setting ends with code 1, and the names offered run alphabetically from
    // AllModulesAccessGroupCode.
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains("There is no setting NoSuchSetting. The settings are: AllModulesAccessGroupCode, AllowPostAll,")) << unknown.err.toStdString();

    // one the program reads, without a row in the demo
    const ProgramRun added = Tallora(home, {"--database", file, "--setting", "ViewRegisterFingerPrint=1"});
    // A name from KnownSettings with no row in the demo gets a row, as in the in-process test.
    EXPECT_EQ(added.out.trimmed(), "ViewRegisterFingerPrint: 1 (was not set)") << added.err.toStdString();

    // who is let in: the access-group codes the login reads
    const ProgramRun group = Tallora(home, {"--database", file, "--setting", "TimekeepingAccessGroupCode=07"});
    EXPECT_EQ(group.code, 0) << group.err.toStdString();
    EXPECT_TRUE(group.out.trimmed().startsWith("TimekeepingAccessGroupCode: 07")) << group.out.toStdString();
    const ProgramRun all = Tallora(home, {"--database", file, "--setting", "AllModulesAccessGroupCode=00"});
    EXPECT_EQ(all.code, 0) << all.err.toStdString();

    const ProgramRun malformed = Tallora(home, {"--database", file, "--setting", "LockPostedSchedule"});
    // A text without '=' ends with code 2, not the code 1 used for a refused setting.
    EXPECT_EQ(malformed.code, 2);

    const QString missing = home.filePath("missing.db");
    const ProgramRun none = Tallora(home, {"--database", missing, "--setting", "LockPostedSchedule=0"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains("does not exist")) << none.err.toStdString();
    // A database path that does not exist is refused and no file is created at it.
    EXPECT_FALSE(QFile::exists(missing));

    // an empty file is no database of ours: refused as a foreign file is, and left empty
    const QString empty = home.filePath("empty.db");
    {
        // The inner block closes the file before the program runs, leaving an empty file of size
        // 0.
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const ProgramRun onEmpty = Tallora(home, {"--database", empty, "--setting", "LockPostedSchedule=0"});
    EXPECT_EQ(onEmpty.code, 1);
    EXPECT_TRUE(onEmpty.err.contains("is empty, not a Tallora database")) << onEmpty.err.toStdString();
    // The refusal leaves the empty file untouched, still 0 bytes.
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    // a value the program cannot read is refused, naming those it takes
    const ProgramRun yes = Tallora(home, {"--database", file, "--setting", "ClientType=yes"});
    EXPECT_EQ(yes.code, 1);
    // Only the last line of the error output is compared, so any lines printed before the refusal
    // do not matter.
    EXPECT_EQ(yes.err.trimmed().split(QLatin1Char('\n')).last(), "ClientType takes 1, 2 or 7, not \"yes\". Nothing was changed.");

    // the demo asked for again on a database that holds one says it made nothing
    const ProgramRun demoAgain = Tallora(home, {"--demo", "--create-only", "--database", file});
    EXPECT_EQ(demoAgain.code, 0) << demoAgain.err.toStdString();
    // Asking for the demo again on a file that holds one ends with code 0 and a message, and
    // changes nothing.
    EXPECT_EQ(demoAgain.out.trimmed(), "The database " + file + " already holds an organisation: the demo was not created "
                                       "and nothing in the database was changed.");
}

// --help says what the demo's default count of employees makes, and a demo made with it holds that many.
TEST(SiteSetting, TheHelpSaysWhatTheDemosEmployeeCountMakes)
{
    QTemporaryDir home;
    const ProgramRun help = Tallora(home, {"--help"});
    const QRegularExpression said(QStringLiteral("(\\d+) makes (\\d+) employees in all"));
    // The help is simplified first so that a line break inside the sentence does not stop the
    // match.
    const QRegularExpressionMatch m = said.match(help.out.simplified());
    ASSERT_TRUE(m.hasMatch()) << help.out.toStdString();
    ASSERT_EQ(m.captured(1), "60");   // the default the demo is made with

    const QString file = home.filePath("demo.db");
    ASSERT_EQ(Tallora(home, {"--demo", "--create-only", "--database", file}).code, 0);
    server::SqliteEngine db(file);
    // The file is opened directly, and the count of tbcMaster rows must equal the second number
    // the help gives.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster")).toInt(), m.captured(2).toInt());
}

} // namespace
