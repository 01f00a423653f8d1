#include "periods/ExemptionListScreen.h"
#include "core/UserContext.h"
#include "core/clsEmployeeProfile.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "suite/clsFenwood.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

ExemptionListScreen::ExemptionListScreen(const ExemptionListKind& kind, const QString& name, const QString& caption,
                                         QWidget* parent)
    : EditScreen(parent), m_data(Ctx().SQLConnection(), kind)
{
    FormBuilder form(this);
    form.Screen(name, caption, Placement::TopLeft);
    form.Size(7005, 5055);
    auto* heading = form.Label(QStringLiteral("lblHeading"), QString::fromLatin1(kind.heading), {120, 120, 6765, 255});
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    mshlist = form.Grid(QStringLiteral("mshlist"), {120, 435, 5415, 4500});
    mshlist->setFixedCols(1);
    mshlist->setSelectionMode(flexSelectionByRow);
    cmdAdd = form.Button(QStringLiteral("cmdAdd"), QStringLiteral("&Add"), {5655, 435, 1230, 465}, [this] { cmdAdd_Click(); });
    cmdRemove = form.Button(QStringLiteral("cmdRemove"), QStringLiteral("&Remove"), {5655, 975, 1230, 465},
                            [this] { cmdRemove_Click(); });
    cmdSave =
        form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {5655, 1515, 1230, 465}, [this] { cmdSave_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {5655, 2055, 1230, 465}, [this] { close(); });
}

void ExemptionListScreen::Form_Load()
{
    LoadExemptionList();
    mshlist->setColWidth(0, 300);   // the selector column
    mshlist->setColWidth(1, 1000);
    mshlist->setColWidth(2, 3850);
    mshlist->setColAlignment(1, flexAlignLeftCenter);
}

void ExemptionListScreen::LoadExemptionList()
{
    auto rs = m_data.OpenList();
    mshlist->setDataSource(rs);
    rs->Close();
    if (mshlist->Cols() < 3) mshlist->setCols(3);
}

int ExemptionListScreen::DataRows() const { return mshlist->Rows() - mshlist->FixedRows(); }

bool ExemptionListScreen::IsEmployeeListed(const QString& empnum) const
{
    for (int r = 1; r < mshlist->Rows(); ++r)
        if (mshlist->TextMatrix(r, 1) == empnum) return true;
    return false;
}

std::vector<ListedEmployee> ExemptionListScreen::ListedEmployees() const
{
    std::vector<ListedEmployee> rows;
    for (int r = 1; r < mshlist->Rows(); ++r) rows.push_back({mshlist->TextMatrix(r, 1), mshlist->TextMatrix(r, 2)});
    return rows;
}

void ExemptionListScreen::cmdAdd_Click()
{
    UserContext& ctx = Ctx();
    clsEmployeeProfile& profile = ctx.gEmployeeProfile();
    for (;;) {
        Fenwood::clsList employees = ctx.gListProvider->objEmployee();
        if (!employees.ShowList(QString(), true, ctx.DepartmentFilter(), QStringLiteral("1"), ctx.gUserId)) return;
        profile.GetEmployeeProfile(employees.Code());
        if (!IsEmployeeListed(profile.Empnum())) break;
        ShowMessage(QStringLiteral("Employee already exists in the list. Please select another employee"), vbInformation,
                    ApplicationTitle());
    }
    const QString name = profile.Lastname() + QStringLiteral(", ") + profile.Firstname() + QStringLiteral(" ") + profile.MI() +
                         QStringLiteral(".");
    if (DataRows() == 1 && mshlist->TextMatrix(1, 1).isEmpty()) {
        mshlist->setTextMatrix(1, 1, profile.Empnum());
        mshlist->setTextMatrix(1, 2, name);
    } else {
        mshlist->AddItem(QStringLiteral("\t") + profile.Empnum() + QStringLiteral("\t") + name);
    }
    MarkChanged();
}

void ExemptionListScreen::cmdRemove_Click()
{
    if (DataRows() < 1) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to remove the selected employee from the list?"),
                    vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    if (DataRows() == 1) {
        mshlist->setTextMatrix(1, 1, QString());
        mshlist->setTextMatrix(1, 2, QString());
    } else if (mshlist->Row() >= mshlist->FixedRows()) {
        mshlist->RemoveItem(mshlist->Row());
    }
    MarkChanged();
}

void ExemptionListScreen::cmdSave_Click()
{
    if (ShowMessage(QStringLiteral("Are you sure you want to save?"), vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    m_data.Save(ListedEmployees());
    MarkSaved();
    ShowMessage(QStringLiteral("Data has been successfully saved."), vbInformation, QStringLiteral("Message"));
}

}   // namespace tallora
