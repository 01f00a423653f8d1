// --setting: one of the site's settings changed from the command line, on a file or a server.
#include "app/SiteSetting.h"
#include "server/Engine.h"
#include "tests/support/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

using Rows = std::vector<QStringList>;

TEST(SiteSetting, ChangesOrAddsAKnownPropertyOnlyAndRefusesAnUnknownOne)
{
    test::TestDatabase db(test::Organisation::Small);
    const QString all = QStringLiteral("SELECT Property, Value FROM tbcPayrollSetup ORDER BY Property");
    const Rows before = db.rows(all);
    bool ok = false;

    // the name as the site types it, whatever its case
    EXPECT_EQ(ChangeSetting(db.server->engine(), {"clienttype", "2"}, {"LockPostedSchedule"}, &ok), "ClientType: 2 (was 1)");
    EXPECT_TRUE(ok);
    Rows expected = before;
    for (QStringList& row : expected)
        if (row.value(0) == "ClientType") row[1] = "2";
    EXPECT_EQ(db.rows(all), expected);

    EXPECT_EQ(ChangeSetting(db.server->engine(), {"ClientType", "2"}, {"LockPostedSchedule"}, &ok), "ClientType is 2 already: nothing changed.");
    EXPECT_TRUE(ok);

    const QString refused = ChangeSetting(db.server->engine(), {"LockPostedSchedul", "1"}, {"LockPostedSchedule"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(refused, "There is no setting LockPostedSchedul. The settings are: ClientType, LockPostedSchedule, WithUserLogs.");
    EXPECT_EQ(db.rows(all), expected);

    // a setting the program reads that has no row yet gets one
    EXPECT_EQ(ChangeSetting(db.server->engine(), {"lockpostedschedule", "1"}, {"LockPostedSchedule"}, &ok),
              "LockPostedSchedule: 1 (was not set)");
    EXPECT_TRUE(ok);
    expected.insert(expected.begin() + 1, QStringList{"LockPostedSchedule", "1"});
    EXPECT_EQ(db.rows(all), expected);
    EXPECT_TRUE(KnownSettings().contains("ViewRegisterFingerPrint"));
    EXPECT_FALSE(KnownSettings().contains("TimeFormatOnTimekeeping"));
}

TEST(SiteSetting, ReadsNameEqualsValue)
{
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        bool good;
    };
    const Case cases[] = {{"LockPostedSchedule=0", "LockPostedSchedule", "0", true},
                          {" ClientType = 2", "ClientType", " 2", true},
                          {"BioScriptFilter=", "BioScriptFilter", "", true},
                          {"=1", "", "", false},
                          {"ClientType", "", "", false}};
    for (const Case& c : cases) {
        QString error;
        const SettingChange s = ReadSettingChange(c.text, &error);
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
    EXPECT_TRUE(program.waitForFinished(60000));
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

TEST(SiteSetting, TheProgramChangesOneOnADatabaseFileAndEnds)
{
    QTemporaryDir home;
    const QString file = home.filePath("demo.db");
    ASSERT_EQ(Tallora(home, {"--demo", "--demo-employees", "2", "--create-only", "--database", file}).code, 0);

    const ProgramRun changed = Tallora(home, {"--database", file, "--setting", "LockPostedSchedule=0"});
    EXPECT_EQ(changed.code, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out.trimmed(), "LockPostedSchedule: 0 (was 1)");
    const ProgramRun again = Tallora(home, {"--database", file, "--setting=LockPostedSchedule=0"});
    EXPECT_EQ(again.out.trimmed(), "LockPostedSchedule is 0 already: nothing changed.");

    const ProgramRun unknown = Tallora(home, {"--database", file, "--setting", "NoSuchSetting=1"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains("There is no setting NoSuchSetting. The settings are: AllowPostAll,")) << unknown.err.toStdString();

    // one the program reads, without a row in the demo
    const ProgramRun added = Tallora(home, {"--database", file, "--setting", "ViewRegisterFingerPrint=1"});
    EXPECT_EQ(added.out.trimmed(), "ViewRegisterFingerPrint: 1 (was not set)") << added.err.toStdString();

    const ProgramRun malformed = Tallora(home, {"--database", file, "--setting", "LockPostedSchedule"});
    EXPECT_EQ(malformed.code, 2);

    const QString missing = home.filePath("missing.db");
    const ProgramRun none = Tallora(home, {"--database", missing, "--setting", "LockPostedSchedule=0"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains("does not exist")) << none.err.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
