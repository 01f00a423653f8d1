/*
 * Files pass slips. Each slip is one employee's trip away during work: a date, a destination, a
 * purpose, departure, expected and actual arrival times, and a type of Official or Personal.
 * Form_Load reads the current timekeeping period and lists the period's slips for employees the
 * user reaches. New or the list button picks an employee and starts a new slip. A list click shows
 * a stored slip locked and records its listed values in m_old, m_stored and m_shown. Edit unlocks
 * it. Save and Delete send those recorded values with the change, and their result tells whether
 * another user altered or removed the slip first. After every save or delete the list is read
 * again and the shown slip is forgotten.
 */
#include "punchlogs/frmPassSlip.h"
#include "core/ColumnLengths.h"
#include "core/EmployeeListPanel.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsEmployeeProfile.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/NamedRows.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "suite/clsFenwood.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace tallora {

namespace {

// Added to each refusal so the message says no write took place.
const char* const kNotSaved = "\r\nData has NOT been saved.";

// Cuts a time to the minute, the form in which m_old and Shown() carry times, so seconds never
// count as a change; for example 08:15:42 becomes 08:15.
QString Minute(const QDateTime& t) { return t.toString(QStringLiteral("MM/dd/yyyy HH:mm")); }

// Gives an empty string for a cell that does not parse, so m_old keeps a blank for a blank or
// unreadable time.
QString MinuteOfCell(const QString& cell)
{
    const auto t = ParseDateTime(cell);
    return t ? Minute(*t) : QString();
}

} // namespace

