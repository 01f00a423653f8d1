#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "core/UploadLock.h"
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
#include <QWheelEvent>

namespace tallora {

using namespace entrygrid;

namespace {

constexpr int kWidth = 14400;
constexpr int kHeight = 8700;

const char* const kTipSelect = "Please select an employee from the list.";
const char* const kTipSave = "Saving the schedule will delete invalid and empty date/time.";
const char* const kOvertimeConflict = "Overtime is in conflict with the schedule! Please check the schedule entry.";
const char* const kScheduleVsOvertime = "Schedule is in conflict with Overtime! Please check Overtime Entry first.";
const char* const kWarning = "Warning!";
const char* const kOrderTitle = "Norvik Program";

QString RowConflict(const QString& what, int row)
{
    return what + QString::number(row) + QStringLiteral(". ") + QStringLiteral("Please check!");
}

int Warn(const QString& text, const QString& title = QString::fromLatin1(kWarning))
{
    return ShowMessage(text, vbExclamation, title);
}

// The employee list: the number (its heading whole on this platform's font), the name, hidden codes.
constexpr int kEmployeeListWidths[] = {950, 2350, 0, 0, 0, 0, 0, 0};

} // namespace

frmMultipleScheduleEntry::frmMultipleScheduleEntry(QWidget* parent)
    : EditScreen(parent), m_data(Ctx().SQLConnection())
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmMultipleScheduleEntry"), QStringLiteral(" Multiple Schedule Entry"));

    auto* title = form.Label("lblTitle", "EMPLOYEE LIST", {120, 90, 3720, 285});
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));

    const FormBuilder by = form.In(form.Frame("fraSearch", "Search by", {120, 390, 3720, 1515}));
    search[0] = by.Option(Indexed("search", 0), "Employee", {180, 285, 1400, 255}, [this] { search_Click(0); });
    search[1] = by.Option(Indexed("search", 1), "Department", {1800, 285, 1500, 255}, [this] { search_Click(1); });
    by.Label("lblCode", "Code :", {180, 660, 1100, 255});
    txtFileValue[2] = by.Text(Indexed("txtFileValue", 2), {1320, 630, 1740, 315});
    cmdShowList1 = by.Button(Indexed("cmdShowList", 1), "...", {3120, 630, 450, 315}, [this] { cmdShowList_Click(); });
    by.Label("lblDept", "Department :", {180, 1050, 1100, 255});
    txtFileValue[3] = by.Text(Indexed("txtFileValue", 3), {1320, 1020, 2250, 315});

    form.Label("lblSearch", "Search :", {120, 2025, 800, 255});
    txtSearch = form.Text("txtSearch", {960, 1995, 2880, 315});
    mshlist = form.Grid("mshlist", {120, 2400, 3720, 4950});
    mshlist->setSelectionMode(flexSelectionByRow);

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
    for (const auto& b : boxes) {
        info.Label(Indexed("lblFileValue", b.index), QString::fromLatin1(b.caption), b.label);
        txtFileValue[b.index] = info.Text(Indexed("txtFileValue", b.index), b.box);
        if (b.index != 0) txtFileValue[b.index]->setReadOnly(true);
    }

    mshList1 = form.Grid("mshList1", {3960, 1620, 10320, 5730});
    mshlist2 = form.Grid("mshlist2", {3960, 1620, 3000, 1000});
    mshlist2->hide();
    // The schedule's cells are narrow: the grid and its editors use a smaller type.
    QFont small = mshList1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    mshList1->setFont(small);

    // The floating editors, over the schedule grid's cells while one is open.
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

    const int dateTimeWidth = ShowTypes() ? 1800 : 1850;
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
                     {Role::Remarks, QStringLiteral(" REMARKS "), 2520}}),
        EntryEditors{txtEntry, dtpFileValue, dtpFileValue2, CboType});
    m_overtimeLayout = std::make_unique<EntryLayout>(std::vector<EntryColumn>{
        {Role::Number, QStringLiteral("   "), 300}, {Role::Date, QStringLiteral(" DATE "), 1100},
        {Role::Day, QStringLiteral(" DAY "), 550}, {Role::Code, QStringLiteral(" CODE "), 670},
        {Role::TimeIn, QStringLiteral("  TIME IN "), 1800}, {Role::TimeOut, QStringLiteral("  TIME OUT "), 1800},
        {Role::Type, QStringLiteral(" TYPE "), 1100}, {Role::TypeCode, QStringLiteral(" CODE "), 0},
        {Role::Remarks, QStringLiteral(" REMARKS"), 2520}});

    m_keys.save = [this] { cmdSave_Click(); };
    m_keys.close = [this] { cmdExit_Click(); };
    m_keys.search = [this] {
        txtSearch->selectAll();
        txtSearch->setFocus();
    };
    m_keys.saveEnabled = [this] { return cmdSave->isEnabled(); };

    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    connect(mshlist, &FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key != vbKeyDown && key != vbKeyUp) return;
        const int target = key == vbKeyDown ? mshlist->Row() + 1 : mshlist->Row() - 1;
        key = 0;
        if (target < 1 || target >= mshlist->Rows()) return;
        mshlist->setRow(target);
        mshlist_Click();
    });
    connect(mshList1, &FlexGrid::Click, this, [this] { mshList1_Click(); });
    connect(mshList1, &FlexGrid::Scroll, this, [this] { HideCellEditors(); });
    connect(mshList1, &FlexGrid::KeyDown, this, [this](int& key, int shift) {
        m_entry->GridKey(key, shift, m_keys, [this] { MarkChanged(); });
    });
    connect(mshList1, &FlexGrid::KeyPress, this, [this](int& key) {
        // Typing on the grid goes to the text editor of the current cell.
        if (key < 32 || m_entry->EditorOf(mshList1->Col()) != EntryGrid::Editor::Text) return;
        const QChar typed = QChar(key).toUpper();
        key = 0;
        m_entry->Open(mshList1->Row(), mshList1->Col());
        txtEntry->setText(typed);
        MarkEdited(txtEntry->text());
    });

    auto editorKeys = [this](QWidget* editor, void (frmMultipleScheduleEntry::*enter)()) {
        auto onKey = [this, enter](int& key, int shift) {
            if (EntryGrid::CommandKey(key, shift, m_keys)) {
                key = 0;
            } else if (key == vbKeyReturn) {
                key = 0;
                (this->*enter)();
            }
        };
        if (auto* mask = qobject_cast<MaskEdBox*>(editor))
            connect(mask, &MaskEdBox::KeyDown, this, onKey);
        else
            connect(KeyEvents::Watch(editor), &KeyEvents::KeyDown, this, onKey);
    };
    editorKeys(dtpFileValue, &frmMultipleScheduleEntry::dtpFileValue_Enter);
    editorKeys(dtpFileValue2, &frmMultipleScheduleEntry::dtpFileValue2_Enter);
    editorKeys(txtEntry, &frmMultipleScheduleEntry::txtEntry_Enter);
    editorKeys(CboType, &frmMultipleScheduleEntry::CboType_Enter);
    connect(dtpFileValue2, &MaskEdBox::Change, this, [this] { MarkEdited(dtpFileValue2->DisplayText()); });
    connect(dtpFileValue, &MaskEdBox::Change, this, [this] { MarkEdited(dtpFileValue->DisplayText()); });
    connect(txtEntry, &QLineEdit::textEdited, this, [this](const QString& t) { MarkEdited(t); });
    connect(KeyEvents::Watch(txtEntry), &KeyEvents::KeyPress, this, [this](int& key) {
        key = QChar(key).toUpper().unicode();
        if (key == '\'' || (key == ':' && txtEntry->text().contains(QLatin1Char(':')))) key = 0;
    });

    connect(KeyEvents::Watch(txtSearch), &KeyEvents::KeyPress, this, [this](int& k) { txtSearch_KeyPress(k); });
    connect(KeyEvents::Watch(txtSearch), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key == vbKeyEscape) {
            key = 0;
            cmdExit_Click();
        } else if (key == vbKeyReturn) {
            key = 0;
            mshList1->setFocus();
            mshList1->setCol(m_entry->DataRows() == 1 ? m_entry->Col(Role::Date) : m_entry->Col(Role::Remarks));
            mshList1_Click();
        }
    });
    connect(KeyEvents::Watch(txtFileValue[0]), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key != vbKeyReturn) return;
        key = 0;
        ReloadEmployee();
    });
    connect(KeyEvents::Watch(txtFileValue[2]), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key != vbKeyReturn) return;
        key = 0;
        LookUpDepartment();
    });
    UpperCaseTyping(txtFileValue[2]);
    mshList1->viewport()->installEventFilter(this);
    mshlist->viewport()->installEventFilter(this);
}

