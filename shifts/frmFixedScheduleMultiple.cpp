/*
 * Edits one employee's weekly timetable for a chosen school year and semester, lists the employees
 * the user may schedule, and copies the marked employees' timetables into dated schedules.
 * Choosing an employee shows his profile, and once a year and a semester are chosen, LoadTimetable
 * fills the grid and keeps what was stored in m_loaded and m_shown. Edit unlocks the grid, where
 * CursorGrid moves the in-cell editors and calls back CommitCell, InsertDayRow, ResetTimetable and
 * MarkChanged. Save validates the rows and writes them against the m_loaded snapshot, and a change
 * made meanwhile by another user aborts it. Copy writes each marked employee's timetable as this
 * screen last showed it. Unsaved edits are guarded through DisregardChanges, MarkChanged and
 * MarkSaved.
 */
#include "shifts/frmFixedScheduleMultiple.h"
#include "platform/db/Clock.h"
#include "core/ColumnLengths.h"
#include "core/UserReach.h"
#include "core/EmployeeListPanel.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "core/clsEmployeeProfile.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/CursorGrid.h"
#include "entrykit/GridWheel.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/DateText.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "shifts/EmployeeReach.h"
#include "shifts/ShiftData.h"
#include "suite/clsFenwood.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>

namespace tallora {

using entrygrid::CellEditor;

namespace {

// The timetable's columns in grid order, indexed by the kTt constants; DAYNO, TYPE CODE and ROWID
// are given zero width by FormatTimetableGrid.
const char* const kTimetableFormat =
    "     | DAYNO | DAY | CODE | TIME IN | TIME OUT | TYPE CODE | TYPE | DEPT. CODE | DEPARTMENT NAME | REMARKS | ROWID";
const char* const kDayNames[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const QString kCrLf = QStringLiteral("\r\n");
const QString kMessage = QStringLiteral("Message");
// A white DAY text marks a further row of a day, as opposed to the day's first row; IsDayHidden
// reads this colour and SetDayHidden writes it.
constexpr VbColor kWhite = 0xFFFFFF;
constexpr VbColor kBlack = 0x000000;
// The editing cursor stops at REMARKS, so the hidden ROWID column after it is never opened.
constexpr int kLastCol = kTtRemarks;

Fenwood::clsFenwood& Lists() { return *Ctx().gListProvider; }
int CurrentYear() { return Today().year(); }

} // namespace

frmFixedScheduleMultiple::frmFixedScheduleMultiple(QWidget* parent)
    : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmFixedScheduleMultiple"), QStringLiteral(" Fixed Schedule (Multiple) Entry"), Placement::TopLeft);

    form.Size(16500, 7530);
    form.Label(QStringLiteral("lblSearch"), QStringLiteral("Search"), {120, 135, 700, 255});
    txtSearch = form.Text(QStringLiteral("txtSearch"), {840, 105, 2760, 315}, TextLimit::Unsaved());
    chkSelectAll = form.Check(QStringLiteral("chkSelectAll"), QStringLiteral("Select All"), {3720, 120, 1500, 285},
                              [this] { chkSelectAll_Click(); });
    EmployeeListBand(form, QStringLiteral("lblList"), {120, 540, 5100, 285});
    mshEmpList = form.Grid(QStringLiteral("mshEmpList"), {120, 825, 5100, 5700});
    mshEmpList->setSelectionMode(flexSelectionByRow);
    mshEmpList->setFixedCols(1);

    auto* fraEmployee = form.Frame(QStringLiteral("fraEmployee"), QStringLiteral(" Employee Information "),
                                   {5400, 60, 10985, 1140});
    const FormBuilder e = form.In(fraEmployee);
    e.Label(QStringLiteral("lblEmpnum"), QStringLiteral("Empnum:"), {150, 300, 1000, 255});
    txtEmpnum = e.Text(QStringLiteral("txtEmpnum"), {1200, 270, 1500, 315}, TextLimit::Unsaved());
    e.Label(QStringLiteral("lblSchoolYear"), QStringLiteral("School Year:"), {2900, 300, 1100, 255});
    cboSchoolYear = e.Combo(QStringLiteral("cboSchoolYear"), {4000, 270, 1400, 315});
    e.Label(QStringLiteral("lblSemester"), QStringLiteral("Semester:"), {5600, 300, 1100, 255});
    cboSemester = e.Combo(QStringLiteral("cboSemester"), {6720, 270, 1800, 315});
    e.Label(QStringLiteral("lblName"), QStringLiteral("Name:"), {150, 690, 1000, 255});
    txtName = e.Text(QStringLiteral("txtName"), {1200, 660, 4200, 315}, TextLimit::Unsaved());
    e.Label(QStringLiteral("lblDepartment"), QStringLiteral("Department:"), {5600, 690, 1100, 255});
    txtDepartment = e.Text(QStringLiteral("txtDepartment"), {6720, 660, 4100, 315}, TextLimit::Unsaved());
    // These three boxes are filled only by ShowEmployee from the employee profile.
    for (QLineEdit* box : {txtEmpnum, txtName, txtDepartment}) box->setReadOnly(true);

    mshlist = form.Grid(QStringLiteral("mshlist"), {5400, 1290, 10985, 5235});
    // With no fixed columns the marker column can be clicked like any other cell, and CellOpened
    // uses that click to fold and unfold a day.
    mshlist->setFixedCols(0);

    txtEntry = form.Text(QStringLiteral("txtEntry"), {0, 0, 900, 285}, TextLimit::Unsaved());
    dtpFileValue = form.Mask(QStringLiteral("dtpFileValue"), {0, 0, 1800, 285});
    // Day/month/year and hour:minute; unfilled digits show as '-', which CommitTime tests for to
    // find an hour typed without its minutes.
    dtpFileValue->setMask(QStringLiteral("##/##/#### ##:##"));
    dtpFileValue->setPromptChar(QLatin1Char('-'));
    CboType = form.Combo(QStringLiteral("CboType"), {0, 0, 1500, 315});
    CboTCode = form.Combo(QStringLiteral("CboTCode"), {0, 0, 1500, 315});
    // Holds the type codes in the same order as CboType's descriptions, so the same index gives a
    // description's code.
    CboTCode->hide();

