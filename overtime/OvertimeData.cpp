/*
 * Builds the SQL texts that the overtime grid and the late-filed overtime screen send, and runs
 * the queries they read, all on the connection `m_cn` held by EntryData. The static members only
 * format a command with sql::Cmd and never touch the database. The const members open a recordset
 * and reduce it to a flag, a text or the recordset itself. Dates are sent as "MM/dd/yyyy" and
 * times as "MM/dd/yyyy HH:mm", the formats of the two helpers below.
 */
#include "overtime/OvertimeData.h"
#include "core/UserReach.h"
#include "core/UploadLock.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

namespace {

QString DateText(const QDateTime& t) { return t.toString(QStringLiteral("MM/dd/yyyy")); }
QString TimeText(const QDateTime& t) { return t.toString(QStringLiteral("MM/dd/yyyy HH:mm")); }

} // namespace

QString AmPmTime(const QString& text, bool am)
{
    const QDateTime t = QDateTime::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy HH:mm"));
    // Text that does not parse in exactly that format, blanks included, is returned as given, so
    // the caller keeps what was typed.
    if (!t.isValid()) return text;
    int hour = t.time().hour();
    // For example, 12:30 with `am` becomes 00:30, and 07:15 without `am` becomes 19:15. Hours 13
    // to 23 fail both tests and stay as they are.
    if (am && hour == 12) hour = 0;
    else if (!am && hour < 12) hour += 12;
    return QDateTime(t.date(), QTime(hour, t.time().minute())).toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

QString OvertimeData::DeleteRowText(const QString& empnum, const QString& id)
{
    return sql::Cmd(u"DELETE tbtOvertime where Empnum = '{1}' and OvertimeId = '{2}'", empnum, id);
}

QString OvertimeData::SaveCallText(const QString& empnum, const OvertimeRow& r, const QString& userId)
{
    return sql::Cmd(u"sp_SaveOvertimeEntry '{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}'", empnum, r.date, r.code, r.timeIn,
                    r.timeOut, r.typeCode, r.remarks, userId);
}

QString OvertimeData::LateFiledText(const QString& empnum, const OvertimeRow& r, const QString& payrollDate,
                                    const QString& userId)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_OvertimeLateFiled '{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}','{9}'", empnum,
                    r.date, r.code, r.timeIn, r.timeOut, r.typeCode, r.remarks, payrollDate, userId);
}

QString OvertimeData::LateDeleteText(const QString& empnum, const QString& date, const QString& timeIn,
                                     const QString& timeOut)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Delete_OvertimeLateFiled '{1}','{2}', '{3}', '{4}'", empnum, date, timeIn, timeOut);
}

bool OvertimeData::InUploadedPeriod(const QDate& date) const
{
    // The same date text fills both `{1}` places, so the date counts when PeriodStart <= date <=
    // PeriodEnd. A period flagged current is left out even when it is uploaded.
    const RecordsetPtr rs = m_cn.OpenRecordset(
        sql::Cmd(u"SELECT Count(*) [Closed] From tbcPayrollPeriod Where IsUploaded = 'Y' And Isnull(IsCurrent, '0') <> '1' "
                 u"And PeriodStart <= '{1}' And PeriodEnd >= '{1}'",
                 date.toString(QStringLiteral("MM/dd/yyyy"))),
        adOpenForwardOnly, adLockReadOnly);
    // The AtEnd check keeps a recordset with no rows from being read as a count.
    return !rs->AtEnd() && rs->Fields(QStringLiteral("Closed")).Int() > 0;
}

RecordsetPtr OvertimeData::StoredFilings(const QString& empnum, const QDate& first, const QDate& last) const
{
    // When the user cannot reach the employee, no query runs and the result is the same null as
    // "no filings".
    if (!UserReach::ReachesEmployeeNow(empnum)) return nullptr;
    const RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetOvertimeEntry '{1}', '', '{2}', '{3}' ", empnum,
                                                        first.toString(QStringLiteral("MM/dd/yyyy")),
                                                        last.toString(QStringLiteral("MM/dd/yyyy"))));
    return rs->AtEnd() ? nullptr : rs;
}

RecordsetPtr OvertimeData::LateList(const QString& payrollDate, const QString& reportGroup) const
{
    // Only a null QString picks the one-argument call. An empty but non-null group sends `''` as a
    // second argument.
    const QString sql = reportGroup.isNull()
                            ? sql::Cmd(u"proc_TIMEKEEPING_Get_OvertimeLateFiled '{1}' ", payrollDate)
                            : sql::Cmd(u"proc_TIMEKEEPING_Get_OvertimeLateFiled '{1}', '{2}' ", payrollDate, reportGroup);
    return m_cn.OpenRecordset(sql, adOpenDynamic, adLockOptimistic);
}

