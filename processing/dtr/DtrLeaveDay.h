#pragma once
// A whole-day leave in the schedule grid. A leave whose shift has 00:00 times is stored as one
// row from 00:00 to 00:00 (of its date, or of the next day); read as it stands it would be a
// schedule of 1,440 minutes, all of them paid for a leave with pay. Processing counts it as one
// working day instead:
//   1. the hours of the leave's own shift, when it has hours (its time in and time out differ);
//   2. else the hours of the shift the employee's weekly fixed schedule gives that weekday, when
//      that is a working shift with hours (not a rest-day shift);
//   3. else the default day, 08:00-12:00 and 13:00-17:00 (8 hours).
// The day is placed on the row's date as the fill-in places a shift: a break splits it into two
// rows, and a time that is not later than the one before it moves to the next day. Both rows
// keep the leave's code, type and date, so the leave stays a leave wherever it is looked at.
//
// A leave is a shift of pay type "2" (with pay) or "3" (without pay) that is not a rest-day
// shift. Any other row, a whole-day row of another code included, is left as it is.

#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrTypes.h"

#include <QHash>

#include <array>
#include <optional>

namespace tallora {

// A shift's times as the shift table holds them (hours 0-23, minutes 0-59).
struct DtrShiftHours {
    int inH = 0, inM = 0, boutH = 0, boutM = 0, binH = 0, binM = 0, outH = 0, outM = 0;
    // Time in and time out differ (00:00 to 00:00 is no working day, nor is 08:00 to 08:00).
    bool HasHours() const { return inH != outH || inM != outM; }
    // The break is given by times (break out or break in not 00:00).
    bool HasBreak() const { return boutH || boutM || binH || binM; }
};

struct DtrShift {
    DtrShiftHours hours;
    QString payType;       // "1" on logs, "2" with pay, "3" without pay, "4" flexible
    bool restDay = false;
    bool IsLeave() const;
};

// What the placing of a whole-day leave looks up.
struct DtrLeaveDaySource {
    // The shift table, by code (upper case, trimmed).
    QHash<QString, DtrShift> shifts;
    // The employee's weekly fixed schedule: the shift code of Sunday (0) to Saturday (6); an
    // empty code when he has none for that day.
    std::array<QString, 7> fixedWeek;
};

// The default working day of a whole-day leave: 08:00-17:00 with the break 12:00-13:00.
DtrShiftHours DtrDefaultLeaveDay();

// Whether a row is stored from 00:00 of a day to 00:00 of the same or the next day (its times
// only; the code is not looked at).
bool DtrIsWholeDayRow(const DtrScheduleRow& row);

// The working day a whole-day row of `code` on `date` stands for (rules 1 to 3 above); none
// when the code is not a leave.
std::optional<DtrShiftHours> DtrLeaveDayHours(const QString& code, DtrDateTime date, const DtrLeaveDaySource& source);

// The rows with every whole-day leave replaced by the rows of its working day; the other rows
// as they are, in their order.
QList<DtrScheduleRow> DtrPlaceWholeDayLeave(const QList<DtrScheduleRow>& rows, const DtrLeaveDaySource& source);

}  // namespace tallora
