// DTR processing: the employee list, the loads of one employee's schedules, filed overtime and
// punches, the save and finalisation of processed rows, and the processed-day details.
#include "server/Server.h"
#include "server/pg/Dialect.h"
#include "server/procedures/DatedSchedule.h"
#include "server/procedures/Finalisation.h"
#include "server/procedures/PunchDay.h"
#include "server/procedures/ServerFunctions.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

#include <array>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace tallora::server {

// Where a processed row's undertime lies (Finalisation.h).
namespace finalisation {

namespace {

// A span of minutes.
struct Span {
    QDateTime from, to;   // from < to
};

// A punch's time as the stored form reads (no time zone), like the schedule's.
QDateTime PunchTime(const QVariant& v)
{
    return NaiveDateTime(StoredDateTime(v).toString());
}

// The time without its seconds: minutes are counted between minute boundaries.
QDateTime ToMinute(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), t.timeSpec());
}

qint64 Minutes(const std::vector<Span>& spans)
{
    qint64 total = 0;
    for (const Span& s : spans) total += s.from.secsTo(s.to) / 60;
    return total;
}

// `spans` without the minutes of [from, to).
std::vector<Span> Without(const std::vector<Span>& spans, const QDateTime& from, const QDateTime& to)
{
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (!(from < s.to && to > s.from)) {
            out.push_back(s);
            continue;
        }
        if (s.from < from) out.push_back({s.from, from});
        if (to < s.to) out.push_back({to, s.to});
    }
    return out;
}

} // namespace

std::vector<PunchPair> PairPunches(const ResultSet& punches, bool special)
{
    std::vector<PunchPair> pairs;
    QDateTime in, out;
    bool firstRow = true;
    for (const QVariantList& row : punches.rows) {
        const QString direction = row.value(1).toString();
        const QDateTime at = PunchTime(row.value(0));
        if (direction == QLatin1String("I")) in = at;
        if (direction == QLatin1String("O") && !(special && firstRow)) out = at;
        firstRow = false;
        if (in.isValid() && out.isValid() && (special || out >= in)) {
            pairs.push_back({in, out});
            in = out = QDateTime();
        }
    }
    return pairs;
}

bool TouchesExemption(const QDateTime& in, const QDateTime& out, const std::vector<ExemptPeriod>& exemptions)
{
    for (const ExemptPeriod& e : exemptions)
        if (e.start.isValid() && e.end.isValid() && e.start < out && e.end > in) return true;
    return false;
}

qint64 UndertimeLeft(const QDateTime& in, const QDateTime& out, bool unmatched, qint64 undertime,
                     const std::vector<PunchPair>& pairs, const std::vector<ExemptPeriod>& exemptions)
{
    const QDateTime si = ToMinute(in), so = ToMinute(out);
    if (undertime <= 0 || !si.isValid() || !so.isValid() || !(si < so)) return undertime;
    // the schedule from the arrival on (the minutes before it are tardiness) ...
    QDateTime arrival = si;
    std::vector<Span> covered;
    if (!unmatched) {
        bool first = true;
        for (const PunchPair& p : pairs) {
            const QDateTime pi = ToMinute(p.in), po = ToMinute(p.out);
            if ((si < po && po <= so) || (si < pi && pi <= so)) {
                if (first) arrival = std::max(si, pi);
                first = false;
                const QDateTime from = std::max(pi, si), to = std::min(po, so);
                if (from < to) covered.push_back({from, to});
            } else if (pi <= si && po >= so) {
                covered.push_back({si, so});
            }
        }
    }
    // ... that no pair covers
    std::vector<Span> open{{arrival, so}};
    if (!(arrival < so)) open.clear();
    for (const Span& c : covered) open = Without(open, c.from, c.to);
    const qint64 all = Minutes(open);
    for (const ExemptPeriod& e : exemptions)
        if (e.start.isValid() && e.end.isValid()) open = Without(open, ToMinute(e.start), ToMinute(e.end));
    // the undertime beyond the open minutes (a row that does not match its punches) lies outside
    // them
    return std::min(undertime, Minutes(open) + std::max<qint64>(0, undertime - all));
}

} // namespace finalisation

