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

namespace tallora {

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

// The refusal's text: "<what> is going on. Wait until it ends, or cancel it, before changing the
// payroll period."
QString PeriodRunRefusalText(const QString& what);
// True, after the message, when a run goes on.
bool RefuseWhilePeriodRun();

} // namespace tallora
