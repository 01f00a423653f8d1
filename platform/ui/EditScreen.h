#pragma once
// EditScreen: the contract of every screen that edits data.
//
//   class frmHolidays : public EditScreen { ... };
//   WatchEdits({txtCode, txtDescription, chkFixed, mshList});   // user edits mark the screen changed
//   { auto filling = Filling(); txtCode->setText(code); ... }   // the screen's own changes do not mark
//   if (!DisregardChanges()) return;                             // before another record, a reload
//   ... save landed ... MarkSaved();
//
// - MarkChanged() sets the mark, except inside a Filling() scope; MarkSaved() clears it (after a
//   save or a delete that landed, or after the screen loaded a record afresh).
// - DisregardChanges() is true when nothing is unsaved; otherwise it asks "Data has NOT been
//   saved. Disregard changes?" (Yes/No) and is true, with the mark cleared, on Yes.
// - Closing the screen (its own close button, the window's close box, the registry's unload at
//   program exit) asks the same question; No keeps the screen open.
// - Activating the window does not touch the mark.
// - FollowListKeys(list, show): the list's lit row is the record the boxes show. A key that
//   lights another row asks first about typed work (No keeps the row, the boxes and the buttons
//   as they were), then shows the row it lit, as a click does.
#include <QWidget>

#include <functional>

class QCloseEvent;

namespace tallora {

class FlexGrid;

class EditScreen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    static const QString& DisregardQuestion();

    // The question asked before unsaved changes are dropped: its text, VB-style flags and title.
    struct UnsavedQuestion {
        QString text;
        int flags = 0;
        QString title;
    };
    // A screen whose description gives its own questions sets them here: one asked before another
    // record is chosen or reloaded, one asked on closing. Unset, both ask the house question.
    void SetUnsavedQuestions(UnsavedQuestion onSwitch, UnsavedQuestion onClose);

    bool IsChanged() const { return m_changed; }
    bool IsFilling() const { return m_filling > 0; }
    void MarkChanged();
    void MarkSaved();
    bool DisregardChanges();
    // Asks the closing question when changes are pending; true when the screen may close.
    bool DisregardOnClose();

    // While the returned object lives, changes do not mark the screen.
    class FillingScope {
    public:
        explicit FillingScope(EditScreen& s) : m_screen(s) { ++m_screen.m_filling; }
        ~FillingScope() { --m_screen.m_filling; }
        FillingScope(const FillingScope&) = delete;
        FillingScope& operator=(const FillingScope&) = delete;

    private:
        EditScreen& m_screen;
    };
    [[nodiscard]] FillingScope Filling() { return FillingScope(*this); }

    // Marks the screen changed on every user edit of these controls: text boxes and masked boxes
    // (typing), ticks and options (clicks), lists (a pick), date pickers (a change outside a
    // Filling scope) and grids (a key typed into a cell).
    void WatchEdits(std::initializer_list<QWidget*> controls);
    void WatchEdit(QWidget* control);

    // An arrow key (or PgUp/PgDn, Ctrl+Home/End) on `list` shows the row it lights through
    // `showLitRow` (the screen's click on the list), after asking about typed work.
    void FollowListKeys(FlexGrid* list, std::function<void()> showLitRow);

signals:
    void ChangedState(bool changed);

protected:
    // Whether a change may be marked at all (for example only once a record is shown).
    virtual bool CanMarkChanged() const { return true; }
    void closeEvent(QCloseEvent* event) override;

private:
    bool Ask(const UnsavedQuestion& q);

    bool m_changed = false;
    int m_filling = 0;
    UnsavedQuestion m_onSwitch;
    UnsavedQuestion m_onClose;
};

} // namespace tallora
