#include "latepayroll/Registration.h"
#include "mainwindow/CommandTable.h"
#include "latepayroll/frmLateScheduleEntry.h"

namespace tallora {

void RegisterLatePayroll()
{
    RegisterScreen<frmLateScheduleEntry>();
}

} // namespace tallora
