/*
 * Builds the "Live" window: a grid with one fixed header row and one fixed column fills the
 * window, and a timer repaints the window every second. The constructor loads no data; Form_Load
 * reads the live log rows once and binds four named fields to the grid, so the caller must run it
 * to fill the grid.
 */
#include "toplevel/FrmLiveLogs.h"
#include "toplevel/LiveLogsData.h"

#include "core/UserContext.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace tallora {

FrmLiveLogs::FrmLiveLogs(QWidget* parent) : QWidget(parent)
{
    FormBuilder(this).Screen(QStringLiteral("FrmLiveLogs"), QStringLiteral("Live"), Placement::TopLeft);
    resize(sizeHint());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout places the grid: it is made by the builder without a rectangle.
    mshlist = FormBuilder(this).Grid(QStringLiteral("mshlist"), {});
    mshlist->setFixedRows(1);
    mshlist->setFixedCols(1);
    mshlist->setSelectionMode(flexSelectionByRow);
    mshlist->setFormatString(QStringLiteral("|Employee Name |Employee Status|Status|"));
    layout->addWidget(mshlist);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // update() only schedules a repaint; the logs are not read again.
    connect(Timer1, &QTimer::timeout, this, [this] { update(); });
    Timer1->start();
}

QSize FrmLiveLogs::sizeHint() const { return QSize(TwipsToPixels(9000), TwipsToPixels(4800)); }

void FrmLiveLogs::Form_Load()
{
    const std::vector<LiveLog> logs = LiveLogsData().List();
    // NamedRows pairs each column title with a LiveLog member, which fixes the order of the bound
    // columns.
    mshlist->BindRows(NamedRows(logs, {{"Time", &LiveLog::time},
                                       {"Employee Name", &LiveLog::name},
                                       {"Status", &LiveLog::status},
                                       {"Department", &LiveLog::department}}));
    mshlist->setColWidth(1, 1500);
    mshlist->setColWidth(2, 3850);
    mshlist->setColWidth(3, 800);
    mshlist->setColWidth(4, 2400);
}

void FrmLiveLogs::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    // The flag is set on the first show only; later shows return at once.
    m_placed = true;
}

} // namespace tallora
