/*
 * Lets a user pick or type a department and, optionally, one of its sections, load its stored
 * cut-off dates into two date pickers, save changed dates, and post or unpost the schedules in
 * that cut-off, with a banner telling whether all are posted. A pick (cmdShowList_Click) and
 * leaving a code box (txtFileValue_LostFocus) both lead to OpenDepartment, OpenSection or
 * OpenHeldSection. These call LoadDepartmentCutOff, which records in m_stored, m_storedFor and
 * m_loads what the pickers were filled from. SaveCutOff compares that record with the boxes, so a
 * write lands only on the cut-off shown. ValidateCutOff runs before every save, post and unpost,
 * and all database work goes through m_data.
 */
#include "periods/frmDepartmentCutOff.h"
#include "platform/db/Clock.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "core/clsSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "suite/clsFenwood.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tallora {

namespace {

// Slots of the three-entry txtFileValue, cmdShowList and lblDescription arrays; the department and
// the section each use one slot.
enum { kSection = 0, kDepartment = 2 };
// Slots of cmdButton filled by the constructor and switched on in cmdButton_Click.
enum { kSave = 0, kExit = 3, kPost = 5, kUnpost = 6 };

// What GetItem returns for a code missing from its list; txtFileValue_LostFocus empties both boxes
// on it, and HasValidDepartment rejects it as a department name.
const QString kUnknown = QStringLiteral("UNKNOWN");

// Any index other than kDepartment yields the section list, so callers pass only kDepartment or
// kSection.
Fenwood::clsList ListOf(int index)
{
    Fenwood::clsFenwood& lists = *Ctx().gListProvider;
    return index == kDepartment ? lists.objDepartment() : lists.objsectioncode();
}

}   // namespace

