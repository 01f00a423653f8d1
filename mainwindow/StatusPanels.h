#pragma once
// StatusPanels: a status bar of keyed panels, each with a text, a width in twips and a shown
// flag. The panels stand side by side in the order they were added, each as wide as its width
// says and never narrower than its text. When the bar is too narrow for that, the panels give
// up their room beyond their texts first; when the texts themselves do not fit side by side,
// the bar takes a second row (and more) for the panels that follow. Only a text wider than the
// whole bar is cut at its right edge (the tip then tells the whole text).
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    void AddPanel(const QString& key, const QString& text, int widthTwips, bool visible);

    bool HasPanel(const QString& key) const;
    QStringList Keys() const;
    QString Text(const QString& key) const;
    void SetText(const QString& key, const QString& text);
    int Width(const QString& key) const;   // twips
    void SetWidth(const QString& key, int widthTwips);
    bool Visible(const QString& key) const;
    void SetVisible(const QString& key, bool visible);

    // Where a shown panel is drawn (empty for a hidden or unknown panel).
    QRect PanelRect(const QString& key) const;
    // The whole text of the panel at a point when the panel shows it cut, else "" (the tip
    // shown when the mouse rests on the panel).
    QString CutTextAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Panel {
        QString key;
        QString text;
        int width = 0;
        bool visible = true;
    };
    static QRect TextRect(const QRect& panel);
    // Where each panel is drawn, in the order of m_panels (empty for a hidden one).
    std::vector<QRect> Layout() const;
    int RowHeight() const;
    int RowCount() const;
    // After a change of texts, widths or the bar's width: the rows again, and the bar's height.
    void Relayout();
    Panel* find(const QString& key);
    const Panel* find(const QString& key) const;

    std::vector<Panel> m_panels;
    int m_rows = 1;
};

} // namespace tallora
