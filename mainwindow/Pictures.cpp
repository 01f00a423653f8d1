/*
 * Draws every picture of the main window in code with QPainter. A fixed table maps each command
 * key to a routine that paints on a 100 by 100 canvas, using shared helpers for calendars, clocks,
 * pages, arrows, gears, people and badges. DrawPicture looks a key up in that table, then scales
 * and centres the canvas onto a transparent pixmap of the asked size before running the routine.
 * PictureIcon gathers three such pixmaps into one icon. PaintBackground stands apart: it paints
 * the client area directly at its real size, with no table or canvas.
 */
#include "mainwindow/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <functional>
#include <map>

namespace tallora {

namespace {

// Every picture is drawn on a 100 x 100 canvas, scaled to the size asked for.
using Drawing = std::function<void(QPainter&)>;

const QColor kInk(38, 50, 72);
const QColor kBlue(41, 121, 201);
const QColor kLightBlue(196, 222, 247);
const QColor kGreen(46, 160, 90);
const QColor kRed(210, 60, 55);
const QColor kOrange(240, 150, 40);
const QColor kPaper(252, 252, 250);
const QColor kGrey(150, 160, 175);

// Round joins and caps soften the corners and line ends of the outlines; width and colour default
// to 3.5 canvas units of kInk, and every helper takes its pen from here.
QPen Outline(qreal width = 3.5, const QColor& c = kInk)
{
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A calendar page with a coloured header, two rings and a grid of days.
void Calendar(QPainter& p, const QRectF& r, const QColor& header, int marked = -1)
{
    // The page and its outline come first so the header can be filled over them.
    p.setPen(Outline());
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 6, 6);
    const QRectF head(r.left(), r.top(), r.width(), r.height() * 0.26);
    QPainterPath clip;
    clip.addRoundedRect(r, 6, 6);
    // The header fill is clipped to the page's rounded outline so its top corners stay round; save
    // and restore drop the clip before anything else is drawn.
    p.save();
    p.setClipPath(clip);
    p.fillRect(head, header);
    p.restore();
    p.setBrush(Qt::NoBrush);
    // The outline is drawn again because the header fill covered its top part.
    p.drawRoundedRect(r, 6, 6);
    p.setPen(Outline(4, kInk));
    // Two rings, each 28 percent of the width in from a side, reach from 6 units above the page
    // down into the header.
    for (qreal x : {r.left() + r.width() * 0.28, r.right() - r.width() * 0.28})
        p.drawLine(QPointF(x, r.top() - 6), QPointF(x, r.top() + 8));
    const qreal top = head.bottom() + r.height() * 0.08;
    const qreal cw = r.width() / 4.6, ch = (r.bottom() - top) / 3.3;
    // n counts cells row by row from 0, so marked 6 colours the cell in row 1, column 2; the
    // default -1 matches no cell and leaves every cell grey.
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col, ++n) {
            // Cells sit on a pitch of a 4.6th of the width and a 3.3rd of the height below the
            // header, but fill only 70 and 62 percent of it, which leaves the gaps between them.
            const QRectF cell(r.left() + r.width() * 0.08 + col * cw, top + row * ch, cw * 0.7, ch * 0.62);
            p.setPen(Qt::NoPen);
            p.setBrush(n == marked ? header : QColor(200, 208, 220));
            p.drawRoundedRect(cell, 1.5, 1.5);
        }
}

// Angles are degrees clockwise from twelve o'clock: the hand subtracts 90 because 0 radians points
// right and y grows downward, so 0 points up and 90 to three o'clock. The rim is a ring at 86
// percent of the radius whose pen is 16 percent of the radius wide.
void Clock(QPainter& p, const QPointF& c, qreal radius, const QColor& rim, qreal hourAngle = -60, qreal minuteAngle = 90)
{
    p.setPen(Outline(3.5));
    p.setBrush(kPaper);
    p.drawEllipse(c, radius, radius);
    p.setPen(Outline(radius * 0.16, rim));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius * 0.86, radius * 0.86);
    p.setPen(Outline(3.5));
    const auto hand = [&](qreal angle, qreal length) {
        const qreal a = qDegreesToRadians(angle - 90);
        p.drawLine(c, c + QPointF(qCos(a) * length, qSin(a) * length));
    };
    hand(hourAngle, radius * 0.45);
    hand(minuteAngle, radius * 0.65);
    // A small filled dot covers the point where the two hands meet.
    p.setBrush(kInk);
    p.drawEllipse(c, 2.5, 2.5);
}

