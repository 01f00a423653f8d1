// The calendar's demo rows: every department's cut-off on the current period (with one section
// of its own), the two employee lists and an undertime exemption during a company event.
// The holidays come with the processing demo.
#include "server/demo/DemoAreas.h"
#include "server/Engine.h"

#include <QDate>

namespace tallora::server {

void AddPeriodsDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    if (period.rows.empty()) return;
    const QVariant start = period.rows[0][0], end = period.rows[0][1];
    db.execute(QStringLiteral("INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate) "
                              "SELECT Code, '', ?1, ?2 FROM tbcDepartment"),
               {start, end});
    db.execute(QStringLiteral("INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate) "
                              "SELECT DepartmentCode, Code, ?1, ?2 FROM tbcSectionCode WHERE DepartmentCode IS NOT NULL "
                              "ORDER BY Code LIMIT 1"),
               {start, end});

    // The first active employee of the list punches no clock; the last one has no holiday privilege.
    const ResultSet employees = db.query(QStringLiteral(
        "SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum"));
    if (employees.rows.size() >= 2) {
        db.execute(QStringLiteral("INSERT INTO tbtExemptedToLog (Empnum) VALUES (?)"), {employees.rows.front()[0]});
        db.execute(QStringLiteral("INSERT INTO tbtWithoutHolidayPrivilege (Empnum) VALUES (?)"), {employees.rows.back()[0]});
    }

    // The afternoon of the period's fourth day went to the company's sports fest.
    const QDate day = QDate::fromString(start.toString().left(10), Qt::ISODate).addDays(3);
    db.execute(QStringLiteral("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES (?, ?, ?)"),
               {StoredText(QDateTime(day, QTime(13, 0))), StoredText(QDateTime(day, QTime(17, 0))),
                QStringLiteral("Company sports fest")});
}

} // namespace tallora::server
