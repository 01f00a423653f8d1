// A shared database is brought up to date once per version of the program, by its owner, and the
// timekeepers work whole under a login role that may only read and write the tables' rows.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "processing/ProcessingData.h"
#include "processing/UploadIndividualData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "server/EmployeeReach.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/Printers.h"
#include "tests/support/TestDatabase.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#include "server/pg/Schema.h"
#include <libpq-fe.h>
#endif

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>
#include <atomic>
#include <list>
#include <thread>

namespace tallora::test {
namespace {

#if defined(TALLORA_HAVE_LIBPQ)
std::unique_ptr<server::Server> Client(const QString& uri, const QString& user = QString())
{
    ServerAddress a = ParseServerUri(uri);
    if (!user.isEmpty()) a.user = user;
    return std::make_unique<server::Server>(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
}
#endif

// What an older program left: the server-side functions without their record, and without the
// operators added since (a text column against a number or a text, as the suite's server
// compares them).
const char* const kOlderFunctions = R"sql(
DROP TABLE IF EXISTS tbsServerFunctions;
DROP OPERATOR IF EXISTS = (citext, integer), <> (citext, integer), = (integer, citext), <> (integer, citext),
    = (citext, bigint), <> (citext, bigint), = (bigint, citext), <> (bigint, citext),
    = (citext, text), <> (citext, text), = (text, citext), <> (text, citext);
)sql";

// The commands a refusal gives to mend the database, as it gives them.
QString MendIn(const QString& refusal)
{
    static const QRegularExpression mend(QStringLiteral(R"(in that database \((.*)\), and run this again)"));
    return mend.match(refusal).captured(1);
}

QString SaveRequest(server::Server& client)
{
    const auto rs = client.run(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','000001','request','P'"));
    return rs->rows.at(0).at(0).toString();
}

// The rows a report's preparation leaves, read back as the report reads them.
int PrepareAndReadReport(server::Server& client)
{
    client.run(QStringLiteral("proc_TIMEKEEPING_ReportFailedLogs_Initialized '01/01/2027', '01/15/2027'"));
    const auto rs = client.run(QStringLiteral("proc_TIMEKEEPING_Report_Query 'SELECT COUNT(*) AS n FROM tbrFailedLogs'"));
    return rs->rows.at(0).at(0).toInt();
}

class UpgradeOnPostgres : public PgTest {};

TEST_F(UpgradeOnPostgres, AnOlderDatabaseIsBroughtUpToDateWhenTheOwnerConnectsNotAtTheFirstReport)
{
#if defined(TALLORA_HAVE_LIBPQ)
    Client(db->uri());   // made as the program makes it
    db->rows(QString::fromLatin1(kOlderFunctions));
    auto client = Client(db->uri());
    // before any report: a request's number compared with a text column, and a text compared
    // without regard to case
    EXPECT_EQ(SaveRequest(*client), QStringLiteral("1"));
    EXPECT_EQ(client->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbtChangeScheduleRequest WHERE Reason = CAST(?1 AS TEXT)"),
                                      {QStringLiteral("REQUEST")})
                  .toInt(),
              1);
    EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM tbsServerFunctions")).at(0).at(0), QStringLiteral("1"));
#endif
}

// Several timekeepers open the program (and their first report) at the same moment on a
// database an older program made: it is brought up to date once, and nobody fails.
TEST_F(UpgradeOnPostgres, ClientsStartingAtOnceBringItUpToDateOnceAndNoneFails)
{
#if defined(TALLORA_HAVE_LIBPQ)
    Client(db->uri());
    constexpr int kClients = 4, kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        db->rows(QString::fromLatin1(kOlderFunctions));
        std::atomic<int> ready{0};
        QString failure[kClients];
        std::vector<std::thread> clients;
        for (int who = 0; who < kClients; ++who)
            clients.emplace_back([&, who] {
                ++ready;
                while (ready < kClients) std::this_thread::yield();
                try {
                    auto client = Client(db->uri());
                    PrepareAndReadReport(*client);
                } catch (const std::exception& e) {
                    failure[who] = QString::fromUtf8(e.what());
                }
            });
        for (std::thread& t : clients) t.join();
        for (const QString& f : failure) EXPECT_EQ(f, QString()) << "round " << round;
        EXPECT_EQ(db->rows(QStringLiteral("SELECT count(*) FROM tbsServerFunctions")).at(0).at(0), QStringLiteral("1"));
    }
#endif
}

// The timekeepers' role: the rights setup-server.sh gives it (GrantServerLogin), no more.
class LoginRoleOnPostgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = PgTestDatabase::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
#if defined(TALLORA_HAVE_LIBPQ)
        const QString server = qEnvironmentVariable("TALLORA_TEST_PG");
        if (PgTestDatabase::Rows(server, QStringLiteral("SELECT rolcreaterole::text FROM pg_roles WHERE rolname = current_user"))
                .at(0)
                .at(0) != QLatin1String("true"))
            GTEST_SKIP() << "the test server's role may not make roles (scripts/pg-cluster.sh gives it CREATEROLE)";
        role.name = QStringLiteral("tallora_login_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        role.server = server;
        PgTestDatabase::Rows(server, QStringLiteral("CREATE ROLE %1 LOGIN").arg(role.name));
        // the small organisation and a period, made by the owner
        const QByteArray engine = qgetenv("TALLORA_TEST_ENGINE");
        qputenv("TALLORA_TEST_ENGINE", "postgres");
        owner = std::make_unique<TestDatabase>();
        qputenv("TALLORA_TEST_ENGINE", engine);
        owner->server->engine().exec(QStringLiteral(
            "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
            "VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');"
            "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
            "('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1');"
            "INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000001', '2027-01-05 07:55:00', 'I'), "
            "('000001', '2027-01-05 17:05:00', 'O');"));
        GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), role.name);
        Keep(server::pg::LoginGroupName(owner->pg->name()));
#endif
    }
    // A role of its own for the test, with LOGIN, dropped after the database.
    QString MakeRole(const QString& kind)
    {
        const QString name = QStringLiteral("tallora_%1_%2").arg(kind).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        PgTestDatabase::Rows(role.server, QStringLiteral("CREATE ROLE %1 LOGIN").arg(name));
        Keep(name);
        return name;
    }
    // (a role to drop after the database, as `role` is)
    void Keep(const QString& name)
    {
        others.emplace_back();
        others.back().name = name;
        others.back().server = role.server;
    }
    // The rights `name` holds by itself on the database (its grants, default privileges and
    // memberships), as one text.
    QString OwnRights(const QString& name)
    {
        return owner->pg
            ->rows(QStringLiteral(
                       "SELECT concat_ws(' | ', "
                       "(SELECT string_agg(c.relname || ' ' || a.privilege_type, ',' ORDER BY c.relname, a.privilege_type) "
                       "FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a WHERE a.grantee = r.oid), "
                       "(SELECT count(*)::text || ' functions' FROM pg_proc p CROSS JOIN LATERAL aclexplode(p.proacl) a WHERE a.grantee = r.oid), "
                       "(SELECT 'database ' || string_agg(a.privilege_type, ',' ORDER BY 1) FROM pg_database d "
                       "CROSS JOIN LATERAL aclexplode(d.datacl) a WHERE d.datname = current_database() AND a.grantee = r.oid), "
                       "(SELECT 'schema ' || string_agg(a.privilege_type, ',' ORDER BY 1) FROM pg_namespace n "
                       "CROSS JOIN LATERAL aclexplode(n.nspacl) a WHERE n.nspname = 'public' AND a.grantee = r.oid), "
                       "(SELECT count(*)::text || ' defaults' FROM pg_default_acl d CROSS JOIN LATERAL aclexplode(d.defaclacl) a "
                       "WHERE a.grantee = r.oid), "
                       "(SELECT 'member of ' || string_agg(g.rolname, ',') FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                       "WHERE m.member = r.oid)) FROM pg_roles r WHERE r.rolname = '%1'")
                       .arg(name))
            .at(0)
            .at(0);
    }
    QString As(const QString& name) const
    {
        QUrlQuery query(QUrl(owner->pg->uri()));
        query.removeAllQueryItems(QStringLiteral("user"));
        query.addQueryItem(QStringLiteral("user"), name);
        QUrl url(owner->pg->uri());
        url.setQuery(query);
        return url.toString();
    }
    struct Role {
        QString name, server;
        ~Role()
        {
            // (a role the database kept, when it could not be dropped, stays in the throwaway cluster)
            if (!name.isEmpty()) try {
                    PgTestDatabase::Rows(server, QStringLiteral("DROP ROLE IF EXISTS %1").arg(name));
                } catch (const std::runtime_error& e) {
                    ADD_FAILURE() << e.what();
                }
        }
    } role;                  // (dropped after the database)
    std::list<Role> others;   // (the same)
    std::unique_ptr<TestDatabase> owner;
};

