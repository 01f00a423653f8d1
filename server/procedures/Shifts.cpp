// Shifts and fixed schedules: the shift table, the weekly fixed schedules and the school-year
// timetables with their copies into dated schedules, the batch update of one date and the retrieval of the previous month.
//
// Every dated row is written through DatedSchedule.h, in the shape processing reads: the shift's
// times placed on the date, each time that is not later than the one before it moved to the next
// day (a night shift ends the next morning; its break may start or end after midnight), a shift
// with a break as two rows split at the break, a rest day as one row without times.
#include "server/Server.h"
#include "server/procedures/PaidOnce.h"
#include "server/procedures/DatedSchedule.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <tuple>
#include <utility>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

// A bare whole number sent by the program; "" counts as 0, anything else is refused as the
// server would.
int WholeArg(const ProcArgs& args, int i)
{
    const QString t = args.text(i).trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw ServerError(QStringLiteral("Error converting data type varchar to numeric."));
    return int(v);
}

double DecimalArg(const ProcArgs& args, int i)
{
    const QString t = args.text(i).trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw ServerError(QStringLiteral("Error converting data type varchar to numeric."));
    return v;
}

const char* const kEmployeeName =
    "m.Lastname || ', ' || m.Firstname || CASE WHEN ifnull(m.Middlename, '') = '' THEN '' "
    "ELSE ' ' || substr(m.Middlename, 1, 1) || '.' END";

QDate DateOf(const QVariant& stored) { return NaiveDateTime(stored.toString()).date(); }