frmPassSlip::frmPassSlip(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmPassSlip"), QStringLiteral(" Pass Slip"), Placement::TopLeft);

    form.Size(11400, 8460);
    QGroupBox* fraEmployee = form.Frame(QStringLiteral("fraEmployee"), QStringLiteral(" Employee Information "), {120, 60, 5400, 1860});
    const FormBuilder emp = form.In(fraEmployee);
    const char* captions[] = {"Employee # ", "Name ", "Department ", "Position "};
    QLineEdit** boxes[] = {&txtEmpnum, &txtName, &txtDepartment, &txtPosition};
    const char* names[] = {"txtEmpnum", "txtName", "txtDepartment", "txtPosition"};
    // Each label's name is its box's name with the first three characters replaced by "lbl", so
    // "txtEmpnum" gives "lblEmpnum". The boxes are read-only because only ShowEmployee fills them.
    for (int i = 0; i < 4; ++i) {
        emp.Label(QStringLiteral("lbl") + QString::fromLatin1(names[i] + 3), QString::fromLatin1(captions[i]), {120, 330 + i * 360, 1300, 255});
        *boxes[i] = emp.Text(QString::fromLatin1(names[i]), {1440, 300 + i * 360, i == 0 ? 1500 : 3780, 315}, TextLimit::Unsaved());
        (*boxes[i])->setReadOnly(true);
    }
    // Sits at 3000, just right of the employee number box, which starts at 1440 and is 1500 wide,
    // ending at 2940.
    cmdShowList = emp.Button(QStringLiteral("cmdShowList"), QString(), {3000, 300, 420, 315}, [this] { cmdShowList_Click(); });
    cmdShowList->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdShowList->setToolTip(QStringLiteral("Employee list"));

    QGroupBox* fraDetails = form.Frame(QStringLiteral("fraDetails"), QStringLiteral(" Pass Slip Details "), {5640, 60, 5640, 1860});
    const FormBuilder details = form.In(fraDetails);
    details.Label(QStringLiteral("lblDate"), QStringLiteral("Date "), {120, 330, 1200, 255});
    dtpDate = details.Date(QStringLiteral("dtpDate"), {1320, 300, 1600, 315});
    // The date picker shows the date only; the three pickers below keep the times of day.
    dtpDate->setFormat(dtpCustom);
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    details.Label(QStringLiteral("lblDestination"), QStringLiteral("Destination "), {120, 690, 1200, 255});
    txtDestination = details.Text(QStringLiteral("txtDestination"), {1320, 660, 4140, 315}, {"tbtPassSlip", "Destination"});
    details.Label(QStringLiteral("lblPurpose"), QStringLiteral("Purpose "), {120, 1050, 1200, 255});
    txtPurpose = details.Text(QStringLiteral("txtPurpose"), {1320, 1020, 4140, 315}, {"tbtPassSlip", "Purpose"});

    QGroupBox* fraTime = form.Frame(QStringLiteral("fraTime"), QStringLiteral(" Time "), {120, 1980, 5400, 1500});
    const FormBuilder time = form.In(fraTime);
    const char* timeCaptions[] = {"Departure ", "Expected Arrival ", "Actual Arrival "};
    DTPicker** pickers[] = {&dtpDeparture, &dtpExpectedArrival, &dtpActualArrival};
    const char* pickerNames[] = {"dtpDeparture", "dtpExpectedArrival", "dtpActualArrival"};
    for (int i = 0; i < 3; ++i) {
        time.Label(QStringLiteral("lbl") + QString::fromLatin1(pickerNames[i] + 3), QString::fromLatin1(timeCaptions[i]), {120, 330 + i * 360, 1600, 255});
        *pickers[i] = time.Date(QString::fromLatin1(pickerNames[i]), {1800, 300 + i * 360, 1600, 315});
        (*pickers[i])->setFormat(dtpCustom);
        (*pickers[i])->setCustomFormat(QStringLiteral("hh:mm tt"));
    }

    QGroupBox* fraType = form.Frame(QStringLiteral("fraType"), QStringLiteral(" Type "), {5640, 1980, 2400, 1500});
    // Index 0 is Official and index 1 is Personal; Shown() sends them as "0" and "1".
    optType[0] = form.In(fraType).Option(Indexed("optType", 0), QStringLiteral(" Official"), {240, 420, 1900, 255});
    optType[1] = form.In(fraType).Option(Indexed("optType", 1), QStringLiteral(" Personal"), {240, 840, 1900, 255});

    // New calls cmdShowList_Click, so New and the list button both start a slip by choosing an
    // employee. Close has no handler and closes the window. Buttons are laid out three to a row by
    // i % 3 and i / 3: New, Edit and Save on the first row, Delete and Close at 2640 on the
    // second.
    const struct { QPushButton** button; const char* name; const char* caption; void (frmPassSlip::*click)(); } buttons[] = {
        {&cmdNew, "cmdNew", "&New", &frmPassSlip::cmdShowList_Click},
        {&cmdEdit, "cmdEdit", "&Edit", &frmPassSlip::cmdEdit_Click},
        {&cmdSave, "cmdSave", "&Save", &frmPassSlip::cmdSave_Click},
        {&cmdDelete, "cmdDelete", "&Delete", &frmPassSlip::cmdDelete_Click},
        {&cmdExit, "cmdExit", "&Close", nullptr},
    };
    for (int i = 0; i < 5; ++i) {
        // Copied out so that each lambda captures its own handler by value.
        const auto click = buttons[i].click;
        *buttons[i].button = form.Button(QString::fromLatin1(buttons[i].name), QString::fromLatin1(buttons[i].caption),
                                         {8160 + (i % 3) * 1050, 2040 + (i / 3) * 600, 990, 480}, [this, click] {
                                             if (click) (this->*click)();
                                             else close();
                                         });
    }

    // Form_Load appends the timekeeping period to this caption.
    lblList = form.Label(QStringLiteral("lblList"), QStringLiteral(" LIST OF PASS SLIP FROM"), {120, 3660, 6000, 285});
    lblList->setStyleSheet(QStringLiteral("font-weight: bold"));
    form.Label(QStringLiteral("lblSearch"), QStringLiteral("Search"), {7440, 3660, 700, 255});
    txtSearch = form.Text(QStringLiteral("txtSearch"), {8160, 3630, 3120, 315}, TextLimit::Unsaved());
    mshlist = form.Grid(QStringLiteral("mshlist"), {120, 4020, 11160, 4320});
    mshlist->setSelectionMode(flexSelectionByRow);

    // An apostrophe typed into Destination or Purpose is replaced with a backquote as it is typed.
    for (QLineEdit* box : {txtDestination, txtPurpose})
        connect(KeyEvents::Watch(box), &KeyEvents::KeyPress, this, [](int& k) {
            if (k == '\'') k = '`';
        });
    // Enter moves focus through this order using FocusNext. The key code is zeroed so the press
    // goes no further.
    QWidget* order[] = {dtpDate, txtDestination, txtPurpose, dtpDeparture, dtpExpectedArrival, dtpActualArrival, optType[0], optType[1]};
    for (QWidget* w : order)
        connect(KeyEvents::Watch(w), &KeyEvents::KeyDown, this, [this, w](int& k, int) {
            if (k != vbKeyReturn) return;
            k = 0;
            FocusNext(w);
        });
    // Each time picker takes the date picker's value, so the times follow the slip's date when the
    // date changes.
    connect(dtpDate, &DTPicker::Change, this, [this] {
        for (DTPicker* p : {dtpDeparture, dtpExpectedArrival, dtpActualArrival}) p->setValue(dtpDate->Value());
    });
    EmployeeListPanel::Rule list;
    list.searchCol = 1;   // "Employee Name", the first column after the fixed one
    // The panel ties the search box to the list, matching on the column given in `list`.
    auto* panel = new EmployeeListPanel(mshlist, txtSearch, list, this);
    // a slip found by the search, or lit by an arrow key, is shown as a click shows it
    panel->OnFound([this](int row) {
        // If the user keeps unsaved edits, the found row is not shown.
        if (IsChanged() && !DisregardChanges()) return;
        mshlist->setRow(row);
        mshlist_Click();
    });
    // Arrow keys on the list show the slip the same way a click does.
    FollowListKeys(mshlist, [this] { mshlist_Click(); });
    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    // Edits in these fields are counted as unsaved changes, subject to CanMarkChanged below.
    WatchEdits({dtpDate, txtDestination, txtPurpose, dtpDeparture, dtpExpectedArrival, dtpActualArrival, optType[0], optType[1]});
}

