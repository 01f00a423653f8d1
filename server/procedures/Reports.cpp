// The reports' side of the server: the query a report definition asks for (read-only, its
// parameters bound by name), the two preparation procedures the report screen sends before some
// reports, and the payroll database's report-group functions.
#include "server/Server.h"
#include "server/procedures/PunchDay.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

// The rows the preparation procedures leave for the reports live in temporary tables: each
// session has its own, so two users preparing reports at once do not mix their rows.
// tbrReportDTR: the days of the DTR reports, every processed row of the chosen employees and
// range and one empty row for each of their days without one; its night minutes are those of
// ordinary days (NPMin) and those on holidays, legal and special together (NPHolidayMin), as its
// holiday minutes are the two kinds together. tbrFailedLogs: the days of a range
// whose punches do not pair and the scheduled working days without any punch; tbrPunchDayCounts
// the days the other three punch reports may list, with their punches counted; tbrPunchDays each
// punch of a range with its day. tbrNameOrder: the place of each chosen employee in the order of
// last name, first name and number, as the reports list employees (NameOrder), and in the order of
// his department (its description, else its code) and then those (DepartmentOrder), worked out once
// an employee: the DTR and the schedule sort their days by it, not by the names, which a server
// would compare again for every pair of days (several times the rest of the query on a server).
const char* const kScratchTables =
    "CREATE TEMP TABLE IF NOT EXISTS tbrReportDTR (\n"
    "    ReportDTRId  INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "    Empnum       VARCHAR(20) NOT NULL,\n"
    "    TransDate    DATETIME NOT NULL,\n"
    "    TimeIn       DATETIME,\n"
    "    TimeOut      DATETIME,\n"
    "    SchedMin     INTEGER DEFAULT 0,\n"
    "    TardyMin     INTEGER DEFAULT 0,\n"
    "    UndertimeMin INTEGER DEFAULT 0,\n"
    "    WorkMin      INTEGER DEFAULT 0,\n"
    "    OTMin        INTEGER DEFAULT 0,\n"
    "    NPMin        INTEGER DEFAULT 0,\n"
    "    NPHolidayMin INTEGER DEFAULT 0,\n"
    "    HolidayMin   INTEGER DEFAULT 0,\n"
    "    Type         VARCHAR(5),\n"
    "    ShiftCode    VARCHAR(7),\n"
    "    Kind         VARCHAR(1) DEFAULT ''\n"
    ");\n"
    "CREATE INDEX IF NOT EXISTS temp.ixReportDTREmp ON tbrReportDTR (Empnum, TransDate);\n"
    "CREATE TEMP TABLE IF NOT EXISTS tbrNameOrder (\n"
    "    Empnum          VARCHAR(20) NOT NULL,\n"
    "    NameOrder       INTEGER NOT NULL,\n"
    "    DepartmentOrder INTEGER NOT NULL\n"
    ");\n"
    "CREATE INDEX IF NOT EXISTS temp.ixNameOrderEmp ON tbrNameOrder (Empnum);\n"
    "CREATE TEMP TABLE IF NOT EXISTS tbrFailedLogs (\n"
    "    FailedLogId INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "    Empnum      VARCHAR(20) NOT NULL,\n"
    "    LogDay      DATETIME NOT NULL,\n"
    "    ShiftCode   VARCHAR(7),\n"
    "    Punches     INTEGER DEFAULT 0,\n"
    "    InPunches   INTEGER DEFAULT 0,\n"
    "    OutPunches  INTEGER DEFAULT 0,\n"
    "    Remarks     VARCHAR(100)\n"
    ");\n"
    "CREATE TEMP TABLE IF NOT EXISTS tbrPunchDayCounts (\n"
    "    Empnum     VARCHAR(20) COLLATE TSQL NOT NULL,\n"
    "    LogDay     DATETIME NOT NULL,\n"
    "    NextDay    DATETIME NOT NULL,\n"
    "    Punches    INTEGER NOT NULL,\n"
    "    InPunches  INTEGER NOT NULL,\n"
    "    OutPunches INTEGER NOT NULL\n"
    ");\n"
    "CREATE TEMP TABLE IF NOT EXISTS tbrPunchDays (\n"
    "    LogId     INTEGER NOT NULL,\n"
    "    Empnum    VARCHAR(20) COLLATE TSQL NOT NULL,\n"
    "    LogDate   DATETIME NOT NULL,\n"
    "    Direction VARCHAR(1) NOT NULL,\n"
    "    LogDay    DATETIME NOT NULL\n"
    ");\n";

