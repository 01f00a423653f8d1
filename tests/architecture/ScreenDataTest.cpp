// The data shape, checked on the source tree: a screen runs no command itself (its data class
// holds the connection and runs them), and no source of the folder reads a list's records by a
// `kCol` position.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(TALLORA_SOURCE_DIR);

struct Finding {
    QString file;
    QString text;
};

// Every match of `pattern` in the folder's files whose names match `names`.
std::vector<Finding> Find(const QString& folder, const QString& names, const QRegularExpression& pattern)
{
    std::vector<Finding> found;
    QDirIterator it(kRoot + QLatin1Char('/') + folder, {names}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines)
            if (pattern.match(line).hasMatch()) found.push_back({QFileInfo(path).fileName(), line.trimmed()});
    }
    return found;
}

// A command run on a connection.
const QRegularExpression& Command()
{
    static const QRegularExpression command(QStringLiteral(R"(Connection\(\)|\bExecute\(|\bOpenRecordset\()"));
    return command;
}

class ScreenData : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenData, ScreensRunNoCommandAndListsAreReadByName)
{
    const QString folder = QString::fromLatin1(GetParam());
    ASSERT_TRUE(QFileInfo(kRoot + QLatin1Char('/') + folder).isDir()) << folder.toStdString();
    for (const Finding& f : Find(folder, QStringLiteral("frm*.cpp"), Command()))
        ADD_FAILURE() << folder.toStdString() << "/" << f.file.toStdString() << " runs a command: " << f.text.toStdString();
    static const QRegularExpression position(QStringLiteral(R"(\bkCol)"));
    for (const Finding& f : Find(folder, QStringLiteral("*.*"), position))
        ADD_FAILURE() << folder.toStdString() << "/" << f.file.toStdString() << " reads by position: " << f.text.toStdString();
}

// Sources that are no screen but act for one (the main window's own commands, the menu password)
// run their commands through their data class too.
TEST(ScreenData, ActionsRunNoCommandThemselves)
{
    for (const char* file : {"TopLevelActions.cpp", "MenuPassword.cpp"})
        for (const Finding& f : Find(QStringLiteral("toplevel"), QString::fromLatin1(file), Command()))
            ADD_FAILURE() << "toplevel/" << f.file.toStdString() << " runs a command: " << f.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, ScreenData, ::testing::Values("shifts", "scheduleentry", "latepayroll", "overtime", "toplevel",
                                                                 "periods", "processing", "punchlogs", "reports", "core",
                                                                 "entrykit", "mainwindow", "suite", "app"));

}   // namespace
