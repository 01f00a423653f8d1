// The SQL functions that translated statements call. They give SQLite the suite's server
// semantics where the two differ: + between texts, conversions with their styles, date
// arithmetic on the stored date-time text, and case-insensitive text search.

#include "server/Engine.h"
#include "server/tsql/DateTimeText.h"
#include "server/tsql/Translator.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sqlite3.h>

namespace tallora::server::tsql {

using detail::DateTime;

namespace {

// Milliseconds in one day (24 × 60 × 60 × 1000). Used to turn fractional day counts into
// milliseconds in AddDays, and to put whole days and time of day on one millisecond scale in
// DateDiffFn.
constexpr qint64 kMsecPerDay = 86'400'000;

// Raised inside a function body; becomes the statement's error.
struct SqlFunctionError {
    // Guard passes this text unchanged to sqlite3_result_error, so it is exactly what the
    // statement reports.
    QString message;
};

// Throws a C++ exception, so it must only run inside a Guard body; every caller in this file does.
// Otherwise the exception would unwind through SQLite's C frames.
[[noreturn]] void Fail(const QString& message) { throw SqlFunctionError{message}; }

// The message names the target type, e.g. Overflow("int") ends in "to data type int.".
[[noreturn]] void Overflow(const char* type)
{
    Fail(QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(QLatin1String(type)));
}

// A whole number from a float: truncated toward zero, refused when it does not fit.
qint64 TruncatedInteger(double d, const char* type = "int")
{
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double t = std::trunc(d);
    // 2^63 is the first double past the end of the range.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) Overflow(type);
    // t is a whole number inside the qint64 range here, so the cast is exact.
    return qint64(t);
}

// Used by DateAddFn for quarters (n × 3). The type names the overflow message.
qint64 CheckedProduct(qint64 a, qint64 b, const char* type)
{
    qint64 r = 0;
    // The compiler builtin stores the wrapped product and returns true when the true product does
    // not fit in qint64.
    if (__builtin_mul_overflow(a, b, &r)) Overflow(type);
    return r;
}

// Only SQLite's storage class is looked at; a text "12" is neither NULL nor a number.
bool IsNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
// Integers and floats count as numbers. Text and blobs do not, even when the text holds digits.
bool IsNumber(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// The text is fetched before the byte count, so the count measures the UTF-8 form that
// sqlite3_value_text produced.
QString Text(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed when this
// function returns.
void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Numbers as the server writes them when it turns one into text.
QString NumberText(sqlite3_value* v)
{
    // Integers are written in full. Floats get up to 15 significant digits in 'g' form, so 2.5
    // gives "2.5" and 1e20 gives "1e+20".
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(v));
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

// Any value as text: numbers in their plain form.
QString AsText(sqlite3_value* v) { return IsNumber(v) ? NumberText(v) : Text(v); }

// A value with its arithmetic type: integer selects whether i or d holds it. A default Number is
// integer zero.
struct Number {
    bool integer = true;
    qint64 i = 0;
    double d = 0;
    // The value as a double whatever the type, for date arithmetic and mixed integer/float sums.
    double real() const { return integer ? double(i) : d; }
};

// Anything not stored as INTEGER is read with sqlite3_value_double, so callers pass only values
// that IsNumber accepts.
Number FromValue(sqlite3_value* v)
{
    Number n;
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        n.i = sqlite3_value_int64(v);
    } else {
        n.integer = false;
        n.d = sqlite3_value_double(v);
    }
    return n;
}

// Optional sign and digits only: "+12" matches, while "1.0" and "1e3" do not. Each pattern is
// built once, on first use.
const QRegularExpression& IntegerPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?\d+$)"));
    return re;
}
// A plain decimal with no exponent: "5", "5.", ".5" and "-0.25" match, "1e3" does not.
const QRegularExpression& DecimalPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    return re;
}
// DecimalPattern plus an optional exponent, so "1e3" and ".5E-2" also match.
const QRegularExpression& FloatPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    return re;
}

// Surrounding white space is trimmed first.
std::optional<qint64> ToInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;  // an empty text converts to zero
    // The pattern refuses fractions and exponents, e.g. "2.5".
    if (!IntegerPattern().match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // toLongLong fails when the digits pass the qint64 range, e.g. "99999999999999999999", so that
    // text is refused too.
    if (!ok) return std::nullopt;
    return v;
}

// Same rules as ToInteger but with FloatPattern: empty or blank gives 0.0 and the text is trimmed
// before matching.
std::optional<double> ToFloat(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    if (!FloatPattern().match(t).hasMatch()) return std::nullopt;
    return t.toDouble();
}