void EnsureScratchTables(Engine& db) { db.exec(QString::fromUtf8(kScratchTables)); }

// proc_TIMEKEEPING_Report_Query 'query', 'name1', 'value1', 'name2', 'value2', ...
// Runs one read-only statement of a report definition. Each parameter name is the name of a
// ":name" placeholder of the query; a name ending in ":date" takes a month/day/year date (an
// empty one binds NULL). Placeholders without a value bind an empty text. The values are bound,
// never pasted into the statement.
Result ReportQuery(Server& s, const ProcArgs& a)
{
    const QString query = a.text(0).trimmed();
    if (query.isEmpty()) throw ServerError(QStringLiteral("The report has no query."));

    QHash<QString, QVariant> values;
    for (int i = 1; i < a.count(); i += 2) {
        QString name = a.code(i);
        if (name.isEmpty()) continue;
        QVariant value = a.text(i + 1);
        if (name.endsWith(QLatin1String(":date"), Qt::CaseInsensitive)) {
            name.chop(5);
            value = DateArg(a, i + 1);
        }
        values.insert(name.toUpper(), value);
    }

    // Find the statement's placeholders and make sure it only reads.
    QVariantList params;
    for (const QString& raw : s.engine().checkReadOnly(query).parameterNames) {
        const QString name = raw.toUpper();
        params << (values.contains(name) ? values.value(name) : QVariant(QString()));
    }
    // The engine binds by position; the ":name" placeholders are numbered in order of first use.
    return s.engine().query(query, params);
}

// The filters the DTR-type reports share: employee, status, department, report group, from, to,
// section (every empty one lets all pass).
struct DtrFilters {
    QString empnum, status, department, group, section;
    QDate from, to;
};

DtrFilters ReadFilters(const ProcArgs& a)
{
    DtrFilters f{a.code(0), a.code(1), a.code(2), a.code(3), a.code(6), {}, {}};
    const QVariant from = DateArg(a, 4);
    const QVariant to = DateArg(a, 5);
    if (from.isNull() || to.isNull()) throw ServerError(QStringLiteral("The report needs a date range."));
    f.from = QDate::fromString(from.toString().left(10), Qt::ISODate);
    f.to = QDate::fromString(to.toString().left(10), Qt::ISODate);
    if (f.to < f.from) std::swap(f.from, f.to);
    return f;
}

const char* const kEmployeeFilter =
    "(?1 = '' OR m.Empnum = ?1) AND (?2 = '' OR m.EmployeeStatusCode = ?2) AND (?3 = '' OR m.DepartmentCode = ?3) "
    "AND (?4 = '' OR m.ReportGroupCode = ?4) AND (?5 = '' OR m.SectionCode = ?5)";

void DtrDaysWithoutRows(Engine& db, const DtrFilters& f);

