/*
 * Builds the SQL texts and reads for the late-payroll schedule screen. The employee list text
 * filters by report group and by the user's departments and reach. The schedule and overtime reads
 * first check that the user reaches the employee at the moment of the read. SaveRefusal decides,
 * before a save, whether the rows may be saved, and returns the first refusal's text.
 * DeleteRowText and SaveCallText only build command texts that the caller executes.
 */
#include "latepayroll/LateScheduleData.h"
#include "core/UploadLock.h"
#include "core/UserReach.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

namespace tallora {

namespace {

// Every date passed to a procedure here goes through this one "MM/dd/yyyy" form.
QString Mdy(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

} // namespace

QString LateScheduleData::EmployeeListText(const LateEmployeeListArgs& a)
{
    QString sql = QStringLiteral(
        "SELECT  Empnum [EMPNUM], "
        " Lastname + ', ' + FirstName [EMPLOYEE NAME]  , "
        " Isnull(A.DepartmentCode, 'UNKNOWN') [DEPTCODE] , "
        " Isnull(B.Description, 'UNKNOWN') [DEPARTMENT] , "
        " Isnull(A.PositionCode, 'UNKNOWN') [POSITIONCODE] , "
        " Isnull(C.Description, 'UNKNOWN') [POSITION] , "
        " Isnull(D.Description, 'UNKNOWN') [GENDER] "
        " From tbcMaster A "
        " left outer join tbcDepartment B On A.DepartmentCode = B.Code "
        " left outer join tbcPosition C On A.PositionCode = C.Code "
        " left outer Join tbcGender D On A.GenderCode = D.Code ");
    // An empty report group matches every group, through the '{1}' = '' test. Only status '1'
    // employees are listed.
    sql += sql::Cmd(u" Where A.Employeestatuscode = '1' and (A.ReportGroupCode = '{1}' or '{1}' = '') ", a.reportGroup);
    // A user level containing "04" skips the department and reach limits entirely.
    if (!a.userLevel.contains(QLatin1String("04")))
        sql += QStringLiteral(" And A.DepartmentCode in ('") + sql::InList(a.userDepartments) + QStringLiteral("') ") +
               UserReach::EmployeeCondition(a.userId, QStringLiteral("A"));
    // In employee mode, the department box is ignored.
    if (a.employeeMode) return sql + QStringLiteral(" Order by Lastname, Firstname ");
    return sql + QStringLiteral(" And  A.Departmentcode in ( '") + sql::InList(a.departmentBox.trimmed()) +
           QStringLiteral("') ") + QStringLiteral(" Order by Lastname, FirstName ");
}

RecordsetPtr LateScheduleData::EmployeeList(const LateEmployeeListArgs& a) const
{
    return m_cn.OpenRecordset(EmployeeListText(a), adOpenForwardOnly, adLockReadOnly);
}

RecordsetPtr LateScheduleData::Schedules(const QString& empnum, const QDate& payrollDate) const
{
    // (the reach asked as the rows are read: the employee may have left it while the screen was open)
    if (!UserReach::ReachesEmployeeNow(empnum)) return nullptr;
    RecordsetPtr rs = m_cn.OpenRecordset(
        sql::Cmd(u"proc_TIMEKEEPING_Get_MultipleScheduleEntry_LatePayroll '{1}', '{2}'", empnum, Mdy(payrollDate)));
    // The result is nullptr both when the user does not reach the employee and when there are no
    // rows, so callers see one "nothing to show" case.
    return rs->AtEnd() ? nullptr : rs;
}

entrygrid::EntryRows LateScheduleData::Overtime(const QString& empnum, const QDate& first, const QDate& last) const
{
    if (!UserReach::ReachesEmployeeNow(empnum)) return {};
    const RecordsetPtr rs = m_cn.OpenRecordset(
        sql::Cmd(u" proc_TIMEKEEPING_LoadOT '{1}', '{2}' , '{3}' ", empnum, Mdy(first), Mdy(last)), adOpenForwardOnly,
        adLockReadOnly);
    const auto text = [&](const char* name, const char* format) {
        const QDateTime t = rs->Fields(QString::fromLatin1(name)).DateTime();
        // An invalid date-time is shown as an empty cell rather than as text.
        return t.isValid() ? t.toString(QString::fromLatin1(format)) : QString();
    };
    entrygrid::EntryRows rows;
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({text("OTDate", "MM/dd/yyyy"), rs->Fields(QStringLiteral("Code")).Text(),
                        text("TimeFrom", "MM/dd/yyyy HH:mm"), text("TimeTo", "MM/dd/yyyy HH:mm")});
    return rows;
}

QString LateScheduleData::NotLateText(const QString& day) const
{
    const QString pays = PeriodThatPaysDayText(m_cn, day);
    return QStringLiteral("The date ") + day + QStringLiteral(" is in ") + pays +
           QStringLiteral(", so its schedule is not late. Enter it on the Schedule Entry screen.\r\nData has NOT been saved.");
}

QString LateScheduleData::SaveRefusal(const QString& empnum, const QList<LateSaveRow>& rows, const QDate& payrollDate) const
{
    for (const LateSaveRow& r : rows) {
        // Rows with unreadable dates are skipped in this first pass. The first readable date not
        // yet received by payroll refuses the whole save.
        if (!QDate::fromString(r.date, QStringLiteral("MM/dd/yyyy")).isValid()) continue;
        if (!ReceivedByPayroll(m_cn, r.date)) return NotLateText(r.date);
    }
    for (const LateSaveRow& r : rows) {
        // a rest day is stored without times: it pays nothing
        if (r.code.trimmed() == QLatin1String("R") || r.timeIn.trimmed().isEmpty() || r.timeOut.trimmed().isEmpty()) continue;
        // The procedure's first column holds the refusal text. With no row, or an empty text, the
        // row is accepted and the next is checked.
        const RecordsetPtr rs =
            m_cn.OpenRecordset(sql::Cmd(u"proc_TIMEKEEPING_Get_LateFilingRefusal '{1}', '{2}', '{3}', '{4}', 'S'", empnum,
                                        r.timeIn, r.timeOut, Mdy(payrollDate)),
                               adOpenForwardOnly, adLockReadOnly);
        const QString text = rs->AtEnd() ? QString() : rs->Fields(0).Text();
        // Each checked row opens its own recordset, which is closed before the next row is
        // checked.
        rs->Close();
        if (!text.isEmpty()) return text;
    }
    return QString();
}

QString LateScheduleData::DeleteRowText(const QString& empnum, const QDate& payrollDate, const QString& id)
{
    // The row is picked by employee, payroll date and rowid together.
    return sql::Cmd(u"DELETE tbtMultiSched_LatePayroll where Empnum = '{1}' and PayrollDate = '{2}' and rowid = '{3}' ",
                    empnum, Mdy(payrollDate), id);
}

QString LateScheduleData::SaveCallText(const QString& empnum, const LateSaveRow& r, const QDate& payrollDate,
                                       const QString& userId)
{
    // The argument order is fixed by the procedure's parameters, with the payroll date and user id
    // last.
    return sql::Cmd(u"proc_TIMEKEEPING_Save_MultipleSchedEntry_LatePayroll'{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}','{9}'",
                    empnum, r.date, r.code, r.timeIn, r.timeOut, r.typeCode, r.remarks, Mdy(payrollDate), userId);
}

} // namespace tallora
