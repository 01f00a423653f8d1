#include "shifts/EmployeeReach.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TickMark.h"
#include "suite/clsFenwood.h"

namespace tallora {

bool UserMaySchedule(const QString& departmentCode, const QString& reportGroupCode)
{
    UserContext& ctx = Ctx();
    if (!ctx.SeesAllDepartments() && !Fenwood::IsInCodeList(ctx.gUserDepartments, departmentCode)) return false;
    return ctx.gPayrollSetup().WithSelectionByReportGroup() != QLatin1String("1") || reportGroupCode == ctx.gReportGroupCode;
}

QPixmap MarkPicture(bool ticked) { return TickPicture(ticked); }

void KeepListRows(FlexGrid& grid, const std::function<bool(int row)>& keep)
{
    for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r) {
        if (keep(r)) continue;
        if (grid.Rows() - 1 > grid.FixedRows()) grid.RemoveItem(r);
        else grid.setRows(grid.FixedRows());
    }
}

} // namespace tallora
