// The schema scripts as a PostgreSQL database takes them, on a fresh database on the server named
// by TALLORA_TEST_PG; skipped without it.
#include "platform/db/Connection.h"
#include "server/ResultSet.h"
#include "server/SchemaScripts.h"
#include "server/pg/PgSession.h"
#include "server/pg/Schema.h"
#include "tests/support/PgTestDatabase.h"

#include <gtest/gtest.h>

using namespace tallora::server;
using namespace tallora::server::pg;

namespace {

class PgSchema : public tallora::test::PgTest {};

TEST_F(PgSchema, EveryScriptAppliesAndTextsCompareWithoutRegardToCase)
{
    const tallora::ServerAddress a = tallora::ParseServerUri(db->uri());
    PgSession s({a.host, a.port, a.database, a.user}, QString());
    s.execNative(CompatibilityScript());
    s.execNative(CompatibilityScript());   // again: no harm
    for (const SchemaScript& script : SchemaScripts()) {
        SCOPED_TRACE(script.name);
        try {
            s.begin();
            s.execNative(PostgresSchemaText(QString::fromUtf8(script.sql)));
            s.commit();
        } catch (const ServerError& e) {
            s.rollback();
            ADD_FAILURE() << e.text().toStdString();
        }
    }
    s.execute(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES (?1, ?2)"),
              std::vector<PgSession::Value>{{false, QStringLiteral("ACCT")}, {false, QStringLiteral("Accounting")}});
    const ResultSet rs = s.query(QStringLiteral("SELECT Description FROM tbcDepartment WHERE Code = ?1 AND Description LIKE ?2"),
                                 std::vector<PgSession::Value>{{false, QStringLiteral("acct")}, {false, QStringLiteral("acc%")}});
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].toString(), "Accounting");
    // the processed days, updated once after they are written, leave room on each page for that
    // (and no other table does)
    const ResultSet roomy = s.query(QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' AND "
                                                   "'fillfactor=50' = ANY (reloptions) ORDER BY relname"), {});
    QStringList tables;
    for (const QVariantList& r : roomy.rows) tables << r[0].toString();
    EXPECT_EQ(tables.join(QLatin1Char(' ')), "tbtdatamonth tbtdatamonth_latepayroll");
}

// The processed days' employee index is a hash of the number on a server; an employee's rows are
// found, counted and deleted through it with his number in any case, as the file finds them.
TEST_F(PgSchema, TheProcessedDaysAreFoundByEmployeeWithoutRegardToCase)
{
    const tallora::ServerAddress a = tallora::ParseServerUri(db->uri());
    PgSession s({a.host, a.port, a.database, a.user}, QString());
    s.execNative(CompatibilityScript());
    for (const SchemaScript& script : SchemaScripts()) s.execNative(PostgresSchemaText(QString::fromUtf8(script.sql)));
    EXPECT_EQ(s.query(QStringLiteral("SELECT am.amname FROM pg_class c JOIN pg_am am ON am.oid = c.relam "
                                     "WHERE c.relname = 'ixdatamonthemp'"), {})
                  .rows.at(0)
                  .at(0)
                  .toString(),
              "hash");
    s.execNative(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, Kind) SELECT CASE WHEN i % 2 = 0 THEN 'ab' ELSE 'AB' "
                                "END || (i % 500), '2026-12-01 00:00:00', 'W' FROM generate_series(1, 5000) i; ANALYZE tbtDataMonth; "
                                "SET enable_seqscan = off"));
    const auto one = [](const QString& v) { return std::vector<PgSession::Value>{{false, v}}; };
    const QString count = QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = ?1");
    EXPECT_EQ(s.query(count, one(QStringLiteral("aB7"))).rows.at(0).at(0).toLongLong(), 10);
    EXPECT_EQ(s.query(count, one(QStringLiteral("AB8"))).rows.at(0).at(0).toLongLong(), 10);
    EXPECT_EQ(s.execute(QStringLiteral("DELETE FROM tbtDataMonth WHERE Empnum = ?1"), one(QStringLiteral("Ab7"))), 10);
    EXPECT_EQ(s.query(count, one(QStringLiteral("ab7"))).rows.at(0).at(0).toLongLong(), 0);
    // (and the index is what found them)
    const ResultSet plan = s.query(QStringLiteral("EXPLAIN SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = 'aB8'"), {});
    QStringList lines;
    for (const QVariantList& r : plan.rows) lines << r[0].toString();
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QLatin1String("ixdatamonthemp"))) << lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
