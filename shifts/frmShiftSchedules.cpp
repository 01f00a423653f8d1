/*
 * Keeps the company's shift records: a grid lists every shift, searchable by code or description,
 * and the boxes beside it show, add or change one shift. The times typed are turned into working
 * hours as they change, and the break type and pay type choices enable or reset the boxes that go
 * with them. m_list holds the listed records in grid order; m_shownCode, m_shown and m_rowShown
 * remember which listed shift the details show, and m_entryMode, m_editing and m_adding tell
 * whether the details are being typed, edited or added. Setting m_quietMove around grid row moves
 * made by code keeps those moves from re-showing details, and Filling() scopes keep programmatic
 * fills from recomputing hours. Showing the window runs Form_Activate, which reloads the list and
 * shows the chosen shift; saving and deleting go through m_data and then refresh the list.
 */
#include "shifts/frmShiftSchedules.h"
#include "core/SharedRoutines.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsCompanySetup.h"
#include "platform/db/NamedRows.h"
#include "platform/db/SqlText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "suite/clsFenwood.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tallora {

namespace {

// The list's columns, in the order of ShiftListColumn: heading, width, alignment and the shift's
// value. A new column is one line here; the details come from the chosen shift's record.
struct ListColumn {
    // Column heading text; the spaces pad the heading in the grid.
    const char* heading;
    int width;
    int alignment;
    // Reads the column's text from a record; the table's lambdas capture nothing, so they convert
    // to this plain function pointer.
    QString (*text)(const ShiftRecord&);
};
// Codes go in column 0 and descriptions in column 1; Initialize_Grid and ColumnRows both read this
// table, so headings and cells stay in step.
const ListColumn kListColumns[] = {
    {" CODE ", 1000, flexAlignCenterCenter, [](const ShiftRecord& s) { return s.code; }},
    {" DESC ", 5100, flexAlignLeftCenter, [](const ShiftRecord& s) { return s.description; }},
};
// Keeps the table's row count equal to kShiftListColumns, so adding a column in one place without
// the other fails to compile.
static_assert(std::size(kListColumns) == kShiftListColumns);

// Title used for every warning and refusal message on this screen.
const QString kWarning = QStringLiteral("Warning!");

// Builds an hour or minute box whose items are the zero-padded numbers 0 to count-1, so an item's
// index equals its value: count 24 gives "00" to "23", and index 5 reads "05". SetTime relies on
// this.
QComboBox* TimeList(const FormBuilder& form, const char* name, int index, int count, TwipsRect r)
{
    QComboBox* box = form.Combo(Indexed(name, index), r);
    // Editable, so a time outside the list can be typed; Compute_WorkingHR and cmdSave_Click check
    // what was typed.
    box->setEditable(true);
    for (int i = 0; i < count; ++i) box->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    box->setCurrentIndex(0);
    return box;
}

} // namespace

