#include "server/procedures/PaidOnce.h"

#include "server/procedures/Finalisation.h"
#include "server/procedures/DatedSchedule.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace tallora::server::paidonce {

namespace {

using Result = std::optional<ResultSet>;

QString ShownAt(const QVariant& stored, const char* format)
{
    const QDateTime t = NaiveDateTime(StoredDateTime(stored).toString());
    return t.isValid() ? t.toString(QLatin1String(format)) : QString();
}

// The columns of a received row, as ReceivedOf reads them.
const char* const kReceivedColumns = "p.PayrollDate, p.PayrollType, p.TimeIn, p.TimeOut, p.Kind, p.WorkMin, p.TardyMin, "
                                     "p.UndertimeMin, p.PaidSpans";

// A received row, one for each span it paid (ReceivedSpans); none when it pays no minute.
std::vector<ReceivedRow> ReceivedOf(const QVariantList& r)
{
    std::vector<ReceivedRow> out;
    for (const Window& paid : ReceivedSpans(r[8], r[2], r[3], r[6].toLongLong(), r[7].toLongLong()))
        out.push_back(ReceivedRow{StoredDateTime(r[0]).toString(), r[1].toString(), paid.from, paid.to, r[4].toString(),
                                  r[5].toLongLong()});
    return out;
}

QDateTime ToMinute(const QDateTime& t)
{
    return t.isValid() ? QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), t.timeSpec()) : t;
}

QDateTime ReadTime(const QVariant& v)
{
    return ToMinute(NaiveDateTime(StoredDateTime(v).toString()));
}

// The condition that the received row p shares a minute of its window with the row src (the
// candidates: the spans paid are compared once read, ReceivedSpans and RowSpans).
const char* const kSharesMinutes =
    "p.Empnum = src.Empnum AND p.WorkMin > 0 AND p.TimeIn IS NOT NULL AND p.TimeOut IS NOT NULL "
    "AND p.TimeIn < src.TimeOut AND p.TimeOut > src.TimeIn";

bool Overlap(const Window& a, const Window& b) { return a.from < b.to && b.from < a.to; }

// Of an employee, the first row payroll received that shares a minute with the given times:
// employee, from, to, and optionally the payroll date and type of the upload the caller's write
// replaces. Answers one row (Refusal: the text naming it) or none.
Result GetReceivedOverlap(Server& s, const ProcArgs& a)
{
    const QString empnum = a.code(0);
    const QVariant from = DateArg(a, 1), to = DateArg(a, 2);
    if (empnum.isEmpty() || from.isNull() || to.isNull())
        throw ServerError(QStringLiteral("The employee, the time in and the time out are required."));
    const std::optional<ReceivedRow> found =
        ReceivedOverlap(s.engine(), empnum, from, to, {DateArg(a, 3).toString(), a.code(4).toUpper()});
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Refusal")};
    out.dateColumns.assign(1, false);
    if (found)
        out.rows.push_back({ReceivedText(empnum, QStringLiteral("the filing"), from, to, *found, QString())});
    return out;
}

// What the save of a late filing would refuse (LateFilingRefusal): employee, from, to, payroll
// date, and what is filed ('S' a late-payroll schedule, 'O' a late overtime); for the edit of a
// late overtime, the date, time in and time out of the filing it replaces. Answers one row
// (Refusal) or none.
Result GetLateFilingRefusal(Server& s, const ProcArgs& a)
{
    const QString empnum = a.code(0);
    const QVariant from = DateArg(a, 1), to = DateArg(a, 2), payroll = DateArg(a, 3);
    if (empnum.isEmpty() || from.isNull() || to.isNull() || payroll.isNull())
        throw ServerError(QStringLiteral("The employee, the time in, the time out and the payroll date are required."));
    const QString kind = a.code(4).toUpper();
    if (kind != QLatin1String("S") && kind != QLatin1String("O"))
        throw ServerError(QStringLiteral("A late filing is a schedule ('S') or an overtime ('O')."));
    const QString refusal = LateFilingRefusal(s.engine(), empnum, from, to, payroll,
                                              kind == QLatin1String("S") ? LateKind::Schedule : LateKind::Overtime,
                                              {DateArg(a, 5), DateArg(a, 6), DateArg(a, 7)});
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Refusal")};
    out.dateColumns.assign(1, false);
    if (!refusal.isEmpty()) out.rows.push_back({refusal});
    return out;
}

