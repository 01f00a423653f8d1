// Every report definition over a large demo organisation after "Process all": for each one the
// preparation procedure (where it has one), the query, the layout and the first page drawn, as
// the report screen and the viewer run them. The catalogue's reports get the values the report
// screen gives them for the current period; the four reports outside it the values their screens
// send. Each report runs TALLORA_BENCH_RUNS times (5 by default) in turn, the first round in
// catalogue order, so the first report of the process also shows what a cold start costs.
// TALLORA_BENCH_PG (a server's URI, see bench/BenchSupport.h): the same on that server, the demo
// made and processed in a database of its own there.
// TALLORA_BENCH_REPORTS (catalogue codes, e.g. "5,31,32,33"): those reports alone.
// Prints each report's median and its first run, slowest first, with the median of each step
// (preparation, query, layout, first page drawn) and of its processor time (the program's, and
// with TALLORA_BENCH_SERVER_PID, the postmaster's process number, the server's processes'; to the
// system's tick, 10 ms), and the slowest median as a counter.
#include "core/UserReach.h"
#include "bench/BenchSupport.h"
#include "processing/frmProcessDTR.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/PreparedReport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <benchmark/benchmark.h>

using namespace tallora;

namespace {

struct ReportRun {
    QString name;     // "12 DTR_NEW.RPT"
    QString file;
    QStringList values;
    QString preparation;
    std::vector<double> seconds;
    // each run's steps: preparation, query, layout, first page drawn
    std::vector<double> steps[4];
    // each run's processor time: the program's (this thread), and with TALLORA_BENCH_SERVER_PID
    // the server's processes'
    std::vector<double> programCpu, serverCpu;
    int pages = 0;
    size_t rows = 0;
};

int Runs()
{
    const int n = qEnvironmentVariableIntValue("TALLORA_BENCH_RUNS");
    return n > 0 ? n : 5;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::vector<ReportRun> EveryReport()
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    ReportFilters filters;
    filters.dateFrom = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy"));
    filters.dateTo = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy"));
    const ReportContextValues context = ReportContextValues::FromUser();
    std::vector<ReportRun> out;
    const QStringList only = qEnvironmentVariable("TALLORA_BENCH_REPORTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const CatalogueEntry& e : ReportCatalogue()) {
        if (!only.isEmpty() && !only.contains(QString::number(e.code))) continue;
        ReportFilters f = filters;
        if (e.needsScheduleCode) {
            f.scheduleCode = QStringLiteral("VL");
            f.scheduleDescription = QStringLiteral("Vacation Leave");
        }
        ReportRun r;
        r.name = QStringLiteral("%1 %2").arg(e.code, 2).arg(e.file);
        r.file = e.file;
        r.values = BuildReportValues(e.code, f, context);
        r.preparation = PreparationCommand(e.code, r.values);
        out.push_back(r);
    }
    const QString end = filters.dateTo.toString(QStringLiteral("MM/dd/yyyy"));
    QStringList logs;
    for (int i = 0; i < 30; ++i) logs << QString();
    logs[14] = filters.dateFrom.toString(QStringLiteral("MM/dd/yyyy"));
    logs[15] = end;
    logs[18] = QStringLiteral("1");
    const std::pair<const char*, QStringList> others[] = {
        {"POSTEDSCHEDULE.RPT", {QStringLiteral("1"), end}},
        {"ScheduleNotPosted.RPT", {QStringLiteral("0"), end}},
        {"HolidayList.rpt", {}},
        {"LOGS.RPT", logs},
    };
    for (const auto& [file, values] : others) {
        if (!only.isEmpty()) break;
        ReportRun r;
        r.name = QStringLiteral("   %1").arg(QString::fromLatin1(file));
        r.file = QString::fromLatin1(file);
        r.values = values;
        out.push_back(r);
    }
    return out;
}

// One report to its first page drawn; its seconds.
double FirstPage(Connection& cn, ReportRun& r)
{
    const double programBefore = bench::ThreadCpuSeconds(), serverBefore = bench::ServerCpuSeconds();
    QElapsedTimer t;
    t.start();
    qint64 at = 0;
    auto step = [&](int k) {
        const qint64 now = t.nsecsElapsed();
        r.steps[k].push_back((now - at) / 1e9);
        at = now;
    };
    if (!r.preparation.isEmpty()) cn.Execute(r.preparation);
    step(0);
    auto report = reports::PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/") + r.file);
    report->SetValues(r.values);
    // the administrator's reach: every employee, as the report screen opens them for him
    report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
    report->Read(cn);
    step(1);
    report->Layout();
    step(2);
    QImage page(1056, 816, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.scale(96.0 / 72.0, 96.0 / 72.0);
        report->PaintPage(painter, 0);
    }
    step(3);
    const double seconds = t.nsecsElapsed() / 1e9;
    r.programCpu.push_back(bench::ThreadCpuSeconds() - programBefore);
    r.serverCpu.push_back(bench::ServerCpuSeconds() - serverBefore);
    r.pages = report->PageCount();
    r.rows = report->Rows().size();
    return seconds;
}

// The demo the reports read: in a database file, or with TALLORA_BENCH_PG on that server, the
// administrator logged in over it and every question answered Yes.
class ReportsDemo {
public:
    explicit ReportsDemo(int employees)
    {
        const QString serverUri = bench::BenchServerUri();
        if (serverUri.isEmpty()) {
            m_cn = bench::DemoDatabase(m_dir.filePath(QStringLiteral("bench.db")), employees);
        } else {
            m_server = std::make_unique<bench::ServerDemo>(serverUri, employees);
        }
        SetMessageService(&m_answers);
        bench::LogInAdministrator(Cn());
    }
    ~ReportsDemo()
    {
        ResetUserContext();
        SetMessageService(nullptr);
    }
    ReportsDemo(const ReportsDemo&) = delete;
    ReportsDemo& operator=(const ReportsDemo&) = delete;
    Connection& Cn() { return m_server ? *m_server->Cn() : *m_cn; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_cn;
    std::unique_ptr<bench::ServerDemo> m_server;
    bench::YesMessages m_answers;
};

void BM_EveryReportFirstPage(benchmark::State& state)
{
    ReportsDemo demo(int(state.range(0)));
    Connection& cn = demo.Cn();
    {
        frmProcessDTR screen;
        screen.Form_Load();
        screen.cmdProcessAll_Click();
    }
    std::vector<ReportRun> reports = EveryReport();
    for (auto _ : state)
        for (int run = Runs(); run > 0; --run)
            for (ReportRun& r : reports) r.seconds.push_back(FirstPage(cn, r));

    // A report read without the user's reach shows nobody: a run whose employee reports are all
    // empty measured nothing.
    size_t rows = 0;
    for (const ReportRun& r : reports)
        if (r.file.compare(QLatin1String("HOLIDAYS.RPT"), Qt::CaseInsensitive) != 0 &&
            r.file.compare(QLatin1String("HolidayList.rpt"), Qt::CaseInsensitive) != 0)
            rows += r.rows;
    if (rows == 0) state.SkipWithError("every employee report came out empty");

    std::vector<std::pair<double, const ReportRun*>> order;
    for (const ReportRun& r : reports) order.emplace_back(Median(r.seconds), &r);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("%-40s %10s %10s %7s %8s %8s %8s %8s %8s %8s %8s\n", "report (code, file)", "median s", "first s", "pages", "rows",
                "prep", "query", "layout", "paint", "cpu", "srv cpu");
    for (const auto& [median, r] : order)
        std::printf("%-40s %10.3f %10.3f %7d %8zu %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f\n", qPrintable(r->name), median,
                    r->seconds.front(), r->pages, r->rows, Median(r->steps[0]), Median(r->steps[1]), Median(r->steps[2]),
                    Median(r->steps[3]), Median(r->programCpu), Median(r->serverCpu));
    std::printf("slowest first page: %s, median %.3f s\n", qPrintable(order.front().second->name.trimmed()),
                order.front().first);
    std::fflush(stdout);
    state.counters["reports"] = double(reports.size());
    state.counters["slowest_s"] = order.front().first;
    double firstRunSlowest = 0;
    for (const ReportRun& r : reports) firstRunSlowest = std::max(firstRunSlowest, r.seconds.front());
    state.counters["slowest_first_run_s"] = firstRunSlowest;
}
BENCHMARK(BM_EveryReportFirstPage)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return tallora::bench::RunScreenBenchmarks(argc, argv); }
