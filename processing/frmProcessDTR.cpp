#include "processing/frmProcessDTR.h"
#include "core/PeriodRun.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateText.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "platform/ui/Units.h"
#include "processing/frmLogDetails.h"
#include "reports/frmReportOption.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

namespace tallora {

namespace {

constexpr int kWidth = 7410;
constexpr int kHeight = 6185;
constexpr int kRunningHeight = 6735;

} // namespace

frmProcessDTR::frmProcessDTR(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProcessDTR"));
    setWindowTitle(QStringLiteral(" Process Daily Time Record"));
    setAttribute(Qt::WA_DeleteOnClose);

    FormBuilder form(this);
    lblFileValue = form.Label("lblFileValue", "Search :", {120, 150, 700, 285});
    txtSearch = form.Text("txtSearch", {840, 120, 4095, 315});

    mshEmpList = form.Grid("mshEmpList", {120, 540, 4815, 4845});
    mshEmpList->setFixedCols(1);
    mshEmpList->setSelectionMode(flexSelectionByRow);
    mshEmpList->setFormatString(QStringLiteral("|EMPNUM|EMPLOYEE NAME"));

    const FormBuilder all = form.In(form.Frame("fraAll", "All Employees", {5100, 420, 2100, 1380}));
    cmdProcessAll = all.Button("cmdProcessAll", "Process", {180, 300, 1740, 420}, [this] { cmdProcessAll_Click(); });
    cmdDeleteAll = all.Button("cmdDeleteAll", "Delete Logs", {180, 780, 1740, 420}, [this] { cmdDeleteAll_Click(); });

    const FormBuilder one = form.In(form.Frame("fraIndividual", "Individual Employee", {5100, 1920, 2100, 1860}));
    cmdCompute = one.Button("cmdCompute", "Process", {180, 300, 1740, 420}, [this] { cmdCompute_Click(); });
    cmdDetails = one.Button("cmdDetails", "Details", {180, 780, 1740, 420}, [this] { cmdDetails_Click(); });
    cmdDelete = one.Button("cmdDelete", "Delete Logs", {180, 1260, 1740, 420}, [this] { cmdDelete_Click(); });

    cmdPrintDTR = form.Button("cmdPrintDTR", "Print DTR", {5280, 4440, 1740, 420}, [this] { cmdPrintDTR_Click(); });
    cmdExit = form.Button("cmdExit", "E&xit", {5280, 4965, 1740, 420}, [this] { cmdExit_Click(); });
    cmdSave = form.Button("cmdSave", "&Save", {kWidth + 300, 0, 900, 400});
    cmdSave->hide();

    lblInfo = form.Label("lblInfo", "Please wait while processing daily time record...", {120, 5460, 4815, 255});
    prbProcess = form.Progress("prbProcess", {120, 5745, 7080, 255});
    lblProcessName = form.Label("lblProcessName", QString(), {120, 6030, 4815, 255});
    lblProcess = form.Label("lblProcess", QString(), {5100, 6030, 2100, 255});
    lblProcess->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ShowProgressArea(false);

    connect(mshEmpList, &FlexGrid::Click, this, [this] { mshEmpList_DblClick(); });
    // The arrow keys and Page Up/Down move the current row without a click: the current
    // row stays the chosen employee, so Process, Delete Logs and Details act on the row shown.
    connect(mshEmpList, &FlexGrid::RowColChange, this, [this] { mshEmpList_RowColChange(); });
    connect(mshEmpList, &FlexGrid::DblClick, this, [this] { mshEmpList_DblClick(); });
    connect(KeyEvents::Watch(txtSearch), &KeyEvents::KeyPress, this, [this](int& k) { txtSearch_KeyPress(k); });

    form.Size(kWidth, kHeight);
}

frmProcessDTR::~frmProcessDTR() = default;

void frmProcessDTR::ShowProgressArea(bool show)
{
    for (QWidget* w : {static_cast<QWidget*>(lblInfo), static_cast<QWidget*>(prbProcess),
                       static_cast<QWidget*>(lblProcessName), static_cast<QWidget*>(lblProcess)})
        w->setVisible(show);
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(show ? kRunningHeight : kHeight));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->adjustSize();
}

ProcessingData frmProcessDTR::Data() { return ProcessingData(Ctx().SQLConnection()); }

DataMonthPeriod frmProcessDTR::Period()
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    return {setup.PayrollDate(), setup.StartDate(), setup.EndDate()};
}

void frmProcessDTR::Form_Load()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(0, 0);
    UserContext& ctx = Ctx();
    clsPayrollSetup& setup = ctx.gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();
    const ProcessingData data = Data();

    QList<ProcessEmployee> employees = data.Employees(
        ctx.gReportGroupCode,
        setup.IsMultipleCompany() == QLatin1String("1") ? std::optional<QString>(ctx.gCompanyCode) : std::nullopt);
    // A user who does not see every department gets only the employees of his own.
    if (!ctx.SeesAllDepartments()) employees = ProcessingData::OfDepartments(employees, ctx.gUserDepartments);
    ShowEmployees(employees);

    m_holidays = data.Holidays();
    m_gracePeriod = data.GracePeriod();
    m_nightPremiumStart = setup.NightPremiumStart();

    DtrSettings settings;
    settings.variant = DtrVariant::Regular;
    settings.gracePeriod = m_gracePeriod;
    settings.nightPremiumStart = setup.NightPremiumStart();
    settings.computeNightPremiumOnOT = setup.ComputeNightPremiumOnOT();
    m_context = std::make_unique<DtrContext>(settings, m_holidays);
    m_engine = std::make_unique<DtrEngine>(*m_context);

    if (mshEmpList->Rows() > 1) ChooseRow(1);
}

