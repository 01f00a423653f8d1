#pragma once
// The data every entry screen reads besides its own rows, free of widgets: the employee list
// query (by employee or by the department box, restricted to the user's departments element by
// element), the user's department names, the schedule types, a department's look-up and whether
// an employee exists, and the employee's schedule rows and overtime filings.
#include "entrykit/EntryLookups.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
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
    // (sp_GetOvertimeEntry) in the entry grids' column order; null when there is none.
    RecordsetPtr Schedules(const QString& empnum, const QString& mode) const;
    RecordsetPtr Overtime(const QString& empnum, const QString& mode) const;

protected:
    Connection& m_cn;
};

} // namespace tallora