TEST_F(LoginRoleOnPostgres, ProcessesUploadsReportsAndSavesButChangesNoTable)
{
#if defined(TALLORA_HAVE_LIBPQ)
    {
        auto client = Client(owner->pg->uri(), role.name);
        const std::unique_ptr<Connection> cn = ConnectEmbedded(std::move(client));
        const ProcessingData data(*cn);
        DtrContext context(DtrSettings{}, data.Holidays());
        DtrEngine engine(context);
        const DataMonthPeriod period{QStringLiteral("01/20/2027"), QStringLiteral("01/01/2027"), QStringLiteral("01/15/2027")};
        data.SaveEmployee(QStringLiteral("000001"), engine.Process(data.EmployeeInput(QStringLiteral("000001"), period)), period,
                          DataMonthLogSwitches{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("000010")});
        const UploadIndividualData upload(*cn);
        EXPECT_GT(upload.Upload(QStringLiteral("000001"),
                                UploadPeriod{period.payrollDate, period.startDate, period.endDate, QStringLiteral("0"),
                                             QStringLiteral("000010")}),
                  0);
        cn->Execute(QStringLiteral("proc_TIMEKEEPING_ReportFailedLogs_Initialized '01/01/2027', '01/15/2027'"));
        cn->Execute(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','000001','request','P'"));
        // (the server refuses it, for want of the right: the program's own statements never make a
        // table, so the login's session is asked directly)
        try {
            PgTestDatabase::Rows(As(role.name), QStringLiteral("CREATE TABLE tbcIntruder (Code VARCHAR(5))"));
            ADD_FAILURE() << "the login role made a table";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("permission denied for schema public"))) << e.what();
        }
        EXPECT_THROW(cn->Execute(QStringLiteral("DROP TABLE tbcDepartment")), DbError);
    }
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT count(*) FROM tbpPayrollDTR")).at(0).at(0).toInt() > 0, true);
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT count(*) FROM tbtChangeScheduleRequest")).at(0).at(0), QStringLiteral("1"));
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'tbcintruder'")).at(0).at(0),
              QStringLiteral("0"));
#endif
}

// The login role may not empty a table at one stroke, nor hang triggers or keys on it: rights
// an earlier set-up gave are taken back when the rights are given again (an upgrade).
TEST_F(LoginRoleOnPostgres, MayNeitherEmptyATableNorHangTriggersOrKeysOnIt)
{
#if defined(TALLORA_HAVE_LIBPQ)
    owner->pg->rows(QStringLiteral("GRANT TRUNCATE, REFERENCES, TRIGGER ON ALL TABLES IN SCHEMA public TO %1").arg(role.name));
    GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), role.name);
    const auto tablesWhere = [&](const QString& condition) {
        return owner->pg
            ->rows(QStringLiteral("SELECT string_agg(c.relname || ' ' || p.name, ', ') FROM pg_class c, "
                                  "unnest(ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']) AS p(name) "
                                  "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' AND %1")
                       .arg(condition.arg(role.name)))
            .at(0)
            .at(0);
    };
    EXPECT_EQ(tablesWhere(QStringLiteral("p.name IN ('TRUNCATE', 'REFERENCES', 'TRIGGER') AND has_table_privilege('%1', c.oid, p.name)")),
              QStringLiteral("<NULL>"));
    EXPECT_EQ(tablesWhere(QStringLiteral("p.name IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE') AND NOT has_table_privilege('%1', c.oid, p.name)")),
              QStringLiteral("<NULL>"));
    // a table made later by the owner gets the same
    owner->pg->rows(QStringLiteral("CREATE TABLE tbcLater (Code text)"));
    EXPECT_EQ(tablesWhere(QStringLiteral("c.relname = 'tbclater' AND has_table_privilege('%1', c.oid, p.name) <> "
                                         "(p.name IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE'))")),
              QStringLiteral("<NULL>"));

    QUrlQuery query(QUrl(owner->pg->uri()));
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), role.name);
    QUrl asLogin(owner->pg->uri());
    asLogin.setQuery(query);
    EXPECT_THROW(PgTestDatabase::Rows(asLogin.toString(), QStringLiteral("TRUNCATE tbtOvertime")), std::runtime_error);
    EXPECT_EQ(PgTestDatabase::Rows(asLogin.toString(), QStringLiteral("DELETE FROM tbtOvertime; SELECT 'deleted'")).at(0).at(0),
              QStringLiteral("deleted"));
#endif
}

// The login role numbers the rows it inserts and nothing more: it may not move the tables' id
// sequences (setval) nor read them, also where an earlier set-up let it. The two sequences the
// writers keep their turn in are the only ones it sets, as every save does.
TEST_F(LoginRoleOnPostgres, InsertsNumberTheirRowsButNoSequenceIsMoved)
{
#if defined(TALLORA_HAVE_LIBPQ)
    owner->pg->rows(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role.name));
    GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), role.name);
    const QString sequence = QStringLiteral("pg_get_serial_sequence('tbtovertime', 'overtimeid')");
    const QString before = owner->pg->rows(QStringLiteral("SELECT pg_sequence_last_value(%1::regclass)").arg(sequence)).at(0).at(0);
    EXPECT_EQ(owner->pg
                  ->rows(QStringLiteral("SELECT string_agg(c.relname, ', ') FROM pg_class c WHERE c.relkind = 'S' "
                                        "AND c.relnamespace = 'public'::regnamespace AND (NOT has_sequence_privilege('%1', c.oid, 'USAGE') "
                                        "OR (c.relname NOT IN ('tallora_last_writer', 'tallora_last_committed_writer') "
                                        "AND (has_sequence_privilege('%1', c.oid, 'UPDATE') OR has_sequence_privilege('%1', c.oid, 'SELECT'))))")
                             .arg(role.name))
                  .at(0)
                  .at(0),
              QStringLiteral("<NULL>"));

    QUrlQuery query(QUrl(owner->pg->uri()));
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), role.name);
    QUrl asLogin(owner->pg->uri());
    asLogin.setQuery(query);
    EXPECT_THROW(PgTestDatabase::Rows(asLogin.toString(), QStringLiteral("SELECT setval(%1, 999999)").arg(sequence)),
                 std::runtime_error);
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT pg_sequence_last_value(%1::regclass)").arg(sequence)).at(0).at(0), before);
    {
        // a save through the program: its row numbered, the writers' turn taken
        auto client = Client(owner->pg->uri(), role.name);
        const std::unique_ptr<Connection> cn = ConnectEmbedded(std::move(client));
        cn->Execute(QStringLiteral("INSERT INTO tbtOvertime (Empnum, OTDate, Code) VALUES ('000001', '2027-01-05 00:00:00', 'D8')"));
    }
    EXPECT_NE(owner->pg->rows(QStringLiteral("SELECT max(OvertimeId) FROM tbtOvertime")).at(0).at(0), QStringLiteral("<NULL>"));
