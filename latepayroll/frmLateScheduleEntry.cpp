/*
 * Builds and runs the late-payroll schedule screen. An EmployeePanel lists employees by employee
 * or by department. Its chosen hook runs EmployeeChosen, and LoadRows then loads that employee's
 * rows for the picker's payroll date into an EntryGrid driven by an EntryController under
 * Policy(). m_employee and m_payrollDate name the rows the grid holds. Saving, changing the date
 * and the employee number box all go through them, and any switch first asks about unsaved edits.
 * Save builds an EntryWriter whose texts and refusal come from LateScheduleData. m_settingDate
 * keeps the screen's own picker changes from reloading.
 */
#include "latepayroll/frmLateScheduleEntry.h"
#include "platform/db/Clock.h"
#include "core/EmployeeListPanel.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/EntryLookups.h"
#include "entrykit/GridWheel.h"
#include "entrykit/LatePayrollChecks.h"
#include "platform/ui/DTPicker.h"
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

// The screen's size in twips.
constexpr int kWidth = 14400;
constexpr int kHeight = 8700;

// kTipSelect is shown when no employee is chosen.
const char* const kTipSelect = "Please select an employee from the list.";
const char* const kTipSave = "Saving the schedule will delete invalid and empty date/time.";

// The employee list: the number, the name, the hidden codes and descriptions.
constexpr int kEmployeeListWidths[] = {950, 2350, 0, 0, 0, 0, 0};

} // namespace

