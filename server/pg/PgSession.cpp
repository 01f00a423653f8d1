#include "server/pg/PgSession.h"

#if defined(TALLORA_HAVE_LIBPQ)
#include "server/Engine.h"
#include "server/pg/Dialect.h"
#include "server/tsql/DateTimeText.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

namespace tallora::server::pg {

namespace {

// How long a statement runs before the waiter is first asked, and how often after.
constexpr int kQuietMs = 300;

// (tests talk to a server from two threads at once)
std::atomic<quint64> statementsSent{0}, waitsForAnswers{0};
constexpr int kPollMs = 100;

WaitLimits& CurrentLimits()
{
    static WaitLimits limits = [] {
        WaitLimits l;
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("TALLORA_SERVER_ANSWER_SECONDS", &ok);
        if (ok && seconds > 0) l.answerMs = seconds * 1000;
        return l;
    }();
    return limits;
}

QString Seconds(int ms) { return QString::number((ms + 999) / 1000); }

// The reason a connection failed, in words a user can act on.
QString ConnectFailure(const Address& where, const QString& libpq)
{
    const QString place = where.host.isEmpty() ? QStringLiteral("the local server") : where.host;
    if (libpq.contains(QLatin1String("password authentication failed")) || libpq.contains(QLatin1String("no password supplied")))
        return QStringLiteral("The server %1 refused the user name or password.").arg(place);
    if (libpq.contains(QLatin1String("could not translate host name")))
        return QStringLiteral("No server is known by the name %1.").arg(place);
    if (libpq.contains(QLatin1String("Connection refused")) || libpq.contains(QLatin1String("No such file or directory")))
        return QStringLiteral("The server %1 refused the connection on port %2: is it running and taking connections?")
            .arg(place)
            .arg(where.port);
    if (libpq.contains(QLatin1String("server does not support SSL")))
        return QStringLiteral("The server %1 offers no encrypted connection, and this one requires it (sslmode %2).")
            .arg(place, where.sslmode);
    if (libpq.contains(QLatin1String("no pg_hba.conf entry")) && libpq.contains(QLatin1String("no encryption")))
        return QStringLiteral("The server %1 lets this user in only over an encrypted connection: choose the encryption "
                              "\"require\" (or a stronger one) at the login, or sslmode=require in the address.")
            .arg(place);
    if (libpq.contains(QLatin1String("timeout expired")))
        return QStringLiteral("The server %1 did not answer.").arg(place);
    if (libpq.contains(QLatin1String("does not exist")) && libpq.contains(QLatin1String("database")))
        return QStringLiteral("The server %1 has no database %2.").arg(place, where.database);
    return QStringLiteral("Could not connect to the server %1: %2").arg(place, libpq.trimmed());
}

struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

} // namespace

namespace {

constexpr int kConnectPollMs = 50;

std::function<bool(int)>& TheConnectWaiter()
{
    static std::function<bool(int)> waiter;
    return waiter;
}

} // namespace

void PgSession::SetConnectWaiter(std::function<bool(int elapsedMs)> waiter) { TheConnectWaiter() = std::move(waiter); }

QString PgSession::ConnectCancelledText(const Address& where)
{
    return QStringLiteral("Connecting to the server %1 was cancelled.")
        .arg(where.host.isEmpty() ? QStringLiteral("the local server") : where.host);
}

WaitLimits Limits() { return CurrentLimits(); }
void SetLimits(const WaitLimits& limits) { CurrentLimits() = limits; }

PgSession::PgSession(const Address& where, const QString& password)
{
    const WaitLimits limits = Limits();
    const QByteArray host = where.host.toUtf8(), port = QByteArray::number(where.port), db = where.database.toUtf8(),
                     user = where.user.toUtf8(), secret = password.toUtf8(),
                     connectTimeout = QByteArray::number(limits.connectSeconds),
                     idle = QByteArray::number(limits.keepaliveIdleSeconds),
                     interval = QByteArray::number(limits.keepaliveIntervalSeconds),
                     count = QByteArray::number(limits.keepaliveCount),
                     sslmode = where.sslmode.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "application_name",
                          "client_encoding", "keepalives", "keepalives_idle", "keepalives_interval",
                          "keepalives_count", "sslmode", nullptr};
    const char* values[] = {host.isEmpty() ? nullptr : host.constData(),
                            port.constData(),
                            db.isEmpty() ? nullptr : db.constData(),
                            user.isEmpty() ? nullptr : user.constData(),
                            secret.isEmpty() ? nullptr : secret.constData(),
                            connectTimeout.constData(),
                            "Tallora",
                            "UTF8",
                            "1",
                            idle.constData(),
                            interval.constData(),
                            count.constData(),
                            sslmode.isEmpty() ? nullptr : sslmode.constData(),
                            nullptr};
    // Made step by step, so that the waiter (the please-wait window and its Cancel) is asked
    // meanwhile; the client library leaves the connect limit to the caller here.
    m_cn = PQconnectStartParams(keys, values, 0);
    bool cancelled = false, timedOut = false;
    if (m_cn && PQstatus(m_cn) != CONNECTION_BAD) {
        QElapsedTimer clock;
        clock.start();
        bool asked = false;
        const std::function<bool(int)>& waiter = TheConnectWaiter();
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
            pollfd fd{PQsocket(m_cn), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            if (fd.fd < 0 || ::poll(&fd, 1, kConnectPollMs) != 0) {
                state = PQconnectPoll(m_cn);
                continue;
            }
            const int elapsed = int(clock.elapsed());
            if (elapsed >= limits.connectSeconds * 1000) {
                timedOut = true;
                break;
            }
            if (waiter) {
                asked = true;
                if (!waiter(elapsed)) {
                    cancelled = true;
                    break;
                }
            }
        }
        if (asked) waiter(-1);
    }
    if (cancelled || timedOut) {
        PQfinish(m_cn);
        m_cn = nullptr;
        throw ServerError(cancelled ? ConnectCancelledText(where) : ConnectFailure(where, QStringLiteral("timeout expired")));
    }
    if (!m_cn || PQstatus(m_cn) != CONNECTION_OK) {
        const QString reason = m_cn ? QString::fromUtf8(PQerrorMessage(m_cn)) : QStringLiteral("out of memory");
        const bool password = m_cn && PQconnectionNeedsPassword(m_cn);
        if (m_cn) PQfinish(m_cn);
        m_cn = nullptr;
        const QString text = ConnectFailure(where, reason);
        if (password || text.contains(QLatin1String("refused the user name or password"))) throw PasswordRefused(text, password);
        throw ServerError(text);
    }
    // the server's notices (a table dropped with what depended on it, and the like) are no
    // errors and not the user's concern
    PQsetNoticeProcessor(m_cn, [](void*, const char*) {}, nullptr);
    // date-times and numbers in the forms the program reads
    execNative(QStringLiteral("SET DateStyle = ISO; SET extra_float_digits = 1"));
    // Names are looked up in the server's own catalogue first and then in the program's schema
    // only: not in a schema named after the login ("$user" of the default path), which a role
    // other than the owner could have made.
    execNative(QStringLiteral("SET search_path = public"));
    // GetDate() and 'now' in this machine's time zone, as on the embedded file
    useLocalTimeZone();
    // No compilation of statements to machine code: the server decides on it by a plan's
    // estimated cost, which the reports' nested look-ups put far above what they take, and it
    // then spends more time compiling than the statement runs (a report's second of compiling
    // for half a second of work).
    execNative(QStringLiteral("SET jit = off"));
}