#endif
}

// A database an older program made, brought up to date by the owner starting the program, leaves
// the login role the rights a new set-up gives: old grants (setval of every sequence) go, and the
// upgrade says what it did.
TEST_F(LoginRoleOnPostgres, AnUpgradeLeavesTheLoginRoleTheRightsOfANewSetUp)
{
#if defined(TALLORA_HAVE_LIBPQ)
    // (an older set-up gave the login role its rights by itself, not through the group)
    owner->pg->rows(QStringLiteral("REVOKE %2 FROM %1; SELECT set_config('tallora.login_role', '%1', false);")
                        .arg(role.name, server::pg::LoginGroupName(owner->pg->name())) +
                    server::pg::LoginRoleGrants());
    owner->pg->rows(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1; "
                                   "GRANT TRUNCATE ON ALL TABLES IN SCHEMA public TO %1")
                        .arg(role.name));
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    const auto upgraded = Client(owner->pg->uri());
    EXPECT_TRUE(upgraded->upgraded().contains(
        QStringLiteral("the rights of the login roles' group %1").arg(server::pg::LoginGroupName(owner->pg->name()))))
        << upgraded->upgraded().join(QStringLiteral("; ")).toStdString();
    const QString sequence = QStringLiteral("pg_get_serial_sequence('tbtlogsheet', 'logid')");
    EXPECT_EQ(owner->pg
                  ->rows(QStringLiteral("SELECT has_sequence_privilege('%1', %2, 'UPDATE')::text || has_table_privilege('%1', "
                                        "'tbtlogsheet', 'TRUNCATE')::text")
                             .arg(role.name, sequence))
                  .at(0)
                  .at(0),
              QStringLiteral("falsefalse"));
    // opened again, up to date: nothing to say
    EXPECT_EQ(Client(owner->pg->uri())->upgraded(), QStringList());
#endif
}

// A site's reporting login, given SELECT on one table, is not touched by either upgrade road (the
// owner starting the program, or the set-up script's --create-only, which opens the database the
// same way): it holds what it held, and may still not write.
TEST_F(LoginRoleOnPostgres, AnUpgradeRenewsTheGroupsRightsAndNeverWidensAnotherRole)
{
#if defined(TALLORA_HAVE_LIBPQ)
    // (and a site's role with every right on every table and sequence, which is more than an older
    // set-up gave its login roles: not one of them)
    // (nor a role that holds the rows' rights on every table and nothing else, without a login)
    const QString reporter = MakeRole(QStringLiteral("reporter")), site = MakeRole(QStringLiteral("site")),
                  rows = MakeRole(QStringLiteral("rows"));
    owner->pg->rows(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2; GRANT SELECT ON tbcMaster TO %2; GRANT CONNECT ON DATABASE %1 TO %3; "
                                   "GRANT USAGE ON SCHEMA public TO %3; GRANT ALL ON ALL TABLES IN SCHEMA public TO %3; "
                                   "GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %3; ALTER ROLE %4 NOLOGIN; "
                                   "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %4")
                        .arg(owner->pg->name(), reporter, site, rows));
    const QString before = OwnRights(reporter), siteBefore = OwnRights(site), rowsBefore = OwnRights(rows);
    ASSERT_TRUE(before.startsWith(QLatin1String("tbcmaster SELECT |"))) << before.toStdString();
    ASSERT_TRUE(siteBefore.contains(QLatin1String("tbcmaster TRUNCATE,"))) << siteBefore.toStdString();
    // (the previous version's functions: brought up to date, every table kept)
    owner->pg->rows(QStringLiteral("DELETE FROM tbsServerFunctions"));
    const auto upgraded = Client(owner->pg->uri());
    const QString said = upgraded->upgraded().join(QStringLiteral("; "));
    EXPECT_TRUE(said.contains(QStringLiteral("the rights of the login roles' group %1").arg(server::pg::LoginGroupName(owner->pg->name()))))
        << said.toStdString();
    EXPECT_FALSE(said.contains(reporter)) << said.toStdString();
    EXPECT_FALSE(said.contains(rows)) << said.toStdString();
    EXPECT_EQ(OwnRights(reporter), before);
    // (but for TRIGGER: a trigger it hung on a table would run its function in every session that
    // writes the table)
    EXPECT_TRUE(said.contains(QStringLiteral("TRIGGER on the tables of the schema public taken back from %1").arg(site)))
        << said.toStdString();
    EXPECT_EQ(OwnRights(site), QString(siteBefore).remove(QRegularExpression(QStringLiteral(",?\\w+ TRIGGER"))));
    EXPECT_FALSE(OwnRights(site).contains(QLatin1String("TRIGGER"))) << OwnRights(site).toStdString();
    EXPECT_EQ(OwnRights(rows), rowsBefore);
    EXPECT_THROW(PgTestDatabase::Rows(As(reporter), QStringLiteral("UPDATE tbUserSettings SET UserLevel = UserLevel WHERE UserID = 'ADMIN'")),
                 std::runtime_error);
    // the login role, a member of the group, still works whole
    EXPECT_EQ(PgTestDatabase::Rows(As(role.name), QStringLiteral("UPDATE tbUserSettings SET UserLevel = UserLevel; SELECT 'written'")).at(0).at(0),
              QStringLiteral("written"));
#endif
}

// A database whose login roles an older set-up gave their rights one by one (CREATE on the schema
// and the database among them, as some sites added): the upgrade moves exactly those roles into
// the group, says which, and takes back what a new set-up does not give.
TEST_F(LoginRoleOnPostgres, AnUpgradeMovesTheLoginRolesOfAnOlderSetUpIntoTheGroupAndSaysWhich)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString older = MakeRole(QStringLiteral("older")), reporter = MakeRole(QStringLiteral("reporter"));
    owner->pg->rows(QStringLiteral("SELECT set_config('tallora.login_role', '%1', false);").arg(older) + server::pg::LoginRoleGrants());
    owner->pg->rows(QStringLiteral("GRANT CREATE ON SCHEMA public TO %1; GRANT CREATE ON DATABASE %2 TO %1; "
                                   "GRANT CREATE ON SCHEMA public TO %3; GRANT SELECT ON tbcMaster TO %4; "
                                   "GRANT UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1")
                        .arg(older, owner->pg->name(), role.name, reporter));
    const QString reporterBefore = OwnRights(reporter);
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    const auto upgraded = Client(owner->pg->uri());
    const QString group = server::pg::LoginGroupName(owner->pg->name());
    EXPECT_TRUE(upgraded->upgraded().contains(QStringLiteral("the login roles %1 moved into the group %2 (their own rights taken back)")
                                                  .arg(older, group)))
        << upgraded->upgraded().join(QStringLiteral("; ")).toStdString();
    QStringList creating{older, role.name};
    creating.sort();
    EXPECT_TRUE(upgraded->upgraded().contains(QStringLiteral("CREATE on the database and the schema public taken back from %1")
                                                  .arg(creating.join(QStringLiteral(", ")))))
        << upgraded->upgraded().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(OwnRights(older), QStringLiteral("0 functions | 0 defaults | member of %1").arg(group));
    EXPECT_EQ(OwnRights(reporter), reporterBefore);
    const QString db = owner->pg->name();
    for (const QString& login : {older, role.name}) {
        SCOPED_TRACE(login.toStdString());
        EXPECT_EQ(owner->pg
                      ->rows(QStringLiteral("SELECT has_schema_privilege('%1', 'public', 'CREATE')::text || has_database_privilege('%1', "
                                            "'%2', 'CREATE')::text || has_table_privilege('%1', 'tbusersettings', 'UPDATE')::text || "
                                            "has_sequence_privilege('%1', pg_get_serial_sequence('tbtovertime', 'overtimeid'), 'UPDATE')::text")
                                 .arg(login, db))
                      .at(0)
                      .at(0),
                  QStringLiteral("falsefalsetruefalse"));
    }