    const int by = 6660;
    cmdNew = form.Button(QStringLiteral("cmdNew"), QStringLiteral("&New"), {5400, by, 1000, 420}, [this] { cmdNew_Click(); });
    cmdEdit = form.Button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), {6480, by, 1000, 420}, [this] { cmdEdit_Click(); });
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {7560, by, 1000, 420}, [this] { cmdSave_Click(); });
    cmdDelete = form.Button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), {8640, by, 1000, 420},
                            [this] { cmdDelete_Click(); });
    cmdRemove = form.Button(QStringLiteral("cmdRemove"), QStringLiteral("&Remove Entire Row"), {9720, by, 2000, 420},
                            [this] { cmdRemove_Click(); });
    cmdCopy = form.Button(QStringLiteral("cmdCopy"), QStringLiteral("&Copy"), {11800, by, 1000, 420}, [this] { cmdCopy_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {15385, by, 1000, 420}, [this] { close(); });
    sbInfo = form.Add<QStatusBar>(QStringLiteral("sbInfo"), {0, 7200, 16500, 330});
    sbInfo->setSizeGripEnabled(false);
    sbInfo->showMessage(QStringLiteral("Ctrl + DEL = Delete entire row"));

    // The editors float above the grid and stay hidden until CursorGrid places one over the cell
    // being edited.
    for (QWidget* editor : {static_cast<QWidget*>(txtEntry), static_cast<QWidget*>(dtpFileValue),
                            static_cast<QWidget*>(CboType)}) {
        editor->raise();
        editor->hide();
    }

    // The cursor moves over CODE to REMARKS; the grid's scroll hides its editors.
    entrygrid::CursorLayout cursor;
    cursor.firstCol = kTtCode;
    cursor.lastCol = kLastCol;
    cursor.editors = {{kTtCode, CellEditor::Text},         {kTtDeptCode, CellEditor::Text},
                      {kTtRemarks, CellEditor::Text},      {kTtTimeIn, CellEditor::DateTime},
                      {kTtTimeOut, CellEditor::DateTime},  {kTtType, CellEditor::Type}};
    cursor.textLengths = {{kTtRemarks, kRemarksLength}};
    entrygrid::CursorHooks hooks;
    hooks.commit = [this](int, int col, CellEditor from) { CommitCell(col, from); };
    hooks.opened = [this](int row, int col, CellEditor) { CellOpened(row, col); };
    // The date is the day number read as a January date, e.g. day 3 gives "0103" plus the year,
    // shown as 01/03 of the current year.
    hooks.proposedDateTime = [this](int row) {
        // An empty time proposes the day's storage date, January of the current year.
        return QStringLiteral("010") + mshlist->TextMatrix(row, kTtDayNo) + QString::number(CurrentYear());
    };
    // A row appended by the cursor belongs to the same day, and its DAY text is hidden.
    hooks.appendRow = [this](int row) { InsertDayRow(row, true); };
    // Only a further row of a day goes; a day's first row stays. The only row left resets the days.
    hooks.removable = [this](int row) { return IsDayHidden(row); };
    hooks.reset = [this] { ResetTimetable(); };
    hooks.changed = [this] { MarkChanged(); };
    // The editors are listed in the same order as the editor kinds used above: text, date-time,
    // type.
    m_cursor = new entrygrid::CursorGrid(mshlist, std::move(cursor), {txtEntry, dtpFileValue, CboType}, std::move(hooks));

    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    connect(mshEmpList, &FlexGrid::Click, this, [this] { mshEmpList_Click(); });
    connect(mshEmpList, &FlexGrid::DblClick, this, [this] { mshEmpList_DblClick(); });
    // The arrow keys, PgUp/PgDn and Home/End show the employee they light, as a click does.
    FollowListKeys(mshEmpList, [this] { mshEmpList_Click(); });
    EmployeeListPanel::Rule list;
    list.searchCol = kTlName;
    list.tickPicture = kTlPicture;
    list.tickFlag = kTlMark;
    // The panel searches the name column and keeps each tick as a picture plus a flag column.
    m_list = new EmployeeListPanel(mshEmpList, txtSearch, list, this);
    // The employee the search lights is shown, as a click shows him.
    m_list->OnFound([this](int row) {
        mshEmpList->setRow(row);
        // The search does nothing when it lights the heading, a row past the list, or the employee
        // already shown, so finding him again neither reloads his timetable nor asks about unsaved
        // edits.
        if (row < 1 || row > int(m_employees.size()) || m_employees[size_t(row - 1)].empnum == txtEmpnum->text()) return;
        const bool typing = txtSearch->hasFocus();
        mshEmpList_Click();
        if (typing) txtSearch->setFocus();   // the search goes on with the next key
    });
    UpperCaseTyping(txtEntry);
    connect(txtEntry, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    connect(dtpFileValue, &MaskEdBox::Change, this, [this] { MarkChanged(); });
    // PeriodChoiceChanged compares the new pick with the index kept in m_yearIndex and may put the
    // old one back; only a pick that stands reloads.
    connect(cboSchoolYear, &QComboBox::activated, this, [this] {
        if (PeriodChoiceChanged(cboSchoolYear, m_yearIndex)) cboSchoolYear_Click();
    });
    connect(cboSemester, &QComboBox::activated, this, [this] {
        if (PeriodChoiceChanged(cboSemester, m_semesterIndex)) cboSemester_Click();
    });
    connect(KeyEvents::Watch(cboSchoolYear), &KeyEvents::KeyDown, this, [this](int& k, int) {
        // Enter walks from school year to semester, and Enter in the semester list starts editing
        // as Edit does.
        if (k == vbKeyReturn) cboSemester->setFocus();
    });
    connect(KeyEvents::Watch(cboSemester), &KeyEvents::KeyDown, this, [this](int& k, int) {
        if (k == vbKeyReturn) cmdEdit_Click();
    });
    // The wheel scrolls the grid under the pointer, the timetable also over its open editor.
    entrygrid::GridWheel::Attach(mshlist, {txtEntry, dtpFileValue, CboType});
    entrygrid::GridWheel::Attach(mshEmpList);
}

void frmFixedScheduleMultiple::Form_Load()
{
    cboSchoolYear->addItems(SchoolYears(CurrentYear()));
    cboSemester->addItems(Semesters());
    for (QComboBox* box : {cboSchoolYear, cboSemester}) {
        // Both lists start empty and disabled; picking an employee or Select All enables them.
        box->setCurrentIndex(-1);
        box->setEnabled(false);
    }
    // One heading row plus one row for each of the seven days.
    mshlist->setRows(8);
    FormatTimetableGrid(false);
    LoadEmployeeList();
    LoadScheduleTypes();
    // Nothing is unsaved right after the load, so the first employee click does not ask.
    for (QPushButton* b : {cmdEdit, cmdSave, cmdDelete, cmdRemove}) b->setEnabled(false);
    MarkSaved();
}

bool frmFixedScheduleMultiple::WithDepartment() const
{
    // Department columns are shown and saved only when this payroll setting is "1".
    return Ctx().gPayrollSetup().WithDepartmentInMultiSchedEntry() == QLatin1String("1");
}

// ---- layout and loading ---------------------------------------------------------------------------

void frmFixedScheduleMultiple::FormatTimetableGrid(bool loaded)
{
    mshlist->setFormatString(QString::fromLatin1(kTimetableFormat));
    const bool dept = WithDepartment();
    // A width of 0 hides a column; an alignment of -1 leaves the grid's own alignment in place.
    // The department columns get a width only when WithDepartment holds.
    const struct { int col, width, align, alignFixed; } layout[] = {
        {kTtMarker, 300, 4, 4}, {kTtDayNo, 0, -1, -1}, {kTtDay, 800, 4, 4}, {kTtCode, 900, 4, 4},
        {kTtTimeIn, 1800, 4, 4}, {kTtTimeOut, 1800, 4, 4}, {kTtTypeCode, 0, -1, -1}, {kTtType, 1500, 1, 4},
        {kTtDeptCode, dept ? 1250 : 0, -1, -1}, {kTtDeptName, dept ? 3000 : 0, -1, -1}, {kTtRemarks, 3500, 1, 1},
        {kTtRowId, 0, -1, -1}};
    for (const auto& c : layout) {
        mshlist->setColWidth(c.col, c.width);
        if (c.align >= 0) mshlist->setColAlignment(c.col, c.align);
        if (c.alignFixed >= 0) mshlist->setColAlignmentFixed(c.col, c.alignFixed);
    }
    mshlist->setRedraw(false);
    // For loaded rows, a row whose day number differs from the row above is the day's head: it
    // gets "-" and a visible DAY text, and the rows after it get a hidden DAY text. For example,
    // the day numbers 1, 1, 2 make rows 1 and 3 heads and hide the DAY of row 2. Every row gets
    // the default height, so all days show unfolded.
    if (loaded) {
        QString before;
        for (int r = 1; r < mshlist->Rows(); ++r) {
            const QString day = mshlist->TextMatrix(r, kTtDayNo);
            const bool head = day != before;
            if (head) mshlist->setTextMatrix(r, kTtMarker, QStringLiteral("-"));
            mshlist->setRowHeight(r, -1);
            SetDayHidden(r, !head);
            before = day;
        }
    } else {
        // A fresh grid has one row per day with nothing to unfold, marked "+", with day numbers 1
        // to 7 named SUN to SAT.
        for (int d = 1; d <= 7 && d < mshlist->Rows(); ++d) {
            mshlist->setTextMatrix(d, kTtMarker, QStringLiteral("+"));
            mshlist->setTextMatrix(d, kTtDayNo, QString::number(d));
            mshlist->setTextMatrix(d, kTtDay, QString::fromLatin1(kDayNames[d - 1]));
        }
    }
    mshlist->setRedraw(true);
    // The cursor starts on the first day's CODE, which is where Edit opens its editor.
    if (mshlist->Rows() > 1) {
        mshlist->setRow(1);
        mshlist->setCol(kTtCode);
    }
}

void frmFixedScheduleMultiple::ResetTimetable()
{
    // Clears the grid back to the heading plus seven blank days, all rows visible with a black DAY
    // text, and then refills the day columns.
    mshlist->Clear();
    mshlist->setRows(8);
    for (int r = 1; r < 8; ++r) {
        mshlist->setRowHeight(r, -1);
        SetDayHidden(r, false);
    }
    FormatTimetableGrid(false);
}

QString frmFixedScheduleMultiple::ShownKey(const QString& empnum, const QString& schoolYear, const QString& semester)
{
    // The parts are joined by newlines. Year and semester are trimmed so that padding in the list
    // text does not make a second key for the same timetable; the employee number is used as it
    // is.
    return empnum + QLatin1Char('\n') + schoolYear.trimmed() + QLatin1Char('\n') + semester.trimmed();
}

void frmFixedScheduleMultiple::LoadTimetable()
{
    // m_loaded is rebuilt from scratch: its stored picture is the baseline that Save and Delete
    // check against another user's change.
    auto rs = m_data.ShownTimetable(txtEmpnum->text(), cboSchoolYear->currentText(), cboSemester->currentText());
    m_loaded = LoadedTimetable();
    m_loaded.stored = TimetableData::StoredPicture(*rs);
    // Only a timetable with a shown employee is recorded, so Copy can write it exactly as this
    // screen showed it.
    if (!txtEmpnum->text().isEmpty())
        m_shown.insert(ShownKey(txtEmpnum->text(), cboSchoolYear->currentText(), cboSemester->currentText()), m_loaded.stored);
    // No stored rows: the grid becomes the blank week, and m_loaded.rows stays empty.
    if (rs->EOF_()) {
        rs->Close();
        ResetTimetable();
    } else {
        mshlist->setDataSource(rs);
        rs->Close();
        // Times show as the editors write them, without seconds.
        for (int r = 1; r < mshlist->Rows(); ++r)
            for (int c : {kTtTimeIn, kTtTimeOut})
                if (const auto t = ParseDateTime(mshlist->TextMatrix(r, c)))
                    mshlist->setTextMatrix(r, c, FormatDate(*t, QString::fromLatin1(kDateTimeForm)));
        // The shown rows are taken after formatting, so a save compares with the grid exactly as
        // first shown.
        FormatTimetableGrid(true);
        m_loaded.rows = TimetableRows();
    }
    // A load is never an unsaved change, even when the grid was reset.
    MarkSaved();
}

void frmFixedScheduleMultiple::LoadEmployeeList()
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    std::vector<TimetableEmployee> employees =
        m_data.EmployeeList(setup.IsMultipleCompany() == QLatin1String("1"), Ctx().gCompanyCode);
    if (!employees.empty()) {
        // The places are read only when there are employees to filter; MayActOn looks each
        // employee up in them.
        m_places = m_data.EmployeePlaces();
        // Only the employees the user reaches (and of his report group) are listed.
        const UserReach reach = UserReach::Current();
        std::erase_if(employees, [this, &reach](const TimetableEmployee& e) { return !MayActOn(reach, e.empnum); });
        m_employees = std::move(employees);
        // Binds the list's columns: tick, employee number, name and tag, in that order after the
        // fixed column.
        mshEmpList->BindRows(NamedRows(m_employees, {{"  ", &TimetableEmployee::mark},
                                                     {"Empnum", &TimetableEmployee::empnum},
                                                     {"Employee Name", &TimetableEmployee::name},
                                                     {"Tag2", &TimetableEmployee::tag}}));
    }
    // The widths are set only once the bound columns exist, so an empty list is left unformatted.
    if (mshEmpList->Cols() > kTlMark) {
        // The mark shows as its picture; its value column stays out of sight.
        mshEmpList->setColWidth(0, 240);
        mshEmpList->setColWidth(kTlPicture, 350);
        mshEmpList->setColAlignment(kTlPicture, flexAlignCenterCenter);
        mshEmpList->setTextMatrix(0, kTlPicture, QString());
        mshEmpList->setColWidth(kTlEmpnum, 0);
        mshEmpList->setColWidth(kTlName, 4200);
        mshEmpList->setColWidth(kTlMark, 0);
    }
    // Draws each row's tick picture from its flag after the rebinding.
    PaintUnchecked();
}