// Lays out the list on the left and the details frame on the right, then wires each box to the
// recomputation, Save enabling and list handling it needs.
frmShiftSchedules::frmShiftSchedules(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmShiftSchedules"), QStringLiteral(" Shift Maintenance"), Placement::TopLeft);

    form.Size(12600, 7320);

    // The list and its search.
    auto* fraSearch = form.Add<QWidget>(QStringLiteral("fraSearch"), {120, 90, 2640, 315});
    // The two options decide what Search matches: Code (this one) when checked, otherwise
    // Description.
    search = form.In(fraSearch).Option(Indexed("search", 0), QStringLiteral("Code"), {0, 30, 900, 255});
    searchOpt = form.In(fraSearch).Option(Indexed("searchOpt", 1), QStringLiteral("Description"), {960, 30, 1560, 255});
    txtSearch = form.Text(QStringLiteral("txtSearch"), {2760, 90, 3960, 315}, TextLimit::Unsaved());
    auto* lblList = form.Label(QStringLiteral("lblList"), QStringLiteral(" Shift Schedules"), {120, 480, 6600, 285});
    lblList->setStyleSheet(QStringLiteral("background:#1f3f6f;color:white;font-weight:bold;"));
    // The shift list; row selection keeps a whole shift lit, and the grid's row number minus its
    // fixed heading row indexes m_list.
    mshPeriodList = form.Grid(QStringLiteral("mshPeriodList"), {120, 765, 6600, 5040});
    mshPeriodList->setSelectionMode(flexSelectionByRow);
    auto* lblHelp = form.Label(QStringLiteral("lblHelp"),
        QStringLiteral("Click on the list to select which item to modify. You can change the setings of a particular shift "
                       "record by clicking on EDIT button at the bottom of this form. Click the ADD button to create a new "
                       "shift schedule."),
        {120, 5880, 6600, 720});
    lblHelp->setWordWrap(true);

    // The details.
    auto* fraDetails = form.Frame(QStringLiteral("fraDetails"), QStringLiteral("Shift Details"), {6900, 90, 5580, 5790});
    const FormBuilder d = form.In(fraDetails);
    d.Label(QStringLiteral("lblShift"), QStringLiteral("Shift Code"), {150, 330, 1500, 255});
    txtShift = d.Text(QStringLiteral("txtShift"), {1680, 300, 1200, 315}, {"tbcShifts", "Code"});
    d.Label(QStringLiteral("lblDesc"), QStringLiteral("Description"), {150, 720, 1500, 255});
    txtDescription = d.Text(QStringLiteral("txtDescription"), {1680, 690, 3720, 315}, {"tbcShifts", "Description"});
    // Rows of the four times: time in, time out, break out (start), break in (end).
    const struct { const char* caption; int index; int top; } times[] = {
        {"Time IN", 0, 1080}, {"Time OUT", 1, 1470}, {"Break OUT", 3, 1860}, {"Break IN", 2, 2250}};
    // Each time row gets a label, a 24-item hour box and a 60-item minute box, stored at the row's
    // index: 0 in, 1 out, 2 break in, 3 break out. Break OUT is placed above Break IN although its
    // index is 3.
    for (const auto& t : times) {
        d.Label(Indexed("lblTime", t.index), QString::fromLatin1(t.caption), {150, t.top + 30, 1500, 255});
        cmbHour[t.index] = TimeList(d, "cmbHour", t.index, 24, {1680, t.top, 735, 315});
        d.Label(Indexed("lblColon", t.index), QStringLiteral(":"), {2445, t.top + 30, 90, 255});
        cmbMin[t.index] = TimeList(d, "cmbMin", t.index, 60, {2565, t.top, 735, 315});
    }
    d.Label(QStringLiteral("lblWorkingHr"), QStringLiteral("Working Hours"), {150, 2670, 1500, 255});
    // Working hours are only ever written by the computation or by a shown record, never typed.
    txtWorkingHr = d.Text(QStringLiteral("txtWorkingHr"), {1680, 2640, 1000, 315}, TextLimit::Unsaved());
    txtWorkingHr->setReadOnly(true);
    d.Label(QStringLiteral("lblGrace"), QStringLiteral("Grace Period"), {3000, 2670, 1300, 255});
    // Filled by Form_Activate from m_data.GracePeriod(); it is only shown.
    txtGracePeriod = d.Text(QStringLiteral("txtGracePeriod"), {4380, 2640, 1020, 315}, TextLimit::Unsaved());
    txtGracePeriod->setReadOnly(true);
    d.Label(QStringLiteral("lblStatus"), QStringLiteral("Status"), {150, 3060, 1500, 255});
    chkStatus = d.Check(QStringLiteral("chkStatus"), QStringLiteral("Active"), {1680, 3030, 1200, 285});
    chkRest = d.Check(QStringLiteral("chkRest"), QStringLiteral("Rest Day"), {3000, 3030, 1500, 285});
    d.Label(QStringLiteral("lblBreakMin"), QStringLiteral("Break (Minutes)"), {150, 3450, 1500, 255});
    // Four characters at most, and the key handler below lets only digits through.
    txtBreakMin = d.Text(QStringLiteral("txtBreakMin"), {1680, 3420, 735, 315}, TextLimit::Characters(4));
    chkLesstoWorkingHr = d.Check(QStringLiteral("chkLesstoWorkingHr"), QStringLiteral("Less to Working Hrs."),
                                 {2565, 3435, 2800, 285});
    d.Label(QStringLiteral("lblBreakType"), QStringLiteral("Break Type :"), {150, 3840, 1500, 255});
    auto* fraBreakType = d.Add<QWidget>(QStringLiteral("fraBreakType"), {1680, 3810, 3700, 315});
    // Break type 0 is Fixed and 1 is Flexible; ChooseBreakType enables the boxes that go with
    // each.
    optFileValue[0] = d.In(fraBreakType).Option(Indexed("optFileValue", 0), QStringLiteral(" Fixed"), {0, 30, 1200, 255});
    optFileValue[1] = d.In(fraBreakType).Option(Indexed("optFileValue", 1), QStringLiteral(" Flexible"), {1320, 30, 1400, 255});
    auto* fraPayType = d.Frame(QStringLiteral("fraPayType"), QStringLiteral("Pay Type"), {150, 4200, 5250, 630});
    const char* const payTypes[4] = {"On Logs", "With Pay", "Without Pay", "Flexible"};
    const int payLeft[4] = {120, 1250, 2450, 3950}, payWidth[4] = {1100, 1150, 1450, 1200};
    // Option i stands for pay type i + 1 in Details and DisplayData; option 3, Flexible, is the
    // one that opens the minutes box.
    for (int i = 0; i < 4; ++i)
        optType[i] = d.In(fraPayType).Option(Indexed("optType", i), QString::fromLatin1(payTypes[i]),
                                             {payLeft[i], 270, payWidth[i], 255});
    d.Label(QStringLiteral("lblFlexi"), QStringLiteral("Minutes"), {150, 4980, 1500, 255});
    txtFlexiMinutes = d.Text(QStringLiteral("txtFlexiMinutes"), {1680, 4950, 735, 315}, TextLimit::Characters(4));
    // Stays disabled until the Flexible pay type is chosen.
    txtFlexiMinutes->setEnabled(false);
    d.Label(QStringLiteral("lblSection"), QStringLiteral("Sec Code"), {150, 5370, 1500, 255});
    txtFileValue = d.Text(Indexed("txtFileValue", 0), {1680, 5340, 900, 315}, {"tbcShifts", "SectionCode"});
    // Disabled for typing: the section code is set from the list that cmdShowList opens.
    txtFileValue->setEnabled(false);
    cmdShowList = d.Button(Indexed("cmdShowList", 0), QStringLiteral("..."), {2600, 5340, 360, 315},
                           [this] { cmdShowList_Click(); });
    lblDescription = d.Text(Indexed("lblDescription", 0), {2985, 5340, 2415, 315}, TextLimit::Unsaved());
    lblDescription->setReadOnly(true);

    auto* fraStatus = form.Frame(QStringLiteral("fraStatus"), QStringLiteral("Payroll Status"), {6900, 5940, 5580, 660});
    // Clicking either box runs SetPayrollStatus, which puts both back to the company setup's
    // stored status, so a click does not change what they show.
    chkProcessed = form.In(fraStatus).Check(QStringLiteral("chkProcessed"), QStringLiteral("Processed"), {150, 300, 1800, 255},
                                            [this] { SetPayrollStatus(); });
    chkPosted = form.In(fraStatus).Check(QStringLiteral("chkPosted"), QStringLiteral("Posted / Accumulated"),
                                         {2100, 300, 3000, 255}, [this] { SetPayrollStatus(); });

    const int by = 6720;
    cmdAdd = form.Button(QStringLiteral("cmdAdd"), QStringLiteral("&New Period"), {120, by, 1320, 420}, [this] { cmdAdd_Click(); });
    cmdEdit = form.Button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), {1500, by, 1100, 420}, [this] { cmdEdit_Click(); });
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {2660, by, 1100, 420}, [this] { cmdSave_Click(); });
    cmdDelete = form.Button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), {3820, by, 1100, 420},
                            [this] { cmdDelete_Click(); });
    cmdForceRefresh = form.Button(QStringLiteral("cmdForceRefresh"), QStringLiteral("Refresh"), {4980, by, 1100, 420},
                                  [this] { cmdForceRefresh_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("&Close"), {11380, by, 1100, 420}, [this] { close(); });

    // Events.
    for (int i = 0; i < 4; ++i)
        for (QComboBox* box : {cmbHour[i], cmbMin[i]}) {
            // Typing into a time box enables Save even before the text is accepted as an item.
            connect(box, &QComboBox::editTextChanged, this, [this] { cmdSave->setEnabled(true); });
            // An item chosen from the list recomputes hours at once, but not while a fill is under
            // way.
            connect(box, &QComboBox::currentIndexChanged, this, [this] { if (!IsFilling()) Compute_WorkingHR(); });
            // Both the combo and its line edit are filtered: focus on either selects the text, and
            // leaving the line edit recomputes hours.
            box->installEventFilter(this);
            box->lineEdit()->installEventFilter(this);
            WatchEdit(box);
        }
    connect(txtShift, &QLineEdit::textChanged, this, [this] {
        cmdSave->setEnabled(true);
        // Only while a code is being typed (New, or Edit after the code is put back) is each
        // keystroke checked against the listed codes.
        if (m_entryMode) CheckDuplicateCode();
    });
    connect(txtDescription, &QLineEdit::textChanged, this, [this] { cmdSave->setEnabled(true); });
    connect(chkStatus, &QCheckBox::clicked, this, [this] { cmdSave->setEnabled(true); });
    connect(txtBreakMin, &QLineEdit::textChanged, this, [this] { if (!IsFilling()) Compute_WorkingHR(); });
    // Return runs the less-break computation and is swallowed by setting the key to 0; every other
    // key passes through DigitsOnlyKey.
    connect(KeyEvents::Watch(txtBreakMin), &KeyEvents::KeyPress, this, [this](int& k) {
        if (k == vbKeyReturn) {
            k = 0;
            chkLesstoWorkingHr_Click();
            return;
        }
        k = DigitsOnlyKey(k);
    });
    connect(chkLesstoWorkingHr, &QCheckBox::clicked, this, [this] { chkLesstoWorkingHr_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(optFileValue[i], &QRadioButton::clicked, this, [this, i] { ChooseBreakType(i, true); });
    for (int i = 0; i < 4; ++i)
        connect(optType[i], &QRadioButton::clicked, this, [this, i] { ChoosePayType(i); });
    connect(txtFileValue, &QLineEdit::textChanged, this, [this](const QString& code) {
        // An empty section means any section; otherwise the description is looked up in the
        // section code list.
        lblDescription->setText(code.isEmpty() ? QStringLiteral("ANY") : Ctx().gListProvider->objsectioncode().GetItem(code));
    });
    txtSearch->installEventFilter(this);
    // textEdited fires only for the user's typing, so the "Search" placeholder set in Form_Load
    // does not start a search.
    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& text) { Search(text); });
    connect(mshPeriodList, &FlexGrid::Click, this, [this] { mshPeriodList_Click(); });
    // RowColChange also fires when code moves the row; m_quietMove set around such moves keeps
    // them from showing details again.
    connect(mshPeriodList, &FlexGrid::RowColChange, this, [this] { if (!m_quietMove) mshPeriodList_Click(); });

    WatchEdits({txtShift, txtDescription, chkStatus, txtBreakMin, chkLesstoWorkingHr, chkRest, optFileValue[0],
                optFileValue[1], optType[0], optType[1], optType[2], optType[3], txtFlexiMinutes});

    // Tab order follows the screen: time in, time out, status, then break out (index 3) before
    // break in (index 2).
    setTabOrder(txtSearch, txtShift);
    setTabOrder(txtShift, txtDescription);
    setTabOrder(txtDescription, cmbHour[0]);
    setTabOrder(cmbHour[0], cmbMin[0]);
    setTabOrder(cmbMin[0], cmbHour[1]);
    setTabOrder(cmbHour[1], cmbMin[1]);
    setTabOrder(cmbMin[1], chkStatus);
    setTabOrder(chkStatus, cmbHour[3]);
    setTabOrder(cmbHour[3], cmbMin[3]);
    setTabOrder(cmbMin[3], cmbHour[2]);
    setTabOrder(cmbHour[2], cmbMin[2]);
    setTabOrder(cmbMin[2], cmdSave);
    setTabOrder(cmdSave, cmdExit);
    setTabOrder(cmdExit, cmdAdd);
    setTabOrder(cmdAdd, cmdEdit);
    setTabOrder(cmdEdit, cmdDelete);
}

