/*
 * Checks and computes a shift's working hours from its box texts. BoxNumber turns a box into a
 * whole number, or -1 when the box holds none. ComputeWorkingHours range-checks all hour boxes,
 * then all minute boxes, and then counts hours from the hour parts alone. PlainDecimal gives the
 * text form that LessBreakHours returns. ValidateShift returns a code from 0 to 3, which
 * ValidationMessage turns into text.
 */
#include "shifts/ShiftHours.h"

#include <QRegularExpression>
#include <algorithm>

namespace tallora {

namespace {

// A box's whole number, or -1 when the box holds none.
int BoxNumber(const QString& text)
{
    // Only one to nine digits with optional surrounding blanks are accepted, so no sign or decimal
    // gets through and the value always fits an int.
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    return digits.match(text).hasMatch() ? text.trimmed().toInt() : -1;
}

} // namespace

QString WorkingHours::Message() const
{
    switch (outcome) {
    case Outcome::HourOutOfRange:
        return QStringLiteral("Invalid time entered. Follow 00 to 24 hour format");
    case Outcome::MinuteOutOfRange:
        return QStringLiteral("Invalid time entered. Follow 00 to 59 minute format");
    case Outcome::Computed:
        break;
    }
    return {};
}

WorkingHours ComputeWorkingHours(const ShiftTimeTexts& t)
{
    WorkingHours r;
    // The arrays follow TimeBox order, so index i of a failing box maps directly to TimeBox(i).
    const QString* hours[4] = {&t.inHH, &t.outHH, &t.binHH, &t.boutHH};
    const QString* minutes[4] = {&t.inMM, &t.outMM, &t.binMM, &t.boutMM};
    int h[4], m[4];
    for (int i = 0; i < 4; ++i) {
        h[i] = BoxNumber(*hours[i]);
        if (h[i] < 0 || h[i] > 23) {
            r.outcome = WorkingHours::Outcome::HourOutOfRange;
            r.box = TimeBox(i);
            return r;
        }
    }
    for (int i = 0; i < 4; ++i) {
        m[i] = BoxNumber(*minutes[i]);
        if (m[i] < 0 || m[i] > 59) {
            r.outcome = WorkingHours::Outcome::MinuteOutOfRange;
            r.box = TimeBox(i);
            return r;
        }
    }
    // These minutes-of-day values only choose the case; the counts below use the hours alone.
    const int in = h[0] * 60 + m[0], out = h[1] * 60 + m[1], bin = h[2] * 60 + m[2], bout = h[3] * 60 + m[3];
    int shiftHours;
    // For 08:30 to 17:00, 510 < 1020 gives 17 - 8 = 9 hours. For 22:00 to 06:00, the result is 24
    // + 6 - 22 = 8 hours with next day 1. For 00:00 to 00:00, the result is 24 hours with next day
    // 0.
    if (in < out) {
        shiftHours = h[1] - h[0];
        r.nextDayFlag = 0;
    } else {
        shiftHours = 24 + h[1] - h[0];
        r.nextDayFlag = (in == 0 && out == 0) ? 0 : 1;
    }
    // A break from 12:00 to 13:00 costs 1 hour. A break from 23:00 to 01:00 crosses midnight (60 <
    // 1380) and costs 24 + 1 - 23 = 2 hours.
    const int breakHours = bin >= bout ? h[2] - h[3] : 24 + h[2] - h[3];
    r.hours = shiftHours - breakHours;
    r.withinOneDay = in < out && bin >= bout;
    return r;
}

QString PlainDecimal(double value)
{
    // Fixed notation with ten decimals avoids an exponent form. A tiny negative value gives
    // "-0.0000000000", which is stripped to "-0" and then set to "0".
    QString s = QString::number(value, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString LessBreakHours(int wholeHours, const QString& breakMinutes)
{
    // An empty or non-numeric box gives -1, which is clamped to 0. For example, 9 with "45" gives
    // 9 - 0.75 = "8.25".
    const int minutes = std::max(0, BoxNumber(breakMinutes));
    return PlainDecimal(wholeHours - minutes / 60.0);
}

int ValidateShift(const QString& code, const QString& description, const QString& workingHours)
{
    int result = 0;
    // There are no early returns, so each later failing check overwrites the result: an empty code
    // with working hours "0" gives 3.
    if (code.isEmpty()) result = 1;
    if (description.isEmpty()) result = 2;
    bool ok = false;
    const double hours = workingHours.trimmed().toDouble(&ok);
    // Hours of "0", "-1", "" or "abc" all give 3.
    if (!ok || !(hours > 0)) result = 3;
    return result;
}

QString ValidationMessage(int result)
{
    switch (result) {
    case 1: return QStringLiteral("Cannot save blank Shift Code.");
    case 2: return QStringLiteral("Cannot save blank Description.");
    case 3: return QStringLiteral("Cannot save ZERO (0) Working Hour.");
    default: return {};
    }
}

} // namespace tallora