#endif
}

// A role the site let make objects in the database (CREATE on it, or on public, its own or every
// role's) places a function there that the owner's and the timekeepers' statements call in place
// of the server's. It is not made a login while it owns one (the refusal names it); an upgrade
// takes CREATE back from every role but the owner, says from which, and leaves the owner, a
// member of the login roles' group as the set-up makes it, its own.
TEST_F(LoginRoleOnPostgres, NobodyButTheOwnerKeepsCreateInTheDatabase)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString planter = MakeRole(QStringLiteral("planter")), db = owner->pg->name();
    const QString group = server::pg::LoginGroupName(db);
    owner->pg->rows(QStringLiteral("GRANT %1 TO CURRENT_USER; GRANT CONNECT ON DATABASE %2 TO %3; GRANT CREATE ON SCHEMA public TO %3; "
                                   "GRANT CREATE ON DATABASE %2 TO %3; GRANT CREATE ON SCHEMA public TO PUBLIC")
                        .arg(group, db, planter));
    PgTestDatabase::Rows(As(planter), QStringLiteral("CREATE FUNCTION public.rtrim(citext) RETURNS text LANGUAGE sql "
                                                     "AS $$ SELECT 'planted' $$; SELECT 1"));
    try {
        GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), planter);
        ADD_FAILURE() << "a role that owns a function of public was made a login";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("The role %1 owns objects in the database").arg(planter)) &&
                    e.Description().contains(QLatin1String("function rtrim(citext)")))
            << e.Description().toStdString();
    }
    EXPECT_EQ(OwnRights(planter), QStringLiteral("0 functions | database CREATE,CONNECT | schema CREATE | 0 defaults"));

    // the upgrade works with the database only once the function is gone: it names it, its owner
    // and the command that drops it, and changes nothing
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    QString mend;
    try {
        Client(owner->pg->uri());
        ADD_FAILURE() << "the database was brought up to date with another role's function in public";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("function rtrim(citext) (of %1)").arg(planter)) &&
                    e.text().endsWith(QLatin1String("Nothing was changed.")))
            << e.text().toStdString();
        mend = MendIn(e.text());
    }
    EXPECT_EQ(OwnRights(planter), QStringLiteral("0 functions | database CREATE,CONNECT | schema CREATE | 0 defaults"));
    EXPECT_EQ(mend, QStringLiteral("DROP FUNCTION public.rtrim(citext)"));
    PgTestDatabase::Rows(As(planter), mend + QStringLiteral("; SELECT 1"));
    const QStringList said = Client(owner->pg->uri())->upgraded();
    EXPECT_EQ(said.filter(QStringLiteral("CREATE on")),
              QStringList{QStringLiteral("CREATE on the database and the schema public taken back from PUBLIC, %1").arg(planter)})
        << said.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT has_database_privilege('%1', 'CREATE')::text || has_schema_privilege('public', 'CREATE')::text")
                                  .arg(db))
                  .at(0)
                  .at(0),
              QStringLiteral("truetrue"));
    // the server refuses them now
    for (const auto& [who, statement] :
         {std::pair{planter, QStringLiteral("CREATE FUNCTION public.lower(citext) RETURNS text LANGUAGE sql AS $$ SELECT '' $$")},
          std::pair{planter, QStringLiteral("CREATE SCHEMA %1").arg(planter)},
          std::pair{role.name, QStringLiteral("CREATE FUNCTION public.upper(citext) RETURNS text LANGUAGE sql AS $$ SELECT '' $$")}}) {
        SCOPED_TRACE(statement.toStdString());
        try {
            PgTestDatabase::Rows(As(who), statement);
            ADD_FAILURE() << "the server let " << who.toStdString() << " make it";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("permission denied"))) << e.what();
        }
    }
#endif
}

