#include "processing/DtrProcessScreen.h"
#include "core/MainWindowHost.h"
#include "core/EmployeeListPanel.h"
#include "core/PeriodRun.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "platform/ui/Units.h"
#include "processing/ProcessingData.h"
#include "processing/frmLogDetails.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

namespace tallora {

namespace {

constexpr int kWidth = 7410;
constexpr int kRunningHeight = 6735;

} // namespace

DtrProcessScreen::DtrProcessScreen(const DtrProcessShape& shape, QWidget* parent)
    : QWidget(parent), m_shape(shape), m_form(this)
{
    const FormBuilder& form = m_form;
    form.Screen(QString::fromLatin1(shape.name), QString::fromLatin1(shape.caption), Placement::TopLeft);
    lblFileValue = form.Label("lblFileValue", "Search :", {120, 150, 700, 285});
    txtSearch = form.Text("txtSearch", {840, 120, 4095, 315}, TextLimit::Unsaved());

    mshEmpList = form.Grid("mshEmpList", {120, 540, 4815, 4845});
    mshEmpList->setFixedCols(1);
    mshEmpList->setSelectionMode(flexSelectionByRow);
    mshEmpList->setFormatString(QStringLiteral("|EMPNUM|EMPLOYEE NAME"));

    cmdPrintDTR = form.Button("cmdPrintDTR", "Print DTR", {5280, 4440, 1740, 420}, [this] { cmdPrintDTR_Click(); });
    cmdExit = form.Button("cmdExit", "E&xit", {5280, 4965, 1740, 420}, [this] { cmdExit_Click(); });
    cmdSave = form.Button("cmdSave", "&Save", {kWidth + 300, 0, 900, 400});
    cmdSave->hide();

    lblInfo = form.Label("lblInfo", "Please wait while processing daily time record...", {120, 5460, 4815, 255});
    prbProcess = form.Progress("prbProcess", {120, 5745, 7080, 255});
    lblProcessName = form.Label("lblProcessName", QString(), {120, 6030, 4815, 255});
    lblProcess = form.Label("lblProcess", QString(), {5100, 6030, 2100, 255});
    lblProcess->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ShowProgressArea(false, shape.height);

    connect(mshEmpList, &FlexGrid::Click, this, [this] { mshEmpList_DblClick(); });
    // The arrow keys and Page Up/Down move the current row without a click: the current
    // row stays the chosen employee, so the commands act on the row shown.
    connect(mshEmpList, &FlexGrid::RowColChange, this, [this] { mshEmpList_RowColChange(); });
    connect(mshEmpList, &FlexGrid::DblClick, this, [this] { mshEmpList_DblClick(); });
    EmployeeListPanel::Rule list;
    list.searchCol = 2;
    m_list = new EmployeeListPanel(mshEmpList, txtSearch, list, this);
    // the employee found is chosen at once
    m_list->OnFound([this](int row) { ChooseRow(row); });

    form.Size(kWidth, shape.height);
}

DtrProcessScreen::~DtrProcessScreen() = default;

void DtrProcessScreen::MakeProcessAll(const FormBuilder& frame, TwipsRect r)
{
    cmdProcessAll = frame.Button("cmdProcessAll", "Process", r, [this] { cmdProcessAll_Click(); });
}

void DtrProcessScreen::MakeCompute(const FormBuilder& frame, TwipsRect r)
{
    cmdCompute = frame.Button("cmdCompute", "Process", r, [this] { cmdCompute_Click(); });
}

void DtrProcessScreen::MakeDetails(const FormBuilder& frame, TwipsRect r)
{
    cmdDetails = frame.Button("cmdDetails", "Details", r, [this] { cmdDetails_Click(); });
}

void DtrProcessScreen::cmdDetails_Click()
{
    if (CommandRuns()) return;
    // the details are those of the highlighted employee
    const int row = mshEmpList->Row();
    if (m_engine && row >= 1 && row < mshEmpList->Rows() && mshEmpList->TextMatrix(row, 1) != m_currentEmployee) ChooseRow(row);
    // (the reach asked now: the employee may have left it since the list was read)
    if (!m_currentEmployee.trimmed().isEmpty() && !UserReach::ReachesEmployeeNow(m_currentEmployee)) {
        MsgBox(UserReach::RefusedEmployeeText(), vbCritical + vbOKOnly, QStringLiteral("Warning!"));
        return;
    }
    QWidget* frame = Frame();
    frame->hide();
    {
        frmLogDetails details(m_currentEmployee, m_engine->pairs(), window(), DetailsPayrollDate());
        details.exec();
    }
    frame->show();
}

QWidget* DtrProcessScreen::Frame()
{
    return qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
}

void DtrProcessScreen::HideForReport() { Frame()->hide(); }

void DtrProcessScreen::ShowProgressArea(bool show, int restingHeight)
{
    for (QWidget* w : {static_cast<QWidget*>(lblInfo), static_cast<QWidget*>(prbProcess),
                       static_cast<QWidget*>(lblProcessName), static_cast<QWidget*>(lblProcess)})
        w->setVisible(show);
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(show ? kRunningHeight : restingHeight));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->adjustSize();
}

