/*
 * Expands each argument into JSON case files and passes every file to the caller's run function,
 * which returns a difference (empty on pass) and may set the case's name. Each failure prints a
 * FAIL line, then a pass/fail count; the exit code is 2 for no arguments, else 1 or 0.
 */
#include "tests/cases/CaseFileRunner.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTextStream>

namespace tallora::test {

QStringList CaseFiles(const QString& dirOrFile)
{
    // A file given directly is run whatever its extension.
    if (QFileInfo(dirOrFile).isFile()) return {dirOrFile};
    QStringList files;
    QDirIterator it(dirOrFile, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // Sorting gives the cases, and their FAIL lines, a fixed order.
    files.sort();
    return files;
}

int RunCaseFiles(const QStringList& args, const QString& program,
                 const std::function<QString(const QString& path, QString& name)>& run)
{
    QTextStream out(stdout);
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
            QString name;
            const QString diff = run(path, name);
            if (diff.isEmpty()) {
                ++passed;
                continue;
            }
            out << "FAIL " << path << (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QStringLiteral(")"))
                << ": " << diff << "\n";
            ++failed;
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    out.flush();
    // A run that found no case fails too.
    return failed > 0 || passed == 0 ? 1 : 0;
}

} // namespace tallora::test
