#include "periods/Registration.h"
#include "mainwindow/CommandTable.h"
#include "periods/frmHolidays.h"

namespace tallora {

void RegisterPeriods()
{
    RegisterScreen<frmHolidays>();
}

} // namespace tallora
