/*
 * Registers the late-payroll schedule entry screen and the two schedule change request screens
 * through RegisterScreen.
 */
#include "latepayroll/Registration.h"
#include "core/CommandTable.h"
#include "latepayroll/frmChangeSchedule.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "latepayroll/frmPendingChangeSchedule.h"

namespace tallora {

void RegisterLatePayroll()
{
    RegisterScreen<frmLateScheduleEntry>();
    RegisterScreen<frmChangeSchedule>();
    RegisterScreen<frmPendingChangeSchedule>();
}

} // namespace tallora
