// Punch-log filings: an employee's logs for the outbase screen and the outbase logs themselves
// (log-sheet rows of entry mode 'B', so that processing pairs them like clock punches), the DTR
// computer list, pass slips and their overlap search.
#include "server/Server.h"
#include "server/procedures/PaidOnce.h"
#include "server/procedures/PunchDay.h"

#include <QDateTime>
#include <algorithm>

namespace tallora::server {

namespace {

using Result = std::optional<ResultSet>;

const char* const kOutbase = "B";

ResultSet TextColumns(const QStringList& columns)
{
    ResultSet out;
    out.columns = columns;
    out.dateColumns.assign(size_t(columns.size()), false);
    return out;
}

QString Required(const ProcArgs& a, int i, const char* what)
{
    const QString v = a.code(i);
    if (v.isEmpty()) throw ServerError(QStringLiteral("The %1 is required.").arg(QLatin1String(what)));
    return v;
}

QString RequiredWhen(const ProcArgs& a, int i, const char* what)
{
    const QVariant v = DateArg(a, i);
    if (v.isNull()) throw ServerError(QStringLiteral("The %1 is required.").arg(QLatin1String(what)));
    return v.toString();
}

QString Employee(Engine& db, const QString& empnum)
{
    const ResultSet rs = db.query(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE Empnum = ?1"), {empnum});
    if (rs.rows.empty()) throw ServerError(QStringLiteral("No employee has the number %1.").arg(empnum));
    return rs.rows[0][0].toString();
}

QString Direction(const ProcArgs& a, int i)
{
    const QString d = a.code(i).toUpper();
    if (d != QLatin1String("I") && d != QLatin1String("O"))
        throw ServerError(QStringLiteral("The type of an outbase log must be 'I' or 'O'."));
    return d;
}

// One log of the employee as the outbase screen lists it.
struct Log {
    QDateTime when;
    QString direction;
    bool outbase = false;
};

// The employee's logs in time-in/time-out pairs: clock and outbase logs are paired apart (an in
// with the next out of the same kind), the pairs in the order of their first log; a log without
// a partner stands alone. The outbase logs of `leftOut` (a pair being changed) are left out.
std::vector<std::vector<Log>> Pairs(Engine& db, const QString& empnum, std::vector<Log> leftOut = {})
{
    const ResultSet rs = db.query(QStringLiteral("SELECT LogDate || '', Direction, coalesce(EntryMode, '') FROM tbtLogSheet "
                                                 "WHERE Empnum = ?1 AND Direction IN ('I', 'O') ORDER BY LogDate, LogId"),
                                  {empnum});
    std::vector<std::vector<Log>> pairs;
    std::vector<Log> openIn[2];   // an in waiting for its out: [0] clock, [1] outbase
    for (const QVariantList& r : rs.rows) {
        Log log{NaiveDateTime(r[0].toString()), r[1].toString(), r[2].toString() == QLatin1String(kOutbase)};
        const auto out = std::find_if(leftOut.begin(), leftOut.end(), [&](const Log& l) {
            return log.outbase && l.when == log.when && l.direction == log.direction;
        });
        if (out != leftOut.end()) {
            leftOut.erase(out);   // once: a second log at the same time stays
            continue;
        }
        std::vector<Log>& open = openIn[log.outbase ? 1 : 0];
        if (log.direction == QLatin1String("I")) {
            if (!open.empty()) pairs.push_back(open);
            open = {log};
        } else if (!open.empty()) {
            open.push_back(log);
            pairs.push_back(open);
            open.clear();
        } else {
            pairs.push_back({log});
        }
    }
    for (const auto& open : openIn)
        if (!open.empty()) pairs.push_back(open);
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.front().when < y.front().when; });
    return pairs;
}

// empnum: EMPNUM, ENTRY DATE ("MM/dd/yyyy HH:mm"), TYPE, ENTRY DATE ORIG ("MM/dd/yyyy HH:mm:ss"),
// ENTRY MODE ("N" for a log the outbase screen may not change: every log not entered there).
Result GetDTRLogs(Server& s, const ProcArgs& a)
{
    const QString empnum = a.code(0);
    ResultSet out = TextColumns({QStringLiteral("EMPNUM"), QStringLiteral("ENTRY DATE"), QStringLiteral("TYPE"),
                                 QStringLiteral("ENTRY DATE ORIG"), QStringLiteral("ENTRY MODE")});
    for (const auto& pair : Pairs(s.engine(), empnum))
        for (const Log& log : pair)
            out.rows.push_back({empnum, log.when.toString(QStringLiteral("MM/dd/yyyy HH:mm")), log.direction,
                                log.when.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")),
                                log.outbase ? QStringLiteral("Y") : QStringLiteral("N")});
    return out;
}

bool HasLog(Engine& db, const QString& empnum, const QString& when, const QString& direction)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = ?1 AND LogDate = ?2 AND Direction = ?3"),
                     {empnum, when, direction}).toInt() > 0;
}