// Starts with no shift chosen: Save, Edit and Delete off, the grey "Search" placeholder, an active
// shift with the first pay type and a fixed break; the list itself is loaded when the window is
// activated.
void frmShiftSchedules::Form_Load()
{
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    search->setChecked(true);
    {
        // The fill scope keeps these settings from recomputing hours; ChooseBreakType gets false
        // for the same reason.
        auto filling = Filling();
        txtSearch->setText(QStringLiteral("Search"));
        txtSearch->setStyleSheet(QStringLiteral("color: grey;"));
        chkStatus->setChecked(true);
        optType[0]->setChecked(true);
        optFileValue[0]->setChecked(true);
        ChooseBreakType(0, false);
        txtWorkingHr->setText(QStringLiteral("0"));
    }
    Initialize_Grid();
}

// Hooks the window's activation once: inside an MDI area each activation of this sub window runs
// Form_Activate; outside one, or when already active, it runs now.
void frmShiftSchedules::showEvent(QShowEvent* event)
{
    EditScreen::showEvent(event);
    // A window shown again would otherwise connect the activation handler a second time and run
    // Form_Activate twice per activation.
    if (m_activationHooked) return;
    m_activationHooked = true;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->mdiArea()) {
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
            if (w == sub) Form_Activate();
        });
        // Not the active sub window yet: the activation signal will run Form_Activate when it
        // becomes active.
        if (sub->mdiArea()->activeSubWindow() != sub) return;
    }
    Form_Activate();
}

