// The numbered schema scripts and the server's guard on scripts already applied to a database.
#include "server/SchemaScripts.h"
#include "server/Server.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <string>

using namespace tallora::server;

namespace {

// The embedded scripts, to be changed by a test; keeps the changed texts alive (copies share
// them).
struct ScriptList {
    // Starts from this test's own copy of the embedded list, so touch, add and dropLast change
    // only this ScriptList and never what SchemaScripts() hands the next caller.
    std::vector<SchemaScript> list = SchemaScripts();
    // A std::list never moves its elements when one is appended, so every pointer keep has handed
    // out stays valid; the shared_ptr lets the copies made when a ScriptList is placed in the Case
    // array point at the same texts and not at freed ones.
    std::shared_ptr<std::list<std::string>> texts = std::make_shared<std::list<std::string>>();

    // SchemaScript holds only const char* for name and text, so a changed text must live in
    // storage that outlasts every list naming it; the returned pointer is into the stored string,
    // not into the argument.
    const char* keep(std::string text)
    {
        texts->push_back(std::move(text));
        return texts->back().c_str();
    }
    // The script at `index` with a comment added: the same tables, another text.
    ScriptList& touch(std::size_t index)
    {
        // at() throws on an index past the end rather than writing outside the list. The appended
        // comment changes the checksum of the script, which is all the guard can see.
        list.at(index).sql = keep(std::string(list.at(index).sql) + "\n-- reworded\n");
        return *this;
    }
    ScriptList& add(const QString& suffix, const char* sql)
    {
        // The number is the list's size plus one, zero-padded to three digits: with 40 scripts and
        // suffix extra the name is 041_extra.sql, so the added script keeps the NNN_area.sql
        // numbering the first test demands.
        const QString name = QStringLiteral("%1_%2.sql").arg(list.size() + 1, 3, 10, QLatin1Char('0')).arg(suffix);
        list.push_back({keep(name.toStdString()), sql});
        return *this;
    }
    ScriptList& dropLast()
    {
        // Removing the newest script gives the list of a program built before that script existed.
        list.pop_back();
        return *this;
    }
};

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty array, which the caller's isEmpty assertion
    // reports instead of comparing nothing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Count(Server& srv, const QString& sql) { return srv.engine().scalar(sql).toInt(); }

// The ServerError text of opening `file` over `scripts`, or "" when it opens.
QString OpenError(const QString& file, const std::vector<SchemaScript>& scripts)
{
    // The Server lives only inside the try, so a database that opens is closed again before the
    // test touches its file.
    try {
        Server srv(file, scripts);
        return {};
    } catch (const ServerError& e) {
        return e.text();
    }
}

} // namespace

TEST(SchemaScripts, AreNumberedFromOneWithoutGapsOrRepeats)
{
    static const QRegularExpression numbered(QStringLiteral(R"(^(\d{3})_\w+\.sql$)"));
    ASSERT_FALSE(SchemaScripts().empty());
    int expected = 1;
    for (const SchemaScript& script : SchemaScripts()) {
        const auto m = numbered.match(QString::fromLatin1(script.name));
        ASSERT_TRUE(m.hasMatch()) << script.name << ": a schema script is named NNN_area.sql";
        EXPECT_EQ(m.captured(1).toInt(), expected)
            << script.name << ": script numbers run 001, 002, ... with no number skipped or used twice";
        // Carrying on from the number found rather than from expected + 1 reports one gap or
        // repeat once, instead of failing every later script as well.
        expected = m.captured(1).toInt() + 1;
    }
}