frmLateScheduleEntry::frmLateScheduleEntry(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmLateScheduleEntry"), QStringLiteral("Schedule Entry (For Late Payroll)"), Placement::TopLeft);

    EmployeeListBand(form, "lblTitle", {120, 90, 3720, 285}, BandLook::Title);

    const FormBuilder by = form.In(form.Frame("fraSearch", "Search by", {120, 390, 3720, 1515}));
    // Option 0 searches by employee and option 1 by department. The index is passed to
    // search_Click.
    search[0] = by.Option(Indexed("search", 0), "Employee", {180, 285, 1400, 255}, [this] { search_Click(0); });
    search[1] = by.Option(Indexed("search", 1), "Department", {1800, 285, 1500, 255}, [this] { search_Click(1); });
    by.Label("lblCode", "Code :", {180, 660, 1100, 255});
    // txtFileValue is indexed across both frames: 0 empnum, 1 name, 2 department code, 3
    // department name, 4 department, 5 position, 6 gender.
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
    };
    // Only the empnum box (index 0) is editable, with its limit taken from tbcMaster.Empnum. All
    // the others are read-only.
    for (const auto& b : boxes) {
        info.Label(Indexed("lblFileValue", b.index), QString::fromLatin1(b.caption), b.label);
        txtFileValue[b.index] = info.Text(Indexed("txtFileValue", b.index), b.box,
                                             b.index == 0 ? TextLimit("tbcMaster", "Empnum") : TextLimit::Unsaved());
        if (b.index != 0) txtFileValue[b.index]->setReadOnly(true);
    }
    info.Label("lblPayrollDate", "Paryoll Date:", {3600, 1020, 1200, 255});
    dtpPayrollDate = info.Date("dtpPayrollDate", {4800, 990, 1800, 315});

    mshList1 = form.Grid("mshList1", {3960, 1620, 10320, 5730});
    QFont small = mshList1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    mshList1->setFont(small);

    txtEntry = form.Text("txtEntry", {0, 0, 1000, 285}, TextLimit::Unsaved());
    dtpFileValue = form.Mask("dtpFileValue", {0, 0, 1100, 285});
    dtpFileValue2 = form.Mask("dtpFileValue2", {0, 0, 1800, 285});
    CboType = form.Combo("CboType", {0, 0, 1100, 315});
    for (QWidget* editor : std::initializer_list<QWidget*>{txtEntry, dtpFileValue, dtpFileValue2, CboType}) editor->setFont(small);

    const FormBuilder tip = form.In(form.Frame("fraTip", " Quick Tip", {120, 7410, 14160, 1170}));
    lblpic = tip.Label("lblpic", QStringLiteral("\u2139"), {180, 330, 420, 420});
    lblpic1 = tip.Label("lblpic1", QStringLiteral("\u270E"), {180, 330, 420, 420});
    for (QLabel* pic : {lblpic, lblpic1}) pic->setStyleSheet(QStringLiteral("font-size: 18px; color: #1f4e8c;"));
    lblTip = tip.Label(Indexed("lblTip", 0), QString(), {660, 300, 7500, 600});
    lblTip->setWordWrap(true);
    cmdAdd = tip.Button("cmdAdd", "&Add", {8280, 360, 1260, 465}, [this] { cmdAdd_Click(); });
    cmdDelete = tip.Button("cmdDelete", "&Delete", {9630, 360, 1260, 465}, [this] { cmdDelete_Click(); });
    cmdSave = tip.Button("cmdSave", "&Save", {10980, 360, 1260, 465}, [this] { cmdSave_Click(); });
    cmdExit = tip.Button("cmdExit", "&Close", {12330, 360, 1350, 465}, [this] { cmdExit_Click(); });
    form.Size(kWidth, kHeight);

    // The layout's order sets the grid columns, and code finds a column by Role through Col(). The
    // type column is 0 wide when types are hidden. The payroll date and row id columns are always
    // 0 wide.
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
                     {Role::Hidden, QStringLiteral(" PAYROLLDATE"), 0},
                     {Role::RowId, QStringLiteral("ID"), 0}}),
        EntryEditors{txtEntry, dtpFileValue, dtpFileValue2, CboType});
    EntryHooks hooks;
    hooks.tip = [this](const QString& tip, bool editing) { ShowTip(tip, editing); };
    hooks.changed = [this] { MarkChanged(); };
    hooks.enableSave = [this] { cmdSave->setEnabled(true); };
    hooks.editorsHidden = [this] { ShowTip(QString::fromLatin1(kTipSave), false); };
    // Returns the overtime for the requested date range, or no rows when no employee is chosen.
    hooks.companionOf = [this](const QDate& first, const QDate& last) {
        return m_employee.isEmpty() ? EntryRows() : m_data.Overtime(m_employee, first, last);
    };
    // Policy() is read once here, so payroll setup changes made later do not reach this screen.
    m_control = std::make_unique<EntryController>(*m_entry, Policy(), std::move(hooks));
    // Passes the address of m_typeCodes, which Form_Load fills afterwards.
    m_control->Wire(this, &m_typeCodes);
    SetUnsavedQuestions({EditScreen::DisregardQuestion(), vbYesNo + vbInformation, QStringLiteral("Warning!")},
                        {EditScreen::DisregardQuestion(), vbYesNo + vbInformation, QStringLiteral("Warning!")});

    // The panel calls back for its rows, asks before leaving an employee with unsaved edits,
    // reports a choice, and asks to forget the employee.
    EmployeePanel::Hooks panel;
    panel.query = [this] { return EmployeeListRows(); };
    panel.mayLeave = [this] { return DisregardChanges(); };
    panel.chosen = [this](int) { EmployeeChosen(); };
    panel.forget = [this] { ForgetEmployee(); };
    panel.searchEnter = [this] { mshlist->setFocus(); };
    m_panel = std::make_unique<EmployeePanel>(
        EmployeePanel::Controls{mshlist, txtSearch, search[0], search[1], txtFileValue[2], txtFileValue[3], cmdShowList1,
                                txtFileValue[0]},
        std::move(panel), std::vector<int>(std::begin(kEmployeeListWidths), std::end(kEmployeeListWidths)), this);
    // Enter is swallowed (key set to 0) and reloads by the typed number.
    connect(KeyEvents::Watch(txtFileValue[0]), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key != vbKeyReturn) return;
        key = 0;
        ReloadEmployee();
    });
    connect(dtpPayrollDate, &DTPicker::Change, this, [this] { dtpPayrollDate_Change(); });
    GridWheel::Attach(mshList1, {txtEntry, dtpFileValue, dtpFileValue2, CboType});
    GridWheel::Attach(mshlist);
}

