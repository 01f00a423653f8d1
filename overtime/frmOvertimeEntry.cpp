/*
 * Runs the overtime schedule entry screen: an employee list panel on the left, the chosen
 * employee's particulars above, and an editable grid of his overtime filings below. EmployeePanel
 * owns the list and the search boxes and calls back here when an employee is chosen or forgotten.
 * EntryGrid lays out the grid and its four cell editors, and EntryController drives editing,
 * checks, row commands and saving under the EntryPolicy built by Policy. The constructor wires all
 * three before Form_Load picks the search mode from the user level and loads the list. Saving goes
 * through SaveRows, whose EntryWriter hooks turn the grid's changes into statements, including
 * late filings for rows dated before the period.
 */
#include "overtime/frmOvertimeEntry.h"
#include "core/EmployeeListPanel.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/GridWheel.h"
#include "entrykit/OvertimeChecks.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace tallora {

using namespace entrygrid;

namespace {

constexpr int kWidth = 14400;
constexpr int kHeight = 8700;

const char* const kTipSelect = "Please select an employee from the list.";
// Shown whenever the controller hides the cell editors.
const char* const kTipSave = "Saving the overtime will delete invalid and empty date/time.";

// Only the first two employee list columns get a width; the other six are hidden.
constexpr int kEmployeeListWidths[] = {950, 2350, 0, 0, 0, 0, 0, 0};

} // namespace

