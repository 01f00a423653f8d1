// Procedures of the calendar: the holiday file, the departments' cut-offs and the posting of
// their schedules, the copy of fixed schedules into a new period, and the two employee lists
// (exempted from punching, without holiday privilege) that the finalisation of processing reads.
#include "server/Server.h"

#include <QDate>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

// A date value that must be given.
QString RequiredDay(const ProcArgs& a, int i, const char* what)
{
    const QVariant v = DateArg(a, i);
    if (v.isNull()) throw ServerError(QStringLiteral("The %1 is required.").arg(QLatin1String(what)));
    return v.toString();
}

// The day after a stored date, at midnight: the exclusive end of a range of whole days.
QString DayAfter(const QString& stored)
{
    return StoredText(QDate::fromString(stored.left(10), Qt::ISODate).addDays(1));
}

// ---- holidays --------------------------------------------------------------------------------

// The holiday file: code, description, greeting, fixed, date, type, status. Value 0 narrows the
// list to one code ("" for every holiday); value 1 "1" lists the active holidays only, any
// other value every holiday.
Result GetHolidayFile(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "SELECT Code, Description, Greetings, COALESCE(Fixed, '0') AS Fixed, HolidayDate, "
        "COALESCE(HolidayType, '0') AS HolidayType, COALESCE(Status, '1') AS Status FROM tbcHoliday "
        "WHERE (?1 = '' OR Code = ?1) AND (?2 <> '1' OR Status = '1') ORDER BY Code"),
        {a.code(0), a.code(1)});
}

// The next free holiday code: "H" and three digits, one above the highest such code.
Result GetHolidayNewCode(Server& s, const ProcArgs&)
{
    int highest = 0;
    for (const QVariantList& r : s.engine().query(QStringLiteral("SELECT Code FROM tbcHoliday WHERE Code LIKE 'H%'")).rows) {
        bool ok = false;
        const int n = r[0].toString().mid(1).toInt(&ok);
        if (ok) highest = std::max(highest, n);
    }
    ResultSet out;
    out.columns = {QStringLiteral("Code")};
    out.dateColumns = {false};
    out.rows.push_back({QStringLiteral("H%1").arg(highest + 1, 3, 10, QLatin1Char('0'))});
    return out;
}

// Saves (action "0": inserted or updated by its code) or deletes (action "1") a holiday:
// code, description, greeting, date, type, fixed, active, action.
Result SaveHolidayFile(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString code = a.code(0);
    if (code.isEmpty()) throw ServerError(QStringLiteral("The holiday code is required."));
    const QString action = a.code(7);
    if (action == QLatin1String("1")) {
        db.execute(QStringLiteral("DELETE FROM tbcHoliday WHERE Code = ?"), {code});
        return std::nullopt;
    }
    if (action != QLatin1String("0")) throw ServerError(QStringLiteral("The action must be '0' (save) or '1' (delete)."));
    const QString date = RequiredDay(a, 3, "holiday date");
    const QString type = a.code(4) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    const QString fixed = a.code(5) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    const QString active = a.code(6) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    const QVariantList values{code, a.text(1), a.text(2), fixed, date, type, active};
    if (db.execute(QStringLiteral("UPDATE tbcHoliday SET Description = ?2, Greetings = ?3, Fixed = ?4, HolidayDate = ?5, "
                                  "HolidayType = ?6, Status = ?7 WHERE Code = ?1"),
                   values) == 0)
        db.execute(QStringLiteral("INSERT INTO tbcHoliday (Code, Description, Greetings, Fixed, HolidayDate, HolidayType, Status) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                   values);
    return std::nullopt;
}

// Every stored cut-off, and that of every department without one, becomes start to end.
void SetEveryCutOff(Engine& db, const QString& start, const QString& end)
{
    db.execute(QStringLiteral("UPDATE tbcDepartmentCutOff SET StartDate = ?1, EndDate = ?2"), {start, end});
    db.execute(QStringLiteral("INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate) "
                              "SELECT d.Code, '', ?1, ?2 FROM tbcDepartment d WHERE NOT EXISTS "
                              "(SELECT 1 FROM tbcDepartmentCutOff c WHERE c.DepartmentCode = d.Code AND c.SectionCode = '')"),
               {start, end});
}

// ---- payroll period ----------------------------------------------------------------------------

// The copy of the employees' fixed weeks into the dated schedules of the current period. The
// weekly fixed schedules are kept by the shift screens; until their table exists there is
// nothing to copy.
// Sets the cut-off of every department, and of every section that has one of its own, to a
// period: start, end.
Result SaveAllDepartmentCutoff(Server& s, const ProcArgs& a)
{
    const QString start = RequiredDay(a, 0, "start date");
    const QString end = RequiredDay(a, 1, "end date");
    if (end < start) throw ServerError(QStringLiteral("The cut-off ends before it starts."));
    SetEveryCutOff(s.engine(), start, end);
    return std::nullopt;
}

// ---- department cut-offs and posting -----------------------------------------------------------------

// The cut-off of a department (scope "1", the section ignored) or of a department's section
// (scope "2"): StartDate, EndDate; no row when none is stored.
Result GetDepartmentCutOff(Server& s, const ProcArgs& a)
{
    const QString section = a.code(2) == QLatin1String("2") ? a.code(1) : QString();
    return s.engine().query(QStringLiteral("SELECT StartDate, EndDate FROM tbcDepartmentCutOff "
                                           "WHERE DepartmentCode = ?1 AND SectionCode = ?2"),
                            {a.code(0), section});
}

// The employees a posting command reaches: of the department ("" every department) and, when
// a section is given, of that section.
const char* const kScopeEmployees =
    "SELECT Empnum FROM tbcMaster WHERE (?1 = '' OR DepartmentCode = ?1) AND (?2 = '' OR SectionCode = ?2)";

// Whether every dated schedule of the scope in the range is posted: department, section,
// start, end, scope ("1" the department as a whole). Posted "1" when there is at least one
// schedule and all are posted; NotPosted "1" when any is not.
Result SearchScheduleEntryStatus(Server& s, const ProcArgs& a)
{
    const QString section = a.code(4) == QLatin1String("2") ? a.code(1) : QString();
    const QString start = RequiredDay(a, 2, "start date");
    const QString end = RequiredDay(a, 3, "end date");
    const ResultSet counts = s.engine().query(
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN COALESCE(Posted, '0') = '1' THEN 0 ELSE 1 END), 0) "
                       "FROM tbtMultiSched WHERE sDate >= ?3 AND sDate < ?4 AND Empnum IN (%1)")
            .arg(QLatin1String(kScopeEmployees)),
        {a.code(0), section, start, DayAfter(end)});
    const qint64 all = counts.rows[0][0].toLongLong();
    const qint64 notPosted = counts.rows[0][1].toLongLong();
    ResultSet out;
    out.columns = {QStringLiteral("Posted"), QStringLiteral("NotPosted")};
    out.dateColumns = {false, false};
    out.rows.push_back({(all > 0 && notPosted == 0) ? QStringLiteral("1") : QStringLiteral("0"),
                        notPosted > 0 ? QStringLiteral("1") : QStringLiteral("0")});
    return out;
}

