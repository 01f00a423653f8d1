#include "punchlogs/frmDTRComputerName.h"
#include "core/UserContext.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

frmDTRComputerName::frmDTRComputerName(QWidget* parent) : EditScreen(parent), m_data(Ctx().SQLConnection())
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmDTRComputerName"), QStringLiteral(" DTR Computer Name"), Placement::TopLeft);

    form.Size(6180, 5400);
    QGroupBox* fraDetails = form.Frame(QStringLiteral("fraDetails"), QStringLiteral(" Details "), {120, 60, 5940, 1140});
    const FormBuilder details = form.In(fraDetails);
    details.Label(QStringLiteral("lblComputerName"), QStringLiteral("Computer Name"), {120, 330, 1560, 255});
    txtComputerName = details.Text(QStringLiteral("txtComputerName"), {1740, 300, 4020, 315});
    details.Label(QStringLiteral("lblSaveAs"), QStringLiteral("Save As"), {120, 720, 1560, 255});
    txtSaveAs = details.Text(QStringLiteral("txtSaveAs"), {1740, 690, 4020, 315});
    mshlist = form.Grid(QStringLiteral("mshlist"), {120, 1320, 5940, 3360});
    mshlist->setSelectionMode(flexSelectionByRow);
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {2400, 4800, 1150, 420}, [this] { cmdSave_Click(); });
    cmdDelete = form.Button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), {3660, 4800, 1150, 420}, [this] { cmdDelete_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {4910, 4800, 1150, 420}, [this] { close(); });

    UpperCaseTyping(txtComputerName);
    UpperCaseTyping(txtSaveAs);
    WatchEdits({txtComputerName, txtSaveAs});
    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
}

void frmDTRComputerName::Form_Load()
{
    LoadComputerNames();
}

void frmDTRComputerName::FormatComputerNameGrid()
{
    mshlist->setFormatString(QStringLiteral("Computer Name | Save As"));
    mshlist->setColWidth(0, 2730);
    mshlist->setColWidth(1, 2730);
}

void frmDTRComputerName::LoadComputerNames()
{
    RecordsetPtr rs = m_data.OpenComputerNames();
    mshlist->setFixedCols(0);
    if (rs->RecordCount() == 0) {
        mshlist->Clear();
        mshlist->setRows(2);
        mshlist->setCols(2);
    } else {
        mshlist->setDataSource(rs);
    }
    FormatComputerNameGrid();
    rs->Close();
}

void frmDTRComputerName::mshlist_Click()
{
    const int r = mshlist->Row();
    if (r < 1) return;
    if (!DisregardChanges()) return;
    txtComputerName->setText(mshlist->TextMatrix(r, 0));
    txtSaveAs->setText(mshlist->TextMatrix(r, 1));
    MarkSaved();
}

bool frmDTRComputerName::Empty(QLineEdit* box, const char* message)
{
    if (!box->text().trimmed().isEmpty()) return false;
    MsgBox(QString::fromLatin1(message), vbExclamation + vbOKOnly, ApplicationTitle());
    box->setFocus();
    return true;
}

void frmDTRComputerName::cmdSave_Click()
{
    if (Empty(txtComputerName, "Computer Name is empty") || Empty(txtSaveAs, "Save As is empty")) return;
    if (MsgBox(QStringLiteral("Are you sure you want to save?"), vbQuestion + vbYesNo, ApplicationTitle()) != vbYes) return;
    // Pasted text is upper-cased too: the names are kept in upper case.
    m_data.Cn().Execute(LogFilingsData::SaveComputerNameCommand(txtComputerName->text().toUpper(), txtSaveAs->text().toUpper()));
    LoadComputerNames();
    MarkSaved();
    MsgBox(QStringLiteral("Data has been successfully saved."), vbInformation + vbOKOnly, ApplicationTitle());
}

void frmDTRComputerName::cmdDelete_Click()
{
    if (Empty(txtComputerName, "Computer Name is empty")) return;
    if (MsgBox(QStringLiteral("Are you sure you want to delete?"), vbQuestion + vbYesNo, ApplicationTitle()) != vbYes) return;
    m_data.Cn().Execute(LogFilingsData::DeleteComputerNameCommand(txtComputerName->text().toUpper()));
    LoadComputerNames();
    txtComputerName->clear();
    txtSaveAs->clear();
    MarkSaved();
    MsgBox(QStringLiteral("Data has been successfully deleted."), vbInformation + vbOKOnly, ApplicationTitle());
}

} // namespace tallora
