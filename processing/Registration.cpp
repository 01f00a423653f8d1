#include "processing/Registration.h"
#include "mainwindow/CommandTable.h"
#include "processing/frmProcessDTR.h"

namespace tallora {

void RegisterProcessing()
{
    RegisterScreen<frmProcessDTR>();
}

} // namespace tallora
