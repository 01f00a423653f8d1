#include "server/tsql/DateTimeText.h"

#include "server/tsql/Translator.h"

#include <QRegularExpression>
#include <cmath>

namespace tallora::server::tsql {
namespace detail {

namespace {

constexpr qint64 kMsecPerDay = 86'400'000;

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

} // namespace

std::optional<DateTime> ParseProgramDateTime(const QString& text)
{
    // month/day/year, then optionally a time on the 24-hour clock (or with AM/PM), then blanks.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?: +(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?(?: *([AaPp][Mm]))?)? *$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year += year < 50 ? 2000 : 1900;  // two-digit year cut-off 2049
    int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const QString ampm = m.captured(8).toUpper();
    if (!ampm.isEmpty()) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = (hour % 12) + (ampm == QLatin1String("PM") ? 12 : 0);
    }
    return Make(year, m.captured(1).toInt(), m.captured(2).toInt(), hour,
                m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(), m.captured(7));
}

std::optional<DateTime> ParseDateTimeText(const QString& text)
{
    static const QRegularExpression stored(QStringLiteral(
        R"(^ *(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)? *$)"));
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
    dt.fracDigits = dt.msecOfDay % 1000 ? 3 : 0;
    if (!dt.date.isValid()) return std::nullopt;
    return dt;
}

QString FormatStored(const DateTime& dt)
{
    const qint64 secs = dt.msecOfDay / 1000;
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

QString CanonicalDateTime(const QString& text)
{
    const auto dt = detail::ParseProgramDateTime(text);
    return dt ? detail::FormatStored(*dt) : QString();
}

} // namespace tallora::server::tsql
