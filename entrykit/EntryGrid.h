#pragma once
// The entry grid: a FlexGrid of dated rows edited through floating editors, shared by the dated
// schedule, the overtime and the late-payroll screens. A screen gives its column-role map and its
// editors; the kit places the editors over the cells, keeps the row commands (next day, same day,
// open below, delete), numbers and shades the rows and reads them for the checks.
//
//   EntryLayout layout({{Role::Number, "   ", 300}, {Role::Date, " DATE ", 1100, flexAlignRightCenter}, ...});
//   EntryGrid grid(mshList1, layout, {txtEntry, dtpFileValue, dtpFileValue2, CboType});
//   grid.Open(row, col);              // the column's editor, over the cell, old text recorded
//   grid.InsertRow(EntryGrid::NextDay);
#include "entrykit/EntryChecks.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace tallora {

class FlexGrid;
class MaskEdBox;
class Recordset;

namespace entrygrid {

// Posted: a hidden column with the row's posting mark as loaded ("1" posted, "0" not posted; on
// the overtime grid "1" for a filing of a period already uploaded), empty on a row typed on the
// screen. RowId: a hidden column with the stored row's identity as loaded, empty on a row typed
// on the screen; it tells loaded rows from new ones and travels with its row.
enum class Role { Number, Date, Day, Code, TimeIn, TimeOut, Type, TypeCode, DeptCode, DeptName, Remarks, Posted, Hidden, RowId };

struct EntryColumn {
    Role role;
    QString header;   // the header cell's text, blanks kept
    int width;        // twips; 0 hides the column
    int alignment = -1;
};

class EntryLayout {
public:
    explicit EntryLayout(std::vector<EntryColumn> columns) : m_columns(std::move(columns)) {}
    const std::vector<EntryColumn>& Columns() const { return m_columns; }
    int Cols() const { return int(m_columns.size()); }
    // The column of a role; -1 when the screen has none.
    int Col(Role role) const;
    Role RoleOf(int col) const;
    // The header written as one format string, cells separated by "|".
    QString FormatString() const;
    // Writes the layout: one fixed row and column, the header, widths, alignments, one empty row.
    void Apply(FlexGrid& grid) const;
    // Widths and alignments only (after a binding replaced the header).
    void ApplyWidths(FlexGrid& grid) const;

private:
    std::vector<EntryColumn> m_columns;
};

// When a row is complete, and what emptying the only row clears.
struct RowRule {
    // The dated grids need DATE, TIME IN and TIME OUT; the overtime grid DATE and TIME IN.
    bool timeOutRequired = true;
    // The shown TYPE must be filled.
    bool typeRequired = false;
    // A rest day is complete without times (the one shape every writer stores).
    QString restDay = QStringLiteral("R");
    // The roles emptied when the only row is removed (the row always stays).
    std::vector<Role> emptiedWithOnlyRow{Role::Date, Role::Day, Role::Code, Role::TimeIn, Role::TimeOut,
                                         Role::Type, Role::TypeCode, Role::DeptCode};
};

// The four floating editors of a grid.
struct EntryEditors {
    QLineEdit* text = nullptr;     // CODE, department code, REMARKS
    MaskEdBox* date = nullptr;     // "##/##/####"
    MaskEdBox* dateTime = nullptr; // "##/##/#### ##:##"
    QComboBox* type = nullptr;     // the type descriptions
};

// The screen's commands reached by keys; a screen without one of them leaves it empty.
struct EntryKeys {
    std::function<void()> save;
    std::function<void()> close;
    std::function<void()> search;
    std::function<bool()> saveEnabled;
};

class EntryGrid {
public:
    enum InsertMode { NextDay = 1, SameDay = 2 };
    enum class Editor { None, Text, Date, DateTime, Type };

    EntryGrid(FlexGrid* grid, EntryLayout layout, EntryEditors editors);

    FlexGrid& Grid() const { return *m_grid; }
    const EntryLayout& Layout() const { return m_layout; }
    const EntryEditors& Editors() const { return m_editors; }
    int Col(Role role) const { return m_layout.Col(role); }
    int DataRows() const;
    int LastRow() const;
    QString Cell(int row, Role role) const;
    void SetCell(int row, Role role, const QString& text);

