/*
 * Builds and runs the multiple schedule entry screen: an employee list on the left, searched by
 * employee or by department, and an entry grid of the chosen employee's schedule rows on the
 * right. Editing, checking and saving go through EntryGrid and EntryController, set up by Policy
 * from the payroll settings. EmployeePanel runs the list and calls back through hooks to choose or
 * forget an employee. m_employee names whose rows the grid holds: EmployeeChosen and
 * ReloadEmployee set it and load the rows, ForgetEmployee clears it, and SaveRows writes under it.
 * Form_Load sets the entry mode and the cut-off that the loads and the policy use.
 */
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "entrykit/GridWheel.h"
#include "core/EmployeeListPanel.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "core/clsSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "entrykit/EntrySave.h"
#include "suite/clsFenwood.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace tallora {

using namespace entrygrid;

namespace {

// The form's size, in the same units as the control rectangles.
constexpr int kWidth = 14400;
constexpr int kHeight = 8700;

const char* const kTipSelect = "Please select an employee from the list.";
const char* const kTipSave = "Saving the schedule will delete invalid and empty date/time.";
const char* const kWarning = "Warning!";

// An exclamation message titled "Warning!" unless another title is given; returns the message's
// result.
int Warn(const QString& text, const QString& title = QString::fromLatin1(kWarning))
{
    return ShowMessage(text, vbExclamation, title);
}

// The employee list: the number (its heading whole on this platform's font), the name, hidden codes.
constexpr int kEmployeeListWidths[] = {950, 2350, 0, 0, 0, 0, 0, 0};

} // namespace

