/*
 * Installs the main window, then registers each feature area's screens and actions, one call per
 * area. main calls it only when the program goes on to log in, just before StartUp.
 */
#include "app/Screens.h"
#include "mainwindow/frmMDIMain.h"
#include "overtime/Registration.h"
#include "periods/Registration.h"
#include "processing/Registration.h"
#include "shifts/Registration.h"
#include "punchlogs/Registration.h"
#include "scheduleentry/Registration.h"
#include "latepayroll/Registration.h"
#include "reports/Registration.h"
#include "toplevel/Registration.h"

namespace tallora {

// One line per feature area.
void RegisterScreensAndActions()
{
    InstallMainWindow();
    RegisterTopLevel();
    RegisterProcessing();
    RegisterShifts();
    RegisterPeriods();
    RegisterPunchLogs();
    RegisterScheduleEntry();
    RegisterReports();
    RegisterOvertime();
    RegisterLatePayroll();
}

} // namespace tallora
