/*
 * Turns each wheel event on a grid, its viewport or an added widget into one call of the up or
 * down callback, and always consumes the event.
 */
#include "platform/ui/WheelScroll.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>

namespace tallora {

WheelScroll::WheelScroll(QWidget* grid, std::function<void()> up, std::function<void()> down)
    : QObject(grid), m_up(std::move(up)), m_down(std::move(down))
{
    grid->installEventFilter(this);
    // A scroll area receives wheel events on its viewport, so the filter must watch that as well.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(grid)) area->viewport()->installEventFilter(this);
}

WheelScroll* WheelScroll::Attach(QWidget* grid, std::function<void()> up, std::function<void()> down)
{
    return new WheelScroll(grid, std::move(up), std::move(down));
}

void WheelScroll::Over(QWidget* widget)
{
    if (widget) widget->installEventFilter(this);
}

bool WheelScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // The vertical delta is preferred, and the horizontal one is used only when the vertical delta
    // is zero.
    const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    if (delta > 0) {
        if (m_up) m_up();
    } else if (delta < 0 && m_down) {
        m_down();
    }
    // The event is consumed even when its delta is zero, so the widget never scrolls by itself.
    event->accept();
    return true;
}

} // namespace tallora
