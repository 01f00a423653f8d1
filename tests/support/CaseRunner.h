#pragma once
// The main of a case-file runner (dtr_cases, schedule_check_cases): runs every case file (*.json)
// found under the arguments, prints one line per failing case, then "N passed, M failed"; exits
// with 1 when a case fails or no case was found, 2 on bad usage. QtCore only.
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace tallora::test {

// What one case gave: `error` for an unreadable case, else `diff` ("" when it holds).
struct CaseOutcome {
    QString error;
    QString name;
    QString diff;
};

// The case files of a folder (recursively, sorted) or the file itself.
inline QStringList CaseFiles(const QString& dirOrFile)
{
    if (QFileInfo(dirOrFile).isFile()) return {dirOrFile};
    QStringList files;
    QDirIterator it(dirOrFile, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

inline int RunCaseFiles(int argc, char** argv, const char* program,
                        const std::function<CaseOutcome(const QString& path)>& run)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: " << program << " DIR|FILE...\n";
        return 2;
    }
    int passed = 0, failed = 0;
    for (const QString& arg : args) {
        if (!QFileInfo::exists(arg)) {
            out << "FAIL " << arg << ": no such file or directory\n";
            ++failed;
            continue;
        }
        for (const QString& path : CaseFiles(arg)) {
            const CaseOutcome c = run(path);
            if (!c.error.isEmpty()) {
                out << "FAIL " << path << ": unreadable case: " << c.error << "\n";
                ++failed;
            } else if (!c.diff.isEmpty()) {
                out << "FAIL " << path << " (" << c.name << "): " << c.diff << "\n";
                ++failed;
            } else {
                ++passed;
            }
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    out.flush();
    return failed > 0 || passed == 0 ? 1 : 0;
}

} // namespace tallora::test