// Builds the same row of controls for the department and the section, then the date pickers, the
// two status banners and the four buttons. The section row and the pickers start disabled; the
// pickers are enabled only once a cut-off has been loaded.
frmDepartmentCutOff::frmDepartmentCutOff(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmDepartmentCutOff"), QStringLiteral("  Department Cutoff"), Placement::CentredHigh);

    form.Size(6795, 3060);
    auto* fraFields = form.Frame(QStringLiteral("fraFields"), QString(), {120, 60, 6555, 2010});
    FormBuilder fields = form.In(fraFields);
    const struct {
        int index;
        const char* label;
        const char* name;
        int top;
    } rows[] = {
        {kDepartment, "Department ", "lblDepartment", 300},
        {kSection, "Section ", "lblSection", 690},
    };
    for (const auto& r : rows) {
        const int i = r.index;
        fields.Label(QString::fromLatin1(r.name), QString::fromLatin1(r.label), {180, r.top + 30, 1140, 255});
        // The department box is tied to column DepartmentCode and the section box to SectionCode
        // of tbcDepartmentCutOff.
        txtFileValue[i] = fields.Text(Indexed("txtFileValue", i), {1320, r.top, 900, 315},
                                     {"tbcDepartmentCutOff", i == kDepartment ? "DepartmentCode" : "SectionCode"});
        cmdShowList[i] = fields.Button(Indexed("cmdShowList", i), QStringLiteral("..."), {2250, r.top, 375, 315},
                                       [this, i] { cmdShowList_Click(i); });
        lblDescription[i] = fields.Text(Indexed("lblDescription", i), {2670, r.top, 3705, 315}, TextLimit::Unsaved());
        lblDescription[i]->setReadOnly(true);
        lblDescription[i]->setFocusPolicy(Qt::NoFocus);
        UpperCaseTyping(txtFileValue[i]);   // a typed apostrophe becomes a back-quote
        // Lets eventFilter see this box losing focus and run txtFileValue_LostFocus for it.
        txtFileValue[i]->installEventFilter(this);
    }
    fields.Label(QStringLiteral("lblStartDate"), QStringLiteral("Start Date"), {180, 1110, 1000, 255});
    dtpStartDate = fields.Date(QStringLiteral("dtpStartDate"), {1320, 1080, 1560, 315});
    fields.Label(QStringLiteral("lblEndDate"), QStringLiteral("End Date"), {3000, 1110, 900, 255});
    dtpEndDate = fields.Date(QStringLiteral("dtpEndDate"), {3900, 1080, 1560, 315});
    for (DTPicker* p : {dtpStartDate, dtpEndDate}) {
        p->setFormat(dtpCustom);
        p->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
        // Today is what the pickers show until LoadDepartmentCutOff fills them.
        p->setValue(Today());
        p->setEnabled(false);
    }
    fields.Label(QStringLiteral("lblStatus"), QStringLiteral("Status"), {180, 1530, 1000, 255});
    const char* captions[] = {"ALL SCHEDULES POSTED", "NOT ALL SCHEDULES POSTED"};
    const char* colours[] = {"color: white; background: #2e7d32;", "color: white; background: #c62828;"};
    // Both banners start hidden; ShowPostingStatus makes at most one of them visible.
    for (int i = 0; i < 2; ++i) {
        picPosted[i] = fields.Label(Indexed("picPosted", i), QString::fromLatin1(captions[i]), {1320, 1470, 4140, 375});
        picPosted[i]->setAlignment(Qt::AlignCenter);
        picPosted[i]->setStyleSheet(QString::fromLatin1(colours[i]) + QStringLiteral(" font-weight: bold;"));
        picPosted[i]->hide();
    }

    auto* fraButtons = form.Frame(QStringLiteral("fraButtons"), QString(), {120, 2130, 6555, 810});
    const struct {
        int index;
        const char* caption;
        int left;
    } buttons[] = {
        {kSave, "&Save", 180}, {kPost, "Pos&t Schedule", 1770}, {kUnpost, "Unpost Schedule", 3360}, {kExit, "E&xit", 4950}};
    for (const auto& b : buttons) {
        const int index = b.index;
        // Each button passes its own slot index to cmdButton_Click, so the slot numbers in kSave
        // to kUnpost must match the switch there.
        cmdButton[index] = form.In(fraButtons)
                               .Button(Indexed("cmdButton", index), QString::fromLatin1(b.caption), {b.left, 210, 1500, 435},
                                       [this, index] { cmdButton_Click(index); });
    }
    // The section stays shut until a department has been opened.
    SetSectionEnabled(false);
    WatchEdits({dtpStartDate, dtpEndDate});
}

void frmDepartmentCutOff::Form_Load() {}

bool frmDepartmentCutOff::eventFilter(QObject* watched, QEvent* event)
{
    // Focus leaving either code box runs its leave handler before the event goes on to the base
    // class.
    if (event->type() == QEvent::FocusOut)
        for (int i : {kSection, kDepartment})
            if (watched == txtFileValue[i]) txtFileValue_LostFocus(i);
    return EditScreen::eventFilter(watched, event);
}

void frmDepartmentCutOff::SetSectionEnabled(bool enabled)
{
    txtFileValue[kSection]->setEnabled(enabled);
    cmdShowList[kSection]->setEnabled(enabled);
}

// The dates as the pickers now show them, edited or not, not as stored.
CutOff frmDepartmentCutOff::Dates() const { return {dtpStartDate->Date(), dtpEndDate->Date()}; }

QStringList frmDepartmentCutOff::BoxesKey() const
{
    return {txtFileValue[kDepartment]->text().trimmed(), txtFileValue[kSection]->text().trimmed()};
}

// Loads the stored cut-off, shows it in the pickers, and returns whether one was found.
// m_storedFor keeps the section only for scope "2", so scope "1" records the key (department,
// empty section). m_loads goes up on every call, which lets SaveCutOff notice a load that happened
// during validation. When there is no row, the pickers show today and m_stored is empty.
bool frmDepartmentCutOff::LoadDepartmentCutOff(const QString& department, const QString& section, const QString& scope)
{
    dtpStartDate->setEnabled(true);
    dtpEndDate->setEnabled(true);
    const std::optional<CutOff> c = m_data.Load(department, section, scope);
    m_stored = c;
    m_storedFor = {department.trimmed(), scope == QLatin1String("2") ? section.trimmed() : QString()};
    ++m_loads;
    auto filling = Filling();
    // Pickers are set while the Filling() object lives, then MarkSaved takes the loaded dates as
    // the unchanged state.
    dtpStartDate->setValue(c ? c->start : Today());
    dtpEndDate->setValue(c ? c->end : Today());
    MarkSaved();
    return c.has_value();
}

