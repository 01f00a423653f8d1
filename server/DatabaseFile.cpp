#include "server/DatabaseFile.h"
#include "server/ResultSet.h"
#include "server/SqliteEngine.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tallora::server {

namespace {

// The table in which the server records every schema script it applied: only this program
// makes it.
const char* const kScriptTable = "tbsSchemaScript";
// The login table, the mark of a database made before the scripts were recorded.
const char* const kLoginTable = "tbPasswordMain";

QString Shown(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

[[noreturn]] void Refuse(const QString& message) { throw ServerError(message); }

QString NotOurs(const QString& path)
{
    return QStringLiteral("The file %1 is not a Tallora database. It was not opened and nothing in it was changed.")
        .arg(Shown(path));
}

QString Damaged(const QString& path, const QString& why)
{
    return QStringLiteral("The database %1 is damaged (%2). It was not opened and nothing in it was changed.")
        .arg(Shown(path), why);
}

quint32 BigEndian(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(b[at + i]);
    return v;
}

// What the 100-byte header of a file says.
enum class Header { Whole, NotSqlite, BadPageSize, Short };

// The header: a SQLite database whose recorded size fits the file.
Header ReadHeader(const QString& path, const QString& shown)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Refuse(QStringLiteral("The database %1 cannot be read: %2").arg(shown, f.errorString()));
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16))) return Header::NotSqlite;
    qint64 pageSize = BigEndian(header, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return Header::BadPageSize;
    // The page count in the header holds when the change counter matches the version mark.
    const quint32 pages = BigEndian(header, 28, 4);
    if (pages != 0 && BigEndian(header, 24, 4) == BigEndian(header, 92, 4) && f.size() < qint64(pages) * pageSize)
        return Header::Short;
    return Header::Whole;
}

const QString kShorter = QStringLiteral("the file is shorter than the database it holds");

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

// The files SQLite reads with the database when it opens it: a write-ahead log, or a rollback
// journal left by a program that stopped in the middle of a change (SQLite rolls it back first).
// Either one counts only when it holds anything.
enum class Beside { Nothing, Log, Journal };

bool NonEmpty(const QString& path)
{
    const QFileInfo f(path);
    return f.exists() && f.size() > 0;
}

Beside SideFileOf(const QString& path)
{
    if (NonEmpty(path + QStringLiteral("-wal"))) return Beside::Log;
    if (NonEmpty(path + QStringLiteral("-journal"))) return Beside::Journal;
    return Beside::Nothing;
}

QString SuffixOf(Beside side) { return side == Beside::Log ? QStringLiteral("-wal") : QStringLiteral("-journal"); }

// A private copy of the database and the file beside it, in a folder of its own: SQLite may apply
// the log or roll the journal back there as it would on opening the file itself, while the file
// and everything beside it stay as they are.
class PrivateCopy {
public:
    PrivateCopy(const QString& path, Beside side)
    {
        if (!m_folder.isValid())
            Refuse(QStringLiteral("The database %1 cannot be checked: no private folder to read it in.").arg(Shown(path)));
        m_file = m_folder.filePath(QStringLiteral("check.db"));
        const bool copied = QFileInfo::exists(path) ? QFile::copy(path, m_file) : QFile(m_file).open(QIODevice::WriteOnly);
        if (!copied || (side != Beside::Nothing && !QFile::copy(path + SuffixOf(side), m_file + SuffixOf(side))))
            Refuse(QStringLiteral("The database %1 cannot be read.").arg(Shown(path)));
    }
    const QString& File() const { return m_file; }

private:
    QTemporaryDir m_folder;
    QString m_file;
};

Db OpenDb(const QString& file, const QString& query, int flags, const QString& path)
{
    QUrl uri = QUrl::fromLocalFile(file);
    uri.setQuery(query);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.toString(QUrl::FullyEncoded).toUtf8().constData(), &raw, flags | SQLITE_OPEN_URI, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) Refuse(Damaged(path, raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory")));
    return db;
}

bool Prepares(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    const bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    sqlite3_finalize(st);
    return ok;
}

// The first column of the first row of a statement ("" when none).
QString FirstText(sqlite3* db, const char* sql, const QString& path)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) Refuse(Damaged(path, QString::fromUtf8(sqlite3_errmsg(db))));
    const int step = sqlite3_step(st);
    const QString text = step == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) : QString();
    sqlite3_finalize(st);
    if (step != SQLITE_ROW && step != SQLITE_DONE) Refuse(Damaged(path, QString::fromUtf8(sqlite3_errmsg(db))));
    return text;
}

