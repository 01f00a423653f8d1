/*
 * Maps column roles to grid columns through EntryLayout, so cells are read and written by role: a
 * role the screen lacks reads as empty and writes nowhere. EntryGrid remembers the row, column and
 * old text of the current edit while Open places one of four floating editors over a cell. The
 * Commit methods then write the editor's text back into the grid. Row commands move cell texts row
 * by row and then renumber. Shade repaints every cell, and the validity checks read cells by role.
 */
#include "entrykit/EntryGrid.h"
#include "core/ColumnLengths.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "entrykit/EntryTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tallora::entrygrid {

int EntryLayout::Col(Role role) const
{
    // A linear search: when two columns share a role, the first one wins.
    for (int c = 0; c < Cols(); ++c)
        if (m_columns[size_t(c)].role == role) return c;
    return -1;
}

Role EntryLayout::RoleOf(int col) const
{
    // An out-of-range column reads as Hidden, which EditorOf turns into no editor.
    return col >= 0 && col < Cols() ? m_columns[size_t(col)].role : Role::Hidden;
}

QString EntryLayout::FormatString() const
{
    QStringList heads;
    for (const EntryColumn& c : m_columns) heads << c.header;
    return heads.join(QLatin1Char('|'));
}

void EntryLayout::ApplyWidths(FlexGrid& grid) const
{
    // Stops at the shorter of layout and grid, so a grid with fewer columns than the layout leaves
    // the extra entries unused.
    for (int c = 0; c < Cols() && c < grid.Cols(); ++c) {
        grid.setColWidth(c, m_columns[size_t(c)].width);
        if (m_columns[size_t(c)].alignment >= 0) grid.setColAlignment(c, m_columns[size_t(c)].alignment);
    }
}

void EntryLayout::Apply(FlexGrid& grid) const
{
    grid.setRedraw(false);
    // Emptying the grid and its fixed columns first lets the format string lay out the header on a
    // bare grid.
    grid.setRows(0);
    grid.setFixedCols(0);
    grid.setFormatString(FormatString());
    // Two rows with one fixed gives the header row plus one empty data row.
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int c = 0; c < Cols(); ++c) grid.setTextMatrix(0, c, m_columns[size_t(c)].header);
    ApplyWidths(grid);
    grid.setRedraw(true);
}

EntryRows RowsOf(const FlexGrid& grid, const EntryLayout& layout)
{
    EntryRows rows;
    // Only CODE is checked for absence; DATE, TIME IN and TIME OUT are read from the columns the
    // layout gives them.
    const int date = layout.Col(Role::Date), code = layout.Col(Role::Code), in = layout.Col(Role::TimeIn),
              out = layout.Col(Role::TimeOut);
    // Row 0 is the header, so reading starts at row 1.
    for (int r = 1; r < grid.Rows(); ++r)
        rows.push_back({grid.TextMatrix(r, date), code >= 0 ? grid.TextMatrix(r, code) : QString(),
                        grid.TextMatrix(r, in), grid.TextMatrix(r, out)});
    return rows;
}

EntryGrid::EntryGrid(FlexGrid* grid, EntryLayout layout, EntryEditors editors)
    : m_grid(grid), m_layout(std::move(layout)), m_editors(editors)
{
    // The masks are set once here; hiding all editors keeps them out of sight until Open places
    // one.
    m_editors.date->setMask(QStringLiteral("##/##/####"));
    m_editors.dateTime->setMask(QStringLiteral("##/##/#### ##:##"));
    HideEditors();
}

// Row 0 is the header, so a grid of 4 rows has 3 data rows, and the last of them is at index 3.
int EntryGrid::DataRows() const { return m_grid->Rows() - 1; }
int EntryGrid::LastRow() const { return m_grid->Rows() - 1; }

QString EntryGrid::Cell(int row, Role role) const
{
    const int c = Col(role);
    // The header row, a row past the end and a missing role all read as an empty string.
    return c < 0 || row < 1 || row >= m_grid->Rows() ? QString() : m_grid->TextMatrix(row, c);
}

void EntryGrid::SetCell(int row, Role role, const QString& text)
{
    const int c = Col(role);
    // Only the role is checked here, not the row's range.
    if (c >= 0) m_grid->setTextMatrix(row, c, text);
}

