// The file engine's answers to the calls the server layer makes of every engine.
#include "server/Clock.h"
#include "server/SqliteEngine.h"

#include <gtest/gtest.h>

using namespace tallora::server;

namespace {

TEST(SqliteEngine, NamesOnlyTheDatabasesOwnTablesAndKeepsTheSchemaVersion)
{
    SqliteEngine db(QStringLiteral(":memory:"));
    EXPECT_EQ(db.schemaVersion(), 0);
    // AUTOINCREMENT makes the engine's own sqlite_sequence; a view is no table
    db.exec(QStringLiteral("CREATE TABLE tbA (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT);"
                           "INSERT INTO tbA (Name) VALUES ('x'); CREATE VIEW vA AS SELECT Name FROM tbA;"
                           "CREATE TABLE tbB (X)"));
    QStringList names = db.tableNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"tbA", "tbB"}));
    db.begin();
    db.setSchemaVersion(7);
    db.rollback();
    EXPECT_EQ(db.schemaVersion(), 0);   // the version is part of the script's transaction
    db.setSchemaVersion(7);
    EXPECT_EQ(db.schemaVersion(), 7);
}

TEST(SqliteEngine, ChecksAStatementOnlyReadsAndNamesItsParametersInOrder)
{
    SqliteEngine db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (a TEXT, b TEXT)"));
    // a name used twice is one parameter, numbered where it is first used
    EXPECT_EQ(db.checkReadOnly(QStringLiteral("SELECT a FROM t WHERE b = :to OR a = :from OR a = :to;")).parameterNames,
              QStringList({"to", "from"}));
    const struct {
        const char* sql;
        const char* text;
    } refused[] = {
        {"UPDATE t SET a = 1", "A report may only read: its query must be one SELECT statement."},
        {"SELECT 1; SELECT 2", "A report may only read: its query must be one SELECT statement."},
        {"SELECT missing FROM t", "The report's query is not valid: no such column: missing"},
    };
    for (const auto& r : refused) {
        try {
            db.checkReadOnly(QString::fromLatin1(r.sql));
            ADD_FAILURE() << r.sql;
        } catch (const ServerError& e) {
            EXPECT_EQ(e.text().toStdString(), r.text) << r.sql;
        }
    }
    // the check leaves the connection free to write
    EXPECT_EQ(db.execute(QStringLiteral("INSERT INTO t VALUES ('x', 'y')")), 1);
}

TEST(SqliteEngine, ATextFunctionAnswersFromTheProgramAndItsFailureFailsTheStatement)
{
    SqliteEngine db(QStringLiteral(":memory:"));
    int calls = 0;
    db.addTextFunction(QStringLiteral("fn_Groups"), [&] { return QStringLiteral("G%1").arg(++calls); });
    db.addTextFunction(QStringLiteral("fn_Broken"), []() -> QString { throw ServerError(QStringLiteral("no groups")); });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fn_Groups()")).toString(), "G1");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT fn_Groups()")).toString(), "G2");
    EXPECT_THROW(db.scalar(QStringLiteral("SELECT fn_Broken()")), ServerError);
}

TEST(SqliteEngine, ABulkLoadsCacheIsGivenBackAtItsEnd)
{
    SqliteEngine db(QStringLiteral(":memory:"));
    const auto cache = [&] { return db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(); };
    const qint64 usual = cache();
    db.beginBulkLoad();
    EXPECT_GT(-cache(), -usual);   // a negative size is in KiB: more of them
    db.beginBulkLoad();   // within another: the outer one gives it back
    db.endBulkLoad();
    EXPECT_NE(cache(), usual);
    db.endBulkLoad();
    EXPECT_EQ(cache(), usual);
    db.endBulkLoad();   // one end too many changes nothing
    EXPECT_EQ(cache(), usual);
}

} // namespace

// The prepared statements are kept by their text in two generations; a run of statements sent
// once each, read while another statement is still being read, leaves that one working, and a
// statement asked again and again among them keeps its answers.
TEST(SqliteEngine, AStatementBeingReadOutlivesManyOthersPreparedMeanwhile)
{
    SqliteEngine db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE tbA (N INTEGER); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 600) INSERT INTO tbA SELECT i FROM n"));
    qint64 outer = 0, asked = 0;
    db.forEachRow(QStringLiteral("SELECT N FROM tbA ORDER BY N"), {}, [&](const Engine::Row& r) {
        outer += r.utf8(0).toByteArray().toLongLong();
        // a text of its own each row, and one text asked every row
        asked += db.scalar(QStringLiteral("SELECT N FROM tbA WHERE N = %1").arg(outer % 600 + 1)).toLongLong() > 0;
        asked += db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbA WHERE N <= ?1"), {QVariant(3)}).toLongLong() == 3;
    });
    EXPECT_EQ(outer, 600 * 601 / 2);
    EXPECT_EQ(asked, 1200);
}

// GETDATE() of the file is the program's clock, moved as a test moves it, in local time.
TEST(SqliteEngine, TheDateOfTheFileIsTheProgramsClock)
{
    SqliteEngine db(QStringLiteral(":memory:"));
    struct Back {
        ~Back() { SetClock(QDateTime()); }
    } back;
    for (const QDateTime& moment : {QDateTime(QDate(2027, 3, 5), QTime(10, 0, 7)), QDateTime(QDate(2028, 2, 29), QTime(23, 59, 58))}) {
        SetClock(moment);
        const QString now = db.scalar(QStringLiteral("SELECT tsql_getdate()")).toString();
        const QDateTime read = QDateTime::fromString(now.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_LE(qAbs(read.secsTo(moment)), 2) << now.toStdString();
    }
}
