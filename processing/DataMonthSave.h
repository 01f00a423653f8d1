#pragma once
// The save of one employee's processed DTR: the statements that replace the employee's rows of
// tbtDataMonth with the computed work and overtime rows, finalise them and write the optional
// process-log and user-log rows. Widget-free, so that the screen and the benchmark share it.
#include "processing/dtr/DtrTypes.h"
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tallora {

class Connection;

struct DataMonthPeriod {
    QString payrollDate;   // "MM/dd/yyyy" texts as the period was loaded
    QString startDate;
    QString endDate;
};

struct DataMonthLogSwitches {
    QString withProcessUploadLogs;   // "1": one tbcProcessUploadLogs row per save
    QString withUserLogs;            // "1": one tbtUserLogs row per save
    QString userId;
};

// A result row that cannot be sent (a minute cell that is empty or not a number, a work row
// whose date is not a date). Nothing of the employee is written then.
struct DataMonthRowError : std::runtime_error {
    explicit DataMonthRowError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// " proc_TIMEKEEPING_Save_DataMonth '...','...', ..." for one work ('W') or overtime ('O') row.
QString SaveDataMonthStatement(const QString& empnum, const DtrResultRow& row, bool overtime);

// Every statement of the save, in order: the delete of the employee's rows, one save call per
// work row dated inside the period and per overtime row (rows whose key cells are all empty
// are skipped), the finalisation, then the log rows the switches ask for.
QStringList DataMonthSaveStatements(const QString& empnum, const QList<DtrResultRow>& workRows,
                                    const QList<DtrResultRow>& overtimeRows, const DataMonthPeriod& period,
                                    const DataMonthLogSwitches& logs);

// Sends the statements in one transaction: the employee's previous rows stay when any fails.
// With `confirmLater`: InTransaction's.
void SaveDataMonth(Connection& cn, const QStringList& statements, bool confirmLater = false);

// Whether a result row's key cells (date, times, minutes, type) are all empty: the saves skip it.
bool IsEmptyDataMonthRow(const DtrResultRow& row);

} // namespace tallora
