/*
 * Builds the RowSet the schedule grid binds: a header name for each fixed column from the layout
 * constants, and one value per column for each GridRow.
 */
#include "scheduleentry/ScheduleGridLayout.h"
#include "platform/db/RowSet.h"

namespace tallora::schedgrid {

RowSet GridRowSet(const std::vector<GridRow>& rows)
{
    RowSet set;
    set.columns.resize(kGridColumns);
    set.columns[kEmpnum] = QStringLiteral("EMPNUM");
    set.columns[kName] = QStringLiteral("EMPLOYEE NAME");
    set.columns[kDisplay] = QStringLiteral("POSITION");
    set.columns[kFirstDay] = QStringLiteral("STARTDATE");
    // Day k's code and flag go to CodeCol(k) and PostedCol(k), headed D(k+1) and P(k+1), the same
    // names Load reads. For k=0 that is columns 4 and 5, "D1" and "P1".
    for (int k = 0; k < kDays; ++k) {
        set.columns[CodeCol(k)] = QStringLiteral("D%1").arg(k + 1);
        set.columns[PostedCol(k)] = QStringLiteral("P%1").arg(k + 1);
    }
    // No column is marked as a date, so STARTDATE stays text.
    set.dateColumns.assign(size_t(kGridColumns), false);
    set.rows.reserve(rows.size());
    for (const GridRow& row : rows) {
        QVariantList values(kGridColumns);
        values[kEmpnum] = row.empnum;
        values[kName] = row.name;
        values[kDisplay] = row.position;
        values[kFirstDay] = row.firstDay;
        // A row with fewer cells leaves its later day columns as empty QVariants. Stamps are not
        // carried into the grid.
        for (int k = 0; k < kDays && k < int(row.cells.size()); ++k) {
            values[CodeCol(k)] = row.cells[size_t(k)].code;
            values[PostedCol(k)] = row.cells[size_t(k)].posted;
        }
        set.rows.push_back(std::move(values));
    }
    return set;
}

}   // namespace tallora::schedgrid
