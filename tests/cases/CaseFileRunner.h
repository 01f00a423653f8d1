#pragma once
// The main loop of the case-file runners (dtr_cases, shift_hours_cases): the arguments name case
// files or folders searched for *.json; every case found is run, each failing one printed as
// "FAIL <path> (<name>): <difference>", then "N passed, M failed". The exit code is 1 when a case
// failed or none was found, 2 without arguments. Qt Core only.
#include <QString>
#include <QStringList>
#include <functional>

namespace tallora::test {

// Every *.json file under `dirOrFile` (recursively, in path order), or the file itself.
QStringList CaseFiles(const QString& dirOrFile);

// `run` returns "" when the case at `path` holds, else its first difference; it may set `name`.
int RunCaseFiles(const QStringList& args, const QString& program,
                 const std::function<QString(const QString& path, QString& name)>& run);

} // namespace tallora::test
