#include "toplevel/FrmLiveLogs.h"

#include "core/UserContext.h"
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
    connect(Timer1, &QTimer::timeout, this, [this] { update(); });
    Timer1->start();
}

QSize FrmLiveLogs::sizeHint() const { return QSize(TwipsToPixels(9000), TwipsToPixels(4800)); }

void FrmLiveLogs::Form_Load()
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral("sp_TimeKeeping_GetLiveLogs"), adOpenForwardOnly,
                                                          adLockReadOnly);
    mshlist->setDataSource(rs);
    rs->Close();
    mshlist->setColWidth(1, 1500);
    mshlist->setColWidth(2, 3850);
    mshlist->setColWidth(3, 800);
    if (mshlist->Cols() > 4)
        mshlist->setColWidth(4, 2400);
}

void FrmLiveLogs::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
}

} // namespace tallora
