/*
 * Keeps a fixed, unmovable toolbar of icon-only buttons and separators in m_positions, where
 * position n is element n-1. When a button's action triggers, it raises ButtonClick with the
 * position and key. Positions are given out in the order of adding and never change, so a click
 * handler can look its button up by the position it captured. The enabled state is stored next to
 * the action. ClickButton checks visibility and the enabled state before triggering, as a user's
 * click would.
 */
#include "platform/ui/KeyedToolBar.h"
#include "platform/ui/ErrorBoundary.h"

#include <QAction>
#include <QToolButton>

namespace tallora {

KeyedToolBar::KeyedToolBar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

int KeyedToolBar::AddButton(const QString& key, const QIcon& picture, const QString& tooltip)
{
    QAction* action = addAction(picture, tooltip);
    action->setObjectName(key);
    action->setToolTip(tooltip);
    m_positions.push_back({action, key, false});
    // Count after the push_back is the new 1-based position: the third item added gets 3.
    const int position = Count();
    connect(action, &QAction::triggered, this, ErrorBoundary::Guarded([this, position] {
        // Only a shown, enabled button reaches here: a disabled QAction is not triggered.
        if (const Position* p = at(position))
            emit ButtonClick(position, p->key);
    }));
    // The tool button widget also gets the key as its object name, so it can be found by name;
    // widgetForAction may return null.
    if (QWidget* w = widgetForAction(action))
        w->setObjectName(key);
    return position;
}

int KeyedToolBar::AddSeparator()
{
    QAction* action = addSeparator();
    m_positions.push_back({action, QString(), true});
    // A separator has the empty key, which PositionOf never matches.
    return Count();
}

const KeyedToolBar::Position* KeyedToolBar::at(int position) const
{
    // Positions run from 1 to Count; 0, negatives and anything beyond give nullptr, which each
    // caller treats as no button.
    if (position < 1 || position > Count())
        return nullptr;
    return &m_positions[size_t(position - 1)];
}

KeyedToolBar::Position* KeyedToolBar::at(int position)
{
    if (position < 1 || position > Count())
        return nullptr;
    return &m_positions[size_t(position - 1)];
}

bool KeyedToolBar::IsSeparator(int position) const
{
    const Position* p = at(position);
    return p && p->separator;
}

QString KeyedToolBar::ButtonKey(int position) const
{
    const Position* p = at(position);
    return p ? p->key : QString();
}

QString KeyedToolBar::ButtonToolTip(int position) const
{
    const Position* p = at(position);
    return p && p->action && !p->separator ? p->action->toolTip() : QString();
}

int KeyedToolBar::PositionOf(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    for (int i = 1; i <= Count(); ++i)
        if (m_positions[size_t(i - 1)].key == key)
            return i;
    return 0;
}

void KeyedToolBar::SetButtonVisible(int position, bool visible)
{
    if (const Position* p = at(position); p && p->action)
        p->action->setVisible(visible);
}

bool KeyedToolBar::ButtonVisible(int position) const
{
    const Position* p = at(position);
    // Visibility comes from the action itself, the enabled state from the stored flag.
    return p && p->action && p->action->isVisible();
}

void KeyedToolBar::SetButtonEnabled(int position, bool enabled)
{
    if (Position* p = at(position); p && p->action) {
        // The flag is stored as well as set on the action, so ButtonEnabled answers correctly for
        // a hidden button.
        p->enabled = enabled;
        p->action->setEnabled(enabled);
    }
}

bool KeyedToolBar::ButtonEnabled(int position) const
{
    const Position* p = at(position);
    return p && p->action && p->enabled;
}

bool KeyedToolBar::ClickButton(int position)
{
    const Position* p = at(position);
    // These are the checks a user's click passes, so ClickButton raises ButtonClick only when the
    // user could.
    if (!p || p->separator || !p->action || !p->action->isVisible() || !p->enabled)
        return false;
    p->action->trigger();
    return true;
}

QAction* KeyedToolBar::ActionAt(int position) const
{
    const Position* p = at(position);
    return p ? p->action.data() : nullptr;
}

QToolButton* KeyedToolBar::ButtonAt(int position) const
{
    const Position* p = at(position);
    if (!p || p->separator || !p->action)
        return nullptr;
    // qobject_cast yields nullptr if the widget drawn for the action is not a tool button.
    return qobject_cast<QToolButton*>(widgetForAction(p->action));
}

} // namespace tallora
