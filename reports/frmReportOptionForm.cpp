/*
 * Builds and runs the report parameter screen. BuildControls lays out six filter frames whose text
 * box, list button and description label share one index k (0 employee, 1 status, 2 department, 3
 * group, 4 schedule code, 5 section), and Option switches a frame between its "all" and "choose
 * one" options. Form_Load takes the dates from the shared frmReportOption values. Activate calls
 * Fill to reset the filters from those values and the current user's reach, and it runs again
 * whenever the sub-window becomes active after another one was. cmdOK_Click checks the codes
 * against that reach, gathers them into ReportFilters, then prepares and opens the report; closing
 * clears the employee and may reopen the opening screen.
 */
#include "reports/frmReportOptionForm.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportRoutines.h"
#include "reports/frmReportOption.h"

#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsEmployeeProfile.h"
#include "core/clsSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "suite/clsFenwood.h"

#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace tallora {

namespace {

// Filter ids passed to Option. They are not the box index k: kGroup uses box 3, kSection uses box
// 5, and the schedule code box 4 has no filter id.
enum Filter { kEmployee = 0, kStatus = 1, kDepartment = 2, kDate = 3, kGroup = 4, kSection = 5 };

// A function-local static holds the reopen callback, so SetReturnOpener and closeEvent share the
// same instance.
frmReportOptionForm::ReturnOpener& TheReturnOpener()
{
    static frmReportOptionForm::ReturnOpener opener;
    return opener;
}

Fenwood::clsFenwood& Lists() { return Ctx().ListProvider(); }

// The first element of a comma list, trimmed.
QString FirstOf(const QString& list) { return list.split(QLatin1Char(',')).value(0).trimmed(); }

} // namespace

// Installs a new opener and hands back the previous one so a caller can restore it. An empty
// function turns reopening off, because closeEvent tests it before calling.
frmReportOptionForm::ReturnOpener frmReportOptionForm::SetReturnOpener(ReturnOpener opener)
{
    ReturnOpener previous = std::move(TheReturnOpener());
    TheReturnOpener() = std::move(opener);
    return previous;
}

frmReportOptionForm::frmReportOptionForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportOption"));
    setWindowTitle(QStringLiteral(" Report Parameters "));
    SetPlacement(this, Placement::TopLeft);
    // The controls exist from construction on, but no values are loaded until Form_Load and
    // Activate run.
    BuildControls();
}

