#pragma once
// What the calls that write dated schedules for the user take after their own values, and what
// their end messages say of the posted days they kept.
#include "platform/db/Connection.h"
#include <QString>

namespace tallora {

// The two values such a call takes after its own: the user who writes (the rows' encoder) and
// whether posted days are closed to him ("1") or not ("0"), each quoted, with ", " before each.
QString WriterValues(const QString& userId, bool keepPosted);
// The end message's line on the posted days kept: a line break, the number and
// " posted day(s) were kept as they are."; "" when none was kept.
QString KeptPostedLine(int kept);

// What a write of dated schedules over many days did (the weekly and the timetable copy, the
// batch update, the retrieval, the copy of every fixed week into a new period): the days it
// wrote, and the posted days it kept as they were because posted days are closed to the user.
struct DatedWrite {
    int written = 0;
    int kept = 0;
    DatedWrite& operator+=(const DatedWrite& o)
    {
        written += o.written;
        kept += o.kept;
        return *this;
    }
};
// Sends such a call and reads what it did.
DatedWrite RunDatedWrite(Connection& cn, const QString& callText);

} // namespace tallora