void PgSession::beginTransaction(const char* begin)
{
    // The server plans a prepared statement for its values for the first five runs, then once
    // for any values, and keeps that plan for the session. A plan made while a table was nearly
    // empty (the processed days' table at the start of the first run of a period) reads the
    // whole table for each employee once the table has grown, until the server happens to
    // gather the table's statistics again. The session's plans are dropped now and then, at the
    // start of a transaction, after twice as many statements as the time before (64 at first,
    // at most kPlansKeptAtMost): they are made again for the tables as they are, once each.
    if (m_runsSincePlansDropped >= m_dropPlansAfter) {
        m_runsSincePlansDropped = 0;
        m_dropPlansAfter = std::min(m_dropPlansAfter * 2, kPlansKeptAtMost);
        std::vector<std::string> renewed;
        const QString afresh = preparedAfresh(renewed);
        if (afresh.isEmpty()) {
            execNative(QStringLiteral("DISCARD PLANS; ") + QLatin1String(begin));
            return;
        }
        try {
            execNative(QStringLiteral("DISCARD PLANS; ") + afresh + QLatin1String(begin));
        } catch (const ServerError&) {
            // A statement that cannot be prepared again (what it reads is gone) would fail
            // when run: those named are prepared anew, under new names, when next run, and the
            // transaction begins as it would have.
            for (auto it = m_prepared.begin(); it != m_prepared.end();)
                it = std::find(renewed.begin(), renewed.end(), it->name) != renewed.end() ? m_prepared.erase(it) : std::next(it);
            execNative(QStringLiteral("DISCARD PLANS; ") + QLatin1String(begin));
        }
        return;
    }
    execNative(QLatin1String(begin));
}

QString PgSession::preparedAfresh(std::vector<std::string>& names)
{
    // After its first five runs the server takes its plan for any values whenever that plan
    // costs no more than the average of the plans it made for each run's values since the
    // statement was prepared. On a table that grows through the session (the processed days
    // in a run over every employee) that average stays behind: the plan for any values, made
    // again for the grown table after each drop of the plans, costs more, and the server then
    // plans the statement again for nearly every employee. A statement the server has planned
    // for its values past those first five runs is prepared again under its name when the
    // plans are dropped, so that the comparison starts again from the tables as they stand:
    // it is then run with the plan for any values if that costs no more, and planned for each
    // run's values if that still pays.
    flush(true);
    PGresult* r = exchange([](PGconn* cn) {
        return PQsendQueryParams(cn,
                                 "SELECT name, array_to_string(parameter_types::text[], ',') FROM pg_prepared_statements "
                                 "WHERE custom_plans > 5",
                                 0, nullptr, nullptr, nullptr, nullptr, 0);
    });
    if (PQresultStatus(r) != PGRES_TUPLES_OK) fail(r, {});
    QString out;
    for (int i = 0; i < PQntuples(r); ++i) {
        const std::string name = PQgetvalue(r, i, 0);
        const auto it = std::find_if(m_prepared.cbegin(), m_prepared.cend(), [&](const Prepared& p) { return p.name == name; });
        if (it == m_prepared.cend() || it->text.isEmpty()) continue;
        const QByteArray types = PQgetvalue(r, i, 1);
        names.push_back(name);
        // (the statement's own line ends before what follows: a comment at its end ends there)
        out += QStringLiteral("DEALLOCATE %1; PREPARE %1%2 AS %3\n; ")
                   .arg(QString::fromStdString(name), types.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromUtf8(types)),
                        QString::fromUtf8(it->text));
    }
    PQclear(r);
    return out;
}

void PgSession::useLocalTimeZone()
{
    const auto set = [this](const QByteArray& zone) {
        const char* values[] = {zone.constData()};
        PGresult* r = exchange([&](PGconn* cn) {
            return PQsendQueryParams(cn, "SELECT set_config('TimeZone', $1, false)", 1, nullptr, values, nullptr, nullptr, 0);
        });
        const bool done = PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return done;
    };
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (!id.isEmpty() && set(id)) return;
    // a zone the server does not know by that name: its present offset (POSIX writes east as -)
    const int east = QDateTime::currentDateTime().offsetFromUtc() / 60;
    const QString hh = QStringLiteral("%1").arg(std::abs(east) / 60, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(std::abs(east) % 60, 2, 10, QLatin1Char('0'));
    const QString name = (east < 0 ? QStringLiteral("-") : QStringLiteral("+")) + hh + mm;
    set(QStringLiteral("<%1>%2%3:%4").arg(name, east < 0 ? QStringLiteral("+") : QStringLiteral("-"), hh, mm).toUtf8());
}

PgSession::~PgSession()
{
    forgetPrefetched();
    if (m_cn) PQfinish(m_cn);
}

bool PgSession::lost() const { return !m_cn || PQstatus(m_cn) != CONNECTION_OK; }
void PgSession::takeNotices()
{
    // (the server's last words, then the end of the connection: two reads)
    if (m_cn && m_sent == 0 && PQtransactionStatus(m_cn) == PQTRANS_IDLE && PQconsumeInput(m_cn)) PQconsumeInput(m_cn);
}

int PgSession::backendPid() const { return m_cn ? PQbackendPID(m_cn) : 0; }

QString PgSession::host() const { return QString::fromUtf8(PQhost(m_cn)); }
QString PgSession::database() const { return QString::fromUtf8(PQdb(m_cn)); }
QString PgSession::user() const { return QString::fromUtf8(PQuser(m_cn)); }

void PgSession::fail(PGresult* r, const QString& context)
{
    if (const QString lost = lostConnectionText(r); !lost.isEmpty()) {
        if (r) PQclear(r);
        closeConnection(lost);
        throw WaitError(lost);
    }
    const QString message = failureText(r);
    if (r) PQclear(r);
    throw ServerError(context.isEmpty() ? message : context + QStringLiteral(": ") + message);
}

QString PgSession::failureText(PGresult* r) const
{
    if (const QString lost = lostConnectionText(r); !lost.isEmpty()) return lost;
    // 55P03: a lock the statement waited for was not had within the transaction's lock wait
    // (the server's own text, "canceling statement due to lock timeout", says neither why nor
    // what became of the work)
    if (r && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "55P03") == 0)
        return QStringLiteral("Another user or program held rows this command had to change for longer than the database "
                              "waits for them, and the command was stopped. %1 Wait a moment and try again; if it happens "
                              "again, ask the other users whether a long task is running.")
            .arg(unsavedText());
    QString message = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(m_cn)).trimmed();
    return message;
}

QString PgSession::unsavedText() const
{
    if (m_committing)
        return QStringLiteral("The save being committed may or may not have been saved: look at what is stored "
                              "before saving it again.");
    return QStringLiteral("Whatever this command was saving has not been saved; what was saved before it stands.");
}

QString PgSession::lostConnectionText(PGresult* r) const
{
    if (!m_cn) return m_lostText;
    // the server ends a session as it shuts down or restarts (57P01 to 57P03) or as its
    // connection breaks (class 08)
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const bool ended = state && (qstrncmp(state, "57P0", 4) == 0 || qstrncmp(state, "08", 2) == 0);
    if (!ended && PQstatus(m_cn) == CONNECTION_OK) return {};
    QString message = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (message.isEmpty()) message = m_endedWith;   // (what the server said as it ended the session)
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(m_cn)).trimmed();
    // libpq's reason runs over several lines; its first says it
    QString reason = message.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^(FATAL|ERROR|PANIC):\\s*"));
    reason.remove(severity);
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    return QStringLiteral("The connection to the database server was lost (%1). %2 The next command connects again.")
        .arg(reason, unsavedText());
}

void PgSession::closeConnection(const QString& text)
{
    m_lostText = text;
    m_holdsWriters = false;
    m_sent = 0;
    m_batch = {};
    m_answeredUpTo = -1;
    m_askAfterAhead = false;
    m_rollbackPending = false;
    forgetPrefetched();
    if (m_cn) PQfinish(m_cn);   // (the server rolls back what the session had not committed)
    m_cn = nullptr;
}

