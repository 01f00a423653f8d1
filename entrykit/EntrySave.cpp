/*
 * Walks the rows in order, TIME IN check before TIME OUT check for each row, and stops at the
 * first one that fails; rows are numbered from 1.
 */
#include "entrykit/EntrySave.h"

namespace tallora::entrygrid {

RowVerdict CheckEveryRow(const EntryRows& rows, const EntryRows& companion, const CheckRules& rules)
{
    for (int r = 1; r <= int(rows.size()); ++r) {
        const CheckVerdict in = CheckTimeIn(rows, companion, r, rules);
        if (!in.passed()) return {r, false, in};
        const CheckVerdict out = CheckTimeOut(rows, companion, r, rules);
        if (!out.passed()) return {r, true, out};
    }
    return {};
}

} // namespace tallora::entrygrid
