/*
 * The screen keeps each listed employee's fixed week, one shift code and one schedule type for
 * each of the seven days. It lists only employees the current user may schedule. Clicking a row
 * shows that week read-only. New picks an employee who has no week yet, Edit unlocks the day
 * boxes, Save writes only the changed days, Delete removes the week, and Copy writes the marked
 * employees' weeks for the current cutoff or a chosen date range. ShowWeek and New store a
 * snapshot in m_loadedWeek, and SaveWeek and DeleteWeek compare against it: when another user
 * changed those days, nothing is written and ShowStoredWeek can reload the stored week.
 * m_keptUnsaved carries a refused click over to the double-click that follows it, so the question
 * is not asked twice.
 */
#include "shifts/frmBuildFixedSchedule.h"
#include "core/UserReach.h"
#include "core/EmployeeListPanel.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "core/clsEmployeeProfile.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/SearchBox.h"
#include "shifts/EmployeeReach.h"
#include "shifts/frmBuildFixedScheduleDate.h"
#include "suite/clsFenwood.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace tallora {

namespace {

// Index d runs from 0 (Sunday) to 6 (Saturday) for every per-day array on the screen; these
// captions become the day labels, and validation messages quote them.
const char* const kDayCaptions[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The list's columns after the fixed one, in the order of FixedListColumn: heading, width and the
// week's value. A new column is one line here.
struct ListColumn {
    // Header text of the column in the grid.
    const char* heading;
    // Column width, applied by FormatFixedScheduleList.
    int width;
    // Builds the cell text from a listed week; BindRows calls it through ColumnRows for each row.
    QString (*text)(const FixedWeek&);
};
// The first column has no text because PaintUnchecked draws the tick picture there. The last
// column has width 0, so it is hidden, and it is filled with "0" so every row starts unticked.
const ListColumn kListColumns[] = {
    {"   ", 350, [](const FixedWeek&) { return QString(); }},          // the tick picture
    {"  Empnum ", 1000, [](const FixedWeek& w) { return w.empnum; }},
    {" Employee Name ", 3500, [](const FixedWeek& w) { return w.name; }},
    {"", 0, [](const FixedWeek&) { return QStringLiteral("0"); }},     // the tick flag: none ticked
};
// The columns before kFixedMark are the grid's fixed ones, so this table plus kFixedMark must add
// up to kFixedListColumns; a column added here without updating that constant fails to compile.
static_assert(std::size(kListColumns) + kFixedMark == kFixedListColumns);
// Line break used inside the message boxes.
const QString kCrLf = QStringLiteral("\r\n");

// Dereferenced without a check, so the context's list provider must be set before any lookup here
// runs.
Fenwood::clsFenwood& Lists() { return *Ctx().gListProvider; }

} // namespace

// The unticked picture is built once and repainted onto every row by PaintUnchecked after each
// reload.
frmBuildFixedSchedule::frmBuildFixedSchedule(QWidget* parent)
    : EditScreen(parent), m_imgUncheck(MarkPicture(false))
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmBuildFixedSchedule"), QStringLiteral(" Fixed Schedule Entry"), Placement::TopLeft);

    form.Size(12120, 6330);
    form.Label(QStringLiteral("lblSearch"), QStringLiteral("Search"), {120, 120, 700, 255});
    txtSearch = form.Text(QStringLiteral("txtSearch"), {840, 90, 2760, 315}, TextLimit::Unsaved());
    chkSelectAll = form.Check(QStringLiteral("chkSelectAll"), QStringLiteral("Select All"), {3840, 105, 1500, 285},
                              [this] { chkSelectAll_Click(); });
    EmployeeListBand(form, QStringLiteral("lblList"), {120, 480, 5640, 285});
    mshlist = form.Grid(QStringLiteral("mshlist"), {120, 765, 5640, 5400});
    mshlist->setSelectionMode(flexSelectionByRow);
    // Column 0 is the fixed column; FormatFixedScheduleList gives it a blank header and width 240.
    mshlist->setFixedCols(1);

    auto* fraEmployee = form.Frame(QStringLiteral("fraEmployee"), QStringLiteral(" Employee Information "), {5880, 90, 6120, 1800});
    const FormBuilder e = form.In(fraEmployee);
    // The label names come from the box names without their first three letters, so "txtEmpnum"
    // gets "lblEmpnum". Each label sits 30 below its box's top.
    const struct { const char* name; const char* caption; int top; int width; } boxes[] = {
        {"txtEmpnum", "Empnum:", 300, 1500}, {"txtName", "Name:", 660, 4560},
        {"txtDepartment", "Department:", 1020, 4560}, {"txtPosition", "Position:", 1380, 4560}};
    // Filled in the same order as boxes, so targets[i] receives the box built from boxes[i].
    QLineEdit** targets[] = {&txtEmpnum, &txtName, &txtDepartment, &txtPosition};
    for (int i = 0; i < 4; ++i) {
        e.Label(QStringLiteral("lbl") + QString::fromLatin1(boxes[i].name).mid(3), QString::fromLatin1(boxes[i].caption),
                {150, boxes[i].top + 30, 1200, 255});
        *targets[i] = e.Text(QString::fromLatin1(boxes[i].name), {1380, boxes[i].top, boxes[i].width, 315}, TextLimit::Unsaved());
        (*targets[i])->setReadOnly(true);
    }

