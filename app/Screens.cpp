#include "app/Screens.h"
#include "mainwindow/frmMDIMain.h"
#include "processing/Registration.h"
#include "reports/Registration.h"
#include "toplevel/TopLevelActions.h"

namespace tallora {

// One line per feature area.
void RegisterScreensAndActions()
{
    InstallMainWindow();
    RegisterTopLevel();
    RegisterProcessing();
    RegisterReports();
}

} // namespace tallora