// Loads the current timekeeping settings first, because the caption and LoadPassSlipList both read
// the period's start and end dates from them. Until a slip is shown or begun, Edit, Delete and
// Save stay off.
void frmPassSlip::Form_Load()
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();
    lblList->setText(lblList->text() + QStringLiteral(" ") + setup.StartDate() + QStringLiteral(" TO ") + setup.EndDate());
    SetPassSlipEntryEnabled(false);
    LoadPassSlipList();
    m_isNew = true;
    for (QPushButton* b : {cmdDelete, cmdEdit, cmdSave}) b->setEnabled(false);
    MarkSaved();
}

// Edits count as unsaved only while Save is enabled, so a locked slip being shown is not taken for
// a change.
bool frmPassSlip::CanMarkChanged() const { return cmdSave->isEnabled(); }

// Either option button moves focus to Save, and only when Save is enabled; otherwise focus stays
// where it is. Every other field moves to the next one in `order`, so Actual Arrival goes to
// optType[0].
void frmPassSlip::FocusNext(QWidget* from)
{
    QWidget* order[] = {dtpDate, txtDestination, txtPurpose, dtpDeparture, dtpExpectedArrival, dtpActualArrival, optType[0]};
    if (from == optType[0] || from == optType[1]) {
        if (cmdSave->isEnabled()) cmdSave->setFocus();
        return;
    }
    for (int i = 0; i + 1 < int(std::size(order)); ++i)
        if (order[i] == from) order[i + 1]->setFocus();
}