    auto* fraSchedules = form.Frame(QStringLiteral("fraSchedules"), QStringLiteral(" Schedules "), {5880, 1980, 6120, 3600});
    const FormBuilder s = form.In(fraSchedules);
    for (int d = 0; d < 7; ++d) {
        // The rows are 450 apart: Sunday's top is 330 and Saturday's is 330 + 6 × 450 = 3030.
        const int top = 330 + d * 450;
        Label[d] = s.Label(Indexed("Label", d), QString::fromLatin1(kDayCaptions[d]), {150, top + 30, 1080, 255});
        txtFileValue[d] = s.Text(Indexed("txtFileValue", d), {1260, top, 840, 315}, {"tbcShifts", "Code"});
        cmdShowList[d] = s.Button(Indexed("cmdShowList", d), QStringLiteral("..."), {2120, top, 330, 315},
                                  [this, d] { cmdShowList_Click(d); });
        lblDescription[d] = s.Text(Indexed("lblDescription", d), {2475, top, 1935, 315}, TextLimit::Unsaved());
        lblDescription[d]->setReadOnly(true);
        CboType[d] = s.Combo(Indexed("CboType", d), {4440, top, 1560, 315});
    }
    // Hidden list of the type codes, in the same order as the descriptions in every CboType, so an
    // index in a day's combo selects its code here.
    cboCode = form.Combo(QStringLiteral("cboCode"), {0, 0, 100, 100});
    cboCode->hide();

    const int by = 5760;
    cmdNew = form.Button(QStringLiteral("cmdNew"), QStringLiteral("&New"), {5880, by, 960, 420}, [this] { cmdNew_Click(); });
    cmdEdit = form.Button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), {6900, by, 960, 420}, [this] { cmdEdit_Click(); });
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {7920, by, 960, 420}, [this] { cmdSave_Click(); });
    cmdDelete = form.Button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), {8940, by, 960, 420},
                            [this] { cmdDelete_Click(); });
    cmdCopy = form.Button(QStringLiteral("cmdCopy"), QStringLiteral("&Copy"), {9960, by, 960, 420}, [this] { cmdCopy_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {11040, by, 960, 420}, [this] { close(); });

    connect(mshlist, &FlexGrid::DblClick, this, [this] { mshlist_DblClick(); });
    // Edit, Save and Delete act on the employee shown: without one they are off, whatever
    // emptied the box (a refused or cancelled New, a delete).
    connect(txtEmpnum, &QLineEdit::textChanged, this, [this](const QString& empnum) {
        // Acts only when the box becomes blank; filling in an employee enables nothing by itself.
        if (!empnum.trimmed().isEmpty()) return;
        for (QPushButton* b : {cmdEdit, cmdSave, cmdDelete}) b->setEnabled(false);
    });
    EmployeeListPanel::Rule list;
    // The search matches on the name column. The picture and flag columns tell the panel where to
    // draw and record ticks.
    list.searchCol = kFixedName;   // the panel searches and ticks the grid itself
    list.tickPicture = kFixedMark;
    list.tickFlag = kFixedFlag;
    m_list = new EmployeeListPanel(mshlist, txtSearch, list, this);
    // The details follow the row the list lights: a search, a click, the arrow keys.
    m_list->OnFound([this](int row) {
        mshlist->setRow(row);
        ShowListedRow(row);
    });
    connect(mshlist, &FlexGrid::Click, this, [this] { ShowListedRow(mshlist->Row()); });
    // Arrow keys change the row without a click, so the details follow on key release as well.
    connect(mshlist, &FlexGrid::KeyUp, this, [this](int&, int) { ShowListedRow(mshlist->Row()); });
    for (int d = 0; d < 7; ++d) {
        UpperCaseTyping(txtFileValue[d]);
        // The screen filters this box so its FocusOut event reaches eventFilter, which looks up
        // the description.
        txtFileValue[d]->installEventFilter(this);
        // Enter is swallowed. An unknown code keeps focus in the box; otherwise focus goes to the
        // type combo when types are shown, or to the next day. With types hidden, Saturday's Enter
        // leaves focus where it is.
        connect(KeyEvents::Watch(txtFileValue[d]), &KeyEvents::KeyPress, this, [this, d](int& k) {
            if (k != vbKeyReturn) return;
            k = 0;
            if (Lists().objShift().GetItem(txtFileValue[d]->text()) == QLatin1String("UNKNOWN")) return;
            if (Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("1")) CboType[d]->setFocus();
            else if (d < 6) txtFileValue[d + 1]->setFocus();
        });
        // Choosing a type by hand goes through SelectType, so the day's code in m_typeTag follows
        // the description.
        connect(CboType[d], &QComboBox::activated, this, [this, d](int index) { SelectType(d, index); });
        connect(KeyEvents::Watch(CboType[d]), &KeyEvents::KeyPress, this, [this, d](int& k) {
            if (k != vbKeyReturn) return;
            k = 0;
            // The last day moves focus to Save, but only while Save can be pressed.
            if (d < 6) txtFileValue[d + 1]->setFocus();
            else if (cmdSave->isEnabled()) cmdSave->setFocus();
        });
        WatchEdits({txtFileValue[d], CboType[d]});
    }
}

