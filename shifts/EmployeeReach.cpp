#include "shifts/EmployeeReach.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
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

} // namespace tallora