void frmDepartmentCutOff::ShowPostingStatus(const QString& department, const QString& section, const CutOff& c,
                                            const QString& scope)
{
    const PostingStatus status = m_data.Status(department, section, c, scope);
    // An Unknown status leaves both banners as they were.
    if (status == PostingStatus::Unknown) return;
    picPosted[0]->setVisible(status == PostingStatus::AllPosted);
    picPosted[1]->setVisible(status == PostingStatus::NotAllPosted);
}

// The status of what the boxes hold: the section when one is shown, else the department.
void frmDepartmentCutOff::ShowStatusOfBoxes()
{
    // A section counts as shown only while its description is filled, whatever the code box holds.
    const bool withSection = !lblDescription[kSection]->text().isEmpty();
    ShowPostingStatus(txtFileValue[kDepartment]->text(), withSection ? txtFileValue[kSection]->text() : QString(), Dates(),
                      withSection ? QStringLiteral("2") : QStringLiteral("1"));
}

void frmDepartmentCutOff::cmdShowList_Click(int index)
{
    Fenwood::clsList list = ListOf(index);
    // The lists offer only the departments and sections the user may open: the sections of the
    // department chosen.
    const UserReach reach = UserReach::Current();
    // The section list is limited to the sections of the department in the department box.
    const bool picked = index == kDepartment
                            ? reach.ShowList(list, lblDescription[index]->text())
                            : reach.ShowSectionList(list, lblDescription[index]->text(), txtFileValue[kDepartment]->text());
    if (!picked) {
        // Cancelling the department pick shuts the section row but leaves its text.
        if (index == kDepartment) SetSectionEnabled(false);
        return;
    }
    const QString code = list.Code();
    if (index == kDepartment) {
        // The user's rights are checked again after the pick, and a refused code changes no box.
        if (!CutOffData::UserMayUseDepartment(code)) {
            ShowMessage(QStringLiteral("You are not allowed to view this department"), vbCritical, QStringLiteral("Warning!"));
            return;
        }
        OpenDepartment(code, list.GetItem(code), reach);
        return;
    }
    const QString department = txtFileValue[kDepartment]->text();
    if (!CutOffData::UserMayUseSection(code, department)) {
        ShowMessage(QStringLiteral("You are not allowed to view this section"), vbCritical, QStringLiteral("Warning!"));
        return;
    }
    OpenSection(department, code, list.GetItem(code), reach);
}

// A section the user reaches, picked or typed: its own cut-off shown.
void frmDepartmentCutOff::OpenSection(const QString& department, const QString& code, const QString& name, const UserReach& reach)
{
    // A user who holds the department only by sections goes through OpenHeldSection, which falls
    // back to the department's dates instead of failing.
    if (!reach.HoldsWholeDepartment(department)) {
        OpenHeldSection(department, code);
        return;
    }
    txtFileValue[kSection]->setText(code);
    lblDescription[kSection]->setText(name);
    // No row for the section: after the message, the department's own cut-off is reloaded and the
    // section boxes are emptied, so the key shown and saved becomes the department alone.
    if (!LoadDepartmentCutOff(department, code, QStringLiteral("2"))) {
        // Only the wording changes: when the company name contains this word, the message says
        // unit instead of section.
        const bool unit = Ctx().gCompanySetup().CompanyName().toUpper().contains(QLatin1String("QUILLENDALE"));
        ShowMessage(QStringLiteral("Cutoff for the department ") + lblDescription[kDepartment]->text() +
                        QStringLiteral(" and ") + (unit ? QStringLiteral("unit ") : QStringLiteral("section ")) +
                        lblDescription[kSection]->text() + QStringLiteral(" cannot found."),
                    vbExclamation, ApplicationTitle());
        LoadDepartmentCutOff(department, QString(), QStringLiteral("1"));
        txtFileValue[kSection]->clear();
        lblDescription[kSection]->clear();
        txtFileValue[kSection]->setFocus();
        return;
    }
    ShowPostingStatus(department, code, Dates(), QStringLiteral("2"));
}

