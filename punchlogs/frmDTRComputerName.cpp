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
    FollowListKeys(mshlist, [this] { mshlist_Click(); });
    // a listed name typed into the box loads its row as a click does (Enter, or leaving the box)
    connect(txtComputerName, &QLineEdit::editingFinished, this, [this] { LoadTypedName(); });
}

namespace {
QString Normal(const QString& name) { return name.trimmed().toUpper(); }
} // namespace

int frmDTRComputerName::ListedRow(const QString& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (Normal(m_names[i].name) == Normal(name)) return int(i) + 1;
    return 0;
}

bool frmDTRComputerName::ShowsTypedName() const
{
    return m_shown && Normal(m_shown->name) == Normal(txtComputerName->text());
}

void frmDTRComputerName::LoadTypedName()
{
    const QString typed = Normal(txtComputerName->text());
    if (typed.isEmpty() || ShowsTypedName()) return;
    const int row = ListedRow(typed);
    if (row == 0) {
        m_shown.reset();   // a new name: no stored row is shown
        return;
    }
    // the Save As typed for another row is not replaced unasked: the row stays unloaded and a
    // write is refused
    if (Normal(txtSaveAs->text()) != (m_shown ? Normal(m_shown->saveAs) : QString())) return;
    const ComputerName& listed = m_names[size_t(row - 1)];
    {
        auto filling = Filling();
        txtComputerName->setText(listed.name);
        txtSaveAs->setText(listed.saveAs);
    }
    m_shown = listed;
    mshlist->setRow(row);
    MarkSaved();
}

bool frmDTRComputerName::RefuseUnshownName(const char* nothing)
{
    if (ShowsTypedName() || ListedRow(txtComputerName->text()) == 0) return false;
    const QString typed = Normal(txtComputerName->text());
    LoadTypedName();
    MsgBox(ShowsTypedName() ? QStringLiteral("%1 is on file: its stored row is shown now. %2").arg(typed, QString::fromLatin1(nothing))
                            : QStringLiteral("%1 is on file and its row is not the one shown. Choose it from the list (or type "
                                             "its name and press Enter) before changing it. %2")
                                  .arg(typed, QString::fromLatin1(nothing)),
           vbExclamation + vbOKOnly, ApplicationTitle());
    return true;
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
    LightShown();
}

void frmDTRComputerName::LightShown()
{
    if (const int row = m_shown ? ListedRow(m_shown->name) : 0) mshlist->setRow(row);
}

void frmDTRComputerName::mshlist_Click()
{
    const int r = mshlist->Row();
    if (r < 1 || r > int(m_names.size())) return;
    // No keeps the typing, and the light on the row shown
    if (!DisregardChanges()) {
        if (const int shownRow = m_shown ? ListedRow(m_shown->name) : 0) mshlist->setRow(shownRow);
        return;
    }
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
    // a listed name typed over the boxes is loaded (as a click does) before it may be written
    if (RefuseUnshownName("Data has NOT been saved.")) return;
    // the row shown as the list holds it: nothing is sent
    if (ShowsTypedName() && typed == ComputerName{Normal(m_shown->name), Normal(m_shown->saveAs)}) {
        ShowNothingToSave();
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to save?\r\nComputer Name: ") + typed.name, vbQuestion + vbYesNo,
               ApplicationTitle()) != vbYes)
        return;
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
                LightShown();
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
    // the row shown, never another listed row whose name was typed over it
    if (RefuseUnshownName("Nothing was deleted.")) return;
    const QString name = Normal(txtComputerName->text());
    if (MsgBox(QStringLiteral("Are you sure you want to delete?\r\nComputer Name: ") + name, vbQuestion + vbYesNo,
               ApplicationTitle()) != vbYes)
        return;
    const RowSaved deleted = m_data.DeleteComputerName(name);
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
