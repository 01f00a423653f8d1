#pragma once
// A date-time of the DTR computation: whole seconds on the proleptic Gregorian calendar, no
// time zone. The grids of the processing screens carry date-times as texts; the engine reads
// each text once into this value and compares, shifts and subtracts only values.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <limits>

namespace tallora {

class DtrDateReader;

class DtrDateTime {
public:
    static constexpr int kSecondsPerDay = 86400;

    constexpr DtrDateTime() = default;  // invalid

    // Builds a value from its parts; invalid when a part is out of range.
    static DtrDateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0);
    // Reads "MM/dd/yyyy[ HH:mm[:ss[.fff]]][ AM|PM]" (one or two digits for month, day, hour),
    // or "yyyy-MM-dd[ |T]HH:mm[:ss[.fff]]". Fractions of a second are dropped. Anything else,
    // an empty text included, gives an invalid value.
    static DtrDateTime Parse(QStringView text);
    // "MM/dd/yyyy", "MM/dd/yyyy HH:mm" or "MM/dd/yyyy HH:mm:ss" with every digit in place (the
    // value itself not checked).
    static bool HasGridShape(QStringView text);
    // Parse for a text of that shape.
    static DtrDateTime ParseGridShaped(QStringView text);
    // HasGridShape and ParseGridShaped in one pass: false, and `value` untouched, when the text
    // has not that shape.
    static bool ReadGridShaped(QStringView text, DtrDateTime& value);
    // Reads a time of day "H:mm[:ss][ AM|PM]" into seconds after midnight; -1 when it is not one.
    static int ParseTimeOfDay(QStringView text);

    // The no-limit date of the literal rules: 01/01/1900 00:00.
    static constexpr DtrDateTime NoLimit() { return DtrDateTime(kNoLimitSeconds); }

    constexpr bool isValid() const { return m_secs != kInvalid; }
    constexpr qint64 secondsSinceEpoch() const { return m_secs; }
    // days since 01/01/1970 (negative before)
    constexpr qint64 dayNumber() const
    {
        const qint64 q = m_secs / kSecondsPerDay;
        return m_secs % kSecondsPerDay < 0 ? q - 1 : q;
    }
    constexpr int secondsOfDay() const { return static_cast<int>(m_secs - dayNumber() * kSecondsPerDay); }  // 0 .. 86399
    constexpr int hour() const { return secondsOfDay() / 3600; }
    int year() const;
    int month() const;
    int dayOfMonth() const;

    // The date of this value at the given time of day (seconds after midnight).
    constexpr DtrDateTime atSecondsOfDay(int seconds) const
    {
        return isValid() ? DtrDateTime(dayNumber() * kSecondsPerDay + seconds) : DtrDateTime();
    }
    constexpr DtrDateTime addDays(int days) const
    {
        return isValid() ? DtrDateTime(m_secs + qint64(days) * kSecondsPerDay) : DtrDateTime();
    }
    constexpr DtrDateTime addMinutes(int minutes) const
    {
        return isValid() ? DtrDateTime(m_secs + qint64(minutes) * 60) : DtrDateTime();
    }

    // "MM/dd/yyyy HH:mm", with ":ss" appended only when the seconds are not 0.
    QString toText() const;
    // "MM/dd/yyyy".
    QString toDateText() const;

    friend constexpr bool operator==(DtrDateTime a, DtrDateTime b) { return a.m_secs == b.m_secs; }
    friend constexpr bool operator!=(DtrDateTime a, DtrDateTime b) { return a.m_secs != b.m_secs; }
    friend constexpr bool operator<(DtrDateTime a, DtrDateTime b) { return a.m_secs < b.m_secs; }
    friend constexpr bool operator<=(DtrDateTime a, DtrDateTime b) { return a.m_secs <= b.m_secs; }
    friend constexpr bool operator>(DtrDateTime a, DtrDateTime b) { return a.m_secs > b.m_secs; }
    friend constexpr bool operator>=(DtrDateTime a, DtrDateTime b) { return a.m_secs >= b.m_secs; }

private:
    static constexpr qint64 kInvalid = std::numeric_limits<qint64>::min();
    static constexpr qint64 kNoLimitSeconds = -25567 * qint64(kSecondsPerDay);  // 01/01/1900
    friend class DtrDateReader;
    explicit constexpr DtrDateTime(qint64 secs) : m_secs(secs) {}
    void civil(int& y, int& m, int& d) const;

    qint64 m_secs = kInvalid;
};

// Reads the date-times of one grid after another. Grid-shaped texts of the same date follow
// one another (the punches and schedules of one day): when a text's date part is the one read
// last, its day is taken as read and only the time is read.
class DtrDateReader {
public:
    // DtrDateTime::ReadGridShaped, with the same results.
    bool ReadGridShaped(QStringView text, DtrDateTime& value);
    // DtrDateTime::Parse, with the same results.
    DtrDateTime Parse(QStringView text)
    {
        DtrDateTime value;
        return ReadGridShaped(text, value) ? value : DtrDateTime::Parse(text);
    }

private:
    char16_t m_date[10] = {};  // "MM/dd/yyyy" of the last grid-shaped text with a valid date
    qint64 m_dayStart = 0;     // its midnight, seconds since the epoch
    bool m_haveDate = false;
};

// minutes(a, b) of the literal rules: the number of minute boundaries from a to b. The seconds of both
// are dropped before subtracting; negative when b is earlier than a.
inline int DtrMinutes(DtrDateTime a, DtrDateTime b)
{
    // Floor division: the seconds before 1970 are negative.
    const auto minuteOf = [](qint64 secs) {
        const qint64 q = secs / 60;
        return secs % 60 < 0 ? q - 1 : q;
    };
    return static_cast<int>(minuteOf(b.secondsSinceEpoch()) - minuteOf(a.secondsSinceEpoch()));
}

// Whether a and b fall on the same day of the month (in any months): dates fewer than 28 days
// apart do only when they are the same date.
bool DtrSameDayOfMonth(DtrDateTime a, DtrDateTime b);

constexpr DtrDateTime DtrLater(DtrDateTime a, DtrDateTime b) { return a < b ? b : a; }
constexpr DtrDateTime DtrEarlier(DtrDateTime a, DtrDateTime b) { return b < a ? b : a; }

}  // namespace tallora
