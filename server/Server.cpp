#include "server/Server.h"
#include "server/EmployeeReach.h"
#include "server/SchemaScripts.h"
#include "server/SqliteEngine.h"
#include "server/tsql/DateTimeText.h"
#include "server/tsql/Translator.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace tallora::server {

namespace {

bool IsStatementKeyword(QStringView word)
{
    for (const char* keyword : {"SELECT", "INSERT", "UPDATE", "DELETE", "TRUNCATE", "WITH"})
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ChangesRows(QStringView word)
{
    for (const char* keyword : {"INSERT", "UPDATE", "DELETE"})
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }

QStringView FirstWord(const QString& sql)
{
    // blanks, then a letter or '_' followed by letters, digits, '_' and '$'
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n && (sql[i] == u' ' || (sql[i] >= u'\t' && sql[i] <= u'\r'))) ++i;
    if (i < n && sql[i].unicode() > 127) {
        // a blank outside ASCII: the full pattern decides
        static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_$]*))"));
        const auto m = re.match(sql);
        return m.hasMatch() ? QStringView(sql).mid(m.capturedStart(1), m.capturedLength(1)) : QStringView();
    }
    const qsizetype start = i;
    if (i < n && IsAsciiLetter(sql[i].unicode())) {
        ++i;
        while (i < n && (IsAsciiLetter(sql[i].unicode()) || (sql[i] >= u'0' && sql[i] <= u'9') || sql[i] == u'$')) ++i;
    }
    return QStringView(sql).mid(start, i - start);
}

// The bookkeeping of applied schema scripts: one row per script, with the SHA-256 of its text
// as it was applied. Rows adopted from databases made before checksums were kept have no
// applied date.
const QString kScriptTable = QStringLiteral("tbsSchemaScript");
const QString kCreateScriptTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tbsSchemaScript ("
    " Name VARCHAR(100) NOT NULL PRIMARY KEY,"
    " Checksum VARCHAR(64),"
    " AppliedDate DATETIME)");
const QString kRecordScript = QStringLiteral(
    "INSERT INTO tbsSchemaScript (Name, Checksum, AppliedDate) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (Name) DO UPDATE SET Checksum = excluded.Checksum");

int ScriptVersion(const SchemaScript& script)
{
    return QString::fromLatin1(script.name).section(QLatin1Char('_'), 0, 0).toInt();
}

QString ScriptChecksum(const SchemaScript& script)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(script.sql), QCryptographicHash::Sha256).toHex());
}

// A procedure's name as the registry keeps it: upper case (ASCII names without the general
// case mapping).
QString ProcedureKey(const QString& name)
{
    QString key = name;
    char16_t* p = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (p[i] > 127) return name.toUpper();
        if (p[i] >= u'a' && p[i] <= u'z') p[i] = char16_t(p[i] - 32);
    }
    return key;
}

} // namespace

template <typename Run>
auto Server::runCommand(Run run)
{
    ++m_commandDepth;
    try {
        auto result = run();
        --m_commandDepth;
        return result;
    } catch (...) {
        --m_commandDepth;
        // a failure may have undone the reach's own change with the rest (a rollback)
        if (!m_reachUser.isEmpty()) m_reach = Reach::Unknown;
        throw;
    }
}

Server::Server(const QString& path) : Server(OpenSqliteEngine(path)) {}

Server::Server(const QString& path, const std::vector<SchemaScript>& scripts) : Server(OpenSqliteEngine(path), scripts) {}

Server::Server(std::unique_ptr<Engine> engine, const std::vector<SchemaScript>& scripts) : m_engine(std::move(engine))
{
    migrate(scripts);
    RegisterAllProcedures(*this);
}

QString Server::databaseName() const
{
    if (m_engine->path() == QLatin1String(":memory:")) return QStringLiteral("Tallora");
    return QFileInfo(m_engine->path()).completeBaseName();
}

int Server::schemaVersion() { return m_engine->schemaVersion(); }

