// The department schedule grid: a department's (or section's) employees against 31 days from a
// start date, the save of one plotted day and the log of a posting.
//
// A plotted day is written through WriteDatedSchedule (Shifts.cpp), the same road as the weekly
// copy and the batch update, so processing reads it like any other dated schedule.
#include "server/Server.h"
#include "server/procedures/DatedSchedule.h"

#include <QCryptographicHash>
#include <map>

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
                                                       "AND upper(trim(DepartmentCode)) = upper(trim(?2)) AND ifnull(Status, '1') = '1'"),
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

// The texts of a stored row, in the order the day's stamp folds them.
QString RowText(const QVariantList& r, int from)
{
    QStringList cells;
    for (int c = from; c < r.size(); ++c) cells << (r[c].isNull() ? QStringLiteral("<NULL>") : r[c].toString());
    return cells.join(QChar(0x1f));
}

// Start date, department, section, scope ("1" the whole department, "2" its section), two values
// of which one may name the report group and one the user (a user who holds some sections of the
// department only sees their employees), and optionally the company. One row per active
// employee, by name: EMPNUM, EMPLOYEE NAME, POSITION, STARTDATE (the first day as "MM/dd/yyyy"),
// then per day k of 31 the shift code Dk ("" when none) and its posted flag Pk ("1" or "0"), and
// after the 31 pairs each day's stamp Vk ("" when the day has no row; any change to any of the
// day's rows changes it), by which a save sees whether the day is still as it was loaded.
//
// A day's code: the codes of its rows in time order, each once. A row without a code (the second
// half of a split shift as it was once stored) belongs to the code before it, so that such a day
// shows one code; a day of two codes (a half-day leave and a half-day shift) shows both, "VL/D7".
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

    QVariantList range = filter;
    range << StoredText(start) << StoredText(start.addDays(kGridDays));
    const ResultSet plotted = db.query(
        QStringLiteral("SELECT ms.Empnum, ms.sDate, ifnull(ms.Code, ''), ifnull(ms.Posted, '0'), ms.SchedId, ms.Code, ms.TimeIn, "
                       "ms.TimeOut, ms.Type, ms.Remarks, ms.DepartmentCode, ms.Posted, ms.EncodedBy, ms.EncodedDate "
                       "FROM tbtMultiSched ms WHERE ms.sDate >= ?6 AND ms.sDate < ?7 AND ms.Empnum IN (SELECT m.Empnum ") +
            employees + QStringLiteral(") ORDER BY ms.Empnum, ms.sDate, ms.TimeIn, ms.SchedId"),
        range);
    struct Day {
        QStringList codes;
        QString flag;
        QCryptographicHash stamp{QCryptographicHash::Sha1};
    };
    std::map<QString, Day> days;   // "empnum|day"
    for (const QVariantList& r : plotted.rows) {
        const QString key = r[0].toString() + QLatin1Char('|') + QString::number(start.daysTo(DayOf(r[1])));
        Day& d = days[key];
        const QString code = r[2].toString().trimmed();
        if (d.flag.isEmpty()) d.flag = r[3].toString() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        if (!code.isEmpty() && !d.codes.contains(code)) d.codes << code;
        d.stamp.addData(RowText(r, 4).toUtf8());
        d.stamp.addData("\x1e");
    }

    ResultSet out;
    out.columns = {QStringLiteral("EMPNUM"), QStringLiteral("EMPLOYEE NAME"), QStringLiteral("POSITION"), QStringLiteral("STARTDATE")};
    for (int k = 1; k <= kGridDays; ++k) out.columns << QStringLiteral("D%1").arg(k) << QStringLiteral("P%1").arg(k);
    for (int k = 1; k <= kGridDays; ++k) out.columns << QStringLiteral("V%1").arg(k);
    out.dateColumns = std::vector<bool>(size_t(out.columns.size()), false);
    const QString first = start.toString(QStringLiteral("MM/dd/yyyy"));
    for (const QVariantList& p : people.rows) {
        QVariantList row{p[0], p[1], p[2], first};
        QVariantList stamps;
        for (int k = 0; k < kGridDays; ++k) {
            const auto it = days.find(p[0].toString() + QLatin1Char('|') + QString::number(k));
            const bool any = it != days.end();
            row << (any ? it->second.codes.join(QLatin1Char('/')) : QString()) << (any ? it->second.flag : QStringLiteral("0"));
            stamps << (any ? QString::fromLatin1(it->second.stamp.result().toHex().left(20)) : QString());
        }
        row << stamps;
        out.rows.push_back(row);
    }
    return out;
}

// Employee, date, shift code, schedule type, posted flag, user. A day that already holds the
// same shift (and no other) keeps its rows (and any times changed elsewhere) and takes the flag;
// another shift replaces the day's rows. An empty code keeps the day's rows as they are and sets
// only their posted flag: a posting marks the days it did not change that way.
Result SaveScheduleEntry(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString empnum = a.code(0);
    const QString code = a.code(2);
    const QString posted = a.code(4);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Empnum = ?1"), {empnum}).toInt() == 0)
        throw ServerError(QStringLiteral("The employee '%1' does not exist.").arg(empnum));
    const QDate date = RequiredDate(a, 1, "date");
    if (!code.isEmpty() && db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcShifts WHERE Code = ?1"), {code}).toInt() == 0)
        throw ServerError(QStringLiteral("The shift code '%1' does not exist.").arg(code));
    if (posted != QLatin1String("0") && posted != QLatin1String("1"))
        throw ServerError(QStringLiteral("The posting flag must be '1' (posted) or '0' (not posted)."));
    const QString day = StoredText(date);
    if (!code.isEmpty()) {
        // Rows without a code belong to the shift before them.
        const ResultSet held = db.query(QStringLiteral("SELECT DISTINCT ifnull(Code, '') FROM tbtMultiSched WHERE Empnum = ?1 "
                                                       "AND sDate = ?2 AND trim(ifnull(Code, '')) <> ''"),
                                        {empnum, day});
        const bool same = held.rows.size() == 1 && held.rows[0][0].toString().trimmed() == code;
        if (!same) WriteDatedSchedule(db, empnum, date, code, a.code(3), QStringLiteral("Schedule entry"), a.code(5));
    }
    db.execute(QStringLiteral("UPDATE tbtMultiSched SET Posted = ?3 WHERE Empnum = ?1 AND sDate = ?2 AND ifnull(Posted, '') <> ?3"),
               {empnum, day, posted});
    return std::nullopt;
}

// User, department, start date, section and optionally "1" a posting (without it) or "0" an
// unposting: one row of the posting log.
Result SavePostSchedLogs(Server& s, const ProcArgs& a)
{
    const QString department = a.code(1);
    if (department.isEmpty()) throw ServerError(QStringLiteral("The department is required."));
    const QDate start = RequiredDate(a, 2, "start date");
    const QString posted = a.count() > 4 ? a.code(4) : QStringLiteral("1");
    if (posted != QLatin1String("0") && posted != QLatin1String("1"))
        throw ServerError(QStringLiteral("The posting flag must be '1' (post) or '0' (unpost)."));
    s.engine().execute(QStringLiteral("INSERT INTO tbtPostSchedLogs (UserID, DepartmentCode, SectionCode, StartDate, PostedDate, "
                                      "Posted) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                       {a.code(0), department, a.code(3), StoredText(start), StoredNow(), posted});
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