// The days from one date to another (inclusive) that lie in a payroll period uploaded to payroll
// while the site locks timekeeping after the upload: one row per day (Day, "MM/dd/yyyy").
Result GetLockedUploadedDays(Server& s, const ProcArgs& a)
{
    const QVariant from = DateArg(a, 0), to = DateArg(a, 1);
    if (from.isNull() || to.isNull()) throw ServerError(QStringLiteral("The first and the last day are required."));
    const QSet<QString> days =
        LockedUploadedDays(s.engine(), NaiveDateTime(from.toString()).date(), NaiveDateTime(to.toString()).date());
    QStringList sorted(days.begin(), days.end());
    sorted.sort();
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Day")};
    out.dateColumns.assign(1, false);
    for (const QString& d : sorted) out.rows.push_back({ShownAt(d, "MM/dd/yyyy")});
    return out;
}

} // namespace

std::optional<Window> PaidWindow(const QVariant& timeIn, const QVariant& timeOut, qint64 tardy, qint64 undertime)
{
    if (timeIn.isNull() || timeOut.isNull()) return std::nullopt;
    const QDateTime in = NaiveDateTime(StoredDateTime(timeIn).toString());
    const QDateTime out = NaiveDateTime(StoredDateTime(timeOut).toString());
    if (!in.isValid() || !out.isValid()) return std::nullopt;
    const QDateTime from = in.addSecs(60 * std::max<qint64>(tardy, 0));
    const QDateTime to = out.addSecs(-60 * std::max<qint64>(undertime, 0));
    if (to <= from) return std::nullopt;
    return Window{StoredText(from), StoredText(to)};
}

std::optional<ReceivedRow> ReceivedOverlap(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                                           const OwnUpload& own)
{
    const Window asked{StoredDateTime(from).toString(), StoredDateTime(to).toString()};
    const ResultSet rs = db.query(
        QStringLiteral("SELECT %1 FROM tbpPayrollDTR p WHERE p.Empnum = ?1 AND p.WorkMin > 0 AND p.TimeIn IS NOT NULL "
                       "AND p.TimeOut IS NOT NULL AND p.TimeIn < ?3 AND p.TimeOut > ?2 "
                       "AND NOT (p.PayrollDate = ?4 AND p.PayrollType = ?5) ORDER BY p.TimeIn, p.PayrollDate")
            .arg(QLatin1String(kReceivedColumns)),
        {empnum, StoredDateTime(from), StoredDateTime(to),
         own.payrollDate.isEmpty() ? QVariant(QStringLiteral("1900-01-01 00:00:00")) : StoredDateTime(own.payrollDate),
         own.payrollType});
    for (const QVariantList& r : rs.rows)
        for (const ReceivedRow& received : ReceivedOf(r))
            if (Overlap(asked, {received.timeIn, received.timeOut})) return received;
    return std::nullopt;
}

QString ReceivedText(const QString& empnum, const QString& what, const QVariant& from, const QVariant& to,
                     const ReceivedRow& received, const QString& outcome)
{
    const QString kind = received.kind.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 ? QStringLiteral("overtime")
                                                                                              : QStringLiteral("work");
    const QString payroll = received.payrollType.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("special payroll")
                                : QStringLiteral("payroll");
    QString text = QStringLiteral("Payroll has already received %1 minutes of %2 of employee %3 from %4 to %5 (%6 date %7), "
                                  "which %8 from %9 to %10 would pay again.")
                       .arg(QString::number(received.work), kind, empnum, ShownAt(received.timeIn, "MM/dd/yyyy HH:mm"),
                            ShownAt(received.timeOut, "MM/dd/yyyy HH:mm"), payroll,
                            ShownAt(received.payrollDate, "MM/dd/yyyy"), what, ShownAt(from, "MM/dd/yyyy HH:mm"),
                            ShownAt(to, "MM/dd/yyyy HH:mm"));
    if (!outcome.isEmpty()) text += QStringLiteral("\r\n") + outcome;
    return text;
}