frmOvertimeEntry::frmOvertimeEntry(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmOvertimeEntry"), QStringLiteral(" Overtime Schedule Entry"), Placement::TopLeft);

    EmployeeListBand(form, "Label2", {120, 90, 3720, 285}, BandLook::Bold);

    const FormBuilder by = form.In(form.Frame("fraSearch", "Search by ", {120, 390, 3720, 1515}));
    // Option 0 searches by employee and option 1 by department; search_Click tells the panel which
    // one is chosen.
    search[0] = by.Option(Indexed("search", 0), "Employee", {180, 285, 1400, 255}, [this] { search_Click(0); });
    search[1] = by.Option(Indexed("search", 1), "Department", {1800, 285, 1500, 255}, [this] { search_Click(1); });
    by.Label(Indexed("lblFileValue", 3), "Code :", {180, 660, 1100, 255});
    // Boxes 2 and 3 hold the department code and name used by the department search, and the "..."
    // button picks the department.
    txtFileValue[2] = by.Text(Indexed("txtFileValue", 2), {1320, 630, 1740, 315}, TextLimit::Unsaved());
    cmdShowList1 = by.Button(Indexed("cmdShowList", 1), "...", {3120, 630, 450, 315}, [this] { cmdShowList_Click(); });
    by.Label(Indexed("lblFileValue", 4), "Department :", {180, 1050, 1100, 255});
    txtFileValue[3] = by.Text(Indexed("txtFileValue", 3), {1320, 1020, 2250, 315}, TextLimit::Unsaved());

    form.Label(Indexed("lblFileValue", 2), "Search :", {120, 2025, 800, 255});
    txtSearch = form.Text("txtSearch", {960, 1995, 2880, 315}, TextLimit::Unsaved());
    mshlist = form.Grid("mshlist", {120, 2400, 3720, 4950});

    const FormBuilder info = form.In(form.Frame("fraInfo", " Employee Information ", {3960, 90, 10320, 1410}));
    // From 4 on, the box and label indices differ, because labels 2 to 4 are used in the search
    // area; txtFileValue[1] is the name box.
    const struct {
        int index, label;
        const char* caption;
        TwipsRect labelRect, box;
    } boxes[] = {
        {0, 0, "Empnum :", {180, 300, 1000, 255}, {1200, 270, 2200, 315}},
        {1, 1, "Name :", {3600, 300, 900, 255}, {4560, 270, 5280, 315}},
        {4, 5, "Department :", {180, 660, 1100, 255}, {1320, 630, 3480, 315}},
        {5, 6, "Position :", {4920, 660, 900, 255}, {5880, 630, 3960, 315}},
        {6, 7, "Gender :", {180, 1020, 1000, 255}, {1200, 990, 2200, 315}},
        {7, 8, "Section :", {3600, 1020, 900, 255}, {4560, 990, 5280, 315}},
    };
    for (const auto& b : boxes) {
        info.Label(Indexed("lblFileValue", b.label), QString::fromLatin1(b.caption), b.labelRect);
        txtFileValue[b.index] = info.Text(Indexed("txtFileValue", b.index), b.box,
                                             b.index == 0 ? TextLimit("tbcMaster", "Empnum") : TextLimit::Unsaved());
        // Only the Empnum box stays editable, limited to the stored Empnum length; pressing Enter
        // in it reloads the employee.
        if (b.index != 0) txtFileValue[b.index]->setReadOnly(true);
    }

    mshList1 = form.Grid("mshList1", {3960, 1620, 10320, 5730});
    // The filings' cells are narrow: the grid and its editors use a smaller type.
    QFont small = mshList1->font();
    // The grid's font is reduced to 85 percent of its size, and the cell editors get the same
    // reduced font.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    mshList1->setFont(small);
    // The four editors are created at the origin and handed to EntryGrid below as its cell
    // editors.
    txtEntry = form.Text("txtEntry", {0, 0, 1000, 285}, TextLimit::Unsaved());
    dtpFileValue = form.Mask("dtpFileValue", {0, 0, 1100, 285});
    dtpFileValue2 = form.Mask("dtpFileValue2", {0, 0, 1800, 285});
    CboType = form.Combo("CboType", {0, 0, 1100, 315});
    for (QWidget* editor : std::initializer_list<QWidget*>{txtEntry, dtpFileValue, dtpFileValue2, CboType}) editor->setFont(small);

    const FormBuilder tip = form.In(form.Frame("fraTip", " Quick Tip", {120, 7410, 14160, 1170}));
    // Two icons share one spot: ShowTip shows the pencil while a cell is being edited and the
    // information sign otherwise.
    lblpic = tip.Label("lblpic", QStringLiteral("\u2139"), {180, 330, 420, 420});
    lblpic1 = tip.Label("lblpic1", QStringLiteral("\u270E"), {180, 330, 420, 420});
    for (QLabel* pic : {lblpic, lblpic1}) pic->setStyleSheet(QStringLiteral("font-size: 18px; color: #1f4e8c;"));
    lblTip = tip.Label(Indexed("lblTip", 0), QString(), {660, 300, 7500, 600});
    lblTip->setWordWrap(true);
    cmdAdd = tip.Button("cmdAdd", "&Add", {8280, 360, 1260, 465}, [this] { cmdAdd_Click(); });
    cmdDelete = tip.Button("cmdDelete", "&Delete", {9630, 360, 1260, 465}, [this] { cmdDelete_Click(); });
    cmdSave = tip.Button("cmdSave", "F2 - &Save", {10980, 360, 1260, 465}, [this] { cmdSave_Click(); });
    cmdExit = tip.Button("cmdExit", "Esc - &Close", {12330, 360, 1350, 465}, [this] { cmdExit_Click(); });
    form.Size(kWidth, kHeight);

    // The Type column gets width 0 when types are not shown. The type code, uploaded flag and row
    // id columns are always hidden but stay in the grid for the checks and the save.
    m_entry = std::make_unique<EntryGrid>(
        mshList1,
        EntryLayout({{Role::Number, QStringLiteral("   "), 300},
                     {Role::Date, QStringLiteral(" DATE "), 1100, flexAlignRightCenter},
                     {Role::Day, QStringLiteral(" DAY "), 550},
                     {Role::Code, QStringLiteral(" CODE "), 670, flexAlignCenterCenter},
                     {Role::TimeIn, QStringLiteral("  TIME IN "), 1800, flexAlignCenterCenter},
                     {Role::TimeOut, QStringLiteral("  TIME OUT "), 1800, flexAlignCenterCenter},
                     {Role::Type, QStringLiteral(" TYPE "), ShowTypes() ? 1100 : 0},
                     {Role::TypeCode, QStringLiteral(" CODE "), 0},
                     {Role::Remarks, QStringLiteral(" REMARKS "), 2520},
                     {Role::Posted, QStringLiteral("UPLOADED"), 0},
                     {Role::RowId, QStringLiteral("ID"), 0}}),
        EntryEditors{txtEntry, dtpFileValue, dtpFileValue2, CboType});
    // Times that need a choice between morning and afternoon go through AskAmPm.
    m_entry->timeHook = [this](const QString& time) { return AskAmPm(time); };
    EntryHooks hooks;
    hooks.tip = [this](const QString& tip, bool editing) { ShowTip(tip, editing); };
    // Every edit marks the screen changed, and the key hooks send the grid's save, close and
    // search keys to the same handlers as the buttons.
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
    // The grid shows the filings from the day before the period on; a row dated earlier is
    // checked against the stored filings of its dates as well.
    hooks.storedOutside = [this](const QDate& first, const QDate& last) {
        const std::optional<QDate> start = ParseDate(Ctx().gPayrollSetup().StartDate());
        const QDate shown = start ? start->addDays(-1) : QDate();
        if (m_employee.isEmpty() || (shown.isValid() && first >= shown)) return EntryRows{};
        return CompanionRows(m_data.StoredFilings(m_employee, first, shown.isValid() ? std::min(last, shown.addDays(-1)) : last));
    };
    // The policy is built once here, so the setup values it reads, such as whether types are
    // shown, hold for the screen's whole life.
    m_control = std::make_unique<EntryController>(*m_entry, Policy(), std::move(hooks));
    // m_typeCodes is passed by address, so the codes that Initialize_Type fills in later are seen.
    m_control->Wire(this, &m_typeCodes);

    EmployeePanel::Hooks panel;
    panel.query = [this] { return EmployeeListRows(); };
    // Before another employee is shown, the user is asked about unsaved changes; a refusal keeps
    // the current one.
    panel.mayLeave = [this] { return DisregardChanges(); };
    panel.chosen = [this](int) { EmployeeChosen(); };
    panel.forget = [this] { ForgetEmployee(); };
    panel.searchEnter = [this] {
        mshList1->setFocus();
        mshList1->setCol(m_entry->Col(Role::Date));
        mshList1_Click();
    };
    panel.searchEscape = [this] { cmdExit_Click(); };
    // Keys in the employee list are tried as grid commands first.
    panel.listKey = [this](int key, int shift) { return EntryGrid::CommandKey(key, shift, m_control->Keys()); };
    m_panel = std::make_unique<EmployeePanel>(
        EmployeePanel::Controls{mshlist, txtSearch, search[0], search[1], txtFileValue[2], txtFileValue[3], cmdShowList1,
                                txtFileValue[0]},
        std::move(panel), std::vector<int>(std::begin(kEmployeeListWidths), std::end(kEmployeeListWidths)), this);
    // Enter is swallowed (key set to 0) and reloads the typed Empnum instead.
    connect(KeyEvents::Watch(txtFileValue[0]), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key != vbKeyReturn) return;
        key = 0;
        ReloadEmployee();
    });
    GridWheel::Attach(mshList1, {txtEntry, dtpFileValue, dtpFileValue2, CboType});
    GridWheel::Attach(mshlist);
}

