#pragma once
// The data of the processing screens, free of widgets: the employees to process, the inputs of
// one employee's DTR for a period (schedules, filed overtime, punches), the holidays and the
// grace period, the save of one employee's processed rows and the deletes of processed rows.
// The period and the save's target are parameters, so the regular and the special payroll
// processing load and save through the same texts.
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "processing/DataMonthSave.h"
#include "processing/dtr/DtrTypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace tallora {

class UserReach;

class Connection;

// One employee of the processing list.
struct ProcessEmployee {
    QString empnum;
    QString name;
    // The employee's department; none when the server's list carries no department column.
    std::optional<QString> department;
    QString section;   // "" when the list carries no section column
};

// One "Process all" run. The employees' saves share one transaction: each save's own
// transaction nests as a savepoint of it, so a failed save undoes that employee's commands only
// and every employee stays either processed anew or as before. The run commits after every
// `commitEvery` saved employees (a commit writes the pages changed since the one before, so
// fewer commits write a page changed again and again fewer times; measured best about 400) and
// at Commit(), also after a cancel or a failure: the employees saved so far are whole. A run
// left without Commit() rolls back its last part; a run the program does not live to finish
// loses that part, never part of one employee.
class ProcessingRun {
public:
    explicit ProcessingRun(Connection& cn, int commitEvery = 400);
    ~ProcessingRun();
    ProcessingRun(const ProcessingRun&) = delete;
    ProcessingRun& operator=(const ProcessingRun&) = delete;

    // One more employee saved. Does not throw: a commit that fails here is reported by Commit().
    void EmployeeSaved();
    // The next EmployeeSaved() commits the run's part.
    bool CommitDue() const { return m_open && m_uncommitted + 1 >= m_commitEvery; }
    // Throws DbError when a commit of the run failed; the employees of that part are as before.
    void Commit();
    // The employees whose saves are committed: the first ones of the run.
    int Committed() const { return m_committed; }
    // After Commit(): the run goes on in a transaction of its own again (false: the write lock
    // could not be had, and the saves that follow land each in its own transaction).
    bool Resume() { return m_open || Begin(); }

private:
    bool Begin();

    Connection& m_cn;
    int m_commitEvery;
    int m_uncommitted = 0;
    int m_committed = 0;
    bool m_open = false;
    std::optional<DbError> m_error;   // the first commit that failed
};

// A row of an employee's input that the engine could not read and skipped (a schedule or
// filing whose times are not date-times, a punch whose time is not one): whose it is, the day
// it belongs to (its text as loaded when that is no date) and what kind of row it is.
struct SkippedRow {
    QString empnum;
    QString name;
    QString day;
    QString kind;   // "schedule", "overtime" or "punch"
};

// The rows the engine's warnings name, found in the input the engine was given.
QList<SkippedRow> SkippedRows(const QString& empnum, const QString& name, const DtrEmployeeInput& input,
                              const QStringList& warnings);
// What the user is told after processing: "Processing done!" when nothing was skipped, else
// the skipped rows by employee and day.
QString ProcessingDoneText(const QList<SkippedRow>& skipped);
// The message of a run that stopped and whose last part could not be committed: why (`stopped`),
// at which employee of the list, and which employees are processed (the first `committed`).
QString RunStoppedText(const QString& stopped, int committed, int reached, int count);
// The message of a run that stopped on a failure (an employee's save or load) and whose part
// before it was committed: that it stopped at which employee of the list, why (`failure`), and
// which employees are processed (the first `processed`).
QString RunFailedText(const QString& failure, int processed, int reached, int count);

// The special payroll that one employee's input is read for: its payroll date ("MM/dd/yyyy"),
// the first moment punches are read from ("mm/dd/yyyy 00:00") and the client type ("2": the
// late-filed punch load).
struct LatePayrollSource {
    QString payrollDate;
    QString logStart;
    QString clientType;
};

// Every statement of an employee's special-payroll save, in order: the delete of the employee's
// rows of this payroll date, one save call per work row, and per overtime row the removal of
// the employee's regular processed rows of its date followed by its save call (rows whose key
// cells are all empty are skipped). Throws DataMonthRowError (a minute cell that is no number,
// an overtime row whose date is no date) or sql::BadValue before anything is sent.
QStringList LatePayrollSaveStatements(const QString& empnum, const QList<DtrResultRow>& workRows,
                                      const QList<DtrResultRow>& overtimeRows, const QString& payrollDate);

class ProcessingData {
public:
    explicit ProcessingData(Connection& cn) : m_cn(cn) {}
    ProcessingData();   // on the program's connection

    // The active employees of a report group, of one company when `company` is given.
    QList<ProcessEmployee> Employees(const QString& reportGroup, const std::optional<QString>& company) const;
    // The employees the user reaches (his department, and section of it); an employee listed
    // without a department stays.
    static QList<ProcessEmployee> Reached(const QList<ProcessEmployee>& employees, const UserReach& reach);

