#pragma once
// The please-wait window: one line of text followed by "..." and an animated busy picture,
// centred on the screen, without a title bar, shown while a long server procedure runs.
//
//   auto* wait = ShowProgressWait("Please wait while uploading data to payroll...");
//   ... the work, yielding with DoEvents() ...
//   CloseProgressWait();
#include "platform/db/LockWait.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace tallora {

// The busy picture: a ring of dots turning, drawn by the program.
class BusyPicture : public QWidget {
    Q_OBJECT
public:
    explicit BusyPicture(QWidget* parent = nullptr);
    int Step() const { return m_step; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    int m_step = 0;
};

class frmProgressWait : public QWidget {
    Q_OBJECT
public:
    explicit frmProgressWait(const QString& displayText = QString(), QWidget* parent = nullptr);
    void setDisplayText(const QString& text) { m_displayText = text; }
    // The load handling: the label shows DisplayText followed by "..."; the busy picture is put
    // in place.
    void Form_Load();

    // A Cancel button below the text, for a wait the user may stop.
    void ShowCancel(std::function<void()> onCancel);

    QLabel* lblDisplay = nullptr;
    BusyPicture* picBusy = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_displayText;
};

// Loads and shows the one please-wait window with a text (outside the main window).
frmProgressWait* ShowProgressWait(const QString& displayText);
void CloseProgressWait();

// The wait for another program's write lock or a server's answer: after a moment the please-wait
// window appears with a Cancel button, and holds the user's input while the connection tries
// again; Cancel stops the wait. From the wait's start (before the window is up) clicks and keys
// anywhere else are dropped, so that no second command starts on the busy connection.
class LockWaitWindow : public LockWait {
public:
    static constexpr int kShowAfterMs = 300;
    ~LockWaitWindow() override;
    bool Waiting(int elapsedMs) override;
    void Ended() override;
    void WaitingForServer() override { m_forServer = true; }
    frmProgressWait* Window() const { return m_window; }

    static QString Text();         // "Waiting for another user's save"
    static QString ServerText();   // "Waiting for the database server"

private:
    class InputHold;
    QPointer<frmProgressWait> m_window;
    InputHold* m_hold = nullptr;   // set while a wait goes on
    bool m_cancelled = false;
    bool m_forServer = false;   // the wait is for a server's answer
};

} // namespace tallora