frmOvertimeEntry::~frmOvertimeEntry() = default;

bool frmOvertimeEntry::ShowTypes() const { return Ctx().gPayrollSetup().ShowSchedType().trimmed().toInt() == 1; }

EntryPolicy frmOvertimeEntry::Policy() const
{
    EntryPolicy p;
    p.rules = OvertimeRules();
    p.timeInCheck = CheckOvertimeRowConflicts;
    p.timeOutCheck = CheckOvertimeAgainstSchedule;
    p.nextDayStart = ContinuesNightShift;
    // Overtime changes the controller's defaults: a code without a digit fails, the single fill
    // text is "NTS", and rest days are filled too.
    p.codeWithoutDigitPasses = false;
    p.fill.singleText = QStringLiteral("NTS");
    p.fill.restDayNoFill = false;
    p.fill.sameDayCodes.clear();
    p.fill.zeroHoursAs = std::pair{8, 16};
    // A row may be saved without a time out; SaveRows still files such a row but never files it
    // late.
    p.row.timeOutRequired = false;
    // Types are required only when the setup value is exactly "1".
    p.row.typeRequired = Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1");
    p.row.restDay.clear();
    p.row.emptiedWithOnlyRow = {Role::Date, Role::Day, Role::Code, Role::TimeIn, Role::TimeOut,
                                Role::Type, Role::TypeCode, Role::Remarks};
    p.typesShown = ShowTypes();
    p.uploadLockLine = QStringLiteral(" If you want to make changes on the overtime, please contact payroll master.");
    // A filing of a closed period already uploaded to payroll is shown, not changed: a change to
    // it is filed on the late-filed overtime screen.
    p.lockPosted = true;
    // So is a date of such a period that no shown filing holds: a filing added there would be
    // stored where no payroll reads it, or filed late a second time.
    p.lockedDate = [this](const QDate& date) {
        // Each date's answer is cached in m_uploadedDates, and LoadRows clears the cache, so every
        // new load asks again. For example, three rows of one date cost a single InUploadedPeriod
        // query.
        const auto known = m_uploadedDates.constFind(date);
        if (known != m_uploadedDates.constEnd()) return *known;
        return *m_uploadedDates.insert(date, m_data.InUploadedPeriod(date));
    };
    p.lockedText = QStringLiteral("This overtime belongs to a period already uploaded to payroll and can no longer be changed "
                                  "here. Please file the change as late filed overtime.");
    p.companionConflict = QStringLiteral("There is a schedule conflict. Please check the date and time again.");
    p.companionConflictOnTime = QStringLiteral("Overtime is in conflict with the schedule. Please check!");
    p.companionConflictOnTimeIn = QStringLiteral("Time In conflict in schedule. Please check!");
    return p;
}

