/*
 * Keeps an editing screen's unsaved-changes mark and asks before it is dropped. Signal connections
 * made by WatchEdit route user edits to MarkChanged, and a Filling scope or CanMarkChanged
 * suppresses them. DisregardChanges and DisregardOnClose share Ask, which clears the mark on Yes.
 * closeEvent and FollowListKeys route closing and key row moves through those questions.
 */
#include "platform/ui/EditScreen.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tallora {

const QString& EditScreen::DisregardQuestion()
{
    static const QString q = QStringLiteral("Data has NOT been saved. Disregard changes?");
    return q;
}

void EditScreen::MarkChanged()
{
    // Changes the screen makes itself inside a Filling scope, or while CanMarkChanged refuses,
    // leave the mark alone.
    if (IsFilling() || !CanMarkChanged())
        return;
    // ChangedState is emitted only when the mark flips, so a run of edits emits it once.
    if (!m_changed) {
        m_changed = true;
        emit ChangedState(true);
    }
}

void EditScreen::MarkSaved()
{
    if (m_changed) {
        m_changed = false;
        emit ChangedState(false);
    }
}

void EditScreen::SetUnsavedQuestions(UnsavedQuestion onSwitch, UnsavedQuestion onClose)
{
    m_onSwitch = std::move(onSwitch);
    m_onClose = std::move(onClose);
}

bool EditScreen::Ask(const UnsavedQuestion& q)
{
    if (!m_changed)
        return true;
    // An empty text means no question of the screen's own was set, so the house question is asked
    // with Yes/No and an exclamation icon under the title Warning!, ignoring the stored flags and
    // title.
    const bool house = q.text.isEmpty();
    if (ShowMessage(house ? DisregardQuestion() : q.text, house ? vbYesNo + vbExclamation : q.flags,
                    house ? QStringLiteral("Warning!") : q.title) != vbYes)
        return false;
    // Clearing the mark on Yes lets a later question in the same flow return true without asking
    // again.
    MarkSaved();
    return true;
}

bool EditScreen::DisregardChanges() { return Ask(m_onSwitch); }
bool EditScreen::DisregardOnClose() { return Ask(m_onClose); }

void EditScreen::WatchEdits(std::initializer_list<QWidget*> controls)
{
    for (QWidget* w : controls)
        WatchEdit(w);
}

void EditScreen::WatchEdit(QWidget* w)
{
    auto mark = [this] { MarkChanged(); };
    // The most derived kinds first: a masked box is a line edit too.
    if (auto* m = qobject_cast<MaskEdBox*>(w))
        connect(m, &QLineEdit::textEdited, this, mark);
    else if (auto* t = qobject_cast<QLineEdit*>(w))
        connect(t, &QLineEdit::textEdited, this, mark);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        connect(b, &QAbstractButton::clicked, this, mark);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // activated reports a pick made by the user, so setting the index from code does not mark;
        // an editable box also marks on its edit text.
        connect(c, &QComboBox::activated, this, mark);
        if (c->isEditable())
            connect(c, &QComboBox::editTextChanged, this, mark);
    } else if (auto* d = qobject_cast<DTPicker*>(w))
        connect(d, &DTPicker::Change, this, mark);
    else if (auto* g = qobject_cast<FlexGrid*>(w))
        connect(g, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
            // A typed character marks the screen; Enter (13) and Escape (27) do not, nor a key a
            // handler has already set to 0.
            if (keyAscii != 0 && keyAscii != 13 && keyAscii != 27)
                MarkChanged();
        });
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        connect(p, &QPlainTextEdit::textChanged, this, mark);
    else if (auto* x = qobject_cast<QTextEdit*>(w))
        connect(x, &QTextEdit::textChanged, this, mark);
}

void EditScreen::FollowListKeys(FlexGrid* list, std::function<void()> showLitRow)
{
    connect(list, &FlexGrid::RowLeavingByKey, this, [this](int, bool& allow) {
        // Setting allow to false makes the grid keep its current row, so a No leaves the boxes on
        // the unsaved record.
        if (IsChanged() && !DisregardChanges()) allow = false;
    });
    connect(list, &FlexGrid::RowMovedByKey, this, [show = std::move(showLitRow)] { show(); });
}

void EditScreen::closeEvent(QCloseEvent* event)
{
    // A save that fails while closing is shown and the screen stays open.
    if (!ErrorBoundary::Deliver([this] { return DisregardOnClose(); })) {
        // The screen stays open both on a No and when the question's handling throws, since
        // Deliver returns false after showing the error.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace tallora
