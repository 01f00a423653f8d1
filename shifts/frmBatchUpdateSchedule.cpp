/*
 * A screen that writes one shift code and schedule type on a chosen date for every listed employee
 * who matches four filters: status, department, report group and section. Each filter frame pairs
 * an "all" option with a code box, a list button and a read-only name box, indexed by the k
 * constants; the shift code shares the list-button and name arrays under kShift. Filling a name
 * box loads the employee list again, and LoadBatchEmployees records the filter values it listed
 * for. cmdSave_Click refuses to write when the boxes no longer match those values, checks the
 * user's reach again for each employee, asks for confirmation through UpdateText and hands the
 * empnums to ScheduleUpdateData::Update. Form_Load sets the starting filters and fills the type
 * combos.
 */
#include "shifts/frmBatchUpdateSchedule.h"
#include "platform/db/Clock.h"
#include "core/UserReach.h"
#include "core/EmployeeListPanel.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "shifts/EmployeeReach.h"
#include "shifts/ScheduleUpdateData.h"
#include "shifts/ShiftData.h"
#include "suite/clsFenwood.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

namespace tallora {

namespace {

// These index the arrays optAll, optOne, txtReport, cmdShowList and lblDescription. kShift is in
// no filter frame; its code sits in txtCode rather than txtReport.
constexpr int kStatus = 1, kDepartment = 2, kGroup = 3, kShift = 4, kSection = 5;

// Any index not named in the cases, kShift included, gives the shift list.
Fenwood::clsList ListOf(int index)
{
    const Fenwood::clsFenwood& lists = *Ctx().gListProvider;
    switch (index) {
    case kStatus: return lists.objEmployeeStatus();
    case kDepartment: return lists.objDepartment();
    case kGroup: return lists.objRepGroup();
    case kSection: return lists.objsectioncode();
    default: return lists.objShift();
    }
}

} // namespace

frmBatchUpdateSchedule::frmBatchUpdateSchedule(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmBatchUpdateSchedule"), QStringLiteral(" Batch Update Schedule"), Placement::TopLeft);

    form.Size(11400, 6240);
    // Both options of a frame share one control name, with index 1 for "all" and 2 for "one".
    const struct { int index; const char* frame; const char* allName; const char* all; const char* oneName; const char* one; } filters[] = {
        {kStatus, " Employee Status ", "OptStatus", "Any", "OptStatus", "Choose a status "},
        {kDepartment, " Department Scope ", "OptDepartment", "All departments", "OptDepartment", "Choose a department"},
        {kGroup, " Report Group ", "optGroup", "All Groups", "optGroup", "Choose a particular group"},
        {kSection, " Section Code ", "optSection", "Any Section", "optSection", "Choose a Particular Section Code"},
    };
    // The frames stack downward, each 1090 units below the last, and the New Schedule frame
    // follows the last filter.
    int top = 90;
    for (const auto& f : filters) {
        const int i = f.index;
        auto* frame = form.Frame(Indexed("fraFilter", i), QString::fromLatin1(f.frame), {120, top, 5400, 1000});
        const FormBuilder in = form.In(frame);
        optAll[i] = in.Option(Indexed(f.allName, 1), QString::fromLatin1(f.all), {150, 270, 1800, 255}, [this, i] { ChooseAll(i); });
        optOne[i] = in.Option(Indexed(f.oneName, 2), QString::fromLatin1(f.one), {2000, 270, 3300, 255}, [this, i] { ChooseOne(i); });
        txtReport[i] = in.Text(Indexed("txtReport", i), {150, 600, 900, 315}, TextLimit::Unsaved());
        cmdShowList[i] = in.Button(Indexed("cmdShowList", i), QStringLiteral("..."), {1080, 600, 330, 315},
                                   [this, i] { cmdShowList_Click(i); });
        lblDescription[i] = in.Text(Indexed("lblDescription", i), {1440, 600, 3810, 315}, TextLimit::Unsaved());
        top += 1090;
    }
    auto* fraNew = form.Frame(QStringLiteral("fraNew"), QStringLiteral(" New Schedule "), {120, top, 5400, 1480});
    const FormBuilder n = form.In(fraNew);
    n.Label(QStringLiteral("lblDate"), QStringLiteral("Date :"), {150, 330, 800, 255});
    dtpDate = n.Date(QStringLiteral("dtpDate"), {1080, 300, 1800, 315});
    dtpDate->setFormat(dtpShortDate);
    n.Label(QStringLiteral("lblCode"), QStringLiteral("Code :"), {150, 720, 800, 255});
    txtCode = n.Text(QStringLiteral("txtCode"), {1080, 690, 900, 315}, {"tbcShifts", "Code"});
    cmdShowList[kShift] = n.Button(Indexed("cmdShowList", kShift), QStringLiteral("..."), {2010, 690, 330, 315},
                                   [this] { cmdShowList_Click(kShift); });
    lblDescription[kShift] = n.Text(Indexed("lblDescription", kShift), {2370, 690, 2880, 315}, TextLimit::Unsaved());
    n.Label(QStringLiteral("lblType"), QStringLiteral("Type :"), {150, 1110, 800, 255});
    CboType = n.Combo(QStringLiteral("CboType"), {1080, 1080, 2400, 315});
    // A hidden combo that holds the type codes in the same order as CboType's descriptions. The
    // activated handler keeps its index in step, and cmdSave_Click sends its text as the type.
    cboCode = form.Combo(QStringLiteral("cboCode"), {0, 0, 100, 100});
    cboCode->hide();
    // The null test skips slots that no control was built for.
    for (QLineEdit* box : lblDescription)
        if (box) box->setReadOnly(true);

    EmployeeListBand(form, QStringLiteral("lblList"), {5700, 90, 5580, 285});
    mshlist = form.Grid(QStringLiteral("mshlist"), {5700, 375, 5580, 5160});
    mshlist->setFixedCols(1);
    mshlist->setSelectionMode(flexSelectionByRow);
    form.Label(QStringLiteral("lblSearch"), QStringLiteral("Search"), {5700, 5700, 700, 255});
    txtSearch = form.Text(QStringLiteral("txtSearch"), {6420, 5670, 2340, 315}, TextLimit::Unsaved());
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Update"), {8940, 5640, 1100, 420}, [this] { cmdSave_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {10180, 5640, 1100, 420}, [this] { close(); });

    for (int i : {kStatus, kDepartment, kGroup, kSection, kShift}) {
        QLineEdit* box = i == kShift ? txtCode : txtReport[i];
        UpperCaseTyping(box);
        // Editing a code clears its name, so an old name never stands beside a new code. The clear
        // emits textChanged with empty text, which the handler below ignores, so the list is not
        // loaded again.
        connect(box, &QLineEdit::textChanged, this, [this, i] { lblDescription[i]->clear(); });
        connect(KeyEvents::Watch(box), &KeyEvents::KeyPress, this, [this, i](int& k) {
            if (k != vbKeyReturn) return;
            // Setting k to 0 swallows the Enter key after it is handled.
            k = 0;
            CodeEntered(i);
        });
        connect(lblDescription[i], &QLineEdit::textChanged, this, [this](const QString& text) {
            // Any non-empty name loads the list again, including the shift code's name, so picking
            // a shift also refreshes the employees.
            if (!text.isEmpty()) LoadBatchEmployees();
        });
    }
    connect(CboType, &QComboBox::activated, this, [this](int index) { cboCode->setCurrentIndex(index); });
    connect(KeyEvents::Watch(CboType), &KeyEvents::KeyPress, this, [this](int& k) {
        // Enter on the type moves to Update only when Update is enabled; otherwise focus stays.
        if (k == vbKeyReturn && cmdSave->isEnabled()) cmdSave->setFocus();
    });
    connect(dtpDate, &DTPicker::KeyPress, this, [this](int& k) {
        if (k == vbKeyReturn) txtCode->setFocus();
    });
    EmployeeListPanel::Rule list;
    list.searchCol = kBatchName;
    list.upperCase = false;   // the name is found whatever the case; the box keeps it as typed
    m_list = new EmployeeListPanel(mshlist, txtSearch, list, this);
}

void frmBatchUpdateSchedule::Form_Load()
{
    // Status starts on the single status "1". Filling its name loads the list, and each ChooseAll
    // below loads it again.
    optOne[kStatus]->setChecked(true);
    ChooseOne(kStatus);
    txtReport[kStatus]->setText(QStringLiteral("1"));
    lblDescription[kStatus]->setText(Ctx().gListProvider->objEmployeeStatus().GetItem(QStringLiteral("1")));
    for (int i : {kDepartment, kGroup, kSection}) {
        optAll[i]->setChecked(true);
        ChooseAll(i);
    }
    dtpDate->setValue(Today());
    const ScheduleTypes types = ScheduleUpdateData().Types();
    CboType->addItems(types.descriptions);
    cboCode->addItems(types.codes);
    // No type is preselected, so the user must pick one; ValidateBatchUpdate refuses an empty
    // type.
    CboType->setCurrentIndex(-1);
    cboCode->setCurrentIndex(-1);
}

QString frmBatchUpdateSchedule::FilterValue(int filter) const
{
    // A filter set to "all" gives an empty value, which EmployeeList receives for that field.
    return optAll[filter]->isChecked() ? QString() : txtReport[filter]->text();
}

QStringList frmBatchUpdateSchedule::ListedFilters() const
{
    return {FilterValue(kStatus), FilterValue(kDepartment), FilterValue(kGroup), FilterValue(kSection)};
}

void frmBatchUpdateSchedule::LoadBatchEmployees()
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // Recorded before the load, so cmdSave_Click can tell whether the boxes changed since this
    // list was built.
    m_listedFor = ListedFilters();
    m_employees = ScheduleUpdateData().EmployeeList(FilterValue(kStatus), FilterValue(kDepartment), FilterValue(kGroup),
                                                    FilterValue(kSection), setup.IsMultipleCompany() == QLatin1String("1"),
                                                    Ctx().gCompanyCode);
    // Only the employees the user may change are listed.
    const UserReach reach = UserReach::Current();
    // Employees out of the user's reach are removed before binding, so they never appear in the
    // grid.
    std::erase_if(m_employees, [&reach](const BatchEmployee& e) { return !MayUpdate(reach, e); });
    mshlist->BindRows(NamedRows(m_employees, {{"EMPNUM", &BatchEmployee::empnum},
                                              {"EMPLOYEE NAME", &BatchEmployee::name},
                                              {"DEPT", &BatchEmployee::department},
                                              {"REPORT GROUP", &BatchEmployee::reportGroup},
                                              {"SECTION", &BatchEmployee::section}}));
    // Column 0 is the fixed column. Columns from kBatchDept on get width 0, so they stay in the
    // grid but are hidden.
    mshlist->setColWidth(0, 240);
    mshlist->setColWidth(kBatchEmpnum, 1000);
    mshlist->setColAlignment(kBatchEmpnum, flexAlignLeftCenter);
    mshlist->setColWidth(kBatchName, 3500);
    for (int c = kBatchDept; c < mshlist->Cols(); ++c) mshlist->setColWidth(c, 0);
}

