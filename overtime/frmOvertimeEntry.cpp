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
const char* const kTipSave = "Saving the overtime will delete invalid and empty date/time.";

constexpr int kEmployeeListWidths[] = {950, 2350, 0, 0, 0, 0, 0, 0};

} // namespace

frmOvertimeEntry::frmOvertimeEntry(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmOvertimeEntry"), QStringLiteral(" Overtime Schedule Entry"), Placement::TopLeft);

    EmployeeListBand(form, "Label2", {120, 90, 3720, 285}, BandLook::Bold);

    const FormBuilder by = form.In(form.Frame("fraSearch", "Search by ", {120, 390, 3720, 1515}));
    search[0] = by.Option(Indexed("search", 0), "Employee", {180, 285, 1400, 255}, [this] { search_Click(0); });
    search[1] = by.Option(Indexed("search", 1), "Department", {1800, 285, 1500, 255}, [this] { search_Click(1); });
    by.Label(Indexed("lblFileValue", 3), "Code :", {180, 660, 1100, 255});
    txtFileValue[2] = by.Text(Indexed("txtFileValue", 2), {1320, 630, 1740, 315});
    cmdShowList1 = by.Button(Indexed("cmdShowList", 1), "...", {3120, 630, 450, 315}, [this] { cmdShowList_Click(); });
    by.Label(Indexed("lblFileValue", 4), "Department :", {180, 1050, 1100, 255});
    txtFileValue[3] = by.Text(Indexed("txtFileValue", 3), {1320, 1020, 2250, 315});

    form.Label(Indexed("lblFileValue", 2), "Search :", {120, 2025, 800, 255});
    txtSearch = form.Text("txtSearch", {960, 1995, 2880, 315});
    mshlist = form.Grid("mshlist", {120, 2400, 3720, 4950});

    const FormBuilder info = form.In(form.Frame("fraInfo", " Employee Information ", {3960, 90, 10320, 1410}));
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
        txtFileValue[b.index] = info.Text(Indexed("txtFileValue", b.index), b.box);
        if (b.index != 0) txtFileValue[b.index]->setReadOnly(true);
    }

    mshList1 = form.Grid("mshList1", {3960, 1620, 10320, 5730});
    // The filings' cells are narrow: the grid and its editors use a smaller type.
    QFont small = mshList1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    mshList1->setFont(small);
    txtEntry = form.Text("txtEntry", {0, 0, 1000, 285});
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
    cmdSave = tip.Button("cmdSave", "F2 - &Save", {10980, 360, 1260, 465}, [this] { cmdSave_Click(); });
    cmdExit = tip.Button("cmdExit", "Esc - &Close", {12330, 360, 1350, 465}, [this] { cmdExit_Click(); });
    form.Size(kWidth, kHeight);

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
                     {Role::Remarks, QStringLiteral(" REMARKS "), 2520}}),
        EntryEditors{txtEntry, dtpFileValue, dtpFileValue2, CboType});
    m_entry->timeHook = [this](const QString& time) { return AskAmPm(time); };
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
    m_control = std::make_unique<EntryController>(*m_entry, Policy(), std::move(hooks));
    m_control->Wire(this, &m_typeCodes);

    EmployeePanel::Hooks panel;
    panel.query = [this] { return EmployeeListRows(); };
    panel.mayLeave = [this] { return DisregardChanges(); };
    panel.chosen = [this](int) { EmployeeChosen(); };
    panel.forget = [this] { ForgetEmployee(); };
    panel.searchEnter = [this] {
        mshList1->setFocus();
        mshList1->setCol(m_entry->Col(Role::Date));
        mshList1_Click();
    };
    panel.searchEscape = [this] { cmdExit_Click(); };
    panel.listKey = [this](int key, int shift) { return EntryGrid::CommandKey(key, shift, m_control->Keys()); };
    m_panel = std::make_unique<EmployeePanel>(
        EmployeePanel::Controls{mshlist, txtSearch, search[0], search[1], txtFileValue[2], txtFileValue[3], cmdShowList1},
        std::move(panel), std::vector<int>(std::begin(kEmployeeListWidths), std::end(kEmployeeListWidths)), this);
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
    p.codeWithoutDigitPasses = false;
    p.fill.singleText = QStringLiteral("NTS");
    p.fill.restDayNoFill = false;
    p.fill.sameDayCodes.clear();
    p.fill.zeroHoursAs = std::pair{8, 16};
    p.row.timeOutRequired = false;
    p.row.typeRequired = Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1");
    p.row.restDay.clear();
    p.row.emptiedWithOnlyRow = {Role::Date, Role::Day, Role::Code, Role::TimeIn, Role::TimeOut,
                                Role::Type, Role::TypeCode, Role::Remarks};
    p.typesShown = ShowTypes();
    p.uploadLockLine = QStringLiteral(" If you want to make changes on the overtime, please contact payroll master.");
    p.companionConflict = QStringLiteral("There is a schedule conflict. Please check the date and time again.");
    p.companionConflictOnTime = QStringLiteral("Overtime is in conflict with the schedule. Please check!");
    p.companionConflictOnTimeIn = QStringLiteral("Time In conflict in schedule. Please check!");
    return p;
}

