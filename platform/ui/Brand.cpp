/*
 * Draws the program's branded shapes with the caller's QPainter: a linear gradient fill with two
 * stops, and a clock mark made of a ring and two hands.
 */
#include "platform/ui/Brand.h"

#include <QLinearGradient>
#include <QPainter>

namespace tallora::brand {

void FillGradient(QPainter& p, const QRect& area, QPointF from, QPointF to, const QColor& start, const QColor& end)
{
    QLinearGradient g(from, to);
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    p.fillRect(area, g);
}

void DrawClock(QPainter& p, const QRectF& face, const QPen& pen, QPointF hour, QPointF minute)
{
    p.setPen(pen);
    p.drawEllipse(face);
    p.drawLine(face.center(), face.center() + hour);
    p.drawLine(face.center(), face.center() + minute);
}

} // namespace tallora::brand
