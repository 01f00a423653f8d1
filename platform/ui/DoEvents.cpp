/*
 * Yields to the event loop and marks a screen busy for the length of an operation. BusyGuard
 * records the busy state as a dynamic property on the screen, so a second guard on the same screen
 * finds it through IsBusy and stays unacquired. It also disables the listed commands and blocks
 * the screen's close until it is destroyed.
 */
#include "platform/ui/DoEvents.h"
#include <QCloseEvent>
#include <QCoreApplication>

namespace tallora {

namespace {

const char* const kBusyProperty = "tallora_busy";

// Ignores the close of a busy screen.
class CloseBlocker : public QObject {
public:
    explicit CloseBlocker(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventPump::Pump()
{
    DoEvents();
    m_since.start();
}

BusyGuard::BusyGuard(QWidget* screen, std::initializer_list<QWidget*> commands) : m_screen(screen)
{
    // An unacquired guard leaves m_acquired false, so its destructor touches nothing the first
    // guard set.
    if (!screen || IsBusy(screen))
        return;
    m_acquired = true;
    screen->setProperty(kBusyProperty, true);
    for (QWidget* c : commands) {
        if (!c)
            continue;
        // Each command's former enabled state is kept for the destructor to restore, and QPointer
        // lets a command deleted meanwhile be skipped.
        m_commands.emplace_back(c, c->isEnabled());
        c->setEnabled(false);
    }
    m_closeBlocker = new CloseBlocker(screen);
    screen->installEventFilter(m_closeBlocker);
}

BusyGuard::~BusyGuard()
{
    if (!m_acquired)
        return;
    for (auto& [c, wasEnabled] : m_commands)
        if (c)
            c->setEnabled(wasEnabled);
    if (m_screen) {
        m_screen->setProperty(kBusyProperty, false);
        // The blocker is a child of the screen, so when the screen is gone the blocker went with
        // it and is not deleted here.
        delete m_closeBlocker;
    }
}

bool BusyGuard::IsBusy(const QWidget* screen)
{
    return screen && screen->property(kBusyProperty).toBool();
}

} // namespace tallora
