/*
 * Builds and runs the holidays edit screen. The grid lists the holidays from HolidayData, and
 * m_list index i sits on grid row FixedRows()+i. Choosing a row goes through
 * mshFileValue_EnterCell to DisplayData, which fills the details and records m_shownRow and
 * m_shown. New clears the details and proposes a code. Save then stores a new holiday through
 * SaveNew, or a listed one through SaveListed. Delete removes m_shown. Every save or delete ends
 * by clearing the details and reloading the list. Form_Load must run after construction to set the
 * search prompt, the grid and the first list.
 */
#include "periods/frmHolidays.h"
#include "platform/db/Clock.h"
#include "core/UserContext.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "reports/ReportRoutines.h"
#include "platform/db/NamedRows.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tallora {

namespace {

// Indices into cmdFileValue and the cases of cmdFileValue_Click. They follow these values, not the
// screen order, which is New, Delete, Save, Print, Close from left to right.
enum { kNew = 0, kDelete = 1, kClose = 2, kSave = 3, kPrint = 4 };

// The list's columns: heading, width (0 hidden), alignment (-1 as the heading leaves it) and the
// holiday's value. A new column is one line here.
struct ListColumn {
    const char* heading;
    // A width of 0 hides the column, so only CODE and DESCRIPTION show and the other values ride
    // along unseen.
    int width;
    // With -1, Initialize_Grid skips setColAlignment for the column.
    int alignment;
    // Turns one holiday into this column's cell text.
    QString (*text)(const Holiday&);
};
// The order of the entries is the order of the columns.
const ListColumn kListColumns[] = {
    {" CODE ", 960, flexAlignCenterCenter, [](const Holiday& h) { return h.code; }},   // a seven-letter code whole
    {" DESCRIPTION ", 2040, flexAlignLeftCenter, [](const Holiday& h) { return h.description; }},
    {" GREETING ", 0, -1, [](const Holiday& h) { return h.greeting; }},
    {" FIXED ", 0, -1, [](const Holiday& h) { return h.fixed; }},
    {" DATE ", 0, -1, [](const Holiday& h) { return h.date.isValid() ? FormatDate(h.date, kDateForm) : QString(); }},
    {" TYPE ", 0, -1, [](const Holiday& h) { return h.type; }},
    {" STATUS ", 0, -1, [](const Holiday& h) { return h.active; }},
};

const char* const kInfo =
    "Holidays entered here are used in the computation of HOLIDAY PAY of employees. Click on NEW button to ADD new "
    "record then click on SAVE to store the informations entered. To permanently delete a record, select the record "
    "on the list then click DELETE button.";

// A holiday as a question names it.
QString Named(const Holiday& h)
{
    // Trims the code and the description. The " - " part is dropped when the description is blank,
    // e.g. code "NY  " with an empty description gives "Holiday NY".
    return QStringLiteral("Holiday ") + h.code.trimmed() +
           (h.description.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + h.description.trimmed());
}

void SetGrey(QLineEdit* box, bool grey)
{
    // Only the Text role of the box's palette changes: grey for the "Search" prompt, black for
    // typed text.
    QPalette p = box->palette();
    p.setColor(QPalette::Text, grey ? Qt::gray : Qt::black);
    box->setPalette(p);
}

}   // namespace