// A department the user reaches, picked or typed: its section box opens, on the first section he
// holds of it when he does not hold it whole (every section of it, the empty box, is not his).
void frmDepartmentCutOff::OpenDepartment(const QString& code, const QString& name, const UserReach& reach)
{
    // Recorded first so txtFileValue_LostFocus, which compares against it, opens a department only
    // once.
    m_openDepartment = code;
    txtFileValue[kDepartment]->setText(code);
    lblDescription[kDepartment]->setText(name);
    txtFileValue[kSection]->clear();
    lblDescription[kSection]->clear();
    SetSectionEnabled(true);
    txtFileValue[kSection]->setFocus();
    // A user holding all of department D gets an empty string and D's own cut-off. A user holding
    // only sections A and B of D gets A. An empty list of sections also yields an empty string and
    // so the department's cut-off.
    const QString held = reach.HoldsWholeDepartment(code) ? QString() : reach.SectionsOf(code).value(0);
    if (!held.isEmpty()) {
        OpenHeldSection(code, held);
        return;
    }
    LoadDepartmentCutOff(code, QString(), QStringLiteral("1"));
    ShowPostingStatus(code, QString(), Dates(), QStringLiteral("1"));
}

// A section of a department the user holds by sections only: its own cut-off, else the
// department's dates for it (the section stays: the department's other sections are not his).
void frmDepartmentCutOff::OpenHeldSection(const QString& department, const QString& section)
{
    txtFileValue[kSection]->setText(section);
    lblDescription[kSection]->setText(ListOf(kSection).GetItem(section));
    // A found section row is shown as stored, with its key being the department and section.
    if (!LoadDepartmentCutOff(department, section, QStringLiteral("2"))) {
        // the department's dates proposed for the section, whose own cut-off (none) is the one saved
        LoadDepartmentCutOff(department, QString(), QStringLiteral("1"));
        // Marks the section as having no stored row, with the key (department, section). A save
        // then writes the section's own cut-off, and SaveCutOff's check for unchanged dates cannot
        // skip it just because the dates equal the department's.
        m_stored.reset();
        m_storedFor = {department.trimmed(), section.trimmed()};
    }
    ShowPostingStatus(department, section, Dates(), QStringLiteral("2"));
}

void frmDepartmentCutOff::txtFileValue_LostFocus(int index)
{
    const QString typed = txtFileValue[index]->text();
    // Leaving a box that is empty and has no name, such as when tabbing through, does nothing.
    if (typed.isEmpty() && lblDescription[index]->text().isEmpty()) return;
    const QString name = ListOf(index).GetItem(typed);
    if (name != kUnknown) {
        lblDescription[index]->setText(name);
    } else {
        // An unknown code empties both the code box and its name.
        txtFileValue[index]->clear();
        lblDescription[index]->clear();
    }
    if (index != kDepartment) {
        // A section typed rather than picked shows its own cut-off as a picked one does.
        const QString department = txtFileValue[kDepartment]->text().trimmed();
        // Nothing is loaded when the department is not valid, differs from the one opened, or the
        // boxes already hold the key shown, so dates edited for that key survive leaving the box.
        if (!HasValidDepartment() || department.compare(m_openDepartment, Qt::CaseInsensitive) != 0 ||
            BoxesKey() == m_storedFor)
            return;
        const QString section = txtFileValue[kSection]->text().trimmed();
        const UserReach reach = UserReach::Current();
        if (section.isEmpty()) {
            // A user without the whole department gets no department-wide load here;
            // ValidateCutOff refuses the empty section later.
            if (!reach.HoldsWholeDepartment(department)) return;   // refused at save
            LoadDepartmentCutOff(department, QString(), QStringLiteral("1"));
            ShowPostingStatus(department, QString(), Dates(), QStringLiteral("1"));
            return;
        }
        // one he does not reach loads nothing: Save, Post and Unpost refuse it
        if (!CutOffData::UserMayUseSection(section, department)) return;
        OpenSection(department, section, name, reach);
        return;
    }
    // A department typed rather than picked opens as a picked one, once (the boxes keep what is
    // typed into them after); one he does not reach or that is none keeps the section box shut.
    const QString code = txtFileValue[kDepartment]->text().trimmed();
    const UserReach reach = UserReach::Current();
    // An empty or unreachable department shuts the section row and forgets the opened department,
    // so typing a reachable one later opens it.
    if (code.isEmpty() || !reach.ReachesDepartment(code)) {
        m_openDepartment.clear();
        txtFileValue[kSection]->clear();
        lblDescription[kSection]->clear();
        SetSectionEnabled(false);
    } else if (code.compare(m_openDepartment, Qt::CaseInsensitive) != 0) {
        OpenDepartment(code, name, reach);
    }
}

