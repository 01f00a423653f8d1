/*
 * Runs the undertime exemption screen. The constructor builds the grid, the entry frame and five
 * buttons and wires their events, and Form_Load fills the list from m_data with the frame locked.
 * A click on a row copies that period into the boxes and sets m_key, the period a later Save
 * updates or Delete removes. New clears m_key and the boxes, and Edit unlocks them. Save
 * validates, asks, then inserts or updates and reloads the list; when another user changed the
 * stored row meanwhile, it falls back to ShowStoredPeriod. m_shown holds the box texts as last
 * shown or saved, so Save can tell that nothing was touched.
 */
#include "periods/frmUndertimeExemption.h"
#include "core/ColumnLengths.h"
#include "core/UserContext.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/db/NamedRows.h"

#include <algorithm>

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

namespace {

// The display text of a cleared date box: the mask set in the constructor, with every digit shown
// as the prompt character '-'.
const QString kEmptyStamp = QStringLiteral("--/--/---- --:--");
const QString kTitle = QStringLiteral("Message");

// A box's or a listed row's text as a moment. It is empty when ParseDateTime gives none, and every
// check below treats that as no period.
std::optional<QDateTime> Stamp(const QString& text) { return ParseDateTime(text); }

// The list's columns: heading, width, alignment and the period's value. A new column is one line
// here.
struct ListColumn {
    const char* heading;
    int width;
    int alignment;
    QString (*text)(const ListedExemption&);
};
// ShowList takes the headings, widths (2000, 2000, 4000) and alignments from this table in order,
// and ColumnRows takes the cells from it, so column index c means the same in both.
const ListColumn kListColumns[] = {
    {" DATE FROM ", 2000, flexAlignCenterCenter, [](const ListedExemption& e) { return e.start; }},
    {" DATE TO ", 2000, flexAlignCenterCenter, [](const ListedExemption& e) { return e.end; }},
    {" REMARKS", 4000, flexAlignLeftCenter, [](const ListedExemption& e) { return e.remarks; }},
};

}   // namespace

