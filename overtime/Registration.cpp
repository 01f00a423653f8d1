/*
 * Makes the regular overtime screen and the late-filed overtime screen known through
 * RegisterScreen.
 */
#include "overtime/Registration.h"
#include "core/CommandTable.h"
#include "overtime/frmLateOvertimeEntry.h"
#include "overtime/frmOvertimeEntry.h"

namespace tallora {

void RegisterOvertime()
{
    RegisterScreen<frmOvertimeEntry>();
    RegisterScreen<frmLateOvertimeEntry>();
}

} // namespace tallora