// Valid means a department name is shown and it is not the unknown marker.
bool frmDepartmentCutOff::HasValidDepartment() const
{
    const QString name = lblDescription[kDepartment]->text();
    return !name.isEmpty() && name != kUnknown;
}

// Covers every department only when no valid department is shown, the payroll setup flag reads
// "1", and the user covers all departments.
bool frmDepartmentCutOff::AllDepartments() const
{
    return !HasValidDepartment() && Ctx().gPayrollSetup().AllowPostAll() == QLatin1String("1") &&
           CutOffData::UserCoversAllDepartments();
}

bool frmDepartmentCutOff::ValidateCutOff()
{
    // Typed codes are named as when their box is left (an unknown one emptied), whether or not
    // it was left since: the commands send what the boxes hold.
    for (int i : {kDepartment, kSection})
        if (!txtFileValue[i]->text().isEmpty()) txtFileValue_LostFocus(i);
    if (HasValidDepartment()) {
        // A typed code is held to the user's rights like a picked one.
        const QString department = txtFileValue[kDepartment]->text();
        if (!CutOffData::UserMayUseDepartment(department)) {
            ShowMessage(QStringLiteral("You are not allowed to view this department"), vbCritical, QStringLiteral("Warning!"));
            txtFileValue[kDepartment]->setFocus();
            return false;
        }
        const QString section = txtFileValue[kSection]->text().trimmed();
        if (!section.isEmpty() && !CutOffData::UserMayUseSection(section, department)) {
            ShowMessage(QStringLiteral("You are not allowed to view this section"), vbCritical, QStringLiteral("Warning!"));
            txtFileValue[kSection]->setFocus();
            return false;
        }
        // An empty section is every section of the department: only for a user who holds it whole.
        if (section.isEmpty() && !UserReach::Current().HoldsWholeDepartment(department)) {
            ShowMessage(QStringLiteral("You are not allowed to view every section of this department. Please choose a section."),
                        vbCritical, QStringLiteral("Warning!"));
            if (txtFileValue[kSection]->isEnabled()) txtFileValue[kSection]->setFocus();
            return false;
        }
        const CutOff c = Dates();
        // Equal dates are refused too: the end must be strictly later.
        if (c.start >= c.end) {
            ShowMessage(QStringLiteral("End date should be greater than the start date."), vbExclamation, ApplicationTitle());
            dtpEndDate->setFocus();
            return false;
        }
        // For example, with a start of 01/01 and an end more than kMaxDays days later, the message
        // names start plus kMaxDays as the latest end allowed.
        if (c.start.daysTo(c.end) > CutOffData::kMaxDays) {
            ShowMessage(QStringLiteral("End date should not be greater than ") +
                            FormatDate(c.start.addDays(CutOffData::kMaxDays), kDateForm) + QStringLiteral("."),
                        vbExclamation, ApplicationTitle());
            dtpEndDate->setFocus();
            return false;
        }
        return true;
    }
    // Without a valid department the only accepted case is all departments, which skips the date
    // checks.
    if (AllDepartments()) return true;
    ShowMessage(QStringLiteral("Department cannot be found. Please check."), vbExclamation, ApplicationTitle());
    txtFileValue[kDepartment]->setFocus();
    return false;
}

