#pragma once
// The screen-level values of a processing screen, made explicit: its settings (grace period,
// night-premium start, `ComputeNightPremiumOnOT`), its holiday list, and the values the literal rules'
// routines leave for one another (the night window, the special-holiday minutes). One context
// stands for one opened screen; it serves any number of employees, one at a time.
//
// The routines of the processing rules (`NightPremiumMinutes`) and (`IsHoliday`, `HolidayTypeOf`,
// `HolidayMinutes`, `HolidayNightPremiumMinutes`) live here, since they read only these values.
// Each routine runs its regular or special-payroll variant as the settings' variant says.
// A context is not shared between threads: give each thread its own context and engine.

#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrTypes.h"

#include <array>
#include <limits>
#include <vector>

namespace tallora {

class DtrContext {
public:
    // Values the routines leave behind. As in the literal rules they are written in the routines' call
    // order and never reset; unlike the literal rules, no result reads a value left by an earlier call
    // (see `HolidayNightPremiumMinutes`), so they serve inspection only.
    struct ScreenValues {
        DtrDateTime nightWindowStart;  // regular `NightPremiumMinutes`, `HolidayNightPremiumMinutes`
        DtrDateTime nightWindowEnd;
        int specialHolidayMinutes = 0;  // left by regular `HolidayMinutes` for "HOLIDAY2"
        DtrDateTime eveningStart;       // special `NightPremiumMinutes`
        DtrDateTime eveningEnd;
        DtrDateTime morningStart;
        DtrDateTime morningEnd;
    };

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

    const ScreenValues& screenValues() const { return m_values; }
    int specialHolidayMinutes() const { return m_values.specialHolidayMinutes; }

    // A holiday row matches a date by month and day in any year when its Fixed flag
    // is not "0", and only on its exact date when it is "0". Holiday rows whose date cannot be
    // read never match. The special variant has no holidays unless the settings say otherwise.
    bool IsHoliday(DtrDateTime d) const { return FindHoliday(d) >= 0; }
    // The type of the first matching holiday row in list order; "" when none matches.
    QString HolidayTypeOf(DtrDateTime d) const;
    // Legal-holiday minutes ("HOLIDAY") of the pair [pi, po] in the schedule [si, so]; the
    // regular variant leaves the special-holiday minutes ("HOLIDAY2") in the screen values. An
    // amount credited below 0 counts as 0.
    int HolidayMinutes(DtrDateTime si, DtrDateTime so, DtrDateTime pi, DtrDateTime po);
    // Night-premium minutes on holidays of `type` ("0" gives "NP2", "1" gives "NP3").
    int HolidayNightPremiumMinutes(const QString& type, DtrDateTime pi, DtrDateTime po,
                                   DtrDateTime si, DtrDateTime so);

    // The regular variant counts the night minutes of [from, to] that do not fall on
    // a holiday, and only when its night window lies inside [limitFrom, limitTo] (the no-limit
    // date twice: no limit). The special variant knows no holidays and no limits.
    int NightPremiumMinutes(DtrDateTime from, DtrDateTime to);
    int NightPremiumMinutes(DtrDateTime from, DtrDateTime to, DtrDateTime limitFrom,
                            DtrDateTime limitTo);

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
    bool HolidayTypeIs(DtrDateTime d, QStringView type) const;
    DtrDateTime At(DtrDateTime x, int secondsOfDay) const { return x.atSecondsOfDay(secondsOfDay); }
    int RegularNightPremiumMinutes(DtrDateTime from, DtrDateTime to, DtrDateTime limitFrom,
                                   DtrDateTime limitTo);
    int SpecialNightPremiumMinutes(DtrDateTime from, DtrDateTime to);
    int RegularHolidayMinutes(DtrDateTime si, DtrDateTime so, DtrDateTime pi, DtrDateTime po);
    int SpecialHolidayMinutes(DtrDateTime si, DtrDateTime so, DtrDateTime pi, DtrDateTime po);

    DtrSettings m_settings;
    int m_nightStart = 22 * 3600;
    bool m_nightStartValid = true;
    bool m_nightPremiumOnOvertime = true;  // the setting is "1"
    std::vector<Holiday> m_holidays;
    ScreenValues m_values;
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
