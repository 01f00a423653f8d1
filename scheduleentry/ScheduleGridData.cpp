#include "scheduleentry/ScheduleGridData.h"

#include "core/DepartmentCutOff.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

#include <QSet>

namespace tallora {

namespace {

const QLatin1String kOn("1");

}   // namespace

ScheduleGridData::ScheduleGridData() : m_cn(Ctx().SQLConnection()) {}

QString ScheduleGridData::LoadText(const QString& start, const QString& department, const QString& section,
                                   const QString& scope, const QString& fifth, const QString& sixth)
{
    const UserContext& ctx = Ctx();
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    if (setup.WithSelectionByReportGroup() == kOn)
        return sql::Cmd(u"proc_TIMEKEEPING_Load_ScheduleEntry '{1}', '{2}', '{3}', '{4}', '{5}', '{6}'", start, department,
                        section, scope, fifth, sixth);
    if (setup.IsMultipleCompany() == kOn)
        return sql::Cmd(u"proc_TIMEKEEPING_Load_ScheduleEntry '{1}', '{2}','{3}', '{4}', '{5}', '{6}', '{7}'", start,
                        department, section, scope, fifth, sixth, ctx.gCompanyCode);
    return sql::Cmd(u"proc_TIMEKEEPING_Load_ScheduleEntry '{1}', '{2}', '{3}', '{4}', '{5}'", start, department, section,
                    scope, fifth);
}

std::vector<GridRow> ScheduleGridData::Load(const QString& start, const QString& department, const QString& section,
                                            const QString& scope, const QString& fifth, const QString& sixth)
{
    auto rs = m_cn.OpenRecordset(LoadText(start, department, section, scope, fifth, sixth), adOpenForwardOnly, adLockReadOnly);
    std::vector<GridRow> rows;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        GridRow row{rs->Fields(QStringLiteral("EMPNUM")).Text(), rs->Fields(QStringLiteral("STARTDATE")).Text(), {},
                    rs->Fields(QStringLiteral("EMPLOYEE NAME")).Text(), rs->Fields(QStringLiteral("POSITION")).Text()};
        row.cells.reserve(kDays);
        for (int k = 1; k <= kDays; ++k)
            row.cells.push_back({rs->Fields(QStringLiteral("D%1").arg(k)).Text(), rs->Fields(QStringLiteral("P%1").arg(k)).Text()});
        rows.push_back(std::move(row));
    }
    rs->Close();
    return rows;
}

std::optional<DateRange> ScheduleGridData::CutOff(const QString& department, const QString& section, const QString& scope)
{
    if (const auto stored = ReadDepartmentCutOff(m_cn, department, section, scope)) return DateRange{stored->start, stored->end};
    return std::nullopt;
}

QString ScheduleGridData::StatusText(const QString& department, const QString& section, const QString& start,
                                     const QString& end, const QString& scope, const QString& reportGroup)
{
    if (Ctx().gPayrollSetup().WithSelectionByReportGroup() == kOn)
        return sql::Cmd(u" proc_TIMEKEEPING_Search_ScheduleEntryStatus '{1}','{2}','{3}', '{4}', '{5}', '{6}'", department,
                        section, start, end, scope, reportGroup);
    return sql::Cmd(u" proc_TIMEKEEPING_Search_ScheduleEntryStatus '{1}','{2}','{3}', '{4}', '{5}'", department, section,
                    start, end, scope);
}

GridPostingStatus ScheduleGridData::Status(const QString& department, const QString& section, const QString& start,
                                           const QString& end, const QString& scope, const QString& reportGroup)
{
    auto rs = m_cn.OpenRecordset(StatusText(department, section, start, end, scope, reportGroup), adOpenForwardOnly,
                                 adLockReadOnly);
    GridPostingStatus status = GridPostingStatus::NoRow;
    if (!rs->AtEnd())
        status = rs->Fields(QStringLiteral("Posted")).Text() == kOn &&
                         rs->Fields(QStringLiteral("NotPosted")).Text() == QLatin1String("0")
                     ? GridPostingStatus::Posted
                     : GridPostingStatus::NotPosted;
    rs->Close();
    return status;
}

bool ScheduleGridData::IsLeaveCode(const QString& code)
{
    static const QSet<QString> leave = {"SLX", "VLX", "OB",  "BLX", "EL",       "ELX",  "VL", "SL",  "MLX", "BL",
                                        "OFFSET12", "IL", "LOA", "S", "ML", "OFFSET8", "AWOL", "PL", "PLX"};
    return leave.contains(code);
}

QString ScheduleGridData::PlotRuleText(const QString& code)
{
    return sql::Cmd(u"Select Case When Code = 'R' Then '1' When Code = 'OC' Then '2' Else Isnull(PayType, '1') End PayType "
                    u"From tbcShifts Where Code = '{1}'",
                    code);
}

bool ScheduleGridData::CanPlotScheduleCode(const QString& code)
{
    if (IsLeaveCode(code)) return false;
    auto rs = m_cn.OpenRecordset(PlotRuleText(code), adOpenForwardOnly, adLockReadOnly);
    if (rs->AtEnd()) return false;
    const QString payType = rs->Fields(QStringLiteral("PayType")).Text().trimmed();
    return payType == QLatin1String("1") || payType == QLatin1String("4");
}

QString ScheduleGridData::CellSaveText(const QString& empnum, const QDate& date, const QString& code, const QString& posted,
                                       const QString& user)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_ScheduleEntry  '{1}', '{2}', '{3}', '1', '{4}','{5}' ", empnum,
                    FormatDate(date, kDateForm), code, posted, user);
}

QString ScheduleGridData::PostLogText(const QString& user, const QString& department, const QDate& start,
                                      const QString& section)
{
    return sql::Cmd(u"proc_TIMEKEEPING_SavePostSchedLogs '{1}', '{2}', '{3}', '{4}' ", user, department.trimmed(),
                    FormatDate(start, kDateForm), section);
}

QStringList ScheduleGridData::CellWalk(const std::vector<GridRow>& rows, int shownDays, const QDate& periodStart, bool post,
                                       const QString& user, QStringList* badRows)
{
    QStringList commands;
    for (const GridRow& row : rows) {
        const std::optional<QDate> first = ParseDate(row.firstDay);
        if (!first) {
            if (badRows && !row.empnum.isEmpty()) badRows->append(row.empnum);
            continue;
        }
        const int days = std::min<int>(shownDays, int(row.cells.size()));
        for (int k = 0; k < days; ++k) {
            const GridCell& cell = row.cells[size_t(k)];
            const QDate date = first->addDays(k);
            if (cell.code.isEmpty() || !periodStart.isValid() || date < periodStart) continue;
            commands << CellSaveText(row.empnum, date, cell.code, post ? QStringLiteral("1") : cell.posted, user);
        }
    }
    return commands;
}

void ScheduleGridData::Send(const QStringList& commands)
{
    InTransaction(m_cn, [&] {
        for (const QString& c : commands) m_cn.Execute(c);
    });
}

}   // namespace tallora
