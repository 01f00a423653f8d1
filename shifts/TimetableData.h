#pragma once
// The school-year timetables as their screen reads and writes them: the load procedure, the
// employee list, the save of one school year and semester (the old rows removed and every row
// saved, in one transaction), the delete, the shift look-up of the fill-in and the copy into
// dated schedules with its user-log row. Widget-free.
#include "platform/db/Connection.h"
#include "shifts/ShiftData.h"
#include "shifts/Timetable.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tallora {

// One employee of the list of those with a timetable; `mark` and `tag` are the list's tick, blank
// as read.
struct TimetableEmployee {
    QString mark;
    QString empnum;
    QString name;   // "Last, First M."
    QString tag;
};

// One school year and semester of an employee as the screen loaded it: the rows shown and a
// picture of the stored rows, which a save compares with what is stored then.
struct LoadedTimetable {
    std::vector<TimetableRow> rows;
    QStringList stored;
};

// A save refused because another user changed the employee's school year and semester since
// the screen loaded it; nothing was written.
class TimetableChangedMeanwhile : public std::runtime_error {
public:
    TimetableChangedMeanwhile() : std::runtime_error("timetable changed meanwhile") {}
};

// Where a listed employee belongs: what the user's reach and the report group are checked on.
struct EmployeePlace {
    QString department, section, reportGroup;
};

class TimetableData {
public:
    explicit TimetableData(Connection& cn) : m_cn(cn) {}
    TimetableData();   // on the program's connection

    ScheduleTypes Types() const { return LoadScheduleTypes(m_cn); }

    // Semester texts go in as the screen shows them and leave as their code.
    static QString LoadText(const QString& empnum, const QString& schoolYear, const QString& semester);
    RecordsetPtr OpenTimetable(const QString& empnum, const QString& schoolYear, const QString& semester);
    // The same as the screen shows it: asked of the user's reach at that moment, an employee out
    // of it reads as one without a timetable (the columns, no rows).
    RecordsetPtr ShownTimetable(const QString& empnum, const QString& schoolYear, const QString& semester);
    // The picture of a loaded timetable's stored rows (every column the load gives, the row's
    // number included); the recordset is read from its first row and left there.
    static QStringList StoredPicture(Recordset& rs);
    static QString EmployeeListText(bool multipleCompany, const QString& companyCode);
    std::vector<TimetableEmployee> EmployeeList(bool multipleCompany, const QString& companyCode);

    // The department and report group of every employee with a timetable, for the user's rights.
    static QString EmployeePlacesText();
    QHash<QString, EmployeePlace> EmployeePlaces();

    // Removes one employee's rows of one school year and semester (the other semesters stay).
    static QString ClearText(const QString& empnum, const QString& schoolYear, const QString& semester);
    // One row; the department goes last, and only when departments are kept per row. A stored
    // row (one with a number) is written over in its place: its number follows the department
    // (NULL for none, or with `keepDepartment`: its stored department stays).
    static QString SaveRowText(const QString& empnum, const TimetableRow& row, const QString& schoolYear,
                               const QString& semester, bool withDepartment, bool keepDepartment = false);
    // Removes one stored row by its number.
    static QString RemoveRowText(const QString& empnum, const QString& rowId);
    // Which rows a save sends: with departments only rows whose two times are dates, otherwise
    // every row that carries a day (the blank day rows keep the week's layout).
    static std::vector<TimetableRow> RowsToSave(const std::vector<TimetableRow>& rows, bool withDepartment);
    // The commands of a save against what was loaded: the stored rows no longer there removed,
    // the changed ones written over in place, the new ones added; the rows left alone are not
    // sent. Empty when nothing changed.
    static QStringList SaveCommands(const QString& empnum, const LoadedTimetable& loaded,
                                    const std::vector<TimetableRow>& rows, const QString& schoolYear,
                                    const QString& semester, bool withDepartment);
    // Runs SaveCommands in one transaction that first checks that the school year and semester
    // are still stored as loaded (else TimetableChangedMeanwhile, nothing written). False when
    // there was nothing to write. On a failure nothing changed and the error goes on.
    bool Save(const QString& empnum, const LoadedTimetable& loaded, const std::vector<TimetableRow>& rows,
              const QString& schoolYear, const QString& semester, bool withDepartment);
    void Delete(const QString& empnum, const QString& schoolYear, const QString& semester);
    // Delete only while the school year and semester are stored as `loaded` pictures them (else
    // TimetableChangedMeanwhile, nothing deleted).
    void Delete(const QString& empnum, const QString& schoolYear, const QString& semester, const LoadedTimetable& loaded);

    // The shift's clock times; no value for a code the shift table does not hold.
    static QString ShiftTimesText(const QString& code);
    std::optional<ShiftClock> ReadShift(const QString& code);

    // The copy of one employee's timetable into his dated schedules of the current cut-off, by
    // the user (the encoder of the rows written); posted days are kept as they are when they are
    // closed to him.
    static QString CopyText(const QString& empnum, const QString& schoolYear, const QString& semester,
                            const QString& userId, bool keepPosted);
    // The copy and, only when it wrote a day, its user-log row (LogCopy with the period's start
    // and end), in one transaction. With `shown` (the StoredPicture of the school year and
    // semester as the screen last showed them) that transaction first reads them again: when they
    // are no longer stored so, nothing is written and the result says `changed`.
    DatedWrite Copy(const QString& empnum, const QString& schoolYear, const QString& semester, const QString& userId,
                    bool keepPosted, const QString& withUserLogs, const QString& start, const QString& end,
                    const QStringList* shown = nullptr);
    static QString CopyLogPhrase() { return QStringLiteral("Copied schedule from Fixed Schedule (Multiple) Entry"); }
    // The user-log row of one employee's copy (when `withUserLogs` is "1").
    void LogCopy(const QString& withUserLogs, const QString& userId, const QString& empnum, const QString& start,
                 const QString& end);

private:
    Connection& m_cn;
};

} // namespace tallora