namespace {

using Result = std::optional<ResultSet>;

ServerError MinutesOverflow()
{
    return ServerError(QStringLiteral("Arithmetic overflow error converting expression to data type int."));
}

// A bare number sent by the program; anything else is refused as the server would.
qint64 MinutesArg(const ProcArgs& args, int i)
{
    if (args.isNull(i)) return 0;
    const QStringView text = args.view(i).trimmed();
    if (text.isEmpty()) return 0;
    if (text.size() <= 15) {
        // a whole number as the program sends it, read at once
        qsizetype k = text[0] == u'-' || text[0] == u'+' ? 1 : 0;
        qint64 whole = 0;
        const qsizetype digitsFrom = k;
        while (k < text.size() && text[k] >= u'0' && text[k] <= u'9') whole = whole * 10 + (text[k++].unicode() - u'0');
        if (k == text.size() && k > digitsFrom) {
            const qint64 v = text[0] == u'-' ? -whole : whole;
            if (v < -2147483648LL || v > 2147483647LL) throw MinutesOverflow();
            return v;
        }
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) throw ServerError(QStringLiteral("Error converting data type varchar to numeric."));
    // Minutes are stored as int: a number outside it is refused, not wrapped.
    if (!(v > -2147483649.0 && v < 2147483648.0)) throw MinutesOverflow();
    return qint64(v);
}

QDateTime FromStored(const QVariant& v)
{
    return NaiveDateTime(v.toString());
}

const char* const kEmployeeName =
    "m.Lastname || ', ' || m.Firstname || CASE WHEN ifnull(m.Middlename, '') = '' THEN '' "
    "ELSE ' ' || substr(m.Middlename, 1, 1) || '.' END";

// Employees of a report group (all groups when none is given), active only, by name; the
// department comes last, for the screens that show each user only his own departments.
Result GetProcessEmployee(Server& s, const ProcArgs& a)
{
    QString sql = QStringLiteral("SELECT m.Empnum AS \"EMPNUM\", %1 AS \"EMPLOYEE NAME\", "
                                 "ifnull(m.DepartmentCode, '') AS \"DEPT\", ifnull(m.SectionCode, '') AS \"SECT\" "
                                 "FROM tbcMaster m "
                                 "WHERE m.EmployeeStatusCode = '1' AND (?1 = '' OR m.ReportGroupCode = ?1) "
                                 "AND (?2 = '' OR m.CompanyCode = ?2) "
                                 "ORDER BY m.Lastname, m.Firstname, m.Empnum")
                      .arg(QLatin1String(kEmployeeName));
    return s.engine().query(sql, {a.code(0), a.code(1)});
}

// The employee's dated schedules of the period that have times (rest days have none):
// time in, time out, pay type of the shift, date, shift code, schedule type code. A row without a
// code is read as the shift of the half before it (ShiftOfScheduleRow).
std::optional<FirstQuery> ScheduleQuery(Server&, const ProcArgs& a)
{
    static const QString sql = QStringLiteral(
        "SELECT ms.TimeIn AS TimeIn, ms.TimeOut AS TimeOut, ifnull(nullif(sh.PayType, ''), '1') AS PayType, "
        "ms.sDate AS sDate, ms.Code AS Code, ms.SchedType AS SchedType "
        "FROM (SELECT ms.TimeIn, ms.TimeOut, ms.sDate, %1 AS Code, ifnull(ms.Type, '') AS SchedType FROM tbtMultiSched ms "
        "      WHERE ms.Empnum = ?1 AND ms.sDate >= ?2 AND ms.sDate <= ?3 "
        "      AND ms.TimeIn IS NOT NULL AND ms.TimeOut IS NOT NULL) ms "
        "LEFT JOIN tbcShifts sh ON sh.Code = ms.Code "
        "ORDER BY ms.sDate, ms.TimeIn").arg(ShiftOfScheduleRow(QStringLiteral("tbtMultiSched"), QStringLiteral("ms")));
    return FirstQuery{sql, {a.code(0), DateArg(a, 1), DateArg(a, 2)}};
}

// The employee's filed overtime of the period: from, to, type, date, code.
std::optional<FirstQuery> OTQuery(Server&, const ProcArgs& a)
{
    return FirstQuery{QStringLiteral(
        "SELECT ot.TimeFrom AS TimeFrom, ot.TimeTo AS TimeTo, ifnull(ot.Type, '') AS Type, ot.OTDate AS OTDate, "
        "ifnull(ot.Code, '') AS Code FROM tbtOvertime ot "
        "WHERE ot.Empnum = ?1 AND ot.OTDate >= ?2 AND ot.OTDate <= ?3 "
        "AND ot.TimeFrom IS NOT NULL AND ot.TimeTo IS NOT NULL "
        "ORDER BY ot.OTDate, ot.TimeFrom"),
        {a.code(0), DateArg(a, 1), DateArg(a, 2)}};
}

// A procedure that is its first query.
Result RunFirstQuery(Server& s, const ProcArgs& a, const FirstQueryOf& first)
{
    const std::optional<FirstQuery> q = first(s, a);
    return s.engine().query(q->sql, q->params);
}

const QString kPunchesFrom = QStringLiteral("SELECT LogDate AS LogDate, Direction AS Direction FROM tbtLogSheet "
                                            "WHERE Empnum = ?1 AND LogDate >= ?2 AND LogDate <= %1 ORDER BY LogDate, LogId");

// The last time out of the employee's late-payroll schedules and late-filed overtime dated from
// ?2 on: the special payroll reads its punches with this procedure too, from the midnight before
// its first late day, and its late days may lie in any later period.
#define TALLORA_LATE_TIMES_OUT                                                                            \
    "(SELECT TimeOut AS t FROM tbtMultiSched_LatePayroll WHERE Empnum = ?1 AND sDate >= ?2 "              \
    "UNION ALL SELECT TimeOut FROM tbtOvertime_LateFiled WHERE Empnum = ?1 AND OTDate >= ?2) late"
const char* const kLastLateTimeOut = "(SELECT MAX(t) FROM " TALLORA_LATE_TIMES_OUT ")";

// The stored text of a value (a server's date-time as the file stores it).
QByteArray StoredBytes(const QVariant& v)
{
    const QVariant stored = StoredDateTime(v);
    return (stored.isNull() ? v.toString() : stored.toString()).toUtf8();
}

// The employee's (?1) dated rows of working shifts: day, time in and out. The second half of a
// split shift, a row without a code, is a window of its first half's shift.
QString WorkingSchedule()
{
    return QStringLiteral("SELECT 1, ms.TimeIn, ms.TimeOut || '', ms.sDate || '' FROM tbtMultiSched ms JOIN tbcShifts sh ON sh.Code = ") +
           ShiftOfScheduleRow(QStringLiteral("tbtMultiSched"), QStringLiteral("ms")) +
           QStringLiteral(" WHERE ms.Empnum = ?1 AND ms.TimeIn IS NOT NULL AND ms.TimeOut IS NOT NULL "
                          "AND IFNULL(sh.RestDay, 0) = 0 AND IFNULL(sh.PayType, '1') <> '2' ");
}

// What a period's punches are judged with, in one statement, each row tagged with what it is:
// 0 the employee's punches from the days before the period's first (those the punch-day rule
// reads to pair them, kPunchDayContextDays, and the day before the first, whose evening may
// belong to it) to the end of the second day after its last (a night's overtime ends the next
// day, and a pair begun on the last day may end the day after), or later, to the next noon of
// the last late-payroll time out from its first day on: date-time, direction, id; 1 the times of
// his working schedule rows (neither a rest day nor a paid leave) and 2 of his filed overtime of
// the days whose windows reach those punches: time in, time out (a text), day (a text); 3 the
// last day of each period that starts on that day and the last late-payroll time out (a text).
// Without such a period there is no row 3 (ReadPunches reads otherwise).
// Of the schedule rows of the days from the third of the period to the day before its last (its
// middle) only those whose times reach outside those days are read (PeriodWindows): a punch is
// judged by the windows of its own day and the days either side, so the windows of the middle
// days judge only punches that are the period's whatever their day, and they meet no pair of
// punches outside the period that lies before the middle's first midnight or after its last.
std::optional<FirstQuery> PunchesInPeriod(Server& s, const QString& empnum, const QVariant& start)
{
    if (start.isNull() || !s.engine().hasTable(QStringLiteral("tbcPayrollPeriod"))) return std::nullopt;
    // The ends are worked out row by row and the latest taken (the same as the end of the
    // latest): a server then works date() out in the statement itself, where a date() of an
    // aggregate or of a subquery is a call it sets up anew each time.
#define TALLORA_MIDDLE_FROM "(SELECT MAX(date(PeriodEnd, '-1 day')) FROM tbcPayrollPeriod WHERE PeriodStart = ?2)"
    static const QString working = WorkingSchedule();
    static const QString inPeriod = QStringLiteral(
        "SELECT 0 AS Tag, l.LogDate AS LogDate, l.Direction AS Direction, CAST(l.LogId AS TEXT) AS Extra FROM tbtLogSheet l "
        "WHERE l.Empnum = ?1 AND l.LogDate >= ?3 AND l.LogDate < "
        "(SELECT max(MAX(date(PeriodEnd, '+3 day') || ' 00:00:00'), "
        "coalesce((SELECT MAX(date(t, '+1 day') || ' 12:00:01') FROM " TALLORA_LATE_TIMES_OUT "), '')) "
        "FROM tbcPayrollPeriod WHERE PeriodStart = ?2) "
        // the first days', the middle's that reach outside it, the last days'
        "UNION ALL ") + working + QStringLiteral("AND ms.sDate >= ?4 AND ms.sDate < ?5 "
        "UNION ALL ") + working + QStringLiteral("AND ms.sDate >= ?5 AND ms.sDate < " TALLORA_MIDDLE_FROM " "
        "AND NOT (ms.TimeIn >= ?5 AND ms.TimeIn <= ms.TimeOut AND ms.TimeOut <= "
        "(SELECT MAX(date(PeriodEnd, '-1 day') || ' 00:00:00') FROM tbcPayrollPeriod WHERE PeriodStart = ?2)) "
        "UNION ALL ") + working + QStringLiteral("AND ms.sDate >= ?5 AND ms.sDate >= " TALLORA_MIDDLE_FROM " "
        "AND ms.sDate < (SELECT MAX(date(PeriodEnd, '+4 day')) FROM tbcPayrollPeriod WHERE PeriodStart = ?2) "
        "UNION ALL SELECT 2, ot.TimeFrom, ot.TimeTo || '', ot.OTDate || '' FROM tbtOvertime ot "
        "WHERE ot.Empnum = ?1 AND ot.OTDate >= ?4 AND ot.OTDate < (SELECT MAX(date(PeriodEnd, '+4 day')) FROM tbcPayrollPeriod "
        "WHERE PeriodStart = ?2) AND ot.TimeFrom IS NOT NULL AND ot.TimeTo IS NOT NULL "
        "UNION ALL SELECT 3, p.PeriodEnd, (SELECT MAX(t) FROM " TALLORA_LATE_TIMES_OUT ") || '', NULL "
        "FROM tbcPayrollPeriod p WHERE p.PeriodStart = ?2");
    const QDateTime from = FromStored(start);
    if (!from.isValid()) return std::nullopt;
    const QDate readFrom = from.date().addDays(-1 - kPunchDayContextDays);
    return FirstQuery{inPeriod,
                      {empnum, start, StoredText(readFrom), StoredText(readFrom.addDays(-1)), StoredText(from.date().addDays(2))}};
}

// The windows of the middle days of the period that starts on `start` that PunchesInPeriod leaves
// out (those inside the middle's own days).
std::vector<PunchDayWindow> MiddleWindows(Engine& db, const QString& empnum, const QVariant& start)
{
    static const QString sql = WorkingSchedule() + QStringLiteral("AND ms.sDate >= ?3 AND ms.sDate < " TALLORA_MIDDLE_FROM);
    std::vector<PunchDayWindow> windows;
    const QDateTime from = FromStored(start);
    db.forEachRow(sql, {empnum, start, StoredText(from.date().addDays(2))}, [&](const Engine::Row& r) {
        const auto in = r.isNull(1) ? std::nullopt : StoredSeconds(StoredBytes(r.value(1)));
        const auto out = r.isNull(2) ? std::nullopt : StoredSeconds(r.utf8(2));
        const auto day = r.isNull(3) ? std::nullopt : StoredSeconds(r.utf8(3));
        if (in && out && day) windows.push_back({*in, *out, *day / 86400});
    });
    return windows;
}
#undef TALLORA_MIDDLE_FROM
#undef TALLORA_LATE_TIMES_OUT

// The usual case of LoadLogs, begun with one statement: what the punches of the period that
// starts on that day are judged with (none without periods).
std::optional<FirstQuery> PunchesInPeriodQuery(Server& s, const ProcArgs& a)
{
    return PunchesInPeriod(s, a.code(0), DateArg(a, 1));
}

// The employee's punches from `start`. When a period starts on that day, the punches its days own
// (PunchDay.h: from the earliest window its first day's schedules and filings open to the latest
// end of its last day's, each punch judged by the one rule of a punch's day), and of the punches
// the days of the periods either side own only the pairs (as processing pairs them) that one of
// its own punches begins or ends or that meet one of its own days' windows: work punched once
// across the period's edge pays each period the minutes of its own days' windows, and a pair
// that meets none of them is never read; besides them, when late-payroll schedules or
// late-filed overtime lie from the start on, the punches from the start to the next noon of their
// last time out (the special payroll reads its punches with this procedure, from the midnight
// before its first late day). Otherwise the end is the last schedule or filing that starts within
// a month, and the read goes on until noon of the next day, so that the morning punches of a night
// shift on the last day are there.
ResultSet ReadPunches(Server& s, const QString& empnum, const QVariant& start)
{
    Engine& db = s.engine();
    if (start.isNull()) throw ServerError(QStringLiteral("The period's start is required."));
    const QDateTime from = FromStored(start);
    if (const std::optional<FirstQuery> q = PunchesInPeriod(s, empnum, start)) {
        // (the rows are read where the engine holds them: a date-time in the stored form is
        // worked out from its bytes, any other through the value the column gives)
        const auto secondsOf = [](const StoredFormFields& f) {
            return QDate(f.year, f.month, f.day).toJulianDay() * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
        };
        const auto seconds = [&](const Engine::Row& r, int c) -> std::optional<qint64> {
            if (r.isNull(c)) return std::nullopt;
            if (const auto f = StoredFormParts(r.utf8(c))) return secondsOf(*f);
            return StoredSeconds(StoredBytes(r.value(c)));
        };
        struct Read {
            qint64 at, id;
            bool judged, in;          // a punch the rule judges (I or O), and an IN
            bool storedForm;          // its date-time in the stored form (`when` then left empty)
            QVariant when, direction;   // as the log sheet's columns give them
        };
        std::vector<Read> punches;
        std::vector<PunchDayWindow> windows;
        QVariant end, lateTimeOut;
        bool period = false;
        db.forEachRow(q->sql, q->params, [&](const Engine::Row& r) {
            const QByteArrayView tag = r.utf8(0);
            if (tag == "0") {
                if (r.isNull(1)) return;
                const QByteArrayView direction = r.isNull(2) ? QByteArrayView() : r.utf8(2);
                const bool in = direction == "I", judged = in || direction == "O";
                static const QVariant kIn(QStringLiteral("I")), kOut(QStringLiteral("O"));
                const QVariant directionValue = in ? kIn : judged ? kOut : r.value(2);
                bool idRead = false;
                qint64 id = r.isNull(3) ? 0 : r.utf8(3).toLongLong(&idRead);
                if (!idRead) id = r.value(3).toLongLong();
                if (const auto f = StoredFormParts(r.utf8(1))) {
                    punches.push_back({secondsOf(*f), id, judged, in, true, QVariant(), directionValue});
                } else if (const auto at = seconds(r, 1)) {
                    punches.push_back({*at, id, judged, in, false, r.value(1), directionValue});
                }
            } else if (tag == "3") {
                period = true;
                const QVariant periodEnd = r.value(1);
                if (end.isNull() || FromStored(StoredDateTime(periodEnd)) > FromStored(StoredDateTime(end))) end = periodEnd;
                lateTimeOut = r.isNull(2) || r.utf8(2).isEmpty() ? QVariant() : r.value(2);
            } else {
                const auto in = seconds(r, 1);
                const auto out = r.isNull(2) ? std::nullopt : StoredSeconds(r.utf8(2));
                const auto day = r.isNull(3) ? std::nullopt : StoredSeconds(r.utf8(3));
                if (in && out && day) windows.push_back({*in, *out, *day / 86400});
            }
        });
        if (period && !end.isNull()) {
            std::sort(punches.begin(), punches.end(), [](const Read& a, const Read& b) {
                return std::tie(a.at, a.id) < std::tie(b.at, b.id);
            });
            std::vector<PunchOfDay> judged;
            judged.reserve(punches.size());
            for (const Read& p : punches)
                if (p.judged) judged.push_back({p.at, p.in, 0});
            AssignPunchDays(judged, windows);
            const qint64 first = from.date().toJulianDay(), last = FromStored(StoredDateTime(end)).date().toJulianDay();
            const QDateTime lateUntil =
                lateTimeOut.isNull() ? QDateTime() : QDateTime(FromStored(StoredDateTime(lateTimeOut)).date().addDays(1), QTime(12, 0));
            const qint64 lateFrom = first * 86400,
                         lateTo = lateUntil.isValid() ? lateUntil.date().toJulianDay() * 86400 + 12 * 3600 : -1;
            // (a column of several selects has no table behind it: the date-times are given as the
            // log sheet's own column gives them)
            ResultSet out;
            out.columns = QStringList{QStringLiteral("LogDate"), QStringLiteral("Direction")};
            out.dateColumns = {true, false};
            const auto dateTime = [](const Read& p) -> QVariant {
                if (p.storedForm) {
                    const QDate day = QDate::fromJulianDay(p.at / 86400);
                    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(p.at % 86400) * 1000), Qt::UTC);
                }
                const QVariant& v = p.when;
                if (v.typeId() == QMetaType::QDateTime) return v;
                const QByteArray text = v.toString().toUtf8();
                if (const auto dt = StoredFormDateTime(text)) return *dt;
                return v;
            };
            const auto owns = [&](qint64 day) { return day >= first && day <= last; };
            // a pair of punches another period owns is read too where it meets a window of the
            // period's days: the minutes worked inside them are this period's to pay (the windows
            // of the middle days that lie inside them, left out of the read, can only meet a
            // pair that reaches into them: those are read for such a pair)
            const qint64 middleFrom = (first + 2) * 86400, middleTo = (last - 1) * 86400;
            bool middleRead = middleFrom >= middleTo;
            const auto meetsOwnWindow = [&](qint64 from, qint64 to) {
                for (const PunchDayWindow& w : windows)
                    if (owns(w.day) && from < w.to && to > w.from) return true;
                if (middleRead || from >= middleTo || to <= middleFrom) return false;
                middleRead = true;
                const std::vector<PunchDayWindow> middle = MiddleWindows(db, empnum, start);
                windows.insert(windows.end(), middle.begin(), middle.end());
                for (const PunchDayWindow& w : middle)
                    if (owns(w.day) && from < w.to && to > w.from) return true;
                return false;
            };
            out.rows.reserve(punches.size());
            size_t k = 0;
            for (const Read& p : punches) {
                const PunchOfDay* j = p.judged ? &judged[k++] : nullptr;
                // a punch its days own, and the other punch of a pair one of them begins or ends
                // (worked through from a day of the next period or into one, the pair pays each
                // period's own windows)
                const PunchOfDay* partner = j && j->pairedWith >= 0 ? &judged[size_t(j->pairedWith)] : nullptr;
                const bool owned = j && (owns(j->day) || (partner && owns(partner->day)) ||
                                         (partner && meetsOwnWindow(std::min(j->at, partner->at), std::max(j->at, partner->at))));
                if (!owned && !(p.at >= lateFrom && p.at <= lateTo)) continue;
                out.rows.push_back({dateTime(p), p.direction});
            }
            return out;
        }
    }
    const QString until = StoredText(from.addDays(31));
    const QVariant end = db.scalar(QStringLiteral(
        "SELECT MAX(d) FROM (SELECT MAX(TimeOut) AS d FROM tbtMultiSched WHERE Empnum = ?1 AND sDate >= ?2 AND sDate < ?3 "
        "UNION ALL SELECT MAX(TimeTo) FROM tbtOvertime WHERE Empnum = ?1 AND OTDate >= ?2 AND OTDate < ?3 "
        "UNION ALL SELECT ") + QLatin1String(kLastLateTimeOut) + QStringLiteral(")"),
        {empnum, start, until});
    const QDateTime last = end.isNull() ? from.addDays(15) : FromStored(end);
    const QDateTime to(last.date().addDays(1), QTime(12, 0));
    return db.query(kPunchesFrom.arg(QStringLiteral("?3")), {empnum, start, StoredText(to)});
}

