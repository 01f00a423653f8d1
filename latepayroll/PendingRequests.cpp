#include "latepayroll/PendingRequests.h"

namespace tallora {

MergedRows MergeRepeatedCells(std::vector<QStringList> rows)
{
    MergedRows out;
    QStringList kept;   // the row above as it was before any emptying
    for (QStringList& row : rows) {
        while (row.size() < kPendColumns) row << QString();
        const QStringList original = row;
        const bool starts = kept.isEmpty() || row[kPendName] != kept[kPendName];
        if (!starts) {
            row[kPendMark].clear();
            if (row[kPendDate] == kept[kPendDate]) row[kPendDate].clear();
            if (row[kPendOldIn] == kept[kPendOldIn])
                for (int c : {kPendOldCode, kPendOldIn, kPendOldOut}) row[c].clear();
            if (row[kPendNewIn] == kept[kPendNewIn])
                for (int c : {kPendNewCode, kPendNewIn, kPendNewOut}) row[c].clear();
            if (row[kPendReason] == kept[kPendReason]) row[kPendReason].clear();
        }
        kept = original;
        out.rows.push_back(row);
        out.groupStarts.push_back(starts);
    }
    return out;
}

} // namespace tallora
