// What the reports find in the demo besides the punches and schedules: a few punches corrected
// by hand or entered from outbase forms, a day without any punch, a day without its last punch,
// a leave filed after its day, the last days of one department not yet posted, and two days of
// the previous period paid on the current payroll date.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

#include <QDate>

namespace tallora::server {

void AddReportsDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PayrollDate, PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    if (period.rows.empty()) return;
    const QString payrollDate = StoredDateTime(period.rows[0][0]).toString();
    const QDate start = QDate::fromString(StoredDateTime(period.rows[0][1]).toString().left(10), Qt::ISODate);
    const ResultSet employees = db.query(QStringLiteral(
        "SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum LIMIT 4"));
    if (employees.rows.size() < 4) return;
    auto emp = [&](int i) { return employees.rows[size_t(i)][0].toString(); };
    // The first punches of a working day of an employee, from the second day of the period on.
    auto dayWithPunches = [&](const QString& empnum, int skip) {
        return db.scalar(QStringLiteral("SELECT DISTINCT date(LogDate) FROM tbtLogSheet WHERE Empnum = ? AND LogDate >= ? "
                                        "ORDER BY 1 LIMIT 1 OFFSET ?"),
                         {empnum, StoredText(start.addDays(1)), skip})
            .toString();
    };
    // Entered by hand the morning after the day they record (the days on the log sheet lie days
    // before today: DemoWaitingFrom), never before the punch.
    const QString enteredNextMorning = QStringLiteral("datetime(date(LogDate), '+1 day', '+10 hours', '+15 minutes')");

