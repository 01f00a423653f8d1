/*
 * Builds and runs the main window: a central area that paints its own background, a keyed menu, a
 * toolbar whose buttons reuse the menu's command keys, and a status bar of panels filled from the
 * shared user context. Form_Load must run after construction; it registers the area, fills and
 * sizes the panels and builds the menu, which in turn sets the toolbar buttons. Every menu or
 * toolbar click funnels through xpTimekeepingMenu_Click into RunCommand, which looks the key up in
 * the command table, checks it and dispatches by command kind. Exit runs CloseScreens,
 * CloseReportViewers and ReleaseShared in that order, and MdiMainHost gives start-up a window that
 * is created on demand and deletes itself on close.
 */
#include "mainwindow/frmMDIMain.h"
#include "core/PeriodRun.h"
#include "core/UploadLock.h"
#include "core/SharedRoutines.h"

#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "core/clsSetup.h"
#include "core/clsUserSettings.h"
#include "core/CommandRight.h"
#include "core/CommandTable.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/Pictures.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateText.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/Units.h"
#include "reports/ReportRoutines.h"
#include "reports/frmReportOption.h"
#include "suite/clsFenwood.h"
#include "suite/clsCurrentUser.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace tallora {


namespace {

const QString kExitQuestion = QStringLiteral("Are you sure you want to exit?");

// The toolbar: key, tooltip and picture size of each position; separators have no key.
struct ToolbarButton {
    // A null key marks a separator; width and height are the picture's size in pixels, passed to
    // PictureIcon.
    const char* key;
    const char* tooltip;
    int width;
    int height;
};

// The order here fixes the button positions used below: counted from 1 with separators included, 8
// is Department Cutoff and 17 is User Settings.
const ToolbarButton kToolbar[] = {
    {"keyScheduleEntry", "Schedule", 32, 32},
    {"keyMultipleScheduleEntry", "Multiple Schedule", 32, 32},
    {"keyOutbaseDTREntry", "Outbase DTR", 32, 32},
    {nullptr, nullptr, 0, 0},
    {"keyShifts", "Shifts", 36, 34},
    {"keyHoliday", "Holiday", 36, 34},
    {"keyTimekeepingSettings", "Timekeeping Settings", 36, 34},
    {"keyDepartmentCutoff", "Department Cutoff", 36, 34},
    {nullptr, nullptr, 0, 0},
    {"keyDTRInquiry", "DTR Inquiry", 36, 34},
    {"keyImportDTR", "Import DTR", 36, 34},
    {"keyProcessDTR", "Process DTR", 32, 32},
    {"keyUploadToPayroll", "Upload to Payroll", 36, 34},
    {nullptr, nullptr, 0, 0},
    {"keyDTR", "DTR Report", 32, 32},
    {nullptr, nullptr, 0, 0},
    {"keyUserSettings", "User Settings", 36, 34},
};

// A date of the current period moved by some days, "mm/dd/yyyy"; an empty or unreadable date
// cannot be moved and ends the command.
QString MovedDate(const QString& text, int days)
{
    const auto value = ParseDateTime(text.trimmed());
    // A date that does not parse raises DbError; RunReport runs inside RunCommand's handler, which
    // shows it in a message box.
    if (!value)
        throw DbError(QStringLiteral("Type mismatch"), ApplicationTitle());
    return FormatDate(value->date().addDays(days), QString::fromLatin1(kDateForm));
}

// Marks the dispatcher busy for the time of one long action.
class RunningFlag {
public:
    // Sets the flag on construction and clears it on destruction, so the flag drops even when the
    // action throws.
    explicit RunningFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

void MainArea::paintEvent(QPaintEvent*)
{
    // The area draws nothing but its background: ours replaces the plain fill.
    QPainter painter(viewport());
    PaintBackground(painter, viewport()->rect());
}

frmMDIMain::frmMDIMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(QStringLiteral("Corvane -  Tallora"));
    setWindowIcon(PictureIcon(QStringLiteral("keyShifts")));

    mdiArea = new MainArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);

    xpTimekeepingMenu = new KeyedMenu(menuBar(), this);
    xpTimekeepingMenu->setObjectName(QStringLiteral("xpTimekeepingMenu"));
    menuBar()->setObjectName(QStringLiteral("xpTimekeepingMenu_bar"));
    connect(xpTimekeepingMenu, &KeyedMenu::Click, this, [this](qint32 id) { xpTimekeepingMenu_Click(id); });