void Server::migrate(const std::vector<SchemaScript>& scripts)
{
    QHash<QString, QString> checksums;   // script name -> checksum of its text today
    for (const SchemaScript& script : scripts)
        checksums.insert(QString::fromLatin1(script.name), ScriptChecksum(script));

    // What the database has and what it lacks. Every check comes before the first write: a
    // refused database is left as it was.
    struct State {
        int current = 0;
        bool hasTable = false;
        QStringList adopt;     // scripts applied before checksums were kept
        QStringList pending;   // scripts not applied yet
        bool functions = true;
        bool upToDate() const { return hasTable && adopt.isEmpty() && pending.isEmpty() && functions; }
    };
    const auto read = [&] {
        State state;
        state.current = schemaVersion();
        // What the database has recorded: script name -> checksum (null when not recorded yet).
        QHash<QString, QVariant> recorded;
        state.hasTable = m_engine->tableNames().contains(kScriptTable, Qt::CaseInsensitive);
        if (state.hasTable) {
            const ResultSet rows = m_engine->query(QStringLiteral("SELECT Name, Checksum FROM tbsSchemaScript"));
            for (const QVariantList& row : rows.rows) recorded.insert(row.at(0).toString(), row.at(1));
        }
        for (auto it = recorded.cbegin(); it != recorded.cend(); ++it) {
            const auto known = checksums.constFind(it.key());
            if (known == checksums.cend())
                throw ServerError(QStringLiteral(
                    "The schema script %1 applied to this database is not among the schema scripts of "
                    "this program; the database belongs to another version of it and was not opened.")
                                      .arg(it.key()));
            if (!it.value().isNull() && it.value().toString() != known.value())
                throw ServerError(QStringLiteral(
                    "The schema script %1 applied to this database has been changed since; a change to a "
                    "table needs a new numbered script. The database was not opened.")
                                      .arg(it.key()));
        }
        for (const SchemaScript& script : scripts) {
            const QString name = QString::fromLatin1(script.name);
            if (ScriptVersion(script) > state.current) state.pending << name;
            else if (recorded.value(name).isNull()) state.adopt << name;
        }
        state.functions = m_engine->functionsCurrent();
        return state;
    };

    // A database up to date is only read: the usual start of every program on it.
    if (read().upToDate()) {
        m_engine->holdTextLengths(TextColumnsOf(scripts), false);
        m_engine->guardEmployees(EmployeeTablesOf(scripts), false);
        return;
    }
    // Brought up to date once, by a login that may, under the writers' lock and in one
    // transaction: of two programs starting at once, the second finds it done.
    if (!m_engine->mayUpgrade()) throw ServerError(m_engine->upgradeRefusal());
    // (committed before the upgrade's transaction: no role may place an object while it runs)
    const QStringList secured = m_engine->secureForUpgrade();
    m_engine->begin();
    QString failing;
    try {
        QStringList done = secured;
        done << m_engine->secureForUpgrade();   // (what came since, in this transaction)
        const State state = read();
        if (!state.functions) {
            m_engine->upgradeFunctions();
            done << QStringLiteral("the server's functions");
        }
        if (!state.hasTable) m_engine->exec(kCreateScriptTable);
        for (const QString& name : state.adopt) m_engine->execute(kRecordScript, {name, checksums.value(name), QVariant()});
        for (const SchemaScript& script : scripts) {
            const QString name = QString::fromLatin1(script.name);
            if (!state.pending.contains(name)) continue;
            failing = name;
            // the checksum is of the script as written; the engine runs its own form of it
            m_engine->exec(m_engine->prepareSchemaScript(QString::fromUtf8(script.sql)));
            m_engine->execute(kRecordScript, {name, checksums.value(name), StoredNow()});
            m_engine->setSchemaVersion(ScriptVersion(script));
            done << QStringLiteral("the schema script ") + name;
            failing.clear();
        }
        m_engine->holdTextLengths(TextColumnsOf(scripts), true);
        m_engine->guardEmployees(EmployeeTablesOf(scripts), true);
        done << m_engine->renewLoginRights();
        m_engine->commit();
        m_upgraded = done;
    } catch (const ServerError& e) {
        try {
            m_engine->rollback();
        } catch (const ServerError&) {
        }
        if (failing.isEmpty()) throw;
        throw ServerError(QStringLiteral("Schema script %1 failed: %2").arg(failing, e.text()));
    }
}

void Server::registerProcedure(const QString& name, Procedure proc, Writes writes, FirstQueryOf first)
{
    m_procedures.insert(ProcedureKey(name),
                        Registered{std::move(proc), writes, std::move(first), {}, OrganisationWideProcedure(name)});
}

void Server::prefetch(const QString& sql, bool ahead)
{
    ++m_requests;
    if (!m_engine->prefetches()) return;
    std::optional<FirstQuery> query;
    try {
        const auto call = ParseCall(sql);
        if (!call) return;
        const auto it = m_procedures.constFind(ProcedureKey(call->name));
        if (it == m_procedures.constEnd() || !it->first) return;
        query = it->first(*this, call->args);
    } catch (const ServerError&) {
        return;   // (a value the procedure refuses: the call says so when it runs)
    }
    if (!query) return;
    m_engine->prefetch(query->sql, query->params, ahead);
}