// A text operand of an arithmetic operator, converted to the type of the number beside it.
Number TextAsNumberLike(const QString& text, const Number& other)
{
    // The text takes the number's type: '5' + 2 gives integer 7, '2.5' + 2 fails the int
    // conversion, and '2.5' + 1.0 gives 3.5.
    Number n;
    if (other.integer) {
        const auto v = ToInteger(text);
        if (!v) Fail(QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text));
        n.i = *v;
        return n;
    }
    const auto v = ToFloat(text);
    if (!v) Fail(QStringLiteral("Error converting data type varchar to float."));
    n.integer = false;
    n.d = *v;
    return n;
}

void ResultNumber(sqlite3_context* ctx, const Number& n)
{
    if (n.integer) sqlite3_result_int64(ctx, n.i);
    else sqlite3_result_double(ctx, n.d);
}

// Two integers stay integer with a checked sum or difference. Any float makes the whole result a
// double, e.g. 2 + 0.5 gives 2.5.
Number Arith(const Number& a, const Number& b, bool subtract)
{
    Number r;
    if (a.integer && b.integer) {
        const bool overflow = subtract ? __builtin_sub_overflow(a.i, b.i, &r.i) : __builtin_add_overflow(a.i, b.i, &r.i);
        if (overflow) Fail(QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
        return r;
    }
    r.integer = false;
    r.d = subtract ? a.real() - b.real() : a.real() + b.real();
    return r;
}

// A text that is a date-time but not a plain number ("20270105" + 1 is arithmetic).
std::optional<DateTime> DateText(const QString& text)
{
    // Any text FloatPattern accepts counts as a number, not a date. That includes "20270105" and
    // the empty text, which ToFloat turns into 0.0.
    if (ToFloat(text)) return std::nullopt;
    return detail::ParseDateTimeText(text);
}

// Moves a date-time by a possibly fractional number of days, e.g. 0.5 adds 43,200,000 ms, i.e.
// twelve hours.
DateTime AddDays(const DateTime& dt, double days)
{
    // Nothing past ten thousand years away is a date.
    if (!(std::fabs(days) < 3'700'000)) Overflow("datetime");
    // The day count is below 3.7e6 here, so the millisecond product stays near 3.2e14, well inside
    // qint64. llround gives the nearest millisecond.
    const DateTime r = detail::AddMsecs(dt, std::llround(days * kMsecPerDay));
    // The result must stay within years 1753 to 9999. Qt's invalid date is refused as well.
    if (!r.date.isValid() || r.date.year() < 1753 || r.date.year() > 9999)
        Fail(QStringLiteral("Arithmetic overflow error converting expression to data type datetime."));
    return r;
}

// A date-time argument: stored text, a program date form, or a number of days since 1900.
std::optional<DateTime> DateArg(sqlite3_value* v)
{
    // NULL gives nullopt, and each caller then returns SQL NULL.
    if (IsNull(v)) return std::nullopt;
    // A number is a day count for FromDayNumber, which may refuse it; that case is reported as an
    // overflow.
    if (IsNumber(v)) {
        const auto dt = detail::FromDayNumber(FromValue(v).real());
        if (!dt) Fail(QStringLiteral("Arithmetic overflow error converting expression to data type datetime."));
        return dt;
    }
    const QString text = Text(v);
    // Empty or blank text stands for 1900-01-01 at midnight with no fraction, not for an error.
    if (text.trimmed().isEmpty()) return DateTime{QDate(1900, 1, 1), 0, 0};
    const auto dt = detail::ParseDateTimeText(text);
    if (!dt) Fail(QStringLiteral("Conversion failed when converting date and/or time from character string."));
    return dt;
}

// Indexed by month − 1. Style formats keep only the first three letters.
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by QDate::dayOfWeek() − 1, since Qt numbers Monday 1 through Sunday 7.
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Zero-pads to at least two digits: 5 gives "05", while 123 stays "123".
QString TwoDigits(int n) { return QString::asprintf("%02d", n); }

// A date-time written in one of the server's conversion styles.
QString FormatStyle(const DateTime& dt, int style)
{
    const QDate d = dt.date;
    // Splits the time of day: msecOfDay 49,530,250 gives hh 13, mi 45, ss 30 and ms 250.
    const qint64 secs = dt.msecOfDay / 1000;
    const int hh = int(secs / 3600), mi = int(secs / 60 % 60), ss = int(secs % 60), ms = int(dt.msecOfDay % 1000);
    // "September" becomes "Sep".
    const QString mon = QString::fromLatin1(kMonthNames[d.month() - 1]).left(3);
    const QString yyyy = QString::asprintf("%04d", d.year());
    // Styles below 100 write a two-digit year: 2027 gives "27".
    const QString yy = TwoDigits(d.year() % 100);
    const QString time = TwoDigits(hh) + QLatin1Char(':') + TwoDigits(mi) + QLatin1Char(':') + TwoDigits(ss);
    const QString iso = yyyy + QLatin1Char('-') + TwoDigits(d.month()) + QLatin1Char('-') + TwoDigits(d.day());
    switch (style) {
    case 0:
    case 100: {
        // Twelve-hour clock: hour 0 shows as 12, 13 as 1 and 12 as 12. 2027-01-05 13:45 writes
        // "Jan  5 2027  1:45PM", since day and hour are space-padded to width two.
        const int h12 = hh % 12 == 0 ? 12 : hh % 12;
        // The last arg call fills both %5 and %6: minutes, then the AM/PM marker.
        return QStringLiteral("%1 %2 %3 %4:%5%6")
            .arg(mon)
            .arg(d.day(), 2)
            .arg(yyyy)
            .arg(h12, 2)
            .arg(TwoDigits(mi), hh < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    // Each style without a century (1, 3, 6, 12) has a 100-higher twin that writes the four-digit
    // year.
    case 1: return TwoDigits(d.month()) + QLatin1Char('/') + TwoDigits(d.day()) + QLatin1Char('/') + yy;
    case 101: return TwoDigits(d.month()) + QLatin1Char('/') + TwoDigits(d.day()) + QLatin1Char('/') + yyyy;
    case 3: return TwoDigits(d.day()) + QLatin1Char('/') + TwoDigits(d.month()) + QLatin1Char('/') + yy;
    case 103: return TwoDigits(d.day()) + QLatin1Char('/') + TwoDigits(d.month()) + QLatin1Char('/') + yyyy;
    case 6: return TwoDigits(d.day()) + QLatin1Char(' ') + mon + QLatin1Char(' ') + yy;
    case 106: return TwoDigits(d.day()) + QLatin1Char(' ') + mon + QLatin1Char(' ') + yyyy;
    // Styles 8 and 108 give only the time of day, hh:mm:ss.
    case 8:
    case 108: return time;
    case 12: return yy + TwoDigits(d.month()) + TwoDigits(d.day());
    case 112: return yyyy + TwoDigits(d.month()) + TwoDigits(d.day());
    case 20:
    case 120: return iso + QLatin1Char(' ') + time;
    case 21:
    // Milliseconds are always written as three digits, whatever fracDigits says.
    case 121: return iso + QLatin1Char(' ') + time + QString::asprintf(".%03d", ms);
    case 23: return iso;
    // Fail never returns, so no return is needed after the switch. An unknown style becomes the
    // statement's error.
    default: Fail(QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(style));
    }
}

// A negative length (Varchar's -1 for max) leaves the text unchanged. Otherwise the text is cut to
// length and, with pad, filled with spaces: ("abc", 5, true) gives "abc  ", and ("abcdef", 3,
// false) gives "abc".
QString FitText(const QString& s, qint64 length, bool pad)
{
    if (length < 0) return s;
    QString out = s.left(length);
    if (pad && out.size() < length) out += QString(length - out.size(), QLatin1Char(' '));
    return out;
}

// Runs a function body, turning its error into the statement's error.
template <typename Body>
void Guard(sqlite3_context* ctx, Body&& body)
{
    // No exception may leave a function SQLite calls, so both this file's errors and standard
    // exceptions become SQLite errors here.
    try {
        body();
    } catch (const SqlFunctionError& e) {
        const QByteArray msg = e.message.toUtf8();
        // The length passed is the UTF-8 byte count. For std::exception, -1 makes SQLite read up
        // to the terminating NUL.
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// True when any argument is SQL NULL. Most functions return NULL for it before looking at types.
bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (IsNull(argv[i])) return true;
    return false;
}

// ---- operators -----------------------------------------------------------------------------

void Add(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        // Any NULL operand makes the sum NULL, as in the server.
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        sqlite3_value* a = argv[0];
        sqlite3_value* b = argv[1];
        // Two non-numbers concatenate: 'ab' + 'cd' gives 'abcd'.
        if (!IsNumber(a) && !IsNumber(b)) return ResultText(ctx, Text(a) + Text(b));
        if (IsNumber(a) && IsNumber(b)) return ResultNumber(ctx, Arith(FromValue(a), FromValue(b), false));
        // One side is a number and the other text. The text is tried as a date-time first, then as
        // a number.
        sqlite3_value* text = IsNumber(a) ? b : a;
        const Number n = FromValue(IsNumber(a) ? a : b);
        // A date text plus a number adds that many days, fractions included, and the result is
        // written back in stored form.
        if (const auto dt = DateText(Text(text))) return ResultText(ctx, detail::FormatStored(AddDays(*dt, n.real())));
        // Otherwise the text is converted to the number's type, and a failed conversion is the
        // statement's error.
        const Number t = TextAsNumberLike(Text(text), n);
        ResultNumber(ctx, IsNumber(a) ? Arith(n, t, false) : Arith(t, n, false));
    });
}

void Subtract(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        // Order matters here, unlike Add: each mixed case is handled per side below.
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        sqlite3_value* a = argv[0];
        sqlite3_value* b = argv[1];
        if (IsNumber(a) && IsNumber(b)) return ResultNumber(ctx, Arith(FromValue(a), FromValue(b), true));
        // Two texts cannot be subtracted, not even two date texts.
        if (!IsNumber(a) && !IsNumber(b)) Fail(QStringLiteral("Operand data type varchar is invalid for subtract operator."));
        if (IsNumber(b)) {
            const Number n = FromValue(b);
            // Date text minus a number moves back that many days through AddDays with the count
            // negated.
            if (const auto dt = DateText(Text(a))) return ResultText(ctx, detail::FormatStored(AddDays(*dt, -n.real())));
            return ResultNumber(ctx, Arith(TextAsNumberLike(Text(a), n), n, true));
        }
        // Number minus text: the text must convert to the number's type. A date text there fails
        // conversion rather than being read as a day count.
        const Number n = FromValue(a);
        ResultNumber(ctx, Arith(n, TextAsNumberLike(Text(b), n), true));
    });
}

