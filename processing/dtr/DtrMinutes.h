#pragma once
// Which minutes of a row were worked, and at which kinds they count. Every row of the DTR (work,
// overtime, an exempted employee's schedule) counts its minutes here and nowhere else:
//
//  - a minute worked is a whole minute [m, m+1) that a punched pair covers, inside the row's
//    window (its schedule or filing), not yet counted by an earlier row of the same employee;
//  - it counts once in worked time, and, by where it falls, once in the night premium (NP), or,
//    on a holiday, in HOLIDAY (legal) or HOLIDAY2 (special) and in NP2 (legal night) or NP3
//    (special night);
//  - a minute is a night minute when its time of day is at or after the night start, or before
//    06:00 (a night start before 06:00 makes every minute a night minute); its day is a holiday
//    when the holiday list says so (type "0" legal, any other type special).
//
// Seconds are dropped, as DtrMinutes drops them: 07:59:30 lies in the minute 07:59.

#include "processing/dtr/DtrDateTime.h"

#include <span>
#include <vector>

namespace tallora {

// The minute a date-time lies in, counted from 01/01/1970 00:00.
constexpr qint64 DtrMinuteNumber(DtrDateTime t)
{
    const qint64 s = t.secondsSinceEpoch();
    return s / 60 - (s % 60 < 0 ? 1 : 0);
}

// The whole minutes [from, to), as minute numbers.
struct DtrMinuteSpan {
    qint64 from = 0;
    qint64 to = 0;
    constexpr qint64 length() const { return to > from ? to - from : 0; }
    friend constexpr bool operator==(DtrMinuteSpan a, DtrMinuteSpan b) { return a.from == b.from && a.to == b.to; }
};

// A punched pair as read: IN and OUT.
struct DtrTimePair {
    DtrDateTime in;
    DtrDateTime out;
};

// One row's minutes by kind.
struct DtrMinuteKinds {
    int worked = 0;        // every minute worked
    int night = 0;         // NP: night minutes of days that are no holiday
    int legal = 0;         // HOLIDAY: minutes of legal holidays
    int special = 0;       // HOLIDAY2: minutes of special holidays
    int legalNight = 0;    // NP2: night minutes of legal holidays
    int specialNight = 0;  // NP3: night minutes of special holidays

    DtrMinuteKinds& operator+=(const DtrMinuteKinds& o)
    {
        worked += o.worked;
        night += o.night;
        legal += o.legal;
        special += o.special;
        legalNight += o.legalNight;
        specialNight += o.specialNight;
        return *this;
    }
    friend bool operator==(const DtrMinuteKinds&, const DtrMinuteKinds&) = default;
};

// The minutes one employee's rows have counted so far: a minute is counted by the first row
// that covers it, and never again.
class DtrCountedMinutes {
public:
    void Clear() { m_spans.clear(); }
    bool Holds(qint64 minute) const;
    // Counts `span` (any part of it already counted stays counted once).
    void Add(DtrMinuteSpan span);
    // Appends to `out` the parts of `span` not yet counted, in time order.
    void AppendNotCounted(DtrMinuteSpan span, std::vector<DtrMinuteSpan>& out) const;
    const std::vector<DtrMinuteSpan>& spans() const { return m_spans; }

private:
    std::vector<DtrMinuteSpan> m_spans;  // in time order, neither overlapping nor touching
};

// The minutes of the window [from, to) that the pairs cover and `counted` does not hold yet,
// pair by pair in the pairs' order: each pair's part of the window less what is counted
// already (by earlier rows, or by an earlier pair of these). The spans are appended to `out`
// and counted. A window whose end is not after its start holds no minute.
void DtrClaimWorkedSpans(DtrDateTime from, DtrDateTime to, std::span<const DtrTimePair> pairs,
                         DtrCountedMinutes& counted, std::vector<DtrMinuteSpan>& out);

// The earliest minute of the spans; `none` when there is none.
qint64 DtrFirstMinute(std::span<const DtrMinuteSpan> spans, qint64 none);

}  // namespace tallora