// Creates every control, sets the tab order, wires the signals and starts watching the detail
// controls for edits. No data is read until Form_Load.
frmHolidays::frmHolidays(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmHolidays"), QStringLiteral(" Build File - Holidays"), Placement::TopLeft);

    form.Size(8715, 5475);
    form.Label(QStringLiteral("lblHolidayList"), QStringLiteral("HOLIDAY LIST"), {120, 120, 3495, 255});
    txtSearch = form.Text(QStringLiteral("txtSearch"), {120, 420, 3315, 315}, TextLimit::Unsaved());
    optSearchCode = form.Option(QStringLiteral("search(0)"), QStringLiteral("Code"), {180, 780, 1000, 255});
    optSearchDescription = form.Option(QStringLiteral("searchOpt(1)"), QStringLiteral("Description"), {1260, 780, 1500, 255});
    mshFileValue = form.Grid(QStringLiteral("mshFileValue"), {120, 1110, 3315, 4185});
    // Row selection, so choosing lights a whole holiday rather than one cell.
    mshFileValue->setSelectionMode(flexSelectionByRow);

    auto* fraDetails = form.Frame(QStringLiteral("fraDetails"), QStringLiteral(" Holiday Details"), {3555, 60, 5040, 3315});
    FormBuilder details = form.In(fraDetails);
    const char* labels[] = {"Code  ", "Description  ", "Greetings  "};
    const int widths[] = {1200, 3300, 3300};
    const char* columns[] = {"Code", "Description", "Greetings"};
    // Stacks the three detail boxes 390 apart: box 2 has its top at 300 + 2*390 = 1080. The third
    // argument, a TextLimit in the search box's call, here names the tbcHoliday column behind each
    // box.
    for (int i = 0; i < 3; ++i) {
        details.Label(Indexed("lblFileValue", i), QString::fromLatin1(labels[i]), {180, 330 + i * 390, 1140, 255});
        txtFileValue[i] = details.Text(Indexed("txtFileValue", i), {1380, 300 + i * 390, widths[i], 315},
                                       {"tbcHoliday", columns[i]});
    }
    details.Label(QStringLiteral("lblDate"), QStringLiteral("Date  "), {180, 1500, 1140, 255});
    dtFileValue = details.Date(QStringLiteral("dtFileValue"), {1380, 1470, 1700, 315});
    dtFileValue->setFormat(dtpCustom);
    // Shows the date as month/day/year.
    dtFileValue->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    auto* fraType = details.Frame(QStringLiteral("fraType"), QStringLiteral(" Holiday Type "), {1380, 1890, 3300, 615});
    // Both type options are placed inside fraType. ShownHoliday stores Legal as type "0" and
    // Special as "1".
    optFileValue[0] = details.In(fraType).Option(Indexed("optFileValue", 0), QStringLiteral("Legal"), {180, 270, 1200, 255});
    optFileValue[1] = details.In(fraType).Option(Indexed("optFileValue", 1), QStringLiteral("Special"), {1500, 270, 1200, 255});
    // Fixed and Active become the holiday's fixed and active fields, as "1" or "0".
    chkFileValue[0] = details.Check(Indexed("chkFileValue", 0), QStringLiteral("Fixed"), {1380, 2700, 1200, 255});
    chkFileValue[1] = details.Check(Indexed("chkFileValue", 1), QStringLiteral("Active"), {2700, 2700, 1200, 255});

    auto* info = form.Label(QStringLiteral("lblInfo"), QString::fromLatin1(kInfo), {3555, 3450, 5040, 1215});
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Listed in screen order from left to right, each with its k index and its left edge 1035 past
    // the one before.
    const struct {
        int index;
        const char* caption;
        const char* tip;
        int left;
    } buttons[] = {
        {kNew, "New", "Add New Record", 3555}, {kDelete, "Delete", "Delete Existing Record", 4590},
        {kSave, "Save", "Save Record", 5625},  {kPrint, "Print List", "Print the List of Holidays", 6660},
        {kClose, "Close", "Close Form", 7695},
    };
    for (const auto& b : buttons) {
        // Copied into a plain int so each lambda calls cmdFileValue_Click with its own button's
        // index.
        const int index = b.index;
        cmdFileValue[index] = form.Button(Indexed("cmdFileValue", index), QString::fromLatin1(b.caption),
                                          {b.left, 4860, 900, 435}, [this, index] { cmdFileValue_Click(index); });
        cmdFileValue[index]->setToolTip(QString::fromLatin1(b.tip));
    }

    // Tab runs from the grid through the details, then Save, Close, New, Delete. Print List is not
    // in the chain.
    QWidget* order[] = {mshFileValue,         txtFileValue[0],    txtFileValue[1],      txtFileValue[2], dtFileValue,
                        optFileValue[0],      optFileValue[1],    chkFileValue[0],      chkFileValue[1], cmdFileValue[kSave],
                        cmdFileValue[kClose], cmdFileValue[kNew], cmdFileValue[kDelete]};
    // setTabOrder links consecutive pairs, so 13 widgets make 12 links.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    for (QLineEdit* box : txtFileValue) {
        auto* keys = KeyEvents::Watch(box);
        // The handler rewrites the key code through its reference, so a typed apostrophe arrives
        // in the box as a backquote.
        connect(keys, &KeyEvents::KeyPress, this, [](int& k) {
            if (k == '\'') k = '`';
        });
        // Escape clears the details. Up moves focus back, and Down or Return moves it forward; for
        // these three keys the key code is zeroed through the reference.
        connect(keys, &KeyEvents::KeyDown, this, [this](int& k, int) {
            if (k == vbKeyEscape) {
                ClearData();
            } else if (k == vbKeyUp) {
                focusNextPrevChild(false);
                k = 0;
            } else if (k == vbKeyDown || k == vbKeyReturn) {
                focusNextPrevChild(true);
                k = 0;
            }
        });
    }
    connect(mshFileValue, &FlexGrid::Click, this, [this] { mshFileValue_EnterCell(); });
    // Click and EnterCell both land in mshFileValue_EnterCell. Its check against m_shownRow stops
    // a second event for the same row from displaying it again.
    connect(mshFileValue, &FlexGrid::EnterCell, this, [this] { mshFileValue_EnterCell(); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); });
    // Lets eventFilter see the first mouse press on the box.
    txtSearch->installEventFilter(this);
    // Switching between Code and Description reruns the search on the same text.
    connect(optSearchCode, &QRadioButton::clicked, this, [this] { txtSearch_Change(); });
    connect(optSearchDescription, &QRadioButton::clicked, this, [this] { txtSearch_Change(); });

    // Edits in these controls mark the screen changed, but only while CanMarkChanged holds.
    // DisregardChanges later asks about these edits.
    WatchEdits({txtFileValue[0], txtFileValue[1], txtFileValue[2], dtFileValue, optFileValue[0], optFileValue[1],
                chkFileValue[0], chkFileValue[1]});
}

