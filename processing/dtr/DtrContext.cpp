#include "processing/dtr/DtrContext.h"

namespace tallora {
namespace {

constexpr int kSixAm = 6 * 3600;
constexpr int kMidnight = 0;

}  // namespace

DtrContext::DtrContext(DtrSettings settings, const QList<DtrHoliday>& holidays)
    : m_settings(std::move(settings)),
      m_nightPremiumOnOvertime(m_settings.computeNightPremiumOnOT == u"1")
{
    // Night-premium start. An empty
    // setting makes the night start at the first minute of the day; a text that is not a time
    // of day falls back to 22:00 and is reported by nightStartValid().
    const QString text = nightPremiumStartText().trimmed();
    if (text.isEmpty()) {
        m_nightStart = 0;
    } else {
        const int tod = DtrDateTime::ParseTimeOfDay(text);
        m_nightStartValid = tod >= 0;
        m_nightStart = tod >= 0 ? tod : 22 * 3600;
    }

    if (isSpecial() && !m_settings.specialUsesHolidays)
        return;  // the special-payroll screen's holiday grid keeps only its header row
    m_holidays.reserve(holidays.size());
    for (const DtrHoliday& h : holidays) {
        const DtrDateTime d = DtrDateTime::Parse(h.date);
        if (!d.isValid())
            continue;  // a cell that is not a date never matches
        Holiday row;
        row.day = d.dayNumber();
        row.month = d.month();
        row.dayOfMonth = d.dayOfMonth();
        row.fixed = h.fixed.trimmed() != u"0";
        row.type = h.type;
        m_holidays.push_back(row);
    }
}

QString DtrContext::nightPremiumStartText() const
{
    return m_settings.nightPremiumStart == u"0" ? QStringLiteral(" 22:00") : m_settings.nightPremiumStart;
}

// ---------------------------------------------------------------------------------------------
// holidays

int DtrContext::FindHolidayUncached(DtrDateTime d) const
{
    const qint64 day = d.dayNumber();
    HolidayCacheEntry& cached = m_holidayCache[size_t(day) % m_holidayCache.size()];
    if (cached.day != day) {
        cached.day = day;
        cached.index = ScanHolidays(d);
    }
    m_recentDays[1] = m_recentDays[0];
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

bool DtrContext::HolidayTypeIs(DtrDateTime d, QStringView type) const
{
    const int i = FindHoliday(d);
    return i >= 0 && m_holidays[size_t(i)].type == type;
}

int DtrContext::HolidayMinutes(DtrDateTime si, DtrDateTime so, DtrDateTime pi, DtrDateTime po)
{
    return isSpecial() ? SpecialHolidayMinutes(si, so, pi, po) : RegularHolidayMinutes(si, so, pi, po);
}

int DtrContext::RegularHolidayMinutes(DtrDateTime si, DtrDateTime so, DtrDateTime pi, DtrDateTime po)
{
    m_values.specialHolidayMinutes = 0;
    int legal = 0;
    // To credit m minutes to the day of x: legal when that day's holiday type is "0", else
    // special. Sound behaviour: a credited amount below 0 counts as 0.
    const auto credit = [&](int m, DtrDateTime x) {
        if (m < 0)
            m = 0;
        if (HolidayTypeIs(x, u"0"))
            legal += m;
        else
            m_values.specialHolidayMinutes += m;
    };

    if (DtrSameDayOfMonth(si, so)) {  // "the same day": day-of-month numbers only
        if (IsHoliday(si))
            credit(DtrMinutes(DtrLater(si, pi), DtrEarlier(so, po)), si);
        return legal;
    }

    const bool h1 = IsHoliday(si);
    const bool h2 = IsHoliday(so);
    if (h1) {  // first-day part: the pair spans the first midnight
        const DtrDateTime dayEnd = si.atSecondsOfDay(DtrDateTime::kSecondsPerDay - 1);  // 23:59:59
        if (dayEnd > pi && dayEnd < po) {
            const DtrDateTime s = si >= pi ? si : pi;
            credit(DtrMinutes(s, dayEnd) + 1, si);
        }
    }
    if (h2) {  // second-day part: the pair starts at or before SO's midnight and ends after it
        const DtrDateTime dayStart = so.atSecondsOfDay(kMidnight);
        if (dayStart >= pi && dayStart < po) {
            const DtrDateTime e = so >= po ? po : so;
            credit(DtrMinutes(dayStart, e), so);
        }
    }
    return legal;
}

int DtrContext::SpecialHolidayMinutes(DtrDateTime si, DtrDateTime so, DtrDateTime pi, DtrDateTime po)
{
    if (DtrSameDayOfMonth(si, so))
        return 0;
    if (!IsHoliday(si) || IsHoliday(so))
        return 0;
    const DtrDateTime dayEnd = si.atSecondsOfDay(DtrDateTime::kSecondsPerDay - 1);
    if (!(dayEnd > pi && dayEnd < po))
        return 0;
    const DtrDateTime s = si >= pi ? si : pi;
    return qMax(0, DtrMinutes(s, dayEnd) + 1);
}

int DtrContext::HolidayNightPremiumMinutes(const QString& type, DtrDateTime pi, DtrDateTime po,
                                           DtrDateTime si, DtrDateTime so)
{
    const bool h1 = IsHoliday(si);
    const bool h2 = IsHoliday(so);
    if (!h1 && !h2)
        return 0;  // step 7 gives 0 whatever the steps before leave, and they leave nothing

    const QString& t = type;
    const QString u = t == u"0" ? QStringLiteral("1") : QStringLiteral("0");
    DtrDateTime& w1 = m_values.nightWindowStart;
    DtrDateTime& w2 = m_values.nightWindowEnd;
    const int ns = m_nightStart;
    int r = 0;

    // "end as in step 2": SO when SO is not after E, else W2, where E = W2 when PO is not
    // before W1, else PO.
    const auto endOf = [&]() {
        const DtrDateTime e = po >= w1 ? w2 : po;
        return so <= e ? so : w2;
    };

    if (h1 && !h2) {
        // The first day is the holiday: the night up to SO's midnight.
        if (HolidayTypeIs(si, t)) {
            w1 = At(si, ns);
            w2 = At(so, kMidnight);
            DtrDateTime start = si >= DtrLater(pi, w1) ? si : w1;
            DtrDateTime end = endOf();
            // Sound behaviour: clip to the punch pair before counting.
            start = DtrLater(start, pi);
            end = DtrEarlier(end, po);
            r = DtrMinutes(start, end);
        }
    } else if (h2 && !h1) {
        // The second day is the holiday: the night from SO's midnight. Sound behaviour: the
        // window end is decided from SO alone, never from a window left by an earlier call.
        if (HolidayTypeIs(so, t)) {
            w1 = At(so, kMidnight);
            w2 = so.secondsOfDay() == 0 ? At(so, kMidnight) : At(so, kSixAm);
            DtrDateTime start = DtrLater(pi, w1);
            DtrDateTime end = endOf();
            start = DtrLater(start, pi);
            end = DtrEarlier(end, po);
            r = DtrMinutes(start, end);
        }
    } else if (h1 && h2) {
        if (DtrSameDayOfMonth(si, so)) {
            if (si.hour() > 6) {
                w1 = At(si, ns);
                w2 = At(si.addDays(1), kMidnight);
                w1 = DtrLater(si, w1);
                w1 = DtrLater(pi, w1);
                w2 = DtrEarlier(so, w2);
                w2 = DtrEarlier(po, w2);
                r = DtrMinutes(w1, w2);
            } else {
                w1 = At(si, kMidnight);
                w2 = At(si, kSixAm);
                w1 = DtrLater(si, w1);
                w2 = DtrEarlier(w2, so);
                const DtrDateTime start = DtrLater(pi, w1);
                r = DtrMinutes(start, endOf());
            }
        } else {
            const QString t1 = HolidayTypeOf(si);
            const QString t2 = HolidayTypeOf(so);
            const auto firstStart = [&]() {
                return si.hour() > 6 ? At(si, ns) : At(si.addDays(1), kMidnight);
            };
            bool chosen = true;
            if (t1 == t && t2 == u) {  // the first night part, up to midnight
                w1 = firstStart();
                w2 = At(so, kMidnight);
            } else if (t1 == t && t2 == t) {  // the whole night
                w1 = firstStart();
                w2 = At(so, kSixAm);
            } else if (t1 == u && t2 == t) {  // the part after midnight
                w1 = At(so, kMidnight);
                w2 = At(so, kSixAm);
            } else {
                // Any other pair of types: the literal rules keep the window of an earlier call, which
                // gives 0 for the other type twice; here every such pair gives 0.
                chosen = false;
            }
            if (chosen) {
                w1 = DtrLater(w1, si);
                w2 = DtrEarlier(w2, so);
                r = DtrMinutes(DtrLater(w1, pi), DtrEarlier(w2, po));
            }
        }
    }

    // Step 7, in this order.
    if (r < 0)
        r = 0;
    if (si == DtrDateTime::NoLimit() || (!h1 && !h2))
        r = 0;
    if (HolidayTypeIs(si, u) && HolidayTypeIs(so, u))
        r = 0;
    return r;
}

// ---------------------------------------------------------------------------------------------
// night-premium minutes

int DtrContext::NightPremiumMinutes(DtrDateTime from, DtrDateTime to)
{
    const DtrDateTime none = DtrDateTime::NoLimit();
    return NightPremiumMinutes(from, to, none, none);
}

int DtrContext::NightPremiumMinutes(DtrDateTime from, DtrDateTime to, DtrDateTime limitFrom,
                                    DtrDateTime limitTo)
{
    return isSpecial() ? SpecialNightPremiumMinutes(from, to)
                       : RegularNightPremiumMinutes(from, to, limitFrom, limitTo);
}

int DtrContext::RegularNightPremiumMinutes(DtrDateTime from, DtrDateTime to, DtrDateTime limFrom,
                                           DtrDateTime limTo)
{
    const bool hf = IsHoliday(from);
    const bool ht = IsHoliday(to);
    DtrDateTime& start = m_values.nightWindowStart;
    DtrDateTime& end = m_values.nightWindowEnd;
    const int ns = m_nightStart;

    if (hf && ht)
        return 0;  // the window keeps its values; the result is 0 whatever the rest gives
    if (hf) {  // the interval leaves a holiday: only the night after the holiday's midnight
        start = At(from.addDays(1), kMidnight);
        end = At(to, kSixAm);
    } else if (ht) {  // the interval runs into a holiday: only the night before its midnight
        start = At(from, ns);
        end = At(to, kMidnight);
    } else if (from.hour() < 6) {  // the night that `from` lies in
        start = At(from.addDays(-1), ns);
        end = At(from, kSixAm);
    } else {  // the coming night
        start = At(from, ns);
        end = At(from.addDays(1), kSixAm);
    }

    const bool a = limTo <= start && start <= limFrom;
    const bool b = limTo <= end && end <= limFrom;
    constexpr DtrDateTime year1900 = DtrDateTime::NoLimit();  // 01/01/1900
    constexpr DtrDateTime year1901 = year1900.addDays(365);
    const bool c = limFrom == limTo && limFrom.isValid() && year1900 <= limFrom && limFrom < year1901;
    const bool d = limFrom <= start && end <= limTo;
    if (!(a || b || c || d))
        return 0;

    if (from <= start) {
        if (to <= start)
            return 0;
        if (to <= end)
            return DtrMinutes(start, to);
        return DtrMinutes(start, end);
    }
    if (to <= end)
        return DtrMinutes(from, to);
    return DtrMinutes(from, end);
}

int DtrContext::SpecialNightPremiumMinutes(DtrDateTime from, DtrDateTime to)
{
    const int ns = m_nightStart;
    DtrDateTime& e1 = m_values.eveningStart;
    DtrDateTime& e2 = m_values.eveningEnd;
    e1 = At(from, ns);
    e2 = At(from.addDays(1), kSixAm);
    if (from <= e1 && to > e1)
        return to <= e2 ? DtrMinutes(e1, to) : DtrMinutes(e1, e2);
    if (from > e1)
        return to <= e2 ? DtrMinutes(from, to) : DtrMinutes(from, e2);
    if (to == e1)
        return 0;
    DtrDateTime& m1 = m_values.morningStart;
    DtrDateTime& m2 = m_values.morningEnd;
    m1 = At(from.addDays(-1), ns);
    m2 = At(from, kSixAm);
    if (from < m1 || from > m2)
        return 0;
    return to <= m2 ? DtrMinutes(from, to) : DtrMinutes(from, m2);
}

}  // namespace tallora
