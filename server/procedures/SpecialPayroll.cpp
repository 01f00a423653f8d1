// The special (late) payroll's processing and the uploads of chosen employees: the employees of
// a special payroll date, one employee's late-payroll schedules, late-filed overtime and punches,
// the save of the special payroll's processed rows, the individual upload of the current period
// and the absences of a payroll date that are up for checking.
#include "server/Server.h"
#include "server/procedures/DatedSchedule.h"
#include "server/procedures/Finalisation.h"
#include "server/procedures/PaidOnce.h"

#include <QDateTime>

namespace tallora::server {

int RemoveRowsWithoutFilings(Engine& db, const QString& payrollDate)
{
    return db.execute(QStringLiteral(
        "DELETE FROM tbtDataMonth_LatePayroll WHERE PayrollDate = ?1 AND NOT ("
        "(Kind = 'W' AND EXISTS (SELECT 1 FROM tbtMultiSched_LatePayroll f WHERE f.Empnum = tbtDataMonth_LatePayroll.Empnum "
        "  AND f.PayrollDate = ?1 AND date(f.sDate) = date(tbtDataMonth_LatePayroll.TransDate))) "
        "OR (Kind = 'O' AND EXISTS (SELECT 1 FROM tbtOvertime_LateFiled f WHERE f.Empnum = tbtDataMonth_LatePayroll.Empnum "
        "  AND f.PayrollDate = ?1 AND date(f.OTDate) = date(tbtDataMonth_LatePayroll.TransDate))))"),
        {StoredDateTime(payrollDate)});
}

namespace {

using Result = std::optional<ResultSet>;

// A bare number sent by the program: refused when it is no whole number of minutes.
qint64 Minutes(const ProcArgs& args, int i)
{
    if (args.isNull(i) || args.code(i).isEmpty()) return 0;
    bool ok = false;
    const double v = args.code(i).toDouble(&ok);
    if (!ok) throw ServerError(QStringLiteral("Error converting data type varchar to numeric."));
    if (!(v > -2147483649.0 && v < 2147483648.0))
        throw ServerError(QStringLiteral("Arithmetic overflow error converting expression to data type int."));
    return qint64(v);
}

QVariant RequiredDate(const ProcArgs& a, int i, const char* what)
{
    const QVariant v = DateArg(a, i);
    if (v.isNull()) throw ServerError(QStringLiteral("The %1 is required.").arg(QLatin1String(what)));
    return v;
}

QString Shown(const QString& stored, const char* format)
{
    const QDateTime t = NaiveDateTime(stored);
    return t.isValid() ? t.toString(QLatin1String(format)) : QString();
}

const char* const kEmployeeName =
    "m.Lastname || ', ' || m.Firstname || CASE WHEN ifnull(m.Middlename, '') = '' THEN '' "
    "ELSE ' ' || substr(m.Middlename, 1, 1) || '.' END";

// The employees with late-payroll schedules or late-filed overtime for a payroll date, by name;
// the department comes last, for the users who see only their own departments.
Result LoadProcessedLatePayroll(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "SELECT m.Empnum AS \"EMPNUM\", %1 AS \"EMPLOYEE NAME\", ifnull(m.DepartmentCode, '') AS \"DEPT\", "
        "ifnull(m.SectionCode, '') AS \"SECT\" FROM tbcMaster m WHERE m.Empnum IN (SELECT Empnum FROM tbtMultiSched_LatePayroll WHERE PayrollDate = ?1 "
        "UNION SELECT Empnum FROM tbtOvertime_LateFiled WHERE PayrollDate = ?1) "
        "ORDER BY m.Lastname, m.Firstname, m.Empnum").arg(QLatin1String(kEmployeeName)),
        {RequiredDate(a, 0, "payroll date")});
}