// Asks SQLite what the open database holds: its schema objects and its version.
DatabaseFileKind Judge(sqlite3* db, const QString& path)
{
    // Every schema object, of whatever type: a view, an index or a trigger is somebody's too.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        Refuse(Damaged(path, QString::fromUtf8(sqlite3_errmsg(db))));
    QStringList tables;
    int objects = 0;
    int step;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        ++objects;
        if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "table") == 0)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    if (step != SQLITE_DONE) Refuse(Damaged(path, QString::fromUtf8(sqlite3_errmsg(db))));
    sqlite3_stmt* v = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &v, nullptr) == SQLITE_OK && sqlite3_step(v) == SQLITE_ROW)
        version = sqlite3_column_int(v, 0);
    sqlite3_finalize(v);

    // Empty: no object at all and no version set by anyone.
    if (objects == 0 && version == 0) return DatabaseFileKind::Empty;
    // Ours by its tables as this program makes them, not by a name alone: another program's table
    // of the same name is somebody else's.
    if (tables.contains(QLatin1String(kScriptTable), Qt::CaseInsensitive) &&
        Prepares(db, "SELECT Name, Checksum, AppliedDate FROM tbsSchemaScript"))
        return DatabaseFileKind::Tallora;
    // Made before the applied scripts were recorded: the login table and the schema version set.
    if (tables.contains(QLatin1String(kLoginTable), Qt::CaseInsensitive) && version > 0 &&
        Prepares(db, "SELECT EmployeeID, Name, AccessGroup, PasswordHash, IsActive FROM tbPasswordMain"))
        return DatabaseFileKind::Tallora;
    Refuse(NotOurs(path));
}

// What the database holds as SQLite sees it on opening. The file alone is read through an
// immutable connection (no lock, no journal, no side file). With a log or a journal beside it,
// a private copy of both is read instead, the log applied or the journal rolled back there.
DatabaseFileKind Recognise(const QString& path, Beside side)
{
    if (side == Beside::Nothing)
        return Judge(OpenDb(QFileInfo(path).absoluteFilePath(), QStringLiteral("mode=ro&immutable=1"), SQLITE_OPEN_READONLY, path).get(),
                     path);
    const PrivateCopy copy(path, side);
    // a journal is rolled back by a connection that may write (the copy's)
    return Judge(side == Beside::Log ? OpenDb(copy.File(), QStringLiteral("mode=ro"), SQLITE_OPEN_READONLY, path).get()
                                     : OpenDb(copy.File(), QString(), SQLITE_OPEN_READWRITE, path).get(),
                 path);
}

// A file shorter than its header says, with a log or a journal beside it: SQLite writes page 1
// with the new page count before it grows the file, so a checkpoint stopped half-way (a crash, or
// another program checkpointing at this moment) leaves the rest in the log, and a change stopped
// half-way is rolled back by its journal. The log is applied to (the journal rolled back in) a
// private copy; the database holds when the copy then is whole, and is what the copy holds.
DatabaseFileKind JudgeShortWith(const QString& path, Beside side)
{
    const PrivateCopy copy(path, side);
    DatabaseFileKind kind;
    {
        const Db db = OpenDb(copy.File(), QString(), SQLITE_OPEN_READWRITE, path);
        // our tables' indexes are ordered by our collation
        sqlite3_create_collation(db.get(), "TSQL", SQLITE_UTF8, nullptr, &CompareTsql);
        if (side == Beside::Log) FirstText(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)", path);
        if (FirstText(db.get(), "PRAGMA quick_check", path) != QLatin1String("ok")) Refuse(Damaged(path, kShorter));
        kind = Judge(db.get(), path);
    }
    if (ReadHeader(copy.File(), Shown(path)) != Header::Whole) Refuse(Damaged(path, kShorter));
    return kind;
}