    // The editor of a column by its role (Number, Day, TypeCode, DeptName, Hidden: none).
    Editor EditorOf(int col) const;
    // Opens the column's editor over cell (row, col): records row, column and old text, hides the
    // others, fills it (a time editor on an empty TIME IN row first writes the row's date at 00:00
    // into the cell, and selects the hour), shows and focuses it. Returns the editor opened.
    Editor Open(int row, int col);
    void HideEditors();
    // Scrolls the grid so that the whole row is in view.
    void ShowRow(int row);
    bool AnyEditorVisible() const;
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }
    QString OldValue() const { return m_oldValue; }
    void SetEditRow(int row) { m_editRow = row; }

    // Cell commits. The DATE editor's text (the year completed when none was typed) goes into the
    // DATE cell with its day name, unless it is no date or lies before `cutOff`: then the cell
    // keeps what it had.
    enum class DateCommit { Empty, Invalid, BeforeCutOff, Accepted };
    DateCommit CommitDate(int row, const std::optional<QDate>& cutOff, int currentYear);
    // The date-time editor's text (minutes completed, then passed through `timeHook` when the
    // screen sets one) goes into cell (row, col) when it is a date-time; a text that is none (a
    // mistyped 25:00) leaves the cell as it was. True when the cell then holds a date-time.
    bool CommitTime(int row, int col);
    std::function<QString(const QString&)> timeHook;

    // The key map. F2 saves (also while the save button is disabled), Ctrl+S saves while it is
    // enabled, Esc closes, F9 goes to the search box: true when the key was one of them.
    static bool CommandKey(int keyCode, int shift, const EntryKeys& keys);
    // The grid's keys: the commands, Up and Down open the editor of the row reached (same column),
    // Delete removes the current row (then `deleted` runs and the editor of the current cell
    // opens). True when the key was handled; the grid then does not move.
    bool GridKey(int& keyCode, int shift, const EntryKeys& keys, const std::function<void()>& deleted);

    // Adds a row at the end: NextDay dates it one day after the last row (with its day name and
    // number); SameDay copies the last row's date and starts its TIME IN at that date's 00:00.
    // The new row becomes current (DATE, or TIME IN for SameDay). False when the last row's
    // DATE is no date (NextDay): nothing is added.
    bool InsertRow(InsertMode mode);
    // Opens an empty row below the current one (nothing on the last row); renumbers; the current
    // cell stays on the current row's DATE. False when nothing was opened.
    bool OpenRowBelow();
    // Opens an empty row at the current position, moving it and the rows below down.
    void OpenRowAt(int row);
    // The Delete key: empties the only row, or removes the current row (the rows below move up).
    void DeleteRow(int row);
    // Empties every cell of a row but its number.
    void ClearRow(int row);

    void Number();
    // Shades every second row, hides a DATE and DAY equal to the row above, writes posted rows in
    // grey, numbers the rows.
    void Shade();
    // At least one (empty) data row, the rows numbered.
    void EnsureRow();
    // Shows a recordset's rows (its columns from column 1 in the layout's order) under the
    // layout's header and widths, at least one row, shaded; no recordset: one empty row.
    void Bind(const Recordset* rows);

    // A row is invalid when it breaks the rule: no DATE, no TIME IN, no TIME OUT where one is
    // required (a rest day needs none), or an empty shown TYPE where one is required.
    bool IsInvalid(int row, const RowRule& rule) const;
    // Nothing typed in the row but perhaps its DATE (the rows the completion opens for the next
    // entry): CODE, TIME IN, TIME OUT and REMARKS empty.
    bool IsBlank(int row) const;
    // The row came from the database (its identity, or on a grid without one its posting mark, is set).
    bool IsLoaded(int row) const;
    bool IsPosted(int row) const;
    // Removes the rows typed on the screen whose DATE or a time is empty or invalid; a row is
    // never removed for its empty TYPE alone, and a loaded row never (the save refuses such rows
    // by name instead); the only row is emptied as the rule says. True when something changed.
    bool RemoveInvalidRows(const RowRule& rule);

    // The rows as the checks read them.
    EntryRows Rows() const;

    static constexpr unsigned kShade = 0xE0E0E0;
    static constexpr unsigned kPostedText = 0x707070;

private:
    FlexGrid* m_grid;
    EntryLayout m_layout;
    EntryEditors m_editors;
    int m_editRow = 1;
    int m_editCol = 1;
    QString m_oldValue;
};

// The rows of any grid laid out by `layout` (the companion grid of a screen).
EntryRows RowsOf(const FlexGrid& grid, const EntryLayout& layout);

} // namespace entrygrid
} // namespace tallora
