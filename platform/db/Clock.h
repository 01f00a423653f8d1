#pragma once
#include <QDate>
#include <QDateTime>

namespace tallora {

// Today's date and the time now, as every screen reads them: the same clock as the database's
// GetDate() on a database file, so that a date a screen proposes and a stamp the server writes
// agree. A test may move it (SetClockForTest); it then runs on from that moment.
QDate Today();
QDateTime Now();
void SetClockForTest(const QDateTime& moment);   // an invalid moment: the system's clock again

} // namespace tallora
