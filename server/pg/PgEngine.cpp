#include "server/pg/PgEngine.h"
#include <QMap>

#if defined(TALLORA_HAVE_LIBPQ)

#include "server/SchemaScripts.h"
#include "server/EmployeeReach.h"
#include "server/pg/Dialect.h"
#include "server/pg/Schema.h"

#include <tuple>
#include <utility>
#include <QCryptographicHash>
#include <QRegularExpression>

namespace tallora::server::pg {

namespace {

const QRegularExpression& Identifier()
{
    static const QRegularExpression re(QStringLiteral(R"(\b[A-Za-z_][A-Za-z0-9_]*\b)"));
    return re;
}

// The Engine's row over the session's.
class RowOf final : public Engine::Row {
public:
    explicit RowOf(const PgSession::Row& r) : m_row(r) {}
    bool isNull(int col) const override { return m_row.isNull(col); }
    QByteArrayView utf8(int col) const override { return m_row.utf8(col); }
    QVariant value(int col) const override { return m_row.value(col); }

private:
    const PgSession::Row& m_row;
};

// "SAVEPOINT name" / "RELEASE [SAVEPOINT] name": the name, or empty for any other statement.
QString SavepointName(const QString& sql, bool release)
{
    static const QRegularExpression open(QStringLiteral(R"(^\s*SAVEPOINT\s+([A-Za-z_][A-Za-z0-9_]*)\s*;?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression close(QStringLiteral(R"(^\s*RELEASE\s+(SAVEPOINT\s+)?([A-Za-z_][A-Za-z0-9_]*)\s*;?\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = (release ? close : open).match(sql);
    return m.hasMatch() ? m.captured(release ? 2 : 1).toLower() : QString();
}

// What the program's statements may find in place of the server's own: every object of the schema
// public (its functions, operators, types, tables, views, sequences, collations and conversions)
// and the schema itself, when neither the database's owner, a superuser nor an extension made it,
// and every trigger of its tables that the program did not make, whoever made the function it
// calls (a function of the server's own among them). Each with its owner (a trigger's: its
// function's) and the command that drops it.
const char* const kForeignObjects =
    "WITH t AS (SELECT array_agg(r.oid) AS oids FROM pg_roles r, pg_database d WHERE d.datname = current_database() "
    "AND (r.rolsuper OR r.oid = d.datdba)) "
    "SELECT x.what, pg_get_userbyid(x.owner), x.mend FROM ("
    "SELECT 'function ' || CAST(CAST(p.oid AS regprocedure) AS text) AS what, p.proowner AS owner, "
    "'DROP ' || CASE p.prokind WHEN 'a' THEN 'AGGREGATE' WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END || ' public.' || "
    "quote_ident(p.proname) || '(' || pg_get_function_identity_arguments(p.oid) || ')' AS mend, "
    "CAST('pg_proc' AS regclass) AS cat, p.oid FROM pg_proc p, t WHERE p.pronamespace = CAST('public' AS regnamespace) "
    "AND p.proowner <> ALL (t.oids) "
    "UNION ALL SELECT 'operator ' || CAST(CAST(o.oid AS regoperator) AS text), o.oprowner, "
    "'DROP OPERATOR public.' || o.oprname || ' (' || CASE WHEN o.oprleft = 0 THEN 'NONE' ELSE format_type(o.oprleft, NULL) END "
    "|| ', ' || format_type(o.oprright, NULL) || ')', CAST('pg_operator' AS regclass), o.oid "
    "FROM pg_operator o, t WHERE o.oprnamespace = CAST('public' AS regnamespace) AND o.oprowner <> ALL (t.oids) "
    "UNION ALL SELECT 'type ' || format_type(y.oid, NULL), y.typowner, 'DROP TYPE public.' || quote_ident(y.typname), "
    "CAST('pg_type' AS regclass), y.oid FROM pg_type y, t WHERE y.typnamespace = CAST('public' AS regnamespace) "
    "AND y.typowner <> ALL (t.oids) AND y.typrelid = 0 AND y.typtype <> 'm' "
    "AND NOT EXISTS (SELECT 1 FROM pg_type e WHERE e.typarray = y.oid) "
    "UNION ALL SELECT CASE c.relkind WHEN 'v' THEN 'view ' WHEN 'm' THEN 'materialized view ' WHEN 'S' THEN 'sequence ' "
    "WHEN 'c' THEN 'type ' WHEN 'f' THEN 'foreign table ' ELSE 'table ' END || CAST(CAST(c.oid AS regclass) AS text), c.relowner, "
    "'DROP ' || CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE' WHEN 'c' THEN 'TYPE' "
    "WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END || ' public.' || quote_ident(c.relname), CAST('pg_class' AS regclass), c.oid "
    "FROM pg_class c, t WHERE c.relnamespace = CAST('public' AS regnamespace) AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'c', 'f') "
    "AND c.relowner <> ALL (t.oids) "
    // (a trigger the program did not make, whoever made its function: the program's call the
    // function of their own name, fits_<table> or reach_<table>, of public and its owner's)
    "UNION ALL SELECT 'trigger ' || quote_ident(g.tgname) || ' of ' || CAST(CAST(c.oid AS regclass) AS text) || ', calling ' "
    "|| CAST(CAST(p.oid AS regprocedure) AS text), p.proowner, "
    "'DROP TRIGGER ' || quote_ident(g.tgname) || ' ON public.' || quote_ident(c.relname), CAST('pg_trigger' AS regclass), g.oid "
    "FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid JOIN pg_proc p ON p.oid = g.tgfoid, t "
    "WHERE c.relnamespace = CAST('public' AS regnamespace) AND NOT g.tgisinternal AND NOT (p.proowner = ANY (t.oids) "
    "AND p.pronamespace = CAST('public' AS regnamespace) AND p.pronargs = 0 "
    "AND p.proname IN ('fits_' || c.relname, 'reach_' || c.relname) "
    "AND g.tgname IN (p.proname, p.proname || '_ins', p.proname || '_upd', p.proname || '_del')) "
    "UNION ALL SELECT 'collation ' || quote_ident(l.collname), l.collowner, 'DROP COLLATION public.' || quote_ident(l.collname), "
    "CAST('pg_collation' AS regclass), l.oid FROM pg_collation l, t WHERE l.collnamespace = CAST('public' AS regnamespace) "
    "AND l.collowner <> ALL (t.oids) "
    "UNION ALL SELECT 'conversion ' || quote_ident(v.conname), v.conowner, 'DROP CONVERSION public.' || quote_ident(v.conname), "
    "CAST('pg_conversion' AS regclass), v.oid FROM pg_conversion v, t WHERE v.connamespace = CAST('public' AS regnamespace) "
    "AND v.conowner <> ALL (t.oids) "
    "UNION ALL SELECT 'schema public', n.nspowner, 'ALTER SCHEMA public OWNER TO pg_database_owner', "
    "CAST('pg_namespace' AS regclass), n.oid FROM pg_namespace n, t WHERE n.nspname = 'public' "
    "AND n.nspowner <> CAST('pg_database_owner' AS regrole) AND n.nspowner <> ALL (t.oids)"
    // (a member of an extension is the extension's, when the owner or a superuser made that: a
    // role that made an extension of its own could add its own functions to it)
    ") x, t WHERE NOT EXISTS (SELECT 1 FROM pg_depend e JOIN pg_extension m ON m.oid = e.refobjid WHERE e.classid = x.cat "
    "AND e.objid = x.oid AND e.deptype = 'e' AND m.extowner = ANY (t.oids)) "
    // (in the order they can be dropped: what calls a function or uses a type before it)
    "ORDER BY CASE split_part(x.what, ' ', 1) WHEN 'trigger' THEN 0 WHEN 'view' THEN 1 WHEN 'materialized' THEN 1 "
    "WHEN 'operator' THEN 2 WHEN 'function' THEN 4 WHEN 'type' THEN 5 WHEN 'schema' THEN 7 ELSE 3 END, 1";

QString OnlyReadsText() { return QStringLiteral("A report may only read: its query must be one SELECT statement."); }

} // namespace

PgEngine::PgEngine(const Address& where, const QString& password, PasswordAsker askPassword)
    : Engine(QStringLiteral("postgresql://%1/%2").arg(where.host, where.database)),
      m_session(std::make_unique<PgSession>(where, password)),
      m_where(where),
      m_askPassword(std::move(askPassword))
{
    installWaiter(*m_session);
    for (const SchemaScript& script : SchemaScripts()) Learn(QString::fromUtf8(script.sql));
    // the server's record of the applied scripts, which no script names: the server looks for it
    // by its name as written, and refuses a database of a later or changed schema by it
    Learn(QStringLiteral("tbsSchemaScript"));
}

void PgEngine::installWaiter(PgSession& session)
{
    // the waiter is asked while a statement waits on the server (another client's lock, or work)
    session.setWaiter(
        [this, &session, started = false](int elapsedMs) mutable {
            if (elapsedMs < 0) {
                started = false;
                endLockWait();
                return true;
            }
            if (!started) {
                started = true;
                const bool forServer = !session.waitingForLock();
                beginLockWait(forServer);
                if (forServer && m_serverWaitNotice) m_serverWaitNotice();
            }
            return askLockWaiter(elapsedMs);
        },
        LockWaitCancelledText());
}

void PgEngine::ensureSession()
{
    if (!inTransaction()) {
        // (a transaction the session ended itself, rolled back after a stopped statement)
        m_outermostSavepoint.clear();
        m_session->takeNotices();
    }
    if (!m_session->lost()) return;
    if (inTransaction()) throw WaitError(m_session->lostText());
    reconnect();
}

void PgEngine::reconnect()
{
    m_callerTransaction = false;
    m_outermostSavepoint.clear();
    m_readBeforeWriting = false;
    transactionEnded();
    const auto failed = [](const QString& why) {
        return WaitError(QStringLiteral("The connection to the database server was lost and could not be made again: %1 "
                                        "The next command tries again.")
                             .arg(why));
    };
    std::unique_ptr<PgSession> session;
    try {
        // the password as at the login: PGPASSWORD or ~/.pgpass, which libpq reads itself
        session = std::make_unique<PgSession>(m_where, QString());
    } catch (const PgSession::PasswordRefused& e) {
        // else the user's, asked for again (it was kept nowhere); a refusal is told only when
        // a password was refused, not when none was there to give
        QString why = e.noneGiven ? QStringLiteral("The connection to the database server was lost. Give the server's password "
                                                   "to connect again.")
                                  : e.text();
        for (int attempt = 1; !session; ++attempt) {
            std::optional<QString> password;
            if (m_askPassword && attempt <= 3) password = m_askPassword(why);
            if (!password) throw failed(why);
            try {
                session = std::make_unique<PgSession>(m_where, *password);
            } catch (const PgSession::PasswordRefused& again) {
                why = again.text();
            } catch (const ServerError& other) {
                password->fill(QLatin1Char(' '));
                throw failed(other.text());
            }
            password->fill(QLatin1Char(' '));
        }
    } catch (const ServerError& e) {
        throw failed(e.text());
    }
    installWaiter(*session);
    m_session = std::move(session);
    // the reach held goes with the session's settings
    if (!m_reachUser.isEmpty())
        m_session->query(QStringLiteral("SELECT set_config('tallora.reach_user', ?1, false)"),
                         std::vector<PgSession::Value>{{false, m_reachUser}});
    // The run locks went with the old session: taken again, or the run is told it lost one.
    const QHash<QString, bool> held = std::exchange(m_runLocksHeld, {});
    for (auto it = held.constBegin(); it != held.constEnd(); ++it) {
        if (!tryLockRun(it.key(), it.value()))
            throw failed(QStringLiteral("another user started a processing run or an upload of the same payroll date "
                                        "meanwhile."));
    }
}

PgEngine::~PgEngine() = default;

void PgEngine::Learn(const QString& text)
{
    auto it = Identifier().globalMatch(text);
    while (it.hasNext()) {
        const QString word = it.next().captured();
        const QString lower = word.toLower();
        if (lower != word && !m_spelling.contains(lower)) m_spelling.insert(lower, word);
    }
}

void PgEngine::Spell(QStringList& names, const QString& sql)
{
    // a statement gives the same columns each time: their spelling is looked up once
    auto known = m_spelled.constFind(sql);
    if (known != m_spelled.constEnd() && known->first == names) {
        names = known->second;
        return;
    }
    const QStringList given = names;
    QHash<QString, QString> own;   // the statement's own spellings come first
    bool read = false;
    for (QString& name : names) {
        if (name != name.toLower()) continue;   // a quoted alias, as written
        if (!read) {
            auto it = Identifier().globalMatch(sql);
            while (it.hasNext()) {
                const QString word = it.next().captured();
                if (!own.contains(word.toLower())) own.insert(word.toLower(), word);
            }
            read = true;
        }
        const auto mine = own.constFind(name);
        if (mine != own.constEnd()) name = *mine;
        else name = m_spelling.value(name, name);
    }
    m_spelled.insert(sql, {given, names});
}

std::vector<PgSession::Value> PgEngine::Values(const QVariantList& params) const
{
    std::vector<PgSession::Value> out;
    out.reserve(size_t(params.size()));
    for (const QVariant& v : params) {
        if (v.isNull()) {
            out.push_back({});
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool: out.push_back({false, v.toBool() ? QStringLiteral("1") : QStringLiteral("0")}); break;
        case QMetaType::Double:
        case QMetaType::Float: out.push_back({false, QString::number(v.toDouble(), 'g', 17)}); break;
        case QMetaType::QDateTime:
        case QMetaType::QDate: out.push_back({false, StoredDateTime(v).toString()}); break;
        default: out.push_back({false, v.toString()});
        }
    }
    return out;
}

std::vector<PgSession::Value> PgEngine::Values(std::span<const Param> params) const
{
    std::vector<PgSession::Value> out;
    out.reserve(params.size());
    for (const Param& p : params) {
        switch (p.kind) {
        case Param::Null: out.push_back({}); break;
        case Param::Number: out.push_back({false, QString::number(p.number)}); break;
        case Param::Real: out.push_back({false, QString::number(p.real, 'g', 17)}); break;
        case Param::Text: out.push_back({false, p.text.toString()}); break;
        }
    }
    return out;
}

QString PgEngine::withFunctions(const QString& sql, std::vector<PgSession::Value>& values) const
{
    if (m_functions.isEmpty()) return sql;
    // The rewriting of a text is the same each time it comes (the functions' values are not).
    auto it = m_rewritten.constFind(sql);
    if (it == m_rewritten.constEnd()) {
        Rewritten r;
        r.text = sql;
        qsizetype number = r.values = ParameterNames(sql).size();
        for (auto f = m_functions.cbegin(); f != m_functions.cend(); ++f) {
            const QRegularExpression call(QStringLiteral(R"(\b%1\s*\(\s*\))").arg(QRegularExpression::escape(f.key())),
                                          QRegularExpression::CaseInsensitiveOption);
            if (!r.text.contains(call)) continue;
            r.functions << f.key();
            r.text.replace(call, QStringLiteral("?%1").arg(++number));
        }
        it = m_rewritten.insert(sql, r);
    }
    if (it->functions.isEmpty()) return sql;
    values.resize(size_t(it->values));   // the statement's own values first, unbound ones NULL
    for (const QString& f : it->functions) values.push_back({false, m_functions.value(f)()});
    return it->text;
}

void PgEngine::lockWritersOnce()
{
    // A transaction a procedure call began reads without the lock and takes it as it first
    // writes; refused when another client's commit has overtaken what it read.
    if (!m_session->holdsWriters()) m_session->lockWriters(kLockWaitMs, LockedText(), m_readBeforeWriting);
}

void PgEngine::beginWriting()
{
    m_session->beginWriting(kLockWaitMs, LockedText());
}

PgEngine::Kind PgEngine::kindOf(const QString& sql)
{
    auto known = m_kinds.constFind(sql);
    if (known == m_kinds.constEnd()) {
        static const QRegularExpression control(QStringLiteral(R"(^\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const Kind kind = control.match(sql).hasMatch() ? Kind::Control : OnlyReads(sql) ? Kind::Reads : Kind::Writes;
        known = m_kinds.insert(sql, kind);
    }
    return *known;
}

template <typename Run>
auto PgEngine::atomically(const QString& sql, Run run)
{
    switch (kindOf(sql)) {
    case Kind::Control: return run();   // a transaction's own statements are left as they are
    case Kind::Reads:
        if (inTransaction()) m_readBeforeWriting = true;
        return run();
    case Kind::Writes: break;
    }
    if (inTransaction()) {
        lockWritersOnce();
        return run();
    }
    // A statement that writes outside a transaction is one of its own, under the writers' lock:
    // a single INSERT ... SELECT max(...) + 1 is as safe as a save's.
    beginWriting();
    try {
        auto result = run();
        commit();
        return result;
    } catch (...) {
        try {
            rollback();
        } catch (const ServerError&) {
        }
        throw;
    }
}

void PgEngine::exec(const QString& sql)
{
    beforeStatement(sql);
    m_tablesFound.clear();   // (scripts)
    const Kind kind = kindOf(sql);
    // (a transaction's own statements also end one that failed: they come before any check)
    if (kind != Kind::Control) ensureCompatibility();
    if (inTransaction() && kind == Kind::Writes) lockWritersOnce();
    m_session->execNative(PostgresSchemaText(sql));
    afterStatement(sql);
    if (!inTransaction()) transactionEnded();
}

void PgEngine::prefetch(const QString& sql, const QVariantList& params, bool ahead)
{
    if (!inTransaction() || m_session->lost() || kindOf(sql) != Kind::Reads) return;
    refuseWhileWaiting();
    std::vector<PgSession::Value> values = Values(params);
    const QString text = withFunctions(sql, values);
    atomically(sql, [&] {
        m_session->prefetch(text, values, ahead);
        return 0;
    });
}

void PgEngine::releaseLater(const QString& savepoint)
{
    if (savepoint.compare(m_outermostSavepoint, Qt::CaseInsensitive) == 0) {
        execute(QStringLiteral("RELEASE ") + savepoint);   // (it ends the transaction: a commit)
        return;
    }
    refuseWhileWaiting();
    m_session->releaseLater(savepoint);
}

void PgEngine::confirm()
{
    refuseWhileWaiting();
    m_session->confirm();
}

ResultSet PgEngine::query(const QString& sql, const QVariantList& params)
{
    if (!m_checkedReadOnly.isNull() && std::exchange(m_checkedReadOnly, QString()) == sql) return queryReadOnly(sql, params);
    refuseWhileWaiting();
    ensureSession();
    std::vector<PgSession::Value> values = Values(params);
    const QString text = withFunctions(sql, values);
    ResultSet rs = atomically(sql, [&] { return m_session->query(text, values); });
    Spell(rs.columns, sql);
    return rs;
}

qint64 PgEngine::forEachRow(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& row)
{
    refuseWhileWaiting();
    ensureSession();
    std::vector<PgSession::Value> values = Values(params);
    const QString text = withFunctions(sql, values);
    return atomically(sql, [&] { return m_session->forEachRow(text, values, [&](const PgSession::Row& r) { row(RowOf(r)); }); });
}

void PgEngine::beforeStatement(const QString& sql)
{
    refuseWhileWaiting();
    ensureSession();
    if (!m_tablesFound.isEmpty()) {
        const QStringView first = QStringView(sql).trimmed().left(5);
        if (first.startsWith(u"DROP", Qt::CaseInsensitive) || first.startsWith(u"ALTER", Qt::CaseInsensitive))
            m_tablesFound.clear();
    }
    // A savepoint outside a transaction begins one, as in the file's engine; its release then
    // commits it.
    if (!inTransaction()) {
        const QString name = SavepointName(sql, false);
        if (!name.isEmpty()) {
            // as the file's deferred transaction: reads wait for no writer
            m_session->beginReading();
            m_readBeforeWriting = false;
            m_outermostSavepoint = name;
        }
    }
}

void PgEngine::afterStatement(const QString& sql)
{
    if (m_outermostSavepoint.isEmpty() || SavepointName(sql, true) != m_outermostSavepoint) return;
    m_outermostSavepoint.clear();
    commit();
}

int PgEngine::execute(const QString& sql, const QVariantList& params)
{
    beforeStatement(sql);
    return executeValues(sql, Values(params));
}

int PgEngine::execute(const QString& sql, std::span<const Param> params)
{
    beforeStatement(sql);
    return executeValues(sql, Values(params));
}

void PgEngine::executeLater(const QString& sql, const QVariantList& params)
{
    beforeStatement(sql);
    executeValues(sql, Values(params), false);
}

// The statements run very often (a row of the processing's or the punches' saves): in a
// transaction an insert of one row, or a statement whose count is not `counted`, goes without
// waiting for the server; a failure comes with the next statement that waits, at the latest the
// end of the savepoint or transaction.
int PgEngine::executeValues(const QString& sql, std::vector<PgSession::Value> values, bool counted)
{
    const QString text = withFunctions(sql, values);
    const int changed = atomically(sql, [&] {
        if (counted) return m_session->executeSoon(text, values);
        m_session->executeLater(text, values);
        return 0;
    });
    afterStatement(sql);
    return changed;
}

QVariant PgEngine::scalar(const QString& sql, std::span<const Param> params)
{
    refuseWhileWaiting();
    ensureSession();
    std::vector<PgSession::Value> values = Values(params);
    const QString text = withFunctions(sql, values);
    const ResultSet rs = atomically(sql, [&] { return m_session->query(text, values); });
    if (rs.rows.empty() || rs.rows.front().isEmpty()) return {};
    return rs.rows.front().front();
}

bool PgEngine::hasTable(const QString& name) const
{
    // A table found stays until a statement drops or alters a table (the procedures ask for
    // the same tables once per employee).
    if (m_tablesFound.contains(name)) return true;
    const ResultSet rs = m_session->query(
        QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = ANY (current_schemas(false)) AND tablename = lower(?1)"),
        std::vector<PgSession::Value>{{false, name}});
    if (rs.rows.empty()) return false;
    m_tablesFound.insert(name);
    return true;
}

QStringList PgEngine::tableNames()
{
    ensureSession();
    const ResultSet rs = m_session->query(
        QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ANY (current_schemas(false)) ORDER BY 1"), {});
    QStringList names;
    for (const QVariantList& r : rs.rows) names << m_spelling.value(r[0].toString(), r[0].toString());
    return names;
}

int PgEngine::schemaVersion()
{
    ensureSession();
    // the number of the last script the database records (the scripts are numbered in order)
    if (!hasTable(QStringLiteral("tbsSchemaScript"))) return 0;
    const ResultSet rs = m_session->query(QStringLiteral("SELECT Name FROM tbsSchemaScript"), {});
    int version = 0;
    for (const QVariantList& r : rs.rows) version = std::max(version, r[0].toString().section(QLatin1Char('_'), 0, 0).toInt());
    return version;
}

void PgEngine::setSchemaVersion(int) {}   // the record of the script is the version

void PgEngine::ensureCompatibility() const
{
    if (m_compatibilityReady) return;
    // A database that holds tables but not the record of the schema scripts is another
    // program's: it is left as it is.
    const ResultSet tables = m_session->query(
        QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ANY (current_schemas(false))"), {});
    bool ours = tables.rows.empty();
    for (const QVariantList& r : tables.rows)
        if (r[0].toString() == QLatin1String("tbsschemascript")) ours = true;
    if (!ours)
        throw ServerError(QStringLiteral("The database %1 on %2 is not a Tallora database; nothing was changed.")
                              .arg(m_session->database(), m_session->host()));
    m_compatibilityReady = true;
}

namespace {

// The refusal a text column's check constraint raises (TextLengths.h).
// (the comment names the shape of the tables' triggers, so that a change of them brings every
// database up to date)
const char* const kTooLongFunction = R"sql(
-- triggers fits_<table>_ins and _upd, their function called only for a value too long
CREATE OR REPLACE FUNCTION tallora_text_too_long(refusal text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RAISE EXCEPTION '%', refusal; END $$;
)sql";

// The schema every name of the reach's functions is read in, pinned: a session's own search path,
// a TEMP table (tbUserSettings of its own) or a function placed in another schema does not stand
// in for the program's. (pg_temp named last is searched last, and for tables only.)
const char* const kPinnedPath = "SET search_path = pg_catalog, public, pg_temp";

// The reach's condition with the program's tables named with their schema.
QString Qualified(const QString& condition)
{
    static const QRegularExpression table(QStringLiteral(R"((?<![.\w])(tb[A-Za-z0-9_]*)\b(?!\s*\())"));
    return QString(condition).replace(table, QStringLiteral("public.\\1"));
}

// The refusal of a write of an employee the session's user does not reach, and the test of it
// (EmployeeReach.h).
QString NotReachedFunction()
{
    const auto literal = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    // (the text names the shape of the tables' triggers too, so that a change of them brings every
    // database up to date)
    return QStringLiteral("-- triggers reach_<table>_ins, _upd and _del, the last employee let through remembered, "
                          "their functions' search path pinned\n"
                          "CREATE OR REPLACE FUNCTION public.tallora_not_reached(empnum text) RETURNS boolean\n"
                          "LANGUAGE plpgsql %2 AS $$ BEGIN RAISE EXCEPTION '%', replace(%1, '{empnum}', trim(empnum)); END $$;\n")
               .arg(literal(NotReachedText(QStringLiteral("{empnum}"))), QLatin1String(kPinnedPath)) +
           // (in PL/pgSQL, whose plan of the test a session keeps: a function in SQL is planned
           // anew in each savepoint, which is each employee's save of a run)
           QStringLiteral("CREATE OR REPLACE FUNCTION public.tallora_reaches(empnum text, who text) RETURNS boolean\n"
                          "LANGUAGE plpgsql STABLE %2 AS $$ BEGIN RETURN %1; END $$;\n")
               .arg(Qualified(ReachCondition(QStringLiteral("$1"), QStringLiteral("$2"))), QLatin1String(kPinnedPath)) +
           QStringLiteral("CREATE OR REPLACE FUNCTION public.tallora_reaches_record(department text, section text, who text) "
                          "RETURNS boolean\nLANGUAGE plpgsql STABLE %2 AS $$ BEGIN RETURN %1; END $$;\n")
               .arg(Qualified(ReachConditionOfRecord(QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$3"))),
                    QLatin1String(kPinnedPath));
}

} // namespace

QString FunctionsChecksum()
{
    // (the text columns' constraints and the employees' triggers are made with the functions: a
    // database made before them is brought up to date)
    static const QString sum = QString::fromLatin1(
        QCryptographicHash::hash((CompatibilityScript() + QString::fromUtf8(kTooLongFunction) + NotReachedFunction()).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex());
    return sum;
}

bool PgEngine::functionsCurrent()
{
    ensureCompatibility();
    if (!hasTable(QStringLiteral("tbsServerFunctions"))) return false;
    // (nor while the schema holds what another role made there: the upgrade's road refuses it,
    // naming it, and so does a timekeeper's)
    const ResultSet rs = m_session->query(QStringLiteral("SELECT count(*) FROM tbsServerFunctions WHERE Checksum = ?1 "
                                                         "AND NOT EXISTS (SELECT 1 FROM (%1) f)")
                                              .arg(QString::fromLatin1(kForeignObjects)),
                                          std::vector<PgSession::Value>{{false, FunctionsChecksum()}});
    return !rs.rows.empty() && rs.rows.front().value(0).toLongLong() > 0;
}

bool PgEngine::mayUpgrade()
{
    // the database's owner (or a member of its role), or a superuser
    const ResultSet rs = m_session->query(
        QStringLiteral("SELECT CASE WHEN pg_has_role(current_user, datdba, 'MEMBER') OR "
                       "(SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN 1 ELSE 0 END "
                       "FROM pg_database WHERE datname = current_database()"),
        {});
    return !rs.rows.empty() && rs.rows.front().value(0).toInt() == 1;
}

void PgEngine::upgradeFunctions()
{
    ensureCompatibility();
    // SQLite's date functions, the case-insensitive texts and the date-time type come before the
    // first table; the record of them says which version made them
    m_session->execNative(CompatibilityScript());
    m_session->execNative(QStringLiteral("CREATE TABLE IF NOT EXISTS tbsServerFunctions (Checksum text PRIMARY KEY, "
                                         "AppliedDate text NOT NULL); DELETE FROM tbsServerFunctions"));
    m_session->execute(QStringLiteral("INSERT INTO tbsServerFunctions (Checksum, AppliedDate) VALUES (?1, ?2)"),
                       std::vector<PgSession::Value>{{false, FunctionsChecksum()}, {false, transactionNow()}});
    m_tablesFound.clear();
}

void PgEngine::setLoginNames(const QString& role, const QString& group)
{
    // (bound as values, never pasted into the text: the scripts read them back with %I)
    m_session->query(QStringLiteral("SELECT set_config('tallora.login_role', ?1, true), set_config('tallora.login_group', ?2, true)"),
                     std::vector<PgSession::Value>{{false, role}, {false, group}});
}

bool PgEngine::ensureLoginGroup(const QString& group, bool make)
{
    const ResultSet found = m_session->query(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?1"),
                                             std::vector<PgSession::Value>{{false, group}});
    if (found.rows.front().value(0).toInt() > 0) return true;
    const ResultSet may = m_session->query(
        QStringLiteral("SELECT CASE WHEN rolcreaterole OR rolsuper THEN 1 ELSE 0 END FROM pg_roles WHERE rolname = current_user"), {});
    if (!make || may.rows.empty() || may.rows.front().value(0).toInt() != 1) return false;
    setLoginNames(QString(), group);
    m_session->execNative(QStringLiteral("DO $$ BEGIN EXECUTE format('CREATE ROLE %I NOLOGIN', "
                                         "current_setting('tallora.login_group')); END $$"));
    return true;
}

void PgEngine::moveIntoGroup(const QString& role, const QString& group)
{
    setLoginNames(role, group);
    m_session->execNative(LoginRoleRevokes());
    m_session->execNative(QStringLiteral("DO $$ BEGIN EXECUTE format('GRANT %I TO %I', current_setting('tallora.login_group'), "
                                         "current_setting('tallora.login_role')); END $$"));
}

QString PgEngine::grantLogin(const QString& role)
{
    const QString database = m_session->database(), host = m_session->host();
    if (!mayUpgrade())
        throw ServerError(QStringLiteral("Only the owner of the database %1 on %2 may give a login role its rights, and %3 "
                                         "is not; run this again with the owner's user name. Nothing was changed.")
                              .arg(database, host, m_session->user()));
    const QString group = LoginGroupName(database);
    // (the role as the mends name it: quoted as the server quotes a name, where it needs it)
    const QString named = m_session->query(QStringLiteral("SELECT quote_ident(?1)"), std::vector<PgSession::Value>{{false, role}})
                              .rows.front()
                              .value(0)
                              .toString();
    // A superuser passes every right, and the owner (or a role of its) would lose its own rights
    // to the login's: neither is a timekeepers' login. Nor is a role of the server's (pg_...),
    // whose members the server and its administrators choose, not the owner.
    const ResultSet found = m_session->query(
        QStringLiteral("SELECT CASE WHEN r.rolsuper THEN 1 ELSE 0 END, CASE WHEN pg_has_role(r.oid, d.datdba, 'MEMBER') THEN 1 ELSE 0 END, "
                       "CASE WHEN r.rolinherit THEN 1 ELSE 0 END, CASE WHEN r.rolname ~ '^pg_' THEN 1 ELSE 0 END, "
                       "CASE WHEN r.rolcreaterole THEN 1 ELSE 0 END, CASE WHEN r.rolcanlogin THEN 1 ELSE 0 END, "
                       "(SELECT string_agg(quote_ident(m.rolname), ', ' ORDER BY m.rolname) FROM pg_auth_members a "
                       "JOIN pg_roles m ON m.oid = a.member WHERE a.roleid = r.oid AND m.rolcanlogin) "
                       "FROM pg_roles r, pg_database d WHERE r.rolname = ?1 AND d.datname = current_database()"),
        std::vector<PgSession::Value>{{false, role}});
    if (found.rows.empty())
        throw ServerError(QStringLiteral("The server %1 has no role %2: make it first (CREATE ROLE %3 LOGIN PASSWORD ..., as "
                                         "postgres). Nothing was changed.")
                              .arg(host, role, named));
    const QVariantList& r = found.rows.front();
    if (r.at(0).toInt() == 1)
        throw ServerError(QStringLiteral("The role %1 is a superuser of the server %2, which passes every right: it is not made "
                                         "a timekeepers' login of the database %3. Give the rights to a login role of the "
                                         "timekeepers. Nothing was changed.")
                              .arg(role, host, database));
    if (role == QLatin1String("pg_database_owner"))
        throw ServerError(QStringLiteral("The role pg_database_owner stands for the owner of each database of the server %1: "
                                         "it is not made a timekeepers' login of the database %2. Give the rights to a login "
                                         "role of the timekeepers. Nothing was changed.")
                              .arg(host, database));
    if (r.at(1).toInt() == 1)
        throw ServerError(QStringLiteral("The role %1 owns the database %2 on %3 (or is a role of its owner): it is not made a "
                                         "timekeepers' login, whose rights are fewer than an owner's. Give the rights to a "
                                         "login role of the timekeepers. Nothing was changed.")
                              .arg(role, database, host));
    if (r.at(3).toInt() == 1)
        throw ServerError(QStringLiteral("The role %1 is one of the server %2's predefined roles, whose members the server and "
                                         "its administrators choose: each of them would read and write every table of the "
                                         "database %3. It is not made a timekeepers' login; give the rights to a login role of "
                                         "the timekeepers. Nothing was changed.")
                              .arg(role, host, database));
    if (role == group)
        throw ServerError(QStringLiteral("The role %1 is the group that holds the login roles' rights, not a login. Nothing was "
                                         "changed.")
                              .arg(role));
    // A role that cannot log in is a group (another database's timekeepers, a department's): its
    // members, whom nothing here judges, would each take the rights through it.
    if (r.at(5).toInt() != 1) {
        const QString logins = r.at(6).toString();
        throw ServerError(QStringLiteral("The role %1 cannot log in (NOLOGIN): it is a group, and each of its members would take "
                                         "the rights of the database %2 through it, unjudged. It is not made a timekeepers' "
                                         "login: give the rights to each timekeeper's own login role instead (%3). Nothing was "
                                         "changed.")
                              .arg(role, database,
                                   logins.isEmpty() ? QStringLiteral("CREATE ROLE name LOGIN PASSWORD ..., as postgres, then "
                                                                     "--grant-login name")
                                                    : QStringLiteral("its members that log in are %1: --grant-login each of "
                                                                     "them by name, and each is judged")
                                                          .arg(logins)));
    }
    // What a role may act as (SET ROLE) it holds: a member of a superuser or of a predefined role
    // is judged as that role, and one that may act as a role that makes roles (itself or through
    // a membership) may make itself a member of the owner. The mend names the role's own
    // membership, through which it reaches the other.
    QStringList through, mends;
    for (const QVariantList& m :
         m_session
             ->query(QStringLiteral("SELECT quote_ident(m.rolname), CASE WHEN bool_or(g.oid = m.oid) THEN 1 ELSE 0 END, "
                                    "COALESCE(string_agg(DISTINCT quote_ident(g.rolname), ', ') FILTER (WHERE g.rolsuper), "
                                    "string_agg(DISTINCT quote_ident(g.rolname), ', ')) "
                                    "FROM pg_roles r JOIN pg_auth_members a ON a.member = r.oid JOIN pg_roles m ON m.oid = a.roleid "
                                    "JOIN pg_roles g ON pg_has_role(m.oid, g.oid, 'MEMBER') WHERE r.rolname = ?1 "
                                    "AND (g.rolsuper OR g.rolcreaterole OR g.rolname ~ '^pg_') GROUP BY m.rolname ORDER BY m.rolname"),
                     std::vector<PgSession::Value>{{false, role}})
             .rows) {
        // (the roles reached through it: the superusers, when it reaches one, who reach all)
        through << (m.at(1).toInt() == 1 ? QStringLiteral("a member of %1").arg(m.at(0).toString())
                                         : QStringLiteral("a member of %1, and through it of %2").arg(m.at(0).toString(), m.at(2).toString()));
        mends << QStringLiteral("REVOKE %1 FROM %2").arg(m.at(0).toString(), named);
    }
    if (!through.isEmpty())
        throw ServerError(QStringLiteral("The role %1 is %2: it may act as %6 (SET ROLE), with rights over the whole server %3, "
                                         "every table of the database %4, or the making of roles (and so of itself a member of "
                                         "the database's owner): it is not made a timekeepers' login. Take the membership back "
                                         "first (%5, as postgres), or give the rights to another login role. Nothing was changed.")
                              .arg(role, through.join(QStringLiteral("; ")), host, database, mends.join(QStringLiteral("; ")),
                                   through.size() == 1 ? QStringLiteral("it") : QStringLiteral("each")));
    if (r.at(4).toInt() == 1)
        throw ServerError(QStringLiteral("The role %1 may make and change roles (CREATEROLE), and so make itself a member of the "
                                         "database %2's owner: it is not made a timekeepers' login. ALTER ROLE %3 NOCREATEROLE "
                                         "first, as postgres, or give the rights to another login role. Nothing was changed.")
                              .arg(role, database, named));
    if (r.at(2).toInt() != 1)
        throw ServerError(QStringLiteral("The role %1 does not take the rights of the roles it is a member of (NOINHERIT), so the "
                                         "group %2 would give it none: ALTER ROLE %3 INHERIT first, as postgres. Nothing was "
                                         "changed.")
                              .arg(role, group, named));
    // What a login owns there runs in the other sessions (a function of public the program's
    // statements call, an operator), and its owner may change it at will.
    if (const QString owned = ownedObjects(role); !owned.isEmpty()) {
        throw ServerError(QStringLiteral("The role %1 owns objects in the database %2 on %3, itself or through a role it may act "
                                         "as: %4. A timekeepers' login owns none (what it owns there can run in every other "
                                         "session): drop them, as postgres or their owner, in that database (or take back the "
                                         "membership that gives the role the other's), and run this again. Nothing was changed.")
                              .arg(role, database, host, owned));
    }
    QStringList taken, triggering;
    m_session->begin();
    try {
        if (!ensureLoginGroup(group, true))
            throw ServerError(QStringLiteral("The group role %1, which holds the rights of the database's login roles, does not "
                                             "exist, and %2 may not make roles: run scripts/setup-server.sh again, which makes "
                                             "it. Nothing was changed.")
                                  .arg(group, m_session->user()));
        // before any right is given: the right to make objects taken back, and none of another
        // role's where the program looks (the rights below are given on every table of public)
        taken = takeCreateRights();
        triggering = takeCreateRights(true);
        refuseForeignObjects();
        setLoginNames(group, group);
        m_session->execNative(LoginRoleGrants());
        moveIntoGroup(role, group);
        m_session->commit();
    } catch (...) {
        m_session->rollback();
        throw;
    }
    QString said = QStringLiteral("The role %1 is a login role of the database %2 on %3: a member of the group %4, which holds the "
                                  "rights the program needs.")
                       .arg(role, database, host, group);
    if (!taken.isEmpty())
        said += QStringLiteral(" CREATE on the database and the schema public was taken back from %1.").arg(taken.join(QStringLiteral(", ")));
    if (!triggering.isEmpty())
        said += QStringLiteral(" TRIGGER on the tables of the schema public was taken back from %1.")
                    .arg(triggering.join(QStringLiteral(", ")));
    return said;
}

void PgEngine::holdTextLengths(const std::vector<TextColumn>& columns, bool upgraded)
{
    if (!upgraded) return;
    // A trigger of each table judges the values an insert gives and those an update changes (a
    // row stored longer before keeps its other columns changeable), as the file's triggers do.
    const auto literal = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    QMap<QString, std::vector<const TextColumn*>> byTable;
    QHash<QString, QString> tableName;
    for (const TextColumn& c : columns) {
        byTable[c.table.toLower()].push_back(&c);
        tableName.insert(c.table.toLower(), c.table);
    }
    // The function, which names the column, runs only for a row that holds a value too long: the
    // triggers' conditions, which the server works out as part of the statement, pick those out,
    // so that a row that fits (nearly every row of a run's inserts) costs no call of it.
    QString sql = QString::fromUtf8(kTooLongFunction);
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QString table = tableName.value(it.key());
        if (!hasTable(table)) continue;
        const QString name = QStringLiteral("fits_") + it.key();
        QString body;
        QStringList inserted, updated;
        for (const TextColumn* c : it.value()) {
            const QString tooLong = QStringLiteral("pg_catalog.length(CAST(NEW.%1 AS pg_catalog.text)) > %2").arg(c->column).arg(c->length);
            const QString changed = QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(c->column);
            body += QStringLiteral("IF %1 AND (TG_OP = 'INSERT' OR %2) THEN RAISE EXCEPTION '%', %3; END IF;\n")
                        .arg(tooLong, changed, literal(TooLongText(*c)));
            inserted << tooLong;
            updated << QStringLiteral("(%1 AND %2)").arg(tooLong, changed);
        }
        sql += QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $fits$\nBEGIN\n%2RETURN NEW;\nEND "
                              "$fits$;\nDROP TRIGGER IF EXISTS %1 ON %3;\n"
                              "DROP TRIGGER IF EXISTS %1_ins ON %3;\nCREATE TRIGGER %1_ins BEFORE INSERT ON %3 FOR EACH ROW "
                              "WHEN (%4) EXECUTE FUNCTION %1();\n"
                              "DROP TRIGGER IF EXISTS %1_upd ON %3;\nCREATE TRIGGER %1_upd BEFORE UPDATE ON %3 FOR EACH ROW "
                              "WHEN (%5) EXECUTE FUNCTION %1();\n")
                   .arg(name, body, table, inserted.join(QStringLiteral(" OR ")), updated.join(QStringLiteral(" OR ")));
    }
    m_session->execNative(sql);
}

void PgEngine::guardEmployees(const QStringList& tables, bool upgraded)
{
    if (!upgraded) return;
    // A trigger of each table, which a session without the setting (a set-up, the owner's
    // upgrade) or with it empty never runs.
    QString sql = NotReachedFunction();
    for (const QString& table : tables) {
        if (!hasTable(table)) continue;
        const QString name = QStringLiteral("reach_") + table.toLower();
        const bool own = table.compare(QLatin1String("tbcMaster"), Qt::CaseInsensitive) == 0;
        const auto reached = [&](const QString& row) {
            return own ? QStringLiteral("public.tallora_reaches_record(%1.DepartmentCode, %1.SectionCode, who)").arg(row)
                       : QStringLiteral("public.tallora_reaches(%1.Empnum, who)").arg(row);
        };
        const QString changed = own ? QStringLiteral("(NEW.DepartmentCode IS DISTINCT FROM OLD.DepartmentCode OR "
                                                     "NEW.SectionCode IS DISTINCT FROM OLD.SectionCode)")
                                    : QStringLiteral("NEW.Empnum IS DISTINCT FROM OLD.Empnum");
        // The employee a row of this transaction was last let through for is not judged again
        // for the next rows of his (a save writes one employee's rows in a row): the writers'
        // lock keeps another user's change of his record out of the transaction, and a change
        // of an employee's record in it forgets him.
        const auto remember = [own](const QString& row) {
            return own ? QStringLiteral("PERFORM set_config('tallora.reach_ok', '', true);")
                       : QStringLiteral("PERFORM set_config('tallora.reach_ok', COALESCE(%1.Empnum, ''), true);").arg(row);
        };
        sql += QStringLiteral("CREATE OR REPLACE FUNCTION public.%1() RETURNS trigger LANGUAGE plpgsql %8 AS $reach$\n"
                              "DECLARE who text := current_setting('tallora.reach_user', true);\nBEGIN\n"
                              "IF TG_OP = 'INSERT' THEN\n"
                              "  IF NOT %2 THEN PERFORM public.tallora_not_reached(NEW.Empnum); END IF;\n"
                              "  %6\n"
                              "  RETURN NEW;\n"
                              "END IF;\n"
                              "IF NOT %3 THEN PERFORM public.tallora_not_reached(OLD.Empnum); END IF;\n"
                              "IF TG_OP = 'DELETE' THEN %7\n RETURN OLD; END IF;\n"
                              "IF %4 AND NOT %2 THEN PERFORM public.tallora_not_reached(NEW.Empnum); END IF;\n"
                              "%6\n"
                              "RETURN NEW;\nEND $reach$;\n"
                              "DROP TRIGGER IF EXISTS %1 ON %5;\n")
                   .arg(name, reached(QStringLiteral("NEW")), reached(QStringLiteral("OLD")), changed, table,
                        remember(QStringLiteral("NEW")), remember(QStringLiteral("OLD")), QLatin1String(kPinnedPath));
        const QString held = QStringLiteral("current_setting('tallora.reach_user', true) <> ''");
        const QString known = QStringLiteral("current_setting('tallora.reach_ok', true)");
        const auto distinct = [&](const QString& row) {
            return own ? QStringLiteral("TRUE") : QStringLiteral("CAST(%1.Empnum AS text) IS DISTINCT FROM %2").arg(row, known);
        };
        for (const auto& [op, event, when] :
             {std::tuple{QStringLiteral("ins"), QStringLiteral("INSERT"), distinct(QStringLiteral("NEW"))},
              std::tuple{QStringLiteral("upd"), QStringLiteral("UPDATE"),
                         own ? QStringLiteral("TRUE")
                             : QStringLiteral("(%1 OR %2)").arg(distinct(QStringLiteral("OLD")), distinct(QStringLiteral("NEW")))},
              std::tuple{QStringLiteral("del"), QStringLiteral("DELETE"), distinct(QStringLiteral("OLD"))}})
            sql += QStringLiteral("DROP TRIGGER IF EXISTS %1_%2 ON %3;\n"
                                  "CREATE TRIGGER %1_%2 BEFORE %4 ON %3 FOR EACH ROW WHEN (%5 AND %6) EXECUTE FUNCTION public.%1();\n")
                       .arg(name, op, table, event, held, when);
    }
    m_session->execNative(sql);
}

void PgEngine::holdReach(const QString& user)
{
    ensureSession();
    m_reachUser = user;
    m_session->query(QStringLiteral("SELECT set_config('tallora.reach_user', ?1, false)"),
                     std::vector<PgSession::Value>{{false, user}});
}

namespace {

// Who holds CREATE on the database or on its schema public besides the owner (and the roles that
// act as it), the schema's own owner and the superusers: one row each (the role's name, or
// "public" for every role), with what it is on ("database" or "schema") and who gave it, and the
// two names as a command names them.
const char* const kCreateHolders =
    "SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'public' ELSE pg_get_userbyid(a.grantee) END AS name, o.what, "
    "pg_get_userbyid(a.grantor) AS grantor, CASE WHEN a.grantor = o.own THEN 1 ELSE 0 END AS by_owner, "
    "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END, "
    "quote_ident(pg_get_userbyid(a.grantor)) FROM "
    "(SELECT 'database' AS what, d.datacl AS acl, d.datdba AS owner, d.datdba AS own FROM pg_database d "
    "WHERE d.datname = current_database() "
    "UNION ALL SELECT 'schema', n.nspacl, d.datdba, n.nspowner FROM pg_namespace n, pg_database d "
    "WHERE n.nspname = 'public' AND d.datname = current_database()) o "
    "CROSS JOIN LATERAL aclexplode(o.acl) a WHERE a.privilege_type = 'CREATE' AND a.grantee <> o.own "
    "AND NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = a.grantee AND (r.rolsuper OR pg_has_role(r.oid, o.owner, 'MEMBER'))) "
    "ORDER BY 1, 2, 3";

// Who holds TRIGGER on a table of the program's in the schema public (one the database's owner or
// a superuser owns: a table of another role's is refused by name, kForeignObjects) besides its
// owner (and the roles that act as it) and the superusers: a trigger it hangs there runs its
// function in every session that writes the table. One row a table and holder.
const char* const kTriggerRights =
    "SELECT c.oid, c.relname, c.relowner, a.grantee, a.grantor FROM pg_database d, pg_class c "
    "CROSS JOIN LATERAL aclexplode(c.relacl) a WHERE d.datname = current_database() "
    "AND c.relnamespace = CAST('public' AS regnamespace) AND c.relkind IN ('r', 'p', 'v', 'f') "
    "AND (c.relowner = d.datdba OR EXISTS (SELECT 1 FROM pg_roles s WHERE s.oid = c.relowner AND s.rolsuper)) "
    "AND a.privilege_type = 'TRIGGER' AND a.grantee <> c.relowner "
    "AND NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.oid = a.grantee AND (r.rolsuper OR pg_has_role(r.oid, c.relowner, 'MEMBER')))";

// The holders of kTriggerRights, one row each, as kCreateHolders.
QString TriggerHolders()
{
    return QStringLiteral("SELECT DISTINCT CASE WHEN x.grantee = 0 THEN 'public' ELSE pg_get_userbyid(x.grantee) END AS name, "
                          "'tables' AS what, pg_get_userbyid(x.grantor) AS grantor, CASE WHEN x.grantor = x.relowner THEN 1 ELSE 0 "
                          "END AS by_owner, CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(x.grantee)) END, "
                          "quote_ident(pg_get_userbyid(x.grantor)) FROM (%1) x ORDER BY 1, 2, 3")
        .arg(QLatin1String(kTriggerRights));
}

// The right taken back table by table, on the tables the session's role may change the rights
// of: a REVOKE ... ON ALL TABLES would stop at the first table of another role's.
QString TriggerRevokes()
{
    return QStringLiteral("DO $$ DECLARE h record; BEGIN FOR h IN SELECT DISTINCT x.relname, CASE WHEN x.grantee = 0 THEN "
                          "'PUBLIC' ELSE quote_ident(pg_get_userbyid(x.grantee)) END AS who FROM (%1) x "
                          "WHERE pg_has_role(current_user, x.relowner, 'MEMBER') ORDER BY 1, 2 LOOP "
                          "EXECUTE format('REVOKE TRIGGER ON public.%I FROM %s CASCADE', h.relname, h.who); END LOOP; END $$")
        .arg(QLatin1String(kTriggerRights));
}

} // namespace

QStringList PgEngine::takeCreateRights(bool triggers)
{
    // With CREATE on the schema a role places a function or an operator there (public.rtrim(citext))
    // that the owner's and the timekeepers' statements then call in place of the server's, and
    // with CREATE on the database a schema of its own, searched first by a role of its name. What
    // a holder passed on goes with it (CASCADE).
    struct Holder {
        QString name, what, grantor, quotedName, quotedGrantor;
        bool byOwner;
    };
    const QString holding = triggers ? TriggerHolders() : QString::fromLatin1(kCreateHolders);
    const auto holders = [&] {
        std::vector<Holder> found;
        for (const QVariantList& r : m_session->query(holding, {}).rows)
            found.push_back({r.at(0).toString() == QLatin1String("public") ? QStringLiteral("PUBLIC") : r.at(0).toString(),
                             r.at(1).toString(), r.at(2).toString(), r.at(4).toString(), r.at(5).toString(), r.at(3).toInt() == 1});
        return found;
    };
    const std::vector<Holder> before = holders();
    if (before.empty()) return {};
    if (triggers)
        m_session->execNative(TriggerRevokes());
    else
        m_session->execNative(QStringLiteral("DO $$ DECLARE h record; BEGIN FOR h IN %1 LOOP "
                                             "IF h.what = 'schema' THEN EXECUTE format('REVOKE CREATE ON SCHEMA public FROM %I CASCADE', h.name); "
                                             "ELSE EXECUTE format('REVOKE CREATE ON DATABASE %I FROM %I CASCADE', current_database(), h.name); "
                                             "END IF; END LOOP; END $$")
                                  .arg(holding));
    const std::vector<Holder> left = holders();
    if (!left.empty()) {
        QStringList held, mends;
        for (const Holder& h : left) {
            const QString on = h.what == QLatin1String("schema")   ? QStringLiteral("CREATE on the schema public")
                               : h.what == QLatin1String("tables") ? QStringLiteral("TRIGGER on tables of the schema public")
                                                                   : QStringLiteral("CREATE on the database %1").arg(m_session->database());
            held << QStringLiteral("%1 (%2, given by %3)").arg(h.name, on, h.grantor);
            const QString right = h.what == QLatin1String("schema")   ? QStringLiteral("CREATE ON SCHEMA public")
                                  : h.what == QLatin1String("tables") ? QStringLiteral("TRIGGER ON ALL TABLES IN SCHEMA public")
                                                                      : QStringLiteral("CREATE ON DATABASE %1").arg(m_session->database());
            mends << QStringLiteral("REVOKE %1 FROM %2%3 CASCADE")
                         .arg(right, h.quotedName, h.byOwner ? QString() : QStringLiteral(" GRANTED BY %1").arg(h.quotedGrantor));
        }
        throw ServerError(QStringLiteral("The owner of the database %1 on %2 cannot take back the right to make objects or "
                                         "triggers in it from %3: a function, an operator or a trigger made there would run in the "
                                         "owner's and the timekeepers' sessions. Take it back as postgres, in that database (%4), and run this again. Nothing "
                                         "was changed.")
                              .arg(m_session->database(), m_session->host(), held.join(QStringLiteral(", ")),
                                   mends.join(QStringLiteral("; "))));
    }
    QStringList taken;
    for (const Holder& h : before)
        if (!taken.contains(h.name)) taken << h.name;
    taken.sort();
    if (const auto at = taken.indexOf(QStringLiteral("PUBLIC")); at > 0) taken.move(at, 0);
    return taken;
}

QString PgEngine::foreignObjects() const
{
    QStringList named, mends;
    for (const QVariantList& r : m_session->query(QString::fromLatin1(kForeignObjects), {}).rows) {
        named << QStringLiteral("%1 (of %2)").arg(r.at(0).toString(), r.at(1).toString());
        mends << r.at(2).toString();
    }
    if (named.isEmpty()) return {};
    return QStringLiteral("The database %1 on %2 holds objects that neither its owner nor an extension made, where the "
                          "program's statements look for the server's own: %3. The program's statements, triggers and "
                          "views would call them, in the owner's and the timekeepers' sessions, so it works with the "
                          "database only without them: drop them, as postgres or their owner, in that database (%4), and "
                          "run this again. Nothing was changed.")
        .arg(m_session->database(), m_session->host(), named.join(QStringLiteral(", ")), mends.join(QStringLiteral("; ")));
}

void PgEngine::refuseForeignObjects() const
{
    if (const QString refusal = foreignObjects(); !refusal.isEmpty()) throw ServerError(refusal);
}

QStringList PgEngine::secureForUpgrade()
{
    ensureCompatibility();   // (another program's database is left as it is)
    const bool own = !inTransaction();
    if (own) begin();
    QStringList taken, triggering;
    try {
        taken = takeCreateRights();
        triggering = takeCreateRights(true);
        refuseForeignObjects();
        if (own) commit();
    } catch (...) {
        if (own) {
            try {
                rollback();
            } catch (const ServerError&) {
            }
        }
        throw;
    }
    QStringList said;
    if (!taken.isEmpty())
        said << QStringLiteral("CREATE on the database and the schema public taken back from %1").arg(taken.join(QStringLiteral(", ")));
    if (!triggering.isEmpty())
        said << QStringLiteral("TRIGGER on the tables of the schema public taken back from %1").arg(triggering.join(QStringLiteral(", ")));
    return said;
}

QString PgEngine::ownedObjects(const QString& role)
{
    // (the extensions' members are their own: the extension's owner made them)
    const ResultSet rs = m_session->query(
        QStringLiteral(
            "SELECT string_agg(x, ', ' ORDER BY x) FROM (SELECT g.oid, CASE WHEN g.rolname = ?1 THEN '' "
            "ELSE ' of ' || quote_ident(g.rolname) END AS whose FROM pg_roles r, pg_roles g "
            "WHERE r.rolname = ?1 AND pg_has_role(r.oid, g.oid, 'MEMBER') AND NOT g.rolsuper) r, LATERAL ("
            "SELECT 'schema ' || quote_ident(n.nspname) || r.whose AS x FROM pg_namespace n WHERE n.nspowner = r.oid "
            "UNION ALL SELECT 'function ' || CAST(CAST(p.oid AS regprocedure) AS text) || r.whose FROM pg_proc p "
            "WHERE p.pronamespace = CAST('public' AS regnamespace) AND p.proowner = r.oid "
            "UNION ALL SELECT 'operator ' || CAST(CAST(o.oid AS regoperator) AS text) || r.whose FROM pg_operator o "
            "WHERE o.oprnamespace = CAST('public' AS regnamespace) AND o.oprowner = r.oid "
            "UNION ALL SELECT 'relation ' || CAST(CAST(c.oid AS regclass) AS text) || r.whose FROM pg_class c "
            "WHERE c.relnamespace = CAST('public' AS regnamespace) AND c.relowner = r.oid AND c.relkind NOT IN ('i', 'I', 't') "
            "UNION ALL SELECT 'type ' || format_type(t.oid, NULL) || r.whose FROM pg_type t "
            "WHERE t.typnamespace = CAST('public' AS regnamespace) AND t.typowner = r.oid AND t.typrelid = 0 "
            "AND NOT EXISTS (SELECT 1 FROM pg_type e WHERE e.typarray = t.oid)) o(x)"),
        std::vector<PgSession::Value>{{false, role}});
    return rs.rows.empty() || rs.rows.front().value(0).isNull() ? QString() : rs.rows.front().value(0).toString();
}

QStringList PgEngine::renewLoginRights()
{
    // Only the group's rights are renewed: a role given other rights on the database (a
    // reporting login of the suite) is never touched. A role that holds exactly what an earlier
    // set-up gave each login role by itself (reading and writing every table of the owner's, and
    // emptying them: those set-ups' TRUNCATE; using, reading and setting the sequences; running the
    // functions) and nothing wider (no REFERENCES, TRIGGER or MAINTAIN, no right to pass a right
    // on) is moved into the group: a role that logs in, may connect to the database and make
    // temporary tables there, use the schema and every sequence, and is a member of no role.
    // CREATE on the schema or the database, which nobody but the owner keeps, was taken back
    // before the upgrade began (secureForUpgrade).
    QStringList said;
    const QString group = LoginGroupName(m_session->database());
    const QString oneByOne = QStringLiteral(
        "SELECT r.rolname FROM pg_roles r, pg_database d WHERE d.datname = current_database() "
        "AND NOT r.rolsuper AND r.rolinherit AND r.rolcanlogin AND r.rolname <> ?1 AND r.rolname !~ '^pg_' "
        "AND NOT pg_has_role(r.oid, d.datdba, 'MEMBER') "
        "AND NOT EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid) "
        "AND has_database_privilege(r.oid, d.oid, 'CONNECT') AND has_database_privilege(r.oid, d.oid, 'TEMPORARY') "
        "AND (SELECT count(*) FROM pg_database x CROSS JOIN LATERAL aclexplode(x.datacl) a WHERE x.oid = d.oid "
        "AND a.grantee = r.oid AND a.privilege_type IN ('CONNECT', 'TEMPORARY')) = 2 "
        "AND EXISTS (SELECT 1 FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) a WHERE n.nspname = 'public' "
        "AND a.grantee = r.oid AND a.privilege_type = 'USAGE') "
        "AND NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = CAST('public' AS regnamespace) AND c.relkind = 'S' "
        "AND c.relowner = d.datdba AND NOT EXISTS (SELECT 1 FROM aclexplode(c.relacl) a WHERE a.grantee = r.oid "
        "AND a.privilege_type = 'USAGE')) "
        "AND EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = CAST('public' AS regnamespace) AND c.relkind IN ('r', 'p') "
        "AND c.relowner = d.datdba) "
        "AND NOT EXISTS (SELECT 1 FROM pg_class c CROSS JOIN (VALUES ('SELECT'), ('INSERT'), ('UPDATE'), ('DELETE')) AS p(name) "
        "WHERE c.relnamespace = CAST('public' AS regnamespace) AND c.relkind IN ('r', 'p') AND c.relowner = d.datdba "
        "AND NOT EXISTS (SELECT 1 FROM aclexplode(c.relacl) a WHERE a.grantee = r.oid AND a.privilege_type = p.name)) "
        "AND NOT EXISTS (SELECT 1 FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a WHERE a.grantee = r.oid "
        "AND (a.is_grantable OR a.privilege_type NOT IN (CASE WHEN c.relkind = 'S' THEN 'USAGE' ELSE 'TRUNCATE' END, "
        "'SELECT', 'INSERT', 'UPDATE', 'DELETE') OR (c.relkind = 'S' AND a.privilege_type IN ('INSERT', 'DELETE')))) "
        "AND NOT EXISTS (SELECT 1 FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) a WHERE a.grantee = r.oid "
        "AND (a.is_grantable OR a.privilege_type <> 'USAGE')) "
        "AND NOT EXISTS (SELECT 1 FROM pg_database x CROSS JOIN LATERAL aclexplode(x.datacl) a WHERE x.oid = d.oid "
        "AND a.grantee = r.oid AND (a.is_grantable OR a.privilege_type NOT IN ('CONNECT', 'TEMPORARY'))) "
        "AND NOT EXISTS (SELECT 1 FROM pg_proc p CROSS JOIN LATERAL aclexplode(p.proacl) a WHERE a.grantee = r.oid "
        "AND a.is_grantable) "
        "ORDER BY 1");
    QStringList moving;
    for (const QVariantList& r : m_session->query(oneByOne, std::vector<PgSession::Value>{{false, group}}).rows)
        moving << r.at(0).toString();
    if (!ensureLoginGroup(group, !moving.isEmpty())) {
        if (!moving.isEmpty())
            said << QStringLiteral("nothing of the login roles %1, which hold their rights one by one: the group role %2 that "
                                   "is to hold them does not exist and %3 may not make it (scripts/setup-server.sh makes it)")
                        .arg(moving.join(QStringLiteral(", ")), group, m_session->user());
        return said;
    }
    setLoginNames(group, group);
    m_session->execNative(LoginRoleGrants());
    said << QStringLiteral("the rights of the login roles' group %1").arg(group);
    for (const QString& role : moving) moveIntoGroup(role, group);
    if (!moving.isEmpty())
        said << QStringLiteral("the login roles %1 moved into the group %2 (their own rights taken back)")
                    .arg(moving.join(QStringLiteral(", ")), group);
    return said;
}

QString PgEngine::upgradeRefusal() const
{
    // (what another role made where the program looks keeps an up-to-date database from being used)
    if (const QString foreign = foreignObjects(); !foreign.isEmpty()) return foreign;
    return QStringLiteral("The database %1 on %2 was made by an older version of Tallora and must be brought up to date "
                          "first, which the user %3 may not do. Ask whoever looks after the server to run "
                          "scripts/setup-server.sh again there, or to start this version of Tallora once with the "
                          "database owner's user name. Nothing was changed.")
        .arg(m_session->database(), m_session->host(), m_session->user());
}

QString PgEngine::prepareSchemaScript(const QString& script) const
{
    ensureCompatibility();
    return script;   // exec() takes the scripts' own dialect
}

void PgEngine::addTextFunction(const QString& name, std::function<QString()> function)
{
    m_functions.insert(name.toLower(), std::move(function));
    m_rewritten.clear();
}

Engine::ReadOnlyStatement PgEngine::checkReadOnly(const QString& sql)
{
    const QString refused = OnlyReadsText();
    if (!OnlyReads(sql)) throw ServerError(refused);
    std::vector<PgSession::Value> values;
    int columns = 0;
    try {
        columns = m_session->describe(withFunctions(sql, values));
    } catch (const ServerError& e) {
        throw ServerError(QStringLiteral("The report's query is not valid: %1").arg(e.text()));
    }
    if (columns == 0) throw ServerError(refused);
    m_checkedReadOnly = sql;
    return {ParameterNames(sql)};
}

ResultSet PgEngine::queryReadOnly(const QString& sql, const QVariantList& params)
{
    refuseWhileWaiting();
    ensureSession();
    std::vector<PgSession::Value> values = Values(params);
    const QString text = withFunctions(sql, values);
    const bool own = !inTransaction();
    if (own) m_session->beginReading();
    ResultSet rs;
    try {
        rs = m_session->queryReadOnly(text, values, OnlyReadsText());
    } catch (...) {
        if (own) rollback();
        throw;
    }
    if (own) rollback();   // (it read only)
    Spell(rs.columns, sql);
    return rs;
}

// A transaction takes the writers' lock as it begins, as the embedded file's BEGIN IMMEDIATE
// does: what a save reads before it writes stays true until it commits.
void PgEngine::begin()
{
    refuseWhileWaiting();
    ensureSession();
    beginWriting();
    m_callerTransaction = true;
}

QString PgEngine::LockedText() { return LockWaitRanOutText(); }

void PgEngine::commit()
{
    refuseWhileWaiting();
    m_outermostSavepoint.clear();
    m_callerTransaction = false;
    transactionEnded();
    m_session->commit();
}

void PgEngine::rollback()
{
    m_outermostSavepoint.clear();
    m_callerTransaction = false;
    transactionEnded();
    m_session->rollback();
}

bool PgEngine::tryLockRun(const QString& name, bool exclusive)
{
    if (m_runLocksHeld.contains(name)) return true;
    const ResultSet rs = m_session->query(QStringLiteral("SELECT CASE WHEN %1(%2, hashtext(?1)) THEN 1 ELSE 0 END")
                                              .arg(exclusive ? QLatin1String("pg_try_advisory_lock")
                                                             : QLatin1String("pg_try_advisory_lock_shared"))
                                              .arg(kRunLocks),
                                          std::vector<PgSession::Value>{{false, name}});
    const bool taken = !rs.rows.empty() && rs.rows.front().value(0).toInt() == 1;
    if (taken) m_runLocksHeld.insert(name, exclusive);
    return taken;
}

void PgEngine::unlockRun(const QString& name)
{
    const auto held = m_runLocksHeld.constFind(name);
    if (held == m_runLocksHeld.constEnd()) return;
    const bool exclusive = *held;
    m_runLocksHeld.erase(held);
    m_session->query(QStringLiteral("SELECT %1(%2, hashtext(?1))")
                         .arg(exclusive ? QLatin1String("pg_advisory_unlock") : QLatin1String("pg_advisory_unlock_shared"))
                         .arg(kRunLocks),
                     std::vector<PgSession::Value>{{false, name}});
}

bool PgEngine::runLockHeldElsewhere(const QString& name)
{
    const ResultSet rs = m_session->query(
        QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                       "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                       "AND classid = %1 AND objid = CAST(CAST(CAST(hashtext(?1) AS BIGINT) & 4294967295 AS TEXT) AS OID) AND objsubid = 2 "
                       "AND pid <> pg_backend_pid()")
            .arg(kRunLocks),
        std::vector<PgSession::Value>{{false, name}});
    return !rs.rows.empty() && rs.rows.front().value(0).toLongLong() > 0;
}

bool PgEngine::inTransaction() const
{
    // A transaction of the caller's that a lost connection took stays open until it is rolled
    // back; one the session ended itself (a stopped statement rolls it back) is over.
    if (m_session->lost()) return m_callerTransaction;
    if (!m_session->inTransaction()) m_callerTransaction = false;
    return m_callerTransaction || m_session->inTransaction();
}

std::unique_ptr<Engine> OpenPostgresEngine(const Address& where, const QString& password, PgEngine::PasswordAsker askPassword)
{
    return std::make_unique<PgEngine>(where, password, std::move(askPassword));
}

} // namespace tallora::server::pg

#endif // TALLORA_HAVE_LIBPQ
