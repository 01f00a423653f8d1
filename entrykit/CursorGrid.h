#pragma once
// The cursor grid: a FlexGrid edited cell by cell, the cursor moved by Enter and the arrow keys
// from one enterable cell to the next, an in-cell editor opened over every cell it reaches (the
// timetable grids: the school-year timetable, the change-request grid). Unlike the entry grid a
// click does not pick the editor by role: the screen names the editor of each column and keeps
// its commits (shift fill-in, look-ups, questions); the cursor owns the moves, the shared keys of
// the editors, the placing of the editors and the removal of a row by Ctrl+Delete.
//
//   CursorLayout layout;
//   layout.firstCol = kTtCode;
//   layout.lastCol = kTtRemarks;
//   layout.editors = {{kTtCode, CellEditor::Text}, {kTtTimeIn, CellEditor::DateTime}, {kTtType, CellEditor::Type}};
//   CursorHooks hooks;
//   hooks.commit = [this](int row, int col, CellEditor e) { ... m_cursor->Move(vbKeyReturn); };
//   hooks.changed = [this] { MarkChanged(); };
//   m_cursor = new CursorGrid(mshlist, layout, {txtEntry, dtpFileValue, CboType}, hooks);
//   m_cursor->OpenCurrent();   // the grid's click: the editor of the current cell
//
// The cursor is owned by its grid and starts with the editors hidden. It listens to the editors' key-down events and to the grid's
// scroll event (which hides the editors).
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QComboBox;
class QLineEdit;
class QWidget;

namespace tallora {

class FlexGrid;
class MaskEdBox;

namespace entrygrid {

// The editor a column opens.
enum class CellEditor { None, Text, DateTime, Type };

struct CursorEditors {
    QLineEdit* text = nullptr;      // codes and remarks
    MaskEdBox* dateTime = nullptr;  // "##/##/#### ##:##"
    QComboBox* type = nullptr;      // the type descriptions
};

// Where an editor lies over its cell, in twips from the cell's top-left corner; the width is the
// cell's plus `widthAdjust`, the height the cell's unless the editor keeps its own.
struct EditorPlace {
    int left = 0;
    int top = 0;
    int widthAdjust = 0;
    bool keepHeight = false;
};

struct CursorLayout {
    int firstCol = 0;   // where a row starts: Enter past the last column goes there; Left stops there
    int lastCol = 0;    // the last column a move reaches
    std::map<int, CellEditor> editors;   // the columns with an editor; any other opens none
    std::map<int, int> textLengths;      // the most characters the text editor takes on a column (else no limit)
    EditorPlace textPlace;
    EditorPlace dateTimePlace;
    EditorPlace typePlace{0, 0, 0, true};
};

struct CursorHooks {
    // Enter in an open editor (the key is used up). Typically writes the value, then Move(Enter);
    // without a hook the editor's value goes into the cell and the cursor moves on.
    std::function<void(int row, int col, CellEditor from)> commit;
    // After every opening of the current cell, with the editor opened (None for a cell that is
    // not enterable).
    std::function<void(int row, int col, CellEditor opened)> opened;
    // The digits an empty date-time cell proposes (the row's date with no time); none when unset.
    std::function<QString(int row)> proposedDateTime;
    // Enter past the last column of the last row: adds the row below. Without a hook an empty row
    // is added at the end.
    std::function<void(int row)> appendRow;
    // Ctrl+Delete: when set, the screen removes the row itself; otherwise RemoveCurrentRow runs.
    std::function<void(int row, int col, CellEditor from)> removeRow;
    // RemoveCurrentRow on a row that may not go (default: every row may).
    std::function<bool(int row)> removable;
    // RemoveCurrentRow on the only data row: the screen's empty grid (default: the row emptied).
    std::function<void()> reset;
    // Any change the cursor made to the grid (a cell emptied, a row added or removed).
    std::function<void()> changed;
};

class CursorGrid : public QObject {
    Q_OBJECT
public:
    CursorGrid(FlexGrid* grid, CursorLayout layout, CursorEditors editors, CursorHooks hooks);

    FlexGrid& Grid() const { return *m_grid; }
    const CursorEditors& Editors() const { return m_editors; }
    CellEditor EditorOf(int col) const;
    // A cell the cursor opens an editor on: a data row and a column with an editor, both shown.
    bool Enterable(int row, int col) const;
    bool CellHidden(int row, int col) const;

    // Opens the editor of the current cell (the grid's click). A cell that is not enterable only
    // hides the text editor. The `opened` hook runs last in every case.
    CellEditor OpenCurrent();
    // Places and shows one editor over the current cell, hiding the other two, loaded with the
    // cell's text: the text editor all selected, the date-time editor with its time part selected
    // (an empty cell first takes the proposed date), the type list on the cell's entry (kept as it
    // was when none matches).
    void Show(CellEditor editor);
    void HideEditors();
    // The editor visible now (None when all are hidden).
    CellEditor OpenEditor() const;

    // Moves the current cell by a key (Enter, Right, Left, Down, Up), then opens its editor:
    // - Enter, Right: one column right, passing hidden columns. At the last column Enter goes to
    //   the first column of the next row, a row added first on the last row; Right stays.
    // - Left: one column left, passing hidden columns; from the first column to the last column
    //   of the row above; no move before the first column or on the first data row.
    // - Down, Up: one row, within the data rows. Rows of no height are not passed.
    void Move(int keyCode);

    // The keys every editor shares (key-down of `from`): Enter commits, the arrows move (Up and
    // Down not in the type list, which changes its entry with them), Delete empties the cell and
    // lets the editor have the key, Ctrl+Delete removes the row. True when the key was one of
    // them; a key used up is set to 0.
    bool EditorKey(int& keyCode, int shift, CellEditor from);

    // The open editor's value into the current cell, then Move(Enter).
    void CommitAndMove();
    // What a save runs first: a value typed into the open editor is committed as Enter commits
    // it (the screen's commit hook with its checks, look-ups and fill-in), without the move that
    // follows, and the editors are hidden. An editor still holding what it was opened with has
    // nothing to commit and is only hidden; the type list has nothing to commit only when the
    // cell holds the entry it shows. False when the commit did not take the value (it
    // showed why, or a pick list was closed without a pick): the editor stays open and the save
    // must not go on.
    bool CommitOpenEditor();
    // True while CommitOpenEditor runs: a commit hook leaves out what only serves further
    // typing (a row added for the next entry).
    bool CommittingForSave() const { return m_committing; }
    // Removes the current row when it may go (the only data row is reset instead), then the
    // cursor stands on the same column of the row above and its editor opens. False when the row
    // stayed.
    bool RemoveCurrentRow();

    static const QString& EmptyDateTime();   // "--/--/---- --:--"

private:
    QWidget* Widget(CellEditor editor) const;
    const EditorPlace& Place(CellEditor editor) const;
    void SetCell(int row, int col, const QString& text);
    void Changed();
    QString EditorValue(CellEditor editor) const;

    FlexGrid* m_grid;
    CursorLayout m_layout;
    CursorEditors m_editors;
    CursorHooks m_hooks;
    QString m_openedWith;        // the open editor's value when it was opened
    bool m_committing = false;   // CommitOpenEditor running: moves are only noted
    bool m_moveAsked = false;    // a move was asked while committing: the commit took the value
};

} // namespace entrygrid
} // namespace tallora