DatabaseFileKind CheckOnce(const QString& path)
{
    const QFileInfo info(path);
    // A log left beside a missing or empty file is read with it: SQLite would apply it on opening.
    // (A journal beside an empty file is not rolled back: SQLite deletes it.)
    const bool withLog = SideFileOf(path) == Beside::Log;
    if (!info.exists()) {
        if (withLog && Recognise(path, Beside::Log) != DatabaseFileKind::Empty) Refuse(NotOurs(path));
        return DatabaseFileKind::Missing;
    }
    if (info.isDir()) Refuse(QStringLiteral("%1 is a folder, not a database file.").arg(Shown(path)));
    const QByteArray fileName = QFile::encodeName(info.absoluteFilePath());
    if (::access(fileName.constData(), R_OK | W_OK) != 0)
        Refuse(QStringLiteral("The database file %1 is read-only.").arg(Shown(path)));
    if (info.size() == 0) return withLog ? Recognise(path, Beside::Log) : DatabaseFileKind::Empty;
    const Beside side = SideFileOf(path);
    switch (ReadHeader(path, Shown(path))) {
    case Header::NotSqlite: Refuse(NotOurs(path));
    case Header::BadPageSize: Refuse(Damaged(path, QStringLiteral("bad page size")));
    case Header::Short:
        if (side == Beside::Nothing) Refuse(Damaged(path, kShorter));
        return JudgeShortWith(path, side);
    case Header::Whole:
        break;
    }
    // A journal left by a stopped change decides what the file holds: it is rolled back first.
    if (side == Beside::Journal) return Recognise(path, Beside::Journal);
    const DatabaseFileKind kind = Recognise(path, Beside::Nothing);
    // What the file alone shows may be older than what its log holds.
    return kind != DatabaseFileKind::Tallora && withLog ? Recognise(path, Beside::Log) : kind;
}

// The sizes and times of the file and the files beside it: another program at work changes them.
QList<qint64> Stamp(const QString& path)
{
    QList<qint64> stamp;
    for (const QString& f : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-journal")}) {
        struct stat st{};
        if (::stat(QFile::encodeName(f).constData(), &st) != 0) {
            stamp << -1 << -1 << -1;
            continue;
        }
        stamp << qint64(st.st_size) << qint64(st.st_mtim.tv_sec) << qint64(st.st_mtim.tv_nsec);
    }
    return stamp;
}

} // namespace

DatabaseFileKind CheckDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (!QFileInfo(info.absolutePath()).isDir())
        Refuse(QStringLiteral("The folder %1 of the database does not exist.").arg(folder));
    // The database writes its journal files beside itself: a read-only folder is named as such,
    // even when the file itself may be written.
    const QByteArray folderName = QFile::encodeName(info.absolutePath());
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        Refuse(QStringLiteral("The folder %1 that holds the database is read-only; the database needs to write its "
                              "journal files there. Move the database to a folder you may write to.")
                   .arg(folder));
    // Another program writing the database meanwhile may show a moment of its work (a checkpoint
    // half-way, a log begun anew): a refusal stands only when the files held still while looked at,
    // or when they kept changing for longer than a busy writer's moment (a slow machine may need
    // more than a few looks to find one).
    constexpr int kLooks = 5;
    constexpr qint64 kLookingMs = 5000;
    QElapsedTimer looking;
    looking.start();
    for (int look = 1;; ++look) {
        const QList<qint64> before = Stamp(path);
        try {
            return CheckOnce(path);
        } catch (const ServerError&) {
            if ((look >= kLooks && looking.elapsed() >= kLookingMs) || Stamp(path) == before) throw;
        }
        ::usleep(look < kLooks ? 20000 : 50000);
    }
}

void CreateOwnerOnlyFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        Refuse(QStringLiteral("Cannot create the database %1: %2").arg(Shown(path), QString::fromLocal8Bit(strerror(errno))));
    }
    ::close(fd);
}

} // namespace tallora::server