    // The active holidays.
    QList<DtrHoliday> Holidays() const;
    // The grace period in minutes (payroll build item "010"; 0 when missing).
    int GracePeriod() const;

    // One employee's schedules, filed overtime and punches of the period (start to end).
    QList<DtrScheduleRow> Schedules(const QString& empnum, const DataMonthPeriod& period) const;
    QList<DtrOvertimeRow> FiledOvertime(const QString& empnum, const DataMonthPeriod& period) const;
    // The punches from the period's start, and the header of their direction column.
    QList<DtrLogRow> Punches(const QString& empnum, const DataMonthPeriod& period, QString* directionHeader) const;
    // All three, as the engine takes them; a whole-day leave (00:00 to 00:00) among the
    // schedules stands as the working day it is counted as (DtrPlaceWholeDayLeave).
    // `exempted`: whether he is on the Exempted to Log list, when the caller read the list for
    // its run (ExemptedToLogList); without it the list is asked for him.
    DtrEmployeeInput EmployeeInput(const QString& empnum, const DataMonthPeriod& period,
                                   std::optional<bool> exempted = std::nullopt) const;
    // Tells the connection that EmployeeInput() of this employee follows, then his save with
    // nothing else written in between, so that a database server sends the three reads, and the
    // read his save begins with, at once. With `ahead`, they follow the save of another
    // employee, which changes none of them (Connection::PrefetchAhead).
    void PrefetchEmployeeInput(const QString& empnum, const DataMonthPeriod& period, bool ahead = false) const;

    // Replaces the employee's processed rows with the result's rows dated in the period, in one
    // transaction; throws (DataMonthRowError, DbError) with the previous rows left as they were.
    // With `confirmLater`, inside a transaction, a database server may tell a failure only at
    // Connection::ConfirmCommits(), which then leaves the previous rows as they were.
    void SaveEmployee(const QString& empnum, const DtrResult& result, const DataMonthPeriod& period,
                      const DataMonthLogSwitches& logs, bool confirmLater = false) const;
    // Deletes the processed rows of one employee, or of the listed employees (none: nothing sent).
    void DeleteProcessed(const QString& empnum) const;
    void DeleteProcessed(const QList<QString>& empnums) const;
    // How many processed rows the employees have (0 for none listed).
    int ProcessedRows(const QList<QString>& empnums) const;
    // Whether the employee is on the Exempted to Log list.
    static QString ExemptedToLogText(const QString& empnum);
    bool ExemptedToLog(const QString& empnum) const;
    // The whole list, read once (a run's), each number as ExemptedToLogKey gives it: the
    // database compares them without regard to case or trailing blanks.
    QSet<QString> ExemptedToLogList() const;
    static QString ExemptedToLogKey(const QString& empnum);
    // The employees' processed rows deleted in one transaction that first asks `lockedNow`
    // (the upload lock read again) and counts them: nothing is deleted under the lock or when
    // there is nothing. What was found comes back.
    struct Deletion {
        bool locked = false;
        int rows = 0;   // the rows deleted
    };
    Deletion DeleteProcessedUnlessLocked(const QList<QString>& empnums, const std::function<bool()>& lockedNow) const;

    // One employee's processed days as the server returns them, for the details window's grid:
    // of the regular payroll, or of the special payroll of the given date ("MM/dd/yyyy").
    RowSet ProcessedDays(const QString& empnum, const std::optional<QString>& latePayrollDate = std::nullopt) const;

    // The special payroll: the employees with late schedules or late-filed overtime for the
    // payroll date, the log start of that date (the midnight before its earliest late schedule
    // or filing), one employee's input for it, and the save of the employee's rows for it in
    // one transaction.
    QList<ProcessEmployee> LatePayrollEmployees(const QString& payrollDate) const;
    QString LatePayrollLogStart(const QString& payrollDate) const;
    // Removes the special payroll's rows of the date whose late filing is gone.
    void RemoveLatePayrollRowsWithoutFilings(const QString& payrollDate) const;
    int LatePayrollScheduleCount(const QString& payrollDate) const;
    DtrEmployeeInput LatePayrollInput(const QString& empnum, const LatePayrollSource& source) const;
    void SaveLatePayrollEmployee(const QString& empnum, const DtrResult& result, const QString& payrollDate,
                                 bool confirmLater = false) const;

    // The schedule rows with each whole-day leave placed as its working day (the shift table and
    // the employee's fixed week are read only when a row is stored from 00:00 to 00:00).
    QList<DtrScheduleRow> WithLeaveDays(const QString& empnum, const QList<DtrScheduleRow>& rows) const;

private:
    QList<ProcessEmployee> ReadEmployees(const QString& text) const;
    QList<DtrLogRow> ReadPunches(const QString& text, QString* directionHeader) const;
    Connection& m_cn;
};

} // namespace tallora