// ---- set-up --------------------------------------------------------------------------------------

void frmOvertimeEntry::Form_Load()
{
    UserContext& ctx = Ctx();
    ctx.gPayrollSetup().Load_CurrentTimekeepingSettings();
    m_departmentName = m_data.DepartmentName(ctx.gUserDepartments);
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
        auto filling = Filling();
        txtFileValue[2]->setText(ctx.gUserDepartments);
        txtFileValue[3]->setText(m_departmentName);
    } else {
        search[0]->setEnabled(false);
        search[1]->setEnabled(false);
    }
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
    m_employee = txtFileValue[0]->text().trimmed();
    LoadRows();
    MarkSaved();
    cmdSave->setEnabled(false);
    m_control->HideEditors();
    ShowTip(QString::fromLatin1(kTipSelect), false);
}

// The employee's filings into the grid and his dated schedules as the checks' companion rows;
// nothing is deleted here. Removals recorded for the previous rows are dropped with them.
void frmOvertimeEntry::LoadRows()
{
    m_lateDeletes.clear();
    const RecordsetPtr filings = m_data.Overtime(m_employee, m_userMode);
    m_entry->Bind(filings.get());
    m_control->SetCompanion(CompanionRows(m_data.Schedules(m_employee, m_userMode)));
    m_firstLoaded.reset();
    for (int r = 1; r <= m_entry->LastRow(); ++r) {
        const auto d = ParseDate(m_entry->Cell(r, Role::Date));
        if (d && (!m_firstLoaded || *d < *m_firstLoaded)) m_firstLoaded = *d;
    }
}

void frmOvertimeEntry::ReloadEmployee()
{
    const QString typed = txtFileValue[0]->text().trimmed();
    const int row = m_panel->Find(typed);
    if (row < 0) {
        if (typed.isEmpty())
            ShowMessage(QString::fromLatin1(kTipSelect), vbInformation, QStringLiteral("Information"));
        else if (!m_data.EmployeeExists(typed))
            ShowMessage(QStringLiteral("Employee not found!"), vbInformation, ApplicationTitle());
        else
            ShowMessage(QStringLiteral("You are not allowed to view this department"), vbExclamation, QStringLiteral("Warning!"));
    } else if (typed == m_employee) {
        if (DisregardChanges()) {
            LoadRows();
            MarkSaved();
            cmdSave->setEnabled(false);
        }
    } else {
        mshlist->setRow(row);
        mshlist_Click();
    }
    auto filling = Filling();
    txtFileValue[0]->setText(m_employee);
}

void frmOvertimeEntry::search_Click(int index) { m_panel->ByDepartment(index == 1); }