void frmBuildFixedSchedule::Form_Load()
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // The day inputs stay off until New or Edit unlocks them.
    EnableDayInputs(false);
    mshlist->setEnabled(true);
    if (setup.ShowSchedType() == QLatin1String("0"))
        for (int d = 0; d < 7; ++d) {
            // With schedule types hidden, each description box widens by the combo's width to fill
            // the empty space.
            CboType[d]->hide();
            lblDescription[d]->resize(lblDescription[d]->width() + CboType[d]->width(), lblDescription[d]->height());
        }
    // The list is loaded before PaintUnchecked so there are rows to paint; Initialize_Type fills
    // the combos in between.
    LoadFixedScheduleList();
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(false);
    Initialize_Type();
    PaintUnchecked();
    // When working by report group and OpenedBy is set, every editing button including Copy is
    // hidden, which leaves the screen for viewing only.
    if (setup.WithSelectionByReportGroup() == QLatin1String("1") && !setup.OpenedBy().trimmed().isEmpty())
        for (QPushButton* b : {cmdCopy, cmdNew, cmdEdit, cmdDelete, cmdSave}) b->hide();
    // The filling done while loading is not counted as an unsaved change.
    MarkSaved();
}

void frmBuildFixedSchedule::Initialize_Type()
{
    // codes and descriptions are parallel lists: entry i of one belongs to entry i of the other.
    m_types = m_data.Types();
    auto filling = Filling();
    cboCode->clear();
    cboCode->addItems(m_types.codes);
    for (int d = 0; d < 7; ++d) {
        CboType[d]->clear();
        CboType[d]->addItems(m_types.descriptions);
        // Each day starts on the first type.
        SelectType(d, 0);
    }
}

void frmBuildFixedSchedule::SelectType(int day, int index)
{
    // An index outside the combo, such as -1 from an empty combo, changes nothing.
    if (index < 0 || index >= CboType[day]->count()) return;
    CboType[day]->setCurrentIndex(index);
    // All seven days share the one hidden cboCode and use it only as a lookup; m_typeTag[day] is
    // what keeps each day's own code.
    cboCode->setCurrentIndex(index);
    m_typeTag[day] = cboCode->currentText();
}

void frmBuildFixedSchedule::LoadFixedScheduleList()
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // The query text depends on the report-group and multiple-company switches and on the
    // context's chosen group and company.
    const QString text = FixedScheduleData::ListText(setup.WithSelectionByReportGroup() == QLatin1String("1"),
                                                     setup.IsMultipleCompany() == QLatin1String("1"),
                                                     Ctx().gReportGroupCode, Ctx().gCompanyCode);
    m_weeks = m_data.List(text);
    // Only the employees the user reaches (and, when the program works by report group, of the
    // chosen group) are listed.
    const UserReach reach = UserReach::Current();
    // Filtering happens before binding, so m_weeks and the grid's data rows match one to one;
    // ListedWeek and ShowStoredWeek depend on that order.
    std::erase_if(m_weeks, [&reach](const FixedWeek& w) { return !UserMaySchedule(reach, w.department, w.section, w.reportGroup); });
    mshlist->BindRows(ColumnRows(m_weeks, kListColumns));
    FormatFixedScheduleList();
}

const FixedWeek* frmBuildFixedSchedule::ListedWeek(int row) const
{
    // Maps a grid row to its week. With one fixed row, grid row 1 is m_weeks[0]. Header rows, or
    // rows past either the list or the grid, give nullptr.
    const int index = row - mshlist->FixedRows();
    return index >= 0 && index < int(m_weeks.size()) && row < mshlist->Rows() ? &m_weeks[size_t(index)] : nullptr;
}

