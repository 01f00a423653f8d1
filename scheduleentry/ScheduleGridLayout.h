#pragma once
// The department schedule grid's layout, the one place that knows which grid column shows which
// field of a grid row: employee number, name, position, the first day's date, then per day k
// (0..30) the shift code and, hidden beside it, its posted flag ("1" posted, "0" not). The
// header of each column is the field's name; the day columns are titled by the screen.
#include "scheduleentry/ScheduleGridData.h"

#include <QString>
#include <QStringList>

namespace tallora {

struct RowSet;

namespace schedgrid {
constexpr int kEmpnum = 0;
constexpr int kName = 1;
constexpr int kDisplay = 2;
constexpr int kFirstDay = 3;
constexpr int kFirstCode = 4;
constexpr int kDays = ScheduleGridData::kDays;
constexpr int kGridColumns = kFirstCode + 2 * kDays;   // 66
constexpr int CodeCol(int day) { return kFirstCode + 2 * day; }
constexpr int PostedCol(int day) { return CodeCol(day) + 1; }
constexpr bool IsCodeCol(int col) { return col >= kFirstCode && col < kGridColumns && (col - kFirstCode) % 2 == 0; }

// The grid's rows as the grid binds them (header names and one text per column).
RowSet GridRowSet(const std::vector<GridRow>& rows);
}   // namespace schedgrid

}   // namespace tallora