ProcessingData DtrProcessScreen::Data() { return ProcessingData(Ctx().SQLConnection()); }

void DtrProcessScreen::StartEngine(DtrVariant variant, const QList<DtrHoliday>& holidays, int gracePeriod)
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    m_gracePeriod = gracePeriod;
    m_nightPremiumStart = setup.NightPremiumStart();
    DtrSettings settings;
    settings.variant = variant;
    settings.gracePeriod = gracePeriod;
    settings.nightPremiumStart = setup.NightPremiumStart();
    settings.computeNightPremiumOnOT = setup.ComputeNightPremiumOnOT();
    m_engine.reset();
    m_context = std::make_unique<DtrContext>(settings, holidays);
    m_engine = std::make_unique<DtrEngine>(*m_context);
}

void DtrProcessScreen::ShowEmployees(const QList<ProcessEmployee>& employees)
{
    RowSet rows;
    rows.columns = {QStringLiteral("EMPNUM"), QStringLiteral("EMPLOYEE NAME"), QStringLiteral("DEPT")};
    rows.dateColumns.assign(size_t(rows.columns.size()), false);
    for (const ProcessEmployee& e : employees) rows.rows.push_back({e.empnum, e.name, e.department.value_or(QString())});
    {
        // binding moves the current row: that is no choice of the user's
        const QScopedValueRollback<bool> choosing(m_choosingRow, true);
        mshEmpList->BindRows(rows);
    }
    mshEmpList->setColWidth(0, 450);
    mshEmpList->setColWidth(1, 1000);
    mshEmpList->setColWidth(2, 3070);
    for (int c = 3; c < mshEmpList->Cols(); ++c) mshEmpList->setColWidth(c, 0);
    for (int i = 1; i < mshEmpList->Rows(); ++i) mshEmpList->setTextMatrix(i, 0, QString::number(i) + QLatin1Char(' '));
}

QString DtrProcessScreen::NightPremiumStartText() const
{
    return m_nightPremiumStart == QLatin1String("0") ? QStringLiteral(" 22:00") : m_nightPremiumStart;
}

bool DtrProcessScreen::CommandRuns() const { return m_runningAll || BusyGuard::IsBusy(this); }

void DtrProcessScreen::mshEmpList_RowColChange()
{
    if (m_choosingRow || !m_engine || mshEmpList->Rows() <= 1 || mshEmpList->Row() < 1) return;
    if (mshEmpList->TextMatrix(mshEmpList->Row(), 1) != m_currentEmployee) mshEmpList_DblClick();
}

void DtrProcessScreen::mshEmpList_DblClick()
{
    if (!m_engine || mshEmpList->Rows() <= 1 || mshEmpList->Row() < 1) return;
    ForgetEmployee();   // a failed load leaves no other employee's input behind
    m_currentEmployee = mshEmpList->TextMatrix(mshEmpList->Row(), 1);
    m_input = LoadInput(m_currentEmployee);
    m_engine->Load(m_input);   // pairs the punches
    m_inputPeriod = RunPeriodText();
}