// Brings the payroll status and grace period up to date on every activation, then reloads the list
// and shows again the shift that was shown, matched by code ignoring case and surrounding blanks,
// or the first listed one.
void frmShiftSchedules::Form_Activate()
{
    SetPayrollStatus();
    txtGracePeriod->setText(QString::number(m_data.GracePeriod()));
    // Unsaved details, a new shift or an edit under way stay as they are, with the list they
    // were shown from (the main window regaining the focus activates the window too).
    if (IsChanged() || m_editing) return;
    // The shift the user chose is shown again as stored now; the first one when none is shown.
    const QString kept = m_rowShown ? m_shownCode : QString();
    RefreshGrid();
    // Row 1 is the first shift under the heading row; with only the heading left, no row is
    // chosen.
    int row = mshPeriodList->Rows() > 1 ? 1 : 0;
    for (int r = 1; !kept.isEmpty() && r < mshPeriodList->Rows(); ++r)
        if (const ShiftRecord* s = ListedShift(r); s && s->code.trimmed().compare(kept.trimmed(), Qt::CaseInsensitive) == 0) {
            row = r;
            break;
        }
    if (row > 0) {
        // The row is moved quietly, so the explicit click below shows the details once rather than
        // twice.
        m_quietMove = true;
        mshPeriodList->setRow(row);
        m_quietMove = false;
    }
    // Details are shown only when the first listed shift has a code; an empty list leaves the
    // details as they were.
    mshPeriodList_Click();
    txtShift->setFocus();
    cmdSave->setEnabled(false);
}

// Rebuilds the heading row from kListColumns: the headings joined with '|' become the format
// string, e.g. " CODE | DESC ", and each column gets its width and alignment.
void frmShiftSchedules::Initialize_Grid()
{
    mshPeriodList->setFixedRows(1);
    mshPeriodList->setFixedCols(0);
    QStringList headings;
    for (const ListColumn& c : kListColumns) headings << QString::fromLatin1(c.heading);
    mshPeriodList->setFormatString(headings.join(QLatin1Char('|')));
    for (int c = 0; c < int(std::size(kListColumns)); ++c) {
        mshPeriodList->setColWidth(c, kListColumns[c].width);
        mshPeriodList->setColAlignment(c, kListColumns[c].alignment);
    }
}

// Fetching an empty table keeps the old m_list and rows; cmdForceRefresh empties both first so
// that an empty table does end with only the heading.
void frmShiftSchedules::LoadList()
{
    // An empty table leaves the list as it was.
    std::vector<ShiftRecord> list = m_data.List();
    if (list.empty()) return;
    m_list = std::move(list);
    m_quietMove = true;
    mshPeriodList->BindRows(ColumnRows(m_list, kListColumns));
    m_quietMove = false;
}

// Replaces the list even with an empty one, leaves the details untouched, and shrinks the grid to
// its heading before binding so no old rows remain.
void frmShiftSchedules::ReloadListOnly()
{
    m_list = m_data.List();
    m_quietMove = true;
    mshPeriodList->setRows(1);
    mshPeriodList->BindRows(ColumnRows(m_list, kListColumns));
    Initialize_Grid();
    m_quietMove = false;
}

// Maps a grid row to its record: with one fixed row, row 3 gives m_list[2]. The heading row, a
// negative row and any row past the list or the grid give null.
const ShiftRecord* frmShiftSchedules::ListedShift(int row) const
{
    const int index = row - mshPeriodList->FixedRows();
    return index >= 0 && index < int(m_list.size()) && row < mshPeriodList->Rows() ? &m_list[size_t(index)] : nullptr;
}

// The grid is formatted both before and after LoadList, so headings stand even when the table
// comes back empty and nothing is bound.
void frmShiftSchedules::RefreshGrid()
{
    Initialize_Grid();
    LoadList();
    Initialize_Grid();
}

// A number within the box's range selects the item with that index, which holds that number
// zero-padded: "7" selects "07". Anything else, such as "24" in an hour box or text that is not a
// number, is put in as typed.
void frmShiftSchedules::SetTime(QComboBox* box, const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (ok && n >= 0 && n < box->count()) box->setCurrentIndex(n);
    else box->setEditText(value);
}