Result LoadLogs(Server& s, const ProcArgs& a)
{
    return ReadPunches(s, a.code(0), DateArg(a, 1));
}

// One processed row as a save call gives it: employee, date, time in, time out, scheduled,
// tardy, undertime, worked, type, shift code, night premium, kind, holiday (legal), holiday
// (special), night premium on legal holidays, night premium on special holidays.
struct DataMonthRow {
    QString empnum, transDate, timeIn, timeOut, type, shiftCode, kind;   // null: NULL
    qint64 sched = 0, tardy = 0, undertime = 0, work = 0, np = 0, holiday = 0, holiday2 = 0, np2 = 0, np3 = 0;
};

DataMonthRow ReadDataMonthRow(const ProcArgs& a)
{
    DataMonthRow r;
    r.kind = a.code(11).toUpper();
    if (r.kind != QLatin1String("W") && r.kind != QLatin1String("O"))
        throw ServerError(QStringLiteral("The kind of a processed row must be 'W' or 'O'."));
    r.empnum = a.view(0).trimmed().toString();
    if (r.empnum.isEmpty()) throw ServerError(QStringLiteral("The employee number is required."));
    r.transDate = DateArg(a, 1).toString();
    r.timeIn = DateArg(a, 2).toString();
    r.timeOut = DateArg(a, 3).toString();
    const auto code = [&](int i) { return a.isNull(i) ? QString() : a.view(i).trimmed().toString(); };
    r.sched = MinutesArg(a, 4);
    r.tardy = MinutesArg(a, 5);
    r.undertime = MinutesArg(a, 6);
    r.work = MinutesArg(a, 7);
    r.type = code(8);
    r.shiftCode = code(9);
    r.np = MinutesArg(a, 10);
    r.holiday = MinutesArg(a, 12);
    r.holiday2 = MinutesArg(a, 13);
    r.np2 = MinutesArg(a, 14);
    r.np3 = MinutesArg(a, 15);
    return r;
}

