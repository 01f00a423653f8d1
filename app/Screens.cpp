#include "app/Screens.h"
#include "core/frmSelectCompany.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/frmMDIMain.h"
#include "processing/frmProcessDTR.h"

namespace tallora {

void RegisterScreensAndActions()
{
    InstallMainWindow();
    RegisterScreen<frmSelectCompany>();
    RegisterScreen<frmProcessDTR>();
}

} // namespace tallora
