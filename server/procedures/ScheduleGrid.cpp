// The department schedule grid: a department's (or section's) employees against 31 days from a
// start date, the save of one plotted day and the log of a posting.
//
// A plotted day is written through WriteDatedSchedule (Shifts.cpp), the same road as the weekly
// copy and the batch update, so processing reads it like any other dated schedule.
#include "server/Server.h"
#include "server/procedures/DatedSchedule.h"

#include <QHash>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

constexpr int kGridDays = 31;

QDate DayOf(const QVariant& stored) { return NaiveDateTime(stored.toString()).date(); }

QDate RequiredDate(const ProcArgs& a, int i, const char* what)
{
    const QDate d = DayOf(DateArg(a, i));
    if (!d.isValid()) throw ServerError(QStringLiteral("The %1 is required.").arg(QLatin1String(what)));
    return d;
}

// The report group among the fifth and sixth values: the department loads send the user and the
// report group there, every other load the report group and an empty text.
QString ReportGroupOf(Engine& db, const ProcArgs& a)
{
    for (int i : {4, 5}) {
        const QString v = a.code(i);
        if (!v.isEmpty() && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcReportGroup WHERE Code = ?1"), {v}).toInt() > 0)
            return v;
    }
    return QString();
}

// The sections of the department that a user named among the fifth and sixth values holds, when
// his access rows name sections only ("" when he holds the whole department, or is not named).
QString UserSectionsOf(Engine& db, const ProcArgs& a, const QString& department)
{
    for (int i : {4, 5}) {
        const ResultSet rows = db.query(QStringLiteral("SELECT ifnull(SectionCode, '') FROM tbUserSettings WHERE UserID = ?1 "
                                                       "AND DepartmentCode = ?2 AND ifnull(Status, '1') = '1'"),
                                        {a.code(i), department});
        if (a.code(i).isEmpty() || rows.rows.empty()) continue;
        QStringList sections;
        for (const QVariantList& r : rows.rows) {
            if (r[0].toString().trimmed().isEmpty()) return QString();
            sections << r[0].toString().trimmed();
        }
        return sections.join(QLatin1Char(','));
    }
    return QString();
}

// Start date, department, section, scope ("1" the whole department, "2" its section), two values
// of which one may name the report group and one the user (a user who holds some sections of the
// department only sees their employees), and optionally the company. One row per active
// employee, by name: EMPNUM, EMPLOYEE NAME, POSITION, STARTDATE (the first day as "MM/dd/yyyy"),
// then per day k of 31 the shift code Dk ("" when none) and its posted flag Pk ("1" or "0").
Result LoadScheduleEntry(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QDate start = RequiredDate(a, 0, "start date");
    const QString department = a.code(1);
    const QString section = a.code(3) == QLatin1String("2") ? a.code(2) : QString();
    const QVariantList filter{department, section, ReportGroupOf(db, a), a.code(6),
                              QLatin1Char(',') + UserSectionsOf(db, a, department) + QLatin1Char(',')};
    const QString employees = QStringLiteral(
        "FROM tbcMaster m WHERE m.EmployeeStatusCode = '1' AND m.DepartmentCode = ?1 AND (?2 = '' OR m.SectionCode = ?2) "
        "AND (?3 = '' OR m.ReportGroupCode = ?3) AND (?4 = '' OR m.CompanyCode = ?4) "
        "AND (?5 = ',,' OR instr(?5, ',' || ifnull(m.SectionCode, '') || ',') > 0)");
    const ResultSet people = db.query(
        QStringLiteral("SELECT m.Empnum, m.Lastname || ', ' || m.Firstname || CASE WHEN ifnull(m.Middlename, '') = '' THEN '' "
                       "ELSE ' ' || substr(m.Middlename, 1, 1) || '.' END, "
                       "ifnull((SELECT p.Description FROM tbcPosition p WHERE p.Code = m.PositionCode), '') ") +
            employees + QStringLiteral(" ORDER BY m.Lastname, m.Firstname, m.Empnum"),
        filter);

    // The first row of each employee's day (a day split at its break has two of the same code).
    QVariantList range = filter;
    range << StoredText(start) << StoredText(start.addDays(kGridDays));
    const ResultSet plotted = db.query(
        QStringLiteral("SELECT ms.Empnum, ms.sDate, ifnull(ms.Code, ''), ifnull(ms.Posted, '0') FROM tbtMultiSched ms "
                       "WHERE ms.sDate >= ?6 AND ms.sDate < ?7 AND ms.Empnum IN (SELECT m.Empnum ") +
            employees + QStringLiteral(") ORDER BY ms.Empnum, ms.sDate, ms.TimeIn"),
        range);
    QHash<QString, std::pair<QString, QString>> cells;   // "empnum|day" -> code, flag
    for (const QVariantList& r : plotted.rows) {
        const QString key = r[0].toString() + QLatin1Char('|') + QString::number(start.daysTo(DayOf(r[1])));
        if (!cells.contains(key)) cells.insert(key, {r[2].toString(), r[3].toString() == QLatin1String("1") ? "1" : "0"});
    }

    ResultSet out;
    out.columns = {QStringLiteral("EMPNUM"), QStringLiteral("EMPLOYEE NAME"), QStringLiteral("POSITION"), QStringLiteral("STARTDATE")};
    for (int k = 1; k <= kGridDays; ++k) out.columns << QStringLiteral("D%1").arg(k) << QStringLiteral("P%1").arg(k);
    out.dateColumns = std::vector<bool>(size_t(out.columns.size()), false);
    const QString first = start.toString(QStringLiteral("MM/dd/yyyy"));
    for (const QVariantList& p : people.rows) {
        QVariantList row{p[0], p[1], p[2], first};
        for (int k = 0; k < kGridDays; ++k) {
            const auto it = cells.constFind(p[0].toString() + QLatin1Char('|') + QString::number(k));
            row << (it == cells.constEnd() ? QString() : it->first) << (it == cells.constEnd() ? QStringLiteral("0") : it->second);
        }
        out.rows.push_back(row);
    }
    return out;
}

// Employee, date, shift code, schedule type, posted flag, user. A day that already holds the
// same shift keeps its rows (and any times changed elsewhere) and takes the flag; another shift
// replaces the day's rows.
Result SaveScheduleEntry(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString empnum = a.code(0);
    const QString code = a.code(2);
    const QString posted = a.code(4);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Empnum = ?1"), {empnum}).toInt() == 0)
        throw ServerError(QStringLiteral("The employee '%1' does not exist.").arg(empnum));
    const QDate date = RequiredDate(a, 1, "date");
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcShifts WHERE Code = ?1"), {code}).toInt() == 0)
        throw ServerError(QStringLiteral("The shift code '%1' does not exist.").arg(code));
    if (posted != QLatin1String("0") && posted != QLatin1String("1"))
        throw ServerError(QStringLiteral("The posting flag must be '1' (posted) or '0' (not posted)."));
    const QString day = StoredText(date);
    const ResultSet held = db.query(QStringLiteral("SELECT DISTINCT ifnull(Code, '') FROM tbtMultiSched WHERE Empnum = ?1 AND sDate = ?2"),
                                    {empnum, day});
    const bool same = held.rows.size() == 1 && held.rows[0][0].toString() == code;
    if (!same) WriteDatedSchedule(db, empnum, date, code, a.code(3), QStringLiteral("Schedule entry"), a.code(5));
    db.execute(QStringLiteral("UPDATE tbtMultiSched SET Posted = ?3 WHERE Empnum = ?1 AND sDate = ?2"), {empnum, day, posted});
    return std::nullopt;
}

// User, department, start date, section: one row of the posting log.
Result SavePostSchedLogs(Server& s, const ProcArgs& a)
{
    const QString department = a.code(1);
    if (department.isEmpty()) throw ServerError(QStringLiteral("The department is required."));
    const QDate start = RequiredDate(a, 2, "start date");
    s.engine().execute(QStringLiteral("INSERT INTO tbtPostSchedLogs (UserID, DepartmentCode, SectionCode, StartDate, PostedDate) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {a.code(0), department, a.code(3), StoredText(start), StoredNow()});
    return std::nullopt;
}

} // namespace

void RegisterScheduleGridProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_ScheduleEntry"), LoadScheduleEntry);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_ScheduleEntry"), SaveScheduleEntry);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_SavePostSchedLogs"), SavePostSchedLogs);
}

} // namespace tallora::server