// Removes the special payroll's rows of a payroll date whose late filing is gone: a work row
// without a late-payroll schedule of its employee, payroll date and day, an overtime row without
// such a late-filed overtime (an employee without filings keeps none). Answers one row (Removed).
Result DeleteLatePayrollRowsWithoutFilings(Server& s, const ProcArgs& a)
{
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Removed")};
    out.dateColumns.assign(1, false);
    out.rows.push_back({RemoveRowsWithoutFilings(s.engine(), RequiredDate(a, 0, "payroll date").toString())});
    return out;
}

// The employee's late-payroll schedules of a payroll date that have times, in the columns of the
// regular schedule load: time in, time out, pay type, date, shift code, schedule type code. The
// second half of a shift split at its break, stored without a code, is read as its first half's
// shift (ShiftOfScheduleRow): a leave day is leave on both halves.
Result LoadScheduleLatePayroll(Server& s, const ProcArgs& a)
{
    static const QString sql = QStringLiteral(
        "SELECT ms.TimeIn AS TimeIn, ms.TimeOut AS TimeOut, ifnull(nullif(sh.PayType, ''), '1') AS PayType, "
        "ms.sDate AS sDate, ms.Code AS Code, ms.SchedType AS SchedType "
        "FROM (SELECT ms.TimeIn, ms.TimeOut, ms.sDate, ifnull(%1, '') AS Code, ifnull(ms.Type, '') AS SchedType "
        "      FROM tbtMultiSched_LatePayroll ms WHERE ms.Empnum = ?1 AND ms.PayrollDate = ?2 "
        "      AND ms.TimeIn IS NOT NULL AND ms.TimeOut IS NOT NULL) ms "
        "LEFT JOIN tbcShifts sh ON sh.Code = ms.Code "
        "ORDER BY ms.sDate, ms.TimeIn").arg(ShiftOfScheduleRow(QStringLiteral("tbtMultiSched_LatePayroll"), QStringLiteral("ms")));
    return s.engine().query(sql, {a.code(0), RequiredDate(a, 1, "payroll date")});
}

// The employee's overtime filed late for a payroll date: from, to, type, date, code.
Result LoadOvertimeLateFile(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "SELECT ot.TimeIn AS TimeFrom, ot.TimeOut AS TimeTo, ifnull(ot.Type, '') AS Type, ot.OTDate AS OTDate, "
        "ifnull(ot.Code, '') AS Code FROM tbtOvertime_LateFiled ot "
        "WHERE ot.Empnum = ?1 AND ot.PayrollDate = ?2 AND ot.TimeIn IS NOT NULL AND ot.TimeOut IS NOT NULL "
        "ORDER BY ot.OTDate, ot.TimeIn"),
        {a.code(0), RequiredDate(a, 1, "payroll date")});
}

// The employee's punches from the log start until noon of the day after the last late schedule
// or late filing that starts after it (a fortnight when there is none).
Result LoadLogsLateFiled(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QVariant start = RequiredDate(a, 1, "log start");
    const QDateTime from = NaiveDateTime(start.toString());
    const QVariant end = db.scalar(QStringLiteral(
        "SELECT MAX(d) FROM (SELECT MAX(TimeOut) AS d FROM tbtMultiSched_LatePayroll WHERE Empnum = ?1 AND sDate >= ?2 "
        "UNION ALL SELECT MAX(TimeOut) FROM tbtOvertime_LateFiled WHERE Empnum = ?1 AND OTDate >= ?2)"),
        {a.code(0), start});
    const QDateTime last = end.isNull() ? from.addDays(15) : NaiveDateTime(end.toString());
    return db.query(QStringLiteral("SELECT LogDate AS LogDate, Direction AS Direction FROM tbtLogSheet "
                                   "WHERE Empnum = ?1 AND LogDate >= ?2 AND LogDate <= ?3 ORDER BY LogDate, LogId"),
                    {a.code(0), start, StoredText(QDateTime(last.date().addDays(1), QTime(12, 0)))});
}