bool frmFixedScheduleMultiple::MayActOn(const UserReach& reach, const QString& empnum) const
{
    // An employee missing from the places is never allowed.
    const auto it = m_places.constFind(empnum);
    return it != m_places.constEnd() && UserMaySchedule(reach, it->department, it->section, it->reportGroup);
}

void frmFixedScheduleMultiple::LoadScheduleTypes()
{
    const ScheduleTypes types = m_data.Types();
    CboType->clear();
    CboType->addItems(types.descriptions);
    CboTCode->clear();
    CboTCode->addItems(types.codes);
}

void frmFixedScheduleMultiple::HideEditors()
{
    m_cursor->HideEditors();
}

// ---- timetable editing ------------------------------------------------------------------------------

bool frmFixedScheduleMultiple::IsDayHidden(int row) const
{
    return mshlist->CellForeColorAt(row, kTtDay) == kWhite;
}

void frmFixedScheduleMultiple::SetDayHidden(int row, bool hidden)
{
    // The cell colour applies to the current cell, so the cursor is moved to the DAY cell and then
    // put back where it was, leaving the editing position unchanged.
    const int keepRow = mshlist->Row(), keepCol = mshlist->Col();
    mshlist->setRow(row);
    mshlist->setCol(kTtDay);
    mshlist->setCellForeColor(hidden ? kWhite : kBlack);
    mshlist->setRow(keepRow);
    mshlist->setCol(keepCol);
}