EntryGrid::Editor EntryGrid::EditorOf(int col) const
{
    switch (m_layout.RoleOf(col)) {
    case Role::Date: return Editor::Date;
    case Role::Code:
    case Role::DeptCode:
    case Role::Remarks: return Editor::Text;
    case Role::TimeIn:
    case Role::TimeOut: return Editor::DateTime;
    case Role::Type: return Editor::Type;
    default: return Editor::None;
    }
}

void EntryGrid::ShowRow(int row)
{
    // A row above the visible area becomes the top row at once.
    if (row < m_grid->TopRow()) m_grid->setTopRow(row);
    // Down until the row and the start of the next are in view: the row is then whole.
    for (int guard = m_grid->Rows(); guard > 0 && m_grid->TopRow() < row; --guard) {
        const bool whole = m_grid->RowIsVisible(row) && (row + 1 >= m_grid->Rows() || m_grid->RowIsVisible(row + 1));
        if (whole) break;
        m_grid->setTopRow(m_grid->TopRow() + 1);
    }
}

void EntryGrid::HideEditors()
{
    m_editors.text->hide();
    m_editors.date->hide();
    m_editors.type->hide();
    m_editors.dateTime->hide();
}

bool EntryGrid::AnyEditorVisible() const
{
    return !m_editors.text->isHidden() || !m_editors.date->isHidden() || !m_editors.dateTime->isHidden() ||
           !m_editors.type->isHidden();
}

EntryGrid::Editor EntryGrid::Open(int row, int col)
{
    const Editor kind = EditorOf(col);
    // The header row and columns without an editor return before any state changes.
    if (kind == Editor::None || row < 1 || row >= m_grid->Rows()) return Editor::None;
    m_editRow = row;
    m_editCol = col;
    // The old text is taken before the midnight text below is written, so OldValue holds what the
    // cell had, possibly empty.
    m_oldValue = m_grid->TextMatrix(row, col);
    const bool restDay = Cell(row, Role::Code) == QLatin1String("R");
    // The test reads TIME IN, but the midnight text goes into the edited column, which may be TIME
    // OUT.
    if (kind == Editor::DateTime && Cell(row, Role::TimeIn).isEmpty() && !restDay)
        m_grid->setTextMatrix(row, col, MidnightText(Cell(row, Role::Date)));
    HideEditors();
    m_grid->setRow(row);
    m_grid->setCol(col);
    ShowRow(row);
    const QString text = m_grid->TextMatrix(row, col);
    QWidget* editor = nullptr;
    // Filling an editor is no edit: its change events stay quiet.
    const QSignalBlocker quiet[] = {QSignalBlocker(m_editors.text), QSignalBlocker(m_editors.date),
                                    QSignalBlocker(m_editors.dateTime), QSignalBlocker(m_editors.type)};
    switch (kind) {
    case Editor::Date:
        m_editors.date->setDigits(text);
        m_editors.date->setSelStart(0);
        m_editors.date->setSelLength(m_editors.date->DisplayText().size());
        editor = m_editors.date;
        break;
    case Editor::DateTime: {
        const auto t = CellTime(text);
        m_editors.dateTime->setDigits(t ? FormatDate(*t, QLatin1String(kDateTimeForm)) : text);
        // "##/##/#### " is 11 characters, so the selection starts at the hour and covers the time
        // part.
        m_editors.dateTime->setSelStart(11);
        m_editors.dateTime->setSelLength(m_editors.dateTime->DisplayText().size() - 11);
        editor = m_editors.dateTime;
        break;
    }
    case Editor::Text:
        // Only REMARKS is limited by kRemarksLength; CODE and the department code get 32767
        // characters.
        m_editors.text->setMaxLength(m_layout.RoleOf(col) == Role::Remarks ? kRemarksLength : 32767);
        m_editors.text->setAlignment(Qt::AlignLeft);
        m_editors.text->setText(text);
        m_editors.text->selectAll();
        editor = m_editors.text;
        break;
    case Editor::Type: {
        // a TYPE the list does not hold opens the list on no type: a type of an earlier row is
        // never taken for it (an empty TYPE opens it on the entry it shows)
        const int i = m_editors.type->findText(m_oldValue, Qt::MatchExactly);
        if (i >= 0 || !m_oldValue.isEmpty()) m_editors.type->setCurrentIndex(i);
        editor = m_editors.type;
        break;
    }
    case Editor::None: break;
    }
    m_grid->PlaceOverCell(editor, kind == Editor::Type ? -10 : 0, kind == Editor::Type);
    // The editor is never null here, because the None kind returned at the top.
    editor->show();
    editor->raise();
    editor->setFocus();
    return kind;
}

