#include "tests/support/PgTestDatabase.h"
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <atomic>
#include <stdexcept>

#ifdef TALLORA_HAVE_LIBPQ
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

// A quoted identifier, by the server connection's own rules.
QString Identifier(PGconn* cn, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(cn, utf8.constData(), size_t(utf8.size()));
    if (!quoted) Fail(QStringLiteral("cannot quote %1").arg(name), cn);
    const QString out = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return out;
}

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

#endif

} // namespace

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

PgTestDatabase::PgTestDatabase() : serverUri_(qEnvironmentVariable(kServerVariable))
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
    Exec(server.cn, QStringLiteral("CREATE DATABASE ") + Identifier(server.cn, name_));
}

PgTestDatabase::~PgTestDatabase()
{
    try {
        Conn server(serverUri_);
        // FORCE: a connection the test left open does not keep the database.
        Exec(server.cn, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Identifier(server.cn, name_)));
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

PgTestDatabase::PgTestDatabase() { throw std::runtime_error(Unavailable().toStdString()); }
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
