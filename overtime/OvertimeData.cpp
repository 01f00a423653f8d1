#include "overtime/OvertimeData.h"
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
    if (!t.isValid()) return text;
    int hour = t.time().hour();
    if (am && hour == 12) hour = 0;
    else if (!am && hour < 12) hour += 12;
    return QDateTime(t.date(), QTime(hour, t.time().minute())).toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

QString OvertimeData::DeleteFromText(const QString& empnum, const QDate& from)
{
    return sql::Cmd(u"DELETE tbtOvertime where Empnum = '{1}' and OTDate >= '{2}'", empnum,
                    from.toString(QStringLiteral("MM/dd/yyyy")));
}

QString OvertimeData::SaveCallText(const QString& empnum, const OvertimeRow& r)
{
    return sql::Cmd(u"sp_SaveOvertimeEntry '{1}','{2}','{3}','{4}','{5}','{6}','{7}'", empnum, r.date, r.code, r.timeIn,
                    r.timeOut, r.typeCode, r.remarks);
}

QString OvertimeData::LateFiledText(const QString& empnum, const OvertimeRow& r, const QString& payrollDate)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_OvertimeLateFiled '{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}'", empnum,
                    r.date, r.code, r.timeIn, r.timeOut, r.typeCode, r.remarks, payrollDate);
}

QString OvertimeData::LateDeleteText(const QString& empnum, const QString& date, const QString& timeIn,
                                     const QString& timeOut)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Delete_OvertimeLateFiled '{1}','{2}', '{3}', '{4}'", empnum, date, timeIn, timeOut);
}

RecordsetPtr OvertimeData::LateList(const QString& payrollDate, const QString& reportGroup) const
{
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
    if (edited) sql += sql::Cmd(u", '{1}', '{2}', '{3}'", edited->date, edited->timeIn, edited->timeOut);
    return !m_cn.OpenRecordset(sql, adOpenForwardOnly, adLockReadOnly)->AtEnd();
}

QString OvertimeData::LateUpdateText(const QString& empnum, const OvertimeRow& r, const QString& payrollDate,
                                     const QDateTime& oldDate, const QDateTime& oldIn, const QDateTime& oldOut)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Update_OvertimeLateFiled '{1}','{2}','{3}','{4}', '{5}','{6}','{7}','{8}','{9}','{10}', '{11}'",
                    empnum, r.date, r.code, r.timeIn, r.timeOut, r.typeCode, r.remarks, payrollDate, DateText(oldDate),
                    TimeText(oldIn), TimeText(oldOut));
}

void OvertimeData::SaveLate(const QString& empnum, const OvertimeRow& row, const QString& payrollDate)
{
    m_cn.Execute(LateFiledText(empnum, row, payrollDate));
}

void OvertimeData::SaveLate(const QString& empnum, const OvertimeRow& row, const QString& payrollDate,
                            const QDateTime& oldDate, const QDateTime& oldIn, const QDateTime& oldOut)
{
    m_cn.Execute(LateUpdateText(empnum, row, payrollDate, oldDate, oldIn, oldOut));
}

void OvertimeData::DeleteLate(const QString& empnum, const QString& date, const QString& timeIn, const QString& timeOut)
{
    m_cn.Execute(LateDeleteText(empnum, date, timeIn, timeOut));
}

} // namespace tallora
