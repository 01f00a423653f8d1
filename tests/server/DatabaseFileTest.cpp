// What the server does with the file it is pointed at: only a Tallora database, an empty file or
// a new one is opened; anything else is refused with a message and left byte for byte as it was,
// without files beside it and without a descriptor left open.
#include "server/DatabaseFile.h"
#include "server/Engine.h"
#include "server/SqliteEngine.h"
#include "server/SchemaScripts.h"
#include "server/Server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallora::server;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList SideFiles(const QString& path)
{
    QStringList found;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix))) found << path + QLatin1String(suffix);
    return found;
}

int OpenDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files).size()); }

// Another program's SQLite database, in the rollback-journal mode SQLite starts with.
void MakeForeignDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);"
                               "INSERT INTO notes (text) VALUES ('keep me'), ('and me');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

void MakeTalloraDatabase(const QString& path) { Server{path}; }

QString RefusalOf(const QString& path)
{
    try {
        Server srv(path);
    } catch (const ServerError& e) {
        return e.text();
    }
    return QStringLiteral("<opened>");
}

mode_t Permissions(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(07777);
}

// Runs `check` as an ordinary user: root writes anywhere, so a read-only folder shows only to
// others. Returns what `check` returned.
template <typename F>
int AsOrdinaryUser(F check)
{
    if (::geteuid() != 0) return check();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 91;
}

} // namespace