void frmReportOptionForm::BuildControls()
{
    FormBuilder form(this);
    form.Size(6720, 6600);
    SSTab1 = form.Tabs(QStringLiteral("SSTab1"), {120, 120, 6480, 5640});
    QWidget* general = form.Page(SSTab1, QStringLiteral("tabGeneral"), QStringLiteral("General Options"));
    QWidget* filters = form.Page(SSTab1, QStringLiteral("tabEmployeeFilters"), QStringLiteral("Employee Filters"));
    QWidget* others = form.Page(SSTab1, QStringLiteral("tabOthers"), QStringLiteral("Others"));

    // One frame of a filter: its two options, the box, the list button and the description.
    auto filterFrame = [&](const FormBuilder& page, int frame, const QString& caption, int top, const char* optName,
                           std::array<QRadioButton*, 3>& opts, int filter, const QString& first, const QString& second, int k) {
        // The frame number in the object name is separate from k; for example, the section frame
        // is fraReport 26 while its box is k 5.
        QGroupBox* box = page.Frame(Indexed("fraReport", frame), caption, {120, top, 6120, 960});
        const FormBuilder in = page.In(box);
        // An empty first caption builds no options, leaving only the box, button and label. Slot 0
        // of an option array is never set, so indexes 1 and 2 match the Option calls.
        if (!first.isEmpty()) {
            opts[1] = in.Option(Indexed(optName, 1), first, {180, 240, 2300, 270}, [this, filter] { Option(filter, 1); });
            opts[2] = in.Option(Indexed(optName, 2), second, {2520, 240, 3400, 270}, [this, filter] { Option(filter, 2); });
        }
        txtReport[size_t(k)] = in.Text(Indexed("txtReport", k), {180, 560, 1500, 315}, TextLimit::Unsaved());
        cmdShowList[size_t(k)] = in.Button(Indexed("cmdShowList", k), QStringLiteral("..."), {1700, 560, 360, 315},
                                           [this, k] { cmdShowList_Click(k); });
        lblDescription[size_t(k)] = in.Label(Indexed("lblDescription", k), QString(), {2120, 560, 3840, 315});
        lblDescription[size_t(k)]->setFrameShape(QFrame::StyledPanel);
        return box;
    };
    const FormBuilder g = form.In(general);
    filterFrame(g, 0, QStringLiteral(" Employee Scope "), 100, "optEmployee", optEmployee, kEmployee, QStringLiteral("All Employees"),
                QStringLiteral("Choose a particular employee"), 0);
    filterFrame(g, 1, QStringLiteral(" Employee Status "), 1100, "OptStatus", OptStatus, kStatus, QStringLiteral("Any"),
                QStringLiteral("Choose a status "), 1);
    filterFrame(g, 2, QStringLiteral(" Department Scope "), 2100, "OptDepartment", OptDepartment, kDepartment,
                QStringLiteral("All departments"), QStringLiteral("Choose a department"), 2);
    QGroupBox* dates = g.Frame(Indexed("fraReport", 3), QStringLiteral(" Date Range "), {120, 3100, 6120, 960});
    const FormBuilder d = g.In(dates);
    optDate[1] = d.Option(Indexed("optDate", 1), QStringLiteral("All days"), {180, 240, 2300, 270});
    // "All days" is disabled and has no handler, so the date frame only ever runs in range mode
    // through the pickers.
    optDate[1]->setEnabled(false);
    optDate[2] = d.Option(Indexed("optDate", 2), QStringLiteral("Select date range"), {2520, 240, 3000, 270},
                          [this] { Option(kDate, 2); });
    d.Label(Indexed("lblLabel", 0), QStringLiteral("From"), {180, 590, 600, 270});
    dtpRange[0] = d.Date(Indexed("dtpRange", 0), {780, 560, 2100, 315});
    d.Label(Indexed("lblLabel", 1), QStringLiteral("To"), {3060, 590, 500, 270});
    dtpRange[1] = d.Date(Indexed("dtpRange", 1), {3560, 560, 2100, 315});
    filterFrame(g, 4, QStringLiteral(" Report Group "), 4100, "optGroup", optGroup, kGroup, QStringLiteral("All Groups"),
                QStringLiteral("Choose a particular group"), 3);
    // The section frame is kept so that Fill and ShowReachedSection can enable or lock the whole
    // frame.
    fraSection = filterFrame(form.In(filters), 26, QStringLiteral(" Section Code "), 100, "optSection", optSection, kSection,
                             QStringLiteral("Any Section"), QStringLiteral("Choose a Particular Section Code"), 5);
    // The schedule code frame passes optSection and filter -1 only to fill the parameters; with
    // empty captions no option is built, so neither is touched.
    filterFrame(form.In(others), 5, QStringLiteral(" Schedule Code"), 100, "", optSection, -1, QString(), QString(), 4);

    cmdOK = form.Button(QStringLiteral("cmdOK"), QStringLiteral("Print/View"), {3240, 5880, 1620, 480}, [this] { cmdOK_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("Close"), {4980, 5880, 1620, 480}, [this] { cmdExit_Click(); });

    // The two picture buttons light up under the pointer.
    for (QPushButton* b : {cmdOK, cmdExit}) {
        // eventFilter lights these buttons on Enter and dims them on Leave or FocusOut.
        b->installEventFilter(this);
        Highlight(b, false);
    }
    for (DTPicker* p : dtpRange) {
        p->setCheckBox(true);
        p->setFormat(dtpShortDate);
        // The editors are watched so that leaving one date copies it into the other when that one
        // is empty.
        p->editor()->installEventFilter(this);
    }
    for (int k = 0; k < 6; ++k) {
        QLineEdit* box = txtReport[size_t(k)];
        // Upper-cases typed codes while keeping the cursor where it was. textEdited fires only for
        // user edits, so the setText here does not re-enter the handler.
        connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
            const int at = box->cursorPosition();
            box->setText(text.toUpper());
            box->setCursorPosition(at);
        });
        // A finished edit looks the typed code up again and replaces the description.
        connect(box, &QLineEdit::editingFinished, this, [this, k] { RefreshDescription(k); });
        // List buttons are watched for the Escape, Enter and F3 keys handled in eventFilter.
        cmdShowList[size_t(k)]->installEventFilter(this);
    }
}

void frmReportOptionForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Coming back to the screen from another window of the main window activates it again.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The activation hook is connected once, guarded by m_watchingArea, and only when the screen
    // sits in an MDI sub-window.
    if (m_watchingArea || !sub || !sub->mdiArea()) return;
    m_watchingArea = true;
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        // Refills only when this sub-window becomes active after another was active. m_leftArea
        // starts false, so the first activation after showing does not refill.
        if (active == sub && m_leftArea) Activate();
        m_leftArea = active != sub;
    });
}

void frmReportOptionForm::Form_Load()
{
    // The folder is later prefixed to the catalogue file name in cmdOK_Click.
    m_folder = ReportFolder();
    frmReportOption& values = frmReportOption::Instance();
    for (int i = 0; i < 2; ++i) {
        // The dates are stored as text; a text that does not parse leaves the picker at a null
        // QDate.
        const auto date = ParseDate(i == 0 ? values.DateFrom() : values.DateTo());
        dtpRange[size_t(i)]->setValue(date ? *date : QDate());
    }
    SSTab1->setCurrentIndex(0);
}

void frmReportOptionForm::Option(int filter, int index)
{
    // Maps a filter id to its box index. kDate falls through to 5, but it returns before k is
    // used.
    const int k = filter == kEmployee ? 0 : filter == kStatus ? 1 : filter == kDepartment ? 2 : filter == kGroup ? 3 : 5;
    std::array<QRadioButton*, 3>* opts = filter == kEmployee     ? &optEmployee
                                         : filter == kStatus     ? &OptStatus
                                         : filter == kDepartment ? &OptDepartment
                                         : filter == kDate       ? &optDate
                                         : filter == kGroup      ? &optGroup
                                                                 : &optSection;
    // The null check covers slots that were never built, such as slot 0.
    if ((*opts)[size_t(index)]) (*opts)[size_t(index)]->setChecked(true);
    if (filter == kDate) {
        // The date option enables both pickers; nothing in this file disables them again.
        for (DTPicker* p : dtpRange) p->setEnabled(true);
        dtpRange[0]->setFocus();
        return;
    }
    QLineEdit* box = txtReport[size_t(k)];
    // Index 1 ("all") empties and disables the box. The group frame also disables its list button,
    // while the other frames keep their button, whose click switches back to index 2 first.
    if (index == 1) {
        box->clear();
        lblDescription[size_t(k)]->clear();
        box->setEnabled(false);
        if (filter == kGroup) cmdShowList[3]->setEnabled(false);
    } else {
        box->setEnabled(true);
        if (filter == kGroup) cmdShowList[3]->setEnabled(true);
        else box->setFocus();
    }
}

void frmReportOptionForm::ShowEmployeeName(const QString& empnum)
{
    // The name of an employee the user does not reach is not shown: printing refuses him
    // (CheckReach holds every user to his reach).
    if (!UserReach::Current().ReachesEmployee(empnum)) {
        lblDescription[0]->clear();
        return;
    }
    clsEmployeeProfile& profile = Ctx().gEmployeeProfile();
    // The lookup result is not checked here, unlike in CheckReach.
    profile.GetEmployeeProfile(empnum);
    lblDescription[0]->setText(profile.Lastname() + QStringLiteral(", ") + profile.Firstname() + QStringLiteral(" ") +
                               profile.Middlename());
}

