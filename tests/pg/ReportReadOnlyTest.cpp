// A report's query on a server changes nothing: not the data, not the session that runs it.
#include "platform/db/Connection.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/Printers.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

namespace tallora::test {
namespace {

#if defined(TALLORA_HAVE_LIBPQ)
using server::Server;
using server::ServerError;

QString Report(const QString& query)
{
    QString quoted = query;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("proc_TIMEKEEPING_Report_Query '") + quoted + QLatin1Char('\'');
}

// Queries that pass as one SELECT but would write, or change the session for what comes after
// it (its settings, a lock of the session's own), inside a caller's transaction and on their own:
// each runs read-only and leaves nothing behind; the saves after them go through.
TEST_F(PgTest, AReportQueryRunsReadOnlyAndLeavesTheSessionAsItWas)
{
    const ServerAddress a = ParseServerUri(db->uri());
    Server client(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
    db->rows(QStringLiteral("CREATE FUNCTION tallora_test_write() RETURNS int LANGUAGE sql AS "
                            "$$ INSERT INTO tbcDepartment (Code, Description) VALUES ('X1', 'written') RETURNING 1 $$"));
    const auto session = [&] {
        return client.engine()
            .query(QStringLiteral("SELECT current_setting('default_transaction_read_only') AS ro, "
                                  "current_setting('search_path') AS path, "
                                  "(SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'advisory') AS locks"))
            .rows.at(0);
    };
    const QVariantList before = session();
    const struct {
        const char* query;
        bool refused;
    } cases[] = {
        {"SELECT set_config('default_transaction_read_only', 'on', false)", false},
        {"SELECT set_config('search_path', 'pg_catalog', false)", false},
        {"SELECT pg_advisory_lock(42), pg_advisory_lock(42), pg_advisory_lock_shared(7, 8)", false},
        {"SELECT tallora_test_write()", true},
    };
    int saved = 0;
    for (const bool inTransaction : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.query) + (inTransaction ? " in a transaction" : ""));
            if (inTransaction) client.beginTransaction();
            try {
                client.run(Report(QString::fromLatin1(c.query)));
                EXPECT_FALSE(c.refused);
            } catch (const ServerError& e) {
                EXPECT_TRUE(c.refused) << e.text().toStdString();
                EXPECT_EQ(e.text(), "A report may only read: its query must be one SELECT statement.");
            }
            client.run(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','A','after a report','P'"));
            ++saved;
            if (inTransaction) client.commitTransaction();
            EXPECT_EQ(session(), before);
        }
    }
    EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM tbtChangeScheduleRequest")).at(0).value(0), QString::number(saved));
    EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM tbcDepartment WHERE Code = 'X1'")).at(0).value(0), "0");
}
#endif

} // namespace
} // namespace tallora::test
