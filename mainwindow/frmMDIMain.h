#pragma once
// frmMDIMain: the program's main window. Every feature screen opens inside it; its menu, its
// toolbar and the dispatcher turn a menu key into a screen, a report or an action.
//
//   auto* w = new frmMDIMain;   // or InstallMainWindow() and MainWindow().Show()
//   w->Form_Load();                         // status bar, menu and toolbar
//   w->show();
//
// The commands are described by CommandTable (core/CommandTable.h); screens and actions of
// other folders register there.
#include "mainwindow/StatusPanels.h"
#include "platform/ui/KeyedMenu.h"
#include "platform/ui/KeyedToolBar.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QString>

namespace tallora {

struct CommandInfo;


// The client area with the main window's background picture.
class MainArea : public QMdiArea {
    Q_OBJECT
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class frmMDIMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDIMain(QWidget* parent = nullptr);
    ~frmMDIMain() override;

    // The load handling: fills the status bar, builds the menu and the toolbar.
    void Form_Load();

    // Rebuilds the whole menu from the user's rights (read afresh) and the settings' view
    // switches, then sets the toolbar buttons.
    void BuildTimekeepingMenu();

    // The dispatcher: runs the command of the menu entry with this identifier. An entry that is
    // disabled runs nothing.
    void xpTimekeepingMenu_Click(qint32 id);
    // Runs the command of a key (also the keys no menu entry carries); an unknown key does
    // nothing. Errors are shown as description followed by source, under the program's title.
    // A key no menu entry offers runs only for a user its right lets issue it (CommandRefusal,
    // core/CommandRight.h); anyone else is told why and nothing opens.
    void RunCommand(const QString& key);
    // A key a launcher of the suite hands the program once the user has logged in (--open): one
    // of the keys no menu entry offers (CommandTable::KeysNoMenuOffers), run as RunCommand runs
    // it; any other key is refused with a message and opens nothing.
    void RunLaunchedCommand(const QString& key);
    // The toolbar's click: goes through the menu entry of the key.
    void Toolbar_ButtonClick(const QString& key);

    // The Exit command: asks once; on Yes closes every window (the most recently loaded first;
    // a screen that refuses cancels the exit), releases the suite components and the shared
    // objects and closes this window. Returns whether the program is ending.
    bool ExitCommand();
    // Closes every loaded window, the most recently loaded first, this window last; false when a
    // screen refused.
    bool UnloadAll();
    // Closes the window without the exit question (start-up ending before any work).
    void CloseUnasked();

    // The company panel as the company-profile load writes it: shown, this text, and the
    // server, user and company panels a third of the screen's width each.
    void SetCompanyPanel(const QString& text);
    // The cut-off panel: the newest payroll period.
    void RefreshCutOffPanel();
    // The last processing time of the current payroll date, when the settings keep processing logs.
    void RefreshLastProcessedPanel();
    // The report-group panel: the group's name and code, shown, as wide as the room the other
    // shown panels leave on the screen (FitReportGroupPanel).
    void ShowReportGroupPanel();
    // Widens or narrows the shown report-group panel so that every shown panel fits the screen.
    void FitReportGroupPanel();

    // True while an upload, lock or unlock runs.
    bool IsActionRunning() const { return m_actionRunning; }

    // The width of the whole screen in twips.
    static int ScreenWidthTwips();

    MainArea* mdiArea = nullptr;
    KeyedMenu* xpTimekeepingMenu = nullptr;
    KeyedToolBar* Toolbar = nullptr;
    StatusPanels* stbMenu = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetToolbarButtons();
    void AddToolbarButtons();
    void OpenScreen(const CommandInfo& command);
    void RunReport(const CommandInfo& command);
    void RunDirectReport(const CommandInfo& command);
    void RunAction(const CommandInfo& command);
    void ReportError(const std::exception& error);
    void ReleaseShared();
    bool CloseScreens(bool onlyInArea);
    void Command1_Click();
    void Command2_Click();

    bool m_exitConfirmed = false;
    bool m_actionRunning = false;
};


// Makes frmMDIMain the program's main window (the window start-up loads and shows).
void InstallMainWindow();
// The main window when it is loaded, else nullptr.
frmMDIMain* MainForm();

} // namespace tallora