// Fills the details from the grid's current row and records that shift as the one shown; nothing
// happens on the heading row.
void frmShiftSchedules::DisplayData()
{
    const ShiftRecord* listed = ListedShift(mshPeriodList->Row());
    if (!listed) return;
    const ShiftRecord s = *listed;
    // The fill scope keeps each setter from recomputing hours; the code box still enables Save,
    // which the caller disables afterwards.
    auto filling = Filling();
    txtShift->setText(s.code);
    txtDescription->setText(s.description);
    SetTime(cmbHour[0], s.inHH);
    SetTime(cmbMin[0], s.inMM);
    SetTime(cmbHour[1], s.outHH);
    SetTime(cmbMin[1], s.outMM);
    SetTime(cmbHour[2], s.binHH);
    SetTime(cmbMin[2], s.binMM);
    SetTime(cmbHour[3], s.boutHH);
    SetTime(cmbMin[3], s.boutMM);
    chkStatus->setChecked(s.active);
    txtWorkingHr->setText(s.workingHours);
    txtBreakMin->setText(s.breakMinutes);
    chkRest->setChecked(s.restDay);
    // Exclusive options ignore unchecking the checked one, so exclusivity is lifted while all four
    // are set; a pay type outside 1 to 4 then leaves none checked.
    for (int i = 0; i < 4; ++i) optType[i]->setAutoExclusive(false);
    for (int i = 0; i < 4; ++i) optType[i]->setChecked(s.payType == i + 1);
    for (int i = 0; i < 4; ++i) optType[i]->setAutoExclusive(true);
    txtFlexiMinutes->setEnabled(s.payType == 4);
    txtFileValue->setText(s.section);
    txtFlexiMinutes->setText(s.flexiMinutes);
    // Non-zero break minutes mean a flexible break: "30" gives 1, while "0" or an empty text gives
    // 0. A flexible break resets both break time boxes to 00.
    const int breakType = s.breakMinutes.trimmed().toDouble() != 0 ? 1 : 0;
    optFileValue[breakType]->setChecked(true);
    ChooseBreakType(breakType, false);
    // Put back because the fixed break type has just overwritten the minutes with "0".
    txtBreakMin->setText(s.breakMinutes);

    // The less option: the stored hours differ from the whole hours of the times.
    const WorkingHours whole = ComputeWorkingHours(Times());
    if (whole.ok()) {
        m_nextDayFlag = whole.nextDayFlag;
        chkLesstoWorkingHr->setChecked(s.workingHours.trimmed().toDouble() != whole.hours);
    }
    m_shownCode = s.code;
    // The snapshot taken here is what cmdSave_Click compares against to find that nothing changed.
    m_shown = Details();
    m_rowShown = true;
}

// Empties the details for a new shift and forgets the shown shift; rest day, section, break type
// and flexible minutes keep their values.
void frmShiftSchedules::Reset_Objects()
{
    bool breakHeldText = false;
    m_shown.reset();
    m_rowShown = false;
    {
        auto filling = Filling();
        txtShift->clear();
        txtDescription->clear();
        for (int i = 0; i < 4; ++i) {
            cmbHour[i]->setCurrentIndex(0);
            // Sets the edit text too, since a typed text that is not an item stays after the index
            // changes.
            cmbHour[i]->setEditText(cmbHour[i]->itemText(0));
            cmbMin[i]->setCurrentIndex(0);
            cmbMin[i]->setEditText(cmbMin[i]->itemText(0));
        }
        txtWorkingHr->setText(QStringLiteral("0"));
        chkStatus->setChecked(true);
        // Whether the box had text is read before clearing it, because the recomputation has to
        // run outside the fill scope.
        breakHeldText = !txtBreakMin->text().isEmpty();
        txtBreakMin->clear();
        optType[0]->setChecked(true);
        txtFlexiMinutes->setEnabled(false);
    }
    if (breakHeldText) Compute_WorkingHR();   // emptying the box is a change of it
}

// The company setup's half-month flag picks which pair of status fields applies; a stored 1 checks
// the box and any other value clears it.
void frmShiftSchedules::SetPayrollStatus()
{
    clsCompanySetup& company = Ctx().gCompanySetup();
    const bool firstHalf = ReadsTrue(company.IsFirstHalf());
    const QString processed = firstHalf ? company.DataProcessStatus() : company.DataProcessStatus2();
    const QString posted = firstHalf ? company.AccumulationStatus() : company.AccumulationStatus2();
    chkProcessed->setChecked(processed.trimmed().toInt() == 1);
    chkPosted->setChecked(posted.trimmed().toInt() == 1);
}

// Builds a record from the boxes as shown: times as their texts, the next-day flag from the last
// computation, and pay type 1 when no option is checked.
ShiftRecord frmShiftSchedules::Details() const
{
    ShiftRecord s;
    s.code = txtShift->text();
    s.description = txtDescription->text();
    s.inHH = cmbHour[0]->currentText();
    s.inMM = cmbMin[0]->currentText();
    s.outHH = cmbHour[1]->currentText();
    s.outMM = cmbMin[1]->currentText();
    s.binHH = cmbHour[2]->currentText();
    s.binMM = cmbMin[2]->currentText();
    s.boutHH = cmbHour[3]->currentText();
    s.boutMM = cmbMin[3]->currentText();
    s.active = chkStatus->isChecked();
    s.workingHours = txtWorkingHr->text();
    s.nextDayFlag = m_nextDayFlag;
    s.breakMinutes = txtBreakMin->text();
    s.restDay = chkRest->isChecked();
    s.payType = 1;
    for (int i = 0; i < 4; ++i)
        if (optType[i]->isChecked()) s.payType = i + 1;
    s.flexiMinutes = txtFlexiMinutes->text();
    return s;
}

