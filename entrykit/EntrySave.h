#pragma once
// The checks of every row of an entry grid at save (the save itself is EntryController::Save).
#include "entrykit/EntryChecks.h"

namespace tallora {

namespace entrygrid {

// The first row of `rows` whose TIME IN or TIME OUT check does not pass, with its verdict; row 0
// and a passing verdict when every row passes.
struct RowVerdict {
    int row = 0;
    bool timeOut = false;
    CheckVerdict verdict;
};
RowVerdict CheckEveryRow(const EntryRows& rows, const EntryRows& companion, const CheckRules& rules);

} // namespace entrygrid
} // namespace tallora