// ---- conversions ---------------------------------------------------------------------------

void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Registered as not deterministic, so SQLite does not treat the call as a constant it may
    // reuse.
    ResultText(ctx, StoredNow());
}

// tsql_varchar(value, length (-1 = max), style or NULL, pad)
void Varchar(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (IsNull(argv[0])) return sqlite3_result_null(ctx);
        // -1 means no length limit, via FitText.
        const qint64 length = sqlite3_value_int64(argv[1]);
        const bool pad = sqlite3_value_int(argv[3]) != 0;
        QString out;
        // Only an integer too long for the length is replaced by "*": 12345 into length 3 gives
        // "*", or "*  " with pad. Floats are simply cut.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            out = NumberText(argv[0]);
            // A whole number that does not fit is written as one asterisk.
            if (length >= 0 && out.size() > length) return ResultText(ctx, FitText(QStringLiteral("*"), length, pad));
        } else if (IsNumber(argv[0])) {
            out = NumberText(argv[0]);
        } else {
            // Text is passed through unchanged unless a style is given.
            out = Text(argv[0]);
            // The server keeps date-times as text: a style applies to a text that holds one.
            if (!IsNull(argv[2])) {
                // The style applies only when the text parses as a date-time and is not a plain
                // number. An unknown style then fails in FormatStyle, while for other text it is
                // ignored.
                if (const auto dt = DateText(out)) out = FormatStyle(*dt, sqlite3_value_int(argv[2]));
            }
        }
        ResultText(ctx, FitText(out, length, pad));
    });
}

