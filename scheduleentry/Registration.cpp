#include "scheduleentry/Registration.h"
#include "mainwindow/CommandTable.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"

namespace tallora {

void RegisterScheduleEntry()
{
    RegisterScreen<frmMultipleScheduleEntry>();
}

} // namespace tallora
