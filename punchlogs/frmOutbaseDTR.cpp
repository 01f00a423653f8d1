/*
 * Lists one employee's logs in mshDTR and adds, changes or deletes in/out pairs through two masked
 * date-time fields. Choosing an employee through cmdShowList loads the list with ReloadList. A
 * click or arrow key fills the fields from the pair around the lit row (PairRows) and remembers it
 * as the shown pair in m_shownRow, m_shownIn, m_shownOut, m_oldIn and m_oldOut. Edit, save of a
 * change and delete act only on that shown pair, and only while the list still holds it unchanged
 * (ShownPair) and neither log has entry mode "N". Save and delete check the upload lock first,
 * build their commands with LogFilingsData, and run them through m_data, which checks the lock and
 * the stored pair again. m_isNew chooses between adding a pair and changing the shown one.
 */
#include "punchlogs/frmOutbaseDTR.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/clsEmployeeProfile.h"
#include "core/UserReach.h"
#include "platform/db/DbError.h"
#include "platform/db/NamedRows.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "suite/clsFenwood.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

namespace tallora {

namespace {

// Background of the even-numbered list rows.
const VbColor kShade = 14737632;       // red, green and blue 224
// Text colour of locked rows (entry mode "N").
const VbColor kLockedText = 255;       // red
// Appended to every upload-lock message on this screen.
const char* const kLockLine = " If you want to make changes on the logs, please contact payroll master.";
// Sixteen characters: the date at positions 0 to 9, a space, then HH:mm at 11 to 15. Its twelve
// digits hold eight of date and four of time, which is why eventFilter copies left(8) and selects
// from 11 for 5.
const char* const kDateTimeMask = "##/##/#### ##:##";

// A focused box gets a light blue background with navy text; an unfocused one a pale background
// with black text.
void Colours(QLineEdit* box, bool focused)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, focused ? QColor(174, 220, 242) : QColor(242, 240, 255));
    p.setColor(QPalette::Text, focused ? QColor(0, 0, 128) : QColor(0, 0, 0));
    box->setPalette(p);
}

} // namespace