void frmProcessDTR::ShowEmployees(const QList<ProcessEmployee>& employees)
{
    RowSet rows;
    rows.columns = {QStringLiteral("EMPNUM"), QStringLiteral("EMPLOYEE NAME"), QStringLiteral("DEPT")};
    rows.dateColumns.assign(size_t(rows.columns.size()), false);
    for (const ProcessEmployee& e : employees) rows.rows.push_back({e.empnum, e.name, e.department.value_or(QString())});
    mshEmpList->BindRows(rows);
    mshEmpList->setColWidth(0, 450);
    mshEmpList->setColWidth(1, 1000);
    mshEmpList->setColWidth(2, 3070);
    for (int c = 3; c < mshEmpList->Cols(); ++c) mshEmpList->setColWidth(c, 0);
    for (int i = 1; i < mshEmpList->Rows(); ++i) mshEmpList->setTextMatrix(i, 0, QString::number(i) + QLatin1Char(' '));
}

QString frmProcessDTR::NightPremiumStartText() const
{
    return m_nightPremiumStart == QLatin1String("0") ? QStringLiteral(" 22:00") : m_nightPremiumStart;
}

void frmProcessDTR::mshEmpList_RowColChange()
{
    if (m_choosingRow || !m_engine || mshEmpList->Rows() <= 1 || mshEmpList->Row() < 1) return;
    if (mshEmpList->TextMatrix(mshEmpList->Row(), 1) != m_currentEmployee) mshEmpList_DblClick();
}

void frmProcessDTR::mshEmpList_DblClick()
{
    if (mshEmpList->Rows() <= 1 || mshEmpList->Row() < 1) return;
    m_currentEmployee = mshEmpList->TextMatrix(mshEmpList->Row(), 1);
    m_input = {};   // a failed load leaves no other employee's input behind
    m_input = Data().EmployeeInput(m_currentEmployee, Period());
    m_engine->Load(m_input);   // pairs the punches
}

QString frmProcessDTR::CurrentEmployeeName() const
{
    const int row = mshEmpList->Row();
    return row >= 1 && row < mshEmpList->Rows() && mshEmpList->TextMatrix(row, 1) == m_currentEmployee
               ? mshEmpList->TextMatrix(row, 2)
               : QString();
}

void frmProcessDTR::ShowDone()
{
    const bool skipped = !m_skipped.isEmpty();
    ShowMessage(ProcessingDoneText(m_skipped), skipped ? vbExclamation : vbInformation, ApplicationTitle());
}

bool frmProcessDTR::ProcessCurrentEmployee()
{
    if (m_currentEmployee.isEmpty()) return false;
    m_result = m_engine->Process(m_input);
    m_skipped += SkippedRows(m_currentEmployee, CurrentEmployeeName(), m_input, m_result.warnings);
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    try {
        Data().SaveEmployee(m_currentEmployee, m_result, Period(),
                            {setup.WithProcessUploadLogs(), setup.WithUserLogs(), Ctx().gUserId});
    } catch (const std::exception& e) {
        QString text = QStringLiteral("The DTR of employee ") + m_currentEmployee +
                       QStringLiteral(" has not been saved; the rows processed before stay as they were.\r\n") +
                       ErrorDescription(e);
        ShowMessage(text, vbCritical, ApplicationTitle());
        return false;
    }
    DoEvents();
    return true;
}

void frmProcessDTR::cmdCompute_Click()
{
    if (m_runningAll || m_currentEmployee.isEmpty()) return;
    BusyGuard busy(this, {cmdCompute, cmdProcessAll, cmdPrintDTR, cmdDelete, cmdDetails, cmdDeleteAll, cmdExit,
                          mshEmpList, txtSearch});
    if (!busy.Acquired()) return;
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to process the selected employee?"), vbQuestion + vbYesNo,
                    ApplicationTitle()) != vbYes)
        return;
    m_skipped.clear();
    if (ProcessCurrentEmployee()) ShowDone();
}

void frmProcessDTR::ChooseRow(int row)
{
    {
        // one load per choice: the row change does not load it a second time
        const QScopedValueRollback<bool> choosing(m_choosingRow, true);
        mshEmpList->setRow(row);
    }
    mshEmpList_DblClick();
}