// "time-in at 12/03/2026 08:00": a log as a refusal names it.
QString LogText(const QDateTime& when, const QString& direction)
{
    return (direction == QLatin1String("I") ? QStringLiteral("time-in at ") : QStringLiteral("time-out at ")) +
           when.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

// A log stored at the same minute with the same type would be a second punch of it: refused, so
// that the pair being written rolls back whole.
void RefuseDuplicateLog(Engine& db, const QString& empnum, const QString& when, const QString& direction)
{
    if (HasLog(db, empnum, when, direction))
        throw ServerError(QStringLiteral("Employee %1 already has a %2. Nothing was saved.")
                              .arg(empnum, LogText(NaiveDateTime(when), direction)));
}

// empnum, date-time, type: one outbase log into the log sheet.
Result SaveOutbaseDTR(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString empnum = Employee(db, Required(a, 0, "employee number"));
    const QString when = RequiredWhen(a, 1, "date and time of the log");
    const QString direction = Direction(a, 2);
    RefuseLockedPunchDays(db, {PunchOf(empnum, when, direction)}, QStringLiteral("Nothing was saved."));
    RefuseDuplicateLog(db, empnum, when, direction);
    db.execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedDate) "
                              "SELECT MachineNum, Empnum, ?2, ?3, 'B', 'OUTBASED DTR', ?4 FROM tbcMaster WHERE Empnum = ?1"),
               {empnum, when, direction, StoredNow()});
    return std::nullopt;
}

// empnum, new date-time, type, old date-time: the outbase log of that type at the old date-time
// moves (a pair's time-out may stand at the minute of its own or another pair's time-in).
Result UpdateOutbaseDTR(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString empnum = Employee(db, Required(a, 0, "employee number"));
    const QString when = RequiredWhen(a, 1, "date and time of the log");
    const QString direction = Direction(a, 2);
    const QString old = RequiredWhen(a, 3, "old date and time of the log");
    RefuseLockedPunchDays(db, {PunchOf(empnum, when, direction), PunchOf(empnum, old, direction)},
                          QStringLiteral("Nothing was saved."));
    if (NaiveDateTime(when) != NaiveDateTime(old)) RefuseDuplicateLog(db, empnum, when, direction);
    const int changed = db.execute(QStringLiteral("UPDATE tbtLogSheet SET LogDate = ?2, Direction = ?3, EncodedDate = ?5 WHERE LogId = "
                                                  "(SELECT MIN(LogId) FROM tbtLogSheet WHERE Empnum = ?1 AND LogDate = ?4 AND Direction = ?3 "
                                                  "AND EntryMode = 'B')"),
                                   {empnum, when, direction, old, StoredNow()});
    if (changed == 0)
        throw ServerError(QStringLiteral("Employee %1 has no outbase log at %2.").arg(empnum, NaiveDateTime(old).toString(
                                                                                            QStringLiteral("MM/dd/yyyy HH:mm"))));
    return std::nullopt;
}