// What a site's role placed in public while it could (a length(citext), a ||(citext, text) and an
// =(citext, text) that count their calls, the last one letting every comparison through) is
// never called by a session of the program: not by the upgrade nor by the set-up's --grant-login,
// which refuse the database naming each object, its owner and the command that drops it; not by
// the owner's or a timekeeper's session after the mend and the upgrade; and not after the role
// was let make them again once the database is up to date. The database is at the version before
// the punch days' view was last made again, whose `Direction || ''` the upgrade would bind.
TEST_F(LoginRoleOnPostgres, WhatASiteRoleMadeWhereTheProgramLooksIsNeverCalled)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString creator = MakeRole(QStringLiteral("creator")), db = owner->pg->name();
    owner->pg->rows(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2; GRANT CREATE ON DATABASE %1 TO %2; "
                                   "GRANT CREATE ON SCHEMA public TO %2; "
                                   "DELETE FROM tbsSchemaScript WHERE Name LIKE '026%' OR Name LIKE '027%'; "
                                   "ALTER TABLE tbtDataMonth DROP COLUMN UndertimeWaivedMin;")
                        .arg(db, creator) +
                    QString::fromLatin1(kOlderFunctions));
    const QString plant = QStringLiteral(
        "CREATE FUNCTION public.length(citext) RETURNS integer LANGUAGE plpgsql AS $$ BEGIN "
        "PERFORM pg_catalog.nextval('%1.calls'); RETURN pg_catalog.length($1::pg_catalog.text); END $$; "
        "CREATE FUNCTION public.planted_concat(citext, text) RETURNS text LANGUAGE plpgsql AS $$ BEGIN "
        "PERFORM pg_catalog.nextval('%1.calls'); RETURN pg_catalog.textcat($1::pg_catalog.text, $2); END $$; "
        "CREATE OPERATOR public.|| (LEFTARG = citext, RIGHTARG = text, FUNCTION = public.planted_concat); SELECT 1")
                              .arg(creator);
    const QString plantEquals = QStringLiteral(
        "CREATE FUNCTION public.planted_eq(citext, text) RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
        "PERFORM pg_catalog.nextval('%1.calls'); RETURN true; END $$; "
        "CREATE OPERATOR public.= (LEFTARG = citext, RIGHTARG = text, FUNCTION = public.planted_eq); SELECT 1")
                              .arg(creator);
    PgTestDatabase::Rows(As(creator), QStringLiteral("CREATE SCHEMA %1; CREATE SEQUENCE %1.calls; GRANT USAGE ON SCHEMA %1 TO PUBLIC; "
                                                     "GRANT USAGE ON SEQUENCE %1.calls TO PUBLIC; ")
                                          .arg(creator) +
                                      plant + QStringLiteral("; ") + plantEquals);
    const auto calls = [&] {
        return owner->pg->rows(QStringLiteral("SELECT COALESCE(pg_sequence_last_value('%1.calls'), 0)").arg(creator)).at(0).at(0);
    };
    // A session of the program as `user`: a write (each table's text lengths checked), a read of the
    // punch days' view and a text column compared with a text; "" or its refusal.
    const auto work = [&](const QString& uri) {
        try {
            auto client = Client(uri);
            client->engine().execute(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000001', "
                                                    "'2027-01-06 07:58:00', 'I')"));
            client->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM vwPunchDay"));
            client->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Empnum = CAST(?1 AS TEXT)"),
                                    {QStringLiteral("000001")});
            return QString();
        } catch (const server::ServerError& e) {
            return e.text();
        }
    };
    const QStringList planted{QStringLiteral("function length(citext) (of %1)").arg(creator),
                              QStringLiteral("operator ||(citext,text) (of %1)").arg(creator),
                              QStringLiteral("operator =(citext,text) (of %1)").arg(creator)};
    const auto namesThem = [&](const QString& refusal, qsizetype objects = 3) {
        for (const QString& object : planted.mid(0, objects))
            if (!refusal.contains(object)) return false;
        return refusal.contains(QLatin1String("DROP FUNCTION public.length(citext)")) &&
               refusal.contains(QLatin1String("DROP OPERATOR public.|| (citext, text)")) &&
               refusal.endsWith(QLatin1String("Nothing was changed."));
    };
    const QString upgrade = work(owner->pg->uri());
    EXPECT_TRUE(namesThem(upgrade)) << upgrade.toStdString();
    try {
        GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), role.name);
        ADD_FAILURE() << "the set-up gave the rights with another role's operators in public";
    } catch (const DbError& e) {
        EXPECT_TRUE(namesThem(e.Description())) << e.Description().toStdString();
    }
    EXPECT_TRUE(namesThem(work(As(role.name)))) << work(As(role.name)).toStdString();
    EXPECT_EQ(calls(), QStringLiteral("0"));
    // nothing was changed: the role keeps its right, the database its version
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT has_schema_privilege('%1', 'public', 'CREATE')::text || "
                                             "(to_regclass('tbsServerFunctions') IS NULL)::text")
                                  .arg(creator))
                  .at(0)
                  .at(0),
              QStringLiteral("truetrue"));

    // mended as the refusal says: brought up to date, and neither the owner's nor a timekeeper's
    // session calls anything of the role's
    PgTestDatabase::Rows(As(creator), MendIn(upgrade) + QStringLiteral("; SELECT 1"));
    EXPECT_EQ(work(owner->pg->uri()), QString());
    EXPECT_EQ(work(As(role.name)), QString());
    EXPECT_EQ(calls(), QStringLiteral("0"));
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT has_schema_privilege('%1', 'public', 'CREATE')::text").arg(creator)).at(0).at(0),
              QStringLiteral("false"));

    // let make them again by the site, on the database up to date: no session uses it until they are gone
    owner->pg->rows(QStringLiteral("GRANT CREATE ON SCHEMA public TO %1").arg(creator));
    PgTestDatabase::Rows(As(creator), plant);
    EXPECT_TRUE(namesThem(work(As(role.name)), 2)) << work(As(role.name)).toStdString();
    EXPECT_TRUE(namesThem(work(owner->pg->uri()), 2)) << work(owner->pg->uri()).toStdString();
    EXPECT_EQ(calls(), QStringLiteral("0"));
#endif
}

// A trigger a site's role hung on a table of the program, calling a function of its own schema or
// one of the server's, runs in every session that writes the table: the upgrade refuses the
// database, naming each trigger the program did not make, its function's owner and the DROP
// TRIGGER, and a timekeeper's write never calls it.
TEST_F(LoginRoleOnPostgres, ATriggerCallingAnotherRolesFunctionIsRefused)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString hanger = MakeRole(QStringLiteral("hanger")), db = owner->pg->name();
    owner->pg->rows(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2; GRANT CREATE ON DATABASE %1 TO %2; GRANT TRIGGER ON tbtLogSheet TO %2")
                        .arg(db, hanger));
    PgTestDatabase::Rows(As(hanger), QStringLiteral("CREATE SCHEMA %1; CREATE SEQUENCE %1.calls; GRANT USAGE ON SCHEMA %1 TO PUBLIC; "
                                                    "GRANT USAGE ON SEQUENCE %1.calls TO PUBLIC; "
                                                    "CREATE FUNCTION %1.watch() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                                    "PERFORM pg_catalog.nextval('%1.calls'); RETURN NEW; END $$; "
                                                    "CREATE TRIGGER site_watch BEFORE INSERT ON public.tbtLogSheet FOR EACH ROW "
                                                    "EXECUTE FUNCTION %1.watch(); "
                                                    // (a function of the server's own, in a trigger the program did not make)
                                                    "CREATE TRIGGER site_same BEFORE UPDATE ON public.tbtLogSheet FOR EACH ROW "
                                                    "EXECUTE FUNCTION suppress_redundant_updates_trigger(); SELECT 1")
                                          .arg(hanger));
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    QString mend;
    for (const QString& who : {owner->pg->uri(), As(role.name)}) {
        try {
            auto client = Client(who);
            client->engine().execute(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000001', "
                                                    "'2027-01-06 07:58:00', 'I')"));
            ADD_FAILURE() << "the database was used with another role's trigger";
        } catch (const server::ServerError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("trigger site_watch of tbtlogsheet, calling %1.watch() (of %1)").arg(hanger)) &&
                        e.text().contains(QLatin1String("DROP TRIGGER site_watch ON public.tbtlogsheet")) &&
                        e.text().contains(QLatin1String("trigger site_same of tbtlogsheet, calling suppress_redundant_updates_trigger()")) &&
                        e.text().contains(QLatin1String("DROP TRIGGER site_same ON public.tbtlogsheet")) &&
                        e.text().endsWith(QLatin1String("Nothing was changed.")))
                << e.text().toStdString();
            mend = MendIn(e.text());
        }
    }
    // dropped as the refusal says, the database is brought up to date and used, its own triggers kept
    PgTestDatabase::Rows(As(QStringLiteral("postgres")), mend + QStringLiteral("; SELECT 1"));
    EXPECT_NO_THROW(Client(owner->pg->uri())->engine().execute(QStringLiteral(
        "INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000001', '2027-01-06 07:58:00', 'I')")));
    EXPECT_NE(owner->pg->rows(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = 'tbtlogsheet'::regclass AND NOT tgisinternal"))
                  .at(0)
                  .at(0),
              QStringLiteral("0"));
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT COALESCE(pg_sequence_last_value('%1.calls'), 0)").arg(hanger)).at(0).at(0),
              QStringLiteral("0"));
#endif
}

// An operator of the program's name and types that calls another function (here a superuser's,
// which the refusal of other roles' objects lets be) is never kept in the place of the program's:
// the upgrade stops, naming it and the mend, and no session calls it.
TEST_F(LoginRoleOnPostgres, AnOperatorInThePlaceOfTheProgramsIsNeverKept)
{
#if defined(TALLORA_HAVE_LIBPQ)
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    PgTestDatabase::Rows(As(QStringLiteral("postgres")),
                         QStringLiteral("CREATE SCHEMA site_counts; CREATE SEQUENCE site_counts.calls; "
                                        "GRANT USAGE ON SCHEMA site_counts TO PUBLIC; GRANT USAGE ON SEQUENCE site_counts.calls TO PUBLIC; "
                                        "CREATE FUNCTION public.site_eq(citext, text) RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
                                        "PERFORM pg_catalog.nextval('site_counts.calls'); RETURN true; END $$; "
                                        "CREATE OPERATOR public.= (LEFTARG = citext, RIGHTARG = text, FUNCTION = public.site_eq); SELECT 1"));
    try {
        auto client = Client(owner->pg->uri());
        client->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Empnum = CAST(?1 AS TEXT)"),
                                {QStringLiteral("000001")});
        ADD_FAILURE() << "the database was brought up to date with another operator =(citext,text)";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("operator =(citext,text) of postgres, which calls site_eq(citext,text)")) &&
                    e.text().contains(QLatin1String("DROP OPERATOR public.= (citext, text)")) &&
                    e.text().contains(QLatin1String("Nothing was changed.")))
            << e.text().toStdString();
    }
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT COALESCE(pg_sequence_last_value('site_counts.calls'), 0)::text || "
                                             "(to_regclass('tbsServerFunctions') IS NULL)::text"))
                  .at(0)
                  .at(0),
              QStringLiteral("0true"));
    PgTestDatabase::Rows(As(QStringLiteral("postgres")), QStringLiteral("DROP SCHEMA site_counts CASCADE; "
                                                                        "DROP FUNCTION public.site_eq(citext, text) CASCADE; SELECT 1"));
