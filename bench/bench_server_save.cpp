// Rows per second of a registered save procedure called through Connection::Execute, as a
// list save does it: every call inside one transaction.
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "server/Server.h"
#include <benchmark/benchmark.h>

using namespace tallora;

static void BM_SaveCallsInOneTransaction(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        // Building a fresh in-memory server, registering the procedure and composing the call
        // texts stay untimed. Each iteration therefore starts on an empty database, and only the
        // transaction and its calls are measured.
        state.PauseTiming();
        auto srv = std::make_shared<server::Server>(QStringLiteral(":memory:"));
        // The procedure inserts one row from its four arguments, with argument 1 read through
        // server::DateArg, and gives back no result set.
        srv->registerProcedure(QStringLiteral("proc_Bench_SaveUserLog"), [](server::Server& s, const server::ProcArgs& a) {
            s.engine().execute(QStringLiteral("INSERT INTO tbtUserLogs (UserId, TransDate, Empnum, Remarks) VALUES (?, ?, ?, ?)"),
                               {a.text(0), server::DateArg(a, 1), a.text(2), a.text(3)});
            return std::optional<server::ResultSet>();
        });
        auto cn = ConnectEmbedded(srv);
        QStringList calls;
        calls.reserve(rows);
        // The third argument is the row number plus 100000: row 0 gives '100000' and row 99999
        // gives '199999', passed through sql::Esc before it goes between the quotes.
        for (int i = 0; i < rows; ++i)
            calls << QStringLiteral("proc_Bench_SaveUserLog '000010','01/15/2027 08:00','") + sql::Esc(QString::number(100000 + i)) +
                         QStringLiteral("','Processed DTR for the cutoff 01/01/2027 and 01/15/2027'");
        state.ResumeTiming();
        InTransaction(*cn, [&] {
            for (const QString& c : calls) cn->Execute(c);
        });
    }
    // Items are iterations times rows, 3 × 100000 = 300000, so the rate shown is rows per second
    // of the timed part.
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SaveCallsInOneTransaction)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
