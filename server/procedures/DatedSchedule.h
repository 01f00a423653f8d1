#pragma once
// Dated schedules (tbtMultiSched) are written through two routines, so that processing reads
// every row in one shape whichever procedure wrote it:
// - InsertDatedRow, the one INSERT of a dated row. An empty code or department is stored NULL.
//   A shift over filed overtime is refused.
//   A rest day ("R") is stored as one row without times, whatever times were sent: the
//   per-employee screen sends a rest day as D 00:00 to D+1 00:00, which processing would
//   otherwise score as a whole day of undertime.
// - WriteDatedSchedule, the one way a shift is placed on a date for an employee (the weekly
//   copy, the batch update, the department day grid): the date's dated rows replaced with the
//   shift's, times rolled forward past midnight, a break splitting the day in two rows, a
//   rest-day shift as one row without times.
// A row a copy of the employee's fixed week writes is marked as such (FixedCopy '1'); every other
// row is one a user filed.
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace tallora::server {

class Engine;

// One row of tbtMultiSched as its writer gives it. Dates and times are stored texts
// ("yyyy-MM-dd HH:mm:ss") or null; a null value is stored as NULL.
struct DatedRow {
    QString empnum;
    QVariant date;
    QVariant code;
    QVariant timeIn, timeOut;
    QVariant type;
    QVariant remarks;
    QVariant department;
    QString posted = QStringLiteral("0");
    QVariant encodedBy;
    QVariant encodedDate;
    bool fixedCopy = false;   // written by a copy of the employee's fixed week (FixedCopy '1')
};

// The rest-day code, compared with the code trimmed and as stored ("R", not "r").
bool IsRestDayCode(const QVariant& code);

// The shift of a schedule row as processing and the reports read it: the row's own code, or for
// a row without one (the second half of a shift split at its break, as Late Schedule Entry stores
// it and as the dated schedule once stored it) the code of the last row of the same employee and
// day before it that has one, so that the second half is the same shift (pay type, leave) as the
// first. `table` is tbtMultiSched or tbtMultiSched_LatePayroll, `alias` the statement's alias of
// the row; the late payroll's halves are those of one payroll date.
QString ShiftOfScheduleRow(const QString& table, const QString& alias);
// The code of the first half of the row of `table` the expressions name (employee, day, time in,
// and for the late payroll its payroll date): the last row of that employee and day before that
// time with a code. NULL when there is none.
QString FirstHalfCode(const QString& table, const QString& empnum, const QString& day, const QString& timeIn,
                      const QString& payrollDate = {});

// Inserts one dated row; a rest day loses its times. A shift's row that shares a minute with
// overtime the employee filed is refused (RefuseShiftOverOvertime): every road that writes a
// dated schedule comes here.
void InsertDatedRow(Engine& db, const DatedRow& row);
// When the row is a shift (not a rest day, with both times) that shares a minute with overtime
// the employee filed, the clash named ("the schedule of employee ... on ... (... to ...) lies over
// the overtime filed from ... to ..."); none otherwise. The overtime screen files overtime
// outside the shifts, and a minute under both would be paid twice. Of several rows: the first
// that clashes.
std::optional<QString> OvertimeUnder(Engine& db, const DatedRow& row);
std::optional<QString> OvertimeUnder(Engine& db, const std::vector<DatedRow>& rows);
// Throws, naming the clash (OvertimeUnder), when the row lies over filed overtime.
void RefuseShiftOverOvertime(Engine& db, const DatedRow& row);

// The mirror, asked by every road that files overtime: the first dated shift of the employee (a
// row with both times whose shift is no rest day), of any date, that shares a minute with the
// overtime from..to (stored forms; a shift ending when the overtime starts shares none), named;
// none otherwise. `lateFiling`: the overtime is filed late for a special payroll, and only the
// schedules of days in no period uploaded to payroll are asked (what payroll received of the
// others is asked by the late filing's own checks).
std::optional<QString> ScheduleUnder(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                                     bool lateFiling);
// The refusal of such overtime, naming the schedule (ScheduleUnder): "Overtime is in conflict with
// Schedule! ... Nothing was saved."; none when it lies over none. The late filing's roads ask it
// through paidonce::LateFilingRefusal, the regular save through RefuseOvertimeOverShift.
std::optional<QString> OvertimeOverShiftRefusal(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                                                bool lateFiling);
// Throws that refusal when there is one.
void RefuseOvertimeOverShift(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                             bool lateFiling);

// The rows a shift placed on a date gives (WriteDatedSchedule writes them): times rolled forward
// past midnight, a break splitting the day in two rows, a rest-day shift one row without times.
std::vector<DatedRow> ShiftRows(Engine& db, const QString& empnum, const QDate& date, const QString& code,
                                const QString& type, const QString& remarks, const QString& by, bool fixedCopy = false);
// Replaces the employee's dated rows of the date with `rows`.
void ReplaceDatedRows(Engine& db, const QString& empnum, const QDate& date, const std::vector<DatedRow>& rows);

// `fixedCopy`: the rows are a copy of the employee's fixed week (marked FixedCopy '1'), which a
// later copy of the week may write over; any other writer files them as the user's.
void WriteDatedSchedule(Engine& db, const QString& empnum, const QDate& date, const QString& code,
                        const QString& type, const QString& remarks, const QString& by, bool fixedCopy = false);

} // namespace tallora::server
