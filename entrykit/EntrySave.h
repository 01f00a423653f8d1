#pragma once
// The save of an entry grid, the same on every screen: the lock test, the checks of every row,
// then one transaction that deletes the employee's range and writes one save call per row, then
// the reload. A screen gives the steps; the writer (the delete statement and the calls) is its own.
#include "entrykit/EntryChecks.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tallora {

class Connection;

namespace entrygrid {

struct SaveSteps {
    std::function<bool()> refused;          // the lock test: true refuses (after its message)
    std::function<bool()> checked;          // the checks of every row: false refuses (after its message)
    std::function<QString()> deleteStatement;
    std::function<QStringList()> saveCalls; // one call per grid row
    std::function<void()> reload;           // after a save that landed
};

enum class SaveOutcome { Refused, Saved, Failed };

// Runs the steps. A failing statement rolls the whole save back and is rethrown as DbError after
// the rollback, the grid untouched; `Saved` only after the commit.
SaveOutcome RunSave(Connection& cn, const SaveSteps& steps);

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