bool frmBuildFixedSchedule::MayActOn(const UserReach& reach, int row) const
{
    // Checks the row's department, section and report group against the reach the caller passes;
    // Copy checks this for every marked row.
    const FixedWeek* week = ListedWeek(row);
    return week && UserMaySchedule(reach, week->department, week->section, week->reportGroup);
}

void frmBuildFixedSchedule::FormatFixedScheduleList()
{
    mshlist->setTextMatrix(0, 0, QStringLiteral("   "));
    mshlist->setColWidth(0, 240);
    // The columns from kFixedMark on take their widths from kListColumns.
    for (int c = 0; c < int(std::size(kListColumns)); ++c) mshlist->setColWidth(kFixedMark + c, kListColumns[c].width);
    mshlist->setColAlignment(kFixedEmpnum, flexAlignLeftCenter);
}

void frmBuildFixedSchedule::PaintUnchecked()
{
    // setCellPicture paints at the current cell, so the loop moves the cursor. The old row and
    // column are restored afterwards, but only while they still exist after a reload.
    const int row = mshlist->Row(), col = mshlist->Col();
    for (int r = mshlist->FixedRows(); r < mshlist->Rows(); ++r) {
        mshlist->setRow(r);
        mshlist->setCol(kFixedMark);
        mshlist->setCellPicture(m_imgUncheck);
    }
    if (row < mshlist->Rows()) mshlist->setRow(row);
    if (col < mshlist->Cols()) mshlist->setCol(col);
}

// The panel owns the ticks, so marks are read from it and not from the grid cells.
bool frmBuildFixedSchedule::IsMarked(int row) const { return m_list->IsTicked(row); }

void frmBuildFixedSchedule::EnableDayInputs(bool enabled)
{
    // Only the day boxes change here; callers enable or disable the grid and the buttons
    // themselves.
    for (int d = 0; d < 7; ++d) {
        txtFileValue[d]->setEnabled(enabled);
        CboType[d]->setEnabled(enabled);
        cmdShowList[d]->setEnabled(enabled);
    }
}

void frmBuildFixedSchedule::ClearDayInputs()
{
    auto filling = Filling();
    for (int d = 0; d < 7; ++d) {
        txtFileValue[d]->clear();
        lblDescription[d]->clear();
        // Each day goes back to the first type, which also resets its m_typeTag.
        SelectType(d, 0);
    }
}

void frmBuildFixedSchedule::ClearEmployee()
{
    for (QLineEdit* box : {txtEmpnum, txtName, txtDepartment, txtPosition}) box->clear();
}

void frmBuildFixedSchedule::ShowEmployeePlace()
{
    // Reads whichever profile GetEmployeeProfile loaded last, so it must be called after that
    // load, as ShowWeek and cmdNew do.
    const clsEmployeeProfile& p = Ctx().gEmployeeProfile();
    txtPosition->setText(Lists().objposition().GetItem(p.PositionCode()));
    txtDepartment->setText(Lists().objDepartment().GetItem(p.DepartmentCode()));
}

void frmBuildFixedSchedule::mshlist_DblClick()
{
    // the click of this double-click kept unsaved changes: the question is not asked twice
    if (std::exchange(m_keptUnsaved, false)) return;
    const int row = mshlist->Row();
    const FixedWeek* listed = ListedWeek(row);
    // A row whose empnum reads EMPNUM, in any case, is passed over.
    if (listed && listed->empnum.compare(QLatin1String("EMPNUM"), Qt::CaseInsensitive) != 0) {
        if (!DisregardChanges()) return;
        // The week is copied so ShowWeek works on its own data and not on a pointer into m_weeks.
        const FixedWeek week = *listed;
        // A double-click also flips the row's tick; unlike ShowListedRow, it leaves the day
        // inputs' enabled state as it is.
        m_list->Toggle(row);
        ShowWeek(week);
        cmdEdit->setEnabled(true);
        cmdDelete->setEnabled(true);
        cmdSave->setEnabled(false);
    }
}

int frmBuildFixedSchedule::RowOf(const QString& empnum) const
{
    // An empty empnum finds nothing and gives -1 straight away.
    for (int r = mshlist->FixedRows(); !empnum.isEmpty() && r < mshlist->Rows(); ++r)
        if (const FixedWeek* w = ListedWeek(r); w && w->empnum == empnum) return r;
    return -1;
}

