#include "punchlogs/Registration.h"
#include "mainwindow/CommandTable.h"
#include "punchlogs/frmImportDTR.h"

namespace tallora {

void RegisterPunchLogs()
{
    RegisterScreen<frmImportDTR>();
}

} // namespace tallora