bool frmBatchUpdateSchedule::MayUpdate(const UserReach& reach, const BatchEmployee& employee)
{
    // The employee's department and section, as on every screen that writes for an employee.
    return UserMaySchedule(reach, employee.department, employee.section, employee.reportGroup);
}

void frmBatchUpdateSchedule::ChooseAll(int filter)
{
    txtReport[filter]->clear();
    txtReport[filter]->setEnabled(false);
    lblDescription[filter]->clear();
    LoadBatchEmployees();
}

void frmBatchUpdateSchedule::ChooseOne(int filter)
{
    txtReport[filter]->setEnabled(true);
    // The group option enables its list button instead of moving focus; every other filter moves
    // focus to its code box.
    if (filter == kGroup) cmdShowList[kGroup]->setEnabled(true);
    else txtReport[filter]->setFocus();
}

void frmBatchUpdateSchedule::CodeEntered(int index)
{
    if (index == kShift) {
        const QString description = ListOf(kShift).GetItem(txtCode->text());
        // "UNKNOWN" is the list's answer for a code it does not hold; the pick list then opens
        // instead of a name filling in.
        if (description == QLatin1String("UNKNOWN")) {
            cmdShowList_Click(kShift);
            return;
        }
        lblDescription[kShift]->setText(description);
        CboType->setFocus();
        return;
    }
    const QString description = ListOf(index).GetItem(txtReport[index]->text());
    // A typed code is checked as a picked one is: a department or section out of the user's reach
    // opens the pick of those he reaches.
    const UserReach reach = UserReach::Current();
    const QString typed = txtReport[index]->text().trimmed();
    // The department counts only while its box is enabled. Under "all departments" it is empty,
    // and a typed section is then not checked against reach here.
    const QString department = txtReport[kDepartment]->isEnabled() ? txtReport[kDepartment]->text().trimmed() : QString();
    const bool outOfReach = (index == kDepartment && !reach.ReachesDepartment(typed)) ||
                            (index == kSection && !department.isEmpty() && !reach.Reaches(department, typed));
    if (description == QLatin1String("UNKNOWN") || outOfReach) {
        cmdShowList_Click(index);
        return;
    }
    lblDescription[index]->setText(description);
    // Focus moves status, department, group, section, then date. If the next box is disabled
    // because its filter is "all", focus stays where it is.
    QWidget* next = index == kStatus ? static_cast<QWidget*>(txtReport[kDepartment])
                    : index == kDepartment ? static_cast<QWidget*>(txtReport[kGroup])
                    : index == kGroup ? static_cast<QWidget*>(txtReport[kSection])
                                      : static_cast<QWidget*>(dtpDate);
    if (next->isEnabled()) next->setFocus();
}

