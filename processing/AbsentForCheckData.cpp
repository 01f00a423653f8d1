/*
 * Reads the absences list for a payroll date through stored procedures on a borrowed connection.
 * It also gives the settings' payroll date, which callers can pass back into Absences.
 */
#include "processing/AbsentForCheckData.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"

namespace tallora {

// Only a reference is kept, so the connection must outlive this object.
AbsentForCheckData::AbsentForCheckData() : m_cn(Ctx().SQLConnection()) {}

QString AbsentForCheckData::SettingsPayrollDate() const
{
    auto rs = m_cn.OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_Settings "), adOpenStatic, adLockReadOnly);
    // Only the first row is read; with no rows the date is a null string.
    const QString date = rs->AtEnd() ? QString() : rs->Fields(QStringLiteral("PayrollDate")).Text();
    rs->Close();
    return date;
}

std::vector<AbsenceRow> AbsentForCheckData::Absences(const QString& payrollDate) const
{
    // the absences of the employees the user reaches
    auto rs = UserReach::Current().ReachedRows(
        m_cn.OpenRecordset(sql::Cmd(u"proc_TIMEKEEPING_Get_AbsentForCheck'{1}'", payrollDate), adOpenStatic, adLockReadOnly),
        QStringLiteral("Empnum"));
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    std::vector<AbsenceRow> rows;
    // The rows keep the recordset's order, and each field is read as text by its column name.
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({text("Empnum"), text("Employee Name"), text("Sched Days"), text("Daily Absent"), text("Hrs Absent"),
                        text("Min absent"), text("Payroll Date")});
    rs->Close();
    return rows;
}

} // namespace tallora
