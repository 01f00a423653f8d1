#pragma once

namespace tallora {

// Registers the calendar's screens with the dispatcher: payroll periods, department cut-offs,
// holidays, the two employee exemption lists and the undertime exemption periods.
void RegisterPeriods();

}   // namespace tallora
