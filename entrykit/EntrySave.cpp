#include "entrykit/EntrySave.h"
#include "platform/db/ListSave.h"

namespace tallora::entrygrid {

SaveOutcome RunSave(Connection& cn, const SaveSteps& steps)
{
    if (steps.refused && steps.refused()) return SaveOutcome::Refused;
    if (steps.checked && !steps.checked()) return SaveOutcome::Refused;
    SaveList(cn, steps.deleteStatement(), steps.saveCalls());
    if (steps.reload) steps.reload();
    return SaveOutcome::Saved;
}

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
