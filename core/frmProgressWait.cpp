/*
 * Implements the please-wait window with its turning busy picture, the pair of helpers that open
 * and close its single registered instance, and LockWaitWindow, which a connection's wait loop
 * drives. During one wait, Waiting is called again and again with the elapsed time. The first call
 * installs an application-wide input filter, and once kShowAfterMs has passed it creates a modal
 * window with a Cancel button. Ended clears the flags, removes the filter and closes the window.
 * The DoEvents calls let the window paint while the caller's work blocks.
 */
#include "core/frmProgressWait.h"
#include "platform/ui/Brand.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/ScreenRegistry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace tallora {

namespace {
constexpr int kDots = 8;
}

BusyPicture::BusyPicture(QWidget* parent) : QWidget(parent)
{
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer = new QTimer(this);
    // The step advances every 90 ms modulo kDots, so the ring makes one full turn in 8 × 90 = 720
    // ms.
    m_timer->setInterval(90);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kDots;
        update();
    });
    m_timer->start();
}

void BusyPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    // The 5 px margin keeps the largest dot, of radius 3.2, inside the 32 px square.
    const double radius = width() / 2.0 - 5;
    for (int i = 0; i < kDots; ++i) {
        // The dot at the current step is darkest; the ones behind it fade out.
        const int age = (m_step - i + kDots) % kDots;
        QColor c(20, 55, 110);
        c.setAlphaF(1.0 - age * 0.11);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.save();
        p.rotate(i * 360.0 / kDots);
        p.drawEllipse(QPointF(0, -radius), 3.2 - age * 0.18, 3.2 - age * 0.18);
        p.restore();
    }
}

frmProgressWait::frmProgressWait(const QString& displayText, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_displayText(displayText)
{
    setObjectName(QStringLiteral("frmProgressWait"));
    // With this attribute close() deletes the window. Ended relies on that, and the QPointer in
    // LockWaitWindow then reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder form(this);
    form.Size(5088, 744);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, brand::SkyBlue());
    setPalette(pal);
    setAutoFillBackground(true);
    lblDisplay = form.Label(QStringLiteral("lblDisplay"), QStringLiteral("Label1"), {120, 240, 4875, 210});
    lblDisplay->setAlignment(Qt::AlignCenter);
    lblDisplay->setAttribute(Qt::WA_TranslucentBackground);
}

void frmProgressWait::Form_Load()
{
    // The DoEvents calls around the text change let the label repaint before the caller's blocking
    // work takes over the thread.
    DoEvents();
    lblDisplay->setText(m_displayText + QStringLiteral("..."));
    DoEvents();
    // The guard stops a second Form_Load call from adding a second busy picture.
    if (!picBusy) {
        picBusy = FormBuilder(this).Add<BusyPicture>(QStringLiteral("picBusy"), {4500, 150, 480, 480});
        picBusy->show();
    }
    // The window is centred on the primary screen. Without one it stays where it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    DoEvents();
}

void frmProgressWait::ShowCancel(std::function<void()> onCancel)
{
    // The window gets only one Cancel button: a later call does nothing, and its callback is
    // dropped.
    if (cmdCancel) return;
    FormBuilder form(this);
    // The form is made taller first so that the button fits below the text.
    form.Size(5088, 1224);
    cmdCancel = form.Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), {3840, 720, 1140, 375},
                            std::move(onCancel));
    cmdCancel->show();
}

void frmProgressWait::paintEvent(QPaintEvent*)
{
    // The dialog frame: a raised edge.
    QPainter p(this);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(QColor(40, 60, 90));
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

frmProgressWait* ShowProgressWait(const QString& displayText)
{
    // Unloading any window already shown keeps a single please-wait window on screen.
    Screens().Unload<frmProgressWait>();
    DoEvents();
    frmProgressWait* wait = Screens().ShowApart<frmProgressWait>(displayText);
    DoEvents();
    return wait;
}

void CloseProgressWait()
{
    DoEvents();
    Screens().Unload<frmProgressWait>();
}

QString LockWaitWindow::Text() { return QStringLiteral("Waiting for another user's save"); }

QString LockWaitWindow::ServerText() { return QStringLiteral("Waiting for the database server"); }

// Drops the user's clicks and keys meant for anything but the please-wait window while a wait
// goes on (the window, once up, is modal as well).
class LockWaitWindow::InputHold : public QObject {
public:
    explicit InputHold(LockWaitWindow& wait) : m_wait(wait) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const frmProgressWait* window = m_wait.m_window;
        auto* widget = qobject_cast<QWidget*>(receiver);
        // forWindow is true for the window itself and any widget inside it. Receivers that are not
        // widgets give a null widget.
        const bool forWindow = window && widget && (widget == window || window->isAncestorOf(widget));
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // taken as the focus widget's own key, so that no menu's shortcut fires
            if (forWindow) return false;
            event->accept();
            return true;
        case QEvent::Shortcut:
            // Shortcut events aimed outside the window are swallowed.
            return !forWindow;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::ContextMenu:
            // (a window passes its input on to its widgets, which are held here)
            return widget && !forWindow;
        default:
            return false;
        }
    }

private:
    LockWaitWindow& m_wait;
};

LockWaitWindow::~LockWaitWindow()
{
    // Deleting the filter object also takes it out of the application's event filters.
    delete m_hold;
    // If the window has already closed and deleted itself, data() is null and the delete does
    // nothing.
    delete m_window.data();
}

bool LockWaitWindow::Waiting(int elapsedMs)
{
    if (!m_hold) m_hold = new InputHold(*this);
    // The window appears at most once per wait, never after Cancel, and only after 300 ms. For
    // example, at elapsedMs 120 input is already held but no window is shown yet.
    if (!m_window && !m_cancelled && elapsedMs >= kShowAfterMs) {
        m_window = new frmProgressWait(m_forServer ? ServerText() : Text());
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->ShowCancel([this] { m_cancelled = true; });
        m_window->Form_Load();
        m_window->show();
    }
    DoEvents();
    // After Cancel this returns false, which tells the waiting loop to give up.
    return !m_cancelled;
}

void LockWaitWindow::Ended()
{
    // The flags are reset so the next wait starts fresh. A server wait needs WaitingForServer
    // called again before its first Waiting call.
    m_cancelled = false;
    m_forServer = false;
    // std::exchange leaves m_hold null, so the next Waiting installs a new filter and the
    // destructor does not delete this one twice.
    delete std::exchange(m_hold, nullptr);
    if (m_window) m_window->close();   // deletes itself on close
}

} // namespace tallora