void frmReportOptionForm::RefreshDescription(int k)
{
    const QString code = txtReport[size_t(k)]->text();
    switch (k) {
    // The employee goes through ShowEmployeeName so that the reach check applies; the other boxes
    // map to their lists by k.
    case 0: ShowEmployeeName(code); break;
    case 1: lblDescription[1]->setText(Lists().objEmployeeStatus().GetItem(code)); break;
    case 2: lblDescription[2]->setText(Lists().objDepartment().GetItem(code)); break;
    case 3: lblDescription[3]->setText(Lists().objRepGroup().GetItem(code)); break;
    case 4: lblDescription[4]->setText(Lists().objShift().GetItem(code)); break;
    case 5: lblDescription[5]->setText(Lists().objsectioncode().GetItem(code)); break;
    default: break;
    }
}

void frmReportOptionForm::Activate()
{
    try {
        Fill();
    } catch (const DbError& err) {
        ShowMessage(err.Description(), vbExclamation, ApplicationTitle());
        // A DbError closes the screen, leaving whatever controls Fill had already set.
        close();
    }
}

void frmReportOptionForm::Fill()
{
    const frmReportOption& values = frmReportOption::Instance();
    // 1, 2
    Option(kEmployee, 1);
    Option(kStatus, 1);
    Option(kDate, 2);
    Option(kGroup, 1);
    // The status box is disabled here, but Option(kStatus, 2) below enables it again, so every
    // fill ends with status on "choose" and code "1".
    txtReport[1]->setEnabled(false);
    // 3
    if (!values.Empnum().isEmpty()) {
        Option(kEmployee, 2);
        txtReport[0]->setText(values.Empnum());
        ShowEmployeeName(values.Empnum());
    }
    // 4
    Option(kStatus, 2);
    txtReport[1]->setText(QStringLiteral("1"));
    Fenwood::clsList status = Lists().objEmployeeStatus();
    // On success, the box and label take the list's code and its item.
    if (status.ShowList(QStringLiteral("1"), false, false)) {
        txtReport[1]->setText(status.Code());
        lblDescription[1]->setText(status.GetItem(status.Code()));
    }
    // 5
    txtReport[3]->clear();
    if (!values.ReportGroup().isEmpty()) {
        Option(kGroup, 2);
        Fenwood::clsList groups = Lists().objRepGroup();
        if (groups.ShowList(values.ReportGroup(), false)) {
            txtReport[3]->setText(groups.Code());
            lblDescription[3]->setText(groups.GetItem(groups.Code()));
        }
    }
    // 7, 8: the caller's department and section are kept when the user may see them; a user
    // whose level does not reach every department otherwise starts on the first of his
    // departments, with every section of it when he holds it whole, else with the first of his
    // sections of it (none without an access row: printing then refuses).
    const QString callerDept = values.DepartmentCode().trimmed();
    const QString callerSect = values.SectionCode().trimmed();
    // These are re-enabled on each fill because an earlier fill for a narrower user may have
    // disabled them.
    OptDepartment[1]->setEnabled(true);
    optSection[1]->setEnabled(true);
    fraSection->setEnabled(true);
    QString dept, sect;
    const UserReach reach = UserReach::Current();
    if (reach.Everything()) {
        dept = callerDept;
        sect = callerSect;
    } else {
        // A user without full reach cannot pick "All departments".
        OptDepartment[1]->setEnabled(false);
        // Example: the caller's department "D2" is not reached and ListDepartments gives "D1, D3",
        // so dept becomes "D1".
        dept = reach.ReachesDepartment(callerDept) ? callerDept : FirstOf(reach.ListDepartments());
    }
    {
        // An empty department falls to "all" only while that option is enabled. A limited user
        // with no departments gets option 2 with an empty box, which CheckReach then refuses.
        if (dept.isEmpty() && OptDepartment[1]->isEnabled()) {
            Option(kDepartment, 1);
        } else {
            Option(kDepartment, 2);
            txtReport[2]->setText(dept);
            if (!dept.isEmpty()) lblDescription[2]->setText(Lists().objDepartment().GetItem(dept));
        }
        if (!reach.Everything()) {
            // The caller's section is carried over only when the caller's own department was kept.
            ShowReachedSection(dept, dept == callerDept ? callerSect : QString());
        } else if (sect.isEmpty()) {
            Option(kSection, 1);
        } else {
            Option(kSection, 2);
            txtReport[5]->setText(sect);
            lblDescription[5]->setText(Lists().objsectioncode().GetItem(sect));
        }
    }
    // 9, 10, 11
    dtpRange[0]->setFocus();
    // Values are rebuilt on every print; a report code not found in the catalogue keeps the title,
    // file and leave kind from the previous fill.
    m_values.clear();
    if (const CatalogueEntry* e = FindReport(values.ReportCode())) {
        m_title = e->title;
        m_file = e->file;
        m_leaveKind = e->leaveKind;
        setWindowTitle(m_title);
        if (parentWidget()) parentWidget()->setWindowTitle(m_title);
    }
}

