#include "server/SqliteEngine.h"
#include "server/EmployeeReach.h"
#include <QMap>
#include <QFileInfo>
#include "server/DatabaseFile.h"
#include "server/tsql/DateTimeText.h"
#include "server/tsql/Translator.h"

#include <QRegularExpression>
#include <QThread>
#include <QVarLengthArray>

#include <QDateTime>
#include <optional>
#include <sqlite3.h>
#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tallora::server {

// Text comparison as the suite's database server does it: letters without regard to case,
// trailing blanks ignored.
int CompareTsql(void*, int lenA, const void* a, int lenB, const void* b)
{
    auto pa = static_cast<const unsigned char*>(a);
    auto pb = static_cast<const unsigned char*>(b);
    while (lenA > 0 && pa[lenA - 1] == ' ') --lenA;
    while (lenB > 0 && pb[lenB - 1] == ' ') --lenB;
    const int n = std::min(lenA, lenB);
    for (int i = 0; i < n; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        if (ca == cb) continue;
        if (ca >= 'a' && ca <= 'z') ca -= 32;
        if (cb >= 'a' && cb <= 'z') cb -= 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

namespace {

bool IsDateType(const char* declType)
{
    if (!declType) return false;
    const QByteArray t = QByteArray(declType).toUpper();
    return t.contains("DATE") || t == "TIME" || t.startsWith("TIME(");
}

// Appends the text in UTF-8 to `out`; returns where it starts and its length in bytes.
std::pair<size_t, size_t> AppendUtf8(std::string& out, QStringView text)
{
    const size_t start = out.size();
    const qsizetype n = text.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype i = 0;
    // the common case, ASCII, byte for byte
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) {
        out.resize(start + size_t(n));
        char* d = out.data() + start;
        for (qsizetype k = 0; k < n; ++k) d[k] = char(p[k]);
        return {start, size_t(n)};
    }
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
    return {start, size_t(utf8.size())};
}

QVariant ReadColumn(sqlite3_stmt* st, int i, bool dateColumn)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    default: {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int size = sqlite3_column_bytes(st, i);
        if (dateColumn)
            if (const auto dt = StoredFormDateTime(QByteArrayView(bytes, size))) return *dt;
        const auto text = QString::fromUtf8(bytes, size);
        if (dateColumn) {
            // the whole seconds of the text read as a date-time, without a time zone
            if (const auto dt = tsql::detail::ParseDateTimeText(text.trimmed()))
                return QDateTime(dt->date, QTime::fromMSecsSinceStartOfDay(int(dt->msecOfDay / 1000 * 1000)), Qt::UTC);
        }
        return text;
    }
    }
}

// A row of a statement being stepped, read in place.
class SqliteRow final : public Engine::Row {
public:
    SqliteRow(sqlite3_stmt* st, const std::vector<bool>& dates) : m_st(st), m_dates(dates) {}
    bool isNull(int col) const override { return sqlite3_column_type(m_st, col) == SQLITE_NULL; }
    QByteArrayView utf8(int col) const override
    {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
        return QByteArrayView(bytes, sqlite3_column_bytes(m_st, col));
    }
    QVariant value(int col) const override { return ReadColumn(m_st, col, m_dates[size_t(col)]); }

private:
    sqlite3_stmt* m_st;
    const std::vector<bool>& m_dates;
};

} // namespace

