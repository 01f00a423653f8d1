// Processing every employee of a large demo organisation through the processing screen's own
// code path (load, pair, compute, save, finalise), offscreen. Reports employee-days per second
// and the process's peak memory.
#include "bench/BenchSupport.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmProcessDTR.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace tallora;

namespace {

void BM_ProcessAllEmployees(benchmark::State& state)
{
    const int employees = int(state.range(0));
    QTemporaryDir dir;
    auto cn = bench::DemoDatabase(dir.filePath(QStringLiteral("bench.db")), employees);
    bench::YesMessages answers;
    SetMessageService(&answers);
    bench::LogInAdministrator(*cn);

    int listed = 0;
    int days = 0;
    for (auto _ : state) {
        frmProcessDTR screen;
        screen.Form_Load();   // every report group: the whole organisation
        listed = screen.mshEmpList->Rows() - 1;
        const clsPayrollSetup& setup = Ctx().gPayrollSetup();
        days = int(QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy"))
                       .daysTo(QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy")))) + 1;
        screen.cmdProcessAll_Click();
    }
    state.SetItemsProcessed(state.iterations() * qint64(listed) * days);
    state.counters["employees"] = listed;
    state.counters["days"] = days;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ProcessAllEmployees)->Arg(2000)->Arg(300)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return bench::RunScreenBenchmarks(argc, argv); }