    Toolbar = new KeyedToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    // The icon size matches the largest picture size listed in kToolbar.
    Toolbar->setIconSize(QSize(36, 34));
    Toolbar->layout()->setSpacing(3);
    addToolBar(Qt::TopToolBarArea, Toolbar);
    AddToolbarButtons();
    connect(Toolbar, &KeyedToolBar::ButtonClick, this, [this](int, const QString& key) { Toolbar_ButtonClick(key); });

    // The two hidden buttons of the change-of-schedule requests.
    Command1 = new QPushButton(QStringLiteral("Command1"), Toolbar);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, ErrorBoundary::Guarded([this] { Command1_Click(); }));
    Command2 = new QPushButton(QStringLiteral("..."), Toolbar);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->hide();
    connect(Command2, &QPushButton::clicked, this, ErrorBoundary::Guarded([this] { Command2_Click(); }));

    stbMenu = new StatusPanels(this);
    stbMenu->setObjectName(QStringLiteral("stbMenu"));
    // Widths are in twips, and Form_Load replaces most of them with shares of the screen width.
    // keyCompany and keyReportGroup start hidden.
    stbMenu->AddPanel(QStringLiteral("keyCompany"), QStringLiteral("Company Selected:"), 5292, false);
    stbMenu->AddPanel(QStringLiteral("keyCutOff"), QStringLiteral("Cut-Off:"), 8819, true);
    stbMenu->AddPanel(QStringLiteral("keyUser"), QStringLiteral("Server Name:"), 2540, true);
    stbMenu->AddPanel(QStringLiteral("keyServer"), QStringLiteral("Current User:"), 2646, true);
    stbMenu->AddPanel(QStringLiteral("keyReportGroup"), QStringLiteral("Selected Report Group : "), 2540, false);
    stbMenu->AddPanel(QStringLiteral("keyLastProcessedDate"), QStringLiteral("Last Processed Date:  "), 4410, true);
    setStatusBar(stbMenu);

    resize(1100, 720);
}

frmMDIMain::~frmMDIMain()
{
    // The registry's area is cleared only while it still holds this window's area; one set by
    // another window is left alone.
    if (Screens().MdiArea() == mdiArea)
        Screens().setMdiArea(nullptr);
}

int frmMDIMain::ScreenWidthTwips()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 1024 pixels when there is no primary screen.
    return PixelsToTwips(screen ? screen->geometry().width() : 1024);
}

