/*
 * Routes the report routines to one ReportEngine held in a file-local slot, and each routine does
 * nothing while that slot is empty. SetReportEngine swaps the engine and reports the new state to
 * RegisterReportEngine. ReportFilePath builds a path under the program's folder.
 */
#include "reports/ReportRoutines.h"
#include "core/CommandTable.h"
#include "platform/ui/ServiceSlot.h"

#include <QCoreApplication>

namespace tallora {

namespace {
// No desktop engine yet: until one is installed the report routines do nothing.
ServiceSlot<ReportEngine> g_engine;
}

ReportEngine* SetReportEngine(ReportEngine* engine)
{
    ReportEngine* previous = g_engine.Install(engine);
    // Called after the install, so it receives false when nullptr was installed.
    RegisterReportEngine(HasReportEngine());
    return previous;
}
bool HasReportEngine() { return g_engine.Installed() != nullptr; }

void PrepareReport(const QString& reportFile, const QStringList& values)
{
    if (ReportEngine* e = g_engine.Installed())
        e->PrepareReport(reportFile, values);
}

void ShowReport(bool groupTree, const QString& caption)
{
    if (ReportEngine* e = g_engine.Installed())
        e->ShowReport(groupTree, caption);
}

void CloseReportViewers()
{
    if (ReportEngine* e = g_engine.Installed())
        e->CloseViewers();
}

// Example: "\REPORTS\DTR_NEW.RPT" becomes "/REPORTS/DTR_NEW.RPT" appended to the program's folder.
// Text without a leading separator gets one, and empty text gives the folder plus "/".
QString ReportFilePath(const QString& fileText)
{
    QString text = fileText;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!text.startsWith(QLatin1Char('/')))
        text.prepend(QLatin1Char('/'));
    return QCoreApplication::applicationDirPath() + text;
}

} // namespace tallora