void frmFixedScheduleMultiple::SetCell(int row, int col, const QString& text)
{
    // Writing a value a cell already holds is not a change, so refilling identical times does not
    // make the timetable unsaved.
    if (mshlist->TextMatrix(row, col) == text) return;
    mshlist->setTextMatrix(row, col, text);
    MarkChanged();
}

int frmFixedScheduleMultiple::InsertDayRow(int row, bool hideDay)
{
    // The new row lies directly below and copies the day number and day name; the index of the new
    // row is returned.
    mshlist->AddItem(QString(), row + 1);
    mshlist->setTextMatrix(row + 1, kTtDayNo, mshlist->TextMatrix(row, kTtDayNo));
    mshlist->setTextMatrix(row + 1, kTtDay, mshlist->TextMatrix(row, kTtDay));
    SetDayHidden(row + 1, hideDay);
    MarkChanged();
    return row + 1;
}

void frmFixedScheduleMultiple::mshlist_Click()
{
    // CursorGrid opens the editor of the current cell and reports back through CellOpened.
    m_cursor->OpenCurrent();
}

void frmFixedScheduleMultiple::CellOpened(int row, int col)
{
    // Any opened cell makes Remove Entire Row available.
    cmdRemove->setEnabled(true);
    // Only a visible marker cell below the heading folds or unfolds a day.
    if (col != kTtMarker || row < 1 || m_cursor->CellHidden(row, col)) return;
    // Column 0 collapses a day on "-" and expands it on "+".
    HideEditors();
    const QString marker = mshlist->TextMatrix(row, kTtMarker);
    mshlist->setRedraw(false);
    // Despite the names, "-" calls Show_Details, which folds the day's further rows away, and "+"
    // calls Hide_Details, which shows them again.
    if (marker == QLatin1String("-")) Show_Details();
    else if (marker == QLatin1String("+")) Hide_Details();
    mshlist->setRedraw(true);
}

void frmFixedScheduleMultiple::Show_TextBox() { m_cursor->Show(CellEditor::Text); }
void frmFixedScheduleMultiple::Show_DateBox() { m_cursor->Show(CellEditor::DateTime); }
void frmFixedScheduleMultiple::Show_Type() { m_cursor->Show(CellEditor::Type); }

void frmFixedScheduleMultiple::Show_Details()
{
    const int head = mshlist->Row();
    mshlist->setTextMatrix(head, kTtMarker, QStringLiteral("+"));
    // A day's further rows have a blank marker, so the loop stops at the next day's head. A height
    // of 0 hides a row without removing it, and TimetableRows still reads it.
    for (int r = head + 1; r < mshlist->Rows() && mshlist->TextMatrix(r, kTtMarker).trimmed().isEmpty(); ++r)
        mshlist->setRowHeight(r, 0);
}

void frmFixedScheduleMultiple::Hide_Details()
{
    const int head = mshlist->Row();
    mshlist->setTextMatrix(head, kTtMarker, QStringLiteral("-"));
    for (int r = head + 1; r < mshlist->Rows() && mshlist->TextMatrix(r, kTtMarker).trimmed().isEmpty(); ++r)
        mshlist->setRowHeight(r, -1);
}

void frmFixedScheduleMultiple::MoveGridCursor(int key)
{
    m_cursor->Move(key);
}

void frmFixedScheduleMultiple::CommitCell(int col, CellEditor from)
{
    // A text commit goes to the handler of its column; any other text column is simply stored by
    // the cursor.
    switch (from) {
    case CellEditor::Text:
        if (col == kTtCode) CommitCode();
        else if (col == kTtDeptCode) CommitDepartment();
        else if (col == kTtRemarks) CommitRemarks();
        else m_cursor->CommitAndMove();
        break;
    case CellEditor::Type: CommitType(); break;
    case CellEditor::DateTime: CommitTime(); break;
    case CellEditor::None: break;
    }
}

void frmFixedScheduleMultiple::CommitCode()
{
    Fenwood::clsList shifts = Lists().objShift();
    const QString typed = txtEntry->text().toUpper();
    // GetItem gives "UNKNOWN" for a code it does not know; the picker is then opened, filtered by
    // the typed text.
    if (shifts.GetItem(typed, QStringLiteral("1")) == QLatin1String("UNKNOWN")) {
        if (!shifts.ShowList(typed, true, false)) {
            // When the user cancels the picker, the message is shown only if the commit is part of
            // a save; otherwise the cell is left as it was.
            if (m_cursor->CommittingForSave())
                ShowMessage(QStringLiteral("Shift code ") + typed + QStringLiteral(" is not known. Data has NOT been saved."),
                            vbExclamation + vbOKOnly, kMessage);
            return;
        }
        txtEntry->setText(shifts.Code());
    }
    FillShiftTimes();
}

