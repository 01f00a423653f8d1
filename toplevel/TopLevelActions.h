#pragma once
// The commands the main window runs itself; toplevel/Registration.h registers them with the
// dispatcher.
#include "toplevel/TopLevelData.h"
#include <QString>
#include <vector>

namespace tallora {

class clsPayrollSetup;

// Where an upload of the current period was started: the menu (no password needed) or the
// menu-password prompt. They differ only in the log row they write.
enum class UploadEntry { MainWindow, PasswordPrompt };

// "keyUploadToPayroll": opens the password prompt when the menu password is switched on, else
// uploads at once. A switch value that is not a number ends the command with an error.
void UploadToPayroll();
// The upload of the current period: the upload guard, the question, then the upload, its log
// row and the period's uploaded mark in one transaction. The success message follows only when
// the transaction landed; the please-wait window closes on every path.
void UploadProcessedDTR(UploadEntry entry);

// "keyLockTimekeeping" / "keyUnLockTimekeeping": the report group for the current payroll date.
void LockTimekeeping();
void UnLockTimekeeping();
// "keyUploadToPayrollLatePayroll": asks for the special payroll date and uploads it.
void UploadToPayrollLatePayroll();
// "keyUploadPassSlipToPayroll": the current period's pass slips.
void UploadPassSlipToPayroll();
// "keySwitchReportGroup": picks another report group and shows it in the status bar.
void SwitchReportGroup();
// Shows the live-logs window inside the main window.
void ShowLiveLogs();

// The question of the upload of the current period: the period it marks uploaded, the report
// groups it leaves without anything in payroll, and the days of the period not come yet.
QString UploadQuestion(const clsPayrollSetup& setup, const std::vector<UnprocessedGroup>& unprocessed,
                       const QString& daysNotCome);
// The days of a period after today, as the question names them ("12/18/2026 - 12/31/2026 (14
// days)"); empty when none is left.
QString DaysNotCome(const QString& startDate, const QString& endDate);

// The special payroll date typed into the input box, as it is sent ("MM/dd/yyyy"); empty when
// the text is no date.
QString SpecialPayrollDate(const QString& typed);

// The command texts.
QString MenuSwitchQuery();    // " Select value From tbcpayrollsetup where property = 'EnableTimeKeepingPassword'"
QString UploadStatement(bool multipleCompany, const QString& companyCode);
QString UploadLogStatement(const QString& payrollDate, const QString& startDate, const QString& endDate,
                           const QString& userId);
QString MarkUploadedStatement(const QString& payrollDate, const QString& startDate, const QString& endDate);
QString LockStatement(const QString& payrollDate, const QString& reportGroup, const QString& userId, bool lock);
// How many open locks the report group has for the payroll date (one column).
QString LockedCountQuery(const QString& payrollDate, const QString& reportGroup);

} // namespace tallora
