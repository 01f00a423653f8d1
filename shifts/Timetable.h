#pragma once
// The school-year timetable's own rules, free of widgets: the school years and semesters offered,
// the semester's code, the storage date of a weekday, the fill-in of a shift's times, and the
// checks a timetable passes before it is saved.
//
// A timetable time is a date-time whose date only carries the weekday: day d (1 Sunday ..
// 7 Saturday) is stored on January d, a time past midnight on the following January day. The
// checks compare times by weekday and time of day, whatever year the row was filled in.
#include "entrykit/EntryTexts.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tallora {

// One timetable row as the grid holds it (texts).
struct TimetableRow {
    QString dayNo, code, timeIn, timeOut, typeCode, type, deptCode, remarks;
    QString rowId;   // the stored row's number (RowId); "" for a row not stored yet
};

// "2007-2008" up to the school year that starts in `currentYear`.
QStringList SchoolYears(int currentYear);
QStringList Semesters();   // "1st Semester", "2nd Semester", "Summer"
// The semester's code as sent to the server: 1, 2, or 4 for "Summer"; "" for no semester.
QString SemesterCode(const QString& semesterText);

// January `dayNo` of `year` ("MM/dd/yyyy"); "" when dayNo is no day 1-7.
QDate StorageDate(const QString& dayNo, int year);

// A shift's clock times as the shift table holds them.
struct ShiftClock {
    int inH = 0, inM = 0, outH = 0, outM = 0;
    int binH = 0, binM = 0;     // end of the break
    int boutH = 0, boutM = 0;   // start of the break
    bool HasBreak() const { return entrygrid::BreakSet(boutH, boutM, binH, binM); }
};

// True for a code that names no working shift: no digit in it, as the rest day "R" and the
// leave codes. Such a code may keep a row without length.
bool IsDaylessCode(const QString& code);

// The times shift `code` fills in on a weekday: one span, or two split at the break. Each time
// that is earlier than the one before it, or equal to it, falls on the next day, so a shift whose
// time out equals its time in (08:00-08:00) runs 24 hours; only a dayless code (a rest day, a
// leave) keeps such a span on its day without length.
struct FilledSpan { QString timeIn, timeOut; };
std::vector<FilledSpan> FillShift(const ShiftClock& shift, const QString& code, const QDate& storageDate);

// The verdict of a check: empty message when the rows pass; otherwise the message and the row
// (1-based, as the grid counts) to show.
struct TimetableVerdict {
    QString message;
    int row = 0;
    bool Passed() const { return message.isEmpty(); }
};

// The checks before saving, in the order the user sees them: the employee, a timetable that is
// a single blank row, the school year and semester, then every row.
TimetableVerdict ValidateTimetable(const QString& empnum, const QString& schoolYear, const QString& semester,
                                   const std::vector<TimetableRow>& rows, bool showSchedType);
// The conflicts between rows of the same weekday; intervals are half-open, so rows that only
// touch pass. A row whose time in equals its time out is refused unless its own code is dayless.
TimetableVerdict CheckTimetableOverlap(const std::vector<TimetableRow>& rows);

// A grid time read as weekday and time of day on the reference week; no value for a text that
// is no date-time.
std::optional<QDateTime> TimetableTime(const QString& text);

} // namespace tallora
