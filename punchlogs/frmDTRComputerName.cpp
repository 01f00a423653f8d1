#include "punchlogs/frmDTRComputerName.h"

#include <optional>
#include "core/ColumnLengths.h"
#include "core/UserContext.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

frmDTRComputerName::frmDTRComputerName(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmDTRComputerName"), QStringLiteral(" DTR Computer Name"), Placement::TopLeft);

    form.Size(6180, 5400);
    QGroupBox* fraDetails = form.Frame(QStringLiteral("fraDetails"), QStringLiteral(" Details "), {120, 60, 5940, 1140});
    const FormBuilder details = form.In(fraDetails);
    details.Label(QStringLiteral("lblComputerName"), QStringLiteral("Computer Name"), {120, 330, 1560, 255});
    txtComputerName = details.Text(QStringLiteral("txtComputerName"), {1740, 300, 4020, 315},
                                      {"tbcComputerName", "ComputerName"});
    details.Label(QStringLiteral("lblSaveAs"), QStringLiteral("Save As"), {120, 720, 1560, 255});
    txtSaveAs = details.Text(QStringLiteral("txtSaveAs"), {1740, 690, 4020, 315}, {"tbcComputerName", "SaveAs"});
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
    m_names = m_data.ComputerNames();
    mshlist->setFixedCols(0);
    if (m_names.empty()) {
        mshlist->Clear();
        mshlist->setRows(2);
        mshlist->setCols(2);
    } else {
        mshlist->BindRows(NamedRows(m_names, {{"Computer Name", &ComputerName::name}, {"Save As", &ComputerName::saveAs}}));
    }
    FormatComputerNameGrid();
}

void frmDTRComputerName::mshlist_Click()
{
    const int r = mshlist->Row();
    if (r < 1 || r > int(m_names.size())) return;
    if (!DisregardChanges()) return;
    const ComputerName& shown = m_names[size_t(r - 1)];
    txtComputerName->setText(shown.name);
    txtSaveAs->setText(shown.saveAs);
    m_shown = shown;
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
    // Pasted text is upper-cased too: the names are kept in upper case.
    const ComputerName typed{txtComputerName->text().trimmed().toUpper(), txtSaveAs->text().trimmed().toUpper()};
    // the row shown, or the listed row of the name typed (a typed name loads as a click does),
    // as the list holds it: nothing is sent
    std::optional<ComputerName> listed = m_shown;
    if (!listed)
        for (const ComputerName& c : m_names)
            if (c.name.trimmed().toUpper() == typed.name) listed = ComputerName{c.name.trimmed().toUpper(), c.saveAs.trimmed().toUpper()};
    if (listed && typed == *listed) {
        ShowNothingToSave();
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to save?"), vbQuestion + vbYesNo, ApplicationTitle()) != vbYes) return;
    // the computer's row as the list loaded it (none for a new name): not when another user
    // changed, deleted or added it meanwhile
    if (const RowSaved saved = m_data.SaveListedComputerName(typed); !saved.written) {
        MsgBox(saved.removed ? QStringLiteral("Nothing was saved: the computer name is no longer on file.")
                             : StaleRowText(QStringLiteral("computer name"), saved, LogFilingsData::kComputerFields),
               vbExclamation + vbOKOnly, ApplicationTitle());
        // what is stored now: the list, and the computer's stored row in the boxes (a name no
        // longer on file stays typed, to be saved as a new one)
        LoadComputerNames();
        m_shown.reset();
        for (const ComputerName& c : m_names)
            if (c.name.trimmed().compare(typed.name, Qt::CaseInsensitive) == 0) {
                txtComputerName->setText(c.name);
                txtSaveAs->setText(c.saveAs);
                m_shown = c;
                MarkSaved();
            }
        return;
    }
    m_shown = typed;
    LoadComputerNames();
    MarkSaved();
    MsgBox(QStringLiteral("Data has been successfully saved."), vbInformation + vbOKOnly, ApplicationTitle());
}

void frmDTRComputerName::cmdDelete_Click()
{
    if (Empty(txtComputerName, "Computer Name is empty")) return;
    if (MsgBox(QStringLiteral("Are you sure you want to delete?"), vbQuestion + vbYesNo, ApplicationTitle()) != vbYes) return;
    const RowSaved deleted = m_data.DeleteComputerName(txtComputerName->text().toUpper());
    LoadComputerNames();
    txtComputerName->clear();
    txtSaveAs->clear();
    m_shown.reset();
    MarkSaved();
    if (deleted.written)
        MsgBox(QStringLiteral("Data has been successfully deleted."), vbInformation + vbOKOnly, ApplicationTitle());
    else if (deleted.Stale() && !deleted.removed)
        MsgBox(QStringLiteral("Nothing was deleted: another user changed this computer name since it was shown (%1).")
                   .arg(ChangedFieldsText(deleted, LogFilingsData::kComputerFields)),
               vbExclamation + vbOKOnly, ApplicationTitle());
    else
        MsgBox(QStringLiteral("Nothing was deleted: the computer name is no longer on file."), vbExclamation + vbOKOnly,
               ApplicationTitle());
}

} // namespace tallora
