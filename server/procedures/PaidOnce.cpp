#include "server/procedures/PaidOnce.h"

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
const char* const kReceivedColumns =
    "p.PayrollDate, p.PayrollType, p.TimeIn, p.TimeOut, p.Kind, p.WorkMin, p.TardyMin, p.UndertimeMin";

// A received row with its paid window (PaidWindow) in place of its times; none when it pays no minute.
std::optional<ReceivedRow> ReceivedOf(const QVariantList& r)
{
    const std::optional<Window> paid = PaidWindow(r[2], r[3], r[6].toLongLong(), r[7].toLongLong());
    if (!paid) return std::nullopt;
    return ReceivedRow{StoredDateTime(r[0]).toString(), r[1].toString(), paid->from, paid->to, r[4].toString(),
                       r[5].toLongLong()};
}

// The condition that the received row p shares a minute of its window with the row src (the
// candidates: the windows paid are compared once read, PaidWindow).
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
// date, and what is filed ('S' a late-payroll schedule, 'O' a late overtime). Answers one row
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
                                              kind == QLatin1String("S") ? LateKind::Schedule : LateKind::Overtime);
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
        if (const std::optional<ReceivedRow> received = ReceivedOf(r);
            received && Overlap(asked, {received->timeIn, received->timeOut}))
            return received;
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

void RefuseReceivedAgain(Engine& db, const QString& sourceTable, const QString& where, const QVariantList& params,
                         int ownParam, const QString& ownType, const QString& what, const QString& outcome)
{
    const ResultSet rs = db.query(
        QStringLiteral("SELECT src.Empnum, src.TimeIn, src.TimeOut, src.TardyMin, src.UndertimeMin, %1 FROM %2 src "
                       "JOIN tbpPayrollDTR p ON %3 AND NOT (p.PayrollDate = ?%4 AND p.PayrollType = '%5') "
                       "WHERE src.WorkMin > 0 AND (%6) ORDER BY src.Empnum, src.TimeIn, p.TimeIn")
            .arg(QLatin1String(kReceivedColumns), sourceTable, QLatin1String(kSharesMinutes), QString::number(ownParam),
                 ownType, where),
        params);
    for (const QVariantList& r : rs.rows) {
        const std::optional<Window> paid = PaidWindow(r[1], r[2], r[3].toLongLong(), r[4].toLongLong());
        if (!paid) continue;
        const std::optional<ReceivedRow> received = ReceivedOf(r.mid(5));
        if (!received || !Overlap(*paid, {received->timeIn, received->timeOut})) continue;
        throw ServerError(ReceivedText(r[0].toString(), what, paid->from, paid->to, *received, outcome));
    }
}

QString LateFilingRefusal(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                          const QVariant& payrollDate, LateKind what)
{
    const bool schedule = what == LateKind::Schedule;
    const QString notSaved = QStringLiteral("Data has NOT been saved.");
    if (const auto received = ReceivedOverlap(db, empnum, from, to, {StoredDateTime(payrollDate).toString(), QStringLiteral("S")}))
        return ReceivedText(empnum, schedule ? QStringLiteral("the late-payroll schedule") : QStringLiteral("the late filing"),
                            from, to, *received, notSaved);
    // the other kind of filing of the same special payroll
    const ResultSet rs = db.query(
        QStringLiteral("SELECT TimeIn, TimeOut FROM %1 WHERE Empnum = ?1 AND PayrollDate = ?2 AND TimeIn IS NOT NULL "
                       "AND TimeOut IS NOT NULL AND TimeIn < ?4 AND TimeOut > ?3 ORDER BY TimeIn LIMIT 1")
            .arg(schedule ? QLatin1String("tbtOvertime_LateFiled") : QLatin1String("tbtMultiSched_LatePayroll")),
        {empnum, StoredDateTime(payrollDate), StoredDateTime(from), StoredDateTime(to)});
    if (rs.rows.empty()) return QString();
    const QVariant& in = rs.rows[0][0];
    const QVariant& out = rs.rows[0][1];
    return (schedule ? QStringLiteral("The schedule is in conflict with the late-filed overtime of employee %1 from %2 to %3 "
                                      "(special payroll date %4): both would pay the same minutes.")
                     : QStringLiteral("Overtime is in conflict with the late-payroll schedule of employee %1 from %2 to %3 "
                                      "(special payroll date %4): both would pay the same minutes."))
               .arg(empnum, ShownAt(in, "MM/dd/yyyy HH:mm"), ShownAt(out, "MM/dd/yyyy HH:mm"),
                    ShownAt(payrollDate, "MM/dd/yyyy")) +
           QStringLiteral("\r\n") + notSaved;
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
