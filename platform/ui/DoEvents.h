#pragma once
// Yielding to the event loop during a long operation, and keeping it from starting twice.
//
//   void frmProcessDTR::cmdProcess_Click() {
//       BusyGuard busy(this, {cmdSave, cmdProcessAll});
//       if (!busy.Acquired()) return;          // already running: a second click does nothing
//       for (...) { ...; DoEvents(); }
//   }                                           // the commands come back as they were
//
// While a BusyGuard holds a screen, the listed commands are disabled and the screen refuses to
// close (its close is ignored), so that nothing the operation still uses goes away under it.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tallora {

// Processes the pending events (painting, clicks, timers) and returns.
void DoEvents();

// DoEvents() for a long loop of short steps, at most every `intervalMs`: a progress display
// needs a few repaints a second, and one after every step would cost more than the steps.
//
//   EventPump pump;
//   for (...) { ...; if (pump.Due()) { prbProcess->setValue(i); pump.Pump(); } }
class EventPump {
public:
    explicit EventPump(int intervalMs = 50) : m_interval(intervalMs) {}
    // Whether the interval has passed since the last Pump() (true before the first).
    bool Due() const { return !m_since.isValid() || m_since.hasExpired(m_interval); }
    // DoEvents(); the interval starts again when it returns.
    void Pump();

private:
    QElapsedTimer m_since;
    int m_interval;
};

class BusyGuard {
public:
    BusyGuard(QWidget* screen, std::initializer_list<QWidget*> commands = {});
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // False when the screen was already busy: this guard does nothing and the caller returns.
    bool Acquired() const { return m_acquired; }
    static bool IsBusy(const QWidget* screen);

private:
    QPointer<QWidget> m_screen;
    std::vector<std::pair<QPointer<QWidget>, bool>> m_commands;   // command, enabled before
    QObject* m_closeBlocker = nullptr;
    bool m_acquired = false;
};

} // namespace tallora