// empnum, date-time, type: the outbase log goes; a clock's punch is never removed here. A log
// that is not there (another user deleted or moved it) is refused, so that the deletion of a
// pair rolls back whole.
Result DeleteOutbaseDTR(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString empnum = Required(a, 0, "employee number");
    const QString when = RequiredWhen(a, 1, "date and time of the log");
    const QString direction = Direction(a, 2);
    RefuseLockedPunchDays(db, {PunchOf(empnum, when, direction)}, QStringLiteral("Nothing was deleted."));
    const int deleted = db.execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE LogId = (SELECT MIN(LogId) FROM tbtLogSheet WHERE Empnum = ?1 "
                                                  "AND LogDate = ?2 AND Direction = ?3 AND EntryMode = 'B')"),
                                   {empnum, when, direction});
    if (deleted == 0)
        throw ServerError(QStringLiteral("Employee %1 has no outbase log at %2; nothing was deleted.")
                              .arg(empnum, NaiveDateTime(when).toString(QStringLiteral("MM/dd/yyyy HH:mm"))));
    return std::nullopt;
}

// empnum, time in, time out: one row, IsConflict 1 when the interval [in, out) meets a log of the
// employee (a log inside it, an in at its start, an out at its end, or an outbase pair that
// overlaps it), else 0; DuplicateLog names a stored log the pair would punch a second time (an
// in at its start or an out at its end), else "". Optionally the time in and time out of the
// outbase pair being changed, whose own logs are not a conflict of its new times.
Result SearchLogs(Server& s, const ProcArgs& a)
{
    const QString empnum = Required(a, 0, "employee number");
    const QDateTime from = NaiveDateTime(RequiredWhen(a, 1, "time in"));
    const QDateTime to = NaiveDateTime(RequiredWhen(a, 2, "time out"));
    std::vector<Log> changed;
    if (!a.isNull(3) || !a.isNull(4))
        changed = {{NaiveDateTime(RequiredWhen(a, 3, "old time in")), QStringLiteral("I"), true},
                   {NaiveDateTime(RequiredWhen(a, 4, "old time out")), QStringLiteral("O"), true}};
    bool conflict = false;
    QString duplicate;
    const auto same = [&](const Log& log) {
        return (log.when == from && log.direction == QLatin1String("I")) || (log.when == to && log.direction == QLatin1String("O"));
    };
    for (const auto& pair : Pairs(s.engine(), empnum, changed)) {
        for (const Log& log : pair)
            if (duplicate.isEmpty() && same(log)) duplicate = LogText(log.when, log.direction);
        if (pair.front().outbase && pair.size() == 2) {
            conflict = pair[0].when < to && from < pair[1].when;
        } else {
            for (const Log& log : pair) conflict = conflict || (from < log.when && log.when < to) || same(log);
        }
        if (conflict) break;
    }
    ResultSet out = TextColumns({QStringLiteral("IsConflict"), QStringLiteral("DuplicateLog")});
    out.rows.push_back({conflict ? 1 : 0, duplicate});
    return out;
}

// ---- DTR computers --------------------------------------------------------------------------

Result LoadComputerName(Server& s, const ProcArgs&)
{
    ResultSet rs = s.engine().query(QStringLiteral("SELECT ComputerName AS [Computer Name], SaveAs AS [Save As] FROM tbcComputerName "
                                                   "ORDER BY ComputerName"));
    return rs;
}

// computer name, save-as name: added, or the save-as name of a listed computer replaced.
Result SaveComputerName(Server& s, const ProcArgs& a)
{
    const QString name = Required(a, 0, "computer name").toUpper();
    const QString saveAs = Required(a, 1, "save-as name").toUpper();
    TextOfAtMost(a, 0, 50, "computer name");
    TextOfAtMost(a, 1, 50, "save-as name");
    s.engine().execute(QStringLiteral("INSERT INTO tbcComputerName (ComputerName, SaveAs) VALUES (?1, ?2) "
                                      "ON CONFLICT (ComputerName) DO UPDATE SET SaveAs = excluded.SaveAs"),
                       {name, saveAs});
    return std::nullopt;
}

Result DeleteComputerName(Server& s, const ProcArgs& a)
{
    s.engine().execute(QStringLiteral("DELETE FROM tbcComputerName WHERE ComputerName = ?1"), {a.code(0).toUpper()});
    return std::nullopt;
}

