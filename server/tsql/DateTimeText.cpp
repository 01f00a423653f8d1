/*
 * Reads date-time texts into DateTime values (a date, the milliseconds of the day and how many
 * fraction digits the text had) and writes them back as "yyyy-MM-dd HH:mm:ss". Three forms are
 * read: the stored year-first form, the program's month/day/year form, and compact "yyyyMMdd".
 * Texts of a fixed shape go through small digit readers first, and anything else falls to regular
 * expressions. Day numbers counted from 1900-01-01 and millisecond shifts are converted on the
 * same value, and CanonicalDateTime joins the program reader to the stored writer.
 */
#include "server/tsql/DateTimeText.h"

#include "server/tsql/Translator.h"

#include <QRegularExpression>
#include <cmath>

namespace tallora::server::tsql {
namespace detail {

namespace {

// Splits day numbers and millisecond shifts into whole days and the time of day.
constexpr qint64 kMsecPerDay = 86'400'000;

// Range checks come first, and an invalid date such as February 30 gives no value. A fraction is
// padded to milliseconds, so "5" becomes "500" (500 ms) and "12" becomes 120 ms, while fracDigits
// keeps 1 or 2 so the writer can repeat that precision.
std::optional<DateTime> Make(int y, int m, int d, int hh, int mi, int ss, const QString& frac)
{
    const QDate date(y, m, d);
    if (!date.isValid() || hh < 0 || hh > 23 || mi < 0 || mi > 59 || ss < 0 || ss > 59)
        return std::nullopt;
    DateTime dt;
    dt.date = date;
    dt.fracDigits = int(frac.size());
    const int ms = frac.isEmpty() ? 0 : (frac + QStringLiteral("00")).left(3).toInt();
    dt.msecOfDay = ((hh * 60LL + mi) * 60 + ss) * 1000 + ms;
    return dt;
}

// The shapes nearly every date text has, read without a regular expression: "dddd-dd-dd",
// "dddd-dd-dd dd:dd:dd" (the stored form), "dd/dd/dddd", "dd/dd/dddd dd:dd" and
// "dd/dd/dddd dd:dd:dd" (the program's form), ASCII digits only. Any other text is left to the
// full readers below, which accept the same texts with the same result.
int Digits2(const QChar* p) { return (p[0].unicode() - '0') * 10 + (p[1].unicode() - '0'); }

bool IsDigitAt(const QChar* p, int at) { return p[at].unicode() >= '0' && p[at].unicode() <= '9'; }

// Reads as many characters as the shape has without looking at the text's length, so every caller
// checks the length first.
bool Shape(QStringView text, const char* shape)
{
    const QChar* p = text.constData();
    for (int i = 0; shape[i]; ++i) {
        if (shape[i] == 'd') {
            if (!IsDigitAt(p, i)) return false;
        } else if (p[i].unicode() != char16_t(shape[i])) {
            return false;
        }
    }
    return true;
}

// An empty outer value means "not this shape, try the other readers". A filled outer value holding
// an empty inner one means the shape matched but the date is invalid. For example, "2023-02-30"
// answers invalid at once and is never passed to the regular expressions.
std::optional<std::optional<DateTime>> FastStored(const QString& text)
{
    const qsizetype n = text.size();
    if ((n != 10 && n != 19) || !Shape(text, n == 10 ? "dddd-dd-dd" : "dddd-dd-dd dd:dd:dd")) return std::nullopt;
    const QChar* p = text.constData();
    const int year = Digits2(p) * 100 + Digits2(p + 2);
    if (n == 10) return Make(year, Digits2(p + 5), Digits2(p + 8), 0, 0, 0, {});
    return Make(year, Digits2(p + 5), Digits2(p + 8), Digits2(p + 11), Digits2(p + 14), Digits2(p + 17), {});
}

// The program's form with every digit in place: "dd/dd/dddd", "dd/dd/dddd dd:dd" or
// "dd/dd/dddd dd:dd:dd".
bool HasProgramShape(QStringView text)
{
    const qsizetype n = text.size();
    const char* shape = n == 10 ? "dd/dd/dddd" : n == 16 ? "dd/dd/dddd dd:dd" : n == 19 ? "dd/dd/dddd dd:dd:dd" : nullptr;
    return shape && Shape(text, shape);
}

// The month comes first and the day second, so "03/04/2024 08:15" reads as March 4 at 08:15:00.
std::optional<std::optional<DateTime>> FastProgram(const QString& text)
{
    const qsizetype n = text.size();
    if (!HasProgramShape(text)) return std::nullopt;
    const QChar* p = text.constData();
    const int year = Digits2(p + 6) * 100 + Digits2(p + 8);
    return Make(year, Digits2(p), Digits2(p + 3), n > 10 ? Digits2(p + 11) : 0, n > 10 ? Digits2(p + 14) : 0,
                n > 16 ? Digits2(p + 17) : 0, {});
}

// Writes from the rightmost digit leftwards and pads with zeros. FormatStored calls it only for
// years 0 to 9999 and for two-digit fields.
void PutDigits(char16_t* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = char16_t(u'0' + value % 10);
}

} // namespace

// Checks the date without building a QDate and answers empty text for any invalid field, then
// copies the digits where they stand. For example, "12/31/2023 23:59" becomes "2023-12-31
// 23:59:00", with the missing seconds written as zeros.
QString StoredFromProgramShape(QStringView text)
{
    if (!HasProgramShape(text)) return {};
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    const int month = Digits2(p);
    const int day = Digits2(p + 3);
    const int year = Digits2(p + 6) * 100 + Digits2(p + 8);
    // February is given 29 days here so that the leap-year check on the next line can decide
    // February 29.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || year < 1) return {};
    if (month == 2 && day == 29 && !QDate::isLeapYear(year)) return {};
    if (n > 10 && (Digits2(p + 11) > 23 || Digits2(p + 14) > 59)) return {};
    if (n > 16 && Digits2(p + 17) > 59) return {};
    // yyyy-MM-dd HH:mm:ss, the digits copied where they stand
    QString out(19, Qt::Uninitialized);
    QChar* o = out.data();
    const auto put = [&](int to, int from) { o[to] = p[from]; };
    put(0, 6), put(1, 7), put(2, 8), put(3, 9), o[4] = u'-', put(5, 0), put(6, 1), o[7] = u'-', put(8, 3), put(9, 4);
    o[10] = u' ';
    if (n > 10) put(11, 11), put(12, 12), put(14, 14), put(15, 15);
    else o[11] = o[12] = o[14] = o[15] = u'0';
    o[13] = o[16] = u':';
    if (n > 16) put(17, 17), put(18, 18);
    else o[17] = o[18] = u'0';
    return out;
}

// The fast path covers exact two-digit fields. The expression also accepts one-digit month or day,
// a two-digit year, a fraction of up to three digits, AM/PM and trailing blanks.
std::optional<DateTime> ParseProgramDateTime(const QString& text)
{
    if (const auto fast = FastProgram(text)) return *fast;
    // month/day/year, then optionally a time on the 24-hour clock (or with AM/PM), then blanks.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?: +(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?(?: *([AaPp][Mm]))?)? *$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int year = m.captured(3).toInt();
    // For example, "1/2/49" falls in 2049 and "1/2/50" falls in 1950.
    if (m.captured(3).size() == 2) year += year < 50 ? 2000 : 1900;  // two-digit year cut-off 2049
    int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const QString ampm = m.captured(8).toUpper();
    if (!ampm.isEmpty()) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13, while an hour of 0 or 13 with
        // AM/PM is refused.
        hour = (hour % 12) + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    return Make(year, m.captured(1).toInt(), m.captured(2).toInt(), hour,
                m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(), m.captured(7));
}

// The readers are tried in this order: the two fast shapes, then the full stored form (which
// allows a 'T' separator and outer blanks, and drops fraction digits past three), then compact
// "yyyyMMdd", then the program form with its leading blanks removed.
std::optional<DateTime> ParseDateTimeText(const QString& text)
{
    static const QRegularExpression stored(QStringLiteral(
        R"(^ *(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)? *$)"));
    if (const auto fast = FastStored(text)) return *fast;
    if (const auto fast = FastProgram(text)) return *fast;
    static const QRegularExpression compact(QStringLiteral(R"(^ *(\d{4})(\d{2})(\d{2}) *$)"));
    if (const auto m = stored.match(text); m.hasMatch()) {
        return Make(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                    m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(),
                    m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                    m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(), m.captured(7));
    }
    if (const auto m = compact.match(text); m.hasMatch())
        return Make(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), 0, 0, 0, {});
    QString trimmedLeft = text;
    while (trimmedLeft.startsWith(QLatin1Char(' '))) trimmedLeft.remove(0, 1);
    return ParseProgramDateTime(trimmedLeft);
}

// Day 0 is 1900-01-01, and the fraction of the number is the time of day. For example, 1.5 gives
// 1900-01-02 12:00:00. When rounding reaches a full day, the time carries into the next date.
std::optional<DateTime> FromDayNumber(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3'000'000) return std::nullopt;
    const double whole = std::floor(days);
    DateTime dt;
    dt.date = QDate(1900, 1, 1).addDays(qint64(whole));
    dt.msecOfDay = qint64(std::llround((days - whole) * kMsecPerDay));
    if (dt.msecOfDay >= kMsecPerDay) {
        dt.date = dt.date.addDays(1);
        dt.msecOfDay -= kMsecPerDay;
    }
    // Three fraction digits are recorded only when the value has milliseconds that do not form a
    // whole second.
    dt.fracDigits = dt.msecOfDay % 1000 ? 3 : 0;
    if (!dt.date.isValid()) return std::nullopt;
    return dt;
}

