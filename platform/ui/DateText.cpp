/*
 * Formats date-times by the program's date codes and reads them back. FormatDate walks the pattern
 * from left to right, takes each run of one code letter as a unit and picks the output by the
 * run's length; an afterHour flag lets m after an hour mean minutes. The readers for typed text
 * match two cached regular expressions and build the time in MakeTime. ReadDateTimeText scans the
 * stored forms by hand with Digits and Skip. Every reader checks the fields through QDate and
 * QTime validity and gives no value rather than a corrected one.
 */
#include "platform/ui/DateText.h"
#include <QRegularExpression>

namespace tallora {

namespace {

// Indexed by month minus one, and by Qt's dayOfWeek minus one, where Monday is 1.
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString Pad2(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Counts the characters from i that equal lower, ignoring case: "MMMM/" at 0 gives 4.
int RunLength(const QString& p, int i, QChar lower)
{
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == lower)
        ++n;
    return n;
}

bool StartsWithNoCase(const QString& p, int i, const char* word)
{
    // mid clips at the end of the pattern, so a word cut short there never matches.
    return p.mid(i, static_cast<int>(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

QString FormatDate(const QDateTime& value, const QString& p)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    // The 12-hour clock is chosen once for the whole pattern, so every hour code turns 12-hour
    // when AM/PM or A/P appears anywhere in it.
    const bool twelveHour = p.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
        || p.contains(QLatin1String("A/P"), Qt::CaseInsensitive);

    QString out;
    bool afterHour = false;   // the last code written was an hour: m means minutes
    int i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        // An unclosed quote copies the rest of the pattern literally.
        if (c == QLatin1Char('"')) {
            const int end = p.indexOf(QLatin1Char('"'), i + 1);
            out += p.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        // A trailing backslash writes nothing.
        if (c == QLatin1Char('\\')) {
            if (i + 1 < p.size())
                out += p[i + 1];
            i += 2;
            continue;
        }
        // The half-day codes are tested before the letter codes so that the M of AM/PM is not
        // taken for a month.
        if (StartsWithNoCase(p, i, "AM/PM")) {
            const QString half = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            // The case of the first letter sets the case of the output: am/pm at 22:30 gives "pm".
            out += p[i].isLower() ? half.toLower() : half;
            i += 5;
            continue;
        }
        if (StartsWithNoCase(p, i, "A/P")) {
            const QString half = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += p[i].isLower() ? half.toLower() : half;
            i += 3;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const int n = RunLength(p, i, lc);
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += Pad2(d.day());
            else if (n == 3) out += QString::fromLatin1(kDayNames[d.dayOfWeek() - 1]).left(3);
            else out += QString::fromLatin1(kDayNames[d.dayOfWeek() - 1]);
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const int n = RunLength(p, i, lc);
            // Example: in "hh:mm" the m run follows the hour, so 10:05 writes 05, while in "mm/dd"
            // it writes the month. A run of three or more after an hour still writes a month name.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute()) : Pad2(t.minute());
            } else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += Pad2(d.month());
            else if (n == 3) out += QString::fromLatin1(kMonthNames[d.month() - 1]).left(3);
            else out += QString::fromLatin1(kMonthNames[d.month() - 1]);
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const int n = RunLength(p, i, lc);
            // A run of one or two writes two digits, so 2007 gives 07; three or more writes four
            // digits.
            if (n <= 2) out += Pad2(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            const int n = RunLength(p, i, lc);
            int h = t.hour();
            // On the 12-hour clock, 0 and 12 both show as 12: 00:15 gives 12 and 13:00 gives 1.
            if (twelveHour) {
                h %= 12;
                if (h == 0) h = 12;
            }
            out += n == 1 ? QString::number(h) : Pad2(h);
            i += n;
            afterHour = true;
            continue;
        }
        if (lc == QLatin1Char('n') || lc == QLatin1Char('s')) {
            const int n = RunLength(p, i, lc);
            const int v = lc == QLatin1Char('n') ? t.minute() : t.second();
            out += n == 1 ? QString::number(v) : Pad2(v);
            i += n;
            afterHour = false;
            continue;
        }
        out += c;   // separators and other literals; they do not end "after an hour"
        ++i;
    }
    return out;
}

QString FormatDate(const QDate& value, const QString& pattern)
{
    // A date alone is formatted at midnight UTC.
    return FormatDate(QDateTime(value, QTime(0, 0), Qt::UTC), pattern);
}

QString GeneralDateText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    if (value.time() == QTime(0, 0))
        return FormatDate(value, QStringLiteral("MM/dd/yyyy"));
    return FormatDate(value, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

namespace {

const QRegularExpression& DateTimePattern()
{
    // Group 2 captures the separator and the backreference forces the second one to match it, so
    // "08/21-2007" fails. Groups 5 to 9 hold the optional hour, minutes, seconds, fraction and
    // half-day marker.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2})([/-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?(?:\s*(AM|PM|A|P))?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& TimePattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?(?:\s*(AM|PM|A|P))?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The fraction is padded on the right to milliseconds, so ".5" gives 500. With a half-day marker
// the hour must run 1 to 12: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. QTime rejects
// anything else out of range.
std::optional<QTime> MakeTime(const QString& hh, const QString& mm, const QString& ss,
                              const QString& ms, const QString& half)
{
    int h = hh.toInt();
    const int m = mm.toInt();
    const int s = ss.isEmpty() ? 0 : ss.toInt();
    const int f = ms.isEmpty() ? 0 : ms.leftJustified(3, QLatin1Char('0')).toInt();
    if (!half.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        const bool pm = half.startsWith(QLatin1Char('P'), Qt::CaseInsensitive);
        h = (h % 12) + (pm ? 12 : 0);
    }
    const QTime t(h, m, s, f);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

std::optional<QDateTime> ParseDateTime(const QString& text)
{
    const auto m = DateTimePattern().match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(4).toInt();
    if (m.captured(4).size() == 2)
        year += year < 30 ? 2000 : 1900;
    // Groups 1 and 3 are month and day; QDate rejects a day that does not exist.
    const QDate date(year, m.captured(1).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(5).isEmpty())
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    const auto time = MakeTime(m.captured(5), m.captured(6), m.captured(7), m.captured(8), m.captured(9));
    if (!time)
        return std::nullopt;
    return QDateTime(date, *time, Qt::UTC);
}

std::optional<QDate> ParseDate(const QString& text)
{
    const auto m = DateTimePattern().match(text.trimmed());
    // The pattern is matched here only to reject a text with a time part; ParseDateTime then
    // supplies the value.
    if (!m.hasMatch() || !m.captured(5).isEmpty())
        return std::nullopt;
    const auto v = ParseDateTime(text);
    if (!v)
        return std::nullopt;
    return v->date();
}

std::optional<QTime> ParseTime(const QString& text)
{
    const auto m = TimePattern().match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return MakeTime(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
}

bool IsDate(const QString& text)
{
    // Accepts a date, a date with a time, or a time alone.
    return ParseDateTime(text).has_value() || ParseTime(text).has_value();
}

namespace {

// Reads `min` to `max` digits at `i`; -1 when fewer than `min` stand there.
int Digits(QStringView t, qsizetype& i, int min, int max)
{
    // Reading stops at max digits, so "2007123" read with max 4 gives 2007 and leaves i at the 1.
    // With fewer than min digits, i has still moved past the digits read.
    int v = 0, n = 0;
    while (n < max && i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9')) {
        v = v * 10 + (t[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n < min ? -1 : v;
}

bool Skip(QStringView t, qsizetype& i, char c)
{
    if (i >= t.size() || t[i] != QLatin1Char(c)) return false;
    ++i;
    return true;
}

} // namespace

std::optional<QDateTime> ReadDateTimeText(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    int year = 0, month = 0, day = 0;
    // A dash in the fifth position picks the year-first form: "2007-08-21" has one, "08/21/2007"
    // does not.
    if (t.size() >= 5 && t[4] == QLatin1Char('-')) {   // yyyy-MM-dd
        year = Digits(t, i, 4, 4);
        if (!Skip(t, i, '-') || (month = Digits(t, i, 1, 2)) < 0 || !Skip(t, i, '-') || (day = Digits(t, i, 1, 2)) < 0)
            return std::nullopt;
    } else {                                          // MM/dd/yyyy
        if ((month = Digits(t, i, 1, 2)) < 0 || !Skip(t, i, '/') || (day = Digits(t, i, 1, 2)) < 0 || !Skip(t, i, '/')
            || (year = Digits(t, i, 4, 4)) < 0)
            return std::nullopt;
    }
    const QDate date(year, month, day);
    // year is -1 when the dashed form lacks four year digits, so it is checked here as well.
    if (year < 0 || !date.isValid())
        return std::nullopt;
    // A text with nothing after the date gives midnight.
    if (i == t.size())
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    int hour = 0, minute = 0, second = 0;
    if (!Skip(t, i, ' ') || (hour = Digits(t, i, 1, 2)) < 0 || !Skip(t, i, ':') || (minute = Digits(t, i, 2, 2)) < 0)
        return std::nullopt;
    // Seconds are optional, but anything after the minutes must be a colon and two digits. The
    // final check rejects leftover text, so "08/21/2007 10:30:45x" gives no value.
    if (i < t.size() && (!Skip(t, i, ':') || (second = Digits(t, i, 2, 2)) < 0))
        return std::nullopt;
    const QTime time(hour, minute, second);
    if (i != t.size() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace tallora