frmUndertimeExemption::frmUndertimeExemption(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmUndertimeExemption"), QStringLiteral(" Undertime Exemption"), Placement::TopLeft);

    form.Size(8595, 5475);
    mshlist = form.Grid(QStringLiteral("mshlist"), {120, 120, 8355, 3135});
    mshlist->setSelectionMode(flexSelectionByRow);
    mshlist->setFixedCols(0);
    // The one fixed row holds the headings. mshlist_Click, RowOfShown and ShowStoredPeriod convert
    // between grid rows and m_list indexes by subtracting or adding FixedRows().
    mshlist->setFixedRows(1);

    fraEntry = form.Frame(QStringLiteral("fraEntry"), QString(), {120, 3345, 8355, 1395});
    FormBuilder entry = form.In(fraEntry);
    entry.Label(QStringLiteral("lblFrom"), QStringLiteral("DATE FROM"), {180, 270, 1140, 255});
    dtpFrom = entry.Mask(QStringLiteral("dtpFrom"), {1320, 240, 2100, 315});
    entry.Label(QStringLiteral("lblTo"), QStringLiteral("DATE TO"), {3720, 270, 900, 255});
    dtpTo = entry.Mask(QStringLiteral("dtpTo"), {4620, 240, 2100, 315});
    // Both boxes take the same mask, so kEmptyStamp and the Enter key's copy of the date part hold
    // for either box.
    for (MaskEdBox* box : {dtpFrom, dtpTo}) {
        box->setMask(QStringLiteral("##/##/#### ##:##"));
        box->setPromptChar(QLatin1Char('-'));
    }
    entry.Label(QStringLiteral("lblRemarks"), QStringLiteral("REMARKS"), {180, 780, 1140, 255});
    txtRemarks = entry.Text(QStringLiteral("txtRemarks"), {1320, 750, 6840, 315},
                            {"tbtUndertimeExemption", "Remarks"});

    // Each button's member, name, caption and left edge. All of them share the top 4905 and the
    // size 1080 by 435, and they sit 1215 apart (2535, 3750, 4965, ...).
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {
        {&cmdNew, "cmdNew", "&New", 2535},    {&cmdEdit, "cmdEdit", "&Edit", 3750},  {&cmdDelete, "cmdDelete", "&Delete", 4965},
        {&cmdSave, "cmdSave", "&Save", 6180}, {&cmdExit, "cmdExit", "&Close", 7395},
    };
    for (const auto& b : buttons)
        *b.button = form.Button(QString::fromLatin1(b.name), QString::fromLatin1(b.caption), {b.left, 4905, 1080, 435});
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    // an arrow key shows the period it lights, as a click does
    FollowListKeys(mshlist, [this] { mshlist_Click(); });

    // Any change of the boxes, typed or set by the screen, lets the period be saved.
    auto enableSave = [this] { cmdSave->setEnabled(true); };
    connect(dtpFrom, &MaskEdBox::Change, this, enableSave);
    connect(dtpTo, &MaskEdBox::Change, this, enableSave);
    connect(txtRemarks, &QLineEdit::textChanged, this, enableSave);

    // Enter in DATE FROM is swallowed (k = 0) and moves the focus to DATE TO. When DATE TO still
    // shows kEmptyStamp and DATE FROM reads as a moment, the first 10 characters (the MM/dd/yyyy
    // part) are copied into DATE TO. The selection then starts at 11, after the blank, so only the
    // time is typed over.
    connect(dtpFrom, &MaskEdBox::KeyPress, this, [this](int& k) {
        if (k != vbKeyReturn) return;
        k = 0;
        if (dtpTo->DisplayText() == kEmptyStamp && Stamp(dtpFrom->DisplayText())) {
            dtpTo->setDigits(dtpFrom->DisplayText().left(10));
            dtpTo->setSelStart(11);
            dtpTo->setSelLength(dtpTo->DisplayText().length() - 11);
        }
        dtpTo->setFocus();
    });
    connect(dtpTo, &MaskEdBox::KeyPress, this, [this](int& k) {
        if (k != vbKeyReturn) return;
        k = 0;
        txtRemarks->setFocus();
    });
    // In REMARKS a single quote is replaced with a backquote before it reaches the box. Enter goes
    // to Save only when Save is enabled, which happens after some box has changed or after Edit.
    connect(KeyEvents::Watch(txtRemarks), &KeyEvents::KeyPress, this, [this](int& k) {
        if (k == '\'') k = '`';
        if (k == vbKeyReturn) {
            k = 0;
            if (cmdSave->isEnabled()) cmdSave->setFocus();
        }
    });
    WatchEdits({dtpFrom, dtpTo, txtRemarks});
}

// Starts with the frame locked and Edit, Delete and Save off, so a period must be chosen, or New
// pressed, before anything can be typed.
void frmUndertimeExemption::Form_Load()
{
    m_isNewRecord = false;
    fraEntry->setEnabled(false);
    LoadExemptionPeriods();
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(false);
}

void frmUndertimeExemption::LoadExemptionPeriods()
{
    m_list = m_data.List();
    ShowList();
}

void frmUndertimeExemption::ShowList()
{
    // An empty list still shows one blank row under the headings (2 rows), and the grid is
    // disabled. mshlist_Click maps an index past m_list to empty boxes.
    if (m_list.empty()) {
        mshlist->Clear();
        mshlist->setRows(2);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdSave->setEnabled(false);
        mshlist->setEnabled(false);
    } else {
        mshlist->BindRows(ColumnRows(m_list, kListColumns));
        mshlist->setEnabled(true);
    }
    // Headings are set after the rows in both branches. They are joined with '|' into the format
    // string " DATE FROM | DATE TO | REMARKS".
    QStringList headings;
    for (const ListColumn& c : kListColumns) headings << QString::fromLatin1(c.heading);
    mshlist->setFormatString(headings.join(QLatin1Char('|')));
    for (int c = 0; c < int(std::size(kListColumns)); ++c) {
        mshlist->setColWidth(c, kListColumns[c].width);
        mshlist->setColAlignment(c, kListColumns[c].alignment);
        mshlist->setColAlignmentFixed(c, kListColumns[c].alignment);
    }
    // No row lights up until one is chosen and shown in the boxes below.
    mshlist->setHighLight(flexHighlightNever);
}