// A level-02 user's section of the department: `wanted` when he reaches it there, else every
// section ("Any Section") when he holds the department whole, else the first of the sections he
// holds of it. "Any Section" is offered for a department held whole only, and the frame closes
// on the one section he holds when he holds no other.
void frmReportOptionForm::ShowReachedSection(const QString& dept, const QString& wanted)
{
    const UserReach reach = UserReach::Current();
    const bool whole = reach.HoldsWholeDepartment(dept);
    const QStringList held = reach.SectionsOf(dept);
    optSection[1]->setEnabled(whole);
    fraSection->setEnabled(true);
    // Example: wanted "S9" is not reached and held is {"S1", "S2"}, so sect becomes "S1".
    const QString sect = !wanted.isEmpty() && reach.Reaches(dept, wanted) ? wanted : held.value(0);
    if (sect.isEmpty() && whole) {
        Option(kSection, 1);
        return;
    }
    Option(kSection, 2);
    txtReport[5]->setText(sect);
    lblDescription[5]->setText(sect.isEmpty() ? QString() : Lists().objsectioncode().GetItem(sect));
    // The frame locks only when exactly one section is held and chosen. When nothing is held and
    // the department is not whole, the box stays empty and enabled, and printing refuses.
    fraSection->setEnabled(!(held.size() == 1 && !sect.isEmpty()));
}

bool frmReportOptionForm::CheckReach()
{
    // Typed codes answer to the same rights as picked ones.
    const UserReach reach = UserReach::Current();
    // A user with full reach skips every check.
    if (reach.Everything()) return true;
    const QString dept = txtReport[2]->text().trimmed();
    if (!reach.ReachesDepartment(dept)) {
        ShowMessage(QStringLiteral("You are not allowed to view this department"), vbCritical, QStringLiteral("Warning!"));
        return false;
    }
    const QString empnum = txtReport[0]->text().trimmed();
    if (!empnum.isEmpty()) {
        clsEmployeeProfile& profile = Ctx().gEmployeeProfile();
        // A code with no profile is refused just like an employee outside the reach.
        if (!profile.GetEmployeeProfile(empnum) || !reach.Reaches(profile.DepartmentCode(), profile.SectionCode())) {
            ShowMessage(QStringLiteral("You are not allowed to view this employee"), vbCritical, QStringLiteral("Warning!"));
            return false;
        }
    }
    // An empty section box is every section of the department: only for a user who holds it whole.
    const QString sect = txtReport[5]->text().trimmed();
    if (!reach.Reaches(dept, sect)) {
        ShowMessage(QStringLiteral("You are not allowed to view this section"), vbCritical, QStringLiteral("Warning!"));
        return false;
    }
    return true;
}