// Reads the period's slips, filtered by report group when selection by report group is "1" and by
// company when multiple company is "1". Grid row r then shows m_slips[r - 1], which mshlist_Click
// relies on.
void frmPassSlip::LoadPassSlipList()
{
    const UserContext& ctx = Ctx();
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    m_slips = m_data.PassSlips(setup.StartDate(), setup.EndDate(), setup.WithSelectionByReportGroup() == QLatin1String("1"),
                               ctx.gReportGroupCode, setup.IsMultipleCompany() == QLatin1String("1"), ctx.gCompanyCode);
    // Of those, the slips of the employees the user reaches.
    const auto reached = UserReach::Current().EmployeeTest();
    // Dropped here so that the list and m_slips stay in step.
    std::erase_if(m_slips, [&](const PassSlipRow& slip) { return !reached(slip.empnum); });
    mshlist->setRedraw(false);
    mshlist->setFixedCols(1);
    // The last three columns are hidden: the times as the saves name them.
    mshlist->BindRows(NamedRows(m_slips, {{"Employee Name", &PassSlipRow::name},
                                          {"Empnum", &PassSlipRow::empnum},
                                          {"Date", &PassSlipRow::date},
                                          {"Destination", &PassSlipRow::destination},
                                          {"Purpose", &PassSlipRow::purpose},
                                          {"Departure", &PassSlipRow::departure},
                                          {"Expected Arrival", &PassSlipRow::expectedArrival},
                                          {"Actual Arrival", &PassSlipRow::actualArrival},
                                          {"Type", &PassSlipRow::type},
                                          {"DepartureTime", &PassSlipRow::departureTime},
                                          {"ExpectedArrivalTime", &PassSlipRow::expectedArrivalTime},
                                          {"ActualArrivalTime", &PassSlipRow::actualArrivalTime}}));
    // Keeps a header row and one empty row even when there are no slips. The empty row has no
    // m_slips entry, so a click on it is ignored.
    if (mshlist->Rows() < 2) mshlist->setRows(2);
    FormatPassSlipGrid();
    mshlist->setRedraw(true);
}

void frmPassSlip::FormatPassSlipGrid()
{
    // The header texts are written cell by cell: the three hidden columns keep their data.
    if (mshlist->Cols() < 13) mshlist->setCols(13);
    const QStringList headers = QStringLiteral("   | Employee Name | Empnum | Date | Destination | Purpose | Departure | "
                                               "Expected Arrival | Actual Arrival | Type ||| ")
                                    .split(QLatin1Char('|'));
    for (int c = 0; c < 13; ++c) mshlist->setTextMatrix(0, c, c < 10 ? headers[c] : QString());
    // A width of 0 hides Empnum (column 2) and the three time columns (10 to 12).
    const int widths[] = {300, 2500, 0, 1200, 3000, 3000, 1300, 1500, 1500, 1500, 0, 0, 0};
    for (int c = 0; c < 13; ++c) mshlist->setColWidth(c, widths[c]);
    // Centers the Date, Departure, Expected Arrival and Actual Arrival columns.
    for (int c : {3, 6, 7, 8}) {
        mshlist->setColAlignment(c, flexAlignCenterCenter);
        mshlist->setColAlignmentFixed(c, flexAlignCenterCenter);
    }
}

void frmPassSlip::SetPassSlipEntryEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{dtpDate, txtDestination, txtPurpose, dtpDeparture, dtpExpectedArrival,
                                                       dtpActualArrival, optType[0], optType[1]})
        w->setEnabled(enabled);
}

// Clears only the slip fields. The employee and the date are kept, the three times reset to the
// date picker's value, and the type returns to Official. The Filling guard is held while these
// settings are made.
void frmPassSlip::ClearPassSlipEntry()
{
    auto filling = Filling();
    txtDestination->clear();
    txtPurpose->clear();
    for (DTPicker* p : {dtpDeparture, dtpExpectedArrival, dtpActualArrival}) p->setValue(dtpDate->Value());
    optType[0]->setChecked(true);
}

// Loads the profile into the shared gEmployeeProfile. cmdShowList reads its report group right
// after this call, so this must come first. The name is built as "Last, First Middle".
void frmPassSlip::ShowEmployee(const QString& empnum)
{
    UserContext& ctx = Ctx();
    txtEmpnum->setText(empnum);
    clsEmployeeProfile& profile = ctx.gEmployeeProfile();
    profile.GetEmployeeProfile(empnum);
    txtName->setText(profile.Lastname() + QStringLiteral(", ") + profile.Firstname() + QStringLiteral(" ") + profile.Middlename());
    txtPosition->setText(ctx.gListProvider->objposition().GetItem(profile.PositionCode()));
    txtDepartment->setText(ctx.gListProvider->objDepartment().GetItem(profile.DepartmentCode()));
}

