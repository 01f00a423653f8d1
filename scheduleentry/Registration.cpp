/*
 * Registers the dated schedule entry screen and the department schedule grid as screens.
 */
#include "scheduleentry/Registration.h"
#include "core/CommandTable.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"

namespace tallora {

void RegisterScheduleEntry()
{
    RegisterScreen<frmMultipleScheduleEntry>();
    RegisterScreen<frmScheduleENtryTabular_New>();
}

} // namespace tallora
