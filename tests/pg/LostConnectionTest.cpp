// A shared database server that goes away: the connection lost in the middle of "Process all",
// and the connections that cannot be had at all.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmProcessDTR.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/Printers.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ThreeEmployeesToProcess.h"

#include <QScopeGuard>
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#include <libpq-fe.h>
#endif

namespace tallora::test {
namespace {

// The screen fixtures' database made on PostgreSQL for the tests here, whatever engine the run
// names (constructed before the fixture's database, put back after it).
struct OnPostgresEngine {
    OnPostgresEngine() : before(qgetenv("TALLORA_TEST_ENGINE"))
    {
        if (PgTestDatabase::Unavailable().isEmpty()) qputenv("TALLORA_TEST_ENGINE", "postgres");
    }
    void Restore() const
    {
        if (before.isNull())
            qunsetenv("TALLORA_TEST_ENGINE");
        else
            qputenv("TALLORA_TEST_ENGINE", before);
    }
    QByteArray before;
};


class LostConnection : private OnPostgresEngine, public ScreenTest {
protected:
    void SetUp() override
    {
        Restore();
        if (const QString why = PgTestDatabase::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        ScreenTest::SetUp();
        Sql(QString::fromLatin1(kThreeEmployees));
        ActAsRg1Timekeeper();
    }
    // An employee's processed rows, read on a connection of the test's own.
    QString Processed(const QString& empnum) const
    {
        QStringList out;
        for (const QStringList& r : db.pg->rows(QStringLiteral("SELECT substr(TransDate, 1, 10), WorkMin, Finalized FROM tbtDataMonth "
                                                               "WHERE Empnum = '%1' ORDER BY TransDate, TimeIn")
                                                    .arg(empnum)))
            out << r.join(QLatin1Char(' '));
        return out.join(QStringLiteral(" | "));
    }
};

// The server ends the program's connection in the middle of the last employee's save: the run
// stops with one message that says why and what is processed, and every employee is as before
// (the run's part was not committed).
TEST_F(LostConnection, InTheMiddleOfProcessAllStopsTheRunAndLeavesEveryEmployeeWhole)
{
    auto* f = Open<frmProcessDTR>();
    QStringList listed;
    for (int i = 1; i < f->mshEmpList->Rows(); ++i) listed << f->mshEmpList->TextMatrix(i, 1);
    ASSERT_EQ(listed.size(), 3);
    std::map<QString, QString> before;
    for (const QString& e : listed) before[e] = Processed(e);
    ASSERT_EQ(before["000002"], "2027-01-03 111 0");
    // the lost connection: the server ends it as the save of 000002 writes its first row
    db.pg->rows(QStringLiteral(
        "CREATE FUNCTION LoseConnection() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.Empnum = '000002' THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$; "
        "CREATE TRIGGER LoseConnection BEFORE INSERT ON tbtDataMonth FOR EACH ROW EXECUTE FUNCTION LoseConnection()"));

    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Answer(vbOK);
    f->cmdProcessAll_Click();

    ASSERT_EQ(msgs.Shown.size(), 2u);
    const QString said = msgs.Shown[1].prompt;
    const int at = int(listed.indexOf(QStringLiteral("000002"))) + 1;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Processing has stopped at employee %1 of 3;").arg(at))) << said.toStdString();
    EXPECT_TRUE(said.contains("The DTR of employee 000002 has not been saved")) << said.toStdString();
    EXPECT_TRUE(said.contains("The connection to the database server was lost (terminating connection due to administrator "
                              "command). Whatever this command was saving has not been saved; what was saved before it "
                              "stands. The next command connects again."))
        << said.toStdString();
    EXPECT_TRUE(said.contains("No employee has been processed: every employee is as it was before.")) << said.toStdString();
    EXPECT_FALSE(f->IsProcessingAll());
    for (const QString& e : listed) EXPECT_EQ(Processed(e), before[e]) << e.toStdString();
}

#if defined(TALLORA_HAVE_LIBPQ)
// Another session (a maintenance job, a tool) holds the processed days' table locked past the
// run's lock wait: the run stops with one message that says so in words, where it stopped and
// that no employee is processed, and every employee is as before.
TEST_F(LostConnection, ALockHeldPastTheWaitStopsProcessAllAndSaysHowManyAreProcessed)
{
    auto* f = Open<frmProcessDTR>();
    QStringList listed;
    for (int i = 1; i < f->mshEmpList->Rows(); ++i) listed << f->mshEmpList->TextMatrix(i, 1);
    ASSERT_EQ(listed.size(), 3);
    std::map<QString, QString> before;
    for (const QString& e : listed) before[e] = Processed(e);
    PGconn* holder = PQconnectdb(db.pg->uri().toUtf8().constData());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
    const auto done = qScopeGuard([&] { PQfinish(holder); });
    PQclear(PQexec(holder, "BEGIN; LOCK TABLE tbtDataMonth IN EXCLUSIVE MODE"));

    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Answer(vbOK);
    f->cmdProcessAll_Click();
    PQclear(PQexec(holder, "ROLLBACK"));

    ASSERT_EQ(msgs.Shown.size(), 2u);
    const QString said = msgs.Shown[1].prompt;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Processing has stopped at employee 1 of 3.\r\nThe DTR of employee %1 has not "
                                               "been saved")
                                    .arg(listed[0])))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Another user or program held rows this command had to change for longer than the database waits "
                              "for them, and the command was stopped."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("lock timeout")) << said.toStdString();
    EXPECT_FALSE(said.contains("Tallora Database")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("No employee has been processed: every employee is as it was before. Process them again once the "
                              "cause is removed."))
        << said.toStdString();
    EXPECT_FALSE(f->IsProcessingAll());
    for (const QString& e : listed) EXPECT_EQ(Processed(e), before[e]) << e.toStdString();
}

