// Schedule change requests: the request of an employee's date with its requested rows, the save
// of a header (a new request is numbered here, inside the caller's transaction) and of one
// requested row, and the list of pending requests beside the schedules they replace.
#include "server/Server.h"

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

// "MM/dd HH:mm" of a stored date-time, in SQL (the list shows the year in its date column).
QString Shown(const char* column)
{
    return QStringLiteral("ifnull(strftime('%m/%d %H:%M', %1), '')").arg(QLatin1String(column));
}

// "MM/dd/yyyy HH:mm" of a stored date-time, in SQL.
QString ShownWithYear(const char* column)
{
    return QStringLiteral("ifnull(strftime('%m/%d/%Y %H:%M', %1), '')").arg(QLatin1String(column));
}

// The requested rows of the employee's date (date, employee): code, time in, time out, type
// description, type code, then the request's Refnum, DateFiled, Empnum, Reason, RequestedBy and
// sDate, and the row's own number NewScheduleId. By request, then by time. No row when the date
// has no request.
Result GetChangeShiftSchedule(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "SELECT ifnull(n.Code, '') AS Code, %1 AS TimeIn, %2 AS TimeOut, ifnull(t.Description, '') AS Type, "
        "ifnull(n.SchedType, '') AS TypeCode, h.Refnum AS Refnum, "
        "ifnull(strftime('%m/%d/%Y %H:%M:%S', h.DateFiled), '') AS DateFiled, n.Empnum AS Empnum, "
        "ifnull(h.Reason, '') AS Reason, ifnull(h.RequestedBy, '') AS RequestedBy, "
        "strftime('%m/%d/%Y', n.TransDate) AS sDate, n.NewScheduleId AS NewScheduleId "
        "FROM tbtNewSchedule n JOIN tbtChangeScheduleRequest h ON h.Refnum = n.Refnum "
        "LEFT JOIN tbcSchedType t ON t.Code = n.SchedType "
        "WHERE n.TransDate = ?1 AND n.Empnum = ?2 ORDER BY CAST(h.Refnum AS INTEGER), n.TimeIn, n.NewScheduleId")
                                .arg(ShownWithYear("n.TimeIn"), ShownWithYear("n.TimeOut")),
                            {DateArg(a, 0), a.code(1)});
}

// A request's header: number, date filed (now when none is sent), requester, reason, status. An
// empty number (or 0) files a new request under the largest stored number plus one; read and written in one call,
// under the write lock of the caller's transaction, so two clients never take the same number.
// Returns the number (Refnum).
Result SaveChangeShiftSchedule(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    QString refnum = a.code(0);
    QVariant filed = DateArg(a, 1);
    if (filed.isNull()) filed = StoredNow();
    if (refnum.isEmpty() || refnum == QLatin1String("0"))
        refnum = QString::number(
            db.scalar(QStringLiteral("SELECT ifnull(max(CAST(Refnum AS INTEGER)), 0) + 1 FROM tbtChangeScheduleRequest"))
                .toLongLong());
    const QString status = a.code(4).isEmpty() ? QStringLiteral("P") : a.code(4).toUpper();
    db.execute(QStringLiteral(
        "INSERT INTO tbtChangeScheduleRequest (Refnum, DateFiled, RequestedBy, Reason, Status) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (Refnum) DO UPDATE SET DateFiled = ?2, RequestedBy = ?3, Reason = ?4, Status = ?5"),
        {refnum, filed, a.code(2), a.text(3), status});
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Refnum")};
    out.dateColumns = {false};
    out.rows.push_back({refnum});
    return out;
}