frmOutbaseDTR::frmOutbaseDTR(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmOutbaseDTR"), QStringLiteral(" Outbased DTR Entry"), Placement::TopLeft);

    form.Size(10560, 6600);
    QLabel* title = form.Label(QStringLiteral("lblList"), QStringLiteral(" LIST OF EMPLOYEE LOGS"), {120, 120, 5520, 285});
    title->setStyleSheet(QStringLiteral("font-weight: bold"));
    mshDTR = form.Grid(QStringLiteral("mshDTR"), {120, 420, 5520, 6000});
    mshDTR->setSelectionMode(flexSelectionByRow);

    QGroupBox* fraEmployee = form.Frame(QStringLiteral("fraEmployee"), QStringLiteral(" Employee Information "), {5760, 60, 4680, 1860});
    const FormBuilder emp = form.In(fraEmployee);
    // The label numbers are only the labels' names; box i holds, in order, the employee number,
    // name, department and position. Numbers 2 and 4 name the two column heads in the details
    // frame.
    const struct { int label; const char* caption; } labels[] = {{1, "Empnum :"}, {0, "Name:"}, {3, "Department :"}, {5, "Position :"}};
    for (int i = 0; i < 4; ++i) {
        emp.Label(Indexed("lblFileValue", labels[i].label), QString::fromLatin1(labels[i].caption), {120, 330 + i * 360, 1100, 255});
        // The number box is narrower to leave room for the list button at 2820.
        txtFileValue[i] = emp.Text(Indexed("txtFileValue", i), {1260, 300 + i * 360, i == 0 ? 1500 : 3300, 315}, TextLimit::Unsaved());
        txtFileValue[i]->setReadOnly(true);
        // Lets eventFilter recolour the box and select its text on focus.
        txtFileValue[i]->installEventFilter(this);
    }
    cmdShowList = emp.Button(QStringLiteral("cmdShowList"), QString(), {2820, 300, 420, 315}, [this] { cmdShowList_Click(); });
    cmdShowList->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdShowList->setToolTip(QStringLiteral("Employee list"));

    QGroupBox* fraDetails = form.Frame(QStringLiteral("fraDetails"), QStringLiteral(" Details "), {5760, 1980, 4680, 1500});
    const FormBuilder details = form.In(fraDetails);
    QLabel* head = details.Label(Indexed("lblFileValue", 2), QStringLiteral("ENTRY DATE"), {720, 300, 2400, 255});
    head->setAlignment(Qt::AlignCenter);
    head = details.Label(Indexed("lblFileValue", 4), QStringLiteral("TYPE"), {3240, 300, 900, 255});
    head->setAlignment(Qt::AlignCenter);
    const char* rows[] = {"IN", "OUT"};
    for (int i = 0; i < 2; ++i) {
        details.Label(Indexed("Label1", i), QString::fromLatin1(rows[i]), {120, 660 + i * 420, 560, 255});
        dtpFileValue[i] = details.Mask(Indexed("dtpFileValue", i), {720, 630 + i * 420, 2400, 315});
        dtpFileValue[i]->setMask(QString::fromLatin1(kDateTimeMask));
        dtpFileValue[i]->setPromptChar(QLatin1Char('-'));
        dtpFileValue[i]->installEventFilter(this);
        // The type boxes use indexes 1 and 2, for the IN row and the OUT row.
        txtFileValueType[i + 1] = details.Text(Indexed("txtFileValueType", i + 1), {3240, 630 + i * 420, 900, 315}, TextLimit::Unsaved());
        txtFileValueType[i + 1]->setReadOnly(true);
        txtFileValueType[i + 1]->setAlignment(Qt::AlignCenter);
        // Enter in field i is handled by EntryField_KeyPress with that index.
        connect(dtpFileValue[i], &MaskEdBox::KeyPress, this, [this, i](int& k) { EntryField_KeyPress(i, k); });
    }

    QGroupBox* fraTip = form.Frame(QStringLiteral("fraTip"), QString(), {5760, 3540, 4680, 495});
    QLabel* tip = form.In(fraTip).Label(QStringLiteral("lblTip"), QStringLiteral("I - TIME IN    O - TIME OUT"), {120, 150, 4440, 255});
    tip->setAlignment(Qt::AlignCenter);

    // The Close button has no member function; its lambda closes the screen. The buttons sit 945
    // apart along the bottom.
    const struct { QPushButton** button; const char* name; const char* caption; void (frmOutbaseDTR::*click)(); } buttons[] = {
        {&cmdEdit, "cmdEdit", "&Edit", &frmOutbaseDTR::cmdEdit_Click},
        {&cmdNew, "cmdNew", "&New", &frmOutbaseDTR::cmdNew_Click},
        {&cmdDelete, "cmdDelete", "&Delete", &frmOutbaseDTR::cmdDelete_Click},
        {&cmdSave, "cmdSave", "&Save", &frmOutbaseDTR::cmdSave_Click},
        {&cmdExit, "cmdExit", "&Close", nullptr},
    };
    for (int i = 0; i < 5; ++i) {
        const auto click = buttons[i].click;
        *buttons[i].button = form.Button(QString::fromLatin1(buttons[i].name), QString::fromLatin1(buttons[i].caption),
                                         {5760 + i * 945, 5940, 900, 480}, [this, click] {
                                             if (click) (this->*click)();
                                             else close();
                                         });
    }

    connect(mshDTR, &FlexGrid::Click, this, [this] { mshDTR_Click(); });
    // an arrow key shows the pair it lights, as a click does (typed values asked about first)
    FollowListKeys(mshDTR, [this] { mshDTR_Click(); });
    // Only the two date-time fields are watched; the type boxes and employee boxes are set by
    // code.
    WatchEdits({dtpFileValue[0], dtpFileValue[1]});
}

