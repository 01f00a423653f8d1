#include "shifts/Registration.h"
#include "mainwindow/CommandTable.h"
#include "shifts/frmShiftSchedules.h"

namespace tallora {

void RegisterShifts()
{
    RegisterScreen<frmShiftSchedules>();
}

} // namespace tallora
