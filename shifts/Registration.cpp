#include "shifts/Registration.h"
#include "mainwindow/CommandTable.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmShiftSchedules.h"

namespace tallora {

void RegisterShifts()
{
    RegisterScreen<frmShiftSchedules>();
    RegisterScreen<frmBuildFixedSchedule>();
}

} // namespace tallora
