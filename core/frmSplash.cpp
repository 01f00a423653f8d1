#include "core/frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace tallora {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(440, 250);
    lblMenu = new QLabel(QStringLiteral("Loading your timekeeping workspace..."), this);
    lblMenu->setObjectName(QStringLiteral("lblMenu"));
    lblMenu->setGeometry(24, 206, 392, 22);
    lblMenu->setStyleSheet(QStringLiteral("color: white;"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        close();
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmSplash::Form_Load()
{
    Timer1->setInterval(1000);
    Timer1->start();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(30, 70, 130));
    g.setColorAt(1, QColor(125, 173, 225));
    p.fillRect(rect(), g);
    const QRectF face(28, 40, 110, 110);
    p.setPen(QPen(Qt::white, 6));
    p.drawEllipse(face);
    for (int h = 0; h < 12; ++h) {
        p.save();
        p.translate(face.center());
        p.rotate(h * 30);
        p.drawLine(QPointF(0, -face.height() / 2 + 10), QPointF(0, -face.height() / 2 + 18));
        p.restore();
    }
    p.drawLine(face.center(), face.center() + QPointF(0, -38));
    p.drawLine(face.center(), face.center() + QPointF(28, 10));
    QFont title = font();
    title.setPointSizeF(30);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(160, 50, 270, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tallora"));
    QFont sub = font();
    sub.setPointSizeF(11);
    p.setFont(sub);
    p.drawText(QRectF(162, 108, 270, 40), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Timekeeping\nCorvane payroll suite"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(24, 196), QPointF(width() - 24, 196));
}

} // namespace tallora
