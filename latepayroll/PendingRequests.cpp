/*
 * Walks the rows in order and compares each with an unchanged copy of the row above, so cells
 * emptied on one row never affect the next comparison. A change of name starts a new group, and
 * each output row carries a matching groupStarts flag.
 */
#include "latepayroll/PendingRequests.h"

#include <optional>

namespace tallora {

MergedRows MergeRepeatedCells(std::vector<PendingRow> rows)
{
    MergedRows out;
    std::optional<PendingRow> kept;   // the row above as it was before any emptying
    for (PendingRow& row : rows) {
        const PendingRow original = row;
        const bool starts = !kept || row.name != kept->name;
        if (!starts) {
            row.mark.clear();
            if (row.date == kept->date) row.date.clear();
            if (row.oldIn == kept->oldIn)
                for (QString* c : {&row.oldCode, &row.oldIn, &row.oldOut}) c->clear();
            if (row.newIn == kept->newIn)
                for (QString* c : {&row.newCode, &row.newIn, &row.newOut}) c->clear();
            if (row.reason == kept->reason) row.reason.clear();
        }
        // The copy is taken before emptying. With rows A, B and C of one employee on one date, C
        // is compared with B's real date and not with B's emptied cell, so C's date is emptied
        // too.
        kept = original;
        out.rows.push_back(row);
        out.groupStarts.push_back(starts);
    }
    return out;
}

} // namespace tallora