void frmHolidays::Form_Load()
{
    {
        // These programmatic resets run under the same Filling() guard that DisplayData and
        // NewRecord use while they fill controls. The guard ends at the closing brace.
        auto filling = Filling();
        ClearData();
        txtSearch->setText(QStringLiteral("Search"));
        SetGrey(txtSearch, true);
        // While this flag is true, txtSearch_Change ignores the box, and the first click on the
        // box clears it.
        m_searchPrompt = true;
        optSearchCode->setChecked(true);
    }
    // Only New is enabled, since no holiday is shown yet.
    SetButtons(true, false, false);
    Initialize_Grid();
    LoadDataGrid();
    mshFileValue->setFocus();
}

// True once New or a row choice has enabled Save. Before that, edits in the cleared details are
// not tracked.
bool frmHolidays::CanMarkChanged() const { return cmdFileValue[kSave]->isEnabled(); }

bool frmHolidays::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the search box takes away its grey prompt.
    if (watched == txtSearch && event->type() == QEvent::MouseButtonPress && m_searchPrompt) {
        m_searchPrompt = false;
        // The blocker keeps clear() from firing textChanged, so emptying the prompt starts no
        // search. The flag is already false, so later typing does search.
        const QSignalBlocker quiet(txtSearch);
        txtSearch->clear();
    }
    // The press is not consumed and still reaches the box.
    return EditScreen::eventFilter(watched, event);
}

void frmHolidays::SetButtons(bool newEnabled, bool deleteEnabled, bool saveEnabled)
{
    cmdFileValue[kNew]->setEnabled(newEnabled);
    cmdFileValue[kDelete]->setEnabled(deleteEnabled);
    cmdFileValue[kSave]->setEnabled(saveEnabled);
}