// ---- set-up --------------------------------------------------------------------------------------

void frmOvertimeEntry::Form_Load()
{
    UserContext& ctx = Ctx();
    ReadCurrentPeriod();   // as stored now: another user may have opened the next period
    m_departmentName = m_data.DepartmentName(ctx.gUserDepartments);
    // A level starting with "04" gets mode "5" and the employee search. Exactly "02" gets mode "4"
    // and the department search, fixed to the user's departments. Other levels have both options
    // disabled. The mode goes to the overtime and schedule queries in LoadRows.
    if (ctx.gUserLevel.startsWith(QLatin1String("04"))) {
        m_userMode = QStringLiteral("5");
        search[0]->setChecked(true);
        search_Click(0);
    } else if (ctx.gUserLevel == QLatin1String("02")) {
        m_userMode = QStringLiteral("4");
        search[0]->setEnabled(false);
        search[1]->setChecked(true);
        search_Click(1);
        txtFileValue[0]->setEnabled(false);
        txtFileValue[1]->setEnabled(false);
        // The object returned by Filling is held to the end of the block, around the writes to the
        // department boxes.
        auto filling = Filling();
        txtFileValue[2]->setText(ctx.gUserDepartments);
        txtFileValue[3]->setText(m_departmentName);
    } else {
        search[0]->setEnabled(false);
        search[1]->setEnabled(false);
    }
    // The panel loads only after the search mode is set; the grid is laid out and framed
    // afterwards.
    m_panel->Load();
    Initialize_Grid();
    Initialize_Type();
    ShowTip(QString::fromLatin1(kTipSelect), false);
    cmdSave->setEnabled(false);
}

void frmOvertimeEntry::Initialize_Grid()
{
    m_entry->Layout().Apply(*mshList1);
    m_entry->Number();
    m_panel->Frame();
}

void frmOvertimeEntry::Initialize_Type()
{
    entrygrid::FillTypeList(CboType, m_typeCodes, m_data.ScheduleTypes());
}

RecordsetPtr frmOvertimeEntry::EmployeeListRows()
{
    const EmployeeListArgs a = CurrentEmployeeListArgs(search[0]->isChecked(), txtFileValue[2]->text());
    // In department mode the filings grid is cleared before the employee list is read.
    if (!a.employeeMode) mshList1->Clear();
    return m_data.EmployeeList(a);
}

void frmOvertimeEntry::DisplayData()
{
    auto filling = Filling();
    m_panel->ShowParticulars(mshlist->Row(), txtFileValue[0], txtFileValue[1], txtFileValue[4], txtFileValue[5],
                             txtFileValue[6], txtFileValue[7]);
}

// ---- employees -------------------------------------------------------------------------------------

void frmOvertimeEntry::mshlist_Click() { m_panel->Choose(mshlist->Row()); }

void frmOvertimeEntry::EmployeeChosen()
{
    DisplayData();
    // m_employee is read from the Empnum box that DisplayData has just filled, and every later
    // load and save uses it.
    m_employee = txtFileValue[0]->text().trimmed();
    LoadRows();
    // Marked saved after the load, so the loaded filings are not taken as edits.
    MarkSaved();
    cmdSave->setEnabled(false);
    m_control->HideEditors();
    ShowTip(QString::fromLatin1(kTipSelect), false);
}

