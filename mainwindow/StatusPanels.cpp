/*
 * Lays out and paints a status bar of keyed panels, kept in one vector in the order they were
 * added. Every setter finds its panel by key, changes it and calls Relayout, which counts the rows
 * again through Layout and asks for a new height when that count changes. Layout is the one place
 * positions come from: painting, PanelRect, RowCount and the tooltip path through CutTextAt each
 * recompute it from the current texts, widths and bar width rather than storing it.
 */
#include "mainwindow/StatusPanels.h"

#include "platform/ui/Units.h"

#include <QHelpEvent>
#include <QResizeEvent>
#include <algorithm>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace tallora {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent)
{
    // Layout subtracts the grip's size from each row's room while the grip is enabled.
    setSizeGripEnabled(true);
}

void StatusPanels::AddPanel(const QString& key, const QString& text, int widthTwips, bool visible)
{
    // Keys are not checked for duplicates; find returns the first match, so a later panel with a
    // repeated key cannot be reached by key.
    m_panels.push_back({key, text, widthTwips, visible});
    Relayout();
}

// An unknown key gives nullptr, which every setter turns into a no-op and every getter into an
// empty or zero value.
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
        Relayout();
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
        Relayout();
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
        Relayout();
    }
}

int StatusPanels::RowHeight() const { return fontMetrics().height() + 10; }

std::vector<QRect> StatusPanels::Layout() const
{
    // TextRect's margins and the panel's own frame around a text
    constexpr int kAroundText = 5 + 4 + 2 + 4;
    // need is a panel's text width plus its margins, the least it may have; wide is its asked
    // width in pixels, raised to need. Hidden panels keep 0 in both and are skipped below.
    std::vector<int> need(m_panels.size(), 0), wide(m_panels.size(), 0);
    for (size_t i = 0; i < m_panels.size(); ++i) {
        const Panel& p = m_panels[i];
        if (!p.visible) continue;
        need[i] = fontMetrics().horizontalAdvance(p.text) + kAroundText;
        wide[i] = std::max(TwipsToPixels(p.width), need[i]);
    }
    // the room of a row, less the size grip's corner
    const int room = width() - 2 - (isSizeGripEnabled() ? style()->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this) : 0);

    // The panels go into rows: a panel that does not fit after the others of its row, at the
    // width of its text, starts the next row (one row whenever the texts fit side by side).
    std::vector<std::vector<size_t>> rows(1);
    int used = 0;
    for (size_t i = 0; i < m_panels.size(); ++i) {
        if (!m_panels[i].visible) continue;
        // A row always takes its first panel, even one wider than the room, so no row is empty.
        // With room 300 and needs 100, 120 and 110, the third panel would bring the row to 330, so
        // it starts a second row.
        if (!rows.back().empty() && used + need[i] > room) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += need[i];
    }
    std::vector<QRect> rects(m_panels.size());
    const int rowHeight = RowHeight();
    for (size_t k = 0; k < rows.size(); ++k) {
        // in a row too narrow for the widths asked for, each panel gives up its room beyond its
        // text, in proportion, until the row fits
        int total = 0, slack = 0;
        for (size_t i : rows[k]) {
            total += wide[i];
            slack += wide[i] - need[i];
        }
        const int excess = total - room;
        if (excess > 0 && slack > 0)
            for (size_t i : rows[k]) {
                const int own = wide[i] - need[i];
                // Each panel gives up own times excess over slack, rounded up so the cuts add up
                // to at least the excess. With excess 100 and spare room 50 and 100, the panels
                // give up 34 and 67. When the excess reaches the whole slack, every panel falls
                // back to its need and the row may still run past the bar.
                wide[i] -= excess >= slack ? own : int((qint64(own) * excess + slack - 1) / slack);
            }
        int x = 2;
        for (size_t i : rows[k]) {
            // Slots start 2 pixels in and 2 down within their row, and each rect is 2 pixels
            // narrower and 4 shorter than its slot, which leaves the gaps between frames.
            rects[i] = QRect(x, 2 + int(k) * rowHeight, wide[i] - 2, rowHeight - 4);
            x += wide[i];
        }
    }
    return rects;
}

int StatusPanels::RowCount() const
{
    int rows = 1;
    for (const QRect& r : Layout())
        if (!r.isEmpty()) rows = std::max(rows, r.top() / RowHeight() + 1);
    return rows;
}

void StatusPanels::Relayout()
{
    // the bar grows by a row when the panels need one more, and shrinks back
    if (RowCount() != m_rows) {
        m_rows = RowCount();
        updateGeometry();
    }
    update();
}

void StatusPanels::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    // A new width can move panels between rows.
    Relayout();
}

QRect StatusPanels::PanelRect(const QString& key) const
{
    const std::vector<QRect> rects = Layout();
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i].key == key) return rects[i];
    return {};
}

QRect StatusPanels::TextRect(const QRect& panel) { return panel.adjusted(5, 0, -4, 0); }

QString StatusPanels::CutTextAt(const QPoint& pos) const
{
    for (const Panel& p : m_panels) {
        const QRect r = PanelRect(p.key);
        if (!p.visible || !r.contains(pos))
            continue;
        // The text's room ends at whichever comes first, the text box's right edge or the bar's,
        // since a panel can be laid out past the bar.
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
        // The tooltip event is always consumed here, so the base status bar never shows a tip of
        // its own.
        return true;
    }
    return QStatusBar::event(event);
}

QSize StatusPanels::sizeHint() const
{
    return QSize(200, RowHeight() * RowCount());
}

QSize StatusPanels::minimumSizeHint() const
{
    return QSize(0, RowHeight() * RowCount());
}

void StatusPanels::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &opt, &painter, this);
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    const std::vector<QRect> rects = Layout();
    for (size_t i = 0; i < m_panels.size(); ++i) {
        const Panel& p = m_panels[i];
        if (!p.visible)
            continue;
        const QRect r = rects[i];
        // A panel that starts past the right edge ends the loop, so it and every panel after it in
        // m_panels go undrawn.
        if (r.left() >= width())
            break;
        // Dark top and left edges with light bottom and right edges give each panel a sunken
        // frame.
        painter.setPen(shadow);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(light);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        const QRect textRect = TextRect(r);
        painter.setPen(palette().color(QPalette::WindowText));
        // Text that does not fit its box is cut at the right with an ellipsis.
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(p.text, Qt::ElideRight, textRect.width()));
    }
}

} // namespace tallora
