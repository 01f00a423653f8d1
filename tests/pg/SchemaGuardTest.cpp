// A server's database is opened only when it is a Tallora database of this program's schema: the
// schema scripts' guard and the refusal of another program's database hold there as on a file,
// and a refused database is left as it was.
#include "platform/db/Connection.h"
#include "server/SchemaScripts.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

#include <list>
#include <string>

namespace tallora::test {
namespace {

using server::SchemaScript;

// What a refused open must not change: every table's rows (as texts), the functions and types.
QString Snapshot(const PgTestDatabase& db)
{
    QStringList out;
    for (const QStringList& t : db.rows(QStringLiteral(
             "SELECT tablename, query_to_xml(format('SELECT * FROM %I ORDER BY 1', tablename), true, false, '')::text "
             "FROM pg_tables WHERE schemaname = 'public' ORDER BY 1")))
        out << t.join(QLatin1Char('\n'));
    for (const QStringList& r : db.rows(QStringLiteral(
             "SELECT p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ')' FROM pg_proc p "
             "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public' ORDER BY 1")))
        out << QStringLiteral("function ") + r.at(0);
    for (const QStringList& r : db.rows(QStringLiteral(
             "SELECT t.typname FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
             "WHERE n.nspname = 'public' ORDER BY 1")))
        out << QStringLiteral("type ") + r.at(0);
    return out.join(QLatin1Char('\n'));
}

class SchemaGuardOnPostgres : public PgTest {
protected:
    // Opens the test's database over `scripts`; the error text, or "" when it opens.
    QString OpenError(const std::vector<SchemaScript>& scripts = server::SchemaScripts())
    {
        try {
            Open(scripts);
            return {};
        } catch (const server::ServerError& e) {
            return e.text();
        }
    }
    std::unique_ptr<server::Server> Open(const std::vector<SchemaScript>& scripts = server::SchemaScripts())
    {
#if defined(TALLORA_HAVE_LIBPQ)
        const ServerAddress a = ParseServerUri(db->uri());
        return std::make_unique<server::Server>(
            server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()), scripts);
#else
        Q_UNUSED(scripts);
        return {};
#endif
    }

    // The program's scripts, one of them changed or some left out; keeps the changed texts alive.
    std::vector<SchemaScript> Touched(std::size_t index)
    {
        std::vector<SchemaScript> list = server::SchemaScripts();
        texts.push_back(std::string(list.at(index).sql) + "\n-- reworded\n");
        list.at(index).sql = texts.back().c_str();
        return list;
    }
    std::list<std::string> texts;
};

TEST_F(SchemaGuardOnPostgres, AChangedOrUnknownAppliedScriptIsRefusedAndTheDatabaseLeftAsItWas)
{
    Open()->engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('X')"));
    const std::size_t last = server::SchemaScripts().size() - 1;
    std::vector<SchemaScript> older = server::SchemaScripts();
    older.pop_back();   // the database was made by a newer program than this one
    struct Case {
        const char* what;
        std::vector<SchemaScript> scripts;
        const char* says;
    } cases[] = {
        {"an older script's text changed", Touched(last / 2), "has been changed since"},
        {"the newest script's text changed", Touched(last), "has been changed since"},
        {"a database of a newer program", older, "is not among the schema scripts"},
    };
    const QString before = Snapshot(*db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString error = OpenError(c.scripts);
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_EQ(Snapshot(*db), before);
    }
    // still a good database for the program whose scripts it has
    EXPECT_EQ(Open()->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")).toInt(), 1);
}

TEST_F(SchemaGuardOnPostgres, ANewScriptIsAppliedToAnExistingDatabaseOnce)
{
    std::vector<SchemaScript> older = server::SchemaScripts();
    const SchemaScript newest = older.back();
    older.pop_back();
    Open(older)->engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('X')"));
    EXPECT_EQ(OpenError(), QString());
    const auto recorded = db->rows(QStringLiteral("SELECT count(*) FROM tbsSchemaScript WHERE Name = '%1'")
                                       .arg(QLatin1String(newest.name)));
    EXPECT_EQ(recorded.at(0).at(0), QStringLiteral("1"));
    EXPECT_EQ(Open()->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")).toInt(), 1);
}

TEST_F(SchemaGuardOnPostgres, AnotherProgramsDatabaseIsRefusedBeforeAnythingIsWritten)
{
    db->rows(QStringLiteral("CREATE TABLE customers (id int); INSERT INTO customers VALUES (1)"));
    const QString before = Snapshot(*db);
    const QString error = OpenError();
    EXPECT_TRUE(error.contains(QLatin1String("is not a Tallora database; nothing was changed"))) << error.toStdString();
    EXPECT_EQ(Snapshot(*db), before);
}

} // namespace
} // namespace tallora::test
