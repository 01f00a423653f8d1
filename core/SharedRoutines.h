#pragma once
#include <QString>

namespace tallora {

// Style 1: "Last, First M."; style 2: "First M. Last"; any other style: "".
// The middle initial is taken as it is (not upper-cased) and nothing is trimmed.
QString FormatEmployeeName(int style, const QString& firstName, const QString& middleName, const QString& lastName);

// Days of a month of the Gregorian calendar; 0 for a month outside 1..12.
int DaysInMonth(int month, int year);

// Whether a setting or a right is switched on: exactly "1".
bool On(const QString& value);

// Keeps a typed digit ("0".."9"), returns 0 (cancel) for any other key, Backspace included.
int DigitsOnlyKey(int keyAscii);

} // namespace tallora
