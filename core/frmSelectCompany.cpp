/*
 * Shows the companies from ReadCompanyList in a grid. On Select, a double click or Enter, it
 * stores the chosen company's code and name in the user context, refreshes the company setup and
 * closes. The grid rows are bound from m_list in the same order, so a grid row minus the fixed
 * rows is the index into m_list.
 */
#include "core/frmSelectCompany.h"
#include "core/CompanyList.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Messages.h"
#include "platform/db/NamedRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallora {

namespace {

// The list's columns: heading, width (0 hidden) and the company's value. A new column is one
// line here.
struct ListColumn {
    const char* heading;
    int width;
    QString (*text)(const Company&);
};
// The CODE column has width 0, so it is hidden but still holds each row's code.
const ListColumn kListColumns[] = {
    {"CODE", 0, [](const Company& c) { return c.code; }},
    {"COMPANY NAME", 5370, [](const Company& c) { return c.name; }},
};

} // namespace

frmSelectCompany::frmSelectCompany(QWidget* parent) : QDialog(parent)
{
    ShapeDialog(this, QStringLiteral("frmSelectCompany"), QStringLiteral("Select Company"));
    auto* layout = new QVBoxLayout(this);
    auto* lblCompanyList = Named<QLabel>(QStringLiteral("lblCompanyList"), QStringLiteral("COMPANY LIST"), this);
    QFont f = lblCompanyList->font();
    f.setBold(true);
    lblCompanyList->setFont(f);
    layout->addWidget(lblCompanyList);
    mshlist = Named<FlexGrid>(QStringLiteral("mshlist"), this);
    mshlist->setFixedCols(0);
    mshlist->setSelectionMode(flexSelectionByRow);
    mshlist->setMinimumSize(TwipsToPixels(5370) + 24, 220);
    layout->addWidget(mshlist, 1);
    cmdSave = IconButton(this, QStringLiteral("cmdSave"), QStyle::SP_DialogApplyButton, QStringLiteral("Select"));
    cmdExit = IconButton(this, QStringLiteral("cmdExit"), QStyle::SP_DialogCancelButton, QStringLiteral("Cancel"));
    layout->addLayout(ButtonRow(nullptr, {cmdSave, cmdExit}));

    connect(cmdSave, &QPushButton::clicked, this, &frmSelectCompany::Pick);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::close);
    connect(mshlist, &FlexGrid::DblClick, this, &frmSelectCompany::Pick);
    // Key 13 is Enter, which picks the current row like the Select button.
    connect(mshlist, &FlexGrid::KeyPress, this, [this](int& key) {
        if (key == 13) Pick();
    });
}

void frmSelectCompany::Form_Load()
{
    m_list = ReadCompanyList();
    // With an empty list nothing is bound, and the grid keeps its default rows. Pick then finds no
    // company and shows the warning.
    if (m_list.empty()) return;
    mshlist->BindRows(ColumnRows(m_list, kListColumns));
    for (int c = 0; c < int(std::size(kListColumns)); ++c) mshlist->setColWidth(c, kListColumns[c].width);
}

QString frmSelectCompany::EmptyCompanyText()
{
    return QStringLiteral("The row chosen has no company code. Please select a company.");
}

void frmSelectCompany::Pick()
{
    const int row = mshlist->Row();
    // A fixed row or a row past the end is ignored without a message.
    if (row < mshlist->FixedRows() || row >= mshlist->Rows()) return;
    const int index = row - mshlist->FixedRows();
    // A row beyond m_list gives an empty Company, which the code check below rejects.
    const Company company = index < int(m_list.size()) ? m_list[size_t(index)] : Company{};
    // A row without a code (an empty list's blank row, a company stored without one) is no
    // company to work in: the list stays open.
    if (company.code.trimmed().isEmpty()) {
        ShowMessage(EmptyCompanyText(), vbExclamation, ApplicationTitle());
        return;
    }
    Ctx().gCompanyCode = company.code;
    Ctx().gCompanyName = company.name;
    // RefreshCompany runs after the new code and name are stored in the context.
    Ctx().gCompanySetup().RefreshCompany();
    close();
}

} // namespace tallora
