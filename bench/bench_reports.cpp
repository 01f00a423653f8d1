// The payroll DTR summary over a large demo organisation after "Process all": the preparation
// procedure, the query, the layout and the first page drawn, as the report screen and the viewer
// run them. Reports the time to the first page.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"
#include "processing/frmProcessDTR.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/PreparedReport.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tallora;

namespace {

class YesMessages : public MessageService {
public:
    int Show(const QString&, int style, const QString&) override { return (style & 7) == vbYesNo ? vbYes : vbOK; }
    std::optional<QString> Input(const QString&, const QString&, const QString&) override { return QString(); }
};

void BM_PayrollSummaryFirstPage(benchmark::State& state)
{
    const int employees = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    {
        server::Server srv(file);
        server::DemoOptions options;
        options.employees = employees;
        options.adminPassword = QStringLiteral("bench-only");
        server::CreateDemoData(srv, options);
    }
    auto cn = OpenEmbeddedConnection(file);
    YesMessages answers;
    SetMessageService(&answers);
    ResetUserContext();
    Ctx().UseConnection(cn.get());
    Ctx().gUserId = QStringLiteral("ADMIN");
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
    {
        frmProcessDTR screen;
        screen.Form_Load();
        screen.cmdProcessAll_Click();
    }
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    ReportFilters filters;
    filters.dateFrom = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy"));
    filters.dateTo = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy"));
    const QStringList values = BuildReportValues(47, filters, ReportContextValues::FromUser());
    int pages = 0, rows = 0;
    for (auto _ : state) {
        cn->Execute(PreparationCommand(47, values));
        auto report = reports::PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/DTR_Payroll_Summary.RPT"));
        report->SetValues(values);
        report->Read(*cn);
        report->Layout();
        QImage page(1056, 816, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.scale(96.0 / 72.0, 96.0 / 72.0);
        report->PaintPage(painter, 0);
        pages = report->PageCount();
        rows = int(report->Rows().size());
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
    ResetUserContext();
    SetMessageService(nullptr);
}
BENCHMARK(BM_PayrollSummaryFirstPage)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
