/*
 * Holds a date-time as seconds since 1970-01-01 and reads it from text. A fast path reads the
 * fixed grid shape "MM/dd/yyyy[ HH:mm[:ss]]". A general reader takes month/day/year or
 * year-month-day, with an optional time, fraction and AM/PM. Every path ends in FromParts's range
 * checks. DtrDateReader keeps the last date part it read, so grid cells sharing a date only read
 * their time. The civil date comes back through Hinnant's conversion, and output is written
 * straight into QString storage.
 */
#include "processing/dtr/DtrDateTime.h"

#include <cstdio>
#include <cstring>

namespace tallora {
namespace {

// Civil date from days (H. Hinnant's algorithm), day 0 = 1970-01-01.
void CivilFromDays(qint64 z, int& y, int& m, int& d)
{
    // Example: z = 0 becomes 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which gives
    // day 1, month 1 and year 369 + 1600 + 1 = 1970.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return leap ? 29 : 28;
    }
    // `m` must be 1..12; FromParts checks this before calling.
    return days[m - 1];
}

// A small cursor over the text being read.
struct Reader {
    QStringView s;
    qsizetype i = 0;

    bool atEnd() const { return i >= s.size(); }
    QChar peek() const { return atEnd() ? QChar() : s[i]; }
    void skipBlanks()
    {
        while (!atEnd() && s[i].isSpace())
            ++i;
    }
    // Reads between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int& out)
    {
        int n = 0;
        int value = 0;
        // Reading stops at maxDigits, so "123" read with a maximum of 2 gives 12 and leaves the
        // reader on "3".
        while (!atEnd() && n < maxDigits && s[i] >= u'0' && s[i] <= u'9') {
            value = value * 10 + (s[i].unicode() - u'0');
            ++i;
            ++n;
        }
        out = value;
        // `out` is written even when too few digits were read; callers check only the result.
        return n >= minDigits;
    }
    bool expect(char16_t c)
    {
        if (!atEnd() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};

// Reads "H:mm[:ss[.fff]][ AM|PM]" at the reader's position; the reader must then be at its end
// (blanks allowed). Returns the seconds after midnight or -1.
int ReadTime(Reader& r)
{
    int h = 0;
    int mi = 0;
    int se = 0;
    // The hour takes one or two digits, and the minutes must be exactly two.
    if (!r.number(1, 2, h) || !r.expect(u':') || !r.number(2, 2, mi))
        return -1;
    if (r.expect(u':')) {
        if (!r.number(2, 2, se))
            return -1;
        if (r.expect(u'.')) {
            int fraction = 0;
            // The fraction is checked for digits and then dropped; the result keeps whole seconds.
            if (!r.number(1, 9, fraction))
                return -1;
        }
    }
    r.skipBlanks();
    if (!r.atEnd()) {
        const QStringView rest = r.s.mid(r.i).trimmed();
        const bool am = rest.compare(u"AM", Qt::CaseInsensitive) == 0;
        const bool pm = rest.compare(u"PM", Qt::CaseInsensitive) == 0;
        if (!am && !pm)
            return -1;
        // With a suffix the hour must be 1..12. "12:30 AM" gives 1800 and "1:05 PM" gives 47100.
        if (h < 1 || h > 12)
            return -1;
        if (am && h == 12)
            h = 0;
        else if (pm && h != 12)
            h += 12;
        r.i = r.s.size();
    }
    // Hours above 23 are caught here only for texts without a suffix, since a suffix already
    // limits the hour.
    if (h > 23 || mi > 59 || se > 59)
        return -1;
    return h * 3600 + mi * 60 + se;
}

}  // namespace

DtrDateTime DtrDateTime::FromParts(int year, int month, int day, int hour, int minute, int second)
{
    // Days before each month of a common year.
    static constexpr int kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Day 31 passes here for any month; the month length is checked next, and only for days above
    // 28.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return {};
    // For example, day 29 of month 2 is refused in a year such as 2023 and accepted in 2024.
    if (day > 28 && day > DaysInMonth(year, month))
        return {};
    const unsigned y = unsigned(year);
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    const unsigned before = y - 1;
    // Days from 01/01/0001 to the date, less those to 01/01/1970.
    const qint64 days = qint64(before * 365 + before / 4 - before / 100 + before / 400) +
                        kDaysBefore[month] + (leap && month > 2 ? 1 : 0) + day - 1 - 719162;
    return DtrDateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

}  // namespace

bool DtrDateTime::HasGridShape(QStringView text)
{
    const qsizetype n = text.size();
    // Checks only the shape; the values are not range-checked here.
    if (n != 10 && n != 16 && n != 19)
        return false;
    const QChar* p = text.data();
    bool shaped = IsDigit(p[0]) && IsDigit(p[1]) && p[2] == u'/' && IsDigit(p[3]) && IsDigit(p[4]) &&
                  p[5] == u'/' && IsDigit(p[6]) && IsDigit(p[7]) && IsDigit(p[8]) && IsDigit(p[9]);
    if (shaped && n > 10)
        shaped = p[10] == u' ' && IsDigit(p[11]) && IsDigit(p[12]) && p[13] == u':' && IsDigit(p[14]) &&
                 IsDigit(p[15]);
    if (shaped && n > 16)
        shaped = p[16] == u':' && IsDigit(p[17]) && IsDigit(p[18]);
    return shaped;
}

DtrDateTime DtrDateTime::ParseGridShaped(QStringView text)
{
    DtrDateTime value;
    ReadGridShaped(text, value);
    return value;
}

bool DtrDateTime::ReadGridShaped(QStringView text, DtrDateTime& value)
{
    const qsizetype n = text.size();
    if (n != 10 && n != 16 && n != 19)
        return false;
    const char16_t* p = text.utf16();
    // Every place is looked at, without a branch for each: a digit place whose unit is not a
    // digit gives a value above 9.
    const auto digit = [p](int i) { return unsigned(p[i]) - unsigned(u'0'); };
    const auto two = [&](int i) { return digit(i) * 10 + digit(i + 1); };
    unsigned bad = (digit(0) > 9) | (digit(1) > 9) | (p[2] != u'/') | (digit(3) > 9) | (digit(4) > 9) |
                   (p[5] != u'/') | (digit(6) > 9) | (digit(7) > 9) | (digit(8) > 9) | (digit(9) > 9);
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    if (n > 10) {
        bad |= (p[10] != u' ') | (digit(11) > 9) | (digit(12) > 9) | (p[13] != u':') | (digit(14) > 9) |
               (digit(15) > 9);
        hour = two(11);
        minute = two(14);
        if (n > 16) {
            bad |= (p[16] != u':') | (digit(17) > 9) | (digit(18) > 9);
            second = two(17);
        }
    }
    // Returning false lets Parse fall back to the general reader.
    if (bad)
        return false;
    // FromParts checks every part as the general reader does.
    value = FromParts(int(two(6) * 100 + two(8)), int(two(0)), int(two(3)), int(hour), int(minute),
                      int(second));
    return true;
}

bool DtrDateReader::ReadGridShaped(QStringView text, DtrDateTime& value)
{
    const qsizetype n = text.size();
    // Only 16- and 19-character texts use the kept date; a date-only text is always read in full.
    if (!m_haveDate || (n != 16 && n != 19) ||
        std::memcmp(text.utf16(), m_date, sizeof m_date) != 0) {
        if (!DtrDateTime::ReadGridShaped(text, value))
            return false;
        // Only a valid value replaces the kept date, so an invalid cell leaves the earlier date in
        // place.
        if (value.isValid()) {
            std::memcpy(m_date, text.utf16(), sizeof m_date);
            m_dayStart = value.atSecondsOfDay(0).secondsSinceEpoch();
            m_haveDate = true;
        }
        return true;
    }
    // The date part is the last one read: a valid date, every place a digit.
    const char16_t* p = text.utf16();
    const auto digit = [p](int i) { return unsigned(p[i]) - unsigned(u'0'); };
    const auto two = [&](int i) { return digit(i) * 10 + digit(i + 1); };
    unsigned bad = (p[10] != u' ') | (digit(11) > 9) | (digit(12) > 9) | (p[13] != u':') |
                   (digit(14) > 9) | (digit(15) > 9);
    unsigned second = 0;
    if (n > 16) {
        bad |= (p[16] != u':') | (digit(17) > 9) | (digit(18) > 9);
        second = two(17);
    }
    if (bad)
        return false;
    const unsigned hour = two(11);
    const unsigned minute = two(14);
    // An out-of-range time gives an invalid value but true, as the full read would.
    if (hour > 23 || minute > 59 || second > 59) {
        value = DtrDateTime();  // as FromParts gives
        return true;
    }
    // Example: a time of "08:30" adds 30600 seconds to the kept midnight.
    value = DtrDateTime(m_dayStart + qint64(hour * 3600 + minute * 60 + second));
    return true;
}

DtrDateTime DtrDateTime::Parse(QStringView text)
{
    DtrDateTime shaped;
    if (ReadGridShaped(text, shaped))
        return shaped;  // read at once
    Reader r{text.trimmed()};
    if (r.atEnd())
        return {};
    int a = 0;
    int b = 0;
    int c = 0;
    int y = 0;
    int m = 0;
    int d = 0;
    // The first number takes up to 4 digits because it is a month in one form and a year in the
    // other.
    if (!r.number(1, 4, a))
        return {};
    if (r.expect(u'/')) {  // month/day/year
        // In month/day/year order the year must be exactly four digits; in year-month-day order
        // the month and day must be exactly two.
        if (!r.number(1, 2, b) || !r.expect(u'/') || !r.number(4, 4, c))
            return {};
        m = a;
        d = b;
        y = c;
    } else if (r.expect(u'-')) {  // year-month-day
        if (!r.number(2, 2, b) || !r.expect(u'-') || !r.number(2, 2, c))
            return {};
        y = a;
        m = b;
        d = c;
        // An ISO "T" may separate the date from the time.
        if (r.peek() == u'T')
            r.expect(u'T');
    } else {
        return {};
    }
    r.skipBlanks();
    int tod = 0;
    // The time is optional; a date alone reads as midnight.
    if (!r.atEnd()) {
        tod = ReadTime(r);
        if (tod < 0)
            return {};
    }
    // FromParts also enforces the year range 1..9999 and the month length.
    const DtrDateTime date = FromParts(y, m, d);
    if (!date.isValid())
        return {};
    return DtrDateTime(date.m_secs + tod);
}

int DtrDateTime::ParseTimeOfDay(QStringView text)
{
    Reader r{text.trimmed()};
    if (r.atEnd())
        return -1;
    const int tod = ReadTime(r);
    return r.atEnd() ? tod : -1;
}


void DtrDateTime::civil(int& y, int& m, int& d) const
{
    CivilFromDays(dayNumber(), y, m, d);
}

int DtrDateTime::year() const
{
    int y, m, d;
    civil(y, m, d);
    return y;
}

int DtrDateTime::month() const
{
    int y, m, d;
    civil(y, m, d);
    return m;
}

int DtrDateTime::dayOfMonth() const
{
    int y, m, d;
    civil(y, m, d);
    return d;
}

namespace {

// Two digits of 0..99 at out.
void PutTwo(char16_t* out, int value)
{
    // `value` must be 0..99, or the digits go wrong.
    out[0] = char16_t(u'0' + value / 10);
    out[1] = char16_t(u'0' + value % 10);
}

void PutDigits(char16_t* out, int value, int width)
{
    if (width == 2) {
        PutTwo(out, value);
        return;
    }
    // A four-digit value is written as two pairs, so 1999 gives "19" and "99".
    PutTwo(out, value / 100);
    PutTwo(out + 2, value % 100);
}

// "MM/dd/yyyy" at out; years outside 0..9999 are not written here.
void PutDate(char16_t* out, int y, int m, int d)
{
    PutDigits(out, m, 2);
    out[2] = u'/';
    PutDigits(out + 3, d, 2);
    out[5] = u'/';
    PutDigits(out + 6, y, 4);
}

}  // namespace

QString DtrDateTime::toText() const
{
    if (!isValid())
        return {};
    int y, m, d;
    civil(y, m, d);
    const int tod = secondsOfDay();
    const int h = tod / 3600;
    const int mi = tod / 60 % 60;
    const int se = tod % 60;
    // Years outside 0..9999 cannot fill four places in the fixed layout, so snprintf writes them
    // instead.
    if (y < 0 || y > 9999) {
        char buf[40];
        const int n = se == 0 ? std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", m, d, y, h, mi)
                              : std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", m, d,
                                              y, h, mi, se);
        return QString::fromLatin1(buf, n);
    }
    // The seconds part appears only when it is nonzero: 16 characters without it, 19 with it.
    QString out(se == 0 ? 16 : 19, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    PutDate(p, y, m, d);
    p[10] = u' ';
    PutDigits(p + 11, h, 2);
    p[13] = u':';
    PutDigits(p + 14, mi, 2);
    if (se != 0) {
        p[16] = u':';
        PutDigits(p + 17, se, 2);
    }
    return out;
}

QString DtrDateTime::toDateText() const
{
    if (!isValid())
        return {};
    int y, m, d;
    civil(y, m, d);
    if (y < 0 || y > 9999) {
        char buf[24];
        const int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
        return QString::fromLatin1(buf, n);
    }
    QString out(10, Qt::Uninitialized);
    PutDate(reinterpret_cast<char16_t*>(out.data()), y, m, d);
    return out;
}

bool DtrSameDayOfMonth(DtrDateTime a, DtrDateTime b)
{
    if (a.isValid() && b.isValid()) {
        const qint64 apart = a.dayNumber() - b.dayNumber();
        if (apart == 0)
            return true;
        // Two different dates fewer than 28 days apart cannot share a day of month, since every
        // month has at least 28 days. At 28 days or more apart, the full civil comparison below
        // decides.
        if (apart > -28 && apart < 28)
            return false;
    }
    // Invalid dates also reach this comparison.
    return a.dayOfMonth() == b.dayOfMonth();
}

}  // namespace tallora
