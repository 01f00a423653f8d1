// Late schedules on the payroll date the late-payroll screen offers first (the day after the
// current payroll date), and a few pending schedule change requests of the current period.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

#include <QDateTime>

namespace tallora::server {

namespace {

// Builds day d at h:m as a UTC date-time, as the other demo areas build wall-clock times, and
// turns it into the stored text form.
QString At(const QDate& d, int h, int m) { return StoredText(QDateTime(d, QTime(h, m), Qt::UTC)); }
// Keeps the first ten characters of the stored value, its yyyy-MM-dd part, and reads them as an
// ISO date; a value whose text does not start that way gives an invalid QDate.
QDate DayOf(const QVariant& stored) { return QDate::fromString(StoredDateTime(stored).toString().left(10), Qt::ISODate); }

} // namespace

void AddChangeScheduleDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PayrollDate, PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    // With no current period there is no date to work from, so this area adds nothing.
    if (period.rows.empty()) return;
    const QDate payrollDate = DayOf(period.rows[0][0]);
    const QDate start = DayOf(period.rows[0][1]);

    // a later special payroll: the first days of the previous period, scheduled late
    const QDate latePayroll = payrollDate.addDays(1);
    // Skips the first active employee (OFFSET 1) and takes at most the next three by Empnum.
    const ResultSet late = db.query(QStringLiteral(
        "SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum LIMIT 3 OFFSET 1"));
    for (const QVariantList& e : late.rows) {
        for (int k = 0; k < 4; ++k) {
            // The four days run from 14 days before the period's start: with a start on the 16th,
            // they are the 2nd to the 5th. Every row carries the late payroll date, the payroll
            // date plus one.
            const QDate day = start.addDays(-14 + k);
            // Saturday and Sunday (dayOfWeek 6 and 7) become rest rows with code R and null times;
            // the other days get D8 from 08:00 to 17:00.
            const bool rest = day.dayOfWeek() > 5;
            db.execute(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, "
                                      "Type, Remarks) VALUES (?, ?, ?, ?, ?, ?, '1', 'Late schedule')"),
                       {e[0], StoredText(day), StoredText(latePayroll), rest ? QStringLiteral("R") : QStringLiteral("D8"),
                        rest ? QVariant() : QVariant(At(day, 8, 0)), rest ? QVariant() : QVariant(At(day, 17, 0))});
        }
    }

    // pending change requests: an employee's scheduled day of the period asked as a later shift
    const ResultSet days = db.query(QStringLiteral(
        "SELECT Empnum, min(sDate) FROM tbtMultiSched WHERE sDate >= ? AND TimeIn IS NOT NULL "
        "GROUP BY Empnum ORDER BY Empnum LIMIT 3"), {StoredText(start)});
    // Indexed by refnum - 1. The query above returns at most three rows, so refnum only reaches 1
    // to 3.
    const char* const reasons[] = {"FAMILY ERRAND IN THE MORNING", "MEDICAL CHECK-UP", "SCHOOL ENROLMENT OF CHILD"};
    int refnum = 0;
    for (const QVariantList& d : days.rows) {
        const QDate day = DayOf(d[1]);
        const QString number = QString::number(++refnum);
        // The request is filed on the period's first day at 09:0n, where n is its refnum, so each
        // request has its own minute.
        db.execute(QStringLiteral("INSERT INTO tbtChangeScheduleRequest (Refnum, DateFiled, RequestedBy, Reason, Status) "
                                  "VALUES (?, ?, 'ADMIN', ?, 'P')"),
                   {number, At(start, 9, refnum), QString::fromLatin1(reasons[refnum - 1])});
        // Request 2 asks for a split day, 07:00-11:00 and 13:00-18:00; the others ask for one
        // 10:00-19:00 shift.
        const bool split = refnum == 2;
        db.execute(QStringLiteral("INSERT INTO tbtNewSchedule (Refnum, Empnum, TransDate, Code, TimeIn, TimeOut, SchedType, "
                                  "Remarks, IsPosted) VALUES (?, ?, ?, 'D8', ?, ?, '1', '', '1')"),
                   {number, d[0], StoredText(day), At(day, split ? 7 : 10, 0), At(day, split ? 11 : 19, 0)});
        if (split)
            db.execute(QStringLiteral("INSERT INTO tbtNewSchedule (Refnum, Empnum, TransDate, Code, TimeIn, TimeOut, SchedType, "
                                      "Remarks, IsPosted) VALUES (?, ?, ?, 'D8', ?, ?, '1', '', '1')"),
                       {number, d[0], StoredText(day), At(day, 13, 0), At(day, 18, 0)});
    }
}

} // namespace tallora::server