SqliteEngine::SqliteEngine(const QString& path) : Engine(path)
{
    // The program keeps no count of SQLite's memory: without it no allocation takes a lock. (Set
    // once, before SQLite starts; later it is refused, and nothing changes.)
    static const int noMemoryCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(noMemoryCount);
    const bool inMemory = path.isEmpty() || path == QLatin1String(":memory:");
    // The name is a plain path, never a "file:" address: the file checked is the file opened.
    const QString file = inMemory ? path : QFileInfo(path).absoluteFilePath();
    // Nothing is written to a file before it is known to be ours (or new).
    if (!inMemory && CheckDatabaseFile(file) == DatabaseFileKind::Missing) CreateOwnerOnlyFile(file);
    // The connection is used by one thread at a time (the program's): SQLite need not lock it
    // around every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr);
    try {
        if (rc != SQLITE_OK) {
            const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
            throw ServerError(QStringLiteral("Cannot open database \"%1\": %2").arg(path, msg));
        }
        sqlite3_extended_result_codes(m_db, 1);
        // A misspelt [name] must fail, not read as a string constant.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_handler(m_db, &SqliteEngine::busy, this);
        sqlite3_create_collation(m_db, "TSQL", SQLITE_UTF8, nullptr, &CompareTsql);
        // however a transaction ends (a statement of its own, COMMIT, ROLLBACK, an error), its
        // time goes with it
        sqlite3_commit_hook(
            m_db,
            [](void* self) {
                ++static_cast<SqliteEngine*>(self)->m_transactions;
                static_cast<SqliteEngine*>(self)->transactionEnded();
                return 0;
            },
            this);
        sqlite3_rollback_hook(
            m_db,
            [](void* self) {
                ++static_cast<SqliteEngine*>(self)->m_transactions;
                static_cast<SqliteEngine*>(self)->transactionEnded();
            },
            this);
        // the functions the translator's statements call
        tsql::RegisterFunctions(m_db);
        exec(QStringLiteral("PRAGMA foreign_keys = ON;"));
        // A page cache of 16 MiB (SQLite's own is 2 MiB): processing a whole organisation reads
        // each employee's schedules, punches and overtime and rewrites his processed days, and
        // with the small cache most of those pages were read from the file again for each one.
        // Temporary storage in memory: each employee's save is a savepoint of the run's
        // transaction, whose journal of the pages it changes otherwise goes to a temporary file
        // (processing all took twice as long). The file is read through a memory map (up to
        // 1 GiB of it): a page the cache lacks is then read without a system call and a copy, so
        // that a run over a file holding years of history reads its period's pages as fast as
        // over a new one (without it, a year of history made process all 15 to 20% slower).
        if (!inMemory)
            exec(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -16384; "
                                "PRAGMA temp_store = MEMORY; PRAGMA mmap_size = 1073741824;"));
    } catch (...) {
        // A failed open keeps neither the connection nor its file open.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteEngine::~SqliteEngine()
{
    for (sqlite3_stmt* st : std::as_const(m_cache)) sqlite3_finalize(st);
    for (sqlite3_stmt* st : std::as_const(m_olderCache)) sqlite3_finalize(st);
    if (m_reachCache.test) sqlite3_finalize(m_reachCache.test);
    if (m_db) sqlite3_close_v2(m_db);
    if (m_runLocks >= 0) ::close(m_runLocks);   // (its locks go with it)
}

namespace {

// The byte of a run lock's name in the lock file: the same in every program.
off_t RunLockByte(const QString& name)
{
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    quint64 byte = 0;
    for (int i = 0; i < 7; ++i) byte = byte << 8 | quint8(hash[i]);
    return off_t(byte);   // (56 bits: a file offset, and no file that large is needed)
}

bool RunLock(int fd, const QString& name, short type, int command)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = RunLockByte(name);
    lock.l_len = 1;
    if (::fcntl(fd, command, &lock) == 0) return command != F_OFD_GETLK || lock.l_type == F_UNLCK;
    if (errno == EAGAIN || errno == EACCES) return false;
    throw ServerError(QStringLiteral("The lock file of the database could not be used: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

int SqliteEngine::runLockFile()
{
    if (m_runLocks >= 0 || path() == QLatin1String(":memory:")) return m_runLocks;
    const QByteArray file = QFile::encodeName(path() + QStringLiteral("-runs"));
    m_runLocks = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_runLocks < 0)
        throw ServerError(QStringLiteral("The lock file %1 could not be opened: %2")
                              .arg(QFile::decodeName(file), QString::fromLocal8Bit(std::strerror(errno))));
    return m_runLocks;
}

bool SqliteEngine::tryLockRun(const QString& name, bool exclusive)
{
    const int fd = runLockFile();
    return fd < 0 || RunLock(fd, name, exclusive ? F_WRLCK : F_RDLCK, F_OFD_SETLK);
}

void SqliteEngine::unlockRun(const QString& name)
{
    if (m_runLocks >= 0) RunLock(m_runLocks, name, F_UNLCK, F_OFD_SETLK);
}

bool SqliteEngine::runLockHeldElsewhere(const QString& name)
{
    // (an exclusive lock asked for: any lock of another stands in its way)
    const int fd = runLockFile();
    return fd >= 0 && !RunLock(fd, name, F_WRLCK, F_OFD_GETLK);
}

int SqliteEngine::busy(void* self, int count)
{
    auto* e = static_cast<SqliteEngine*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (count == 0) {
        e->m_busyStart = now;
        e->beginLockWait();
    }
    const qint64 waited = now - e->m_busyStart;
    if (waited >= kLockWaitMs) return 0;
    if (!e->askLockWaiter(int(waited))) return 0;
    QThread::msleep(count < 10 ? 5 : 50);
    return 1;
}

QString SqliteEngine::lastError() const
{
    // a wait for another connection's lock that ran out: said in the user's terms
    if ((sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_BUSY) return LockWaitRanOutText();
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

void SqliteEngine::stepFailed(sqlite3_stmt* st)
{
    QString msg = lastError();
    if (takeWaitCancelled()) msg = LockWaitCancelledText();
    release(st);
    endLockWait();
    throw ServerError(msg);
}

void SqliteEngine::release(sqlite3_stmt* st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

void SqliteEngine::fail(const QString& context) const
{
    QString msg = lastError();
    if (!context.isEmpty()) msg += QStringLiteral(" [") + context + QLatin1Char(']');
    throw ServerError(msg);
}

void SqliteEngine::exec(const QString& sql)
{
    refuseWhileWaiting();
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    endLockWait();
    if (rc != SQLITE_OK) {
        const QString msg = takeWaitCancelled()                     ? LockWaitCancelledText()
                            : (rc & 0xff) == SQLITE_BUSY             ? LockWaitRanOutText()
                            : err                                    ? QString::fromUtf8(err)
                                                                     : QStringLiteral("error");
        sqlite3_free(err);
        throw ServerError(msg);
    }
}

sqlite3_stmt* SqliteEngine::cached(const QString& sql)
{
    refuseWhileWaiting();
    sqlite3_stmt* st = m_cache.value(sql, nullptr);
    if (st) return st;
    st = m_olderCache.take(sql);
    if (!st) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            fail({});
        if (!st) throw ServerError(QStringLiteral("Empty statement."));
    }
    if (m_cache.size() >= 128) {
        QHash<QString, sqlite3_stmt*> kept;   // (a statement still being read is kept a generation more)
        for (auto it = m_olderCache.cbegin(); it != m_olderCache.cend(); ++it) {
            if (sqlite3_stmt_busy(it.value())) {
                kept.insert(it.key(), it.value());
                continue;
            }
            m_columns.remove(it.value());
            sqlite3_finalize(it.value());
        }
        m_olderCache = std::move(m_cache);
        m_cache = std::move(kept);
    }
    m_cache.insert(sql, st);
    return st;
}

sqlite3_stmt* SqliteEngine::prepare(const QString& sql, const QVariantList& params, std::string& texts)
{
    sqlite3_stmt* st = cached(sql);
    const qsizetype bound = std::min<qsizetype>(params.size(), sqlite3_bind_parameter_count(st));
    QVarLengthArray<Param, 32> values(bound);
    QStringList converted;   // the texts of values that are not texts already, while they are bound
    for (qsizetype i = 0; i < bound; ++i) {
        const QVariant& v = params[i];
        if (v.isNull()) continue;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            values[i] = Param::Of(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            values[i] = Param{Param::Real, 0, {}, v.toDouble()};
            break;
        case QMetaType::QString:
            values[i] = Param::Of(QStringView(*static_cast<const QString*>(v.constData())));
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            converted << StoredDateTime(v).toString();
            values[i] = Param::Of(QStringView(converted.last()));
            break;
        default:
            converted << v.toString();
            values[i] = Param::Of(QStringView(converted.last()));
        }
    }
    bind(st, values, texts);
    return st;
}

void SqliteEngine::bind(sqlite3_stmt* st, std::span<const Param> params, std::string& texts)
{
    const int bound = int(std::min<size_t>(params.size(), size_t(sqlite3_bind_parameter_count(st))));
    // The texts are written in UTF-8 one after another into `texts` first, and bound after: the
    // buffer does not move while SQLite reads them in place.
    QVarLengthArray<std::pair<size_t, size_t>, 32> spans(bound);
    if (bound > 0) texts.reserve(256);
    for (int i = 0; i < bound; ++i)
        if (params[size_t(i)].kind == Param::Text) spans[i] = AppendUtf8(texts, params[size_t(i)].text);
    for (int i = 0; i < bound; ++i) {
        const Param& p = params[size_t(i)];
        int rc = SQLITE_OK;
        switch (p.kind) {
        case Param::Null: rc = sqlite3_bind_null(st, i + 1); break;
        case Param::Number: rc = sqlite3_bind_int64(st, i + 1, p.number); break;
        case Param::Real: rc = sqlite3_bind_double(st, i + 1, p.real); break;
        case Param::Text:
            rc = sqlite3_bind_text(st, i + 1, texts.data() + spans[i].first, int(spans[i].second), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK) {
            release(st);
            fail({});
        }
    }
}

const SqliteEngine::Columns& SqliteEngine::columnsOf(sqlite3_stmt* st)
{
    const int cols = sqlite3_column_count(st);
    // A prepared statement's columns are read the first time it runs, and again after SQLite has
    // prepared it anew (a change of the schema).
    const int reprepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    auto known = m_columns.constFind(st);
    if (known == m_columns.constEnd() || known->reprepared != reprepared || known->names.size() != cols) {
        Columns c;
        c.reprepared = reprepared;
        for (int i = 0; i < cols; ++i) {
            c.names << QString::fromUtf8(sqlite3_column_name(st, i));
            c.dates.push_back(IsDateType(sqlite3_column_decltype(st, i)));
        }
        known = m_columns.insert(st, std::move(c));
    }
    return *known;
}

ResultSet SqliteEngine::query(const QString& sql, const QVariantList& params)
{
    std::string texts;
    sqlite3_stmt* st = prepare(sql, params, texts);
    ResultSet rs;
    const int cols = sqlite3_column_count(st);
    const Columns& known = columnsOf(st);
    rs.columns = known.names;
    rs.dateColumns = known.dates;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(cols);
        for (int i = 0; i < cols; ++i) row << ReadColumn(st, i, rs.dateColumns[i]);
        rs.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) stepFailed(st);
    release(st);
    endLockWait();
    return rs;
}

qint64 SqliteEngine::forEachRow(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& row)
{
    std::string texts;
    sqlite3_stmt* st = prepare(sql, params, texts);
    // a copy: the callback may run other statements, whose columns are kept in the same table
    const std::vector<bool> dates = columnsOf(st).dates;
    const SqliteRow current(st, dates);
    qint64 n = 0;
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            row(current);
            ++n;
        }
    } catch (...) {
        release(st);
        endLockWait();
        throw;
    }
    if (rc != SQLITE_DONE) stepFailed(st);
    release(st);
    endLockWait();
    return n;
}

int SqliteEngine::execute(const QString& sql, const QVariantList& params)
{
    std::string texts;
    return run(prepare(sql, params, texts));
}

int SqliteEngine::execute(const QString& sql, std::span<const Param> params)
{
    sqlite3_stmt* st = cached(sql);
    std::string texts;
    bind(st, params, texts);
    return run(st);
}

int SqliteEngine::run(sqlite3_stmt* st)
{
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) stepFailed(st);
    release(st);
    endLockWait();
    return sqlite3_changes(m_db);
}

QVariant SqliteEngine::scalar(const QString& sql, std::span<const Param> params)
{
    sqlite3_stmt* st = cached(sql);
    std::string texts;
    bind(st, params, texts);
    QVariant value;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && sqlite3_column_count(st) > 0) value = ReadColumn(st, 0, columnsOf(st).dates[0]);
    else if (rc != SQLITE_DONE) stepFailed(st);
    release(st);
    endLockWait();
    return value;
}

bool SqliteEngine::hasTable(const QString& name) const
{
    const QByteArray table = name.toUtf8();
    return sqlite3_table_column_metadata(m_db, "main", table.constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr) == SQLITE_OK;
}

QStringList SqliteEngine::tableNames()
{
    QStringList names;
    for (const QVariantList& row : query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                        "name NOT LIKE 'sqlite!_%' ESCAPE '!'")).rows)
        names << row.at(0).toString();
    return names;
}

