#pragma once

namespace tallora {

// Registers the shift and fixed-schedule screens with the command dispatcher.
void RegisterShifts();

} // namespace tallora
