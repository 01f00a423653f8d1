// The demo's timekeeping data for the current period: shifts, every active employee's dated
// schedules, some overtime filings, punch logs as the time clocks would give them, holidays.
#include "server/Engine.h"
#include "server/Clock.h"
#include "server/demo/DemoAreas.h"
#include "server/procedures/DatedSchedule.h"

#include <QDateTime>
#include <QVector>
#include <algorithm>

namespace tallora::server {

namespace {

struct Shift {
    const char* code;
    const char* description;
    int inH, inM, boutH, boutM, binH, binM, outH, outM;
    double hours;
    const char* payType;
    int restDay;
};

const Shift kShifts[] = {
    {"D8", "Day 08:00-17:00", 8, 0, 12, 0, 13, 0, 17, 0, 8, "1", 0},
    {"D7", "Day 07:00-16:00", 7, 0, 11, 0, 12, 0, 16, 0, 8, "1", 0},
    {"M6", "Morning 06:00-14:00", 6, 0, 0, 0, 0, 0, 14, 0, 8, "1", 0},
    {"N10", "Night 22:00-06:00", 22, 0, 0, 0, 0, 0, 6, 0, 8, "1", 0},
    {"R", "Rest Day", 0, 0, 0, 0, 0, 0, 0, 0, 0, "1", 1},
    {"VL", "Vacation Leave", 8, 0, 12, 0, 13, 0, 17, 0, 8, "2", 0},
    {"SL", "Sick Leave", 8, 0, 12, 0, 13, 0, 17, 0, 8, "2", 0},
};


// The period the timekeeper works on today, unless the start-up data already defined a current
// period.
void CurrentPeriod(Engine& db, QDate& start, QDate& end)
{
    const bool havePeriods = db.hasTable(QStringLiteral("tbcPayrollPeriod"));
    if (havePeriods) {
        const ResultSet rs = db.query(QStringLiteral(
            "SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod ORDER BY PeriodStart DESC LIMIT 1"));
        if (!rs.rows.empty()) {
            start = QDate::fromString(rs.rows[0][0].toString().left(10), Qt::ISODate);
            end = QDate::fromString(rs.rows[0][1].toString().left(10), Qt::ISODate);
            if (start.isValid() && end.isValid() && start <= end) return;
        }
    }
    const DemoPeriod current = DemoCurrentPeriod(ClockToday());
    start = current.start;
    end = current.end;
}

struct Holiday { const char* code; const char* name; int month, day; const char* type; const char* fixed; };
const Holiday kHolidays[] = {
    {"NYD", "New Year's Day", 1, 1, "0", "1"},
    {"EDSA", "EDSA Revolution Anniversary", 2, 25, "1", "1"},
    {"AKP", "Araw ng Kagitingan", 4, 9, "0", "1"},
    {"LAB", "Labor Day", 5, 1, "0", "1"},
    {"IND", "Independence Day", 6, 12, "0", "1"},
    {"NHD", "National Heroes Day", 8, 31, "0", "0"},
    {"ASD", "All Saints' Day", 11, 1, "1", "1"},
    {"BON", "Bonifacio Day", 11, 30, "0", "1"},
    {"IMC", "Feast of the Immaculate Conception", 12, 8, "1", "1"},
    {"XMS", "Christmas Day", 12, 25, "0", "1"},
    {"RIZ", "Rizal Day", 12, 30, "0", "1"},
    {"NYE", "Last Day of the Year", 12, 31, "1", "1"},
};

} // namespace

void AddProcessingDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    for (const Shift& s : kShifts)
        db.execute(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, "
                                  "Status, WorkingHrs, NextDayFlag, BreakMinutes, PayType, RestDay) VALUES (?,?,?,?,?,?,?,?,?,?,'1',?,?,0,?,?)"),
                   {s.code, s.description, s.inH, s.inM, s.boutH, s.boutM, s.binH, s.binM, s.outH, s.outM, s.hours,
                    s.outH < s.inH ? 1 : 0, s.payType, s.restDay});
    db.exec(QStringLiteral("INSERT INTO tbcSchedType (Code, Description) VALUES ('1','REGULAR'),('2','SHIFTING'),"
                           "('3','FLEXIBLE'),('4','ADMIN');"
                           "INSERT INTO tbpBuildPayroll (Code, Description, Minimum, Maximum) VALUES "
                           "('010','Grace Period (minutes)',5,5);"));

    QDate start, end;
    CurrentPeriod(db, start, end);

    // Holidays: the national calendar of the period's year (and the next, for a period at the
    // end of the year), plus a company holiday inside the period that is not fixed.
    for (int year : {start.year(), start.year() + 1})
        for (const Holiday& h : kHolidays) {
            if (year != start.year() && h.fixed[0] == '1') continue;   // a fixed holiday recurs: one row
            db.execute(QStringLiteral("INSERT INTO tbcHoliday (Code, Description, Greetings, Fixed, HolidayDate, HolidayType, Status) "
                                      "VALUES (?,?,?,?,?,?,'1')"),
                       {year == start.year() ? QString::fromLatin1(h.code) : QString::fromLatin1(h.code) + QString::number(year),
                        h.name, QStringLiteral("Happy %1!").arg(QString::fromLatin1(h.name)), h.fixed,
                        StoredText(QDate(year, h.month, h.day)), h.type});
        }
    // and two local holidays of this year only: a legal and a special one (the legal one on the
    // period's second day, behind today on any day the demo is made); neither on a day the
    // national calendar already keeps (the 25th of a December or a February)
    const auto national = [](const QDate& d) {
        return std::any_of(std::begin(kHolidays), std::end(kHolidays), [&](const Holiday& h) { return h.month == d.month() && h.day == d.day(); });
    };
    QDate charter = start.addDays(std::min<qint64>(1, start.daysTo(end)));
    while (national(charter) && charter < end) charter = charter.addDays(1);
    QDate foundation = start.addDays(std::min<qint64>(9, start.daysTo(end)));
    while ((national(foundation) || foundation == charter) && foundation > start) foundation = foundation.addDays(-1);
    db.execute(QStringLiteral("INSERT INTO tbcHoliday (Code, Description, Greetings, Fixed, HolidayDate, HolidayType, Status) "
                              "VALUES ('CHD', 'City Charter Day', 'Happy Charter Day!', '0', ?, '0', '1'), "
                              "('FDN', 'Foundation Day', 'Happy Foundation Day!', '0', ?, '1', '1')"),
               {StoredText(charter), StoredText(foundation)});

    const ResultSet employees = db.query(QStringLiteral(
        "SELECT Empnum, DepartmentCode, SectionCode, MachineNum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum"));
    const QString insOT = QStringLiteral(
        "INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks, EncodedBy, EncodedDate) "
        "VALUES (?,?,'OT',?,?,'1',?,'ADMIN',?)");
    const QString insLog = QStringLiteral(
        "INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) VALUES (?,?,?,?,'C',?)");
    const QString encoded = StoredText(QDateTime(start.addDays(-3), QTime(9, 30), Qt::UTC));
    // (the punches' times are the local wall clock's, stored without a zone)
    const QDateTime wall = DemoNow();
    const QDateTime now(wall.date(), wall.time(), Qt::UTC);

    int index = 0;
    for (const QVariantList& e : employees.rows) {
        const QString empnum = e[0].toString(), dept = e[1].toString(), section = e[2].toString(), machine = e[3].toString();
        const bool nightGroup = section == QLatin1String("NUR2") || section == QLatin1String("SEC2") ||
                                (section == QLatin1String("SEC1") && index % 2 == 0);
        const bool earlyGroup = !nightGroup && (dept == QLatin1String("NUR") || dept == QLatin1String("LAB"));
        const Shift& work = nightGroup ? kShifts[3] : earlyGroup ? kShifts[1] : (index % 7 == 3 ? kShifts[2] : kShifts[0]);
        const QString clock = QStringLiteral("Time clock %1").arg(nightGroup || earlyGroup ? 2 : 1);
        auto punch = [&](const QDateTime& t, const char* dir) {
            if (t >= now) return;   // a time still to come
            db.execute(insLog, {machine, empnum, StoredText(t), dir, clock});
        };
        // the period's schedules, posted
        auto schedule = [&](const QDate& d, const char* code, const QVariant& in, const QVariant& out, const QString& remarks) {
            DatedRow row;
            row.empnum = empnum;
            row.date = StoredText(d);
            row.code = QString::fromLatin1(code);
            row.timeIn = in;
            row.timeOut = out;
            row.type = QStringLiteral("1");
            row.remarks = remarks;
            row.department = dept;
            row.posted = QStringLiteral("1");
            row.encodedBy = QStringLiteral("ADMIN");
            row.encodedDate = encoded;
            // overtime filed after a night ends where the next shift begins (a minute under both
            // would be paid twice, and the save refuses it)
            if (!in.isNull())
                db.execute(QStringLiteral("UPDATE tbtOvertime SET TimeTo = ?2 WHERE Empnum = ?1 AND TimeFrom < ?2 AND TimeTo > ?2"),
                           {empnum, in});
            InsertDatedRow(db, row);
        };

        for (QDate d = start; d <= end; d = d.addDays(1)) {
            // rest days: weekends in the offices, a rotating pair of days on the wards and posts
            const int dow = d.dayOfWeek();
            const bool rest = (nightGroup || earlyGroup) ? ((dow + index) % 7 == 0 || (dow + index) % 7 == 1) : dow >= 6;
            if (rest) {
                schedule(d, "R", QVariant(), QVariant(), QStringLiteral("Rest day"));
                continue;
            }
            const int roll = ctx.pick(100);
            const Shift& shift = roll < 2 ? kShifts[5] : roll < 4 ? kShifts[6] : work;
            const QDateTime in(d, QTime(shift.inH, shift.inM), Qt::UTC);
            QDateTime out(d, QTime(shift.outH, shift.outM), Qt::UTC);
            if (out <= in) out = out.addDays(1);
            const bool hasBreak = shift.boutH || shift.boutM;
            QDateTime bout, bin;
            if (hasBreak) {
                bout = QDateTime(d, QTime(shift.boutH, shift.boutM), Qt::UTC);
                bin = QDateTime(d, QTime(shift.binH, shift.binM), Qt::UTC);
                schedule(d, shift.code, StoredText(in), StoredText(bout), QString());
                schedule(d, shift.code, StoredText(bin), StoredText(out), QString());
            } else {
                schedule(d, shift.code, StoredText(in), StoredText(out), QString());
            }
            if (shift.payType[0] == '2') continue;   // on leave: no punches

            // overtime filed on about one working day in eight, mostly worked
            const bool overtime = ctx.pick(8) == 0;
            const QDateTime otFrom = out, otTo = out.addSecs(3600 * (1 + ctx.pick(3)));
            if (overtime)
                db.execute(insOT, {empnum, StoredText(d), StoredText(otFrom), StoredText(otTo), QStringLiteral("Workload"), encoded});

            if (ctx.pick(100) < 2) continue;   // absent without leave

            // arrival: mostly early, sometimes a few minutes late, now and then very late
            const int lateRoll = ctx.pick(100);
            const int arrival = lateRoll < 70 ? -(5 + ctx.pick(20)) : lateRoll < 90 ? ctx.pick(5) : 6 + ctx.pick(40);
            punch(in.addSecs(60 * arrival), "I");
            if (ctx.pick(100) < 2) punch(in.addSecs(60 * arrival + 40), "I");   // pressed twice
            if (hasBreak) {
                punch(bout.addSecs(60 * ctx.pick(6)), "O");
                if (ctx.pick(100) >= 3) punch(bin.addSecs(60 * (ctx.pick(8) - 5)), "I");   // a forgotten punch now and then
            }
            // departure: on time or a little after; an early leave now and then; worked overtime
            const int leaveRoll = ctx.pick(100);
            QDateTime leave = out.addSecs(60 * (leaveRoll < 6 ? -(10 + ctx.pick(50)) : ctx.pick(20)));
            if (overtime && ctx.pick(5) > 0) leave = otTo.addSecs(60 * ctx.pick(10));
            if (ctx.pick(100) >= 2) punch(leave, "O");
        }
        ++index;
    }

    // Overtime worked on a day behind today, whatever the draws gave (a period only days old
    // may have none): the latest working row ended by an OUT within twenty minutes gets an hour
    // filed after it, and its OUT moves past that hour.
    const QString worked = QStringLiteral(
        "SELECT COUNT(*) FROM tbtOvertime o WHERE o.OTDate >= ?1 AND o.TimeTo < ?2 AND EXISTS (SELECT 1 FROM tbtLogSheet l "
        "WHERE l.Empnum = o.Empnum AND l.Direction = 'O' AND l.LogDate > o.TimeFrom AND l.LogDate <= datetime(o.TimeTo, '+20 minutes'))");
    const QString from = StoredText(start), until = StoredText(now);
    if (db.scalar(worked, {from, until}).toInt() == 0) {
        const ResultSet last = db.query(QStringLiteral(
            "SELECT s.Empnum, s.sDate, s.TimeOut, l.LogId FROM tbtMultiSched s JOIN tbcShifts sh ON sh.Code = s.Code "
            "JOIN tbtLogSheet l ON l.Empnum = s.Empnum AND l.Direction = 'O' AND l.LogDate >= s.TimeOut "
            "AND l.LogDate <= datetime(s.TimeOut, '+20 minutes') "
            "WHERE s.sDate >= ?1 AND datetime(s.TimeOut, '+2 hours') < ?2 AND sh.PayType = '1' AND sh.RestDay = 0 "
            "AND NOT EXISTS (SELECT 1 FROM tbtOvertime o WHERE o.Empnum = s.Empnum AND o.OTDate = s.sDate) "
            "ORDER BY s.TimeOut DESC, s.Empnum LIMIT 1"),
            {from, until});
        if (!last.rows.empty()) {
            const QVariantList& r = last.rows[0];
            const QDateTime end = NaiveDateTime(r[2].toString());
            db.execute(insOT, {r[0], r[1], StoredText(end), StoredText(end.addSecs(3600)), QStringLiteral("Workload"), encoded});
            db.execute(QStringLiteral("UPDATE tbtLogSheet SET LogDate = ?2 WHERE LogId = ?1"), {r[3], StoredText(end.addSecs(3900))});
        }
    }
}

} // namespace tallora::server