void frmFixedScheduleMultiple::FillShiftTimes()
{
    const QString code = txtEntry->text();
    // A code the list knows but the shift table lacks writes nothing.
    const std::optional<ShiftClock> shift = m_data.ReadShift(code);
    if (!shift) {
        ShowMessage(QStringLiteral("Shift code ") + code + QStringLiteral(" is not in the shift table."),
                    vbExclamation + vbOKOnly, kMessage);
        return;
    }
    const int row = mshlist->Row();
    // The times are built on the day's storage date; without a valid date no cell changes.
    const QDate day = StorageDate(mshlist->TextMatrix(row, kTtDayNo), CurrentYear());
    if (!day.isValid()) return;
    // The code the row had before the change; it identifies a second part written for that earlier
    // code.
    const QString before = mshlist->TextMatrix(row, kTtCode);
    SetCell(row, kTtCode, code);
    const std::vector<FilledSpan> spans = FillShift(*shift, code, day);
    SetCell(row, kTtTimeIn, spans[0].timeIn);
    SetCell(row, kTtTimeOut, spans[0].timeOut);
    int filled = row;
    // A shift that FillShift splits into two parts gets type code 4 and type NTS on both of its
    // rows.
    if (spans.size() == 2) {
        SetCell(row, kTtTypeCode, QStringLiteral("4"));
        SetCell(row, kTtType, QStringLiteral("NTS"));
        // The day's head now has a further row, which is shown, so its marker becomes "-".
        if (!mshlist->TextMatrix(row, kTtMarker).isEmpty()) mshlist->setTextMatrix(row, kTtMarker, QStringLiteral("-"));
        // The second part goes below; a second part this row had already is written over.
        const int next = row + 1;
        // The row below is overwritten only when it is that same code's second part: a non-head
        // row of the same day with type code 4 and the earlier code. For example, a row holding
        // code A whose second part is below, retyped to B, rewrites that row with B's second part;
        // otherwise a new row is inserted.
        const bool reuse = next < mshlist->Rows() && mshlist->TextMatrix(next, kTtMarker).isEmpty() &&
                           mshlist->TextMatrix(next, kTtDayNo) == mshlist->TextMatrix(row, kTtDayNo) &&
                           mshlist->TextMatrix(next, kTtTypeCode) == QLatin1String("4") &&
                           !before.isEmpty() && mshlist->TextMatrix(next, kTtCode) == before;
        filled = reuse ? next : InsertDayRow(row, true);
        // The second part is made visible even inside a folded day.
        mshlist->setRowHeight(filled, -1);
        SetCell(filled, kTtTypeCode, QStringLiteral("4"));
        SetCell(filled, kTtType, QStringLiteral("NTS"));
        SetCell(filled, kTtCode, code);
        SetCell(filled, kTtTimeIn, spans[1].timeIn);
        SetCell(filled, kTtTimeOut, spans[1].timeOut);
    }
    // The cursor goes to the last filled TIME OUT, so the Enter that follows moves past the times
    // just written.
    mshlist->setRow(filled);
    mshlist->setCol(kTtTimeOut);
    MoveGridCursor(vbKeyReturn);
}

void frmFixedScheduleMultiple::CommitDepartment()
{
    const int row = mshlist->Row();
    const QString text = txtEntry->text();
    // An empty entry clears both the code and the name.
    if (text.isEmpty()) {
        SetCell(row, kTtDeptCode, QString());
        SetCell(row, kTtDeptName, QString());
    } else {
        Fenwood::clsList departments = Lists().objDepartment();
        const QString name = departments.GetItem(text);
        if (name == QLatin1String("UNKNOWN")) {
            // The picker opens unfiltered; cancelling it leaves both cells unchanged.
            if (departments.ShowList(QString(), true)) {
                txtEntry->setText(departments.Code());
                SetCell(row, kTtDeptCode, departments.Code());
                SetCell(row, kTtDeptName, departments.GetItem(departments.Code()));
            }
        } else {
            SetCell(row, kTtDeptCode, text.toUpper());
            SetCell(row, kTtDeptName, name);
        }
    }
    // The cursor is put on DEPT. NAME, so Enter moves on past it.
    mshlist->setCol(kTtDeptName);
    MoveGridCursor(vbKeyReturn);
}

void frmFixedScheduleMultiple::CommitRemarks()
{
    const int row = mshlist->Row();
    SetCell(row, kTtRemarks, txtEntry->text());
    // Before a save only the remark is taken: no row is added for a next entry.
    if (m_cursor->CommittingForSave()) {
        MoveGridCursor(vbKeyReturn);
        return;
    }
    // On the last row a new row of the same day is added with its DAY visible, and the cursor
    // moves on from its DAY cell.
    if (row == mshlist->Rows() - 1) {
        mshlist->setRow(InsertDayRow(row, false));
        mshlist->setCol(kTtDay);
        MoveGridCursor(vbKeyReturn);
        return;
    }
    // When the next row belongs to another day, the user is asked: Yes just moves on to that day,
    // while any other answer adds another row for this day.
    if (mshlist->TextMatrix(row + 1, kTtDay) != mshlist->TextMatrix(row, kTtDay) &&
        ShowMessage(QStringLiteral("Add schedule for the next day?"), vbQuestion + vbYesNo, kMessage) != vbYes) {
        if (!mshlist->TextMatrix(row, kTtMarker).isEmpty()) mshlist->setTextMatrix(row, kTtMarker, QStringLiteral("-"));
        mshlist->setRow(InsertDayRow(row, true));
        mshlist->setCol(kTtDay);
    }
    MoveGridCursor(vbKeyReturn);
}

void frmFixedScheduleMultiple::CommitType()
{
    const int row = mshlist->Row();
    SetCell(row, kTtType, CboType->currentText());
    // Only with schedule types shown is the code taken from the hidden list at the same index as
    // the chosen description.
    if (Ctx().gPayrollSetup().ShowSchedType().trimmed().toInt() != 0) {
        if (CboType->currentText().isEmpty()) {
            ShowMessage(QStringLiteral("Type is empty!"), vbOKOnly, QStringLiteral("Information"));
        } else {
            CboTCode->setCurrentIndex(CboType->currentIndex());
            SetCell(row, kTtTypeCode, CboTCode->currentText());
        }
    }
    MoveGridCursor(vbKeyReturn);
}

void frmFixedScheduleMultiple::CommitTime()
{
    const int row = mshlist->Row(), col = mshlist->Col();
    const QString shown = dtpFileValue->DisplayText();
    if (shown != entrygrid::CursorGrid::EmptyDateTime()) {
        // The hour typed without its minutes takes 00 minutes.
        if (!ParseDateTime(shown) && shown.endsWith(QLatin1String("--")) && !shown.endsWith(QLatin1String("--:--")))
            dtpFileValue->setDigits(dtpFileValue->Digits().left(10) + QStringLiteral("00"));
        SetCell(row, col, dtpFileValue->DisplayText());
    } else {
        // A cleared time empties the cell, and the editor is reset to January 1 of the current
        // year while the `filling` object is alive.
        SetCell(row, col, QString());
        auto filling = Filling();
        dtpFileValue->setDigits(QStringLiteral("0101") + QString::number(CurrentYear()));
    }
    MoveGridCursor(vbKeyReturn);
}

// ---- employee ------------------------------------------------------------------------------------------

void frmFixedScheduleMultiple::ShowEmployee(const QString& empnum)
{
    txtEmpnum->setText(empnum);
    clsEmployeeProfile& p = Ctx().gEmployeeProfile();
    // The shared profile object is loaded with this employee's data and read at once.
    p.GetEmployeeProfile(empnum);
    txtName->setText(p.Lastname() + QStringLiteral(", ") + p.Firstname() + QStringLiteral(" ") + p.Middlename());
    txtDepartment->setText(Lists().objDepartment().GetItem(p.DepartmentCode()));
}

void frmFixedScheduleMultiple::ClearEmployee()
{
    for (QLineEdit* box : {txtEmpnum, txtName, txtDepartment}) box->clear();
}

// m_employees holds the employees already listed with a timetable, so finding the number there
// means the employee already has one.
bool frmFixedScheduleMultiple::HasFixedSchedule() const
{
    for (const TimetableEmployee& e : m_employees)
        if (e.empnum == txtEmpnum->text()) {
            MsgBox(QStringLiteral("Employee has already fixed schedule. Please select another employee."),
                   vbExclamation + vbOKOnly);
            return true;
        }
    return false;
}

