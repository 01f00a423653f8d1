#include "processing/frmProcessDTR.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Units.h"
#include "processing/frmLogDetails.h"
#include "reports/frmReportOption.h"
#include "suite/clsFenwood.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>

namespace tallora {

namespace {

constexpr int kWidth = 7410;
constexpr int kHeight = 6185;
constexpr int kRunningHeight = 6735;

QString Text(const RecordsetPtr& rs, int column) { return rs->Fields(column).Text(); }

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    return b;
}

} // namespace

frmProcessDTR::frmProcessDTR(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProcessDTR"));
    setWindowTitle(QStringLiteral(" Process Daily Time Record"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblFileValue = new QLabel(QStringLiteral("Search :"), this);
    lblFileValue->setObjectName(QStringLiteral("lblFileValue"));
    lblFileValue->setGeometry(TwipsToPixels(120), TwipsToPixels(150), TwipsToPixels(700), TwipsToPixels(285));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(TwipsToPixels(840), TwipsToPixels(120), TwipsToPixels(4095), TwipsToPixels(315));

    mshEmpList = new FlexGrid(this);
    mshEmpList->setObjectName(QStringLiteral("mshEmpList"));
    mshEmpList->setGeometry(TwipsToPixels(120), TwipsToPixels(540), TwipsToPixels(4815), TwipsToPixels(4845));
    mshEmpList->setFixedCols(1);
    mshEmpList->setSelectionMode(flexSelectionByRow);
    mshEmpList->setFormatString(QStringLiteral("|EMPNUM|EMPLOYEE NAME"));

    auto* fraAll = new QGroupBox(QStringLiteral("All Employees"), this);
    fraAll->setObjectName(QStringLiteral("fraAll"));
    fraAll->setGeometry(TwipsToPixels(5100), TwipsToPixels(420), TwipsToPixels(2100), TwipsToPixels(1380));
    cmdProcessAll = Button(fraAll, "cmdProcessAll", QStringLiteral("Process"), 180, 300, 1740, 420);
    cmdDeleteAll = Button(fraAll, "cmdDeleteAll", QStringLiteral("Delete Logs"), 180, 780, 1740, 420);

    auto* fraOne = new QGroupBox(QStringLiteral("Individual Employee"), this);
    fraOne->setObjectName(QStringLiteral("fraIndividual"));
    fraOne->setGeometry(TwipsToPixels(5100), TwipsToPixels(1920), TwipsToPixels(2100), TwipsToPixels(1860));
    cmdCompute = Button(fraOne, "cmdCompute", QStringLiteral("Process"), 180, 300, 1740, 420);
    cmdDetails = Button(fraOne, "cmdDetails", QStringLiteral("Details"), 180, 780, 1740, 420);
    cmdDelete = Button(fraOne, "cmdDelete", QStringLiteral("Delete Logs"), 180, 1260, 1740, 420);

    cmdPrintDTR = Button(this, "cmdPrintDTR", QStringLiteral("Print DTR"), 5280, 4440, 1740, 420);
    cmdExit = Button(this, "cmdExit", QStringLiteral("E&xit"), 5280, 4965, 1740, 420);
    cmdSave = Button(this, "cmdSave", QStringLiteral("&Save"), kWidth + 300, 0, 900, 400);
    cmdSave->hide();

    lblInfo = new QLabel(QStringLiteral("Please wait while processing daily time record..."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(TwipsToPixels(120), TwipsToPixels(5460), TwipsToPixels(4815), TwipsToPixels(255));
    prbProcess = new QProgressBar(this);
    prbProcess->setObjectName(QStringLiteral("prbProcess"));
    prbProcess->setGeometry(TwipsToPixels(120), TwipsToPixels(5745), TwipsToPixels(7080), TwipsToPixels(255));
    prbProcess->setTextVisible(false);
    lblProcessName = new QLabel(this);
    lblProcessName->setObjectName(QStringLiteral("lblProcessName"));
    lblProcessName->setGeometry(TwipsToPixels(120), TwipsToPixels(6030), TwipsToPixels(4815), TwipsToPixels(255));
    lblProcess = new QLabel(this);
    lblProcess->setObjectName(QStringLiteral("lblProcess"));
    lblProcess->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblProcess->setGeometry(TwipsToPixels(5100), TwipsToPixels(6030), TwipsToPixels(2100), TwipsToPixels(255));
    ShowProgressArea(false);

    connect(mshEmpList, &FlexGrid::Click, this, [this] { mshEmpList_DblClick(); });
    connect(mshEmpList, &FlexGrid::DblClick, this, [this] { mshEmpList_DblClick(); });
    connect(KeyEvents::Watch(txtSearch), &KeyEvents::KeyPress, this, [this](int& k) { txtSearch_KeyPress(k); });
    connect(cmdCompute, &QPushButton::clicked, this, [this] { cmdCompute_Click(); });
    connect(cmdProcessAll, &QPushButton::clicked, this, [this] { cmdProcessAll_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdDeleteAll, &QPushButton::clicked, this, [this] { cmdDeleteAll_Click(); });
    connect(cmdPrintDTR, &QPushButton::clicked, this, [this] { cmdPrintDTR_Click(); });
    connect(cmdDetails, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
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

void frmProcessDTR::Form_Load()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(0, 0);
    UserContext& ctx = Ctx();
    clsPayrollSetup& setup = ctx.gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();

    const QString list = setup.IsMultipleCompany() == QLatin1String("1")
        ? QStringLiteral("proc_TIMEKEEPING_Get_Process_Employee '") + sql::Esc(ctx.gReportGroupCode) +
              QStringLiteral("', '") + sql::Esc(ctx.gCompanyCode) + QStringLiteral("'")
        : QStringLiteral("proc_TIMEKEEPING_Get_Process_Employee '") + sql::Esc(ctx.gReportGroupCode) + QStringLiteral("'");
    auto rs = ctx.SQLConnection().OpenRecordset(list, adOpenForwardOnly, adLockReadOnly);
    mshEmpList->setDataSource(rs);
    rs->Close();
    // A user who does not see every department gets only the employees of his own.
    if (!ctx.SeesAllDepartments() && mshEmpList->Cols() > 3) {
        for (int r = mshEmpList->Rows() - 1; r >= 1; --r)
            if (!Fenwood::IsInCodeList(ctx.gUserDepartments, mshEmpList->TextMatrix(r, 3))) {
                if (mshEmpList->Rows() > 2)
                    mshEmpList->RemoveItem(r);
                else
                    mshEmpList->setRows(1);
            }
    }
    mshEmpList->setColWidth(0, 450);
    mshEmpList->setColWidth(1, 1000);
    mshEmpList->setColWidth(2, 3070);
    for (int c = 3; c < mshEmpList->Cols(); ++c) mshEmpList->setColWidth(c, 0);
    for (int i = 1; i < mshEmpList->Rows(); ++i) mshEmpList->setTextMatrix(i, 0, QString::number(i) + QLatin1Char(' '));

    LoadHolidays();
    m_gracePeriod = LoadGracePeriod();
    m_nightPremiumStart = setup.NightPremiumStart();

    DtrSettings settings;
    settings.variant = DtrVariant::Regular;
    settings.gracePeriod = m_gracePeriod;
    settings.nightPremiumStart = setup.NightPremiumStart();
    settings.computeNightPremiumOnOT = setup.ComputeNightPremiumOnOT();
    m_context = std::make_unique<DtrContext>(settings, m_holidays);
    m_engine = std::make_unique<DtrEngine>(*m_context);

    if (mshEmpList->Rows() > 1) {
        mshEmpList->setRow(1);
        mshEmpList_DblClick();
    }
}

QString frmProcessDTR::NightPremiumStartText() const
{
    return m_nightPremiumStart == QLatin1String("0") ? QStringLiteral(" 22:00") : m_nightPremiumStart;
}

void frmProcessDTR::LoadHolidays()
{
    // The Fixed flag comes along: a holiday that is not fixed falls on its own date only.
    auto rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral("Select HolidayDate, HolidayType, Fixed from tbcHoliday Where Status = '1'"), adOpenForwardOnly,
        adLockReadOnly);
    m_holidays.clear();
    for (; !rs->AtEnd(); rs->MoveNext()) m_holidays.append({Text(rs, 0), Text(rs, 1), Text(rs, 2)});
    rs->Close();
}

int frmProcessDTR::LoadGracePeriod()
{
    auto rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral("Select Isnull(minimum,0)[GracePeriod] From tbpBuildPayroll Where Code = '010'"), adOpenForwardOnly,
        adLockReadOnly);
    const int grace = rs->AtEnd() ? 0 : qRound(rs->Fields(QStringLiteral("GracePeriod")).Double());
    rs->Close();
    return grace;
}

void frmProcessDTR::mshEmpList_DblClick()
{
    if (mshEmpList->Rows() <= 1 || mshEmpList->Row() < 1) return;
    m_currentEmployee = mshEmpList->TextMatrix(mshEmpList->Row(), 1);
    m_input = {};
    LoadEmployeeSchedule(m_currentEmployee);
    LoadFiledOvertime(m_currentEmployee);
    LoadEmployeePunches(m_currentEmployee);
}

void frmProcessDTR::LoadEmployeeSchedule(const QString& empnum)
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    auto rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral("proc_TIMEKEEPING_LoadSchedule '") + sql::Esc(empnum) + QStringLiteral("', '") +
            sql::Esc(setup.StartDate()) + QStringLiteral("', '") + sql::Esc(setup.EndDate()) + QStringLiteral("' "),
        adOpenStatic, adLockOptimistic);
    m_input.schedules.clear();
    for (; !rs->AtEnd(); rs->MoveNext())
        m_input.schedules.append({Text(rs, 0), Text(rs, 1), Text(rs, 2), Text(rs, 3), Text(rs, 4), Text(rs, 5)});
    rs->Close();
}

void frmProcessDTR::LoadFiledOvertime(const QString& empnum)
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    auto rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral(" proc_TIMEKEEPING_LoadOT '") + sql::Esc(empnum) + QStringLiteral("', '") + sql::Esc(setup.StartDate()) +
            QStringLiteral("' , '") + sql::Esc(setup.EndDate()) + QStringLiteral("' "),
        adOpenForwardOnly, adLockReadOnly);
    m_input.overtime.clear();
    for (; !rs->AtEnd(); rs->MoveNext())
        m_input.overtime.append({Text(rs, 0), Text(rs, 1), Text(rs, 2), Text(rs, 3), Text(rs, 4)});
    rs->Close();
}

