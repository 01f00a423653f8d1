#include "entrykit/LatePayrollChecks.h"

namespace tallora::entrygrid {

namespace {

using Time = std::optional<QDateTime>;

std::optional<QDate> DateOf(const QString& text)
{
    const Time t = CellTime(text);
    if (!t) return std::nullopt;
    return t->date();
}

CheckVerdict At(CheckVerdict::Kind kind, int row, bool overtime = false) { return {kind, overtime, row}; }

bool Dated(const EntryRow& row) { return !row.date.isEmpty(); }

// The time-in check's overlaps: the rows of the tested row's date, a row of another date whose
// TIME OUT falls on that date, then the overtime rows of that date or running into it. A rest
// day without times, or a row not yet dated, has nothing to compare.
CheckVerdict LateOverlapsAtTimeIn(const EntryRows& rows, const EntryRows& overtime, int tested,
                                  const std::optional<QDate>& D, const Time& in, const Time& out)
{
    const int n = int(rows.size());
    if (!D || !in) return {};
    if (Dated(rows.front()) && n > 1) {
        for (int k = 1; k <= n; ++k) {
            const EntryRow& o = rows[size_t(k - 1)];
            const std::optional<QDate> Dk = DateOf(o.date);
            if (!Dk) return At(CheckVerdict::CleanUp, k);
            const Time ink = CellTime(o.timeIn);
            const Time outk = CellTime(o.timeOut);
            if (!ink || !outk) continue;   // a rest day, or a row still being entered
            if (*Dk == *D) {
                if (k == tested) continue;
                bool conflict = false;
                if (!out) conflict = *ink <= *in && *outk > *in;
                else if (*ink > *in) conflict = *ink < *out;
                else conflict = *outk > *in || (*out <= *outk && *outk < *in);
                if (conflict) return At(CheckVerdict::Conflict, k);
            } else if (outk->date() == *D) {
                if (*outk > *in && *ink <= *in) return At(CheckVerdict::Conflict, k);
            }
        }
    }

    if (overtime.empty() || !Dated(overtime.front())) return {};
    for (int j = 1; j <= int(overtime.size()); ++j) {
        const EntryRow& f = overtime[size_t(j - 1)];
        const std::optional<QDate> Dj = DateOf(f.date);
        const Time inj = CellTime(f.timeIn), outj = CellTime(f.timeOut);
        if (!Dj || !inj || !outj) continue;
        if (*Dj != *D && outj->date() != *D) continue;
        if (*inj <= *in && *outj > *in) return At(CheckVerdict::Conflict, j, true);
    }
    return {};
}

} // namespace

CheckVerdict CheckLateTimeIn(const EntryRows& rows, const EntryRows& overtime, int tested, const CheckRules& rules)
{
    const int n = int(rows.size());
    if (tested < 1 || tested > n) return {};
    for (int k = 1; k <= n; ++k) {
        const EntryRow& row = rows[size_t(k - 1)];
        if (Dated(row) && !CellTime(row.timeIn) && !IsRestDayWithoutTimes(row, rules))
            return At(CheckVerdict::Invalid, k);
    }
    const EntryRow& r = rows[size_t(tested - 1)];
    const std::optional<QDate> D = DateOf(r.date);
    const Time in = CellTime(r.timeIn);
    const Time out = CellTime(r.timeOut);
    const CheckVerdict overlap = LateOverlapsAtTimeIn(rows, overtime, tested, D, in, out);
    if (!overlap.passed()) return overlap;
    // A rest day is the whole of its date: no other row shares its DATE. Asked only of a row the
    // overlap checks above let pass, so that a row that overlaps another is named by them.
    if (D && !rules.restDay.isEmpty())
        for (int k = 1; k <= n; ++k) {
            const EntryRow& o = rows[size_t(k - 1)];
            if (k != tested && (r.code == rules.restDay || o.code == rules.restDay) && DateOf(o.date) == D)
                return At(CheckVerdict::Conflict, k);
        }
    return {};
}

CheckVerdict CheckLateTimeOut(const EntryRows& rows, const EntryRows& overtime, int tested, const CheckRules& rules)
{
    const int n = int(rows.size());
    if (tested < 1 || tested > n) return {};
    const EntryRow& r = rows[size_t(tested - 1)];
    if (IsRestDayWithoutTimes(r, rules)) return {};
    const std::optional<QDate> D = DateOf(r.date);
    const Time in = CellTime(r.timeIn);
    const Time out = CellTime(r.timeOut);

    if (Dated(rows.front())) {
        for (int k = 1; k <= n; ++k) {
            const EntryRow& row = rows[size_t(k - 1)];
            if (!CellTime(row.timeOut) && !IsRestDayWithoutTimes(row, rules)) return At(CheckVerdict::Invalid, k);
        }
        if (!in) return At(CheckVerdict::Invalid, tested);
        if (!(*out > *in)) return At(CheckVerdict::Order, tested);
        if (n > 1) {
            for (int k = 1; k <= n; ++k) {
                const EntryRow& o = rows[size_t(k - 1)];
                const Time ink = CellTime(o.timeIn);
                const Time outk = CellTime(o.timeOut);
                if (!ink || !outk) continue;   // a rest day, or a row still being entered
                // a row running across the tested row's TIME OUT, whatever its date
                if (*ink < *out && *outk > *out) return At(CheckVerdict::Conflict, k);
                if (k == tested || !Dated(o)) continue;
                const std::optional<QDate> Dk = DateOf(o.date);
                if (!Dk || !D) continue;
                bool passes = false;
                if (*Dk == *D) {
                    passes = *ink > *in ? !(*ink < *out) : (*ink < *in && *outk <= *in && *outk <= *out);
                } else {
                    passes = (*ink > *in && *ink >= *out) || (*outk <= *in && *outk < *out);
                }
                if (!passes) return At(CheckVerdict::Conflict, k);
            }
        }
    }

    if (!D || !in || !out) return {};
    if (overtime.empty() || !Dated(overtime.front())) return {};
    // a rest day entered from 00:00 to 00:00 is not worked: no overtime starts inside it
    if (r.code == rules.restDay && in->time() == QTime(0, 0) && out->time() == QTime(0, 0)) return {};
    for (int j = 1; j <= int(overtime.size()); ++j) {
        const EntryRow& f = overtime[size_t(j - 1)];
        const std::optional<QDate> Dj = DateOf(f.date);
        const Time inj = CellTime(f.timeIn);
        if (!Dj || !inj || *Dj != *D) continue;
        if (*out > *in && *in < *inj && *inj < *out) return At(CheckVerdict::Conflict, j, true);
    }
    return {};
}

} // namespace tallora::entrygrid
