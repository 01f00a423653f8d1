#include "periods/Registration.h"
#include "mainwindow/CommandTable.h"
#include "periods/frmDepartmentCutOff.h"
#include "periods/frmHolidays.h"
#include "periods/frmPayrollPeriod.h"

namespace tallora {

void RegisterPeriods()
{
    RegisterScreen<frmHolidays>();
    RegisterScreen<frmPayrollPeriod>();
    RegisterScreen<frmDepartmentCutOff>();
}

} // namespace tallora
