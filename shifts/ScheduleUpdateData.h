#pragma once
// The command texts of the batch schedule update and of the previous month's retrieval.
// Widget-free.
#include <QDate>
#include <QString>

namespace tallora {

// The columns of the batch update's employee list, by position in the grid.
enum BatchListColumn { kBatchEmpnum = 1, kBatchName = 2, kBatchDept = 3, kBatchRepGroup = 4 };

struct ScheduleUpdateData {
    // The employees of the four filters (an empty value takes every one); the company follows
    // when several companies are set up.
    static QString EmployeeListText(const QString& status, const QString& department, const QString& reportGroup,
                                    const QString& section, bool multipleCompany, const QString& company);
    // One employee's schedule of the date.
    static QString UpdateText(const QString& empnum, const QDate& date, const QString& shiftCode, const QString& typeCode);
    // The previous month's schedules into the month of `month` (its first day is sent).
    static QString RetrieveText(const QDate& month, const QString& reportGroup);
};

} // namespace tallora