void frmBatchUpdateSchedule::cmdShowList_Click(int index)
{
    Fenwood::clsList list = ListOf(index);
    if (index == kShift) {
        const QString code = txtCode->text().toUpper();
        // When this look-up finds the typed code, nothing is picked and the box stays as it is.
        if (list.GetItem(code, QStringLiteral("1")) != QLatin1String("UNKNOWN")) return;
        if (!list.ShowList(code, true, false)) return;
        txtCode->setText(list.Code());
        lblDescription[kShift]->setText(list.GetItem(list.Code()));
        return;
    }
    // Opening a filter's pick first switches that filter to a single value.
    optOne[index]->setChecked(true);
    ChooseOne(index);
    // The department and section picks offer only what the user's access rows reach (of a chosen
    // department, its sections he reaches).
    const UserReach reach = UserReach::Current();
    const QString department = txtReport[kDepartment]->isEnabled() ? txtReport[kDepartment]->text().trimmed() : QString();
    const bool picked = index == kDepartment ? reach.ShowList(list, txtReport[index]->text())
                        : index == kSection   ? (department.isEmpty() ? reach.ShowList(list, QString())
                                                                      : reach.ShowSectionList(list, QString(), department))
                                              : list.ShowList(txtReport[index]->text(), true, false);
    // A cancelled pick leaves the code box as typed and its name unchanged.
    if (!picked) return;
    txtReport[index]->setText(list.Code());
    // Filling the name loads the employee list again through the textChanged handler.
    lblDescription[index]->setText(list.GetItem(list.Code()));
}

