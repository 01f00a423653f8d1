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

ReceivedRow ReceivedOf(const QVariantList& r)
{
    return {StoredDateTime(r[0]).toString(), r[1].toString(), StoredDateTime(r[2]).toString(),
            StoredDateTime(r[3]).toString(), r[4].toString(), r[5].toLongLong()};
}

// The columns of a received row, as ReceivedOf reads them.
const char* const kReceivedColumns = "p.PayrollDate, p.PayrollType, p.TimeIn, p.TimeOut, p.Kind, p.WorkMin";

// The condition that the received row p shares a minute with the row src and pays minutes of it.
const char* const kSharesMinutes =
    "p.Empnum = src.Empnum AND p.WorkMin > 0 AND p.TimeIn IS NOT NULL AND p.TimeOut IS NOT NULL "
    "AND p.TimeIn < src.TimeOut AND p.TimeOut > src.TimeIn";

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

std::optional<ReceivedRow> ReceivedOverlap(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                                           const OwnUpload& own)
{
    const ResultSet rs = db.query(
        QStringLiteral("SELECT %1 FROM tbpPayrollDTR p WHERE p.Empnum = ?1 AND p.WorkMin > 0 AND p.TimeIn IS NOT NULL "
                       "AND p.TimeOut IS NOT NULL AND p.TimeIn < ?3 AND p.TimeOut > ?2 "
                       "AND NOT (p.PayrollDate = ?4 AND p.PayrollType = ?5) ORDER BY p.TimeIn, p.PayrollDate LIMIT 1")
            .arg(QLatin1String(kReceivedColumns)),
        {empnum, StoredDateTime(from), StoredDateTime(to),
         own.payrollDate.isEmpty() ? QVariant(QStringLiteral("1900-01-01 00:00:00")) : StoredDateTime(own.payrollDate),
         own.payrollType});
    if (rs.rows.empty()) return std::nullopt;
    return ReceivedOf(rs.rows[0]);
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
        QStringLiteral("SELECT src.Empnum, src.TimeIn, src.TimeOut, %1 FROM %2 src JOIN tbpPayrollDTR p ON %3 "
                       "AND NOT (p.PayrollDate = ?%4 AND p.PayrollType = '%5') WHERE src.WorkMin > 0 AND (%6) "
                       "ORDER BY src.Empnum, src.TimeIn LIMIT 1")
            .arg(QLatin1String(kReceivedColumns), sourceTable, QLatin1String(kSharesMinutes), QString::number(ownParam),
                 ownType, where),
        params);
    if (rs.rows.empty()) return;
    const QVariantList& r = rs.rows[0];
    throw ServerError(ReceivedText(r[0].toString(), what, r[1], r[2], ReceivedOf(r.mid(3)), outcome));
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
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_UploadedDays"), paidonce::GetLockedUploadedDays,
                             Server::Writes::AtMostOneStatement);
}

} // namespace tallora::server
