#include "app/Screens.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/frmMDIMain.h"
#include "processing/frmProcessDTR.h"
#include "toplevel/TopLevelActions.h"

namespace tallora {

void RegisterScreensAndActions()
{
    InstallMainWindow();
    RegisterTopLevelActions();
    RegisterScreen<frmProcessDTR>();
}

} // namespace tallora
