#pragma once
// The data every entry screen reads besides its own rows, free of widgets: the employee list
// query (by employee or by the department box, restricted to the user's departments element by
// element), the user's department names, the schedule types, a department's look-up and whether
// an employee exists, and the employee's schedule rows and overtime filings.
#include "entrykit/EntryLookups.h"
#include "entrykit/EntryTexts.h"
#include "platform/db/LoadedRows.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallora {

class Connection;

// What the employee list depends on.
struct EmployeeListArgs {
    QString reportGroup;
    QString userLevel;
    QString userDepartments;   // comma list
    QString userId;
    bool multipleCompany = false;
    QString companyCode;
    bool employeeMode = false;   // the option "Employee" chosen
    QString departmentBox;       // the department code box (a code, or a comma list)
};

// The arguments of the user who is logged in, with the screen's option and department box.
EmployeeListArgs CurrentEmployeeListArgs(bool employeeMode, const QString& departmentBox);

class EntryData {
public:
    explicit EntryData(Connection& cn) : m_cn(cn) {}
    EntryData();   // on the program's connection

    // The employee list's text. Department lists are matched element by element.
    static QString EmployeeListText(const EmployeeListArgs& a);
    RecordsetPtr EmployeeList(const EmployeeListArgs& a) const;

    bool EmployeeExists(const QString& empnum) const;
    // The description of the first of the user's departments ("" when none).
    QString DepartmentName(const QString& userDepartments) const;
    QList<ScheduleType> ScheduleTypes() const;
    // A department's description and code (mode '1'); none when there is no such department.
    std::optional<ScheduleType> Department(const QString& code) const;

    // The employee's dated schedule rows (sp_GetMultipleScheduleEntry) and overtime filings
    // (sp_GetOvertimeEntry) in the entry grids' column order; null when there is none, or when
    // the user does not reach the employee at the moment of the read.
    RecordsetPtr Schedules(const QString& empnum, const QString& mode) const;
    RecordsetPtr Overtime(const QString& empnum, const QString& mode) const;

    // The times of a shift in the shift table; none when it has no such code.
    std::optional<entrygrid::ShiftTimes> Shift(const QString& code) const;
    // A save that first checks, inside its transaction, that what it replaces is as it was loaded
    // (platform/db/ListSave.h): `unchanged` runs first; false rolls back with nothing written
    // (the result is then false). Else the statements, then the commit. A failing statement
    // rolls it all back and goes on to the caller as DbError.
    bool SaveIfUnchanged(const std::function<bool()>& unchanged, const QStringList& statements);
    // The same with the statements made inside the transaction once `unchanged` passed.
    bool SaveIfUnchanged(const std::function<bool()>& unchanged, const std::function<QStringList()>& statements);

protected:
    Connection& m_cn;
};

} // namespace tallora
