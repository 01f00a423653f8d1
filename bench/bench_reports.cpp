// The payroll DTR summary over a large demo organisation after "Process all": the preparation
// procedure, the query, the layout and the first page drawn, as the report screen and the viewer
// run them. Reports the time to the first page.
#include "bench/BenchSupport.h"
#include "processing/frmProcessDTR.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/PreparedReport.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace tallora;

namespace {

void BM_PayrollSummaryFirstPage(benchmark::State& state)
{
    bench::BenchDemo demo(int(state.range(0)));
    Connection& cn = demo.Cn();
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
        cn.Execute(PreparationCommand(47, values));
        auto report = reports::PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/DTR_Payroll_Summary.RPT"));
        report->SetValues(values);
        report->Read(cn);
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
}
BENCHMARK(BM_PayrollSummaryFirstPage)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return tallora::bench::RunScreenBenchmarks(argc, argv); }
