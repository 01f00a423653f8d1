#pragma once
// The data of the dated schedule screen, free of widgets: the employee list query, the user's
// departments and cut-off, the schedule types, one employee's schedule rows and overtime filings,
// the shift and department look-ups, and the save of one employee's rows in one transaction.
#include "platform/db/Recordset.h"
#include "entrykit/EntryLookups.h"
#include "entrykit/EntryTexts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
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

// One grid row as the save sends it.
struct ScheduleSaveRow {
    QString date, code, timeIn, timeOut, typeCode, remarks, department;
};

class ScheduleEntryData {
public:
    explicit ScheduleEntryData(Connection& cn) : m_cn(cn) {}

    // The employee list's text. Department lists are matched element by element.
    static QString EmployeeListText(const EmployeeListArgs& a);
    RecordsetPtr EmployeeList(const EmployeeListArgs& a) const;

    bool EmployeeExists(const QString& empnum) const;
    // The description of the first of the user's departments ("" when none).
    QString DepartmentName(const QString& userDepartments) const;
    // The user's cut-off of the entry mode ("5" or "4"); none when the server gives none.
    std::optional<QDate> CutOff(const QString& mode) const;
    QList<ScheduleType> ScheduleTypes() const;

    // The employee's rows and filings in the grids' column order; null when there is none.
    RecordsetPtr Schedules(const QString& empnum, const QString& mode) const;
    RecordsetPtr Overtime(const QString& empnum, const QString& mode) const;

    // A department's description and code (mode '1'); none when there is no such department.
    std::optional<ScheduleType> Department(const QString& code) const;

    // The texts of the save: the range delete and one call per row.
    static QString DeleteText(const QString& empnum, const QDate& first, const QDate& last);
    // Keeps a day posted after its rows were written again.
    static QString PostedText(const QString& empnum, const QString& date);
    static QString SaveCallText(const QString& empnum, const ScheduleSaveRow& row, bool withDepartment,
                                const QString& userId);

private:
    Connection& m_cn;
};

} // namespace tallora