// proc_TIMEKEEPING_Report_DTR_New_Intialized 'emp','status','dept','group','from','to','section'
// Lays out the days of the DTR reports in tbrReportDTR: the processed rows of the range (an
// overtime row carries its minutes as overtime), and an empty row for each day without one
// (DtrDaysWithoutRows).
Result ReportDtrInitialized(Server& s, const ProcArgs& a)
{
    const DtrFilters f = ReadFilters(a);
    Engine& db = s.engine();
    EnsureScratchTables(db);
    const QString from = StoredText(f.from);
    const QString endExclusive = StoredText(f.to.addDays(1));
    const QVariantList filters{f.empnum, f.status, f.department, f.group, f.section, from, endExclusive};
    const bool own = !db.inTransaction();
    if (own) db.begin();
    try {
        db.emptyTempTable(QStringLiteral("tbrReportDTR"));
        db.emptyTempTable(QStringLiteral("tbrNameOrder"));
        db.execute(QStringLiteral("INSERT INTO tbrNameOrder (Empnum, NameOrder, DepartmentOrder) "
                                  "SELECT m.Empnum, ROW_NUMBER() OVER (ORDER BY m.Lastname, m.Firstname, m.Empnum), "
                                  "ROW_NUMBER() OVER (ORDER BY IFNULL(dp.Description, m.DepartmentCode), m.Lastname, m.Firstname, m.Empnum) "
                                  "FROM tbcMaster m LEFT JOIN tbcDepartment dp ON dp.Code = m.DepartmentCode WHERE ") +
                       QLatin1String(kEmployeeFilter),
                   QVariantList{f.empnum, f.status, f.department, f.group, f.section});
        // (a processed row's date is stored as the save gives it, "yyyy-MM-dd HH:mm:ss": its day is
        // its first ten characters, which a server takes without working a date out for each row)
        db.execute(QStringLiteral(
                       "INSERT INTO tbrReportDTR (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, "
                       "OTMin, NPMin, NPHolidayMin, HolidayMin, Type, ShiftCode, Kind) "
                       "SELECT d.Empnum, substr(d.TransDate, 1, 10) || ' 00:00:00', d.TimeIn, d.TimeOut, "
                       "CASE WHEN d.Kind = 'W' THEN IFNULL(d.SchedMin,0) ELSE 0 END, "
                       "CASE WHEN d.Kind = 'W' THEN IFNULL(d.TardyMin,0) ELSE 0 END, "
                       "CASE WHEN d.Kind = 'W' THEN IFNULL(d.UndertimeMin,0) ELSE 0 END, "
                       "CASE WHEN d.Kind = 'W' THEN IFNULL(d.WorkMin,0) ELSE 0 END, "
                       "CASE WHEN d.Kind = 'O' THEN IFNULL(d.WorkMin,0) ELSE 0 END, "
                       "IFNULL(d.NPMin,0), IFNULL(d.NP2Min,0) + IFNULL(d.NP3Min,0), IFNULL(d.HolidayMin,0) + IFNULL(d.Holiday2Min,0), "
                       "d.Type, d.ShiftCode, d.Kind "
                       "FROM tbtDataMonth d JOIN tbcMaster m ON m.Empnum = d.Empnum "
                       "WHERE d.TransDate >= ?6 AND d.TransDate < ?7 AND ") +
                       QLatin1String(kEmployeeFilter),
                   filters);
        DtrDaysWithoutRows(db, f);
        if (own) db.commit();
    } catch (...) {
        if (own) db.rollback();
        throw;
    }
    return std::nullopt;
}

// An employee's day (EmpnumKey, the day's number).
using DayKey = std::pair<QString, qint64>;

