#pragma once

namespace tallora {

// The overtime entry screen and the late-filed overtime screen.
void RegisterOvertime();

} // namespace tallora