void frmProcessDTR::LoadEmployeePunches(const QString& empnum)
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    auto rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral(" proc_TIMEKEEPING_LoadLogs '") + sql::Esc(empnum) + QStringLiteral("', '") +
            sql::Esc(setup.StartDate()) + QStringLiteral("' "),
        adOpenForwardOnly, adLockReadOnly);
    m_input.logs.clear();
    m_input.logDirectionHeader = rs->FieldCount() > 1 ? rs->FieldNames().at(1) : QString();
    for (; !rs->AtEnd(); rs->MoveNext()) m_input.logs.append({Text(rs, 0), Text(rs, 1)});
    rs->Close();
    m_engine->Load(m_input);   // pairs the punches
}

bool frmProcessDTR::UploadLocked(const QString& secondLine)
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();
    if (setup.LockTimekeepingAfterUploadToPayroll() == QLatin1String("1") &&
        setup.IsUploadedToPayroll() == QLatin1String("Y")) {
        ShowMessage(QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\n") + secondLine, vbCritical,
                    QStringLiteral("Message"));
        return true;
    }
    return false;
}

bool frmProcessDTR::ProcessCurrentEmployee()
{
    if (m_currentEmployee.isEmpty()) return false;
    m_result = m_engine->Process(m_input);
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    try {
        const QStringList statements = DataMonthSaveStatements(
            m_currentEmployee, m_result.workRows, m_result.overtimeRows,
            {setup.PayrollDate(), setup.StartDate(), setup.EndDate()},
            {setup.WithProcessUploadLogs(), setup.WithUserLogs(), Ctx().gUserId});
        SaveDataMonth(Ctx().SQLConnection(), statements);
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
    if (UploadLocked(QStringLiteral(" If you want to process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to process the selected employee?"), vbQuestion + vbYesNo,
                    ApplicationTitle()) != vbYes)
        return;
    if (ProcessCurrentEmployee())
        ShowMessage(QStringLiteral("Processing done!"), vbInformation, ApplicationTitle());
}

void frmProcessDTR::ChooseRow(int row)
{
    mshEmpList->setRow(row);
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
    if (UploadLocked(QStringLiteral(" If you want to make process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to process all employee?"), vbQuestion + vbYesNo,
                    ApplicationTitle()) != vbYes)
        return;

    BusyGuard busy(this, {cmdCompute, cmdPrintDTR, cmdDelete, cmdDetails, cmdDeleteAll, cmdExit, mshEmpList, txtSearch});
    if (!busy.Acquired()) return;
    m_runningAll = true;
    m_cancel = false;
    cmdProcessAll->setText(QStringLiteral("Cancel"));
    ShowProgressArea(true);
    const int count = mshEmpList->Rows() - 1;
    prbProcess->setRange(0, std::max(count, 0));
    prbProcess->setValue(0);
    mshEmpList->setRedraw(false);
    DoEvents();

    // Each employee's delete and saves land together, so a cancel or a failure leaves every
    // employee either processed anew or as before; nothing is cleared in advance.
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
        DoEvents();
        lblProcessName->setText(mshEmpList->TextMatrix(i, 2));
        lblProcess->setText(QString::number(i) + QStringLiteral(" / ") + QString::number(count));
    }
    DoEvents();
    if (!m_cancel && !failed) ShowMessage(QStringLiteral("Processing done!"), vbInformation, ApplicationTitle());
    cmdProcessAll->setText(QStringLiteral("Process"));
    mshEmpList->setRedraw(true);
    ShowProgressArea(false);
    m_cancel = false;
    m_runningAll = false;
}

