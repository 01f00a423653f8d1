#pragma once
// The demo organisation after "Process all", with the report area registered: the fixture of the
// report tests on the demo and of the walk through the Reports menu.
#include "core/CommandTable.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "processing/frmProcessDTR.h"
#include "reports/Registration.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"
#include "tests/support/ScreenFixture.h"

#include <QDir>

namespace tallora::test {

class DemoReports : public ScreenTest {
protected:
    DemoReports() : ScreenTest(Organisation::Demo) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        ClearCommandRegistrations();
        RegisterReports();
        frmReportOption::Instance().Reset();
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
        auto* p = Open<frmProcessDTR>();
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        p->cmdProcessAll_Click();
        Screens().Unload<frmProcessDTR>();
    }
    void TearDown() override
    {
        for (frmReportViewer* v : Reports().Viewers()) v->close();
        frmReportOption::Instance().Reset();
        ClearCommandRegistrations();
        ScreenTest::TearDown();
    }
    // Opens a catalogued report for the current period through the parameter screen.
    frmReportViewer* Run(int code)
    {
        const clsPayrollSetup& setup = Ctx().gPayrollSetup();
        frmReportOption& r = frmReportOption::Instance();
        r.setDateFrom(setup.StartDate());
        r.setDateTo(setup.EndDate());
        r.setReportCode(code);
        r.Show();
        const int before = int(Reports().Viewers().size());
        Screens().Find<frmReportOptionForm>()->cmdOK_Click();
        const auto viewers = Reports().Viewers();
        return viewers.size() > before ? viewers.back() : nullptr;
    }
    void Shot(frmReportViewer* v, const QString& name)
    {
        const QString folder = qEnvironmentVariable("TALLORA_REPORT_SHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        // the window as it opens on a 1366x768 screen, then the page at 150%
        v->resize(frmReportViewer::OpeningSize(QRect(0, 0, 1366, 768)));
        v->cmdMore->click();
        QCoreApplication::processEvents();
        v->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("-window.png"));
        v->SetZoom(150);
        v->RenderPage(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

} // namespace tallora::test
