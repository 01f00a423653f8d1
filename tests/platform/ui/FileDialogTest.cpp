// The program's file dialogs beside a database it has open: listing the database's folder reads
// nothing of the database file, so its connection keeps its locks and another program closing
// the same database leaves the database's log where it is.
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tallora;

namespace {

const char* const kOtherProgram = "TALLORA_TEST_OTHER_PROGRAM_ON";

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// Another program on the database: it opens it, reads and ends (closing it last of all, it
// would check the log into the file and delete it).
void RunOtherProgram(const QString& database)
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kOtherProgram), database);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FileDialogs.OtherProgram")});
    ASSERT_TRUE(other.waitForFinished(30000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
}

} // namespace

// (the other program of the test below, run in a process of its own)
TEST(FileDialogs, OtherProgram)
{
    const QByteArray database = qgetenv(kOtherProgram);
    if (database.isEmpty()) GTEST_SKIP() << "run by ListingTheFolderOfAnOpenDatabaseKeepsItsLog";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.constData(), &db), SQLITE_OK);
    Exec(db, "SELECT COUNT(*) FROM t");
    sqlite3_close(db);
}

TEST(FileDialogs, ListingTheFolderOfAnOpenDatabaseKeepsItsLog)
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("site.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
    Exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t (a); INSERT INTO t VALUES (1);");
    Exec(db, "SELECT COUNT(*) FROM t");
    const QString log = database + QStringLiteral("-wal");
    ASSERT_TRUE(QFile::exists(log));

    // (the working folder the database's: a dialog starts there before it is pointed anywhere)
    const QString working = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (const bool save : {false, true}) {
        const auto dialog = MakeFileDialog(nullptr, QStringLiteral("Choose"), folder.path(),
                                           {QStringLiteral("All files (*)")}, save);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        dialog->show();
        // until the folder is listed and each entry's type and icon asked for
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 3000) {
            QApplication::processEvents();
            const QModelIndex root = model->index(folder.path());
            if (root.isValid() && model->rowCount(root) > 0 && waited.elapsed() > 800) break;
            QThread::msleep(20);
        }
        const QModelIndex entry = model->index(database);
        ASSERT_TRUE(entry.isValid());
        model->data(entry, Qt::DecorationRole);
        model->type(entry);
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        dialog->close();
        RunOtherProgram(database);
        EXPECT_TRUE(QFile::exists(log)) << (save ? "save" : "open") << ": the other program took itself for the last one";
    }
    QDir::setCurrent(working);
    Exec(db, "INSERT INTO t VALUES (2)");
    sqlite3_close(db);
}
