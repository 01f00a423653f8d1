#include "tests/support/PgTestDatabase.h"
#include "server/EmployeeReach.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrl>
#include <atomic>
#include <functional>
#include <stdexcept>

#ifdef TALLORA_HAVE_LIBPQ
#include "platform/db/Connection.h"
#include "server/SchemaScripts.h"
#include "server/Server.h"
#include "server/pg/PgEngine.h"
#include "server/pg/Schema.h"
#include <libpq-fe.h>
#endif

namespace tallora::test {

namespace {

const char* const kServerVariable = "TALLORA_TEST_PG";

#ifdef TALLORA_HAVE_LIBPQ

[[noreturn]] void Fail(const QString& what, PGconn* cn)
{
    QString message = what;
    if (cn) message += QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(cn)).trimmed();
    throw std::runtime_error(message.toStdString());
}

// One connection, closed when it goes out of scope; the server's notices are not printed.
struct Conn {
    explicit Conn(const QString& uri) : cn(PQconnectdb(uri.toUtf8().constData()))
    {
        if (PQstatus(cn) != CONNECTION_OK) {
            // The destructor does not run for a constructor that throws: close here.
            const QString why = cn ? QString::fromUtf8(PQerrorMessage(cn)).trimmed() : QStringLiteral("out of memory");
            PQfinish(cn);
            throw std::runtime_error(QStringLiteral("cannot connect to PostgreSQL at %1: %2").arg(uri, why).toStdString());
        }
        PQsetNoticeProcessor(cn, [](void*, const char*) {}, nullptr);
    }
    ~Conn() { PQfinish(cn); }
    Conn(const Conn&) = delete;
    Conn& operator=(const Conn&) = delete;
    PGconn* cn;
};

std::vector<QStringList> Exec(PGconn* cn, const QString& sql)
{
    PGresult* result = PQexec(cn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        PQclear(result);
        Fail(QStringLiteral("PostgreSQL refused \"%1\"").arg(sql), cn);
    }
    std::vector<QStringList> out;
    for (int r = 0; r < PQntuples(result); ++r) {
        QStringList cells;
        for (int c = 0; c < PQnfields(result); ++c)
            cells << (PQgetisnull(result, r, c) ? QStringLiteral("<NULL>") : QString::fromUtf8(PQgetvalue(result, r, c)));
        out.push_back(cells);
    }
    PQclear(result);
    return out;
}

// A text quoted by the server connection's own rules (`escape` is PQescapeIdentifier or
// PQescapeLiteral).
QString Quoted(PGconn* cn, const QString& text, char* (*escape)(PGconn*, const char*, size_t))
{
    const QByteArray utf8 = text.toUtf8();
    char* quoted = escape(cn, utf8.constData(), size_t(utf8.size()));
    if (!quoted) Fail(QStringLiteral("cannot quote %1").arg(text), cn);
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

// A quoted identifier, and a quoted literal.
QString Identifier(PGconn* cn, const QString& name) { return Quoted(cn, name, PQescapeIdentifier); }
QString Literal(PGconn* cn, const QString& text) { return Quoted(cn, text, PQescapeLiteral); }

// The server's URI with another database: every parameter it gives (host, port, user, ...)
// is kept, whether it came as a URI or as keyword=value pairs.
QString WithDatabase(const QString& serverUri, const QString& database)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(serverUri.toUtf8().constData(), &error);
    if (!options) {
        const QString why = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        throw std::runtime_error(QStringLiteral("%1 is no libpq URI: %2").arg(serverUri, why).toStdString());
    }
    QStringList parameters;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val || qstrcmp(o->keyword, "dbname") == 0) continue;
        parameters << QString::fromLatin1(o->keyword) + QLatin1Char('=')
                          + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(o->val)));
    }
    PQconninfoFree(options);
    QString uri = QStringLiteral("postgresql:///") + QString::fromLatin1(QUrl::toPercentEncoding(database));
    if (!parameters.isEmpty()) uri += QLatin1Char('?') + parameters.join(QLatin1Char('&'));
    return uri;
}


bool DatabaseExists(PGconn* cn, const QString& name)
{
    return !Exec(cn, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = %1").arg(Literal(cn, name))).empty();
}

// A template on the server, made once (under an advisory lock, so that test programs started
// together do not make it twice, and renamed into place only when complete, so that a run killed
// half way leaves no template that looks whole): `fill` is given the URI of the database being
// made, a copy of the template `from`, or empty when `from` is. `server` is connected to the
// server's own database.
void EnsureTemplate(const Conn& server, const QString& serverUri, const QString& name, const QString& from,
                    const std::function<void(const QString& uri)>& fill)
{
    if (DatabaseExists(server.cn, name)) return;
    Exec(server.cn, QStringLiteral("SELECT pg_advisory_lock(hashtext('tallora test template'))"));
    if (!DatabaseExists(server.cn, name)) {
        // One being made is only ever left behind by a test program that died making it: the
        // lock is held while it is made.
        const QString making = name + QStringLiteral("_making");
        Exec(server.cn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identifier(server.cn, making)));
        Exec(server.cn, QStringLiteral("CREATE DATABASE ") + Identifier(server.cn, making) + QLatin1Char(' ') +
                            (from.isEmpty() ? QLatin1String(server::pg::kDatabaseLocale)
                                            : QStringLiteral("TEMPLATE %1 STRATEGY FILE_COPY").arg(Identifier(server.cn, from))));
        try {
            fill(WithDatabase(serverUri, making));
        } catch (...) {
            Exec(server.cn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identifier(server.cn, making)));
            throw;   // the lock goes with the connection
        }
        Exec(server.cn, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(Identifier(server.cn, making), Identifier(server.cn, name)));
    }
    Exec(server.cn, QStringLiteral("SELECT pg_advisory_unlock(hashtext('tallora test template'))"));
}