void frmBuildFixedSchedule::ShowListedRow(int row)
{
    // Cleared on every row change; only a refusal below sets it, for the double-click that may
    // follow.
    m_keptUnsaved = false;
    const FixedWeek* listed = ListedWeek(row);
    // Clicking the row of the employee already shown neither asks about changes nor reloads the
    // week.
    if (!listed || listed->empnum == txtEmpnum->text()) return;
    if (!DisregardChanges()) {
        // the unsaved week stays, and the list lights its employee again
        if (const int shown = RowOf(txtEmpnum->text()); shown >= 0) mshlist->setRow(shown);
        // The double-click that belongs to this click then returns early, so DisregardChanges is
        // not asked a second time.
        m_keptUnsaved = true;
        return;
    }
    const FixedWeek week = *listed;
    ShowWeek(week);
    // Clicking a row always leaves the week read-only until Edit.
    EnableDayInputs(false);
    mshlist->setEnabled(true);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdSave->setEnabled(false);
}

void frmBuildFixedSchedule::ShowWeek(const FixedWeek& week)
{
    auto filling = Filling();
    txtEmpnum->setText(week.empnum);
    txtName->setText(week.name);
    Ctx().gEmployeeProfile().GetEmployeeProfile(txtEmpnum->text());
    ShowEmployeePlace();
    for (int d = 0; d < 7; ++d) {
        // value(d) gives an empty code for a day the stored week lacks.
        txtFileValue[d]->setText(week.shiftCodes.value(d));
        // A stored type code missing from m_types leaves the combo on its previous entry, but
        // m_typeTag keeps the stored code, and a save sends that code.
        m_typeTag[d] = week.typeCodes.value(d);
        const int index = m_types.codes.indexOf(m_typeTag[d]);
        if (index >= 0) {
            CboType[d]->setCurrentIndex(index);
            cboCode->setCurrentIndex(index);
        }
        // The description is looked up before the code is upper-cased.
        lblDescription[d]->setText(Lists().objShift().GetItem(txtFileValue[d]->text()));
        txtFileValue[d]->setText(txtFileValue[d]->text().toUpper());
    }
    // what a save compares with: the week as listed
    m_loadedWeek = FixedScheduleData::WeekPicture(week.shiftCodes, week.typeCodes);
    // Showing a stored week is not an unsaved change.
    MarkSaved();
}

void frmBuildFixedSchedule::chkSelectAll_Click()
{
    m_list->ToggleAll();
}

bool frmBuildFixedSchedule::HasFixedSchedule(const QString& empnum) const
{
    // Searches only m_weeks, the weeks as listed for this user.
    return std::any_of(m_weeks.begin(), m_weeks.end(), [&](const FixedWeek& w) { return w.empnum == empnum; });
}

void frmBuildFixedSchedule::cmdNew_Click()
{
    if (!DisregardChanges()) return;
    UserContext& ctx = Ctx();
    // Blank search text opens the employee list with no filter.
    QString filter = txtSearch->text().trimmed().isEmpty() ? QString() : txtSearch->text();
    Fenwood::clsList employees = Lists().objEmployee();
    for (;;) {
        // Cancelling the list empties the screen and turns off Save, Edit and Delete.
        if (!UserReach::Current().ShowList(employees, filter, QStringLiteral("1"), ctx.gCompanyCode)) {
            ClearEmployee();
            ClearDayInputs();
            cmdSave->setEnabled(false);
            cmdEdit->setEnabled(false);
            cmdDelete->setEnabled(false);
            return;
        }
        const QString empnum = employees.Code();
        txtEmpnum->setText(empnum);
        clsEmployeeProfile& p = ctx.gEmployeeProfile();
        p.GetEmployeeProfile(empnum);
        // The name is built as "Last, First Middle".
        txtName->setText(p.Lastname() + QStringLiteral(", ") + p.Firstname() + QStringLiteral(" ") + p.Middlename());
        if (ctx.gPayrollSetup().WithSelectionByReportGroup() == QLatin1String("1") && p.ReportGroupCode() != ctx.gReportGroupCode) {
            ShowMessage(QStringLiteral("You are only allowed to add employee from ") +
                            Lists().objRepGroup().GetItem(ctx.gReportGroupCode) + QStringLiteral("."),
                        vbExclamation + vbOKOnly, QStringLiteral("Message"));
            // The refused employee is not left on the screen to be saved.
            ClearEmployee();
            ClearDayInputs();
            EnableDayInputs(false);
            cmdSave->setEnabled(false);
            return;
        }
        if (HasFixedSchedule(empnum)) {
            MsgBox(QStringLiteral("Employee has already fixed schedule. Please select another employee."), vbExclamation + vbOKOnly);
            // An employee who already has a week opens the list again to pick another.
            continue;
        }
        break;
    }
    ShowEmployeePlace();
    EnableDayInputs(true);
    ClearDayInputs();
    // the employee has no week yet: a week another user saves for him meanwhile is not overwritten
    m_loadedWeek = FixedScheduleData::WeekPicture({}, {});
    // The grid is off while a new week is entered, so a row click cannot replace it. Save or
    // ShowStoredWeek turns it on again.
    mshlist->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    txtFileValue[0]->setFocus();
    MarkSaved();
}