void Server::registerProcedureOfMany(const QString& name, ProcedureOfMany many)
{
    const auto it = m_procedures.find(ProcedureKey(name));
    if (it != m_procedures.end()) it->many = std::move(many);
}

void Server::runBatch(const QStringList& texts)
{
    const qsizetype n = texts.size();
    for (qsizetype i = 0; i < n;) {
        const QStringView word = FirstWord(texts[i]);
        std::optional<ParsedCall> call;
        if (!word.isEmpty() && !IsStatementKeyword(word)) call = ParseCall(texts[i]);
        const auto it = call ? m_procedures.constFind(ProcedureKey(call->name)) : m_procedures.constEnd();
        if (it == m_procedures.constEnd() || !it->many) {
            runPacked(texts[i++]);
            continue;
        }
        // the calls of this procedure that follow, read as they come
        const QString key = ProcedureKey(call->name);
        std::vector<ProcArgs> calls;
        calls.push_back(std::move(call->args));
        for (++i; i < n; ++i) {
            const QStringView next = FirstWord(texts[i]);
            if (next.isEmpty() || IsStatementKeyword(next) || ProcedureKey(next.toString()) != key) break;
            std::optional<ParsedCall> more;
            try {
                more = ParseCall(texts[i]);
            } catch (const ServerError&) {
                break;   // its failure comes when it is run, after the calls before it
            }
            if (!more) break;
            calls.push_back(std::move(more->args));
        }
        m_requests += quint64(calls.size());   // one request a call, as run() counts them
        if (!m_checksAsideFor.isEmpty() && m_checksAsideFor != key) restoreRowChecks();
        const ProcedureOfMany many = it->many;   // (a copy: the procedure may register others)
        reachFor(!it->organisationWide);
        runCommand([&] {
            many(*this, calls);
            return 0;
        });
    }
}

bool Server::hasProcedure(const QString& name) const { return m_procedures.contains(ProcedureKey(name)); }

std::optional<ResultSet> Server::run(const QString& sql)
{
    std::optional<ResultSet> result = runPacked(sql);
    if (result) result->unpack();
    return result;
}

std::optional<ResultSet> Server::runPacked(const QString& sql)
{
    ++m_requests;
    // (SQLite's reader ends a text at a NUL, which would leave a quoted value open and be told
    // as a raw syntax error; no column stores one)
    if (sql.contains(QChar(u'\0')))
        throw ServerError(QStringLiteral("A text holds the character NUL (code 0), which the database does not store; "
                                         "nothing was saved. Type the text again without it."));
    const QStringView word = FirstWord(sql);
    if (word.isEmpty()) throw ServerError(QStringLiteral("Incorrect syntax near '%1'.").arg(sql.trimmed().left(20)));
    if (IsStatementKeyword(word)) {
        restoreRowChecks();
        if (ChangesRows(word)) reachFor(!OrganisationWideStatement(sql));
        return runCommand([&] { return runStatement(sql, word); });
    }
    const auto call = ParseCall(sql);
    if (!call) throw ServerError(QStringLiteral("Incorrect syntax near '%1'.").arg(word.toString()));
    // (the name read once a call: an upload sends one call a punch)
    const QString key = ProcedureKey(call->name);
    if (!m_checksAsideFor.isEmpty() && key != m_checksAsideFor) restoreRowChecks();
    const auto it = m_procedures.constFind(key);
    const Registered* registered = it == m_procedures.constEnd() ? nullptr : &it.value();
    reachFor(registered ? !registered->organisationWide : !OrganisationWideProcedure(key));
    return runCommand([&] { return runCall(*call, it == m_procedures.constEnd() ? key : it.key(), registered); });
}

void Server::holdReachOf(const QString& userId)
{
    const QString user = userId.trimmed();
    // the user's level: that of his first active access row, as the start-up reads it
    const QVariant level = m_engine->scalar(
        QStringLiteral("SELECT UserLevel FROM tbUserSettings WHERE UserID = ?1 AND COALESCE(Status, '1') = '1' ORDER BY UserSettingId"),
        {user});
    if (!m_reachUser.isEmpty()) m_engine->holdReach(QString());
    m_reachUser = LevelReachesEveryone(level.toString()) ? QString() : user;
    m_reach = Reach::Lifted;
    reachFor(true);
}

