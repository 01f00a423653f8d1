#pragma once
// The data of the late-payroll schedule screen, free of widgets: the employee list, one
// employee's late-payroll rows of a payroll date and his filed overtime of some dates, and the
// texts of the save (the rows deleted, changed and added, in one transaction).
#include "entrykit/EntryChecks.h"
#include "entrykit/EntryData.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>

namespace tallora {

class Connection;

struct LateEmployeeListArgs {
    QString reportGroup;
    QString userLevel;
    QString userDepartments;   // comma list
    QString userId;
    bool employeeMode = false;   // the option "Employee" chosen
    QString departmentBox;       // the department code box (a code, or a comma list)
};

struct LateSaveRow {
    QString date, code, timeIn, timeOut, typeCode, remarks;
};

// The kit's entry data (types, department names, the save's transaction) with the late-payroll
// screen's own list and rows.
class LateScheduleData : public EntryData {
public:
    explicit LateScheduleData(Connection& cn) : EntryData(cn) {}
    LateScheduleData() = default;   // on the program's connection

    // Active employees of the report group (of every group when none is chosen); for a user
    // without level 04 only the user's departments and sections; by department only those of the
    // code box.
    // Department lists are matched element by element.
    static QString EmployeeListText(const LateEmployeeListArgs& a);
    RecordsetPtr EmployeeList(const LateEmployeeListArgs& a) const;

    // The employee's rows of the payroll date in the grid's column order; null when there is none.
    RecordsetPtr Schedules(const QString& empnum, const QDate& payrollDate) const;
    // The employee's filed overtime of the dates from `first` to `last` (whatever the period), as
    // the checks read it.
    entrygrid::EntryRows Overtime(const QString& empnum, const QDate& first, const QDate& last) const;

    // What the save of these rows (their dates "MM/dd/yyyy", times "MM/dd/yyyy HH:mm") for the
    // special payroll `payrollDate` refuses, named (empty: nothing): a date payroll has not
    // received (the period that holds it pays it, NotLateText), minutes payroll paid, or minutes
    // a late overtime of the same special payroll pays. The special payroll would refuse such a
    // row. Read on the screen's connection, inside the caller's transaction when it holds one.
    QString SaveRefusal(const QString& empnum, const QList<LateSaveRow>& rows, const QDate& payrollDate) const;
    // The refusal of a date payroll has not received, naming the period that pays it.
    QString NotLateText(const QString& day) const;

    // The delete of one stored row of the employee and payroll date, by its identity.
    static QString DeleteRowText(const QString& empnum, const QDate& payrollDate, const QString& id);
    // One row of the payroll date, with the user who saves it (its encoder).
    static QString SaveCallText(const QString& empnum, const LateSaveRow& row, const QDate& payrollDate,
                                const QString& userId);
};

} // namespace tallora
