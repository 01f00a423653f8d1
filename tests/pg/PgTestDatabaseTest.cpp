#include "tests/support/PgTestDatabase.h"
#include "server/SchemaScripts.h"
#include <libpq-fe.h>
#include <QtGlobal>
#include <stdexcept>

namespace tallora::test {
namespace {

const QString kDatabases = QStringLiteral("SELECT datname FROM pg_database");

bool Listed(const std::vector<QStringList>& rows, const QString& name)
{
    for (const auto& row : rows)
        if (row.value(0) == name) return true;
    return false;
}

TEST_F(PgTest, EachTestDatabaseIsFreshSeparateAndGoneAfterwards)
{
    EXPECT_EQ(db->rows(QStringLiteral("SELECT current_database()")), (std::vector<QStringList>{{db->name()}}));
    db->rows(QStringLiteral("CREATE TABLE tbProbe (n int); INSERT INTO tbProbe VALUES (7), (NULL)"));
    EXPECT_EQ(db->rows(QStringLiteral("SELECT n FROM tbProbe ORDER BY n")),
              (std::vector<QStringList>{{QStringLiteral("7")}, {QStringLiteral("<NULL>")}}));

    QString otherName;
    PGconn* leftOpen = nullptr;
    {
        PgTestDatabase other;
        otherName = other.name();
        EXPECT_NE(otherName, db->name());
        EXPECT_EQ(other.rows(QStringLiteral("SELECT current_database(), to_regclass('tbprobe') IS NULL")),
                  (std::vector<QStringList>{{otherName, QStringLiteral("t")}}));
        EXPECT_TRUE(Listed(PgTestDatabase::Rows(db->serverUri(), kDatabases), otherName));
        // A connection the test forgot to close does not keep the database.
        leftOpen = PQconnectdb(other.uri().toUtf8().constData());
        ASSERT_EQ(PQstatus(leftOpen), CONNECTION_OK) << PQerrorMessage(leftOpen);
    }
    PQfinish(leftOpen);
    const auto after = PgTestDatabase::Rows(db->serverUri(), kDatabases);
    EXPECT_FALSE(Listed(after, otherName));
    EXPECT_TRUE(Listed(after, db->name()));
    // The first database kept its table.
    EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM tbProbe")), (std::vector<QStringList>{{QStringLiteral("2")}}));
}

// A database with the schema is a copy of the template this build made: every schema script
// recorded, and what one copy changes is not in another.
TEST_F(PgTest, SchemaDatabasesAreSeparateCopiesWithEveryScriptApplied)
{
    const PgTestDatabase first(PgTestDatabase::Content::Schema), second(PgTestDatabase::Content::Schema);
    const std::vector<QStringList> scripts{{QString::number(server::SchemaScripts().size())}};
    EXPECT_EQ(first.rows(QStringLiteral("SELECT count(*) FROM tbsSchemaScript WHERE Checksum IS NOT NULL")), scripts);
    first.rows(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES ('DX', 'Probe')"));
    EXPECT_EQ(first.rows(QStringLiteral("SELECT count(*) FROM tbcDepartment")), (std::vector<QStringList>{{QStringLiteral("1")}}));
    EXPECT_EQ(second.rows(QStringLiteral("SELECT count(*) FROM tbcDepartment")), (std::vector<QStringList>{{QStringLiteral("0")}}));
    // the template stays for the next test; an empty database is not made from it
    EXPECT_TRUE(PgTestDatabase::TemplateName().startsWith(QLatin1String("tallora_tpl_")));
    EXPECT_TRUE(Listed(PgTestDatabase::Rows(db->serverUri(), kDatabases), PgTestDatabase::TemplateName()));
    EXPECT_EQ(db->rows(QStringLiteral("SELECT to_regclass('tbsschemascript') IS NULL")), (std::vector<QStringList>{{QStringLiteral("t")}}));
}

// A server named but not there fails the test: CI must not pass by skipping.
TEST(PgTestDatabase, ServerThatCannotBeReachedFailsRatherThanSkips)
{
    const QByteArray before = qgetenv("TALLORA_TEST_PG");
    qputenv("TALLORA_TEST_PG", "postgresql:///tallora_test?host=/nonexistent/tallora-pg&user=tallora");
    EXPECT_EQ(PgTestDatabase::Unavailable(), QString());
    try {
        PgTestDatabase db;
        ADD_FAILURE() << "made " << db.name().toStdString();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot connect to PostgreSQL at postgresql:///tallora_test?host=/nonexistent"),
                  std::string::npos)
            << e.what();
    }
    qunsetenv("TALLORA_TEST_PG");
    EXPECT_NE(PgTestDatabase::Unavailable(), QString());
    if (!before.isNull()) qputenv("TALLORA_TEST_PG", before);
}

} // namespace
} // namespace tallora::test