// Refuses a special payroll's row whose paid minutes (`paid`) share one with a row of the same
// special payroll the employee has already: a late schedule and a late overtime of one day would
// otherwise both pay it.
void RefuseOwnRowsAgain(Engine& db, const finalisation::SpecialPayrollRow& row, const paidonce::Window& paid)
{
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT TimeIn, TimeOut, TardyMin, UndertimeMin, Kind, WorkMin FROM tbtDataMonth_LatePayroll "
        "WHERE Empnum = ?1 AND PayrollDate = ?2 AND WorkMin > 0 AND TimeIn IS NOT NULL AND TimeOut IS NOT NULL "
        "AND TimeIn < ?4 AND TimeOut > ?3 ORDER BY TimeIn"),
        {row.empnum, row.payrollDate, paid.from, paid.to});
    for (const QVariantList& r : rs.rows) {
        const auto own = paidonce::PaidWindow(r[0], r[1], r[2].toLongLong(), r[3].toLongLong());
        if (!own || !(own->from < paid.to && paid.from < own->to)) continue;
        const paidonce::ReceivedRow mine{row.payrollDate, QStringLiteral("S"), own->from, own->to, r[4].toString(),
                                         r[5].toLongLong()};
        throw ServerError(QStringLiteral("The special payroll of %1 pays %2 minutes of %3 of employee %4 from %5 to %6 "
                                         "already, which its row from %7 to %8 would pay again.\r\nNothing was saved.")
                              .arg(Shown(row.payrollDate, "MM/dd/yyyy"), QString::number(mine.work),
                                   mine.kind.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 ? QStringLiteral("overtime")
                                                                                                  : QStringLiteral("work"),
                                   row.empnum, Shown(own->from, "MM/dd/yyyy HH:mm"), Shown(own->to, "MM/dd/yyyy HH:mm"),
                                   Shown(paid.from, "MM/dd/yyyy HH:mm"), Shown(paid.to, "MM/dd/yyyy HH:mm")));
    }
}

// One processed row of a special payroll: employee, date, time in, time out, scheduled, tardy,
// undertime, worked, type, shift code, night premium, kind, holiday minutes, payroll date, and,
// as the regular rows carry them, special-holiday, legal-holiday night and special-holiday night
// minutes (0 when not sent).
Result SaveDataMonthLatePayroll(Server& s, const ProcArgs& a)
{
    const QString kind = a.code(11).toUpper();
    if (kind != QLatin1String("W") && kind != QLatin1String("O"))
        throw ServerError(QStringLiteral("The kind of a processed row must be 'W' or 'O'."));
    if (a.code(0).isEmpty()) throw ServerError(QStringLiteral("The employee number is required."));
    // stored as the regular processing's rows are finalised
    finalisation::SpecialPayrollRow row;
    row.empnum = a.code(0);
    row.transDate = DateArg(a, 1).toString();
    row.timeIn = DateArg(a, 2).toString();
    row.timeOut = DateArg(a, 3).toString();
    row.sched = Minutes(a, 4);
    row.tardy = Minutes(a, 5);
    row.undertime = Minutes(a, 6);
    row.work = Minutes(a, 7);
    row.shiftCode = a.isNull(9) ? QString() : a.code(9);
    row.type = a.code(8);
    row.kind = kind;
    row.holiday = Minutes(a, 12);
    row.holiday2 = Minutes(a, 14);
    row.np2 = Minutes(a, 15);
    row.np3 = Minutes(a, 16);
    row.payrollDate = RequiredDate(a, 13, "payroll date").toString();
    finalisation::FinaliseSpecialPayrollRow(s, row);
    // the special payroll pays only minutes payroll has not received (its own earlier upload
    // aside), and none of them twice itself: the minutes compared are those the row pays
    paidonce::RowSpans spans(s.engine());
    for (const paidonce::Window& paid : spans.Of(row.empnum, row.timeIn, row.timeOut, row.tardy, row.undertime, row.work, row.kind)) {
        if (const auto received = paidonce::ReceivedOverlap(s.engine(), row.empnum, paid.from, paid.to,
                                                            {row.payrollDate, QStringLiteral("S")}))
            throw ServerError(paidonce::ReceivedText(row.empnum, QStringLiteral("the special payroll's row"), paid.from,
                                                     paid.to, *received, QStringLiteral("Nothing was saved.")));
        RefuseOwnRowsAgain(s.engine(), row, paid);
    }
    s.engine().execute(QStringLiteral(
        "INSERT INTO tbtDataMonth_LatePayroll (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, "
        "WorkMin, Type, ShiftCode, NPMin, Kind, HolidayMin, PayrollDate, Holiday2Min, NP2Min, NP3Min) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {a.code(0), DateArg(a, 1), DateArg(a, 2), DateArg(a, 3), row.sched, row.tardy, row.undertime, row.work,
         row.type, row.shiftCode.isNull() ? a.code(9) : row.shiftCode, Minutes(a, 10), kind, row.holiday, row.payrollDate,
         row.holiday2, row.np2, row.np3});
    return std::nullopt;
}

