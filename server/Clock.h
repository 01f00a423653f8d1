#pragma once
#include <QDate>
#include <QDateTime>

namespace tallora::server {

// The one clock of the program and its embedded server: every read of today's date or of the
// time now goes through it (GetDate() of the embedded file, the stamps of saves, the demo's
// period, the screens' proposed dates). A test may move it to another moment; it then runs on
// from that moment as the system clock runs.
QDateTime ClockNow();   // local time, to the millisecond
QDate ClockToday();

// Moves the clock so that now is `moment` (local time); an invalid moment sets it back to the
// system's clock. For tests.
void SetClock(const QDateTime& moment);

// How many times this process has read the clock (ClockNow, ClockToday, the stored "now" of
// saves and GetDate()): the test runner tells the tests that read it, the only ones another day
// could change. A program started with TALLORA_CLOCK_READ_MARK set leaves that file at its first
// read, so that a test that starts one knows it read the clock too.
quint64 ClockReads();

} // namespace tallora::server
