#pragma once

namespace tallora {

// Installs the main window and registers every screen and action with the command dispatcher.
void RegisterScreensAndActions();

} // namespace tallora