// What the finalisation sets on a row (see FinalizedProcessDTR).
struct FinalValues {
    qint64 tardy, undertime, work, holiday, holiday2, np2, np3;
    qint64 waived;   // the undertime minutes an exemption waived
    bool exempted, restDay;
};

const char* const kDataMonthColumns = "Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, "
                                      "ShiftCode, NPMin, Kind, HolidayMin, Holiday2Min, NP2Min, NP3Min";
constexpr int kRowValues = 16;         // a row as it stands in the call
constexpr int kFinalRowValues = 20;    // and finalised: RestDay, Exempted, Finalized, UndertimeWaivedMin besides
constexpr int kRowsPerInsert = 50;     // the most rows one insert of several takes

// The values of a row in the order of kDataMonthColumns (and the finalised marks after them),
// as they stand in the call or finalised: with what the finalisation would set on it. The texts
// are read where they stand in `r`.
void AppendRowValues(std::vector<Engine::Param>& out, const DataMonthRow& r, const FinalValues* final)
{
    using Param = Engine::Param;
    const auto text = [](const QString& v) { return v.isNull() ? Param{} : Param::Of(QStringView(v)); };
    static const QString one = QStringLiteral("1"), zero = QStringLiteral("0");
    const auto mark = [&](bool on) { return Param::Of(QStringView(on ? one : zero)); };
    out.insert(out.end(), {Param::Of(QStringView(r.empnum)), text(r.transDate), text(r.timeIn), text(r.timeOut),
                           Param::Of(r.sched), Param::Of(final ? final->tardy : r.tardy),
                           Param::Of(final ? final->undertime : r.undertime), Param::Of(final ? final->work : r.work),
                           text(r.type), text(r.shiftCode), Param::Of(r.np), Param::Of(QStringView(r.kind)),
                           Param::Of(final ? final->holiday : r.holiday), Param::Of(final ? final->holiday2 : r.holiday2),
                           Param::Of(final ? final->np2 : r.np2), Param::Of(final ? final->np3 : r.np3)});
    if (final) out.insert(out.end(), {mark(final->restDay), mark(final->exempted), mark(true), Param::Of(final->waived)});
}

// The insert of `rows` rows (1 to kRowsPerInsert), as they stand or finalised.
const QString& InsertRowsText(int rows, bool finalised)
{
    static const auto texts = [] {
        std::array<QString, 2 * (kRowsPerInsert + 1)> out;
        for (const bool final : {false, true})
            for (int rows = 1; rows <= kRowsPerInsert; ++rows) {
                QString& sql = out[size_t(final ? kRowsPerInsert + 1 + rows : rows)];
                sql = QStringLiteral("INSERT INTO tbtDataMonth (") + QLatin1String(kDataMonthColumns) +
                      (final ? QStringLiteral(", RestDay, Exempted, Finalized, UndertimeWaivedMin) VALUES ")
                             : QStringLiteral(") VALUES "));
                for (int r = 0; r < rows; ++r) {
                    sql += r ? QStringLiteral(",(?") : QStringLiteral("(?");
                    for (int v = 1; v < (final ? kFinalRowValues : kRowValues); ++v) sql += QStringLiteral(",?");
                    sql += QLatin1Char(')');
                }
            }
        return out;
    }();
    return texts[size_t(finalised ? kRowsPerInsert + 1 + rows : rows)];
}

// Inserts the row with the values as they stand in the call, or finalised: with what the
// finalisation would set on it, and marked so.
void InsertDataMonthRow(Engine& db, const DataMonthRow& r, const FinalValues* final = nullptr)
{
    std::vector<Engine::Param> values;
    values.reserve(kFinalRowValues);
    AppendRowValues(values, r, final);
    db.execute(InsertRowsText(1, final != nullptr), std::span<const Engine::Param>(values));
}

// Codes compared as the code columns compare: letters A to Z without regard to case, trailing
// blanks ignored unless the engine's comparison counts them (Engine::trailingBlanksCount).
QString CodeKey(const QString& code, bool blanksCount = false)
{
    QString key = code;
    qsizetype n = key.size();
    while (!blanksCount && n > 0 && key[n - 1] == u' ') --n;
    key.truncate(n);
    for (QChar& c : key)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return key;
}

// What the finalisation reads for one employee's rows.
struct FinalLists {
    QString empnum;
    quint64 lastUse = 0;   // Server::requestNumber() of the save that last used them
    qint64 saved = 0;      // the rows stored finalised with them
    // Whether they are the employee's and nothing was asked of the server since their last use
    // but the present request.
    bool current(const Server& s, QStringView employee) const { return currentAt(s.requestNumber(), employee); }
    // The same for the request numbered `request` (a call of several taken together).
    bool currentAt(quint64 request, QStringView employee) const { return lastUse + 1 == request && empnum == employee; }
    bool exempt = false, noHolidays = false;
    QSet<QString> leaveShifts, restShifts;                       // key()
    bool blanksCount = false;   // the engine's: Engine::trailingBlanksCount
    QString key(const QString& code) const { return CodeKey(code, blanksCount); }
    std::vector<finalisation::ExemptPeriod> undertimeExempt;
    QSet<QString> restDays;                                      // "yyyy-MM-dd"
    QString windowFrom, windowTo;   // the days read (stored texts): the rows dated in them
    bool covers(const QString& transDate) const { return transDate >= windowFrom && transDate < windowTo; }
    // the employee's punch pairs, read when a row's undertime meets an exempt period, from the
    // start of the processing's read (pairsFrom)
    std::optional<std::vector<finalisation::PunchPair>> pairs;
    QString pairsFrom;
};

