// dtr_cases DIR|FILE...: runs every DTR case file (*.json) found under the arguments against the
// DTR engine; prints one line per failing case with its first difference, then
// "N passed, M failed". Exits with 1 when a case fails or no case was found, 2 on bad usage.

#include "tests/processing/dtr_cases/DtrCaseFile.h"
#include "tests/support/CaseRunner.h"

using namespace tallora::dtrcases;

int main(int argc, char** argv)
{
    return tallora::test::RunCaseFiles(argc, argv, "dtr_cases", [](const QString& path) {
        DtrCase c;
        tallora::test::CaseOutcome out;
        if (ReadCase(path, c, out.error)) {
            out.name = c.name;
            out.diff = RunCase(c);
        } else if (out.error.isEmpty()) {
            out.error = QStringLiteral("unreadable");
        }
        return out;
    });
}