void frmBuildFixedSchedule::cmdEdit_Click()
{
    // Without an employee shown, Edit does nothing.
    if (txtEmpnum->text().trimmed().isEmpty()) return;
    EnableDayInputs(true);
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
}

bool frmBuildFixedSchedule::ValidateFixedSchedule()
{
    // Days are checked from Sunday on, and the first problem found stops the check. For each day:
    // the code is empty, then the code is unknown (empty or "UNKNOWN" description), then the type
    // is empty.
    for (int d = 0; d < 7; ++d) {
        const QString day = Label[d]->text();
        QString problem;
        if (txtFileValue[d]->text().isEmpty())
            problem = QStringLiteral("Schedule for ") + day + QStringLiteral(" is empty.");
        else if (lblDescription[d]->text().isEmpty() || lblDescription[d]->text() == QLatin1String("UNKNOWN"))
            problem = QStringLiteral("Schedule for ") + day + QStringLiteral(" doesn't exists. ");
        else if (CboType[d]->currentText().isEmpty())
            problem = QStringLiteral("Schedule type for ") + day + QStringLiteral(" is empty.");
        if (!problem.isEmpty()) {
            MsgBox(problem + kCrLf + QStringLiteral("Data has NOT been saved."), vbInformation + vbOKOnly);
            return false;
        }
    }
    return true;
}

void frmBuildFixedSchedule::cmdSave_Click() { SaveShownWeek(true); }

// ask is false when SettleUnsavedWeek saves before a copy. The result is true both when the week
// is written and when nothing changed; it is false when nothing is shown, validation fails, the
// user declines, or the rows are stale.
bool frmBuildFixedSchedule::SaveShownWeek(bool ask)
{
    if (txtEmpnum->text().trimmed().isEmpty()) return false;
    // A code typed and not yet left is looked up as leaving its box does.
    for (int d = 0; d < 7; ++d)
        if (txtFileValue[d]->hasFocus()) lblDescription[d]->setText(Lists().objShift().GetItem(txtFileValue[d]->text()));
    if (!ValidateFixedSchedule()) return false;
    QStringList codes, types;
    for (int d = 0; d < 7; ++d) {
        codes << txtFileValue[d]->text();
        // Types come from m_typeTag, the codes, not from the combos' descriptions.
        types << m_typeTag[d];
    }
    // Only the days changed are written: an unchanged week is not stamped again.
    if (FixedScheduleData::ChangedDays(m_loadedWeek, codes, types).isEmpty()) {
        ShowNothingToSave();
        return true;
    }
    // the question names the employee whose week is saved: the one the boxes show
    if (ask && MsgBox(QStringLiteral("Are you sure you want to save?") + kCrLf + QStringLiteral("Fixed schedule of ") +
                          txtEmpnum->text().trimmed() + QLatin1Char(' ') + txtName->text().trimmed(),
                      vbQuestion + vbYesNo + vbDefaultButton1) != vbYes)
        return false;
    const QString empnum = txtEmpnum->text();
    // m_loadedWeek lets the write notice days another user changed since the week was shown.
    const RowsChange stale = m_data.SaveWeek(empnum, m_loadedWeek, codes, types, Ctx().gUserId);
    if (!stale.None()) {
        // another user changed these days since the week was shown: nothing written
        if (ShowMessage(StaleRowsText(stale.dates), vbYesNo + vbExclamation, QStringLiteral("Warning!")) == vbYes) {
            MarkSaved();
            ShowStoredWeek(empnum);
        }
        return false;
    }
    MarkSaved();
    MsgBox(QStringLiteral("Data has been successfully saved."), vbInformation + vbOKOnly);
    // The list, the type combos and the ticks are rebuilt after a save, which clears any marks.
    LoadFixedScheduleList();
    Initialize_Type();
    PaintUnchecked();
    EnableDayInputs(false);
    // The week is shown again as stored, its types included (the type lists were just reset),
    // and a further save waits for Edit: it never sends types the user neither saw nor chose;
    // the list lights it.
    ShowStoredWeek(empnum);
    mshlist->setEnabled(true);
    cmdNew->setEnabled(true);
    cmdNew->setFocus();
    MarkSaved();
    return true;
}

void frmBuildFixedSchedule::ShowStoredWeek(const QString& empnum)
{
    LoadFixedScheduleList();
    PaintUnchecked();
    EnableDayInputs(false);
    mshlist->setEnabled(true);
    // The row is computed from the position in m_weeks, the same mapping ListedWeek uses in
    // reverse.
    const auto week = std::find_if(m_weeks.begin(), m_weeks.end(), [&](const FixedWeek& w) { return w.empnum == empnum; });
    if (week != m_weeks.end()) {
        // the list lights the week shown
        const int row = mshlist->FixedRows() + int(week - m_weeks.begin());
        mshlist->setRow(row);
        // Scrolls the grid only when the row is out of view.
        if (!mshlist->RowIsVisible(row)) mshlist->setTopRow(row);
        ShowWeek(*week);
        cmdEdit->setEnabled(true);
        cmdDelete->setEnabled(true);
    } else {
        auto filling = Filling();
        ClearEmployee();
        ClearDayInputs();
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
    }
    cmdSave->setEnabled(false);
}