void PgSession::execNative(const QString& sql)
{
    // a rollback drops what was sent before it
    flush(!sql.startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive));
    const QByteArray text = sql.toUtf8();
    PGresult* r = exchange([&](PGconn* cn) { return PQsendQuery(cn, text.constData()); });
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) fail(r, {});
    PQclear(r);
}

const PgSession::Prepared& PgSession::prepared(const QString& sql)
{
    ++m_runsSincePlansDropped;
    auto it = m_prepared.constFind(sql);
    if (it != m_prepared.constEnd()) return *it;
    flush(true);
    Prepared p;
    p.name = "s" + std::to_string(++m_nextStatement);
    // What executeSoon() may send without waiting: the start of a savepoint, and an insert of
    // one row of values, bound or constant (no query, no call but one without arguments: nothing
    // that could make it other than one row or fail other than by its own row). The release of
    // a savepoint waits: what was sent inside it has landed or failed when the release returns.
    static const QRegularExpression savepoint(QStringLiteral(R"(^\s*SAVEPOINT\s)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // (a call without arguments, such as the server's clock, gives one value)
    static const QRegularExpression oneRow(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+[A-Za-z_][A-Za-z0-9_]*\s*\([^()]*\)\s*VALUES\s*)"
                       R"(\((?:[^()']|[A-Za-z_][A-Za-z0-9_]*\s*\(\s*\))*\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    p.savepoint = savepoint.match(sql).hasMatch();
    if (oneRow.match(sql).hasMatch()) p.insertRows = 1;
    const QByteArray text = PostgresText(sql).toUtf8();
    p.text = text;
    // The server infers each parameter's type from where it stands; one it cannot tell (a
    // value compared with another value, "$2 IS NULL") is a text, as the values are sent.
    // Inside a transaction a failed preparation would end it: each try is a savepoint's.
    std::vector<Oid> types = untypedParameters(text);
    PGresult* r = nullptr;
    const bool guarded = inTransaction();
    for (;;) {
        r = prepareGuarded(p.name, text, types, guarded);
        if (PQresultStatus(r) == PGRES_COMMAND_OK) break;
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        static const QRegularExpression which(QStringLiteral(R"(parameter \$(\d+))"));
        const auto m = which.match(QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)));
        const int number = m.hasMatch() ? m.captured(1).toInt() : 0;
        if (!state || (qstrcmp(state, "42P18") != 0 && qstrcmp(state, "42P08") != 0) || number < 1 || (size_t(number) <= types.size() && types[size_t(number - 1)] == 25))
            fail(r, {});
        PQclear(r);
        if (types.size() < size_t(number)) types.resize(size_t(number), 0);
        types[size_t(number - 1)] = 25;   // text
    }
    PQclear(r);
    r = exchange([&](PGconn* cn) { return PQsendDescribePrepared(cn, p.name.c_str()); });
    if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(r, {});
    p.params = PQnparams(r);
    if (p.insertRows == 1 && p.params > 0) {
        try {
            p.batchName = prepareBatch(text, r, guarded, p.batchFields);
        } catch (...) {
            PQclear(r);
            throw;
        }
    }
    PQclear(r);
    return *m_prepared.insert(sql, p);
}

std::vector<unsigned> PgSession::untypedParameters(const QByteArray& text)
{
    if (!text.contains('$')) return {};
    // The server's own try at each parameter's type, inside a block that catches its refusal
    // (a refusal the client gets is written to the server's log each time a session prepares
    // the statement): a parameter it cannot tell becomes a text, and it tries again. Anything
    // else that fails is left to the preparation itself to tell.
    static const char* const kProbe =
        "DO $probe$ DECLARE q text := current_setting('tallora.probe'); types text[] := '{}'; n int; BEGIN "
        "LOOP BEGIN "
        "EXECUTE 'PREPARE tallora_probe' || CASE WHEN cardinality(types) > 0 THEN ' (' || array_to_string(types, ',') || ')' "
        "ELSE '' END || ' AS ' || q; "
        "DEALLOCATE tallora_probe; EXIT; "
        "EXCEPTION WHEN indeterminate_datatype OR ambiguous_parameter THEN "
        "n := substring(SQLERRM from 'parameter \\$(\\d+)')::int; "
        "IF n IS NULL OR n > 1000 OR types[n] = 'text' THEN EXIT; END IF; "
        "FOR i IN cardinality(types) + 1 .. n LOOP types[i] := 'unknown'; END LOOP; "
        "types[n] := 'text'; "
        "WHEN OTHERS THEN EXIT; "
        "END; END LOOP; "
        "PERFORM set_config('tallora.probe', array_to_string(types, ','), false); END $probe$; "
        "SELECT current_setting('tallora.probe')";
    const char* values[] = {text.constData()};
    PQclear(exchange([&](PGconn* cn) {
        return PQsendQueryParams(cn, "SELECT set_config('tallora.probe', $1, false)", 1, nullptr, values, nullptr, nullptr, 0);
    }));
    ResultGuard g{exchange([](PGconn* cn) { return PQsendQuery(cn, kProbe); })};
    std::vector<unsigned> types;
    if (PQresultStatus(g.r) != PGRES_TUPLES_OK || PQntuples(g.r) != 1) return types;
    const QByteArray found(PQgetvalue(g.r, 0, 0));
    if (found.isEmpty()) return types;
    for (const QByteArray& t : found.split(',')) types.push_back(t == "text" ? 25u : 0u);
    return types;
}

// "INSERT INTO t (a, b, c) VALUES ($1, f(), $2)" for many rows: "INSERT INTO t (a, b, c) SELECT
// r.a, f(), r.c FROM unnest($1::t[]) AS r", the one parameter an array of the table's own rows
// (the columns not inserted left NULL), each value read as the type of its column, as the
// single-row statement reads its parameter. An insert whose items are not each a parameter alone
// or none (or whose table cannot take that) goes as "INSERT INTO t (a, b, c) SELECT
// r.c1::<type of $1>, f(), r.c2::<type of $2> FROM unnest($1::text[], $2::text[]) AS r (c1, c2)",
// each parameter an array of the rows' texts. (The server unnests one array into rows at a
// third of the cost of as many arrays as there are columns, each into a table of its own.)
// The rows go in their order, defaults and failures as row by row. Empty when the statement is
// not of that shape or the server refuses the batch (the rows then go one by one).
std::string PgSession::prepareBatch(const QByteArray& single, PGresult* described, bool guarded, std::vector<int>& fields)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^(\s*INSERT\s+INTO\s+[^\s(]+\s*\([^()]*\)\s*)VALUES\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    fields.clear();
    const auto m = shape.match(QString::fromUtf8(single));
    if (!m.hasMatch() || m.captured(2).contains(QLatin1Char('\''))) return {};
    const int params = PQnparams(described);
    if (const QString rows = rowsOfTheTable(m.captured(1), m.captured(2), params, fields); !rows.isEmpty()) {
        const std::string name = "b" + std::to_string(++m_nextStatement);
        ResultGuard g{prepareGuarded(name, rows.toUtf8(), {}, guarded)};
        if (PQresultStatus(g.r) == PGRES_COMMAND_OK) return name;
        fields.clear();
    }
    QStringList names;
    for (int i = 0; i < params; ++i) {
        const Oid type = PQparamtype(described, i);
        auto known = m_typeNames.constFind(type);
        if (known == m_typeNames.constEnd()) {
            const QByteArray oid = QByteArray::number(type);
            const char* values[] = {oid.constData()};
            ResultGuard g{exchange([&](PGconn* cn) {
                return PQsendQueryParams(cn, "SELECT format_type($1::oid, NULL)", 1, nullptr, values, nullptr, nullptr, 0);
            })};
            if (PQresultStatus(g.r) != PGRES_TUPLES_OK || PQntuples(g.r) != 1) return {};
            known = m_typeNames.insert(type, QByteArray(PQgetvalue(g.r, 0, 0)));
        }
        names << QString::fromUtf8(*known);
    }
    static const QRegularExpression parameter(QStringLiteral(R"(\$(\d+))"));
    QString items = m.captured(2), out;
    qsizetype from = 0;
    for (auto it = parameter.globalMatch(items); it.hasNext();) {
        const auto p = it.next();
        const int k = p.captured(1).toInt();
        if (k < 1 || k > params) return {};
        out += QStringView(items).mid(from, p.capturedStart() - from);
        out += QStringLiteral("tallora_rows.c%1::%2").arg(k).arg(names[k - 1]);
        from = p.capturedEnd();
    }
    out += QStringView(items).mid(from);
    QStringList arrays, columns;
    for (int k = 1; k <= params; ++k) {
        arrays << QStringLiteral("$%1::text[]").arg(k);
        columns << QStringLiteral("c%1").arg(k);
    }
    const QByteArray batch = (m.captured(1) + QStringLiteral("SELECT ") + out + QStringLiteral(" FROM unnest(") +
                              arrays.join(QStringLiteral(", ")) + QStringLiteral(") AS tallora_rows (") +
                              columns.join(QStringLiteral(", ")) + QLatin1Char(')'))
                                 .toUtf8();
    const std::string name = "b" + std::to_string(++m_nextStatement);
    ResultGuard g{prepareGuarded(name, batch, {}, guarded)};
    return PQresultStatus(g.r) == PGRES_COMMAND_OK ? name : std::string();
}

