#pragma once
// Which tests read the program's clock, for a run at another day to repeat only those (the test
// main calls these; scripts/test.sh and scripts/test-dates.sh set the folders).
#include <QString>

namespace tallora::test {

// Writes, when the test program ends, the names of its tests that read the clock to
// DIR/<test program>.txt (TALLORA_CLOCK_READERS).
void WatchClockReaders(const QString& dir);
// Runs only the tests that DIR/<test program>.txt names (TALLORA_ONLY_CLOCK_READERS).
void OnlyClockReaders(const QString& dir);

} // namespace tallora::test
