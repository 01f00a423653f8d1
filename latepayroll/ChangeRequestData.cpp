/*
 * Holds the schedule change request screen's logic: grid checks, reads of an employee's dates and
 * schedules, and the save of a request. ValidateNewSchedule and CheckNewScheduleOverlaps judge the
 * grid rows before any write. Request reads the request of a date and a picture of every stored
 * row of that date. Save takes that LoadedRequest back, diffs it against the grid with
 * CompareRequest, and writes only the difference. Inside the transaction it reads the date again,
 * so a save made against a stale read is refused rather than written over another user's change.
 * Request must therefore be called first, and its result kept unchanged until the save.
 */
#include "latepayroll/ChangeRequestData.h"
#include "core/UserReach.h"
#include "entrykit/EntryChecks.h"
#include "latepayroll/PendingRequests.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

using entrygrid::CellTime;
using entrygrid::CodeHasDigit;

// Reports at most one row message, from the first failing row, and then adds the reason message
// when the reason is blank. For example, a first row with both times empty is skipped; a second
// row with only Time In filled gives "Time Out is empty". A blank reason then adds a second
// message.
QStringList ValidateNewSchedule(const std::vector<RequestedRow>& rows, const QString& reason, bool typeRequired)
{
    QStringList messages;
    const auto blank = [](const RequestedRow& r) {
        return r.code.isEmpty() && r.timeIn.isEmpty() && r.timeOut.isEmpty();
    };
    // Only a lone, wholly blank row asks for a new schedule. Two blank rows reach the loop
    // instead, where both are skipped and no schedule message is given.
    if (rows.size() == 1 && blank(rows.front())) {
        messages << QStringLiteral("Please enter new schedule. Data has NOT been saved.");
    } else {
        for (size_t i = 0; i < rows.size(); ++i) {
            const RequestedRow& r = rows[i];
            // A row with a code but no times is not checked at all, not even for its type.
            if (r.timeIn.isEmpty() && r.timeOut.isEmpty()) continue;
            const auto in = CellTime(r.timeIn), out = CellTime(r.timeOut);
            QString failure;
            // The order of these tests decides which message a row shows: missing times first,
            // then unreadable times, then reversed times, then a missing type. Equal times pass
            // here.
            if (r.timeIn.isEmpty()) failure = QStringLiteral("Time In is empty. Data has NOT been saved.");
            else if (r.timeOut.isEmpty()) failure = QStringLiteral("Time Out is empty. Data has NOT been saved.");
            else if (!in || !out)
                failure = QStringLiteral("Row %1 has invalid date format. Data has NOT been saved.").arg(i + 1);
            else if (*out < *in) failure = QStringLiteral("Time In should be lesser than Time Out. Data has NOT been saved.");
            else if (typeRequired && r.type.isEmpty()) failure = QStringLiteral("Type in empty. Data has NOT been saved.");
            if (!failure.isEmpty()) {
                messages << failure;
                break;
            }
        }
    }
    // The reason is checked even when a row has already failed.
    if (reason.trimmed().isEmpty())
        messages << QStringLiteral("Please indicate the reason of changing shift schedule. Data has NOT been saved.");
    return messages;
}

// Tries each pair i < j and returns the first finding. Pairs where either row has an unreadable
// time are skipped. Because the equal-times test sits inside the pair loop, it needs at least two
// rows that read as date-times.
QString CheckNewScheduleOverlaps(const std::vector<RequestedRow>& rows)
{
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const auto inI = CellTime(rows[size_t(i)].timeIn), outI = CellTime(rows[size_t(i)].timeOut);
            const auto inJ = CellTime(rows[size_t(j)].timeIn), outJ = CellTime(rows[size_t(j)].timeOut);
            if (!inI || !outI || !inJ || !outJ) continue;
            // The comparisons are strict, so touching rows pass. With I 08:00–12:00 and J
            // 12:00–17:00, every term has 12 < 12 or 17 < 12 somewhere and is false.
            const bool overlap = (*inI < *outJ && *outJ < *outI) || (*inI < *inJ && *inJ < *outI) ||
                                 (*inJ < *outI && *outI < *outJ) || (*inJ < *inI && *inI < *outJ);
            // Identical rows need this separate test. For 08:00–12:00 twice, each of the four
            // strict terms above is false.
            if (overlap || (*inI == *inJ && *outI == *outJ))
                return QStringLiteral("Data in row %1 is conflict with data in row %2. Data has NOT been saved.")
                    .arg(i + 1)
                    .arg(j + 1);
            // a timed shift (a code with a digit, or none) needs time between its two times
            const auto timed = [](const RequestedRow& r) { return r.code.isEmpty() || CodeHasDigit(r.code); };
            // A code without a digit may keep the same Time In and Time Out. Only a timed row is
            // refused for it.
            if ((*inI == *outI && timed(rows[size_t(i)])) || (*inJ == *outJ && timed(rows[size_t(j)])))
                return QStringLiteral("Time In and Time Out should not the same time. Data has NOT been saved.");
        }
    }
    return {};
}

