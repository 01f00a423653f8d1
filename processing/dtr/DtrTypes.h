#pragma once
// Inputs and outputs of the DTR engine, in the shape of the processing screens' working grids
// every cell is a text, exactly as the grid holds it.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tallora {

// Which processing screen's routines run: the regular payroll (`frmProcessDTR`) or the special
// payroll (`frmProcessLateOT`, the processing rules).
enum class DtrVariant { Regular, Special };

// One row of the schedule grid `mshTabSched`, columns 0 to 5.
struct DtrScheduleRow {
    QString timeIn;        // 0 schedule time in (date-time)
    QString timeOut;       // 1 schedule time out (date-time)
    QString type;          // 2 carried into the TYPE column
    QString date;          // 3 the schedule's date, carried into TRANSDATE
    QString shiftCode;     // 4 shift code ("X": never matched), carried into CODE
    QString scheduleType;  // 5 schedule type code ("4": WORK MIN is the whole pair)
};

// One row of the filed-overtime grid `mshTabOT`, columns 0 to 4.
struct DtrOvertimeRow {
    QString timeFrom;  // 0 the filing's from (date-time)
    QString timeTo;    // 1 the filing's to (date-time)
    QString type;      // 2 carried into TYPE
    QString date;      // 3 carried into TRANSDATE
    QString code;      // 4 carried into CODE
};

// One row of the raw log grid `mshLogs`.
struct DtrLogRow {
    QString dateTime;   // 0 punch date-time
    QString direction;  // 1 "I" (in) or "O" (out); anything else changes nothing
};

// One active holiday (`mshHolidays` columns 0 and 1, plus `tbcHoliday.Fixed`).
struct DtrHoliday {
    QString date;  // HolidayDate
    QString type;  // HolidayType: "0" legal, "1" special
    // "0": only this exact date is the holiday. Any other value ("1", and also an empty text,
    // as the holiday screen ticks "Fixed" unless the column is "0"): the month and day in every
    // year.
    QString fixed;
};

// One row of the punch-pair grid `mshTabLogs`: the IN and OUT texts as they stood in `mshLogs`.
struct DtrPunchPair {
    QString in;
    QString out;
    friend bool operator==(const DtrPunchPair& a, const DtrPunchPair& b)
    {
        return a.in == b.in && a.out == b.out;
    }
};

// The 15 columns of the result grids `mshDTR` and `mshOT`.
enum DtrColumn : int {
    kDtrTimeIn = 0,
    kDtrTimeOut,
    kDtrTardy,
    kDtrUndertime,
    kDtrWorkMin,
    kDtrScheduledMin,
    kDtrType,
    kDtrTransDate,
    kDtrTest,
    kDtrCode,
    kDtrNp,
    kDtrHoliday,
    kDtrHoliday2,
    kDtrNp2,
    kDtrNp3,
    kDtrColumnCount
};

// The column headers, in order: "TIME IN" ... "NP3".
const std::array<const char*, kDtrColumnCount>& DtrColumnHeaders();

// One result row. A cell the computation leaves empty is an empty text, distinct from "0".
// Rows of the special variant leave the cells its 12-column grids do not have empty.
using DtrResultRow = std::array<QString, kDtrColumnCount>;

// The settings the screen reads when it loads.
struct DtrSettings {
    DtrVariant variant = DtrVariant::Regular;
    // Grace period in minutes (payroll build item "010"; 0 when missing).
    int gracePeriod = 0;
    // The raw setting `NightPremiumStart`: "0" means " 22:00", any other value is the night
    // start itself ("21:00"); an empty text starts the night at 00:00.
    QString nightPremiumStart = QStringLiteral("0");
    // The setting `ComputeNightPremiumOnOT`: overtime night minutes count only when it is "1".
    QString computeNightPremiumOnOT = QStringLiteral("1");
};

// One employee's source grids, as loaded when the employee is chosen.
struct DtrEmployeeInput {
    QList<DtrScheduleRow> schedules;
    QList<DtrOvertimeRow> overtime;
    QList<DtrLogRow> logs;
    // The header of the log grid's direction column (the server's column name). Only the special
    // variant's pairing looks at it: an "O" in the first log row counts only when this is "I".
    QString logDirectionHeader;
    // The employee is exempted to log (his worked minutes are his schedule's, punched or not):
    // his schedule's minutes count at their kinds (night, holiday) as if punched whole.
    bool exemptedToLog = false;
};

// What one employee's computation gives.
struct DtrResult {
    QList<DtrPunchPair> pairs;
    QList<DtrResultRow> workRows;      // without the grid's leading empty row
    QList<DtrResultRow> overtimeRows;  // without the grid's leading empty row
    // Rows that could not be read (a schedule or filing with one empty or unreadable time, a
    // punch whose time is not a date-time); such rows are skipped and named here.
    QStringList warnings;
};

}  // namespace tallora
