#include "processing/Registration.h"
#include "core/CommandTable.h"
#include "processing/frmAbsentForCheck.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmProcessLateOT.h"
#include "processing/frmUploadToPayrollIndividual.h"

namespace tallora {

void RegisterProcessing()
{
    RegisterScreen<frmProcessDTR>();
    RegisterScreen<frmProcessLateOT>();
    RegisterScreen<frmUploadToPayrollIndividual>();
    // No command opens the absences list yet; registered, it opens through the dispatcher by name.
    RegisterScreen<frmAbsentForCheck>();
}

} // namespace tallora
