#include "shifts/FixedScheduleData.h"
#include "core/UserContext.h"
#include "platform/db/UserLog.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

FixedScheduleData::FixedScheduleData() : m_cn(Ctx().SQLConnection()) {}

void FixedScheduleData::LogCopy(const QString& withUserLogs, const QString& userId, const QString& empnum,
                                const QString& start, const QString& end)
{
    WriteUserLog(m_cn, withUserLogs, userId, empnum, CopyLogPhrase(), start, end);
}

QString FixedScheduleData::ListText(bool byReportGroup, bool multipleCompany, const QString& reportGroup,
                                    const QString& company)
{
    if (byReportGroup) return sql::Cmd(u"proc_TIMEKEEPING_Load_FixedSchedule '{1}'", reportGroup);
    if (multipleCompany) return sql::Cmd(u"proc_TIMEKEEPING_Load_FixedSchedule '', '{1}'", company);
    return QStringLiteral("proc_TIMEKEEPING_Load_FixedSchedule");
}

std::vector<FixedWeek> FixedScheduleData::List(const QString& listText)
{
    auto rs = m_cn.OpenRecordset(listText, adOpenForwardOnly, adLockReadOnly);
    std::vector<FixedWeek> weeks;
    auto text = [&rs](const QString& name) { return rs->Fields(name).Text(); };
    for (; !rs->AtEnd(); rs->MoveNext()) {
        FixedWeek w;
        w.empnum = text(QStringLiteral("Empnum"));
        w.name = text(QStringLiteral("EmployeeName"));
        for (int d = 1; d <= 7; ++d) {
            w.shiftCodes << text(QStringLiteral("Shift%1").arg(d));
            w.typeCodes << text(QStringLiteral("Type%1").arg(d));
        }
        w.department = text(QStringLiteral("Dept"));
        w.reportGroup = text(QStringLiteral("RepGroup"));
        weeks.push_back(std::move(w));
    }
    rs->Close();
    return weeks;
}

QString FixedScheduleData::DeleteStatement(const QString& empnum)
{
    return sql::Cmd(u"Delete tbtFixedSchedule Where Empnum = '{1}' ", empnum);
}

QString FixedScheduleData::SaveDayText(const QString& empnum, int day, const QString& shiftCode, const QString& typeCode,
                                       const QString& userId)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_FixedSchedule  '{1}',  {#2},  '{3}',  '{4}',  '{5}' ", empnum, day, shiftCode,
                    typeCode, userId);
}

void FixedScheduleData::SaveWeek(const QString& empnum, const QStringList& shiftCodes, const QStringList& typeCodes,
                                 const QString& userId)
{
    QStringList days;
    for (int d = 0; d < 7; ++d) days << SaveDayText(empnum, d + 1, shiftCodes.value(d), typeCodes.value(d), userId);
    SaveList(m_cn, DeleteStatement(empnum), days);
}

QString FixedScheduleData::DeleteText(const QString& empnum)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Delete_FixedSchedule '{1}' ", empnum);
}

void FixedScheduleData::Delete(const QString& empnum) { m_cn.Execute(DeleteText(empnum)); }

QString FixedScheduleData::CopyText(const QString& empnum)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Copy_FixedSchedule '{1}'", empnum);
}

QString FixedScheduleData::CopyRangeText(const QString& empnum, const QDate& from, const QDate& to)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Copy_FixedSchedule '{1}', '{2}','{3}'", empnum,
                    from.toString(QStringLiteral("MM/dd/yyyy")), to.toString(QStringLiteral("MM/dd/yyyy")));
}

} // namespace tallora