// The empty rows of the DTR reports' days (ReportDtrInitialized): for each employee the filters
// choose who has a processed row or a schedule row in the range, one row for each day of the
// range without a processed row, with the day's shift: the shift a report shows for the day, its
// first schedule row by time in, the rows with times (the ones processing reads) before those
// without, the lower code between rows of the same time, so that both engines show the same one
// (none without a row). The range's processed days and schedule rows are read once and the days
// worked out here, so that only the rows written go to the database: a server answered the same
// in SQL (a day list crossed with the employees, a look-up for each day) in several times the
// file's time.
void DtrDaysWithoutRows(Engine& db, const DtrFilters& f)
{
    const QVariantList bounds{StoredText(f.from), StoredText(f.to.addDays(1))};
    const auto text = [](const Engine::Row& r, int c) { return r.isNull(c) ? QByteArrayView() : r.utf8(c); };
    // the employees with a processed row or a schedule row in the range (EmpnumKey), and the
    // days of each that have a processed row
    QSet<QString> active;
    QSet<DayKey> processed;
    db.forEachRow(QStringLiteral("SELECT d.Empnum, d.TransDate || '' FROM tbtDataMonth d WHERE d.TransDate >= ?1 AND d.TransDate < ?2"),
                  bounds, [&](const Engine::Row& r) {
                      const QString key = EmpnumKey(r.utf8(0));
                      active.insert(key);
                      if (const auto at = StoredSeconds(text(r, 1))) processed.insert({key, *at / 86400});
                  });
    struct Shift {
        std::optional<QString> code;
        std::tuple<int, QString, QString> order;   // (no time in, time in, code as compared)
    };
    QHash<DayKey, Shift> shifts;
    db.forEachRow(QStringLiteral("SELECT s.Empnum, s.sDate || '', s.Code, s.TimeIn || '' FROM tbtMultiSched s "
                                 "WHERE s.sDate >= ?1 AND s.sDate < ?2"),
                  bounds, [&](const Engine::Row& r) {
                      const QString key = EmpnumKey(r.utf8(0));
                      active.insert(key);
                      const auto day = StoredSeconds(text(r, 1));
                      if (!day) return;
                      const std::optional<QString> code =
                          r.isNull(2) ? std::nullopt : std::optional<QString>(QString::fromUtf8(r.utf8(2)));
                      std::tuple<int, QString, QString> order{r.isNull(3) ? 1 : 0, QString::fromUtf8(text(r, 3)),
                                                              code ? EmpnumKey(r.utf8(2)) : QString()};
                      const DayKey at{key, *day / 86400};
                      const auto it = shifts.find(at);
                      if (it == shifts.end())
                          shifts.insert(at, Shift{code, std::move(order)});
                      else if (order < it->order)
                          *it = Shift{code, std::move(order)};
                  });
    // one insert a day, through the statement run very often (a server sends the rows in batches
    // without waiting for them)
    static const QString insert =
        QStringLiteral("INSERT INTO tbrReportDTR (Empnum, TransDate, ShiftCode, Kind) VALUES (?1, ?2, ?3, ?4)");
    static const QString none;
    std::vector<QString> days;
    for (QDate d = f.from; d <= f.to; d = d.addDays(1)) days.push_back(StoredText(d));
    const qint64 first = f.from.toJulianDay();
    std::vector<QString> employees;
    db.forEachRow(QStringLiteral("SELECT m.Empnum FROM tbcMaster m WHERE ") + QLatin1String(kEmployeeFilter),
                  {f.empnum, f.status, f.department, f.group, f.section},
                  [&](const Engine::Row& r) { employees.push_back(QString::fromUtf8(r.utf8(0))); });
    for (const QString& empnum : employees) {
        const QString key = EmpnumKey(empnum.toUtf8());
        if (!active.contains(key)) continue;
        for (size_t i = 0; i < days.size(); ++i) {
            const DayKey day{key, first + qint64(i)};
            if (processed.contains(day)) continue;
            const auto shift = shifts.constFind(day);
            const Engine::Param values[] = {
                Engine::Param::Of(QStringView(empnum)), Engine::Param::Of(QStringView(days[i])),
                shift != shifts.constEnd() && shift->code ? Engine::Param::Of(QStringView(*shift->code)) : Engine::Param{},
                Engine::Param::Of(QStringView(none))};
            db.execute(insert, values);
        }
    }
}

