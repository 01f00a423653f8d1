/*
 * Draws a 13-by-13 white square with a dark grey border and, when ticked, a two-pixel black tick
 * made of two strokes.
 */
#include "platform/ui/TickMark.h"
#include <QPainter>

namespace tallora {

QPixmap TickPicture(bool ticked)
{
    QPixmap pm(13, 13);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    return pm;
}

} // namespace tallora
