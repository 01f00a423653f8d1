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

} // namespace tallora::server