struct Period {
    QString payrollDate, start, endExclusive;
};

Period CurrentPeriod(Engine& db)
{
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT PayrollDate, PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' "
        "ORDER BY PayrollDate DESC LIMIT 1"));
    if (rs.rows.empty()) throw ServerError(QStringLiteral("There is no current payroll period to upload."));
    const QDate end = QDate::fromString(StoredDateTime(rs.rows[0][2]).toString().left(10), Qt::ISODate);
    return {StoredDateTime(rs.rows[0][0]).toString(), StoredDateTime(rs.rows[0][1]).toString(), StoredText(end.addDays(1))};
}

// Moves one employee's processed rows of the current period into payroll, replacing the rows of
// that employee an earlier upload of the payroll date left there. Answers one row: Moved, the rows
// moved; an employee without processed rows in the period keeps what payroll holds of him.
Result UploadToPayrollIndividual(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString empnum = a.code(0);
    if (empnum.isEmpty()) throw ServerError(QStringLiteral("The employee number is required."));
    const Period p = CurrentPeriod(db);
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Moved")};
    out.dateColumns.assign(1, false);
    const int processed = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = ?1 AND TransDate >= ?2 "
                                                   "AND TransDate < ?3"),
                                    {empnum, p.start, p.endExclusive}).toInt();
    if (processed == 0) {
        out.rows.push_back({0});
        return out;
    }
    paidonce::RefuseReceivedAgain(db, QStringLiteral("tbtDataMonth"),
                                  QStringLiteral("src.Empnum = ?2 AND src.TransDate >= ?3 AND src.TransDate < ?4"),
                                  {p.payrollDate, empnum, p.start, p.endExclusive}, 1, QStringLiteral("R"),
                                  QStringLiteral("the processed row"), QStringLiteral("Nothing was uploaded."));
    db.execute(QStringLiteral("DELETE FROM tbpPayrollDTR WHERE PayrollDate = ?1 AND PayrollType = 'R' AND Empnum = ?2"),
               {p.payrollDate, empnum});
    const int moved = db.execute(QStringLiteral(
        "INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, "
        "UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind, HolidayMin, Holiday2Min, NP2Min, NP3Min, UploadedDate) "
        "SELECT ?1, 'R', Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, ShiftCode, "
        "NPMin, Kind, HolidayMin, Holiday2Min, NP2Min, NP3Min, ?5 FROM tbtDataMonth "
        "WHERE Empnum = ?2 AND TransDate >= ?3 AND TransDate < ?4"),
        {p.payrollDate, empnum, p.start, p.endExclusive, StoredNow()});
    paidonce::StoreReceivedSpans(db, p.payrollDate, QStringLiteral("R"), empnum);
    out.rows.push_back({moved});
    return out;
}