// One query, each row tagged with its list: the employee's two marks; the leave (1) and
// rest-day (2) shifts; the periods exempt from undertime, as stored; the days of his schedule
// with their shift codes, of which ReadFinalLists keeps those of a rest-day shift (a join on the
// shift's key, or a list of codes to look in, would have a server look the shift up again for
// each schedule row, the larger part of the query's work). Every value but the tag is a text,
// so that the lists stand in one column on a server too.
const QString kFinalListsQuery = QStringLiteral(
    "SELECT 1, CASE WHEN EXISTS (SELECT 1 FROM tbtExemptedToLog WHERE Empnum = ?1) THEN '1' ELSE '0' END, "
    "  CASE WHEN EXISTS (SELECT 1 FROM tbtWithoutHolidayPrivilege WHERE Empnum = ?1) THEN '1' ELSE '0' END "
    "UNION ALL SELECT 2, Code, CASE WHEN PayType = '2' AND RestDay <> 0 THEN '3' WHEN PayType = '2' THEN '1' ELSE '2' END "
    "  FROM tbcShifts WHERE PayType = '2' OR RestDay <> 0 "
    "UNION ALL SELECT 3, DateStart, DateEnd FROM tbtUndertimeExemption WHERE DateEnd > ?4 AND DateStart < ?5 "
    "UNION ALL SELECT 4, substr(ms.sDate, 1, 10), ms.Code FROM tbtMultiSched ms "
    "  WHERE ms.Empnum = ?1 AND ms.sDate >= ?2 AND ms.sDate < ?3 AND ms.Code IS NOT NULL");

// The days the lists are read for, from a row's day: the rows dated from the first day of its
// month to two months after, which holds every row of a run over a pay period that begins in
// that month. The employee's loads ask for them with the period's first day and his first save
// with his first row's day (a later one when he has no row on the first days): both give the
// same days, so the lists asked for ahead are the ones his save reads. A row outside them reads
// the lists again. Only those days are read (a run reads the same whatever the years of
// schedules behind it), and for the periods exempt from undertime two days more either side,
// which a night's times reach into.
constexpr int kListMonths = 2;
constexpr int kExemptionReach = 2;

struct ListWindow {
    QString from, to;                      // the rows' days
    QString exemptionsFrom, exemptionsTo;  // the exempt periods met by their times
};

ListWindow ListWindowOf(const QString& transDate)
{
    const QDate day = NaiveDateTime(transDate).date();
    if (!day.isValid()) return {QStringLiteral("0000"), QStringLiteral("9999"), QStringLiteral("0000"), QStringLiteral("9999")};
    const QDate from(day.year(), day.month(), 1);
    const QDate to = from.addMonths(kListMonths);
    return {StoredText(from), StoredText(to), StoredText(from.addDays(-kExemptionReach)),
            StoredText(to.addDays(kExemptionReach))};
}

QVariantList ListParams(const QString& empnum, const ListWindow& w)
{
    return {empnum, w.from, w.to, w.exemptionsFrom, w.exemptionsTo};
}

// The finalisation's lists are what an employee's first save call reads first (SaveDataMonth):
// asked for ahead, with the employee's number and the day of his first row (the period's first
// day), they come with his loads (on a server in the same exchange). Without a day there is no
// window to read them for: they are read with the first row.
std::optional<FirstQuery> FinalListsQuery(Server&, const ProcArgs& a)
{
    const QString empnum = a.view(0).trimmed().toString();
    if (empnum.isEmpty()) return std::nullopt;
    QString day;
    try {
        day = DateArg(a, 1).toString();
    } catch (const ServerError&) {
        return std::nullopt;   // (the save refuses it)
    }
    if (day.isEmpty()) return std::nullopt;
    return FirstQuery{kFinalListsQuery, ListParams(empnum, ListWindowOf(day))};
}

// Reads the lists for the employee's row dated `transDate` (its window, ListWindowOf).
void ReadFinalLists(Engine& db, const QString& empnum, const QString& transDate, FinalLists& l)
{
    l = FinalLists{};
    l.empnum = empnum;
    l.blanksCount = db.trailingBlanksCount();
    const ListWindow window = ListWindowOf(transDate);
    l.windowFrom = window.from;
    l.windowTo = window.to;
    const auto text = [](const Engine::Row& r, int c) {
        return r.isNull(c) ? QString() : QString::fromUtf8(r.utf8(c));
    };
    std::vector<std::pair<QString, QString>> scheduled;   // day, key()
    db.forEachRow(kFinalListsQuery, ListParams(empnum, window), [&](const Engine::Row& r) {
        switch (r.utf8(0).front()) {   // the tag's one digit
        case '1':
            l.exempt = r.value(1).toLongLong() > 0;
            l.noHolidays = r.value(2).toLongLong() > 0;
            break;
        case '2': {
            if (r.isNull(1)) break;
            const qint64 kind = r.value(2).toLongLong();
            const QString code = l.key(text(r, 1));
            if (kind & 1) l.leaveShifts.insert(code);
            if (kind & 2) l.restShifts.insert(code);
            break;
        }
        case '3': l.undertimeExempt.push_back({NaiveDateTime(text(r, 1)), NaiveDateTime(text(r, 2))}); break;
        case '4': scheduled.emplace_back(text(r, 1), l.key(text(r, 2))); break;
        }
    });
    // (codes compared as the code columns compare)
    for (const auto& [day, code] : scheduled)
        if (l.restShifts.contains(code)) l.restDays.insert(day);
}

// The finalisation's values for one row: FinalizedProcessDTR's update, for the row alone. (A
// rest day there is looked for between the employee's first and last processed day, a window
// every row's own day lies in.)
// A row's undertime lies where the processing's punch pairs leave its schedule open; `pairsOf`
// gives them, read only for a row whose undertime meets an exempt period.
using PairsOf = std::function<const std::vector<finalisation::PunchPair>&(const DataMonthRow&)>;

// The undertime a work row keeps after the periods exempt from undertime.
qint64 UndertimeAfterExemptions(const DataMonthRow& r, const std::vector<finalisation::ExemptPeriod>& periods,
                                const PairsOf& pairsOf)
{
    if (r.undertime <= 0 || r.timeIn.isNull() || r.timeOut.isNull() || periods.empty()) return r.undertime;
    const QDateTime in = NaiveDateTime(r.timeIn), out = NaiveDateTime(r.timeOut);
    if (!finalisation::TouchesExemption(in, out, periods)) return r.undertime;
    // a row of shift code X is never matched against the punches
    const bool unmatched = r.shiftCode.trimmed() == QLatin1String("X");
    static const std::vector<finalisation::PunchPair> none;
    return finalisation::UndertimeLeft(in, out, unmatched, r.undertime, unmatched ? none : pairsOf(r), periods);
}

FinalValues Finalise(const DataMonthRow& r, const FinalLists& l, const PairsOf& pairsOf)
{
    const bool work = r.kind == QLatin1String("W");
    const QString code = r.shiftCode.isNull() ? QString() : l.key(r.shiftCode);
    const bool leave = !r.shiftCode.isNull() && l.leaveShifts.contains(code);
    const bool full = l.exempt || leave;
    // leave with pay and the exemption from logging leave no undertime for the periods
    const qint64 undertime = work && !full ? UndertimeAfterExemptions(r, l.undertimeExempt, pairsOf) : r.undertime;
    FinalValues f;
    f.tardy = work && full ? 0 : r.tardy;
    f.work = !work ? r.work : full ? r.sched : r.work + (r.undertime - undertime);
    f.undertime = work && full ? 0 : undertime;
    f.waived = work && !full ? r.undertime - undertime : 0;
    f.exempted = work && l.exempt;
    f.holiday = l.noHolidays ? 0 : r.holiday;
    f.holiday2 = l.noHolidays ? 0 : r.holiday2;
    f.np2 = l.noHolidays ? 0 : r.np2;
    f.np3 = l.noHolidays ? 0 : r.np3;
    f.restDay = (!r.shiftCode.isNull() && l.restShifts.contains(code)) ||
                (!r.transDate.isNull() && l.restDays.contains(r.transDate.left(10)));
    return f;
}