frmMultipleScheduleEntry::~frmMultipleScheduleEntry() = default;

bool frmMultipleScheduleEntry::ShowTypes() const { return Ctx().gPayrollSetup().ShowSchedType().trimmed().toInt() == 1; }
bool frmMultipleScheduleEntry::WithDepartment() const
{
    return Ctx().gPayrollSetup().WithDepartmentInMultiSchedEntry() == QLatin1String("1");
}
bool frmMultipleScheduleEntry::TypeRequired() const { return Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1"); }
int frmMultipleScheduleEntry::TypeColumn() const
{
    return ShowTypes() ? m_entry->Col(Role::Type) : m_entry->Col(Role::Remarks);
}

// ---- set-up --------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::Form_Load()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(0, 0);
    else
        move(0, 0);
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
        auto filling = Filling();
        txtFileValue[2]->setText(ctx.gUserDepartments);
        txtFileValue[3]->setText(m_departmentName);
    }
    LoadEmployeeList();
    Initialize_Grid();
    Initialize_Type();
    ShowTip(QString::fromLatin1(kTipSelect), false);
    cmdSave->setEnabled(false);
}

void frmMultipleScheduleEntry::Initialize_Grid()
{
    m_overtimeLayout->Apply(*mshlist2);
    m_entry->Layout().Apply(*mshList1);
    m_entry->Number();
    mshlist->setFixedCols(0);
    mshlist->setFixedRows(mshlist->Rows() > 0 ? 1 : 0);
    for (int c = 0; c < mshlist->Cols() && c < 8; ++c) mshlist->setColWidth(c, kEmployeeListWidths[c]);
    if (mshlist->Cols() > 0) mshlist->setColAlignment(0, flexAlignLeftCenter);
}

void frmMultipleScheduleEntry::Initialize_Type()
{
    for (const ScheduleType& t : m_data.ScheduleTypes()) {
        CboType->addItem(t.description);
        m_typeCodes << t.code;
    }
}

