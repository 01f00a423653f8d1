// dtr_cases DIR|FILE...: runs every DTR case file (*.json) found under the arguments against the
// DTR engine; prints one line per failing case with its first difference, then
// "N passed, M failed". Exits with 1 when a case fails or no case was found, 2 on bad usage.

#include "tests/cases/CaseFileRunner.h"
#include "tests/processing/dtr_cases/DtrCaseFile.h"

#include <QCoreApplication>

using namespace tallora::dtrcases;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallora::test::RunCaseFiles(app.arguments().mid(1), QStringLiteral("dtr_cases"),
                                       [](const QString& path, QString& name) {
                                           DtrCase c;
                                           QString error;
                                           if (!ReadCase(path, c, error)) return QStringLiteral("unreadable case: ") + error;
                                           name = c.name;
                                           return RunCase(c);
                                       });
}
