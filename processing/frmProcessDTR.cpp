#include "processing/frmProcessDTR.h"
#include "core/UploadLock.h"
#include "core/EmployeeListHint.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Messages.h"
#include "reports/frmReportOption.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

namespace {

const DtrProcessShape kShape{"frmProcessDTR", " Process Daily Time Record", "Processing of all employees", 6185, 6185};

} // namespace

frmProcessDTR::frmProcessDTR(QWidget* parent) : DtrProcessScreen(kShape, parent)
{
    const FormBuilder all = Form().In(Form().Frame("fraAll", "All Employees", {5100, 420, 2100, 1380}));
    MakeProcessAll(all, {180, 300, 1740, 420});
    cmdDeleteAll = all.Button("cmdDeleteAll", "Delete Logs", {180, 780, 1740, 420}, [this] { cmdDeleteAll_Click(); });

    const FormBuilder one = Form().In(Form().Frame("fraIndividual", "Individual Employee", {5100, 1920, 2100, 1860}));
    MakeCompute(one, {180, 300, 1740, 420});
    MakeDetails(one, {180, 780, 1740, 420});
    cmdDelete = one.Button("cmdDelete", "Delete Logs", {180, 1260, 1740, 420}, [this] { cmdDelete_Click(); });
    SetOwnCommands({cmdDelete, cmdDeleteAll, nullptr});
}

DataMonthPeriod frmProcessDTR::Period()
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    return {setup.PayrollDate(), setup.StartDate(), setup.EndDate()};
}

void frmProcessDTR::Form_Load()
{
    UserContext& ctx = Ctx();
    clsPayrollSetup& setup = ctx.gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();
    const ProcessingData data = Data();

    QList<ProcessEmployee> employees = data.Employees(
        ctx.gReportGroupCode,
        setup.IsMultipleCompany() == QLatin1String("1") ? std::optional<QString>(ctx.gCompanyCode) : std::nullopt);
    // A user who does not see every department gets only the employees his access rows reach.
    employees = ProcessingData::Reached(employees, UserReach::Current());
    ShowEmployees(employees);
    HintWhenNoEmployee(*mshEmpList, 1);

    ReadRunSettings();

    ChooseFirstRow();
}

void frmProcessDTR::ReadRunSettings()
{
    const ProcessingData data = Data();
    StartEngine(DtrVariant::Regular, data.Holidays(), data.GracePeriod());
    m_exemptedToLog = data.ExemptedToLogList();
}

DtrEmployeeInput frmProcessDTR::LoadInput(const QString& empnum) const
{
    // a run takes the list it read as it started; the details shown outside one read it anew
    if (!CommandRuns()) return Data().EmployeeInput(empnum, Period());
    return Data().EmployeeInput(empnum, Period(), m_exemptedToLog.contains(ProcessingData::ExemptedToLogKey(empnum)));
}

void frmProcessDTR::PrefetchInput(const QString& empnum) const
{
    Data().PrefetchEmployeeInput(empnum, Period(), true);
}

void frmProcessDTR::SaveEmployee(const QString& empnum, const DtrResult& result, bool confirmLater) const
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    Data().SaveEmployee(empnum, result, Period(), {setup.WithProcessUploadLogs(), setup.WithUserLogs(), Ctx().gUserId},
                        confirmLater);
}

std::optional<DtrProcessScreen::RunKey> frmProcessDTR::RunLockKey() const
{
    return RunKey{Ctx().gPayrollSetup().PayrollDate(), Ctx().gReportGroupCode};
}

namespace {
// the end of a delete's refusal while another program processes or uploads the period
constexpr const char* kNothingDeleted = " Nothing has been deleted. Please delete again once it is done.";

// the end of the warning when the period's upload refuses processing (one employee or all)
QString ProcessAgainLine(bool all)
{
    return all ? QStringLiteral(" If you want to make process again the DTR, please contact payroll master.")
               : QStringLiteral(" If you want to process again the DTR, please contact payroll master.");
}
} // namespace

bool frmProcessDTR::ProcessingRefusedNow() const { return LockedByUploadNow(); }

QString frmProcessDTR::RunPeriodText() const { return Ctx().gPayrollSetup().PeriodText(); }

void frmProcessDTR::WarnProcessingRefused(bool all) const { WarnAlreadyUploaded(ProcessAgainLine(all)); }

void frmProcessDTR::cmdDelete_Click()
{
    if (CommandRuns() || CurrentEmployee().isEmpty()) return;
    if (RefuseProcessing(false)) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the processed logs of the selected employee?") + ChosenEmployeeLine(),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    // No processing run or upload of the payroll date and group goes on elsewhere (an upload
    // marks the period only at its end); the lock and the rows read again in the delete's
    // transaction: the period may have been uploaded while the question was open. Deleting what
    // is not there is said as such.
    ProcessingData::Deletion done;
    {
        std::optional<PeriodRunLock> elsewhere;
        if (!TakeRunLock(elsewhere, QString::fromLatin1(kNothingDeleted), PeriodRunLock::Note::Later)) return;
        done = Data().DeleteProcessedUnlessLocked({CurrentEmployee()}, LockedByUploadNow);
    }
    if (done.locked) {
        WarnProcessingRefused(false);
        return;
    }
    if (done.rows == 0) {
        ShowMessage(QStringLiteral("Nothing was deleted: the selected employee has no processed logs."), vbInformation,
                    ApplicationTitle());
        return;
    }
    ShowMessage(QStringLiteral("Processed logs of the selected employee have been successfully deleted."), vbInformation,
                ApplicationTitle());
}

void frmProcessDTR::cmdDeleteAll_Click()
{
    if (CommandRuns()) return;
    if (RefuseProcessing(true)) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the processed logs of all employees?"),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    // Only the employees of this list: other report groups and companies keep their rows. As
    // for one employee: no run or upload elsewhere, the upload lock read again inside.
    ProcessingData::Deletion done;
    {
        std::optional<PeriodRunLock> elsewhere;
        if (!TakeRunLock(elsewhere, QString::fromLatin1(kNothingDeleted), PeriodRunLock::Note::Later)) return;
        done = Data().DeleteProcessedUnlessLocked(ListedEmployees(), LockedByUploadNow);
    }
    if (done.locked) {
        WarnProcessingRefused(true);
        return;
    }
    if (done.rows == 0) {
        ShowMessage(QStringLiteral("Nothing was deleted: none of the listed employees has processed logs."), vbInformation,
                    ApplicationTitle());
        return;
    }
    ShowMessage(QStringLiteral("Processed logs of all employees has been successfully deleted."), vbInformation,
                ApplicationTitle());
}

void frmProcessDTR::cmdPrintDTR_Click()
{
    if (CommandRuns()) return;
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    const auto end = ParseDate(setup.EndDate());
    frmReportOption& report = frmReportOption::Instance();
    report.setFormName(QStringLiteral("frmProcessDTR"));
    HideForReport();
    report.setEmpnum(CurrentEmployee());
    report.setDateFrom(setup.StartDate());
    report.setDateTo(end ? FormatDate(end->addDays(1), QStringLiteral("mm/dd/yyyy")) : setup.EndDate());
    report.setReportCode(12);
    report.setReportGroup(Ctx().gReportGroupCode);
    report.Show();
}

} // namespace tallora