// Floats are truncated toward zero, so 2.9 gives 2. Text must be a whole number, with empty text
// giving 0. Blobs take the text path too.
void Int(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        sqlite3_value* v = argv[0];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER: return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        case SQLITE_FLOAT: {
            return sqlite3_result_int64(ctx, TruncatedInteger(sqlite3_value_double(v)));
        }
        default: {
            const auto n = ToInteger(Text(v));
            if (!n) Fail(QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(Text(v)));
            sqlite3_result_int64(ctx, *n);
        }
        }
    });
}

// Rounds half away from zero at the given decimal digit, treating values that sit a binary hair
// off a half (2.345 is 2.34499...) as the half they were written as.
double RoundAway(double v, int digits)
{
    // With a negative digits value the scale is a fraction: RoundAway(1250, -2) gives scaled 12.5,
    // which rounds to 13, i.e. 1300.
    const double f = std::pow(10.0, digits);
    const double scaled = v * f;
    const double floor = std::floor(scaled);
    // A scaled value within a relative 1e-9 of a half counts as that half: 2.345 × 100 is
    // 234.4999…, floor 234, so the result is 235 / 100 = 2.35. For -2.345 the floor is -235, which
    // is returned as -2.35.
    if (std::fabs(scaled - floor - 0.5) < 1e-9 * std::max(1.0, std::fabs(scaled)))
        return (v >= 0 ? floor + 1 : floor) / f;
    // std::round already rounds exact halves away from zero, so only the near-half case needs the
    // branch above.
    return std::round(scaled) / f;
}