void frmMDIMain::AddToolbarButtons()
{
    for (const ToolbarButton& b : kToolbar) {
        if (!b.key) {
            Toolbar->AddSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        Toolbar->AddButton(key, PictureIcon(key, QSize(b.width, b.height)), QString::fromLatin1(b.tooltip));
    }
    // "Department Cutoff" is kept off the toolbar.
    Toolbar->SetButtonVisible(8, false);
}

void frmMDIMain::Form_Load()
{
    // Registers this window's area with the screen registry; the destructor undoes it.
    Screens().setMdiArea(mdiArea);
    UserContext& ctx = Ctx();
    clsPayrollSetup& settings = ctx.gPayrollSetup();

    stbMenu->SetText(QStringLiteral("keyServer"), QStringLiteral("Server : ") + ctx.gConnection.DbServer);
    stbMenu->SetText(QStringLiteral("keyUser"), QStringLiteral("Current User : ") + ctx.gUserName + QStringLiteral(" ( ") +
                                                    ctx.gUserId + QStringLiteral(" ) "));
    RefreshCutOffPanel();

    const bool withLogs = On(settings.WithProcessUploadLogs());
    RefreshLastProcessedPanel();

    const bool byReportGroup = On(settings.WithSelectionByReportGroup());
    // The company panel is shown only for several companies, and only when report groups are not
    // the way of selection.
    if (!byReportGroup && On(settings.IsMultipleCompany())) {
        stbMenu->SetVisible(QStringLiteral("keyCompany"), true);
        stbMenu->SetText(QStringLiteral("keyCompany"), QStringLiteral("Company Selected : ") + ctx.gCompanyName);
    }

    const int screen = ScreenWidthTwips();
    // Without the processing log, server, user and cut-off each take a third of the screen; with
    // it, the last-processed panel joins them and each takes a quarter.
    if (!withLogs) {
        for (const char* key : {"keyServer", "keyUser", "keyCutOff"})
            stbMenu->SetWidth(QString::fromLatin1(key), screen / 3);
    } else {
        for (const char* key : {"keyServer", "keyUser", "keyCutOff", "keyLastProcessedDate"})
            stbMenu->SetWidth(QString::fromLatin1(key), screen / 4);
    }
    // after the other panels' widths, so that it takes the room they leave
    if (byReportGroup)
        ShowReportGroupPanel();

    BuildTimekeepingMenu();
}

void frmMDIMain::ShowReportGroupPanel()
{
    UserContext& ctx = Ctx();
    // Raises DbError when there is no pick-list provider, before any panel is touched.
    if (!ctx.gListProvider)
        throw DbError(QStringLiteral("The pick-list component has not been started."), ApplicationTitle());
    const QString key = QStringLiteral("keyReportGroup");
    stbMenu->SetText(key, QStringLiteral("Selected Report Group : ") +
                              ctx.gListProvider->objRepGroup().GetItem(ctx.gReportGroupCode) + QStringLiteral(" ( ") +
                              ctx.gReportGroupCode + QStringLiteral(" ) "));
    stbMenu->SetVisible(key, true);
    FitReportGroupPanel();
}

void frmMDIMain::FitReportGroupPanel()
{
    // The report-group panel takes the room the other shown panels leave. When that is less than
    // an even share, every shown panel gets an even share: the panels after it (the last
    // processing time) stay inside the status bar.
    const QString key = QStringLiteral("keyReportGroup");
    const int screen = ScreenWidthTwips();
    QStringList others;
    int othersWidth = 0;
    for (const QString& k : stbMenu->Keys()) {
        if (k == key || !stbMenu->Visible(k))
            continue;
        others << k;
        othersWidth += stbMenu->Width(k);
    }
    // With a 12000-twip screen and two other shown panels, the share is 4000. If they take 5000
    // each, the 2000 left is below the share, so they drop to 4000 and the report group gets 4000;
    // at 3000 each, the report group simply gets the 6000 left.
    const int share = screen / int(others.size() + 1);
    if (screen - othersWidth < share) {
        for (const QString& k : others)
            stbMenu->SetWidth(k, share);
        othersWidth = share * int(others.size());
    }
    // This makes the shown panels add up to the screen width.
    stbMenu->SetWidth(key, screen - othersWidth);
}

void frmMDIMain::RefreshCutOffPanel()
{
    stbMenu->SetText(QStringLiteral("keyCutOff"), Ctx().gCompanySetup().GetCutOff());
}

void frmMDIMain::RefreshLastProcessedPanel()
{
    // Does nothing unless the processing log is on, and never hides the panel.
    if (!On(Ctx().gPayrollSetup().WithProcessUploadLogs())) return;
    const QString key = QStringLiteral("keyLastProcessedDate");
    stbMenu->SetVisible(key, true);
    stbMenu->SetText(key, QStringLiteral("Last Processed Date:  ") + Ctx().gCompanySetup().GetLastProcessedDate());
}

void frmMDIMain::SetCompanyPanel(const QString& text)
{
    const QString key = QStringLiteral("keyCompany");
    stbMenu->SetVisible(key, true);
    stbMenu->SetText(key, text);
    // Company, server and user each take a third of the screen; a shown report-group panel is
    // fitted again to what they leave.
    const int third = ScreenWidthTwips() / 3;
    for (const char* k : {"keyServer", "keyUser", "keyCompany"})
        stbMenu->SetWidth(QString::fromLatin1(k), third);
    if (stbMenu->Visible(QStringLiteral("keyReportGroup")))
        FitReportGroupPanel();
}

void frmMDIMain::BuildTimekeepingMenu()
{
    UserContext& ctx = Ctx();
    // The rights are refreshed first because both the menu entries and the toolbar's enabled
    // states are read from them.
    ctx.gUserSettings().Refresh_UserSettings();
    // The menu is emptied before the entries are added, so repeated calls rebuild it rather than
    // add to it.
    xpTimekeepingMenu->RemoveAll();
    for (const MenuTreeEntry& e : MenuTreeEntries(ctx.gUserSettings(), ctx.gPayrollSetup()))
        xpTimekeepingMenu->Add(e.parent, e.key, e.type, e.caption, e.picture ? PictureIcon(e.key) : QIcon(), 0, 0, 0,
                               e.enabled, e.visible);
    QFont font(QStringLiteral("Ms Sans Serif"));
    font.setPointSize(9);
    xpTimekeepingMenu->setFont(font);
    SetToolbarButtons();
}

void frmMDIMain::SetToolbarButtons()
{
    const clsUserSettings& rights = Ctx().gUserSettings();
    const clsPayrollSetup& settings = Ctx().gPayrollSetup();

    // Only buttons 1 to 3 get their visibility from settings here; the rest keep theirs and only
    // get an enabled state from a right.
    Toolbar->SetButtonVisible(1, On(settings.ViewTabularSchedEntry()));
    Toolbar->SetButtonEnabled(1, On(rights.FileSchedule()));
    Toolbar->SetButtonVisible(2, On(settings.ViewMultiSchedEntry()));
    Toolbar->SetButtonEnabled(2, On(rights.FileMultipleSchedule()));
    Toolbar->SetButtonVisible(3, On(settings.ViewOutbaseDTR()));
    Toolbar->SetButtonEnabled(3, On(rights.FileOutbaseDTR()));

    // Each pair ties a position to a clsUserSettings getter returning QString, which is called
    // through the member pointer and read by On as a flag.
    const std::pair<int, QString (clsUserSettings::*)() const> enabledBy[] = {
        {5, &clsUserSettings::SetupShifts},
        {6, &clsUserSettings::SetupHolidays},
        {7, &clsUserSettings::SetupTimekeepingSettings},
        {8, &clsUserSettings::SetupDepartmentCutoff},
        {10, &clsUserSettings::ActivitiesDTRInquiry},
        {11, &clsUserSettings::ActivitiesImportDTR},
        {12, &clsUserSettings::ActivitiesProcessDTR},
        {13, &clsUserSettings::ActivitiesUploadtoPayroll},
        {15, &clsUserSettings::ReportsDTR},
        {17, &clsUserSettings::MaintenanceUserSettings},
    };
    for (const auto& [position, right] : enabledBy)
        Toolbar->SetButtonEnabled(position, On((rights.*right)()));
}

void frmMDIMain::Toolbar_ButtonClick(const QString& key)
{
    try {
        // Toolbar clicks take the menu's path, so a button runs only what the menu entry of the
        // same key would run, and only while that entry is enabled.
        xpTimekeepingMenu_Click(xpTimekeepingMenu->IdOf(key));
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

void frmMDIMain::xpTimekeepingMenu_Click(qint32 id)
{
    const QString key = xpTimekeepingMenu->KeyOf(id);
    const KeyedMenu::Entry* entry = xpTimekeepingMenu->Find(key);
    // A disabled entry runs nothing, whichever way it is reached (menu, toolbar, code).
    if (!entry || !entry->enabled)
        return;
    RunCommand(key);
}

void frmMDIMain::ReportError(const std::exception& error)
{
    MsgBox(ErrorDescription(error), vbOKOnly, ApplicationTitle());
}

void frmMDIMain::RunCommand(const QString& key)
{
    const CommandInfo* command = CommandTable::Find(key);
    if (!command)
        return;
    // A command with no opener only shows the not-available text, before any refusal or period
    // check.
    if (!HasOpener(*command)) {
        ShowMessage(NotAvailableYetText(), vbInformation, ApplicationTitle());
        return;
    }
    try {
        // A non-empty refusal text stops the command and is shown as a warning.
        const QString refused = CommandRefusal(*command);
        if (!refused.isEmpty()) {
            ShowMessage(refused, vbExclamation, ApplicationTitle());
            return;
        }
        if (command->changesPeriod && RefuseWhilePeriodRun())
            return;
        switch (command->kind) {
        case CommandKind::Screen:
            OpenScreen(*command);
            break;
        case CommandKind::Report:
            RunReport(*command);
            break;
        case CommandKind::DirectReport:
            RunDirectReport(*command);
            break;
        case CommandKind::Action:
            RunAction(*command);
            break;
        }
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

void frmMDIMain::RunLaunchedCommand(const QString& key)
{
    const CommandInfo* command = CommandTable::Find(key);
    // A command marked offered gets the unknown-command message, the same as a key missing from
    // the table; the rest go through RunCommand's checks.
    if (!command || command->offered) {
        ShowMessage(UnknownCommandText(key), vbExclamation, ApplicationTitle());
        return;
    }
    RunCommand(key);
}

void frmMDIMain::OpenScreen(const CommandInfo& command)
{
    const ScreenOpener open = ScreenOpenerOf(command.screen);
    if (!open)
        return;
    UserContext& ctx = Ctx();
    // The user-settings right, the period reload and the upload guard are taken in that order.
    // Only the upload guard warns when it stops the screen; a missing right returns silently.
    if (command.needsUserSettingsRight && !On(ctx.gUserSettings().MaintenanceUserSettings()))
        return;
    if (command.reloadPeriod)
        ctx.gPayrollSetup().Load_CurrentTimekeepingSettings();
    if (command.uploadGuard) {
        if (IsUploadAgainRefused(ctx.gPayrollSetup())) {
            WarnAlreadyUploaded(UploadAgainLine());
            return;
        }
    }
    open();
}

void frmMDIMain::RunReport(const CommandInfo& command)
{
    clsPayrollSetup& period = Ctx().gPayrollSetup();
    // The period is reloaded before its dates are read.
    period.Load_CurrentTimekeepingSettings();
    frmReportOption& report = frmReportOption::Instance();
    // The form name is set only for the duration of Show and cleared after it.
    if (command.returnToMain)
        report.setFormName(objectName());
    switch (command.dates) {
    case ReportDates::Period:
        report.setDateFrom(period.StartDate());
        report.setDateTo(period.EndDate());
        break;
    case ReportDates::PayrollDate:
        report.setDateFrom(period.PayrollDate());
        report.setDateTo(period.PayrollDate());
        break;
    case ReportDates::WidePeriod:
        // The wide period runs from the day before the start to the day after the end.
        report.setDateFrom(MovedDate(period.StartDate(), -1));
        report.setDateTo(MovedDate(period.EndDate(), 1));
        break;
    }
    report.setReportCode(command.reportCode);
    report.Show();
    if (command.returnToMain)
        report.setFormName(QString());
    // period.PayrollSetup() runs before the menu is rebuilt from the settings.
    if (command.rebuildMenu) {
        period.PayrollSetup();
        BuildTimekeepingMenu();
    }
}

void frmMDIMain::RunDirectReport(const CommandInfo& command)
{
    if (!HasReportEngine())
        return;
    const QDateTime cutOff = Ctx().gSetup().getCutOffDate();
    // The report gets the command's status and the cut-off date in kDateForm.
    PrepareReport(ReportFilePath(command.fileText), {command.status, FormatDate(cutOff, QString::fromLatin1(kDateForm))});
    ShowReport(false, command.caption);
}

void frmMDIMain::RunAction(const CommandInfo& command)
{
    // Exit is handled here rather than through ActionOf.
    if (command.key == QLatin1String("keyExit")) {
        ExitCommand();
        return;
    }
    const CommandAction action = ActionOf(command.key);
    if (!action)
        return;
    if (command.longRunning) {
        // One upload, lock or unlock at a time: they yield to the event loop while they run.
        if (m_actionRunning)
            return;
        RunningFlag running(m_actionRunning);
        action();
        return;
    }
    action();
}

void frmMDIMain::Command1_Click()
{
    if (const ScreenOpener open = ScreenOpenerOf(QStringLiteral("frmChangeSchedule")))
        open();
}

void frmMDIMain::Command2_Click()
{
    if (const ScreenOpener open = ScreenOpenerOf(QStringLiteral("frmPendingChangeSchedule")))
        open();
}

// ---- Exit ----

bool frmMDIMain::CloseScreens(bool onlyInArea)
{
    // Screens close in the reverse of LoadedWindows' order; the first one that refuses stops the
    // loop, and the rest stay open.
    const QList<QWidget*> loaded = Screens().LoadedWindows();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
        QWidget* screen = *it;
        if (!screen || screen == this)
            continue;
        // With onlyInArea, windows that are not sub-windows of the area are skipped.
        if (onlyInArea && !Screens().SubWindowOf(screen))
            continue;
        if (!Screens().CloseScreen(screen))
            return false;
    }
    return true;
}

bool frmMDIMain::UnloadAll()
{
    if (!CloseScreens(false))
        return false;
    // close() raises closeEvent, which still asks the exit question because m_exitConfirmed is not
    // set here.
    return close();
}

void frmMDIMain::ReleaseShared()
{
    UserContext& ctx = Ctx();
    // Releases the pick list, employee profile, company setup and current user; both exit paths
    // call it only after every screen has closed.
    ctx.gListProvider.reset();
    ctx.ReleaseEmployeeProfile();
    ctx.ReleaseCompanySetup();
    ctx.gCurrentUser.reset();
}

bool frmMDIMain::ExitCommand()
{
    if (ShowMessage(kExitQuestion, vbYesNo, ApplicationTitle()) != vbYes)
        return false;
    // Every screen closes while the connection and the shared objects are still there; a
    // screen that refuses to close keeps the program running.
    if (!CloseScreens(false))
        return false;
    CloseReportViewers();
    ReleaseShared();
    // Marks the exit confirmed so the closeEvent raised by close() accepts at once instead of
    // asking again.
    m_exitConfirmed = true;
    close();
    return true;
}

void frmMDIMain::CloseUnasked()
{
    // Set before close() so closeEvent accepts without closing screens or asking the question.
    m_exitConfirmed = true;
    close();
}

void frmMDIMain::closeEvent(QCloseEvent* event)
{
    if (m_exitConfirmed) {
        event->accept();
        return;
    }
    // The close box: the screens inside the window close first; one that refuses ends the
    // request.
    if (!CloseScreens(true)) {
        event->ignore();
        return;
    }
    // The question comes only after the area's screens have closed; a no keeps the window and any
    // screens outside the area open.
    if (ShowMessage(kExitQuestion, vbYesNo, ApplicationTitle()) != vbYes) {
        event->ignore();
        return;
    }
    // The remaining screens, those outside the area, close next.
    if (!CloseScreens(false)) {
        event->ignore();
        return;
    }
    CloseReportViewers();
    ReleaseShared();
    m_exitConfirmed = true;
    event->accept();
}


// ---- The main window as start-up reaches it ----

namespace {

class MdiMainHost : public MainWindowHost {
public:
    QWidget* Load() override
    {
        // Created once. With WA_DeleteOnClose and the QPointer, a closed window is deleted and the
        // pointer goes null, so the next Load builds a new window.
        if (!m_window) {
            auto* window = new frmMDIMain;
            window->setAttribute(Qt::WA_DeleteOnClose);
            m_window = window;
            // If Form_Load throws, the half-built window is deleted and the error passed on; the
            // QPointer goes null with it, leaving nothing loaded.
            try {
                window->Form_Load();
            } catch (...) {
                delete window;
                throw;
            }
        }
        return m_window;
    }
    bool IsLoaded() const override { return !m_window.isNull(); }
    void Show() override
    {
        Load();
        // The status panels are laid out for the whole screen's width: the window fills it.
        if (QScreen* screen = m_window->screen()) m_window->setGeometry(screen->availableGeometry());
        m_window->showMaximized();
        m_window->raise();
        m_window->activateWindow();
    }
    // Start-up ends here when no company was picked: nothing was worked on, so the window goes
    // without the exit question.
    void Unload() override
    {
        if (m_window)
            m_window->CloseUnasked();
    }
    void SetCompanyPanel(const QString& text) override
    {
        // This forward loads the window when needed; the others do nothing while no window exists.
        Load();
        m_window->SetCompanyPanel(text);
    }
    void RebuildMenu() override
    {
        if (m_window)
            m_window->BuildTimekeepingMenu();
    }
    void ShowReportGroupPanel() override
    {
        if (m_window)
            m_window->ShowReportGroupPanel();
    }
    void RefreshCutOffPanel() override
    {
        if (m_window) m_window->RefreshCutOffPanel();
    }
    void RefreshLastProcessedPanel() override
    {
        if (m_window) m_window->RefreshLastProcessedPanel();
    }
    frmMDIMain* Window() const { return m_window; }

private:
    QPointer<frmMDIMain> m_window;
};

MdiMainHost& Host()
{
    // One host for the program, made on first use.
    static MdiMainHost host;
    return host;
}

} // namespace

void InstallMainWindow()
{
    SetMainWindowHost(&Host());
}

frmMDIMain* MainForm()
{
    // Null before the first Load, and again once the window has been closed and deleted.
    return Host().Window();
}

} // namespace tallora