// The page's top right corner is folded over by 26 percent of its width. The rule lines run from 8
// units below the fold down to 6 units above the bottom, spread evenly.
void Document(QPainter& p, const QRectF& r, int lines)
{
    QPainterPath page;
    const qreal fold = r.width() * 0.26;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(Outline());
    p.setBrush(kPaper);
    p.drawPath(page);
    p.setBrush(kLightBlue);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
    p.setPen(Outline(3, kGrey));
    for (int i = 0; i < lines; ++i) {
        // qMax keeps the divisor at least 1, so a single line sits at the top of the span instead
        // of dividing by zero; 0 lines draws no rules. Every other line ends 10 units short.
        const qreal y = r.top() + fold + 8 + i * ((r.height() - fold - 14) / qMax(1, lines - 1));
        p.drawLine(QPointF(r.left() + 8, y), QPointF(r.right() - 8 - (i % 2) * 10, y));
    }
}

// The tip lies at tip. With up the head and shaft extend below it, so the arrow points up; without
// it they mirror above and the arrow points down. The head is 30 units wide and 16 deep, and the
// shaft is 14 wide and reaches length units from the tip.
void Arrow(QPainter& p, const QPointF& tip, qreal length, bool up, const QColor& color)
{
    const qreal dir = up ? 1 : -1;
    QPainterPath a;
    a.moveTo(tip);
    a.lineTo(tip + QPointF(-15, dir * 16));
    a.lineTo(tip + QPointF(-7, dir * 16));
    a.lineTo(tip + QPointF(-7, dir * length));
    a.lineTo(tip + QPointF(7, dir * length));
    a.lineTo(tip + QPointF(7, dir * 16));
    a.lineTo(tip + QPointF(15, dir * 16));
    a.closeSubpath();
    // The outline is a darker shade of the fill colour; Gear and Person do the same.
    p.setPen(Outline(3, color.darker(140)));
    p.setBrush(color);
    p.drawPath(a);
}

// Sixteen arcs alternate between the outer radius and 78 percent of it. Each arc is a straight
// chord between its two end angles, and the lineTo to the next arc's start makes the radial step,
// so the even arcs form 8 flat-topped teeth.
void Gear(QPainter& p, const QPointF& c, qreal outer, const QColor& color)
{
    QPainterPath g;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = qDegreesToRadians(360.0 * i / (teeth * 2));
        const qreal a1 = qDegreesToRadians(360.0 * (i + 1) / (teeth * 2));
        const qreal r = (i % 2 == 0) ? outer : outer * 0.78;
        const QPointF p0 = c + QPointF(qCos(a0) * r, qSin(a0) * r);
        const QPointF p1 = c + QPointF(qCos(a1) * r, qSin(a1) * r);
        if (i == 0)
            g.moveTo(p0);
        else
            g.lineTo(p0);
        g.lineTo(p1);
    }
    g.closeSubpath();
    // The centre hole is a second subpath; the odd-even fill rule leaves it unfilled.
    g.addEllipse(c, outer * 0.32, outer * 0.32);
    g.setFillRule(Qt::OddEvenFill);
    p.setPen(Outline(3, color.darker(150)));
    p.setBrush(color);
    p.drawPath(g);
}

