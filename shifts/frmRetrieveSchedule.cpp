#include "shifts/frmRetrieveSchedule.h"
#include "platform/db/Clock.h"
#include "core/UploadLock.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "shifts/ScheduleUpdateData.h"
#include "suite/clsFenwood.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

frmRetrieveSchedule::frmRetrieveSchedule(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmRetrieveSchedule"), QStringLiteral("Retrieve Schedule"), Placement::TopLeft);
    form.Size(5160, 1380);
    form.Label(QStringLiteral("lblDate"), QStringLiteral("Date of schedules to retrieve"), {240, 200, 3000, 255});
    dtpDate = form.Date(QStringLiteral("dtpDate"), {240, 540, 1800, 315});
    dtpDate->setFormat(dtpCustom);
    dtpDate->setCustomFormat(QStringLiteral("MM/01/yyyy"));
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Retrieve"), {2400, 480, 1200, 420}, [this] { cmdSave_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {3720, 480, 1200, 420}, [this] { close(); });
}

void frmRetrieveSchedule::Form_Load()
{
    dtpDate->setValue(Today());
}

void frmRetrieveSchedule::cmdSave_Click()
{
    // the question names the days written and whose: the month, from the previous month's days,
    // for the report group's active employees the user reaches (counted)
    const QDate first(dtpDate->Date().year(), dtpDate->Date().month(), 1);
    const QString group = Ctx().gReportGroupCode.trimmed();
    const QString groupName = Ctx().gListProvider ? Ctx().gListProvider->objRepGroup().GetItem(group).trimmed() : QString();
    const qsizetype employees = ScheduleUpdateData().RetrieveEmployees(Ctx().gReportGroupCode, UserReach::Current()).size();
    if (ShowMessage(QStringLiteral("Are you sure you want to retrieve the schedules?\r\nThe days of ") +
                        first.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" to ") +
                        first.addMonths(1).addDays(-1).toString(QStringLiteral("MM/dd/yyyy")) +
                        QStringLiteral(" from the previous month's, for %1 active employee%2 of report group ")
                            .arg(employees)
                            .arg(employees == 1 ? QString() : QStringLiteral("s")) +
                        (group.isEmpty() ? QStringLiteral("(every group)") : group) +
                        (groupName.isEmpty() || groupName == QLatin1String("UNKNOWN") ? QString() : QStringLiteral(" - ") + groupName) +
                        QLatin1Char('.'),
                    vbQuestion + vbYesNo, QStringLiteral("Message")) != vbYes)
        return;
    // Retrieved schedules change the period as any schedule entry does.
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to make changes on the schedule, please contact payroll master.")))
        return;
    UserContext& ctx = Ctx();
    // Only the employees the user reaches; the days of a period already uploaded to payroll and
    // posted days closed to him are kept as they are.
    const DatedWrite done = ScheduleUpdateData().Retrieve(dtpDate->Date(), ctx.gReportGroupCode, UserReach::Current(),
                                                          ctx.gUserId, ctx.gSetup().PostedDaysLocked());
    // Success is said only for days written, and how many; kept days are counted apart.
    QString said;
    if (done.written > 0)
        said = QStringLiteral("Schedules has been successfully retrieved.\r\n") + QString::number(done.written) +
               QStringLiteral(" day(s) of schedules were written.");
    else if (done.kept > 0 || done.uploaded > 0)
        said = QStringLiteral("No schedules were retrieved. Nothing was changed.");
    else
        said = QStringLiteral("No schedules were retrieved: the previous month has no schedules for these days. "
                              "Nothing was changed.");
    ShowMessage(said + KeptLines(done), vbInformation, QStringLiteral("Message"));
}

} // namespace tallora