    // corrected by the timekeeper, and an outbase form
    db.execute(QStringLiteral("UPDATE tbtLogSheet SET EntryMode = 'M', Source = 'Corrected by the timekeeper', EncodedBy = 'ADMIN', "
                              "EncodedDate = %1 WHERE LogId = (SELECT MIN(LogId) FROM tbtLogSheet WHERE Empnum = ? AND date(LogDate) = ?)")
                   .arg(enteredNextMorning),
               {emp(0), dayWithPunches(emp(0), 1)});
    db.execute(QStringLiteral("UPDATE tbtLogSheet SET EntryMode = 'B', Source = 'Outbase form', EncodedBy = 'ADMIN', "
                              "EncodedDate = %1 WHERE LogId = (SELECT MAX(LogId) FROM tbtLogSheet WHERE Empnum = ? AND date(LogDate) = ?)")
                   .arg(enteredNextMorning),
               {emp(1), dayWithPunches(emp(1), 2)});
    // a whole day without punches, and a day without its last punch
    db.execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE Empnum = ? AND date(LogDate) = ?"), {emp(2), dayWithPunches(emp(2), 3)});
    db.execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE LogId = (SELECT MAX(LogId) FROM tbtLogSheet WHERE Empnum = ? "
                              "AND date(LogDate) = ?)"),
               {emp(3), dayWithPunches(emp(3), 2)});
    // Whatever the draws gave (a period only days old may have neither), on the log sheet: a
    // button pressed twice (its first punch of the period again two minutes later), and an
    // arrival late past the grace period (the first IN of the period's first working row of an
    // employee who punches, of a row whose punches are all on the
    // log sheet, twelve minutes late; the clock's record with it).
    const QString from = StoredText(start);
    const QString uploaded = StoredText(DemoWaitingFrom(QDate::fromString(StoredDateTime(period.rows[0][2]).toString().left(10), Qt::ISODate)));
    // (each look asks for one such punch: a server counting them all took seconds of the demo's making)
    const QString repeated = QStringLiteral(
        "SELECT 1 FROM tbtLogSheet l WHERE l.LogDate >= ?1 AND EXISTS (SELECT 1 FROM tbtLogSheet p WHERE p.Empnum = l.Empnum "
        "AND p.LogId <> l.LogId AND p.Direction = l.Direction AND p.LogDate <= l.LogDate AND p.LogDate >= datetime(l.LogDate, '-5 minutes')) "
        "LIMIT 1");
    if (db.scalar(repeated, {from}).isNull())
        db.execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) "
                                  "SELECT MachineNum, Empnum, datetime(LogDate, '+2 minutes'), Direction, EntryMode, Source FROM tbtLogSheet "
                                  "WHERE LogId = (SELECT MIN(LogId) FROM tbtLogSheet WHERE LogDate >= ? AND EntryMode = 'C')"),
                   {from});
    const QString working = QStringLiteral(
        "FROM tbtMultiSched s JOIN tbcShifts sh ON sh.Code = s.Code AND sh.PayType = '1' AND sh.RestDay = 0 "
        "JOIN tbtLogSheet l ON l.Empnum = s.Empnum AND l.Direction = 'I' AND l.EntryMode = 'C' "
        "WHERE s.sDate >= ?1 AND s.TimeIn IS NOT NULL AND s.TimeOut < ?2 AND s.Empnum NOT IN (SELECT Empnum FROM tbtExemptedToLog) ");
    const QString late = QStringLiteral("SELECT 1 ") + working +
                         QStringLiteral("AND l.LogDate > datetime(s.TimeIn, '+5 minutes') AND l.LogDate < datetime(s.TimeIn, '+1 hour') "
                                        "AND NOT EXISTS (SELECT 1 FROM tbtLogSheet e WHERE e.Empnum = s.Empnum AND e.Direction = 'I' "
                                        "AND e.LogDate >= datetime(s.TimeIn, '-1 hour') AND e.LogDate < l.LogDate) LIMIT 1");
    if (db.scalar(late, {from, uploaded}).isNull()) {
        const ResultSet first = db.query(QStringLiteral("SELECT s.TimeIn, l.LogId, l.MachineNum, l.LogDate ") + working +
                                             QStringLiteral("AND l.LogDate >= datetime(s.TimeIn, '-1 hour') "
                                                            "AND l.LogDate <= datetime(s.TimeIn, '+5 minutes') "
                                                            "ORDER BY s.sDate, s.Empnum, s.TimeIn, l.LogDate LIMIT 1"),
                                         {from, uploaded});
        if (!first.rows.empty()) {
            const QVariantList& r = first.rows[0];
            const QString moved = StoredText(NaiveDateTime(r[0].toString()).addSecs(12 * 60));
            db.execute(QStringLiteral("UPDATE tbtLogSheet SET LogDate = ?2 WHERE LogId = ?1"), {r[1], moved});
            db.execute(QStringLiteral("UPDATE tbtClockTransaction SET TransDate = ?3 WHERE MachineNum = ?1 AND TransDate = ?2"),
                       {r[2], r[3], moved});
        }
    }
    // a vacation leave filed two days after it was taken, in the previous period
    const QDate leaveDay = start.addDays(-5);
    db.execute(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, "
                              "EncodedBy, EncodedDate) SELECT Empnum, ?, 'VL', ?, ?, '1', 'Filed late', DepartmentCode, '1', 'ADMIN', ? "
                              "FROM tbcMaster WHERE Empnum = ?"),
               {StoredText(leaveDay), StoredText(QDateTime(leaveDay, QTime(8, 0), Qt::UTC)),
                StoredText(QDateTime(leaveDay, QTime(17, 0), Qt::UTC)), StoredText(QDateTime(start.addDays(-3), QTime(9, 0), Qt::UTC)),
                emp(1)});
    // the last three days of the period of one department not yet posted
    db.execute(QStringLiteral("UPDATE tbtMultiSched SET Posted = '0' WHERE sDate > datetime((SELECT CutOffDate FROM tbcCompanySetup "
                              "LIMIT 1), '-3 days') AND Empnum IN (SELECT Empnum FROM tbcMaster WHERE DepartmentCode = "
                              "(SELECT DepartmentCode FROM tbcMaster WHERE Empnum = ?))"),
               {emp(0)});
    // two days of the previous period paid on the current payroll date
    for (int i = 0; i < 2; ++i)
        db.execute(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate) VALUES (?, ?, ?)"),
                   {emp(i), StoredText(start.addDays(-2 - i)), payrollDate});
}

} // namespace tallora::server