void frmProcessDTR::cmdProcessAll_Click()
{
    if (m_runningAll) {
        // a run is going on: this is the Cancel button
        if (ShowMessage(QStringLiteral("Are you sure you want to cancel?"), vbQuestion + vbYesNo, ApplicationTitle()) == vbYes)
            m_cancel = true;
        return;
    }
    if (BusyGuard::IsBusy(this)) return;
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to make process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to process all employee?"), vbQuestion + vbYesNo,
                    ApplicationTitle()) != vbYes)
        return;

    BusyGuard busy(this, {cmdCompute, cmdPrintDTR, cmdDelete, cmdDetails, cmdDeleteAll, cmdExit, mshEmpList, txtSearch});
    if (!busy.Acquired()) return;
    // the uploads, lock and unlock and the period's definition wait for the end of the run
    const PeriodRun periodRun(QStringLiteral("Processing of all employees"));
    m_runningAll = true;
    m_cancel = false;
    m_skipped.clear();
    cmdProcessAll->setText(QStringLiteral("Cancel"));
    ShowProgressArea(true);
    const int count = mshEmpList->Rows() - 1;
    prbProcess->setRange(0, std::max(count, 0));
    prbProcess->setValue(0);
    mshEmpList->setRedraw(false);
    DoEvents();

    // Each employee's delete and saves land together, so a cancel or a failure leaves every
    // employee either processed anew or as before; nothing is cleared in advance. The run shares
    // one transaction, each employee's save a savepoint of it.
    ProcessingRun run(Ctx().SQLConnection());
    bool failed = false;
    for (int i = 1; i <= count; ++i) {
        if (m_cancel) {
            ShowMessage(QStringLiteral("Process has been cancelled"), vbInformation, ApplicationTitle());
            cmdProcessAll->setText(QStringLiteral("Process"));
            break;
        }
        prbProcess->setValue(i);
        try {
            ChooseRow(i);
        } catch (const std::exception& e) {
            ShowMessage(ErrorDescription(e) + ErrorSource(e), vbCritical, ApplicationTitle());
            failed = true;
        }
        if (failed || !ProcessCurrentEmployee()) {
            failed = true;
            break;
        }
        run.EmployeeSaved();
        DoEvents();
        lblProcessName->setText(mshEmpList->TextMatrix(i, 2));
        lblProcess->setText(QString::number(i) + QStringLiteral(" / ") + QString::number(count));
    }
    try {
        run.Commit();
    } catch (const std::exception& e) {
        ShowMessage(ErrorDescription(e) + ErrorSource(e), vbCritical, ApplicationTitle());
        failed = true;
    }
    DoEvents();
    if (!m_cancel && !failed) ShowDone();
    cmdProcessAll->setText(QStringLiteral("Process"));
    mshEmpList->setRedraw(true);
    ShowProgressArea(false);
    m_cancel = false;
    m_runningAll = false;
}

void frmProcessDTR::cmdDelete_Click()
{
    if (m_runningAll || BusyGuard::IsBusy(this) || m_currentEmployee.isEmpty()) return;
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the processed logs of the selected employee?"),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    Data().DeleteProcessed(m_currentEmployee);
    ShowMessage(QStringLiteral("Processed logs of the selected employee have been successfully deleted."), vbInformation,
                ApplicationTitle());
}

QList<QString> frmProcessDTR::ListedEmployees() const
{
    QList<QString> out;
    for (int i = 1; i < mshEmpList->Rows(); ++i) out << mshEmpList->TextMatrix(i, 1);
    return out;
}

void frmProcessDTR::cmdDeleteAll_Click()
{
    if (m_runningAll || BusyGuard::IsBusy(this)) return;
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to make process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the processed logs of all employees?"),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    // Only the employees of this list: other report groups and companies keep their rows.
    Data().DeleteProcessed(ListedEmployees());
    ShowMessage(QStringLiteral("Processed logs of all employees has been successfully deleted."), vbInformation,
                ApplicationTitle());
}

void frmProcessDTR::cmdPrintDTR_Click()
{
    if (m_runningAll || BusyGuard::IsBusy(this)) return;
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    const auto end = ParseDate(setup.EndDate());
    frmReportOption& report = frmReportOption::Instance();
    report.setFormName(QStringLiteral("frmProcessDTR"));
    report.setEmpnum(m_currentEmployee);
    report.setDateFrom(setup.StartDate());
    report.setDateTo(end ? FormatDate(end->addDays(1), QStringLiteral("mm/dd/yyyy")) : setup.EndDate());
    report.setReportCode(12);
    report.setReportGroup(Ctx().gReportGroupCode);
    report.Show();
}

void frmProcessDTR::cmdDetails_Click()
{
    if (m_runningAll || BusyGuard::IsBusy(this)) return;
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    frame->hide();
    {
        frmLogDetails details(m_currentEmployee, m_engine->pairs(), window());
        details.exec();
    }
    frame->show();
}

void frmProcessDTR::cmdExit_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmProcessDTR::txtSearch_KeyPress(int& keyAscii)
{
    UpperCaseKey(keyAscii);
    // the text before this key
    const int row = FindRowStartingWith(*mshEmpList, 2, txtSearch->text());
    if (row < 0) return;
    ChooseRow(row);
    mshEmpList->setTopRow(row);
}

} // namespace tallora