void frmReportOptionForm::cmdOK_Click()
{
    // The report code is read before the try block, so the same code is used for the schedule
    // check, the values and the preparation.
    const int code = frmReportOption::Instance().ReportCode();
    try {
        if (!CheckReach()) return;
        // Reset to true for each print; it is replaced by the catalogue entry's setting once the
        // data is prepared.
        m_groupTree = true;
        ReportFilters f;
        f.empnum = txtReport[0]->text().trimmed();
        f.status = txtReport[1]->text().trimmed();
        f.department = txtReport[2]->text().trimmed();
        f.group = txtReport[3]->text().trimmed();
        f.section = txtReport[5]->text().trimmed();
        f.scheduleCode = txtReport[4]->text().trimmed();
        f.scheduleDescription = lblDescription[4]->text();
        // An unchecked picker gives a null date, so that end of the range goes to the filters
        // unset.
        f.dateFrom = dtpRange[0]->IsNull() ? QDate() : dtpRange[0]->Date();
        f.dateTo = dtpRange[1]->IsNull() ? QDate() : dtpRange[1]->Date();
        const CatalogueEntry* e = FindReport(code);
        // "UNKNOWN" as the description is rejected even when a code was typed; the check applies
        // only to catalogue entries that need a schedule code.
        if (e && e->needsScheduleCode && (f.scheduleCode.isEmpty() || f.scheduleDescription == QLatin1String("UNKNOWN"))) {
            ShowMessage(QStringLiteral("Please select schedule code."), vbExclamation, QStringLiteral("Message"));
            // Tab 2 is the "Others" page, which holds the schedule code box (k 4).
            SSTab1->setCurrentIndex(2);
            if (txtReport[4]->isEnabled()) txtReport[4]->setFocus();
            return;
        }
        m_values = BuildReportValues(code, f, ReportContextValues::FromUser());
        // Index 8 of the values is overwritten with the catalogue entry's leave kind.
        m_values[8] = m_leaveKind;
        // The report's data is prepared before the report file is opened with the same values.
        PrepareReportData(code, m_values);
        if (e) m_groupTree = e->groupTree;
        // Pending UI events run before the report opens.
        DoEvents();
        PrepareReport(m_folder + m_file, m_values);
        ShowReport(m_groupTree, m_title);
    } catch (const DbError& err) {
        // Only DbError is caught here and shown with an "ERROR: " prefix.
        ShowMessage(QStringLiteral("ERROR: ") + err.Description(), vbOKOnly, ApplicationTitle());
    }
}

void frmReportOptionForm::cmdExit_Click()
{
    // Clears these shared values and the report code; the report group, section code and form name
    // are left as they are. closeEvent clears the employee again.
    frmReportOption& values = frmReportOption::Instance();
    values.setEmpnum(QString());
    values.setStatus(QString());
    values.setDepartmentCode(QString());
    values.setDateFrom(QString());
    values.setDateTo(QString());
    values.setReportCode(0);
    close();
}

void frmReportOptionForm::closeEvent(QCloseEvent* event)
{
    frmReportOption& values = frmReportOption::Instance();
    // Whatever way the screen closes, the next report does not inherit this employee.
    values.setEmpnum(QString());
    const QString name = values.FormName();
    const QString upper = name.toUpper();
    // The form name is compared case-insensitively. It is cleared before the opener runs, and the
    // opener receives the name as it was stored.
    if (upper == QLatin1String("FRMPROCESSDTR") || upper == QLatin1String("FRMPROCESSLATEOT") ||
        upper == QLatin1String("FRMSCHEDULEENTRYTABULAR_NEW")) {
        values.setFormName(QString());
        if (TheReturnOpener()) TheReturnOpener()(name);
    }
    QWidget::closeEvent(event);
}