// The employee's filings into the grid and his dated schedules as the checks' companion rows
// (read again by the save); nothing is deleted here.
void frmOvertimeEntry::LoadRows()
{
    // The lock cache is dropped, so dates are checked again against the current upload state.
    m_uploadedDates.clear();
    // The employee and the mode are captured by value, so the loaders read the employee of this
    // load.
    const QString empnum = m_employee, mode = m_userMode;
    m_control->Load([this, empnum, mode] { return m_data.Overtime(empnum, mode); });
    m_control->ReadCompanion([this, empnum, mode] { return CompanionRows(m_data.Schedules(empnum, mode)); });
}

void frmOvertimeEntry::ReloadEmployee()
{
    const QString typed = txtFileValue[0]->text().trimmed();
    const int row = m_panel->Find(typed);
    // A typed Empnum that is not in the list gets one of three messages: it is empty, no such
    // employee exists, or the user may not view his department.
    if (row < 0) {
        if (typed.isEmpty())
            ShowMessage(QString::fromLatin1(kTipSelect), vbInformation, QStringLiteral("Information"));
        else if (!m_data.EmployeeExists(typed))
            ShowMessage(QStringLiteral("Employee not found!"), vbInformation, ApplicationTitle());
        else
            ShowMessage(QStringLiteral("You are not allowed to view this department"), vbExclamation, QStringLiteral("Warning!"));
    } else if (typed == m_employee) {
        // Retyping the current employee reloads his filings, but only when the user lets unsaved
        // changes go.
        if (DisregardChanges()) {
            LoadRows();
            MarkSaved();
            cmdSave->setEnabled(false);
        }
    } else {
        // Another employee is chosen through the list click, so the panel's leave question
        // applies.
        mshlist->setRow(row);
        mshlist_Click();
    }
    auto filling = Filling();
    // The box always ends up showing the held employee, so a refused or unknown Empnum is undone.
    txtFileValue[0]->setText(m_employee);
}

void frmOvertimeEntry::search_Click(int index) { m_panel->ByDepartment(index == 1); }

void frmOvertimeEntry::cmdShowList_Click()
{
    // An open cell editor is hidden before the department list is shown.
    m_control->HideEditors();
    m_panel->PickDepartment();
}

