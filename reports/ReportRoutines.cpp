#include "reports/ReportRoutines.h"

#include <QCoreApplication>

namespace tallora {

namespace {
ReportEngine* g_engine = nullptr;
}

ReportEngine* SetReportEngine(ReportEngine* engine)
{
    ReportEngine* previous = g_engine;
    g_engine = engine;
    return previous;
}

bool HasReportEngine()
{
    return g_engine != nullptr;
}

void PrepareReport(const QString& reportFile, const QStringList& values)
{
    if (g_engine)
        g_engine->PrepareReport(reportFile, values);
}

void ShowReport(bool groupTree, const QString& caption)
{
    if (g_engine)
        g_engine->ShowReport(groupTree, caption);
}

QString ReportFilePath(const QString& fileText)
{
    QString text = fileText;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!text.startsWith(QLatin1Char('/')))
        text.prepend(QLatin1Char('/'));
    return QCoreApplication::applicationDirPath() + text;
}

} // namespace tallora
