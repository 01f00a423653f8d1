// Demo rows of the dated schedule screen: the week after the current period is already planned
// for every active employee (the last week's rows one week on, not yet posted), so that the
// schedule screen opens on rows a timekeeper would go on from.
#include "server/demo/DemoAreas.h"
#include "server/Engine.h"

namespace tallora::server {

void AddScheduleEntryDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    if (period.rows.empty()) return;
    const QString end = period.rows.front().front().toString().left(10);
    db.execute(QStringLiteral(
        "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, "
        "EncodedBy, EncodedDate) "
        "SELECT Empnum, datetime(sDate, '+7 days'), Code, datetime(TimeIn, '+7 days'), datetime(TimeOut, '+7 days'), "
        "Type, 'Planned', DepartmentCode, '0', EncodedBy, EncodedDate FROM tbtMultiSched "
        "WHERE sDate > datetime(?1, '-7 days') AND sDate <= datetime(?1, '+1 day', '-1 second')"),
        {end});
}

} // namespace tallora::server
