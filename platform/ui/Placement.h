#pragma once
// Where a screen opens in the main window's client area. The screen names it once (FormBuilder's
// Screen call, or SetPlacement for a screen built by hand); the screen registry applies it when it
// first shows the screen in the area, so screens never move their own child window.
//
// - Cascaded: where the area puts a new child window (the default).
// - TopLeft: at (0, 0) of the client area.
// - CentredHigh: centred across, a sixth of the free height down.
// A screen shown apart (outside the area) with TopLeft opens at the desktop's top left corner.
#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

namespace tallora {

enum class Placement { Cascaded, TopLeft, CentredHigh };

void SetPlacement(QWidget* screen, Placement placement);
Placement PlacementOf(const QWidget* screen);

// The top left corner of a window of `window` size placed in an area of `area` size; nothing for
// Cascaded (the area decides).
std::optional<QPoint> PlacedAt(Placement placement, QSize area, QSize window);

} // namespace tallora
