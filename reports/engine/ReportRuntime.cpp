/*
 * Holds the report prepared last and the viewer windows opened on it. PrepareReport configures a
 * report against the company and the open connection, ShowReport hands that report to a new
 * frmReportViewer, and the viewer's Closed signal clears it again. Viewers are tracked through
 * QPointer, so deleted windows drop out by themselves.
 */
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/frmReportViewer.h"

#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsCompanySetup.h"

namespace tallora {

void ReportRuntime::PrepareReport(const QString& reportFile, const QStringList& values)
{
    // A file that cannot be opened leaves the report opened before as it was.
    m_current = reports::PreparedReport::Open(reportFile);
    clsCompanySetup& company = Ctx().gCompanySetup();
    m_current->SetHeadings(company.CompanyName(), company.GetCompanyAddress());
    Connection& cn = Ctx().SQLConnection();
    // An empty DbName in the connection settings falls back to the connection's default database.
    const QString database = Ctx().gConnection.DbName.isEmpty() ? cn.DefaultDatabase() : Ctx().gConnection.DbName;
    m_current->PointTablesAt(database);
    if (!cn.IsOpen()) throw reports::ReportError(QStringLiteral("The report cannot log on: the database connection is closed."));
    m_current->SetValues(values);
    // Every report, from the parameter screen or shown directly, shows only the employees the
    // user reaches.
    m_current->SetReach(UserReach::Current());
}

void ReportRuntime::ShowReport(bool groupTree, const QString& caption)
{
    if (!m_current) return;
    auto* viewer = new frmReportViewer(m_current);
    viewer->setShowGroupTree(groupTree);
    viewer->setWindowTitle(caption);
    // Any viewer's closing clears the current report, so each ShowReport needs a fresh
    // PrepareReport first.
    QObject::connect(viewer, &frmReportViewer::Closed, [this] { m_current.reset(); });
    // A failed load has already closed the window, so it is not tracked.
    if (!viewer->Form_Load()) return;
    m_viewers << viewer;
    viewer->show();
}

void ReportRuntime::CloseViewers()
{
    for (frmReportViewer* v : Viewers()) v->close();
}

QList<frmReportViewer*> ReportRuntime::Viewers() const
{
    QList<frmReportViewer*> open;
    for (const auto& v : m_viewers)
        if (v && v->isVisible()) open << v.data();
    return open;
}

ReportRuntime& Reports()
{
    static ReportRuntime runtime;
    return runtime;
}

} // namespace tallora
