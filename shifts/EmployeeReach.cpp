/*
 * Decides whether the user may schedule a listed employee, from his access rows and the
 * report-group filter, and gives employee lists their tick picture.
 */
#include "shifts/EmployeeReach.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/TickMark.h"
#include "core/UserReach.h"

namespace tallora {

namespace {
bool OfTheGroup(const QString& reportGroupCode)
{
    UserContext& ctx = Ctx();
    // Any group passes unless the payroll setup's selection-by-report-group flag is "1".
    return ctx.gPayrollSetup().WithSelectionByReportGroup() != QLatin1String("1") || reportGroupCode == ctx.gReportGroupCode;
}
} // namespace

bool UserMaySchedule(const UserReach& reach, const QString& departmentCode, const QString& sectionCode,
                     const QString& reportGroupCode)
{
    return reach.Reaches(departmentCode, sectionCode) && OfTheGroup(reportGroupCode);
}

QPixmap MarkPicture(bool ticked) { return TickPicture(ticked); }

} // namespace tallora