void frmPassSlip::cmdShowList_Click()
{
    UserContext& ctx = Ctx();
    const QString name = txtName->text();
    // Takes the text before the first comma, which is the last name ShowEmployee wrote, as the
    // list's starting search; an empty name gives no search.
    const QString search = name.trimmed().isEmpty() ? QString() : name.section(QLatin1Char(','), 0, 0);
    Fenwood::clsList employees = ctx.gListProvider->objEmployee();
    // A cancelled pick returns before the question about unsaved changes is asked.
    if (!UserReach::Current().ShowList(employees, search, QStringLiteral("1"), ctx.gCompanyCode)) return;
    if (IsChanged() && !DisregardChanges()) return;
    // a new slip: the slip shown is forgotten, Edit and Delete wait for a slip shown again
    ForgetShownSlip();
    ShowEmployee(employees.Code());

    clsPayrollSetup& setup = ctx.gPayrollSetup();
    // With selection by report group on, an employee from another report group is refused. The
    // slip fields are cleared and locked and Save is turned off.
    if (setup.WithSelectionByReportGroup() == QLatin1String("1") &&
        ctx.gEmployeeProfile().ReportGroupCode() != ctx.gReportGroupCode) {
        MsgBox(QStringLiteral("You are only allowed to add employee from ") + ctx.gListProvider->objRepGroup().GetItem(ctx.gReportGroupCode) +
                   QStringLiteral("."),
               vbExclamation + vbOKOnly, QStringLiteral("Message"));
        ClearPassSlipEntry();
        SetPassSlipEntryEnabled(false);
        cmdSave->setEnabled(false);
        MarkSaved();
        return;
    }
    SetPassSlipEntryEnabled(true);
    {
        auto filling = Filling();
        // The new slip's date starts at the first day of the period.
        if (const auto start = ParseDate(setup.StartDate())) dtpDate->setValue(*start);
    }
    dtpDate->setFocus();
    // Runs after the date is set, so the three times take the new date.
    ClearPassSlipEntry();
    m_isNew = true;
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    MarkSaved();
}

// m_shownRow 0 is the mark that Edit, a Save that changes a slip, and Delete all check. m_litRow
// is not reset here; callers that reread the list clear it themselves.
void frmPassSlip::ForgetShownSlip()
{
    m_shownRow = 0;
    m_old = {};
    m_stored = {};
    m_shown = {};
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
}

QString frmPassSlip::ShownSlipText() const
{
    // Uses the listed departure from m_old, not the picker, so it names the slip on file even
    // after its times are edited.
    return txtName->text().trimmed() + QStringLiteral(" - departure ") + m_old.departure;
}

