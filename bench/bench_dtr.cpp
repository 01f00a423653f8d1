// DTR engine benchmark: one processing run of 2,000 employees x 15 days (two schedule rows and
// four punches a day, overtime on some days, a quarter of the employees on night shifts, a
// holiday list), as "Process all employees" computes it. Reports employee-days per second as
// items per second. The inputs are built once as grid texts; each iteration reads, pairs and
// computes every employee afresh.

#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrEngine.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

namespace {

using namespace tallora;

constexpr int kEmployees = 2000;
constexpr int kDays = 15;

// A small deterministic generator, so every run computes the same inputs.
struct Lcg {
    quint32 state;
    int next(int n)
    {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(n));
    }
};

QString Text(DtrDateTime d)
{
    return d.toText();
}

QList<DtrHoliday> Holidays()
{
    QList<DtrHoliday> list;
    const char* fixed[] = {"01/01/2020", "04/09/2020", "05/01/2020", "06/12/2020", "08/21/2020",
                           "11/01/2020", "11/30/2020", "12/25/2020", "12/30/2020", "12/31/2020"};
    for (const char* d : fixed)
        list.push_back({QString::fromLatin1(d), QStringLiteral("0"), QStringLiteral("1")});
    const char* movable[] = {"03/28/2024", "03/29/2024", "04/17/2025", "04/18/2025", "02/10/2026", "03/05/2027"};
    for (const char* d : movable)
        list.push_back({QString::fromLatin1(d), QStringLiteral("1"), QStringLiteral("0")});
    list.push_back({QStringLiteral("03/08/2027"), QStringLiteral("1"), QStringLiteral("0")});  // in the period
    return list;
}

DtrEmployeeInput Employee(int e)
{
    Lcg rng{quint32(e) * 2654435761u + 1u};
    const bool night = e % 4 == 3;
    const DtrDateTime first = DtrDateTime::FromParts(2027, 3, 1);
    DtrEmployeeInput in;
    in.schedules.reserve(kDays * 2);
    in.logs.reserve(kDays * 4 + 2);
    for (int day = 0; day < kDays; ++day) {
        const DtrDateTime d = first.addDays(day);
        const QString date = d.toDateText();
        const auto at = [&](int dayOffset, int h, int m) {
            return d.addDays(dayOffset).atSecondsOfDay(h * 3600 + m * 60);
        };
        // Two schedule rows: the shift with its break.
        DtrDateTime s1, e1, s2, e2;
        if (night) {
            s1 = at(0, 22, 0), e1 = at(1, 2, 0), s2 = at(1, 3, 0), e2 = at(1, 6, 0);
        } else {
            s1 = at(0, 8, 0), e1 = at(0, 12, 0), s2 = at(0, 13, 0), e2 = at(0, 17, 0);
        }
        const QString code = day % 7 == 6 ? QStringLiteral("RD") : QStringLiteral("A1");
        const QString type = (e % 10 == 0) ? QStringLiteral("4") : QStringLiteral("1");
        in.schedules.push_back({Text(s1), Text(e1), QStringLiteral("1"), date, code, type});
        in.schedules.push_back({Text(s2), Text(e2), QStringLiteral("1"), date, code, type});

        // Four punches: in early or a little late, out for the break, back, out (sometimes after
        // overtime).
        const bool overtime = day % 3 == 1;
        const int lateIn = rng.next(20) - 12;    // -12 .. +7 minutes
        const int breakOut = rng.next(5);        // 0 .. 4 minutes after the first row's end
        const int breakIn = rng.next(10) - 6;    // -6 .. +3 minutes around the second row's start
        const int outAfter = overtime ? 120 + rng.next(30) : rng.next(15) - 3;
        in.logs.push_back({Text(s1.addMinutes(lateIn)), QStringLiteral("I")});
        in.logs.push_back({Text(e1.addMinutes(breakOut)), QStringLiteral("O")});
        in.logs.push_back({Text(s2.addMinutes(breakIn)), QStringLiteral("I")});
        in.logs.push_back({Text(e2.addMinutes(outAfter)), QStringLiteral("O")});
        if (overtime)
            in.overtime.push_back(
                {Text(e2), Text(e2.addMinutes(120)), QStringLiteral("1"), date, QStringLiteral("OT")});
    }
    return in;
}

const QList<DtrEmployeeInput>& Inputs()
{
    static const QList<DtrEmployeeInput> all = [] {
        QList<DtrEmployeeInput> list;
        list.reserve(kEmployees);
        for (int e = 0; e < kEmployees; ++e)
            list.push_back(Employee(e));
        return list;
    }();
    return all;
}

void RunAll(benchmark::State& state, DtrVariant variant)
{
    const QList<DtrEmployeeInput>& inputs = Inputs();
    DtrSettings settings;
    settings.variant = variant;
    settings.gracePeriod = 5;
    settings.nightPremiumStart = QStringLiteral("0");
    settings.computeNightPremiumOnOT = QStringLiteral("1");
    const QList<DtrHoliday> holidays = Holidays();
    qint64 rows = 0;
    for (auto _ : state) {
        DtrContext context(settings, holidays);  // the screen opens once per run
        DtrEngine engine(context);
        for (const DtrEmployeeInput& in : inputs) {
            const DtrResult r = engine.Process(in);
            rows += r.workRows.size() + r.overtimeRows.size();
            benchmark::DoNotOptimize(r.workRows.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(kEmployees) * kDays);
    state.counters["rows_per_run"] = double(rows) / double(state.iterations());
}

void BM_DtrProcessAllRegular(benchmark::State& state)
{
    RunAll(state, DtrVariant::Regular);
}

void BM_DtrProcessAllSpecial(benchmark::State& state)
{
    RunAll(state, DtrVariant::Special);
}

}  // namespace

BENCHMARK(BM_DtrProcessAllRegular)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DtrProcessAllSpecial)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