TEST(DatabaseFile, AnotherProgramsDatabaseIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.sqlite"));
    MakeForeignDatabase(path);
    const QByteArray before = Bytes(path);
    EXPECT_EQ(RefusalOf(path).toStdString(),
              QStringLiteral("The file %1 is not a Tallora database. It was not opened and nothing in it was changed.")
                  .arg(path)
                  .toStdString());
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(SideFiles(path), QStringList());

    // A file that is no database at all fares the same.
    const QString text = dir.filePath(QStringLiteral("readme.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("Not a database, but long enough to have a header of a hundred bytes or more. ").repeated(3));
    f.close();
    const QByteArray textBefore = Bytes(text);
    EXPECT_TRUE(RefusalOf(text).startsWith(QStringLiteral("The file %1 is not a Tallora database.").arg(text)));
    EXPECT_EQ(Bytes(text), textBefore);
    EXPECT_EQ(SideFiles(text), QStringList());
}

TEST(DatabaseFile, ATruncatedDatabaseIsRefusedWithoutFilesBesideIt)
{
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.db"));
    MakeTalloraDatabase(whole);
    const QString cut = dir.filePath(QStringLiteral("cut.db"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray data = Bytes(whole);
    out.write(data.left(data.size() / 2));
    out.close();
    const QByteArray before = Bytes(cut);

    EXPECT_TRUE(RefusalOf(cut).startsWith(QStringLiteral("The database %1 is damaged").arg(cut))) << RefusalOf(cut).toStdString();
    EXPECT_EQ(Bytes(cut), before);
    EXPECT_EQ(SideFiles(cut), QStringList());
}

TEST(DatabaseFile, NewEmptyAndEarlierTalloraFilesOpen)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh copy #1?.db"));   // read back through a file URI
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    QFile(empty).open(QIODevice::WriteOnly);
    for (const QString& path : {fresh, empty}) {
        {
            Server srv(path);
            EXPECT_GT(srv.schemaVersion(), 0) << path.toStdString();
        }
        Server again(path);   // and once made, it is recognised
        EXPECT_GT(again.schemaVersion(), 0);
    }
}

TEST(DatabaseFile, FailedOpensLeaveNoDescriptorOpen)
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
    MakeForeignDatabase(foreign);
    const QString ours = dir.filePath(QStringLiteral("ours.db"));
    MakeTalloraDatabase(ours);
    const QString cut = dir.filePath(QStringLiteral("cut.db"));
    QFile::copy(ours, cut);
    QFile(cut).resize(QFile(cut).size() / 2 + 7);
    auto changed = SchemaScripts();
    changed.front().sql = "CREATE TABLE tbcOther (Code VARCHAR(10));";

    const int before = OpenDescriptors();
    for (int i = 0; i < 20; ++i) {
        EXPECT_THROW(Server{foreign}, ServerError);
        EXPECT_THROW(Server{cut}, ServerError);
        EXPECT_THROW((Server{ours, changed}), ServerError);
        EXPECT_THROW(SqliteEngine{dir.filePath(QStringLiteral("no/such/folder.db"))}, ServerError);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(DatabaseFile, ANewDatabaseAndItsJournalAreTheOwnersOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.db"));
    const mode_t oldMask = ::umask(022);
    {
        Server srv(path);
        srv.run(QStringLiteral("Delete From tbcDepartment Where Code = 'none'"));
        EXPECT_EQ(Permissions(path), mode_t(0600));
        ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
        EXPECT_EQ(Permissions(path + QStringLiteral("-wal")), mode_t(0600));
        EXPECT_EQ(Permissions(path + QStringLiteral("-shm")), mode_t(0600));
    }
    ::umask(oldMask);
}

TEST(DatabaseFile, AWritableFileInAReadOnlyFolderNamesTheFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shelf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/tallora.db");
    MakeTalloraDatabase(path);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(path).constData(), 0666);
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    const QString expected = QStringLiteral("The folder %1 that holds the database is read-only").arg(folder);
    const int result = AsOrdinaryUser([&] {
        const QString refusal = RefusalOf(path);
        if (refusal.startsWith(expected)) return 0;
        std::fprintf(stderr, "refusal: %s\n", qPrintable(refusal));
        return 1;
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(result, 0);
}

namespace {

// Another program's database as a crash leaves it: WAL mode, what it made so far only in its log.
void MakeForeignLogOnly(const QString& path, const char* schema)
{
    QTemporaryDir scratch;
    const QString live = scratch.filePath(QStringLiteral("live.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(live.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    // copied while it is open: the log is not folded back into the file
    ASSERT_TRUE(QFile::copy(live, path));
    ASSERT_TRUE(QFile::copy(live + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
    sqlite3_close(db);
}

void MakeForeignWith(const QString& path, const char* schema)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(DatabaseFile, WhatSQLiteItselfSeesDecidesAndAnythingNotOursIsRefused)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        bool logOnly;
        const char* schema;
    } files[] = {
        {"log-only.db", true, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes (text) VALUES ('keep');"},
        {"log-only-version.db", true, "PRAGMA user_version = 3;"},
        {"view-only.db", false, "CREATE VIEW answer AS SELECT 42 AS a;"},
        {"version-only.db", false, "PRAGMA user_version = 7;"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        if (f.logOnly)
            MakeForeignLogOnly(path, f.schema);
        else
            MakeForeignWith(path, f.schema);
        const QByteArray file = Bytes(path);
        const QByteArray log = f.logOnly ? Bytes(path + QStringLiteral("-wal")) : QByteArray();
        EXPECT_EQ(RefusalOf(path).toStdString(),
                  QStringLiteral("The file %1 is not a Tallora database. It was not opened and nothing in it was changed.")
                      .arg(path)
                      .toStdString());
        EXPECT_EQ(Bytes(path), file);
        if (f.logOnly) {
            EXPECT_EQ(Bytes(path + QStringLiteral("-wal")), log);
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-shm")));
        } else {
            EXPECT_EQ(SideFiles(path), QStringList());
        }
    }

    // A Tallora database with its log beside it still opens.
    const QString ours = dir.filePath(QStringLiteral("ours.db"));
    MakeTalloraDatabase(ours);
    {
        Server open(ours);
        open.run(QStringLiteral("Delete From tbcDepartment Where Code = 'none'"));
        Server second(ours);
        EXPECT_GT(second.schemaVersion(), 0);
    }
}

TEST(DatabaseFile, AFileAddressIsAPlainNameNeverAnotherFile)
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath(QStringLiteral("notes.sqlite"));
    MakeForeignDatabase(foreign);
    const QByteArray before = Bytes(foreign);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // As an address this names notes.sqlite; as a plain name it is the file "file:notes.sqlite".
    for (const QString& name : {QStringLiteral("file:notes.sqlite"), QStringLiteral("file:notes.sqlite?mode=rwc")}) {
        SCOPED_TRACE(name.toStdString());
        try {
            Server srv(name);
            EXPECT_TRUE(QFile::exists(dir.filePath(name)));   // the plain name, made new
        } catch (const ServerError&) {
        }
        EXPECT_EQ(Bytes(foreign), before);
        EXPECT_EQ(SideFiles(foreign), QStringList());
    }
    QDir::setCurrent(previous);
}

namespace {

// Reads the first `bytes` of a file.
QByteArray Head(const QString& path, qint64 bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

int PageSize(const QString& path)
{
    const QByteArray h = Head(path, 100);
    const int size = (quint8(h[16]) << 8) | quint8(h[17]);
    return size == 1 ? 65536 : size;
}

} // namespace

// A crash in the middle of a checkpoint: SQLite has written page 1 with the database's new page
// count, but not yet the pages that grow the file; the log beside it still holds them. SQLite
// opens such a file whole, and so does the program.
TEST(DatabaseFile, ACheckpointStoppedHalfWayOpensWithWhatItsLogHolds)
{
    QTemporaryDir dir;
    const QString live = dir.filePath(QStringLiteral("live.db"));
    MakeTalloraDatabase(live);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(live.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA wal_autocheckpoint = 0; CREATE TABLE bulk (Code TEXT, Description TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "INSERT INTO bulk (Code, Description) SELECT 'X' || i, hex(randomblob(60)) FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // the crash's state: the file as it was before the checkpoint, and the log
    const QString crashed = dir.filePath(QStringLiteral("crashed.db"));
    ASSERT_TRUE(QFile::copy(live, crashed));
    ASSERT_TRUE(QFile::copy(live + QStringLiteral("-wal"), crashed + QStringLiteral("-wal")));
    // the checkpoint's first write: page 1 with the new page count
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE);", nullptr, nullptr, nullptr), SQLITE_OK);
    const QByteArray page1 = Head(live, PageSize(live));
    sqlite3_close(db);
    {
        QFile f(crashed);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        f.write(page1);
        f.close();
        ASSERT_EQ(QFile(crashed).size(), size);
    }
    const QByteArray file = Bytes(crashed), log = Bytes(crashed + QStringLiteral("-wal"));
    const quint32 pages = (quint8(page1[28]) << 24) | (quint8(page1[29]) << 16) | (quint8(page1[30]) << 8) | quint8(page1[31]);
    ASSERT_LT(QFile(crashed).size(), qint64(pages) * PageSize(crashed)) << "the file is shorter than its header says";

    EXPECT_EQ(CheckDatabaseFile(crashed), DatabaseFileKind::Tallora);
    EXPECT_EQ(Bytes(crashed), file);   // the look changed nothing
    EXPECT_EQ(Bytes(crashed + QStringLiteral("-wal")), log);
    EXPECT_FALSE(QFile::exists(crashed + QStringLiteral("-shm")));
    Server srv(crashed);
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM bulk WHERE Code LIKE 'X%'")).toInt(), 3000);
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
}

// Another program writing the database and checkpointing all the while: every open by a second
// user finds it a Tallora database.
TEST(DatabaseFile, AnotherProgramCheckpointingMeanwhileNeverMakesTheDatabaseLookDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.db"));
    MakeTalloraDatabase(path);
    const pid_t writer = ::fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) ::_exit(1);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 8; CREATE TABLE bulk (Code TEXT, Description TEXT);", nullptr, nullptr, nullptr);
        for (int i = 0;; ++i) {
            const QByteArray sql = QStringLiteral("INSERT INTO bulk (Code, Description) VALUES ('W%1', hex(randomblob(900)))")
                                       .arg(i)
                                       .toUtf8();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
    }
    ASSERT_GT(writer, 0);
    ::usleep(200000);
    QStringList refused;
    for (int i = 0; i < 200; ++i) {
        try {
            CheckDatabaseFile(path);
        } catch (const ServerError& e) {
            refused << e.text();
        }
    }
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(refused, QStringList());
    Server srv(path);
    EXPECT_GT(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM bulk WHERE Code LIKE 'W%'")).toInt(), 0);
}

namespace {

// Another program's database left by a crash in the middle of a change that emptied it: the file
// shows no table, the journal beside it holds what SQLite rolls back on opening. The crash is
// made by a file layer that ends the process when SQLite deletes the journal at the commit.
sqlite3_vfs g_crashingVfs;
int (*g_delete)(sqlite3_vfs*, const char*, int) = nullptr;

void MakeForeignWithHotJournal(const QString& path)
{
    MakeForeignWith(path, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes (text) VALUES ('keep me');");
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        g_crashingVfs = *base;
        g_crashingVfs.zName = "crash-at-journal-delete";
        g_delete = base->xDelete;
        g_crashingVfs.xDelete = [](sqlite3_vfs* vfs, const char* name, int sync) {
            if (QByteArray(name).endsWith("-journal")) ::_exit(0);
            return g_delete(vfs, name, sync);
        };
        sqlite3_vfs_register(&g_crashingVfs, 0);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, "crash-at-journal-delete") != SQLITE_OK) ::_exit(2);
        sqlite3_exec(db, "DROP TABLE notes;", nullptr, nullptr, nullptr);
        ::_exit(3);   // the commit deleted no journal
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
}

} // namespace

// What SQLite makes of a file on opening decides: a journal left beside another program's file is
// rolled back first (in a private copy), and a table named like one of ours is not ours unless it
// is made as ours. Either file is refused and left as it was.
TEST(DatabaseFile, AJournalLeftBesideAForeignFileAndATableNamedLikeOursAreSeen)
{
    QTemporaryDir dir;
    const QString journalled = dir.filePath(QStringLiteral("journalled.db"));
    MakeForeignWithHotJournal(journalled);
    const QString lookalike = dir.filePath(QStringLiteral("lookalike.db"));
    MakeForeignWith(lookalike, "CREATE TABLE tbsSchemaScript (Script TEXT); CREATE TABLE notes (id INTEGER);");
    const QString oldLookalike = dir.filePath(QStringLiteral("old-lookalike.db"));
    MakeForeignWith(oldLookalike, "CREATE TABLE tbPasswordMain (UserName TEXT); PRAGMA user_version = 4;");
    for (const QString& path : {journalled, lookalike, oldLookalike}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray file = Bytes(path);
        const QStringList beside = SideFiles(path);
        QList<QByteArray> besideBytes;
        for (const QString& s : beside) besideBytes << Bytes(s);
        EXPECT_EQ(RefusalOf(path).toStdString(),
                  QStringLiteral("The file %1 is not a Tallora database. It was not opened and nothing in it was changed.")
                      .arg(path)
                      .toStdString());
        EXPECT_EQ(Bytes(path), file);
        EXPECT_EQ(SideFiles(path), beside);
        for (int i = 0; i < beside.size(); ++i) EXPECT_EQ(Bytes(beside[i]), besideBytes[i]);
    }
    // SQLite itself, opening the journalled file, finds the other program's table again
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(journalled.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT text FROM notes", -1, &st, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
