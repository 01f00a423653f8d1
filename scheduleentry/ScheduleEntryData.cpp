#include "scheduleentry/ScheduleEntryData.h"
#include "platform/db/Connection.h"
#include "entrykit/EntryLookups.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

QString ScheduleEntryData::EmployeeListText(const EmployeeListArgs& a)
{
    QString sql = QStringLiteral(
        "SELECT  Empnum [EMPNUM], "
        " Lastname + ', ' + FirstName [EMPLOYEE NAME]  , "
        " Isnull(A.DepartmentCode, 'UNKNOWN') [DEPTCODE] , "
        " Isnull(B.Description, 'UNKNOWN') [DEPARTMENT] , "
        " Isnull(A.PositionCode, 'UNKNOWN') [POSITIONCODE] , "
        " Isnull(C.Description, 'UNKNOWN') [POSITION] , "
        " Isnull(D.Description, 'UNKNOWN') [GENDER], "
        " Isnull(E.Description, 'UNKNOWN') [SECTION] "
        " From tbcMaster A "
        " left outer join tbcDepartment B On A.DepartmentCode = B.Code "
        " left outer join tbcPosition C On A.PositionCode = C.Code "
        " left outer Join tbcGender D On A.GenderCode = D.Code "
        " left outer Join tbcSectionCode E On A.SectionCode = E.Code ");
    if (a.multipleCompany)
        sql += sql::Cmd(u" Where A.Employeestatuscode = '1' and A.CompanyCode = '{1}' ", a.companyCode);
    else
        sql += sql::Cmd(u" Where A.Employeestatuscode = '1' and (A.ReportGroupCode = '{1}' OR '{1}' = '') ", a.reportGroup);
    if (!a.userLevel.contains(QLatin1String("04")) && !a.userDepartments.isEmpty())
        sql += QStringLiteral(" And A.DepartmentCode in ('") + sql::InList(a.userDepartments) + QStringLiteral("') ");
    if (a.employeeMode) return sql + QStringLiteral(" Order by Lastname, Firstname ");
    if (a.userDepartments.size() > 1) {
        const QString box = a.departmentBox.trimmed().isEmpty() ? a.userDepartments : a.departmentBox;
        sql += QStringLiteral(" And  A.Departmentcode in ( '") + sql::InList(box) + QStringLiteral("') ");
    }
    return sql + sql::Cmd(u" And A.SectionCode  In (select SectionCode from tbUserSettings where UserID = '{1}')"
                          " Order by Lastname, FirstName ",
                          a.userId);
}

RecordsetPtr ScheduleEntryData::EmployeeList(const EmployeeListArgs& a) const
{
    return m_cn.OpenRecordset(EmployeeListText(a), adOpenForwardOnly, adLockReadOnly);
}

QString ScheduleEntryData::DepartmentName(const QString& userDepartments) const
{
    return entrygrid::UserDepartmentName(m_cn, userDepartments);
}

std::optional<QDate> ScheduleEntryData::CutOff(const QString& mode) const
{
    const RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetUserDepartment '','','{1}'", mode));
    if (rs->AtEnd()) return std::nullopt;
    const QDateTime t = rs->Fields(QStringLiteral("PeriodEnd")).DateTime();
    if (!t.isValid()) return std::nullopt;
    return t.date();
}

bool ScheduleEntryData::EmployeeExists(const QString& empnum) const
{
    return !m_cn.OpenRecordset(sql::Cmd(u"SELECT Empnum FROM tbcMaster WHERE Empnum = '{1}'", empnum))->AtEnd();
}

QList<ScheduleType> ScheduleEntryData::ScheduleTypes() const { return entrygrid::ScheduleTypes(m_cn); }

RecordsetPtr ScheduleEntryData::Schedules(const QString& empnum, const QString& mode) const
{
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetMultipleScheduleEntry '{1}', '{2}'", empnum, mode));
    return rs->AtEnd() ? nullptr : rs;
}

RecordsetPtr ScheduleEntryData::Overtime(const QString& empnum, const QString& mode) const
{
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetOvertimeEntry '{1}', '{2}' ", empnum, mode));
    return rs->AtEnd() ? nullptr : rs;
}

std::optional<ScheduleType> ScheduleEntryData::Department(const QString& code) const
{
    return entrygrid::DepartmentOf(m_cn, code);
}

QString ScheduleEntryData::DeleteText(const QString& empnum, const QDate& first, const QDate& last)
{
    return sql::Cmd(u"DELETE tbtMultiSched where Empnum = '{1}' and sdate between '{2}' and '{3}' ", empnum,
                    first.toString(QStringLiteral("MM/dd/yyyy")), last.toString(QStringLiteral("MM/dd/yyyy")));
}

QString ScheduleEntryData::PostedText(const QString& empnum, const QString& date)
{
    return sql::Cmd(u"UPDATE tbtMultiSched SET Posted = '1' where Empnum = '{1}' and sdate = '{2}' ", empnum, date);
}

QString ScheduleEntryData::SaveCallText(const QString& empnum, const ScheduleSaveRow& r, bool withDepartment,
                                        const QString& userId)
{
    if (withDepartment)
        return sql::Cmd(u"sp_SaveMultipleSchedEntry'{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}','{9}'", empnum, r.date,
                        r.code, r.timeIn, r.timeOut, r.typeCode, r.remarks, r.department, userId);
    return sql::Cmd(u"sp_SaveMultipleSchedEntry'{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}'", empnum, r.date, r.code,
                    r.timeIn, r.timeOut, r.typeCode, r.remarks, userId);
}

} // namespace tallora