void frmHolidays::Initialize_Grid()
{
    // There is no fixed column, and row 0 is the heading row.
    mshFileValue->setFixedCols(0);
    mshFileValue->setFixedRows(1);
    QStringList headings;
    for (const ListColumn& c : kListColumns) headings << QString::fromLatin1(c.heading);
    // Headings are joined with '|', e.g. " CODE | DESCRIPTION | GREETING |…".
    mshFileValue->setFormatString(headings.join(QLatin1Char('|')));
    for (int c = 0; c < int(std::size(kListColumns)); ++c) {
        mshFileValue->setColWidth(c, kListColumns[c].width);
        // The hidden columns keep the alignment the format string gave them.
        if (kListColumns[c].alignment >= 0) mshFileValue->setColAlignment(c, kListColumns[c].alignment);
    }
}

// Reloads m_list from storage, rebinds the grid and lays it out again after the binding.
void frmHolidays::LoadDataGrid()
{
    // Binding does not move the details: they keep what they show until a row is chosen.
    m_list = m_data.List();
    mshFileValue->BindRows(ColumnRows(m_list, kListColumns));
    Initialize_Grid();
    // With no row shown, the next row chosen is always displayed, even if it has the number of the
    // row shown before.
    m_shownRow = -1;
    // No row lights up while the details show none of them.
    mshFileValue->setHighLight(flexHighlightNever);
}

// Resets the details to a new holiday's defaults: empty text, today's date, Legal, not Fixed,
// Active. It leaves m_shownRow, m_shown and the buttons as they are.
void frmHolidays::ClearData()
{
    // A null string, not an empty one, because SaveRecord's isNull test decides whether the
    // details hold a proposed new holiday.
    m_proposedCode = QString();   // (New proposes one again)
    auto filling = Filling();
    for (QLineEdit* box : txtFileValue) box->clear();
    dtFileValue->setValue(Today());
    // a new holiday starts from the defaults, never from the type and ticks of one shown before
    optFileValue[0]->setChecked(true);
    chkFileValue[0]->setChecked(false);
    chkFileValue[1]->setChecked(true);
}

// Copies the holiday on the grid's current row into the details, e.g. row 3 with one fixed row
// shows m_list[2]. The heading row, or a row past the list, changes nothing.
void frmHolidays::DisplayData()
{
    const int r = mshFileValue->Row();
    const int index = r - mshFileValue->FixedRows();
    if (index < 0 || index >= int(m_list.size())) return;
    const Holiday& h = m_list[size_t(index)];
    auto filling = Filling();
    txtFileValue[0]->setText(h.code);
    txtFileValue[1]->setText(h.description);
    txtFileValue[2]->setText(h.greeting);
    // An invalid stored date leaves the picker on the date it already showed.
    if (h.date.isValid()) dtFileValue->setValue(h.date);
    // Exclusivity is lifted while both options are set. A type that is neither "0" nor "1" then
    // leaves both unchecked, which setChecked(false) on an exclusive pair would not allow.
    for (QRadioButton* o : optFileValue) o->setAutoExclusive(false);
    optFileValue[0]->setChecked(h.type == QLatin1String("0"));
    optFileValue[1]->setChecked(h.type == QLatin1String("1"));
    for (QRadioButton* o : optFileValue) o->setAutoExclusive(true);
    // Any value but "0" ticks the box, so an empty stored field shows as ticked.
    chkFileValue[0]->setChecked(h.fixed != QLatin1String("0"));
    chkFileValue[1]->setChecked(h.active != QLatin1String("0"));
    m_shownRow = r;
    // Read back from the controls rather than copied from h, so it compares like for like with
    // ShownHoliday() in SaveRecord. E.g. stored type "2" shows both options unchecked and reads
    // back as "1".
    m_shown = ShownHoliday();
    mshFileValue->setHighLight(flexHighlightAlways);
}

