#include "mainwindow/StatusPanels.h"

#include "platform/ui/Units.h"

#include <QHelpEvent>
#include <algorithm>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace tallora {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

void StatusPanels::AddPanel(const QString& key, const QString& text, int widthTwips, bool visible)
{
    m_panels.push_back({key, text, widthTwips, visible});
    update();
}

StatusPanels::Panel* StatusPanels::find(const QString& key)
{
    for (Panel& p : m_panels)
        if (p.key == key)
            return &p;
    return nullptr;
}

const StatusPanels::Panel* StatusPanels::find(const QString& key) const
{
    for (const Panel& p : m_panels)
        if (p.key == key)
            return &p;
    return nullptr;
}

bool StatusPanels::HasPanel(const QString& key) const
{
    return find(key) != nullptr;
}

QStringList StatusPanels::Keys() const
{
    QStringList keys;
    for (const Panel& p : m_panels)
        keys << p.key;
    return keys;
}

QString StatusPanels::Text(const QString& key) const
{
    const Panel* p = find(key);
    return p ? p->text : QString();
}

void StatusPanels::SetText(const QString& key, const QString& text)
{
    if (Panel* p = find(key)) {
        p->text = text;
        update();
    }
}

int StatusPanels::Width(const QString& key) const
{
    const Panel* p = find(key);
    return p ? p->width : 0;
}

void StatusPanels::SetWidth(const QString& key, int widthTwips)
{
    if (Panel* p = find(key)) {
        p->width = widthTwips;
        update();
    }
}

bool StatusPanels::Visible(const QString& key) const
{
    const Panel* p = find(key);
    return p && p->visible;
}

void StatusPanels::SetVisible(const QString& key, bool visible)
{
    if (Panel* p = find(key)) {
        p->visible = visible;
        update();
    }
}

QRect StatusPanels::PanelRect(const QString& key) const
{
    int x = 2;
    for (const Panel& p : m_panels) {
        if (!p.visible)
            continue;
        const int w = TwipsToPixels(p.width);
        if (p.key == key)
            return QRect(x, 2, w - 2, height() - 4);
        x += w;
    }
    return {};
}

QRect StatusPanels::TextRect(const QRect& panel) { return panel.adjusted(5, 0, -4, 0); }

QString StatusPanels::CutTextAt(const QPoint& pos) const
{
    for (const Panel& p : m_panels) {
        const QRect r = PanelRect(p.key);
        if (!p.visible || !r.contains(pos))
            continue;
        const int room = std::min(TextRect(r).right(), width() - 1) - TextRect(r).left() + 1;
        return fontMetrics().horizontalAdvance(p.text) > room ? p.text : QString();
    }
    return {};
}

bool StatusPanels::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = CutTextAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QStatusBar::event(event);
}

QSize StatusPanels::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 10);
}

QSize StatusPanels::minimumSizeHint() const
{
    return QSize(0, fontMetrics().height() + 10);
}

void StatusPanels::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &opt, &painter, this);
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    for (const Panel& p : m_panels) {
        if (!p.visible)
            continue;
        const QRect r = PanelRect(p.key);
        if (r.left() >= width())
            break;
        painter.setPen(shadow);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(light);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        const QRect textRect = TextRect(r);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(p.text, Qt::ElideRight, textRect.width()));
    }
}

} // namespace tallora