std::vector<std::pair<QString, QString>> ReceivedAgain(Engine& db, const QString& sourceTable, const QString& where,
                                                       const QVariantList& params, int ownParam, const QString& ownType,
                                                       const QString& what, const QString& outcome)
{
    const ResultSet rs = db.query(
        QStringLiteral("SELECT src.Empnum, src.TimeIn, src.TimeOut, src.TardyMin, src.WorkMin, src.Kind, src.UndertimeMin, %1 "
                       "FROM %2 src "
                       "JOIN tbpPayrollDTR p ON %3 AND NOT (p.PayrollDate = ?%4 AND p.PayrollType = '%5') "
                       "WHERE src.WorkMin > 0 AND (%6) ORDER BY src.Empnum, src.TimeIn, p.TimeIn")
            .arg(QLatin1String(kReceivedColumns), sourceTable, QLatin1String(kSharesMinutes), QString::number(ownParam),
                 ownType, where),
        params);
    std::vector<std::pair<QString, QString>> out;
    RowSpans spans(db);
    for (const QVariantList& r : rs.rows) {
        const QString empnum = r[0].toString();
        if (!out.empty() && out.back().first == empnum) continue;   // his first refusal names him
        const std::vector<ReceivedRow> received = ReceivedOf(r.mid(7));
        if (received.empty()) continue;
        bool refused = false;
        for (const Window& paid :
             spans.Of(empnum, r[1], r[2], r[3].toLongLong(), r[6].toLongLong(), r[4].toLongLong(), r[5].toString())) {
            for (const ReceivedRow& row : received)
                if (Overlap(paid, {row.timeIn, row.timeOut})) {
                    out.emplace_back(empnum, ReceivedText(empnum, what, paid.from, paid.to, row, outcome));
                    refused = true;
                    break;
                }
            if (refused) break;
        }
    }
    return out;
}

void RefuseReceivedAgain(Engine& db, const QString& sourceTable, const QString& where, const QVariantList& params,
                         int ownParam, const QString& ownType, const QString& what, const QString& outcome)
{
    const auto refused = ReceivedAgain(db, sourceTable, where, params, ownParam, ownType, what, outcome);
    if (!refused.empty()) throw ServerError(refused.front().second);
}