frmLateScheduleEntry::~frmLateScheduleEntry() = default;

bool frmLateScheduleEntry::ShowTypes() const { return Ctx().gPayrollSetup().ShowSchedType().trimmed().toInt() == 1; }

EntryPolicy frmLateScheduleEntry::Policy() const
{
    EntryPolicy p;
    p.rules = LatePayrollRules();
    p.timeInCheck = CheckLateTimeIn;
    p.timeOutCheck = CheckLateTimeOut;
    // Every row with times is checked, whatever its code: the late payroll pays what is stored.
    p.codeWithoutDigitPasses = false;
    p.row.typeRequired = Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1");
    p.row.emptiedWithOnlyRow = {Role::Date, Role::Day, Role::Code, Role::TimeIn, Role::TimeOut,
                                Role::Type, Role::TypeCode, Role::Remarks};
    // No code is kept on its own day: a code of letters only from 00:00 to 00:00 covers the day.
    p.fill.sameDayCodes.clear();
    p.typesShown = ShowTypes();
    return p;
}

// ---- set-up --------------------------------------------------------------------------------------

void frmLateScheduleEntry::Form_Load()
{
    UserContext& ctx = Ctx();
    m_departmentName = m_data.DepartmentName(ctx.gUserDepartments);
    // Level "04…" searches by employee. Level "02" is limited to the user's departments, with the
    // employee option and the name boxes disabled. Any other level has both options disabled and
    // lists without a department.
    if (ctx.gUserLevel.startsWith(QLatin1String("04"))) {
        m_deptMode = QStringLiteral("5");
        search[0]->setChecked(true);
        search_Click(0);
    } else if (ctx.gUserLevel == QLatin1String("02")) {
        m_deptMode = QStringLiteral("4");
        search[0]->setEnabled(false);
        search[1]->setChecked(true);
        search_Click(1);
        txtFileValue[0]->setEnabled(false);
        txtFileValue[1]->setEnabled(false);
        // The guard is held while the code and department boxes are set from the user's
        // departments.
        auto filling = Filling();
        txtFileValue[2]->setText(ctx.gUserDepartments);
        txtFileValue[3]->setText(m_departmentName);
    } else {
        search[0]->setEnabled(false);
        search[1]->setEnabled(false);
        m_panel->ByDepartment(false);
    }
    // The list loads after the search mode and code box are set, so EmployeeListRows reads them.
    m_panel->Load();
    Initialize_Grid();
    entrygrid::FillTypeList(CboType, m_typeCodes, m_data.ScheduleTypes());
    ShowTip(QString::fromLatin1(kTipSelect), false);
    // The day after the company's current payroll date (as stored now); today when the company has none.
    ReadCurrentPeriod();
    // When there is no current payroll date, ParseDate fails and the picker shows today.
    const std::optional<QDate> current = ParseDate(ctx.gCompanySetup().GetCurrentPayrollDate());
    // With m_settingDate set, the picker's Change does not reload. m_payrollDate is then synced to
    // the date it shows.
    m_settingDate = true;
    dtpPayrollDate->setValue(current ? current->addDays(1) : Today());
    m_settingDate = false;
    m_payrollDate = dtpPayrollDate->Date();
    // Save stays disabled until an edit enables it.
    cmdSave->setEnabled(false);
}

void frmLateScheduleEntry::Initialize_Grid()
{
    m_entry->Layout().Apply(*mshList1);
    m_entry->Number();
    m_panel->Frame();
}

