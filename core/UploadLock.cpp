/*
 * Decides, from the current payroll period's settings, whether timekeeping is locked after an
 * upload or a repeat upload is refused. The checks ending in Now and the Refuse checks first
 * reload the period into the shared payroll setup. It also builds and runs the SQL test of whether
 * payroll has received a day, and names the period that will pay a day not yet received.
 */
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"

namespace tallora {

namespace {

const QLatin1String kOn("1");
const QLatin1String kUploaded("Y");

// Reloads before each check, so the test uses what this load reads rather than values kept from an
// earlier one.
clsPayrollSetup& ReloadedPeriod()
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();
    return setup;
}

} // namespace

void WarnAlreadyUploaded(const QString& secondLine)
{
    ShowMessage(QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\n") + secondLine,
                vbCritical + vbOKOnly, QStringLiteral("Message"));
}

QString UploadAgainLine() { return QStringLiteral(" If you want to upload the data again please contact payroll master."); }

QString UploadPeriodMovedText(const QString& asked, const QString& now)
{
    return QStringLiteral("Nothing has been uploaded: the current payroll period is now ") + now +
           QStringLiteral(", no longer the period ") + asked +
           QStringLiteral(" the question named (another user opened it meanwhile). Please check it and upload again.");
}

bool IsLockedByUpload(const clsPayrollSetup& setup)
{
    // Both values must match exactly; any other value, such as "0" or "", counts as off.
    return setup.LockTimekeepingAfterUploadToPayroll() == kOn && setup.IsUploadedToPayroll() == kUploaded;
}

bool IsUploadAgainRefused(const clsPayrollSetup& setup)
{
    // A period not marked "Y" is never refused, whatever the setting.
    return setup.AllowUploadWithoutRestriction() != kOn && setup.IsUploadedToPayroll() == kUploaded;
}

bool RefuseWhenLockedByUpload(const QString& secondLine)
{
    if (!IsLockedByUpload(ReloadedPeriod()))
        return false;
    WarnAlreadyUploaded(secondLine);
    return true;
}

bool UploadAgainRefusedNow() { return IsUploadAgainRefused(ReloadedPeriod()); }

bool LockedByUploadNow() { return IsLockedByUpload(ReloadedPeriod()); }

QString ReceivedByPayrollCondition(const QString& day)
{
    // A NULL IsUploaded counts as 'N'. A day held only by uploaded periods counts as received. A
    // day after the end of every period does not, even though no open period holds it.
    return sql::Cmd(u"(Not Exists (Select 1 From tbcPayrollPeriod Where PeriodStart <= '{1}' and PeriodEnd >= '{1}' and "
                    u"IsNull(IsUploaded, 'N') <> 'Y') and Exists (Select 1 From tbcPayrollPeriod Where PeriodEnd >= '{1}'))",
                    day);
}

bool ReceivedByPayroll(Connection& cn, const QString& day)
{
    const RecordsetPtr rs = cn.OpenRecordset(QStringLiteral("Select Case When ") + ReceivedByPayrollCondition(day) +
                                                 QStringLiteral(" Then 1 Else 0 End [Received]"),
                                             adOpenForwardOnly, adLockReadOnly);
    // No row counts as not received.
    const bool received = !rs->AtEnd() && rs->Fields(0).Int() > 0;
    rs->Close();
    return received;
}

QString PeriodThatPaysDayText(Connection& cn, const QString& day)
{
    const auto mdy = [](const QDateTime& d) { return d.date().toString(QStringLiteral("MM/dd/yyyy")); };
    const RecordsetPtr rs = cn.OpenRecordset(
        sql::Cmd(u"Select PayrollDate, PeriodStart, PeriodEnd From tbcPayrollPeriod Where PeriodStart <= '{1}' and "
                 u"PeriodEnd >= '{1}' and IsNull(IsUploaded, 'N') <> 'Y' Order by PayrollDate",
                 day),
        adOpenForwardOnly, adLockReadOnly);
    // The default text stays when no open period holds the day. When several do, the one with the
    // earliest payroll date is named.
    QString text = QStringLiteral("no payroll period yet: the period that comes to hold it pays it");
    if (!rs->AtEnd())
        text = QStringLiteral("the payroll period of payroll date ") + mdy(rs->Fields(0).DateTime()) + QStringLiteral(" (") +
               mdy(rs->Fields(1).DateTime()) + QStringLiteral(" - ") + mdy(rs->Fields(2).DateTime()) +
               QStringLiteral("), not yet uploaded to payroll: that period pays it");
    rs->Close();
    return text;
}

bool RefuseUploadAgain()
{
    if (!UploadAgainRefusedNow())
        return false;
    WarnAlreadyUploaded(UploadAgainLine());
    return true;
}

} // namespace tallora