void Decimal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        sqlite3_value* v = argv[0];
        if (IsNull(v)) return sqlite3_result_null(ctx);
        // The scale is kept to 0..38 digits.
        const int scale = int(std::clamp<qint64>(sqlite3_value_int64(argv[1]), 0, 38));
        // An integer already has no fraction to round and is returned unchanged at every scale.
        if (sqlite3_value_type(v) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        double d;
        if (IsNumber(v)) {
            d = sqlite3_value_double(v);
        } else {
            const QString t = Text(v).trimmed();
            // Text needs a plain decimal: '1e3' is refused here, though Float accepts it.
            if (!DecimalPattern().match(t).hasMatch()) Fail(QStringLiteral("Error converting data type varchar to numeric."));
            d = t.toDouble();
        }
        d = RoundAway(d, scale);
        // At scale 0 the rounded value comes back as an integer while it stays below 9.2e18, just
        // under the qint64 limit; larger values stay floats. decimal('2.5', 0) gives integer 3.
        if (scale == 0 && std::fabs(d) < 9.2e18) return sqlite3_result_int64(ctx, TruncatedInteger(d));
        sqlite3_result_double(ctx, d);
    });
}

void Float(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        sqlite3_value* v = argv[0];
        if (IsNull(v)) return sqlite3_result_null(ctx);
        // Integers are widened to double, so the result is always a float.
        if (IsNumber(v)) return sqlite3_result_double(ctx, sqlite3_value_double(v));
        const auto d = ToFloat(Text(v));
        if (!d) Fail(QStringLiteral("Error converting data type varchar to float."));
        sqlite3_result_double(ctx, *d);
    });
}

// tsql_datetime(value, dateOnly)
void ToDateTime(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        auto dt = DateArg(argv[0]);
        if (!dt) return sqlite3_result_null(ctx);
        // With dateOnly set, the time and its fraction are dropped, so '2027-01-05 13:45' becomes
        // midnight of that day.
        if (sqlite3_value_int(argv[1])) {
            dt->msecOfDay = 0;
            dt->fracDigits = 0;
        }
        ResultText(ctx, detail::FormatStored(*dt));
    });
}

// ---- date functions ------------------------------------------------------------------------

int WeekOfYear(const QDate& d)
{
    // Weeks run Sunday to Saturday, and week 1 is the one holding January 1st. If January 1st is a
    // Saturday (value 6), it is week 1 and Sunday January 2nd gives (1 + 6) / 7 + 1 = 2.
    const int jan1Weekday = QDate(d.year(), 1, 1).dayOfWeek() % 7;  // 0 = Sunday
    return (d.dayOfYear() - 1 + jan1Weekday) / 7 + 1;
}

// Part names are compared case-sensitively with these lowercase words, so 'Year' is not
// recognized.
qint64 DatePart(const QString& part, const DateTime& dt)
{
    const QDate d = dt.date;
    const qint64 ms = dt.msecOfDay;
    if (part == QLatin1String("year")) return d.year();
    if (part == QLatin1String("quarter")) return (d.month() - 1) / 3 + 1;
    if (part == QLatin1String("month")) return d.month();
    if (part == QLatin1String("dayofyear")) return d.dayOfYear();
    if (part == QLatin1String("day")) return d.day();
    if (part == QLatin1String("week")) return WeekOfYear(d);
    // Maps Qt's Monday 1 to Sunday 7 onto Sunday 1, Monday 2, through Saturday 7.
    if (part == QLatin1String("weekday")) return d.dayOfWeek() % 7 + 1;  // Sunday = 1
    if (part == QLatin1String("hour")) return ms / 3'600'000;
    if (part == QLatin1String("minute")) return ms / 60'000 % 60;
    if (part == QLatin1String("second")) return ms / 1000 % 60;
    if (part == QLatin1String("millisecond")) return ms % 1000;
    Fail(QStringLiteral("'%1' is not a recognized datepart option.").arg(part));
}

void DatePartFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        // The date is the second argument and the part the first. A NULL date gives NULL before
        // the part is checked.
        const auto dt = DateArg(argv[1]);
        if (!dt) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, DatePart(Text(argv[0]), *dt));
    });
}

void DateNameFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        const auto dt = DateArg(argv[1]);
        if (!dt) return sqlite3_result_null(ctx);
        const QString part = Text(argv[0]);
        // Month and weekday give full English names. Every other part gives DatePart's number as
        // text.
        if (part == QLatin1String("month")) return ResultText(ctx, QString::fromLatin1(kMonthNames[dt->date.month() - 1]));
        if (part == QLatin1String("weekday")) return ResultText(ctx, QString::fromLatin1(kDayNames[dt->date.dayOfWeek() - 1]));
        ResultText(ctx, QString::number(DatePart(part, *dt)));
    });
}

void DateAddFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        // A NULL count gives NULL before the date is parsed or checked.
        if (IsNull(argv[1])) return sqlite3_result_null(ctx);
        qint64 n;
        if (IsNumber(argv[1])) {
            // A numeric count is truncated toward zero: 1.9 adds 1.
            n = TruncatedInteger(sqlite3_value_double(argv[1]));
        } else {
            const auto v = ToInteger(Text(argv[1]));
            if (!v) Fail(QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(Text(argv[1])));
            n = *v;
        }
        auto dt = DateArg(argv[2]);
        if (!dt) return sqlite3_result_null(ctx);
        const QString part = Text(argv[0]);
        // r starts as a copy of the input, so the date parts keep the time of day unchanged.
        DateTime r = *dt;
        // The server counts in int: a larger number, or one that leaves the dates, is an overflow.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            Fail(QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
        // Qt's addYears and addMonths land on the last valid day when the day would not exist:
        // January 31 plus one month gives the end of February.
        if (part == QLatin1String("year")) r.date = dt->date.addYears(int(n));
        else if (part == QLatin1String("quarter")) r.date = dt->date.addMonths(int(CheckedProduct(n, 3, "int")));
        else if (part == QLatin1String("month")) r.date = dt->date.addMonths(int(n));
        else if (part == QLatin1String("day")) r.date = dt->date.addDays(n);
        else if (part == QLatin1String("week")) r.date = dt->date.addDays(n * 7);
        else if (part == QLatin1String("hour")) r = detail::AddMsecs(*dt, n * 3'600'000);
        else if (part == QLatin1String("minute")) r = detail::AddMsecs(*dt, n * 60'000);
        else if (part == QLatin1String("second")) r = detail::AddMsecs(*dt, n * 1000);
        else if (part == QLatin1String("millisecond")) r = detail::AddMsecs(*dt, n);
        else Fail(QStringLiteral("'%1' is not a recognized dateadd option.").arg(part));
        // Results outside years 1753 to 9999, or that Qt cannot represent, fail the same way for
        // every part.
        if (!r.date.isValid() || r.date.year() < 1753 || r.date.year() > 9999)
            Fail(QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
        ResultText(ctx, detail::FormatStored(r));
    });
}

// Division rounded toward negative infinity rather than toward zero: FloorDiv(-1, 7) is -1 where
// -1 / 7 is 0. Buckets then have the same width on both sides of zero.
qint64 FloorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Number of boundaries of the part crossed going from a to b.
void DateDiffFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        const auto a = DateArg(argv[1]);
        const auto b = DateArg(argv[2]);
        if (!a || !b) return sqlite3_result_null(ctx);
        const QString part = Text(argv[0]);
        // Both values become milliseconds since Julian day 0. Around 2.46e6 days × 8.64e7 is about
        // 2.1e14, which fits in qint64.
        const qint64 ja = a->date.toJulianDay(), jb = b->date.toJulianDay();
        const qint64 msA = ja * kMsecPerDay + a->msecOfDay, msB = jb * kMsecPerDay + b->msecOfDay;
        qint64 r;
        // Counts boundaries, not elapsed time: 2026-12-31 to 2027-01-01 gives 1 year, while a date
        // in January to December of the same year gives 0. When b is before a the count is
        // negative.
        if (part == QLatin1String("year")) r = b->date.year() - a->date.year();
        else if (part == QLatin1String("quarter"))
            r = (b->date.year() * 4 + (b->date.month() - 1) / 3) - (a->date.year() * 4 + (a->date.month() - 1) / 3);
        else if (part == QLatin1String("month")) r = (b->date.year() * 12 + b->date.month()) - (a->date.year() * 12 + a->date.month());
        else if (part == QLatin1String("day")) r = jb - ja;
        else if (part == QLatin1String("week")) r = FloorDiv(jb + 1, 7) - FloorDiv(ja + 1, 7);  // weeks begin on Sunday
        else if (part == QLatin1String("hour")) r = FloorDiv(msB, 3'600'000) - FloorDiv(msA, 3'600'000);
        else if (part == QLatin1String("minute")) r = FloorDiv(msB, 60'000) - FloorDiv(msA, 60'000);
        else if (part == QLatin1String("second")) r = FloorDiv(msB, 1000) - FloorDiv(msA, 1000);
        else if (part == QLatin1String("millisecond")) r = msB - msA;
        else Fail(QStringLiteral("'%1' is not a recognized datediff option.").arg(part));
        sqlite3_result_int64(ctx, r);
    });
}