// The first and last day of the current payroll period, which the copies fill.
std::pair<QDate, QDate> CurrentPeriod(Engine& db)
{
    const ResultSet p = db.query(QStringLiteral(
        "SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    if (p.rows.empty()) throw ServerError(QStringLiteral("There is no current payroll period."));
    return {DateOf(p.rows[0][0]), DateOf(p.rows[0][1])};
}

// The two values the program adds after a write's own values in the calls that write dated
// schedules for many days at once (the weekly and the timetable copy, the batch update, the
// retrieval): the user, recorded as the encoder of every row written, and "1" when posted days
// are closed to that user (the lock setting, below level 04). A date holding a posted row is then
// kept as it is. A call without them names no encoder and writes over posted days.
//
// Whatever the call sends, a date of a payroll period already uploaded to payroll is kept as it
// is while the site locks timekeeping after the upload (LockTimekeepingAfterUploadToPayroll
// "1"): both are read by the call itself, in the write's transaction, so that a period uploaded
// by another user after the screen's own check is kept too.
struct Writer {
    QVariant user;   // NULL when not given
    bool keepPosted = false;
};

Writer WriterAt(const ProcArgs& a, int i)
{
    return {a.isNull(i) ? QVariant() : QVariant(a.code(i)), a.code(i + 1) == QLatin1String("1")};
}

// The dates (as stored) from `from` to `to` on which the employee has a posted row; none when the
// writer may write over them.
QSet<QString> PostedDays(Engine& db, const Writer& w, const QString& empnum, const QDate& from, const QDate& to)
{
    QSet<QString> days;
    if (!w.keepPosted) return days;
    const ResultSet rs = db.query(QStringLiteral("SELECT DISTINCT sDate FROM tbtMultiSched WHERE Empnum = ?1 AND sDate >= ?2 "
                                                 "AND sDate <= ?3 AND Posted = '1'"),
                                  {empnum, StoredText(from), StoredText(to)});
    for (const QVariantList& r : rs.rows) days.insert(StoredText(DateOf(r[0])));
    return days;
}

// The dates (as stored) from `from` to `to` that lie in a payroll period already uploaded to
// payroll, when the site locks timekeeping after the upload; none otherwise (PaidOnce.h).
QSet<QString> UploadedDays(Engine& db, const QDate& from, const QDate& to)
{
    return paidonce::LockedUploadedDays(db, from, to);
}

// The dates (as stored) from `from` to `to` on which the employee has a row that a user filed: a
// row that no copy of his fixed week wrote (FixedCopy '1'). A copy of the fixed week into a new
// period keeps such a day.
QSet<QString> FiledDays(Engine& db, const QString& empnum, const QDate& from, const QDate& to)
{
    QSet<QString> days;
    const ResultSet rs = db.query(QStringLiteral("SELECT DISTINCT sDate FROM tbtMultiSched WHERE Empnum = ?1 AND sDate >= ?2 "
                                                 "AND sDate <= ?3 AND ifnull(FixedCopy, '') <> '1'"),
                                  {empnum, StoredText(from), StoredText(to)});
    for (const QVariantList& r : rs.rows) days.insert(StoredText(DateOf(r[0])));
    return days;
}

// The days of one employee's write that stay as they are: posted days closed to the writer, days
// of an uploaded period, and, for a write that keeps them, the days users filed.
struct ClosedDays {
    QSet<QString> posted, uploaded, filed;
    ClosedDays(Engine& db, const Writer& w, const QString& empnum, const QDate& from, const QDate& to, bool keepFiled = false)
        : posted(PostedDays(db, w, empnum, from, to)), uploaded(UploadedDays(db, from, to)),
          filed(keepFiled ? FiledDays(db, empnum, from, to) : QSet<QString>())
    {
    }
};

// What such a call did, as its one row: the days written, the posted days kept as they were, the
// days of an uploaded period kept as they were, the days users filed kept as they were (only the
// copy into a new period keeps them), and whether there was anything to write from (a fixed
// week, a timetable of the school year and semester, a shift; for the retrieval, a day of the
// month before with schedules).
struct Tally {
    int written = 0, kept = 0, uploaded = 0, filed = 0;
    // the days whose rows would lie over overtime filed for the employee, kept as they were, and
    // the first of them named (OvertimeUnder)
    int overtime = 0;
    QString overtimeDay;
    bool found = false;
    // After Writes: false, the day uncounted as written and counted as kept under overtime, when
    // `rows` would lie over overtime the employee filed (a minute under both paid twice).
    bool ClearOfOvertime(Engine& db, const std::vector<DatedRow>& rows)
    {
        const auto under = OvertimeUnder(db, rows);
        if (!under) return true;
        --written;
        if (overtime++ == 0) overtimeDay = *under;
        return false;
    }
    // Counts a date that has something to write: true when it may be written.
    bool Writes(const ClosedDays& closed, const QDate& d)
    {
        found = true;
        const QString day = StoredText(d);
        if (closed.uploaded.contains(day)) {
            ++uploaded;
            return false;
        }
        if (closed.posted.contains(day)) {
            ++kept;
            return false;
        }
        if (closed.filed.contains(day)) {
            ++filed;
            return false;
        }
        ++written;
        return true;
    }
    Tally& operator+=(const Tally& o)
    {
        written += o.written;
        kept += o.kept;
        uploaded += o.uploaded;
        filed += o.filed;
        if (overtime == 0) overtimeDay = o.overtimeDay;
        overtime += o.overtime;
        found = found || o.found;
        return *this;
    }
    ResultSet Row() const
    {
        ResultSet out;
        out.columns = {QStringLiteral("Written"), QStringLiteral("Kept"), QStringLiteral("Uploaded"), QStringLiteral("Found"),
                       QStringLiteral("Filed"), QStringLiteral("Overtime"), QStringLiteral("OvertimeDay")};
        out.dateColumns = {false, false, false, false, false, false, false};
        out.rows.push_back({written, kept, uploaded, found ? 1 : 0, filed, overtime, overtimeDay});
        return out;
    }
};

// ---- the shift table ---------------------------------------------------------------------------

// 19 columns read by position: 0 not read, 1 code, 2 description, 3 description again, 4-11 the
// times (in, out, break in, break out as hour and minute), 12 status, 13 working hours, 14 break
// minutes, 15 pay type, 16 rest day, 17 section code, 18 flexible minutes.
Result ShiftsMainList(Server& s, const ProcArgs&)
{
    return s.engine().query(QStringLiteral(
        "SELECT Code AS ShiftId, Code AS Code, ifnull(Description, '') AS Description, ifnull(Description, '') AS Description2, "
        "InHH, InMM, OutHH, OutMM, BinHH, BinMM, BoutHH, BoutMM, ifnull(Status, '0') AS Status, "
        "ifnull(WorkingHrs, 0) AS WorkingHrs, ifnull(BreakMinutes, 0) AS BreakMinutes, ifnull(nullif(PayType, ''), '1') AS PayType, "
        "ifnull(RestDay, 0) AS RestDay, ifnull(SectionCode, '') AS SectionCode, ifnull(FlexiMinutes, 0) AS FlexiMinutes "
        "FROM tbcShifts ORDER BY Code"));
}

// Code, description, time in (h, m), time out (h, m), break in (h, m), break out (h, m), status,
// working hours, next-day flag, break minutes, rest day, pay type, flexible minutes. A new code
// is added; an existing one is replaced, keeping its section.
Result ShiftSave(Server& s, const ProcArgs& a)
{
    const QString code = a.code(0);
    if (code.isEmpty()) throw ServerError(QStringLiteral("The shift code is required."));
    if (code.size() > 7) throw ServerError(QStringLiteral("String or binary data would be truncated."));
    s.engine().execute(QStringLiteral(
        "INSERT INTO tbcShifts (Code, Description, InHH, InMM, OutHH, OutMM, BinHH, BinMM, BoutHH, BoutMM, Status, "
        "WorkingHrs, NextDayFlag, BreakMinutes, RestDay, PayType, FlexiMinutes) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17) "
        "ON CONFLICT (Code) DO UPDATE SET Description = excluded.Description, InHH = excluded.InHH, InMM = excluded.InMM, "
        "OutHH = excluded.OutHH, OutMM = excluded.OutMM, BinHH = excluded.BinHH, BinMM = excluded.BinMM, "
        "BoutHH = excluded.BoutHH, BoutMM = excluded.BoutMM, Status = excluded.Status, WorkingHrs = excluded.WorkingHrs, "
        "NextDayFlag = excluded.NextDayFlag, BreakMinutes = excluded.BreakMinutes, RestDay = excluded.RestDay, "
        "PayType = excluded.PayType, FlexiMinutes = excluded.FlexiMinutes"),
        {code, TextOfAtMost(a, 1, 50, "description").trimmed(), WholeArg(a, 2), WholeArg(a, 3), WholeArg(a, 4), WholeArg(a, 5), WholeArg(a, 6),
         WholeArg(a, 7), WholeArg(a, 8), WholeArg(a, 9), a.code(10), DecimalArg(a, 11), WholeArg(a, 12), WholeArg(a, 13),
         WholeArg(a, 14), QString::number(WholeArg(a, 15)), WholeArg(a, 16)});
    return std::nullopt;
}

Result ShiftDelete(Server& s, const ProcArgs& a)
{
    s.engine().execute(QStringLiteral("DELETE FROM tbcShifts WHERE Code = ?1"), {a.code(0)});
    return std::nullopt;
}

// ---- weekly fixed schedules --------------------------------------------------------------------

// One row per employee with a fixed week: (not read), employee number, name, then shift code and
// schedule type of Sunday to Saturday, the mark flag ("0"), and for the screen's rights the
// employee's department and report group. Forms: no value; '' and a company; a report group.
Result LoadFixedSchedule(Server& s, const ProcArgs& a)
{
    QString days;
    for (int d = 1; d <= 7; ++d)
        days += QStringLiteral(", ifnull(MAX(CASE WHEN f.DayNum = %1 THEN f.ShiftCode END), '') AS Shift%1, "
                               "ifnull(MAX(CASE WHEN f.DayNum = %1 THEN f.SchedType END), '') AS Type%1").arg(d);
    const QString sql = QStringLiteral(
        "SELECT '' AS Mark, m.Empnum AS Empnum, %1 AS EmployeeName%2, '0' AS Flag, ifnull(m.DepartmentCode, '') AS Dept, "
        "ifnull(m.ReportGroupCode, '') AS RepGroup, ifnull(m.SectionCode, '') AS Sect "
        "FROM tbtFixedSchedule f JOIN tbcMaster m ON m.Empnum = f.Empnum "
        "WHERE (?1 = '' OR m.ReportGroupCode = ?1) AND (?2 = '' OR m.CompanyCode = ?2) "
        "GROUP BY m.Empnum, m.Lastname, m.Firstname, m.Middlename, m.DepartmentCode, m.ReportGroupCode, m.SectionCode "
        "ORDER BY m.Lastname, m.Firstname, m.Empnum").arg(QLatin1String(kEmployeeName), days);
    return s.engine().query(sql, {a.code(0), a.code(1)});
}

// Employee, day number 1-7, shift code, schedule type, user.
Result SaveFixedSchedule(Server& s, const ProcArgs& a)
{
    const int day = WholeArg(a, 1);
    if (a.code(0).isEmpty()) throw ServerError(QStringLiteral("The employee number is required."));
    if (day < 1 || day > 7) throw ServerError(QStringLiteral("The day number must be 1 to 7."));
    s.engine().execute(QStringLiteral(
        "INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType, EncodedBy, EncodedDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT (Empnum, DayNum) DO UPDATE SET ShiftCode = excluded.ShiftCode, SchedType = excluded.SchedType, "
        "EncodedBy = excluded.EncodedBy, EncodedDate = excluded.EncodedDate"),
        {a.code(0), day, a.code(2), a.code(3), a.code(4), StoredNow()});
    return std::nullopt;
}

Result DeleteFixedSchedule(Server& s, const ProcArgs& a)
{
    s.engine().execute(QStringLiteral("DELETE FROM tbtFixedSchedule WHERE Empnum = ?1"), {a.code(0)});
    return std::nullopt;
}

// The employee's fixed week written as dated schedules from `from` to `to`: the rows of those
// dates are replaced, days without a fixed row are left alone, and so are the closed days
// (ClosedDays; with `keepFiled` the days users filed too). The rows written are marked as the
// week's copy. What it did (found: the employee has a fixed week).
Tally CopyWeek(Engine& db, const QString& empnum, const QDate& from, const QDate& to, const Writer& w, bool keepFiled = false)
{
    const ResultSet week = db.query(QStringLiteral(
        "SELECT DayNum, ifnull(ShiftCode, ''), ifnull(SchedType, '') FROM tbtFixedSchedule WHERE Empnum = ?1"), {empnum});
    QHash<int, std::pair<QString, QString>> byDay;
    for (const QVariantList& r : week.rows) byDay.insert(r[0].toInt(), {r[1].toString(), r[2].toString()});
    Tally done;
    if (byDay.isEmpty()) return done;
    done.found = true;
    const ClosedDays closed(db, w, empnum, from, to, keepFiled);
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        const auto it = byDay.constFind(d.dayOfWeek() % 7 + 1);   // 1 Sunday .. 7 Saturday
        if (it == byDay.constEnd() || it->first.isEmpty()) continue;
        if (!done.Writes(closed, d)) continue;
        const std::vector<DatedRow> rows =
            ShiftRows(db, empnum, d, it->first, it->second, QStringLiteral("Fixed schedule"), w.user.toString(), true);
        if (!done.ClearOfOvertime(db, rows)) continue;
        ReplaceDatedRows(db, empnum, d, rows);
    }
    return done;
}

// The employee's fixed week written as dated schedules for the current period, or for the
// range given (CopyWeek). Forms: employee; employee, start, end; either with the writer's two
// values after them (the current period then with two empty dates). What it did comes back
// (Tally).
Result CopyFixedSchedule(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    QDate from, to;
    if (a.count() >= 3 && !a.code(1).isEmpty()) {
        from = DateOf(DateArg(a, 1));
        to = DateOf(DateArg(a, 2));
    } else {
        std::tie(from, to) = CurrentPeriod(db);
    }
    if (!from.isValid() || !to.isValid()) throw ServerError(QStringLiteral("The date range is required."));
    return CopyWeek(db, a.code(0), from, to, WriterAt(a, 3)).Row();
}

// The fixed weeks of every active employee who has one, copied into the current period (saving a
// period calls it when fixed schedules are copied automatically). A day a user filed is kept as
// he filed it (leave, a changed shift); only the days without rows and those that hold only what
// an earlier copy of the week wrote are written. Optionally the writer's two values. What it did,
// summed over the employees, comes back (Tally).
Result AutoCopyFixedSchedule(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const ResultSet employees = db.query(QStringLiteral(
        "SELECT DISTINCT f.Empnum FROM tbtFixedSchedule f JOIN tbcMaster m ON m.Empnum = f.Empnum "
        "WHERE m.EmployeeStatusCode = '1' ORDER BY f.Empnum"));
    if (employees.rows.empty()) return Tally().Row();
    const auto [from, to] = CurrentPeriod(db);
    if (!from.isValid() || !to.isValid()) throw ServerError(QStringLiteral("The date range is required."));
    const Writer w = WriterAt(a, 0);
    Tally done;
    for (const QVariantList& r : employees.rows) done += CopyWeek(db, r[0].toString(), from, to, w, true);
    return done.Row();
}

// ---- school-year timetables ----------------------------------------------------------------------

// Employee, school year, semester code: the rows in day order and in the order they were saved,
// eleven columns read by position: marker, day number, day name, code, time in, time out, type
// code, type, department code, department name, remarks; then the row's number (RowId).
Result LoadFixedScheduleMultiple(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "SELECT '' AS Marker, f.DayNum AS DayNo, CASE f.DayNum WHEN 1 THEN 'SUN' WHEN 2 THEN 'MON' WHEN 3 THEN 'TUE' "
        "WHEN 4 THEN 'WED' WHEN 5 THEN 'THU' WHEN 6 THEN 'FRI' ELSE 'SAT' END AS Day, ifnull(f.Code, '') AS Code, "
        "f.TimeIn AS TimeIn, f.TimeOut AS TimeOut, ifnull(f.SchedType, '') AS TypeCode, ifnull(t.Description, '') AS Type, "
        "ifnull(f.DepartmentCode, '') AS DeptCode, ifnull(d.Description, '') AS DeptName, ifnull(f.Remarks, '') AS Remarks, "
        "f.RowId AS RowId "
        "FROM tbtFixedSchedule_Multiple f LEFT JOIN tbcSchedType t ON t.Code = f.SchedType "
        "LEFT JOIN tbcDepartment d ON d.Code = f.DepartmentCode "
        "WHERE f.Empnum = ?1 AND f.SchoolYear = ?2 AND f.Semester = ?3 ORDER BY f.DayNum, f.RowId"),
        {a.code(0), a.code(1), a.code(2)});
}