QString PgSession::rowsOfTheTable(const QString& head, const QString& items, int params, std::vector<int>& fields)
{
    fields.clear();
    static const QRegularExpression target(QStringLiteral(R"(^\s*INSERT\s+INTO\s+([^\s(]+)\s*\(([^()]*)\)\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto t = target.match(head);
    if (!t.hasMatch() || params < 1) return {};
    // the items, split at the commas outside parentheses (there are no quotes in them)
    QStringList values;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i] == QLatin1Char('(')) ++depth;
        else if (items[i] == QLatin1Char(')')) --depth;
        else if (items[i] == QLatin1Char(',') && depth == 0) {
            values << items.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    values << items.mid(from).trimmed();
    QStringList columns = t.captured(2).split(QLatin1Char(','));
    for (QString& c : columns) c = c.trimmed();
    if (columns.size() != values.size()) return {};
    // the table's columns in order; a domain with a constraint (or over another domain) refuses
    // the NULL of a column not inserted
    const QByteArray table = t.captured(1).toUtf8();
    const char* tableValue[] = {table.constData()};
    ResultGuard g{exchange([&](PGconn* cn) {
        return PQsendQueryParams(
            cn,
            "SELECT a.attname, ty.typtype = 'd' AND (ty.typnotnull OR EXISTS (SELECT 1 FROM pg_constraint c WHERE "
            "c.contypid = ty.oid) OR (SELECT b.typtype FROM pg_type b WHERE b.oid = ty.typbasetype) = 'd') "
            "FROM pg_attribute a JOIN pg_type ty ON ty.oid = a.atttypid "
            "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
            1, nullptr, tableValue, nullptr, nullptr, 0);
    })};
    if (PQresultStatus(g.r) != PGRES_TUPLES_OK || PQntuples(g.r) == 0) return {};
    QStringList names;
    for (int i = 0; i < PQntuples(g.r); ++i) {
        if (PQgetvalue(g.r, i, 1)[0] == 't') return {};
        names << QString::fromUtf8(PQgetvalue(g.r, i, 0));
    }
    static const QRegularExpression parameter(QStringLiteral(R"(^\$(\d+)$)"));
    std::vector<int> out(size_t(names.size()), -1);
    QStringList select;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // (a name in quotes as it stands, any other as the server folds it)
        const QString& c = columns[i];
        const QString name = c.size() > 1 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"'))
                                 ? c.mid(1, c.size() - 2)
                                 : c.toLower();
        const qsizetype at = names.indexOf(name);
        if (at < 0 || c.contains(QLatin1Char('.'))) return {};
        const auto p = parameter.match(values[i]);
        if (!p.hasMatch()) {
            if (values[i].contains(QLatin1Char('$'))) return {};   // a parameter inside an expression
            select << values[i];
            continue;
        }
        const int k = p.captured(1).toInt();
        if (k < 1 || k > params || out[size_t(at)] >= 0) return {};
        out[size_t(at)] = k - 1;
        select << QStringLiteral("tallora_rows.") + c;
    }
    fields = std::move(out);
    return t.captured(0) + QStringLiteral(" SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM unnest($1::") +
           t.captured(1) + QStringLiteral("[]) AS tallora_rows");
}

PGresult* PgSession::prepareGuarded(const std::string& name, const QByteArray& text, const std::vector<unsigned>& types,
                                    bool guarded)
{
    if (guarded) execNative(QStringLiteral("SAVEPOINT tallora_prepare"));
    PGresult* r = exchange([&](PGconn* cn) {
        return PQsendPrepare(cn, name.c_str(), text.constData(), int(types.size()), types.empty() ? nullptr : types.data());
    });
    if (guarded) {
        try {
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                PQclear(exchange([](PGconn* cn) { return PQsendQuery(cn, "ROLLBACK TO SAVEPOINT tallora_prepare"); }));
            PQclear(exchange([](PGconn* cn) { return PQsendQuery(cn, "RELEASE SAVEPOINT tallora_prepare"); }));
        } catch (...) {
            PQclear(r);
            throw;
        }
    }
    return r;
}

int PgSession::describe(const QString& sql)
{
    forgetPrefetched();
    flush(true);
    const Prepared& p = prepared(sql);
    PGresult* r = exchange([&](PGconn* cn) { return PQsendDescribePrepared(cn, p.name.c_str()); });
    if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(r, {});
    const int columns = PQnfields(r);
    PQclear(r);
    return columns;
}

ExchangeCounts Exchanges() { return {statementsSent.load(std::memory_order_relaxed), waitsForAnswers.load(std::memory_order_relaxed)}; }

PGresult* PgSession::exchange(const std::function<int(PGconn*)>& send)
{
    if (!m_cn) throw WaitError(m_lostText);
    statementsSent.fetch_add(1, std::memory_order_relaxed);
    if (!send(m_cn)) fail(nullptr, {});
    return await();
}

void PgSession::cancelOnServer()
{
    PGcancel* c = PQgetCancel(m_cn);
    if (!c) return;
    // PQcancel opens a connection of its own to the server, which may not answer either: it runs
    // beside the wait, which stays bounded
    std::thread([c] {
        char error[256];
        PQcancel(c, error, sizeof error);
        PQfreeCancel(c);
    }).detach();
}

