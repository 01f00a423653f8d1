#pragma once
// What the calls that write dated schedules for the user take after their own values, and what
// their end messages say of the posted days they kept.
#include "platform/db/Connection.h"
#include <QString>
#include <functional>
#include <vector>

namespace tallora {

// The two values such a call takes after its own: the user who writes (the rows' encoder) and
// whether posted days are closed to him ("1") or not ("0"), each quoted, with ", " before each.
QString WriterValues(const QString& userId, bool keepPosted);
// The end message's line on the posted days kept: a line break, the number and
// " posted day(s) were kept as they are."; "" when none was kept.
QString KeptPostedLine(int kept);
// The same for the days of a period already uploaded to payroll that were kept: a line break, the
// number and " day(s) of a period already uploaded to payroll were kept as they are."; "" when none.
QString KeptUploadedLine(int uploaded);

// What a write of dated schedules over many days did (the weekly and the timetable copy, the
// batch update, the retrieval, the copy of every fixed week into a new period): the days it
// wrote, the posted days it kept as they were because posted days are closed to the user, the
// days it kept because their period is already uploaded to payroll (while the site locks
// timekeeping after the upload), the days users filed that it kept (the copy into a new period),
// and whether it found anything to write from (a fixed week, a timetable of the school year and
// semester, a schedule of the month before). `changed`: nothing was written because the fixed
// schedule is no longer stored as the screen showed it.
struct DatedWrite {
    int written = 0;
    int kept = 0;
    int uploaded = 0;
    int filed = 0;
    // the days kept as they were because their rows would lie over overtime filed for the
    // employee (a minute under both would be paid twice), and the first of them named
    int overtime = 0;
    QString overtimeDay;
    bool found = false;
    bool changed = false;
    DatedWrite& operator+=(const DatedWrite& o)
    {
        written += o.written;
        kept += o.kept;
        uploaded += o.uploaded;
        filed += o.filed;
        if (overtime == 0) overtimeDay = o.overtimeDay;
        overtime += o.overtime;
        found = found || o.found;
        changed = changed || o.changed;
        return *this;
    }
};
// Sends such a call and reads what it did.
DatedWrite RunDatedWrite(Connection& cn, const QString& callText);
// Sends such a call for one employee and, only when it wrote a day, `logWritten` (his user-log
// row), both in one transaction: a copy and its log row land together or not at all. With
// `stillAsShown`, it is asked first in that transaction whether what the copy copies from is
// stored as the screen showed it; when it is not, nothing is sent and the result is `changed`.
DatedWrite RunLoggedDatedWrite(Connection& cn, const QString& callText, const std::function<void()>& logWritten,
                               const std::function<bool()>& stillAsShown = {});
// The same for the days kept because their rows would lie over filed overtime: a line break, the
// number, " day(s) would have lain over filed overtime and were kept as they are (", the first
// named, "). Please check Overtime Entry first."; "" when none.
QString KeptOvertimeLine(int overtime, const QString& first);
// The three kept lines (posted, uploaded, overtime) of a write.
QString KeptLines(const DatedWrite& done);

// The end message's line of the copy of every fixed week into a period: a line break, the days
// it wrote and the days users filed that it kept as they are.
QString FixedCopyLine(const DatedWrite& done);

// The end message of a copy of fixed schedules into dated schedules, employee by employee: the
// employees whose days were written ("N schedule(s) have been successfully copied.", or, when
// none, that nothing was copied), each employee for whom nothing was written with the reason,
// and the kept days' lines. An employee whose fixed schedule another user changed since the
// screen showed it is named with that reason.
struct NotCopied {
    QString employee;   // number and name
    QString reason;
};
class CopyTally {
public:
    // Adds one employee's copy; `noSource` is the reason when there was nothing to copy from.
    void Add(const QString& employee, const DatedWrite& done, const QString& noSource);
    int Copied() const { return m_copied; }
    const std::vector<NotCopied>& NotWritten() const { return m_notCopied; }
    const DatedWrite& Total() const { return m_total; }
    QString Message() const;

private:
    int m_copied = 0;
    DatedWrite m_total;
    std::vector<NotCopied> m_notCopied;
};

} // namespace tallora