void frmBuildFixedSchedule::cmdDelete_Click()
{
    if (txtEmpnum->text().trimmed().isEmpty()) return;
    // the question names the employee whose week is deleted: the one the boxes show
    if (MsgBox(QStringLiteral("Are you sure you want to delete the record?") + kCrLf + QStringLiteral("Fixed schedule of ") +
                   txtEmpnum->text().trimmed() + QLatin1Char(' ') + txtName->text().trimmed(),
               vbQuestion + vbYesNo + vbDefaultButton2) != vbYes)
        return;
    const QString empnum = txtEmpnum->text();
    const RowsChange stale = m_data.DeleteWeek(empnum, m_loadedWeek);
    // The same stale check as a save: nothing is deleted when the rows changed meanwhile.
    if (!stale.None()) {
        // another user changed or deleted these days since the week was shown: nothing deleted
        if (ShowMessage(StaleRowsText(stale.dates), vbYesNo + vbExclamation, QStringLiteral("Warning!")) == vbYes) {
            MarkSaved();
            ShowStoredWeek(empnum);
        }
        return;
    }
    LoadFixedScheduleList();
    MsgBox(QStringLiteral("Record has been successfully deleted."), vbInformation + vbOKOnly);
    ClearDayInputs();
    ClearEmployee();
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(false);
    MarkSaved();
}