QString FormatStored(const DateTime& dt)
{
    const qint64 secs = dt.msecOfDay / 1000;
    int year = 0, month = 0, day = 0;
    dt.date.getDate(&year, &month, &day);
    // Whole seconds in a four-digit year take the digit-by-digit path. Other values are printed
    // with asprintf, and their fraction is cut to fracDigits, so 500 ms with fracDigits 1 is
    // written as ".5".
    if (dt.fracDigits == 0 && dt.msecOfDay % 1000 == 0 && year >= 0 && year <= 9999) {
        // "yyyy-MM-dd HH:mm:ss" written digit by digit: the form nearly every value has
        QString out(19, Qt::Uninitialized);
        char16_t* p = reinterpret_cast<char16_t*>(out.data());
        PutDigits(p, year, 4);
        p[4] = u'-';
        PutDigits(p + 5, month, 2);
        p[7] = u'-';
        PutDigits(p + 8, day, 2);
        p[10] = u' ';
        PutDigits(p + 11, int(secs / 3600), 2);
        p[13] = u':';
        PutDigits(p + 14, int(secs / 60 % 60), 2);
        p[16] = u':';
        PutDigits(p + 17, int(secs % 60), 2);
        return out;
    }
    QString out = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", dt.date.year(), dt.date.month(),
                                    dt.date.day(), int(secs / 3600), int(secs / 60 % 60), int(secs % 60));
    int digits = dt.fracDigits;
    if (digits == 0 && dt.msecOfDay % 1000) digits = 3;
    if (digits > 0)
        out += QLatin1Char('.') + QString::asprintf("%03d", int(dt.msecOfDay % 1000)).left(digits);
    return out;
}

DateTime AddMsecs(const DateTime& dt, qint64 msecs)
{
    DateTime r = dt;
    const qint64 total = dt.msecOfDay + msecs;
    // Integer division truncates toward zero, so a negative remainder borrows a day. For example,
    // msecOfDay 1000 plus -2000 gives a total of -1000, which becomes 86,399,000 on the previous
    // date.
    qint64 dayShift = total / kMsecPerDay;
    qint64 rest = total % kMsecPerDay;
    if (rest < 0) {
        rest += kMsecPerDay;
        --dayShift;
    }
    r.date = dt.date.addDays(dayShift);
    r.msecOfDay = rest;
    return r;
}

} // namespace detail

// Only the program's month/day/year form is read here. Any other text, including the stored form,
// answers an empty string.
QString CanonicalDateTime(const QString& text)
{
    const auto dt = detail::ParseProgramDateTime(text);
    return dt ? detail::FormatStored(*dt) : QString();
}

} // namespace tallora::server::tsql