PGresult* PgSession::await(int limitMs, bool ask)
{
    if (!m_cn) throw WaitError(m_lostText);
    const WaitLimits limits = Limits();
    if (limitMs < 0) limitMs = limits.answerMs;
    QElapsedTimer clock;
    clock.start();
    enum class Stop { No, Cancelled, TimedOut } stop = Stop::No;
    bool told = false;
    qint64 stoppedAt = 0;
    const auto over = [&] {
        if (told && m_waiter) m_waiter(-1);
    };
    PGresult* result = nullptr;
    if (PQisBusy(m_cn)) waitsForAnswers.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        while (PQisBusy(m_cn)) {
            pollfd fd{PQsocket(m_cn), POLLIN, 0};
            if (fd.fd < 0) break;
            ::poll(&fd, 1, kPollMs);
            if (!PQconsumeInput(m_cn)) break;   // (lost: PQgetResult tells it)
            if (!PQisBusy(m_cn)) break;
            const int elapsed = int(clock.elapsed());
            if (stop == Stop::No) {
                if (ask && m_waiter && elapsed >= kQuietMs) {
                    told = true;
                    if (!m_waiter(elapsed)) stop = Stop::Cancelled;
                }
                if (stop == Stop::No && elapsed >= limitMs) stop = Stop::TimedOut;
                if (stop != Stop::No) {
                    stoppedAt = elapsed;
                    cancelOnServer();
                }
                continue;
            }
            // (the window is drawn while the server takes a cancel that takes long)
            if (told && elapsed - stoppedAt >= kQuietMs) m_waiter(elapsed);
            if (elapsed - stoppedAt >= limits.cancelMs) {
                // the server answers neither the statement nor its cancel: it is given up
                PQclear(result);
                over();
                const QString text =
                    (stop == Stop::TimedOut
                         ? QStringLiteral("The database server did not answer within %1 seconds, nor when asked to stop: ")
                               .arg(Seconds(limitMs))
                         : QStringLiteral("The database server did not stop when asked to: ")) +
                    QStringLiteral("the connection to it was closed. %1 The next command connects again.").arg(unsavedText());
                closeConnection(text);
                throw WaitError(text);
            }
        }
        PGresult* r = PQgetResult(m_cn);
        if (!r) break;
        if (const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            state && (qstrncmp(state, "57P0", 4) == 0 || qstrncmp(state, "08", 2) == 0))
            m_endedWith = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        if (result && PQresultStatus(result) == PGRES_FATAL_ERROR) {
            PQclear(r);   // (the first failure is the one to tell: a lost connection adds its own)
            continue;
        }
        PQclear(result);
        result = r;
        // (a pipeline's sync is followed by the next statement's results, not by an end)
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) break;
    }
    over();
    if (stop == Stop::No) return result;
    // Stopped: the statement that still ended by itself stands (the cancel came too late); else
    // its transaction is rolled back, after the rest of a pipeline is read.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool pipeline = PQpipelineStatus(m_cn) != PQ_PIPELINE_OFF;
    if (!pipeline && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) return result;
    if (const QString lost = lostConnectionText(result); !lost.isEmpty()) {
        PQclear(result);
        closeConnection(lost);
        throw WaitError(lost);
    }
    PQclear(result);
    QString text;
    if (stop == Stop::TimedOut)
        text = QStringLiteral("The database server did not answer within %1 seconds; the command was stopped. %2 "
                              "Try again; when the server still does not answer, ask whoever looks after it.")
                   .arg(Seconds(limitMs), unsavedText());
    else if (m_waitingForLock)
        text = m_cancelledText;
    else
        text = QStringLiteral("The wait for the database server was cancelled; the command was stopped. %1")
                   .arg(unsavedText());
    if (pipeline)
        m_rollbackPending = true;
    else
        rollbackAfterStop();
    throw WaitError(text);
}

void PgSession::rollbackAfterStop()
{
    m_rollbackPending = false;
    m_holdsWriters = false;
    if (!m_cn || !inTransaction()) return;
    try {
        PGresult* r = nullptr;
        if (PQsendQuery(m_cn, "ROLLBACK")) r = await(Limits().cancelMs, false);
        PQclear(r);
    } catch (const ServerError&) {
        // (given up: the connection is closed, and the server rolls back what it had)
    }
}

PGresult* PgSession::run(const QString& sql, std::span<const Value> values)
{
    forgetPrefetched();
    // (a developer's trace of the statement a failure came from)
    static const bool trace = qEnvironmentVariableIsSet("TALLORA_PG_TRACE");
    if (trace) {
        try {
            return runTraced(sql, values);
        } catch (const ServerError& e) {
            throw ServerError(e.text() + QStringLiteral("\n  in: ") + PostgresText(sql));
        }
    }
    return runTraced(sql, values);
}

// Sends a prepared statement with its values as texts (NULL where a value is null or missing).
bool PgSession::sendPrepared(const Prepared& p, std::span<const Value> values)
{
    std::vector<QByteArray> texts(size_t(p.params));
    std::vector<const char*> pointers(size_t(p.params), nullptr);
    for (int i = 0; i < p.params && size_t(i) < values.size(); ++i) {
        if (values[size_t(i)].null) continue;
        texts[size_t(i)] = values[size_t(i)].text.toUtf8();
        pointers[size_t(i)] = texts[size_t(i)].constData();
    }
    statementsSent.fetch_add(1, std::memory_order_relaxed);
    return PQsendQueryPrepared(m_cn, p.name.c_str(), p.params, pointers.data(), nullptr, nullptr, 0) != 0;
}

PGresult* PgSession::runTraced(const QString& sql, std::span<const Value> values)
{
    const Prepared& p = prepared(sql);
    PGresult* r = nullptr;
    if (m_sent > 0 || m_batch.rows > 0) {
        // after statements sent without waiting it goes with them: one wait for all, and it
        // runs only when they all landed
        sendSoon(p, values);
        r = flush(true, m_sent - 1);
    } else {
        if (!sendPrepared(p, values)) fail(nullptr, {});
        r = await();
    }
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) fail(r, {});
    return r;
}

std::vector<bool> PgSession::dateColumns(PGresult* r)
{
    const int cols = PQnfields(r);
    std::vector<bool> dates(size_t(cols), false);
    for (int i = 0; i < cols; ++i) {
        const Oid table = PQftable(r, i);
        const int column = PQftablecol(r, i);
        if (table == InvalidOid || column <= 0) continue;
        const quint64 key = (quint64(table) << 16) | quint64(column);
        auto known = m_dateColumnOf.constFind(key);
        if (known == m_dateColumnOf.constEnd()) {
            // (the answers of a pipeline come first: the column is looked up when none is pending)
            if (m_sent > 0 || PQpipelineStatus(m_cn) != PQ_PIPELINE_OFF) continue;
            const QByteArray t = QByteArray::number(table), c = QByteArray::number(column);
            const char* params[] = {t.constData(), c.constData()};
            PGresult* q = exchange([&](PGconn* cn) {
                return PQsendQueryParams(cn,
                                         "SELECT ty.typname = 'datetime' FROM pg_attribute a JOIN pg_type ty ON ty.oid = a.atttypid "
                                         "WHERE a.attrelid = $1::oid AND a.attnum = $2::int2",
                                         2, nullptr, params, nullptr, nullptr, 0);
            });
            const bool date = PQresultStatus(q) == PGRES_TUPLES_OK && PQntuples(q) == 1 && PQgetvalue(q, 0, 0)[0] == 't';
            PQclear(q);
            known = m_dateColumnOf.insert(key, date);
        }
        dates[size_t(i)] = *known;
    }
    return dates;
}

QVariant PgSession::read(PGresult* r, int row, int col, bool date) const
{
    if (PQgetisnull(r, row, col)) return {};
    const char* bytes = PQgetvalue(r, row, col);
    const int size = PQgetlength(r, row, col);
    switch (PQftype(r, col)) {
    case 20: case 21: case 23: case 26:   // int8, int2, int4, oid
        return QVariant::fromValue<qint64>(QByteArray::fromRawData(bytes, size).toLongLong());
    case 700: case 701:                   // float4, float8
        return QByteArray::fromRawData(bytes, size).toDouble();
    case 1700: {                          // numeric: a whole one as the embedded engine gives it
        const QByteArray n = QByteArray::fromRawData(bytes, size);
        if (!n.contains('.')) return QVariant::fromValue<qint64>(n.toLongLong());
        return n.toDouble();
    }
    case 16:                              // a truth value is 1 or 0
        return QVariant::fromValue<qint64>(bytes[0] == 't' ? 1 : 0);
    default: {
        // as the embedded engine reads it: the stored form at once; else the whole seconds of a
        // text that is a date-time; any other text as it stands
        if (date)
            if (const auto dt = StoredFormDateTime(QByteArrayView(bytes, size))) return *dt;
        const QString text = QString::fromUtf8(bytes, size);
        if (date) {
            if (const auto dt = tsql::detail::ParseDateTimeText(text.trimmed()))
                return QDateTime(dt->date, QTime::fromMSecsSinceStartOfDay(int(dt->msecOfDay / 1000 * 1000)), Qt::UTC);
        }
        return text;
    }
    }
}

