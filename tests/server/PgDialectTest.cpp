// The server's SQL as PostgreSQL takes it: each rewrite, what is never touched (literals, quoted
// names, comments) and what is refused.
#include "server/ResultSet.h"
#include "server/pg/Dialect.h"

#include <gtest/gtest.h>

using tallora::server::ServerError;
using tallora::server::pg::PostgresText;

namespace {

// Each case pairs SQLite text with the exact PostgreSQL text PostgresText must return. A failure
// prints the input.
TEST(PgDialect, Rewrites)
{
    // A bare ? takes one more than the highest number used before it, so "?3, ?, ?1" gives $3, $4,
    // $1. A named :From reuses its number at each mention. INSERT OR IGNORE gets ON CONFLICT DO
    // NOTHING at the end of that statement only, before its semicolon, and an explicit ON CONFLICT
    // clause is kept.
    const struct {
        // max and min with two or more arguments become greatest and least, while one-argument or
        // DISTINCT aggregates stay. date, datetime, strftime, julianday and round become sqlite_
        // calls only where a call's parenthesis follows, not as columns.
        const char* sqlite;
        // IS or IS NOT with a value other than NULL becomes IS NOT DISTINCT FROM or IS DISTINCT
        // FROM. COLLATE NOCASE is dropped and BINARY becomes "C". An index loses its schema
        // prefix, but a table named temp keeps its name. An unnamed FROM subquery gets the name
        // unnamed1. Brackets and backticks become double quotes, with a doubled backtick turned
        // into one.
        const char* postgres;
    } cases[] = {
        // parameters, numbered as SQLite numbers them
        {"SELECT a FROM t WHERE b = ?1 AND (?2 = '' OR c = ?2)", "SELECT a FROM t WHERE b = $1 AND ($2 = '' OR c = $2)"},
        {"INSERT INTO t VALUES (?, ?, ?)", "INSERT INTO t VALUES ($1, $2, $3)"},
        {"SELECT ?3, ?, ?1", "SELECT $3, $4, $1"},
        {"SELECT x FROM t WHERE d >= :From AND d < :To AND e = :From", "SELECT x FROM t WHERE d >= $1 AND d < $2 AND e = $1"},
        // inserts that leave a row already there alone
        {"INSERT OR IGNORE INTO t (a) VALUES (?1)", "INSERT INTO t (a) VALUES ($1) ON CONFLICT DO NOTHING"},
        {"insert or ignore into t (a) select v.column1 from (values (?,?)) v where not exists (select 1 from u);",
         "insert into t (a) select v.column1 from (values ($1,$2)) v where not exists (select 1 from u) ON CONFLICT DO NOTHING;"},
        {"INSERT OR IGNORE INTO t (a) VALUES (1); INSERT INTO t (a) VALUES (2)",
         "INSERT INTO t (a) VALUES (1) ON CONFLICT DO NOTHING; INSERT INTO t (a) VALUES (2)"},
        {"INSERT INTO t (a) VALUES (1) ON CONFLICT (a) DO UPDATE SET b = excluded.b",
         "INSERT INTO t (a) VALUES (1) ON CONFLICT (a) DO UPDATE SET b = excluded.b"},
        // planner hints go; collations
        {"SELECT 1 FROM c INDEXED BY ixVoided WHERE c.a = 1", "SELECT 1 FROM c  WHERE c.a = 1"},
        {"SELECT 1 FROM c NOT INDEXED WHERE 1", "SELECT 1 FROM c  WHERE 1"},
        {"ORDER BY CAST(m AS TEXT) COLLATE BINARY, d", "ORDER BY CAST(m AS TEXT) COLLATE \"C\", d"},
        {"WHERE name = 'x' COLLATE NOCASE AND y = 1", "WHERE name = 'x' AND y = 1"},
        // IS with a value
        {"WHERE Uploaded IS NOT '0' AND a IS ?1 AND b IS NOT NULL AND c IS NULL",
         "WHERE Uploaded IS DISTINCT FROM '0' AND a IS NOT DISTINCT FROM $1 AND b IS NOT NULL AND c IS NULL"},
        // functions
        {"SELECT ifnull(a, ''), IFNULL(b, 0), instr(a, 'x') FROM t", "SELECT coalesce(a, ''), coalesce(b, 0), strpos(a, 'x') FROM t"},
        {"SELECT max(a), MAX(a, b), min(x, y, z), min(DISTINCT q) FROM t",
         "SELECT max(a), greatest(a, b), least(x, y, z), min(DISTINCT q) FROM t"},
        {"SELECT max(a, (SELECT max(b) FROM u))", "SELECT greatest(a, (SELECT max(b) FROM u))"},
        {"WHERE date(d) = date(?1, '+1 day') AND datetime(x) < strftime('%Y', y) AND julianday(a) - julianday(b) > round(c, 2)",
         "WHERE sqlite_date(d) = sqlite_date($1, '+1 day') AND sqlite_datetime(x) < sqlite_strftime('%Y', y) AND "
         "sqlite_julianday(a) - sqlite_julianday(b) > sqlite_round(c, 2)"},
        // a column or type of such a name is no call
        {"SELECT t.date, round FROM t", "SELECT t.date, round FROM t"},
        {"BEGIN IMMEDIATE", "BEGIN"},
        // an index goes beside its table, under its bare name
        {"CREATE INDEX IF NOT EXISTS temp.ixA ON t (a); CREATE UNIQUE INDEX main.ixB ON u (b)",
         "CREATE INDEX IF NOT EXISTS ixA ON t (a); CREATE UNIQUE INDEX ixB ON u (b)"},
        {"CREATE INDEX ixC ON temp (a)", "CREATE INDEX ixC ON temp (a)"},
        // a subquery in FROM takes a name
        {"SELECT MAX(d) FROM (SELECT MAX(a) AS d FROM t UNION ALL SELECT MAX(b) FROM u)",
         "SELECT MAX(d) FROM (SELECT MAX(a) AS d FROM t UNION ALL SELECT MAX(b) FROM u) AS unnamed1"},
        {"SELECT x FROM (SELECT 1 AS x) WHERE x = 1", "SELECT x FROM (SELECT 1 AS x) AS unnamed1 WHERE x = 1"},
        {"SELECT v.column1 FROM (VALUES (1)) v", "SELECT v.column1 FROM (VALUES (1)) v"},
        {"SELECT * FROM t WHERE a IN (SELECT b FROM u)", "SELECT * FROM t WHERE a IN (SELECT b FROM u)"},
        // never touched: literals, quoted names, comments
        {"SELECT 'ifnull(?1) INSERT OR IGNORE', \"max(a, b)\", [Date] -- ?2 ifnull(\n FROM t /* ?3 */",
         "SELECT 'ifnull(?1) INSERT OR IGNORE', \"max(a, b)\", \"Date\" -- ?2 ifnull(\n FROM t /* ?3 */"},
        {"SELECT 'it''s ?1', `a``b`", "SELECT 'it''s ?1', \"a`b\""},
        {"SELECT 1.5e-3, x||'a' FROM t", "SELECT 1.5e-3, x||'a' FROM t"},
    };
    // Runs every case without stopping at the first mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(PostgresText(QString::fromUtf8(c.sqlite)).toStdString(), std::string(c.postgres)) << c.sqlite;
}

TEST(PgDialect, RefusesWhatItCannotTakeAsItIs)
{
    // INSERT OR REPLACE, REPLACE INTO and GLOB each throw ServerError instead of being passed on
    // unchanged.
    for (const char* sql : {"INSERT OR REPLACE INTO t VALUES (1)", "REPLACE INTO t VALUES (1)", "SELECT 1 WHERE a GLOB 'x*'"})
        EXPECT_THROW(PostgresText(QString::fromUtf8(sql)), ServerError) << sql;
}

} // namespace
