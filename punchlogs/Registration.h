#pragma once

namespace tallora {

// Registers the punch-log screens with the command dispatcher.
void RegisterPunchLogs();

} // namespace tallora
