/*
 * Runs the main window's own commands: the period upload (at once or through the menu-password
 * prompt), the special-payroll and pass-slip uploads, locking and unlocking timekeeping, switching
 * the report group and the live logs. Each command first tests a user right with On() and returns
 * silently when it is off. Questions, messages and command texts are built here; every server read
 * and write goes through a fresh TopLevelData. The period upload keeps a strict order: re-entry
 * guard, refusal guards, question, cross-program period lock, processed-row check, then one
 * transaction whose outcome picks the message.
 */
#include "toplevel/TopLevelActions.h"
#include "core/modStartUp.h"
#include "core/PeriodRun.h"
#include "core/UploadLock.h"
#include "core/SharedRoutines.h"

#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"
#include "core/frmProgressWait.h"
#include "core/MainWindowHost.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "suite/clsFenwood.h"
#include "toplevel/FrmLiveLogs.h"
#include "toplevel/FrmMenuPassword.h"
#include "toplevel/MenuPassword.h"
#include "toplevel/TopLevelData.h"

namespace tallora {

namespace {

// Shared by the period upload and the special-payroll upload, so both show the same wait text and
// the same success line before their row counts.
const QString kUploadWait = QStringLiteral("Please wait while uploading data to payroll...");
const QString kUploaded = QStringLiteral("Data has been successfully uploaded to payroll.");

// A date of the period object as "MM/dd/yyyy"; a text that is no date goes as it is.
QString DateForm(const QString& text)
{
    // Only a text that ParseDateTime reads is rewritten. Anything else is passed on as given,
    // untrimmed.
    if (const auto value = ParseDateTime(text.trimmed()))
        return FormatDate(value->date(), QStringLiteral("MM/dd/yyyy"));
    return text;
}

// The please-wait window for the time of one server call: shown on construction, closed on
// every way out of the scope, errors included.
class WaitWindow {
public:
    explicit WaitWindow(const QString& text)
    {
        DoEvents();
        ShowProgressWait(text);
    }
    // Runs during stack unwinding too, so an exception from the server call still closes the
    // window before it reaches any handler.
    ~WaitWindow()
    {
        CloseProgressWait();
        DoEvents();
    }
    // Copying is deleted because a copy's destructor would close the wait window a second time.
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;
};

// One upload of the current period at a time, whichever way it was started.
bool g_uploading = false;

// Shared by both lock commands. The order is: the matching right, a yes/no question naming the
// report group, the period reread, the guarded write, then a reload of the lock state and the
// menu, whatever the write did.
void LockOrUnlock(bool lock)
{
    UserContext& ctx = Ctx();
    const QString right = lock ? ctx.gUserSettings().ActivitiesLockTimekeeping() : ctx.gUserSettings().ActivitiesUnLockTimekeeping();
    if (!On(right))
        return;
    // Throwing here, before the question, keeps the command from asking about a group it cannot
    // name.
    if (!ctx.gListProvider)
        throw DbError(QStringLiteral("The pick-list component has not been started."), ApplicationTitle());
    const QString name = ctx.gListProvider->objRepGroup().GetItem(ctx.gReportGroupCode);
    const QString question = (lock ? QStringLiteral("Are you sure you want to lock ") : QStringLiteral("Are you sure you want to unlock ")) +
                             name + QStringLiteral("?");
    // Any answer but Yes ends the command with nothing read or written.
    if (ShowMessage(question, vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;

    // the payroll date of the period current now: another user (or this one) may have saved the
    // next period since login
    ReadCurrentPeriod();
    // Taken after the reread, so the save, the reload and the messages all work on the same setup
    // object.
    clsPayrollSetup& setup = ctx.gPayrollSetup();
    bool changed = false;
    {
        WaitWindow wait(lock ? QStringLiteral("Please wait while timekeepng is being lock.")
                             : QStringLiteral("Please wait while timekeepng is being unlock."));
        // SaveLock gives false when the group was already in the asked state; in that case nothing
        // was written.
        changed = TopLevelData().SaveLock(setup.PayrollDate(), ctx.gReportGroupCode, ctx.gUserId, lock);
        DoEvents();
    }
    // Reloaded on both outcomes, after the wait window closes, so the lock state and the rebuilt
    // menu follow what the server holds even when another user made the change.
    setup.Load_LockSettings(setup.PayrollDate(), ctx.gReportGroupCode);
    MainWindow().RebuildMenu();
    if (!changed) {
        // Another user (or another program) did it since the menu was built: nothing was written.
        ShowMessage(lock ? QStringLiteral("Nothing was locked: timekeeping of ") + name + QStringLiteral(" is already locked.")
                         : QStringLiteral("Nothing was unlocked: timekeeping of ") + name + QStringLiteral(" is already unlocked."),
                    vbExclamation + vbOKOnly, ApplicationTitle());
        return;
    }
    ShowMessage(lock ? QStringLiteral("Timekeeping has been successfully locked.")
                     : QStringLiteral("Timekeeping has been successfully unlocked."),
                vbInformation + vbOKOnly, ApplicationTitle());
}

} // namespace

// ---- The upload's question ----

QString DaysNotCome(const QString& startDate, const QString& endDate)
{
    // If either date is unreadable the result is empty, which UploadQuestion treats as no such
    // paragraph.
    const auto start = ReadDateTimeText(startDate.trimmed());
    const auto end = ReadDateTimeText(endDate.trimmed());
    if (!start || !end) return QString();
    // Days up to and including today count as come, so the first day not come is the later of the
    // start and tomorrow. For a period of the 1st to the 15th with today the 12th, first is the
    // 13th, daysTo gives 2 and days is 3, so both ends are shown with "(3 days)". With today the
    // 14th only the 15th is left, shown alone with "(1 day)".
    const QDate first = std::max(start->date(), Today().addDays(1));
    // A period that ends today or earlier puts first past the end, so the result is empty.
    if (first > end->date()) return QString();
    const auto mdy = [](const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    const qint64 days = first.daysTo(end->date()) + 1;
    return (days == 1 ? mdy(first) : mdy(first) + QStringLiteral(" - ") + mdy(end->date())) + QStringLiteral(" (") +
           QString::number(days) + QLatin1String(days == 1 ? " day)" : " days)");
}

// Builds the yes/no text. The caller makes No the default button whenever either optional
// paragraph is present.
QString UploadQuestion(const clsPayrollSetup& setup, const std::vector<UnprocessedGroup>& unprocessed, const QString& daysNotCome)
{
    QString text = QStringLiteral("Are you sure you want to upload processed DTR to payroll?\r\n\r\nPeriod: ") + setup.PeriodText() +
                   QStringLiteral(". The upload marks it uploaded to payroll");
    // (marked uploaded, the period refuses another upload unless the settings allow it)
    text += On(setup.AllowUploadWithoutRestriction()) ? QStringLiteral(".")
                                                      : QStringLiteral(": afterwards no upload can send anything more of it.");
    if (!unprocessed.empty()) {
        // The first loop totals the employees for the summary sentence; the second lists each
        // group. Two groups of 4 and 7 give "their 11 active employee(s)", then one line per
        // group.
        int employees = 0;
        for (const UnprocessedGroup& g : unprocessed) employees += g.employees;
        text += QStringLiteral("\r\n\r\nThese report groups have no processed DTR in the period: their ") + QString::number(employees) +
                QStringLiteral(" active employee(s) reach payroll with nothing. Process every report group first.");
        // An empty code shows "(no report group)". A code with no description shows the code
        // alone. Otherwise code X described Y shows as "Y (X)".
        for (const UnprocessedGroup& g : unprocessed)
            text += QStringLiteral("\r\n    ") +
                    (g.code.isEmpty()   ? QStringLiteral("(no report group)")
                     : g.name.isEmpty() ? g.code
                                        : g.name + QStringLiteral(" (") + g.code + QLatin1Char(')')) +
                    QStringLiteral(": ") + QString::number(g.employees) + QStringLiteral(" active employee(s)");
    }
    if (!daysNotCome.isEmpty())
        text += QStringLiteral("\r\n\r\nThese days of the period have not come yet, and what is worked on them is not in the "
                               "upload: ") +
                daysNotCome + QLatin1Char('.');
    return text;
}

// ---- Command texts ----

QString MenuSwitchQuery()
{
    return QStringLiteral(" Select value From tbcpayrollsetup where property = 'EnableTimeKeepingPassword'");
}

QString UploadStatement(bool multipleCompany, const QString& companyCode)
{
    // A single-company database calls the procedure with no argument; with several companies the
    // current company code is passed.
    if (!multipleCompany)
        return QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll ");
    return sql::Cmd(u"proc_TIMEKEEPING_Upload_to_Payroll '{1}'", companyCode);
}

QString UploadLogStatement(const QString& payrollDate, const QString& startDate, const QString& endDate, const QString& userId)
{
    // GetDate() is evaluated by the server, so the logged upload time comes from the server's
    // clock, not this machine's.
    return sql::Cmd(u"Insert Into tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, UploadedDate, UploadedBy) "
                    u"Values ('{1}', '{2}', '{3}', GetDate(), '{4}')",
                    payrollDate, startDate, endDate, userId);
}

QString MarkUploadedStatement(const QString& payrollDate, const QString& startDate, const QString& endDate)
{
    // Unlike the lock texts, the dates go in as the caller gives them, without DateForm.
    return sql::Cmd(u"proc_TIMEKEEPING_Save_Settings '{1}', '{2}', '{3}','Y'  ", payrollDate, startDate, endDate);
}

QString LockedCountQuery(const QString& payrollDate, const QString& reportGroup)
{
    // The payroll date goes through DateForm as in LockStatement, so the count checks the same
    // date form that the lock write sends.
    return sql::Cmd(u"Select Count(*) [Locks] From tbtlocksettings Where Payrolldate = '{1}' And ReportGroupCode = '{2}' "
                    u"And Status = 'A'",
                    DateForm(payrollDate), reportGroup);
}

QString LockStatement(const QString& payrollDate, const QString& reportGroup, const QString& userId, bool lock)
{
    const QString date = DateForm(payrollDate);
    // Lock and unlock call the same procedure and differ only in the last two arguments. The user
    // id fills two parameters.
    return lock ? sql::Cmd(u" proc_TIMEKEEPING_Save_LockSettings '{1}', '{2}', '{3}', '{3}','A', '1'", date, reportGroup, userId)
                : sql::Cmd(u" proc_TIMEKEEPING_Save_LockSettings '{1}', '{2}', '{3}', '{3}','I', '2'", date, reportGroup, userId);
}

// ParseDate is tried first, and a text it rejects is tried as ISO year-month-day. Either form
// comes out as MM/dd/yyyy; anything else comes out empty, which the caller refuses.
QString SpecialPayrollDate(const QString& typed)
{
    const QString text = typed.trimmed();
    std::optional<QDate> date = ParseDate(text);
    if (!date) {
        const QDate iso = QDate::fromString(text, Qt::ISODate);
        if (iso.isValid()) date = iso;
    }
    return date ? date->toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// ---- The upload of the current period ----

void UploadToPayroll()
{
    if (!On(Ctx().gUserSettings().ActivitiesUploadtoPayroll()))
        return;
    // Read each time the command runs. A value that is not a number throws out of ReadMenuSwitch
    // and ends the command before any upload.
    const MenuSwitch passwordSwitch = TopLevelData().ReadMenuSwitch();
    // On() only for a found value equal to 1. A missing row, 0 or any other number uploads at
    // once, as from the main window.
    if (!passwordSwitch.On()) {
        UploadProcessedDTR(UploadEntry::MainWindow);
        return;
    }
    // If no prompt could be loaded, nothing is shown and nothing is uploaded.
    FrmMenuPassword* prompt = Screens().Load<FrmMenuPassword>();
    if (!prompt)
        return;
    // Set before the prompt is shown, because the prompt's Enter reads FormCode to decide whether
    // to start the upload.
    prompt->setFormCode(QStringLiteral("UploadToPayroll"));
    Screens().ShowApart<FrmMenuPassword>();
}

void UploadProcessedDTR(UploadEntry entry)
{
    // A second start while an upload is running returns at once. Release clears the flag on every
    // return and on exceptions.
    if (g_uploading)
        return;
    g_uploading = true;
    struct Release {
        ~Release() { g_uploading = false; }
    } release;

    UserContext& ctx = Ctx();
    // the password prompt reaches here without the dispatcher
    if (RefuseWhilePeriodRun() || RefuseUploadAgain())
        return;
    clsPayrollSetup& setup = ctx.gPayrollSetup();
    // (the period was read again by the guard: the question names the period current now)
    const std::vector<UnprocessedGroup> unprocessed = TopLevelData().GroupsWithoutProcessedRows(
        setup.StartDate(), setup.EndDate(), On(setup.IsMultipleCompany()), ctx.gCompanyCode);
    const QString notCome = DaysNotCome(setup.StartDate(), setup.EndDate());
    // When the question names unprocessed groups or days not come yet, No becomes the default
    // button, so Enter alone does not upload.
    const bool named = !unprocessed.empty() || !notCome.isEmpty();
    if (ShowMessage(UploadQuestion(setup, unprocessed, notCome), vbYesNo + vbQuestion + (named ? vbDefaultButton2 : 0),
                    ApplicationTitle()) != vbYes)
        return;
    // The period named in the question, kept so the check inside the transaction can tell whether
    // a new period was opened meanwhile.
    const QString askedFor = setup.PeriodText();

    // Copied once, so the lock, the processed-row check, the upload and the messages all use these
    // values even if the setup is reloaded later.
    const QString payrollDate = setup.PayrollDate();
    const QString startDate = setup.StartDate();
    const QString endDate = setup.EndDate();
    PeriodUpload upload;
    upload.multipleCompany = On(setup.IsMultipleCompany());
    upload.companyCode = ctx.gCompanyCode;
    upload.payrollDate = payrollDate;
    upload.startDate = startDate;
    upload.endDate = endDate;
    upload.userId = ctx.gUserId;
    // Picks the log row UploadPeriod writes: a user-log entry from the prompt, the upload-log row
    // from the menu.
    upload.fromPasswordPrompt = entry == UploadEntry::PasswordPrompt;
    upload.withUserLogs = setup.WithUserLogs();
    upload.withUploadLog = On(setup.WithProcessUploadLogs());
    // no processing run or upload of the payroll date goes on in another program or client
    std::unique_ptr<PeriodRunLock> elsewhere;
    // A failure to take the period lock is shown and ends the command; Release still clears the
    // re-entry flag.
    try {
        elsewhere = TopLevelData().LockPeriodUpload(payrollDate);
    } catch (const std::exception& e) {
        ShowMessage(ErrorDescription(e), vbCritical, ApplicationTitle());
        return;
    }
    // Returning here destroys the lock object held by elsewhere.
    if (RefuseWhileRunElsewhere(*elsewhere)) return;
    const auto nothingToUpload = [&] {
        ShowMessage(QStringLiteral("Nothing to upload: there is no processed DTR from ") + startDate + QStringLiteral(" to ") +
                        endDate + QStringLiteral("."),
                    vbInformation + vbOKOnly, ApplicationTitle());
    };
    // Nothing processed (no run can add any while the lock is held): said, and nothing written,
    // not even the note of who holds the lock.
    // No message waits under the lock: it goes before anything is said.
    try {
        // The lock is released before the message, so no dialog waits while it is held. The error
        // path below keeps the same order.
        if (!TopLevelData().HasProcessedRows(startDate, endDate, upload.multipleCompany, upload.companyCode)) {
            elsewhere.reset();
            nothingToUpload();
            return;
        }
    } catch (const std::exception& e) {
        elsewhere.reset();
        ShowMessage(ErrorDescription(e), vbCritical, ApplicationTitle());
        return;
    }
    // Who holds the lock is noted only once there is something to upload.
    elsewhere->NoteHolder();
    std::optional<int> moved;
    bool periodMoved = false;
    {
        // The wait window covers only the transaction and closes before any message. An exception
        // from UploadPeriod leaves the function, closing the window and destroying the lock on the
        // way out.
        WaitWindow wait(kUploadWait);
        // The data, its log row and the period's mark land together or not at all; another
        // timekeeper's upload of the period since the question above is found inside, and so is
        // a new period opened since: the server uploads the period current now, which is not
        // the one the question named.
        moved = TopLevelData().UploadPeriod(upload, [&] {
            // Runs inside UploadPeriod's transaction before anything is sent. Returning true
            // leaves moved empty and writes nothing.
            if (UploadAgainRefusedNow()) return true;
            // Recorded so the outcome below can tell a moved period from an upload refused as a
            // repeat.
            periodMoved = Ctx().gPayrollSetup().PeriodText() != askedFor;
            return periodMoved;
        });
    }
    // Released before the result messages, so none of them waits under the lock.
    elsewhere.reset();
    // An empty result is a refusal. With periodMoved set, the message names both periods;
    // otherwise it warns that the period was already uploaded.
    if (!moved && periodMoved) {
        ShowMessage(UploadPeriodMovedText(askedFor, setup.PeriodText()), vbExclamation + vbOKOnly, ApplicationTitle());
        return;
    }
    if (!moved) {
        WarnAlreadyUploaded(UploadAgainLine());
        return;
    }
    // Zero moved rows wrote neither a log row nor the mark, so the same nothing-to-upload message
    // applies.
    if (*moved == 0) {
        nothingToUpload();
        return;
    }
    ShowMessage(kUploaded + QStringLiteral("\r\n") + QString::number(*moved) + QStringLiteral(" processed row(s) uploaded."),
                vbInformation + vbOKOnly, ApplicationTitle());
}

// ---- The other commands ----

void LockTimekeeping() { LockOrUnlock(true); }

void UnLockTimekeeping() { LockOrUnlock(false); }

// The special-payroll upload: its own right, a question, a typed date, then one procedure call
// that answers both the moved count and the employees left out.
void UploadToPayrollLatePayroll()
{
    if (!On(Ctx().gUserSettings().ActivitiesProcessLateFiledOT()))
        return;
    if (ShowMessage(QStringLiteral("Are you sure you want to upload processed DTR (Special Payroll) to payroll?"),
                    vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    const QString typed = InputBox(QStringLiteral("Please enter payroll date to upload") + QStringLiteral("\r\n\r\n") +
                                       QStringLiteral("Format: MM/dd/yyyy"),
                                   QStringLiteral("Special Payroll"), QString());
    // An empty or unreadable date is refused with a message before anything is sent.
    const QString date = SpecialPayrollDate(typed);
    if (date.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter a valid date."), vbExclamation + vbOKOnly, ApplicationTitle());
        return;
    }
    TopLevelData::LateUpload upload;
    {
        WaitWindow wait(kUploadWait);
        // One call answers both the moved count and the names left out.
        upload = TopLevelData().UploadLatePayroll(date);
        DoEvents();
    }
    // the employees left out are named; the others are uploaded
    const QString leftOut = upload.refused.isEmpty()
                                ? QString()
                                : QStringLiteral("\r\n\r\nThese employees have not been uploaded:\r\n") + upload.refused;
    // There are four outcomes. Nothing moved with names left out gives a warning. Nothing moved
    // and nobody left out gives information. Rows moved show their count, with a warning icon and
    // the names when some were left out.
    if (upload.moved == 0) {
        if (!leftOut.isEmpty()) {
            ShowMessage(QStringLiteral("Nothing has been uploaded for the special payroll date ") + date + QStringLiteral(".") +
                            leftOut,
                        vbExclamation + vbOKOnly, ApplicationTitle());
            return;
        }
        ShowMessage(QStringLiteral("Nothing to upload: there is no processed DTR for the special payroll date ") + date +
                        QStringLiteral("."),
                    vbInformation + vbOKOnly, ApplicationTitle());
        return;
    }
    ShowMessage(kUploaded + QStringLiteral("\r\n") + QString::number(upload.moved) +
                    QStringLiteral(" processed row(s) uploaded.") + leftOut,
                leftOut.isEmpty() ? vbInformation + vbOKOnly : vbExclamation + vbOKOnly, ApplicationTitle());
}

void UploadPassSlipToPayroll()
{
    UserContext& ctx = Ctx();
    if (!On(ctx.gUserSettings().ActivitiesUploadPassSliptoPayroll()))
        return;
    clsPayrollSetup& setup = ctx.gPayrollSetup();
    // Reloaded before asking, so the dates in the question are the ones sent.
    setup.Load_CurrentTimekeepingSettings();
    if (ShowMessage(QStringLiteral("Are you sure you want to upload personal pass slip(s) from ") + setup.StartDate() +
                        QStringLiteral(" to ") + setup.EndDate() + QStringLiteral(" to payroll?"),
                    vbYesNo + vbQuestion, QStringLiteral("Message")) != vbYes)
        return;
    // The question shows the dates as stored; the call below sends them through DateForm.
    DoEvents();
    // The slips move and are marked in one transaction: all of them or none.
    const int moved =
        TopLevelData().UploadPassSlips(DateForm(setup.PayrollDate()), DateForm(setup.StartDate()), DateForm(setup.EndDate()));
    DoEvents();
    // A zero count means the transaction moved nothing. The message names the dates as the setup
    // holds them.
    if (moved == 0) {
        ShowMessage(QStringLiteral("Nothing to upload: there is no pass slip from ") + setup.StartDate() +
                        QStringLiteral(" to ") + setup.EndDate() + QStringLiteral("."),
                    vbInformation + vbOKOnly, QStringLiteral("Message"));
        return;
    }
    ShowMessage(QStringLiteral("Pass slip has been successfully uploaded to payroll") + QStringLiteral("\r\n") +
                    QString::number(moved) + QStringLiteral(" pass slip(s) moved."),
                vbInformation + vbOKOnly, QStringLiteral("Message"));
}

void SwitchReportGroup()
{
    UserContext& ctx = Ctx();
    // Throws before the list opens when the pick-list component is missing, as LockOrUnlock does.
    if (!ctx.gListProvider)
        throw DbError(QStringLiteral("The pick-list component has not been started."), ApplicationTitle());
    Fenwood::clsList groups = ctx.gListProvider->objRepGroup();
    // Only a pick, signalled by ShowList returning true, changes anything; otherwise the panel is
    // just shown again.
    if (groups.ShowList(QString(), true, false)) {
        // A group whose timekeeping is locked for the payroll date is not worked in, as at
        // start-up, unless the user may unlock: the group worked in stays.
        clsPayrollSetup& setup = ctx.gPayrollSetup();
        // The picked group's lock settings are loaded only to test whether it is locked for the
        // current payroll date.
        setup.Load_LockSettings(setup.PayrollDate(), groups.Code());
        // The switch is refused only when the group is locked and the unlock right is not exactly
        // "1".
        if (setup.IsLocked() && ctx.gUserSettings().ActivitiesUnLockTimekeeping() != QLatin1String("1")) {
            ShowMessage(LockedReportGroupText(groups.GetItem(groups.Code())), vbCritical, QStringLiteral("Message"));
            // Reloads the lock settings of the group still worked in, so the setup goes on
            // describing it rather than the refused pick.
            setup.Load_LockSettings(setup.PayrollDate(), ctx.gReportGroupCode);
        } else {
            ctx.gReportGroupCode = groups.Code();
        }
    }
    // Shown on every path: picked, refused or cancelled.
    MainWindow().ShowReportGroupPanel();
}

// Opens the live-logs window through the screen registry.
void ShowLiveLogs() { Screens().Show<FrmLiveLogs>(); }

} // namespace tallora