void frmProcessDTR::cmdDelete_Click()
{
    if (m_runningAll || BusyGuard::IsBusy(this) || m_currentEmployee.isEmpty()) return;
    if (UploadLocked(QStringLiteral(" If you want to process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the processed logs of the selected employee?"),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    Ctx().SQLConnection().Execute(QStringLiteral(" Delete tbtDataMonth where Empnum = '") + sql::Esc(m_currentEmployee) +
                                  QStringLiteral("'"));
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
    if (UploadLocked(QStringLiteral(" If you want to make process again the DTR, please contact payroll master."))) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the processed logs of all employees?"),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    // Only the employees of this list: other report groups and companies keep their rows.
    const QList<QString> employees = ListedEmployees();
    if (!employees.isEmpty()) {
        QStringList quoted;
        for (const QString& e : employees) quoted << sql::Quote(e);
        Ctx().SQLConnection().Execute(QStringLiteral(" Delete tbtDataMonth where Empnum In (") + quoted.join(QLatin1Char(',')) +
                                      QStringLiteral(")"));
    }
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
    if (keyAscii == 39) keyAscii = 96;
    keyAscii = QChar(keyAscii).toUpper().unicode();
    const QString typed = txtSearch->text().toUpper();   // the text before this key
    for (int r = 1; r < mshEmpList->Rows(); ++r) {
        if (mshEmpList->TextMatrix(r, 2).toUpper().left(int(typed.size())) == typed) {
            ChooseRow(r);
            mshEmpList->setTopRow(r);
            return;
        }
    }
}

} // namespace tallora
