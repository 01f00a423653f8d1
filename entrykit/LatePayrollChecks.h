#pragma once
// The conflict checks of the late-payroll schedule, as pure functions over row values. They
// compare the tested row with every other schedule row of the grid and with the employee's
// filed overtime; no code is exempt, only the rest day "R" is treated apart: a rest day takes its
// whole DATE (no other row may share it), a rest day stored without times is compared by its DATE
// alone, and a rest day from 00:00 to 00:00 passes over the overtime in the TIME OUT check.
//
// Each call returns its own verdict (a check that compares no row passes). Time ranges are
// half-open: a range runs from its start up to, not including, its end, so two ranges that only
// touch never conflict.
#include "entrykit/EntryChecks.h"

namespace tallora::entrygrid {

// Run when a TIME IN is committed: every dated row needs a valid TIME IN (Invalid); a row without
// a valid DATE asks for the clean-up (CleanUp); then the rows of the tested row's date, a row of
// another date whose TIME OUT falls on that date, and the overtime rows of that date or running
// into it; last, where none of these conflicts, a rest day and any other row of the same DATE.
CheckVerdict CheckLateTimeIn(const EntryRows& rows, const EntryRows& overtime, int tested, const CheckRules& rules);

// Run when a TIME OUT is committed: every row needs a valid TIME OUT (Invalid); the tested row's
// TIME OUT must be after its TIME IN (Order); a row spanning the tested row's TIME OUT, the rows of
// its date and of other dates; then the overtime rows of its date that start inside it.
CheckVerdict CheckLateTimeOut(const EntryRows& rows, const EntryRows& overtime, int tested, const CheckRules& rules);

} // namespace tallora::entrygrid