void Server::reachFor(bool held)
{
    // (a command a procedure runs is that procedure's road)
    if (m_reachUser.isEmpty() || m_commandDepth > 0) return;
    const Reach wanted = held ? Reach::Held : Reach::Lifted;
    if (m_reach == wanted) return;
    // A road of the whole organisation is let through for a user who reaches someone: no access
    // row is nobody, not everybody. (His rows are read as the road starts: another user may have
    // taken them since his login.)
    if (!held && !m_engine
                      ->scalar(QStringLiteral("SELECT 1 FROM tbUserSettings ru WHERE ru.UserID = ?1 AND %1")
                                   .arg(ActiveAccessRow(QStringLiteral("ru"))),
                               {m_reachUser})
                      .isValid())
        throw ServerError(NoAccessRowText());
    m_engine->holdReach(held ? m_reachUser : QString());
    m_reach = wanted;
}

std::optional<ResultSet> Server::runStatement(const QString& sql, QStringView word)
{
    QString translated;
    QVariantList values;
    try {
        // A statement that changes rows runs with its literals bound, when they are all values:
        // statements of one shape share their translation and prepared statement. (The names of
        // a query's columns may come from its literals: a query keeps them in its text.)
        std::optional<tsql::StatementCache::Parameterised> parameterised;
        if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 &&
            word.compare(QLatin1String("WITH"), Qt::CaseInsensitive) != 0)
            parameterised = m_statements.Parameterise(sql);
        if (parameterised) {
            translated = parameterised->sql;
            for (const QString& v : std::as_const(parameterised->values)) values << v;
        } else {
            translated = tsql::Translate(sql);
        }
    } catch (const tsql::TranslateError& e) {
        throw ServerError(QString::fromStdString(e.what()));
    }
    // A statement that changes rows gives none back and no caller reads its count: a server may
    // run it inside a transaction without waiting for it, its failure then coming with the next
    // statement that waits, at the latest the end of the transaction.
    if (ChangesRows(word)) {
        m_engine->executeLater(translated, values);
        return std::nullopt;
    }
    ResultSet rs = m_engine->query(translated, values);
    if (rs.columns.isEmpty()) return std::nullopt;
    return rs;
}

std::optional<ResultSet> Server::runCall(const ParsedCall& call, const QString& key, const Registered* found)
{
    if (!found) throw ServerError(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));
    const Registered& registered = *found;
    // (the procedure called from outside; one it calls in turn runs on its behalf)
    struct Calling {
        QString& calling;
        bool outermost;
        ~Calling()
        {
            if (outermost) calling.clear();
        }
    } calling{m_calling, m_calling.isEmpty()};
    if (calling.outermost) m_calling = key;
    // Each call lands whole or not at all, inside or outside the caller's transaction.
    if (registered.writes == Writes::AtMostOneStatement) return registered.proc(*this, call.args);
    const int depth = m_savepoint;
    if (m_savepointTexts.size() <= depth * 3) {
        const QString sp = QStringLiteral("proc%1").arg(depth + 1);
        m_savepointTexts << QStringLiteral("SAVEPOINT ") + sp << QStringLiteral("RELEASE ") + sp
                         << QStringLiteral("ROLLBACK TO ") + sp;
    }
    // copies: a procedure that calls another adds texts to the list
    const QString release = m_savepointTexts[depth * 3 + 1];
    const QString rollback = m_savepointTexts[depth * 3 + 2];
    m_engine->execute(m_savepointTexts[depth * 3]);
    ++m_savepoint;
    try {
        auto result = registered.proc(*this, call.args);
        m_engine->execute(release);
        --m_savepoint;
        return result;
    } catch (...) {
        --m_savepoint;
        // SQLite may have rolled back the whole transaction (a full disk, a trigger's
        // RAISE(ROLLBACK)), taking the savepoint with it: then there is nothing left to undo, and
        // the user sees the cause, not the missing savepoint.
        if (m_engine->inTransaction()) {
            try {
                m_engine->exec(rollback);
                m_engine->execute(release);
            } catch (const ServerError&) {
            }
        }
        throw;
    }
}

// A transaction begun inside an open one nests: it is a savepoint of the outer transaction, its
// commit releases the savepoint and its rollback undoes only its own commands. Only the
// outermost commit makes the work durable.
void Server::beginTransaction()
{
    ++m_requests;
    if (!m_engine->inTransaction()) {
        m_transactionDepth = 0;   // the engine ended it on an error
        dropFrom(0);
    }
    restoreRowChecks();
    if (m_transactionDepth == 0) {
        if (m_engine->inTransaction()) throw ServerError(QStringLiteral("A transaction is already open."));
        m_engine->begin();
    } else {
        m_engine->execute(QStringLiteral("SAVEPOINT tran%1").arg(m_transactionDepth));
    }
    ++m_transactionDepth;
}

