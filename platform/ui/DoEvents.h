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
