#pragma once

namespace tallora {

// The dated schedule entry screen and the department schedule grid.
void RegisterScheduleEntry();

} // namespace tallora
