/*
 * Turns a screen's settings and holiday list into a night start in seconds and a vector of
 * readable holiday rows. Holiday lookups go first through the two most recent days, then a 64-slot
 * cache keyed by day number, and only then scan the list. CountMinutes splits each minute span at
 * midnights and sorts every day's minutes into worked, night and holiday kinds. The caches are
 * mutable, and a lookup from a const method still writes them.
 */
#include "processing/dtr/DtrContext.h"

#include <algorithm>

namespace tallora {
namespace {


}  // namespace

DtrContext::DtrContext(DtrSettings settings, const QList<DtrHoliday>& holidays)
    : m_settings(std::move(settings)),
      m_nightPremiumOnOvertime(m_settings.computeNightPremiumOnOT == u"1")
{
    // Night-premium start. An empty
    // setting makes the night start at the first minute of the day; a text that is not a time
    // of day falls back to 22:00 and is reported by nightStartValid().
    const QString text = nightPremiumStartText().trimmed();
    // With an empty setting the night start is 0, so CountMinutes sees an evening start of max(0,
    // 360) = 360 minutes, and every minute of the day is night.
    if (text.isEmpty()) {
        m_nightStart = 0;
    } else {
        const int tod = DtrDateTime::ParseTimeOfDay(text);
        m_nightStartValid = tod >= 0;
        // Example: "22:00" gives 79200 seconds; "abc" gives -1, so the start stays 79200 and
        // nightStartValid() reports false.
        m_nightStart = tod >= 0 ? tod : 22 * 3600;
    }

    m_holidays.reserve(holidays.size());
    for (const DtrHoliday& h : holidays) {
        const DtrDateTime d = DtrDateTime::Parse(h.date);
        if (!d.isValid())
            continue;  // a cell that is not a date never matches
        Holiday row;
        row.day = d.dayNumber();
        row.month = d.month();
        row.dayOfMonth = d.dayOfMonth();
        // Any flag other than "0", blank included, makes the row match by month and day in every
        // year.
        row.fixed = h.fixed.trimmed() != u"0";
        row.type = h.type;
        m_holidays.push_back(row);
    }
}

QString DtrContext::nightPremiumStartText() const
{
    // The replacement text has a leading blank; the constructor trims it before parsing.
    return m_settings.nightPremiumStart == u"0" ? QStringLiteral(" 22:00") : m_settings.nightPremiumStart;
}

// ---------------------------------------------------------------------------------------------
// holidays

int DtrContext::FindHolidayUncached(DtrDateTime d) const
{
    const qint64 day = d.dayNumber();
    // The slot is the day number modulo 64. A negative day wraps through size_t, but 64 divides
    // 2^64, so each day still maps to one fixed slot; a collision overwrites the slot and the day
    // is rescanned later.
    HolidayCacheEntry& cached = m_holidayCache[size_t(day) % m_holidayCache.size()];
    if (cached.day != day) {
        cached.day = day;
        cached.index = ScanHolidays(d);
    }
    m_recentDays[1] = m_recentDays[0];
    // The stored start is the day's midnight in seconds, so FindHoliday's unsigned difference
    // matches every second of that day and wraps to a huge value for any earlier second.
    m_recentDays[0] = {quint64(day * DtrDateTime::kSecondsPerDay), cached.index};
    return cached.index;
}

int DtrContext::ScanHolidays(DtrDateTime d) const
{
    const qint64 day = d.dayNumber();
    int month = 0;
    int dom = 0;
    for (size_t i = 0; i < m_holidays.size(); ++i) {
        const Holiday& h = m_holidays[i];
        // Month and day of month come from a civil conversion, so they are worked out only once,
        // and only when a fixed row is reached; the first matching row in list order wins.
        if (h.fixed) {
            if (month == 0) {
                month = d.month();
                dom = d.dayOfMonth();
            }
            if (h.month == month && h.dayOfMonth == dom)
                return static_cast<int>(i);
        } else if (h.day == day) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString DtrContext::HolidayTypeOf(DtrDateTime d) const
{
    const int i = FindHoliday(d);
    return i < 0 ? QString() : m_holidays[size_t(i)].type;
}

// ---------------------------------------------------------------------------------------------
// the kinds of worked minutes

DtrMinuteKinds DtrContext::CountMinutes(DtrMinuteSpan span) const
{
    static const DtrDateTime kEpoch = DtrDateTime::FromParts(1970, 1, 1);
    DtrMinuteKinds k;
    constexpr qint64 kDay = 24 * 60;
    constexpr qint64 kMorningEnd = 6 * 60;
    // The night of a day: [00:00, 06:00) and [night start, 24:00); a night start before 06:00
    // makes the whole day night.
    const qint64 eveningStart = std::max<qint64>(m_nightStart / 60, kMorningEnd);
    const auto overlap = [](qint64 a, qint64 b, qint64 c, qint64 d) {
        const qint64 lo = std::max(a, c);
        const qint64 hi = std::min(b, d);
        return hi > lo ? hi - lo : 0;
    };
    qint64 at = span.from;
    while (at < span.to) {
        // Floors toward minus infinity where integer division truncates toward zero: at = -1 gives
        // 0 - 1440 = -1440.
        const qint64 dayStart = at / kDay * kDay - (at % kDay < 0 ? kDay : 0);
        // A span crossing midnight is cut there. For example, 20:00 to 02:00 with a 22:00 start
        // gives 240 worked minutes with 120 of night, then 120 minutes that are all night.
        const qint64 end = std::min(span.to, dayStart + kDay);
        const int minutes = int(end - at);
        const int night = int(overlap(at, end, dayStart, dayStart + kMorningEnd) +
                              overlap(at, end, dayStart + eveningStart, dayStart + kDay));
        k.worked += minutes;
        // The day's holiday is looked up once for all of its minutes.
        const int h = FindHoliday(kEpoch.addDays(int(dayStart / kDay)));
        if (h < 0) {
            k.night += night;
        } else if (m_holidays[size_t(h)].type == u"0") {
            k.legal += minutes;
            k.legalNight += night;
        } else {
            k.special += minutes;
            k.specialNight += night;
        }
        at = end;
    }
    return k;
}

DtrMinuteKinds DtrContext::CountMinutes(std::span<const DtrMinuteSpan> spans) const
{
    DtrMinuteKinds k;
    for (const DtrMinuteSpan& s : spans)
        k += CountMinutes(s);
    return k;
}

}  // namespace tallora
