#pragma once
// The overtime grid's two checks, as pure functions over the overtime rows and the employee's
// dated schedules (the companion rows). They differ from the dated checks: the overtime rows are
// compared by their own order of starts and ends, a schedule of an earlier day that runs into the
// tested row's day counts in the TIME IN check, and the schedules are exempt by the rule set's
// companion lists (the TIME IN check's `timeIn.companion`, the TIME OUT check's
// `timeOut.companion`). The signatures are those of the kit's checks, so a screen sets them as
// its policy's checks.
//
// Each call returns its own verdict and a check that tests no row passes. Intervals are
// half-open: a filing that starts when another ends, or when a schedule ends, does not conflict.
//   Invalid  - `row` (overtime grid) has a TIME IN (dated rows, TIME IN check) or a TIME OUT (any
//              row, TIME OUT check, when row 1 is dated) that is not a date-time
//   CleanUp  - overtime `row` has no valid DATE: remove the rows without a valid DATE or TIME IN,
//              then check again (TIME IN check)
//   Conflict - with overtime `row` (withCompanion false) or schedule `row` (withCompanion true)
//   Order    - the tested row's TIME OUT is not after its TIME IN (TIME OUT check)
#include "entrykit/EntryChecks.h"

namespace tallora::entrygrid {

// Whether the tested filing, dated D with its TIME IN on the day after D, continues a night
// shift of D: a schedule of D (not of the TIME IN check's exempt codes) that runs past midnight
// into the day the filing starts. Overtime after a night shift keeps the date of the shift it
// follows, as the punches and Process DTR see it; the checks below then also compare it with the
// schedules of the day it starts on.
bool ContinuesNightShift(const EntryRows& overtime, const EntryRows& schedules, int tested, const CheckRules& rules);

// Where the tested filing starts: inside another filing of its day, inside a filing of an earlier
// day that runs past midnight into it, or inside a schedule of its day or of an earlier day.
CheckVerdict CheckOvertimeRowConflicts(const EntryRows& overtime, const EntryRows& schedules, int tested,
                                       const CheckRules& rules);

// Where the tested filing ends: after its start, not inside another filing, no other filing
// within it, and no schedule of its day starting inside it.
CheckVerdict CheckOvertimeAgainstSchedule(const EntryRows& overtime, const EntryRows& schedules, int tested,
                                          const CheckRules& rules);

} // namespace tallora::entrygrid