// The punch pairs of the regular processing for a row: the employee's punches read as the
// processing reads them, from the start of the period the row's day lies in (the day itself
// outside every period), paired as it pairs them. Kept in `l` for the rows that follow.
PairsOf RegularPairs(Server& s, FinalLists& l)
{
    return [&s, &l](const DataMonthRow& r) -> const std::vector<finalisation::PunchPair>& {
        Engine& db = s.engine();
        QVariant start;
        if (db.hasTable(QStringLiteral("tbcPayrollPeriod")))
            start = db.scalar(QStringLiteral("SELECT MAX(PeriodStart) FROM tbcPayrollPeriod WHERE PeriodStart <= ?1 "
                                             "AND PeriodEnd >= ?1"), {r.transDate});
        if (start.isNull()) start = r.transDate;
        const QString from = StoredDateTime(start).toString();
        if (!l.pairs || l.pairsFrom != from) {
            ResultSet punches = ReadPunches(s, l.empnum, from);
            punches.unpack();
            l.pairs = finalisation::PairPunches(punches, false);
            l.pairsFrom = from;
        }
        return *l.pairs;
    };
}

// The lists for the row: kept while they are the employee's current ones and cover its day;
// read again for a day outside them, still counting the rows saved with them.
void KeepFinalLists(Engine& db, FinalLists& lists, bool current, const DataMonthRow& row)
{
    if (current && lists.covers(row.transDate)) return;
    const qint64 saved = current ? lists.saved : 0;
    ReadFinalLists(db, row.empnum, row.transDate, lists);
    lists.saved = saved;
}

// One processed row (see DataMonthRow). The processing saves an employee's rows in a
// transaction and finalises them right after (FinalizedProcessDTR): such a row is stored at once
// as the finalisation leaves it, and the finalisation then has nothing left to rewrite. The
// lists it reads are read at the employee's first save and kept while his saves follow one
// another with nothing else asked in between. (The rows are stored as the finalisation would
// leave them whether one follows or not.) On a server the lists come without a wait when they
// were asked for with the employee's loads (FinalListsQuery), and his rows then go to it as one
// statement without a wait.
Result SaveDataMonth(Server& s, const ProcArgs& a, FinalLists& lists)
{
    const DataMonthRow row = ReadDataMonthRow(a);
    Engine& db = s.engine();
    if (!db.inTransaction()) {
        InsertDataMonthRow(db, row);
        return std::nullopt;
    }
    KeepFinalLists(db, lists, lists.current(s, row.empnum), row);
    lists.lastUse = s.requestNumber();
    const FinalValues f = Finalise(row, lists, RegularPairs(s, lists));
    InsertDataMonthRow(db, row, &f);
    ++lists.saved;
    return std::nullopt;
}

// Several save calls in a row (Server::runBatch), as SaveDataMonth one after another: inside a
// transaction the rows are stored finalised (the lists read as the calls one by one would read
// them), on a database file up to kRowsPerInsert at a time, each insert one employee's rows; on a
// server row by row, which the engine sends as one statement without a wait. An insert that
// fails goes again row by row, so that the rows before the failing one stay as they would; a
// call whose values cannot be read fails after the rows before it.
void SaveDataMonthRows(Server& s, const std::vector<ProcArgs>& calls, FinalLists& lists)
{
    Engine& db = s.engine();
    if (!db.inTransaction()) {
        for (const ProcArgs& a : calls) InsertDataMonthRow(db, ReadDataMonthRow(a));
        return;
    }
    const bool rowByRow = db.prefetches();
    // the request number of each call (runBatch has counted them all)
    quint64 request = s.requestNumber() - calls.size();
    std::vector<DataMonthRow> rows;
    rows.reserve(calls.size());
    std::optional<ServerError> unread;
    for (const ProcArgs& a : calls) {
        try {
            rows.push_back(ReadDataMonthRow(a));
        } catch (const ServerError& e) {
            unread = e;
            break;
        }
    }
    std::vector<FinalValues> finals;
    finals.reserve(rows.size());
    const PairsOf pairsOf = RegularPairs(s, lists);
    std::vector<Engine::Param> values;
    for (size_t from = 0; from < rows.size();) {
        // the next rows of one employee, as many as one insert takes
        size_t to = from;
        finals.clear();
        while (to < rows.size() && to - from < size_t(kRowsPerInsert) && (to == from || rows[to].empnum == rows[from].empnum)) {
            ++request;
            KeepFinalLists(db, lists, lists.currentAt(request, rows[to].empnum), rows[to]);
            lists.lastUse = request;
            finals.push_back(Finalise(rows[to], lists, pairsOf));
            ++to;
        }
        if (rowByRow) {
            for (size_t k = from; k < to; ++k) InsertDataMonthRow(db, rows[k], &finals[k - from]);
        } else {
            values.clear();
            for (size_t k = from; k < to; ++k) AppendRowValues(values, rows[k], &finals[k - from]);
            try {
                db.execute(InsertRowsText(int(to - from), true), std::span<const Engine::Param>(values));
            } catch (const ServerError&) {
                if (!db.inTransaction()) throw;
                // (the failed insert is undone: each row again on its own, up to the failing one)
                for (size_t k = from; k < to; ++k) InsertDataMonthRow(db, rows[k], &finals[k - from]);
            }
        }
        lists.saved += qint64(to - from);
        from = to;
    }
    if (unread) throw *unread;
}

// The server's function that finalises an employee's rows unless they are the ones his saves
// just stored (ProcessingServerFunctions).
const char* const kFinaliseUnlessSaved = "tallora_finalise_unless_saved";

// The finalisation's update of the employee numbered ?1 (see FinalizedProcessDTR).
const QString& FinalisationUpdate()
{
    // Leave with pay counts as worked; an employee exempted from punching has the schedule's
    // minutes worked whatever the punches left. (The periods exempt from undertime need the
    // punch pairs, which a statement has not: WaiveExemptUndertime takes them; whatever they
    // left, leave and the exemption from punching set the same values.) The holiday minutes and
    // the rest-day mark are no other step's.
    // A rest day is a row of a rest-day shift, or any row (overtime on the day off) dated on a
    // day the employee's schedule gives a rest-day shift. Those days are gathered once for the
    // update, from the employee's schedules between the first and the last processed day.
    // Each list is read once, into a table of the statement's own that every row then looks
    // at: a server would otherwise read a small table anew for each mention and each row. The
    // employee's own marks are one row joined to each of his.
    static const QString update = QStringLiteral(
        "WITH leaveShifts AS MATERIALIZED (SELECT Code FROM tbcShifts WHERE PayType = '2'), "
        "restShifts AS MATERIALIZED (SELECT Code FROM tbcShifts WHERE RestDay <> 0), "
        "employee AS MATERIALIZED (SELECT EXISTS (SELECT 1 FROM tbtExemptedToLog WHERE Empnum = ?1) AS exempt, "
        "  EXISTS (SELECT 1 FROM tbtWithoutHolidayPrivilege WHERE Empnum = ?1) AS noHolidays), "
        "restDays AS MATERIALIZED (SELECT substr(ms.sDate, 1, 10) AS day FROM tbtMultiSched ms WHERE ms.Empnum = ?1 "
        "  AND ms.sDate >= (SELECT date(MIN(TransDate)) FROM tbtDataMonth WHERE Empnum = ?1) "
        "  AND ms.sDate < (SELECT date(MAX(TransDate), '+1 day') FROM tbtDataMonth WHERE Empnum = ?1) "
        "  AND ms.Code IN (SELECT Code FROM restShifts)) "
        "UPDATE tbtDataMonth SET "
        "TardyMin = CASE WHEN Kind = 'W' AND (%2 OR %1) THEN 0 ELSE TardyMin END, "
        "WorkMin = CASE WHEN Kind <> 'W' THEN WorkMin WHEN %2 OR %1 THEN SchedMin ELSE WorkMin END, "
        "UndertimeMin = CASE WHEN Kind = 'W' AND (%2 OR %1) THEN 0 ELSE UndertimeMin END, "
        "Exempted = CASE WHEN Kind = 'W' AND %2 THEN '1' ELSE Exempted END, "
        "HolidayMin = CASE WHEN %3 THEN 0 ELSE HolidayMin END, Holiday2Min = CASE WHEN %3 THEN 0 ELSE Holiday2Min END, "
        "NP2Min = CASE WHEN %3 THEN 0 ELSE NP2Min END, NP3Min = CASE WHEN %3 THEN 0 ELSE NP3Min END, "
        "RestDay = CASE WHEN ShiftCode IN (SELECT Code FROM restShifts) OR date(TransDate) IN (SELECT day FROM restDays) "
        "THEN '1' ELSE RestDay END, Finalized = '1' FROM employee WHERE Empnum = ?1")
        .arg(QStringLiteral("ShiftCode IN (SELECT Code FROM leaveShifts)"), QStringLiteral("employee.exempt"),
             QStringLiteral("employee.noHolidays"));
    return update;
}