// The Distinct covers both the text date and sDate. Two sDate values on the same day would give
// the same "MM/dd/yyyy" text, so removeDuplicates drops the later copies and keeps the ascending
// order.
QStringList ChangeRequestData::Dates(const QString& empnum, const QString& periodStart) const
{
    QStringList out;
    const RecordsetPtr rs = m_cn.OpenRecordset(
        sql::Cmd(u"Select Distinct Convert(Varchar(10), sDate, 101) [DATE], sDate from tbtMultiSched  Where Empnum = '{1}' "
                 u"And sDate >= '{2}' Order by [sDate] Asc ",
                 empnum.trimmed(), periodStart),
        adOpenForwardOnly, adLockReadOnly);
    for (; !rs->AtEnd(); rs->MoveNext()) out << rs->Fields(QStringLiteral("DATE")).Text();
    out.removeDuplicates();
    return out;
}

std::vector<RequestedRow> ChangeRequestData::OldSchedule(const QString& empnum, const QString& date) const
{
    // Convert styles 101 and 108, cut to five characters, give each time as "MM/dd/yyyy HH:mm".
    // Type is the description, or "" without a match. typeCode and id stay empty, so these rows
    // are not stored request rows.
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(
        u" Select  A.Code, Convert(Varchar(10), TimeIn, 101) + ' ' + Convert(Varchar(5), TimeIn, 108) as TimeIn, "
        u" Convert(Varchar(10), TimeOut, 101) + ' ' + Convert(Varchar(5), TimeOut, 108) as TimeOut, "
        u"Isnull(B.Description,'') [Type]  From tbtMultiSched A  Left Outer Join tbcSchedType B On A.Type = B.Code "
        u" Where Empnum = '{1}' And sDate = '{2}'   Order by [sDate] Asc ",
        empnum.trimmed(), date));
    std::vector<RequestedRow> rows;
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({rs->Fields(QStringLiteral("Code")).Text(), rs->Fields(QStringLiteral("TimeIn")).Text(),
                        rs->Fields(QStringLiteral("TimeOut")).Text(), rs->Fields(QStringLiteral("Type")).Text(), QString(), QString()});
    return rows;
}

LoadedRequest ChangeRequestData::Request(const QString& empnum, const QString& date) const
{
    LoadedRequest out;
    const RecordsetPtr rs = m_cn.OpenRecordset(
        sql::Cmd(u"proc_TIMEKEEPING_Get_ChangeShiftSchedule '{1}', '{2}'", date, empnum.trimmed()));
    // An empty result gives a LoadedRequest with an empty refnum, which Save treats as a new
    // request.
    if (rs->AtEnd()) return out;
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    // The header fields come from the first row of the result, before the loop moves on.
    out.refnum = text("Refnum");
    out.dateFiled = text("DateFiled");
    out.empnum = text("Empnum");
    out.reason = text("Reason");
    out.requestedBy = text("RequestedBy");
    out.date = text("sDate");
    for (; !rs->AtEnd(); rs->MoveNext()) {
        // The first five fields are taken by position in RequestedRow's member order (code,
        // timeIn, timeOut, type, typeCode). The procedure's column order must match it.
        const RequestedRow row{rs->Fields(0).Text(), rs->Fields(1).Text(), rs->Fields(2).Text(), rs->Fields(3).Text(),
                               rs->Fields(4).Text(), text("NewScheduleId")};
        // Every row of the date enters the picture, whichever request it belongs to. Save compares
        // these lists element by element, so the procedure's row order is part of the comparison.
        out.stored << QStringList{text("Refnum"), row.id, row.code, row.timeIn, row.timeOut, row.typeCode, text("DateFiled"),
                                  text("Reason"), text("RequestedBy")}
                          .join(QLatin1Char('|'));
        // Rows of a second request of the same date are not shown as this one's.
        if (text("Refnum") == out.refnum) out.rows.push_back(row);
    }
    return out;
}

namespace {

// A row as a save compares it: code, the two times and the type code; none for a row whose times
// are not both date-times (it is not saved).
std::optional<QString> SavedKey(const RequestedRow& r)
{
    // Both times are rewritten in one format, so a time typed differently but with the same value
    // still matches its stored row. The display type is left out of the key.
    const auto in = CellTime(r.timeIn), out = CellTime(r.timeOut);
    if (!in || !out) return std::nullopt;
    const QString form = QStringLiteral("MM/dd/yyyy HH:mm");
    return QStringList{r.code.trimmed(), in->toString(form), out->toString(form), r.typeCode.trimmed()}.join(QLatin1Char('|'));
}

// What another user changed in the employee's date, for the message.
QString WhatChanged(const LoadedRequest& loaded, const LoadedRequest& now)
{
    // The tests run in this order. It is reached only after the stored pictures differed, so an
    // empty loaded refnum means a request appeared in the meantime.
    if (loaded.refnum.isEmpty()) return QStringLiteral("a request for this date was filed");
    if (now.refnum.isEmpty()) return QStringLiteral("its request was removed");
    if (now.refnum != loaded.refnum) return QStringLiteral("another request for this date was filed");
    if (now.reason != loaded.reason) return QStringLiteral("its reason is now \"%1\"").arg(now.reason);
    return QStringLiteral("its requested rows were changed");
}

} // namespace

