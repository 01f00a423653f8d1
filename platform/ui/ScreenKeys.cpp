#include "platform/ui/ScreenKeys.h"
#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace tallora {

namespace {

bool Reachable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

bool IsEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsAltLetter(const QKeyEvent* k)
{
    return k->modifiers() == Qt::AltModifier && k->key() >= Qt::Key_0 && k->key() <= Qt::Key_Z;
}

} // namespace

ScreenKeys::ScreenKeys(std::function<QWidget*(QWidget*)> screenOf, QObject* parent)
    : QObject(parent), m_screenOf(std::move(screenOf))
{
}

QWidget* ScreenKeys::MnemonicTarget(QWidget* screen, const QKeyEvent* key)
{
    // A shown caption keeps its letter also while its command is off: the key then does
    // nothing rather than open a menu of the main window.
    const QKeySequence pressed(key->keyCombination());
    QWidget* off = nullptr;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || QKeySequence::mnemonic(b->text()) != pressed) continue;
        if (b->isEnabled()) return b;
        if (!off) off = b;
    }
    for (QLabel* l : screen->findChildren<QLabel*>()) {
        if (!l->isVisible() || !l->buddy() || !l->buddy()->isVisible() || QKeySequence::mnemonic(l->text()) != pressed)
            continue;
        if (l->buddy()->isEnabled()) return l->buddy();
        if (!off) off = l->buddy();
    }
    return off;
}

bool ScreenKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);

    if (type == QEvent::KeyPress && IsEnter(key)) {
        // The button presses itself on Enter once it is an auto-default one, as in a dialog;
        // the key still passes the screen's own handlers of that button first.
        auto* button = qobject_cast<QPushButton*>(widget);
        if (button && !button->autoDefault() && m_screenOf(button)) button->setAutoDefault(true);
        return false;
    }
    if (!IsAltLetter(key)) return false;
    QWidget* screen = m_screenOf(widget);
    QWidget* target = screen ? MnemonicTarget(screen, key) : nullptr;
    if (!target) return false;   // the main window's menus and shortcuts keep the key
    if (type == QEvent::ShortcutOverride) {
        // the key comes to the focused widget as a key press instead of a shortcut
        event->accept();
        return true;
    }
    if (!target->isEnabled()) return true;
    target->setFocus(Qt::ShortcutFocusReason);
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        if (Reachable(button)) button->click();   // leaving the box may have turned it off
    }
    return true;
}

} // namespace tallora
