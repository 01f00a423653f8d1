#pragma once
// The program's main window as start-up and the shared objects reach it. Until the full main
// window is installed (SetMainWindowHost), the interim window serves: an MDI window with the
// status-bar panels of the server, the user and the company.
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QLabel;
class QMdiArea;

namespace tallora {

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // Creates the window and runs its load handling, without showing it; the existing window
    // when it is loaded.
    virtual QWidget* Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Loads the window when needed and shows it.
    virtual void Show() = 0;
    // Closes and destroys the window when it is loaded.
    virtual void Unload() = 0;
    // Shows the company panel with this text and gives the server, user and company panels a
    // third of the screen's width each; loads the window first when needed.
    virtual void SetCompanyPanel(const QString& text) = 0;
    // Rebuilds the menu from the current rights and settings; nothing while the window is not
    // loaded or has no menu (the interim window).
    virtual void RebuildMenu() {}
    // Shows the current report group in its status panel; nothing while the window is not
    // loaded or has no such panel (the interim window).
    virtual void ShowReportGroupPanel() {}
    // Shows the current period anew in the cut-off panel, when the window is loaded and has one
    // (after a new period was saved).
    virtual void RefreshCutOffPanel() {}
    // Shows the last processing time anew, when the window is loaded and shows it (after a
    // processing run).
    virtual void RefreshLastProcessedPanel() {}
};

// The host in use.
MainWindowHost& MainWindow();
// Installs a host (nullptr goes back to the interim window) and returns the previous one
// (nullptr when that was the interim window).
MainWindowHost* SetMainWindowHost(MainWindowHost* host);

// The interim main window.
class InterimMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit InterimMainWindow(QWidget* parent = nullptr);
    // The load handling: the server and user panels.
    void Form_Load();

    QMdiArea* mdiArea = nullptr;
    QLabel* keyCompany = nullptr;
    QLabel* keyServer = nullptr;
    QLabel* keyUser = nullptr;
};

class InterimMainWindowHost : public MainWindowHost {
public:
    QWidget* Load() override;
    bool IsLoaded() const override { return !m_window.isNull(); }
    void Show() override;
    void Unload() override;
    void SetCompanyPanel(const QString& text) override;
    InterimMainWindow* Window() const { return m_window; }

private:
    QPointer<InterimMainWindow> m_window;
};

} // namespace tallora
