// The reports on the demo organisation after "Process all": the DTR report's totals per employee
// equal the sums of that employee's processed rows, every report command of the menu opens a
// report, and a DTR sheet renders as a printed page. With TALLORA_REPORT_SHOTS set to a folder,
// the first page of the DTR sheet and of the payroll summary are saved there as PNG.
#include "core/clsPayrollSetup.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/frmMDIMain.h"
#include "suite/clsFenwood.h"
#include "processing/frmProcessDTR.h"
#include "reports/Registration.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"
#include "tests/support/Printers.h"
#include "tests/support/ScreenFixture.h"

#include <QDir>
#include <ostream>
#include <QLabel>
#include <QMap>

using namespace tallora;
using namespace tallora::reports;

namespace {

class DemoReports : public test::ScreenTest {
protected:
    DemoReports() : test::ScreenTest(test::Organisation::Demo) {}
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        ClearCommandRegistrations();
        RegisterReports();
        frmReportOption::Instance().Reset();
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
        auto* p = Open<frmProcessDTR>();
        msgs.Expect("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        p->cmdProcessAll_Click();
        Screens().Unload<frmProcessDTR>();
    }
    void TearDown() override
    {
        for (frmReportViewer* v : Reports().Viewers()) v->close();
        frmReportOption::Instance().Reset();
        ClearCommandRegistrations();
        test::ScreenTest::TearDown();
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
        v->SetZoom(150);
        v->RenderPage(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        v->resize(1000, 760);
        v->cmdMore->click();
        v->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("-window.png"));
    }
};

TEST_F(DemoReports, TheDtrTotalsOfEachEmployeeEqualTheSumsOfHisProcessedRows)
{
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth")), 0);
    frmReportViewer* v = Run(12);
    ASSERT_TRUE(v);
    Shot(v, QStringLiteral("dtr-sheet"));
    if (!qEnvironmentVariable("TALLORA_REPORT_SHOTS").isEmpty())
        Screens().Find<frmReportOptionForm>()->grab().save(qEnvironmentVariable("TALLORA_REPORT_SHOTS") +
                                                           QStringLiteral("/report-parameters.png"));
    const PreparedReport& r = *v->Report();
    // The sheet's group totals, by employee (the group header begins with the number).
    QMap<QString, QStringList> totals;
    QString employee;
    for (const ReportPage& p : r.Pages())
        for (const ReportLine& l : p.lines) {
            if (l.kind == ReportLine::GroupHeader) employee = l.text.section(QLatin1Char(' '), 0, 0);
            if (l.kind == ReportLine::Totals) totals[employee] = l.cells;
        }
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    const QString from = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate);
    const QString to = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy")).addDays(1).toString(Qt::ISODate);
    const auto sums = Rows(QStringLiteral(
        "SELECT Empnum, SUM(CASE WHEN Kind = 'W' THEN TardyMin ELSE 0 END), SUM(CASE WHEN Kind = 'W' THEN UndertimeMin ELSE 0 END), "
        "SUM(CASE WHEN Kind = 'W' THEN WorkMin ELSE 0 END), SUM(CASE WHEN Kind = 'O' THEN WorkMin ELSE 0 END), SUM(NPMin) "
        "FROM tbtDataMonth WHERE TransDate >= '%1' AND TransDate < '%2' GROUP BY Empnum").arg(from, to));
    ASSERT_FALSE(sums.empty());
    auto hhmm = [](const QString& minutes) {
        const int m = minutes.toInt();
        return QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    for (const QStringList& s : sums) {
        SCOPED_TRACE(s[0].toStdString());
        ASSERT_TRUE(totals.contains(s[0]));
        const QStringList& t = totals[s[0]];
        // columns: DATE DAY SHIFT IN OUT TARDY UNDERTIME WORK OVERTIME NIGHT HOLIDAY REMARKS
        EXPECT_EQ(t.value(5), hhmm(s[1]));
        EXPECT_EQ(t.value(6), hhmm(s[2]));
        EXPECT_EQ(t.value(7), hhmm(s[3]));
        EXPECT_EQ(t.value(8), hhmm(s[4]));
        EXPECT_EQ(t.value(9), hhmm(s[5]));
    }
    EXPECT_EQ(r.PageCount(), int(totals.size()));   // a sheet per employee
}

// Through the main window's dispatcher, as a user walks the Reports menu: every report command
// that a menu entry offers opens its report with rows (the two posting reports directly).
TEST_F(DemoReports, EveryReportCommandOfTheMenuOpensAReportWithRows)
{
    Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
    Ctx().gSetup();
    frmMDIMain main;
    main.Form_Load();
    QStringList empty, offered;
    for (const CommandInfo& c : CommandTable::Rows()) {
        if ((c.kind != CommandKind::Report && c.kind != CommandKind::DirectReport) || !c.offered) continue;
        SCOPED_TRACE(c.key.toStdString());
        offered << c.key;
        const int before = int(Reports().Viewers().size());
        main.RunCommand(c.key);
        if (c.kind == CommandKind::Report) {
            auto* f = Screens().Find<frmReportOptionForm>();
            ASSERT_TRUE(f);
            if (const CatalogueEntry* e = FindReport(c.reportCode); e && e->needsScheduleCode) {
                f->txtReport[4]->setText(QStringLiteral("VL"));
                f->lblDescription[4]->setText(QStringLiteral("Vacation Leave"));
            }
            f->cmdOK_Click();
            // closed before the next command: an open screen keeps the dates it has
            Screens().Unload<frmReportOptionForm>();
        }
        ASSERT_EQ(int(Reports().Viewers().size()), before + 1);
        frmReportViewer* v = Reports().Viewers().back();
        EXPECT_GE(v->Report()->PageCount(), 1);
        if (v->Report()->Rows().empty()) empty << c.key;
        if (c.reportCode == 47) Shot(v, QStringLiteral("dtr-summary"));
        v->close();
    }
    EXPECT_EQ(offered.size(), 29);
    EXPECT_EQ(empty, QStringList()) << "without rows on the demo";
}

} // namespace
