/*
 * Reads the user's cut-off date and builds the SQL texts of one employee's schedule save, with
 * sql::Cmd filling the numbered placeholders in argument order.
 */
#include "scheduleentry/ScheduleEntryData.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

std::optional<QDate> ScheduleEntryData::CutOff(const QString& mode) const
{
    // The first two procedure arguments are empty and the third is the mode; only the first row's
    // PeriodEnd is read.
    const RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetUserDepartment '','','{1}'", mode));
    if (rs->AtEnd()) return std::nullopt;
    const QDateTime t = rs->Fields(QStringLiteral("PeriodEnd")).DateTime();
    // No row or an invalid PeriodEnd both give no cut-off.
    if (!t.isValid()) return std::nullopt;
    return t.date();
}

QString ScheduleEntryData::DeleteRowText(const QString& empnum, const QString& id)
{
    return sql::Cmd(u"DELETE tbtMultiSched where Empnum = '{1}' and SchedId = '{2}' ", empnum, id);
}

QString ScheduleEntryData::PostedText(const QString& empnum, const QString& date)
{
    // Marks every row of that employee on that date, not just one row.
    return sql::Cmd(u"UPDATE tbtMultiSched SET Posted = '1' where Empnum = '{1}' and sdate = '{2}' ", empnum, date);
}

QString ScheduleEntryData::SaveCallText(const QString& empnum, const ScheduleSaveRow& r, bool withDepartment,
                                        const QString& userId)
{
    // The department variant passes nine arguments, with the department before the user id; the
    // other passes eight.
    if (withDepartment)
        return sql::Cmd(u"sp_SaveMultipleSchedEntry'{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}','{9}'", empnum, r.date,
                        r.code, r.timeIn, r.timeOut, r.typeCode, r.remarks, r.department, userId);
    return sql::Cmd(u"sp_SaveMultipleSchedEntry'{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}'", empnum, r.date, r.code,
                    r.timeIn, r.timeOut, r.typeCode, r.remarks, userId);
}

} // namespace tallora
