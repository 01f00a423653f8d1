/*
 * Reads one employee's record and leave usage through stored procedures. Each call keeps the
 * command text it built in m_lastCommand.
 */
#include "core/clsEmployeeProfile.h"
#include "core/UserContext.h"
#include "platform/db/SqlText.h"

#include <QLineEdit>

namespace tallora {

bool clsEmployeeProfile::GetEmployeeProfile(const QString& strEmpnum)
{
    // The number is passed through sql::Esc; the second argument is always '1'.
    m_lastCommand = QStringLiteral("sp_GetEmployeeAllFields '") + sql::Esc(strEmpnum) + QStringLiteral("', '1' ");
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(m_lastCommand);
    const bool found = !rs->AtEnd();
    if (!found) {
        // The command is kept across the reset, so LastCommand still reports the failed lookup.
        const QString command = m_lastCommand;
        *this = clsEmployeeProfile();
        m_lastCommand = command;
    } else {
        auto text = [&](const char* column) { return rs->Fields(QString::fromLatin1(column)).Text(); };
        m_empnum = text("EmpNum");
        m_lastname = text("Lastname");
        m_firstname = text("Firstname");
        m_middlename = text("Middlename");
        m_genderCode = text("GenderCode");
        m_positionCode = text("PositionCode");
        m_departmentCode = text("DepartmentCode");
        m_reportGroupCode = text("ReportGroupCode");
        m_sectionCode = text("SectionCode");
        // Leave credits are read as whole numbers.
        m_vacationLeave = rs->Fields(QStringLiteral("VacationLeave")).Int();
        m_sickLeave = rs->Fields(QStringLiteral("SickLeave")).Int();
        m_mi = text("MI");
    }
    rs->Close();
    return found;
}

void clsEmployeeProfile::LoadLeaveUsage(const QString& strEmpnum, QLineEdit& txtVL, QLineEdit& txtSL)
{
    m_lastCommand = QStringLiteral("sp_GetEmployeeLeaveUsage '") + sql::Esc(strEmpnum) + QStringLiteral("'");
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(m_lastCommand);
    if (!rs->AtEnd()) {
        auto subtract = [](QLineEdit& box, double used) {
            bool ok = false;
            const double credit = box.text().trimmed().toDouble(&ok);
            // Uses up to 15 significant digits: a credit of 15 minus 2.5 used days shows "12.5". A
            // box that is not numeric, or a lookup with no row, leaves the text untouched.
            if (ok) box.setText(QString::number(credit - used, 'g', 15));
        };
        subtract(txtVL, rs->Fields(QStringLiteral("VLDays")).Double());
        subtract(txtSL, rs->Fields(QStringLiteral("SLDays")).Double());
    }
    rs->Close();
}

} // namespace tallora
