#pragma once
// The DTR engine: one employee's schedules, filed overtime and raw punches in, the punch pairs
// and the work and overtime result rows out (the regular payroll, and the
// special-payroll variants, chosen by the context's variant).
//
// Typical use by a processing screen:
//
//     DtrContext context(settings, holidays);   // once, when the screen loads
//     DtrEngine engine(context);
//     for (each employee) {
//         DtrResult r = engine.Process(input);  // pairs, work rows, overtime rows
//         ... save r.workRows and r.overtimeRows ...
//     }
//
// The routines are also public, under the routines' own names, for callers that drive them one by one
// (Load, then PairPunches, ComputeWorkRows, ComputeOvertimeRows).

#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrMinutes.h"
#include "processing/dtr/DtrTypes.h"

#include <span>
#include <vector>

namespace tallora {

class DtrEngine {
public:
    explicit DtrEngine(DtrContext& context);

    DtrContext& context() { return m_ctx; }

    // Loads the employee's grids, pairs the punches, resets the result grids, computes the work
    // rows and then the overtime rows, and returns everything.
    DtrResult Process(const DtrEmployeeInput& input);

    // Choosing an employee: keeps the source grids, clears the warnings and pairs the punches
    //.
    void Load(const DtrEmployeeInput& input);
    // Rebuilds the punch pairs from the loaded raw logs.
    void PairPunches();
    // Empties both result grids and forgets the minutes their rows counted.
    void ResetResults();
    // appends one work row per schedule row.
    void ComputeWorkRows();
    // appends one overtime row per filing.
    void ComputeOvertimeRows();
    // The number of punch pairs whose IN lies in [si, so]; the OUT is not looked at.
    int CountPairsInSchedule(DtrDateTime si, DtrDateTime so) const;
    // CountPairsInSchedule(si, so) >= 1, without counting them all.
    bool AnyPairStartsIn(DtrDateTime si, DtrDateTime so) const;

    const QList<DtrPunchPair>& pairs() const { return m_pairTexts; }
    const QList<DtrResultRow>& workRows() const { return m_workRows; }
    const QList<DtrResultRow>& overtimeRows() const { return m_overtimeRows; }
    const QStringList& warnings() const { return m_warnings; }

private:
    using Pair = DtrTimePair;
    // A schedule or filing row with its times read.
    struct Interval {
        DtrDateTime from;
        DtrDateTime to;
        int plannedMinutes = 0;  // scheduled or filed minutes
        // The end of the row's window: `to`, or a day later when `to` is not after `from` (a row
        // entered over midnight on one date); the window holds plannedMinutes minutes.
        DtrDateTime end;
        const QString* fromText = nullptr;  // the row's texts, in the loaded input
        const QString* toText = nullptr;
        // The length of the start of each text that shows from.toText() (to.toText()) as it is;
        // 0 when the text must be made from the value.
        qsizetype fromShown = 0;
        qsizetype toShown = 0;
        std::span<const Pair> near;  // PairsNear(from, to)
    };

    // Reads the row's two times. Returns 0 when both texts are empty (the stop rule), 1 when
    // both are date-times, -1 when the row must be skipped (a warning is recorded).
    int ReadInterval(const QString& fromText, const QString& toText, const char* what, qsizetype row,
                     Interval& out);

    // What a row's pairs give, counted once for the employee (DtrMinutes.h).
    struct RowMinutes {
        DtrMinuteKinds kinds;  // the minute columns
        int punched = 0;       // minutes the pairs cover in the row, not counted by an earlier row
        int late = 0;          // minutes from the row's start to the first of them (0 when none)
    };
    // Counts the minutes of the row's window that `pairs` cover. For an employee exempted to log
    // (`wholeIfExempted`) the minute columns and what is counted come from the whole window, as if
    // punched whole; `punched` and `late` still come from the pairs.
    RowMinutes Claim(const Interval& iv, std::span<const Pair> pairs, bool wholeIfExempted);
    // Writes the minute columns of a row: NP (`night`, 0 when not `withNight`), HOLIDAY and, on a
    // row of `width` 15, HOLIDAY2, NP2 and NP3 (13: HOLIDAY2 only; 12: none).
    static void WriteKinds(DtrResultRow& row, const DtrMinuteKinds& k, bool withNight, int width);

    void WorkRowA(const DtrScheduleRow& s, const Interval& iv, const Pair& p);
    void WorkRowDE(const DtrScheduleRow& s, const Interval& iv, const Pair& p);
    void WorkRowG(const DtrScheduleRow& s, const Interval& iv);
    void OvertimeRowA(const DtrOvertimeRow& f, const Interval& iv);
    void OvertimeRowDE(const DtrOvertimeRow& f, const Interval& iv, const Pair& p);
    void OvertimeRowG(const DtrOvertimeRow& f, const Interval& iv);

    // Appends a row to `rows` with the cells every row fills, and gives it for the rest.
    static DtrResultRow& StartRow(QList<DtrResultRow>& rows, const Interval& iv, int plannedMinutes,
                                  const QString& type, const QString& date, const QString& test,
                                  const QString& code);

    // The pairs that may overlap, reach into or start in [from, to], in their order: all of
    // them, or, when the pairs follow one another (each IN and OUT not before the previous
    // pair's, as punches read in time order give) and from <= to, those from the first whose OUT
    // is not before `from` to the last whose IN is not after `to`. The pairs left out do none of
    // these (a pair's OUT is never before its IN).
    std::span<const Pair> PairsNear(DtrDateTime from, DtrDateTime to) const;
    // AnyPairStartsIn over the interval's pairs near it.
    static bool AnyPairStartsIn(const Interval& iv);

    DtrContext& m_ctx;
    DtrDateReader m_dates;
    DtrEmployeeInput m_input;
    std::vector<Pair> m_pairs;
    QList<DtrPunchPair> m_pairTexts;
    QList<DtrResultRow> m_workRows;
    QList<DtrResultRow> m_overtimeRows;
    QStringList m_warnings;
    DtrCountedMinutes m_counted;             // the minutes this employee's rows counted so far
    std::vector<DtrMinuteSpan> m_spans;      // Claim's working list
    bool m_pairsInOrder = true;        // see PairsNear
    mutable size_t m_nearFirst = 0;    // where PairsNear's last answer began and ended
    mutable size_t m_nearLast = 0;
    bool m_loaded = false;             // Load has run: m_pairs belong to m_input's logs
    qsizetype m_pairingWarnings = 0;   // the warnings of that pairing, first in m_warnings
};

}  // namespace tallora
