#include "periods/Registration.h"
#include "mainwindow/CommandTable.h"
#include "periods/frmHolidays.h"
#include "periods/frmPayrollPeriod.h"

namespace tallora {

void RegisterPeriods()
{
    RegisterScreen<frmHolidays>();
    RegisterScreen<frmPayrollPeriod>();
}

} // namespace tallora
