/*
 * Provides the interim main window and the service slot that decides which MainWindowHost
 * MainWindow() returns. The interim host creates its window once in Load, where Form_Load fills
 * the server and user panels and hands the MDI area to the screen registry. Show, Unload and
 * SetCompanyPanel all act on that one window. Because the window deletes itself on close, the
 * QPointer then reads null, IsLoaded turns false, and the next Load builds a fresh window.
 */
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "platform/ui/Brand.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ServiceSlot.h"
#include "platform/ui/Units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

namespace tallora {

namespace {

// Holds the installed host and serves an InterimMainWindowHost while none is installed.
ServiceSlot<MainWindowHost, InterimMainWindowHost> g_host;

// The client area: a soft blue gradient with the program's name as a watermark.
class MainArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, then the gradient, clock and name are drawn over the
        // viewport.
        QMdiArea::paintEvent(event);
        {
            QPainter p(viewport());
            const QRect r = viewport()->rect();
            brand::FillGradient(p, r, r.topLeft(), r.bottomRight(), QColor(221, 232, 245), brand::SkyBlue());
            p.setRenderHint(QPainter::Antialiasing);
            // The clock face's side is a third of the viewport's shorter side, placed 48 pixels in
            // from the bottom-right corner; e.g. a 900 by 600 viewport gives d = 200.
            const int d = std::min(r.width(), r.height()) / 3;
            const QRectF face(r.right() - d - 48, r.bottom() - d - 48, d, d);
            QColor mark(255, 255, 255, 90);
            // The clock's pen is d/20 wide with a minimum of 4, so it is 10 for d = 200.
            brand::DrawClock(p, face, QPen(mark, std::max(4, d / 20)), QPointF(0, -d * 0.32), QPointF(d * 0.24, d * 0.1));
            QFont f = font();
            // The name's size follows the face at d/5 points with a minimum of 18, so 40 points
            // for d = 200; it is drawn right-aligned above the face, ending at the face's right
            // edge.
            f.setPointSizeF(std::max(18.0, d / 5.0));
            f.setBold(true);
            p.setFont(f);
            p.setPen(mark);
            p.drawText(QRectF(r.left(), face.top() - f.pointSizeF() * 2.4, face.right() - r.left(), f.pointSizeF() * 2),
                       Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tallora"));
        }
    }
};

QLabel* Panel(QWidget* parent, const char* key, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(key));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

int ScreenThird()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 400 pixels when there is no primary screen.
    return screen ? screen->geometry().width() / 3 : 400;
}

} // namespace

InterimMainWindow::InterimMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDIMain"));
    setWindowTitle(QStringLiteral("Corvane -  Tallora"));
    mdiArea = new MainArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    keyCompany = Panel(this, "keyCompany", QStringLiteral("Company Selected:"));
    keyServer = Panel(this, "keyServer", QStringLiteral("Current User:"));
    keyUser = Panel(this, "keyUser", QStringLiteral("Server Name:"));
    // The minimum widths are given in twips and converted to pixels.
    keyCompany->setMinimumWidth(TwipsToPixels(5292));
    keyServer->setMinimumWidth(TwipsToPixels(2646));
    keyUser->setMinimumWidth(TwipsToPixels(2540));
    statusBar()->setObjectName(QStringLiteral("stbMenu"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addWidget(keyCompany);
    statusBar()->addWidget(keyUser);
    // The panel given stretch 1 takes the bar's remaining width; the company panel stays hidden
    // until SetCompanyPanel shows it.
    statusBar()->addWidget(keyServer, 1);
    keyCompany->hide();
    resize(1100, 720);
}

void InterimMainWindow::Form_Load()
{
    keyServer->setText(QStringLiteral("Server : ") + Ctx().gConnection.DbServer);
    keyUser->setText(QStringLiteral("Current User : ") + Ctx().gUserName + QStringLiteral(" ( ") + Ctx().gUserId +
                     QStringLiteral(" ) "));
    // From here on, screens shown in the main window open inside this MDI area.
    Screens().setMdiArea(mdiArea);
}

QWidget* InterimMainWindowHost::Load()
{
    if (!m_window) {
        m_window = new InterimMainWindow;
        // Closing deletes the window, which clears m_window and lets a later Load create a new
        // one.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->Form_Load();
    }
    return m_window;
}

void InterimMainWindowHost::Show()
{
    Load();
    // The window is first sized to the primary screen's available area, then maximised, raised and
    // activated.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) m_window->setGeometry(screen->availableGeometry());
    m_window->showMaximized();
    m_window->raise();
    m_window->activateWindow();
}

void InterimMainWindowHost::Unload()
{
    if (m_window) m_window->close();
}

void InterimMainWindowHost::SetCompanyPanel(const QString& text)
{
    // Loading first lets the company panel be set before the window has been shown.
    Load();
    m_window->keyCompany->show();
    m_window->keyCompany->setText(text);
    const int third = ScreenThird();
    for (QLabel* panel : {m_window->keyServer, m_window->keyUser, m_window->keyCompany}) panel->setMinimumWidth(third);
}

MainWindowHost& MainWindow() { return g_host.Get(); }
// Returns the host that was installed before, as the header describes.
MainWindowHost* SetMainWindowHost(MainWindowHost* host) { return g_host.Install(host); }

} // namespace tallora
