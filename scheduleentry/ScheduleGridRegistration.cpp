/*
 * Registers the frmScheduleENtryTabular_New screen through RegisterScreen.
 */
#include "scheduleentry/ScheduleGridRegistration.h"
#include "mainwindow/CommandTable.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"

namespace tallora {

void RegisterScheduleGrid() { RegisterScreen<frmScheduleENtryTabular_New>(); }

}   // namespace tallora