EntryGrid::DateCommit EntryGrid::CommitDate(int row, const std::optional<QDate>& cutOff, int currentYear)
{
    // An empty editor returns at once and leaves the cell as it was.
    if (m_editors.date->Digits().isEmpty()) return DateCommit::Empty;
    const QString text = CompleteYear(m_editors.date->DisplayText(), currentYear);
    const std::optional<QDate> date = ParseDate(text);
    if (!date) return DateCommit::Invalid;
    // Without a cut-off, any valid date is accepted.
    if (cutOff && *date < *cutOff) return DateCommit::BeforeCutOff;
    SetCell(row, Role::Date, text);
    SetCell(row, Role::Day, DayNameText(text));
    return DateCommit::Accepted;
}

bool EntryGrid::CommitTime(int row, int col)
{
    // An empty editor writes nothing; the result then judges the cell's existing text, e.g. the
    // 00:00 text Open wrote.
    if (!m_editors.dateTime->Digits().isEmpty()) {
        QString text = CompleteMinutes(m_editors.dateTime->DisplayText());
        if (timeHook) text = timeHook(text);
        // The hook runs before the check, so what it returns must itself be a valid date-time to
        // be stored.
        if (!CellTime(text)) return false;
        m_grid->setTextMatrix(row, col, text);
    }
    return CellTime(m_grid->TextMatrix(row, col)).has_value();
}

bool EntryGrid::CommandKey(int keyCode, int shift, const EntryKeys& keys)
{
    // An empty command returns false, so a key whose command is unset falls through to the grid's
    // own handling.
    const auto run = [](const std::function<void()>& command) {
        if (!command) return false;
        command();
        return true;
    };
    switch (keyCode) {
    case vbKeyF2: return run(keys.save);
    case vbKeyEscape: return run(keys.close);
    case vbKeyF9: return run(keys.search);
    default: break;
    }
    // Ctrl+S is consumed whenever a save command exists, even when saveEnabled refuses and nothing
    // is saved.
    if (keyCode == 'S' && shift == vbCtrlMask && keys.save) {
        if (!keys.saveEnabled || keys.saveEnabled()) keys.save();
        return true;
    }
    return false;
}

bool EntryGrid::GridKey(int& keyCode, int shift, const EntryKeys& keys, const std::function<void()>& deleted)
{
    if (CommandKey(keyCode, shift, keys)) {
        // Zeroing keyCode keeps the grid from acting on the key a second time.
        keyCode = 0;
        return true;
    }
    const int row = m_grid->Row(), col = m_grid->Col();
    if (keyCode == vbKeyDown || keyCode == vbKeyUp) {
        // Clamped to the data rows: Down on the last row and Up on row 1 stay where they are.
        const int target = keyCode == vbKeyDown ? std::min(row + 1, LastRow()) : std::max(row - 1, 1);
        keyCode = 0;
        m_grid->setRow(target);
        if (EditorOf(col) != Editor::None) Open(target, col);
        return true;
    }
    if (keyCode == vbKeyDelete) {
        keyCode = 0;
        DeleteRow(row);
        if (deleted) deleted();
        // DeleteRow left the current cell on the last row's DATE, so that is the editor that
        // opens.
        Open(m_grid->Row(), m_grid->Col());
        return true;
    }
    return false;
}