// The punch days: each punch of from..to and of the days either side of it (from the day before
// `from` to the day after `to`) and the day it belongs to, the day processing reads it for, in one
// ordered pass over each employee's punches (ReadPunchDays; the punch reports' preparations
// count them where they are, FillPunchDays writes them to tbrPunchDays):
// - Only a punch whose direction is exactly 'I' or 'O' is one (processing passes over any other
//   letter, a lower-case one included).
// - A day holds the punches near its working rows (times in and out, a shift neither a rest day
//   nor a paid leave) and near the overtime filed for it, whose pairs processing matches against
//   them: from four hours before a row's or a filing's start to four hours after its end, so the
//   overtime filed after a night carries the night's punches to its end. A punch inside a row's
//   or a filing's own times belongs to that day before any day whose window only reaches it (a
//   very late arrival inside the night shift's hours is the night's); among the days that hold it
//   alike an IN goes to the latest (it starts that day's work) and an OUT to the earliest (it ends
//   the night). A punch no day holds belongs to its calendar day. Only the rows and filings of the
//   day before the punch's, its own and the day after are looked at.
// - The punches pair as processing pairs them (DtrEngine::PairPunches): in time order, an OUT
//   ends the pair of the last IN before it when no pair has ended since. An OUT that ends a pair
//   belongs to its IN's day wherever that day holds it: the night's OUT a few minutes into the
//   morning shift that follows the night is the night's, though it lies inside the morning's row.
//   (An OUT a day's window does not reach, a day's IN paired with the next day's OUT, keeps its
//   own day.)
// vwPunchDay gives the days of the first two rules in SQL; ReadPunchDays (PunchDay.h) gives them
// as one merge of the punches and rows sorted by employee and time, which a server answers in a
// fraction of the view's time, and processing reads a period's punches by it.

void FillPunchDays(Engine& db, QDate from, QDate to)
{
    db.emptyTempTable(QStringLiteral("tbrPunchDays"));
    const std::vector<PunchDay> punches = ReadPunchDays(db, from, to);
    // one insert a punch, through the statement run very often (a server sends the rows in
    // batches without waiting for them)
    static const QString insert = QStringLiteral("INSERT INTO tbrPunchDays (LogId, Empnum, LogDate, Direction, LogDay) "
                                                 "VALUES (?1, ?2, ?3, ?4, ?5)");
    static const QString in = QStringLiteral("I"), out = QStringLiteral("O");
    for (const PunchDay& p : punches) {
        const QString day = StoredText(QDate::fromJulianDay(p.day));
        const Engine::Param values[] = {Engine::Param::Of(p.id), Engine::Param::Of(QStringView(p.empnum)),
                                        Engine::Param::Of(QStringView(p.logDate)), Engine::Param::Of(QStringView(p.in ? in : out)),
                                        Engine::Param::Of(QStringView(day))};
        db.execute(insert, values);
    }
}

// The range of a punch report's preparation: from and to of the arguments, in order; an empty
// one is the log sheet's first (last) day. listFrom and listTo are the dates given (in order when
// both are), an empty one invalid: the reports' date range lets every day on that side through.
struct PunchReportDates {
    QDate from, to;
    QDate listFrom, listTo;
};

PunchReportDates PunchReportRange(Engine& db, const ProcArgs& a, bool needed)
{
    const QVariant fromArg = DateArg(a, 0);
    const QVariant toArg = DateArg(a, 1);
    if (needed && (fromArg.isNull() || toArg.isNull())) throw ServerError(QStringLiteral("The report needs a date range."));
    const auto dayOf = [](const QVariant& v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); };
    PunchReportDates r{dayOf(fromArg), dayOf(toArg), dayOf(fromArg), dayOf(toArg)};
    if (!r.from.isValid() || !r.to.isValid()) {
        const ResultSet rs = db.query(QStringLiteral("SELECT MIN(LogDate) || '', MAX(LogDate) || '' FROM tbtLogSheet"));
        const QDate first = rs.rows.empty() ? QDate() : dayOf(rs.rows.front().value(0));
        const QDate last = rs.rows.empty() ? QDate() : dayOf(rs.rows.front().value(1));
        if (!r.from.isValid()) r.from = first.isValid() ? first : QDate(2000, 1, 1);
        if (!r.to.isValid()) r.to = last.isValid() ? last : r.from;
    }
    if (r.to < r.from) std::swap(r.from, r.to);
    if (r.listFrom.isValid() && r.listTo.isValid() && r.listTo < r.listFrom) std::swap(r.listFrom, r.listTo);
    return r;
}