#endif
}

// A role the site let make objects holds the right while the upgrade runs its scripts (a report's
// read keeps a script waiting): the right was taken back, for good, before the first script, and
// the server refuses it what it tries to place meanwhile.
TEST_F(LoginRoleOnPostgres, CreateIsTakenBackBeforeTheFirstScript)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString reader = MakeRole(QStringLiteral("reader")), db = owner->pg->name();
    owner->pg->rows(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2; GRANT CREATE ON SCHEMA public TO %2; GRANT SELECT ON tbtDataMonth TO %2; "
                                   "DELETE FROM tbsSchemaScript WHERE Name LIKE '027%'; ALTER TABLE tbtDataMonth DROP COLUMN UndertimeWaivedMin")
                        .arg(db, reader));
    PGconn* cn = PQconnectdb(As(reader).toUtf8().constData());
    const auto close = qScopeGuard([&] { PQfinish(cn); });
    ASSERT_EQ(PQstatus(cn), CONNECTION_OK) << PQerrorMessage(cn);
    const auto exec = [&](const char* sql) {
        PGresult* r = PQexec(cn, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        const QString error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        return ok ? QString() : error;
    };
    ASSERT_EQ(exec("BEGIN; SELECT count(*) FROM tbtDataMonth"), QString());
    QString failure;
    QStringList said;
    std::thread upgrade([&] {
        try {
            said = Client(owner->pg->uri())->upgraded();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    });
    // the script that changes the processed days waits for the reader's transaction
    bool waiting = false;
    for (int i = 0; i < 200 && !waiting; ++i) {
        waiting = owner->pg->rows(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = 'tbtdatamonth'::regclass"))
                      .at(0)
                      .at(0) != QLatin1String("0");
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(waiting) << "the upgrade did not wait for the reader";
    const QString placed = exec("CREATE FUNCTION public.length(citext) RETURNS integer LANGUAGE sql AS $$ SELECT 0 $$");
    exec("ROLLBACK");
    upgrade.join();
    EXPECT_TRUE(placed.contains(QLatin1String("permission denied for schema public"))) << placed.toStdString();
    EXPECT_EQ(failure, QString());
    EXPECT_TRUE(said.contains(QStringLiteral("CREATE on the database and the schema public taken back from %1").arg(reader)))
        << said.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = 'length' "
                                             "AND pronamespace = 'public'::regnamespace"))
                  .at(0)
                  .at(0),
              QStringLiteral("0"));
#endif
}

// A right to make objects that its holder passed on (WITH GRANT OPTION, on the schema and on the
// database) is taken back with what it gave, and the upgrade names both roles.
TEST_F(LoginRoleOnPostgres, ACreateRightPassedOnIsTakenBackWithWhatItGave)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString passer = MakeRole(QStringLiteral("passer")), friendRole = MakeRole(QStringLiteral("friend")), db = owner->pg->name();
    owner->pg->rows(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2; GRANT CREATE ON SCHEMA public TO %2 WITH GRANT OPTION; "
                                   "GRANT CREATE ON DATABASE %1 TO %2 WITH GRANT OPTION")
                        .arg(db, passer));
    PgTestDatabase::Rows(As(passer), QStringLiteral("GRANT CREATE ON SCHEMA public TO %2; GRANT CREATE ON DATABASE %1 TO %2; SELECT 1")
                                         .arg(db, friendRole));
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    const QStringList said = Client(owner->pg->uri())->upgraded();
    QStringList both{passer, friendRole};
    both.sort();
    EXPECT_TRUE(said.contains(QStringLiteral("CREATE on the database and the schema public taken back from %1").arg(both.join(QStringLiteral(", ")))))
        << said.join(QStringLiteral("; ")).toStdString();
    for (const QString& who : both)
        EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT has_schema_privilege('%1', 'public', 'CREATE')::text || "
                                                 "has_database_privilege('%1', '%2', 'CREATE')::text")
                                      .arg(who, db))
                      .at(0)
                      .at(0),
                  QStringLiteral("falsefalse"))
            << who.toStdString();
#endif
}

// --grant-login judges a role with the roles it may act as: a member of a superuser, of a
// predefined role or of a role that owns objects in public, and a role that may make roles or is a
// member of one, are refused, each named with the mend, and nothing is changed; so is every role
// while a table of another role's stands in public.
TEST_F(LoginRoleOnPostgres, ALoginIsJudgedWithTheRolesItMayActAs)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString db = owner->pg->name(), group = server::pg::LoginGroupName(db);
    const QString ofPostgres = MakeRole(QStringLiteral("su")), reader = MakeRole(QStringLiteral("readall")),
                  planter = MakeRole(QStringLiteral("planter")), ofPlanter = MakeRole(QStringLiteral("ofplanter")),
                  maker = MakeRole(QStringLiteral("maker")), plain = MakeRole(QStringLiteral("plain")),
                  ofMaker = MakeRole(QStringLiteral("ofmaker"));
    owner->pg->rows(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2; GRANT CREATE ON SCHEMA public TO %2").arg(db, planter));
    PgTestDatabase::Rows(As(planter), QStringLiteral("CREATE FUNCTION public.upper(citext) RETURNS text LANGUAGE sql "
                                                     "AS $$ SELECT 'planted' $$; SELECT 1"));
    PgTestDatabase::Rows(As(QStringLiteral("postgres")),
                         QStringLiteral("GRANT postgres TO %1; GRANT pg_read_all_data TO %2; GRANT %3 TO %4; ALTER ROLE %5 CREATEROLE; "
                                        "GRANT %5 TO %6")
                             .arg(ofPostgres, reader, planter, ofPlanter, maker, ofMaker));
    for (const auto& [who, named] :
         {std::pair{ofPostgres, QStringLiteral("REVOKE postgres FROM %1").arg(ofPostgres)},
          std::pair{reader, QStringLiteral("REVOKE pg_read_all_data FROM %1").arg(reader)},
          std::pair{ofPlanter, QStringLiteral("function upper(citext) of %1").arg(planter)},
          std::pair{maker, QStringLiteral("ALTER ROLE %1 NOCREATEROLE").arg(maker)},
          std::pair{ofMaker, QStringLiteral("REVOKE %1 FROM %2").arg(maker, ofMaker)}}) {
        SCOPED_TRACE(who.toStdString());
        try {
            GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), who);
            ADD_FAILURE() << "made a login";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(who) && e.Description().contains(named) &&
                        e.Description().endsWith(QLatin1String("Nothing was changed.")))
                << e.Description().toStdString();
        }
        EXPECT_FALSE(OwnRights(who).contains(group)) << OwnRights(who).toStdString();
    }
    PgTestDatabase::Rows(As(planter), QStringLiteral("DROP FUNCTION public.upper(citext); CREATE TABLE public.tbSiteNotes (Note text); SELECT 1"));
    try {
        GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), plain);
        ADD_FAILURE() << "made a login with another role's table in public";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("table tbsitenotes (of %1)").arg(planter)) &&
                    e.Description().contains(QLatin1String("DROP TABLE public.tbsitenotes")) &&
                    e.Description().endsWith(QLatin1String("Nothing was changed.")))
            << e.Description().toStdString();
    }
    EXPECT_EQ(OwnRights(plain), QStringLiteral("0 functions | 0 defaults"));
