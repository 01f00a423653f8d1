#pragma once
// The employee record (sp_GetEmployeeAllFields) as far as the screens read it, and the leave
// still available (sp_GetEmployeeLeaveUsage).
#include <QString>

class QLineEdit;

namespace tallora {

class clsEmployeeProfile {
public:
    // Loads the employee; false (and every field cleared) when the code has no row.
    bool GetEmployeeProfile(const QString& strEmpnum);
    // Subtracts this year's used leave days from the credits shown in the two boxes (the
    // change-request screen's txtVL and txtSL). A box whose text is not a number is left as it is.
    void LoadLeaveUsage(const QString& strEmpnum, QLineEdit& txtVL, QLineEdit& txtSL);

    QString Empnum() const { return m_empnum; }
    QString Lastname() const { return m_lastname; }
    QString Firstname() const { return m_firstname; }
    QString Middlename() const { return m_middlename; }
    QString MI() const { return m_mi; }
    QString GenderCode() const { return m_genderCode; }
    QString PositionCode() const { return m_positionCode; }
    QString DepartmentCode() const { return m_departmentCode; }
    QString SectionCode() const { return m_sectionCode; }
    QString ReportGroupCode() const { return m_reportGroupCode; }
    int VacationLeave() const { return m_vacationLeave; }
    int SickLeave() const { return m_sickLeave; }

    // The text of the last command built.
    QString LastCommand() const { return m_lastCommand; }

private:
    QString m_empnum, m_lastname, m_firstname, m_middlename, m_mi, m_genderCode, m_positionCode;
    QString m_departmentCode, m_sectionCode, m_reportGroupCode;
    int m_vacationLeave = 0;
    int m_sickLeave = 0;
    QString m_lastCommand;
};

} // namespace tallora