void frmFixedScheduleMultiple::cmdNew_Click()
{
    if (!DisregardChanges()) return;
    UserContext& ctx = Ctx();
    // A non-blank search text becomes the picker's filter.
    const QString filter = txtSearch->text().trimmed().isEmpty() ? QString() : txtSearch->text();
    Fenwood::clsList employees = Lists().objEmployee();
    // The picker opens again until an employee without a timetable is chosen or the user cancels;
    // cancelling clears the employee.
    for (;;) {
        if (!UserReach::Current().ShowList(employees, filter, QStringLiteral("1"), ctx.gCompanyCode)) {
            ClearEmployee();
            for (QPushButton* b : {cmdSave, cmdEdit, cmdDelete}) b->setEnabled(false);
            return;
        }
        ShowEmployee(employees.Code());
        if (!HasFixedSchedule()) break;
    }
    // A new employee's grid stays locked until Edit, while Save is already on.
    mshlist->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    // With both year and semester chosen, his timetable is loaded and editing opens at once;
    // otherwise the user is led to the school-year list.
    if (!cboSchoolYear->currentText().isEmpty() && !cboSemester->currentText().isEmpty()) {
        cboSemester_Click();
        cmdEdit_Click();
        // a new employee's timetable is not stored: nothing to delete until it is saved
        cmdDelete->setEnabled(false);
    } else {
        cboSchoolYear->setEnabled(true);
        cboSchoolYear->setFocus();
    }
}

void frmFixedScheduleMultiple::mshEmpList_Click()
{
    const int row = mshEmpList->Row();
    if (row < 1 || row > static_cast<int>(m_employees.size())) return;
    // DisregardChanges declined: the list lights the employee shown again, and his edits stay.
    if (!DisregardChanges()) {
        // No: the light goes back to the employee shown
        for (size_t i = 0; i < m_employees.size(); ++i)
            if (m_employees[i].empnum == txtEmpnum->text()) mshEmpList->setRow(int(i) + 1);
        return;
    }
    HideEditors();
    ShowEmployee(m_employees[row - 1].empnum);
    // The grid is read-only until Edit, and Delete comes back only through Edit.
    mshlist->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    if (!cboSchoolYear->currentText().trimmed().isEmpty() && !cboSemester->currentText().trimmed().isEmpty()) {
        LoadTimetable();
        cmdEdit->setEnabled(true);
    } else {
        cmdEdit->setEnabled(false);
        cboSchoolYear->setEnabled(true);
        cboSchoolYear->setFocus();
    }
}

// A pick in the school-year or semester list: true when it stands; a pick that would drop
// unsaved edits asks first, and No puts the earlier choice back.
bool frmFixedScheduleMultiple::PeriodChoiceChanged(QComboBox* box, int& kept)
{
    // Choosing the entry that is already selected changes nothing and does not ask.
    if (box->currentIndex() == kept) return false;
    if (!DisregardChanges()) {
        box->setCurrentIndex(kept);
        return false;
    }
    kept = box->currentIndex();
    return true;
}

void frmFixedScheduleMultiple::cboSchoolYear_Click()
{
    m_yearIndex = cboSchoolYear->currentIndex();
    if (!txtEmpnum->text().trimmed().isEmpty()) cboSchoolYear->setEnabled(true);
    // Both chosen: the timetable for the shown employee and period is loaded.
    if (!cboSchoolYear->currentText().trimmed().isEmpty() && !cboSemester->currentText().trimmed().isEmpty()) {
        LoadTimetable();
        // Edit (and through it Delete) acts on an employee's timetable: none without one shown
        cmdEdit->setEnabled(!txtEmpnum->text().trimmed().isEmpty());
    }
    // Picking a school year opens the semester list.
    cboSemester->setEnabled(true);
}

void frmFixedScheduleMultiple::cboSemester_Click()
{
    m_semesterIndex = cboSemester->currentIndex();
    if (!txtEmpnum->text().trimmed().isEmpty()) cboSemester->setEnabled(true);
    if (!cboSchoolYear->currentText().trimmed().isEmpty() && !cboSemester->currentText().trimmed().isEmpty()) {
        cmdEdit->setEnabled(!txtEmpnum->text().trimmed().isEmpty());
        LoadTimetable();
    }
}

// ---- commands -----------------------------------------------------------------------------------------

void frmFixedScheduleMultiple::cmdEdit_Click()
{
    // Does nothing while the grid is already editable or no employee is shown, so a repeated Enter
    // in the semester list does not reopen the editor.
    if (mshlist->isEnabled() || txtEmpnum->text().trimmed().isEmpty()) return;
    mshlist->setEnabled(true);
    mshlist->setCol(kTtCode);
    // Opens the CODE editor on the current row.
    mshlist_Click();
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdDelete->setEnabled(true);
}

void frmFixedScheduleMultiple::cmdRemove_Click()
{
    HideEditors();
    // When the heading and one row are all that is left, removing that row resets the grid to the
    // seven blank days.
    if (mshlist->Rows() == 2 && mshlist->Row() == 1) {
        ResetTimetable();
    } else if (mshlist->Row() >= 1) {
        mshlist->RemoveItem(mshlist->Row());
        // Reformatting recomputes the heads and hidden DAY texts. For example, with rows of days 2
        // and 2, removing the first makes the remaining row the head of day 2.
        FormatTimetableGrid(true);
    }
    cmdRemove->setEnabled(false);
    MarkChanged();
}

std::vector<TimetableRow> frmFixedScheduleMultiple::TimetableRows() const
{
    std::vector<TimetableRow> rows;
    // Every row below the heading is taken, folded ones included; the department name is not part
    // of a row.
    for (int r = 1; r < mshlist->Rows(); ++r) {
        auto t = [&](int c) { return mshlist->TextMatrix(r, c); };
        rows.push_back({t(kTtDayNo), t(kTtCode), t(kTtTimeIn), t(kTtTimeOut), t(kTtTypeCode), t(kTtType),
                        t(kTtDeptCode), t(kTtRemarks), t(kTtRowId)});
    }
    return rows;
}