void frmHolidays::mshFileValue_EnterCell()
{
    // Set while this method moves the row back itself, so the events that move raises return here
    // at once.
    if (m_moving) return;
    const int r = mshFileValue->Row();
    if (r < mshFileValue->FixedRows() || r == m_shownRow) return;   // the heading, or the holiday already shown
    // When the user keeps the unsaved edits, the grid returns to the shown row. With no row shown,
    // as after New, the row stays where it was clicked and the details stay untouched.
    if (!DisregardChanges()) {
        // Keep the unsaved record: the list goes back to it.
        m_moving = true;
        if (m_shownRow >= mshFileValue->FixedRows() && m_shownRow < mshFileValue->Rows()) mshFileValue->setRow(m_shownRow);
        m_moving = false;
        return;
    }
    // A listed holiday's code cannot be edited; only NewRecord opens it.
    txtFileValue[0]->setReadOnly(true);
    DisplayData();
    // Save and Delete now act on the holiday shown.
    cmdFileValue[kSave]->setEnabled(true);
    cmdFileValue[kDelete]->setEnabled(true);
}

// Finds the first holiday, in list order, whose code or description starts with the text, ignoring
// case, and makes its row current and the top row. E.g. "ch" by description picks the first such
// description in the list. An empty box matches the first holiday. No match leaves the grid as it
// is.
void frmHolidays::txtSearch_Change()
{
    if (m_searchPrompt) return;
    SetGrey(txtSearch, false);
    const bool byCode = optSearchCode->isChecked();
    const auto found = std::find_if(m_list.begin(), m_list.end(), [&](const Holiday& h) {
        return (byCode ? h.code : h.description).startsWith(txtSearch->text(), Qt::CaseInsensitive);
    });
    if (found == m_list.end()) return;
    const int row = mshFileValue->FixedRows() + int(found - m_list.begin());
    mshFileValue->setRow(row);   // the details follow through the enter-cell event
    mshFileValue->setTopRow(row);
}