void frmOutbaseDTR::Form_Load()
{
    try {
        // One fixed row and column: grid row r is log r, and column 0 stays blank.
        mshDTR->setFixedCols(1);
        mshDTR->setFixedRows(1);
        FormatOutbaseLogGrid();
    } catch (const DbError&) {
        MsgBox(QStringLiteral("Problem encountered while initializing grid."), vbCritical + vbOKOnly, QStringLiteral("Message"));
    }
    ShadeOutbaseLogGrid();
    m_isNew = true;
    // Every button starts disabled; New is enabled only after an employee is chosen in
    // cmdShowList.
    for (QPushButton* b : {cmdDelete, cmdEdit, cmdSave, cmdNew}) b->setEnabled(false);
    EnableEntryFields(false);
    ClearEntryFields();
    MarkSaved();
}

// Edits count as unsaved changes only while Save is enabled, that is after New or Edit.
bool frmOutbaseDTR::CanMarkChanged() const { return cmdSave->isEnabled(); }

void frmOutbaseDTR::FormatOutbaseLogGrid()
{
    // Six columns, of which the last two have width 0: the original entry date and the entry mode
    // stay hidden, but Locked and the post-save scroll read them.
    mshDTR->setFormatString(QStringLiteral("   | EMPNUM | ENTRY DATE | TYPE | ENTRY DATE ORIG | ENTRY MODE"));
    const int widths[] = {300, 1000, 2700, 1150, 0, 0};
    for (int c = 0; c < 6; ++c) mshDTR->setColWidth(c, widths[c]);
    for (int c = 1; c <= 3; ++c) {   // employee number, entry date, type
        mshDTR->setColAlignment(c, flexAlignCenterCenter);
        mshDTR->setColAlignmentFixed(c, flexAlignCenterCenter);
    }
}

void frmOutbaseDTR::ShadeOutbaseLogGrid()
{
    const int row = mshDTR->Row(), col = mshDTR->Col();
    mshDTR->setRedraw(false);
    // An odd unlocked row is skipped. An even row gets the shade, and a locked row gets red text,
    // so row 2 unlocked is shaded and row 3 locked is only red. setRow and setCol move the current
    // cell, so both are restored afterwards, with redraw off while painting.
    for (int r = 1; r < mshDTR->Rows(); ++r) {
        const bool locked = Locked(r);
        if (r % 2 != 0 && !locked) continue;
        mshDTR->setRow(r);
        for (int c = 1; c < mshDTR->Cols(); ++c) {
            mshDTR->setCol(c);
            if (r % 2 == 0) mshDTR->setCellBackColor(kShade);
            if (locked) mshDTR->setCellForeColor(kLockedText);
        }
    }
    mshDTR->setRow(row);
    mshDTR->setCol(col);
    mshDTR->setRedraw(true);
}

void frmOutbaseDTR::LoadOutbaseLogs()
{
    try {
        // m_logs is kept in the grid's order: grid row r shows m_logs[r - 1], which Log relies on.
        m_logs = m_data.OutbaseLogs(txtFileValue[0]->text());
        // With no logs, nothing is bound and the grid keeps the blank row that ReloadList left.
        if (!m_logs.empty())
            mshDTR->BindRows(NamedRows(m_logs, {{"EMPNUM", &OutbaseLogRow::empnum},
                                                {"ENTRY DATE", &OutbaseLogRow::entryDate},
                                                {"TYPE", &OutbaseLogRow::type},
                                                {"ENTRY DATE ORIG", &OutbaseLogRow::entryDateOrig},
                                                {"ENTRY MODE", &OutbaseLogRow::entryMode}}));
    } catch (const DbError&) {
        // On a failed load, the list and the grid are both emptied, so Log finds no row.
        m_logs.clear();
        mshDTR->Clear();
        mshDTR->setRows(2);
        MsgBox(QStringLiteral("Problem encountered while retrieving logs."), vbCritical + vbOKOnly, QStringLiteral("Message"));
    }
}

void frmOutbaseDTR::ReloadList()
{
    // The rows are about to change, so the shown and lit rows are reset; ShownPair then fails
    // until a pair is shown again.
    m_shownRow = m_litRow = 0;
    m_logs.clear();
    mshDTR->Clear();
    mshDTR->setRows(2);
    LoadOutbaseLogs();
    FormatOutbaseLogGrid();
    ShadeOutbaseLogGrid();
}