frmMultipleScheduleEntry::frmMultipleScheduleEntry(QWidget* parent)
    : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmMultipleScheduleEntry"), QStringLiteral(" Multiple Schedule Entry"), Placement::TopLeft);

    EmployeeListBand(form, "lblTitle", {120, 90, 3720, 285}, BandLook::Bold);

    const FormBuilder by = form.In(form.Frame("fraSearch", "Search by", {120, 390, 3720, 1515}));
    // The two options pass their index to search_Click, and index 1 switches the list to
    // department search.
    search[0] = by.Option(Indexed("search", 0), "Employee", {180, 285, 1400, 255}, [this] { search_Click(0); });
    search[1] = by.Option(Indexed("search", 1), "Department", {1800, 285, 1500, 255}, [this] { search_Click(1); });
    by.Label("lblCode", "Code :", {180, 660, 1100, 255});
    // txtFileValue is shared: indexes 2 and 3 are the search boxes here, while 0, 1 and 4 to 7 are
    // the information boxes below.
    txtFileValue[2] = by.Text(Indexed("txtFileValue", 2), {1320, 630, 1740, 315}, TextLimit::Unsaved());
    cmdShowList1 = by.Button(Indexed("cmdShowList", 1), "...", {3120, 630, 450, 315}, [this] { cmdShowList_Click(); });
    by.Label("lblDept", "Department :", {180, 1050, 1100, 255});
    txtFileValue[3] = by.Text(Indexed("txtFileValue", 3), {1320, 1020, 2250, 315}, TextLimit::Unsaved());

    form.Label("lblSearch", "Search :", {120, 2025, 800, 255});
    txtSearch = form.Text("txtSearch", {960, 1995, 2880, 315}, TextLimit::Unsaved());
    mshlist = form.Grid("mshlist", {120, 2400, 3720, 4950});

    const FormBuilder info = form.In(form.Frame("fraInfo", " Employee Information ", {3960, 90, 10320, 1410}));
    const struct {
        int index;
        const char* caption;
        TwipsRect label, box;
    } boxes[] = {
        {0, "Empnum :", {180, 300, 1000, 255}, {1200, 270, 2200, 315}},
        {1, "Name :", {3600, 300, 900, 255}, {4560, 270, 5280, 315}},
        {4, "Department :", {180, 660, 1100, 255}, {1320, 630, 3480, 315}},
        {5, "Position :", {4920, 660, 900, 255}, {5880, 630, 3960, 315}},
        {6, "Gender :", {180, 1020, 1000, 255}, {1200, 990, 2200, 315}},
        {7, "Section :", {3600, 1020, 900, 255}, {4560, 990, 5280, 315}},
    };
    // Only box 0 (Empnum) stays editable and takes its length limit from tbcMaster's Empnum; the
    // others are read-only.
    for (const auto& b : boxes) {
        info.Label(Indexed("lblFileValue", b.index), QString::fromLatin1(b.caption), b.label);
        txtFileValue[b.index] = info.Text(Indexed("txtFileValue", b.index), b.box,
                                             b.index == 0 ? TextLimit("tbcMaster", "Empnum") : TextLimit::Unsaved());
        if (b.index != 0) txtFileValue[b.index]->setReadOnly(true);
    }

    mshList1 = form.Grid("mshList1", {3960, 1620, 10320, 5730});
    // The schedule's cells are narrow: the grid and its editors use a smaller type.
    QFont small = mshList1->font();
    // The schedule grid's type is 0.85 of its default point size, so a 10-point font becomes 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    mshList1->setFont(small);

    // The floating editors, over the schedule grid's cells while one is open.
    txtEntry = form.Text("txtEntry", {0, 0, 1000, 285}, TextLimit::Unsaved());
    dtpFileValue = form.Mask("dtpFileValue", {0, 0, 1100, 285});
    dtpFileValue2 = form.Mask("dtpFileValue2", {0, 0, 1800, 285});
    CboType = form.Combo("CboType", {0, 0, 1100, 315});
    // The floating editors take the same smaller font so they match the cells they cover.
    for (QWidget* editor : std::initializer_list<QWidget*>{txtEntry, dtpFileValue, dtpFileValue2, CboType}) editor->setFont(small);

    const FormBuilder tip = form.In(form.Frame("fraTip", " Quick Tip", {120, 7410, 14160, 1170}));
    lblpic = tip.Label("lblpic", QStringLiteral("\u2139"), {180, 330, 420, 420});
    lblpic1 = tip.Label("lblpic1", QStringLiteral("\u270E"), {180, 330, 420, 420});
    // The two icons share one spot; ShowTip shows exactly one of them.
    for (QLabel* pic : {lblpic, lblpic1}) pic->setStyleSheet(QStringLiteral("font-size: 18px; color: #1f4e8c;"));
    lblTip = tip.Label(Indexed("lblTip", 0), QString(), {660, 300, 7500, 600});
    lblTip->setWordWrap(true);
    cmdAdd = tip.Button("cmdAdd", "&Add", {8280, 360, 1260, 465}, [this] { cmdAdd_Click(); });
    cmdDelete = tip.Button("cmdDelete", "&Delete", {9630, 360, 1260, 465}, [this] { cmdDelete_Click(); });
    cmdSave = tip.Button("cmdSave", "F2 - &Save", {10980, 360, 1260, 465}, [this] { cmdSave_Click(); });
    cmdExit = tip.Button("cmdExit", "Esc - &Close", {12330, 360, 1350, 465}, [this] { cmdExit_Click(); });
    form.Size(kWidth, kHeight);

    // The date-time columns are 1800 wide with the type column shown and 1850 without it.
    const int dateTimeWidth = ShowTypes() ? 1800 : 1850;
    // The columns appear in the order listed. TYPE, TypeCode, POSTED and ID have width 0 unless a
    // setting widens them, as do the department columns.
    m_entry = std::make_unique<EntryGrid>(
        mshList1,
        EntryLayout({{Role::Number, QStringLiteral("   "), 300},
                     {Role::Date, QStringLiteral(" DATE "), 1100, flexAlignRightCenter},
                     {Role::Day, QStringLiteral(" DAY "), 550},
                     {Role::Code, QStringLiteral(" CODE "), 670, flexAlignCenterCenter},
                     {Role::TimeIn, QStringLiteral("  TIME IN "), dateTimeWidth, flexAlignCenterCenter},
                     {Role::TimeOut, QStringLiteral("  TIME OUT "), dateTimeWidth, flexAlignCenterCenter},
                     {Role::Type, QStringLiteral(" TYPE "), ShowTypes() ? 1100 : 0},
                     {Role::TypeCode, QStringLiteral(" CODE "), 0},
                     {Role::DeptCode, QStringLiteral(" DEPT. CODE "), WithDepartment() ? 1100 : 0},
                     {Role::DeptName, QStringLiteral(" DEPARTMENT NAME "), WithDepartment() ? 3500 : 0},
                     {Role::Remarks, QStringLiteral(" REMARKS "), 2520},
                     {Role::Posted, QStringLiteral("POSTED"), 0},
                     {Role::RowId, QStringLiteral("ID"), 0}}),
        EntryEditors{txtEntry, dtpFileValue, dtpFileValue2, CboType});
    // The hooks are how the controller reaches the form: tips, change marks, the Save button and
    // the keys for save, close and search.
    EntryHooks hooks;
    hooks.tip = [this](const QString& tip, bool editing) { ShowTip(tip, editing); };
    hooks.changed = [this] { MarkChanged(); };
    hooks.enableSave = [this] { cmdSave->setEnabled(true); };
    hooks.editorsHidden = [this] { ShowTip(QString::fromLatin1(kTipSave), false); };
    hooks.keys.save = [this] { cmdSave_Click(); };
    hooks.keys.close = [this] { cmdExit_Click(); };
    hooks.keys.search = [this] {
        txtSearch->selectAll();
        txtSearch->setFocus();
    };
    hooks.keys.saveEnabled = [this] { return cmdSave->isEnabled(); };
    // Policy() is read once here, so the cut-off assigned in Form_Load goes through
    // m_control->Policy() rather than through this call.
    m_control = std::make_unique<EntryController>(*m_entry, Policy(), std::move(hooks));
    // m_typeCodes is passed by pointer and filled later by Initialize_Type.
    m_control->Wire(this, &m_typeCodes);
    // Two questions about unsaved changes: the first answers a Yes/No "continue", and the second
    // uses EditScreen's disregard question.
    SetUnsavedQuestions({QStringLiteral("Data has not yet saved. Do you still want to continue?"), vbYesNo + vbQuestion,
                         QStringLiteral("Message")},
                        {EditScreen::DisregardQuestion(), vbYesNo + vbInformation, QStringLiteral("Warning!")});

    EmployeePanel::Hooks panel;
    panel.query = [this] { return EmployeeListRows(); };
    panel.mayLeave = [this] { return DisregardChanges(); };
    panel.chosen = [this](int) { EmployeeChosen(); };
    panel.forget = [this] { ForgetEmployee(); };
    // Enter in the search box moves to the schedule grid: the Date column when it holds one data
    // row, otherwise Remarks, then it acts as a click.
    panel.searchEnter = [this] {
        mshList1->setFocus();
        mshList1->setCol(m_entry->DataRows() == 1 ? m_entry->Col(Role::Date) : m_entry->Col(Role::Remarks));
        mshList1_Click();
    };
    panel.searchEscape = [this] { cmdExit_Click(); };
    // Keys in the employee list go through EntryGrid::CommandKey with the controller's keys, so
    // the same command keys work from the list.
    panel.listKey = [this](int key, int shift) { return EntryGrid::CommandKey(key, shift, m_control->Keys()); };
    m_panel = std::make_unique<EmployeePanel>(
        EmployeePanel::Controls{mshlist, txtSearch, search[0], search[1], txtFileValue[2], txtFileValue[3], cmdShowList1,
                                txtFileValue[0]},
        std::move(panel), std::vector<int>(std::begin(kEmployeeListWidths), std::end(kEmployeeListWidths)), this);
    // Enter in the Empnum box is consumed (the key is set to 0) and reloads the typed employee
    // instead of moving on.
    connect(KeyEvents::Watch(txtFileValue[0]), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key != vbKeyReturn) return;
        key = 0;
        ReloadEmployee();
    });
    // The wheel is attached to both grids; the schedule grid also receives the editors that float
    // over it.
    GridWheel::Attach(mshList1, {txtEntry, dtpFileValue, dtpFileValue2, CboType});
    GridWheel::Attach(mshlist);
}

