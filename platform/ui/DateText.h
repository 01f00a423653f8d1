#pragma once
// Date and time texts as the program writes and reads them. Widget-free: only QtCore.
//
// Month and day names are always English, whatever the user's region: dates are texts
// with one form (month/day/year), never the regional one.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace tallora {

// Formats a date-time by a pattern of the program's date codes, without regard to case:
//   d dd ddd dddd    day, day with zero, "Mon", "Monday"
//   m mm mmm mmmm    month, month with zero, "Aug", "August"
//                    (m/mm right after an hour code means minutes)
//   yy yyyy          year in two or four digits
//   h hh             hour (on the 12-hour clock when the pattern holds AM/PM or A/P)
//   n nn             minutes;  s ss  seconds
//   AM/PM am/pm A/P a/p   the half of the day, in the case written
// Anything else is copied; "..." quotes and a backslash escapes one character.
// Examples: "mm/dd/yyyy" -> "08/21/2007", "hh:mm AM/PM" -> "10:30 PM",
// "MMMM dd, yyyy" -> "August 21, 2007", "ddd" -> "Tue", "MM/dd/yyyy HH:mm:ss" (24-hour clock).
// An invalid date-time gives an empty text.
QString FormatDate(const QDateTime& value, const QString& pattern);
QString FormatDate(const QDate& value, const QString& pattern);

// The general text of a date-time: "MM/dd/yyyy" when the time is midnight, else
// "MM/dd/yyyy HH:mm:ss" (24-hour clock). An invalid value gives "".
QString GeneralDateText(const QDateTime& value);

// The names the program uses most.
inline constexpr const char* kDateForm = "mm/dd/yyyy";              // 08/21/2007
inline constexpr const char* kDateTimeForm = "mm/dd/yyyy hh:mm";    // 08/21/2007 22:30
inline constexpr const char* kTimeAmPmForm = "hh:mm AM/PM";         // 10:30 PM
inline constexpr const char* kLongDateForm = "MMMM dd, yyyy";       // August 21, 2007
inline constexpr const char* kDayNameForm = "ddd";                  // Tue

// Reads a month/day/year text, optionally followed by a time:
//   M/d/yyyy or M/d/yy (also with "-"), then optionally H:mm, H:mm:ss or H:mm:ss.fff,
//   optionally followed by AM/PM (or A/P; then the hour runs 1 to 12).
// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999. Strict: a day that does not exist
// (02/30/2007), an hour of 24 or a text with anything left over (an untyped mask position
// "08/21/2007 10:--") gives no value.
std::optional<QDateTime> ParseDateTime(const QString& text);
// A date alone (no time part allowed).
std::optional<QDate> ParseDate(const QString& text);
// A time alone: H:mm, H:mm:ss, optionally AM/PM.
std::optional<QTime> ParseTime(const QString& text);
// True when the text is a date, a date with a time, or a time.
bool IsDate(const QString& text);

// Reads a date-time as the server stores it or the program sends it: "MM/dd/yyyy" or
// "yyyy-MM-dd" (month and day in one or two digits), optionally followed by one blank and
// "HH:mm" or "HH:mm:ss" (the hour in one or two digits); blanks around the text are ignored.
// The value carries no zone (UTC): nothing asks the C library for local time, so reading a
// column of dates costs no look-up of the system's zone per value. No value for a day or an
// hour that does not exist, or for any other text.
std::optional<QDateTime> ReadDateTimeText(QStringView text);

} // namespace tallora