void frmPassSlip::mshlist_Click()
{
    const int r = mshlist->Row();
    // Row 0 is the header, and rows past m_slips are padding.
    if (r < 1 || r > int(m_slips.size())) return;
    const PassSlipRow& slip = m_slips[size_t(r - 1)];
    const QString empnum = slip.empnum;
    if (empnum.trimmed().isEmpty()) return;
    // No keeps the typed slip, the light on the slip shown and the buttons as they were
    if (IsChanged() && !DisregardChanges()) {
        // Puts the selection back on the row whose slip the boxes still show.
        if (m_litRow >= 1 && m_litRow < mshlist->Rows()) mshlist->setRow(m_litRow);
        return;
    }
    m_shownRow = m_litRow = r;
    // the listed slip shown ends a new one begun before: its boxes wait for Edit, and a save then
    // changes this slip, never files a copy of it
    m_isNew = false;
    SetPassSlipEntryEnabled(false);
    cmdSave->setEnabled(false);
    cmdDelete->setEnabled(true);
    cmdEdit->setEnabled(true);
    const QString times[] = {slip.departureTime, slip.expectedArrivalTime, slip.actualArrivalTime};
    {
        auto filling = Filling();
        if (const auto date = ParseDateTime(slip.date)) dtpDate->setValue(*date);
        txtDestination->setText(slip.destination);
        txtPurpose->setText(slip.purpose);
        DTPicker* pickers[] = {dtpDeparture, dtpExpectedArrival, dtpActualArrival};
        for (int i = 0; i < 3; ++i)
            if (const auto t = ParseDateTime(times[i])) pickers[i]->setValue(*t);
        const QString type = slip.type.trimmed().toUpper();
        // Exclusivity is turned off so both options can be set independently. A type that is
        // neither word leaves both unchecked; for example "official " becomes "OFFICIAL" and
        // checks only optType[0].
        optType[0]->setAutoExclusive(false);
        optType[1]->setAutoExclusive(false);
        optType[0]->setChecked(type == QLatin1String("OFFICIAL"));
        optType[1]->setChecked(type == QLatin1String("PERSONAL"));
        optType[0]->setAutoExclusive(true);
        optType[1]->setAutoExclusive(true);
    }
    // The listed values at minute resolution, which Save and Delete send so the stored row can be
    // matched.
    m_old = {MinuteOfCell(slip.date), MinuteOfCell(times[0]), MinuteOfCell(times[1]), MinuteOfCell(times[2])};
    m_stored = slip.stored;
    ShowEmployee(empnum);
    // Taken after ShowEmployee because Shown() includes the employee number; Save compares against
    // this snapshot to detect no change.
    m_shown = Shown();
    MarkSaved();
}

void frmPassSlip::cmdEdit_Click()
{
    // Edit only unlocks the fields; m_old, m_stored and m_shown still hold the listed slip.
    if (m_shownRow == 0) return;   // no listed slip shown
    m_isNew = false;
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(true);
    SetPassSlipEntryEnabled(true);
}