bool OvertimeData::LateOverlaps(const QString& empnum, const QDateTime& date, const QDateTime& timeIn,
                                const QDateTime& timeOut, const std::optional<OvertimeRow>& edited) const
{
    QString sql = sql::Cmd(u"proc_TIMEKEEPING_Search_OvertimeLateFiled '{1}', '{2}', '{3}' , '{4}' ", empnum, DateText(date),
                           TimeText(timeIn), TimeText(timeOut));
    // For an edit, the old date and times are appended as three more arguments. They go as the
    // row's stored texts, while the new values are formatted by DateText and TimeText.
    if (edited) sql += sql::Cmd(u", '{1}', '{2}', '{3}'", edited->date, edited->timeIn, edited->timeOut);
    return !m_cn.OpenRecordset(sql, adOpenForwardOnly, adLockReadOnly)->AtEnd();
}

bool OvertimeData::LateStoredAsShown(const QString& empnum, const OvertimeRow& shown, const QString& payrollDate) const
{
    // Reads the payroll date's full list with no group filter. Every field is compared as exact
    // text, so "7:05" against "07:05", or one changed remark, counts as not stored.
    const RecordsetPtr rs = LateList(payrollDate, QString());
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    for (rs->MoveFirst(); !rs->AtEnd(); rs->MoveNext())
        if (text("Empnum") == empnum && text("OT Date") == shown.date && text("TimeIn") == shown.timeIn &&
            text("TimeOut") == shown.timeOut && text("Code") == shown.code && text("TypeCode") == shown.typeCode &&
            text("Remarks") == shown.remarks)
            return true;
    return false;
}

// Only the day's date text is passed, so the time of `day` is ignored.
bool OvertimeData::DayUploaded(const QDateTime& day) const { return ReceivedByPayroll(m_cn, DateText(day)); }

QString OvertimeData::NotUploadedDayText(const QDateTime& day) const
{
    return QStringLiteral("The overtime date %1 is in %2, so its overtime is not late. File it on the Overtime screen.\r\n"
                          "Data has NOT been saved.")
        .arg(DateText(day), PeriodThatPaysDayText(m_cn, DateText(day)));
}

QString OvertimeData::PaidAgainText(const QString& empnum, const QDateTime& timeIn, const QDateTime& timeOut,
                                    const QString& payrollDate, const std::optional<EditedFiling>& edited) const
{
    // The edit form adds the replaced filing's date, time in and time out after the fixed fifth
    // argument, so the search leaves that filing out.
    const QString text =
        edited ? sql::Cmd(u"proc_TIMEKEEPING_Get_LateFilingRefusal '{1}', '{2}', '{3}', '{4}', 'O', '{5}', '{6}', '{7}'", empnum,
                          TimeText(timeIn), TimeText(timeOut), payrollDate, DateText(edited->date), TimeText(edited->timeIn),
                          TimeText(edited->timeOut))
               : sql::Cmd(u"proc_TIMEKEEPING_Get_LateFilingRefusal '{1}', '{2}', '{3}', '{4}', 'O'", empnum, TimeText(timeIn),
                          TimeText(timeOut), payrollDate);
    const RecordsetPtr rs = m_cn.OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
    // Only the first column of the first row is read. No rows yields an empty refusal, meaning the
    // save may go on.
    const QString refusal = rs->AtEnd() ? QString() : rs->Fields(0).Text();
    rs->Close();
    return refusal;
}

QString OvertimeData::LateUpdateText(const QString& empnum, const OvertimeRow& r, const QString& payrollDate,
                                     const QDateTime& oldDate, const QDateTime& oldIn, const QDateTime& oldOut,
                                     const QString& userId)
{
    // There are twelve arguments in this order: the new row's texts as given, then the payroll
    // date, the old date and times formatted here, and the user last.
    return sql::Cmd(
        u"proc_TIMEKEEPING_Update_OvertimeLateFiled '{1}','{2}','{3}','{4}', '{5}','{6}','{7}','{8}','{9}','{10}', '{11}','{12}'",
        empnum, r.date, r.code, r.timeIn, r.timeOut, r.typeCode, r.remarks, payrollDate, DateText(oldDate), TimeText(oldIn),
        TimeText(oldOut), userId);
}

} // namespace tallora
