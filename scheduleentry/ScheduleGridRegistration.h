#pragma once

namespace tallora {

// Registers the department schedule grid with the dispatcher.
void RegisterScheduleGrid();

}   // namespace tallora
