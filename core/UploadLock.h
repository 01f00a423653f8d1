#pragma once
// The upload lock of the current payroll period.
//
// Once the period has been uploaded to payroll ("Y") and the setting
// LockTimekeepingAfterUploadToPayroll is "1", nothing that feeds the period (logs, schedules,
// overtime, processing) may change; uploading the period again is refused unless the setting
// AllowUploadWithoutRestriction is "1". Both checks reread the current period first and, when
// they refuse, show "WARNING! Data has already been uploaded to payroll." with the caller's
// second line (critical icon, title "Message").
#include <QString>

namespace tallora {

class Connection;

class clsPayrollSetup;

// Whether the period's timekeeping is locked by its upload (no message, no reread).
bool IsLockedByUpload(const clsPayrollSetup& setup);
// Whether uploading the period again is refused (no message, no reread).
bool IsUploadAgainRefused(const clsPayrollSetup& setup);

// The warning itself, with the caller's second line.
void WarnAlreadyUploaded(const QString& secondLine);
// The second line of a refused upload.
QString UploadAgainLine();
// Why an upload whose question named the period `asked` wrote nothing: another user made the
// period `now` current meanwhile (the server uploads the period current when it runs).
QString UploadPeriodMovedText(const QString& asked, const QString& now);

// Rereads the current period; true, after the warning, when its timekeeping is locked.
// `secondLine` is what the user cannot do, e.g. " If you want to process again the DTR, please
// contact payroll master."
bool RefuseWhenLockedByUpload(const QString& secondLine);
// Rereads the current period; true, after the warning, when uploading again is refused.
bool RefuseUploadAgain();
// The same without the warning: read again inside the upload's own transaction, so that of two
// timekeepers uploading one period at once, the second finds the first one's mark.
bool UploadAgainRefusedNow();
// Rereads the current period, no warning: whether its timekeeping is locked by its upload now
// (read again inside a save's own transaction, after its question).
bool LockedByUploadNow();

// The condition (SQL text, in parentheses) that payroll has received the day ("MM/dd/yyyy"): no
// payroll period not yet uploaded holds it, and it is not later than every period. Only such a
// day's overtime is filed late.
QString ReceivedByPayrollCondition(const QString& day);
// That condition read on `cn` now (inside the caller's transaction when it holds one).
bool ReceivedByPayroll(Connection& cn, const QString& day);
// Which period will pay a day payroll has not received ("MM/dd/yyyy"), as a refusal names it:
// "the payroll period of payroll date P (S - E), not yet uploaded to payroll: that period pays
// it", or, when no period holds the day yet, "no payroll period yet: the period that comes to
// hold it pays it".
QString PeriodThatPaysDayText(Connection& cn, const QString& day);

} // namespace tallora
