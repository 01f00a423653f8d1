#pragma once
// The working hours of a shift, computed from its four times as the shift screen's hour and
// minute boxes hold them. Widget-free.
//
// The hour counts are counts of clock-hour boundaries crossed: the minutes decide only which
// case applies (whether time out falls on the next day, whether the break crosses midnight),
// never the count. So 08:30 to 17:00 is 9 hours and a break from 12:00 to 12:45 costs none.
#include <QString>

namespace tallora {

// The four times, each as the texts of its hour and minute boxes ("08", "0", "23").
struct ShiftTimeTexts {
    QString inHH, inMM;       // time in
    QString outHH, outMM;     // time out
    QString boutHH, boutMM;   // break out: start of the break
    QString binHH, binMM;     // break in: end of the break
};

// The boxes in the order the range check reads them (and the box arrays' indexes).
enum class TimeBox { TimeIn = 0, TimeOut = 1, BreakIn = 2, BreakOut = 3 };

struct WorkingHours {
    enum class Outcome { Computed, HourOutOfRange, MinuteOutOfRange };
    Outcome outcome = Outcome::Computed;
    TimeBox box = TimeBox::TimeIn;   // the box out of range
    int hours = 0;                   // shift hours less break hours
    int nextDayFlag = 0;             // 1 when time out falls on the day after time in
    // The shift lies within one day and its break does not cross midnight.
    bool withinOneDay = false;

    bool ok() const { return outcome == Outcome::Computed; }
    // "Invalid time entered. Follow 00 to 24 hour format" / "... 00 to 59 minute format".
    QString Message() const;
};

// Reads the hour boxes (in, out, break in, break out), then the minute boxes in the same order:
// the first hour above 23 or minute above 59 is reported; a box that holds no whole number
// (an emptied box, a letter, a sign) is reported the same way. Otherwise computes the hours.
WorkingHours ComputeWorkingHours(const ShiftTimeTexts& t);

// The less-break adjustment: whole working hours less the break minutes (an empty box counts as
// 0) divided by 60, in the shortest plain decimal form: 9 with "45" gives "8.25".
QString LessBreakHours(int wholeHours, const QString& breakMinutes);

// A number in the shortest plain decimal form: 8 -> "8", 8.50 -> "8.5", -13 -> "-13".
QString PlainDecimal(double value);

// The checks before a save, in order; the last failing one is the result: 0 valid, 1 code
// empty (exactly "": blanks count as content), 2 description empty, 3 working hours not above 0.
int ValidateShift(const QString& code, const QString& description, const QString& workingHours);

// The message of a failed check (1-3), "" for 0.
QString ValidationMessage(int result);

} // namespace tallora