void frmOutbaseDTR::ClearEntryFields()
{
    auto filling = Filling();
    for (MaskEdBox* f : dtpFileValue) f->ClearDigits();
    txtFileValueType[1]->clear();
    txtFileValueType[2]->clear();
}

void frmOutbaseDTR::EnableEntryFields(bool enabled)
{
    for (MaskEdBox* f : dtpFileValue) f->setEnabled(enabled);
}

bool frmOutbaseDTR::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        Colours(box, in);
        // Entering an empty OUT field copies the IN field's eight date digits, so only the time
        // needs to be typed.
        if (in && box == dtpFileValue[1] && dtpFileValue[1]->Digits().isEmpty()) {
            auto filling = Filling();
            dtpFileValue[1]->setDigits(dtpFileValue[0]->Digits().left(8));
        }
        // An empty IN field gets all of its text selected. Otherwise the time part (positions 11
        // to 15) is selected, ready to be typed over.
        if (in && (box == dtpFileValue[0] || box == dtpFileValue[1])) {
            auto* field = static_cast<MaskEdBox*>(box);
            if (box == dtpFileValue[0] && field->Digits().isEmpty()) {
                field->setSelStart(0);
                field->setSelLength(field->Text().size());
            } else {
                field->setSelStart(11);
                field->setSelLength(5);
            }
        } else if (in) {
            box->selectAll();
        }
    }
    // The event is always passed on after the recolouring and selecting.
    return EditScreen::eventFilter(watched, event);
}

void frmOutbaseDTR::EntryField_KeyPress(int index, int& key)
{
    // Only Enter is handled; setting the key to 0 consumes it.
    if (key != vbKeyReturn) return;
    key = 0;
    // A field that does not parse as a date and time keeps the focus and gets no type.
    if (!ParseDateTime(dtpFileValue[index]->Text())) {
        MsgBox(QStringLiteral("Invalid entry date. Please check!"), vbInformation + vbOKOnly, ApplicationTitle());
        return;
    }
    // A valid IN sets type "I" and moves to OUT; a valid OUT sets "O" and moves to Save. The save
    // itself fixes the types regardless of these boxes.
    if (index == 0) {
        txtFileValueType[1]->setText(QStringLiteral("I"));
        dtpFileValue[1]->setFocus();
    } else {
        txtFileValueType[2]->setText(QStringLiteral("O"));
        cmdSave->setFocus();
    }
}

void frmOutbaseDTR::cmdShowList_Click()
{
    UserContext& ctx = Ctx();
    const QString name = txtFileValue[1]->text();
    const int comma = name.indexOf(QLatin1Char(','));
    // The search is the shown name before its comma, so "DOE, JANE" gives "DOE". It is empty when
    // the name is blank or has no comma.
    QString search = !name.trimmed().isEmpty() && comma >= 0 ? name.left(comma) : QString();
    Fenwood::clsList employees = ctx.gListProvider->objEmployee();
    // A cancelled list returns with the current employee kept. The question about unsaved edits
    // comes only after a new employee is picked, and No keeps the old one.
    if (!UserReach::Current().ShowList(employees, search)) return;
    if (IsChanged() && !DisregardChanges()) return;

    txtFileValue[0]->setText(employees.Code());
    clsEmployeeProfile& profile = ctx.gEmployeeProfile();
    profile.GetEmployeeProfile(employees.Code());
    txtFileValue[1]->setText(profile.Lastname() + QStringLiteral(", ") + profile.Firstname() + QStringLiteral(" ") + profile.Middlename());
    txtFileValue[2]->setText(ctx.gListProvider->objDepartment().GetItem(profile.DepartmentCode()));
    txtFileValue[3]->setText(ctx.gListProvider->objposition().GetItem(profile.PositionCode()));

    // A new employee starts with the fields disabled and cleared and only New enabled, with no
    // pair shown.
    ReloadList();
    EnableEntryFields(false);
    ClearEntryFields();
    m_isNew = false;
    for (QPushButton* b : {cmdEdit, cmdDelete, cmdSave}) b->setEnabled(false);
    cmdNew->setEnabled(true);
    MarkSaved();
}

