#pragma once
// The routines the punch-log screens share: the raw-log grid's layout, the punch-sequence check
// that marks broken in/out sequences red and the marking of one row.
//
// A raw-log grid: column 1 machine or employee number (equal values on consecutive rows form
// one employee's group), 2 name, 3 date, 4 time, 5 punch type ("I", "O" or another letter such as
// "X"), 6 date and time (import screen only); each employee's punches in time order.
#include <QString>
#include <vector>

namespace tallora {

class FlexGrid;

// The colour of a marked row's cells (pure red).
inline constexpr long long kFailedLogColor = 255;

// One data row as the check sees it: the group's number and the punch type.
struct PunchKey {
    QString number;
    QString type;
};

// The same row as the check keeps it for a large grid: the group's ordinal (consecutive rows of
// one number share it, the next number's rows take another) and the type's first letter.
struct SequenceKey {
    quint32 group = 0;
    char16_t type = 0;
};
// The compact keys of rows in order.
std::vector<SequenceKey> SequenceKeys(const std::vector<PunchKey>& rows);

// The verdict of the punch-sequence check on rows 1..n (index 0 stands for row 1): true for a
// row that breaks its employee's sequence. In each group the punches must start with "I",
// alternate between "I" and "O" and end with "O"; a group of one row, an "X" row, the earlier
// of two consecutive ins, the later of two consecutive outs, an out before the group's first in,
// an in left open by the next in and a group's last row when it is not an out are marked.
std::vector<bool> PunchSequenceMarks(const std::vector<SequenceKey>& rows);
inline std::vector<bool> PunchSequenceMarks(const std::vector<PunchKey>& rows) { return PunchSequenceMarks(SequenceKeys(rows)); }

namespace modDTR {

// The number the DTR inquiry's next search sends: the machine number the server gave for a typed
// number, or the code of an employee picked from the list. Kept while the program runs.
extern QString gCurrentMachineNumber;

// Six columns, widths 0, 1200, 2500, 1200, 1200, 820 twips; columns 3 to 5 centred (cells and
// header cells). No header texts.
void FormatLogGrid(FlexGrid& grid);

// Where CheckPunchPairs reads a grid's rows: the group's number, the time (rewritten) and the
// punch type; by default the raw-log grid's columns.
struct LogColumns {
    int number = 1;
    int time = 4;
    int type = 5;
};

// Walks the grid's data rows once: rewrites the time column (4) as "hh:mm AM/PM" (a text that is no time
// stays as it is) and marks every row that breaks its employee's sequence. The grid needs at
// least one data row. With callerName "frmImportDTR" the import screen's progress bar follows
// the rows; any other name leaves progress bars alone. Redrawing is off during the walk.
// Afterwards the current row is the last row.
void CheckPunchPairs(FlexGrid& grid, double typeColumn, const QString& callerName);
// The same on a grid whose columns the caller names (the import preview's, found by name).
void CheckPunchPairs(FlexGrid& grid, const LogColumns& columns, const QString& callerName);

// A punch time as the raw-log grid shows it, "hh:mm AM/PM"; a text that is no time stays as it is.
QString PunchTimeText(const QString& text);
// The marking half of CheckPunchPairs, for a grid filled from named rows (`rows`: its data rows
// in order): marks the rows that break their sequence, redrawing off, and leaves the last row
// current.
void MarkPunchSequence(FlexGrid& grid, const std::vector<SequenceKey>& rows);
inline void MarkPunchSequence(FlexGrid& grid, const std::vector<PunchKey>& rows) { MarkPunchSequence(grid, SequenceKeys(rows)); }

// Paints the cells of columns 0 to 5 of a row red; the current row stays, the current column
// is left at 5.
void MarkLogRow(FlexGrid& grid, int row);
// Takes the marks of an earlier check off every data row (before the check runs again); a cell
// already in its default colour is left as it is.
void ClearLogMarks(FlexGrid& grid);

} // namespace modDTR

} // namespace tallora
