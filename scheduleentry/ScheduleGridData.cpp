/*
 * Reads and writes the department schedule grid through the connection held in m_cn. Load runs a
 * stored procedure whose argument list depends on the payroll settings and turns each record into
 * a GridRow of kDays cells, while Status, CutOff and CanPlotScheduleCode each answer one question
 * from the database. Saving has two steps: ChangedCells compares the shown rows with the rows as
 * loaded and builds command texts without touching the database. Send then runs those texts in one
 * transaction, first reloading with the same GridLoad values through StaleDays and refusing the
 * write when any loaded day changed since.
 */
#include "scheduleentry/ScheduleGridData.h"

#include "core/DepartmentCutOff.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

#include <QHash>
#include <QSet>

namespace tallora {

namespace {

// The settings flags and the posted marks count as on only when their text equals this; any other
// value, empty included, counts as off.
const QLatin1String kOn("1");

}   // namespace

// The connection is held by reference, so it must outlive this object.
ScheduleGridData::ScheduleGridData() : m_cn(Ctx().SQLConnection()) {}

QString ScheduleGridData::LoadText(const QString& start, const QString& department, const QString& section,
                                   const QString& scope, const QString& fifth, const QString& sixth)
{
    const UserContext& ctx = Ctx();
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // The report-group setting is tested first, so when it and multiple-company are both on, the
    // six-value form is used and no company code is passed. With neither on, `sixth` is dropped
    // and only five values go.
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
    // Forward-only and read-only, because the records are read once, in order.
    auto rs = m_cn.OpenRecordset(LoadText(start, department, section, scope, fifth, sixth), adOpenForwardOnly, adLockReadOnly);
    std::vector<GridRow> rows;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        // The braces follow GridRow's field order (empnum, firstDay, cells, name, position), so
        // reordering the struct would misplace these values.
        GridRow row{rs->Fields(QStringLiteral("EMPNUM")).Text(), rs->Fields(QStringLiteral("STARTDATE")).Text(), {},
                    rs->Fields(QStringLiteral("EMPLOYEE NAME")).Text(), rs->Fields(QStringLiteral("POSITION")).Text()};
        row.cells.reserve(kDays);
        // The columns are 1-based and the cells 0-based: cell k-1 holds Dk, Pk and Vk, so cell 0
        // holds D1, P1 and V1.
        for (int k = 1; k <= kDays; ++k) {
            // A result without a V column leaves the stamp empty; two empty stamps are equal, so
            // StaleDays then tells that day apart by its code alone.
            const QString stamp = QStringLiteral("V%1").arg(k);
            row.cells.push_back({rs->Fields(QStringLiteral("D%1").arg(k)).Text(), rs->Fields(QStringLiteral("P%1").arg(k)).Text(),
                                 rs->HasField(stamp) ? rs->Fields(stamp).Text() : QString()});
        }
        rows.push_back(std::move(row));
    }
    rs->Close();
    return rows;
}

std::optional<DateRange> ScheduleGridData::CutOff(const QString& department, const QString& section, const QString& scope)
{
    // The stored start and end are copied into a DateRange; with no stored row the result is
    // nullopt.
    if (const auto stored = ReadDepartmentCutOff(m_cn, department, section, scope)) return DateRange{stored->start, stored->end};
    return std::nullopt;
}

QString ScheduleGridData::StatusText(const QString& department, const QString& section, const QString& start,
                                     const QString& end, const QString& scope, const QString& reportGroup)
{
    // The report group is passed only when selection by report group is on; otherwise it is
    // ignored.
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
    // With no record the status stays NoRow, and only the first record is read. It is Posted only
    // when Posted is "1" and NotPosted is "0"; Posted "1" with NotPosted "2" gives NotPosted.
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
    // The set is built once; the match is exact and case-sensitive, so "vl" or " VL" is not a
    // leave code.
    static const QSet<QString> leave = {"SLX", "VLX", "OB",  "BLX", "EL",       "ELX",  "VL", "SL",  "MLX", "BL",
                                        "OFFSET12", "IL", "LOA", "S", "ML", "OFFSET8", "AWOL", "PL", "PLX"};
    return leave.contains(code);
}

QString ScheduleGridData::PlotRuleText(const QString& code)
{
    // "R" reads as '1' and "OC" as '2' whatever their stored PayType; any other code gives its own
    // PayType, with null read as '1'.
    return sql::Cmd(u"Select Case When Code = 'R' Then '1' When Code = 'OC' Then '2' Else Isnull(PayType, '1') End PayType "
                    u"From tbcShifts Where Code = '{1}'",
                    code);
}

bool ScheduleGridData::CanPlotScheduleCode(const QString& code)
{
    // A leave code is refused before any query, and a code with no tbcShifts row is refused too.
    // Otherwise the trimmed PayType must be "1" or "4", so "R" passes and "OC" does not.
    if (IsLeaveCode(code)) return false;
    auto rs = m_cn.OpenRecordset(PlotRuleText(code), adOpenForwardOnly, adLockReadOnly);
    if (rs->AtEnd()) return false;
    const QString payType = rs->Fields(QStringLiteral("PayType")).Text().trimmed();
    return payType == QLatin1String("1") || payType == QLatin1String("4");
}

QString ScheduleGridData::CellSaveText(const QString& empnum, const QDate& date, const QString& code, const QString& posted,
                                       const QString& user)
{
    // The fourth value is always '1'; the date is written in kDateForm.
    return sql::Cmd(u"proc_TIMEKEEPING_Save_ScheduleEntry  '{1}', '{2}', '{3}', '1', '{4}','{5}' ", empnum,
                    FormatDate(date, kDateForm), code, posted, user);
}