bool EntryGrid::InsertRow(InsertMode mode)
{
    const int n = m_grid->Rows();
    // On a grid with only its header, this reads row 0, so Cell returns empty and NextDay fails.
    const QString previous = Cell(n - 1, Role::Date);
    QString date = previous;
    if (mode == NextDay) {
        const auto next = NextDayText(previous);
        if (!next) return false;
        date = *next;
    }
    m_grid->setRedraw(false);
    m_grid->setRows(n + 1);
    SetCell(n, Role::Date, date);
    SetCell(n, Role::Day, DayNameText(date));
    if (mode == NextDay) {
        // The new row sits at index n, so its number is n; a SameDay row is not numbered here.
        SetCell(n, Role::Number, QString::number(n));
        m_grid->setRow(n);
        m_grid->setCol(Col(Role::Date));
    } else {
        SetCell(n, Role::TimeIn, MidnightText(date));
        m_grid->setRow(n);
        m_grid->setCol(Col(Role::TimeIn));
    }
    m_grid->setRedraw(true);
    return true;
}

void EntryGrid::OpenRowAt(int row)
{
    m_grid->setRedraw(false);
    m_grid->setRows(m_grid->Rows() + 1);
    // The copy runs from the bottom up so no row is overwritten before it is copied; e.g. 4 rows,
    // opening at 2: the grid grows to 5, row 4 takes row 3, row 3 takes row 2, then row 2 is
    // cleared.
    for (int r = m_grid->Rows() - 1; r > row; --r)
        for (int c = 0; c < m_grid->Cols(); ++c) m_grid->setTextMatrix(r, c, m_grid->TextMatrix(r - 1, c));
    ClearRow(row);
    Number();
    m_grid->setRow(row);
    m_grid->setCol(Col(Role::Date));
    m_grid->setRedraw(true);
}

bool EntryGrid::OpenRowBelow()
{
    const int r = m_grid->Row();
    // Nothing opens below the last row.
    if (r >= LastRow()) return false;
    OpenRowAt(r + 1);
    // OpenRowAt made the new row current; this moves the current row back to the one it was opened
    // below.
    m_grid->setRow(r);
    return true;
}

void EntryGrid::ClearRow(int row)
{
    const int number = Col(Role::Number);
    for (int c = 0; c < m_grid->Cols(); ++c)
        if (c != number) m_grid->setTextMatrix(row, c, QString());
}

void EntryGrid::DeleteRow(int row)
{
    if (row < 1 || row >= m_grid->Rows()) return;
    // The only data row is never removed: every cell of it, its number included, is emptied
    // instead.
    if (m_grid->Rows() == 2) {
        for (int c = 0; c < m_grid->Cols(); ++c) m_grid->setTextMatrix(1, c, QString());
        return;
    }
    m_grid->setRedraw(false);
    // Each row below moves up one before the grid shrinks, so the last row's text survives the
    // shrink.
    for (int r = row; r < m_grid->Rows() - 1; ++r)
        for (int c = 0; c < m_grid->Cols(); ++c) m_grid->setTextMatrix(r, c, m_grid->TextMatrix(r + 1, c));
    m_grid->setRows(m_grid->Rows() - 1);
    m_grid->setRow(LastRow());
    m_grid->setCol(Col(Role::Date));
    m_grid->setRedraw(true);
    Number();
}

void EntryGrid::Number()
{
    const int c = Col(Role::Number);
    if (c < 0) return;
    for (int r = 1; r < m_grid->Rows(); ++r) m_grid->setTextMatrix(r, c, QString::number(r));
}

void EntryGrid::Shade()
{
    const int row = m_grid->Row(), col = m_grid->Col();
    m_grid->setRedraw(false);
    const int date = Col(Role::Date), day = Col(Role::Day);
    for (int r = 1; r < m_grid->Rows(); ++r) {
        // Even rows get the shade and odd rows white; e.g. rows 1 to 4 are white, shaded, white,
        // shaded.
        const VbColor back = r % 2 == 0 ? VbColor(kShade) : vbWhite;
        // A DATE and DAY that repeat the row above are painted in the background colour, which
        // hides them without changing the text.
        const bool repeated = r > 1 && m_grid->TextMatrix(r, date) == m_grid->TextMatrix(r - 1, date);
        // A posted row is written in grey: its day went to the department's posted schedule.
        const VbColor fore = IsPosted(r) ? VbColor(kPostedText) : vbBlack;
        for (int c = 1; c < m_grid->Cols(); ++c) {
            // Cell colours apply to the current cell, so each cell is made current in turn; the
            // caller's position is restored below.
            m_grid->setRow(r);
            m_grid->setCol(c);
            m_grid->setCellBackColor(back);
            m_grid->setCellForeColor((c == date || c == day) && repeated ? back : fore);
        }
    }
    Number();
    // The saved row is clamped in case it now lies past the last row.
    m_grid->setRow(std::min(row, LastRow()));
    m_grid->setCol(col);
    m_grid->setRedraw(true);
}