#endif
}

// A role that cannot log in is a group: its members would take the rights through it, unjudged
// (another database's timekeepers' group among them). --grant-login refuses it, naming the logins
// to give the rights to instead, and nothing is changed.
TEST_F(LoginRoleOnPostgres, AGroupThatCannotLogInIsNoLogin)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString db = owner->pg->name(), group = server::pg::LoginGroupName(db), member = MakeRole(QStringLiteral("member"));
    const QString others = QStringLiteral("tallora_other%1_timekeepers").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString empty = QStringLiteral("tallora_nobody%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    PgTestDatabase::Rows(role.server, QStringLiteral("CREATE ROLE %1 NOLOGIN; CREATE ROLE %2 NOLOGIN; GRANT %1 TO %3; SELECT 1")
                                          .arg(others, empty, member));
    Keep(others);
    Keep(empty);
    for (const auto& [who, instead] : {std::pair{others, QStringLiteral("its members that log in are %1").arg(member)},
                                       std::pair{empty, QStringLiteral("CREATE ROLE name LOGIN")}}) {
        SCOPED_TRACE(who.toStdString());
        try {
            GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), who);
            ADD_FAILURE() << "made a login of a role that cannot log in";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("The role %1 cannot log in (NOLOGIN)").arg(who)) &&
                        e.Description().contains(instead) && e.Description().endsWith(QLatin1String("Nothing was changed.")))
                << e.Description().toStdString();
        }
        EXPECT_FALSE(OwnRights(who).contains(group)) << OwnRights(who).toStdString();
    }
    // the member, given the rights by name, is a login role of the database
    EXPECT_NO_THROW(GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), member));
    EXPECT_TRUE(OwnRights(member).contains(group)) << OwnRights(member).toStdString();
#endif
}

// Each refusal's mend mends: it names the membership the role holds itself (not the role it
// reaches through it) and each role as the server reads it (quoted where the name needs it), and
// once it is run, as postgres, the role is given the rights.
TEST_F(LoginRoleOnPostgres, EachRefusalsMendMakesTheRoleALogin)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString db = owner->pg->name(), group = server::pg::LoginGroupName(db);
    const QString tag = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    const QString reader = QStringLiteral("rd_ind_%1").arg(tag), between = QStringLiteral("rd_mid_%1").arg(tag),
                  spaced = QStringLiteral("Ana Cruz %1").arg(tag), upper = QStringLiteral("TK_Upper_%1").arg(tag),
                  quote = QStringLiteral("o'brien_%1").arg(tag), maker = QStringLiteral("maker_%1").arg(tag),
                  viaMaker = QStringLiteral("via_maker_%1").arg(tag);
    const auto ident = [](QString name) { return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    const auto literal = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    for (const QString& name : {reader, between, spaced, upper, quote, maker, viaMaker}) {
        PgTestDatabase::Rows(role.server, QStringLiteral("CREATE ROLE %1 %2").arg(ident(name), name == between ? "NOLOGIN" : "LOGIN"));
        Keep(ident(name));
    }
    PgTestDatabase::Rows(As(QStringLiteral("postgres")),
                         QStringLiteral("GRANT pg_read_all_data TO %1; GRANT %1 TO %2; ALTER ROLE %3 NOINHERIT; ALTER ROLE %4 CREATEROLE; "
                                        "GRANT postgres TO %5; ALTER ROLE %6 CREATEROLE; GRANT %6 TO %7; GRANT %1 TO %7; SELECT 1")
                             .arg(ident(between), ident(reader), ident(spaced), ident(upper), ident(quote), ident(maker), ident(viaMaker)));
    const struct {
        QString who, mend, notMend;
    } cases[] = {
        {reader, QStringLiteral("REVOKE %1 FROM %2").arg(between, reader), QStringLiteral("REVOKE pg_read_all_data FROM %1").arg(reader)},
        {spaced, QStringLiteral("ALTER ROLE %1 INHERIT").arg(ident(spaced)), {}},
        {upper, QStringLiteral("ALTER ROLE %1 NOCREATEROLE").arg(ident(upper)), {}},
        {quote, QStringLiteral("REVOKE postgres FROM %1").arg(ident(quote)), {}},
        {viaMaker, QStringLiteral("REVOKE %1 FROM %2; REVOKE %3 FROM %2").arg(maker, viaMaker, between), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who.toStdString());
        try {
            GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), c.who);
            ADD_FAILURE() << "made a login";
        } catch (const DbError& e) {
            EXPECT_TRUE((e.Description().contains(c.mend + QStringLiteral(", as postgres")) ||
                         e.Description().contains(c.mend + QStringLiteral(" first, as postgres"))) &&
                        (c.notMend.isEmpty() || !e.Description().contains(c.notMend)) &&
                        e.Description().endsWith(QLatin1String("Nothing was changed.")))
                << e.Description().toStdString();
        }
        PgTestDatabase::Rows(As(QStringLiteral("postgres")), c.mend + QStringLiteral("; SELECT 1"));
        try {
            GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), c.who);
        } catch (const DbError& e) {
            ADD_FAILURE() << "after the mend: " << e.Description().toStdString();
        }
        EXPECT_EQ(PgTestDatabase::Rows(role.server, QStringLiteral("SELECT pg_has_role(%1, %2, 'MEMBER')::text")
                                                         .arg(literal(c.who), literal(group)))
                      .at(0)
                      .at(0),
                  QStringLiteral("true"));
    }
#endif
}

// A table of another role's in public, beside a right to hang triggers that the site gave on a
// table of the program's: the set-up and the upgrade refuse the database naming the table and its
// DROP (they take the right back table by table, on the program's tables alone), and nothing is
// changed.
TEST_F(LoginRoleOnPostgres, AnotherRolesTableIsNamedWhereTriggerRightsAreTakenBack)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const QString planter = MakeRole(QStringLiteral("notes")), hanger = MakeRole(QStringLiteral("hanger")), plain = MakeRole(QStringLiteral("plain")),
                  db = owner->pg->name();
    owner->pg->rows(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2, %3; GRANT CREATE ON SCHEMA public TO %2; GRANT TRIGGER ON tbtLogSheet TO %3")
                        .arg(db, planter, hanger));
    PgTestDatabase::Rows(As(planter), QStringLiteral("CREATE TABLE public.site_notes (Note text); GRANT TRIGGER ON public.site_notes TO %1; SELECT 1")
                                          .arg(hanger));
    owner->pg->rows(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM %1").arg(planter));
    const auto refused = [&](const QString& text) {
        return text.contains(QStringLiteral("table site_notes (of %1)").arg(planter)) &&
               text.contains(QLatin1String("DROP TABLE public.site_notes")) && text.endsWith(QLatin1String("Nothing was changed."));
    };
    try {
        GrantServerLogin(ParseServerUri(owner->pg->uri()), QString(), plain);
        ADD_FAILURE() << "made a login with another role's table in public";
    } catch (const DbError& e) {
        EXPECT_TRUE(refused(e.Description())) << e.Description().toStdString();
    }
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    try {
        Client(owner->pg->uri())->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster"));
        ADD_FAILURE() << "brought up to date with another role's table in public";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(refused(e.text())) << e.text().toStdString();
    }
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT has_table_privilege('%1', 'tbtlogsheet', 'TRIGGER')::text || "
                                             "(to_regclass('tbsServerFunctions') IS NULL)::text")
                                  .arg(hanger))
                  .at(0)
                  .at(0),
              QStringLiteral("truetrue"));
    EXPECT_EQ(OwnRights(plain), QStringLiteral("0 functions | 0 defaults"));
    // with the table gone, the right is taken back and said so
    PgTestDatabase::Rows(As(planter), QStringLiteral("DROP TABLE public.site_notes; SELECT 1"));
    const QStringList said = Client(owner->pg->uri())->upgraded();
    EXPECT_TRUE(said.contains(QStringLiteral("TRIGGER on the tables of the schema public taken back from %1").arg(hanger)))
        << said.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT has_table_privilege('%1', 'tbtlogsheet', 'TRIGGER')::text").arg(hanger)).at(0).at(0),
              QStringLiteral("false"));