QString ScheduleGridData::PostLogText(const QString& user, const QString& department, const QDate& start,
                                      const QString& section)
{
    // The department is trimmed and the section is not.
    return sql::Cmd(u"proc_TIMEKEEPING_SavePostSchedLogs '{1}', '{2}', '{3}', '{4}' ", user, department.trimmed(),
                    FormatDate(start, kDateForm), section);
}

QString ScheduleGridData::MarkPostedText(const QString& empnum, const QDate& date, const QString& posted, const QString& user)
{
    // The same procedure call as a cell save, with an empty code in place of a shift code.
    return CellSaveText(empnum, date, QString(), posted, user);
}

QStringList ScheduleGridData::ChangedCells(const std::vector<GridRow>& loaded, const std::vector<GridRow>& shown, int shownDays,
                                           const QDate& periodStart, bool post, const QString& user, QStringList* badRows)
{
    // The loaded rows are indexed by empnum; on a duplicate empnum the later row replaces the
    // earlier. The pointers point into `loaded`, which must stay alive for the call.
    QHash<QString, const GridRow*> before;
    for (const GridRow& row : loaded) before.insert(row.empnum, &row);
    QStringList commands;
    for (const GridRow& row : shown) {
        const std::optional<QDate> first = ParseDate(row.firstDay);
        if (!first) {
            // A row with an empty empnum is skipped without being named in `badRows`.
            if (badRows && !row.empnum.isEmpty()) badRows->append(row.empnum);
            continue;
        }
        const GridRow* was = before.value(row.empnum);
        // Bounded by both `shownDays` and the row's own cell count, so a short row never reads
        // past its cells.
        const int days = std::min<int>(shownDays, int(row.cells.size()));
        for (int k = 0; k < days; ++k) {
            const GridCell& cell = row.cells[size_t(k)];
            const QDate date = first->addDays(k);
            // Emptied cells are skipped, and an invalid period start skips every day. With a
            // period start of 03/05 and a first day of 03/01, days k=0..3 are skipped and k=4 is
            // the first one compared.
            if (cell.code.isEmpty() || !periodStart.isValid() || date < periodStart) continue;
            // `old` is null when the employee was not in the load or had fewer cells. Every
            // non-empty day of such a row is then saved as changed.
            const GridCell* old = was && k < int(was->cells.size()) ? &was->cells[size_t(k)] : nullptr;
            // A changed code is saved with its own flag, or "1" when posting. An unchanged code
            // sends something only when posting and not already "1", and then only the posted
            // mark.
            if (!old || cell.code != old->code)
                commands << CellSaveText(row.empnum, date, cell.code, post ? QStringLiteral("1") : cell.posted, user);
            else if (post && old->posted != kOn)
                commands << MarkPostedText(row.empnum, date, QStringLiteral("1"), user);
        }
    }
    return commands;
}

std::vector<StaleDay> ScheduleGridData::StaleDays(const GridLoad& load, const std::vector<GridRow>& loaded, int shownDays)
{
    // The grid is reloaded with the values it was first loaded with, so the same employees and
    // days are compared.
    const std::vector<GridRow> now = Load(load.start, load.department, load.section, load.scope, load.fifth, load.sixth);
    QHash<QString, const GridRow*> stored;
    for (const GridRow& row : now) stored.insert(row.empnum, &row);
    std::vector<StaleDay> stale;
    for (const GridRow& row : loaded) {
        const GridRow* is = stored.value(row.empnum);
        // An employee no longer listed gives one entry with no date and empty codes, whatever its
        // days held.
        if (!is) {
            stale.push_back({row.empnum, row.name, QDate(), QString(), QString(), QString(), QString()});
            continue;
        }
        // A first day that does not parse still lists its stale days, but with an invalid date.
        const std::optional<QDate> first = ParseDate(row.firstDay);
        // Only days present in both loads and within `shownDays` are compared. Employees present
        // now but not loaded are not reported.
        const int days = std::min<int>({shownDays, int(row.cells.size()), int(is->cells.size())});
        for (int k = 0; k < days; ++k) {
            const GridCell& was = row.cells[size_t(k)];
            const GridCell& cell = is->cells[size_t(k)];
            // A day counts as stale when either its stamp or its code differs from the load.
            if (was.stamp != cell.stamp || was.code != cell.code)
                stale.push_back({row.empnum, row.name, first ? first->addDays(k) : QDate(), was.code, cell.code, was.posted,
                                 cell.posted});
        }
    }
    return stale;
}

std::vector<StaleDay> ScheduleGridData::Send(const QStringList& commands, const GridLoad* load,
                                             const std::vector<GridRow>* loaded, int shownDays)
{
    // Throwing Refused leaves InTransaction by exception. Only Refused is caught here, so any
    // other error reaches the caller.
    struct Refused {};
    std::vector<StaleDay> stale;
    try {
        InTransaction(m_cn, [&] {
            // The staleness check runs only when both `load` and `loaded` are given; otherwise the
            // commands are executed straight away.
            if (load && loaded) {
                stale = StaleDays(*load, *loaded, shownDays);
                if (!stale.empty()) throw Refused{};
            }
            // The commands run in list order, inside the same transaction as the check.
            for (const QString& c : commands) m_cn.Execute(c);
        });
    } catch (const Refused&) {
        // rolled back: nothing was written
    }
    // An empty result means the commands were executed, or that there were none.
    return stale;
}

}   // namespace tallora