void frmOvertimeEntry::ForgetEmployee()
{
    // Clears the grid, the companion rows and the particulars, leaving no employee to save for.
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

void frmOvertimeEntry::LookUpDepartment() { m_panel->LookUpDepartment(); }

void frmOvertimeEntry::txtSearch_KeyPress(int& keyAscii) { m_panel->SearchKey(keyAscii); }

// ---- editors ----------------------------------------------------------------------------------------

void frmOvertimeEntry::ShowTip(const QString& tip, bool editing)
{
    lblTip->setText(tip);
    lblpic->setVisible(!editing);
    lblpic1->setVisible(editing);
}

void frmOvertimeEntry::mshList1_Click() { m_control->Click(); }

QString frmOvertimeEntry::AskAmPm(const QString& time)
{
    const int answer = ShowMessage(QStringLiteral("    Select 'Yes' if 'AM', 'No' if 'PM'      "), vbYesNo,
                                   QStringLiteral(" Select time"));
    // Yes means AM and No means PM.
    return AmPmTime(time, answer == vbYes);
}

// ---- row commands ------------------------------------------------------------------------------------

void frmOvertimeEntry::cmdAdd_Click() { m_control->Add(); }

void frmOvertimeEntry::cmdDelete_Click() { m_control->Delete(); }

// ---- save and close -----------------------------------------------------------------------------------

void frmOvertimeEntry::cmdSave_Click()
{
    // The rows are the employee's whose rows the grid holds, and the box names him throughout.
    m_panel->ShowHeld();
    if (m_employee.isEmpty()) {
        ShowMessage(QString::fromLatin1(kTipSelect), vbInformation, QStringLiteral("Information"));
        return;
    }
    // When RefusedByUploadLock returns true, nothing is saved and the buttons stay as they are.
    if (m_control->RefusedByUploadLock()) return;
    SaveRows();
    m_control->HideEditors();
    cmdSave->setEnabled(false);
    // The cursor goes back to the last row's date cell and clicks it, so entry can go on.
    mshList1->setRow(m_entry->LastRow());
    mshList1->setCol(m_entry->Col(Role::Date));
    mshList1_Click();
}

// Every row checked, then in one transaction, after the check that the employee's filings are
// still as loaded: the filings deleted on the screen deleted, the filings changed deleted and
// filed again, the filings added filed; the filings left alone are not touched. A filing dated
// before the period start that is deleted loses its late filing; where the client files late,
// one added or changed of a day payroll has received gets a late filing for the current payroll,
// in place of the late filing it had.
bool frmOvertimeEntry::SaveRows()
{
    UserContext& ctx = Ctx();
    const QString empnum = m_employee;
    const std::optional<QDate> start = ParseDate(ctx.gPayrollSetup().StartDate());
    // fileLate is true only when ClientType is "2". Without it, no late filing is added, and a
    // changed row keeps its late filing.
    const bool fileLate = ctx.gPayrollSetup().ClientType() == QLatin1String("2");
    const QString payrollDate = ctx.gCompanySetup().GetCurrentPayrollDate();
    // False when either date fails to parse, so an unreadable date never adds or removes a late
    // filing.
    const auto beforePeriod = [&](const QString& date) {
        const auto d = ParseDate(date);
        return d && start && *d < *start;
    };
    // Only a day payroll has received is filed late: a day of a period not yet uploaded is paid
    // with that period, from its filing here. Read inside the save's transaction (the
    // statements are made there), so that an upload meanwhile is seen.
    const auto received = [&](const QString& date) {
        const auto d = ParseDate(date);
        return d && m_data.DayUploaded(QDateTime(*d, QTime(0, 0)));
    };
    EntryWriter writer;
    const auto rowOf = [this](int r) {
        return OvertimeRow{m_entry->Cell(r, Role::Date), m_entry->Cell(r, Role::Code), m_entry->Cell(r, Role::TimeIn),
                           m_entry->Cell(r, Role::TimeOut), m_entry->Cell(r, Role::TypeCode), m_entry->Cell(r, Role::Remarks)};
    };
    // Uses the values as loaded, not the grid cells, so the late filing removed is the stored one
    // even for an edited row. For example, a row loaded at 18:00 and changed to 19:00 deletes the
    // late filing kept at 18:00.
    const auto lateDelete = [&](const QString& id) {
        const auto loaded = [&](Role role) { return m_control->LoadedValue(id, role); };
        return OvertimeData::LateDeleteText(empnum, loaded(Role::Date), loaded(Role::TimeIn), loaded(Role::TimeOut));
    };
    // Runs before the row statements. A deleted row dated before the period always loses its late
    // filing; a changed one loses it only when filing late, because it gets a new one afterwards.
    writer.first = [&](const EntryChanges& changes) {
        QStringList calls;
        for (const QString& id : changes.deleted)
            if (beforePeriod(m_control->LoadedValue(id, Role::Date))) calls << lateDelete(id);
        if (!fileLate) return calls;
        for (int r : changes.changed) {
            const QString id = m_entry->Cell(r, Role::RowId);
            if (beforePeriod(m_control->LoadedValue(id, Role::Date))) calls << lateDelete(id);
        }
        return calls;
    };
    writer.deleteRow = [&](const QString& id) { return OvertimeData::DeleteRowText(empnum, id); };
    writer.saveRow = [&](int r) { return OvertimeData::SaveCallText(empnum, rowOf(r), ctx.gUserId); };
    // Runs after the rows are written. Each written row dated before the period, with a time out,
    // on a day payroll has received, is filed late for the current payroll date.
    writer.after = [&](const EntryChanges& changes) {
        QStringList calls;
        if (!fileLate) return calls;
        for (int r : changes.Written()) {
            const OvertimeRow row = rowOf(r);
            if (beforePeriod(row.date) && !row.timeOut.isEmpty() && received(row.date))
                calls << OvertimeData::LateFiledText(empnum, row, payrollDate, ctx.gUserId);
        }
        return calls;
    };
    // After a successful save the filings are read again and become the new baseline.
    writer.reload = [this] {
        LoadRows();
        MarkSaved();
    };
    return m_control->Save(m_data, writer);
}

void frmOvertimeEntry::cmdExit_Click()
{
    // close() returns false when the close is refused. The cell editor that was open is then
    // opened again, so typing can go on.
    if (!close() && m_entry->AnyEditorVisible()) m_control->OpenCurrent();
}

} // namespace tallora
