// dtr_cases DIR|FILE...: runs every DTR case file (*.json) found under the arguments against the
// DTR engine; prints one line per failing case with its first difference, then
// "N passed, M failed". Exits with 1 when a case fails or no case was found, 2 on bad usage.

#include "tests/processing/dtr_cases/DtrCaseFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace tallora::dtrcases;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: dtr_cases DIR|FILE...\n";
        return 2;
    }

    int passed = 0;
    int failed = 0;
    for (const QString& arg : args) {
        if (!QFileInfo::exists(arg)) {
            out << "FAIL " << arg << ": no such file or directory\n";
            ++failed;
            continue;
        }
        for (const QString& path : CaseFiles(arg)) {
            DtrCase c;
            QString error;
            if (!ReadCase(path, c, error)) {
                out << "FAIL " << path << ": unreadable case: " << error << "\n";
                ++failed;
                continue;
            }
            const QString diff = RunCase(c);
            if (diff.isEmpty()) {
                ++passed;
            } else {
                out << "FAIL " << path << " (" << c.name << "): " << diff << "\n";
                ++failed;
            }
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    out.flush();
    return failed > 0 || passed == 0 ? 1 : 0;
}