void EntryGrid::EnsureRow()
{
    if (m_grid->Rows() < 2) m_grid->setRows(2);
    Number();
}

void EntryGrid::Bind(const Recordset* rows)
{
    m_layout.Apply(*m_grid);
    // Binding replaces the header row, so the headers are written again and the widths reapplied
    // afterwards.
    m_grid->setDataSource(rows);
    for (int c = 0; c < m_layout.Cols() && c < m_grid->Cols(); ++c)
        m_grid->setTextMatrix(0, c, m_layout.Columns()[size_t(c)].header);
    m_layout.ApplyWidths(*m_grid);
    EnsureRow();
    Shade();
}

bool EntryGrid::IsInvalid(int row, const RowRule& rule) const
{
    // A missing or unparsable DATE fails the row before any other test.
    if (!ParseDate(Cell(row, Role::Date).trimmed())) return true;
    const QString in = Cell(row, Role::TimeIn), out = Cell(row, Role::TimeOut);
    const bool restDay = !rule.restDay.isEmpty() && Cell(row, Role::Code) == rule.restDay;
    // A rest day with both times blank passes without the TYPE test; a rest day with any time
    // typed is checked like any other row.
    if (restDay && in.trimmed().isEmpty() && out.trimmed().isEmpty()) return false;
    if (!CellTime(in)) return true;
    if (rule.timeOutRequired && !CellTime(out)) return true;
    // When TIME OUT is optional, a blank one passes, but a typed one must still parse.
    if (!rule.timeOutRequired && !out.trimmed().isEmpty() && !CellTime(out)) return true;
    return rule.typeRequired && Col(Role::Type) >= 0 && Cell(row, Role::Type).isEmpty();
}

bool EntryGrid::IsBlank(int row) const
{
    for (Role role : {Role::Code, Role::TimeIn, Role::TimeOut, Role::Remarks})
        if (!Cell(row, role).trimmed().isEmpty()) return false;
    return true;
}

bool EntryGrid::IsLoaded(int row) const
{
    // Uses the row-identity column when the layout has one, else the posting mark.
    return !Cell(row, Col(Role::RowId) >= 0 ? Role::RowId : Role::Posted).isEmpty();
}
bool EntryGrid::IsPosted(int row) const { return Cell(row, Role::Posted) == QLatin1String("1"); }

bool EntryGrid::RemoveInvalidRows(const RowRule& rule)
{
    // The rule is copied with typeRequired off, so an empty TYPE alone never makes a row
    // removable.
    RowRule times = rule;
    times.typeRequired = false;
    bool changed = false;
    // r advances only for kept rows: after DeleteRow the next row has moved into index r.
    for (int r = 1; r < m_grid->Rows();) {
        if (!IsInvalid(r, times) || IsLoaded(r)) {
            ++r;
            continue;
        }
        // The only row stays: the listed roles are emptied, and the result is true only if one of
        // them held text.
        if (m_grid->Rows() == 2) {
            for (Role role : rule.emptiedWithOnlyRow) {
                if (!Cell(1, role).isEmpty()) changed = true;
                SetCell(1, role, QString());
            }
            break;
        }
        changed = true;
        const bool last = r == LastRow();
        DeleteRow(r);
        // When the last row was deleted, the edit row follows the new last row and the text editor
        // is hidden.
        if (last) {
            m_editRow = LastRow();
            m_editors.text->hide();
        }
    }
    return changed;
}

EntryRows EntryGrid::Rows() const { return RowsOf(*m_grid, m_layout); }

} // namespace tallora::entrygrid
