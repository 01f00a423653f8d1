#include "core/PeriodRun.h"
#include "platform/ui/Messages.h"

namespace tallora {

namespace {

QString g_running;   // what goes on; empty when nothing does

} // namespace

PeriodRun::PeriodRun(const QString& what) : m_previous(g_running) { g_running = what; }

PeriodRun::~PeriodRun() { g_running = m_previous; }

bool PeriodRun::Active() { return !g_running.isEmpty(); }

QString PeriodRun::What() { return g_running; }

QString PeriodRunRefusalText(const QString& what)
{
    return what + QStringLiteral(" is going on. Wait until it ends, or cancel it, before changing the payroll period.");
}

bool RefuseWhilePeriodRun()
{
    if (!PeriodRun::Active()) return false;
    ShowMessage(PeriodRunRefusalText(PeriodRun::What()), vbExclamation, ApplicationTitle());
    return true;
}

} // namespace tallora
