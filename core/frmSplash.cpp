/*
 * Draws the splash window and closes it by a timer. The constructor builds the frameless window
 * with its loading label, centres it on the primary screen and wires the timer to close it.
 * Form_Load starts the one-second countdown, and paintEvent draws the gradient, the clock face
 * with its hour ticks and the title texts. The window deletes itself on close, so nothing may keep
 * using it after the timer fires. Without a Form_Load call the timer never starts and the window
 * stays up.
 */
#include "core/frmSplash.h"
#include "platform/ui/Brand.h"
#include "platform/ui/FormBuilder.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace tallora {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // The timer's close then also frees the window, so the caller need not delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder form(this);
    form.Size(6600, 3750);
    form.Label(QStringLiteral("lblMenu"), QStringLiteral("Loading your timekeeping workspace..."), {360, 3090, 5880, 330})
        ->setStyleSheet(QStringLiteral("color: white;"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Stopped so the close does not repeat on each later timeout.
        Timer1->stop();
        close();
    });
    // Centred from the size set by Size above; with no primary screen the window keeps its default
    // position.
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
    brand::FillGradient(p, rect(), rect().topLeft(), rect().bottomRight());
    const QRectF face(28, 40, 110, 110);
    brand::DrawClock(p, face, QPen(Qt::white, 6), QPointF(0, -38), QPointF(28, 10));
    // Twelve hour ticks, one every 30 degrees: each is drawn straight up from the face's centre,
    // 10 to 18 pixels in from the 55-pixel radius, that is from 45 down to 37 pixels from the
    // centre.
    for (int h = 0; h < 12; ++h) {
        p.save();
        p.translate(face.center());
        p.rotate(h * 30);
        p.drawLine(QPointF(0, -face.height() / 2 + 10), QPointF(0, -face.height() / 2 + 18));
        p.restore();
    }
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