void frmOvertimeEntry::cmdShowList_Click()
{
    m_control->HideEditors();
    m_panel->PickDepartment();
}

void frmOvertimeEntry::ForgetEmployee()
{
    Initialize_Grid();
    m_employee.clear();
    m_lateDeletes.clear();
    m_firstLoaded.reset();
    m_control->SetCompanion({});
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
    return AmPmTime(time, answer == vbYes);
}

// ---- row commands ------------------------------------------------------------------------------------

void frmOvertimeEntry::cmdAdd_Click() { m_control->Add(); }

void frmOvertimeEntry::cmdDelete_Click()
{
    const int row = mshList1->Row();
    const QString date = m_entry->Cell(row, Role::Date);
    const QString in = m_entry->Cell(row, Role::TimeIn), out = m_entry->Cell(row, Role::TimeOut);
    if (!m_control->Delete()) return;
    // A filing of a closed period loses its late filing too, when the save lands.
    const auto d = ParseDate(date);
    const auto start = ParseDate(Ctx().gPayrollSetup().StartDate());
    if (d && start && *d < *start && !m_employee.isEmpty() && !in.isEmpty() && !out.isEmpty())
        m_lateDeletes << OvertimeData::LateDeleteText(m_employee, date, in, out);
}

// ---- save and close -----------------------------------------------------------------------------------

void frmOvertimeEntry::cmdSave_Click()
{
    if (m_employee.isEmpty()) {
        ShowMessage(QString::fromLatin1(kTipSelect), vbInformation, QStringLiteral("Information"));
        return;
    }
    if (m_control->RefusedByUploadLock()) return;
    SaveRows();
    m_control->HideEditors();
    cmdSave->setEnabled(false);
    mshList1->setRow(m_entry->LastRow());
    mshList1->setCol(m_entry->Col(Role::Date));
    mshList1_Click();
}

// Every row checked, then in one transaction: the removals the Delete button recorded, the
// employee's filings from the period start (or from the earliest loaded filing when that is
// earlier) deleted, and one filing per row, a row dated before the period start also filed late
// for the current payroll when the client files so.
bool frmOvertimeEntry::SaveRows()
{
    UserContext& ctx = Ctx();
    const QString empnum = m_employee;
    const std::optional<QDate> start = ParseDate(ctx.gPayrollSetup().StartDate());
    const bool fileLate = ctx.gPayrollSetup().ClientType() == QLatin1String("2");
    const QString payrollDate = ctx.gCompanySetup().GetCurrentPayrollDate();
    EntryWriter writer;
    const auto rowOf = [this](int r) {
        return OvertimeRow{m_entry->Cell(r, Role::Date), m_entry->Cell(r, Role::Code), m_entry->Cell(r, Role::TimeIn),
                           m_entry->Cell(r, Role::TimeOut), m_entry->Cell(r, Role::TypeCode), m_entry->Cell(r, Role::Remarks)};
    };
    writer.first = [&] {
        QStringList calls = m_lateDeletes;
        if (!fileLate || !start) return calls;
        for (int r = 1; r <= m_entry->LastRow(); ++r) {
            const OvertimeRow row = rowOf(r);
            const auto d = ParseDate(row.date);
            if (d && *d < *start && !row.timeOut.isEmpty()) calls << OvertimeData::LateFiledText(empnum, row, payrollDate);
        }
        return calls;
    };
    writer.deleteRange = [&]() -> QString {
        if (!m_firstLoaded) return {};
        return OvertimeData::DeleteFromText(empnum, start && *start < *m_firstLoaded ? *start : *m_firstLoaded);
    };
    writer.saveRow = [&](int r) { return OvertimeData::SaveCallText(empnum, rowOf(r)); };
    writer.reload = [this] {
        LoadRows();
        MarkSaved();
    };
    return m_control->Save(m_data, writer);
}

void frmOvertimeEntry::cmdExit_Click()
{
    if (!close() && m_entry->AnyEditorVisible()) m_control->OpenCurrent();
}

} // namespace tallora