void frmMultipleScheduleEntry::LoadEmployeeList()
{
    UserContext& ctx = Ctx();
    EmployeeListArgs a;
    a.reportGroup = ctx.gReportGroupCode;
    a.userLevel = ctx.gUserLevel;
    a.userDepartments = ctx.gUserDepartments;
    a.userId = ctx.gUserId;
    a.multipleCompany = ctx.gPayrollSetup().IsMultipleCompany() == QLatin1String("1");
    a.companyCode = ctx.gCompanyCode;
    a.employeeMode = search[0]->isChecked();
    a.departmentBox = txtFileValue[2]->text();
    const RecordsetPtr rs = m_data.EmployeeList(a);
    mshlist->setFixedCols(0);
    if (mshlist->Rows() == 0) mshlist->setRows(1);
    mshlist->setFixedRows(1);
    if (!a.employeeMode) {
        mshlist->setRows(1);
        mshList1->Clear();
    }
    if (a.employeeMode || !rs->AtEnd()) mshlist->setDataSource(rs);
    for (int c = 0; c < mshlist->Cols() && c < 8; ++c) mshlist->setColWidth(c, kEmployeeListWidths[c]);
}

void frmMultipleScheduleEntry::DisplayData()
{
    const int r = mshlist->Row();
    auto filling = Filling();
    const int from[] = {0, 1, -1, -1, 3, 5, 6, 7};
    for (int i : {0, 1, 4, 5, 6, 7}) txtFileValue[i]->setText(mshlist->TextMatrix(r, from[i]));
}

// ---- employees -------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::mshlist_Click()
{
    if (mshlist->Row() < 1 || mshlist->TextMatrix(mshlist->Row(), 0).isEmpty()) return;
    if (!DisregardChanges()) return;
    DisplayData();
    m_employee = txtFileValue[0]->text().trimmed();
    LoadRows();
    m_firstDate = {};
    m_lastDate = {};
    for (int r = 1; r <= m_entry->DataRows(); ++r) {
        const std::optional<QDate> d = ParseDate(m_entry->Cell(r, Role::Date));
        if (!d) break;
        if (!m_firstDate.isValid() || *d < m_firstDate) m_firstDate = *d;
        if (!m_lastDate.isValid() || *d > m_lastDate) m_lastDate = *d;
    }
    MarkSaved();
    cmdSave->setEnabled(false);
    HideCellEditors();
    ShowTip(QString::fromLatin1(kTipSelect), false);
}

void frmMultipleScheduleEntry::LoadRows()
{
    const QString empnum = m_employee;
    Initialize_Grid();
    mshList1->setDataSource(m_data.Schedules(empnum, m_entryMode));
    mshlist2->setDataSource(m_data.Overtime(empnum, m_entryMode));
    for (FlexGrid* g : {mshList1, mshlist2}) {
        const EntryLayout& layout = g == mshList1 ? m_entry->Layout() : *m_overtimeLayout;
        for (int c = 0; c < layout.Cols(); ++c) g->setTextMatrix(0, c, layout.Columns()[size_t(c)].header);
        layout.ApplyWidths(*g);
        if (g->Rows() < 2) g->setRows(2);
    }
    m_entry->EnsureRow();
    m_entry->Shade();
}

bool frmMultipleScheduleEntry::MayViewDepartment(const QString& code) const
{
    return Fenwood::IsInCodeList(Ctx().gUserDepartments, code) || Ctx().gSetup().CheckUserLevel(Ctx().gUserId, QStringLiteral("04"));
}