void Server::commitTransaction()
{
    ++m_requests;
    if (!m_engine->inTransaction() || m_transactionDepth == 0) {
        m_transactionDepth = 0;
        dropFrom(0);
        throw ServerError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    }
    beforeCommit();
    try {
        if (m_transactionDepth == 1)
            m_engine->commit();
        else
            m_engine->execute(QStringLiteral("RELEASE tran%1").arg(m_transactionDepth - 1));
    } catch (...) {
        if (!m_reachUser.isEmpty()) m_reach = Reach::Unknown;
        throw;
    }
    --m_transactionDepth;
}

void Server::commitTransactionLater()
{
    ++m_requests;
    if (!m_engine->inTransaction() || m_transactionDepth <= 1) {
        commitTransaction();
        return;
    }
    beforeCommit();
    m_engine->releaseLater(QStringLiteral("tran%1").arg(m_transactionDepth - 1));
    --m_transactionDepth;
}

void Server::confirmCommits()
{
    ++m_requests;
    m_engine->confirm();
}

void Server::rollbackTransaction()
{
    ++m_requests;
    if (!m_engine->inTransaction() || m_transactionDepth == 0) {
        m_transactionDepth = 0;
        dropFrom(0);
        throw ServerError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    }
    if (!m_reachUser.isEmpty()) m_reach = Reach::Unknown;   // (undone with the rest)
    if (m_transactionDepth == 1) {
        m_engine->rollback();
    } else {
        const QString sp = QStringLiteral("tran%1").arg(m_transactionDepth - 1);
        m_engine->exec(QStringLiteral("ROLLBACK TO ") + sp);
        m_engine->execute(QStringLiteral("RELEASE ") + sp);
    }
    dropFrom(m_transactionDepth);
    --m_transactionDepth;
}

bool Server::inCallersTransaction() const { return m_transactionDepth > 0 && m_engine->inTransaction(); }

Server::AtCommit* Server::atCommit(const QString& name) const
{
    for (const Pending& p : m_atCommit)
        if (p.depth == m_transactionDepth && p.name == name) return p.work.get();
    return nullptr;
}

bool Server::addAtCommit(const QString& name, std::unique_ptr<AtCommit> work)
{
    if (!inCallersTransaction()) return false;
    m_atCommit.push_back({m_transactionDepth, name, std::move(work)});
    return true;
}

void Server::beforeCommit()
{
    const int depth = m_transactionDepth;
    // (a failing work stays, for a commit tried again; the rollback drops it)
    for (Pending& p : m_atCommit)
        if (p.depth >= depth) p.work->run(*this);
    std::erase_if(m_atCommit, [depth](const Pending& p) { return p.depth >= depth; });
    restoreRowChecks();
}

void Server::dropFrom(int depth)
{
    std::erase_if(m_atCommit, [depth](const Pending& p) { return p.depth >= depth; });
    restoreRowChecks();
}

void Server::setRowChecksAside(const QString& table)
{
    if (m_calling.isEmpty()) return;
    if (m_checksAsideFor == m_calling && m_tablesAside.contains(table, Qt::CaseInsensitive)) return;   // (the calls after the first)
    if (!inCallersTransaction()) return;
    if (m_checksAsideFor != m_calling) restoreRowChecks();
    m_engine->setRowChecksAside(table);
    m_checksAsideFor = m_calling;
    m_tablesAside << table;
}

void Server::restoreRowChecks()
{
    if (m_checksAsideFor.isEmpty()) return;
    m_engine->restoreRowChecks();
    m_checksAsideFor.clear();
    m_tablesAside.clear();
}

QString TextOfAtMost(const ProcArgs& args, int i, int most, const char* what)
{
    QString text = args.text(i);
    if (text.size() > most)
        throw ServerError(QStringLiteral("The %1 is longer than %2 characters (%3); nothing was saved.")
                              .arg(QLatin1String(what))
                              .arg(most)
                              .arg(text.size()));
    return text;
}

QVariant DateArg(const ProcArgs& args, int i)
{
    if (args.isNull(i)) return {};
    if (QString fast = tsql::detail::StoredFromProgramShape(args.view(i)); !fast.isNull()) return fast;
    if (args.text(i).trimmed().isEmpty()) return {};
    const QVariant v = StoredDateTime(args.text(i));
    if (v.isNull())
        throw ServerError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
    return v;
}

} // namespace tallora::server
