/*
 * Registers the five shift and schedule screens by calling RegisterScreen once per screen class,
 * in the order shown; RegisterShifts is the only function here.
 */
#include "shifts/Registration.h"
#include "core/CommandTable.h"
#include "shifts/frmBatchUpdateSchedule.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "shifts/frmRetrieveSchedule.h"
#include "shifts/frmShiftSchedules.h"

namespace tallora {

void RegisterShifts()
{
    RegisterScreen<frmShiftSchedules>();
    RegisterScreen<frmBuildFixedSchedule>();
    RegisterScreen<frmFixedScheduleMultiple>();
    RegisterScreen<frmBatchUpdateSchedule>();
    RegisterScreen<frmRetrieveSchedule>();
}

} // namespace tallora