frmMultipleScheduleEntry::~frmMultipleScheduleEntry() = default;

// ShowTypes trims the setting and converts it to a number, while TypeRequired compares the raw
// text. A setting of " 1" therefore shows the types without requiring them.
bool frmMultipleScheduleEntry::ShowTypes() const { return Ctx().gPayrollSetup().ShowSchedType().trimmed().toInt() == 1; }
bool frmMultipleScheduleEntry::WithDepartment() const
{
    return Ctx().gPayrollSetup().WithDepartmentInMultiSchedEntry() == QLatin1String("1");
}
bool frmMultipleScheduleEntry::TypeRequired() const { return Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1"); }
EntryPolicy frmMultipleScheduleEntry::Policy() const
{
    EntryPolicy p;
    p.rules = ScheduleRules();
    p.row.typeRequired = TypeRequired();
    p.typesShown = ShowTypes();
    p.withDepartment = WithDepartment();
    p.fill.secondRowTakesCode = true;   // a split shift's second half is stored under its code
    // a row whose TIME IN falls on the next day (a night shift's hours after midnight) is saved
    // once the user confirms it
    p.askDateMismatch = true;
    p.uploadLockLine = QStringLiteral(" If you want to make changes on the schedule, please contact payroll master.");
    // Posted days are locked under the setting, as on the department grid, for all but level 04.
    p.lockPosted = Ctx().gSetup().PostedDaysLocked();
    return p;
}

// ---- set-up --------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::Form_Load()
{
    // The user level picks the mode. A level starting with "04" reads the cut-off for "5" and
    // searches by employee. Exactly "02" reads the cut-off for "4" and is held to its own
    // departments by department. Any other level gets mode "5" with both search options disabled
    // and no cut-off read.
    UserContext& ctx = Ctx();
    m_departmentName = m_data.DepartmentName(ctx.gUserDepartments);
    if (ctx.gUserLevel.startsWith(QLatin1String("04"))) {
        m_cutOff = m_data.CutOff(QStringLiteral("5"));
        m_entryMode = QStringLiteral("5");
        search[0]->setChecked(true);
        search_Click(0);
    } else if (ctx.gUserLevel != QLatin1String("02")) {
        search[0]->setEnabled(false);
        search[1]->setEnabled(false);
        m_entryMode = QStringLiteral("5");
    } else {
        m_cutOff = m_data.CutOff(QStringLiteral("4"));
        m_entryMode = QStringLiteral("4");
        search[0]->setEnabled(false);
        search[1]->setChecked(true);
        search_Click(1);
        txtFileValue[0]->setEnabled(false);
        txtFileValue[1]->setEnabled(false);
        // The department boxes are filled while the Filling() guard is held.
        auto filling = Filling();
        txtFileValue[2]->setText(ctx.gUserDepartments);
        txtFileValue[3]->setText(m_departmentName);
    }
    // The cut-off reaches the controller's policy only here, after the controller was built.
    m_control->Policy().cutOff = m_cutOff;
    m_panel->Load();
    Initialize_Grid();
    Initialize_Type();
    ShowTip(QString::fromLatin1(kTipSelect), false);
    cmdSave->setEnabled(false);
}

void frmMultipleScheduleEntry::Initialize_Grid()
{
    m_entry->Layout().Apply(*mshList1);
    m_entry->Number();
    m_panel->Frame();
}

void frmMultipleScheduleEntry::Initialize_Type()
{
    entrygrid::FillTypeList(CboType, m_typeCodes, m_data.ScheduleTypes());
}

RecordsetPtr frmMultipleScheduleEntry::EmployeeListRows()
{
    // In department mode the schedule grid is cleared before the list is queried again.
    const EmployeeListArgs a = CurrentEmployeeListArgs(search[0]->isChecked(), txtFileValue[2]->text());
    if (!a.employeeMode) mshList1->Clear();
    return m_data.EmployeeList(a);
}

void frmMultipleScheduleEntry::DisplayData()
{
    auto filling = Filling();
    // The particulars of the chosen list row fill the Empnum, name and information boxes 0, 1 and
    // 4 to 7.
    m_panel->ShowParticulars(mshlist->Row(), txtFileValue[0], txtFileValue[1], txtFileValue[4], txtFileValue[5],
                             txtFileValue[6], txtFileValue[7]);
}

// ---- employees -------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::mshlist_Click() { m_panel->Choose(mshlist->Row()); }

void frmMultipleScheduleEntry::EmployeeChosen()
{
    DisplayData();
    // The employee is taken, trimmed, from the box DisplayData has just filled.
    m_employee = txtFileValue[0]->text().trimmed();
    LoadRows();
    MarkSaved();
    cmdSave->setEnabled(false);
    HideCellEditors();
    ShowTip(QString::fromLatin1(kTipSelect), false);
}

void frmMultipleScheduleEntry::LoadRows()
{
    // The employee and mode are copied, so the loaders use the values in force when the load was
    // asked for.
    const QString empnum = m_employee;
    const QString mode = m_entryMode;
    m_control->Load([this, empnum, mode] { return m_data.Schedules(empnum, mode); });
    // the overtime filings the checks compare with, read again by the save
    m_control->ReadCompanion([this, empnum, mode] { return CompanionRows(m_data.Overtime(empnum, mode)); });
}

// A typed employee number reaches only an employee of the list (the employees the user may see);
// the list row is chosen as a click chooses it.
void frmMultipleScheduleEntry::ReloadEmployee()
{
    const QString typed = txtFileValue[0]->text().trimmed();
    // Find returns a negative row when the number is not in the list the user may see.
    const int row = m_panel->Find(typed);
    if (row < 0) {
        // Three cases without a list row: nothing was typed, the employee does not exist, or the
        // employee exists outside the list.
        if (typed.isEmpty())
            ShowMessage(QString::fromLatin1(kTipSelect), vbInformation, QStringLiteral("Information"));
        else if (!m_data.EmployeeExists(typed))
            ShowMessage(QStringLiteral("Employee not found!"), vbInformation, ApplicationTitle());
        else
            Warn(QStringLiteral("You are not allowed to view this department"));
    } else if (typed == m_employee) {
        // The same employee is reloaded only when the user agrees to drop any unsaved changes.
        if (DisregardChanges()) {
            LoadRows();
            MarkSaved();
            cmdSave->setEnabled(false);
        }
    } else {
        // Another employee is chosen through the list's click, so the panel's leave check still
        // applies.
        mshlist->setRow(row);
        mshlist_Click();
    }
    // The box names the employee whose rows the grid holds.
    auto filling = Filling();
    // The box is reset to m_employee, so a refused or unmatched number is not left showing beside
    // another employee's rows.
    txtFileValue[0]->setText(m_employee);
}

void frmMultipleScheduleEntry::search_Click(int index) { m_panel->ByDepartment(index == 1); }

void frmMultipleScheduleEntry::cmdShowList_Click()
{
    HideCellEditors();
    m_panel->PickDepartment();
}

void frmMultipleScheduleEntry::ForgetEmployee()
{
    // The grid is reset, and the companion rows and the loader are cleared, so nothing reloads the
    // last employee's rows.
    Initialize_Grid();
    m_employee.clear();
    m_control->SetCompanion({});
    m_control->Load(nullptr);
    {
        auto filling = Filling();
        for (int i : {0, 1, 4, 5, 6, 7}) txtFileValue[i]->clear();
    }
    MarkSaved();
    cmdSave->setEnabled(false);
}

void frmMultipleScheduleEntry::LookUpDepartment() { m_panel->LookUpDepartment(); }

void frmMultipleScheduleEntry::txtSearch_KeyPress(int& keyAscii) { m_panel->SearchKey(keyAscii); }

// ---- editors ----------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::ShowTip(const QString& tip, bool editing)
{
    lblTip->setText(tip);
    // The info icon shows while not editing and the pencil icon while editing.
    lblpic->setVisible(!editing);
    lblpic1->setVisible(editing);
}

void frmMultipleScheduleEntry::HideCellEditors() { m_control->HideEditors(); }

void frmMultipleScheduleEntry::mshList1_Click() { m_control->Click(); }

// ---- row commands ------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::cmdAdd_Click() { m_control->Add(); }

void frmMultipleScheduleEntry::cmdDelete_Click() { m_control->Delete(); }

// ---- save and close -----------------------------------------------------------------------------------

void frmMultipleScheduleEntry::cmdSave_Click()
{
    // The rows are the employee's whose rows the grid holds, and the box names him throughout.
    m_panel->ShowHeld();
    // Without a held employee nothing is saved.
    if (m_employee.isEmpty()) {
        ShowMessage(QString::fromLatin1(kTipSelect), vbInformation, QStringLiteral("Information"));
        return;
    }
    // The controller refuses the save under the upload lock, and then nothing further happens.
    if (m_control->RefusedByUploadLock()) return;
    // After a refusal the cursor stays on the row the message named.
    const bool saved = SaveRows();
    // The editors are hidden and Save is disabled whether or not the save succeeded.
    HideCellEditors();
    cmdSave->setEnabled(false);
    // After a success the cursor goes to the last row. After a refusal, min keeps it inside the
    // grid when the grid holds fewer rows than before.
    mshList1->setRow(saved ? m_entry->LastRow() : std::min(mshList1->Row(), m_entry->LastRow()));
    mshList1->setCol(m_entry->Col(Role::Date));
    mshList1_Click();
}

// Every row checked, then in one transaction, after the check that the employee's rows are still
// as loaded: the rows deleted on the screen deleted, the rows changed deleted and written again,
// the rows added written; the rows left alone are not touched.
bool frmMultipleScheduleEntry::SaveRows()
{
    // The employee is copied once, and the writers capture by reference, so they must only be used
    // during this Save call.
    const QString empnum = m_employee;
    const bool withDepartment = WithDepartment();
    EntryWriter writer;
    // A deleted row is addressed by its stored id under the held employee.
    writer.deleteRow = [&](const QString& id) { return ScheduleEntryData::DeleteRowText(empnum, id); };
    writer.saveRow = [&](int r) {
        return ScheduleEntryData::SaveCallText(
            empnum,
            {m_entry->Cell(r, Role::Date), m_entry->Cell(r, Role::Code), m_entry->Cell(r, Role::TimeIn),
             m_entry->Cell(r, Role::TimeOut), m_entry->Cell(r, Role::TypeCode), m_entry->Cell(r, Role::Remarks),
             m_entry->Cell(r, Role::DeptCode)},
            withDepartment, Ctx().gUserId);
    };
    // A posted day stays posted: a row written on it is marked again.
    writer.after = [&](const EntryChanges& changes) {
        // The dates of the rows marked posted are collected. Each written row on one of those
        // dates adds that date once, and one posted mark is sent per date: two rows written on a
        // posted 03/04 give one mark.
        QStringList posted, marks;
        for (int r = 1; r <= m_entry->LastRow(); ++r)
            if (m_entry->IsPosted(r)) posted << m_entry->Cell(r, Role::Date);
        QStringList dates;
        for (int r : changes.Written()) {
            const QString d = m_entry->Cell(r, Role::Date);
            if (posted.contains(d) && !dates.contains(d)) dates << d;
        }
        for (const QString& d : dates) marks << ScheduleEntryData::PostedText(empnum, d);
        return marks;
    };
    // After the save the rows are read again and the screen is marked saved.
    writer.reload = [this] {
        LoadRows();
        MarkSaved();
    };
    // The controller's Save result tells cmdSave_Click whether the rows were written.
    return m_control->Save(m_data, writer);
}

void frmMultipleScheduleEntry::cmdExit_Click()
{
    // Closing asks about unsaved changes (the edit-screen contract); No goes back to the editor.
    if (!close() && m_entry->AnyEditorVisible()) m_control->OpenCurrent();
}

// ---- wheel -------------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::ScrollUp() { GridWheel::ScrollRows(*mshList1, -1); }
// Each wheel step moves the schedule grid by one row, up or down.
void frmMultipleScheduleEntry::ScrollDown() { GridWheel::ScrollRows(*mshList1, 1); }

} // namespace tallora