// The listed rows as periods for the overlap check. A row whose start or end text does not read as
// a moment is left out, so it can never conflict.
std::vector<ExemptionPeriod> frmUndertimeExemption::ListedPeriods() const
{
    std::vector<ExemptionPeriod> listed;
    for (const ListedExemption& e : m_list) {
        const auto start = Stamp(e.start);
        const auto end = Stamp(e.end);
        if (start && end) listed.push_back({*start, *end});
    }
    return listed;
}

void frmUndertimeExemption::mshlist_Click()
{
    // Grid row 1 is m_list index 0, because of the one fixed row. A click on the heading row gives
    // -1 and does nothing.
    const int index = mshlist->Row() - mshlist->FixedRows();
    if (index < 0) return;
    if (!DisregardChanges()) {
        // the typed period stays, and the list lights the period it was typed over again
        if (const int shown = RowOfShown(); shown >= 0) mshlist->setRow(shown);
        return;
    }
    // the one empty row of an empty list shows empty boxes
    const ListedExemption shown = index < int(m_list.size()) ? m_list[size_t(index)] : ListedExemption{};
    m_isNewRecord = false;
    {
        auto filling = Filling();
        dtpFrom->setDigits(shown.start);
        dtpTo->setDigits(shown.end);
        txtRemarks->setText(shown.remarks);
    }
    // The key is read back from the boxes' display texts. For the blank row neither text reads, so
    // m_key stays empty and a later Save inserts.
    const auto start = Stamp(dtpFrom->DisplayText());
    const auto end = Stamp(dtpTo->DisplayText());
    m_key.reset();
    if (start && end) m_key = ExemptionPeriod{*start, *end};
    // m_shown now equals the boxes, so a Save with nothing changed reports that there is nothing
    // to save.
    m_shown = BoxTexts();
    mshlist->setHighLight(flexHighlightAlways);
    // Edit and Delete open even for the blank row; Delete then reports that there is no data,
    // because m_key is empty.
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
}

// Returns the grid row of the listed period whose parsed dates equal m_key, for example index 2
// gives row 3. It is -1 when m_key is empty or no row matches, such as after the period was
// deleted.
int frmUndertimeExemption::RowOfShown() const
{
    if (!m_key) return -1;
    for (size_t i = 0; i < m_list.size(); ++i) {
        const auto start = Stamp(m_list[i].start), end = Stamp(m_list[i].end);
        if (start && end && ExemptionPeriod{*start, *end} == *m_key) return mshlist->FixedRows() + int(i);
    }
    return -1;
}

