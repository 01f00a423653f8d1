#include "core/PeriodRun.h"
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"

#include <QSysInfo>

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

// Notes this user and computer as the holder of the locks just taken. Only the refusal of
// another run reads it, so a note that cannot be written (a race with another holder of a
// shared lock) leaves the run as it is.
void NoteHolders(Connection& cn, const QStringList& names)
{
    const QString user = Ctx().gUserId.trimmed(), computer = QSysInfo::machineHostName().left(50);
    try {
        cn.BeginTrans();
        try {
            for (const QString& name : names) {
                cn.Execute(sql::Cmd(u"DELETE FROM tbsRunHolder WHERE LockName = '{1}'", name));
                cn.Execute(sql::Cmd(u"INSERT INTO tbsRunHolder (LockName, UserId, ComputerName, TakenDate) "
                                    u"VALUES ('{1}', '{2}', '{3}', GetDate())",
                                    name, user, computer));
            }
            cn.CommitTrans();
        } catch (const DbError&) {
            cn.RollbackTrans();
        }
    } catch (const DbError&) {
    }
}

// Who holds the lock `name`, as the refusal names it: the user and computer its run noted, or
// "Another user or program" when none was noted.
QString Holder(Connection& cn, const QString& name)
{
    try {
        RecordsetPtr rs = cn.OpenRecordset(
            sql::Cmd(u"SELECT UserId, ComputerName FROM tbsRunHolder WHERE LockName = '{1}'", name), adOpenForwardOnly,
            adLockReadOnly);
        if (!rs->AtEnd()) {
            const QString user = rs->Fields(QStringLiteral("UserId")).Text().trimmed();
            const QString computer = rs->Fields(QStringLiteral("ComputerName")).Text().trimmed();
            if (!user.isEmpty() && !computer.isEmpty())
                return QStringLiteral("The user %1 on the computer %2").arg(user, computer);
        }
    } catch (const DbError&) {
    }
    return QStringLiteral("Another user or program");
}

} // namespace

PeriodRunLock::PeriodRunLock(Connection& cn, Kind kind, const QString& payrollDate, const QString& reportGroup, Note note)
    : m_cn(cn)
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
    if (m_held) {
        if (note == Note::Now) NoteHolder();
        return;
    }
    Release();
    // what the other does, as far as its locks tell, and who does it
    QString holder;
    const auto elsewhere = [&](std::initializer_list<QString> parts) {
        const QString name = LockName(parts);
        if (!m_cn.RunLockHeldElsewhere(name)) return false;
        holder = Holder(m_cn, name);
        return true;
    };
    const QString date = d.trimmed(), group = g.trimmed();
    QString other;
    if (elsewhere({QStringLiteral("upload"), d}))
        other = QStringLiteral("%1 is uploading the DTR of the payroll date %2 to payroll.").arg(holder, date);
    else if (kind != Kind::PeriodUpload && elsewhere({QStringLiteral("processing"), d, g}))
        other = QStringLiteral("%1 is processing the DTR of report group %2 for the payroll date %3.").arg(holder, group, date);
    else if (kind != Kind::PeriodUpload && elsewhere({QStringLiteral("upload"), d, g}))
        other = QStringLiteral("%1 is uploading the DTR of report group %2 for the payroll date %3 to payroll.").arg(holder, group, date);
    else if (kind == Kind::PeriodUpload && elsewhere({QStringLiteral("processing"), d}))
        other = QStringLiteral("%1 is processing the DTR for the payroll date %2.").arg(holder, date);
    else if (kind == Kind::PeriodUpload && elsewhere({QStringLiteral("group upload"), d}))
        other = QStringLiteral("%1 is uploading the DTR of the payroll date %2 to payroll.").arg(holder, date);
    else
        other = QStringLiteral("Another user or program is processing or uploading the DTR of the payroll date %1.").arg(date);
    m_elsewhere = other;
    m_refusal = kind == Kind::Processing ? QStringLiteral(" Nothing has been processed. Please process again once it is done.")
                                         : QStringLiteral(" Nothing has been uploaded. Please upload again once it is done.");
}

void PeriodRunLock::NoteHolder()
{
    if (!m_held || m_noted) return;
    m_noted = true;
    NoteHolders(m_cn, m_taken);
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
