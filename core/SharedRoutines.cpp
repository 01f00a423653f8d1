/*
 * Small shared helpers: formatting an employee's name in one of two styles, days of a month with
 * the Gregorian leap rule, a filter that keeps only digit keys, and the test for a "1" switch.
 */
#include "core/SharedRoutines.h"

namespace tallora {

QString FormatEmployeeName(int style, const QString& firstName, const QString& middleName, const QString& lastName)
{
    // An empty middle name gives an empty initial, yet the "." is still written.
    const QString initial = middleName.left(1);
    switch (style) {
    case 1: return lastName + QStringLiteral(", ") + firstName + QLatin1Char(' ') + initial + QLatin1Char('.');
    case 2: return firstName + QLatin1Char(' ') + initial + QStringLiteral(". ") + lastName;
    default: return {};
    }
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: {
        // For example, 1900 is not a leap year and gets 28; 2000 is a leap year and gets 29.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    default: return 0;
    }
}

// 48 to 57 are the ASCII codes of '0' to '9'.
int DigitsOnlyKey(int keyAscii) { return keyAscii >= 48 && keyAscii <= 57 ? keyAscii : 0; }

bool On(const QString& value) { return value == QLatin1String("1"); }

} // namespace tallora
