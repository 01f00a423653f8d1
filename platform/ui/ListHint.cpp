/*
 * Shows a hint as a word-wrapped label on a list's viewport that lets mouse events pass through.
 * The label is found again by its object name, so each viewport has at most one. A HintPlacer
 * owned by the label watches the viewport's resizes and fits the label again; SetListHint also
 * places it after every text change. An empty text hides the label without deleting it, so the
 * next call can reuse it.
 */
#include "platform/ui/ListHint.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace tallora {

namespace {

const char* const kName = "lblListHint";
constexpr int kMargin = 8;
constexpr int kHeadingPx = 40;   // the heading row (and a blank first row) stay readable above the hint

// Keeps the hint over the viewport as the list is resized.
class HintPlacer : public QObject {
public:
    explicit HintPlacer(QLabel* hint) : QObject(hint), m_hint(hint) { hint->parentWidget()->installEventFilter(this); }
    void Place()
    {
        // The hint spans the viewport's width less 8 pixels on each side and starts 48 pixels down
        // (the heading plus the margin). In a viewport 300 pixels wide it is 284 wide at x 8, y
        // 48, and as tall as its wrapped text needs.
        const QRect area = m_hint->parentWidget()->rect().adjusted(kMargin, kHeadingPx + kMargin, -kMargin, -kMargin);
        // The width passed to heightForWidth is kept at least 1, and negative sizes become 0, so a
        // tiny viewport gives an empty label rather than invalid geometry.
        m_hint->setGeometry(area.left(), area.top(), std::max(area.width(), 0),
                            std::max(m_hint->heightForWidth(std::max(area.width(), 1)), 0));
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_hint->parentWidget() && event->type() == QEvent::Resize) Place();
        // Returning false lets the viewport handle its resize as usual.
        return false;
    }

private:
    QLabel* m_hint;
};

QLabel* HintOf(const QAbstractScrollArea* list)
{
    return list && list->viewport() ? list->viewport()->findChild<QLabel*>(QLatin1String(kName), Qt::FindDirectChildrenOnly)
                                    : nullptr;
}

} // namespace

void SetListHint(QAbstractScrollArea* list, const QString& text)
{
    if (!list) return;
    QLabel* hint = HintOf(list);
    if (text.isEmpty()) {
        if (hint) hint->hide();
        return;
    }
    if (!hint) {
        hint = new QLabel(list->viewport());
        hint->setObjectName(QLatin1String(kName));
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        hint->setStyleSheet(QStringLiteral("color: #202020; background: #fffbe0; border: 1px solid #b0a060; padding: 6px;"));
        // The placer is the label's child, so it goes when the label goes.
        new HintPlacer(hint);
    }
    hint->setText(text);
    // Changing the text does not resize the viewport, so the height for the new text is set here.
    for (QObject* child : hint->children())
        if (auto* placer = dynamic_cast<HintPlacer*>(child)) placer->Place();
    hint->show();
    // raise keeps the hint above the viewport's other children.
    hint->raise();
}

QString ListHint(const QAbstractScrollArea* list)
{
    const QLabel* hint = HintOf(list);
    // isHidden reflects only an explicit hide, so the text is reported even while the list itself
    // is not on screen.
    return hint && !hint->isHidden() ? hint->text() : QString();
}

} // namespace tallora