// Employee, day number, code, time in, time out, type code, remarks, school year, semester code
// and, optionally, the department code and a stored row's number: that row of the employee is
// written over in its place (its department kept when none is given), and stamped anew. An
// empty department is stored NULL, as a dated schedule stores it: a row without a department
// (a split shift's second half as the fill-in makes it) is none of a blank department.
Result SaveFixedScheduleMultiple(Server& s, const ProcArgs& a)
{
    const int day = WholeArg(a, 1);
    if (a.code(0).isEmpty()) throw ServerError(QStringLiteral("The employee number is required."));
    if (day < 1 || day > 7) throw ServerError(QStringLiteral("The day number must be 1 to 7."));
    const QString semester = QString::number(WholeArg(a, 8));
    if (a.code(7).isEmpty() || (semester != QLatin1String("1") && semester != QLatin1String("2") && semester != QLatin1String("4")))
        throw ServerError(QStringLiteral("The school year and semester are required."));
    const bool departmentGiven = !a.isNull(9);
    const QVariant department = a.code(9).isEmpty() ? QVariant() : QVariant(a.code(9));
    if (!a.isNull(10)) {
        const int written = s.engine().execute(QStringLiteral(
            "UPDATE tbtFixedSchedule_Multiple SET DayNum = ?2, Code = ?3, TimeIn = ?4, TimeOut = ?5, SchedType = ?6, "
            "Remarks = ?7, SchoolYear = ?8, Semester = ?9, "
            "DepartmentCode = CASE WHEN ?13 = 1 THEN ?10 ELSE DepartmentCode END, "
            "EncodedDate = ?11 WHERE RowId = ?12 AND Empnum = ?1"),
            {a.code(0), day, a.code(2), DateArg(a, 3), DateArg(a, 4), a.code(5), TextOfAtMost(a, 6, 255, "remark"), a.code(7), semester,
             department, StoredNow(), WholeArg(a, 10), departmentGiven ? 1 : 0});
        if (written != 1) throw ServerError(QStringLiteral("The timetable row %1 is not stored.").arg(a.code(10)));
        return std::nullopt;
    }
    s.engine().execute(QStringLiteral(
        "INSERT INTO tbtFixedSchedule_Multiple (Empnum, DayNum, Code, TimeIn, TimeOut, SchedType, Remarks, SchoolYear, "
        "Semester, DepartmentCode, EncodedDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
        {a.code(0), day, a.code(2), DateArg(a, 3), DateArg(a, 4), a.code(5), TextOfAtMost(a, 6, 255, "remark"), a.code(7), semester, department,
         StoredNow()});
    return std::nullopt;
}

// A timetable time placed on a date: its day offset from the weekday's own January day (0, or 1
// for a time past midnight) and its time of day.
QDateTime OnDate(const QDateTime& stored, int dayNum, const QDate& date)
{
    qint64 offset = QDate(stored.date().year(), 1, dayNum).daysTo(stored.date());
    if (offset < 0 || offset > 1) offset = 0;
    return QDateTime(date.addDays(offset), stored.time(), Qt::UTC);
}

// Employee, school year, semester code (and the writer's two values): the timetable written as
// dated schedules of the current cut-off. Each date whose weekday has timed rows gets exactly
// those rows (what was entered for the date is replaced); a time out that is not later than its
// time in ends on the next day; a rest-day shift or a row without length is written without
// times. Other dates are left alone, and so are the closed days (ClosedDays). What it did comes
// back (Tally; found: the employee has timed rows of that school year and semester).
Result CopyFixedScheduleMultiple(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString empnum = a.code(0);
    const auto [from, to] = CurrentPeriod(db);
    const Writer w = WriterAt(a, 3);
    const ResultSet rows = db.query(QStringLiteral(
        "SELECT f.DayNum, ifnull(f.Code, ''), f.TimeIn, f.TimeOut, ifnull(f.SchedType, ''), ifnull(f.Remarks, ''), "
        "coalesce(nullif(f.DepartmentCode, ''), m.DepartmentCode), ifnull(sh.RestDay, 0) "
        "FROM tbtFixedSchedule_Multiple f JOIN tbcMaster m ON m.Empnum = f.Empnum LEFT JOIN tbcShifts sh ON sh.Code = f.Code "
        "WHERE f.Empnum = ?1 AND f.SchoolYear = ?2 AND f.Semester = ?3 AND f.TimeIn IS NOT NULL AND f.TimeOut IS NOT NULL "
        "ORDER BY f.DayNum, f.RowId"),
        {empnum, a.code(1), a.code(2)});
    QHash<int, QList<QVariantList>> byDay;
    for (const QVariantList& r : rows.rows) byDay[r[0].toInt()].append(r);
    const QString now = StoredNow();
    Tally done;
    done.found = !byDay.isEmpty();
    if (!done.found) return done.Row();
    const ClosedDays closed(db, w, empnum, from, to);
    for (QDate d = from; from.isValid() && d <= to; d = d.addDays(1)) {
        const int dayNum = d.dayOfWeek() % 7 + 1;   // 1 Sunday .. 7 Saturday
        const auto it = byDay.constFind(dayNum);
        if (it == byDay.constEnd()) continue;
        if (!done.Writes(closed, d)) continue;
        std::vector<DatedRow> dayRows;
        for (const QVariantList& r : *it) {
            const QDateTime in = OnDate(NaiveDateTime(r[2].toString()), dayNum, d);
            QDateTime out(in.date(), NaiveDateTime(r[3].toString()).time(), Qt::UTC);
            if (out < in) out = out.addDays(1);
            const bool timed = out != in && r[7].toInt() == 0;
            DatedRow row;
            row.empnum = empnum;
            row.date = StoredText(d);
            row.code = r[1];
            row.timeIn = timed ? QVariant(StoredText(in)) : QVariant();
            row.timeOut = timed ? QVariant(StoredText(out)) : QVariant();
            row.type = r[4];
            row.remarks = r[5];
            row.department = r[6];
            row.encodedBy = w.user;
            row.encodedDate = now;
            dayRows.push_back(row);
        }
        if (done.ClearOfOvertime(db, dayRows)) ReplaceDatedRows(db, empnum, d, dayRows);
    }
    return done.Row();
}

// ---- batch update and retrieval ---------------------------------------------------------------

// Status, department, report group, section (an empty value takes every one) and optionally the
// company: employee number and name, then department, report group and section for the
// screen's rights.
Result BatchEmployeeList(Server& s, const ProcArgs& a)
{
    const QString sql = QStringLiteral(
        "SELECT m.Empnum AS \"EMPNUM\", %1 AS \"EMPLOYEE NAME\", ifnull(m.DepartmentCode, '') AS \"DEPT\", "
        "ifnull(m.ReportGroupCode, '') AS \"REPORT GROUP\", ifnull(m.SectionCode, '') AS \"SECTION\" FROM tbcMaster m "
        "WHERE (?1 = '' OR m.EmployeeStatusCode = ?1) AND (?2 = '' OR m.DepartmentCode = ?2) "
        "AND (?3 = '' OR m.ReportGroupCode = ?3) AND (?4 = '' OR m.SectionCode = ?4) AND (?5 = '' OR m.CompanyCode = ?5) "
        "ORDER BY m.Lastname, m.Firstname, m.Empnum").arg(QLatin1String(kEmployeeName));
    return s.engine().query(sql, {a.code(0), a.code(1), a.code(2), a.code(3), a.code(4)});
}

// Employee, date, shift code, schedule type (and the writer's two values): the date's rows
// replaced with the shift's, unless the date is closed (ClosedDays). What it did comes back
// (Tally: one of written and the two kept counts is 1).
Result SaveBatchUpdateSchedule(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString code = a.code(2);
    if (a.code(0).isEmpty()) throw ServerError(QStringLiteral("The employee number is required."));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcShifts WHERE Code = ?1"), {code}).toInt() == 0)
        throw ServerError(QStringLiteral("The shift code '%1' does not exist.").arg(code));
    const QDate date = DateOf(DateArg(a, 1));
    if (!date.isValid()) throw ServerError(QStringLiteral("The date is required."));
    const Writer w = WriterAt(a, 4);
    Tally done;
    if (done.Writes(ClosedDays(db, w, a.code(0), date, date), date)) {
        const std::vector<DatedRow> rows =
            ShiftRows(db, a.code(0), date, code, a.code(3), QStringLiteral("Batch update"), w.user.toString());
        if (done.ClearOfOvertime(db, rows)) ReplaceDatedRows(db, a.code(0), date, rows);
    }
    return done.Row();
}

// The month of the date sent (its first day) takes, for every active employee of the report
// group (every group when empty), the previous month's schedules weekday by weekday: a day up to
// the 28th takes the rows of four weeks before, a later day those of five weeks before. A day
// whose source day has no rows keeps what it has, and so does a closed day (ClosedDays). The
// writer's two values may follow the group, and after them an employee number: that employee
// alone (when he is active and of the group). What it did comes back (Tally; found: a day of the
// month had a source day with rows).
Result RetrievePreviousMonthSchedule(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QDate first = DateOf(DateArg(a, 0));
    if (!first.isValid()) throw ServerError(QStringLiteral("The month is required."));
    const QDate month(first.year(), first.month(), 1);
    const QDate last = month.addMonths(1).addDays(-1);
    const ResultSet employees = db.query(QStringLiteral(
        "SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND (?1 = '' OR ReportGroupCode = ?1) "
        "AND (?2 = '' OR Empnum = ?2)"), {a.code(1), a.code(4)});
    const QString sourceRows = QStringLiteral(
        "SELECT Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode FROM tbtMultiSched WHERE Empnum = ?1 AND sDate = ?2 "
        "ORDER BY TimeIn");
    const QString now = StoredNow();
    const Writer w = WriterAt(a, 2);
    Tally done;
    for (const QVariantList& e : employees.rows) {
        const QString empnum = e[0].toString();
        const ClosedDays closed(db, w, empnum, month, last);
        for (QDate d = month; d <= last; d = d.addDays(1)) {
            const int back = d.day() <= 28 ? 28 : 35;
            const ResultSet src = db.query(sourceRows, {empnum, StoredText(d.addDays(-back))});
            if (src.rows.empty()) continue;
            if (!done.Writes(closed, d)) continue;
            std::vector<DatedRow> dayRows;
            auto moved = [&](const QVariant& v) -> QVariant {
                if (v.isNull() || v.toString().isEmpty()) return QVariant();
                return StoredText(NaiveDateTime(v.toString()).addDays(back));
            };
            for (const QVariantList& r : src.rows) {
                DatedRow row;
                row.empnum = empnum;
                row.date = StoredText(d);
                row.code = r[0];
                row.timeIn = moved(r[1]);
                row.timeOut = moved(r[2]);
                row.type = r[3];
                row.remarks = r[4];
                row.department = r[5];
                row.encodedBy = w.user;
                row.encodedDate = now;
                dayRows.push_back(row);
            }
            if (done.ClearOfOvertime(db, dayRows)) ReplaceDatedRows(db, empnum, d, dayRows);
        }
    }
    return done.Row();
}

} // namespace

void RegisterShiftProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Shifts_MainList"), ShiftsMainList);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Shift_Save"), ShiftSave);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Shift_Delete"), ShiftDelete);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_FixedSchedule"), LoadFixedSchedule);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule"), SaveFixedSchedule);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Delete_FixedSchedule"), DeleteFixedSchedule);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Copy_FixedSchedule"), CopyFixedSchedule);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_AutoCopy_FixedSchedule"), AutoCopyFixedSchedule);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_FixedSchedule_Multiple"), LoadFixedScheduleMultiple);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule_Multiple"), SaveFixedScheduleMultiple);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Copy_FixedSchedule_Multiple"), CopyFixedScheduleMultiple);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList"), BatchEmployeeList);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_BatchUpdateSchedule"), SaveBatchUpdateSchedule);
    server.registerProcedure(QStringLiteral("proc_Timekeeping_RetrievePreviousMonthSchedule"), RetrievePreviousMonthSchedule);
}

} // namespace tallora::server
