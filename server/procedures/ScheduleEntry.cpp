// The per-employee dated schedule: one employee's schedule rows and overtime filings in the
// columns of the entry grids, the save of one schedule row, and the user's department look-up
// and cut-off.
#include "server/Server.h"
#include "server/procedures/DatedSchedule.h"
#include "server/procedures/PaidOnce.h"

#include <QDate>
#include <QDateTime>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The first day the user may still change: the start of the current payroll period; none when no
// period is current. Rows before it belong to closed periods.
QVariant CutOff(Engine& db)
{
    const ResultSet r = db.query(QStringLiteral(
        "SELECT PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    return r.rows.empty() ? QVariant() : r.rows.front().front();
}

QString DateText(const QVariant& stored)
{
    const QDateTime t = NaiveDateTime(stored.toString());
    return t.isValid() ? t.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}
QString DateTimeText(const QVariant& stored)
{
    const QDateTime t = NaiveDateTime(stored.toString());
    return t.isValid() ? t.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : QString();
}
QString DayText(const QVariant& stored)
{
    const QDateTime t = NaiveDateTime(stored.toString());
    return t.isValid() ? QString::fromLatin1(kDays[t.date().dayOfWeek() - 1]) : QString();
}

// Rows of an entry grid from a query whose first four columns are the stored date, code, start
// and end, and whose further columns are texts: DATE, DAY, CODE, TIME IN, TIME OUT, then the others.
ResultSet GridRows(Engine& db, const QString& sql, const QVariantList& params, const QStringList& columns)
{
    const ResultSet src = db.query(sql, params);
    ResultSet out;
    out.columns = columns;
    out.dateColumns.assign(size_t(columns.size()), false);
    for (const QVariantList& r : src.rows) {
        QVariantList row{DateText(r[0]), DayText(r[0]), r[1].toString(), DateTimeText(r[2]), DateTimeText(r[3])};
        for (int c = 4; c < r.size(); ++c) row << r[c].toString();
        out.rows.push_back(row);
    }
    return out;
}

// The employee's schedule rows from the cut-off on, in the schedule grid's columns: DATE, DAY,
// CODE, TIME IN, TIME OUT, TYPE, type code, DEPT. CODE, DEPARTMENT NAME, REMARKS, the day's
// posting mark ("1" posted, "0" not) and the row's identity (ID), by which a save replaces or
// deletes that row alone.
Result GetMultipleScheduleEntry(Server& s, const ProcArgs& a)
{
    return GridRows(s.engine(), QStringLiteral(
        "SELECT ms.sDate, ifnull(ms.Code, ''), ms.TimeIn, ms.TimeOut, ifnull(t.Description, ''), ifnull(ms.Type, ''), "
        "ifnull(ms.DepartmentCode, ''), ifnull(d.Description, ''), ifnull(ms.Remarks, ''), ifnull(ms.Posted, '0'), ms.SchedId "
        "FROM tbtMultiSched ms LEFT JOIN tbcSchedType t ON t.Code = ms.Type "
        "LEFT JOIN tbcDepartment d ON d.Code = ms.DepartmentCode "
        "WHERE ms.Empnum = ?1 AND (?2 IS NULL OR ms.sDate >= ?2) ORDER BY ms.sDate, ms.TimeIn, ms.SchedId"),
        {a.code(0), CutOff(s.engine())}, {"DATE", "DAY", "CODE", "TIME IN", "TIME OUT", "TYPE", "TYPECODE", "DEPT. CODE", "DEPARTMENT NAME", "REMARKS", "POSTED", "ID"});
}

// The employee's overtime filings from the day before the cut-off on (a filing of that night may
// run into the first day), in the overtime grid's columns: DATE, DAY, CODE, TIME IN, TIME OUT,
// TYPE, type code, REMARKS, UPLOADED ("1" for a filing dated in a closed period already uploaded
// to payroll, which the grid shows but does not change) and the filing's identity (ID). With a
// first and a last date after the employee and the mode: the filings of those dates instead,
// which the overtime grid's checks compare with a row dated before the rows it shows.
Result GetOvertimeEntry(Server& s, const ProcArgs& a)
{
    const QVariant first = DateArg(a, 2), last = DateArg(a, 3);
    const bool range = !first.isNull() && !last.isNull();
    return GridRows(s.engine(), QStringLiteral(
        "SELECT ot.OTDate, ifnull(ot.Code, ''), ot.TimeFrom, ot.TimeTo, ifnull(t.Description, ''), ifnull(ot.Type, ''), "
        "ifnull(ot.Remarks, ''), CASE WHEN EXISTS (SELECT 1 FROM tbcPayrollPeriod p WHERE p.IsUploaded = 'Y' "
        "AND ifnull(p.IsCurrent, '0') <> '1' AND ot.OTDate >= p.PeriodStart AND ot.OTDate <= p.PeriodEnd) THEN '1' ELSE '0' END, "
        "ot.OvertimeId FROM tbtOvertime ot LEFT JOIN tbcSchedType t ON t.Code = ot.Type "
        "WHERE ot.Empnum = ?1 AND ot.OTDate IS NOT NULL AND (?3 = 1 OR ?2 IS NULL OR ot.OTDate >= date(?2, '-1 day')) "
        "AND (?3 = 0 OR (ot.OTDate >= ?4 AND ot.OTDate <= ?5)) "
        "ORDER BY ot.OTDate, ot.TimeFrom, ot.OvertimeId"),
        {a.code(0), range ? QVariant() : CutOff(s.engine()), range ? 1 : 0, first, last}, {"DATE", "DAY", "CODE", "TIME IN", "TIME OUT", "TYPE", "TYPECODE", "REMARKS", "UPLOADED", "ID"});
}

// One schedule row, in this order: employee, date, code, time in, time out, type code, remarks,
// then one of two tails:
//   user                        (8 values: no department, stored NULL)
//   department, user            (9 values; a NULL department is stored NULL)
// The row is stored as not posted; the screen's save marks its posted days again in the same
// transaction. The dates must be dates; the row is refused otherwise. A rest day is stored without times (InsertDatedRow), whatever
// times the screen filled in for it.
Result SaveMultipleSchedEntry(Server& s, const ProcArgs& a)
{
    const bool withDepartment = a.count() >= 9;
    DatedRow row;
    row.empnum = a.code(0);
    row.date = DateArg(a, 1);
    if (row.empnum.isEmpty() || row.date.isNull())
        throw ServerError(QStringLiteral("A schedule row needs an employee and a date."));
    row.code = a.code(2);
    row.timeIn = DateArg(a, 3);
    row.timeOut = DateArg(a, 4);
    row.type = a.code(5);
    row.remarks = TextOfAtMost(a, 6, 255, "remark");
    row.department = withDepartment && !a.isNull(7) ? QVariant(a.code(7)) : QVariant();
    row.encodedBy = a.code(withDepartment ? 8 : 7);
    row.encodedDate = StoredNow();
    InsertDatedRow(s.engine(), row);
    return std::nullopt;
}

// The employee's late-payroll schedule rows of one payroll date, in the late-payroll grid's
// columns: DATE, DAY, CODE, TIME IN, TIME OUT, TYPE, type code, REMARKS, PAYROLLDATE and the row's
// identity (ID).
Result GetMultipleScheduleEntryLatePayroll(Server& s, const ProcArgs& a)
{
    return GridRows(s.engine(), QStringLiteral(
        "SELECT ms.sDate, ifnull(ms.Code, ''), ms.TimeIn, ms.TimeOut, ifnull(t.Description, ''), ifnull(ms.Type, ''), "
        "ifnull(ms.Remarks, ''), strftime('%m/%d/%Y', ms.PayrollDate), ms.rowid FROM tbtMultiSched_LatePayroll ms "
        "LEFT JOIN tbcSchedType t ON t.Code = ms.Type WHERE ms.Empnum = ?1 AND ms.PayrollDate = ?2 "
        "ORDER BY ms.sDate, ifnull(ms.TimeIn, ms.sDate), ms.rowid"),
        {a.code(0), DateArg(a, 1)}, {"DATE", "DAY", "CODE", "TIME IN", "TIME OUT", "TYPE", "TYPECODE", "REMARKS", "PAYROLLDATE", "ID"});
}

// One late-payroll schedule row: employee, date, code, time in, time out, type code, remarks,
// payroll date and optionally the user who saves it (stored as its encoder, with the time). The
// rows have the shape the special payroll's processing reads; a rest day is stored without
// times, as in the dated schedules. A row the special payroll would refuse is refused
// (paidonce::LateFilingRefusal).
Result SaveMultipleSchedEntryLatePayroll(Server& s, const ProcArgs& a)
{
    const QString empnum = a.code(0);
    const QVariant date = DateArg(a, 1);
    const QVariant payrollDate = DateArg(a, 7);
    if (empnum.isEmpty() || date.isNull() || payrollDate.isNull())
        throw ServerError(QStringLiteral("A late-payroll schedule row needs an employee, a date and a payroll date."));
    const QVariant code = a.code(2);
    const bool rest = IsRestDayCode(code);
    // a late-payroll schedule pays only minutes payroll has not paid, and none a late overtime of
    // the same special payroll pays
    if (!rest && !DateArg(a, 3).isNull() && !DateArg(a, 4).isNull()) {
        const QString refusal = paidonce::LateFilingRefusal(s.engine(), empnum, DateArg(a, 3), DateArg(a, 4), payrollDate,
                                                            paidonce::LateKind::Schedule);
        if (!refusal.isEmpty()) throw ServerError(refusal);
    }
    s.engine().execute(QStringLiteral(
        "INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type, Remarks, EncodedBy, "
        "EncodedDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
        {empnum, date, payrollDate, code, rest ? QVariant() : DateArg(a, 3), rest ? QVariant() : DateArg(a, 4), a.code(5),
         TextOfAtMost(a, 6, 255, "remark"), a.count() > 8 ? QVariant(a.code(8)) : QVariant(), StoredNow()});
    return std::nullopt;
}

// Mode '1': the department of a code (Description, Code). Modes '4' and '5': the user's cut-off
// (PeriodEnd: the last closed day's successor, the current period's start); no row when no
// period is current.
Result GetUserDepartment(Server& s, const ProcArgs& a)
{
    const QString mode = a.code(2);
    if (mode == QLatin1String("1"))
        return s.engine().query(
            QStringLiteral("SELECT ifnull(Description, '') AS Description, Code FROM tbcDepartment WHERE Code = ?"),
            {a.code(0)});
    ResultSet out;
    out.columns = QStringList{QStringLiteral("PeriodEnd")};
    out.dateColumns = {true};
    const QVariant cut = CutOff(s.engine());
    if (!cut.isNull()) out.rows.push_back({NaiveDateTime(cut.toString())});
    return out;
}

} // namespace

void RegisterScheduleEntryProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("sp_GetMultipleScheduleEntry"), GetMultipleScheduleEntry);
    server.registerProcedure(QStringLiteral("sp_GetOvertimeEntry"), GetOvertimeEntry);
    server.registerProcedure(QStringLiteral("sp_SaveMultipleSchedEntry"), SaveMultipleSchedEntry);
    server.registerProcedure(QStringLiteral("sp_GetUserDepartment"), GetUserDepartment);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_MultipleScheduleEntry_LatePayroll"),
                             GetMultipleScheduleEntryLatePayroll);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_MultipleSchedEntry_LatePayroll"),
                             SaveMultipleSchedEntryLatePayroll, Server::Writes::AtMostOneStatement);
}

} // namespace tallora::server
