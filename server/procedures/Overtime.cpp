// Overtime filing: the save of one filing of the overtime grid into tbtOvertime (which Process
// DTR reads by employee and date), and the late filings of tbtOvertime_LateFiled (which the
// special payroll reads by employee and payroll date): their list, overlap search, save, update
// and delete. The overtime grid's load is sp_GetOvertimeEntry (ScheduleEntry.cpp).
#include "server/Server.h"
#include "server/procedures/DatedSchedule.h"
#include "server/procedures/PaidOnce.h"

#include <QDateTime>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

QString Shown(const QVariant& stored, const char* format)
{
    const QDateTime t = NaiveDateTime(stored.toString());
    return t.isValid() ? t.toString(QLatin1String(format)) : QString();
}

// The user a call names at position i, when it has that many values (NULL otherwise).
QVariant OptionalUser(const ProcArgs& a, int i) { return a.count() > i ? QVariant(a.code(i)) : QVariant(); }

// One overtime filing, in this order: employee, date, shift code, time in, time out, type code,
// remarks, and optionally the user who files it (stored as its encoder, with the time). A row
// without a date (the grid's emptied only row) is no filing and stores nothing;
// a dated row needs both times, the end after the start, and shares no minute with a dated shift
// of the employee on any day (RefuseOvertimeOverShift).
Result SaveOvertimeEntry(Server& s, const ProcArgs& a)
{
    const QString empnum = a.code(0);
    if (empnum.isEmpty()) throw ServerError(QStringLiteral("An overtime filing needs an employee."));
    const QVariant date = DateArg(a, 1);
    if (date.isNull()) return std::nullopt;
    const QVariant from = DateArg(a, 3);
    const QVariant to = DateArg(a, 4);
    if (from.isNull() || to.isNull() || to.toString() <= from.toString())
        throw ServerError(QStringLiteral("An overtime filing needs a time in before its time out."));
    RefuseOvertimeOverShift(s.engine(), empnum, from, to, false);
    s.engine().execute(QStringLiteral(
        "INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks, EncodedBy, EncodedDate) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
        {empnum, date, a.code(2), from, to, a.code(5), TextOfAtMost(a, 6, 255, "remark"), OptionalUser(a, 7), StoredNow()});
    return std::nullopt;
}

struct LateFiling {
    QString empnum;
    QVariant date, timeIn, timeOut, payrollDate;
};

LateFiling ReadLate(const ProcArgs& a, int date, int in, int out, int payroll)
{
    LateFiling f{a.code(0), DateArg(a, date), DateArg(a, in), DateArg(a, out), payroll < 0 ? QVariant() : DateArg(a, payroll)};
    if (f.empnum.isEmpty() || f.date.isNull() || f.timeIn.isNull() || f.timeOut.isNull())
        throw ServerError(QStringLiteral("A late overtime filing needs an employee, a date, a time in and a time out."));
    if (payroll >= 0 && f.payrollDate.isNull()) throw ServerError(QStringLiteral("The payroll date is required."));
    return f;
}

// A late filing's times belong to its date: its time in lies on it, or on the next day (the
// overtime of a night shift). A filing dated on a day payroll received with times of another day
// would be judged by a day that is not its own.
void RefuseTimesOfAnotherDay(const LateFiling& f)
{
    const QDate day = NaiveDateTime(f.date.toString()).date();
    const QDate in = NaiveDateTime(f.timeIn.toString()).date();
    if (in != day && in != day.addDays(1))
        throw ServerError(QStringLiteral("Overtime date and time in date do not match.\r\nData has NOT been saved."));
}

// A late filing pays only minutes payroll has not received, none a dated shift of a day not yet
// uploaded pays, none a late-payroll schedule of its own special payroll pays, and none a late
// filing of another special payroll not received yet pays: one that shares such a minute is
// refused, naming it (paidonce::LateFilingRefusal). An edit leaves the filing it replaces out.
void RefusePaidAgain(Engine& db, const LateFiling& f, const paidonce::EditedFiling& editing = {})
{
    const QString refusal = paidonce::LateFilingRefusal(db, f.empnum, f.timeIn, f.timeOut, f.payrollDate,
                                                        paidonce::LateKind::Overtime, editing);
    if (!refusal.isEmpty()) throw ServerError(refusal);
}

// A late filing, in this order: employee, date, shift code, time in, time out, type code,
// remarks, payroll date and optionally the user who files it (stored as its encoder, with the
// time). The same filing (employee, date, times, payroll date) sent again replaces the one
// stored, so a grid saved twice files it once.
Result SaveOvertimeLateFiled(Server& s, const ProcArgs& a)
{
    const LateFiling f = ReadLate(a, 1, 3, 4, 7);
    if (f.timeOut.toString() <= f.timeIn.toString())
        throw ServerError(QStringLiteral("Time in must be lesser than the time out."));
    RefuseTimesOfAnotherDay(f);
    Engine& db = s.engine();
    RefusePaidAgain(db, f);
    db.execute(QStringLiteral("DELETE FROM tbtOvertime_LateFiled WHERE Empnum = ?1 AND OTDate = ?2 AND TimeIn = ?3 "
                              "AND TimeOut = ?4 AND PayrollDate = ?5"),
               {f.empnum, f.date, f.timeIn, f.timeOut, f.payrollDate});
    db.execute(QStringLiteral(
        "INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type, Remarks, EncodedBy, "
        "EncodedDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
        {f.empnum, f.payrollDate, f.date, a.code(2), f.timeIn, f.timeOut, a.code(5), TextOfAtMost(a, 6, 255, "remark"), OptionalUser(a, 8),
         StoredNow()});
    return std::nullopt;
}

// The edit of one late filing: the eight values of the save, then the date, time in and time out
// the filing had (it is found by them and the employee), and optionally the user who edits it
// (its encoder from then on; the encoder stays as it was when none is given).
Result UpdateOvertimeLateFiled(Server& s, const ProcArgs& a)
{
    const LateFiling f = ReadLate(a, 1, 3, 4, 7);
    if (f.timeOut.toString() <= f.timeIn.toString())
        throw ServerError(QStringLiteral("Time in must be lesser than the time out."));
    RefuseTimesOfAnotherDay(f);
    RefusePaidAgain(s.engine(), f, {DateArg(a, 8), DateArg(a, 9), DateArg(a, 10)});
    s.engine().execute(QStringLiteral(
        "UPDATE tbtOvertime_LateFiled SET PayrollDate = ?2, OTDate = ?3, Code = ?4, TimeIn = ?5, TimeOut = ?6, Type = ?7, "
        "Remarks = ?8, EncodedDate = ?9, EncodedBy = coalesce(?13, EncodedBy) "
        "WHERE Empnum = ?1 AND OTDate = ?10 AND TimeIn = ?11 AND TimeOut = ?12"),
        {f.empnum, f.payrollDate, f.date, a.code(2), f.timeIn, f.timeOut, a.code(5), TextOfAtMost(a, 6, 255, "remark"), StoredNow(),
         DateArg(a, 8), DateArg(a, 9), DateArg(a, 10), OptionalUser(a, 11)});
    return std::nullopt;
}

// The delete of one late filing: employee, date, time in, time out.
Result DeleteOvertimeLateFiled(Server& s, const ProcArgs& a)
{
    const LateFiling f = ReadLate(a, 1, 2, 3, -1);
    s.engine().execute(QStringLiteral("DELETE FROM tbtOvertime_LateFiled WHERE Empnum = ?1 AND OTDate = ?2 AND TimeIn = ?3 "
                                      "AND TimeOut = ?4"),
                       {f.empnum, f.date, f.timeIn, f.timeOut});
    return std::nullopt;
}

// The employee's late filings whose times overlap the given ones (employee, date, time in, time
// out; a filing that ends when the other starts does not overlap). Optionally the date, time in
// and time out of a filing being edited, which is left out. One row per overlapping filing.
Result SearchOvertimeLateFiled(Server& s, const ProcArgs& a)
{
    const LateFiling f = ReadLate(a, 1, 2, 3, -1);
    const bool editing = !DateArg(a, 4).isNull();
    return s.engine().query(QStringLiteral(
        "SELECT Empnum, OTDate, TimeIn, TimeOut FROM tbtOvertime_LateFiled "
        "WHERE Empnum = ?1 AND TimeIn < ?3 AND TimeOut > ?2 "
        "AND NOT (?4 AND OTDate = ?5 AND TimeIn = ?6 AND TimeOut = ?7)"),
        {f.empnum, f.timeIn, f.timeOut, editing ? 1 : 0, DateArg(a, 4), DateArg(a, 5), DateArg(a, 6)});
}

// The late filings of a payroll date (of one report group when a second value is given), by
// employee name and date, in the list's twelve columns: Employee Name, Empnum, PayrollDate,
// OT Date, Code, TimeIn, TimeOut (date-times to read back), Time In, Time Out (as shown),
// TypeCode, Type, Remarks.
Result GetOvertimeLateFiled(Server& s, const ProcArgs& a)
{
    const QVariant payroll = DateArg(a, 0);
    if (payroll.isNull()) throw ServerError(QStringLiteral("The payroll date is required."));
    const ResultSet src = s.engine().query(QStringLiteral(
        "SELECT ifnull(m.Lastname, '') || ', ' || ifnull(m.Firstname, '') || ' ' || ifnull(m.Middlename, ''), ot.Empnum, "
        "ot.PayrollDate, ot.OTDate, ifnull(ot.Code, ''), ot.TimeIn, ot.TimeOut, ifnull(ot.Type, ''), "
        "ifnull(t.Description, ''), ifnull(ot.Remarks, '') "
        "FROM tbtOvertime_LateFiled ot LEFT JOIN tbcMaster m ON m.Empnum = ot.Empnum "
        "LEFT JOIN tbcSchedType t ON t.Code = ot.Type "
        "WHERE ot.PayrollDate = ?1 AND (?2 = '' OR m.ReportGroupCode = ?2) "
        "ORDER BY m.Lastname, m.Firstname, ot.Empnum, ot.OTDate, ot.TimeIn"),
        {payroll, a.code(1)});
    ResultSet out;
    out.columns = QStringList{"Employee Name", "Empnum", "PayrollDate", "OT Date", "Code", "TimeIn", "TimeOut",
                              "Time In", "Time Out", "TypeCode", "Type", "Remarks"};
    out.dateColumns.assign(size_t(out.columns.size()), false);
    for (const QVariantList& r : src.rows)
        out.rows.push_back({r[0].toString(), r[1].toString(), Shown(r[2], "MM/dd/yyyy"), Shown(r[3], "MM/dd/yyyy"),
                            r[4].toString(), Shown(r[5], "MM/dd/yyyy HH:mm"), Shown(r[6], "MM/dd/yyyy HH:mm"),
                            Shown(r[5], "hh:mm AP"), Shown(r[6], "hh:mm AP"), r[7].toString(), r[8].toString(),
                            r[9].toString()});
    return out;
}

} // namespace

void RegisterOvertimeProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("sp_SaveOvertimeEntry"), SaveOvertimeEntry, Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_OvertimeLateFiled"), SaveOvertimeLateFiled);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Update_OvertimeLateFiled"), UpdateOvertimeLateFiled,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Delete_OvertimeLateFiled"), DeleteOvertimeLateFiled,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Search_OvertimeLateFiled"), SearchOvertimeLateFiled,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_OvertimeLateFiled"), GetOvertimeLateFiled,
                             Server::Writes::AtMostOneStatement);
}

} // namespace tallora::server
