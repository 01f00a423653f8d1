#pragma once
// The keys a screen answers itself, whatever the main window around it offers:
// - Alt+letter: a button (or a label's buddy) of the focused screen whose caption marks that
//   letter ("&Save") wins over the main window's menu with the same letter ("&Settings");
//   a letter the screen does not mark still opens the menu. A shown caption whose command is
//   off keeps its letter: the key does nothing.
// - Enter (and the keypad's Enter) on a focused push button presses it, as Space does, unless
//   the screen's own handler of that button takes the key first.
// The registry installs one on the application for its screens; keys outside them are left alone.
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace tallora {

class ScreenKeys : public QObject {
    Q_OBJECT
public:
    // `screenOf` gives the screen holding a widget, or nullptr for a widget of no screen.
    ScreenKeys(std::function<QWidget*(QWidget*)> screenOf, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widget of `screen` whose caption marks the key of `key`, nullptr when none does.
    static QWidget* MnemonicTarget(QWidget* screen, const QKeyEvent* key);

    std::function<QWidget*(QWidget*)> m_screenOf;
};

} // namespace tallora
