#pragma once
// The data of the absences-for-checking list, free of widgets: the settings' payroll date and
// the absences the server finds for a payroll date.
#include "platform/db/Recordset.h"
#include <QString>

namespace tallora {

class Connection;

class AbsentForCheckData {
public:
    explicit AbsentForCheckData(Connection& cn) : m_cn(cn) {}
    AbsentForCheckData();   // on the program's connection

    // The PayrollDate of the first settings row; empty when there is none.
    QString SettingsPayrollDate() const;
    // "proc_TIMEKEEPING_Get_AbsentForCheck'<date>'": employee, name, scheduled days, absent
    // days, hours and minutes absent, payroll date.
    RowSet Absences(const QString& payrollDate) const;

private:
    Connection& m_cn;
};

} // namespace tallora
