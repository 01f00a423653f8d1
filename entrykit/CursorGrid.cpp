/*
 * Moves an in-cell editor cursor over a grid. The constructor hides the three editors and routes
 * their key-downs to EditorKey and the grid's scroll to HideEditors. EditorKey turns Enter into a
 * commit (the screen's hook or CommitAndMove), the arrows into Move, and Ctrl+Delete into a row
 * removal. Move sets the new current cell and calls OpenCurrent, which picks the column's editor
 * and has Show place, load and focus it. Show records the loaded value in m_openedWith for
 * CommitOpenEditor to compare against, and m_committing with m_moveAsked let a save commit through
 * the same hook without moving.
 */
#include "entrykit/CursorGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Units.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tallora::entrygrid {

const QString& CursorGrid::EmptyDateTime()
{
    static const QString empty = QStringLiteral("--/--/---- --:--");
    return empty;
}

CursorGrid::CursorGrid(FlexGrid* grid, CursorLayout layout, CursorEditors editors, CursorHooks hooks)
    : QObject(grid), m_grid(grid), m_layout(std::move(layout)), m_editors(editors), m_hooks(std::move(hooks))
{
    HideEditors();
    connect(m_grid, &FlexGrid::Scroll, this, [this] { HideEditors(); });
    if (m_editors.text)
        connect(KeyEvents::Watch(m_editors.text), &KeyEvents::KeyDown, this,
                [this](int& k, int s) { EditorKey(k, s, CellEditor::Text); });
    if (m_editors.dateTime)
        connect(m_editors.dateTime, &MaskEdBox::KeyDown, this, [this](int& k, int s) { EditorKey(k, s, CellEditor::DateTime); });
    if (m_editors.type)
        connect(KeyEvents::Watch(m_editors.type), &KeyEvents::KeyDown, this,
                [this](int& k, int s) { EditorKey(k, s, CellEditor::Type); });
}

CellEditor CursorGrid::EditorOf(int col) const
{
    const auto it = m_layout.editors.find(col);
    // A column whose editor widget was not given maps to None, the same as a column with no entry.
    return it == m_layout.editors.end() || !Widget(it->second) ? CellEditor::None : it->second;
}

bool CursorGrid::CellHidden(int row, int col) const
{
    // A row of zero height or a column of zero width counts as hidden.
    return m_grid->RowHeight(row) <= 0 || m_grid->ColWidth(col) <= 0;
}

bool CursorGrid::Enterable(int row, int col) const
{
    return row >= m_grid->FixedRows() && row < m_grid->Rows() && col >= 0 && col < m_grid->Cols() &&
           !CellHidden(row, col) && EditorOf(col) != CellEditor::None;
}

QWidget* CursorGrid::Widget(CellEditor editor) const
{
    switch (editor) {
    case CellEditor::Text: return m_editors.text;
    case CellEditor::DateTime: return m_editors.dateTime;
    case CellEditor::Type: return m_editors.type;
    case CellEditor::None: break;
    }
    return nullptr;
}

const EditorPlace& CursorGrid::Place(CellEditor editor) const
{
    return editor == CellEditor::DateTime ? m_layout.dateTimePlace
           : editor == CellEditor::Type   ? m_layout.typePlace
                                          : m_layout.textPlace;
}

void CursorGrid::HideEditors()
{
    for (CellEditor e : {CellEditor::Text, CellEditor::DateTime, CellEditor::Type})
        if (QWidget* w = Widget(e)) w->hide();
}

CellEditor CursorGrid::OpenEditor() const
{
    for (CellEditor e : {CellEditor::Text, CellEditor::DateTime, CellEditor::Type})
        if (QWidget* w = Widget(e); w && !w->isHidden()) return e;
    return CellEditor::None;
}

CellEditor CursorGrid::OpenCurrent()
{
    const int row = m_grid->Row(), col = m_grid->Col();
    const CellEditor editor = Enterable(row, col) ? EditorOf(col) : CellEditor::None;
    if (editor == CellEditor::None) {
        // Only the text editor is hidden here; a date-time or type editor already open stays
        // shown.
        if (m_editors.text) m_editors.text->hide();
    } else {
        Show(editor);
    }
    if (m_hooks.opened) m_hooks.opened(row, col, editor);
    return editor;
}