// ---- text functions ------------------------------------------------------------------------

void Upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Numbers are first written as text the way NumberText does, then the case changes.
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, AsText(argv[0]).toUpper());
}

void Lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNull(argv[0])) return sqlite3_result_null(ctx);
    ResultText(ctx, AsText(argv[0]).toLower());
}

// Integer, float (truncated) or whole-number text. Text that is not a whole number becomes -1 and
// so fails the same way as a negative length.
qint64 LengthArg(sqlite3_value* v, const char* fn)
{
    const qint64 n = sqlite3_value_type(v) == SQLITE_INTEGER ? sqlite3_value_int64(v)
                     : IsNumber(v)                             ? TruncatedInteger(sqlite3_value_double(v))
                                                               : ToInteger(Text(v)).value_or(-1);
    // The message names the calling function, e.g. "left".
    if (n < 0) Fail(QStringLiteral("Invalid length parameter passed to the %1 function.").arg(QLatin1String(fn)));
    return n;
}

void Left(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        // A length past the end returns the whole text.
        ResultText(ctx, AsText(argv[0]).left(LengthArg(argv[1], "left")));
    });
}

void Right(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        ResultText(ctx, AsText(argv[0]).right(LengthArg(argv[1], "right")));
    });
}

void Substring(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        const QString s = AsText(argv[0]);
        // start is 1-based and may be zero or negative.
        const qint64 start = sqlite3_value_int64(argv[1]);
        const qint64 length = LengthArg(argv[2], "substring");
        // Positions before the first character count but yield nothing.
        const qint64 from = std::max<qint64>(start, 1);
        qint64 to = 0;  // one past the last position; past every text when it overflows
        // When start + length overflows, the end lies past every text, so mid takes the rest of
        // it.
        if (__builtin_add_overflow(start, length, &to)) to = std::numeric_limits<qint64>::max();
        if (to <= from) return ResultText(ctx, QString());
        // For start 2 and length 3, mid(1, 3) gives "bcd".
        ResultText(ctx, s.mid(from - 1, to - from));
    });
}

// Text search follows the database's comparison: letters without regard to case.
void Replace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Runs without Guard, since nothing here calls Fail.
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    QString s = AsText(argv[0]);
    const QString find = AsText(argv[1]);
    // An empty search text leaves the text unchanged. Matching ignores case: replacing 'a' by 'x'
    // in 'Abc' gives 'xbc'.
    if (!find.isEmpty()) s.replace(find, AsText(argv[2]), Qt::CaseInsensitive);
    ResultText(ctx, s);
}

void CharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString find = AsText(argv[0]);
    const QString s = AsText(argv[1]);
    // The optional start is 1-based, and values below 1 start at the first character.
    const qint64 start = argc > 2 ? std::max<qint64>(sqlite3_value_int64(argv[2]), 1) : 1;
    // An empty search text gives 0, the same as not found.
    if (find.isEmpty()) return sqlite3_result_int64(ctx, 0);
    const qsizetype at = s.indexOf(find, start - 1, Qt::CaseInsensitive);
    // The result is 1-based, with 0 for not found: charindex('b', 'abcb', 3) searches from index 2
    // and returns 4.
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// Str(number, length = 10, decimals = 0): right-aligned, asterisks when it does not fit.
void Str(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        double v;
        if (IsNumber(argv[0])) {
            v = sqlite3_value_double(argv[0]);
        } else {
            const auto d = ToFloat(Text(argv[0]));
            if (!d) Fail(QStringLiteral("Error converting data type varchar to float."));
            v = *d;
        }
        // The length defaults to 10 and the decimals to 0. Decimals are kept to 0..16.
        const qint64 length = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
        int decimals = argc > 2 ? int(std::clamp<qint64>(sqlite3_value_int64(argv[2]), 0, 16)) : 0;
        // A length outside 1..8000 gives NULL, not an error.
        if (length <= 0 || length > 8000) return sqlite3_result_null(ctx);
        QString s = QString::number(RoundAway(v, decimals), 'f', decimals);
        // When the text is too long, decimals are dropped first. Str(123.456, 5, 2) first gives
        // "123.46", six characters; one decimal fewer gives "123.5", which fits.
        if (s.size() > length) {
            decimals = std::max<int>(0, decimals - int(s.size() - length));
            s = QString::number(RoundAway(v, decimals), 'f', decimals);
        }
        // If even the whole number is too long, the text becomes asterisks: Str(12345, 3) gives
        // "***".
        if (s.size() > length) s = QString(length, QLatin1Char('*'));
        // Padded on the left: Str(1.5) rounds to "2" and returns nine spaces then "2".
        ResultText(ctx, s.rightJustified(length, QLatin1Char(' ')));
    });
}

