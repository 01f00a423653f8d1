/*
 * Registers six punch-log screens, one after another, with the screen registry through
 * RegisterScreen. The function keeps no state and does nothing else.
 */
#include "punchlogs/Registration.h"
#include "core/CommandTable.h"
#include "punchlogs/frmDTR.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/frmImportDTR.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/frmPassSlip.h"
#include "punchlogs/frmRegisterFingerPrint.h"

namespace tallora {

void RegisterPunchLogs()
{
    RegisterScreen<frmImportDTR>();
    RegisterScreen<frmDTR>();
    RegisterScreen<frmOutbaseDTR>();
    RegisterScreen<frmDTRComputerName>();
    RegisterScreen<frmPassSlip>();
    RegisterScreen<frmRegisterFingerPrint>();
}

} // namespace tallora
