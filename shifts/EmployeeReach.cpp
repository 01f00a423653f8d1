#include "shifts/EmployeeReach.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "suite/clsFenwood.h"

#include <QPainter>

namespace tallora {

bool UserMaySchedule(const QString& departmentCode, const QString& reportGroupCode)
{
    UserContext& ctx = Ctx();
    if (!ctx.SeesAllDepartments() && !Fenwood::IsInCodeList(ctx.gUserDepartments, departmentCode)) return false;
    return ctx.gPayrollSetup().WithSelectionByReportGroup() != QLatin1String("1") || reportGroupCode == ctx.gReportGroupCode;
}

QPixmap MarkPicture(bool ticked)
{
    QPixmap pm(13, 13);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    return pm;
}

void KeepListRows(FlexGrid& grid, const std::function<bool(int row)>& keep)
{
    for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r) {
        if (keep(r)) continue;
        if (grid.Rows() - 1 > grid.FixedRows()) grid.RemoveItem(r);
        else grid.setRows(grid.FixedRows());
    }
}

} // namespace tallora