// ---- pass slips ------------------------------------------------------------------------------

QString StoredArg(const ProcArgs& a, int i, const char* what) { return RequiredWhen(a, i, what); }

// start, end[, report group or company code]: the slips of the period, by date and name.
Result GetPassSlip(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QDate start = NaiveDateTime(StoredArg(a, 0, "period start")).date();
    const QDate end = NaiveDateTime(StoredArg(a, 1, "period end")).date();
    const QString group = a.code(2);
    const ResultSet src = db.query(
        QStringLiteral("SELECT m.Lastname || ', ' || m.Firstname || ' ' || coalesce(m.Middlename, ''), p.Empnum, p.PassDate || '', "
                       "coalesce(p.Destination, ''), coalesce(p.Purpose, ''), p.Departure || '', p.ExpectedArrival || '', "
                       "p.ActualArrival || '', p.PassType FROM tbtPassSlip p JOIN tbcMaster m ON m.Empnum = p.Empnum "
                       "WHERE p.PassDate >= ?1 AND p.PassDate < ?2 AND (?3 = '' OR m.ReportGroupCode = ?3 OR m.CompanyCode = ?3) "
                       "ORDER BY p.PassDate, m.Lastname, m.Firstname, p.Departure"),
        {StoredText(start), StoredText(end.addDays(1)), group});
    ResultSet out = TextColumns({QStringLiteral("Employee Name"), QStringLiteral("Empnum"), QStringLiteral("Date"),
                                 QStringLiteral("Destination"), QStringLiteral("Purpose"), QStringLiteral("Departure"),
                                 QStringLiteral("Expected Arrival"), QStringLiteral("Actual Arrival"), QStringLiteral("Type"),
                                 QStringLiteral("DepartureTime"), QStringLiteral("ExpectedArrivalTime"),
                                 QStringLiteral("ActualArrivalTime")});
    for (const QVariantList& r : src.rows) {
        const QDateTime date = NaiveDateTime(r[2].toString());
        const QDateTime times[3] = {NaiveDateTime(r[5].toString()), NaiveDateTime(r[6].toString()), NaiveDateTime(r[7].toString())};
        QVariantList row{r[0], r[1], date.toString(QStringLiteral("MM/dd/yyyy")), r[3], r[4]};
        for (const QDateTime& t : times) row << t.toString(QStringLiteral("hh:mm AP"));
        row << (r[8].toString() == QLatin1String("0") ? QStringLiteral("OFFICIAL") : QStringLiteral("PERSONAL"));
        for (const QDateTime& t : times) row << t.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
        out.rows.push_back(row);
    }
    return out;
}

struct PassSlip {
    QString empnum, date, destination, purpose, departure, expected, actual, type;
};

PassSlip SlipArgs(Engine& db, const ProcArgs& a)
{
    PassSlip p{Employee(db, Required(a, 0, "employee number")), StoredArg(a, 1, "pass slip date"),
               TextOfAtMost(a, 2, 255, "destination").trimmed(), TextOfAtMost(a, 3, 255, "purpose").trimmed(), StoredArg(a, 4, "departure"), StoredArg(a, 5, "expected arrival"),
               StoredArg(a, 6, "actual arrival"), a.code(7)};
    if (p.type != QLatin1String("0") && p.type != QLatin1String("1"))
        throw ServerError(QStringLiteral("The type of a pass slip must be 0 (official) or 1 (personal)."));
    if (!(p.departure < p.expected) || !(p.departure < p.actual))
        throw ServerError(QStringLiteral("The arrivals of a pass slip must be later than its departure."));
    return p;
}