const OutbaseLogRow* frmOutbaseDTR::Log(int row) const
{
    // Row is a 1-based grid row. It gives null for the header row (0) and for any row past the
    // last log.
    return row >= 1 && row <= int(m_logs.size()) ? &m_logs[size_t(row - 1)] : nullptr;
}

bool frmOutbaseDTR::Locked(int row) const
{
    const OutbaseLogRow* log = Log(row);
    // Mode "N" marks a log that cannot be edited or deleted here; such rows are shown in red.
    return log && log->entryMode == QLatin1String("N");
}

bool frmOutbaseDTR::PairRows(int row, int& inRow, int& outRow) const
{
    // A row that is missing counts as no match, so pairing at either end of the list fails.
    const auto typeIs = [this](int r, const char* type) {
        const OutbaseLogRow* log = Log(r);
        return log && log->type == QLatin1String(type);
    };
    // A row typed "I" pairs with the row below, and any other row with the row above. For example,
    // row 5 "O" gives in 4 and out 5, and it is a pair only if row 4 is "I". Row 1 not typed "I"
    // gives in row 0 and false.
    if (!typeIs(row, "I")) {
        inRow = row - 1;
        outRow = row;
    } else {
        inRow = row;
        outRow = row + 1;
    }
    return typeIs(inRow, "I") && typeIs(outRow, "O");
}

QDateTime frmOutbaseDTR::FieldTime(int index) const
{
    const auto t = ParseDateTime(dtpFileValue[index]->Text());
    // A field whose text does not parse, such as a partly filled mask, gives an invalid QDateTime.
    return t ? *t : QDateTime();
}

void frmOutbaseDTR::mshDTR_Click()
{
    const int row = mshDTR->Row();
    // The header row and rows without a type are ignored.
    if (!Log(row) || Log(row)->type.isEmpty()) return;
    // another row's values would replace what was typed: No keeps the entry and its row
    if (IsChanged() && !DisregardChanges()) {
        // The previously lit row is lit again, so the grid's highlight still matches the fields.
        if (m_litRow >= 1 && m_litRow < mshDTR->Rows()) mshDTR->setRow(m_litRow);
        return;
    }
    m_shownRow = m_litRow = row;
    // Save waits for Edit; the shown pair is read-only until then.
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);

    int inRow = 0, outRow = 0;
    const bool paired = PairRows(row, inRow, outRow);
    {
        auto filling = Filling();
        ClearEntryFields();
        // Each half is filled when its row exists, even when the two rows are not a pair.
        if (const OutbaseLogRow* log = Log(inRow)) {
            dtpFileValue[0]->setDigits(log->entryDate);
            txtFileValueType[1]->setText(log->type);
        }
        if (const OutbaseLogRow* log = Log(outRow)) {
            dtpFileValue[1]->setDigits(log->entryDate);
            txtFileValueType[2]->setText(log->type);
        }
    }
    // The state is marked saved before the old times are read, so the old times are the shown
    // times as they parse.
    MarkSaved();
    m_oldIn = FieldTime(0);
    m_oldOut = FieldTime(1);
    // Copies of the rows shown, compared later by ShownPair to detect a list that changed.
    m_shownIn = Log(inRow) ? *Log(inRow) : OutbaseLogRow{};
    m_shownOut = Log(outRow) ? *Log(outRow) : OutbaseLogRow{};

    // A log without its partner is shown but is no pair to change or delete.
    const bool locked = Locked(row);
    if (locked || !paired || !m_oldIn.isValid() || !m_oldOut.isValid()) {
        for (QPushButton* b : {cmdEdit, cmdDelete, cmdSave}) b->setEnabled(false);
        if (locked) EnableEntryFields(false);
    }
}

