#pragma once
// The pending schedule change requests as the list shows them: each requested row beside the
// schedule it replaces, repeated cells of an employee's rows emptied.
#include <QString>
#include <vector>

namespace tallora {

// One row of the list, read by the load procedure's column names: the marker, the employee's
// name, the date, the old schedule (code, times as shown and as stored, type), the new one, and
// the reason.
struct PendingRow {
    QString mark, name, date;
    QString oldCode, oldIn, oldInValue, oldOut, oldOutValue, oldType;
    QString newCode, newIn, newInValue, newOut, newOutValue, newType;
    QString reason;
};

struct MergedRows {
    std::vector<PendingRow> rows;
    std::vector<bool> groupStarts;   // the first row of each employee, marked in the first column
};

// Empties, on each row of the same employee as the row above, the cells that repeat the row
// above (the texts compared before any emptying): the date; the old code and times when the old
// time in repeats; the new code and times when the new time in repeats; the reason. The marker
// of such a row is emptied too; the name, the stored times and the types stay.
MergedRows MergeRepeatedCells(std::vector<PendingRow> rows);

} // namespace tallora
