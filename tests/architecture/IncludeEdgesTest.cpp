// The layers of the program, checked on the source tree: every `#include "folder/..."` of a
// source file is an edge from its folder to that folder, and each edge must be one the table
// below allows. A new source folder needs its row here before anything builds on it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

const QString kRoot = QStringLiteral(TALLORA_SOURCE_DIR);
const QString kQtWidgets = QStringLiteral(TALLORA_QT_WIDGETS_DIR);

// A source folder and the folders its files may include from ("*": any).
struct Layer {
    QString folder;
    QStringList may;
};

// A feature folder uses the shared layers and itself.
QStringList Feature(const QString& own)
{
    return {QStringLiteral("core"), QStringLiteral("platform"), QStringLiteral("suite"), QStringLiteral("reports"), own};
}

const std::vector<Layer>& Layers()
{
    static const std::vector<Layer> layers = {
        // The embedded server knows only itself (and no Qt Widgets header, checked apart).
        {QStringLiteral("server"), {QStringLiteral("server")}},
        // platform reaches the server only from the sources of platform/db: see Allowed.
        {QStringLiteral("platform"), {QStringLiteral("platform")}},
        {QStringLiteral("suite"), {QStringLiteral("platform"), QStringLiteral("suite")}},
        {QStringLiteral("core"), {QStringLiteral("platform"), QStringLiteral("suite"), QStringLiteral("core")}},
        {QStringLiteral("reports"), Feature(QStringLiteral("reports"))},
        // The entry-grid kit holds timekeeping rules shared by the entry screens.
        {QStringLiteral("entrykit"), {QStringLiteral("core"), QStringLiteral("platform"), QStringLiteral("suite"), QStringLiteral("entrykit")}},
        {QStringLiteral("mainwindow"), Feature(QStringLiteral("mainwindow"))},
        {QStringLiteral("toplevel"), Feature(QStringLiteral("toplevel"))},
        {QStringLiteral("processing"), Feature(QStringLiteral("processing"))},
        {QStringLiteral("punchlogs"), Feature(QStringLiteral("punchlogs"))},
        {QStringLiteral("shifts"), Feature(QStringLiteral("shifts")) << QStringLiteral("entrykit")},
        {QStringLiteral("scheduleentry"), Feature(QStringLiteral("scheduleentry")) << QStringLiteral("entrykit")},
        {QStringLiteral("overtime"), Feature(QStringLiteral("overtime")) << QStringLiteral("entrykit")},
        {QStringLiteral("latepayroll"), Feature(QStringLiteral("latepayroll")) << QStringLiteral("entrykit")},
        {QStringLiteral("periods"), Feature(QStringLiteral("periods"))},
        // main() puts the program together.
        {QStringLiteral("app"), {QStringLiteral("*")}},
    };
    return layers;
}

// Folders with sources outside the layers: tests, benchmarks and fuzz targets may reach any of them;
// the build's own headers (the precompiled header lists) include system headers only.
const QStringList kOutsideLayers = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("fuzz"),
                                    QStringLiteral("cmake")};

const Layer* LayerOf(const QString& folder)
{
    const auto& layers = Layers();
    const auto it = std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.folder == folder; });
    return it == layers.end() ? nullptr : &*it;
}

// May `file` (relative to the source root) include the project header `header`?
bool Allowed(const QString& file, const QString& header)
{
    const QString from = file.section(QLatin1Char('/'), 0, 0);
    const QString to = header.section(QLatin1Char('/'), 0, 0);
    const Layer* layer = LayerOf(from);
    if (!layer) return false;
    if (layer->may.contains(QStringLiteral("*")) || layer->may.contains(to)) return true;
    if (from == QLatin1String("platform") && to == QLatin1String("server"))
        return file.startsWith(QLatin1String("platform/db/")) && file.endsWith(QLatin1String(".cpp"));
    return false;
}

bool IsSource(const QString& path)
{
    return path.endsWith(QLatin1String(".h")) || path.endsWith(QLatin1String(".cpp"));
}

