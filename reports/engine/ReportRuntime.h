#pragma once
// The report engine the program installs (SetReportEngine): PrepareReport opens a definition
// from the REPORTS folder, gives it the company's name and address as its two headings, points
// its tables at the connected database and fills its parameter fields by position; ShowReport
// opens a new viewer window on that report.
#include "reports/ReportRoutines.h"
#include "reports/engine/PreparedReport.h"

#include <QPointer>
#include <QList>
#include <memory>

namespace tallora {

class frmReportViewer;

class ReportRuntime : public ReportEngine {
public:
    void PrepareReport(const QString& reportFile, const QStringList& values) override;
    void ShowReport(bool groupTree, const QString& caption) override;
    void CloseViewers() override;

    // The report opened last (gCurrentReport): set by every PrepareReport that found its file,
    // handed to the next viewer, cleared whenever a viewer closes.
    std::shared_ptr<reports::PreparedReport> CurrentReport() const { return m_current; }
    // The viewers open now, oldest first.
    QList<frmReportViewer*> Viewers() const;

private:
    std::shared_ptr<reports::PreparedReport> m_current;
    QList<QPointer<frmReportViewer>> m_viewers;
};

// The program's runtime (installed by RegisterReports).
ReportRuntime& Reports();

} // namespace tallora
