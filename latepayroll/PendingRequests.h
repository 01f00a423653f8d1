#pragma once
// The pending schedule change requests as the list shows them: each requested row beside the
// schedule it replaces, repeated cells of an employee's rows emptied.
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

// The list's columns (the load procedure's result columns, in order).
enum PendingColumn {
    kPendMark = 0, kPendName = 1, kPendDate = 2, kPendOldCode = 3, kPendOldIn = 4, kPendOldOut = 6, kPendOldType = 8,
    kPendNewCode = 9, kPendNewIn = 10, kPendNewOut = 12, kPendNewType = 14, kPendReason = 15, kPendColumns = 16
};

struct MergedRows {
    std::vector<QStringList> rows;
    std::vector<bool> groupStarts;   // the first row of each employee, marked in the first column
};

// Empties, on each row of the same employee as the row above, the cells that repeat the row
// above (the texts compared before any emptying): the date; the old code and times when the old
// time in repeats; the new code and times when the new time in repeats; the reason. The first
// column of such a row is emptied too; the name, the hidden columns and the types stay.
MergedRows MergeRepeatedCells(std::vector<QStringList> rows);

} // namespace tallora