void frmOutbaseDTR::cmdNew_Click()
{
    if (IsChanged() && !DisregardChanges()) return;
    // the pair shown is forgotten: Edit and Delete wait for a pair shown again
    ForgetShownPair();
    EnableEntryFields(true);
    ClearEntryFields();
    dtpFileValue[0]->setFocus();
    cmdSave->setEnabled(true);
    // A new pair; the save adds it instead of changing a shown one.
    m_isNew = true;
    MarkSaved();
}

void frmOutbaseDTR::ForgetShownPair()
{
    // With m_shownRow 0, ShownPair fails, and the old times become invalid for a new pair's
    // records.
    m_shownRow = 0;
    m_shownIn = m_shownOut = OutbaseLogRow{};
    m_oldIn = m_oldOut = QDateTime();
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
}

bool frmOutbaseDTR::ShownPair(int& inRow, int& outRow) const
{
    // the pair the boxes were filled from, as the list still holds it
    return m_shownRow >= 1 && PairRows(m_shownRow, inRow, outRow) && *Log(inRow) == m_shownIn && *Log(outRow) == m_shownOut;
}

QString frmOutbaseDTR::ShownPairText() const
{
    // Built from the remembered rows, so it names the pair as shown even after the list changed.
    return m_shownIn.entryDate + QStringLiteral(" - ") + m_shownOut.entryDate;
}

void frmOutbaseDTR::cmdEdit_Click()
{
    int inRow = 0, outRow = 0;
    if (!ShownPair(inRow, outRow) || Locked(inRow) || Locked(outRow)) return;   // no outbase pair shown
    // The fields open for changing the shown pair; m_isNew false makes Save change it instead of
    // adding.
    EnableEntryFields(true);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(true);
    m_isNew = false;
}

bool frmOutbaseDTR::Refuse(const QString& message, int focusField)
{
    MsgBox(message, vbExclamation + vbOKOnly, ApplicationTitle());
    // Focus moves only to an enabled field; -1 means no field. The result is always false so
    // callers can return it.
    if (focusField >= 0 && dtpFileValue[focusField]->isEnabled()) dtpFileValue[focusField]->setFocus();
    return false;
}

// A pair that would punch a stored log a second time names that log; another overlap has the
// plain refusal.
QString frmOutbaseDTR::ConflictMessage(const QString& empnum) const
{
    // DuplicateLog is the text m_data kept from its last overlap search or save; when empty, the
    // plain refusal is used.
    if (m_data.DuplicateLog().isEmpty()) return QStringLiteral("Conflict with previous entry. Data has NOT been saved.");
    return QStringLiteral("Conflict with previous entry: employee %1 already has a %2. Data has NOT been saved.")
        .arg(empnum, m_data.DuplicateLog());
}

bool frmOutbaseDTR::ValidateOutbaseEntry()
{
    try {
        const QString empnum = txtFileValue[0]->text();
        if (empnum.isEmpty()) return Refuse(QStringLiteral("Empnum is empty. Please select employee. Data has NOT been saved."), -1);
        const QDateTime in = FieldTime(0), out = FieldTime(1);
        if (!in.isValid()) return Refuse(QStringLiteral("Time in is not a valid date. Please check. Data has NOT been saved."), 0);
        if (!out.isValid()) return Refuse(QStringLiteral("Time out is not a valid date. Please check. Data has NOT been saved."), 1);
        // Equal times are refused too: the IN time must be strictly earlier than the OUT time.
        if (!(in < out)) return Refuse(QStringLiteral("Time in should be lesser than time out. Data has NOT been saved."), 0);
        // A missing schedule only warns, and only for a new pair; the checks go on.
        if (m_isNew && !m_data.HasSchedule(empnum, in.date()))
            MsgBox(QStringLiteral("The schedule of employee for ") + in.toString(QStringLiteral("MMMM dd, yyyy")) +
                       QStringLiteral(" is not yet encoded. "),
                   vbExclamation + vbOKOnly, QStringLiteral("Message"));
        // a changed pair must not overlap the employee's other logs either (its own are left out)
        const int verdict = m_isNew ? m_data.SearchLogs(empnum, in, out)
                                    : m_data.SearchLogs(empnum, in, out, std::pair{m_shownIn, m_shownOut});
        // The search returns 0 for no overlap, a negative number when it could not check, and a
        // positive number for a conflict.
        if (verdict == 0) return true;
        if (verdict < 0)
            return Refuse(QStringLiteral("The logs could not be checked for an overlap. Data has NOT been saved."), -1);
        return Refuse(ConflictMessage(empnum), -1);
    } catch (const DbError&) {
        MsgBox(QStringLiteral("Problem encountered while validating data."), vbCritical + vbOKOnly, QStringLiteral("Message"));
        return false;
    }
}