void frmBuildFixedSchedule::cmdCopy_Click()
{
    // A schedule locked by an upload stops the copy before any question is asked.
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to make changes on the schedule, please contact payroll master.")))
        return;
    // The copy writes the weeks as stored: a week shown with changes is saved or dropped first.
    if (!SettleUnsavedWeek()) return;
    // Nobody marked: said before the overwrite question, and nothing is copied.
    bool anyMarked = false;
    const UserReach reach = UserReach::Current();
    // The loop stops at the first marked row the user may act on.
    for (int r = mshlist->FixedRows(); r < mshlist->Rows() && !anyMarked; ++r) anyMarked = IsMarked(r) && MayActOn(reach, r);
    if (!anyMarked) {
        MsgBox(QStringLiteral("Please mark the employee(s) whose fixed schedule is to be copied."), vbExclamation + vbOKOnly);
        return;
    }
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // Reloading the settings makes StartDate and EndDate below those of the period current now.
    setup.Load_CurrentTimekeepingSettings();   // the period current now names the copy
    const bool byRange = setup.CopyFixedScheduleByDateRange() == QLatin1String("1");
    QDate from, to;
    if (!byRange) {
        if (MsgBox(QStringLiteral("Schedules entered in the schedule entry will be overwritten.") + kCrLf +
                       QStringLiteral("Are you sure you want to copy the fixed schedule of the selected employee for the "
                                      "current cutoff?") + kCrLf,
                   vbQuestion + vbYesNo + vbDefaultButton2) != vbYes)
            return;
    } else {
        // The screen, or its parent window when it has one, is hidden while the date dialog runs
        // and shown again afterwards.
        QWidget* window = parentWidget() ? parentWidget() : this;
        window->hide();
        Screens().ShowModal<frmBuildFixedScheduleDate>();
        window->show();
        auto* dialog = Screens().Find<frmBuildFixedScheduleDate>();
        // A missing dialog counts as a cancel; the dates are read before the dialog is unloaded.
        const bool confirmed = dialog && dialog->blnCopy;
        if (dialog) {
            from = dialog->StartDate;
            to = dialog->EndDate;
            Screens().Unload<frmBuildFixedScheduleDate>();
        }
        if (!confirmed) return;
    }

    BusyGuard busy(this, {cmdCopy, cmdNew, cmdEdit, cmdSave, cmdDelete});
    // When the guard cannot be taken, nothing is copied.
    if (!busy.Acquired()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out of the method.
    struct RestoreCursor { ~RestoreCursor() { QApplication::restoreOverrideCursor(); } } restore;
    // The audit remark names what was copied: the range chosen, else the current period.
    const QString logStart = byRange ? from.toString(QStringLiteral("MM/dd/yyyy")) : setup.StartDate();
    const QString logEnd = byRange ? to.toString(QStringLiteral("MM/dd/yyyy")) : setup.EndDate();
    const QString user = Ctx().gUserId;
    const bool keepPosted = Ctx().gSetup().PostedDaysLocked();
    // Only an employee whose days were written counts as copied and gets his user-log row, in the
    // copy's own transaction; for the others the message says why nothing was copied.
    CopyTally tally;
    // the screen answers while the copy goes on, a few times a second (not after each employee:
    // a repaint can cost more than a copy)
    EventPump pump;
    // Rows are walked in grid order; unmarked rows and rows outside the user's reach are skipped.
    for (int r = mshlist->FixedRows(); r < mshlist->Rows(); ++r) {
        if (pump.Due()) pump.Pump();
        if (!IsMarked(r) || !MayActOn(reach, r)) continue;
        const FixedWeek* week = ListedWeek(r);
        const QString empnum = week->empnum;
        // the week copied is the one the screen holds for him, else nothing is copied for him
        const DatedWrite done = m_data.CopyLogged(
            byRange ? FixedScheduleData::CopyRangeText(empnum, from, to, user, keepPosted)
                    : FixedScheduleData::CopyText(empnum, user, keepPosted),
            FixedScheduleData::WeekPicture(week->shiftCodes, week->typeCodes), setup.WithUserLogs(), user, empnum, logStart,
            logEnd);
        // The tally collects each employee's result; the reason given is used for an employee
        // whose week no longer exists.
        tally.Add(empnum + QLatin1Char(' ') + week->name, done, QStringLiteral("no fixed schedule any more"));
    }
    // Lets the screen repaint after the loop before the summary shows.
    DoEvents();
    MsgBox(tally.Message(), vbInformation + vbOKOnly);
}

bool frmBuildFixedSchedule::SettleUnsavedWeek()
{
    // With no unsaved changes, the copy goes on at once.
    if (!IsChanged()) return true;
    const QString empnum = txtEmpnum->text();
    const int answer = MsgBox(QStringLiteral("The fixed schedule of ") + empnum.trimmed() +
                                  QStringLiteral(" shown has changes that are not saved; Copy copies the schedules as stored.") +
                                  kCrLf + QStringLiteral("Save the changes before copying? (No discards them.)"),
                              vbQuestion + vbYesNoCancel);
    // No drops the typed values and shows the listed week again; when that employee is not listed,
    // the boxes are emptied. Cancel returns false and stops the copy.
    if (answer == vbNo) {
        // the week as listed again, what was typed dropped
        MarkSaved();
        if (const int row = RowOf(empnum); row >= 0) {
            ShowWeek(*ListedWeek(row));
            cmdEdit->setEnabled(true);
            cmdDelete->setEnabled(true);
        } else {
            ClearEmployee();
            ClearDayInputs();
        }
        EnableDayInputs(false);
        mshlist->setEnabled(true);
        cmdSave->setEnabled(false);
        return true;
    }
    if (answer != vbYes) return false;
    // the save lists the weeks afresh: the marks made for the copy are kept
    QStringList marked;
    for (int r = mshlist->FixedRows(); r < mshlist->Rows(); ++r)
        if (const FixedWeek* w = ListedWeek(r); w && IsMarked(r)) marked << w->empnum;
    // A failed save, such as failed validation or stale rows, stops the copy.
    if (!SaveShownWeek(false)) return false;
    for (int r = mshlist->FixedRows(); r < mshlist->Rows(); ++r)
        if (const FixedWeek* w = ListedWeek(r); w && marked.contains(w->empnum)) m_list->Tick(r, true);
    MarkSaved();
    return true;
}

void frmBuildFixedSchedule::cmdShowList_Click(int day)
{
    const QString code = txtFileValue[day]->text().toUpper();
    Fenwood::clsList shifts = Lists().objShift();
    // The pick list opens only when the typed code is not found; a known code leaves the box as it
    // is.
    if (shifts.GetItem(code, QStringLiteral("1")) != QLatin1String("UNKNOWN")) return;
    if (!shifts.ShowList(code, true, false)) return;
    txtFileValue[day]->setText(shifts.Code());
    lblDescription[day]->setText(shifts.GetItem(shifts.Code()));
    // The code was set by the program, so the change is marked here.
    MarkChanged();
}

void frmBuildFixedSchedule::txtSearch_KeyPress(int& keyAscii) { m_list->SearchKey(keyAscii); }

// Leaving a day's code box looks up its description and upper-cases the code. Every event is still
// passed on to EditScreen.
bool frmBuildFixedSchedule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (int d = 0; d < 7; ++d)
            if (watched == txtFileValue[d]) {
                lblDescription[d]->setText(Lists().objShift().GetItem(txtFileValue[d]->text()));
                txtFileValue[d]->setText(txtFileValue[d]->text().toUpper());
            }
    return EditScreen::eventFilter(watched, event);
}

} // namespace tallora
