#pragma once
// The report routines: open a report file with the database log-on and positional values,
// and show the opened report in a new viewer window.
//
//   PrepareReport(folder + "/REPORTS/POSTEDSCHEDULE.RPT", {"1", "01/15/2021"});
//   ShowReport(false, "POSTED SCHEDULE");
//
// Both go through the report engine installed with SetReportEngine; while none is installed
// they do nothing (HasReportEngine() tells). Errors of the engine (a missing file, a failed
// log-on) reach the caller.
#include <QString>
#include <QStringList>

namespace tallora {

class ReportEngine {
public:
    virtual ~ReportEngine() = default;
    virtual void PrepareReport(const QString& reportFile, const QStringList& values) = 0;
    virtual void ShowReport(bool groupTree, const QString& caption) = 0;
    // Closes every viewer the engine opened (the program is ending).
    virtual void CloseViewers() {}
};

// Installs an engine (nullptr for none) and returns the previous one.
ReportEngine* SetReportEngine(ReportEngine* engine);
bool HasReportEngine();

void PrepareReport(const QString& reportFile, const QStringList& values);
void ShowReport(bool groupTree, const QString& caption);
// The report viewers are windows of their own: the main window closes them as it ends.
void CloseReportViewers();

// The full path of a report file given as the program writes it ("\REPORTS\NAME.RPT"): the
// program's folder followed by the text, with the separators of this platform.
QString ReportFilePath(const QString& fileText);

} // namespace tallora
