// Demo rows of the dated schedule screen: the week after the current period is already planned
// for every active employee (the last week's rows one week on, not yet posted), so that the
// schedule screen opens on rows a timekeeper would go on from; and one employee whose period shows
// the kinds of rows the screen holds: rest days as the weekly copy writes them (one row without
// times), the first week posted, and a half-day vacation leave filed on the screen.
#include "server/demo/DemoAreas.h"

#include <algorithm>
#include "server/Engine.h"
#include "server/procedures/DatedSchedule.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace tallora::server {

namespace {

// The employee the screen's walk opens.
const QString kWalkEmployee = QStringLiteral("001040");

QDate DayOf(const QVariant& stored) { return NaiveDateTime(stored.toString()).date(); }

// His fixed week is his period's pattern (his work shift, rest days on the weekdays the period
// gives him rest) and was copied into the period before the leave was filed: every date that
// still holds the pattern's code is written again by the copy's writer. The first week is
// posted, the rest open. On the first working day of the open part he takes the morning off: the
// morning row becomes a vacation leave as the screen saves it, and his morning punches are gone.
void AddWalkEmployee(Engine& db, const QDate& start, const QDate& end)
{
    const ResultSet who = db.query(QStringLiteral(
        "SELECT ifnull(DepartmentCode, ''), ifnull(MachineNum, '') FROM tbcMaster WHERE Empnum = ?1 AND EmployeeStatusCode = '1'"),
        {kWalkEmployee});
    if (who.rows.empty()) return;
    const QString dept = who.rows[0][0].toString(), machine = who.rows[0][1].toString();
    const QString first = StoredText(start), afterLast = StoredText(end.addDays(1));

    const ResultSet days = db.query(QStringLiteral(
        "SELECT sDate, Code, COUNT(*) FROM tbtMultiSched WHERE Empnum = ?1 AND sDate >= ?2 AND sDate < ?3 "
        "GROUP BY sDate, Code ORDER BY sDate"), {kWalkEmployee, first, afterLast});
    QHash<QString, int> uses;
    QHash<QDate, QString> codeOn;
    QSet<int> restWeekdays;
    for (const QVariantList& r : days.rows) {
        const QString code = r[1].toString();
        codeOn.insert(DayOf(r[0]), code);
        if (IsRestDayCode(code)) restWeekdays.insert(DayOf(r[0]).dayOfWeek());
        else uses[code] += 1;
    }
    QString work;
    for (auto it = uses.constBegin(); it != uses.constEnd(); ++it)
        if (work.isEmpty() || it.value() > uses.value(work) || (it.value() == uses.value(work) && it.key() < work)) work = it.key();
    if (work.isEmpty() || restWeekdays.isEmpty()) return;

    db.execute(QStringLiteral("DELETE FROM tbtFixedSchedule WHERE Empnum = ?1"), {kWalkEmployee});
    for (int dayNum = 1; dayNum <= 7; ++dayNum) {   // 1 Sunday .. 7 Saturday
        const int weekday = dayNum == 1 ? 7 : dayNum - 1;
        db.execute(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType, EncodedBy, EncodedDate) "
                                  "VALUES (?1, ?2, ?3, '2', 'ADMIN', ?4)"),
                   {kWalkEmployee, dayNum, restWeekdays.contains(weekday) ? QStringLiteral("R") : work,
                    StoredText(QDateTime(start.addDays(-3), QTime(9, 0), Qt::UTC))});
    }
    // The half-day leave: on his first working day from the period's second week on whose
    // punches are on the log sheet; in a period only days old, his last such day after the
    // first; else (none worked yet) his first working day of the second week whose punches are
    // still in the clocks, filed ahead.
    const QDate waiting = DemoWaitingFrom(end);
    // (a day of the log sheet that holds his punches: the draws may have kept him away)
    const auto punched = [&](const QDate& d) {
        return d < waiting && !db.scalar(QStringLiteral("SELECT 1 FROM tbtLogSheet WHERE Empnum = ?1 AND LogDate >= ?2 "
                                                        "AND LogDate < ?3 LIMIT 1"),
                                         {kWalkEmployee, StoredText(d), StoredText(d.addDays(1))})
                                   .isNull();
    };
    QDate leaveDay, lateInWeekOne, ahead, aheadOfTheClocks;
    for (QDate d = start; d <= end; d = d.addDays(1)) {
        const QString planned = restWeekdays.contains(d.dayOfWeek()) ? QStringLiteral("R") : work;
        if (codeOn.value(d) != planned) continue;   // a leave filed after the copy
        WriteDatedSchedule(db, kWalkEmployee, d, planned, QStringLiteral("2"), QStringLiteral("Fixed schedule"),
                           QStringLiteral("ADMIN"), true);
        if (planned != work) continue;
        if (start.daysTo(d) >= 7) {
            if (!leaveDay.isValid() && punched(d)) leaveDay = d;
            if (!ahead.isValid()) ahead = d;
            if (!aheadOfTheClocks.isValid() && d >= waiting) aheadOfTheClocks = d;
        } else if (d > start && punched(d)) {
            lateInWeekOne = d;
        }
    }
    if (!leaveDay.isValid()) leaveDay = lateInWeekOne.isValid() ? lateInWeekOne : aheadOfTheClocks.isValid() ? aheadOfTheClocks : ahead;
    // the days before the leave's week posted (the first week, or the days before the leave)
    const QDate open = leaveDay.isValid() ? std::min(start.addDays(7), leaveDay) : start.addDays(7);
    db.execute(QStringLiteral("UPDATE tbtMultiSched SET Posted = CASE WHEN sDate < ?3 THEN '1' ELSE '0' END "
                              "WHERE Empnum = ?1 AND sDate >= ?2 AND sDate < ?4"),
               {kWalkEmployee, first, StoredText(open), afterLast});
    if (!leaveDay.isValid()) return;

    const ResultSet parts = db.query(QStringLiteral(
        "SELECT TimeIn, TimeOut FROM tbtMultiSched WHERE Empnum = ?1 AND sDate = ?2 ORDER BY TimeIn"),
        {kWalkEmployee, StoredText(leaveDay)});
    if (parts.rows.size() < 2) return;   // a shift without a break has no half day
    const QVariant morningIn = parts.rows[0][0], morningOut = parts.rows[0][1], afternoonIn = parts.rows[1][0];
    db.execute(QStringLiteral("DELETE FROM tbtMultiSched WHERE Empnum = ?1 AND sDate = ?2 AND TimeIn = ?3"),
               {kWalkEmployee, StoredText(leaveDay), morningIn});
    DatedRow leave;
    leave.empnum = kWalkEmployee;
    leave.date = StoredText(leaveDay);
    leave.code = QStringLiteral("VL");
    leave.timeIn = morningIn;
    leave.timeOut = morningOut;
    leave.type = QStringLiteral("4");
    leave.remarks = QStringLiteral("Half-day vacation leave");
    leave.department = dept;
    leave.encodedBy = QStringLiteral("ADMIN");
    // filed two days before it, or yesterday when it is still to come
    leave.encodedDate = StoredText(QDateTime(std::min(leaveDay.addDays(-2), DemoNow().date().addDays(-1)), QTime(14, 20), Qt::UTC));
    InsertDatedRow(db, leave);
    // he came in for the afternoon only
    const QString noon = StoredText(NaiveDateTime(afternoonIn.toString()).addSecs(-30 * 60));
    db.execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE Empnum = ?1 AND LogDate >= ?2 AND LogDate < ?3"),
               {kWalkEmployee, StoredText(leaveDay), noon});
    db.execute(QStringLiteral("DELETE FROM tbtClockTransaction WHERE MachineNum = ?1 AND TransDate >= ?2 AND TransDate < ?3"),
               {machine, StoredText(leaveDay), noon});
}

} // namespace

void AddScheduleEntryDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    if (period.rows.empty()) return;
    const QString end = period.rows.front().back().toString().left(10);
    db.execute(QStringLiteral(
        "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, "
        "EncodedBy, EncodedDate) "
        "SELECT Empnum, datetime(sDate, '+7 days'), Code, datetime(TimeIn, '+7 days'), datetime(TimeOut, '+7 days'), "
        "Type, 'Planned', DepartmentCode, '0', EncodedBy, EncodedDate FROM tbtMultiSched "
        "WHERE sDate > datetime(?1, '-7 days') AND sDate <= datetime(?1, '+1 day', '-1 second') "
        "ORDER BY SchedId"),   // (the new rows numbered in the order of the rows they copy, on every server)
        {end});
    AddWalkEmployee(db, DayOf(period.rows.front().front()), DayOf(period.rows.front().back()));
}

} // namespace tallora::server