void CursorGrid::Show(CellEditor editor)
{
    QWidget* widget = Widget(editor);
    if (!widget) return;
    for (CellEditor e : {CellEditor::Text, CellEditor::DateTime, CellEditor::Type})
        if (e != editor)
            if (QWidget* w = Widget(e)) w->hide();
    const int row = m_grid->Row();
    const QString text = m_grid->Text();
    const EditorPlace& place = Place(editor);
    // The editor is laid over the cell first, then shifted by the place's twips offset converted
    // to pixels.
    m_grid->PlaceOverCell(widget, place.widthAdjust, place.keepHeight);
    if (place.left != 0 || place.top != 0)
        widget->move(widget->x() + TwipsToPixels(place.left), widget->y() + TwipsToPixels(place.top));
    switch (editor) {
    case CellEditor::Text: {
        const auto length = m_layout.textLengths.find(m_grid->Col());
        // 32767 characters applies to a column with no length set.
        m_editors.text->setMaxLength(length != m_layout.textLengths.end() ? length->second : 32767);
        m_editors.text->setText(text);
        m_editors.text->selectAll();
        break;
    }
    case CellEditor::DateTime: {
        MaskEdBox* box = m_editors.dateTime;
        // Loading the cell is no edit: the box's change event stays quiet.
        const QSignalBlocker quiet(box);
        if (text.isEmpty()) box->ClearDigits();
        else box->setDigits(text);
        // Only a box still showing the empty mask takes the proposed value, so a cell holding a
        // date-time is never replaced.
        if (box->DisplayText() == EmptyDateTime() && m_hooks.proposedDateTime)
            box->setDigits(m_hooks.proposedDateTime(row));
        break;
    }
    case CellEditor::Type: {
        // Exact match only; with none the list keeps its previous entry, which CommitOpenEditor
        // then compares with the cell.
        const int found = m_editors.type->findText(text, Qt::MatchExactly);
        if (found >= 0) m_editors.type->setCurrentIndex(found);
        break;
    }
    case CellEditor::None: break;
    }
    widget->show();
    widget->raise();
    widget->setFocus();
    // The selection is set after focus; in "##/##/#### ##:##" the time starts at character 11 and
    // takes 5.
    if (editor == CellEditor::DateTime) {
        // Typing replaces the time.
        m_editors.dateTime->setSelStart(11);
        m_editors.dateTime->setSelLength(5);
    }
    // Taken after loading and any proposed date, so a proposal the user leaves alone counts as
    // nothing typed.
    m_openedWith = EditorValue(editor);
}

QString CursorGrid::EditorValue(CellEditor editor) const
{
    switch (editor) {
    case CellEditor::Text: return m_editors.text->text();
    case CellEditor::DateTime: return m_editors.dateTime->DisplayText();
    case CellEditor::Type: return QString::number(m_editors.type->currentIndex());
    case CellEditor::None: break;
    }
    return {};
}

void CursorGrid::Move(int key)
{
    if (m_committing) {
        // A commit before a save: the value is in, the cursor stays.
        m_moveAsked = true;
        return;
    }
    int row = m_grid->Row(), col = m_grid->Col();
    const int first = m_grid->FixedRows(), last = m_grid->Rows() - 1;
    const int lastCol = m_layout.lastCol;
    switch (key) {
    case vbKeyReturn:
    case vbKeyRight:
        // Example: with lastCol 6 and column 5 hidden, Enter on column 4 goes to 6; from column 6
        // the loop does not run and col still equals the grid's column, which marks the last
        // column.
        while (col < lastCol) {
            ++col;
            if (m_grid->ColWidth(col) > 0) break;   // a hidden column is passed as Enter passes it
        }
        if (col == m_grid->Col()) {   // the last column
            if (key != vbKeyReturn) break;
            if (row == last) {
                // If the grid still ends on this row after the hook, the row check below keeps the
                // cursor on the same cell.
                if (m_hooks.appendRow) {
                    m_hooks.appendRow(row);
                } else {
                    m_grid->AddItem(QString());
                    Changed();
                }
            }
            if (row < m_grid->Rows() - 1) {
                ++row;
                col = m_layout.firstCol;
            }
        }
        break;
    case vbKeyLeft:
        if (col > m_layout.firstCol) {
            // Hidden columns are passed, but the first column is a stop even when hidden.
            do --col;
            while (col > m_layout.firstCol && m_grid->ColWidth(col) <= 0);
        } else if (col == m_layout.firstCol && row > first) {
            --row;
            col = lastCol;
        }
        break;
    case vbKeyDown:
        if (row < last) ++row;
        break;
    case vbKeyUp:
        if (row > first) --row;
        break;
    default:
        break;
    }
    // Outside a commit, every key ends by reopening the current cell's editor, even a key that
    // moved nothing.
    m_grid->setRow(row);
    m_grid->setCol(col);
    OpenCurrent();
}

