#pragma once
// The texts of a drawn report page, and what is wrong with them.
#include "reports/engine/PreparedReport.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextItem>
#include <vector>

namespace tallora::test {

// A page as drawn: each text item with the box it takes, in the page's points.
struct DrawnText {
    QString text;
    QRectF box;
};

// A paint device that keeps the texts drawn on it and ignores the rest.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSizeF page) : m_page(page) {}
    std::vector<DrawnText> texts;
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return int(m_page.width());
        case PdmHeight: return int(m_page.height());
        case PdmWidthMM: return int(m_page.width() * 25.4 / 72);
        case PdmHeightMM: return int(m_page.height() * 25.4 / 72);
        case PdmNumColors: return 256;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder* device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QFontMetricsF fm(item.font());
            const QPointF at = painter()->transform().map(p);
            m_device->texts.push_back({item.text(), QRectF(at.x(), at.y() - fm.ascent(), fm.horizontalAdvance(item.text()),
                                                          fm.ascent() + fm.descent())});
        }
        Type type() const override { return User; }

    private:
        TextRecorder* m_device;
    };
    QSizeF m_page;
    mutable Engine m_engine{this};
};

// What is wrong with one drawn page: a text cut short ("..."), past the page's margins, or over
// another text.
inline QStringList PageFaults(const reports::PreparedReport& r, int page)
{
    const reports::PageGeometry& g = r.Geometry();
    TextRecorder device(QSizeF(g.width, g.height));
    {
        QPainter painter(&device);
        r.PaintPage(painter, page);
    }
    QStringList faults;
    const auto& t = device.texts;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].text.contains(QChar(0x2026))) faults << QStringLiteral("cut: \"%1\"").arg(t[i].text);
        if (t[i].box.left() < g.margin - 0.5 || t[i].box.right() > g.width - g.margin + 0.5)
            faults << QStringLiteral("past the margin: \"%1\"").arg(t[i].text);
        const QRectF a = t[i].box.adjusted(0.4, 0.4, -0.4, -0.4);
        for (size_t j = i + 1; j < t.size(); ++j)
            if (!t[i].text.trimmed().isEmpty() && !t[j].text.trimmed().isEmpty() && a.intersects(t[j].box.adjusted(0.4, 0.4, -0.4, -0.4)))
                faults << QStringLiteral("\"%1\" over \"%2\"").arg(t[i].text, t[j].text);
    }
    return faults;
}


// Every text drawn on page `page`, in drawing order.
inline std::vector<DrawnText> PageTexts(const reports::PreparedReport& r, int page)
{
    TextRecorder device(QSizeF(r.Geometry().width, r.Geometry().height));
    QPainter painter(&device);
    r.PaintPage(painter, page);
    painter.end();
    return device.texts;
}

} // namespace tallora::test
