/*
 * Asks for the date range of a fixed-schedule copy in a small captionless dialog. The pickers get
 * their values only in Form_Load, which proposes the current timekeeping period and falls back to
 * today for a date that does not parse. Save checks the order of the two dates and asks for
 * confirmation. Only then does it set the range and blnCopy and accept, so the caller reads all
 * three after the dialog closes.
 */
#include "shifts/frmBuildFixedScheduleDate.h"
#include "platform/db/Clock.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"

namespace tallora {

frmBuildFixedScheduleDate::frmBuildFixedScheduleDate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuildFixedScheduleDate"));
    setWindowTitle(QString());
    FormBuilder form(this);
    form.Size(5160, 2040);
    form.Label(QStringLiteral("lblInfo"), QStringLiteral("Enter the range of the schedule to be filled up."), {240, 180, 4800, 285});
    form.Label(QStringLiteral("lblFrom"), QStringLiteral("From"), {240, 660, 600, 255});
    dtpRange[0] = form.Date(Indexed("dtpRange", 0), {900, 600, 1500, 315});
    form.Label(QStringLiteral("lblTo"), QStringLiteral("To"), {240, 1080, 600, 255});
    dtpRange[1] = form.Date(Indexed("dtpRange", 1), {900, 1020, 1500, 315});
    for (DTPicker* p : dtpRange) p->setFormat(dtpShortDate);
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {3240, 600, 1500, 420}, [this] { cmdSave_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {3240, 1140, 1500, 420}, [this] { reject(); });
}

void frmBuildFixedScheduleDate::Form_Load()
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // The settings are read again here, so the proposed range is the period stored now rather than
    // the one cached when the program started.
    setup.Load_CurrentTimekeepingSettings();
    dtpRange[0]->setValue(ParseDate(setup.StartDate()).value_or(Today()));
    dtpRange[1]->setValue(ParseDate(setup.EndDate()).value_or(Today()));
    // Cleared on each load, so a range confirmed in an earlier showing of the same dialog does not
    // count as a new confirmation.
    blnCopy = false;
}

void frmBuildFixedScheduleDate::cmdSave_Click()
{
    const QDate from = dtpRange[0]->Date(), to = dtpRange[1]->Date();
    // Equal dates pass, so a single-day range is allowed.
    if (to < from) {
        ShowMessage(QStringLiteral("Date From must be earlier than the Date To."), vbExclamation + vbOKOnly, QStringLiteral("Message"));
        return;
    }
    // No is the default button; any answer but Yes leaves the dialog open with nothing stored.
    if (MsgBox(QStringLiteral("Schedules entered in the schedule entry will be overwritten.") + QStringLiteral("\r\n") +
                   QStringLiteral("Are you sure you want to copy the fixed schedule of the selected employee for the specified "
                                  "date range?") + QStringLiteral("\r\n"),
               vbQuestion + vbYesNo + vbDefaultButton2) != vbYes)
        return;
    // These fields are set only on this path, so Close, which rejects, always leaves blnCopy
    // false.
    blnCopy = true;
    StartDate = from;
    EndDate = to;
    accept();
}

} // namespace tallora