// The version is the file's own user_version: a file made by a newer program is told by it
// before it is opened (CheckDatabaseFile).
int SqliteEngine::schemaVersion() { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

void SqliteEngine::setSchemaVersion(int version) { exec(QStringLiteral("PRAGMA user_version = %1").arg(version)); }

// The comparison is the collation TSQL (CompareTsql), added to every character column that does
// not name one.
void SqliteEngine::holdTextLengths(const std::vector<TextColumn>& columns, bool)
{
    // one trigger a table for its inserts and one for its updates, each judging the row once:
    // the refusal of each column is looked for only when one of them is too long. An update
    // judges only the values it changes (a row stored longer before keeps its other columns
    // changeable).
    QMap<QString, std::vector<const TextColumn*>> byTable;
    QHash<QString, QString> tableName;
    for (const TextColumn& c : columns) {
        byTable[c.table.toLower()].push_back(&c);
        tableName.insert(c.table.toLower(), c.table);
    }
    const auto quoted = [](const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); };
    const auto literal = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    QString sql;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QString table = tableName.value(it.key());
        if (!hasTable(table)) continue;
        for (const bool update : {false, true}) {
            QStringList tooLong, refusals, names;
            for (const TextColumn* c : it.value()) {
                const QString value = QStringLiteral("NEW.") + quoted(c->column);
                QString test = QStringLiteral("length(%1) > %2").arg(value).arg(c->length);
                if (update) test += QStringLiteral(" AND %1 IS NOT OLD.%2").arg(value, quoted(c->column));
                tooLong << QLatin1Char('(') + test + QLatin1Char(')');
                refusals << QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;").arg(literal(TooLongText(*c)), test);
                names << quoted(c->column);
            }
            sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE %2 ON main.%3 WHEN %4 BEGIN %5 END;\n")
                       .arg(quoted(QStringLiteral("tallora_fits_%1_%2").arg(update ? u"upd" : u"ins", table)),
                            update ? QStringLiteral("UPDATE OF ") + names.join(QStringLiteral(", ")) : QStringLiteral("INSERT"),
                            quoted(table), tooLong.join(QStringLiteral(" OR ")), refusals.join(QLatin1Char(' ')));
        }
    }
    if (!sql.isEmpty()) exec(sql);
}