// Both ends are formatted MM/dd/yyyy HH:mm, the order of the box mask, and joined with " - ".
QString frmUndertimeExemption::Named(const ExemptionPeriod& p)
{
    return p.start.toString(QStringLiteral("MM/dd/yyyy HH:mm")) + QStringLiteral(" - ") +
           p.end.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

void frmUndertimeExemption::EmptyBoxes()
{
    auto filling = Filling();
    dtpFrom->ClearDigits();
    dtpTo->ClearDigits();
    txtRemarks->clear();
}

// Does nothing when DisregardChanges() is false. Otherwise it clears m_key, so Save inserts and
// the overlap check compares against every listed period.
void frmUndertimeExemption::cmdNew_Click()
{
    if (!DisregardChanges()) return;
    m_isNewRecord = true;
    EmptyBoxes();
    m_key.reset();
    // a new period: nothing listed is shown, so there is nothing to edit or delete
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    mshlist->setHighLight(flexHighlightNever);
    fraEntry->setEnabled(true);
    dtpFrom->setFocus();
}

// Unlocks the boxes for the shown period and enables Save at once. m_key is kept, so Save updates
// that period, or inserts when none was chosen.
void frmUndertimeExemption::cmdEdit_Click()
{
    m_isNewRecord = false;
    cmdSave->setEnabled(true);
    fraEntry->setEnabled(true);
    dtpFrom->selectAll();
    dtpFrom->setFocus();
}

// Shows the message. When a box is passed and both the box and the frame are enabled, it selects
// from the cursor to the end of the text and focuses the box. Overlap refusals pass no box and
// leave the focus where it is.
void frmUndertimeExemption::Refuse(const char* message, MaskEdBox* box)
{
    ShowMessage(QString::fromLatin1(message), vbExclamation, kTitle);
    if (box && box->isEnabled() && fraEntry->isEnabled()) {
        box->setSelLength(box->DisplayText().length() - box->SelStart());
        box->setFocus();
    }
}

// Checks in order that DATE FROM reads, that DATE TO reads, that DATE TO is strictly after DATE
// FROM (equal moments are refused), and that there is no overlap. It stops at the first refusal.
bool frmUndertimeExemption::ValidateExemptionPeriod()
{
    const auto from = Stamp(dtpFrom->DisplayText());
    if (!from) {
        Refuse("DATE FROM is not a valid date. Please check.", dtpFrom);
        return false;
    }
    const auto to = Stamp(dtpTo->DisplayText());
    if (!to) {
        Refuse("DATE TO is not a valid date. Please check.", dtpTo);
        return false;
    }
    if (*to <= *from) {
        Refuse("DATE TO must be greater than DATE FROM. Please check.", dtpTo);
        return false;
    }
    return !RefusedOverlap(FindOverlap(ListedPeriods(), *from, *to, m_key));
}

bool frmUndertimeExemption::RefusedOverlap(ExemptionOverlap overlap)
{
    switch (overlap) {
    case ExemptionOverlap::From:
        Refuse("DATE FROM is in conflict with the previous dates. Please check.", nullptr);
        return true;
    case ExemptionOverlap::To: Refuse("DATE TO is in conflict with the previous dates. Please check.", nullptr); return true;
    case ExemptionOverlap::Both:
        Refuse("DATE FROM and DATE TO is in conflict with the previous dates. Please check.", nullptr);
        return true;
    case ExemptionOverlap::None: break;
    }
    return false;
}

QStringList frmUndertimeExemption::BoxTexts() const
{
    return {dtpFrom->DisplayText(), dtpTo->DisplayText(), txtRemarks->text()};
}

void frmUndertimeExemption::cmdSave_Click()
{
    if (!m_isNewRecord && m_key && BoxTexts() == m_shown) {   // the period as shown: nothing is sent
        ShowNothingToSave();
        return;
    }
    if (!ValidateExemptionPeriod()) return;
    // Both stamps read here, because ValidateExemptionPeriod has just refused any box that does
    // not.
    const ExemptionPeriod period{*Stamp(dtpFrom->DisplayText()), *Stamp(dtpTo->DisplayText())};
    // Inserts after New or when no period was chosen; otherwise it updates the period in m_key,
    // whose dates may change.
    const bool adding = m_isNewRecord || !m_key;
    // the question names the period saved, and the one it replaces
    if (ShowMessage(QStringLiteral("Are you sure you want to save?\n") + Named(period) +
                        (!adding && !(period == *m_key) ? QStringLiteral("\nin place of ") + Named(*m_key) : QString()),
                    vbYesNo + vbQuestion, kTitle) != vbYes)
        return;
    // The overlap is checked again in the save, against the periods stored then.
    const UndertimeExemptionData::Saved saved =
        adding ? m_data.Insert(period, txtRemarks->text()) : m_data.Update(period, txtRemarks->text(), *m_key);
    if (saved.Stale()) {
        // another user changed or deleted the period: the screen shows it as stored now
        ShowMessage(StaleText(QStringLiteral("saved"), saved.row), vbExclamation, kTitle);
        ShowStoredPeriod();
        return;
    }
    if (!saved.written) {
        // another user's period meanwhile: the list shows it, the typed period stays
        RefusedOverlap(saved.overlap);
        m_list = m_data.List(adding ? std::nullopt : m_key);
        ShowList();
        return;
    }
    // The saved period is the one a further Save changes: it is not inserted twice.
    m_key = period;
    // m_shown is taken after the save, so a second Save right away reports that there is nothing
    // to save.
    m_shown = BoxTexts();
    m_isNewRecord = false;
    MarkSaved();
    cmdSave->setEnabled(false);
    // The list is reloaded after m_key is set, so RowOfShown can find the saved period in its new
    // place in the list.
    LoadExemptionPeriods();
    // the list lights the period saved, which the boxes show
    if (const int row = RowOfShown(); row >= 0) {
        mshlist->setRow(row);
        mshlist->setHighLight(flexHighlightAlways);
    }
    ShowMessage(QStringLiteral("Data has been successfully saved."), vbInformation, kTitle);
}

// A removed row gets its own text. Otherwise the "Nothing was saved" in StaleRowText's message is
// rewritten with the verb, so a delete reads "Nothing was deleted". Both end with the line about
// the list.
QString frmUndertimeExemption::StaleText(const QString& verb, const RowSaved& r)
{
    const QString stale =
        r.removed ? QStringLiteral("Nothing was %1: the period is no longer on file (another user deleted it or changed its dates).")
                        .arg(verb)
                  : StaleRowText(QStringLiteral("period"), r, UndertimeExemptionData::kFields)
                        .replace(QStringLiteral("Nothing was saved"), QStringLiteral("Nothing was ") + verb);
    return stale + QStringLiteral("\nThe list shows the periods as stored now.");
}

void frmUndertimeExemption::ShowStoredPeriod()
{
    // what was typed is dropped: a further Save starts from the stored period
    LoadExemptionPeriods();
    m_isNewRecord = false;
    // Looks m_key up in the list just read. When it is found, the boxes and the highlighted row
    // show the period as stored; when it is not, m_key is dropped and the boxes are emptied, so a
    // Save would insert.
    const auto stored = std::find_if(m_list.begin(), m_list.end(), [this](const ListedExemption& e) {
        const auto start = Stamp(e.start), end = Stamp(e.end);
        return m_key && start && end && ExemptionPeriod{*start, *end} == *m_key;
    });
    if (stored != m_list.end()) {
        {
            auto filling = Filling();
            dtpFrom->setDigits(stored->start);
            dtpTo->setDigits(stored->end);
            txtRemarks->setText(stored->remarks);
        }
        mshlist->setRow(mshlist->FixedRows() + int(stored - m_list.begin()));
        mshlist->setHighLight(flexHighlightAlways);
    } else {
        m_key.reset();
        EmptyBoxes();
    }
    m_shown = BoxTexts();
    // The frame locks again, so Edit must be pressed before the stored period can be changed.
    fraEntry->setEnabled(false);
    cmdSave->setEnabled(false);
    MarkSaved();
}

void frmUndertimeExemption::cmdDelete_Click()
{
    m_isNewRecord = false;
    // Without a chosen period, after New or the blank row, no question is asked.
    if (!m_key) {
        ShowMessage(QStringLiteral("There are no data to be deleted."), vbInformation, kTitle);
        return;
    }
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the selected record?\n") + Named(*m_key), vbYesNo + vbQuestion,
                    kTitle) != vbYes)
        return;
    const RowSaved deleted = m_data.Delete(*m_key);
    // A delete that was not written is reported as stale. ShowStoredPeriod reloads the list, and
    // Delete stays enabled only if the period is still on file.
    if (!deleted.written) {
        ShowMessage(StaleText(QStringLiteral("deleted"), deleted), vbExclamation, kTitle);
        ShowStoredPeriod();
        cmdDelete->setEnabled(m_key.has_value());
        return;
    }
    // After a delete, m_key is cleared and the boxes are emptied, so Edit and Delete stay off
    // until another row is chosen.
    m_key.reset();
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    LoadExemptionPeriods();
    EmptyBoxes();
    MarkSaved();
    ShowMessage(QStringLiteral("Data has been successfully deleted."), vbInformation, kTitle);
}

}   // namespace tallora