RequestChanges CompareRequest(const LoadedRequest& loaded, const QString& reason, const std::vector<RequestedRow>& rows)
{
    RequestChanges changes;
    // The reason alone can make a save necessary, even with every row unchanged.
    changes.reason = reason != loaded.reason;
    std::vector<std::optional<QString>> stored;
    for (const RequestedRow& r : loaded.rows) stored.push_back(SavedKey(r));
    // Each stored row can match only one grid row. Two identical grid rows against one stored row
    // therefore give one match and one added row.
    std::vector<bool> kept(stored.size(), false);
    for (const RequestedRow& r : rows) {
        const std::optional<QString> key = SavedKey(r);
        // A grid row whose times do not both read is neither matched nor added, so it is not
        // saved.
        if (!key) continue;
        bool matched = false;
        for (size_t i = 0; i < stored.size() && !matched; ++i)
            if (!kept[i] && stored[i] == key) kept[i] = matched = true;
        if (!matched) changes.added.push_back(r);
    }
    for (size_t i = 0; i < stored.size(); ++i)
        if (!kept[i]) changes.removed << loaded.rows[i].id;
    return changes;
}

QString ChangeRequestData::Save(const LoadedRequest& loaded, const QString& userId, const QString& reason,
                                const QString& empnum, const QString& date, const std::vector<RequestedRow>& rows) const
{
    const RequestChanges changes = CompareRequest(loaded, reason, rows);
    // An existing request with no changes returns without a transaction. A new request always goes
    // on, even with no changes.
    if (!loaded.refnum.isEmpty() && !changes.Any()) return loaded.refnum;
    QString number = loaded.refnum;
    InTransaction(m_cn, [&] {
        // Under the transaction's write lock: the date must still be stored as it was loaded.
        const LoadedRequest now = Request(empnum, date);
        // Thrown before any write. The comparison is of the whole picture, including rows of other
        // requests of the date.
        if (now.stored != loaded.stored) throw RequestChangedMeanwhile(WhatChanged(loaded, now));
        // The header first: a new request takes its number here.
        const RecordsetPtr header = m_cn.OpenRecordset(
            sql::Cmd(u"proc_TIMEKEEPING_Save_ChangeShiftSchedule {#1},'{2}','{3}', '{4}','P'",
                     number.isEmpty() ? QStringLiteral("0") : number, number.isEmpty() ? QString() : loaded.dateFiled,
                     userId.trimmed(), reason));
        // The rows below are written under the number the header returns, whether the request is
        // new or existing.
        number = header->Fields(QStringLiteral("Refnum")).Text();
        for (const QString& id : changes.removed)
            m_cn.Execute(sql::Cmd(u"Delete tbtNewSchedule Where Refnum = {#1} And NewScheduleId = {#2}", number, id));
        for (const RequestedRow& r : changes.added) {
            // Both times are set here, because CompareRequest adds only rows whose two times read
            // as date-times.
            const auto in = CellTime(r.timeIn), out = CellTime(r.timeOut);
            m_cn.Execute(sql::Cmd(u"proc_TIMEKEEPING_Save_NewSchedule {#1} ,'{2}', '{3}', '{4}', '{5}', '{6}', '{7}','','1'",
                                  number, empnum.trimmed(), date, r.code,
                                  in->toString(QStringLiteral("MM/dd/yyyy HH:mm")),
                                  out->toString(QStringLiteral("MM/dd/yyyy HH:mm")), r.typeCode));
        }
    });
    // For a new request, this is the number the header procedure assigned inside the transaction.
    return number;
}

std::vector<PendingRow> ChangeRequestData::Pending() const
{
    // the requests of the employees the user reaches
    const RecordsetPtr rs =
        UserReach::Current().ReachedRows(m_cn.OpenRecordset(PendingText(), adOpenForwardOnly, adLockReadOnly), QStringLiteral("Empnum"));
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    std::vector<PendingRow> rows;
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({text("Mark"), text("EmployeeName"), text("Date"), text("OldCode"), text("OldTimeIn"),
                        text("OldTimeInValue"), text("OldTimeOut"), text("OldTimeOutValue"), text("OldType"),
                        text("NewCode"), text("NewTimeIn"), text("NewTimeInValue"), text("NewTimeOut"),
                        text("NewTimeOutValue"), text("NewType"), text("Reason")});
    return rows;
}

} // namespace tallora