QString LateFilingRefusal(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                          const QVariant& payrollDate, LateKind what, const EditedFiling& editing)
{
    const bool schedule = what == LateKind::Schedule;
    const QString notSaved = QStringLiteral("Data has NOT been saved.");
    if (const auto received = ReceivedOverlap(db, empnum, from, to, {StoredDateTime(payrollDate).toString(), QStringLiteral("S")}))
        return ReceivedText(empnum, schedule ? QStringLiteral("the late-payroll schedule") : QStringLiteral("the late filing"),
                            from, to, *received, notSaved);
    // a dated shift of a day payroll has not received yet (the current period's first shift)
    if (!schedule)
        if (const auto overShift = OvertimeOverShiftRefusal(db, empnum, from, to, true)) return *overShift;
    // The late filings that would pay one of these minutes too: the other kind of the same special
    // payroll (a filing of the same kind there is the one this save replaces or the screen's to
    // keep apart), and either kind of another special payroll payroll has not received yet (once
    // received, what it paid is compared above).
    const QString notReceived = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM tbpPayrollDTR p WHERE p.PayrollType = 'S' AND p.PayrollDate = f.PayrollDate)");
    const QString overlaps = QStringLiteral(
        "f.Empnum = ?1 AND f.TimeIn IS NOT NULL AND f.TimeOut IS NOT NULL AND f.TimeIn < ?4 AND f.TimeOut > ?3");
    const QString sameDate = QStringLiteral("f.PayrollDate = ?2");
    const QString otherDate = QStringLiteral("f.PayrollDate <> ?2 AND ") + notReceived;
    const QString notEdited =
        editing.date.isNull() ? QString() : QStringLiteral(" AND NOT (f.OTDate = ?5 AND f.TimeIn = ?6 AND f.TimeOut = ?7)");
    const QString schedules = QStringLiteral("SELECT 'S' AS Kind, f.TimeIn AS TimeIn, f.TimeOut AS TimeOut, f.PayrollDate AS "
                                             "PayrollDate FROM tbtMultiSched_LatePayroll f WHERE ") + overlaps +
                              QStringLiteral(" AND (") + (schedule ? otherDate : sameDate + QStringLiteral(" OR ") + otherDate) +
                              QStringLiteral(")");
    const QString overtime = QStringLiteral("SELECT 'O', f.TimeIn, f.TimeOut, f.PayrollDate FROM tbtOvertime_LateFiled f WHERE ") +
                             overlaps + QStringLiteral(" AND (") +
                             (schedule ? sameDate + QStringLiteral(" OR ") + otherDate : otherDate) + QStringLiteral(")") +
                             notEdited;
    QVariantList params{empnum, StoredDateTime(payrollDate), StoredDateTime(from), StoredDateTime(to)};
    if (!editing.date.isNull())
        params << StoredDateTime(editing.date) << StoredDateTime(editing.timeIn) << StoredDateTime(editing.timeOut);
    const ResultSet rs = db.query(QStringLiteral("SELECT Kind, TimeIn, TimeOut, PayrollDate FROM (") + schedules +
                                      QStringLiteral(" UNION ALL ") + overtime +
                                      QStringLiteral(") c ORDER BY TimeIn, PayrollDate LIMIT 1"),
                                  params);
    if (rs.rows.empty()) return QString();
    const bool otherIsSchedule = rs.rows[0][0].toString() == QLatin1String("S");
    return QStringLiteral("%1 is in conflict with the %2 of employee %3 from %4 to %5 (special payroll date %6): both would "
                          "pay the same minutes.")
               .arg(schedule ? QStringLiteral("The schedule") : QStringLiteral("Overtime"),
                    otherIsSchedule ? QStringLiteral("late-payroll schedule") : QStringLiteral("late-filed overtime"), empnum,
                    ShownAt(rs.rows[0][1], "MM/dd/yyyy HH:mm"), ShownAt(rs.rows[0][2], "MM/dd/yyyy HH:mm"),
                    ShownAt(rs.rows[0][3], "MM/dd/yyyy")) +
           QStringLiteral("\r\n") + notSaved;
}

namespace {

using TimeSpans = std::vector<std::pair<QDateTime, QDateTime>>;

qint64 MinutesOf(const TimeSpans& spans)
{
    qint64 minutes = 0;
    for (const auto& [a, b] : spans) minutes += a.secsTo(b) / 60;
    return minutes;
}

// The spans in time order, those that meet joined.
TimeSpans Joined(TimeSpans spans)
{
    std::sort(spans.begin(), spans.end());
    TimeSpans out;
    for (const auto& c : spans) {
        if (!out.empty() && c.first <= out.back().second)
            out.back().second = std::max(out.back().second, c.second);
        else
            out.push_back(c);
    }
    return out;
}

// The parts of from..to that `taken` (joined) leaves open.
TimeSpans OpenParts(const QDateTime& from, const QDateTime& to, const TimeSpans& taken)
{
    TimeSpans out;
    QDateTime at = from;
    for (const auto& [a, b] : taken) {
        if (!(a < to)) break;
        if (at < a) out.emplace_back(at, std::min(a, to));
        at = std::max(at, b);
    }
    if (at < to) out.emplace_back(at, to);
    return out;
}

Spans AsSpans(const TimeSpans& spans)
{
    Spans out;
    for (const auto& [a, b] : spans) out.push_back(Window{StoredText(a), StoredText(b)});
    return out;
}

} // namespace

const std::vector<std::pair<QDateTime, QDateTime>>& RowSpans::Exemptions()
{
    if (!m_exemptionsRead) {
        m_exemptionsRead = true;
        const ResultSet rs = m_db.query(QStringLiteral("SELECT DateStart, DateEnd FROM tbtUndertimeExemption"));
        for (const QVariantList& r : rs.rows) {
            const QDateTime a = ReadTime(r[0]), b = ReadTime(r[1]);
            if (a.isValid() && b.isValid() && a < b) m_exemptions.emplace_back(a, b);
        }
        m_exemptions = Joined(m_exemptions);
    }
    return m_exemptions;
}