// A typed employee number reaches only an employee of the list (the employees the user may see);
// the list row is chosen as a click chooses it.
void frmMultipleScheduleEntry::ReloadEmployee()
{
    const QString typed = txtFileValue[0]->text().trimmed();
    int row = -1;
    for (int r = 1; r < mshlist->Rows() && !typed.isEmpty(); ++r)
        if (mshlist->TextMatrix(r, 0) == typed) row = r;
    if (row < 0) {
        Warn(QStringLiteral("You are not allowed to view this department"));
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
    // The box names the employee whose rows the grid holds.
    auto filling = Filling();
    txtFileValue[0]->setText(m_employee);
}

void frmMultipleScheduleEntry::search_Click(int index)
{
    const bool department = index == 1;
    txtFileValue[2]->setReadOnly(!department);
    cmdShowList1->setEnabled(department);
}

void frmMultipleScheduleEntry::cmdShowList_Click()
{
    HideCellEditors();
    Fenwood::clsList departments = Ctx().gListProvider->objDepartment();
    if (!departments.ShowList(txtFileValue[2]->text(), true, false)) return;
    const QString code = departments.Code();
    if (!MayViewDepartment(code)) {
        Warn(QStringLiteral("You are not allowed to view this department"));
        return;
    }
    if (!DisregardChanges()) return;
    {
        auto filling = Filling();
        txtFileValue[2]->setText(code);
        txtFileValue[3]->setText(departments.GetItem(code));
    }
    LoadEmployeeList();
    ForgetEmployee();
}

void frmMultipleScheduleEntry::ForgetEmployee()
{
    Initialize_Grid();
    m_employee.clear();
    m_firstDate = {};
    m_lastDate = {};
    {
        auto filling = Filling();
        for (int i : {0, 1, 4, 5, 6, 7}) txtFileValue[i]->clear();
    }
    MarkSaved();
    cmdSave->setEnabled(false);
}

void frmMultipleScheduleEntry::LookUpDepartment()
{
    const QString code = txtFileValue[2]->text().trimmed();
    if (code.isEmpty()) return;
    const std::optional<ScheduleType> dept = m_data.Department(code);
    auto filling = Filling();
    if (!dept) {
        ShowMessage(QStringLiteral("Department not found!"), vbInformation, ApplicationTitle());
        txtFileValue[3]->clear();
        return;
    }
    txtFileValue[3]->setText(dept->description);
    if (!MayViewDepartment(dept->code)) {
        Warn(QStringLiteral("You are not allowed to view this department"));
        return;
    }
    m_departmentName = dept->description;
    if (search[1]->isChecked() && DisregardChanges()) {
        LoadEmployeeList();
        ForgetEmployee();
    }
}

void frmMultipleScheduleEntry::txtSearch_KeyPress(int& keyAscii)
{
    UpperCaseKey(keyAscii);
    if (mshlist->Rows() < 2 || (mshlist->Rows() == 2 && mshlist->TextMatrix(1, 0).isEmpty())) return;
    const int row = FindRowStartingWith(*mshlist, 1, txtSearch->text());
    if (row < 0) return;
    mshlist->setRow(row);
    mshlist->setTopRow(row);
}

// ---- editors ----------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::ShowTip(const QString& tip, bool editing)
{
    lblTip->setText(tip);
    lblpic->setVisible(!editing);
    lblpic1->setVisible(editing);
}

void frmMultipleScheduleEntry::HideCellEditors()
{
    m_entry->HideEditors();
    ShowTip(QString::fromLatin1(kTipSave), false);
}

void frmMultipleScheduleEntry::OpenCurrent()
{
    const int col = mshList1->Col();
    const EntryGrid::Editor e = m_entry->Open(mshList1->Row(), col);
    const Role role = m_entry->Layout().RoleOf(col);
    switch (e) {
    case EntryGrid::Editor::Date:
        ShowTip(QStringLiteral("Type the DATE here. Valid Date format is MM/dd/yyyy (07/28/2007)"), true);
        break;
    case EntryGrid::Editor::DateTime:
        ShowTip(QStringLiteral("If date is valid, Type the hour and enter (Ex. Type '07' then press Enter)."), true);
        break;
    case EntryGrid::Editor::Type: ShowTip(QStringLiteral(" Select type on the drop down list "), true); break;
    case EntryGrid::Editor::Text:
        ShowTip(role == Role::Code       ? QStringLiteral("Type the start time in the code to view shift (Ex. Type '1' then press ENTER).")
                : role == Role::DeptCode ? QStringLiteral("Type the schedule's department code.")
                                         : QStringLiteral("Saving the schedule will automatically delete invalid or empty date/time."),
                true);
        break;
    case EntryGrid::Editor::None: break;
    }
}

void frmMultipleScheduleEntry::mshList1_Click()
{
    if (m_entry->Layout().RoleOf(mshList1->Col()) == Role::Day) {
        HideCellEditors();
        return;
    }
    OpenCurrent();
}

void frmMultipleScheduleEntry::EnableSave() { cmdSave->setEnabled(true); }

void frmMultipleScheduleEntry::Continue()
{
    EnableSave();
    OpenCurrent();
}

void frmMultipleScheduleEntry::MarkEdited(const QString& now)
{
    if (m_entry && now != m_entry->OldValue()) {
        MarkChanged();
        EnableSave();
    }
}

// ---- DATE, TIME IN, TIME OUT, TYPE -----------------------------------------------------------------

void frmMultipleScheduleEntry::dtpFileValue_Enter()
{
    const int row = mshList1->Row();
    switch (m_entry->CommitDate(row, m_cutOff, QDate::currentDate().year())) {
    case EntryGrid::DateCommit::Invalid:
        Warn(QStringLiteral("Invalid Date on record #") + QString::number(row) + QStringLiteral("."));
        break;
    case EntryGrid::DateCommit::BeforeCutOff:
        // A refused date leaves nothing in the cell.
        Warn(QStringLiteral("You are not allowed to enter schedule below cut off date!"));
        break;
    case EntryGrid::DateCommit::Accepted:
        if (m_entry->Cell(row, Role::Date) != m_entry->OldValue()) MarkChanged();
        mshList1->setCol(m_entry->Col(Role::Code));
        break;
    case EntryGrid::DateCommit::Empty: break;
    }
    HideCellEditors();
    m_entry->Shade();
    mshList1->setRow(row);
    Continue();
}

bool frmMultipleScheduleEntry::CheckTimeIn(CheckVerdict& verdict)
{
    // A row without a valid DATE is removed and the check starts over on the cleaned grid.
    for (;;) {
        verdict = entrygrid::CheckTimeIn(m_entry->Rows(), RowsOf(*mshlist2, *m_overtimeLayout), m_entry->EditRow(),
                                         ScheduleRules());
        if (verdict.kind != CheckVerdict::CleanUp) return verdict.passed();
        if (!m_entry->RemoveInvalidRows(TypeRequired())) return false;
        if (m_entry->EditRow() > m_entry->LastRow()) m_entry->SetEditRow(m_entry->LastRow());
    }
}

CheckVerdict frmMultipleScheduleEntry::CheckTimeOut()
{
    return entrygrid::CheckTimeOut(m_entry->Rows(), RowsOf(*mshlist2, *m_overtimeLayout), m_entry->EditRow(),
                                   ScheduleRules());
}

void frmMultipleScheduleEntry::dtpFileValue2_Enter()
{
    const int row = mshList1->Row();
    const int col = mshList1->Col();
    const Role role = m_entry->Layout().RoleOf(col);
    const auto finish = [this] {
        HideCellEditors();
        Continue();
    };
    if (!m_entry->CommitTime(row, col)) {
        Warn(QStringLiteral("Invalid Date on record #") + QString::number(row) + QStringLiteral("."));
        return finish();
    }
    if (m_entry->Cell(row, Role::Date).isEmpty()) {
        ShowMessage(QStringLiteral("Enter date!"), vbInformation, QStringLiteral("information"));
        mshList1->setTextMatrix(row, col, m_entry->OldValue());
        mshList1->setCol(m_entry->Col(Role::Date));
        return finish();
    }
    if (mshList1->TextMatrix(row, col) != m_entry->OldValue()) MarkChanged();
    if (role == Role::TimeIn) {
        CheckVerdict v;
        if (CheckTimeIn(v)) {
            if (m_entry->Cell(row, Role::TimeOut).isEmpty())
                m_entry->SetCell(row, Role::TimeOut, mshList1->TextMatrix(row, col));
            mshList1->setCol(m_entry->Col(Role::TimeOut));
        } else if (v.kind == CheckVerdict::Conflict && v.withCompanion) {
            Warn(QString::fromLatin1(kOvertimeConflict));
        } else if (v.kind == CheckVerdict::Invalid) {
            m_entry->RemoveInvalidRows(TypeRequired());
        } else if (v.kind == CheckVerdict::Conflict) {
            Warn(RowConflict(QStringLiteral("Time In Conflict on row "), v.row));
        }
        return finish();
    }
    if (m_entry->IsInvalid(row, false)) m_entry->RemoveInvalidRows(TypeRequired());
    const CheckVerdict v = CheckTimeOut();
    switch (v.kind) {
    case CheckVerdict::Pass: mshList1->setCol(TypeColumn()); break;
    case CheckVerdict::Invalid:
        ShowMessage(QStringLiteral("Please delete or fix invalid or empty date and time!"), vbExclamation,
                    QStringLiteral("Message"));
        return;
    case CheckVerdict::Conflict:
        if (v.withCompanion) {
            Warn(QString::fromLatin1(kOvertimeConflict));
            return;
        }
        Warn(RowConflict(QStringLiteral("Time Out Conflict on row "), v.row));
        break;
    case CheckVerdict::Order:
        ShowMessage(QStringLiteral("Start time is greater than end time or ZERO difference on record #") +
                        QString::number(row) + QStringLiteral("."),
                    vbExclamation, QString::fromLatin1(kOrderTitle));
        if (row <= m_entry->LastRow()) m_entry->SetCell(row, Role::TimeOut, m_entry->OldValue());
        break;
    case CheckVerdict::CleanUp: break;
    }
    finish();
}

void frmMultipleScheduleEntry::CboType_Enter()
{
    if (!ShowTypes()) return;
    const int row = mshList1->Row();
    if (!CboType->currentText().isEmpty() && CboType->currentIndex() >= 0) {
        m_entry->SetCell(row, Role::Type, CboType->currentText());
        m_entry->SetCell(row, Role::TypeCode, m_typeCodes.value(CboType->currentIndex()));
        MarkEdited(CboType->currentText());
        mshList1->setCol(WithDepartment() ? m_entry->Col(Role::DeptCode) : m_entry->Col(Role::Remarks));
    } else {
        ShowMessage(QStringLiteral("Type is empty!"), vbOKOnly, QStringLiteral("Information"));
    }
    Continue();
}

// ---- CODE, DEPT. CODE, REMARKS ---------------------------------------------------------------------

void frmMultipleScheduleEntry::txtEntry_Enter()
{
    if (txtEntry->isHidden()) return OpenCurrent();
    const QString text = txtEntry->text();
    switch (m_entry->Layout().RoleOf(mshList1->Col())) {
    case Role::Code: return CodeEnter(text);
    case Role::DeptCode: return DepartmentEnter(text);
    case Role::Remarks: return RemarksEnter(text);
    default: return Continue();
    }
}

void frmMultipleScheduleEntry::ConflictTip(const QString& tip) { ShowTip(tip, false); }

void frmMultipleScheduleEntry::FillFromShift(const QString& code, const ShiftTimes& shift)
{
    const int row = mshList1->Row();
    const QString date = m_entry->Cell(row, Role::Date);
    const std::vector<FilledRow> rows = entrygrid::FillFromShift(date, code, shift, FillPolicy{});
    if (rows.empty()) return;
    auto write = [this](int r, const FilledRow& f) {
        m_entry->SetCell(r, Role::TimeIn, f.timeIn);
        m_entry->SetCell(r, Role::TimeOut, f.timeOut);
        m_entry->SetCell(r, Role::Type, f.typeText);
        m_entry->SetCell(r, Role::TypeCode, f.typeCode);
    };
    m_entry->SetCell(row, Role::Code, code);
    write(row, rows[0]);
    if (rows.size() < 2) return;
    if (row == m_entry->LastRow()) {
        m_entry->InsertRow(EntryGrid::SameDay);
    } else {
        m_entry->OpenRowBelow();
        mshList1->setRow(row + 1);
        m_entry->SetCell(row + 1, Role::Date, date);
        m_entry->SetCell(row + 1, Role::Day, DayNameText(date));
    }
    write(mshList1->Row(), rows[1]);
    m_entry->Shade();
}

void frmMultipleScheduleEntry::CodeEnter(const QString& typed)
{
    const int row = mshList1->Row();
    if (typed.isEmpty()) {
        m_entry->SetCell(row, Role::Code, QString());
        mshList1->setCol(m_entry->Col(Role::TimeIn));
        return Continue();
    }
    if (m_entry->Cell(row, Role::Date).isEmpty()) {
        m_entry->SetCell(row, Role::Code, QString());
        mshList1->setCol(m_entry->Col(Role::Date));
        return Continue();
    }
    const QString upper = typed.toUpper();
    Fenwood::clsList shifts = Ctx().gListProvider->objShift();
    std::optional<ShiftTimes> shift;
    if (shifts.GetItem(upper, QStringLiteral("1")) != QLatin1String("UNKNOWN")) shift = m_data.Shift(typed);
    if (!shift) {
        // An unknown code, or one the shift table lacks: the pick list; the next Enter fills in.
        if (shifts.ShowList(upper, true, false)) {
            txtEntry->setText(shifts.Code());
            m_entry->SetCell(row, Role::Code, shifts.Code());
            MarkChanged();
        }
        return Continue();
    }
    FillFromShift(typed, *shift);
    MarkChanged();
    m_entry->RemoveInvalidRows(TypeRequired());
    const bool split = shift->HasBreak();
    const bool nextDayEnd = shift->outHH && shift->inHH > *shift->outHH;
    if (!CodeHasDigit(typed) || split || nextDayEnd) {
        mshList1->setCol(TypeColumn());
        return OpenCurrent();
    }
    CheckVerdict v;
    if (!CheckTimeIn(v)) {
        if (v.kind == CheckVerdict::Invalid) {
            Warn(QStringLiteral("Please check or delete invalid/empty date and time"), ApplicationTitle());
            return;
        }
        if (v.withCompanion) {
            Warn(QString::fromLatin1(kScheduleVsOvertime));
            ConflictTip(QStringLiteral("There is a conflict on OT. Please check the OT schedule of the employee."));
        } else {
            Warn(RowConflict(QStringLiteral("Time Conflict on row "), v.row));
            ConflictTip(QStringLiteral("Date/time conflict. Please check the previous schedule of the employee."));
        }
        mshList1->setCol(m_entry->Col(Role::Code));
        return;
    }
    const CheckVerdict out = CheckTimeOut();
    switch (out.kind) {
    case CheckVerdict::Pass:
        mshList1->setCol(TypeColumn());
        return Continue();
    case CheckVerdict::Order:
        ShowMessage(QStringLiteral("Start time is greater than end time or ZERO difference on record #") +
                        QString::number(mshList1->Row()) + QStringLiteral("."),
                    vbExclamation, QString::fromLatin1(kOrderTitle));
        mshList1->setCol(m_entry->Col(Role::Remarks));
        return;
    case CheckVerdict::Conflict:
        if (out.withCompanion) {
            Warn(QString::fromLatin1(kScheduleVsOvertime));
            mshList1->setCol(m_entry->Col(Role::Code));
        } else {
            Warn(RowConflict(QStringLiteral("Time Conflict on row "), out.row));
            mshList1->setCol(m_entry->Col(Role::Remarks));
        }
        ConflictTip(QStringLiteral("There is a conflict on OT. Please check the OT schedule of the employee."));
        return;
    default: return Continue();
    }
}

void frmMultipleScheduleEntry::DepartmentEnter(const QString& typed)
{
    const int row = mshList1->Row();
    Fenwood::clsList departments = Ctx().gListProvider->objDepartment();
    if (typed.isEmpty()) {
        m_entry->SetCell(row, Role::DeptCode, QString());
        m_entry->SetCell(row, Role::DeptName, QString());
    } else if (departments.GetItem(typed) == QLatin1String("UNKNOWN")) {
        if (departments.ShowList(QString(), true)) {
            txtEntry->setText(departments.Code());
            m_entry->SetCell(row, Role::DeptCode, departments.Code());
            m_entry->SetCell(row, Role::DeptName, departments.GetItem(departments.Code()));
        }
    } else {
        m_entry->SetCell(row, Role::DeptCode, typed.toUpper());
        m_entry->SetCell(row, Role::DeptName, departments.GetItem(typed));
    }
    MarkEdited(m_entry->Cell(row, Role::DeptCode));
    mshList1->setCol(m_entry->Col(Role::Remarks));
    Continue();
}

bool frmMultipleScheduleEntry::RowComplete(int row) const
{
    return !m_entry->Cell(row, Role::Date).isEmpty() && !m_entry->Cell(row, Role::TimeIn).isEmpty() &&
           !m_entry->Cell(row, Role::TimeOut).isEmpty() && (!ShowTypes() || !m_entry->Cell(row, Role::Type).isEmpty());
}

void frmMultipleScheduleEntry::RemarksEnter(const QString& text)
{
    const int R = mshList1->Row();
    m_entry->RemoveInvalidRows(TypeRequired());
    const int row = std::min(R, m_entry->LastRow());
    mshList1->setRow(row);
    const int dateCol = m_entry->Col(Role::Date);
    if (row < m_entry->LastRow() && m_entry->Cell(row + 1, Role::Date).isEmpty() &&
        m_entry->Cell(row + 1, Role::TimeIn).isEmpty()) {
        mshList1->setRow(row + 1);
        mshList1->setCol(dateCol);
        return OpenCurrent();
    }
    if (m_entry->Cell(row, Role::Date).isEmpty() || (TypeRequired() && m_entry->Cell(row, Role::TypeCode).isEmpty())) {
        ShowMessage(QStringLiteral("Please complete the necessary fields first."), vbInformation,
                    QStringLiteral("Information!"));
        mshList1->setCol(dateCol);
        return Continue();
    }
    const QString code = m_entry->Cell(row, Role::Code);
    const bool digit = CodeHasDigit(code);
    const auto in = CellTime(m_entry->Cell(row, Role::TimeIn));
    if (in && in->date() != ParseDate(m_entry->Cell(row, Role::Date))) {
        Warn(QStringLiteral("Schedule date and time in date do not match. Please check!"), ApplicationTitle());
        mshList1->setCol(dateCol);
        return Continue();
    }
    const auto stop = [this](const QString& message, const QString& tip) {
        Warn(message);
        ConflictTip(tip);
        mshList1->setCol(m_entry->Col(Role::Remarks));
    };
    CheckVerdict v;
    if (!CheckTimeIn(v)) {
        if (v.kind == CheckVerdict::Invalid)
            return void(Warn(QStringLiteral("Please delete or fix invalid date and time first!")));
        if (digit) {
            if (v.withCompanion)
                return stop(QString::fromLatin1(kScheduleVsOvertime),
                            QStringLiteral("There is a conflict on OT schedule. Please check the OT schedule of the employee."));
            return stop(RowConflict(QStringLiteral("Time Conflict on row "), v.row),
                        QStringLiteral("There is a schedule conflict. Please check the schedule date/time of the employee."));
        }
    }
    const CheckVerdict out = CheckTimeOut();
    if (!out.passed()) {
        if (out.kind == CheckVerdict::Invalid)
            return void(Warn(QStringLiteral("Please delete or fix invalid date and time first!")));
        if (digit) {
            if (out.kind == CheckVerdict::Order) {
                ShowMessage(QStringLiteral("Time In is greater than Time Out or ZERO difference on record #") +
                                QString::number(row) + QStringLiteral("."),
                            vbExclamation, QString::fromLatin1(kOrderTitle));
                mshList1->setCol(m_entry->Col(Role::Remarks));
                return;
            }
            if (out.withCompanion)
                return stop(QString::fromLatin1(kScheduleVsOvertime),
                            QStringLiteral("There is a conflict on OT schedule. Please check the OT schedule of the employee."));
            return stop(RowConflict(QStringLiteral("Time Conflict on row "), out.row),
                        QStringLiteral("There is a schedule conflict. Please check the schedule of the employee."));
        }
    }
    // The row is accepted: keep the remark and go on to the next row.
    const auto keep = [&] {
        if (text != m_entry->Cell(row, Role::Remarks)) MarkChanged();
        m_entry->SetCell(row, Role::Remarks, text);
    };
    const auto outTime = CellTime(m_entry->Cell(row, Role::TimeOut));
    if (outTime && in && outTime->date() != in->date()) {
        keep();
        m_entry->InsertRow(EntryGrid::NextDay);
        m_entry->Shade();
        return Continue();
    }
    const int last = m_entry->LastRow();
    if (ShowMessage(QStringLiteral("Add schedule for the next day?"), vbYesNo + vbInformation, QStringLiteral(" Message")) ==
        vbNo) {
        keep();
        if (row < last) {
            m_entry->OpenRowBelow();
            const QString date = m_entry->Cell(row, Role::Date);
            m_entry->SetCell(row + 1, Role::Date, date);
            m_entry->SetCell(row + 1, Role::Day, DayNameText(date));
            m_entry->Shade();
            mshList1->setRow(row + 1);
            mshList1->setCol(m_entry->Col(Role::TimeIn));
        } else if (RowComplete(last)) {
            m_entry->InsertRow(EntryGrid::SameDay);
            m_entry->Shade();
        }
        return Continue();
    }
    if (RowComplete(last)) {
        keep();
        m_entry->InsertRow(EntryGrid::NextDay);
        m_entry->Shade();
    } else {
        mshList1->setRow(last);
        mshList1->setCol(dateCol);
    }
    Continue();
}

// ---- row commands ------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::cmdAdd_Click()
{
    const int dateCol = m_entry->Col(Role::Date);
    for (int r = 1; r <= m_entry->LastRow(); ++r)
        if (m_entry->Cell(r, Role::Date).isEmpty()) {
            mshList1->setRow(r);
            mshList1->setCol(dateCol);
            return mshList1_Click();
        }
    const int last = m_entry->LastRow();
    const int row = mshList1->Row();
    if (row == last) {
        if (RowComplete(last) && m_entry->InsertRow(EntryGrid::NextDay)) MarkChanged();
    } else if (RowComplete(last)) {
        m_entry->OpenRowAt(row);
        MarkChanged();
    } else if (m_entry->Cell(last, Role::Date).isEmpty() || m_entry->Cell(last, Role::TimeIn).isEmpty() ||
               m_entry->Cell(last, Role::TimeOut).isEmpty()) {
        mshList1->setRow(last);
    }
    m_entry->Shade();
    mshList1->setCol(dateCol);
    mshList1_Click();
}

void frmMultipleScheduleEntry::cmdDelete_Click()
{
    const int row = mshList1->Row();
    if (row >= 1 && !m_entry->Cell(row, Role::Date).isEmpty() &&
        ShowMessage(QStringLiteral("Are you sure you want to delete this schedule?"), vbYesNo,
                    QStringLiteral("Information")) == vbYes) {
        if (row == m_entry->LastRow() && m_entry->DataRows() > 1)
            m_entry->ClearRow(row);
        else
            m_entry->DeleteRow(row);
        m_entry->Shade();
        m_entry->HideEditors();
        MarkChanged();
    }
    EnableSave();
    mshList1->setCol(m_entry->Col(Role::Date));
    mshList1_Click();
}

// ---- save and close -----------------------------------------------------------------------------------

void frmMultipleScheduleEntry::cmdSave_Click()
{
    if (RefuseWhenLockedByUpload(
            QStringLiteral(" If you want to make changes on the schedule, please contact payroll master.")))
        return;
    const int row = mshList1->Row();
    bool ask = true;
    if (!(m_entry->DataRows() == 1 && row == 1)) {
        const auto d = ParseDate(m_entry->Cell(row, Role::Date));
        const auto in = CellTime(m_entry->Cell(row, Role::TimeIn));
        const auto out = CellTime(m_entry->Cell(row, Role::TimeOut));
        if (!d || !in || !out) {
            if (ShowMessage(QStringLiteral("Rows with empty or invalid date and time will be deleted. Do you want to continue?"),
                            vbYesNo + vbExclamation, QStringLiteral("WARNING!")) == vbNo)
                return;
        } else if (*d != in->date()) {
            ask = ShowMessage(QStringLiteral("Schedule date and time in date do not match. Do you want to continue?"),
                              vbYesNo + vbQuestion, ApplicationTitle()) == vbYes;
        }
    }
    if (ask) SaveRows();
    HideCellEditors();
    cmdSave->setEnabled(false);
    mshList1->setRow(m_entry->LastRow());
    mshList1->setCol(m_entry->Col(Role::Date));
    mshList1_Click();
}

// Cleans the grid, checks every row and writes the employee's rows in one transaction.
bool frmMultipleScheduleEntry::SaveRows()
{
    const QString empnum = m_employee;
    if (empnum.isEmpty()) return false;
    HideCellEditors();
    m_entry->RemoveInvalidRows(TypeRequired());
    SaveSteps steps;
    steps.checked = [this] {
        for (int r = 1; r <= m_entry->LastRow(); ++r) {
            const auto d = ParseDate(m_entry->Cell(r, Role::Date));
            if (d && m_cutOff && *d < *m_cutOff) {
                Warn(QStringLiteral("You are not allowed to enter schedule below cut off date!"));
                return false;
            }
        }
        const RowVerdict v = CheckEveryRow(m_entry->Rows(), RowsOf(*mshlist2, *m_overtimeLayout), ScheduleRules());
        if (v.verdict.passed()) return true;
        if (v.verdict.kind != CheckVerdict::Invalid)
            Warn(QStringLiteral("There is a schedule conflict. Please check the date and time again."));
        return false;
    };
    QDate first = m_firstDate, last = m_lastDate;
    QList<ScheduleSaveRow> rows;
    for (int r = 1; r <= m_entry->LastRow(); ++r) {
        const auto d = ParseDate(m_entry->Cell(r, Role::Date));
        if (!d) continue;   // the emptied only row
        if (!first.isValid() || *d < first) first = *d;
        if (!last.isValid() || *d > last) last = *d;
        rows.append({m_entry->Cell(r, Role::Date), m_entry->Cell(r, Role::Code), m_entry->Cell(r, Role::TimeIn),
                     m_entry->Cell(r, Role::TimeOut), m_entry->Cell(r, Role::TypeCode), m_entry->Cell(r, Role::Remarks),
                     m_entry->Cell(r, Role::DeptCode)});
    }
    if (!first.isValid()) return false;
    steps.deleteStatement = [&] { return ScheduleEntryData::DeleteText(empnum, first, last); };
    steps.saveCalls = [&] {
        QStringList calls;
        for (const ScheduleSaveRow& r : rows)
            calls << ScheduleEntryData::SaveCallText(empnum, r, WithDepartment(), Ctx().gUserId);
        return calls;
    };
    try {
        if (RunSave(Ctx().SQLConnection(), steps) != SaveOutcome::Saved) return false;
    } catch (const DbError& e) {
        ShowMessage(e.Description(), vbCritical, QStringLiteral("Error"));
        return false;
    }
    m_firstDate = first;
    m_lastDate = last;
    ShowMessage(QStringLiteral("Data has been successfully updated!"), vbOKOnly, QStringLiteral("Information"));
    LoadRows();
    MarkSaved();
    return true;
}

void frmMultipleScheduleEntry::cmdExit_Click()
{
    // Closing asks about unsaved changes (the edit-screen contract); No goes back to the editor.
    if (!close() && m_entry->AnyEditorVisible()) OpenCurrent();
}

// ---- wheel -------------------------------------------------------------------------------------------

void frmMultipleScheduleEntry::ScrollUp()
{
    FlexGrid* g = qobject_cast<FlexGrid*>(focusWidget());
    int* counter = g == mshList1 ? &m_scheduleTopRow : g == mshlist ? &m_empListTopRow : nullptr;
    if (!counter || *counter <= 1) return;
    --*counter;
    g->setTopRow(*counter);
}

void frmMultipleScheduleEntry::ScrollDown()
{
    FlexGrid* g = qobject_cast<FlexGrid*>(focusWidget());
    int* counter = g == mshList1 ? &m_scheduleTopRow : g == mshlist ? &m_empListTopRow : nullptr;
    if (!counter || *counter >= g->Rows() - 1) return;
    ++*counter;
    g->setTopRow(*counter);
}

bool frmMultipleScheduleEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == mshList1->viewport() || watched == mshlist->viewport())) {
        if (focusWidget() == watched->parent()) {
            if (static_cast<QWheelEvent*>(event)->angleDelta().y() >= 0)
                ScrollUp();
            else
                ScrollDown();
        }
        return true;
    }
    return EditScreen::eventFilter(watched, event);
}

} // namespace tallora
