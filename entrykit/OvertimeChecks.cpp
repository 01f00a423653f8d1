#include "entrykit/OvertimeChecks.h"

namespace tallora::entrygrid {

namespace {

using Time = std::optional<QDateTime>;

std::optional<QDate> DateOf(const QString& text)
{
    const Time t = CellTime(text);
    if (!t) return std::nullopt;
    return t->date();
}

bool Empty(const QString& text) { return text.trimmed().isEmpty(); }

// The times of a row as read for a comparison; a cell that holds no date-time is missing, and a
// comparison that needs a missing value tests nothing (the row is passed over).
struct Times {
    std::optional<QDate> date;
    Time in, out;
    explicit Times(const EntryRow& r) : date(DateOf(r.date)), in(CellTime(r.timeIn)), out(CellTime(r.timeOut)) {}
};

CheckVerdict Stop(CheckVerdict::Kind kind, int row, bool schedule = false) { return {kind, schedule, row}; }

} // namespace

bool ContinuesNightShift(const EntryRows& overtime, const EntryRows& schedules, int tested, const CheckRules& rules)
{
    if (tested < 1 || tested > int(overtime.size())) return false;
    const Times c(overtime[size_t(tested - 1)]);
    if (!c.date || !c.in || c.in->date() != c.date->addDays(1)) return false;
    for (const EntryRow& sRow : schedules) {
        const Times s(sRow);
        if (!s.date || *s.date != *c.date || !s.in || !s.out || rules.timeIn.companion.contains(sRow.code)) continue;
        if (*s.in < *c.in && s.in->date() == *c.date && s.out->date() == c.in->date()) return true;
    }
    return false;
}

CheckVerdict CheckOvertimeRowConflicts(const EntryRows& overtime, const EntryRows& schedules, int tested,
                                       const CheckRules& rules)
{
    const int n = int(overtime.size());
    if (tested < 1 || tested > n) return {};
    // Every dated filing has a TIME IN that is a date-time.
    for (int r = 1; r <= n; ++r)
        if (!Empty(overtime[size_t(r - 1)].date) && !CellTime(overtime[size_t(r - 1)].timeIn))
            return Stop(CheckVerdict::Invalid, r);
    const EntryRow& cRow = overtime[size_t(tested - 1)];
    const Times c(cRow);
    // The other filings, when the grid's first row is dated and there is more than one.
    if (!Empty(overtime.front().date) && n > 1) {
        for (int i = 1; i <= n; ++i) {
            const Times o(overtime[size_t(i - 1)]);
            if (!o.date) return Stop(CheckVerdict::CleanUp, i);
            if (i == tested || !c.date || !c.in) continue;
            bool conflict = false;
            if (*o.date == *c.date) {
                if (!o.in) continue;
                if (!c.out) conflict = *o.in <= *c.in && o.out && *o.out > *c.in;
                else if (*o.in > *c.in) conflict = *o.in < *c.out;   // starting when c ends is no conflict
                else conflict = o.out && (*o.out > *c.in || *o.out >= *c.out);
            } else if (o.out && o.in && o.out->date() == *c.date) {
                conflict = *o.out > *c.in && *c.in >= *o.in;
            }
            if (conflict) return Stop(CheckVerdict::Conflict, i);
        }
    }
    // The schedules of the filing's day, and those of an earlier day that run into it. A filing
    // that starts on the day after its date (after a night shift of its date) is compared with
    // the schedules of that day as with those of its own.
    if (schedules.empty() || Empty(schedules.front().date) || Empty(cRow.date) || !c.date || !c.in) return {};
    for (int j = 1; j <= int(schedules.size()); ++j) {
        const EntryRow& sRow = schedules[size_t(j - 1)];
        const Times s(sRow);
        if (!s.date || !s.in || !s.out) continue;
        const bool ownDay = *s.date == *c.date || *s.date == c.in->date();
        if (ownDay && rules.timeIn.companion.contains(sRow.code)) continue;
        if (!ownDay && s.out->date() != *c.date) continue;
        if (*s.in <= *c.in && *c.in < *s.out) return Stop(CheckVerdict::Conflict, j, true);
    }
    return {};
}

CheckVerdict CheckOvertimeAgainstSchedule(const EntryRows& overtime, const EntryRows& schedules, int tested,
                                          const CheckRules& rules)
{
    const int n = int(overtime.size());
    if (tested < 1 || tested > n) return {};
    const EntryRow& cRow = overtime[size_t(tested - 1)];
    const Times c(cRow);
    if (!Empty(overtime.front().date)) {
        // Every TIME OUT, of dated rows or not, is a date-time.
        for (int r = 1; r <= n; ++r)
            if (!CellTime(overtime[size_t(r - 1)].timeOut)) return Stop(CheckVerdict::Invalid, r);
        if (n == 1) {
            if (!(c.in && c.out && *c.out > *c.in)) return Stop(CheckVerdict::Order, tested);
        } else {
            for (int i = 1; i <= n; ++i) {
                if (!c.in || !c.out) continue;
                if (*c.out <= *c.in) return Stop(CheckVerdict::Order, tested);
                const Times o(overtime[size_t(i - 1)]);
                // The end of the tested row strictly inside another filing, whatever the dates.
                if (o.in && o.out && *o.in < *c.out && *c.out < *o.out) return Stop(CheckVerdict::Conflict, i);
                if (i == tested || Empty(overtime[size_t(i - 1)].date) || !o.date || !c.date || !o.in || !o.out) continue;
                bool overlap = false;
                if (*o.date == *c.date) {
                    if (*c.in < *o.in) overlap = *c.out > *o.in;
                    else if (*c.in >= *o.out && *c.in > *o.in) overlap = *c.out < *o.out;
                    // else the tested row starts inside the other or with it: the TIME IN check's matter
                } else {
                    // Ending exactly when the other starts is no overlap.
                    const bool before = *c.in < *o.in && *c.out <= *o.in;
                    const bool after = *c.in >= *o.out && *c.out > *o.out;
                    overlap = !before && !after;
                }
                if (overlap) return Stop(CheckVerdict::Conflict, i);
            }
        }
    }
    // The schedules of the filing's own day (and of the day it starts on, after a night shift)
    // that start inside it.
    if (schedules.empty() || Empty(schedules.front().date) || Empty(cRow.date) || !c.date || !c.in || !c.out) return {};
    for (int j = 1; j <= int(schedules.size()); ++j) {
        const EntryRow& sRow = schedules[size_t(j - 1)];
        const Times s(sRow);
        if (!s.date || (*s.date != *c.date && *s.date != c.in->date()) || rules.timeOut.companion.contains(sRow.code) ||
            !s.in)
            continue;
        if (*c.out > *c.in && *c.in < *s.in && *s.in < *c.out) return Stop(CheckVerdict::Conflict, j, true);
    }
    return {};
}

} // namespace tallora::entrygrid