ResultSet PgSession::query(const QString& sql, std::span<const Value> values)
{
    PGresult* prefetched = takePrefetched(sql, values);
    ResultGuard g{prefetched ? prefetched : run(sql, values)};
    ResultSet rs;
    const int cols = PQnfields(g.r), rows = PQntuples(g.r);
    for (int i = 0; i < cols; ++i) rs.columns << QString::fromUtf8(PQfname(g.r, i));
    rs.dateColumns = dateColumns(g.r);
    rs.rows.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        QVariantList out;
        out.reserve(cols);
        for (int c = 0; c < cols; ++c) out << read(g.r, row, c, rs.dateColumns[size_t(c)]);
        rs.rows.push_back(std::move(out));
    }
    return rs;
}

int PgSession::execute(const QString& sql, std::span<const Value> values)
{
    ResultGuard g{run(sql, values)};
    return QByteArray(PQcmdTuples(g.r)).toInt();
}

int PgSession::executeSoon(const QString& sql, std::span<const Value> values)
{
    forgetPrefetched(true);
    if (!inTransaction()) return execute(sql, values);
    const Prepared& p = prepared(sql);
    if (!p.savepoint && p.insertRows != 1) return execute(sql, values);
    if (!p.batchName.empty()) {
        // rows of one insert in a row wait to go together
        if (m_batch.rows > 0 && m_batch.statement.name != p.name) sendBatch();
        if (m_batch.rows == 0) m_batch.statement = p;
        for (int i = 0; i < p.params; ++i) m_batch.values.push_back(size_t(i) < values.size() ? values[size_t(i)] : Value{});
        if (++m_batch.rows >= 500) sendBatch();
        return 1;
    }
    sendSoon(p, values);
    // a bounded number in flight: the server's answers wait in the socket until they are read
    if (m_sent >= 200) flush(true);
    return p.savepoint ? 0 : p.insertRows;
}

void PgSession::executeLater(const QString& sql, std::span<const Value> values)
{
    forgetPrefetched(true);
    if (!inTransaction()) {
        execute(sql, values);
        return;
    }
    sendSoon(prepared(sql), values);
    if (m_sent >= 200) flush(true);
}

bool PgSession::Prefetched::isFor(const QString& text, std::span<const Value> with) const
{
    return sql == text && values.size() == with.size() &&
           std::equal(with.begin(), with.end(), values.begin(),
                      [](const Value& a, const Value& b) { return a.null == b.null && a.text == b.text; });
}

void PgSession::sendPrefetched(const Prepared& p, QString sql, std::vector<Value> values, bool ahead)
{
    sendBatch();
    enterPipeline();
    const int position = m_sent;
    sentSoon(sendPrepared(p, values));
    m_prefetched.push_back({std::move(sql), std::move(values), position, nullptr, false, ahead});
    if (ahead) m_askAfterAhead = true;
}

void PgSession::prefetch(const QString& sql, std::span<const Value> values, bool ahead)
{
    if (!inTransaction()) return;
    if (std::any_of(m_prefetched.begin(), m_prefetched.end(), [&](const Prefetched& q) { return q.isFor(sql, values); }))
        return;   // (sent with the last wait)
    sendPrefetched(prepared(sql), sql, std::vector<Value>(values.begin(), values.end()), ahead);
    if (m_sent >= 200) flush(true);
}

void PgSession::requestAnswersAhead()
{
    if (!m_askAfterAhead) return;
    m_askAfterAhead = false;
    askForAnswers(m_sent - 1);   // (now: the server answers them while the writes are made ready)
}

void PgSession::askForAnswers(int lastSent)
{
    if (!PQsendFlushRequest(m_cn)) fail(nullptr, {});
    m_answeredUpTo = lastSent;
    if (PQflush(m_cn) != 0) fail(nullptr, {});
}

void PgSession::releaseLater(const QString& name)
{
    const QString sql = QStringLiteral("RELEASE ") + name;
    if (!inTransaction()) {
        execute(sql, {});
        return;
    }
    forgetPrefetched(true);
    sendSoon(prepared(sql), {});
    m_unconfirmed = {name, m_sent - 1, {}};
    // the savepoint's work goes now (libpq keeps what a pipeline sends until it is full), so
    // that the server does it while the caller goes on, and answers it once done
    askForAnswers(m_sent - 1);
}

void PgSession::confirm()
{
    if (m_unconfirmed.position >= 0) {
        try {
            PQclear(flush(true, m_unconfirmed.position, m_unconfirmed.position));
        } catch (...) {
            m_unconfirmed = {};   // (its failure is the one thrown)
            throw;
        }
    }
    const QString failure = std::exchange(m_unconfirmed, {}).failure;
    if (!failure.isEmpty()) throw ServerError(failure);
}

PGresult* PgSession::takePrefetched(const QString& sql, std::span<const Value> values)
{
    if (m_prefetched.empty()) return nullptr;
    if (m_prefetched.front().isFor(sql, values) && !m_prefetched.front().result) {
        try {
            flush(true, -1, m_prefetched.front().position);
        } catch (...) {
            forgetPrefetched();
            throw;
        }
    }
    if (m_prefetched.empty() || !m_prefetched.front().isFor(sql, values) || !m_prefetched.front().result) {
        forgetPrefetched();   // the query runs as any other
        return nullptr;
    }
    PGresult* r = m_prefetched.front().result;
    const bool failed = m_prefetched.front().failed;
    m_prefetched.erase(m_prefetched.begin());
    if (failed) fail(r, {});
    return r;
}

void PgSession::forgetPrefetched(bool keepAhead)
{
    std::erase_if(m_prefetched, [keepAhead](Prefetched& p) {
        if (keepAhead && p.ahead) return false;
        PQclear(p.result);
        return true;
    });
}

void PgSession::sendSoon(const Prepared& p, std::span<const Value> values)
{
    sendBatch();   // what came before goes first
    requestAnswersAhead();
    enterPipeline();
    sentSoon(sendPrepared(p, values));
}

void PgSession::enterPipeline()
{
    if (PQpipelineStatus(m_cn) == PQ_PIPELINE_OFF && !PQenterPipelineMode(m_cn)) fail(nullptr, {});
}

void PgSession::sentSoon(bool sent)
{
    if (!sent) {
        m_batch = {};
        flush(false);
        if (PQpipelineStatus(m_cn) != PQ_PIPELINE_OFF) PQexitPipelineMode(m_cn);
        fail(nullptr, {});
    }
    ++m_sent;
}

