#pragma once
// Date-time values as the server keeps them: text "yyyy-MM-dd HH:mm:ss[.fff]". Helpers shared by
// the translator (date literals) and the SQL functions (date arithmetic and formatting).

#include <QDate>
#include <QString>
#include <optional>

namespace tallora::server::tsql::detail {

struct DateTime {
    QDate date;
    qint64 msecOfDay = 0;  // 0 .. 86'399'999
    int fracDigits = 0;    // digits of the fraction of a second to write back (0 = none)
};

// The program's month/day/year forms only ("01/05/2027", "1/5/27 8:00", "01/05/2027 23:59:59.99").
std::optional<DateTime> ParseProgramDateTime(const QString& text);

// The stored form of a program form with every digit in place ("MM/dd/yyyy", "MM/dd/yyyy HH:mm",
// "MM/dd/yyyy HH:mm:ss"), written digit for digit: what ParseProgramDateTime and FormatStored
// give together. Null for any other text and for a value out of range.
QString StoredFromProgramShape(QStringView text);

// Any date-time text the server may hold or be handed: the stored form (with or without time
// or seconds, 'T' accepted between date and time), "yyyyMMdd", or a program form.
std::optional<DateTime> ParseDateTimeText(const QString& text);

// Days (and fractions of a day) since 1900-01-01, the way the suite's server turns numbers
// into date-times.
std::optional<DateTime> FromDayNumber(double days);

QString FormatStored(const DateTime& dt);

// Moves the value by a number of milliseconds across day boundaries.
DateTime AddMsecs(const DateTime& dt, qint64 msecs);

} // namespace tallora::server::tsql::detail