// Encodes the controls as the list stores them. Type is "0" for Legal and "1" otherwise, and fixed
// and active are "1" or "0".
Holiday frmHolidays::ShownHoliday() const
{
    Holiday h;
    h.code = txtFileValue[0]->text();
    h.description = txtFileValue[1]->text();
    h.greeting = txtFileValue[2]->text();
    h.date = dtFileValue->Date();
    h.type = optFileValue[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    h.fixed = chkFileValue[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    h.active = chkFileValue[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return h;
}

void frmHolidays::cmdFileValue_Click(int index)
{
    switch (index) {
    case kNew: NewRecord(); break;
    case kDelete: DeleteRecord(); break;
    case kClose: close(); break;
    case kSave: SaveRecord(); break;
    case kPrint: PrintList(); break;
    default: break;
    }
}

void frmHolidays::NewRecord()
{
    // The user may keep unsaved edits, and then nothing changes.
    if (!DisregardChanges()) return;
    ClearData();
    txtFileValue[0]->setReadOnly(false);
    txtFileValue[0]->setFocus();
    {
        auto filling = Filling();
        // A non-null m_proposedCode marks the details as a new holiday for SaveRecord.
        m_proposedCode = m_data.NewCode();
        txtFileValue[0]->setText(m_proposedCode);
    }
    // A later click on any row, the previous one included, displays it.
    m_shownRow = -1;
    SetButtons(false, false, true);
}

// Checks code, description and greeting in that order. It reports and focuses the first empty one
// and returns 1, 2 or 3, or returns 0 when none is empty. Only isEmpty is tested, so text of
// spaces passes.
int frmHolidays::Validate_Data()
{
    const char* messages[] = {"Code is empty. Data has NOT been saved.", "Description is empty. Data has NOT been saved.",
                              "Greetings is empty. Data has NOT been saved."};
    for (int i = 0; i < 3; ++i)
        if (txtFileValue[i]->text().isEmpty()) {
            ShowMessage(QString::fromLatin1(messages[i]), vbExclamation, ApplicationTitle());
            txtFileValue[i]->setFocus();
            return i + 1;
        }
    return 0;
}

void frmHolidays::SaveRecord()
{
    // A holiday shown and left as it was: nothing is sent.
    if (m_shownRow >= 0 && ShownHoliday() == m_shown) {
        ShowNothingToSave();
        return;
    }
    // The question comes before validation, so an empty field is reported only after the user
    // answers Yes.
    if (ShowMessage(QStringLiteral("Are you sure you want to save the changes?\n") + Named(ShownHoliday()), vbYesNo + vbQuestion,
                    QStringLiteral("Warning!")) != vbYes)
        return;
    if (Validate_Data() != 0) return;
    const Holiday shown = ShownHoliday();
    // The new-holiday path needs both no row shown and a proposed code. Otherwise the details go
    // to SaveListed.
    if (m_shownRow < 0 && !m_proposedCode.isNull()) {
        // a new holiday: it never replaces one on file, another timekeeper's included
        const QString saved = m_data.SaveNew(shown, m_proposedCode);
        if (saved.isEmpty()) {
            ShowMessage(QStringLiteral("Code %1 is already used by another holiday. Data has NOT been saved.").arg(shown.code),
                        vbExclamation, ApplicationTitle());
            txtFileValue[0]->setFocus();
            return;
        }
        if (saved != shown.code)
            ShowMessage(QStringLiteral("Code %1 was taken meanwhile by another holiday; this one is saved as %2.")
                            .arg(shown.code, saved),
                        vbInformation, ApplicationTitle());
        m_proposedCode = QString();
    } else if (const RowSaved saved = m_data.SaveListed(shown); !saved.written) {
        ShowMessage((saved.removed ? QStringLiteral("Nothing was saved: the holiday is no longer on file (another user deleted it).")
                                   : StaleRowText(QStringLiteral("holiday"), saved, HolidayData::kFields)) +
                        QStringLiteral("\nThe list shows the holidays as stored now."),
                    vbExclamation, ApplicationTitle());
        // the holidays as stored shown, what was typed dropped
        MarkSaved();
        SetButtons(true, false, false);
        ClearData();
        Initialize_Grid();
        LoadDataGrid();
        return;
    }
    // On success, the details are cleared and the list is reloaded, so no row stays shown.
    MarkSaved();
    SetButtons(true, false, false);
    ShowMessage(QStringLiteral("Holiday record has been successfully saved."), vbInformation, ApplicationTitle());
    ClearData();
    Initialize_Grid();
    LoadDataGrid();
}

void frmHolidays::DeleteRecord()
{
    // the holiday deleted is the one shown, as it was shown
    if (m_shownRow < 0) return;
    // The question and the delete both use m_shown, the holiday as first shown, so edits typed
    // since then do not change what is deleted.
    if (ShowMessage(QStringLiteral("Record will be permanently deleted from the database.\nAre you sure?\n") + Named(m_shown),
                    vbYesNo + vbCritical, QStringLiteral("Warning!")) != vbYes)
        return;
    // Three outcomes are told apart: written; stale while still on file, when another user changed
    // fields; or removed.
    const RowSaved deleted = m_data.Delete(m_shown);
    // The screen is marked saved on every outcome, since the list is reloaded from storage below.
    MarkSaved();
    if (deleted.written)
        ShowMessage(QStringLiteral("Holiday record was successfully deleted."), vbInformation, ApplicationTitle());
    else if (deleted.Stale() && !deleted.removed)
        ShowMessage(QStringLiteral("Nothing was deleted: another user changed this holiday since it was shown (%1).")
                        .arg(ChangedFieldsText(deleted, HolidayData::kFields)),
                    vbExclamation, ApplicationTitle());
    else
        ShowMessage(QStringLiteral("Nothing was deleted: the holiday is no longer on file (another user deleted it)."),
                    vbExclamation, ApplicationTitle());
    SetButtons(true, false, false);
    ClearData();
    Initialize_Grid();
    LoadDataGrid();
}

void frmHolidays::PrintList()
{
    // The report engine comes with the report viewer; until one is installed the list cannot be printed.
    if (!HasReportEngine()) {
        ShowMessage(QStringLiteral("The holiday list cannot be printed yet."), vbInformation, ApplicationTitle());
        return;
    }
    // The report is prepared with an empty parameter list before it is shown.
    PrepareReport(ReportFilePath(QStringLiteral("\\REPORTS\\HolidayList.rpt")), QStringList());
    ShowReport(false, QStringLiteral("LIST OF HOLIDAYS"));
}

}   // namespace tallora
