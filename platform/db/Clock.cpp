/*
 * Forwards today's date, the current time and the test override to the server's clock.
 */
#include "platform/db/Clock.h"
#include "server/Clock.h"

namespace tallora {

QDate Today() { return server::ClockToday(); }
QDateTime Now() { return server::ClockNow(); }
void SetClockForTest(const QDateTime& moment) { server::SetClock(moment); }

} // namespace tallora
