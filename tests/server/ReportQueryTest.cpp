// The report query procedure runs a definition's statement read-only at the engine.
#include "server/Server.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::server;

namespace {

QString Call(const QString& query)
{
    QString quoted = query;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("proc_TIMEKEEPING_Report_Query '") + quoted + QLatin1Char('\'');
}

TEST(ReportQuery, OnlyReadingPassesAndNothingElseTouchesTheSession)
{
    test::TestDatabase t;
    Server& srv = *t.server;
    const int employees = srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster")).toInt();
    QTemporaryDir dir;
    const QString other = QDir(dir.path()).filePath(QStringLiteral("other.db"));
    const QString refused[] = {
        QStringLiteral("ATTACH DATABASE '%1' AS other").arg(other),
        QStringLiteral("DETACH DATABASE temp"),
        QStringLiteral("SAVEPOINT report"),
        QStringLiteral("BEGIN"),
        QStringLiteral("PRAGMA query_only = 1"),
        QStringLiteral("PRAGMA writable_schema = 1"),
        QStringLiteral("PRAGMA temp_store_directory = '%1'").arg(dir.path()),
        QStringLiteral("PRAGMA table_info(tbcMaster)"),
        QStringLiteral("DELETE FROM tbcMaster"),
        QStringLiteral("CREATE TEMP TABLE t (a)"),
        QStringLiteral("SELECT 1; DELETE FROM tbcMaster"),
    };
    for (const QString& q : refused) {
        SCOPED_TRACE(q.toStdString());
        try {
            srv.run(Call(q));
            ADD_FAILURE() << "ran";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.text(), "A report may only read: its query must be one SELECT statement.");
        }
    }
    // The embedded engine's functions that reach outside the database are refused there; a
    // PostgreSQL server has no such functions, and the query is not valid.
    for (const QString& function : {QStringLiteral("fts3_tokenizer"), QStringLiteral("load_extension")}) {
        SCOPED_TRACE(function.toStdString());
        try {
            srv.run(Call(QStringLiteral("SELECT %1('x')").arg(function)));
            ADD_FAILURE() << "ran";
        } catch (const ServerError& e) {
            if (test::TestDatabase::OnPostgres()) {
                EXPECT_TRUE(e.text().startsWith("The report's query is not valid: ")) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(function)) << e.text().toStdString();
            } else {
                EXPECT_EQ(e.text(), "A report may only read: its query must be one SELECT statement.");
            }
        }
    }
    EXPECT_FALSE(QFile::exists(other));
    if (!test::TestDatabase::OnPostgres()) {
        // the embedded engine's own switches, which a PRAGMA in a report could have turned
        // (PostgreSQL has neither; the later write below shows its session still writes)
        EXPECT_EQ(srv.engine().scalar(QStringLiteral("PRAGMA query_only")).toInt(), 0);
        EXPECT_EQ(srv.engine().scalar(QStringLiteral("PRAGMA writable_schema")).toInt(), 0);
    }
    EXPECT_FALSE(srv.engine().inTransaction());
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster")).toInt(), employees);

    // reading still works, recursive and with functions; so does a later write of the session
    auto rs = srv.run(Call(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                                          "SELECT COUNT(*), upper('a') FROM n, tbcDepartment WHERE Code = :dept")) +
                      QStringLiteral(", 'dept', 'D01'"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->rows.at(0).at(0).toInt(), 3);
    EXPECT_EQ(rs->rows.at(0).at(1).toString(), "A");
    srv.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES ('D77', 'later')"));
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment WHERE Code = 'D77'")).toInt(), 1);
}


// The DTR reports' preparation empties its temporary table for each run: on a server the table
// keeps its size from run to run (a DELETE left the deleted rows' room behind, and nothing
// vacuums a temporary table), and its rows are the last run's alone.
TEST(ReportQuery, TheDtrPreparationsTableDoesNotGrowFromRunToRun)
{
    test::TestDatabase t;
    Server& srv = *t.server;
    srv.engine().exec(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code) VALUES ('000001', '2021-01-04 00:00:00', 'D8');"));
    const QString prepare = QStringLiteral("proc_TIMEKEEPING_Report_DTR_New_Intialized '000001','','','','01/01/2021','12/31/2021',''");
    t.cn->Execute(prepare);
    const auto rows = [&] { return srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbrReportDTR")).toInt(); };
    EXPECT_EQ(rows(), 365);
    const auto size = [&] { return srv.engine().scalar(QStringLiteral("SELECT pg_relation_size('tbrreportdtr')")).toLongLong(); };
    const qint64 first = test::TestDatabase::OnPostgres() ? size() : 0;
    for (int run = 0; run < 10; ++run) t.cn->Execute(prepare);
    EXPECT_EQ(rows(), 365);
    if (test::TestDatabase::OnPostgres()) EXPECT_EQ(size(), first);
}

} // namespace