// The .h and .cpp files under a folder of the source root, relative to the root.
QStringList SourcesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(kRoot + QLatin1Char('/') + folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (IsSource(path)) files << QDir(kRoot).relativeFilePath(path);
    }
    files.sort();
    return files;
}

struct Include {
    bool quoted;      // "..." rather than <...>
    QString header;
};

std::vector<Include> IncludesOf(const QString& file)
{
    static const QRegularExpression line(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^">]+)[">])"),
                                         QRegularExpression::MultilineOption);
    QFile f(kRoot + QLatin1Char('/') + file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    std::vector<Include> found;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        found.push_back({m.captured(1) == QLatin1String("\""), m.captured(2).trimmed()});
    }
    return found;
}

// A header of Qt Widgets, by either spelling: <QWidget> or <QtWidgets/QWidget>.
bool IsQtWidgetsHeader(const QString& header)
{
    if (header.startsWith(QLatin1String("QtWidgets"))) return true;
    return !header.contains(QLatin1Char('/')) && QFileInfo::exists(kQtWidgets + QLatin1Char('/') + header);
}

} // namespace

TEST(IncludeEdges, TheRulesTellAllowedEdgesFromForbiddenOnes)
{
    struct {
        const char* file;
        const char* header;
        bool allowed;
    } cases[] = {
        {"core/UserContext.cpp", "suite/clsFenwood.h", true},
        {"core/UserContext.cpp", "server/Server.h", false},                     // features never reach the server
        {"core/UserContext.cpp", "mainwindow/frmMDIMain.h", false},             // nor up the layers
        {"suite/clsFenwood.cpp", "core/UserContext.h", false},
        {"platform/db/EmbeddedConnection.cpp", "server/Server.h", true},
        {"platform/db/Connection.h", "server/ResultSet.h", false},               // never from a platform header
        {"platform/ui/Grid.cpp", "server/Server.h", false},
        {"server/Server.cpp", "platform/db/RowSet.h", false},
        {"processing/frmProcessDTR.cpp", "reports/ReportRoutines.h", true},
        {"processing/frmProcessDTR.cpp", "toplevel/frmUserSettings.h", false},  // another feature's screen, not listed
        {"toplevel/frmMenuPasswordSetting.cpp", "mainwindow/frmMDIMain.h", false},   // through core/MainWindowHost.h
        {"periods/Registration.cpp", "core/CommandTable.h", true},              // every area registers in core
        {"periods/Registration.cpp", "mainwindow/CommandTable.h", false},       // and no feature reaches the main window
        {"reports/Registration.cpp", "mainwindow/CommandTable.h", false},
        {"processing/frmProcessDTR.cpp", "mainwindow/frmMDIMain.h", false},
        {"core/CommandTable.cpp", "reports/frmReportOption.h", false},          // nor a lower folder a higher one
        {"core/CommandTable.cpp", "mainwindow/MenuTree.h", false},
        {"periods/frmPeriods.cpp", "tests/support/TestDatabase.h", false},
        {"newfolder/a.cpp", "core/UserContext.h", false},                       // a folder without a row
        {"app/main.cpp", "server/demo/DemoData.h", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Allowed(QString::fromLatin1(c.file), QString::fromLatin1(c.header)), c.allowed)
            << c.file << " -> " << c.header;
}

TEST(IncludeEdges, EverySourceFolderHasARow)
{
    ASSERT_TRUE(QFileInfo::exists(kRoot + QStringLiteral("/server/Server.h"))) << kRoot.toStdString();
    QStringList missing;
    for (const QString& folder : QDir(kRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kOutsideLayers.contains(folder)) continue;
        if (QFileInfo::exists(kRoot + QLatin1Char('/') + folder + QStringLiteral("/CMakeCache.txt"))) continue;   // a build tree
        if (!LayerOf(folder) && !SourcesUnder(folder).isEmpty()) missing << folder;
    }
    EXPECT_TRUE(missing.isEmpty()) << "source folders with no row in the table of allowed includes: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(IncludeEdges, EveryIncludeFollowsTheLayers)
{
    ASSERT_TRUE(QFileInfo::exists(kQtWidgets + QStringLiteral("/QWidget"))) << kQtWidgets.toStdString();
    int edges = 0;
    QStringList forbidden;
    for (const Layer& layer : Layers()) {
        for (const QString& file : SourcesUnder(layer.folder)) {
            for (const Include& inc : IncludesOf(file)) {
                if (!inc.quoted) {
                    if (layer.folder == QLatin1String("server") && IsQtWidgetsHeader(inc.header))
                        forbidden << file + QStringLiteral(" -> <") + inc.header + QLatin1Char('>');
                    continue;
                }
                if (!inc.header.contains(QLatin1Char('/'))) continue;   // beside the file
                ++edges;
                if (!Allowed(file, inc.header)) forbidden << file + QStringLiteral(" -> ") + inc.header;
            }
        }
    }
    ASSERT_GT(edges, 100) << "the scan found almost no includes under " << kRoot.toStdString();
    EXPECT_TRUE(forbidden.isEmpty()) << "forbidden includes:\n  " << forbidden.join(QStringLiteral("\n  ")).toStdString();
}

TEST(IncludeEdges, EveryFeatureAreaRegistersInOneRegistrationFile)
{
    QStringList wrong;
    for (const Layer& layer : Layers()) {
        // The feature areas: the folders that may use the reports area, except the main window,
        // which serves the registrations rather than making any.
        if (!layer.may.contains(QStringLiteral("reports")) || layer.folder == QLatin1String("mainwindow")) continue;
        QStringList registrations;
        for (const QString& file : SourcesUnder(layer.folder))
            if (file.endsWith(QLatin1String("Registration.cpp"))) registrations << file;
        if (registrations != QStringList{layer.folder + QStringLiteral("/Registration.cpp")})
            wrong << layer.folder + QStringLiteral(": ") +
                         (registrations.isEmpty() ? QStringLiteral("none") : registrations.join(QStringLiteral(", ")));
    }
    EXPECT_TRUE(wrong.isEmpty()) << "each feature area registers in exactly one <area>/Registration.cpp:\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString();
}

// A file dialog lists a folder, and Qt's own asks each listed file's type, reading the first
// bytes of any whose name does not settle it: opened and closed beside the connection, the
// database file loses the connection's locks. Every dialog is therefore made by the one helper
// that names files by their names alone (platform/ui/FileDialog), and nothing else in the program
// lists a folder with Qt's models or asks a file's type by its contents.
TEST(SourceRules, OnlyTheFileDialogHelperListsFoldersOrAsksFilesTheirType)
{
    static const QRegularExpression named(QStringLiteral(R"(\b(QFileDialog|QFileSystemModel|QFileIconProvider|QMimeDatabase)\b)"));
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QStringList helper = {QStringLiteral("platform/ui/FileDialog.h"), QStringLiteral("platform/ui/FileDialog.cpp")};
    QStringList wrong;
    int helperNames = 0;
    for (const Layer& layer : Layers()) {
        for (const QString& file : SourcesUnder(layer.folder)) {
            QFile f(kRoot + QLatin1Char('/') + file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            const QString code = QString::fromUtf8(f.readAll()).remove(comments);
            for (auto it = named.globalMatch(code); it.hasNext();) {
                const QString name = it.next().captured(1);
                // the helper makes Qt's dialog with icons of its own; it never asks a file's type
                if (helper.contains(file) && name != QLatin1String("QMimeDatabase")) {
                    ++helperNames;
                    continue;
                }
                wrong << file + QStringLiteral(": ") + name;
            }
        }
    }
    ASSERT_GT(helperNames, 0) << "the scan did not find the file dialog helper under " << kRoot.toStdString();
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << "file dialogs are made by MakeFileDialog / ChooseFileName alone, and no file's type is "
                                    "asked by its contents:\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString();
}
