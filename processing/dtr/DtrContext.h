#pragma once
// The screen-level values of a processing screen, made explicit: its settings (grace period,
// night-premium start, `ComputeNightPremiumOnOT`) and its holiday list. One context stands for one
// opened screen; it serves any number of employees, one at a time.
//
// The kinds a worked minute counts at (night, legal or special holiday, holiday night) are
// decided here, by `CountMinutes`, for every row of both variants (see DtrMinutes.h).
// A context is not shared between threads: give each thread its own context and engine.

#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrMinutes.h"
#include "processing/dtr/DtrTypes.h"

#include <array>
#include <limits>
#include <span>
#include <vector>

namespace tallora {

class DtrContext {
public:
    explicit DtrContext(DtrSettings settings = {}, const QList<DtrHoliday>& holidays = {});

    const DtrSettings& settings() const { return m_settings; }
    DtrVariant variant() const { return m_settings.variant; }
    bool isSpecial() const { return m_settings.variant == DtrVariant::Special; }
    int gracePeriod() const { return m_settings.gracePeriod; }
    bool nightPremiumOnOvertime() const { return m_nightPremiumOnOvertime; }

    // The screen's night-premium start text: " 22:00" when the setting is "0", else the setting.
    QString nightPremiumStartText() const;
    // The trimmed night-premium start as seconds after midnight (NS of the rules).
    int nightStartSeconds() const { return m_nightStart; }
    // False when the setting is not a time of day; the night then starts at 22:00.
    bool nightStartValid() const { return m_nightStartValid; }

    // A holiday row matches a date by month and day in any year when its Fixed flag
    // is not "0", and only on its exact date when it is "0". Holiday rows whose date cannot be
    // read never match.
    bool IsHoliday(DtrDateTime d) const { return FindHoliday(d) >= 0; }
    // The type of the first matching holiday row in list order; "" when none matches.
    QString HolidayTypeOf(DtrDateTime d) const;

    // The worked minutes of the spans by kind: each minute once in `worked` and, by where it
    // falls, once in `night`, `legal`/`special` and `legalNight`/`specialNight`.
    DtrMinuteKinds CountMinutes(std::span<const DtrMinuteSpan> spans) const;
    DtrMinuteKinds CountMinutes(DtrMinuteSpan span) const;

private:
    struct Holiday {
        qint64 day = 0;  // day number of the exact date
        int month = 0;
        int dayOfMonth = 0;
        bool fixed = true;
        QString type;
    };

    // Index of the first matching row, -1 when none. The routines ask about the same few days
    // over and over: the answer of a day is kept.
    int FindHoliday(DtrDateTime d) const
    {
        if (m_holidays.empty() || !d.isValid())
            return -1;
        // The days of the last two answers, by their seconds: no day number to work out.
        const quint64 secs = quint64(d.secondsSinceEpoch());
        for (const RecentDay& recent : m_recentDays)
            if (secs - recent.start < quint64(DtrDateTime::kSecondsPerDay))
                return recent.index;
        return FindHolidayUncached(d);
    }
    int FindHolidayUncached(DtrDateTime d) const;
    int ScanHolidays(DtrDateTime d) const;  // the same, without the cache

    DtrSettings m_settings;
    int m_nightStart = 22 * 3600;
    bool m_nightStartValid = true;
    bool m_nightPremiumOnOvertime = true;  // the setting is "1"
    std::vector<Holiday> m_holidays;
    // FindHoliday's answers by day number (the list does not change after construction).
    struct HolidayCacheEntry {
        qint64 day = std::numeric_limits<qint64>::min();
        int index = -1;
    };
    mutable std::array<HolidayCacheEntry, 64> m_holidayCache{};
    struct RecentDay {
        quint64 start = quint64(std::numeric_limits<qint64>::min());  // the day's midnight; no day
        int index = -1;
    };
    mutable std::array<RecentDay, 2> m_recentDays{};  // the latest first
};

}  // namespace tallora