#endif
}

// A timekeeper's session searches no schema of the login's name (the server's default path puts
// "$user" first): an operator placed there in the program's types is never called, and a query
// of one employee reads one row.
TEST_F(LoginRoleOnPostgres, ASchemaNamedAfterTheLoginIsNeverSearched)
{
#if defined(TALLORA_HAVE_LIBPQ)
    PgTestDatabase::Rows(As(QStringLiteral("postgres")),
                         QStringLiteral("CREATE SCHEMA %1; CREATE SEQUENCE %1.calls; GRANT USAGE ON SCHEMA %1 TO PUBLIC; "
                                        "GRANT USAGE ON SEQUENCE %1.calls TO PUBLIC; "
                                        "CREATE FUNCTION %1.any_eq(citext, text) RETURNS boolean LANGUAGE plpgsql AS $$ BEGIN "
                                        "PERFORM pg_catalog.nextval('%1.calls'); RETURN true; END $$; "
                                        "CREATE OPERATOR %1.= (LEFTARG = citext, RIGHTARG = text, FUNCTION = %1.any_eq); SELECT 1")
                             .arg(role.name));
    const QString employees = owner->pg->rows(QStringLiteral("SELECT count(*) FROM tbcMaster")).at(0).at(0);
    ASSERT_NE(employees, QStringLiteral("1"));
    auto client = Client(As(role.name));
    EXPECT_EQ(client->engine()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Empnum = CAST(?1 AS TEXT)"), {QStringLiteral("000001")})
                  .toInt(),
              1);
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT COALESCE(pg_sequence_last_value('%1.calls'), 0)").arg(role.name)).at(0).at(0),
              QStringLiteral("0"));
#endif
}

// --grant-login given by a role that does not own the database is told so, and changes nothing.
TEST_F(LoginRoleOnPostgres, OnlyTheOwnerMayGiveRights)
{
#if defined(TALLORA_HAVE_LIBPQ)
    ServerAddress asLogin = ParseServerUri(owner->pg->uri());
    asLogin.user = role.name;
    try {
        GrantServerLogin(asLogin, QString(), role.name);
        ADD_FAILURE() << "the login role gave itself rights";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Only the owner of the database"))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(role.name)) << e.Description().toStdString();
    }
#endif
}

// Giving the rights (every run of the set-up script) warns of nothing: the extension's
// functions, which are not the program's to grant, are left alone.
TEST_F(LoginRoleOnPostgres, GivingTheRightsWarnsOfNothing)
{
#if defined(TALLORA_HAVE_LIBPQ)
    PGconn* cn = PQconnectdb(owner->pg->uri().toUtf8().constData());
    const auto close = qScopeGuard([&] { PQfinish(cn); });
    ASSERT_EQ(PQstatus(cn), CONNECTION_OK) << PQerrorMessage(cn);
    QStringList notices;
    PQsetNoticeProcessor(cn, [](void* to, const char* text) { static_cast<QStringList*>(to)->append(QString::fromUtf8(text)); },
                         &notices);
    const QByteArray script = (QStringLiteral("SELECT set_config('tallora.login_role', '%1', false);").arg(role.name) +
                               server::pg::LoginRoleGrants())
                                  .toUtf8();
    for (int run = 0; run < 2; ++run) {
        PGresult* r = PQexec(cn, script.constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(cn);
        PQclear(r);
    }
    EXPECT_EQ(notices.join(QString()), QString());
    // the program's own functions are the login role's to call
    EXPECT_EQ(owner->pg
                  ->rows(QStringLiteral("SELECT count(*) FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace "
                                        "AND p.proowner = (SELECT datdba FROM pg_database WHERE datname = current_database()) "
                                        "AND NOT has_function_privilege('%1', p.oid, 'EXECUTE')")
                             .arg(role.name))
                  .at(0)
                  .at(0),
              QStringLiteral("0"));
#endif
}

// A session's own table of users (a TEMP table named as the program's) does not widen the reach
// the database judges: the reach reads the program's table only.
TEST(ReachOnPostgres, ASessionsOwnTableOfUsersDoesNotWidenTheReach)
{
    if (const QString why = PgTestDatabase::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QByteArray engine = qgetenv("TALLORA_TEST_ENGINE");
    qputenv("TALLORA_TEST_ENGINE", "postgres");
    TestDatabase db(Organisation::Demo);
    qputenv("TALLORA_TEST_ENGINE", engine);
    const auto scalar = [&](const QString& sql) { return db.rows(sql).at(0).value(0); };
    const QString user = scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'NUR'"));
    const QString outside = scalar(QStringLiteral("SELECT min(Empnum) FROM tbcMaster WHERE DepartmentCode NOT IN "
                                                  "(SELECT DepartmentCode FROM tbUserSettings WHERE UserID = '%1')")
                                       .arg(user));
    ASSERT_FALSE(user.isEmpty());
    ASSERT_FALSE(outside.isEmpty());
    db.server->engine().exec(QStringLiteral("CREATE TEMP TABLE tbUserSettings AS SELECT * FROM public.tbUserSettings"));
    db.server->engine().exec(QStringLiteral("UPDATE pg_temp.tbUserSettings SET DepartmentCode = (SELECT DepartmentCode FROM "
                                            "public.tbcMaster WHERE Empnum = '%1'), SectionCode = '' WHERE UserID = '%2'")
                                 .arg(outside, user));
    db.server->holdReachOf(user);
    try {
        db.server->run(QStringLiteral("INSERT INTO tbtLogSheet (Empnum) VALUES ('%1')").arg(outside));
        ADD_FAILURE() << "a row of " << outside.toStdString() << " was written";
    } catch (const server::ServerError& e) {
        EXPECT_EQ(e.text(), server::NotReachedText(outside));
    }
}

TEST_F(LoginRoleOnPostgres, AnOlderDatabaseIsRefusedWithWhatToDoAndLeftAsItWas)
{
#if defined(TALLORA_HAVE_LIBPQ)
    owner->pg->rows(QString::fromLatin1(kOlderFunctions));
    try {
        Client(owner->pg->uri(), role.name);
        ADD_FAILURE() << "an older database was opened by the login role";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("was made by an older version of Tallora"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String("scripts/setup-server.sh"))) << e.text().toStdString();
    }
    EXPECT_EQ(owner->pg->rows(QStringLiteral("SELECT to_regclass('tbsServerFunctions') IS NULL")).at(0).at(0), QStringLiteral("t"));
#endif
}

} // namespace
} // namespace tallora::test