Result SavePassSlip(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const PassSlip p = SlipArgs(db, a);
    db.execute(QStringLiteral("INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, "
                              "ActualArrival, PassType, FiledDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
               {p.empnum, p.date, p.destination, p.purpose, p.departure, p.expected, p.actual, p.type, StoredNow()});
    return std::nullopt;
}

// The slip an update or delete names: employee, date, departure, expected and actual arrival.
QVariant SlipOf(Engine& db, const ProcArgs& a, int first)
{
    const QVariant id = db.scalar(QStringLiteral("SELECT MIN(PassSlipId) FROM tbtPassSlip WHERE Empnum = ?1 AND PassDate = ?2 "
                                                 "AND Departure = ?3 AND ExpectedArrival = ?4 AND ActualArrival = ?5"),
                                  {a.code(0), StoredArg(a, first, "old date"), StoredArg(a, first + 1, "old departure"),
                                   StoredArg(a, first + 2, "old expected arrival"), StoredArg(a, first + 3, "old actual arrival")});
    if (id.isNull()) throw ServerError(QStringLiteral("The pass slip is no longer on file."));
    return id;
}

Result UpdatePassSlip(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const PassSlip p = SlipArgs(db, a);
    const QVariant id = SlipOf(db, a, 8);
    db.execute(QStringLiteral("UPDATE tbtPassSlip SET PassDate = ?2, Destination = ?3, Purpose = ?4, Departure = ?5, "
                              "ExpectedArrival = ?6, ActualArrival = ?7, PassType = ?8 WHERE PassSlipId = ?1"),
               {id, p.date, p.destination, p.purpose, p.departure, p.expected, p.actual, p.type});
    return std::nullopt;
}

Result DeletePassSlip(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    db.execute(QStringLiteral("DELETE FROM tbtPassSlip WHERE PassSlipId = ?1"), {SlipOf(db, a, 1)});
    return std::nullopt;
}

// empnum, date, departure, actual arrival: the employee's slips whose time away overlaps
// [departure, actual arrival) (touching intervals do not).
Result SearchPassSlip(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral("SELECT PassSlipId, PassDate, Departure, ActualArrival FROM tbtPassSlip "
                                           "WHERE Empnum = ?1 AND Departure < ?3 AND ?2 < ActualArrival"),
                            {a.code(0), StoredArg(a, 2, "departure"), StoredArg(a, 3, "actual arrival")});
}

} // namespace

// payroll date, start, end: the personal slips of the period not handed over yet go to payroll
// with their minutes away and are marked with the payroll date, so that none moves twice. The
// number moved.
int MovePassSlipsToPayroll(Engine& db, const QString& payrollDate, const QString& start, const QString& end)
{
    const QString until = StoredText(NaiveDateTime(end).date().addDays(1));
    const int moved = db.execute(QStringLiteral("INSERT INTO tbpPassSlip (PayrollDate, PassSlipId, Empnum, PassDate, Departure, ActualArrival, "
                              "Minutes, UploadedDate) SELECT ?1, PassSlipId, Empnum, PassDate, Departure, ActualArrival, "
                              "CAST(round((julianday(ActualArrival) - julianday(Departure)) * 1440) AS INTEGER), ?4 "
                              "FROM tbtPassSlip WHERE PassType = '1' AND UploadedPayrollDate IS NULL "
                              "AND PassDate >= ?2 AND PassDate < ?3"),
                                 {payrollDate, start, until, StoredNow()});
    db.execute(QStringLiteral("UPDATE tbtPassSlip SET UploadedPayrollDate = ?1 WHERE PassType = '1' AND UploadedPayrollDate IS NULL "
                              "AND PassDate >= ?2 AND PassDate < ?3"),
               {payrollDate, start, until});
    return moved;
}

void RegisterPunchLogFilingProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_DTRLogs"), GetDTRLogs);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_OutbaseDTR"), SaveOutbaseDTR);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Update_OutbaseDTR"), UpdateOutbaseDTR);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Delete_OutbaseDTR"), DeleteOutbaseDTR);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Search_Logs"), SearchLogs);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_ComputerName"), LoadComputerName);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_ComputerName"), SaveComputerName);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Delete_ComputerName"), DeleteComputerName);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_PassSlip"), GetPassSlip);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_PassSlip"), SavePassSlip);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Update_PassSlip"), UpdatePassSlip);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Delete_PassSlip"), DeletePassSlip);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Search_PassSlip"), SearchPassSlip);
}

} // namespace tallora::server
