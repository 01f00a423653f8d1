/*
 * Reads the data the entry screens need through one connection held by reference. The employee
 * list text is built from the logged-in user's context, and lookups go to the entrygrid helpers.
 * The schedule and overtime reads ask the user's reach before they run their stored procedures.
 * Both SaveIfUnchanged overloads hand their check and statements to WriteIfStill on the same
 * connection.
 */
#include "entrykit/EntryData.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/EntryController.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

// The connection is held by reference, so whatever Ctx().SQLConnection() returns must outlive this
// object.
EntryData::EntryData() : m_cn(Ctx().SQLConnection()) {}

std::optional<entrygrid::ShiftTimes> EntryData::Shift(const QString& code) const { return entrygrid::ShiftOf(m_cn, code); }

bool EntryData::SaveIfUnchanged(const std::function<bool()>& unchanged, const QStringList& statements)
{
    return WriteIfStill(m_cn, unchanged, statements);
}

bool EntryData::SaveIfUnchanged(const std::function<bool()>& unchanged, const std::function<QStringList()>& statements)
{
    return WriteIfStill(m_cn, unchanged, statements);
}

EmployeeListArgs CurrentEmployeeListArgs(bool employeeMode, const QString& departmentBox)
{
    UserContext& ctx = Ctx();
    EmployeeListArgs a;
    a.reportGroup = ctx.gReportGroupCode;
    a.userLevel = ctx.gUserLevel;
    a.userDepartments = ctx.gUserDepartments;
    a.userId = ctx.gUserId;
    // The setup flag is text: only exactly "1" turns on the company filter, and any other value,
    // empty included, uses the report group.
    a.multipleCompany = ctx.gPayrollSetup().IsMultipleCompany() == QLatin1String("1");
    a.companyCode = ctx.gCompanyCode;
    a.employeeMode = employeeMode;
    a.departmentBox = departmentBox;
    return a;
}

QString EntryData::EmployeeListText(const EmployeeListArgs& a)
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
    // Only status '1' employees are listed in either branch. Without multiple companies, an empty
    // report group makes '{1}' = '' true, so every report group is kept; a group "RG1" keeps only
    // rows whose ReportGroupCode is "RG1".
    if (a.multipleCompany)
        sql += sql::Cmd(u" Where A.Employeestatuscode = '1' and A.CompanyCode = '{1}' ", a.companyCode);
    else
        sql += sql::Cmd(u" Where A.Employeestatuscode = '1' and (A.ReportGroupCode = '{1}' OR '{1}' = '') ", a.reportGroup);
    // A user of level 04 reaches every employee; any other user those of his access rows (none
    // without a row), in the employee mode as well.
    if (!a.userLevel.contains(QLatin1String("04"))) sql += UserReach::EmployeeCondition(a.userId, QStringLiteral("A"));
    // Employee mode returns here, so the department box and the user's departments never narrow
    // its list beyond the reach condition above.
    if (a.employeeMode) return sql + QStringLiteral(" Order by Lastname, Firstname ");
    // The list narrows to the department in the box, else to the user's own (within his reach,
    // above, in either case).
    if (a.userDepartments.size() > 1) {
        // A box that is empty or only blanks falls back to the user's own department text; e.g.
        // box "  " with departments "A01,B02" puts "A01,B02" through sql::InList inside the quoted
        // IN list.
        const QString box = a.departmentBox.trimmed().isEmpty() ? a.userDepartments : a.departmentBox;
        sql += QStringLiteral(" And  A.Departmentcode in ( '") + sql::InList(box) + QStringLiteral("') ");
    }
    return sql + QStringLiteral(" Order by Lastname, FirstName ");
}

RecordsetPtr EntryData::EmployeeList(const EmployeeListArgs& a) const
{
    // Opened forward-only and read-only: callers read the rows once, in order, and never write
    // through this recordset.
    return m_cn.OpenRecordset(EmployeeListText(a), adOpenForwardOnly, adLockReadOnly);
}

QString EntryData::DepartmentName(const QString& userDepartments) const
{
    return entrygrid::UserDepartmentName(m_cn, userDepartments);
}

bool EntryData::EmployeeExists(const QString& empnum) const
{
    // Existence is judged by whether the lookup returns at least one row, i.e. the recordset is
    // not already at its end.
    return !m_cn.OpenRecordset(sql::Cmd(u"SELECT Empnum FROM tbcMaster WHERE Empnum = '{1}'", empnum))->AtEnd();
}

QList<ScheduleType> EntryData::ScheduleTypes() const { return entrygrid::ScheduleTypes(m_cn); }

std::optional<ScheduleType> EntryData::Department(const QString& code) const
{
    return entrygrid::DepartmentOf(m_cn, code);
}

RecordsetPtr EntryData::Schedules(const QString& empnum, const QString& mode) const
{
    // (the reach asked as the rows are read: the employee may have left it while the screen was open)
    if (!UserReach::ReachesEmployeeNow(empnum)) return nullptr;
    // An empty result is also turned into nullptr below, so callers make one test for both no
    // reach and no rows.
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetMultipleScheduleEntry '{1}', '{2}'", empnum, mode));
    return rs->AtEnd() ? nullptr : rs;
}

RecordsetPtr EntryData::Overtime(const QString& empnum, const QString& mode) const
{
    if (!UserReach::ReachesEmployeeNow(empnum)) return nullptr;
    // The same shape as Schedules: the reach is asked first, and an empty result comes back as
    // nullptr.
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetOvertimeEntry '{1}', '{2}' ", empnum, mode));
    return rs->AtEnd() ? nullptr : rs;
}

} // namespace tallora
