#pragma once
// Key codes and key events in the program's terms.
//
// KeyDown passes a key code (vbKeyReturn 13, vbKeyF2 113, vbKeyDown 40 ...) and the shift state
// (1 Shift, 2 Ctrl, 4 Alt); KeyPress passes the typed character's code (13 for Enter, 8 for
// Backspace). Both are passed by reference: a handler that sets the code to 0 cancels the key,
// and a KeyPress handler that changes it types the other character instead.
//
// FlexGrid, MaskEdBox and DTPicker raise these themselves; for any other control (text box,
// list) a KeyEvents watcher raises them:
//   auto* keys = KeyEvents::Watch(txtEntry);
//   connect(keys, &KeyEvents::KeyPress, this, [](int& k) { k = DigitsOnlyKey(k); });
#include <QObject>
#include <Qt>

class QKeyEvent;
class QWidget;

namespace tallora {

enum VbKey : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35,
    vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46,
    vbKey0 = 48, vbKey9 = 57, vbKeyA = 65, vbKeyZ = 90,
    vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116, vbKeyF6 = 117,
    vbKeyF7 = 118, vbKeyF8 = 119, vbKeyF9 = 120, vbKeyF10 = 121, vbKeyF11 = 122, vbKeyF12 = 123,
};
enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a key event (0 when the key has none).
int VbKeyCode(const QKeyEvent* event);
// The shift state of modifiers.
int VbShiftState(Qt::KeyboardModifiers modifiers);
// The character code a key event types (13 for Enter, 27 for Esc, 8 for Backspace), 0 for none.
int VbKeyAscii(const QKeyEvent* event);

// Raises KeyDown and KeyPress for a watched widget before the widget sees the key.
class KeyEvents : public QObject {
    Q_OBJECT
public:
    // The watcher of a widget (created on first use, owned by the widget).
    static KeyEvents* Watch(QWidget* widget);

signals:
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyEvents(QWidget* widget);
    bool m_replaying = false;
};

} // namespace tallora
