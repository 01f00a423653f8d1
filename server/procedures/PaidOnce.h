#pragma once
// What payroll received (tbpPayrollDTR), asked by every procedure that files, processes or
// uploads an employee's day, so that no minute is paid twice over the periods: a late filing, a
// special payroll's row and an upload are refused when they would pay minutes payroll already
// holds; and the days of a period already uploaded, which nothing writes into while the site
// locks timekeeping after the upload.
#include "server/Server.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace tallora::server::paidonce {

// A row payroll received with worked minutes: its payroll date and type ('R' regular, 'S'
// special), a span of the minutes it paid (stored forms, ReceivedSpans) and its kind.
struct ReceivedRow {
    QString payrollDate, payrollType, timeIn, timeOut, kind;
    qint64 work = 0;
};

// The payroll upload a write replaces (its own earlier rows are no payment of the same minutes).
struct OwnUpload {
    QString payrollDate;   // stored form; empty for none
    QString payrollType;   // 'R' or 'S'
};

// A span of minutes (stored forms, half-open). A filing's window is the most it can pay.
struct Window {
    QString from, to;
};
// What a row received before the rows stored their paid spans is taken to have paid: its window
// less its tardy head and its undertime tail, as the row stores them; none when that leaves no
// minute. (A gap between two pairs of the row is not told apart: ReceivedSpans reads the spans
// stored since.)
std::optional<Window> PaidWindow(const QVariant& timeIn, const QVariant& timeOut, qint64 tardy, qint64 undertime);

// The minutes a row pays, located: spans in time order that do not meet.
using Spans = std::vector<Window>;

// The spans a processed row pays, read from what made it: the minutes of its window (time in to
// time out) that the employee's punch pairs cover after its tardy head, with the late head a
// grace period forgave on a work row without tardiness. A row that pays more minutes than these
// pays besides, on a work row, the open minutes after its arrival that a period exempt from
// undertime waived, when they make up its minutes; else (leave with pay, an employee exempted
// from logging) its whole window. A row that pays fewer minutes than the pairs cover (punches
// that reached the log sheet after it was processed) pays its window less its tardy head and
// undertime tail (PaidWindow). A row without worked minutes pays none. The punches are read once
// per employee and the exempt periods once, and kept.
class RowSpans {
public:
    explicit RowSpans(Engine& db) : m_db(db) {}
    Spans Of(const QString& empnum, const QVariant& timeIn, const QVariant& timeOut, qint64 tardy, qint64 undertime,
             qint64 work, const QString& kind);

private:
    struct Punches {
        QDateTime from, to;                          // the days read
        std::vector<std::pair<QDateTime, QDateTime>> pairs;
    };
    const std::vector<std::pair<QDateTime, QDateTime>>& Exemptions();
    Engine& m_db;
    QHash<QString, Punches> m_read;
    bool m_exemptionsRead = false;
    std::vector<std::pair<QDateTime, QDateTime>> m_exemptions;   // in time order, joined
};

// The stored text of spans ("from/to;from/to", stored forms) and the spans of such a text.
QString SpansText(const Spans& spans);
Spans SpansOfText(const QString& text);

// The spans a row payroll received paid: as stored with it when it was received (PaidSpans), or,
// for a row received before they were, its paid window (PaidWindow).
Spans ReceivedSpans(const QVariant& paidSpans, const QVariant& timeIn, const QVariant& timeOut, qint64 tardy,
                    qint64 undertime);

// Stores with each row with worked minutes payroll has just received (of the payroll date and
// type; of one employee when `empnum` is given) the spans it paid (RowSpans), where they are not
// its paid window (PaidWindow) already.
void StoreReceivedSpans(Engine& db, const QString& payrollDate, const QString& payrollType, const QString& empnum = {});

// The first row with worked minutes payroll received for the employee that shares a minute with
// from..to (stored forms, half-open: a row ending when the other starts does not share one) in
// the minutes it paid, leaving out the rows of `own`.
std::optional<ReceivedRow> ReceivedOverlap(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                                           const OwnUpload& own = {});

// The refusal naming it: "Payroll has already received ... of employee E ...". `what` says what
// was refused ("the late filing", "the special payroll's row", ...), `outcome` what became of it.
QString ReceivedText(const QString& empnum, const QString& what, const QVariant& from, const QVariant& to,
                     const ReceivedRow& received, const QString& outcome);

// Throws ServerError (ReceivedText) when the minutes a row with worked minutes of `sourceTable`
// selected by `where` (alias src; its parameters `params`, ?1 .. ?n) pays (RowSpans) share a
// minute with those a row payroll received paid, leaving out the rows of `own`, whose payroll
// date is parameter ?ownParam.
void RefuseReceivedAgain(Engine& db, const QString& sourceTable, const QString& where, const QVariantList& params,
                         int ownParam, const QString& ownType, const QString& what, const QString& outcome);

// The same refusals, one per employee (his first, by time), employee by employee, none thrown.
std::vector<std::pair<QString, QString>> ReceivedAgain(Engine& db, const QString& sourceTable, const QString& where,
                                                       const QVariantList& params, int ownParam, const QString& ownType,
                                                       const QString& what, const QString& outcome);

// What the save of a late filing of the special payroll `payrollDate` refuses (empty: none),
// with "Data has NOT been saved.": minutes payroll paid under another payroll (ReceivedText),
// for a late overtime minutes a dated shift of a day not yet uploaded pays (OvertimeOverShiftRefusal,
// "... Nothing was saved."), minutes the other kind of late filing of the same special payroll pays already (a late
// overtime over a late-payroll schedule of the payroll date, or the other way round), or
// minutes a late filing of either kind pays under another special payroll not uploaded yet (one
// payroll has no row of). `editing` is the late overtime an edit replaces (its date, time in and
// time out), left out.
enum class LateKind { Schedule, Overtime };
struct EditedFiling {
    QVariant date, timeIn, timeOut;
};
QString LateFilingRefusal(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                          const QVariant& payrollDate, LateKind what, const EditedFiling& editing = {});

// The dates (as stored, "yyyy-MM-dd 00:00:00") from `from` to `to` that lie in a payroll period
// already uploaded to payroll, when the site locks timekeeping after the upload
// (LockTimekeepingAfterUploadToPayroll "1"); none otherwise.
QSet<QString> LockedUploadedDays(Engine& db, const QDate& from, const QDate& to);

// Throws ServerError (LockedDaysText with `outcome`) when the day of one of the date-times
// `when` (as a procedure holds them) lies in such a period.
void RefuseLockedDays(Engine& db, const QVariantList& when, const QString& outcome);

// The refusal of a write into such days: "WARNING! Data has already been uploaded to payroll."
// and the days (MM/dd/yyyy), sorted.
QString LockedDaysText(const QSet<QString>& days, const QString& outcome);

} // namespace tallora::server::paidonce
