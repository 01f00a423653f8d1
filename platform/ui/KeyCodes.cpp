/*
 * Translates Qt key events into the program's key codes, shift states and character codes, and
 * raises KeyDown and KeyPress for any widget through an event filter. KeyEvents::Watch attaches
 * one watcher per widget and finds it again by its object name. The filter raises KeyDown for keys
 * that have a code, then KeyPress for keys that type a character. Handlers can cancel or replace a
 * key through the reference arguments. A replaced character is sent back to the widget as a new
 * key event while m_replaying is set, so the filter lets that event through untouched.
 */
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ErrorBoundary.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tallora {

int VbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    // Letters, digits and F1–F12 run in unbroken order in both Qt's codes and the program's, so an
    // offset maps them: Qt::Key_C is two past Key_A, giving vbKeyA + 2 = 67.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKey0 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    // Punctuation keys return fixed codes that have no named constant.
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Slash: return 191;
    // Any other key has no code, so the filter raises no KeyDown for it.
    default: return 0;
    }
}

int VbShiftState(Qt::KeyboardModifiers m)
{
    return (m.testFlag(Qt::ShiftModifier) ? vbShiftMask : 0) | (m.testFlag(Qt::ControlModifier) ? vbCtrlMask : 0)
        | (m.testFlag(Qt::AltModifier) ? vbAltMask : 0);
}

int VbKeyAscii(const QKeyEvent* e)
{
    // These keys take their character codes from the key itself, whatever text the event carries.
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    const QString t = e->text();
    // A lone control character counts only with Ctrl held, so a plain key whose text is a control
    // character types nothing, while a Ctrl combination keeps its control code.
    if (t.isEmpty() || (t.size() == 1 && t[0].unicode() < 32 && !e->modifiers().testFlag(Qt::ControlModifier)))
        return 0;
    // Only the first UTF-16 unit of the text is returned.
    return t[0].unicode();
}

KeyEvents::KeyEvents(QWidget* widget) : QObject(widget)
{
    setObjectName(QStringLiteral("tallora_KeyEvents"));
    widget->installEventFilter(this);
}

KeyEvents* KeyEvents::Watch(QWidget* widget)
{
    // Looking up the named direct child makes repeated Watch calls return the same watcher, so
    // handlers are not raised twice for one key.
    if (auto* existing = widget->findChild<KeyEvents*>(QStringLiteral("tallora_KeyEvents"), Qt::FindDirectChildrenOnly))
        return existing;
    return new KeyEvents(widget);
}

bool KeyEvents::eventFilter(QObject* watched, QEvent* event)
{
    // A handler's error is shown here: an event filter runs inside Qt's event delivery.
    return ErrorBoundary::Deliver([&]() -> bool {
        // The replayed event must pass through untouched, or the replacement would raise KeyPress
        // again and could recurse.
        if (event->type() != QEvent::KeyPress || m_replaying)
            return QObject::eventFilter(watched, event);
        auto* ke = static_cast<QKeyEvent*>(event);
        int code = VbKeyCode(ke);
        if (code != 0) {
            emit KeyDown(code, VbShiftState(ke->modifiers()));
            // A KeyDown handler set the code to 0 through the reference: the key is eaten and the
            // widget never sees it.
            if (code == 0)
                return true;
        }
        int ascii = VbKeyAscii(ke);
        // Keys that type nothing go on to the widget unchanged after KeyDown.
        if (ascii == 0)
            return false;
        const int typed = ascii;
        emit KeyPress(ascii);
        if (ascii == 0)
            return true;
        // typed keeps the pressed character so that a handler's change can be seen. For example, a
        // handler that turns 'a' (97) into 'A' (65) makes the widget receive a Key_A event with
        // the text "A" instead.
        if (ascii != typed) {
            // Type the character the handler chose in place of the one pressed.
            const QString text(QChar(static_cast<char16_t>(ascii)));
            int key = Qt::Key_unknown;
            if (ascii == 13) key = Qt::Key_Return;
            else if (ascii == 8) key = Qt::Key_Backspace;
            else if (QChar(static_cast<char16_t>(ascii)).isLetterOrNumber()) key = QChar(static_cast<char16_t>(ascii)).toUpper().unicode();
            QKeyEvent replacement(QEvent::KeyPress, key, ke->modifiers() & ~Qt::ShiftModifier, text);
            struct Replay {
                bool& flag;
                explicit Replay(bool& f) : flag(f) { flag = true; }
                ~Replay() { flag = false; }
            } replay(m_replaying);
            QCoreApplication::sendEvent(watched, &replacement);
            // The original key is consumed; only the replacement reaches the widget.
            return true;
        }
        return false;
    });
}

} // namespace tallora
