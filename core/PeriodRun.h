#pragma once
// The run that reads the current period from its start to its end and must not see it change
// on the way: processing all employees. While it goes on (it yields to the event loop), the
// commands that change the period (uploads, lock and unlock, the period's definition, another
// report group or company) are refused with a message instead of running under it.
//
//   PeriodRun run(QStringLiteral("Processing of all employees"));   // for the time of the run
//   ...
//   if (RefuseWhilePeriodRun()) return;                               // in a command
#include <QString>
#include <QStringList>

namespace tallora {

class Connection;

class PeriodRun {
public:
    explicit PeriodRun(const QString& what);
    ~PeriodRun();
    PeriodRun(const PeriodRun&) = delete;
    PeriodRun& operator=(const PeriodRun&) = delete;

    // Whether a run goes on, and what it is.
    static bool Active();
    static QString What();

private:
    QString m_previous;
};

// The same across programs and clients: a processing run and an upload of one payroll date and
// report group exclude each other, and the upload of the whole period excludes every run of its
// payroll date. The lock is asked for once, before the run begins, never waited for; it is held
// until the object goes, and goes with the connection (a program that dies holds none).
//
//   PeriodRunLock lock(cn, PeriodRunLock::Kind::Processing, payrollDate, reportGroup);
//   if (!lock.Held()) { ShowMessage(lock.Refusal(), ...); return; }
class PeriodRunLock {
public:
    enum class Kind { Processing, GroupUpload, PeriodUpload };
    // When the holder is noted (the rows that a refusal of another run reads to name him): as
    // the lock is taken, or only when NoteHolder() is called, once the run is sure to write (an
    // upload that finds nothing to upload writes no row at all).
    enum class Note { Now, Later };
    PeriodRunLock(Connection& cn, Kind kind, const QString& payrollDate, const QString& reportGroup = QString(),
                  Note note = Note::Now);
    ~PeriodRunLock();
    PeriodRunLock(const PeriodRunLock&) = delete;
    PeriodRunLock& operator=(const PeriodRunLock&) = delete;

    bool Held() const { return m_held; }
    // Notes this user and computer as the holder of the lock held (once; nothing when not held).
    void NoteHolder();
    // When not held: what another user or program is doing, and that nothing was done.
    QString Refusal() const { return m_elsewhere + m_refusal; }
    // When not held: what another user or program is doing, alone (for a refusal of some other
    // work than the run's own).
    QString Elsewhere() const { return m_elsewhere; }

private:
    void Release();
    Connection& m_cn;
    QStringList m_taken;
    bool m_held = false;
    bool m_noted = false;
    QString m_elsewhere, m_refusal;
};

// Takes the lock of the run; false, after the refusal (exclamation), when another holds it.
bool RefuseWhileRunElsewhere(const PeriodRunLock& lock);

// The refusal's text: "<what> is going on. Wait until it ends, or cancel it, before changing the
// payroll period."
QString PeriodRunRefusalText(const QString& what);
// True, after the message, when a run goes on.
bool RefuseWhilePeriodRun();

} // namespace tallora