void PgSession::sendBatch()
{
    if (m_batch.rows == 0) return;
    requestAnswersAhead();
    Batch batch = std::exchange(m_batch, {});
    const Prepared& p = batch.statement;
    if (batch.rows == 1) {
        sendSoon(p, batch.values);
        return;
    }
    // (a value character by character: the usual one, ASCII, without a UTF-8 copy of it first)
    const auto appendEscaped = [](QByteArray& a, const QString& text, const char* escape) {
        const auto append = [&](char c) {
            if (c == '"' || c == '\\') a += escape;
            a += c;
        };
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
            for (const QChar c : text) append(char(c.unicode()));
        else
            for (const char c : text.toUtf8()) append(c);
    };
    if (!p.batchFields.empty()) {
        // one array of the table's rows: {"(,\"a\",\"b\\\"c\")",...}, each row a quoted element
        // of the array and each value a quoted field of the row (a NULL: nothing), a quote or
        // backslash of a value escaped for the row and the row's again for the array
        QByteArray a;
        a.reserve(qsizetype(batch.rows) * (16 * qsizetype(p.batchFields.size()) + 4) + 2);
        a += '{';
        for (int row = 0; row < batch.rows; ++row) {
            a += row ? ",\"(" : "\"(";
            for (size_t f = 0; f < p.batchFields.size(); ++f) {
                if (f) a += ',';
                const int k = p.batchFields[f];
                if (k < 0) continue;
                const Value& v = batch.values[size_t(row) * size_t(p.params) + size_t(k)];
                if (v.null) continue;
                a += "\\\"";
                appendEscaped(a, v.text, "\\\\\\");
                a += "\\\"";
            }
            a += ")\"";
        }
        a += '}';
        const char* value[] = {a.constData()};
        enterPipeline();
        statementsSent.fetch_add(1, std::memory_order_relaxed);
        sentSoon(PQsendQueryPrepared(m_cn, p.batchName.c_str(), 1, value, nullptr, nullptr, 0) != 0);
        return;
    }
    // each parameter an array literal of the rows' texts: {"a","b\"c",NULL}
    std::vector<QByteArray> arrays(size_t(p.params));
    std::vector<const char*> pointers(size_t(p.params));
    for (int i = 0; i < p.params; ++i) {
        QByteArray& a = arrays[size_t(i)];
        a.reserve(qsizetype(batch.rows) * 16 + 2);
        a += '{';
        for (int row = 0; row < batch.rows; ++row) {
            if (row) a += ',';
            const Value& v = batch.values[size_t(row) * size_t(p.params) + size_t(i)];
            if (v.null) {
                a += "NULL";
                continue;
            }
            a += '"';
            appendEscaped(a, v.text, "\\");
            a += '"';
        }
        a += '}';
        pointers[size_t(i)] = a.constData();
    }
    enterPipeline();
    statementsSent.fetch_add(1, std::memory_order_relaxed);
    sentSoon(PQsendQueryPrepared(m_cn, p.batchName.c_str(), p.params, pointers.data(), nullptr, nullptr, 0) != 0);
}

PGresult* PgSession::flush(bool throwing, int keep, int upTo)
{
    sendBatch();
    if (m_sent == 0) return nullptr;
    // Reading a part: the server answers what it was asked to, and the rest stays in the
    // pipeline. A sync ends the part otherwise.
    const int sent = std::exchange(m_sent, 0);
    bool synced = upTo < 0 || upTo >= sent - 1;
    PGresult* failure = nullptr;
    PGresult* last = nullptr;   // the result of the statement sent `keep`-th, when asked for
    int read = 0;   // results read: each statement's, then the sync's
    int failedAt = -1;
    // (every prefetched query not read yet was sent since the last flush)
    const auto prefetchedAt = [this](int position) -> Prefetched* {
        for (Prefetched& p : m_prefetched)
            if (!p.result && p.position == position) return &p;
        return nullptr;
    };
    try {
        if (synced) {
            if (!PQpipelineSync(m_cn)) fail(nullptr, {});
        } else if (m_answeredUpTo < upTo) {
            askForAnswers(sent - 1);
        } else if (PQflush(m_cn) != 0) {
            fail(nullptr, {});
        }
        for (; read <= (synced ? sent : upTo); ++read) {
            PGresult* r = await();
            if (!r && PQstatus(m_cn) != CONNECTION_OK) fail(nullptr, {});   // the connection was lost
            const ExecStatusType status = PQresultStatus(r);
            Prefetched* p = prefetchedAt(read);
            if (p && !failure && keep >= 0 && read > keep && status == PGRES_FATAL_ERROR) {
                p->result = r;   // a query asked for after the statement waited for: its own failure
                p->failed = true;
            } else if (!failure && status == PGRES_FATAL_ERROR) {
                failure = r;
                failedAt = read;
                if (!synced) {
                    // what follows a failure is not run: it is all read, up to a sync
                    if (!PQpipelineSync(m_cn)) fail(nullptr, {});
                    synced = true;
                }
            } else if (read == keep) {
                last = r;
            } else if (p && status == PGRES_TUPLES_OK) {
                p->result = r;
            } else {
                PQclear(r);
            }
        }
        if (!synced) {
            // the part is read: what was sent after it keeps its place
            const int done = upTo + 1;
            m_sent = sent - done;
            m_answeredUpTo -= done;
            for (Prefetched& p : m_prefetched)
                if (!p.result) p.position -= done;
            if (m_unconfirmed.position >= done)
                m_unconfirmed.position -= done;
            else if (m_unconfirmed.position >= 0)
                m_unconfirmed = {};   // answered, and landed
            return last;
        }
        // a prefetched query that failed, or did not run after a failure, has no rows to give
        std::erase_if(m_prefetched, [](const Prefetched& p) { return !p.result; });
    } catch (...) {
        PQclear(last);
        m_answeredUpTo = -1;
        m_askAfterAhead = false;
        if (!synced && PQstatus(m_cn) == CONNECTION_OK) PQpipelineSync(m_cn);
        // a cancelled wait or a lost connection: what is left is read and dropped
        for (int ends = 0; read <= sent && ends <= sent + 1 && PQstatus(m_cn) == CONNECTION_OK;) {
            PGresult* r = nullptr;
            try {
                r = await(Limits().cancelMs, false);
            } catch (const ServerError&) {
                break;   // (given up: the connection is closed)
            }
            if (!r) {
                ++ends;
                continue;
            }
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) read = sent + 1;
            PQclear(r);
        }
        PQexitPipelineMode(m_cn);
        PQclear(failure);
        forgetPrefetched();
        if (m_rollbackPending) rollbackAfterStop();
        if (m_unconfirmed.position >= 0) {
            // what stopped the wait stands for the savepoint ended without waiting
            try {
                throw;
            } catch (const ServerError& e) {
                m_unconfirmed = {m_unconfirmed.name, -1, e.text()};
            } catch (...) {
                m_unconfirmed = {};
            }
        }
        throw;
    }
    PQexitPipelineMode(m_cn);
    m_answeredUpTo = -1;
    m_askAfterAhead = false;
    if (m_unconfirmed.position >= 0) {
        const bool landed = !failure || failedAt > m_unconfirmed.position;
        m_unconfirmed.position = -1;
        if (landed) {
            m_unconfirmed = {};
        } else {
            // the savepoint's work failed: it is undone, and the transaction goes on as before it
            m_unconfirmed.failure = failureText(failure);
            const QString name = m_unconfirmed.name;
            try {
                execNative(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(name));
            } catch (const ServerError&) {
                // (the connection went with the failure: the transaction is lost, and the
                // failure is the reason to tell)
            }
        }
    }
    if (failure && throwing) {
        PQclear(last);
        fail(failure, {});
    }
    PQclear(failure);
    return last;
}

bool PgSession::Row::isNull(int col) const { return PQgetisnull(m_result, m_row, col); }
QByteArrayView PgSession::Row::utf8(int col) const
{
    return QByteArrayView(PQgetvalue(m_result, m_row, col), PQgetlength(m_result, m_row, col));
}
QVariant PgSession::Row::value(int col) const { return m_session.read(m_result, m_row, col, m_dates[size_t(col)]); }

qint64 PgSession::forEachRow(const QString& sql, std::span<const Value> values, const std::function<void(const Row&)>& row)
{
    PGresult* prefetched = takePrefetched(sql, values);
    ResultGuard g{prefetched ? prefetched : run(sql, values)};
    const std::vector<bool> dates = dateColumns(g.r);
    Row current(*this, g.r, dates);
    const int rows = PQntuples(g.r);
    for (current.m_row = 0; current.m_row < rows; ++current.m_row) row(current);
    return rows;
}

void PgSession::begin() { beginTransaction("BEGIN"); }