namespace {

// SQLite keeps a TEMP trigger's statement as "CREATE TRIGGER ..." (without TEMP)
const QLatin1String kKeptTrigger("CREATE TRIGGER ");

} // namespace

void SqliteEngine::setRowChecksAside(const QString& table)
{
    if (!inTransaction()) return;
    const ResultSet triggers = query(QStringLiteral("SELECT name, sql FROM sqlite_temp_master WHERE type = 'trigger' "
                                                    "AND tbl_name = ?1 COLLATE NOCASE"),
                                     {table});
    for (const QVariantList& t : triggers.rows) {
        const QString name = t.at(0).toString(), statement = t.at(1).toString();
        if (!statement.startsWith(kKeptTrigger, Qt::CaseInsensitive)) continue;   // (one it could not make again)
        m_checksAside.emplace_back(name, statement);
        exec(QStringLiteral("DROP TRIGGER temp.\"%1\"").arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    }
}

void SqliteEngine::restoreRowChecks()
{
    QString sql;
    for (const auto& aside : m_checksAside)
        sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ") + aside.second.mid(kKeptTrigger.size()) +
               QStringLiteral(";\n");
    if (!sql.isEmpty()) exec(sql);
    m_checksAside.clear();
}

void SqliteEngine::guardEmployees(const QStringList& tables, bool)
{
    m_employeeTables.clear();
    for (const QString& t : tables)
        if (hasTable(t)) m_employeeTables << t;
}

namespace {

// The refusal of a write of an employee the session's user does not reach.
void RefuseNotReached(sqlite3_context* c, int, sqlite3_value** v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
    const QByteArray refusal = NotReachedText(QString::fromUtf8(text ? text : "")).toUtf8();
    sqlite3_result_error(c, refusal.constData(), int(refusal.size()));
}

} // namespace

void SqliteEngine::Reaches(sqlite3_context* c, int, sqlite3_value** v)
{
    auto* self = static_cast<SqliteEngine*>(sqlite3_user_data(c));
    ReachCache& cache = self->m_reachCache;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
    const QByteArray empnum(text ? text : "");
    if (cache.transaction == self->m_transactions && cache.empnum == empnum) {
        sqlite3_result_int(c, 1);
        return;
    }
    if (!cache.test) {
        const QByteArray sql = (QStringLiteral("SELECT ") +
                                ReachCondition(QStringLiteral("?1"), QStringLiteral("(SELECT UserID FROM temp.tallora_reach_user)")))
                                   .toUtf8();
        if (sqlite3_prepare_v3(self->m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &cache.test, nullptr) !=
            SQLITE_OK) {
            sqlite3_result_error(c, sqlite3_errmsg(self->m_db), -1);
            return;
        }
    }
    sqlite3_bind_text(cache.test, 1, empnum.constData(), int(empnum.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(cache.test);
    const bool reached = rc == SQLITE_ROW && sqlite3_column_int(cache.test, 0) != 0;
    sqlite3_reset(cache.test);
    if (rc != SQLITE_ROW) {
        sqlite3_result_error(c, sqlite3_errmsg(self->m_db), -1);
        return;
    }
    if (reached) cache = {self->m_transactions, empnum, cache.test};
    sqlite3_result_int(c, reached ? 1 : 0);
}

void SqliteEngine::holdReach(const QString& user)
{
    const auto quoted = [](const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); };
    const auto name = [&](const char* op, const QString& table) {
        return quoted(QStringLiteral("tallora_reach_%1_%2").arg(QLatin1String(op), table));
    };
    QString sql;
    if (user.isEmpty()) {
        for (const QString& t : std::as_const(m_employeeTables))
            for (const char* op : {"ins", "upd", "del"}) sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1;\n").arg(name(op, t));
        exec(sql);
        return;
    }
    if (user != m_reachUser) {
        if (sqlite3_create_function_v2(m_db, "tallora_not_reached", 1, SQLITE_UTF8, nullptr, RefuseNotReached, nullptr, nullptr,
                                       nullptr) != SQLITE_OK ||
            sqlite3_create_function_v2(m_db, "tallora_reaches", 1, SQLITE_UTF8, this, &SqliteEngine::Reaches, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            throw ServerError(QStringLiteral("The functions of the reach could not be registered."));
        m_reachCache.transaction = ~quint64(0);
        exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tallora_reach_user (UserID TEXT); DELETE FROM temp.tallora_reach_user;"));
        execute(QStringLiteral("INSERT INTO temp.tallora_reach_user (UserID) VALUES (?1)"), {user});
        m_reachUser = user;
    }
    const QString who = QStringLiteral("(SELECT UserID FROM temp.tallora_reach_user)");
    for (const QString& t : std::as_const(m_employeeTables)) {
        const bool own = t.compare(QLatin1String("tbcMaster"), Qt::CaseInsensitive) == 0;
        // the employees' own table by the department and section a row holds; every other by
        // the stored record of the employee it names
        const auto reached = [&](const QString& row) {
            return own ? ReachConditionOfRecord(row + QStringLiteral(".DepartmentCode"), row + QStringLiteral(".SectionCode"), who)
                       : QStringLiteral("tallora_reaches(%1.Empnum)").arg(row);
        };
        const QString changed = own ? QStringLiteral("(NEW.DepartmentCode IS NOT OLD.DepartmentCode OR NEW.SectionCode IS NOT OLD.SectionCode)")
                                    : QStringLiteral("NEW.Empnum IS NOT OLD.Empnum");
        sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON main.%2 WHEN NOT %3 "
                              "BEGIN SELECT tallora_not_reached(NEW.Empnum); END;\n")
                   .arg(name("ins", t), quoted(t), reached(QStringLiteral("NEW")));
        sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE UPDATE ON main.%2 WHEN NOT %3 OR (%4 AND NOT %5) "
                              "BEGIN SELECT tallora_not_reached(OLD.Empnum) WHERE NOT %3; "
                              "SELECT tallora_not_reached(NEW.Empnum); END;\n")
                   .arg(name("upd", t), quoted(t), reached(QStringLiteral("OLD")), changed, reached(QStringLiteral("NEW")));
        sql += QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE DELETE ON main.%2 WHEN NOT %3 "
                              "BEGIN SELECT tallora_not_reached(OLD.Empnum); END;\n")
                   .arg(name("del", t), quoted(t), reached(QStringLiteral("OLD")));
    }
    if (!sql.isEmpty()) exec(sql);
}

QString SqliteEngine::prepareSchemaScript(const QString& script) const
{
    static const QRegularExpression textType(
        QStringLiteral(R"(\b(N?VARCHAR|N?CHAR|TEXT)(\s*\(\s*\d+\s*\))?(?!\s*\(|\s+COLLATE\b)(?=[\s,)]))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = textType.globalMatch(script);
    while (it.hasNext()) {
        const auto m = it.next();
        out += script.mid(last, m.capturedEnd() - last);
        out += QStringLiteral(" COLLATE TSQL");
        last = m.capturedEnd();
    }
    out += script.mid(last);
    return out;
}

namespace {

void CallTextFunction(sqlite3_context* c, int, sqlite3_value**)
{
    const auto* f = static_cast<const std::function<QString()>*>(sqlite3_user_data(c));
    try {
        const QByteArray text = (*f)().toUtf8();
        sqlite3_result_text(c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

} // namespace

void SqliteEngine::addTextFunction(const QString& name, std::function<QString()> function)
{
    auto* f = new std::function<QString()>(std::move(function));
    // SQLite owns the callback from here on, even when the registration fails
    const int rc = sqlite3_create_function_v2(m_db, name.toUtf8().constData(), 0, SQLITE_UTF8, f, CallTextFunction,
                                              nullptr, nullptr,
                                              [](void* p) { delete static_cast<std::function<QString()>*>(p); });
    if (rc != SQLITE_OK) throw ServerError(QStringLiteral("The function %1 could not be registered.").arg(name));
}

namespace {

// While a statement is checked, the engine itself lets it only read: selecting, reading tables
// and views, recursive common table expressions and the ordinary functions. Any other action is
// refused when the statement is prepared: attaching or detaching a database, every PRAGMA,
// transactions and savepoints, writes and schema changes, and the functions that reach files or
// the engine's internals.
// For a function the second argument is its name.
int ReadOnlyAction(int action, const char* arg2)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION: {
        static const char* const refused[] = {"fts3_tokenizer", "load_extension", "readfile", "writefile", "edit",
                                              "fts5", "sqlite_dbpage", "zipfile"};
        const QByteArray name = QByteArray(arg2 ? arg2 : "").toLower();
        for (const char* r : refused)
            if (name == r) return SQLITE_DENY;
        return SQLITE_OK;
    }
    default: return SQLITE_DENY;
    }
}

int ReadOnlyAuthorizer(void* refusedOne, int action, const char*, const char* arg2, const char*, const char*)
{
    const int verdict = ReadOnlyAction(action, arg2);
    if (verdict != SQLITE_OK) *static_cast<bool*>(refusedOne) = true;
    return verdict;
}

// The read-only authorizer for the lifetime of the guard; the connection has none outside it.
class ReadOnlyGuard {
public:
    explicit ReadOnlyGuard(sqlite3* db) : m_db(db) { sqlite3_set_authorizer(m_db, ReadOnlyAuthorizer, &m_refused); }
    ~ReadOnlyGuard() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    // Whether the authorizer refused an action so far.
    bool Refused() const { return m_refused; }
    ReadOnlyGuard(const ReadOnlyGuard&) = delete;
    ReadOnlyGuard& operator=(const ReadOnlyGuard&) = delete;

private:
    sqlite3* m_db;
    bool m_refused = false;
};

QString OnlyReadsText() { return QStringLiteral("A report may only read: its query must be one SELECT statement."); }

} // namespace

Engine::ReadOnlyStatement SqliteEngine::checkReadOnly(const QString& sql)
{
    refuseWhileWaiting();
    const ReadOnlyGuard guard(m_db);
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, &tail) != SQLITE_OK || !st) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        if (st) sqlite3_finalize(st);
        if (guard.Refused()) throw ServerError(OnlyReadsText());
        throw ServerError(QStringLiteral("The report's query is not valid: %1").arg(message));
    }
    // a statement without result columns (a transaction, savepoint or pragma that slipped
    // through) is no query either
    const bool readOnly = sqlite3_stmt_readonly(st) != 0 && sqlite3_column_count(st) > 0;
    const bool single = !tail || QByteArray(tail).trimmed().isEmpty() || QByteArray(tail).trimmed() == ";";
    ReadOnlyStatement checked;
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        checked.parameterNames << (raw ? QString::fromUtf8(raw + 1) : QString());
    }
    sqlite3_finalize(st);
    if (!readOnly || !single) throw ServerError(OnlyReadsText());
    return checked;
}

