#include "core/frmSelectCompany.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "platform/ui/FlexGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tallora {

QString frmSelectCompany::ListQuery()
{
    return QStringLiteral("SELECT ISNULL(Code, '') [CODE], ISNULL(CompanyName, '') [COMPANY NAME] FROM TBCCOMPANYSETUP "
                          "ORDER BY [COMPANY NAME]");
}

frmSelectCompany::frmSelectCompany(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectCompany"));
    setWindowTitle(QStringLiteral("Select Company"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    lblCompanyList = new QLabel(QStringLiteral("COMPANY LIST"), this);
    lblCompanyList->setObjectName(QStringLiteral("lblCompanyList"));
    QFont f = lblCompanyList->font();
    f.setBold(true);
    lblCompanyList->setFont(f);
    layout->addWidget(lblCompanyList);
    mshlist = new FlexGrid(this);
    mshlist->setObjectName(QStringLiteral("mshlist"));
    mshlist->setFixedCols(0);
    mshlist->setSelectionMode(flexSelectionByRow);
    mshlist->setMinimumSize(TwipsToPixels(5370) + 24, 220);
    layout->addWidget(mshlist, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Select"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmSelectCompany::Pick);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(mshlist, &FlexGrid::DblClick, this, &frmSelectCompany::Pick);
    connect(mshlist, &FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13) Pick();
    });
}

void frmSelectCompany::Form_Load()
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(ListQuery(), adOpenForwardOnly, adLockReadOnly);
    if (!rs->AtEnd()) {
        mshlist->setDataSource(rs);
        mshlist->setColWidth(0, 0);
        mshlist->setColWidth(1, 5370);
    }
    rs->Close();
}

void frmSelectCompany::Pick()
{
    const int row = mshlist->Row();
    if (row < mshlist->FixedRows() || row >= mshlist->Rows()) return;
    Ctx().gCompanyCode = mshlist->TextMatrix(row, 0);
    Ctx().gCompanyName = mshlist->TextMatrix(row, 1);
    Ctx().gCompanySetup().RefreshCompany();
    close();
}

} // namespace tallora