void frmDepartmentCutOff::cmdButton_Click(int index)
{
    switch (index) {
    case kSave: SaveCutOff(); break;
    case kPost: PostSchedules(true); break;
    case kUnpost: PostSchedules(false); break;
    case kExit: close(); break;
    default: break;
    }
}

void frmDepartmentCutOff::SaveCutOff()
{
    // Taken before validation, because ValidateCutOff can load a cut-off and so change the dates
    // the user meant to save.
    const int loads = m_loads;
    if (!ValidateCutOff()) return;
    // A cut-off is saved over the one shown, never over one the screen did not show: a key
    // typed and not yet shown (or shown only now, by the check of the boxes) is shown first.
    if (HasValidDepartment() &&
        (m_loads != loads || BoxesKey() != m_storedFor || !m_data.Shown(BoxesKey().value(0), BoxesKey().value(1)))) {
        // Reloads only when the boxes still differ from what is loaded or m_data does not count
        // the key as shown; when validation has already loaded it, only the message is given.
        if (BoxesKey() != m_storedFor || !m_data.Shown(BoxesKey().value(0), BoxesKey().value(1))) ShowCutOffOfBoxes();
        ShowMessage(QStringLiteral("Nothing was saved: the cut-off of the department and section in the boxes is shown now. "
                                   "Check its dates and save again."),
                    vbExclamation, ApplicationTitle());
        return;
    }
    // The stored cut-off shown as it was: nothing is sent.
    const CutOff dates = Dates();
    const QStringList scope = BoxesKey();
    // The loaded row under the same key with the same dates: nothing is sent.
    if (HasValidDepartment() && m_stored && m_storedFor == scope && m_stored->start == dates.start &&
        m_stored->end == dates.end) {
        ShowNothingToSave();
        return;
    }
    // the question names the cut-off written: its department (and section), or every department,
    // and its dates
    const QString section = txtFileValue[kSection]->text().trimmed();
    const QString named =
        HasValidDepartment()
            ? QStringLiteral("Department ") + txtFileValue[kDepartment]->text().trimmed() +
                  (lblDescription[kDepartment]->text().trimmed().isEmpty() ? QString()
                                                                           : QStringLiteral(" - ") + lblDescription[kDepartment]->text().trimmed()) +
                  (section.isEmpty() ? QString() : QStringLiteral(", section ") + section)
            : QStringLiteral("Every department");
    if (ShowMessage(QStringLiteral("Are you sure you want to save the new cutoff?\n") + named + QStringLiteral(": ") +
                        FormatDate(dates.start, kDateForm) + QStringLiteral(" to ") + FormatDate(dates.end, kDateForm),
                    vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    // All departments are written through Save without the row check; a single key goes through
    // SaveLoaded, which writes only while the row is stored as loaded.
    if (!HasValidDepartment()) {
        m_data.Save(txtFileValue[kDepartment]->text(), txtFileValue[kSection]->text(), dates);   // every department
    } else if (const RowSaved saved = m_data.SaveLoaded(txtFileValue[kDepartment]->text(), txtFileValue[kSection]->text(), dates);
               !saved.written) {
        // On a stale row, StaleRowText describes what changed, using CutOffData's column labels,
        // and the stored row is reloaded with scope "2" only when a section is typed.
        ShowMessage(StaleRowText(QStringLiteral("cut-off"), saved, CutOffData::kFields) + QStringLiteral("\nThe stored cut-off is shown now."),
                    vbExclamation, ApplicationTitle());
        const QString section = txtFileValue[kSection]->text();   // the stored cut-off read again
        LoadDepartmentCutOff(txtFileValue[kDepartment]->text(), section, section.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
        ShowStatusOfBoxes();
        return;
    }
    // The written dates become the stored state, so saving them again unchanged sends nothing.
    if (HasValidDepartment()) {
        m_stored = dates;
        m_storedFor = scope;
    }
    MarkSaved();
    ShowMessage(QStringLiteral("New cutoff has been successfully saved."), vbInformation, ApplicationTitle());
    ShowStatusOfBoxes();
}

// The stored cut-off of the department and section the boxes hold, shown as a pick shows it.
void frmDepartmentCutOff::ShowCutOffOfBoxes()
{
    // Opens the boxes' department, marking it opened, and either its own cut-off or, through
    // OpenSection, the section's with the same fallbacks as a pick.
    const QString department = BoxesKey().value(0), section = BoxesKey().value(1);
    const UserReach reach = UserReach::Current();
    m_openDepartment = department;
    if (section.isEmpty()) {
        LoadDepartmentCutOff(department, QString(), QStringLiteral("1"));
        ShowPostingStatus(department, QString(), Dates(), QStringLiteral("1"));
    } else {
        OpenSection(department, section, ListOf(kSection).GetItem(section), reach);
    }
}

// Posts (post true) or unposts the schedules after the lock check, validation and a confirmation.
// Covering all departments uses each department's own current cut-off and reports those without
// one. A single department or section uses the dates in the pickers.
void frmDepartmentCutOff::PostSchedules(bool post)
{
    // Under the lock on posted schedules an unposting opens posted days: it asks for what opening
    // a posted day on the schedule grids asks for.
    if (!post && Ctx().gSetup().PostedDaysLocked()) {
        ShowMessage(QStringLiteral("Posted schedules are locked. You are not allowed to unpost them."), vbCritical,
                    QStringLiteral("Warning!"));
        return;
    }
    if (!ValidateCutOff()) return;
    const QString verb = post ? QStringLiteral("POST") : QStringLiteral("UNPOST");
    const bool withSection = !lblDescription[kSection]->text().isEmpty();
    QString question;
    if (AllDepartments()) {
        question =
            post && withSection
                ? QStringLiteral("Are you sure you want to POST the schedules of ALL the department for this current cut-off?")
                : QStringLiteral("Are you sure you want to %1 the schedules of ALL DEPARTMENT for this current Cut-Off?")
                      .arg(verb);
    } else {
        question = QStringLiteral("Are you sure you want to %1 the schedules of the department ").arg(verb) +
                   lblDescription[kDepartment]->text() +
                   (withSection ? QStringLiteral(" and section ") + lblDescription[kSection]->text() : QString()) +
                   QStringLiteral("\n from ") + FormatDate(Dates().start, kDateForm) + QStringLiteral(" to ") +
                   FormatDate(Dates().end, kDateForm) + QStringLiteral("?");
    }
    if (ShowMessage(question, vbYesNo + vbQuestion, ApplicationTitle()) != vbYes) return;
    if (AllDepartments()) {
        // Every department over its own current cut-off (the date pickers stand for none of them).
        const CutOffData::EveryDepartment every = m_data.PostEveryDepartment(post);
        // Both the success and the missing cut-off messages can appear; success is shown only when
        // at least one department was done.
        if (every.done > 0)
            ShowMessage(QStringLiteral("Schedules have been successfully %1ED.").arg(verb), vbInformation, ApplicationTitle());
        if (!every.withoutCutOff.isEmpty())
            ShowMessage(QStringLiteral("These departments have no cut-off; their schedules have not been %1ED:\n").arg(verb) +
                            every.withoutCutOff.join(QLatin1Char('\n')),
                        vbExclamation, ApplicationTitle());
        ShowStatusOfBoxes();
        return;
    }
    // The picker dates are posted as they stand, whether or not they were saved.
    m_data.Post(txtFileValue[kDepartment]->text(), txtFileValue[kSection]->text(), Dates(), post);
    ShowMessage(QStringLiteral("Schedules have been successfully %1ED.").arg(verb), vbInformation, ApplicationTitle());
    ShowStatusOfBoxes();
}

}   // namespace tallora
