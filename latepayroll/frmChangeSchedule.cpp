/*
 * Files one employee's schedule change request for one date. Emp. List leads to ShowEmployee,
 * which fills the date list. Clicking a date runs mshlist_Click and then LoadScheduleForChange,
 * which shows the schedule on file and any stored request, kept in m_loaded. Edit opens the
 * new-schedule grid to the CursorGrid, which hands typed cells back through CommitCell and
 * CommitCode. Save validates the rows, skips an unchanged stored request, asks for confirmation
 * and writes through m_data.Save. That call rejects a request stored by someone else since it was
 * loaded. m_dateRow and m_listing keep the date list's selection and its own refills from
 * triggering reloads.
 */
#include "latepayroll/frmChangeSchedule.h"
#include "core/UserContext.h"
#include "core/clsEmployeeProfile.h"
#include "core/clsPayrollSetup.h"
#include "core/UserReach.h"
#include "entrykit/CursorGrid.h"
#include "entrykit/EntryController.h"
#include "entrykit/EntryLookups.h"
#include "entrykit/EntryTexts.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "suite/clsFenwood.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <iterator>

namespace tallora {

using entrygrid::CellEditor;
using entrygrid::CursorGrid;

namespace {

// The request grids' columns, the one place that knows which column shows which field of a
// requested row: the schedule on file shows the first four, the new schedule all five (its
// column roles below name the same places for the cursor and the fill-in).
enum NewColumn { kNewCode = 0, kNewIn = 1, kNewOut = 2, kNewType = 3, kNewTypeCode = 4 };
// field points at a RequestedRow member, so ShowRequestRow and NewRows read and write rows through
// this one table.
struct RequestColumn {
    const char* header;
    QString RequestedRow::*field;
    int width;   // twips; -1: the type column, shown when types are
};
// Entry c is grid column c in both grids, so the order must match NewColumn. For example, entry 3
// is "TYPE", at kNewType.
constexpr RequestColumn kRequestColumns[] = {
    {"CODE", &RequestedRow::code, 1025},          {"TIME IN", &RequestedRow::timeIn, 1800},
    {"TIME OUT", &RequestedRow::timeOut, 1800},   {"TYPE", &RequestedRow::type, -1},
    {"TYPE CODE", &RequestedRow::typeCode, 0},
};
// Five columns: code, time in, time out, type and type code.
constexpr int kNewColumns = int(std::size(kRequestColumns));
// kNewTypeCode is 4, so the old grid has four columns and shows code, time in, time out and type.
constexpr int kOldColumns = kNewTypeCode;   // the schedule on file has no type code

// Writes only the first `columns` fields. Passing kOldColumns stops before the type code.
void ShowRequestRow(FlexGrid* grid, int r, const RequestedRow& row, int columns)
{
    for (int c = 0; c < columns; ++c) grid->setTextMatrix(r, c, row.*kRequestColumns[c].field);
}
const char* const kMessage = "Message";

void Say(const QString& text) { ShowMessage(text, vbExclamation, QString::fromLatin1(kMessage)); }

} // namespace

frmChangeSchedule::frmChangeSchedule(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmChangeSchedule"), QStringLiteral(" Change Shift Schedule Request Entry"), Placement::TopLeft);
    const FormBuilder emp = form.In(form.Frame("fraEmployee", " Employee ", {120, 90, 9600, 1500}));
    emp.Label("lblEmpnum", "Empnum :", {180, 300, 1000, 255});
    txtEmpnum = emp.Text("txtEmpnum", {1200, 270, 1500, 315}, TextLimit::Unsaved());
    cmdDepartment = emp.Button("cmdDepartment", "Emp. List", {2760, 255, 1200, 345}, [this] { cmdDepartment_Click(); });
    emp.Label("lblName", "Name :", {4080, 300, 800, 255});
    txtName = emp.Text("txtName", {4920, 270, 4560, 315}, TextLimit::Unsaved());
    emp.Label("lblDepartment", "Department :", {180, 700, 1100, 255});
    txtDepartment = emp.Text("txtDepartment", {1320, 670, 3600, 315}, TextLimit::Unsaved());
    emp.Label("lblVL", "VL :", {5040, 700, 500, 255});
    txtVL = emp.Text("txtVL", {5520, 670, 900, 315}, TextLimit::Unsaved());
    emp.Label("lblSL", "SL :", {6600, 700, 500, 255});
    txtSL = emp.Text("txtSL", {7080, 670, 900, 315}, TextLimit::Unsaved());
    emp.Label("lblDate", "Date :", {180, 1100, 1100, 255});
    txtDate = emp.Text("txtDate", {1320, 1070, 1500, 315}, TextLimit::Unsaved());
    // Every employee box is filled by ShowEmployee or by choosing a date, never typed.
    for (QLineEdit* box : {txtEmpnum, txtName, txtDepartment, txtVL, txtSL, txtDate}) box->setReadOnly(true);

    form.Label("lblDates", "DATES", {120, 1680, 1500, 255});
    mshlist = form.Grid("mshlist", {120, 1950, 1500, 4500});
    form.Label("lblOld", "SCHEDULE ON FILE", {1740, 1680, 4000, 255});
    mshSchedOld = form.Grid("mshSchedOld", {1740, 1950, 7980, 1600});
    form.Label("lblNew", "NEW SCHEDULE", {1740, 3660, 4000, 255});
    // The frame holds the new grid and its three editors, so enabling or disabling the frame locks
    // or unlocks the whole editing area at once.
    picSchedNew = form.Frame("picSchedNew", QString(), {1740, 3930, 7980, 2520});
    const FormBuilder pic = form.In(picSchedNew);
    mshSchedNew = pic.Grid("mshSchedNew", {0, 0, 7980, 2520});
    txtEntry = pic.Text("txtEntry", {0, 0, 1000, 285}, TextLimit::Unsaved());
    dtpFileValue = pic.Mask("dtpFileValue", {0, 0, 1800, 285});
    CboType = pic.Combo("CboType", {0, 0, 1500, 315});
    form.Label("lblReason", "Reason :", {120, 6560, 1000, 255});
    txtReason = form.Text("txtReason", {1200, 6530, 8520, 315}, {"tbtChangeScheduleRequest", "Reason"});
    cmdEdit = form.Button("cmdEdit", "&Edit", {5760, 6960, 1200, 420}, [this] { cmdEdit_Click(); });
    cmdSave = form.Button("cmdSave", "&Save", {7080, 6960, 1200, 420}, [this] { cmdSave_Click(); });
    // Nothing withdraws a request: the Revoke command is not offered.
    cmdRevoke = form.Button("cmdRevoke", "&Revoke", {7080, 6960, 1200, 420});
    cmdRevoke->hide();
    cmdExit = form.Button("cmdExit", "&Close", {8400, 6960, 1200, 420}, [this] {
        MarkSaved();   // unsaved entries are dropped without a question
        close();
    });
    sbInfo = form.Label("sbInfo", QString(), {0, 7500, 9840, 300});
    sbInfo->setFrameShape(QFrame::StyledPanel);
    form.Size(9840, 7800);

    // This is a date and time mask. Unfilled positions show '-', and CommitCell relies on that
    // when it tests for blank minutes.
    dtpFileValue->setMask(QStringLiteral("##/##/#### ##:##"));
    dtpFileValue->setPromptChar(QLatin1Char('-'));
    for (QWidget* editor : std::initializer_list<QWidget*>{txtEntry, dtpFileValue, CboType}) editor->hide();
    UpperCaseTyping(txtEntry);
    // Typed letters in capitals, an apostrophe as a back-quote.
    connect(KeyEvents::Watch(txtReason), &KeyEvents::KeyPress, this, [](int& k) {
        if (k == '\'') k = 96;
        else k = QChar(k).toUpper().unicode();
    });
    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    // Moves caused while the list is being filled or restored (m_listing true) are ignored, so
    // they never load a date.
    connect(mshlist, &FlexGrid::RowColChange, this, [this] {
        if (!m_listing) mshlist_Click();
    });
    connect(txtReason, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    // Typing into a cell's editor is an edit too, before Enter takes it.
    connect(txtEntry, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    connect(dtpFileValue, &MaskEdBox::Change, this, [this] { MarkChanged(); });

    entrygrid::CursorLayout cursor;
    cursor.firstCol = kNewCode;
    // When types are shown, the cursor also goes through the type and type code columns. Otherwise
    // it stops at time out.
    cursor.lastCol = TypesShown() ? kNewTypeCode : kNewOut;
    // The type code column has no editor of its own. CommitCell fills it together with the type.
    cursor.editors = {{kNewCode, CellEditor::Text}, {kNewIn, CellEditor::DateTime}, {kNewOut, CellEditor::DateTime},
                      {kNewType, CellEditor::Type}};
    entrygrid::CursorHooks hooks;
    hooks.commit = [this](int row, int col, CellEditor from) { CommitCell(row, col, from); };
    hooks.opened = [this](int, int col, CellEditor opened) { Opened(col, opened); };
    // Offers the request's date without slashes, for example "MM/dd/yyyy" becomes "MMddyyyy", for
    // a date-time cell.
    hooks.proposedDateTime = [this](int) { return txtDate->text().remove(QLatin1Char('/')); };
    hooks.reset = [this] { ResetNewScheduleGrid(); };
    hooks.changed = [this] { MarkChanged(); };
    // The editors are passed in the order text, date-time, type, matching the CellEditor kinds
    // named above.
    m_cursor = new CursorGrid(mshSchedNew, std::move(cursor), {txtEntry, dtpFileValue, CboType}, std::move(hooks));
    connect(mshSchedNew, &FlexGrid::Click, this, [this] { m_cursor->OpenCurrent(); });
}

// Types are shown only when the setup's text is exactly "1".
bool frmChangeSchedule::TypesShown() const { return Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1"); }

void frmChangeSchedule::Form_Load()
{
    Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    // The date list has one column, with a header row and one blank row until an employee is
    // shown.
    mshlist->setCols(1);
    mshlist->setRows(2);
    mshlist->setFixedRows(1);
    mshlist->setFixedCols(0);
    mshSchedOld->setCols(kOldColumns);
    mshSchedOld->setRows(2);
    mshSchedOld->setFixedRows(1);
    mshSchedOld->setFixedCols(0);
    ResetNewScheduleGrid();
    FormatRequestGrids();
    // Nothing can be edited or saved until a date is chosen and Edit is pressed.
    Buttons(false, false);
    picSchedNew->setEnabled(false);
    txtReason->setReadOnly(true);
    sbInfo->setText(QStringLiteral("Select the employee that you want to change the schedule by clicking Emp. List button."));
    // The combo's item at index i and m_typeCodes[i] describe the same type. CommitCell reads the
    // code by the combo's index.
    entrygrid::FillTypeList(CboType, m_typeCodes, m_data.ScheduleTypes());
    // Filling the grids and lists here does not count as an unsaved change.
    MarkSaved();
}

void frmChangeSchedule::Buttons(bool edit, bool save)
{
    cmdEdit->setEnabled(edit);
    cmdSave->setEnabled(save);
    // Revoke follows Save even though it is hidden.
    cmdRevoke->setEnabled(save);
}

void frmChangeSchedule::FormatRequestGrids()
{
    // A width of 0 hides the type column.
    const int typeWidth = TypesShown() ? 1500 : 0;
    mshlist->setTextMatrix(0, 0, QStringLiteral("DATE"));
    mshlist->setColWidth(0, 1200);
    mshlist->setColAlignment(0, flexAlignCenterCenter);
    for (int c = 0; c < kNewColumns; ++c) {
        const RequestColumn& column = kRequestColumns[c];
        const int width = column.width < 0 ? typeWidth : column.width;
        for (FlexGrid* grid : {mshSchedOld, mshSchedNew}) {
            // The old grid has only four columns, so the type code column is skipped for it.
            if (grid == mshSchedOld && c >= kOldColumns) continue;
            grid->setTextMatrix(0, c, QString::fromLatin1(column.header));
            grid->setColWidth(c, width);
        }
    }
    // Only code, time in and time out are centred.
    for (int c = 0; c < 3; ++c) {
        mshSchedOld->setColAlignment(c, flexAlignCenterCenter);
        mshSchedNew->setColAlignment(c, flexAlignCenterCenter);
    }
}

// Clear also empties the header texts. FormatRequestGrids rewrites the headers of all three grids,
// which also restores mshSchedOld's headers after callers clear it before calling this.
void frmChangeSchedule::ResetNewScheduleGrid()
{
    mshSchedNew->Clear();
    mshSchedNew->setCols(kNewColumns);
    mshSchedNew->setRows(2);
    mshSchedNew->setFixedRows(1);
    mshSchedNew->setFixedCols(0);
    mshSchedNew->setRow(1);
    mshSchedNew->setCol(0);
    FormatRequestGrids();
}

// ---- employee and date --------------------------------------------------------------------------------

void frmChangeSchedule::cmdDepartment_Click()
{
    // Any open editor is closed before the employee list opens.
    m_cursor->HideEditors();
    UserContext& ctx = Ctx();
    Fenwood::clsList employees = ctx.gListProvider->objEmployee();
    // When ShowList returns false, the screen stays as it is.
    if (!UserReach::Current().ShowList(employees, QString())) return;
    ShowEmployee(employees.Code());
}

bool frmChangeSchedule::ShowEmployee(const QString& empnum)
{
    // Asked before anything changes. Keeping the edits leaves the screen untouched and returns
    // false.
    if (!DisregardChanges()) return false;
    clsEmployeeProfile& p = Ctx().gEmployeeProfile();
    p.GetEmployeeProfile(empnum);
    txtEmpnum->setText(p.Empnum());
    txtName->setText(p.Lastname() + QStringLiteral(", ") + p.Firstname() + QStringLiteral(" ") + p.Middlename());
    txtDepartment->setText(Ctx().gListProvider->objDepartment().GetItem(p.DepartmentCode()));
    txtSL->setText(QString::number(p.SickLeave()));
    txtVL->setText(QString::number(p.VacationLeave()));
    // The VL and SL boxes are passed after they show the profile's balances.
    p.LoadLeaveUsage(txtEmpnum->text(), *txtVL, *txtSL);
    // Only dates from the payroll setup's start date onwards are listed.
    const QStringList dates = m_data.Dates(txtEmpnum->text(), Ctx().gPayrollSetup().StartDate());
    m_listing = true;
    mshlist->Clear();
    // There is always at least one data row. For example, no dates gives 2 rows (header plus one
    // blank), and 3 dates gives 4 rows.
    mshlist->setRows(1 + std::max<int>(1, int(dates.size())));
    for (int r = 0; r < int(dates.size()); ++r) {
        mshlist->setTextMatrix(r + 1, 0, dates[r]);
        // Grid rows 1, 3, 5 and so on are shaded.
        if (r % 2 == 0) {
            mshlist->setRow(r + 1);
            mshlist->setCellBackColor(14737632);
        }
    }
    // Row 1 is selected while m_listing is still true, so selecting it loads nothing.
    mshlist->setRow(1);
    m_listing = false;
    // Another employee: nothing of the previous one's date stays, and nothing is edited until
    // one of his dates is chosen.
    ClearRequest();
    sbInfo->setText(dates.isEmpty() ? QStringLiteral("Schedule not found.")
                                    : QStringLiteral("Choose the date of the schedule to change."));
    return true;
}

void frmChangeSchedule::ClearRequest()
{
    m_cursor->HideEditors();
    // An empty LoadedRequest has no refnum, so Save treats what follows as a new request.
    m_loaded = LoadedRequest();
    m_dateRow = -1;
    txtDate->clear();
    txtReason->clear();
    txtReason->setReadOnly(true);
    mshSchedOld->Clear();
    mshSchedOld->setRows(2);
    ResetNewScheduleGrid();
    picSchedNew->setEnabled(false);
    Buttons(false, false);
    MarkSaved();
}

void frmChangeSchedule::mshlist_Click()
{
    // Row() is already the newly clicked row.
    const int row = mshlist->Row();
    if (IsChanged()) {
        // The date being edited stays; another date (or a reload) drops the edits only when the
        // user says so, and otherwise the list goes back to the date being edited.
        if (row == m_dateRow) return;
        if (!DisregardChanges()) {
            // The restore happens only when the remembered row is still inside the list.
            if (m_dateRow > 0 && m_dateRow < mshlist->Rows()) {
                m_listing = true;
                mshlist->setRow(m_dateRow);
                m_listing = false;
            }
            return;
        }
    }
    // The previous request is forgotten first, so an undated row leaves nothing loaded.
    m_loaded = LoadedRequest();
    m_cursor->HideEditors();
    const QString cell = mshlist->TextMatrix(row, 0);
    // The blank placeholder row (an employee with no dates) does not parse, so nothing loads and
    // Edit stays disabled.
    const bool dated = ParseDate(cell).has_value();
    if (dated) {
        m_dateRow = row;
        txtDate->setText(cell);
        LoadScheduleForChange();
    }
    picSchedNew->setEnabled(false);
    // Edit waits for a loaded date.
    Buttons(dated, false);
    MarkSaved();
}

void frmChangeSchedule::LoadScheduleForChange()
{
    const QString date = txtDate->text();
    mshSchedOld->Clear();
    mshSchedOld->setRows(2);
    ResetNewScheduleGrid();
    const std::vector<RequestedRow> old = m_data.OldSchedule(txtEmpnum->text(), date);
    if (old.empty()) {
        txtReason->setReadOnly(true);
        sbInfo->setText(QStringLiteral("No schedule found."));
    } else {
        for (int r = 1; r <= int(old.size()); ++r) {
            // The grid starts with one data row and grows one row at a time.
            if (r >= mshSchedOld->Rows()) mshSchedOld->setRows(r + 1);
            ShowRequestRow(mshSchedOld, r, old[size_t(r - 1)], kOldColumns);
        }
        sbInfo->setText(QStringLiteral("Click the Edit button to change the schedule."));
    }
    // The stored request is read even when there is no schedule on file. Its rows fill the new
    // grid for editing, and its refnum is empty when none is stored.
    m_loaded = m_data.Request(txtEmpnum->text(), date);
    const std::vector<RequestedRow>& rows = m_loaded.rows;
    // At least one data row, so the cursor always has a cell to open.
    mshSchedNew->setRows(1 + std::max<int>(1, int(rows.size())));
    for (int r = 0; r < int(rows.size()); ++r) ShowRequestRow(mshSchedNew, r + 1, rows[size_t(r)], kNewColumns);
    FormatRequestGrids();
    txtReason->setText(m_loaded.reason);
}

void frmChangeSchedule::cmdEdit_Click()
{
    picSchedNew->setEnabled(true);
    mshSchedNew->setFocus();
    // Opens the editor on the current cell, which is row 1, column 0 after a reset.
    m_cursor->OpenCurrent();
    Buttons(false, true);
    txtReason->setReadOnly(false);
}

// ---- the new-schedule grid ------------------------------------------------------------------------------

void frmChangeSchedule::Opened(int col, CellEditor opened)
{
    const char* tip = nullptr;
    // Each kind of editor shows its own tip. Opening any editor enables Save, and None changes
    // nothing.
    switch (opened) {
    case CellEditor::Text: tip = "Enter the code of the new schedule. To delete entire row press Ctrl + Delete."; break;
    case CellEditor::Type: tip = "Enter the type of the new schedule. To delete entire row press Ctrl + Delete."; break;
    case CellEditor::DateTime:
        tip = "Enter the date and time of the new schedule. To delete entire row press Ctrl + Delete.";
        break;
    case CellEditor::None: return;
    }
    Q_UNUSED(col);
    sbInfo->setText(QString::fromLatin1(tip));
    cmdSave->setEnabled(true);
}

void frmChangeSchedule::CommitCell(int row, int col, CellEditor from)
{
    switch (from) {
    // The typed code is trimmed and upper-cased before it is looked up.
    case CellEditor::Text: CommitCode(row, txtEntry->text().trimmed().toUpper()); return;
    case CellEditor::DateTime: {
        const QString shown = dtpFileValue->DisplayText();
        // A fully blank date-time empties the cell and moves on.
        if (shown == CursorGrid::EmptyDateTime()) {
            mshSchedNew->setTextMatrix(row, col, QString());
            MarkChanged();
            m_cursor->Move(vbKeyReturn);
            return;
        }
        const auto typed = ParseDateTime(shown);
        const auto day = ParseDate(txtDate->text());
        // A time before the request's date is refused. The method returns without moving, so the
        // editor stays on the cell.
        if (typed && day && typed->date() < *day) {
            Say(QStringLiteral("New schedule must be ") + txtDate->text() + QStringLiteral(" onwards."));
            return;
        }
        // An incomplete value with blank minutes gets "00" minutes. The first ten digits (month,
        // day, year, hour) are kept.
        if (!typed && shown.endsWith(QLatin1String("--")))
            dtpFileValue->setDigits(dtpFileValue->Digits().left(10) + QStringLiteral("00"));
        // Whatever the editor shows is stored in the cell.
        mshSchedNew->setTextMatrix(row, col, dtpFileValue->DisplayText());
        MarkChanged();
        m_cursor->Move(vbKeyReturn);
        return;
    }
    case CellEditor::Type: {
        const int i = CboType->currentIndex();
        mshSchedNew->setTextMatrix(row, kNewType, CboType->currentText());
        // The code is taken from m_typeCodes at the combo's index. With an empty type name, only
        // the name cell is written and the type code cell keeps its text.
        if (!CboType->currentText().isEmpty() && i >= 0 && i < m_typeCodes.size())
            mshSchedNew->setTextMatrix(row, kNewTypeCode, m_typeCodes[i]);
        else
            ShowMessage(QStringLiteral("Type is empty!"), vbOKOnly, QStringLiteral("Information"));
        cmdSave->setEnabled(true);
        MarkChanged();
        m_cursor->Move(vbKeyReturn);
        return;
    }
    case CellEditor::None: return;
    }
}

// A shift code fills the row's times on the request's date; a break splits it into two rows.
void frmChangeSchedule::CommitCode(int row, const QString& typed)
{
    QString code = typed;
    Fenwood::clsList shifts = Ctx().gListProvider->objShift();
    // GetItem answering "UNKNOWN" means the code is not on the shift list. The pick list is then
    // offered. Cancelling leaves the cell as it was, and during a save's commit the user is told
    // nothing was saved.
    if (shifts.GetItem(code, QStringLiteral("1")) == QLatin1String("UNKNOWN")) {
        if (!shifts.ShowList(code, true, false)) {
            if (m_cursor->CommittingForSave())
                Say(QStringLiteral("Shift code ") + code + QStringLiteral(" is not known. Data has NOT been saved."));
            return;
        }
        code = shifts.Code();
    }
    // The picked code replaces what was typed.
    txtEntry->setText(code);
    mshSchedNew->setTextMatrix(row, kNewCode, code);
    MarkChanged();
    const std::optional<entrygrid::ShiftTimes> shift = m_data.Shift(code);
    const auto day = ParseDate(txtDate->text());
    if (shift && day) {
        entrygrid::FillPolicy fill;
        // No code is exempt and rest days are filled too, so every known shift fills times on the
        // request's date.
        fill.sameDayCodes.clear();
        fill.restDayNoFill = false;
        const auto filled = entrygrid::FillFromShift(day->toString(QStringLiteral("MM/dd/yyyy")), code, *shift, fill);
        // Filled row k goes to grid row row+k, adding rows as needed. A second row, from a break,
        // also gets the code and overwrites the times of the row below if there is one.
        for (size_t k = 0; k < filled.size(); ++k) {
            const int r = row + int(k);
            if (r >= mshSchedNew->Rows()) mshSchedNew->setRows(r + 1);
            if (k > 0) mshSchedNew->setTextMatrix(r, kNewCode, code);
            mshSchedNew->setTextMatrix(r, kNewIn, filled[k].timeIn);
            mshSchedNew->setTextMatrix(r, kNewOut, filled[k].timeOut);
        }
        // Points at the last filled row, so the Enter move continues after it.
        mshSchedNew->setRow(row + int(filled.size()) - 1);
    }
    // Time out is made current whether or not times were filled, so the move goes on past the
    // times.
    mshSchedNew->setCol(kNewOut);
    m_cursor->Move(vbKeyReturn);
}

std::vector<RequestedRow> frmChangeSchedule::NewRows() const
{
    std::vector<RequestedRow> rows;
    // Every data row is read, including empty ones, which become all-empty rows.
    for (int r = 1; r < mshSchedNew->Rows(); ++r) {
        RequestedRow row;
        for (int c = 0; c < kNewColumns; ++c) row.*kRequestColumns[c].field = mshSchedNew->TextMatrix(r, c);
        rows.push_back(row);
    }
    return rows;
}

// ---- save ------------------------------------------------------------------------------------------------

void frmChangeSchedule::cmdSave_Click()
{
    // What is typed into an open editor counts, taken as Enter takes it.
    if (!m_cursor->CommitOpenEditor()) return;
    const std::vector<RequestedRow> rows = NewRows();
    // Only a stored request, one with a refnum, can be "nothing to save". A new request always
    // goes on to validation.
    if (!m_loaded.refnum.isEmpty() && !CompareRequest(m_loaded, txtReason->text(), rows).Any()) {
        ShowNothingToSave();
        return;
    }
    // Every failure is shown. Focus goes to the reason when it is empty and editable.
    const QStringList failures = ValidateNewSchedule(rows, txtReason->text(), TypesShown());
    for (const QString& m : failures) Say(m);
    if (!failures.isEmpty()) {
        if (txtReason->text().trimmed().isEmpty() && !txtReason->isReadOnly()) txtReason->setFocus();
        return;
    }
    const QString overlap = CheckNewScheduleOverlaps(rows);
    if (!overlap.isEmpty()) {
        Say(overlap);
        return;
    }
    // The date is checked after validation and the overlap check.
    if (!ParseDate(txtDate->text())) {
        Say(QStringLiteral("Please choose the date of the schedule to change first. Data has NOT been saved."));
        return;
    }
    // the question names the request: the employee, the date and the new schedule's rows
    QStringList requested;
    // The question lists "CODE IN - OUT" for each row that has a code or a time in.
    for (const RequestedRow& r : rows)
        if (!r.code.trimmed().isEmpty() || !r.timeIn.trimmed().isEmpty())
            requested << r.code.trimmed() + QLatin1Char(' ') + r.timeIn.trimmed() + QStringLiteral(" - ") + r.timeOut.trimmed();
    if (ShowMessage(QStringLiteral("Are you sure you want to save the changes?\r\nSchedule change request of ") +
                        txtEmpnum->text().trimmed() + QStringLiteral(" - ") + txtName->text().trimmed() + QStringLiteral(" for ") +
                        txtDate->text() + QStringLiteral(": ") + requested.join(QStringLiteral(", ")),
                    vbYesNo + vbQuestion, QStringLiteral("Warning!")) != vbYes)
        return;
    SaveRequest(rows);
}

void frmChangeSchedule::SaveRequest(const std::vector<RequestedRow>& rows)
{
    try {
        // The loaded request is passed so Save can detect a change stored since it was read.
        m_data.Save(m_loaded, Ctx().gUserId, txtReason->text(), txtEmpnum->text(), txtDate->text(), rows);
    } catch (const RequestChangedMeanwhile& e) {
        // Nothing was written; the user's entries stay on the screen unless he takes the stored ones.
        if (ShowMessage(QStringLiteral("Another user changed the schedule change request of ") + txtEmpnum->text().trimmed() +
                            QStringLiteral(" on ") + txtDate->text() + QStringLiteral(" after it was loaded here: ") + e.What() +
                            QStringLiteral(". Data has NOT been saved.") + QLatin1Char('\n') +
                            QStringLiteral("Load the request as it is stored now? Your changes will be lost."),
                        vbYesNo + vbExclamation, QString::fromLatin1(kMessage)) == vbYes) {
            // MarkSaved comes first, so mshlist_Click reloads the date without asking about
            // disregarding.
            MarkSaved();
            mshlist_Click();
        }
        return;
    } catch (const DbError& e) {
        // The edits stay on the screen, still counted as unsaved.
        ShowMessage(e.Description(), vbCritical, QStringLiteral("Error"));
        return;
    }
    // Reloads the same date from storage, so m_loaded now carries the saved request and its
    // number.
    MarkSaved();
    mshlist_Click();
    ShowMessage(QStringLiteral("Data has been successfully saved."), vbInformation, QString::fromLatin1(kMessage));
}

} // namespace tallora
