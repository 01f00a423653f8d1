/*
 * Binds the top-level command keys to the functions of TopLevelActions and registers the screens
 * this folder opens, one of which is gated by a user right.
 */
#include "toplevel/Registration.h"
#include "core/CommandTable.h"
#include "core/SharedRoutines.h"
#include "core/UserContext.h"
#include "core/clsUserSettings.h"
#include "core/frmSelectCompany.h"
#include "platform/ui/ScreenRegistry.h"
#include "toplevel/TopLevelActions.h"
#include "toplevel/frmMenuPasswordSetting.h"
#include "toplevel/frmUserSettings.h"

namespace tallora {

void RegisterTopLevel()
{
    RegisterAction(QStringLiteral("keyUploadToPayroll"), [] { UploadToPayroll(); });
    RegisterAction(QStringLiteral("keyUploadToPayrollLatePayroll"), [] { UploadToPayrollLatePayroll(); });
    RegisterAction(QStringLiteral("keyLockTimekeeping"), [] { LockTimekeeping(); });
    RegisterAction(QStringLiteral("keyUnLockTimekeeping"), [] { UnLockTimekeeping(); });
    RegisterAction(QStringLiteral("keyUploadPassSlipToPayroll"), [] { UploadPassSlipToPayroll(); });
    RegisterAction(QStringLiteral("keySwitchReportGroup"), [] { SwitchReportGroup(); });

    RegisterScreen<frmSelectCompany>();
    RegisterScreen<frmUserSettings>();
    // The settings of the menu password open only for a user who holds their right.
    RegisterScreen(ScreenClassName<frmMenuPasswordSetting>(), [] {
        // The right is checked each time the screen is asked for, not once at registration.
        // Without it nothing opens and nothing is said.
        if (On(Ctx().gUserSettings().MaintenanceMenuSettings()))
            Screens().ShowApart<frmMenuPasswordSetting>();
    });
}

} // namespace tallora
