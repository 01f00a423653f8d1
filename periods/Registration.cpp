/*
 * Adds each of the six period screens to the dispatcher through one RegisterScreen instantiation
 * per screen class.
 */
#include "periods/Registration.h"
#include "core/CommandTable.h"
#include "periods/frmDepartmentCutOff.h"
#include "periods/frmExemptedToLog.h"
#include "periods/frmHolidays.h"
#include "periods/frmPayrollPeriod.h"
#include "periods/frmUndertimeExemption.h"
#include "periods/frmWithoutHolidayPrivilege.h"

namespace tallora {

void RegisterPeriods()
{
    RegisterScreen<frmHolidays>();
    RegisterScreen<frmPayrollPeriod>();
    RegisterScreen<frmDepartmentCutOff>();
    RegisterScreen<frmExemptedToLog>();
    RegisterScreen<frmWithoutHolidayPrivilege>();
    RegisterScreen<frmUndertimeExemption>();
}

}   // namespace tallora