void DtrProcessScreen::ForgetEmployee()
{
    m_currentEmployee.clear();
    m_input = {};
    m_result = {};
    if (m_engine) m_engine->Load(m_input);
}

QString DtrProcessScreen::CurrentEmployeeName() const
{
    const int row = mshEmpList->Row();
    return row >= 1 && row < mshEmpList->Rows() && mshEmpList->TextMatrix(row, 1) == m_currentEmployee
               ? mshEmpList->TextMatrix(row, 2)
               : QString();
}

QString DtrProcessScreen::ChosenEmployeeLine() const
{
    const QString name = CurrentEmployeeName().trimmed();
    return QStringLiteral("\r\nEmployee: ") + m_currentEmployee + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name);
}

void DtrProcessScreen::ShowDone()
{
    const bool skipped = !m_skipped.isEmpty() || !m_refused.isEmpty();
    QString text = ProcessingDoneText(m_skipped) + DoneNote();
    if (!m_refused.isEmpty())
        text += QStringLiteral("\r\n\r\n") + QString::number(m_refused.size()) +
                QStringLiteral(" employee(s) could not be processed; every other employee has been:\r\n") +
                m_refused.join(QStringLiteral("\r\n"));
    ShowMessage(text, skipped ? vbExclamation : vbInformation, ApplicationTitle());
}

bool DtrProcessScreen::ProcessCurrentEmployee(QString* failure)
{
    if (m_currentEmployee.isEmpty()) return false;
    ComputeCurrentEmployee();
    if (!SaveCurrentEmployee(failure, false)) return false;
    DoEvents();
    return true;
}

void DtrProcessScreen::ComputeCurrentEmployee()
{
    m_result = m_engine->Process(m_input);
    m_skipped += SkippedRows(m_currentEmployee, CurrentEmployeeName(), m_input, m_result.warnings);
}

QString DtrProcessScreen::NotSavedText(const QString& empnum, const std::exception& e)
{
    return QStringLiteral("The DTR of employee ") + empnum +
           QStringLiteral(" has not been saved; the rows processed before stay as they were.\r\n") + ErrorDescription(e);
}

bool DtrProcessScreen::SaveCurrentEmployee(QString* failure, bool confirmLater)
{
    try {
        SaveEmployee(m_currentEmployee, m_result, confirmLater);
    } catch (const std::exception& e) {
        const QString text = NotSavedText(m_currentEmployee, e);
        if (failure)
            *failure = text;
        else
            ShowMessage(text, vbCritical, ApplicationTitle());
        return false;
    }
    return true;
}