// The absences of the payroll date's period that are up for checking: per processed employee
// with at least one scheduled working day (a shift that is no rest day) on which no work row
// shows worked minutes, the scheduled days, the absent days, and the scheduled time of the
// absent days in hours and minutes.
Result GetAbsentForCheck(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QVariant payrollDate = DateArg(a, 0);
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Empnum"), QStringLiteral("Employee Name"), QStringLiteral("Sched Days"),
                              QStringLiteral("Daily Absent"), QStringLiteral("Hrs Absent"), QStringLiteral("Min absent"),
                              QStringLiteral("Payroll Date")};
    out.dateColumns.assign(size_t(out.columns.size()), false);
    if (payrollDate.isNull()) return out;
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE PayrollDate = ?1 LIMIT 1"), {payrollDate});
    if (period.rows.empty()) return out;
    const QString start = StoredDateTime(period.rows[0][0]).toString();
    const QDate end = QDate::fromString(StoredDateTime(period.rows[0][1]).toString().left(10), Qt::ISODate);
    // (a row without a code is its first half's shift: a split day counts both halves)
    const ResultSet rows = db.query(QStringLiteral(
        "WITH days AS (SELECT ms.Empnum, date(ms.sDate) AS Day, "
        "  SUM((julianday(ms.TimeOut) - julianday(ms.TimeIn)) * 1440) AS SchedMin "
        "  FROM tbtMultiSched ms JOIN tbcShifts sh ON sh.Code = %2 "
        "  WHERE sh.RestDay = 0 AND ms.TimeIn IS NOT NULL AND ms.TimeOut IS NOT NULL "
        "  AND ms.sDate >= ?1 AND ms.sDate < ?2 "
        "  AND ms.Empnum IN (SELECT Empnum FROM tbtDataMonth WHERE TransDate >= ?1 AND TransDate < ?2) "
        "  GROUP BY ms.Empnum, date(ms.sDate)), "
        "absent AS (SELECT d.*, CASE WHEN EXISTS (SELECT 1 FROM tbtDataMonth dm WHERE dm.Empnum = d.Empnum AND dm.Kind = 'W' "
        "  AND date(dm.TransDate) = d.Day AND dm.WorkMin > 0) THEN 0 ELSE 1 END AS IsAbsent FROM days d) "
        "SELECT a.Empnum, %1, COUNT(*), SUM(a.IsAbsent), CAST(round(SUM(a.IsAbsent * a.SchedMin)) AS INTEGER) "
        "FROM absent a JOIN tbcMaster m ON m.Empnum = a.Empnum GROUP BY a.Empnum, m.Empnum HAVING SUM(a.IsAbsent) > 0 "
        "ORDER BY m.Lastname, m.Firstname, a.Empnum").arg(QLatin1String(kEmployeeName),
                                                          ShiftOfScheduleRow(QStringLiteral("tbtMultiSched"), QStringLiteral("ms"))),
        {start, StoredText(end.addDays(1))});
    const QString shown = NaiveDateTime(StoredDateTime(payrollDate).toString()).toString(QStringLiteral("MM/dd/yyyy"));
    for (const QVariantList& r : rows.rows) {
        const qint64 minutes = r[4].toLongLong();
        out.rows.push_back(QVariantList{r[0], r[1], r[2], r[3], minutes / 60, minutes % 60, shown});
    }
    return out;
}

} // namespace

void RegisterSpecialPayrollProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_Processed_LatePayroll"), LoadProcessedLatePayroll);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_Schedule_LatePayroll"), LoadScheduleLatePayroll);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_OvertimeLateFile"), LoadOvertimeLateFile);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_LoadLogs_LateFiled"), LoadLogsLateFiled);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_DataMonth_LatePayroll"), SaveDataMonthLatePayroll);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_Individual"), UploadToPayrollIndividual);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Delete_LatePayroll_WithoutFilings"),
                             DeleteLatePayrollRowsWithoutFilings);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_AbsentForCheck"), GetAbsentForCheck);
}

} // namespace tallora::server