// The order the computation reads: in, out, then break out (index 3) before break in (index 2).
ShiftTimeTexts frmShiftSchedules::Times() const
{
    return {cmbHour[0]->currentText(), cmbMin[0]->currentText(), cmbHour[1]->currentText(), cmbMin[1]->currentText(),
            cmbHour[3]->currentText(), cmbMin[3]->currentText(), cmbHour[2]->currentText(), cmbMin[2]->currentText()};
}

void frmShiftSchedules::FocusBox(TimeBox box, bool minute)
{
    // The minute box is focused when the minute was out of range, otherwise the hour box; its text
    // is selected so it can be typed over.
    QComboBox* b = minute ? cmbMin[int(box)] : cmbHour[int(box)];
    b->setFocus();
    b->lineEdit()->selectAll();
}

// Returns false after a warning when the times do not compute, leaving the hours box as it was;
// otherwise writes the hours and next-day flag, and a shift that runs past one day also enables
// Save.
bool frmShiftSchedules::Compute_WorkingHR()
{
    const WorkingHours w = ComputeWorkingHours(Times());
    if (!w.ok()) {
        ShowMessage(w.Message(), vbCritical + vbOKOnly, kWarning);
        FocusBox(w.box, w.outcome == WorkingHours::Outcome::MinuteOutOfRange);
        return false;
    }
    txtWorkingHr->setText(QString::number(w.hours));
    m_nextDayFlag = w.nextDayFlag;
    if (!w.withinOneDay) cmdSave->setEnabled(true);
    return true;
}

void frmShiftSchedules::chkLesstoWorkingHr_Click()
{
    // The hours are first computed whole from the times, so checking or unchecking the option
    // always starts from them.
    if (!Compute_WorkingHR()) return;
    if (chkLesstoWorkingHr->isChecked())
        txtWorkingHr->setText(LessBreakHours(txtWorkingHr->text().toInt(), txtBreakMin->text()));
}

// Fixed (0): the break times are used, the less option is off and the minutes are forced to a
// read-only "0". Flexible (1): the break times are reset to 00 and locked, and the minutes and
// less option open. The boxes change inside a fill scope and hours are recomputed once at the end,
// only when asked.
void frmShiftSchedules::ChooseBreakType(int index, bool recompute)
{
    {
        auto filling = Filling();
        if (index == 0) {
            chkLesstoWorkingHr->setChecked(false);
            chkLesstoWorkingHr->setEnabled(false);
            for (int i : {2, 3}) {
                cmbHour[i]->setEnabled(true);
                cmbMin[i]->setEnabled(true);
            }
            txtBreakMin->setText(QStringLiteral("0"));
            txtBreakMin->setReadOnly(true);
        } else {
            chkLesstoWorkingHr->setEnabled(true);
            txtBreakMin->setReadOnly(false);
            for (int i : {2, 3}) {
                cmbHour[i]->setCurrentIndex(0);
                cmbHour[i]->setEditText(cmbHour[i]->itemText(0));
                cmbMin[i]->setCurrentIndex(0);
                cmbMin[i]->setEditText(cmbMin[i]->itemText(0));
                cmbHour[i]->setEnabled(false);
                cmbMin[i]->setEnabled(false);
            }
        }
    }
    if (recompute) Compute_WorkingHR();
}

void frmShiftSchedules::ChoosePayType(int index)
{
    // Index 3 is the Flexible pay type, the only one with minutes.
    txtFlexiMinutes->setEnabled(index == 3);
    if (index == 3) txtFlexiMinutes->setFocus();
}