// The periods exempt from undertime, for the employee's work rows: each keeps the undertime its
// punch pairs leave outside them, and the minutes waived are worked. A row's waiver is computed
// from its unwaived undertime (the processing's: what it keeps and what was waived before), so a
// finalisation run again waives nothing more, and one after an exemption was added or removed
// waives what the exemptions that stand then waive.
void WaiveExemptUndertime(Server& s, const QString& empnum)
{
    Engine& db = s.engine();
    const ResultSet rows = db.query(QStringLiteral(
        "SELECT d.DataMonthId, d.TransDate, d.TimeIn, d.TimeOut, d.UndertimeMin + ifnull(d.UndertimeWaivedMin, 0), "
        "d.ShiftCode, d.UndertimeMin FROM tbtDataMonth d "
        "WHERE d.Empnum = ?1 AND d.Kind = 'W' AND (ifnull(d.UndertimeWaivedMin, 0) > 0 OR (d.UndertimeMin > 0 "
        "AND EXISTS (SELECT 1 FROM tbtUndertimeExemption u WHERE u.DateStart < d.TimeOut AND u.DateEnd > d.TimeIn))) "
        "ORDER BY d.TransDate, d.TimeIn"), {empnum});
    if (rows.rows.empty()) return;
    FinalLists lists;
    lists.empnum = empnum;
    db.forEachRow(QStringLiteral("SELECT DateStart, DateEnd FROM tbtUndertimeExemption"), {}, [&](const Engine::Row& r) {
        lists.undertimeExempt.push_back({NaiveDateTime(StoredDateTime(r.value(0)).toString()),
                                         NaiveDateTime(StoredDateTime(r.value(1)).toString())});
    });
    const PairsOf pairsOf = RegularPairs(s, lists);
    for (const QVariantList& v : rows.rows) {
        DataMonthRow r;
        r.empnum = empnum;
        r.kind = QStringLiteral("W");
        r.transDate = StoredDateTime(v[1]).toString();
        r.timeIn = StoredDateTime(v[2]).toString();
        r.timeOut = StoredDateTime(v[3]).toString();
        r.undertime = v[4].toLongLong();
        r.shiftCode = v[5].isNull() ? QString() : v[5].toString();
        const qint64 kept = v[6].toLongLong();
        const qint64 left = UndertimeAfterExemptions(r, lists.undertimeExempt, pairsOf);
        if (left != kept)
            db.execute(QStringLiteral("UPDATE tbtDataMonth SET UndertimeMin = ?1, WorkMin = WorkMin + ?2, UndertimeWaivedMin = ?3 "
                                      "WHERE DataMonthId = ?4"),
                       {left, kept - left, r.undertime - left, v[0]});
    }
}

// Applies what only the server knows to the employee's processed rows: leave with pay,
// employees exempted from punching, employees without holiday privilege, periods exempt from
// undertime, then rest-day shifts and the finalised mark; each step gives what it would give
// after the steps before it. One statement over the employee's rows, whose count of changed
// rows no one needs: on a server inside a transaction it goes without waiting, and a failure
// comes with the next statement that waits, at the latest the end of the transaction.
// When the employee's rows are all ones his saves just stored finalised (SaveDataMonth), with
// nothing asked in between, there is nothing to do: the update gives a finalised row what it
// has. On a database file the count of his rows tells; a server is sent a call of its function
// that looks at the count and runs the update only when it differs (ProcessingServerFunctions),
// which costs no wait.
Result FinalizedProcessDTR(Server& s, const ProcArgs& a, const FinalLists& lists)
{
    const bool justSaved = lists.saved > 0 && s.engine().inTransaction() && lists.current(s, a.view(0).trimmed());
    if (justSaved && !s.engine().prefetches()) {
        static const QString count = QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = ?1");
        if (s.engine().scalar(count, {lists.empnum}).toLongLong() == lists.saved) return std::nullopt;
    }
    static const QString unlessJustSaved = QStringLiteral("SELECT %1(?1, ?2)").arg(QLatin1String(kFinaliseUnlessSaved));
    if (justSaved && s.engine().prefetches()) {
        s.engine().executeLater(unlessJustSaved, {lists.empnum, lists.saved});
    } else {
        // (lists just read for the employee tell when there is no exempt period to look for)
        if (!lists.current(s, a.view(0).trimmed()) || !lists.undertimeExempt.empty()) WaiveExemptUndertime(s, a.code(0));
        s.engine().executeLater(FinalisationUpdate(), {a.code(0)});
    }
    return std::nullopt;
}

QString Hours(qint64 minutes) { return QString::number(minutes / 60); }
QString Mins(qint64 minutes) { return QString::number(minutes % 60); }

// The employee's processed days, 26 columns: employee, date, the schedule window's start and
// end, the work schedule's two parts ("No Schedule" without one), then hours and minutes of
// regular, tardy, undertime, night premium (holiday nights included), rest day, legal holiday, special holiday, legal
// holiday on a rest day and special holiday on a rest day, the kind, the schedule type. Given a
// payroll date as well, the days of that special payroll.
Result LoadProcessedDTR(Server& s, const ProcArgs& a)
{
    // with a payroll date: the processed days of that special payroll
    const QVariant payrollDate = DateArg(a, 1);
    const bool late = !payrollDate.isNull();
    const ResultSet src = s.engine().query(QStringLiteral(
        "SELECT d.Empnum, d.TransDate, d.TimeIn, d.TimeOut, d.TardyMin, d.UndertimeMin, d.WorkMin, d.NPMin, d.Kind, "
        "d.HolidayMin, d.Holiday2Min, d.RestDay, d.NP2Min, d.NP3Min, "
        "ifnull((SELECT st.Description FROM %1 ms JOIN tbcSchedType st ON st.Code = ms.Type "
        "        WHERE ms.Empnum = d.Empnum AND ms.sDate = d.TransDate AND ms.Code = d.ShiftCode %3 LIMIT 1), '') "
        "FROM %2 d WHERE d.Empnum = ?1 %4 ORDER BY d.TransDate, d.Kind DESC, d.TimeIn")
            .arg(late ? QLatin1String("tbtMultiSched_LatePayroll") : QLatin1String("tbtMultiSched"),
                 late ? QLatin1String("tbtDataMonth_LatePayroll") : QLatin1String("tbtDataMonth"),
                 late ? QLatin1String("AND ms.PayrollDate = ?2") : QLatin1String(""),
                 late ? QLatin1String("AND d.PayrollDate = ?2") : QLatin1String("")),
        late ? QVariantList{a.code(0), payrollDate} : QVariantList{a.code(0)});
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Empnum"), QStringLiteral("TransDate"), QStringLiteral("SchedStart"),
                              QStringLiteral("SchedEnd"), QStringLiteral("SchedIn"), QStringLiteral("SchedOut"),
                              QStringLiteral("RegHrs"), QStringLiteral("RegMin"), QStringLiteral("TardyHrs"),
                              QStringLiteral("TardyMin"), QStringLiteral("UTHrs"), QStringLiteral("UTMin"),
                              QStringLiteral("NPHrs"), QStringLiteral("NPMin"), QStringLiteral("RDHrs"),
                              QStringLiteral("RDMin"), QStringLiteral("LegalHrs"), QStringLiteral("LegalMin"),
                              QStringLiteral("SpecialHrs"), QStringLiteral("SpecialMin"), QStringLiteral("LegalRDHrs"),
                              QStringLiteral("LegalRDMin"), QStringLiteral("SpecialRDHrs"), QStringLiteral("SpecialRDMin"),
                              QStringLiteral("Kind"), QStringLiteral("SchedType")};
    out.dateColumns.assign(size_t(out.columns.size()), false);
    for (const QVariantList& r : src.rows) {
        const QDateTime date = r[1].toDateTime(), in = r[2].toDateTime(), outTime = r[3].toDateTime();
        const qint64 tardy = r[4].toLongLong(), under = r[5].toLongLong(), work = r[6].toLongLong(),
                     legal = r[9].toLongLong(), special = r[10].toLongLong();
        // the night minutes on legal and on special holidays are night minutes too
        const qint64 np = r[7].toLongLong() + r[12].toLongLong() + r[13].toLongLong();
        const bool rest = r[11].toString() == QLatin1String("1");
        const qint64 regular = rest ? 0 : std::max<qint64>(0, work - legal - special);
        const qint64 restOnly = rest ? std::max<qint64>(0, work - legal - special) : 0;
        const bool hasSchedule = in.isValid() && outTime.isValid();
        QVariantList row{
            r[0].toString(),
            date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString(),
            in.isValid() ? in.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : QString(),
            outTime.isValid() ? outTime.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : QString(),
            hasSchedule ? in.toString(QStringLiteral("hh:mm AP")) : QStringLiteral("No Schedule"),
            hasSchedule ? outTime.toString(QStringLiteral("hh:mm AP")) : QString(),
            Hours(regular), Mins(regular), Hours(tardy), Mins(tardy), Hours(under), Mins(under), Hours(np), Mins(np),
            Hours(restOnly), Mins(restOnly),
            Hours(rest ? 0 : legal), Mins(rest ? 0 : legal), Hours(rest ? 0 : special), Mins(rest ? 0 : special),
            Hours(rest ? legal : 0), Mins(rest ? legal : 0), Hours(rest ? special : 0), Mins(rest ? special : 0),
            r[8].toString(), r[14].toString()};
        out.rows.push_back(row);
    }
    return out;
}

} // namespace