void frmOutbaseDTR::cmdSave_Click()
{
    if (RefuseWhenLockedByUpload(QString::fromLatin1(kLockLine))) return;
    // a change that leaves both logs where they were writes nothing (no new stamp, no journal row)
    if (!m_isNew && FieldTime(0).isValid() && FieldTime(0) == m_oldIn && FieldTime(1) == m_oldOut) {
        ShowNothingToSave();
        return;
    }
    // A change needs the shown pair still listed as shown and neither log locked; otherwise
    // nothing is written.
    if (int inRow = 0, outRow = 0; !m_isNew && (!ShownPair(inRow, outRow) || Locked(inRow) || Locked(outRow))) {
        Refuse(QStringLiteral("No outbase pair is shown to change. Data has NOT been saved."), -1);
        return;
    }
    if (!ValidateOutbaseEntry()) return;
    // the question names the pair saved (and the pair it changes)
    const QString typed = dtpFileValue[0]->Text() + QStringLiteral(" - ") + dtpFileValue[1]->Text();
    if (MsgBox(QStringLiteral("Are you sure you want to save?\r\n") + (m_isNew ? typed : ShownPairText() + QStringLiteral(", now ") + typed),
               vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;

    // The pair's types are fixed: the upper field is the time-in, the lower the time-out.
    const OutbaseLog in{dtpFileValue[0]->Text(), QStringLiteral("I"), FieldTime(0), m_oldIn};
    const OutbaseLog out{dtpFileValue[1]->Text(), QStringLiteral("O"), FieldTime(1), m_oldOut};
    const QString empnum = txtFileValue[0]->text();
    // The commands are built before the call, and m_data runs them only once its own checks pass.
    const QStringList commands = LogFilingsData::SaveOutbaseCommands(empnum, in, out, m_isNew, Ctx().gUserId);
    // The wait cursor is restored on both the error path and the normal path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int verdict = 0;   // 0 written; -2 the lock; -3 the listed pair changed meanwhile; else the overlap search's
    try {
        // the lock and the overlap checked again in the save (the question was open meanwhile);
        // a change goes only onto the pair as it was listed
        verdict = m_isNew ? m_data.SaveNewPair(empnum, in.when, out.when, commands, LockedByUploadNow)
                          : m_data.SaveChangedPair(empnum, m_shownIn, m_shownOut, in.when, out.when, commands, LockedByUploadNow);
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        MsgBox(e.Description(), vbCritical + vbOKOnly, ApplicationTitle());
        return;
    }
    QApplication::restoreOverrideCursor();
    if (verdict == -2) {
        WarnAlreadyUploaded(QString::fromLatin1(kLockLine));
        return;
    }
    if (verdict == -3) {
        StalePair(QStringLiteral("saved"));
        return;
    }
    if (verdict != 0) {
        Refuse(verdict < 0 ? QStringLiteral("The logs could not be checked for an overlap. Data has NOT been saved.")
                           : ConflictMessage(empnum),
               -1);
        return;
    }
    // After a successful save, the list is reloaded and scrolled so that the first log whose
    // original date equals the saved OUT time is on top; the loop stops at the first missing row.
    EnableEntryFields(false);
    MsgBox(QStringLiteral("Data files has been successfully saved."), vbInformation + vbOKOnly, QStringLiteral("Information"));

    ReloadList();
    for (int r = 1; Log(r); ++r) {
        const auto orig = ParseDateTime(Log(r)->entryDateOrig);
        if (orig && *orig == out.when) {
            mshDTR->setTopRow(r);
            break;
        }
    }
    ClearEntryFields();
    // Nothing is shown after the save, so Edit and Delete stay off until a pair is clicked.
    ForgetShownPair();
    cmdNew->setFocus();
    MarkSaved();
}

void frmOutbaseDTR::cmdDelete_Click()
{
    // The lock is checked before any question, and m_data checks it again during the delete.
    if (RefuseWhenLockedByUpload(QString::fromLatin1(kLockLine))) return;
    // the pair the boxes show, never the row the list lights
    int inRow = 0, outRow = 0;
    if (!ShownPair(inRow, outRow)) {
        Refuse(QStringLiteral("No outbase pair is shown. Choose the pair to delete from the list. Nothing was deleted."), -1);
        return;
    }
    if (Locked(inRow) || Locked(outRow)) {
        Refuse(QStringLiteral("The logs of the time clock cannot be deleted here (") + ShownPairText() +
                   QStringLiteral("). Nothing was deleted."),
               -1);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to delete the selected logs?\r\n") + ShownPairText(),
               vbQuestion + vbYesNo + vbDefaultButton2, ApplicationTitle()) != vbYes)
        return;
    const QString empnum = txtFileValue[0]->text(), user = Ctx().gUserId;
    QStringList commands;
    // One delete command per log, built from the listed empnum, original date and type.
    for (int r : {inRow, outRow})
        commands << LogFilingsData::DeleteOutbaseCommand(Log(r)->empnum, Log(r)->entryDateOrig, Log(r)->type);
    // the journal holds the logs deleted as they were listed, not a time typed over them unsaved
    commands << LogFilingsData::OutbaseAlteredLog(empnum, m_oldIn, 1, user, m_oldIn, QStringLiteral("2"))
             << LogFilingsData::OutbaseAlteredLog(empnum, m_oldOut, 3, user, m_oldOut, QStringLiteral("2"));
    bool deleted = false, locked = false;
    try {
        // both logs as listed, or nothing: a pair another user changed or deleted stays as stored,
        // and so does every pair of a period uploaded while the question was open
        deleted = m_data.RunOnStoredPair(empnum, *Log(inRow), *Log(outRow), commands, LockedByUploadNow, &locked);
    } catch (const DbError& e) {
        MsgBox(e.Description(), vbCritical + vbOKOnly, ApplicationTitle());
        return;
    }
    if (locked) {
        WarnAlreadyUploaded(QString::fromLatin1(kLockLine));
        return;
    }
    if (!deleted) {
        StalePair(QStringLiteral("deleted"));
        return;
    }
    MsgBox(QStringLiteral("Data has been successfully deleted."), vbInformation + vbOKOnly, QStringLiteral(" Message"));
    ReloadList();
    ClearEntryFields();
    ForgetShownPair();
    // Delete, Edit and Save are disabled; New stays as it was.
    for (QPushButton* b : {cmdDelete, cmdEdit, cmdSave}) b->setEnabled(false);
    MarkSaved();
}

void frmOutbaseDTR::StalePair(const QString& done)
{
    // done ("saved" or "deleted") fills the message. The pair named is the one shown, not the one
    // now stored.
    const QString pair = ShownPairText();
    // No leaves the screen as it is, with the typed values kept; Yes reloads the list and drops
    // them.
    if (MsgBox(QStringLiteral("Another user has changed or deleted these logs since they were shown (") + pair +
                   QStringLiteral("). Nothing was ") + done +
                   QStringLiteral(".\r\nShow the stored logs now? Your changes on the screen will be lost."),
               vbExclamation + vbYesNo, QStringLiteral("Warning!")) != vbYes)
        return;
    ReloadList();
    ClearEntryFields();
    EnableEntryFields(false);
    for (QPushButton* b : {cmdDelete, cmdEdit, cmdSave}) b->setEnabled(false);
    MarkSaved();
}

} // namespace tallora