RecordsetPtr frmLateScheduleEntry::EmployeeListRows()
{
    UserContext& ctx = Ctx();
    LateEmployeeListArgs a;
    a.reportGroup = ctx.gReportGroupCode;
    a.userLevel = ctx.gUserLevel;
    a.userDepartments = ctx.gUserDepartments;
    a.userId = ctx.gUserId;
    a.employeeMode = search[0]->isChecked();
    // The code box may hold one code or a comma list.
    a.departmentBox = txtFileValue[2]->text();
    return m_data.EmployeeList(a);
}

void frmLateScheduleEntry::DisplayData()
{
    auto filling = Filling();
    m_panel->ShowParticulars(mshlist->Row(), txtFileValue[0], txtFileValue[1], txtFileValue[4], txtFileValue[5],
                             txtFileValue[6], nullptr);
}

// ---- employees and payroll dates ---------------------------------------------------------------------

void frmLateScheduleEntry::mshlist_Click() { m_panel->Choose(mshlist->Row()); }

void frmLateScheduleEntry::EmployeeChosen()
{
    DisplayData();
    // Read after DisplayData fills the box from the chosen list row.
    m_employee = txtFileValue[0]->text().trimmed();
    LoadRows();
    m_control->HideEditors();
    ShowTip(QString::fromLatin1(kTipSelect), false);
}

void frmLateScheduleEntry::LoadRows()
{
    // The picker's date becomes the loaded date here. The loader captures copies, so it reads the
    // employee and date as they are at this call.
    m_payrollDate = dtpPayrollDate->Date();
    const QString empnum = m_employee;
    const QDate payrollDate = m_payrollDate;
    m_control->Load([this, empnum, payrollDate] { return m_data.Schedules(empnum, payrollDate); });
    // The overtime the checks compare against is read for the dates the grid comes to hold.
    m_control->SetCompanion({});
    // Freshly loaded rows are not changes, so Save waits for an edit.
    MarkSaved();
    cmdSave->setEnabled(false);
}

void frmLateScheduleEntry::dtpPayrollDate_Change()
{
    // Ignores the screen's own setValue and a date that is not new.
    if (m_settingDate || dtpPayrollDate->Date() == m_payrollDate) return;
    // With no employee loaded, the date is only remembered.
    if (m_employee.isEmpty()) {
        m_payrollDate = dtpPayrollDate->Date();
        return;
    }
    if (!DisregardChanges()) {
        // The grid keeps the rows of the date it loaded, and the picker shows that date.
        m_settingDate = true;
        dtpPayrollDate->setValue(m_payrollDate);
        m_settingDate = false;
        return;
    }
    LoadRows();
    m_control->HideEditors();
}

// A typed employee number reaches only an employee of the list; the box always names the
// employee whose rows the grid holds.
void frmLateScheduleEntry::ReloadEmployee()
{
    const QString typed = txtFileValue[0]->text().trimmed();
    // Find returns -1 when the number is not in the panel's list.
    const int row = m_panel->Find(typed);
    if (row < 0) {
        ShowMessage(typed.isEmpty() ? QString::fromLatin1(kTipSelect) : QStringLiteral("Employee not found!"),
                    vbInformation, QStringLiteral("Information"));
    } else if (typed == m_employee) {
        // The same employee is reloaded only when unsaved edits may be dropped.
        if (DisregardChanges()) LoadRows();
    } else {
        // Another employee goes through the panel's choice, which asks mayLeave first.
        mshlist->setRow(row);
        mshlist_Click();
    }
    auto filling = Filling();
    // Whatever happened, the box shows the employee whose rows are held. If the user declines or
    // the number is not found, the typed text is replaced.
    txtFileValue[0]->setText(m_employee);
}

// Index 1 (Department) lists employees by department.
void frmLateScheduleEntry::search_Click(int index) { m_panel->ByDepartment(index == 1); }

void frmLateScheduleEntry::cmdShowList_Click()
{
    m_control->HideEditors();
    m_panel->PickDepartment();
}