// A large page cache for the time of a bulk load: the rows of a large file stay in memory until
// the commit instead of spilling to the write-ahead log mid-transaction. The usual cache, and
// with it the usual memory, comes back after.
void SqliteEngine::beginBulkLoad()
{
    if (m_bulkLoads == 0) {
        m_usualCacheSize = scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        exec(QStringLiteral("PRAGMA cache_size = -65536"));
    }
    ++m_bulkLoads;
}

void SqliteEngine::endBulkLoad()
{
    if (m_bulkLoads == 0 || --m_bulkLoads > 0) return;
    exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_usualCacheSize));
    // and the pages beyond it are given back now, before the next step takes memory
    sqlite3_db_release_memory(m_db);
}

void SqliteEngine::begin() { exec(QStringLiteral("BEGIN IMMEDIATE")); }
void SqliteEngine::commit() { exec(QStringLiteral("COMMIT")); }
void SqliteEngine::rollback()
{
    if (inTransaction()) exec(QStringLiteral("ROLLBACK"));
}
bool SqliteEngine::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

void SqliteEngine::copyTo(const QString& path) { copy(path, true); }
void SqliteEngine::copyFrom(const QString& path) { copy(path, false); }

void SqliteEngine::copy(const QString& path, bool into)
{
    sqlite3* other = nullptr;
    const int flags = into ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const int opened = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &other, flags, nullptr);
    sqlite3* const to = into ? other : m_db;
    QString why;
    if (opened != SQLITE_OK) {
        why = other ? QString::fromUtf8(sqlite3_errmsg(other)) : QStringLiteral("out of memory");
    } else if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", into ? m_db : other, "main")) {
        sqlite3_backup_step(backup, -1);
        if (sqlite3_backup_finish(backup) != SQLITE_OK) why = QString::fromUtf8(sqlite3_errmsg(to));   // the step's error
    } else {
        why = QString::fromUtf8(sqlite3_errmsg(to));
    }
    sqlite3_close_v2(other);
    if (!why.isEmpty())
        throw ServerError(QStringLiteral("Cannot copy the database %1 \"%2\": %3")
                              .arg(into ? QStringLiteral("to") : QStringLiteral("from"), path, why));
}

std::unique_ptr<Engine> OpenSqliteEngine(const QString& path) { return std::make_unique<SqliteEngine>(path); }

} // namespace tallora::server