// proc_TIMEKEEPING_ReportPunchDays_Initialized 'from' , 'to'
// Lays out in tbrPunchDays the punches of the range and of the days either side of it, each with
// its day (FillPunchDays), for a report that reads the punches one by one. An empty date reaches
// to the log sheet's first or last day.
Result ReportPunchDaysInitialized(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    EnsureScratchTables(db);
    const PunchReportDates range = PunchReportRange(db, a, false);
    const bool own = !db.inTransaction();
    if (own) db.begin();
    try {
        FillPunchDays(db, range.from, range.to);
        if (own) db.commit();
    } catch (...) {
        if (own) db.rollback();
        throw;
    }
    return std::nullopt;
}


// The schedule of an employee's day: the shift a report shows (DayShift: the first row by time
// in, rows with times before those without, the lower code between rows of the same time), the
// lowest code of its working rows (a shift neither a rest day nor a paid leave; none: no working
// row) and how many of those rows have a time in.
struct ScheduledDay {
    QString empnum;
    std::optional<QString> shift;
    std::tuple<int, qint64, QString> shiftOrder;
    bool hasShift = false;
    QString workingEmpnum;
    std::optional<QString> working;
    int timedWorkingRows = 0;
};

// The schedule rows of the days from..to, read once (an invalid date: no bound on that side).
std::map<DayKey, ScheduledDay> ReadScheduledDays(Engine& db, QDate from, QDate to)
{
    const QSet<QString> workingCodes = WorkingShiftCodes(db);
    QString sql = QStringLiteral("SELECT s.Empnum, s.sDate || '', s.Code, s.TimeIn || '' FROM tbtMultiSched s WHERE 1 = 1");
    QVariantList bounds;
    if (from.isValid()) {
        bounds << StoredText(from);
        sql += QStringLiteral(" AND s.sDate >= ?%1").arg(bounds.size());
    }
    if (to.isValid()) {
        bounds << StoredText(to.addDays(1));
        sql += QStringLiteral(" AND s.sDate < ?%1").arg(bounds.size());
    }
    std::map<DayKey, ScheduledDay> schedule;
    const auto text = [](const Engine::Row& r, int c) { return r.isNull(c) ? QByteArrayView() : r.utf8(c); };
    db.forEachRow(sql, bounds, [&](const Engine::Row& r) {
        const auto date = StoredSeconds(text(r, 1));
        if (!date) return;
        ScheduledDay& d = schedule[{EmpnumKey(r.utf8(0)), *date / 86400}];
        const std::optional<QString> code = r.isNull(2) ? std::nullopt : std::optional<QString>(QString::fromUtf8(r.utf8(2)));
        const auto timeIn = StoredSeconds(text(r, 3));
        // codes compare as the database compares them: without regard to case
        std::tuple<int, qint64, QString> order{timeIn ? 0 : 1, timeIn.value_or(0), code.value_or(QString()).toUpper()};
        if (!d.hasShift || order < d.shiftOrder) {
            if (!d.hasShift) d.empnum = QString::fromUtf8(r.utf8(0));
            d.hasShift = true;
            d.shiftOrder = std::move(order);
            d.shift = code;
        }
        if (code && workingCodes.contains(EmpnumKey(r.utf8(2)))) {
            if (!d.working || code->toUpper() < d.working->toUpper()) {
                if (!d.working) d.workingEmpnum = QString::fromUtf8(r.utf8(0));
                d.working = code;
            }
            if (!r.isNull(3)) ++d.timedWorkingRows;
        }
    });
    return schedule;
}

