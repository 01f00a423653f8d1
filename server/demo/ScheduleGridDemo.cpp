// The department schedule grid's demo rows: the head of the Security department (level "02",
// his one department, the password DemoUserPasswordHash gives; his report group "Security Services" is open for the
// current payroll date) who plans its schedules, and the department's cut-off
// half posted: the first week of the current period's schedules posted, the rest still open.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

namespace tallora::server {

void AddScheduleGridDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const ResultSet head = db.query(QStringLiteral(
        "SELECT Empnum, Firstname, Lastname FROM tbcMaster WHERE DepartmentCode = 'SEC' AND EmployeeStatusCode = '1' "
        "AND CompanyCode = '01' "
        "ORDER BY CASE WHEN PositionCode = 'P03' THEN 0 ELSE 1 END, Empnum LIMIT 1"));
    if (!head.rows.empty()) {
        const QString empnum = head.rows[0][0].toString();
        db.execute(QStringLiteral("INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) "
                                  "VALUES (?,?,?,?,'1')"),
                   {empnum, head.rows[0][1].toString() + QLatin1Char(' ') + head.rows[0][2].toString(), QStringLiteral("07"),
                    DemoUserPasswordHash(ctx.options)});
        db.execute(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, RightCode1, "
                                  "RightCode2, Status) VALUES (?, '02', 'SEC', '', 'keyDTRInquiry', 'keyImportDTR', '1')"),
                   {empnum});
        db.execute(QStringLiteral("INSERT INTO tbTimekeepingUserRights (UserID, GroupNo, Code, Status) "
                                  "SELECT ?, GroupNo, Code, CASE WHEN GroupNo = 5 OR Code IN "
                                  "('keyLockTimekeeping','keyUnLockTimekeeping','keyMenuPassSettings') THEN '0' ELSE '1' END "
                                  "FROM tbcTimekeepingRights"),
                   {empnum});
    }
    db.execute(QStringLiteral(
        "UPDATE tbtMultiSched SET Posted = '0' WHERE Empnum IN (SELECT Empnum FROM tbcMaster WHERE DepartmentCode = 'SEC') "
        "AND sDate >= (SELECT datetime(StartDate, '+7 days') FROM tbcDepartmentCutOff WHERE DepartmentCode = 'SEC' AND SectionCode = '')"));
}

} // namespace tallora::server
