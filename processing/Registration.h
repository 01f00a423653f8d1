#pragma once

namespace tallora {

// Registers the processing screens with the command dispatcher.
void RegisterProcessing();

} // namespace tallora
