#pragma once
// The data of the absences-for-checking list, free of widgets: the settings' payroll date and
// the absences the server finds for a payroll date.
#include <QString>
#include <vector>

namespace tallora {

class Connection;

// One employee's absences in the period of a payroll date, read by the list's column names.
struct AbsenceRow {
    QString empnum, name, scheduledDays, absentDays, hoursAbsent, minutesAbsent, payrollDate;
};

class AbsentForCheckData {
public:
    explicit AbsentForCheckData(Connection& cn) : m_cn(cn) {}
    AbsentForCheckData();   // on the program's connection

    // The PayrollDate of the first settings row; empty when there is none.
    QString SettingsPayrollDate() const;
    // "proc_TIMEKEEPING_Get_AbsentForCheck'<date>'": employee, name, scheduled days, absent
    // days, hours and minutes absent, payroll date.
    std::vector<AbsenceRow> Absences(const QString& payrollDate) const;

private:
    Connection& m_cn;
};

} // namespace tallora