namespace finalisation {

void FinaliseSpecialPayrollRow(Server& s, SpecialPayrollRow& row)
{
    Engine& db = s.engine();
    // a work row without a code is the second half of a split shift: its first half's shift
    if (row.kind == QLatin1String("W") && row.shiftCode.trimmed().isEmpty() && !row.timeIn.isEmpty()) {
        static const QString firstHalf =
            QStringLiteral("SELECT h.Code, ifnull(nullif(sh.PayType, ''), '1') FROM (SELECT %1 AS Code) h "
                           "JOIN tbcShifts sh ON sh.Code = h.Code")
                .arg(FirstHalfCode(QStringLiteral("tbtMultiSched_LatePayroll"), QStringLiteral("?1"), QStringLiteral("?2"),
                                   QStringLiteral("?3"), QStringLiteral("?4")));
        const ResultSet shift = db.query(firstHalf, {row.empnum, row.transDate, row.timeIn, row.payrollDate});
        if (!shift.rows.empty()) {
            row.shiftCode = shift.rows[0][0].toString();
            row.type = shift.rows[0][1].toString();
        }
    }
    FinalLists lists;
    ReadFinalLists(db, row.empnum, row.transDate, lists);
    DataMonthRow r;
    r.empnum = row.empnum;
    r.transDate = row.transDate;
    r.timeIn = row.timeIn;
    r.timeOut = row.timeOut;
    r.shiftCode = row.shiftCode;
    r.kind = row.kind;
    r.sched = row.sched;
    r.tardy = row.tardy;
    r.undertime = row.undertime;
    r.work = row.work;
    r.holiday = row.holiday;
    r.holiday2 = row.holiday2;
    r.np2 = row.np2;
    r.np3 = row.np3;
    // the special payroll's pairs: its punches from the midnight before the first late day of
    // the payroll date, paired by its own rules
    const PairsOf pairsOf = [&](const DataMonthRow&) -> const std::vector<PunchPair>& {
        if (!lists.pairs) {
            const QVariant first = db.scalar(QStringLiteral(
                "SELECT MIN(t) FROM (SELECT MIN(TimeIn) AS t FROM tbtOvertime_LateFiled WHERE PayrollDate = ?1 "
                "UNION ALL SELECT MIN(TimeIn) FROM tbtMultiSched_LatePayroll WHERE PayrollDate = ?1) late"),
                {row.payrollDate});
            const QDateTime firstIn = first.isNull() ? NaiveDateTime(r.transDate) : FromStored(first);
            ResultSet punches = ReadPunches(s, row.empnum, StoredText(firstIn.date().addDays(-1)));
            punches.unpack();
            lists.pairs = PairPunches(punches, true);
        }
        return *lists.pairs;
    };
    const FinalValues f = Finalise(r, lists, pairsOf);
    row.tardy = f.tardy;
    row.undertime = f.undertime;
    row.work = f.work;
    row.holiday = f.holiday;
    row.holiday2 = f.holiday2;
    row.np2 = f.np2;
    row.np3 = f.np3;
}

} // namespace finalisation

QString ProcessingServerFunctions()
{
    // After an employee's saves stored his rows finalised, the update changes nothing, but a
    // server would still set its plan up for every employee, about a tenth of its work in
    // processing all. In a function of its own the count is looked at first, and the update,
    // its plan kept for the session, runs only when the employee has rows besides those saved.
    // ($1 in the update is the function's first argument.)
    // Its statements take the plan made for any employee: the server otherwise compares that
    // plan's cost, made for the table as it stands, with the average of the plans made for each
    // employee since the session began, when the table was smaller, and while a run fills the
    // table it plans the count again for nearly every employee (a twentieth of the server's work
    // in processing all). The session drops its plans now and then (PgSession), so the plan
    // kept is made again for the table as it has grown.
    return QStringLiteral("CREATE OR REPLACE FUNCTION ") + QLatin1String(kFinaliseUnlessSaved) +
           QStringLiteral("(for_empnum citext, saved_rows bigint) RETURNS void\n"
                          "LANGUAGE plpgsql SET plan_cache_mode = force_generic_plan SET enable_seqscan = off AS $finalise$\n"
                          "BEGIN\n"
                          "    IF (SELECT count(*) FROM tbtDataMonth WHERE Empnum = for_empnum) <> saved_rows THEN\n"
                          "        ") +
           pg::PostgresText(FinalisationUpdate()) +
           QStringLiteral(";\n"
                          "    END IF;\n"
                          "END $finalise$;\n");
}

void RegisterProcessingProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_Process_Employee"), GetProcessEmployee);
    // (the processing asks for an employee's three loads together)
    const auto registerQuery = [&server](const QString& name, const FirstQueryOf& first) {
        server.registerProcedure(
            name, [first](Server& s, const ProcArgs& a) { return RunFirstQuery(s, a, first); },
            Server::Writes::AtMostOneStatement, first);
    };
    registerQuery(QStringLiteral("proc_TIMEKEEPING_LoadSchedule"), ScheduleQuery);
    registerQuery(QStringLiteral("proc_TIMEKEEPING_LoadOT"), OTQuery);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_LoadLogs"), LoadLogs, Server::Writes::AtMostOneStatement,
                             PunchesInPeriodQuery);
    const auto lists = std::make_shared<FinalLists>();
    server.registerProcedure(
        QStringLiteral("proc_TIMEKEEPING_Save_DataMonth"),
        [lists](Server& s, const ProcArgs& a) { return SaveDataMonth(s, a, *lists); }, Server::Writes::AtMostOneStatement,
        FinalListsQuery);
    server.registerProcedureOfMany(QStringLiteral("proc_TIMEKEEPING_Save_DataMonth"),
                                   [lists](Server& s, const std::vector<ProcArgs>& calls) { SaveDataMonthRows(s, calls, *lists); });
    server.registerProcedure(
        QStringLiteral("proc_TIMEKEEPING_Finalized_ProcessDTR"),
        [lists](Server& s, const ProcArgs& a) { return FinalizedProcessDTR(s, a, *lists); }, Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Load_Processed_DTR"), LoadProcessedDTR);
}

} // namespace tallora::server