PassSlipValues frmPassSlip::Shown() const
{
    // Dates are sent as MM/dd/yyyy and times cut to the minute, so two readings of unchanged boxes
    // compare equal.
    return {txtEmpnum->text(),
            dtpDate->Date().toString(QStringLiteral("MM/dd/yyyy")),
            txtDestination->text().trimmed(),
            txtPurpose->text().trimmed(),
            Minute(dtpDeparture->Value()),
            Minute(dtpExpectedArrival->Value()),
            Minute(dtpActualArrival->Value()),
            optType[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1")};
}

bool frmPassSlip::ValidatePassSlip()
{
    QString reason;
    const PassSlipValues v = Shown();
    // Only the first failing check is reported. Departure must be strictly earlier: a departure of
    // 08:00 with an expected arrival of 08:00 is refused.
    if (v.destination.isEmpty()) reason = QStringLiteral("Destination is empty.");
    else if (v.purpose.isEmpty()) reason = QStringLiteral("Purpose is empty.");
    else if (dtpDeparture->Value() >= dtpExpectedArrival->Value()) reason = QStringLiteral("Expected arrival must be greater than the departure.");
    else if (dtpDeparture->Value() >= dtpActualArrival->Value()) reason = QStringLiteral("Actual arrival must be greater than the departure.");
    else if (m_data.FindPassSlipConflict(v) && m_isNew)
        reason = QStringLiteral("Time of departure or actual arrival is conflict with the previous filed pass slip. ");
    if (reason.isEmpty()) return true;
    MsgBox(reason + QString::fromLatin1(kNotSaved), vbExclamation + vbOKOnly, ApplicationTitle());
    return false;
}

void frmPassSlip::cmdSave_Click()
{
    if (!m_isNew && m_shownRow == 0) {   // a change needs the listed slip it changes
        MsgBox(QStringLiteral("No listed pass slip is shown to change.") + QString::fromLatin1(kNotSaved), vbExclamation + vbOKOnly,
               ApplicationTitle());
        return;
    }
    if (!m_isNew && Shown() == m_shown) {   // the listed slip as it was shown: nothing is sent
        ShowNothingToSave();
        return;
    }
    if (!ValidatePassSlip()) return;
    // the question names the slip saved: a new one, or the listed one it changes
    const QString slip = txtName->text().trimmed() + QStringLiteral(" - departure ") + Minute(dtpDeparture->Value());
    // When a change moves the departure, both sides are named, for example "..., departure 08:00,
    // now ... - departure 08:30".
    if (MsgBox(QStringLiteral("Are you sure you want to save?\r\n") + (m_isNew || slip == ShownSlipText() ? slip : ShownSlipText() + QStringLiteral(", now ") + slip),
               vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    // Read again after the question, so the values sent are the ones in the boxes at that moment.
    const PassSlipValues v = Shown();
    if (m_isNew) {
        // the conflict looked for again in the save: a slip another user filed while the question was open
        if (!m_data.SaveNewPassSlip(v)) {
            MsgBox(QStringLiteral("Time of departure or actual arrival is conflict with the previous filed pass slip. ") +
                       QString::fromLatin1(kNotSaved),
                   vbExclamation + vbOKOnly, ApplicationTitle());
            return;
        }
        MsgBox(QStringLiteral("Data has been successfully saved."), vbInformation + vbOKOnly, ApplicationTitle());
    } else if (const RowSaved saved = m_data.UpdatePassSlip(v, m_old, m_stored); saved.written) {
        MsgBox(QStringLiteral("Data has been successfully updated."), vbInformation + vbOKOnly, ApplicationTitle());
    } else if (saved.removed) {
        MsgBox(QStringLiteral("Nothing was saved: the pass slip is no longer on file as it was listed (another user changed "
                              "its times or deleted it)."),
               vbExclamation + vbOKOnly, ApplicationTitle());
    } else {
        MsgBox(StaleRowText(QStringLiteral("pass slip"), saved, LogFilingsData::kPassSlipFields), vbExclamation + vbOKOnly, ApplicationTitle());
    }
    // Whatever the outcome, the list is reread and the form is locked with no slip shown.
    LoadPassSlipList();
    ForgetShownSlip();
    m_litRow = 0;   // the list was read again
    cmdSave->setEnabled(false);
    SetPassSlipEntryEnabled(false);
    MarkSaved();
}

void frmPassSlip::cmdDelete_Click()
{
    // the slip the boxes show, named in the question
    if (m_shownRow == 0) {
        MsgBox(QStringLiteral("No listed pass slip is shown. Choose the slip to delete from the list. Nothing was deleted."),
               vbExclamation + vbOKOnly, ApplicationTitle());
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to delete the selected record?\r\n") + ShownSlipText(), vbYesNo + vbQuestion,
               ApplicationTitle()) != vbYes)
        return;
    // Matches on the listed values, like a change does, and reports which of the three outcomes
    // happened.
    if (const RowSaved deleted = m_data.DeletePassSlip(txtEmpnum->text(), m_old, m_stored); deleted.written)
        MsgBox(QStringLiteral("Record has been successfully deleted."), vbInformation + vbOKOnly, ApplicationTitle());
    else if (!deleted.removed)
        MsgBox(QStringLiteral("Nothing was deleted: another user changed this pass slip since it was shown (%1).")
                   .arg(ChangedFieldsText(deleted, LogFilingsData::kPassSlipFields)),
               vbExclamation + vbOKOnly, ApplicationTitle());
    else
        MsgBox(QStringLiteral("Nothing was deleted: the pass slip is no longer on file as it was listed (another user changed "
                              "its times or deleted it)."),
               vbExclamation + vbOKOnly, ApplicationTitle());
    // Whatever the outcome, the form returns to its starting state: no slip shown, the list
    // reread, and only New and Close enabled.
    ClearPassSlipEntry();
    m_isNew = true;
    ForgetShownSlip();
    m_litRow = 0;   // the list is read again
    LoadPassSlipList();
    for (QPushButton* b : {cmdEdit, cmdSave, cmdDelete}) b->setEnabled(false);
    cmdNew->setEnabled(true);
    cmdExit->setEnabled(true);
    MarkSaved();
}

} // namespace tallora