bool CursorGrid::EditorKey(int& keyCode, int shift, CellEditor from)
{
    const int key = keyCode;
    switch (key) {
    case vbKeyReturn:
        // Setting the code to 0 keeps the editor from handling the key too.
        keyCode = 0;
        if (m_hooks.commit) m_hooks.commit(m_grid->Row(), m_grid->Col(), from);
        else CommitAndMove();
        return true;
    case vbKeyDelete:
        if (shift == vbCtrlMask) {
            keyCode = 0;
            if (m_hooks.removeRow) m_hooks.removeRow(m_grid->Row(), m_grid->Col(), from);
            else RemoveCurrentRow();
        } else {
            // The key is left as it is, so the editor still handles Delete after the cell is
            // emptied.
            SetCell(m_grid->Row(), m_grid->Col(), QString());
        }
        return true;
    case vbKeyUp:
    case vbKeyDown:
        // The type list keeps Up and Down to change its entry.
        if (from == CellEditor::Type) return false;
        [[fallthrough]];
    case vbKeyLeft:
    case vbKeyRight:
        keyCode = 0;
        Move(key);
        return true;
    default:
        return false;
    }
}

void CursorGrid::CommitAndMove()
{
    const int row = m_grid->Row(), col = m_grid->Col();
    // With every editor hidden, the column's own editor decides what is read.
    switch (OpenEditor() != CellEditor::None ? OpenEditor() : EditorOf(col)) {
    case CellEditor::Text: SetCell(row, col, m_editors.text->text()); break;
    case CellEditor::DateTime: {
        const QString shown = m_editors.dateTime->DisplayText();
        // The empty mask is stored as an empty cell, not as dashes.
        SetCell(row, col, shown == EmptyDateTime() ? QString() : shown);
        break;
    }
    case CellEditor::Type: SetCell(row, col, m_editors.type->currentText()); break;
    case CellEditor::None: break;
    }
    Move(vbKeyReturn);
}

bool CursorGrid::CommitOpenEditor()
{
    const CellEditor open = OpenEditor();
    if (open == CellEditor::None) return true;
    const int row = m_grid->Row(), col = m_grid->Col();
    // The type an open list shows is the one entered: it has nothing to commit only when the
    // cell holds it already (the list may open on an entry the cell does not hold).
    const bool nothingTyped = open == CellEditor::Type
                                  ? m_editors.type->currentIndex() < 0 || m_editors.type->currentText().isEmpty() ||
                                        m_editors.type->currentText() == m_grid->TextMatrix(row, col)
                                  : EditorValue(open) == m_openedWith;
    // A cell that is no longer enterable has its editors hidden with nothing written, and the save
    // may go on.
    if (nothingTyped || !Enterable(row, col)) {
        HideEditors();
        return true;
    }
    m_committing = true;
    // Cleared so only a Move made during this commit counts: the hook's Move(Enter), or the one in
    // CommitAndMove, sets it instead of moving.
    m_moveAsked = false;
    // The guard clears m_committing however the commit leaves, an exception included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_committing};
    if (m_hooks.commit) m_hooks.commit(row, col, open);
    else CommitAndMove();
    // No Move means the hook refused the value: the editor stays open and the save stops.
    if (!m_moveAsked) return false;
    HideEditors();
    return true;
}

bool CursorGrid::RemoveCurrentRow()
{
    const int first = m_grid->FixedRows();
    // Example: with one fixed row and Rows() of 2, the single data row is emptied or reset, never
    // removed, and true is returned whichever row is current.
    if (m_grid->Rows() - first == 1) {
        if (m_hooks.reset) {
            m_hooks.reset();
        } else {
            for (int c = 0; c < m_grid->Cols(); ++c) m_grid->setTextMatrix(first, c, QString());
        }
        Changed();
        return true;
    }
    const int row = m_grid->Row(), col = m_grid->Col();
    // Fixed rows, and rows the removable hook refuses, stay.
    if (row < first || (m_hooks.removable && !m_hooks.removable(row))) return false;
    m_grid->RemoveItem(row);
    Changed();
    // Example: removing row 4 leaves the cursor on row 3; removing the first data row keeps it on
    // that row, which now holds the next one.
    m_grid->setRow(std::max(first, row - 1));
    m_grid->setCol(col);
    OpenCurrent();
    return true;
}

void CursorGrid::SetCell(int row, int col, const QString& text)
{
    // Writes outside the data rows and writes of the same text do nothing, so the changed hook
    // fires only on a real change.
    if (row < m_grid->FixedRows() || row >= m_grid->Rows() || m_grid->TextMatrix(row, col) == text) return;
    m_grid->setTextMatrix(row, col, text);
    Changed();
}

void CursorGrid::Changed()
{
    if (m_hooks.changed) m_hooks.changed();
}

} // namespace tallora::entrygrid