// A day's punches (ReadPunchDays gives a punch its day) counted in time order: an IN or OUT out
// of its turn is an IN at an even place of the day's punches or an OUT at an odd one.
struct PunchedDay {
    QString empnum;
    int punches = 0, ins = 0, outs = 0, outOfTurn = 0;
};

std::map<DayKey, PunchedDay> CountPunchedDays(const std::vector<PunchDay>& punches)
{
    std::map<DayKey, PunchedDay> punched;
    for (const PunchDay& p : punches) {
        PunchedDay& d = punched[{p.key, p.day}];
        if (d.punches == 0) d.empnum = p.empnum;
        ++d.punches;
        (p.in ? d.ins : d.outs) += 1;
        if (p.in == (d.punches % 2 == 0)) ++d.outOfTurn;
    }
    return punched;
}

// proc_TIMEKEEPING_ReportPunchDayCounts_Initialized 'from' , 'to'
// Lists in tbrPunchDayCounts the days of the range that Failure to Punch, Incomplete Logs and
// Without Logs for Whole Day may show, each with its punches, INs and OUTs counted (a day's
// punches are the ones ReadPunchDays gives it): a day with punches of one direction only, a day
// with punches but fewer than two for each of its working rows with a time in, and a working day
// (one with a row of a shift neither a rest day nor a paid leave) without any punch, its counts
// nought. NextDay is the day after LogDay, for the reports' look-up of the day's schedule rows.
// The days are counted in the pass over the punches and the range's schedule rows are read once,
// so that only these few rows go to the database; the reports take their shift codes, expected
// punches, names and filters from the schedule and the master themselves. An empty date reaches
// to the log sheet's first or last day for the punches and to every schedule row on its side.
Result ReportPunchDayCountsInitialized(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    EnsureScratchTables(db);
    const PunchReportDates range = PunchReportRange(db, a, false);
    const qint64 first = range.listFrom.isValid() ? range.listFrom.toJulianDay() : std::numeric_limits<qint64>::min();
    const qint64 last = range.listTo.isValid() ? range.listTo.toJulianDay() : std::numeric_limits<qint64>::max();
    const bool own = !db.inTransaction();
    if (own) db.begin();
    try {
        db.emptyTempTable(QStringLiteral("tbrPunchDayCounts"));
        const std::map<DayKey, PunchedDay> punched = CountPunchedDays(ReadPunchDays(db, range.from, range.to));
        const std::map<DayKey, ScheduledDay> schedule = ReadScheduledDays(db, range.listFrom, range.listTo);

        static const QString insert = QStringLiteral("INSERT INTO tbrPunchDayCounts (Empnum, LogDay, NextDay, Punches, InPunches, "
                                                     "OutPunches) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        const auto write = [&](const QString& empnum, qint64 day, int punchCount, int ins, int outs) {
            const QString logDay = StoredText(QDate::fromJulianDay(day));
            const QString nextDay = StoredText(QDate::fromJulianDay(day + 1));
            const Engine::Param values[] = {Engine::Param::Of(QStringView(empnum)), Engine::Param::Of(QStringView(logDay)),
                                            Engine::Param::Of(QStringView(nextDay)), Engine::Param::Of(qint64(punchCount)),
                                            Engine::Param::Of(qint64(ins)), Engine::Param::Of(qint64(outs))};
            db.execute(insert, values);
        };
        for (const auto& [key, d] : punched) {
            if (key.second < first || key.second > last) continue;
            const auto day = schedule.find(key);
            const int expected = day == schedule.end() ? 0 : 2 * day->second.timedWorkingRows;
            if (d.ins == 0 || d.outs == 0 || d.punches < expected) write(d.empnum, key.second, d.punches, d.ins, d.outs);
        }
        for (const auto& [key, d] : schedule)
            if (d.working && !punched.contains(key)) write(d.workingEmpnum, key.second, 0, 0, 0);
        if (own) db.commit();
    } catch (...) {
        if (own) db.rollback();
        throw;
    }
    return std::nullopt;
}