bool frmBatchUpdateSchedule::ValidateBatchUpdate()
{
    if (txtCode->text().isEmpty()) {
        MsgBox(QStringLiteral("Code is empty. Please check."), vbExclamation + vbOKOnly);
        txtCode->setFocus();
        return false;
    }
    if (CboType->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Type is empty. Please check."), vbExclamation + vbOKOnly);
        CboType->setFocus();
        return false;
    }
    // A typed code is checked as a picked one is: it must be a shift of the table.
    if (ListOf(kShift).GetItem(txtCode->text()) == QLatin1String("UNKNOWN")) {
        MsgBox(QStringLiteral("Code does not exist. Please check."), vbExclamation + vbOKOnly);
        txtCode->setFocus();
        return false;
    }
    return true;
}

void frmBatchUpdateSchedule::cmdSave_Click()
{
    if (!ValidateBatchUpdate()) return;
    // The list is loaded when a filter's name fills in: a code typed without Enter leaves it on
    // the employees of the filters before. Only the list the boxes show is written.
    if (ListedFilters() != m_listedFor) {
        LoadBatchEmployees();
        MsgBox(QStringLiteral("The employee list was not the one of the filters shown. It has been loaded again for "
                              "them; please check it and update again.\r\n"
                              "No record was updated. Nothing was changed."),
               vbExclamation + vbOKOnly);
        return;
    }
    // A period locked by an upload stops the save before any question is asked.
    if (RefuseWhenLockedByUpload(QStringLiteral(" If you want to make changes on the schedule, please contact payroll master.")))
        return;
    QStringList updates;
    const UserReach reach = UserReach::Current();
    // Reach is checked again at save time, and employees without an empnum are skipped.
    for (const BatchEmployee& e : m_employees)
        if (!e.empnum.isEmpty() && MayUpdate(reach, e)) updates << e.empnum;
    if (updates.isEmpty()) {
        MsgBox(QStringLiteral("No employee is listed for the filters shown. No record was updated. Nothing was changed."),
               vbExclamation + vbOKOnly);
        return;
    }
    // the question names the day, the schedule, the filters and the employees written
    if (MsgBox(QStringLiteral("Are you sure you want to batch update schedule?") + UpdateText(updates),
               vbQuestion + vbYesNo + vbDefaultButton2) != vbYes)
        return;
    mshlist->setRedraw(false);
    // The guard turns redraw back on at every exit from this method, a thrown error included.
    struct Redraw { FlexGrid* g; ~Redraw() { g->setRedraw(true); } } redraw{mshlist};
    // Every listed employee's date changes (but a posted one closed to the user), or none does.
    const BatchOutcome done = ScheduleUpdateData().Update(updates, dtpDate->Date(), txtCode->text(), cboCode->currentText(),
                                                          Ctx().gUserId, Ctx().gSetup().PostedDaysLocked());
    // Success is said only for employees whose date was written.
    const QString said = done.updated > 0
                             ? QString::number(done.updated) + QStringLiteral(" record(s) has been successfully updated.")
                             : QStringLiteral("No record was updated. Nothing was changed.");
    // The notes for kept posted, uploaded and overtime days follow the count, whether or not any
    // record was written.
    MsgBox(said + KeptPostedLine(done.kept) + KeptUploadedLine(done.uploaded) + KeptOvertimeLine(done.overtime, done.overtimeDay),
           vbInformation + vbOKOnly);
}

