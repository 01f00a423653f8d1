#pragma once

namespace tallora {

// The dated schedule entry screen.
void RegisterScheduleEntry();

} // namespace tallora