void frmLateScheduleEntry::ForgetEmployee()
{
    // Resets the grid, drops the employee and its overtime, and loads with no loader, which leaves
    // the grid empty.
    Initialize_Grid();
    m_employee.clear();
    m_control->SetCompanion({});
    m_control->Load(nullptr);
    {
        auto filling = Filling();
        for (int i : {0, 1, 4, 5, 6}) txtFileValue[i]->clear();
    }
    MarkSaved();
    cmdSave->setEnabled(false);
}

// ---- grid ------------------------------------------------------------------------------------------

void frmLateScheduleEntry::ShowTip(const QString& tip, bool editing)
{
    lblTip->setText(tip);
    // The info icon shows while browsing and the pencil icon while editing.
    lblpic->setVisible(!editing);
    lblpic1->setVisible(editing);
}

void frmLateScheduleEntry::mshList1_Click() { m_control->Click(); }
void frmLateScheduleEntry::cmdAdd_Click() { m_control->Add(); }
void frmLateScheduleEntry::cmdDelete_Click() { m_control->Delete(); }

// ---- save and close -----------------------------------------------------------------------------------

void frmLateScheduleEntry::cmdSave_Click()
{
    // The rows are saved for the employee and payroll date they were loaded for, never for a
    // number typed in the box without Enter: the box names the employee whose rows the grid
    // holds throughout.
    m_panel->ShowHeld();
    if (m_employee.isEmpty()) {
        ShowMessage(QString::fromLatin1(kTipSelect), vbInformation, QStringLiteral("Information"));
        return;
    }
    SaveRows();
    m_control->HideEditors();
    // A save that did not land (refused, or a question answered No) keeps the edits, and Save
    // stays enabled for them.
    cmdSave->setEnabled(IsChanged());
    // Returns to the last row's date cell and clicks it, as Click does for the user.
    mshList1->setRow(m_entry->LastRow());
    mshList1->setCol(m_entry->Col(Role::Date));
    mshList1_Click();
}

bool frmLateScheduleEntry::SaveRows()
{
    // The writer's lambdas capture these locals by reference, so they are valid only while
    // SaveRows runs m_control->Save.
    const QString empnum = m_employee;
    const QDate payrollDate = m_payrollDate;
    EntryWriter writer;
    writer.deleteRow = [&](const QString& id) { return LateScheduleData::DeleteRowText(empnum, payrollDate, id); };
    writer.saveRow = [&](int r) {
        return LateScheduleData::SaveCallText(
            empnum,
            {m_entry->Cell(r, Role::Date), m_entry->Cell(r, Role::Code), m_entry->Cell(r, Role::TimeIn),
             m_entry->Cell(r, Role::TimeOut), m_entry->Cell(r, Role::TypeCode), m_entry->Cell(r, Role::Remarks)},
            payrollDate, Ctx().gUserId);
    };
    writer.reload = [this] { LoadRows(); };
    // The save refuses what the special payroll would refuse, before anything is written and
    // again inside the save's transaction: a day of a period not yet uploaded (that period pays
    // it), minutes payroll paid, minutes a late overtime of this special payroll pays.
    writer.refusal = [&](const EntryChanges& changes) {
        QList<LateSaveRow> rows;
        // Only written (changed and added) rows are checked. Their type code and remarks are left
        // empty because the refusal reads dates and times.
        for (int r : changes.Written())
            rows.push_back({m_entry->Cell(r, Role::Date), m_entry->Cell(r, Role::Code), m_entry->Cell(r, Role::TimeIn),
                            m_entry->Cell(r, Role::TimeOut), QString(), QString()});
        return m_data.SaveRefusal(empnum, rows, payrollDate);
    };
    return m_control->Save(m_data, writer);
}

void frmLateScheduleEntry::cmdExit_Click()
{
    // close() returns false when the screen stays open. An editor that was open is then reopened
    // on its cell.
    if (!close() && m_entry->AnyEditorVisible()) m_control->OpenCurrent();
}

} // namespace tallora
