#include "server/DatabaseFile.h"
#include "server/ResultSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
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

// The 100-byte header: a SQLite database whose recorded size fits the file.
void CheckHeader(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        Refuse(QStringLiteral("The database %1 cannot be read: %2").arg(Shown(path), f.errorString()));
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16))) Refuse(NotOurs(path));
    qint64 pageSize = BigEndian(header, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) Refuse(Damaged(path, QStringLiteral("bad page size")));
    // The page count in the header holds when the change counter matches the version mark.
    const quint32 pages = BigEndian(header, 28, 4);
    if (pages != 0 && BigEndian(header, 24, 4) == BigEndian(header, 92, 4) && size < qint64(pages) * pageSize)
        Refuse(Damaged(path, QStringLiteral("the file is shorter than the database it holds")));
}

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// A write-ahead log beside the file that holds anything: what the database holds may live there.
bool HasLog(const QString& path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    return log.exists() && log.size() > 0;
}

// Asks SQLite itself, read-only, what the database holds: its schema objects and its version.
// Without a log beside it the file is read through an immutable connection (no lock, no journal,
// no side file). With one, the file and its log are copied into a private folder and the copy is
// read there, the log applied: nothing is made beside the file itself.
DatabaseFileKind Recognise(const QString& path, bool withLog)
{
    QTemporaryDir copyFolder;
    QString readPath = QFileInfo(path).absoluteFilePath();
    QString query = QStringLiteral("mode=ro&immutable=1");
    if (withLog) {
        if (!copyFolder.isValid()) Refuse(QStringLiteral("The database %1 cannot be checked: no private folder to read it in.").arg(Shown(path)));
        const QString copy = copyFolder.filePath(QStringLiteral("check.db"));
        const bool copied = QFileInfo::exists(path) ? QFile::copy(path, copy) : QFile(copy).open(QIODevice::WriteOnly);
        if (!copied || !QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
            Refuse(QStringLiteral("The database %1 cannot be read.").arg(Shown(path)));
        readPath = copy;
        query = QStringLiteral("mode=ro");
    }
    QUrl uri = QUrl::fromLocalFile(readPath);
    uri.setQuery(query);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.toString(QUrl::FullyEncoded).toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK)
        Refuse(Damaged(path, raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory")));

    // Every schema object, of whatever type: a view, an index or a trigger is somebody's too.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT type, name FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        Refuse(Damaged(path, QString::fromUtf8(sqlite3_errmsg(db.get()))));
    QStringList tables;
    int objects = 0;
    int step;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        ++objects;
        if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "table") == 0)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    if (step != SQLITE_DONE) Refuse(Damaged(path, QString::fromUtf8(sqlite3_errmsg(db.get()))));
    sqlite3_stmt* v = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA user_version", -1, &v, nullptr) == SQLITE_OK && sqlite3_step(v) == SQLITE_ROW)
        version = sqlite3_column_int(v, 0);
    sqlite3_finalize(v);

    // Empty: no object at all and no version set by anyone.
    if (objects == 0 && version == 0) return DatabaseFileKind::Empty;
    if (tables.contains(QLatin1String(kScriptTable), Qt::CaseInsensitive)) return DatabaseFileKind::Tallora;
    // Made before the applied scripts were recorded: the login table and the schema version set.
    if (tables.contains(QLatin1String(kLoginTable), Qt::CaseInsensitive) && version > 0) return DatabaseFileKind::Tallora;
    Refuse(NotOurs(path));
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
    // A log left beside a missing or empty file is read with it: SQLite would apply it on opening.
    const bool withLog = HasLog(path);
    if (!info.exists()) {
        if (withLog && Recognise(path, true) != DatabaseFileKind::Empty) Refuse(NotOurs(path));
        return DatabaseFileKind::Missing;
    }
    if (info.isDir()) Refuse(QStringLiteral("%1 is a folder, not a database file.").arg(Shown(path)));
    const QByteArray fileName = QFile::encodeName(info.absoluteFilePath());
    if (::access(fileName.constData(), R_OK | W_OK) != 0)
        Refuse(QStringLiteral("The database file %1 is read-only.").arg(Shown(path)));
    if (info.size() == 0) return withLog ? Recognise(path, true) : DatabaseFileKind::Empty;
    CheckHeader(path, info.size());
    const DatabaseFileKind kind = Recognise(path, false);
    // What the file alone shows may be older than what its log holds.
    return kind != DatabaseFileKind::Tallora && withLog ? Recognise(path, true) : kind;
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