QString frmBatchUpdateSchedule::UpdateText(const QStringList& employees) const
{
    // Example: a department "D1" with a name gives "Department: D1 - name". An "all" filter gives
    // its all-text, and a name of "UNKNOWN" or none leaves the code alone.
    const auto filter = [this](int i, const char* label, const char* all) {
        const QString code = FilterValue(i).trimmed(), name = lblDescription[i]->text().trimmed();
        const bool named = !name.isEmpty() && name != QLatin1String("UNKNOWN");
        return QString::fromLatin1(label) + QStringLiteral(": ") +
               (code.isEmpty() ? QString::fromLatin1(all) : code + (named ? QStringLiteral(" - ") + name : QString()));
    };
    const QString description = ListOf(kShift).GetItem(txtCode->text());
    // At most ten empnums are named, sorted. For 13 employees the question names the first ten and
    // adds " and 3 more".
    constexpr int kNamed = 10;
    QStringList sorted = employees;
    sorted.sort();
    QString named = sorted.mid(0, kNamed).join(QStringLiteral(", "));
    if (employees.size() > kNamed) named += QStringLiteral(" and %1 more").arg(employees.size() - kNamed);
    return QStringLiteral("\r\nDate: ") + dtpDate->Date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(", Code: ") +
           txtCode->text().trimmed() +
           (description == QLatin1String("UNKNOWN") ? QString() : QStringLiteral(" - ") + description.trimmed()) +
           QStringLiteral(", Type: ") + CboType->currentText().trimmed() + QStringLiteral("\r\n") +
           filter(kDepartment, "Department", "All departments") + QStringLiteral(", ") + filter(kStatus, "Status", "Any") +
           QStringLiteral(", ") + filter(kGroup, "Report Group", "All Groups") + QStringLiteral(", ") +
           filter(kSection, "Section", "Any Section") + QStringLiteral("\r\n") + QString::number(employees.size()) +
           (employees.size() == 1 ? QStringLiteral(" employee: ") : QStringLiteral(" employees: ")) + named;
}

// Search keystrokes go to the list panel, which finds the name column.
void frmBatchUpdateSchedule::txtSearch_KeyPress(int& keyAscii) { m_list->SearchKey(keyAscii); }

} // namespace tallora
