/*
 * Builds the screen for either employee exemption list from the list kind it is given. It keeps
 * two copies of the list: m_rows, which Add and Remove edit and the grid shows, and m_loaded, the
 * picture taken at load or after a save. Save compares the two to find the employees added and
 * removed, asks the user, and hands both to the data object, which refuses the write when another
 * user touched the same employees. Every load replaces both copies, so edits not yet saved are
 * dropped by it.
 */
#include "periods/ExemptionListScreen.h"
#include "core/UserContext.h"
#include "core/clsEmployeeProfile.h"
#include "core/UserReach.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "suite/clsFenwood.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <algorithm>

namespace tallora {

ExemptionListScreen::ExemptionListScreen(const ExemptionListKind& kind, const QString& name, const QString& caption,
                                         QWidget* parent)
    : EditScreen(parent), m_data(kind)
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
    m_rows = m_data.List();
    // m_loaded is taken from the same rows the grid shows, so a save compares against exactly what
    // the user saw, not a later state of the table.
    m_loaded = ExemptionListData::Picture(m_rows);
    ShowRows();
}

void ExemptionListScreen::ShowRows()
{
    // The lit row is kept across rebinding and clamped to the last row when the list got shorter:
    // with one fixed row, data rows 1 to 5 and row 5 removed, Rows() becomes 5 and row 4 is lit. A
    // row among the fixed header rows is left alone.
    const int row = mshlist->Row();
    mshlist->BindRows(NamedRows(m_rows, {{"EMP. NO.", &ListedEmployee::empnum}, {"EMPLOYEE NAME", &ListedEmployee::name}}));
    if (row >= mshlist->FixedRows()) mshlist->setRow(std::min(row, mshlist->Rows() - 1));
}

bool ExemptionListScreen::IsEmployeeListed(const QString& empnum) const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [&](const ListedEmployee& e) { return e.empnum == empnum; });
}

std::vector<ListedEmployee> ExemptionListScreen::ListedEmployees() const { return m_rows; }

void ExemptionListScreen::cmdAdd_Click()
{
    UserContext& ctx = Ctx();
    clsEmployeeProfile& profile = ctx.gEmployeeProfile();
    // Picking repeats until the user picks an employee not yet listed; cancelling the pick list
    // returns with the list untouched. The duplicate test compares employee numbers exactly.
    for (;;) {
        Fenwood::clsList employees = ctx.gListProvider->objEmployee();
        if (!UserReach::Current().ShowList(employees, QString())) return;
        profile.GetEmployeeProfile(employees.Code());
        if (!IsEmployeeListed(profile.Empnum())) break;
        ShowMessage(QStringLiteral("Employee already exists in the list. Please select another employee"), vbInformation,
                    ApplicationTitle());
    }
    const QString name = profile.Lastname() + QStringLiteral(", ") + profile.Firstname() + QStringLiteral(" ") + profile.MI() +
                         QStringLiteral(".");
    // A lone row without an employee number, which Remove leaves when it empties the list, is
    // filled instead of having the new row placed after it.
    if (m_rows.size() == 1 && m_rows.front().empnum.isEmpty())
        m_rows.front() = {profile.Empnum(), name};
    else
        m_rows.push_back({profile.Empnum(), name});
    ShowRows();
    MarkChanged();
}

void ExemptionListScreen::cmdRemove_Click()
{
    // the employee removed is the one the list lights, and the question names him
    const int index = mshlist->Row() - mshlist->FixedRows();
    // Nothing happens when the lit row is a header row, lies past the list or holds no employee
    // number, so the blank row can never be removed.
    if (index < 0 || index >= int(m_rows.size()) || m_rows[size_t(index)].empnum.trimmed().isEmpty()) return;
    const ListedEmployee& lit = m_rows[size_t(index)];
    if (ShowMessage(QStringLiteral("Are you sure you want to remove the selected employee from the list?\n") + lit.empnum +
                        QStringLiteral(" ") + lit.name,
                    vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    // The last employee is blanked rather than erased so the grid keeps one row; Picture leaves
    // that row out, so a save sees the list as empty.
    if (m_rows.size() == 1)
        m_rows.front() = {};
    else
        m_rows.erase(m_rows.begin() + index);
    ShowRows();
    MarkChanged();
}

void ExemptionListScreen::cmdSave_Click()
{
    const std::vector<ListedEmployee> rows = ListedEmployees();
    // The picture taken at load is compared with the rows now shown; an unchanged list stops here
    // with no question asked.
    const RowsChange edits = ExemptionListData::Edits(m_loaded, rows);
    if (edits.None()) {
        ShowNothingToSave();
        return;
    }
    // the question names the employees the save adds and removes
    QString named;
    if (!edits.added.isEmpty()) named += QStringLiteral("\nAdded: ") + edits.added.join(QStringLiteral(", "));
    if (!edits.removed.isEmpty()) named += QStringLiteral("\nRemoved: ") + edits.removed.join(QStringLiteral(", "));
    if (ShowMessage(QStringLiteral("Are you sure you want to save?") + named, vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    // A non-empty result means nothing was written. Answering Yes reloads the stored list and
    // drops this user's edits; answering No keeps them on screen, still unsaved.
    const RowsChange stale = m_data.Save(m_loaded, rows);
    if (!stale.None()) {
        // another user added or removed one of these employees since the list was shown
        if (ShowMessage(StaleRowsText(stale.dates), vbYesNo + vbExclamation, QStringLiteral("Warning!")) == vbYes) {
            LoadExemptionList();
            MarkSaved();
        }
        return;
    }
    // the list as stored now: another user's additions and removals meanwhile show too
    LoadExemptionList();
    MarkSaved();
    ShowMessage(QStringLiteral("Data has been successfully saved."), vbInformation, QStringLiteral("Message"));
}

}   // namespace tallora