Spans RowSpans::Of(const QString& empnum, const QVariant& timeIn, const QVariant& timeOut, qint64 tardy,
                   qint64 undertime, qint64 work, const QString& kind)
{
    if (work <= 0 || timeIn.isNull() || timeOut.isNull()) return {};
    const QDateTime si = ReadTime(timeIn), so = ReadTime(timeOut);
    if (!si.isValid() || !so.isValid() || !(si < so)) return {};
    // the punches of the days around the row, paired as processing pairs them
    const QDateTime from(si.date().addDays(-1), QTime(0, 0), si.timeSpec());
    const QDateTime to(so.date().addDays(2), QTime(0, 0), so.timeSpec());
    Punches& read = m_read[empnum];
    if (!read.from.isValid() || from < read.from || read.to < to) {
        read.from = read.from.isValid() ? std::min(read.from, from) : from;
        read.to = read.to.isValid() ? std::max(read.to, to) : to;
        ResultSet punches = m_db.query(QStringLiteral("SELECT LogDate, Direction FROM tbtLogSheet WHERE Empnum = ?1 AND "
                                                      "LogDate >= ?2 AND LogDate < ?3 ORDER BY LogDate, LogId"),
                                       {empnum, StoredText(read.from), StoredText(read.to)});
        punches.unpack();
        read.pairs.clear();
        for (const finalisation::PunchPair& p : finalisation::PairPunches(punches, false))
            read.pairs.emplace_back(ToMinute(p.in), ToMinute(p.out));
    }
    // the row's tardy head is not its own: a late arrival, or minutes an earlier row of the day
    // already counted
    const QDateTime head = si.addSecs(60 * std::max<qint64>(tardy, 0));
    TimeSpans covered;
    for (const auto& [in, out] : read.pairs) {
        const QDateTime a = std::max(in, head), b = std::min(out, so);
        if (a < b) covered.emplace_back(a, b);
    }
    TimeSpans merged = Joined(std::move(covered));
    // a late start the grace period forgave is paid
    const bool workRow = kind.compare(QLatin1String("W"), Qt::CaseInsensitive) == 0;
    if (workRow && tardy == 0 && !merged.empty()) merged.front().first = si;
    const qint64 minutes = MinutesOf(merged);
    if (minutes == work) return AsSpans(merged);
    if (minutes > work) {
        // the punches read now cover minutes the row did not pay (punches that reached the log
        // sheet after processing): what it paid is read from its totals
        if (const std::optional<Window> paid = PaidWindow(timeIn, timeOut, tardy, undertime)) return {*paid};
        return AsSpans(merged);
    }
    // minutes paid without punches: the undertime an exemption waived, the open minutes of the
    // row after its arrival inside the periods exempt from undertime ...
    if (workRow) {
        TimeSpans waived;
        for (const auto& [a, b] : OpenParts(head, so, merged))
            for (const auto& [ea, eb] : Exemptions()) {
                const QDateTime x = std::max(a, ea), y = std::min(b, eb);
                if (x < y) waived.emplace_back(x, y);
            }
        TimeSpans paid = merged;
        paid.insert(paid.end(), waived.begin(), waived.end());
        paid = Joined(std::move(paid));
        if (MinutesOf(paid) == work) return AsSpans(paid);
    }
    // ... or the whole window: leave with pay, an employee exempted from logging
    return {Window{StoredText(si), StoredText(so)}};
}

QString SpansText(const Spans& spans)
{
    QStringList parts;
    for (const Window& w : spans) parts << w.from + QLatin1Char('/') + w.to;
    return parts.join(QLatin1Char(';'));
}

Spans SpansOfText(const QString& text)
{
    Spans out;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('/'));
        if (ends.size() == 2) out.push_back(Window{ends[0].trimmed(), ends[1].trimmed()});
    }
    return out;
}