namespace {

// Two shift codes are the same when they differ in letter case or surrounding blanks only, as
// the stored key compares them.
bool SameCode(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

// Checks every listed row, so a typed "a1 " is in use when "A1" is listed.
bool frmShiftSchedules::CodeInUse(const QString& code) const
{
    for (int r = 1; r < mshPeriodList->Rows(); ++r)
        if (const ShiftRecord* s = ListedShift(r); s && SameCode(s->code, code)) return true;
    return false;
}

// Steps the grid's current row down the list quietly and stops on the first shift whose code
// matches the typed one, so the duplicate stays lit; without a match the last row is left current.
void frmShiftSchedules::CheckDuplicateCode()
{
    const QString code = txtShift->text();
    m_quietMove = true;
    for (int r = 1; r < mshPeriodList->Rows(); ++r) {
        mshPeriodList->setRow(r);
        if (const ShiftRecord* s = ListedShift(r); s && SameCode(s->code, code)) {
            // The quiet flag is cleared before the message is shown.
            m_quietMove = false;
            ShowMessage(QStringLiteral("The Shift Code you entered is in use."), vbCritical, kWarning);
            txtShift->setFocus();
            return;
        }
    }
    m_quietMove = false;
}

// Lights the first listed shift whose code or description, per the option, starts with the text
// ignoring case; an empty text matches the first shift, and no match changes nothing.
void frmShiftSchedules::Search(const QString& text)
{
    txtSearch->setStyleSheet(QString());
    const bool byCode = search->isChecked();
    const auto found = std::find_if(m_list.begin(), m_list.end(), [&](const ShiftRecord& s) {
        return (byCode ? s.code : s.description).startsWith(text, Qt::CaseInsensitive);
    });
    if (found == m_list.end()) return;
    // The list and grid share order, so the index plus the heading row gives the grid row.
    const int row = mshPeriodList->FixedRows() + int(found - m_list.begin());
    const bool shownAlready = m_rowShown && row == RowOfShown();
    m_quietMove = true;
    mshPeriodList->setRow(row);
    // Scrolls the found row to the top of the visible rows.
    mshPeriodList->setTopRow(row);
    m_quietMove = false;
    // the details follow the row the search lights, as a click on it does
    if (!shownAlready) mshPeriodList_Click();
}

// Finds the grid row of the shown shift by exact code, or -1 when no shift is shown or its code is
// no longer listed.
int frmShiftSchedules::RowOfShown() const
{
    for (int r = mshPeriodList->FixedRows(); m_rowShown && r < mshPeriodList->Rows(); ++r)
        if (const ShiftRecord* s = ListedShift(r); s && s->code == m_shownCode) return r;
    return -1;
}

bool frmShiftSchedules::eventFilter(QObject* watched, QEvent* event)
{
    // Clicking the search box drops the placeholder, and any typed search, before typing.
    if (watched == txtSearch && event->type() == QEvent::MouseButtonPress) {
        txtSearch->clear();
        txtSearch->setStyleSheet(QString());
    }
    for (int i = 0; i < 4; ++i)
        for (QComboBox* box : {cmbHour[i], cmbMin[i]}) {
            if (watched != box && watched != box->lineEdit()) continue;
            if (event->type() == QEvent::FocusIn)
                box->lineEdit()->selectAll();
            else if (event->type() == QEvent::FocusOut && watched == box->lineEdit() && !IsFilling())
                Compute_WorkingHR();
        }
    // The base filter still sees every event.
    return EditScreen::eventFilter(watched, event);
}

// Shows the current row's shift and leaves adding or editing, unless DisregardChanges refuses, in
// which case the unsaved details stay and their row is lit again.
void frmShiftSchedules::mshPeriodList_Click()
{
    if (!DisregardChanges()) {
        // the unsaved details stay, and the list lights the shift they belong to again
        if (const int shown = RowOfShown(); shown >= 0) {
            m_quietMove = true;
            mshPeriodList->setRow(shown);
            m_quietMove = false;
        }
        return;
    }
    m_entryMode = false;
    m_editing = false;
    m_adding = false;
    // The check is on the first listed shift, not the current row; DisplayData shows the current
    // row.
    if (const ShiftRecord* first = ListedShift(1); first && !first->code.isEmpty()) DisplayData();
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdSave->setEnabled(false);
    // The details now match what is stored, so a later change counts as unsaved.
    MarkSaved();
}

// Starts a new shift: the code opens for typing, the details empty, and Edit and Delete stay off
// until a listed shift is chosen again.
void frmShiftSchedules::cmdAdd_Click()
{
    if (!DisregardChanges()) return;
    m_entryMode = true;
    m_editing = true;
    m_adding = true;
    txtShift->setReadOnly(false);
    Reset_Objects();
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    txtShift->setFocus();
    MarkSaved();
}

void frmShiftSchedules::cmdEdit_Click()
{
    // Edit opens the shift shown: a code typed over it is put back, as a listed shift keeps its code.
    if (m_rowShown && !SameCode(txtShift->text(), m_shownCode)) {
        // m_entryMode is off while the code is put back, so the duplicate check does not report
        // the shift's own code.
        m_entryMode = false;
        auto filling = Filling();
        txtShift->setText(m_shownCode);
    }
    m_entryMode = true;
    m_editing = true;
    m_adding = false;
    // The code cannot be changed while editing a listed shift; Add stays off until a refresh.
    txtShift->setReadOnly(true);
    cmdAdd->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    txtDescription->setFocus();
}

// Refuses an unchanged listed shift, a code already listed, a failing validation, times or
// flexible minutes that are not numbers, then saves either a new code or the listed shift under
// its own code, and reloads the list.
void frmShiftSchedules::cmdSave_Click()
{
    const ShiftRecord shift = Details();
    // A listed shift left as it was shown: nothing is sent.
    if (!m_adding && m_shown && shift == *m_shown) {
        ShowNothingToSave();
        return;
    }
    // A new shift never replaces one that exists, nor does a code typed over the one shown.
    const QString code = shift.code.trimmed();
    // Only a code typed in an open box (New, or typed over a shown shift) is checked against the
    // list; a listed shift's own code is not.
    if (!txtShift->isReadOnly() && (m_adding || !SameCode(code, m_shownCode)) && CodeInUse(code)) {
        ShowMessage(QStringLiteral("The Shift Code you entered is in use.\r\nNothing was saved."), vbCritical, kWarning);
        txtShift->setFocus();
        return;
    }
    const int check = ValidateShift(shift.code, shift.description, shift.workingHours);
    if (check != 0) {
        ShowMessage(ValidationMessage(check), vbInformation, kWarning);
        cmdSave->setEnabled(false);
        // ValidateShift returns 1 for the code, 2 for the description and any other non-zero value
        // for the times; Save is turned off until the next change.
        if (check == 1) txtShift->setFocus();
        else if (check == 2) txtDescription->setFocus();
        else cmbHour[0]->setFocus();
        return;
    }
    // Boxes typed into that hold no number are refused before anything is sent.
    const WorkingHours times = ComputeWorkingHours(Times());
    if (!times.ok()) {
        ShowMessage(times.Message(), vbCritical + vbOKOnly, kWarning);
        FocusBox(times.box, times.outcome == WorkingHours::Outcome::MinuteOutOfRange);
        return;
    }
    // Flexible minutes may be left empty; text in the box must be a number.
    if (!shift.flexiMinutes.trimmed().isEmpty() && !sql::IsNumber(shift.flexiMinutes)) {
        ShowMessage(QStringLiteral("Flexible minutes must be a number."), vbInformation, kWarning);
        txtFlexiMinutes->setFocus();
        return;
    }
    // A code typed in an open box goes through SaveNew, which refuses it when the code exists;
    // everything else must be the shown shift under its own code.
    if (!txtShift->isReadOnly() && (m_adding || !SameCode(code, m_shownCode))) {
        // Another user may have saved the code since the list was loaded: his shift stays.
        if (!m_data.SaveNew(shift)) {
            ShowMessage(QStringLiteral("The Shift Code you entered is in use.\r\nAnother user has saved a shift with this "
                                       "code since the list was shown. Nothing was saved."),
                        vbCritical, kWarning);
            // the list shows the other user's shift; the details typed stay to be changed
            ReloadListOnly();
            txtShift->setFocus();
            return;
        }
    } else if (!m_rowShown || !SameCode(code, m_shownCode)) {
        // a listed shift is saved under its own code only
        ShowMessage(QStringLiteral("Nothing was saved: choose the shift on the list, or New for a new one."), vbExclamation,
                    kWarning);
        return;
    } else if (const RowSaved saved = m_data.SaveListed(shift); !saved.written) {
        ShowMessage(saved.removed ? QStringLiteral("Nothing was saved: the shift is no longer there (another user deleted it).")
                                  : StaleRowText(QStringLiteral("shift"), saved, ShiftData::kFields) +
                                        QStringLiteral("\nThe list shows the shifts as stored now."),
                    vbExclamation, ApplicationTitle());
        // what is stored: the list as it is now, and no details of the shift as it was
        MarkSaved();
        m_adding = false;
        cmdForceRefresh_Click();
        return;
    }
    // Marked saved before refreshing for the same reason, so the refresh reloads without asking.
    MarkSaved();
    m_adding = false;
    ShowMessage(QStringLiteral("Shift Details was successfully saved."), vbInformation, ApplicationTitle());
    cmdForceRefresh_Click();
    cmdSave->setEnabled(false);
    cmdExit->setFocus();
}

void frmShiftSchedules::cmdDelete_Click()
{
    // The shift deleted is the one the details show, and the question names it and the stored
    // schedules that still name it.
    if (!m_rowShown || m_shownCode.trimmed().isEmpty()) return;
    const QString code = m_shownCode;
    // When the shown code is no longer listed, RowOfShown gives -1, ListedShift gives null, and
    // the question names the code without a description.
    const ShiftRecord* listed = ListedShift(RowOfShown());
    const QString named = QStringLiteral("Shift ") + code.trimmed() +
                          (listed && !listed->description.trimmed().isEmpty() ? QStringLiteral(" - ") + listed->description.trimmed()
                                                                               : QString());
    // The schedules naming the shift are counted before the question and passed to Delete; Delete
    // fills usesNow when the count found then is not the one asked about, and nothing is deleted.
    const ShiftUses uses = m_data.Uses(code);
    const QString usesLine = uses.Total() > 0 ? QStringLiteral("\r\n") + uses.Text() +
                                                    QStringLiteral(" still name this shift and will no longer find its times.")
                                              : QString();
    if (ShowMessage(QStringLiteral("Are you sure want to delete this record?\r\n") + named + usesLine, vbCritical + vbYesNo,
                    kWarning) != vbYes) {
        txtDescription->setFocus();
        return;
    }
    std::optional<ShiftUses> usesNow;
    const RowSaved deleted = m_data.Delete(code, uses, &usesNow);
    // Marked saved whatever Delete reports, so the refresh below reloads without asking about the
    // details.
    MarkSaved();
    if (deleted.written)
        ShowMessage(QStringLiteral("Record was successfully deleted."), vbInformation, ApplicationTitle());
    else if (usesNow)
        ShowMessage(QStringLiteral("Nothing was deleted: the schedules naming shift %1 changed since the question (now %2).")
                        .arg(code.trimmed(), usesNow->Total() > 0 ? usesNow->Text() : QStringLiteral("none")),
                    vbExclamation, ApplicationTitle());
    else if (deleted.Stale() && !deleted.removed)
        ShowMessage(QStringLiteral("Nothing was deleted: another user changed this shift since it was shown (%1).")
                        .arg(ChangedFieldsText(deleted, ShiftData::kFields)),
                    vbExclamation, ApplicationTitle());
    else
        ShowMessage(QStringLiteral("Nothing was deleted: the record is no longer there."), vbExclamation, ApplicationTitle());
    // The list is reloaded in every case, so it shows what is stored after the attempt.
    cmdForceRefresh_Click();
    cmdDelete->setEnabled(false);
    cmdExit->setFocus();
}

// Reloads the list from scratch and empties the details, unless DisregardChanges refuses; edit
// mode ends and Add is enabled again.
void frmShiftSchedules::cmdForceRefresh_Click()
{
    if (!DisregardChanges()) return;
    m_editing = false;
    Initialize_Grid();
    // The grid and m_list are emptied first because LoadList keeps the old ones when the table
    // comes back empty.
    mshPeriodList->setRows(1);
    m_list.clear();
    LoadList();
    Initialize_Grid();
    Reset_Objects();
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdAdd->setEnabled(true);
    MarkSaved();
}

void frmShiftSchedules::cmdShowList_Click()
{
    // Works on a copy of the section list, opened at the current section's description unless that
    // reads UNKNOWN.
    Fenwood::clsList list = Ctx().gListProvider->objsectioncode();
    const QString start = lblDescription->text() == QLatin1String("UNKNOWN") ? QString() : lblDescription->text();
    // The sections the user reaches, as every section list.
    if (!UserReach::Current().ShowList(list, start)) return;
    // Setting the code also sets the description through its change handler; the line after sets
    // it again from the same list.
    txtFileValue->setText(list.Code());
    lblDescription->setText(list.GetItem(list.Code()));
}

} // namespace tallora