// A server that cannot be had, or a database that is not this program's to open: each says so
// in words a user can act on, and nothing is written.
TEST_F(PgTest, AServerThatCannotBeOpenedSaysWhy)
{
    const ServerAddress here = ParseServerUri(db->uri());
    // a database left by a later version of the program
    { server::Server made(server::pg::OpenPostgresEngine({here.host, here.port, here.database, here.user}, QString())); }
    db->rows(QStringLiteral("INSERT INTO tbsSchemaScript (Name, Checksum) VALUES ('999_later_change', 'x')"));
    const auto scripts = db->rows(QStringLiteral("SELECT count(*) FROM tbsSchemaScript"));
    // another program's database
    PgTestDatabase other;
    other.rows(QStringLiteral("CREATE TABLE invoices (n int)"));
    const ServerAddress theirs = ParseServerUri(other.uri());
    const struct {
        server::pg::Address where;
        QString says;
    } cases[] = {
        {{QStringLiteral("no-such-host.invalid"), 5432, QStringLiteral("x"), QStringLiteral("x")},
         QStringLiteral("No server is known by the name no-such-host.invalid.")},
        {{QStringLiteral("127.0.0.1"), 1, QStringLiteral("x"), QStringLiteral("x")},
         QStringLiteral("refused the connection on port 1: is it running and taking connections?")},
        {{here.host, here.port, here.database, here.user},
         QStringLiteral("the database belongs to another version of it and was not opened.")},
        {{theirs.host, theirs.port, theirs.database, theirs.user},
         QStringLiteral("The database %1 on %2 is not a Tallora database; nothing was changed.").arg(other.name(), theirs.host)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.where.host + QLatin1Char(' ') + c.where.database).toStdString());
        try {
            server::Server s(server::pg::OpenPostgresEngine(c.where, QStringLiteral("secret-password")));
            ADD_FAILURE() << "opened";
        } catch (const server::ServerError& e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QLatin1String("secret-password")));
        }
    }
    // nothing written
    EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM tbsSchemaScript")), scripts);
    EXPECT_EQ(other.rows(QStringLiteral("SELECT string_agg(c.relname, ' ') FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                        "WHERE n.nspname = 'public'")),
              (std::vector<QStringList>{{"invoices"}}));
}
#endif

} // namespace
} // namespace tallora::test