// proc_TIMEKEEPING_ReportFailedLogs_Initialized 'from' , 'to'
// Lists in tbrFailedLogs the days of the range whose punches do not pair in order and the
// scheduled working days without any punch. A day's punches are the ones ReadPunchDays gives
// it; a day's punches pair when its INs and OUTs, in time order, alternate
// IN, OUT, ... from an IN to an OUT, as processing pairs them (a double-tapped IN leaves an OUT
// without its IN). The days are counted in the pass over the punches, and each day's shift is
// picked from the range's schedule rows read once: no statement groups or looks up rows on the
// database.
Result ReportFailedLogsInitialized(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const PunchReportDates range = PunchReportRange(db, a, true);
    EnsureScratchTables(db);
    const qint64 first = range.from.toJulianDay(), last = range.to.toJulianDay();
    const bool own = !db.inTransaction();
    if (own) db.begin();
    try {
        db.emptyTempTable(QStringLiteral("tbrFailedLogs"));
        const std::map<DayKey, PunchedDay> punched = CountPunchedDays(ReadPunchDays(db, range.from, range.to));
        const std::map<DayKey, ScheduledDay> schedule = ReadScheduledDays(db, range.from, range.to);

        static const QString insert = QStringLiteral("INSERT INTO tbrFailedLogs (Empnum, LogDay, ShiftCode, Punches, InPunches, "
                                                     "OutPunches, Remarks) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        static const QString noTimeIn = QStringLiteral("NO TIME IN"), noTimeOut = QStringLiteral("NO TIME OUT"),
                             unpaired = QStringLiteral("UNPAIRED LOGS"), noLogs = QStringLiteral("NO LOGS");
        const auto write = [&](const QString& empnum, qint64 day, const std::optional<QString>& shift, int punchCount, int ins,
                               int outs, const QString& remarks) {
            const QString logDay = StoredText(QDate::fromJulianDay(day));
            const Engine::Param values[] = {Engine::Param::Of(QStringView(empnum)), Engine::Param::Of(QStringView(logDay)),
                                            shift ? Engine::Param::Of(QStringView(*shift)) : Engine::Param{},
                                            Engine::Param::Of(qint64(punchCount)), Engine::Param::Of(qint64(ins)),
                                            Engine::Param::Of(qint64(outs)), Engine::Param::Of(QStringView(remarks))};
            db.execute(insert, values);
        };
        for (const auto& [key, d] : punched) {
            if (key.second < first || key.second > last) continue;
            if (d.punches % 2 == 0 && d.ins > 0 && d.outs > 0 && d.ins == d.outs && d.outOfTurn == 0) continue;
            const auto day = schedule.find(key);
            const std::optional<QString> shift = day == schedule.end() ? std::nullopt : day->second.shift;
            write(d.empnum, key.second, shift, d.punches, d.ins, d.outs,
                  d.ins == 0 ? noTimeIn : d.outs == 0 ? noTimeOut : unpaired);
        }
        for (const auto& [key, d] : schedule) {
            if (!d.working || punched.contains(key)) continue;
            write(d.workingEmpnum, key.second, d.working, 0, 0, 0, noLogs);
        }
        if (own) db.commit();
    } catch (...) {
        if (own) db.rollback();
        throw;
    }
    return std::nullopt;
}

} // namespace

void RegisterReportProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Report_Query"), ReportQuery);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Report_DTR_New_Intialized"), ReportDtrInitialized);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_ReportFailedLogs_Initialized"), ReportFailedLogsInitialized);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_ReportPunchDays_Initialized"), ReportPunchDaysInitialized);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_ReportPunchDayCounts_Initialized"), ReportPunchDayCountsInitialized);
}

} // namespace tallora::server
