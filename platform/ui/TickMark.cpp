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
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 110, 40), 2));
        p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(5.5, 9.5), QPointF(10, 3)}));
    }
    return pm;
}

} // namespace tallora