bool frmFixedScheduleMultiple::ValidateTimetable()
{
    const TimetableVerdict v = tallora::ValidateTimetable(
        txtEmpnum->text(), cboSchoolYear->currentText(), cboSemester->currentText(), TimetableRows(),
        Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1"));
    if (v.Passed()) return true;
    // The grid lights the row the verdict points at, when that row exists.
    if (v.row > 0 && v.row < mshlist->Rows()) mshlist->setRow(v.row);
    ShowMessage(v.message, vbExclamation + vbOKOnly, kMessage);
    return false;
}

bool frmFixedScheduleMultiple::CheckTimetableOverlap()
{
    const TimetableVerdict v = tallora::CheckTimetableOverlap(TimetableRows());
    // True means an overlap was found and reported, which is the opposite sense to
    // ValidateTimetable.
    if (v.Passed()) return false;
    ShowMessage(v.message, vbExclamation + vbOKOnly, kMessage);
    return true;
}

void frmFixedScheduleMultiple::cmdSave_Click() { SaveTimetable(true); }

bool frmFixedScheduleMultiple::SaveTimetable(bool ask)
{
    // What is typed into an open editor counts, taken as Enter takes it.
    if (!m_cursor->CommitOpenEditor()) return false;
    if (!ValidateTimetable() || CheckTimetableOverlap()) return false;
    const QString year = cboSchoolYear->currentText(), semester = cboSemester->currentText();
    // No commands against m_loaded means the grid equals what was loaded, so it counts as stored
    // and the save succeeds.
    if (TimetableData::SaveCommands(txtEmpnum->text(), m_loaded, TimetableRows(), year, semester, WithDepartment()).isEmpty()) {
        ShowNothingToSave();
        return true;
    }
    // the question names the employee shown and the timetable it saves
    if (ask && ShowMessage(QStringLiteral("Are you sure you want to save the changes?\r\n%1 (%2), %3, %4")
                               .arg(txtName->text().trimmed(), txtEmpnum->text().trimmed(), year, semester),
                           vbQuestion + vbYesNo, QStringLiteral("Warning!")) != vbYes)
        return false;
    try {
        // Writes against the m_loaded baseline; a change made by another user since the load
        // throws instead of writing.
        m_data.Save(txtEmpnum->text(), m_loaded, TimetableRows(), year, semester, WithDepartment());
    } catch (const TimetableChangedMeanwhile&) {
        // Nothing was written; the user's entries stay unless he takes the stored ones.
        if (ChangedMeanwhile(year, semester, QStringLiteral("Data has NOT been saved."),
                             QStringLiteral("Load the timetable as it is stored now? Your changes will be lost."))) {
            // Yes discards the user's entries, shows the stored timetable, and leaves the grid
            // locked with Edit available.
            HideEditors();
            LoadTimetable();
            mshlist->setEnabled(false);
            cmdEdit->setEnabled(true);
        }
        return false;
    }
    HideEditors();
    MarkSaved();
    ShowMessage(QStringLiteral("Data has been successfully saved."), vbInformation + vbOKOnly, kMessage);
    // A first timetable puts the employee on the list, where he can be marked for copying; the
    // list lights him.
    LoadEmployeeList();
    for (size_t i = 0; i < m_employees.size(); ++i)
        if (m_employees[i].empnum == txtEmpnum->text()) mshEmpList->setRow(int(i) + 1);
    // The reload makes m_loaded and m_shown what was just saved, so the next save and the next
    // Copy use it.
    LoadTimetable();
    mshlist->setEnabled(false);
    // Save stays off until the next Edit.
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(true);
    return true;
}

bool frmFixedScheduleMultiple::ChangedMeanwhile(const QString& year, const QString& semester, const QString& outcome,
                                                const QString& question)
{
    // True only when the user answers Yes to the question.
    return ShowMessage(QStringLiteral("Another user changed the timetable of ") + txtEmpnum->text().trimmed() +
                           QStringLiteral(" for ") + year + QStringLiteral(", ") + semester +
                           QStringLiteral(" after it was loaded here. ") + outcome + kCrLf + question,
                       vbYesNo + vbExclamation, kMessage) == vbYes;
}

void frmFixedScheduleMultiple::cmdDelete_Click()
{
    if (txtEmpnum->text().trimmed().isEmpty()) return;
    // These checks test the list text untrimmed.
    if (cboSchoolYear->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Please select the School Year to delete."), vbExclamation + vbOKOnly, kMessage);
        return;
    }
    if (cboSemester->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Please select the Semester to delete."), vbExclamation + vbOKOnly, kMessage);
        return;
    }
    // a school year and semester with no stored timetable have nothing to delete
    if (m_loaded.stored.isEmpty()) {
        ShowMessage(QStringLiteral("No timetable of %1 (%2) is stored for %3, %4: nothing was deleted.")
                        .arg(txtName->text().trimmed(), txtEmpnum->text().trimmed(), cboSchoolYear->currentText(),
                             cboSemester->currentText()),
                    vbExclamation + vbOKOnly, kMessage);
        return;
    }
    // the question names the employee shown and the timetable it deletes
    if (MsgBox(QStringLiteral("Are you sure you want to delete the record?\r\n%1 (%2), %3, %4")
                   .arg(txtName->text().trimmed(), txtEmpnum->text().trimmed(), cboSchoolYear->currentText(), cboSemester->currentText()),
               vbQuestion + vbYesNo + vbDefaultButton2) != vbYes)
        return;
    const QString year = cboSchoolYear->currentText(), semester = cboSemester->currentText();
    try {
        // Deletes against the m_loaded baseline, which throws when another user changed the
        // timetable after it was loaded.
        m_data.Delete(txtEmpnum->text(), year, semester, m_loaded);
    } catch (const TimetableChangedMeanwhile&) {
        // Nothing was deleted: another user's change is not thrown away unseen.
        if (ChangedMeanwhile(year, semester, QStringLiteral("Nothing was deleted."),
                             QStringLiteral("Load the timetable as it is stored now?"))) {
            HideEditors();
            LoadTimetable();
        }
        return;
    }
    m_shown.insert(ShownKey(txtEmpnum->text(), year, semester), QStringList());   // deleted as shown
    LoadEmployeeList();
    ShowMessage(QStringLiteral("Record has been successfully deleted."), vbInformation + vbOKOnly, kMessage);
    // The employee is cleared before the reload, so the reload records nothing in m_shown.
    ClearEmployee();
    LoadTimetable();
    HideEditors();
    for (QPushButton* b : {cmdDelete, cmdEdit, cmdSave}) b->setEnabled(false);
}

// ---- marks and copy ---------------------------------------------------------------------------------

bool frmFixedScheduleMultiple::IsMarked(int row) const { return m_list->IsTicked(row); }

void frmFixedScheduleMultiple::SetMark(int row, bool marked) { m_list->Tick(row, marked); }

void frmFixedScheduleMultiple::PaintUnchecked()
{
    mshEmpList->setRedraw(false);
    // Re-ticks each row with its own flag, which repaints the tick pictures; redraw is off so the
    // list is painted once.
    for (int r = 1; r < mshEmpList->Rows(); ++r) SetMark(r, IsMarked(r));
    mshEmpList->setRedraw(true);
}

void frmFixedScheduleMultiple::mshEmpList_DblClick()
{
    const int row = mshEmpList->Row();
    // The heading and rows past the list are not ticked.
    if (row < 1 || row >= mshEmpList->Rows()) return;
    SetMark(row, !IsMarked(row));
}

void frmFixedScheduleMultiple::chkSelectAll_Click()
{
    // Ticks or unticks every row; the period lists are enabled so a period can be chosen without
    // showing an employee.
    m_list->TickAll(chkSelectAll->isChecked());
    cboSchoolYear->setEnabled(true);
    cboSemester->setEnabled(true);
}

void frmFixedScheduleMultiple::cmdCopy_Click()
{
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to make changes on the schedule, please contact payroll master.")))
        return;
    // The copy writes the timetables as stored: one shown with changes is saved or dropped first.
    if (!SettleUnsavedTimetable()) return;
    if (!chkSelectAll->isChecked() && txtEmpnum->text().trimmed().isEmpty()) {
        // Nothing to copy is said, not passed over in silence.
        ShowMessage(QStringLiteral("Please choose the employee whose timetable is to be copied, or tick \"Select All\". "
                                   "Nothing was copied."),
                    vbExclamation + vbOKOnly, kMessage);
        return;
    }
    if (cboSchoolYear->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Please select the School Year to copy."), vbExclamation + vbOKOnly, kMessage);
        cboSchoolYear->setEnabled(true);
        return;
    }
    if (cboSemester->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Please select the Semester to copy."), vbExclamation + vbOKOnly, kMessage);
        cboSemester->setEnabled(true);
        return;
    }
    if (MsgBox(QStringLiteral("Schedules entered in the schedule entry will be overwritten.") + kCrLf +
                   QStringLiteral("Are you sure you want to copy the fixed schedule of the selected employee for the "
                                  "current cutoff?") + kCrLf,
               vbQuestion + vbYesNo + vbDefaultButton2) != vbYes)
        return;

    // Only an employee whose days were written counts as copied and gets his user-log row, in the
    // copy's own transaction; for the others the message says why nothing was copied.
    CopyTally tally;
    {
        // Disables the listed buttons for the duration of the copy; when the guard cannot be
        // acquired, nothing is copied.
        BusyGuard busy(this, {cmdCopy, cmdNew, cmdEdit, cmdSave, cmdDelete, cmdRemove, chkSelectAll});
        if (!busy.Acquired()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored on any exit from this block.
        struct RestoreCursor { ~RestoreCursor() { QApplication::restoreOverrideCursor(); } } restore;
        // the period current now, not as it was when the screen opened
        clsPayrollSetup& setup = Ctx().gPayrollSetup();
        setup.Load_CurrentTimekeepingSettings();
        const QString year = cboSchoolYear->currentText(), semester = cboSemester->currentText();
        const QString noTimetable = QStringLiteral("no timetable for ") + year.trimmed() + QStringLiteral(", ") + semester.trimmed();
        const QString user = Ctx().gUserId;
        // Whether days already posted are kept is read now and passed to each copy.
        const bool keepPosted = Ctx().gSetup().PostedDaysLocked();
        const UserReach reach = UserReach::Current();
        // the list follows the copy a few times a second, not after each employee
        EventPump pump;
        // List rows start at 1, so row r is m_employees[r - 1]; only rows that are ticked and that
        // the user still reaches are copied.
        for (int r = 1; r <= static_cast<int>(m_employees.size()); ++r) {
            if (!IsMarked(r)) continue;
            const TimetableEmployee& employee = m_employees[r - 1];
            if (!MayActOn(reach, employee.empnum)) continue;
            if (pump.Due()) {
                mshEmpList->setRow(r);
                pump.Pump();
            }
            // a timetable the screen showed is copied only as it showed it
            const auto shown = m_shown.constFind(ShownKey(employee.empnum, year, semester));
            // Each copy fills the timekeeping period's start and end dates read above. It passes
            // the timetable recorded in m_shown for this key, or null when the screen never showed
            // it.
            const DatedWrite done = m_data.Copy(employee.empnum, year, semester, user, keepPosted, setup.WithUserLogs(),
                                                setup.StartDate(), setup.EndDate(),
                                                shown != m_shown.constEnd() ? &shown.value() : nullptr);
            tally.Add(employee.empnum + QLatin1Char(' ') + employee.name, done, noTimetable);
        }
        // Pending events are handled once more before the buttons are given back.
        DoEvents();
    }
    // The summary is shown after the guard and the wait cursor are released.
    MsgBox(tally.Message(), vbInformation + vbOKOnly);
}

bool frmFixedScheduleMultiple::SettleUnsavedTimetable()
{
    // a value typed into an open editor is a change like any other
    if (!m_cursor->CommitOpenEditor()) return false;
    // Nothing unsaved: the copy goes ahead at once.
    if (!IsChanged()) return true;
    const int answer = ShowMessage(QStringLiteral("The timetable of ") + txtEmpnum->text().trimmed() +
                                       QStringLiteral(" shown has changes that are not saved; Copy copies the timetables as stored.") +
                                       kCrLf + QStringLiteral("Save the changes before copying? (No discards them.)"),
                                   vbQuestion + vbYesNoCancel, kMessage);
    // No: the timetable is reloaded as stored, with the grid locked and Save off.
    if (answer == vbNo) {
        // the timetable as stored again, what was typed dropped
        HideEditors();
        MarkSaved();
        LoadTimetable();
        mshlist->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdEdit->setEnabled(!txtEmpnum->text().trimmed().isEmpty());
        return true;
    }
    // Cancel, or closing the box, stops the copy.
    if (answer != vbYes) return false;
    // the save lists the employees afresh: the marks made for the copy are kept
    QStringList marked;
    for (int r = 1; r <= static_cast<int>(m_employees.size()); ++r)
        if (IsMarked(r)) marked << m_employees[size_t(r - 1)].empnum;
    // A failed, refused or conflicting save stops the copy. SaveTimetable rebinds the list, which
    // can shift rows, so the marks are put back by employee number.
    if (!SaveTimetable(false)) return false;
    for (int r = 1; r <= static_cast<int>(m_employees.size()); ++r)
        if (marked.contains(m_employees[size_t(r - 1)].empnum)) SetMark(r, true);
    // The timetable shown now equals what is stored, so it is no longer treated as changed.
    MarkSaved();
    return true;
}

// ---- search and wheel -------------------------------------------------------------------------------

void frmFixedScheduleMultiple::txtSearch_KeyPress(int& keyAscii) { m_list->SearchKey(keyAscii); }

void frmFixedScheduleMultiple::ScrollUp()
{
    // The wheel or key moves only the grid that has the focus, by one row.
    if (FlexGrid* grid = FocusedGrid()) entrygrid::GridWheel::ScrollRows(*grid, -1);
}

void frmFixedScheduleMultiple::ScrollDown()
{
    if (FlexGrid* grid = FocusedGrid()) entrygrid::GridWheel::ScrollRows(*grid, 1);
}

FlexGrid* frmFixedScheduleMultiple::FocusedGrid() const
{
    if (mshEmpList->hasFocus()) return mshEmpList;
    // The timetable has the focus also through its editors.
    for (QWidget* w : {static_cast<QWidget*>(mshlist), static_cast<QWidget*>(txtEntry),
                       static_cast<QWidget*>(dtpFileValue), static_cast<QWidget*>(CboType)})
        if (w->hasFocus()) return mshlist;
    return nullptr;
}

} // namespace tallora