ResultSet PgSession::queryReadOnly(const QString& sql, std::span<const Value> values, const QString& refusedText)
{
    // the session's own advisory locks before, as "class:object:subid:mode"
    static const QString kHeld = QStringLiteral(
        "SELECT coalesce(string_agg(classid || ':' || objid || ':' || objsubid || ':' || mode, ','), '') FROM pg_locks "
        "WHERE pid = pg_backend_pid() AND locktype = 'advisory' AND granted");
    QString held;
    {
        ResultGuard g{sendNative(QStringLiteral("SAVEPOINT tallora_read_only; SET TRANSACTION READ ONLY; ") + kHeld)};
        if (PQresultStatus(g.r) != PGRES_TUPLES_OK) {
            PGresult* r = std::exchange(g.r, nullptr);
            fail(r, {});
        }
        held = QString::fromUtf8(PQgetvalue(g.r, 0, 0));
    }
    ResultSet rs;
    std::exception_ptr failure;
    try {
        rs = query(sql, values);
    } catch (const WaitError&) {
        failure = std::current_exception();
    } catch (const ServerError& e) {
        failure = std::current_exception();
        // 25006: a write in a read-only transaction
        if (e.text().contains(QLatin1String("read-only transaction"))) failure = std::make_exception_ptr(ServerError(refusedText));
    }
    if (!inTransaction()) {   // (stopped: the transaction is rolled back)
        if (failure) std::rethrow_exception(failure);
        return rs;
    }
    try {
        // undone: what it changed of the session goes back
        execNative(QStringLiteral("ROLLBACK TO SAVEPOINT tallora_read_only; RELEASE SAVEPOINT tallora_read_only"));
        // a session's advisory lock outlasts the savepoint: the ones it took are let go (one
        // unlock each time it was taken)
        const QByteArray before = held.toUtf8();
        const char* params[] = {before.constData()};
        for (int round = 0; round < 100; ++round) {
            ResultGuard released{exchange([&](PGconn* cn) {
                return PQsendQueryParams(
                    cn,
                    "SELECT count(*) FROM (SELECT CASE "
                    "WHEN objsubid = 1 AND mode = 'ExclusiveLock' THEN pg_advisory_unlock((classid::int8 << 32) | objid::int8) "
                    "WHEN objsubid = 1 THEN pg_advisory_unlock_shared((classid::int8 << 32) | objid::int8) "
                    "WHEN mode = 'ExclusiveLock' THEN pg_advisory_unlock(classid::int4, objid::int4) "
                    "ELSE pg_advisory_unlock_shared(classid::int4, objid::int4) END AS released "
                    "FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'advisory' AND granted AND NOT "
                    "(classid || ':' || objid || ':' || objsubid || ':' || mode) = ANY (string_to_array($1, ','))) u "
                    "WHERE released",
                    1, nullptr, params, nullptr, nullptr, 0);
            })};
            if (PQresultStatus(released.r) != PGRES_TUPLES_OK) {
                fail(std::exchange(released.r, nullptr), {});
            }
            if (QByteArray(PQgetvalue(released.r, 0, 0)) == "0") break;
        }
    } catch (const ServerError&) {
        if (!failure) throw;
    }
    if (failure) std::rethrow_exception(failure);
    return rs;
}

PGresult* PgSession::sendNative(const QString& sql)
{
    forgetPrefetched();
    flush(true);   // what was sent without waiting lands first
    if (!PQsendQuery(m_cn, sql.toUtf8().constData())) fail(nullptr, {});
    return await();
}

void PgSession::lockWriters(int limitMs, const QString& lockedText, bool refuseIfOvertaken)
{
    // The wait ends after limitMs, as the file's does; the limit holds for the rest of the
    // transaction's lock waits too. Once the lock is had, the previous holder has ended: its
    // transaction is kept as the last writer's, and the last one that committed beside it (two
    // sequences, which every session reads as they are, whatever its transaction).
    // A transaction that has read before it writes is overtaken when the last writer that
    // committed is not in the snapshot it began with.
    const QString overtaken = refuseIfOvertaken
        ? QStringLiteral("SELECT true FROM (SELECT last_value, is_called FROM tallora_last_writer UNION ALL "
                         "SELECT last_value, is_called FROM tallora_last_committed_writer) w WHERE is_called AND "
                         "txid_status(last_value) = 'committed' AND NOT txid_visible_in_snapshot(last_value, '%1'::txid_snapshot)")
              .arg(m_beganWith)
        : QStringLiteral("SELECT false WHERE false");
    const QString sql =
        QStringLiteral(
            "SET LOCAL lock_timeout = %1; SELECT pg_advisory_xact_lock(%2); "
            // (made by the first writer; a user who may not create them need not once they are there)
            "DO $$ BEGIN IF to_regclass('tallora_last_writer') IS NULL THEN CREATE SEQUENCE tallora_last_writer; END IF; "
            "IF to_regclass('tallora_last_committed_writer') IS NULL THEN CREATE SEQUENCE tallora_last_committed_writer; END IF; "
            "END $$; "
            "SELECT setval('tallora_last_committed_writer', last_value) FROM tallora_last_writer "
            "WHERE is_called AND txid_status(last_value) = 'committed'; "
            "WITH o AS MATERIALIZED (SELECT EXISTS (%3) AS overtaken) SELECT o.overtaken, setval('tallora_last_writer', txid_current()) FROM o")
            .arg(limitMs)
            .arg(kWritersLock)
            .arg(overtaken);
    m_waitingForLock = true;
    PGresult* r = nullptr;
    try {
        r = sendNative(sql);
    } catch (...) {
        m_waitingForLock = false;
        throw;
    }
    m_waitingForLock = false;
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        if (qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "55P03") == 0) {
            PQclear(r);
            throw WaitError(lockedText);   // the wait ran out
        }
        fail(r, {});
    }
    m_holdsWriters = true;
    const bool isOvertaken = PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    // what the transaction read may no longer be so: it is refused, as the file's engine
    // refuses a deferred transaction whose snapshot another writer has overtaken
    if (isOvertaken) throw WaitError(lockedText);
}

void PgSession::beginWriting(int limitMs, const QString& lockedText)
{
    begin();
    try {
        lockWriters(limitMs, lockedText, false);
    } catch (const ServerError&) {
        rollback();   // a wait that failed or was cancelled leaves no transaction behind
        throw;
    }
}

void PgSession::beginReading()
{
    forgetPrefetched();
    flush(true);
    PGresult* r = exchange([](PGconn* cn) { return PQsendQuery(cn, "BEGIN; SELECT txid_current_snapshot()::text"); });
    if (PQresultStatus(r) != PGRES_TUPLES_OK) fail(r, {});
    m_beganWith = QString::fromLatin1(PQgetvalue(r, 0, 0));
    PQclear(r);
}

void PgSession::commit()
{
    m_holdsWriters = false;   // the lock goes with the transaction, however it ends
    // A failed statement ends the transaction on this server (the file's goes on). Its COMMIT
    // would roll back without a word: a failure the caller let pass must not read as saved.
    flush(true);
    forgetPrefetched();
    if (PQtransactionStatus(m_cn) == PQTRANS_INERROR) {
        execNative(QStringLiteral("ROLLBACK"));
        throw ServerError(QStringLiteral("The current transaction cannot be committed and cannot support operations "
                                         "that write to the log file. Roll back the transaction."));
    }
    m_committing = true;
    try {
        execNative(QStringLiteral("COMMIT"));
    } catch (...) {
        m_committing = false;
        throw;
    }
    m_committing = false;
}

void PgSession::rollback()
{
    m_holdsWriters = false;
    m_unconfirmed = {};
    forgetPrefetched();
    if (inTransaction()) execNative(QStringLiteral("ROLLBACK"));
}

bool PgSession::inTransaction() const
{
    if (!m_cn) return false;
    const PGTransactionStatusType s = PQtransactionStatus(m_cn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

} // namespace tallora::server::pg

#endif // TALLORA_HAVE_LIBPQ