void frmReportOptionForm::cmdShowList_Click(int k)
{
    QLineEdit* box = txtReport[size_t(k)];
    switch (k) {
    case 0: {
        // Opening a list first switches its frame to "choose", which enables the box.
        Option(kEmployee, 2);
        Fenwood::clsList list = Lists().objEmployee();
        // The employee list goes through the user's reach with the argument "3".
        if (UserReach::Current().ShowList(list, box->text(), QStringLiteral("3"))) {
            box->setText(list.Code());
            ShowEmployeeName(list.Code());
        }
        break;
    }
    case 1:
    case 3:
    case 4: {
        if (k == 1) Option(kStatus, 2);
        if (k == 3) Option(kGroup, 2);
        Fenwood::clsList list = k == 1 ? Lists().objEmployeeStatus() : k == 3 ? Lists().objRepGroup() : Lists().objShift();
        // Status, group and schedule code lists open unrestricted, starting from the box's text.
        if (list.ShowList(box->text(), true, false)) {
            box->setText(list.Code());
            lblDescription[size_t(k)]->setText(list.GetItem(list.Code()));
        }
        break;
    }
    case 2:
    case 5: {
        Option(k == 2 ? kDepartment : kSection, 2);
        Fenwood::clsList list = k == 2 ? Lists().objDepartment() : Lists().objsectioncode();
        // The lists offer what the user may choose: the departments he reaches, the sections he
        // reaches of the department in its box.
        const UserReach reach = UserReach::Current();
        const QString department = txtReport[2]->text().trimmed();
        // The department list always goes through the reach. The section list opens over every
        // section only when the department box is empty and the user has full reach; otherwise it
        // shows the sections of the department in the box.
        const bool picked = k == 2 || (department.isEmpty() && reach.Everything())
                                ? reach.ShowList(list, k == 2 ? box->text() : QString())
                                : reach.ShowSectionList(list, QString(), department);
        if (!picked) break;
        const QString code = list.Code();
        bool allowed = reach.Everything();
        if (!allowed) {
            // A picked code is checked again, so a list entry outside the reach is refused rather
            // than entered.
            allowed = k == 2 ? reach.ReachesDepartment(code) : reach.Reaches(department, code);
            if (!allowed)
                ShowMessage(k == 2 ? QStringLiteral("You are not allowed to view this department")
                                   : QStringLiteral("You are not allowed to view this section"),
                            vbCritical, QStringLiteral("Warning!"));
        }
        if (allowed) {
            box->setText(code);
            lblDescription[size_t(k)]->setText(list.GetItem(code));
            // The sections follow the department: every section of one he holds whole, else the
            // one he holds of it, rather than "Any Section", which printing would refuse.
            if (k == 2 && !reach.Everything()) ShowReachedSection(code, QString());
        }
        break;
    }
    default: break;
    }
}

void frmReportOptionForm::Highlight(QPushButton* button, bool on)
{
    // The button colours 10539234 and 8955846 and the second colour 192 and 0, as BGR numbers.
    button->setStyleSheet(on ? QStringLiteral("QPushButton { background-color: #e2d1a0; color: #c00000; }")
                             : QStringLiteral("QPushButton { background-color: #c6a788; color: #000000; }"));
}

bool frmReportOptionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdOK || watched == cmdExit) {
        if (event->type() == QEvent::Enter) Highlight(static_cast<QPushButton*>(watched), true);
        if (event->type() == QEvent::Leave || event->type() == QEvent::FocusOut)
            Highlight(static_cast<QPushButton*>(watched), false);
    }
    // When either date editor loses focus, an empty picker takes the other one's value; for
    // example, From 1 March with To unchecked makes To 1 March.
    if (event->type() == QEvent::FocusOut && (watched == dtpRange[0]->editor() || watched == dtpRange[1]->editor())) {
        if (dtpRange[1]->IsNull()) dtpRange[1]->setValue(dtpRange[0]->Value());
        if (dtpRange[0]->IsNull()) dtpRange[0]->setValue(dtpRange[1]->Value());
    }
    if (event->type() == QEvent::KeyPress) {
        // Keys are handled only on the list buttons; Escape closes, and Enter prints after pending
        // events run.
        for (int k = 0; k < 6; ++k) {
            if (watched != cmdShowList[size_t(k)]) continue;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                cmdExit_Click();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                DoEvents();
                cmdOK_Click();
                return true;
            }
            // F3 opens the list only for k 0 to 3; on buttons 4 and 5 it passes on.
            if (key == Qt::Key_F3 && k <= 3) {
                cmdShowList_Click(k);
                return true;
            }
        }
    }
    // Every event not consumed above goes on to the base handler.
    return QWidget::eventFilter(watched, event);
}

} // namespace tallora
