#include "core/PeriodRun.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"

#include <initializer_list>
#include <vector>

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

namespace {

// The names of the locks: "run" per payroll date (shared by the runs of one report group, the
// period's upload alone) and per report group; the others say what goes on, for the refusal.
QString LockName(std::initializer_list<QString> parts)
{
    QStringList out;
    for (const QString& p : parts) out << p.trimmed().toUpper();
    return out.join(QLatin1Char('|'));
}

} // namespace

PeriodRunLock::PeriodRunLock(Connection& cn, Kind kind, const QString& payrollDate, const QString& reportGroup) : m_cn(cn)
{
    const QString& d = payrollDate;
    const QString& g = reportGroup;
    struct Step {
        QString name;
        bool exclusive;
    };
    std::vector<Step> steps;
    switch (kind) {
    case Kind::Processing:
        steps = {{LockName({QStringLiteral("run"), d}), false},
                 {LockName({QStringLiteral("run"), d, g}), true},
                 {LockName({QStringLiteral("processing"), d}), false},
                 {LockName({QStringLiteral("processing"), d, g}), false}};
        break;
    case Kind::GroupUpload:
        steps = {{LockName({QStringLiteral("run"), d}), false},
                 {LockName({QStringLiteral("run"), d, g}), true},
                 {LockName({QStringLiteral("group upload"), d}), false},
                 {LockName({QStringLiteral("upload"), d, g}), false}};
        break;
    case Kind::PeriodUpload:
        steps = {{LockName({QStringLiteral("run"), d}), true}, {LockName({QStringLiteral("upload"), d}), false}};
        break;
    }
    for (const Step& step : steps) {
        if (!m_cn.TryLockRun(step.name, step.exclusive)) break;
        m_taken << step.name;
    }
    m_held = m_taken.size() == qsizetype(steps.size());
    if (m_held) return;
    Release();
    // what the other does, as far as its locks tell
    const auto elsewhere = [&](std::initializer_list<QString> parts) { return m_cn.RunLockHeldElsewhere(LockName(parts)); };
    const QString date = d.trimmed(), group = g.trimmed();
    QString other;
    if (elsewhere({QStringLiteral("upload"), d}))
        other = QStringLiteral("Another user or program is uploading the DTR of the payroll date %1 to payroll.").arg(date);
    else if (kind != Kind::PeriodUpload && elsewhere({QStringLiteral("processing"), d, g}))
        other = QStringLiteral("Another user or program is processing the DTR of report group %1 for the payroll date %2.")
                    .arg(group, date);
    else if (kind != Kind::PeriodUpload && elsewhere({QStringLiteral("upload"), d, g}))
        other = QStringLiteral("Another user or program is uploading the DTR of report group %1 for the payroll date %2 to payroll.")
                    .arg(group, date);
    else if (kind == Kind::PeriodUpload && elsewhere({QStringLiteral("processing"), d}))
        other = QStringLiteral("Another user or program is processing the DTR for the payroll date %1.").arg(date);
    else if (kind == Kind::PeriodUpload && elsewhere({QStringLiteral("group upload"), d}))
        other = QStringLiteral("Another user or program is uploading the DTR of the payroll date %1 to payroll.").arg(date);
    else
        other = QStringLiteral("Another user or program is processing or uploading the DTR of the payroll date %1.").arg(date);
    m_refusal = other + (kind == Kind::Processing
                             ? QStringLiteral(" Nothing has been processed. Please process again once it is done.")
                             : QStringLiteral(" Nothing has been uploaded. Please upload again once it is done."));
}

PeriodRunLock::~PeriodRunLock()
{
    try {
        Release();
    } catch (const std::exception&) {
        // (a connection that is lost has let its locks go with it)
    }
}

void PeriodRunLock::Release()
{
    while (!m_taken.isEmpty()) m_cn.UnlockRun(m_taken.takeLast());
}

bool RefuseWhileRunElsewhere(const PeriodRunLock& lock)
{
    if (lock.Held()) return false;
    ShowMessage(lock.Refusal(), vbExclamation, ApplicationTitle());
    return true;
}

bool RefuseWhilePeriodRun()
{
    if (!PeriodRun::Active()) return false;
    ShowMessage(PeriodRunRefusalText(PeriodRun::What()), vbExclamation, ApplicationTitle());
    return true;
}

} // namespace tallora