void DtrProcessScreen::cmdCompute_Click()
{
    if (m_runningAll) return;
    BusyGuard busy(this, {cmdCompute, cmdProcessAll, cmdPrintDTR, cmdDetails, cmdExit, mshEmpList, txtSearch, m_ownCommands[0],
                          m_ownCommands[1], m_ownCommands[2]});
    if (!busy.Acquired()) return;
    if (m_currentEmployee.isEmpty()) {
        ShowMessage(QStringLiteral("Please choose the employee to process."), vbExclamation, ApplicationTitle());
        return;
    }
    if (RefuseProcessing(false)) return;
    const QString period = RunPeriodText();
    if (ShowMessage(QStringLiteral("Are you sure you want to process the selected employee?") + ChosenEmployeeLine() +
                        PeriodLine(period),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    bool processed = false;
    {
        std::optional<PeriodRunLock> elsewhere;
        if (!TakeRunLockToProcess(elsewhere, false, nullptr, period)) return;
        ReadRunSettings();
        // chosen while another period was current: read again for the period the question named
        if (period != m_inputPeriod) {
            try {
                m_input = LoadInput(m_currentEmployee);
                m_engine->Load(m_input);
                m_inputPeriod = period;
            } catch (const std::exception& e) {
                elsewhere.reset();
                ShowMessage(ErrorDescription(e), vbCritical, ApplicationTitle());
                return;
            }
        }
        m_skipped.clear();
        StartRunNotes();
        // a failure's message waits for the lock to go: another program's upload is not refused
        // while it is up
        QString failure;
        processed = ProcessCurrentEmployee(&failure);
        elsewhere.reset();
        if (!failure.isEmpty()) ShowMessage(failure, vbCritical, ApplicationTitle());
    }
    MainWindow().RefreshLastProcessedPanel();   // the status bar follows the run
    if (processed) ShowDone();
}

bool DtrProcessScreen::TakeRunLock(std::optional<PeriodRunLock>& lock, const QString& refused, PeriodRunLock::Note note) const
{
    const std::optional<RunKey> key = RunLockKey();
    if (!key) return true;
    try {
        lock.emplace(Ctx().SQLConnection(), PeriodRunLock::Kind::Processing, key->payrollDate, key->reportGroup, note);
    } catch (const std::exception& e) {
        ShowMessage(ErrorDescription(e), vbCritical, ApplicationTitle());
        return false;
    }
    if (refused.isEmpty() || lock->Held()) return !RefuseWhileRunElsewhere(*lock);
    ShowMessage(lock->Elsewhere() + refused, vbExclamation, ApplicationTitle());
    return false;
}

bool DtrProcessScreen::TakeRunLockToProcess(std::optional<PeriodRunLock>& lock, bool all, std::optional<PeriodRun>* alsoLetGo,
                                            const QString& asked) const
{
    if (!TakeRunLock(lock)) return false;
    const bool refused = ProcessingRefusedNow();
    const QString now = asked.isEmpty() || refused ? asked : RunPeriodText();
    if (!refused && now == asked) return true;
    lock.reset();
    if (alsoLetGo) alsoLetGo->reset();
    if (refused)
        WarnProcessingRefused(all);
    else
        ShowMessage(QStringLiteral("Nothing more has been processed: the current period is now ") + now + QStringLiteral(", no longer ") +
                        asked +
                        QStringLiteral(" as the question named it (another user opened it meanwhile). Please look at it and "
                                       "process again."),
                    vbExclamation, ApplicationTitle());
    return false;
}

QString DtrProcessScreen::PeriodLine(const QString& period)
{
    return period.isEmpty() ? QString() : QStringLiteral("\r\nPeriod: ") + period;
}

void DtrProcessScreen::ChooseRow(int row)
{
    {
        // one load per choice: the row change does not load it a second time
        const QScopedValueRollback<bool> choosing(m_choosingRow, true);
        mshEmpList->setRow(row);
    }
    mshEmpList_DblClick();
}

void DtrProcessScreen::ChooseFirstRow()
{
    if (mshEmpList->Rows() > 1) ChooseRow(1);
}

void DtrProcessScreen::cmdProcessAll_Click()
{
    if (m_runningAll) {
        // a run is going on: this is the Cancel button; the run asks at its next employee
        m_cancelAsked = true;
        return;
    }
    if (BusyGuard::IsBusy(this)) return;
    const auto removeRowsWithoutSources = [this] {
        try {
            RemoveRowsWithoutSources();
            return true;
        } catch (const std::exception& e) {
            ShowMessage(ErrorDescription(e), vbCritical, ApplicationTitle());
            return false;
        }
    };
    if (mshEmpList->Rows() <= 1) {
        if (!ProcessingRefusedNow() && !removeRowsWithoutSources()) return;
        ShowMessage(QStringLiteral("There is no employee to process."), vbExclamation, ApplicationTitle());
        return;
    }
    if (RefuseProcessing(true)) return;
    const QString period = RunPeriodText();
    if (ShowMessage(QStringLiteral("Are you sure you want to process all employee?") + PeriodLine(period), vbQuestion + vbYesNo,
                    ApplicationTitle()) != vbYes)
        return;
    if (!removeRowsWithoutSources()) return;

    BusyGuard busy(this, {cmdCompute, cmdPrintDTR, cmdDetails, cmdExit, mshEmpList, txtSearch, m_ownCommands[0], m_ownCommands[1],
                          m_ownCommands[2]});
    if (!busy.Acquired()) return;
    // the run walks every row; the row highlighted before it is chosen again after it
    const int highlighted = mshEmpList->Row();
    const int topRow = mshEmpList->TopRow();
    // the uploads, lock and unlock and the period's definition wait for the end of the run
    std::optional<PeriodRun> periodRun(std::in_place, QString::fromLatin1(m_shape.runName));
    // and so do another program's or client's runs and uploads of the payroll date and group
    std::optional<PeriodRunLock> elsewhere;
    if (!TakeRunLockToProcess(elsewhere, true, &periodRun, period)) return;
    ReadRunSettings();
    // Each employee's delete and saves land together, so a cancel or a failure leaves every
    // employee either processed anew or as before; nothing is cleared in advance. The run shares
    // one transaction, each employee's save a savepoint of it. Its begin waits for the write
    // lock: a wait that runs out or is cancelled leaves the screen as it was. No message is shown
    // while the run's transaction or its locks are held: they are let go first.
    std::optional<ProcessingRun> run;
    try {
        run.emplace(Ctx().SQLConnection());
    } catch (const std::exception& e) {
        elsewhere.reset();
        periodRun.reset();
        ShowMessage(QStringLiteral("Processing could not start: another user or program is saving to the database and "
                                   "holds its write lock (") +
                        ErrorDescription(e) +
                        QStringLiteral("). Nothing has been processed. Please wait until the other save is done, then "
                                       "process again."),
                    vbExclamation, ApplicationTitle());
        return;
    }
    m_runningAll = true;
    m_cancel = false;
    m_cancelAsked = false;
    m_skipped.clear();
    m_refused.clear();
    StartRunNotes();
    cmdProcessAll->setText(QStringLiteral("Cancel"));
    // (the labels name this run's employees only: not the last one of the run before)
    lblProcessName->clear();
    lblProcess->clear();
    ShowProgressArea(true, m_shape.height);
    const int count = mshEmpList->Rows() - 1;
    prbProcess->setRange(0, std::max(count, 0));
    prbProcess->setValue(0);
    mshEmpList->setRedraw(false);
    // The progress area and the pending events (the Cancel click among them) every 50 ms or so,
    // not after each employee: a repaint takes longer than an employee's processing.
    EventPump pump;
    pump.Pump();

    bool failed = false;
    QString failure;   // the failed employee's message, told once the run is committed
    int reached = 0;   // the employees gone through, the failed one included
    int shown = 0;   // the last employee whose save is confirmed: the one the labels name
    const auto showProgress = [&](int at) {
        prbProcess->setValue(at);
        if (shown == 0) return;
        lblProcessName->setText(mshEmpList->TextMatrix(shown, 2));
        lblProcess->setText(QString::number(shown) + QStringLiteral(" / ") + QString::number(count));
    };
    // Each save goes without waiting for its answer: the server does it while the next
    // employee is read and computed. The save of the row `pending` is confirmed before
    // anything else is counted or committed, and a failure there is that employee's.
    int pending = 0;
    const auto confirmPending = [&]() -> bool {
        if (pending == 0) return true;
        const int row = std::exchange(pending, 0);
        try {
            Ctx().SQLConnection().ConfirmCommits();
        } catch (const std::exception& e) {
            // (the employee's save is undone: the run's transaction goes on without it)
            if (GoesOnPastRefusedEmployee()) {
                m_refused << NotSavedText(mshEmpList->TextMatrix(row, 1), e);
                return true;
            }
            failure = NotSavedText(mshEmpList->TextMatrix(row, 1), e);
            reached = row;
            return false;
        }
        run->EmployeeSaved();
        shown = row;
        return true;
    };
    // Cancel's question is asked between two employees, with the employees processed so far
    // committed and the run's transaction, its lock across programs and the period's guard let
    // go: no other program's save or upload waits on it. No takes them again and goes on; the
    // run stops when another run took the lock meanwhile (the lock's refusal says so).
    const auto goesOn = [&]() -> bool {
        m_cancelAsked = false;
        if (!confirmPending()) {
            failed = true;
            return false;
        }
        try {
            run->Commit();
        } catch (const std::exception&) {
            failed = true;   // the commit below says so
            return false;
        }
        elsewhere.reset();
        periodRun.reset();
        if (ShowMessage(QStringLiteral("Are you sure you want to cancel?"), vbQuestion + vbYesNo, ApplicationTitle()) == vbYes) {
            m_cancel = true;
            return false;
        }
        periodRun.emplace(QString::fromLatin1(m_shape.runName));
        if (!TakeRunLockToProcess(elsewhere, true, &periodRun, period)) {
            failed = true;
            return false;
        }
        run->Resume();
        return true;
    };
    for (int i = 1; i <= count; ++i) {
        if (m_cancelAsked && !goesOn()) break;
        if (m_cancel) break;   // said once the employees processed are committed
        reached = i;
        // a commit of the run comes between two employees: the pending save is confirmed first
        if (pending != 0 && run->CommitDue() && !confirmPending()) {
            failed = true;
            break;
        }
        try {
            ChooseRow(i);
        } catch (const std::exception& e) {
            failure = ErrorDescription(e);
            failed = true;
            break;
        }
        if (m_currentEmployee.isEmpty()) {
            failed = true;
            break;
        }
        // The next employee's reads go ahead of the pending save's confirmation and of this
        // one's save, which change none of them, so that they are answered while this one is
        // computed and saved.
        if (i < count) {
            try {
                PrefetchInput(mshEmpList->TextMatrix(i + 1, 1));
            } catch (const std::exception&) {
                // (a hint: the reads themselves tell what went wrong)
            }
        }
        ComputeCurrentEmployee();
        if (!confirmPending()) {
            failed = true;
            break;
        }
        if (!SaveCurrentEmployee(&failure, true)) {
            if (GoesOnPastRefusedEmployee()) {
                // his save is undone; the others go on, and the end names him
                m_refused << std::exchange(failure, QString());
                continue;
            }
            failed = true;
            break;
        }
        pending = i;
        if (pump.Due()) {
            showProgress(i);
            pump.Pump();
        }
    }
    if (!confirmPending()) failed = true;
    showProgress(reached);
    // The employees saved so far are committed; a commit that fails (the connection to the
    // database server lost, a full disk) loses the run's last part, and the one message says
    // what stopped the run and which employees are processed.
    bool committed = true;
    QString stoppedText;
    try {
        run->Commit();
    } catch (const std::exception& e) {
        committed = false;
        const QString stopped = failure.isEmpty() ? ErrorDescription(e) : failure;
        stoppedText = RunStoppedText(stopped, run->Committed(), reached, count);
        failed = true;
    }
    // a failure stops the run: the message says so, and how many employees are processed
    if (committed && !failure.isEmpty()) stoppedText = RunFailedText(failure, run->Committed(), reached, count);
    // the run is over before anything is said: its transaction, its lock across programs and
    // the period's guard go, so that another program's upload or save does not wait on a message
    run.reset();
    elsewhere.reset();
    periodRun.reset();
    cmdProcessAll->setText(QStringLiteral("Process"));
    if (!stoppedText.isEmpty()) ShowMessage(stoppedText, vbCritical, ApplicationTitle());
    if (committed) MainWindow().RefreshLastProcessedPanel();   // the status bar follows the run
    DoEvents();
    if (m_cancel && !failed)
        ShowMessage(QStringLiteral("Process has been cancelled"), vbInformation, ApplicationTitle());
    else if (!m_cancel && !failed)
        ShowDone();
    // after a failed commit the database may not answer at all: the list stays as it is
    if (committed && highlighted >= 1 && highlighted < mshEmpList->Rows()) {
        try {
            ChooseRow(highlighted);
            mshEmpList->setTopRow(std::min(topRow, highlighted));
        } catch (const std::exception& e) {
            ShowMessage(ErrorDescription(e), vbCritical, ApplicationTitle());
        }
    }
    mshEmpList->setRedraw(true);
    ShowProgressArea(false, m_shape.heightAfterRun);
    m_cancel = false;
    m_cancelAsked = false;
    m_runningAll = false;
}

QList<QString> DtrProcessScreen::ListedEmployees() const
{
    QList<QString> out;
    for (int i = 1; i < mshEmpList->Rows(); ++i) out << mshEmpList->TextMatrix(i, 1);
    return out;
}

void DtrProcessScreen::cmdExit_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void DtrProcessScreen::txtSearch_KeyPress(int& keyAscii) { m_list->SearchKey(keyAscii); }

} // namespace tallora