// One requested row: number, employee, date, code, time in, time out, type code, remarks, posted.
Result SaveNewSchedule(Server& s, const ProcArgs& a)
{
    const QVariant date = DateArg(a, 2);
    if (a.code(0).isEmpty() || a.code(1).isEmpty() || date.isNull())
        throw ServerError(QStringLiteral("A requested row needs a request number, an employee and a date."));
    s.engine().execute(QStringLiteral(
        "INSERT INTO tbtNewSchedule (Refnum, Empnum, TransDate, Code, TimeIn, TimeOut, SchedType, Remarks, IsPosted) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
        {a.code(0), a.code(1), date, a.code(3), DateArg(a, 4), DateArg(a, 5), a.code(6), TextOfAtMost(a, 7, 255, "remark"), a.code(8)});
    return std::nullopt;
}

// The requests of a status ('P': pending), each requested row beside the schedule row on file
// it replaces (the first requested row of a date beside the first row on file, and so on; a date
// with more rows on one side shows them beside empty cells): marker, employee name, date, old
// code, old time in (shown, stored), old time out (shown, stored), old type, new code, new time in
// (shown, stored), new time out (shown, stored), new type, reason. By employee, date and row, so
// a group's rows follow one another.
Result LoadChangeSchedule(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "WITH n AS (SELECT x.*, ROW_NUMBER() OVER (PARTITION BY x.Refnum, x.Empnum, date(x.TransDate) "
        "ORDER BY x.TimeIn, x.NewScheduleId) AS k FROM tbtNewSchedule x JOIN tbtChangeScheduleRequest h "
        "ON h.Refnum = x.Refnum WHERE h.Status = ?1), "
        "d AS (SELECT DISTINCT Refnum, Empnum, date(TransDate) AS Day FROM n), "
        "o AS (SELECT d.Refnum, y.*, ROW_NUMBER() OVER (PARTITION BY d.Refnum, y.Empnum, date(y.sDate) "
        "ORDER BY y.TimeIn, y.SchedId) AS k FROM d JOIN tbtMultiSched y ON y.Empnum = d.Empnum AND date(y.sDate) = d.Day), "
        "keys AS (SELECT Refnum, Empnum, date(TransDate) AS Day, k FROM n UNION SELECT Refnum, Empnum, date(sDate), k FROM o) "
        "SELECT '' AS Mark, ifnull(m.Lastname || ', ' || m.Firstname, keys.Empnum) AS EmployeeName, "
        "strftime('%m/%d/%Y', keys.Day) AS Date, ifnull(o.Code, '') AS OldCode, %1 AS OldTimeIn, "
        "ifnull(o.TimeIn, '') AS OldTimeInValue, %2 AS OldTimeOut, ifnull(o.TimeOut, '') AS OldTimeOutValue, "
        "ifnull(ot.Description, '') AS OldType, ifnull(n.Code, '') AS NewCode, %3 AS NewTimeIn, "
        "ifnull(n.TimeIn, '') AS NewTimeInValue, %4 AS NewTimeOut, ifnull(n.TimeOut, '') AS NewTimeOutValue, "
        "ifnull(nt.Description, '') AS NewType, ifnull(h.Reason, '') AS Reason, keys.Empnum AS Empnum "
        "FROM keys JOIN tbtChangeScheduleRequest h ON h.Refnum = keys.Refnum "
        "LEFT JOIN n ON n.Refnum = keys.Refnum AND n.Empnum = keys.Empnum AND date(n.TransDate) = keys.Day AND n.k = keys.k "
        "LEFT JOIN o ON o.Refnum = keys.Refnum AND o.Empnum = keys.Empnum AND date(o.sDate) = keys.Day AND o.k = keys.k "
        "LEFT JOIN tbcMaster m ON m.Empnum = keys.Empnum "
        "LEFT JOIN tbcSchedType ot ON ot.Code = o.Type LEFT JOIN tbcSchedType nt ON nt.Code = n.SchedType "
        "ORDER BY EmployeeName, keys.Empnum, keys.Day, CAST(keys.Refnum AS INTEGER), keys.k")
                                .arg(Shown("o.TimeIn"), Shown("o.TimeOut"), Shown("n.TimeIn"), Shown("n.TimeOut")),
                            {a.code(0).isEmpty() ? QStringLiteral("P") : a.code(0).toUpper()});
}

} // namespace

void RegisterChangeScheduleProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_ChangeShiftSchedule"), GetChangeShiftSchedule,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule"), SaveChangeShiftSchedule);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_NewSchedule"), SaveNewSchedule,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_ChangeSchedule"), LoadChangeSchedule,
                             Server::Writes::AtMostOneStatement);
}

} // namespace tallora::server
