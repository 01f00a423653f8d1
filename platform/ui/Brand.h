#pragma once
// The program's look where it draws itself: the blue band of the splash, the log-in dialog and
// the main window's background, and the clock face that is its mark.
#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>

class QPainter;

namespace tallora::brand {

inline QColor DeepBlue() { return QColor(30, 70, 130); }
inline QColor SkyBlue() { return QColor(125, 173, 225); }

// Fills `area` with a linear gradient from `from` (colour `start`) to `to` (colour `end`).
void FillGradient(QPainter& p, const QRect& area, QPointF from, QPointF to, const QColor& start = DeepBlue(),
                  const QColor& end = SkyBlue());

// The clock mark: the ring of `face` and two hands drawn from its centre to centre + hour and
// centre + minute, all with `pen`.
void DrawClock(QPainter& p, const QRectF& face, const QPen& pen, QPointF hour, QPointF minute);

} // namespace tallora::brand
