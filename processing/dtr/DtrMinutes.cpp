/*
 * Keeps one employee's counted minutes as sorted spans that never overlap or touch, and hands out
 * only minutes not yet counted. DtrClaimWorkedSpans clips each punched pair to a row's window and
 * asks AppendNotCounted for the uncounted parts. It then Adds them, so a later pair or row cannot
 * count them again.
 */
#include "processing/dtr/DtrMinutes.h"

#include <algorithm>

namespace tallora {

bool DtrCountedMinutes::Holds(qint64 minute) const
{
    // The first span ending after the minute is the only one that can hold it; e.g. with [10,20),
    // minute 19 is held and 20 is not.
    const auto it = std::upper_bound(m_spans.begin(), m_spans.end(), minute,
                                     [](qint64 m, const DtrMinuteSpan& s) { return m < s.to; });
    return it != m_spans.end() && it->from <= minute;
}

void DtrCountedMinutes::Add(DtrMinuteSpan span)
{
    if (span.length() == 0)
        return;
    // The first span that ends at or after the new one's start: it and the ones after it that
    // start at or before the new one's end merge with it.
    auto first = std::lower_bound(m_spans.begin(), m_spans.end(), span.from,
                                  [](const DtrMinuteSpan& s, qint64 m) { return s.to < m; });
    auto last = first;
    while (last != m_spans.end() && last->from <= span.to) {
        span.from = std::min(span.from, last->from);
        span.to = std::max(span.to, last->to);
        ++last;
    }
    if (first == last) {
        // Nothing touches the new span; inserting it before first keeps the time order.
        m_spans.insert(first, span);
        return;
    }
    *first = span;
    m_spans.erase(first + 1, last);
}

void DtrCountedMinutes::AppendNotCounted(DtrMinuteSpan span, std::vector<DtrMinuteSpan>& out) const
{
    if (span.length() == 0)
        return;
    auto it = std::upper_bound(m_spans.begin(), m_spans.end(), span.from,
                               [](qint64 m, const DtrMinuteSpan& s) { return m < s.to; });
    qint64 at = span.from;
    // Example: span [0,20) with [5,10) counted appends [0,5) and [10,20).
    for (; it != m_spans.end() && it->from < span.to; ++it) {
        if (it->from > at)
            out.push_back({at, it->from});
        at = std::max(at, it->to);
    }
    if (at < span.to)
        out.push_back({at, span.to});
}

void DtrClaimWorkedSpans(DtrDateTime from, DtrDateTime to, std::span<const DtrTimePair> pairs,
                         DtrCountedMinutes& counted, std::vector<DtrMinuteSpan>& out)
{
    const qint64 a = DtrMinuteNumber(from);
    const qint64 b = DtrMinuteNumber(to);
    if (b <= a)
        return;
    for (const DtrTimePair& p : pairs) {
        const DtrMinuteSpan part{std::max(a, DtrMinuteNumber(p.in)), std::min(b, DtrMinuteNumber(p.out))};
        if (part.length() == 0)
            continue;
        const size_t before = out.size();
        counted.AppendNotCounted(part, out);
        // Only the spans this pair just appended are counted, so earlier contents of out are left
        // alone.
        for (size_t i = before; i < out.size(); ++i)
            counted.Add(out[i]);
    }
}

qint64 DtrFirstMinute(std::span<const DtrMinuteSpan> spans, qint64 none)
{
    qint64 first = none;
    bool any = false;
    for (const DtrMinuteSpan& s : spans)
        if (s.length() > 0 && (!any || s.from < first)) {
            first = s.from;
            any = true;
        }
    return first;
}

}  // namespace tallora
