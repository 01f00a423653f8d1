#pragma once

namespace tallora {

// The late-payroll schedule screen and the schedule change request screens.
void RegisterLatePayroll();

} // namespace tallora