// Stores the cut-off of a department ("" every department) or of its section: department,
// section, start, end.
Result SaveDepartmentCutoff(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString department = a.code(0);
    const QString section = a.code(1);
    const QString start = RequiredDay(a, 2, "start date");
    const QString end = RequiredDay(a, 3, "end date");
    if (end < start) throw ServerError(QStringLiteral("The cut-off ends before it starts."));
    if (department.isEmpty()) {
        SetEveryCutOff(db, start, end);
        return std::nullopt;
    }
    if (db.execute(QStringLiteral("UPDATE tbcDepartmentCutOff SET StartDate = ?3, EndDate = ?4 "
                                  "WHERE DepartmentCode = ?1 AND SectionCode = ?2"),
                   {department, section, start, end}) == 0)
        db.execute(QStringLiteral("INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate) "
                                  "VALUES (?1, ?2, ?3, ?4)"),
                   {department, section, start, end});
    return std::nullopt;
}

// Posts ("1") or unposts ("0") the dated schedules of the scope in the range: department ("" every
// department), section ("" the whole department), start, end, flag.
Result UpdateSchedulePostStatus(Server& s, const ProcArgs& a)
{
    const QString flag = a.code(4);
    if (flag != QLatin1String("0") && flag != QLatin1String("1"))
        throw ServerError(QStringLiteral("The posting flag must be '1' (post) or '0' (unpost)."));
    const QString start = RequiredDay(a, 2, "start date");
    const QString end = RequiredDay(a, 3, "end date");
    s.engine().execute(QStringLiteral("UPDATE tbtMultiSched SET Posted = ?5 WHERE sDate >= ?3 AND sDate < ?4 AND Empnum IN (%1)")
                           .arg(QLatin1String(kScopeEmployees)),
                       {a.code(0), a.code(1), start, DayAfter(end), flag});
    return std::nullopt;
}

// ---- employee lists ----------------------------------------------------------------------------------

// The employees of a list with their names ("Last, First M."), by employee number.
Result LoadEmployeeList(Server& s, const QString& table)
{
    return s.engine().query(QStringLiteral(
        "SELECT x.Empnum AS \"EMP. NO.\", COALESCE(m.Lastname || ', ' || m.Firstname || "
        "CASE WHEN COALESCE(m.Middlename, '') = '' THEN '' ELSE ' ' || substr(m.Middlename, 1, 1) || '.' END, '') "
        "AS \"EMPLOYEE NAME\" FROM %1 x LEFT JOIN tbcMaster m ON m.Empnum = x.Empnum ORDER BY x.Empnum").arg(table));
}

// Adds one employee to a list: employee number, name (the name is the master file's). An empty
// number adds nothing; an employee already listed stays listed once.
Result SaveEmployeeList(Server& s, const QString& table, const ProcArgs& a)
{
    const QString empnum = a.code(0);
    if (empnum.isEmpty()) return std::nullopt;
    s.engine().execute(QStringLiteral("INSERT INTO %1 (Empnum) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE Empnum = ?1)")
                           .arg(table),
                       {empnum});
    return std::nullopt;
}

} // namespace

void RegisterPeriodsProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("sp_GetHolidayFile"), GetHolidayFile);
    server.registerProcedure(QStringLiteral("sp_GetHolidayNewCode"), GetHolidayNewCode);
    server.registerProcedure(QStringLiteral("sp_SaveHolidayFile"), SaveHolidayFile);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_AllDepartmentCutoff"), SaveAllDepartmentCutoff);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_DepartmentCutOff"), GetDepartmentCutOff);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Search_ScheduleEntryStatus"), SearchScheduleEntryStatus);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_DepartmentCutoff"), SaveDepartmentCutoff);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Update_SchedulePostStatus"), UpdateSchedulePostStatus);
    for (const char* list : {"ExemptedToLog", "WithoutHolidayPrivilege"}) {
        const QString table = QStringLiteral("tbt") + QLatin1String(list);
        server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_") + QLatin1String(list),
                                 [table](Server& s, const ProcArgs&) { return LoadEmployeeList(s, table); });
        server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_") + QLatin1String(list),
                                 [table](Server& s, const ProcArgs& a) { return SaveEmployeeList(s, table, a); });
    }
}

} // namespace tallora::server
