// What the server does with the file it is pointed at: only a Tallora database, an empty file or
// a new one is opened; anything else is refused with a message and left byte for byte as it was,
// without files beside it and without a descriptor left open.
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
