/*
 * Stores a screen's Placement as an int dynamic property on the widget and turns a Placement into
 * a top left corner inside an area.
 */
#include "platform/ui/Placement.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tallora {

namespace {
constexpr char kProperty[] = "tallora_placement";
}

void SetPlacement(QWidget* screen, Placement placement)
{
    screen->setProperty(kProperty, int(placement));
}

Placement PlacementOf(const QWidget* screen)
{
    const QVariant v = screen->property(kProperty);
    // A widget never given a placement reads as Cascaded.
    return v.isValid() ? Placement(v.toInt()) : Placement::Cascaded;
}

std::optional<QPoint> PlacedAt(Placement placement, QSize area, QSize window)
{
    switch (placement) {
    case Placement::TopLeft:
        return QPoint(0, 0);
    case Placement::CentredHigh:
        // With an area of 1200×900 and a window of 600×300, x = 300 and y = 600/6 = 100. A window
        // larger than the area is clamped to 0.
        return QPoint(std::max(0, (area.width() - window.width()) / 2), std::max(0, (area.height() - window.height()) / 6));
    case Placement::Cascaded:
        break;
    }
    return std::nullopt;
}

} // namespace tallora