Spans ReceivedSpans(const QVariant& paidSpans, const QVariant& timeIn, const QVariant& timeOut, qint64 tardy,
                    qint64 undertime)
{
    if (!paidSpans.isNull() && !paidSpans.toString().trimmed().isEmpty()) return SpansOfText(paidSpans.toString());
    // a row received before the spans were stored with it
    if (const std::optional<Window> paid = PaidWindow(timeIn, timeOut, tardy, undertime)) return {*paid};
    return {};
}

void StoreReceivedSpans(Engine& db, const QString& payrollDate, const QString& payrollType, const QString& empnum)
{
    const ResultSet rows = db.query(
        QStringLiteral("SELECT PayrollDTRId, Empnum, TimeIn, TimeOut, TardyMin, WorkMin, Kind, UndertimeMin FROM tbpPayrollDTR "
                       "WHERE PayrollDate = ?1 AND PayrollType = ?2 AND WorkMin > 0 AND (?3 = '' OR Empnum = ?3) "
                       "ORDER BY Empnum, TimeIn"),
        {StoredDateTime(payrollDate), payrollType, empnum});
    RowSpans spans(db);
    for (const QVariantList& r : rows.rows) {
        const Spans paid =
            spans.Of(r[1].toString(), r[2], r[3], r[4].toLongLong(), r[7].toLongLong(), r[5].toLongLong(), r[6].toString());
        if (paid.empty()) continue;
        // a row that paid one span, its window less its tardy head and undertime tail, is read so
        // without its spans (most rows: one pair): nothing is written for it
        const std::optional<Window> window = PaidWindow(r[2], r[3], r[4].toLongLong(), r[7].toLongLong());
        if (paid.size() == 1 && window && window->from == paid[0].from && window->to == paid[0].to) continue;
        db.execute(QStringLiteral("UPDATE tbpPayrollDTR SET PaidSpans = ?1 WHERE PayrollDTRId = ?2"), {SpansText(paid), r[0]});
    }
}

QSet<QString> LockedUploadedDays(Engine& db, const QDate& from, const QDate& to)
{
    QSet<QString> days;
    if (!from.isValid() || !to.isValid()) return days;
    const QVariant lock = db.scalar(QStringLiteral(
        "SELECT Value FROM tbcPayrollSetup WHERE Property = 'LockTimekeepingAfterUploadToPayroll'"));
    if (lock.toString().trimmed() != QLatin1String("1")) return days;
    const ResultSet periods = db.query(QStringLiteral(
        "SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsUploaded = 'Y' AND PeriodStart <= ?2 AND PeriodEnd >= ?1"),
        {StoredText(from), StoredText(to)});
    for (const QVariantList& p : periods.rows) {
        const QDate start = NaiveDateTime(StoredDateTime(p[0]).toString()).date();
        const QDate end = NaiveDateTime(StoredDateTime(p[1]).toString()).date();
        for (QDate d = std::max(start, from); d.isValid() && d <= std::min(end, to); d = d.addDays(1))
            days.insert(StoredText(d));
    }
    return days;
}

void RefuseLockedDays(Engine& db, const QVariantList& when, const QString& outcome)
{
    QSet<QString> locked;
    for (const QVariant& t : when) {
        const QDate day = NaiveDateTime(StoredDateTime(t).toString()).date();
        locked += LockedUploadedDays(db, day, day);
    }
    if (!locked.isEmpty()) throw ServerError(LockedDaysText(locked, outcome));
}

QString LockedDaysText(const QSet<QString>& days, const QString& outcome)
{
    QStringList shown;
    for (const QString& d : days) shown << ShownAt(d, "MM/dd/yyyy");
    shown.sort();
    return QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to a period payroll "
                          "has taken: ") +
           shown.join(QStringLiteral(", ")) + QStringLiteral(".\r\n") + outcome;
}

} // namespace tallora::server::paidonce

namespace tallora::server {

void RegisterPaidOnceProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_ReceivedOverlap"), paidonce::GetReceivedOverlap,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_LateFilingRefusal"), paidonce::GetLateFilingRefusal,
                             Server::Writes::AtMostOneStatement);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_UploadedDays"), paidonce::GetLockedUploadedDays,
                             Server::Writes::AtMostOneStatement);
}

} // namespace tallora::server