void Round(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Guard(ctx, [&] {
        if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
        // Digits are kept to -38..38. A negative value rounds to the left of the decimal point.
        const int digits = int(std::clamp<qint64>(sqlite3_value_int64(argv[1]), -38, 38));
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
            const qint64 v = sqlite3_value_int64(argv[0]);
            // An integer needs no rounding at zero or more digits. With fewer, Round(1250, -2)
            // gives 1300, and a result past qint64 reports a bigint overflow.
            if (digits >= 0) return sqlite3_result_int64(ctx, v);
            return sqlite3_result_int64(ctx, TruncatedInteger(RoundAway(double(v), digits), "bigint"));
        }
        double v;
        if (IsNumber(argv[0])) {
            v = sqlite3_value_double(argv[0]);
        } else {
            const auto d = ToFloat(Text(argv[0]));
            if (!d) Fail(QStringLiteral("Error converting data type varchar to float."));
            v = *d;
        }
        // Floats and numeric text keep a float result: Round(2.345, 2) gives 2.35 through
        // RoundAway.
        sqlite3_result_double(ctx, RoundAway(v, digits));
    });
}

// One row of sqlite3_create_function_v2 arguments: SQL name, argument count, whether the result
// depends only on the arguments, and the scalar callback.
struct Registration {
    const char* name;
    int args;
    bool deterministic;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// A name listed with several argument counts (tsql_charindex, tsql_str) is one overload per count.
// SQLite picks the row by the call's argument count, and the shared callback reads argc to see
// which optional arguments were given.
const Registration kFunctions[] = {
    {"tsql_add", 2, true, &Add},
    {"tsql_sub", 2, true, &Subtract},
    {"tsql_getdate", 0, false, &GetDate},
    {"tsql_varchar", 4, true, &Varchar},
    {"tsql_int", 1, true, &Int},
    {"tsql_decimal", 2, true, &Decimal},
    {"tsql_float", 1, true, &Float},
    {"tsql_datetime", 2, true, &ToDateTime},
    {"tsql_datepart", 2, true, &DatePartFn},
    {"tsql_datename", 2, true, &DateNameFn},
    {"tsql_dateadd", 3, true, &DateAddFn},
    {"tsql_datediff", 3, true, &DateDiffFn},
    {"tsql_upper", 1, true, &Upper},
    {"tsql_lower", 1, true, &Lower},
    {"tsql_left", 2, true, &Left},
    {"tsql_right", 2, true, &Right},
    {"tsql_substring", 3, true, &Substring},
    {"tsql_replace", 3, true, &Replace},
    {"tsql_charindex", 2, true, &CharIndex},
    {"tsql_charindex", 3, true, &CharIndex},
    {"tsql_str", 1, true, &Str},
    {"tsql_str", 2, true, &Str},
    {"tsql_str", 3, true, &Str},
    {"tsql_round", 2, true, &Round},
};

} // namespace

// Functions belong to a connection, so this has to run on each sqlite3 handle before translated
// statements that call tsql_ functions are prepared.
void RegisterFunctions(sqlite3* db)
{
    for (const auto& f : kFunctions) {
        int flags = SQLITE_UTF8;
        // Every row except tsql_getdate is marked deterministic and innocuous, so SQLite may reuse
        // results and allow these functions in indexes, views and triggers.
        if (f.deterministic) flags |= SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
        // No user data is passed and the step and final callbacks are null, which registers a
        // scalar function.
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The error names the function and SQLite's text for the code. Functions registered
            // before it stay registered.
            throw std::runtime_error(std::string("Cannot register SQL function ") + f.name + ": " + sqlite3_errstr(rc));
        }
    }
}

} // namespace tallora::server::tsql
