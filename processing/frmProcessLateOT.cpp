/*
 * The special-payroll processing screen: the payroll date picker chooses which employees are
 * listed and where their punch reading starts, and the shared processing screen drives the
 * processing through the overrides here. Form_Load and a date change both reload the employees,
 * then the log start, then choose the first row. The order matters because loading the highlighted
 * employee reads punches from the log start. The m_loading flag stops the picker's Change from
 * reloading while Form_Load sets the date.
 */
#include "processing/frmProcessLateOT.h"
#include "platform/db/Clock.h"
#include "processing/dtr/DtrDateTime.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Messages.h"
#include "reports/frmReportOption.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>

namespace tallora {

namespace {

const DtrProcessShape kShape{"frmProcessLateOT", " Process Daily Time Record (Special Payroll)",
                                "Processing of the special payroll", 6185, 6000};

} // namespace

frmProcessLateOT::frmProcessLateOT(QWidget* parent) : DtrProcessScreen(kShape, parent)
{
    const FormBuilder date = Form().In(Form().Frame("fraPayrollDate", "Payroll Date", {5100, 420, 2100, 900}));
    dtpPayrollDate = date.Date("dtpPayrollDate", {180, 360, 1740, 345});
    // The handler is skipped while m_loading is set, so the date Form_Load puts in does not reload
    // the list before the engine is started.
    connect(dtpPayrollDate, &DTPicker::Change, this, [this] {
        if (!m_loading) dtpPayrollDate_Change();
    });

    const FormBuilder all = Form().In(Form().Frame("fraAll", "All Employees", {5100, 1440, 2100, 900}));
    MakeProcessAll(all, {180, 300, 1740, 420});
    const FormBuilder one = Form().In(Form().Frame("fraIndividual", "Individual Employee", {5100, 2460, 2100, 1380}));
    MakeCompute(one, {180, 300, 1740, 420});
    MakeDetails(one, {180, 780, 1740, 420});
    // the payroll date chooses the run's employees: it stays while a command runs
    SetOwnCommands({dtpPayrollDate, nullptr, nullptr});
}

QString frmProcessLateOT::PayrollDate() const
{
    const QDateTime d = dtpPayrollDate->Value();
    // An invalid picker value gives an empty string; the loads, save, cleanup and print below
    // treat it as no payroll date.
    return d.isValid() ? d.date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

void frmProcessLateOT::Form_Load()
{
    UserContext& ctx = Ctx();
    ReadCurrentPeriod();   // as stored now: another user may have opened the next period
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        // The company's current payroll date is used when it parses as a date; otherwise today's
        // date.
        dtpPayrollDate->setValue(ParseDate(ctx.gCompanySetup().GetCurrentPayrollDate()).value_or(Today()));
    }
    StartEngine(DtrVariant::Special, Data().Holidays(), Data().GracePeriod());
    LoadLatePayrollEmployees();
    LatePayrollLogStart();
    // the punches are read from the log start: the highlighted employee is loaded after it
    ChooseFirstRow();
}

void frmProcessLateOT::LoadLatePayrollEmployees()
{
    // The employee chosen under the old date is dropped before the new list is shown.
    ForgetEmployee();
    const QString date = PayrollDate();
    // With no date the data layer is not asked, and the list is shown empty.
    QList<ProcessEmployee> employees = date.isEmpty() ? QList<ProcessEmployee>() : Data().LatePayrollEmployees(date);
    // A user who does not see every department gets only the employees his access rows reach.
    employees = ProcessingData::Reached(employees, UserReach::Current());
    ShowEmployees(employees);
    mshEmpList->setColWidth(2, 2800);
}

void frmProcessLateOT::LatePayrollLogStart()
{
    const QString date = PayrollDate();
    m_logStart = date.isEmpty() ? QString() : Data().LatePayrollLogStart(date);
}

void frmProcessLateOT::dtpPayrollDate_Change()
{
    // The date chooses the run's employees, so a change while a command runs reloads nothing.
    if (CommandRuns()) return;
    LoadLatePayrollEmployees();
    LatePayrollLogStart();
    // the punches are read from the log start: the highlighted employee is loaded after it
    ChooseFirstRow();
}

DtrEmployeeInput frmProcessLateOT::LoadInput(const QString& empnum) const
{
    // m_logStart must already be read for the current date, which the load order above keeps.
    return Data().LatePayrollInput(empnum, {PayrollDate(), m_logStart, Ctx().gPayrollSetup().ClientType()});
}

void frmProcessLateOT::SaveEmployee(const QString& empnum, const DtrResult& result, bool confirmLater) const
{
    const QString date = PayrollDate();
    // A row without a payroll date cannot be kept apart for the special upload, so saving throws
    // instead.
    if (date.isEmpty()) throw DataMonthRowError(QStringLiteral("Choose the payroll date first."));
    Data().SaveLatePayrollEmployee(empnum, result, date, confirmLater);
}

void frmProcessLateOT::RemoveRowsWithoutSources() const
{
    const QString date = PayrollDate();
    // With no date chosen nothing is removed.
    if (!date.isEmpty()) Data().RemoveLatePayrollRowsWithoutFilings(date);
}

void frmProcessLateOT::cmdPrintDTR_Click()
{
    if (CommandRuns()) return;
    const QString date = PayrollDate();
    // With no date the message names an empty date.
    if (date.isEmpty() || Data().LatePayrollScheduleCount(date) == 0) {
        ShowMessage(QStringLiteral("There is no late-payroll schedule for the payroll date ") + date +
                        QStringLiteral(": there is nothing to print."),
                    vbExclamation, ApplicationTitle());
        return;
    }
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // This loads the special payroll's start and end dates, which the report range reads right
    // after.
    setup.Load_LatePayroll_Dates(date);
    frmReportOption& report = frmReportOption::Instance();
    report.setFormName(QStringLiteral("frmProcessLateOT"));
    HideForReport();
    report.setDateFrom(setup.SpecialPayroll_StartDate());
    report.setDateTo(setup.SpecialPayroll_EndDate());
    report.setReportCode(28);
    // Empty employee and report group: the report is not narrowed to one employee or group.
    report.setEmpnum(QString());
    report.setReportGroup(QString());
    report.Show();
}

} // namespace tallora