// The head is a circle of radius 13 times scale. The body starts at the shoulders, 17 times scale
// below the head centre, with two cubic curves rising from points 26 units out and 38 down on each
// side.
void Person(QPainter& p, const QPointF& headCentre, qreal scale, const QColor& color)
{
    p.setPen(Outline(3, color.darker(150)));
    p.setBrush(color);
    p.drawEllipse(headCentre, 13 * scale, 13 * scale);
    QPainterPath body;
    const QPointF s = headCentre + QPointF(0, 17 * scale);
    body.moveTo(s + QPointF(-26 * scale, 38 * scale));
    body.cubicTo(s + QPointF(-26 * scale, 4 * scale), s + QPointF(-14 * scale, 0), s);
    body.cubicTo(s + QPointF(14 * scale, 0), s + QPointF(26 * scale, 4 * scale), s + QPointF(26 * scale, 38 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

// A disc with a white rim, drawn on top of another picture as a marker.
void Badge(QPainter& p, const QPointF& c, qreal r, const QColor& color)
{
    p.setPen(Outline(3, Qt::white));
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

// Built once, on the first call, as a function-local static. As a std::map it keeps its keys
// sorted, so iteration and PictureKeys follow key order, not the order written here.
const std::map<QString, Drawing>& Drawings()
{
    static const std::map<QString, Drawing> drawings = {
        {QStringLiteral("keyScheduleEntry"), [](QPainter& p) { Calendar(p, QRectF(12, 16, 76, 72), kBlue, 6); }},
        {QStringLiteral("keyMultipleScheduleEntry"),
         [](QPainter& p) {
             Calendar(p, QRectF(28, 8, 62, 58), kGrey);
             // The second page is drawn after the first, so it overlaps it.
             Calendar(p, QRectF(8, 34, 62, 58), kBlue, 5);
         }},
        {QStringLiteral("keyOutbaseDTREntry"),
         [](QPainter& p) {
             const QPointF c(44, 48);
             // The gradient's centre is offset up and left of the globe's centre, so the globe is
             // lightest on that side.
             QRadialGradient g(c - QPointF(10, 10), 44);
             g.setColorAt(0, QColor(120, 190, 245));
             g.setColorAt(1, kBlue);
             p.setPen(Outline());
             p.setBrush(g);
             p.drawEllipse(c, 36, 36);
             p.setPen(Outline(2.5, QColor(235, 245, 255)));
             p.setBrush(Qt::NoBrush);
             // A narrow ellipse and three lines mark meridian and latitudes; the clock drawn last
             // overlaps the globe's lower right.
             p.drawEllipse(c, 16, 36);
             p.drawLine(QPointF(8, 48), QPointF(80, 48));
             p.drawLine(QPointF(14, 30), QPointF(74, 30));
             p.drawLine(QPointF(14, 66), QPointF(74, 66));
             Clock(p, QPointF(72, 74), 20, kOrange, -30, 120);
         }},
        {QStringLiteral("keyShifts"),
         [](QPainter& p) {
             const QPointF c(50, 52);
             p.setPen(Qt::NoPen);
             p.setBrush(kOrange);
             // Qt pie angles are in sixteenths of a degree, counterclockwise from three o'clock.
             // Starting at 90 with a 180 span fills the left half; starting at -90 fills the right
             // half.
             p.drawPie(QRectF(c.x() - 42, c.y() - 42, 84, 84), 90 * 16, 180 * 16);
             p.setBrush(QColor(40, 60, 120));
             p.drawPie(QRectF(c.x() - 42, c.y() - 42, 84, 84), -90 * 16, 180 * 16);
             Clock(p, c, 34, kBlue, 60, 0);
         }},
        {QStringLiteral("keyHoliday"),
         [](QPainter& p) {
             Calendar(p, QRectF(12, 16, 76, 72), kRed);
             QPainterPath star;
             const QPointF c(50, 62);
             // Ten points alternate between radius 22 and 9, 36 degrees apart and starting
             // straight up, which gives a five-pointed star.
             for (int i = 0; i < 10; ++i) {
                 const qreal r = (i % 2 == 0) ? 22 : 9;
                 const qreal a = qDegreesToRadians(-90 + 36.0 * i);
                 const QPointF pt = c + QPointF(qCos(a) * r, qSin(a) * r);
                 if (i == 0)
                     star.moveTo(pt);
                 else
                     star.lineTo(pt);
             }
             star.closeSubpath();
             p.setPen(Outline(2.5, QColor(190, 120, 0)));
             p.setBrush(QColor(255, 200, 40));
             p.drawPath(star);
         }},
        {QStringLiteral("keyTimekeepingSettings"),
         [](QPainter& p) {
             Gear(p, QPointF(42, 46), 36, kGrey);
             Clock(p, QPointF(70, 72), 22, kBlue, -45, 60);
         }},
        {QStringLiteral("keyDepartmentCutoff"),
         [](QPainter& p) {
             Calendar(p, QRectF(10, 14, 70, 66), kBlue);
             // A dashed line crosses the calendar diagonally; the badge and its white bar are
             // drawn over it.
             p.setPen(QPen(kRed, 4, Qt::DashLine, Qt::RoundCap));
             p.drawLine(QPointF(4, 92), QPointF(96, 30));
             Badge(p, QPointF(80, 78), 14, kRed);
             p.setPen(Outline(4, Qt::white));
             p.drawLine(QPointF(73, 78), QPointF(87, 78));
         }},
        {QStringLiteral("keyDTRInquiry"),
         [](QPainter& p) {
             Document(p, QRectF(10, 6, 60, 80), 5);
             // The handle is drawn before the lens so the lens covers its inner end; the lens fill
             // is slightly transparent, with alpha 220.
             p.setPen(Outline(9, kInk));
             p.drawLine(QPointF(76, 76), QPointF(92, 92));
             p.setPen(Outline(4.5));
             p.setBrush(QColor(210, 235, 255, 220));
             p.drawEllipse(QPointF(62, 62), 20, 20);
         }},
        {QStringLiteral("keyImportDTR"),
         [](QPainter& p) {
             p.setPen(Outline());
             p.setBrush(QColor(70, 82, 104));
             p.drawRoundedRect(QRectF(10, 44, 80, 48), 8, 8);
             p.setBrush(QColor(120, 220, 150));
             p.drawRoundedRect(QRectF(20, 54, 40, 16), 3, 3);
             p.setBrush(kOrange);
             p.drawEllipse(QPointF(74, 62), 6, 6);
             p.setPen(Outline(2.5, QColor(200, 210, 225)));
             for (int i = 0; i < 3; ++i)
                 p.drawLine(QPointF(22 + i * 14, 80), QPointF(30 + i * 14, 80));
             // With up false the arrow's body rises above the tip at y 42, so it points down onto
             // the device.
             Arrow(p, QPointF(50, 42), 38, false, kGreen);
         }},
        {QStringLiteral("keyProcessDTR"),
         [](QPainter& p) {
             Gear(p, QPointF(38, 40), 30, kBlue);
             Gear(p, QPointF(68, 70), 22, kGreen);
         }},
        {QStringLiteral("keyUploadToPayroll"),
         [](QPainter& p) {
             // Coins go from the bottom up, 12 units apart; each is drawn after the one below, so
             // the upper coin covers it.
             for (int i = 0; i < 3; ++i) {
                 const QRectF coin(22, 78 - i * 12, 56, 18);
                 p.setPen(Outline(3, QColor(170, 120, 10)));
                 p.setBrush(QColor(250, 200, 60));
                 p.drawEllipse(coin);
             }
             Arrow(p, QPointF(50, 4), 50, true, kGreen);
         }},
        {QStringLiteral("keyDTR"),
         [](QPainter& p) {
             // The page has no rule lines, so the grid and header bar drawn below take their
             // place.
             Document(p, QRectF(14, 6, 66, 86), 0);
             p.setPen(Outline(2.5, kGrey));
             for (int row = 0; row < 5; ++row)
                 p.drawLine(QPointF(22, 34 + row * 11), QPointF(72, 34 + row * 11));
             for (int col = 0; col < 3; ++col)
                 p.drawLine(QPointF(38 + col * 12, 30), QPointF(38 + col * 12, 82));
             p.setPen(Qt::NoPen);
             p.setBrush(kRed);
             p.drawRect(QRectF(22, 18, 26, 7));
             Clock(p, QPointF(76, 78), 17, kRed, 0, 120);
         }},
        {QStringLiteral("keyUserSettings"),
         [](QPainter& p) {
             Person(p, QPointF(40, 28), 1.15, kBlue);
             Gear(p, QPointF(74, 74), 20, kOrange);
         }},
    };
    return drawings;
}

} // namespace

// Keys come out in the map's sorted order.
QStringList PictureKeys()
{
    QStringList keys;
    for (const auto& [key, drawing] : Drawings())
        keys << key;
    return keys;
}

bool HasPicture(const QString& key)
{
    return Drawings().count(key) > 0;
}

// Returns a null pixmap for an unknown key or a size with no area. The canvas is scaled by the
// smaller side over 100 and centred along the longer one: for 36 by 34 the scale is 0.34, and the
// 34-pixel square is shifted 1 pixel right and 0 down.
QPixmap DrawPicture(const QString& key, const QSize& size)
{
    const auto it = Drawings().find(key);
    if (it == Drawings().end() || size.isEmpty())
        return {};
    QPixmap pixmap(size);
    // Filled transparent first, since a new QPixmap's contents are uninitialised.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = qMin(size.width(), size.height()) / 100.0;
    p.translate((size.width() - 100 * scale) / 2, (size.height() - 100 * scale) / 2);
    p.scale(scale, scale);
    it->second(p);
    return pixmap;
}

// The icon holds three pixmaps: one at the asked size, one at 16 by 16, and one at double size
// whose device pixel ratio of 2 makes it draw at the asked logical size with twice the detail. An
// unknown key gives a null icon.
QIcon PictureIcon(const QString& key, const QSize& size)
{
    if (!HasPicture(key))
        return {};
    QIcon icon;
    icon.addPixmap(DrawPicture(key, size));
    icon.addPixmap(DrawPicture(key, QSize(16, 16)));
    QPixmap sharp = DrawPicture(key, size * 2);
    sharp.setDevicePixelRatio(2);
    icon.addPixmap(sharp);
    return icon;
}

void PaintBackground(QPainter& p, const QRect& area)
{
    // save and restore hand the caller's painter back unchanged, including pen, brush, font and
    // render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(34, 64, 110));
    sky.setColorAt(1, QColor(76, 128, 176));
    p.fillRect(area, sky);

    // A band of faint day columns across the area, like a timesheet seen from afar.
    const int columns = 31;
    // Columns at positions 5 and 6 of each run of seven get a faint extra fill; lines at column
    // boundaries 1 to 30 separate them.
    const qreal cw = area.width() / qreal(columns);
    for (int i = 0; i < columns; ++i) {
        if (i % 7 == 5 || i % 7 == 6)
            p.fillRect(QRectF(area.left() + i * cw, area.top(), cw, area.height()), QColor(255, 255, 255, 10));
    }
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int i = 1; i < columns; ++i)
        p.drawLine(QPointF(area.left() + i * cw, area.top()), QPointF(area.left() + i * cw, area.bottom()));

    // A large clock face in the lower right corner.
    const qreal d = qMin(area.width(), area.height()) * 0.55;
    // The face is 55 percent of the smaller side across. Its centre sits 0.42 and 0.38 of that in
    // from the right and bottom edges, less than the half-diameter radius, so the circle runs past
    // both edges.
    const QPointF c(area.right() - d * 0.42, area.bottom() - d * 0.38);
    p.setBrush(QColor(255, 255, 255, 16));
    // The face's pen grows with its size but never drops below 3 pixels; the hands below use a
    // floor of 4.
    p.setPen(QPen(QColor(255, 255, 255, 60), qMax<qreal>(3, d / 60)));
    p.drawEllipse(c, d / 2, d / 2);
    // Twelve ticks lie 30 degrees apart, starting at three o'clock. Every third tick starts
    // further in, at 78 rather than 86 percent of the radius, and so is longer.
    for (int h = 0; h < 12; ++h) {
        const qreal a = qDegreesToRadians(h * 30.0);
        const qreal inner = d / 2 * (h % 3 == 0 ? 0.78 : 0.86);
        p.drawLine(c + QPointF(qCos(a) * inner, qSin(a) * inner), c + QPointF(qCos(a) * d / 2 * 0.94, qSin(a) * d / 2 * 0.94));
    }
    p.setPen(QPen(QColor(255, 255, 255, 80), qMax<qreal>(4, d / 40), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(-d * 0.16, -d * 0.18));
    p.drawLine(c, c + QPointF(d * 0.05, -d * 0.34));

    // The program's name.
    QFont title(QStringLiteral("Sans Serif"));
    // The title is an eleventh of the area's height, at least 22 pixels. The subtitle is a third
    // of that, at least 12, and is placed right under the title's box.
    title.setPixelSize(qMax(22, int(area.height() / 11)));
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255, 120));
    const QRectF text(area.left() + area.width() * 0.05, area.top() + area.height() * 0.06, area.width() * 0.9,
                      title.pixelSize() * 1.4);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tallora"));
    QFont sub = title;
    sub.setBold(false);
    sub.setPixelSize(qMax(12, title.pixelSize() / 3));
    p.setFont(sub);
    p.setPen(QColor(255, 255, 255, 100));
    p.drawText(QRectF(text.left() + 4, text.bottom(), text.width(), sub.pixelSize() * 1.6), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Timekeeping  \u00b7  Corvane"));
    p.restore();
}

} // namespace tallora