// A server on the database at `uri`, its schema brought up to date.
std::unique_ptr<server::Server> OpenServer(const QString& uri)
{
    const ServerAddress a = ParseServerUri(uri);
    return std::make_unique<server::Server>(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
}

#endif

} // namespace

QString PgTestDatabase::TemplateName()
{
#ifdef TALLORA_HAVE_LIBPQ
    // What a new database is given: the compatibility script and each schema script as the
    // server records it (name and text as written) and as PostgreSQL runs it.
    static const QString name = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(server::pg::CompatibilityScript().toUtf8());
        hash.addData("recorded in tbsServerFunctions");   // (templates of before it lack the record)
        // the functions and triggers the database is brought up to date with
        hash.addData(server::pg::FunctionsChecksum().toUtf8());
        // the employees' triggers the database is given with its tables
        hash.addData((server::EmployeeTables().join(QLatin1Char(',')) + server::ReachCondition(QStringLiteral("e"), QStringLiteral("u")) +
                      server::NotReachedText(QStringLiteral("e")))
                         .toUtf8());
        for (const server::SchemaScript& script : server::SchemaScripts()) {
            hash.addData(QByteArrayView(script.name, qstrlen(script.name) + 1));
            hash.addData(QByteArrayView(script.sql, qstrlen(script.sql) + 1));
            hash.addData(server::pg::PostgresSchemaText(QString::fromUtf8(script.sql)).toUtf8());
        }
        return QStringLiteral("tallora_tpl_") + QString::fromLatin1(hash.result().toHex().left(24));
    }();
    return name;
#else
    return {};
#endif
}

QString PgTestDatabase::Unavailable()
{
#ifdef TALLORA_HAVE_LIBPQ
    if (qEnvironmentVariableIsEmpty(kServerVariable))
        return QStringLiteral("%1 is not set: no PostgreSQL server to test on "
                              "(`bash scripts/pg-cluster.sh start` makes one and prints its URI)")
            .arg(QLatin1String(kServerVariable));
    return {};
#else
    return QStringLiteral("built without libpq (Debian libpq-dev): no tests on PostgreSQL");
#endif
}

#ifdef TALLORA_HAVE_LIBPQ

PgTestDatabase::PgTestDatabase(Content content) : PgTestDatabase(content, QString(), {}) {}

PgTestDatabase::PgTestDatabase(const QString& templateName, const std::function<void(server::Server&)>& fill)
    : PgTestDatabase(Content::Schema, templateName, fill)
{
}

PgTestDatabase::PgTestDatabase(Content content, const QString& templateName, const std::function<void(server::Server&)>& fill)
    : serverUri_(qEnvironmentVariable(kServerVariable))
{
    if (serverUri_.isEmpty()) throw std::runtime_error(Unavailable().toStdString());
    // Test programs run side by side: the process id keeps their names apart, the count a
    // program's own, the random part a name left behind by an earlier process of the same id.
    static std::atomic<int> made{0};
    name_ = QStringLiteral("tallora_t_%1_%2_%3")
                .arg(QCoreApplication::applicationPid())
                .arg(++made)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    uri_ = WithDatabase(serverUri_, name_);
    Conn server(serverUri_);
    QString create = QStringLiteral("CREATE DATABASE ") + Identifier(server.cn, name_);
    if (content == Content::Schema || !templateName.isEmpty()) {
        EnsureTemplate(server, serverUri_, TemplateName(), QString(), [](const QString& uri) { OpenServer(uri); });
        if (!templateName.isEmpty())
            EnsureTemplate(server, serverUri_, templateName, TemplateName(), [&](const QString& uri) { fill(*OpenServer(uri)); });
        // FILE_COPY copies the template's files, several times faster for a database this small
        // than the default, which writes every block to the write-ahead log
        create += QStringLiteral(" TEMPLATE %1 STRATEGY FILE_COPY")
                      .arg(Identifier(server.cn, templateName.isEmpty() ? TemplateName() : templateName));
    }
    Exec(server.cn, create);
}

PgTestDatabase::~PgTestDatabase()
{
    try {
        Conn server(serverUri_);
        // A connection the test left open does not keep the database: it is ended first. (Not
        // by DROP ... WITH (FORCE), which refuses when the server's own autovacuum worker is in
        // the new database, as it often is in a copy of the template; a plain DROP stops that
        // worker itself, and waits a moment for the ended connections to go.)
        Exec(server.cn, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = %1 "
                                       "AND usename = current_user AND pid <> pg_backend_pid()")
                            .arg(Literal(server.cn, name_)));
        Exec(server.cn, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identifier(server.cn, name_)));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the test database " << name_.toStdString() << " was not dropped: " << e.what();
    }
}

std::vector<QStringList> PgTestDatabase::Rows(const QString& uri, const QString& sql)
{
    Conn cn(uri);
    return Exec(cn.cn, sql);
}

#else

PgTestDatabase::PgTestDatabase(Content) { throw std::runtime_error(Unavailable().toStdString()); }
PgTestDatabase::PgTestDatabase(const QString&, const std::function<void(server::Server&)>&)
{
    throw std::runtime_error(Unavailable().toStdString());
}
PgTestDatabase::~PgTestDatabase() = default;
std::vector<QStringList> PgTestDatabase::Rows(const QString&, const QString&)
{
    throw std::runtime_error(Unavailable().toStdString());
}

#endif

void PgTest::SetUp()
{
    if (const QString why = PgTestDatabase::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    db = std::make_unique<PgTestDatabase>();
}

} // namespace tallora::test
