/*
 * Tracks each loaded screen as an entry holding its type, its widget and, once it is shown in the
 * MDI area, its child window. adopt registers a screen and makes the registry its event filter.
 * When the screen accepts a Close event, forget erases the entry, emits ScreenUnloaded and
 * schedules deletion of the screen and its child window. Lookups skip entries whose widget is
 * already gone. The first adopted screen also installs one application-wide ScreenKeys filter.
 */
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScreenKeys.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "platform/ui/Placement.h"

namespace tallora {

ScreenRegistry::ScreenRegistry(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area) {}

// Detaches the filter from screens still alive, so their later Close events do not reach a
// registry being destroyed.
ScreenRegistry::~ScreenRegistry()
{
    for (auto& e : m_entries)
        if (e.widget)
            e.widget->removeEventFilter(this);
}

ScreenRegistry& Screens()
{
    // Built on first use with no area; the main window hands it one through setMdiArea.
    static ScreenRegistry registry;
    return registry;
}

QWidget* ScreenRegistry::find(std::type_index type) const
{
    // Entries whose widget was destroyed but not yet erased are skipped.
    for (const auto& e : m_entries)
        if (e.type == type && e.widget)
            return e.widget;
    return nullptr;
}

void ScreenRegistry::adopt(std::type_index type, QWidget* w)
{
    m_entries.push_back({type, w, nullptr});
    w->installEventFilter(this);
    // Installed once, on the first screen adopted while an application exists. The registry owns
    // the filter as its parent.
    if (!m_keysInstalled && qApp) {
        qApp->installEventFilter(new ScreenKeys([this](QWidget* x) { return ScreenOf(x); }, this));
        m_keysInstalled = true;
    }
    // Covers a screen destroyed other than by forget. Its entry may already read null here, so
    // both tests match it, while an entry already erased by forget or discard no longer matches.
    connect(w, &QObject::destroyed, this, [this, w] {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [w](const Entry& e) { return e.widget.isNull() || e.widget == w; });
        if (it != m_entries.end()) {
            m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.widget.isNull(); }),
                            m_entries.end());
            emit ScreenUnloaded(w);
        }
    });
    // Emitted before Load runs Form_Load, so listeners see a screen that is loaded but not yet set
    // up.
    emit ScreenLoaded(w);
}

void ScreenRegistry::forget(QWidget* w)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [w](const Entry& e) { return e.widget == w; });
    if (it == m_entries.end())
        return;
    // Copied because erasing the entry invalidates it.
    QPointer<QMdiSubWindow> sub = it->sub;
    // Erased before the signal, so ScreenUnloaded slots already find the screen unloaded and a
    // later Show creates it afresh.
    m_entries.erase(it);
    w->removeEventFilter(this);
    emit ScreenUnloaded(w);
    if (sub) {
        sub->hide();
        // Hidden at once, and the deletion is deferred so a screen closed from inside its own
        // handler can finish that handler first.
        sub->deleteLater();   // takes the screen with it
    }
    w->deleteLater();
}

void ScreenRegistry::discard(QWidget* w)
{
    // Used when Form_Load throws. It deletes at once and emits no ScreenUnloaded, because the
    // destroyed handler no longer finds the erased entry.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [w](const Entry& e) { return e.widget == w; });
    if (it != m_entries.end())
        m_entries.erase(it);
    w->removeEventFilter(this);
    delete w;
}

QMdiSubWindow* ScreenRegistry::SubWindowOf(const QWidget* screen) const
{
    for (const auto& e : m_entries)
        if (e.widget == screen)
            return e.sub;
    return nullptr;
}

void ScreenRegistry::showInArea(QWidget* w)
{
    if (!m_area) {
        showApart(w);
        return;
    }
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [w](const Entry& e) { return e.widget == w; });
    if (it == m_entries.end())
        return;
    const bool fresh = !it->sub;
    if (fresh) {
        // The child window is made only once and later shows reuse it; a screen named frmX gets a
        // window named frmX_window.
        it->sub = m_area->addSubWindow(w);
        it->sub->setObjectName(w->objectName() + QStringLiteral("_window"));
    }
    QMdiSubWindow* sub = it->sub;
    if (sub->isMinimized())
        sub->showNormal();
    else
        sub->show();
    w->show();
    // A new child window opens where its screen says, once it has its size.
    if (fresh)
        if (const auto at = PlacedAt(PlacementOf(w), m_area->viewport()->size(), sub->size()))
            sub->move(*at);
    sub->raise();
    m_area->setActiveSubWindow(sub);
}

void ScreenRegistry::showApart(QWidget* w)
{
    // Moved only before it is first shown, so a window the user has moved keeps its place when
    // shown again.
    if (!w->isVisible() && PlacementOf(w) == Placement::TopLeft)
        w->move(0, 0);
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

int ScreenRegistry::execDialog(QWidget* w)
{
    auto* dialog = qobject_cast<QDialog*>(w);
    // A screen that is not a QDialog is not run and yields 0.
    if (!dialog)
        return 0;
    return dialog->exec();
}

QList<QWidget*> ScreenRegistry::LoadedWindows() const
{
    QList<QWidget*> out;
    for (const auto& e : m_entries)
        if (e.widget)
            out << e.widget;
    return out;
}

bool ScreenRegistry::UnloadAll()
{
    // A copy, because each CloseScreen erases from m_entries. Screens close last-loaded first, and
    // a refusal leaves the screens loaded before it still loaded.
    const QList<QWidget*> loaded = LoadedWindows();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it && !CloseScreen(*it))
            return false;
    return true;
}

QWidget* ScreenRegistry::ScreenOf(QWidget* widget) const
{
    // Walks up only to the nearest window boundary: a button in a group box of a screen yields the
    // screen, while a widget of a separate dialog window stops at that dialog.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        for (const auto& e : m_entries)
            if (e.widget == w) return w;
    return nullptr;
}

bool ScreenRegistry::CloseScreen(QWidget* screen)
{
    QPointer<QWidget> w = screen;
    // close sends the Close event through eventFilter, which already forgets a screen that accepts
    // it. The any_of test then finds nothing, so forget does not run twice.
    const bool closed = w->close();
    // A dialog that hid itself with accept() or reject() can report a close without asking
    // again; it is closed all the same.
    if (closed && w && std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.widget == w; }))
        forget(w);
    return closed;
}

bool ScreenRegistry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // The cast holds because adopt installs this filter only on screen widgets.
    auto* w = static_cast<QWidget*>(watched);
    // Let the screen decide (its closeEvent may ignore the close), then forget it at once.
    event->accept();
    // Delivered through QObject's public event() (QWidget's override is protected), so the
    // screen's decision is known before this returns.
    static_cast<QObject*>(w)->event(event);
    if (event->isAccepted())
        forget(w);
    // Returning true stops Qt from delivering the same event to the screen a second time.
    return true;
}

} // namespace tallora