TEST(SchemaScripts, ADatabaseWhoseAppliedScriptChangedIsRefusedAndLeftAsItWas)
{
    // With 10 scripts last is 9 and middle is 4, so one case changes an older script and one the
    // newest.
    const std::size_t last = SchemaScripts().size() - 1;
    const std::size_t middle = last / 2;
    struct Case {
        const char* what;
        ScriptList scripts;
        std::size_t named;     // index of the script the message must name
        const char* says;
    } cases[] = {
        {"an older script's text changed", ScriptList().touch(middle), middle, "has been changed since"},
        {"the newest script's text changed", ScriptList().touch(last), last, "has been changed since"},
        {"an applied script is missing (an older program)", ScriptList().dropLast(), last, "is not among the schema scripts"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.db"));
        {
            // The first open applies the whole embedded list; the scope closes it before the
            // file's bytes are taken.
            Server srv(file);
            srv.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('X')"));
        }
        // Comparing the whole file before and after shows the refusal comes before any write, the
        // bookkeeping rows included.
        const QByteArray before = Bytes(file);
        ASSERT_FALSE(before.isEmpty());

        const QString error = OpenError(file, c.scripts.list);
        EXPECT_TRUE(error.contains(QString::fromLatin1(SchemaScripts().at(c.named).name))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_EQ(Bytes(file), before);

        // Opening with the embedded list must still work and keep the row written before the
        // refused open.
        Server again(file);   // still a good database for the program whose scripts it has
        EXPECT_EQ(Count(again, QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")), 1);
    }
}

TEST(SchemaScripts, ANewScriptIsAppliedToAnExistingDatabaseAndThenGuarded)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.db"));
    // The database is built one script short, as an older program would leave it.
    ScriptList older = ScriptList().dropLast();
    {
        Server srv(file, older.list);
        EXPECT_EQ(srv.schemaVersion(), static_cast<int>(older.list.size()));
        EXPECT_EQ(Count(srv, QStringLiteral("SELECT COUNT(*) FROM tbsSchemaScript")), static_cast<int>(older.list.size()));
        srv.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('X')"));
    }
    // ScriptList() starts again from the full list, so this database lacks two of newer's scripts:
    // the embedded last one and the added extra.
    ScriptList newer = ScriptList().add(QStringLiteral("extra"), "CREATE TABLE tbtExtra (Code VARCHAR(5));");
    {
        Server srv(file, newer.list);
        EXPECT_EQ(srv.schemaVersion(), static_cast<int>(newer.list.size()));
        EXPECT_EQ(Count(srv, QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")), 1);
        // both the script missing before and the added one ran, and are recorded
        srv.engine().execute(QStringLiteral("INSERT INTO tbtExtra (Code) VALUES ('a')"));
        EXPECT_EQ(Count(srv, QStringLiteral("SELECT COUNT(*) FROM tbsSchemaScript WHERE Checksum IS NOT NULL "
                                            "AND AppliedDate IS NOT NULL AND Name IN ('%1', '%2')")
                                 .arg(QLatin1String(SchemaScripts().back().name), QLatin1String(newer.list.back().name))),
                  2);
    }
    // Reopening with the same list must pass the guard now that both new scripts are recorded.
    EXPECT_EQ(OpenError(file, newer.list), QString());
    // touch applies to newer itself, so the changed script is the added extra, and the message
    // must name it.
    const QString error = OpenError(file, newer.touch(newer.list.size() - 1).list);
    EXPECT_TRUE(error.contains(QString::fromLatin1(newer.list.back().name))) << error.toStdString();
}

TEST(SchemaScripts, ADatabaseFromBeforeChecksumsWereKeptIsAdopted)
{
    const int scripts = static_cast<int>(SchemaScripts().size());
    // The two shapes of a database kept before checksums: no bookkeeping table, or rows whose
    // Checksum is NULL.
    const char* setups[] = {
        "DROP TABLE tbsSchemaScript",                    // no bookkeeping table at all
        "UPDATE tbsSchemaScript SET Checksum = NULL",    // rows without checksums
    };
    for (const char* setup : setups) {
        SCOPED_TRACE(setup);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.db"));
        {
            Server srv(file);
            srv.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('X')"));
            srv.engine().exec(QString::fromLatin1(setup));
        }
        {
            Server srv(file);
            EXPECT_EQ(srv.schemaVersion(), scripts);
            EXPECT_EQ(Count(srv, QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")), 1);
            // Adoption fills a checksum for every embedded script, not only for the ones that were
            // missing.
            EXPECT_EQ(Count(srv, QStringLiteral("SELECT COUNT(*) FROM tbsSchemaScript WHERE Checksum IS NOT NULL")), scripts);
        }
        // what was adopted is guarded from now on
        const QString error = OpenError(file, ScriptList().touch(0).list);
        // Changing the first script's text now refuses the database that was adopted without a
        // checksum.
        EXPECT_TRUE(error.contains(QString::fromLatin1(SchemaScripts().front().name))) << error.toStdString();
    }
}
