/*
 * Runs the late-filed overtime screen. On the left is a grid of the current payroll date's late
 * filings, limited to the report group and to the employees the user reaches; on the right are
 * locked detail fields. Clicking a row copies its cells into the fields and keeps the old values
 * (m_shown, m_oldDate/In/Out, m_shownPayroll) as the key that Edit, Save and Delete address. New
 * picks an employee from the employee list and starts a blank filing. Save checks on the screen,
 * asks, then repeats the checks inside SaveIfUnchanged's transaction, so a filing that arrived or
 * changed meanwhile stops the write. Typing counts as a change only while Save is enabled, and
 * locking the fields marks the screen saved.
 */
#include "overtime/frmLateOvertimeEntry.h"
#include "core/ColumnLengths.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsCompanySetup.h"
#include "core/clsEmployeeProfile.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/LoadedRows.h"
#include "platform/db/Connection.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "suite/clsFenwood.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tallora {

namespace {

// Column 0 is the grid's fixed column and column 2 holds the Empnum used to find a filing. Columns
// 3 to 7 hold the payroll date, date, code and times, and 10 to 12 the type code, type name and
// remarks, all read back by ShowLateOvertimeRow. Columns 8 and 9 are not read by this screen.
const char* const kHeader = "   | Employee Name | Empnum | PayrollDate| OT Date | Code | TimeIn | TimeOut | Time In | Time Out "
                            "| TypeCode | Type | Remarks";
// Only the name, payroll date and date columns get a width; every other column from 1 on is hidden
// with width 0. Entry 0 is never applied, because the format loop starts at column 1.
constexpr int kWidths[] = {-1, 2850, 0, 1200, 1200, 0, 0, 0, 0, 0, 0, 0, 0};
// Read per column from 1 on: columns 3, 4, 5, 8, 9 and 11 are centred, and the rest keep the
// grid's own alignment.
constexpr bool kCentred[] = {false, false, false, true, true, true, false, false, true, true, false, true, false};

// An empty or unparsable cell gives an invalid QDateTime instead of failing, so a row with a blank
// time still shows.
QDateTime ReadDateTime(const QString& text)
{
    const auto t = ParseDateTime(text.trimmed());
    return t ? *t : QDateTime();
}

// These formats are used both to show a filing and to compare the shown filing with the typed one,
// so equal values always give equal text; TimeOf drops seconds.
QString DateOf(const QDateTime& t) { return t.toString(QStringLiteral("MM/dd/yyyy")); }
QString TimeOf(const QDateTime& t) { return t.toString(QStringLiteral("MM/dd/yyyy HH:mm")); }

// Only the exact text "0" hides the type; any other value, including an empty one, keeps the combo
// shown.
bool ShowTypesHidden() { return Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("0"); }

} // namespace

frmLateOvertimeEntry::frmLateOvertimeEntry(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmLateOvertimeEntry"), QStringLiteral(" Filing of Late Overtime"), Placement::TopLeft);
    auto* title = form.Label("lblList", " LIST OF LATE FILED OVERTIME", {120, 90, 5400, 285});
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    mshlist = form.Grid("mshlist", {120, 420, 5400, 6000});

    const FormBuilder info = form.In(form.Frame("fraEmployee", " Employee Information ", {5640, 90, 6000, 1800}));
    const struct {
        const char *name, *caption;
        int top;
    } boxes[] = {{"txtEmpnum", "Employee # ", 300}, {"txtName", "Name ", 660}, {"txtDepartment", "Department ", 1020},
                 {"txtPosition", "Position ", 1380}};
    // Filled in the same order as boxes. The loop writes each created box into its member through
    // these pointers and makes it read-only, since the boxes only show the employee's profile.
    QLineEdit** targets[] = {&txtEmpnum, &txtName, &txtDepartment, &txtPosition};
    for (int i = 0; i < 4; ++i) {
        info.Label(QStringLiteral("lbl%1").arg(i), QString::fromLatin1(boxes[i].caption), {180, boxes[i].top + 30, 1300, 255});
        *targets[i] = info.Text(QString::fromLatin1(boxes[i].name), {1560, boxes[i].top, 4260, 315}, TextLimit::Unsaved());
        (*targets[i])->setReadOnly(true);
    }

    const FormBuilder d = form.In(form.Frame("fraDetails", " Overtime Details ", {5640, 2010, 6000, 4410}));
    d.Label("lblPayrollDate", "Payroll Date:", {180, 330, 1300, 255});
    dtpPayrollDate = d.Date("dtpPayrollDate", {1560, 300, 1800, 315});
    d.Label("lblOTDate", "Date:", {180, 690, 1300, 255});
    dtpOTDate = d.Date("dtpOTDate", {1560, 660, 1800, 315});
    d.Label("lblCode", "Code:", {180, 1050, 1300, 255});
    txtCode = d.Text("txtCode", {1560, 1020, 1000, 315}, {"tbtOvertime_LateFiled", "Code"});
    d.Label("lblCodeHint", "(e.g. R, VL, SL ...)", {2640, 1050, 2000, 255});
    d.Label("lblTimeIn", "Time In:", {180, 1410, 1300, 255});
    dtpTimeIn = d.Date("dtpTimeIn", {1560, 1380, 2800, 315});
    d.Label("lblTimeOut", "Time Out:", {180, 1770, 1300, 255});
    dtpTimeOut = d.Date("dtpTimeOut", {1560, 1740, 2800, 315});
    lblType = d.Label("lblType", "Type:", {180, 2130, 1300, 255});
    CboType = d.Combo("CboType", {1560, 2100, 2800, 315});
    auto* lblRemarks = d.Label("lblRemarks", "Remarks:", {180, 2490, 1300, 255});
    txtRemarks = d.Add<QPlainTextEdit>(QStringLiteral("txtRemarks"), {1560, 2460, 4260, 1200});
    LimitLength(txtRemarks, kRemarksLength);
    // The time pickers carry a date as well, because a night shift's time in can fall on the day
    // after the overtime date.
    for (DTPicker* t : {dtpTimeIn, dtpTimeOut}) {
        t->setFormat(dtpCustom);
        t->setCustomFormat(QStringLiteral("MM/dd/yyyy hh:mm tt"));   // the full year
    }

    cmdNew = form.Button("cmdNew", "&New", {5640, 6540, 1100, 405}, [this] { cmdNew_Click(); });
    cmdEdit = form.Button("cmdEdit", "&Edit", {6840, 6540, 1100, 405}, [this] { cmdEdit_Click(); });
    cmdDelete = form.Button("cmdDelete", "&Delete", {8040, 6540, 1100, 405}, [this] { cmdDelete_Click(); });
    cmdSave = form.Button("cmdSave", "&Save", {9240, 6540, 1100, 405}, [this] { cmdSave_Click(); });
    cmdExit = form.Button("cmdExit", "&Close", {10440, 6540, 1100, 405}, [this] { cmdExit_Click(); });
    form.Size(11800, 7200);

    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    // an arrow or page key shows the filing it lights, as a click does (asking first about typed details)
    FollowListKeys(mshlist, [this] { mshlist_Click(); });
    // typed details are asked about before another filing, New or Close drops them
    WatchEdits({dtpPayrollDate, dtpOTDate, txtCode, dtpTimeIn, dtpTimeOut, CboType, txtRemarks});
    // Leaving the date runs dtpOTDate_LostFocus, which moves untouched times to the new date.
    connect(dtpOTDate->editor(), &QDateTimeEdit::editingFinished, this, [this] { dtpOTDate_LostFocus(); });
    // An apostrophe typed into the code or the remarks becomes a back-quote.
    connect(txtCode, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited fires only for user typing, so the setText here does not run this handler
        // again.
        if (t.contains(QLatin1Char('\''))) txtCode->setText(QString(t).replace(QLatin1Char('\''), QLatin1Char('`')));
    });
    // With the type hidden, the remarks label and box move up into the type's place and the box
    // grows by the freed height, so no blank row is left.
    if (ShowTypesHidden()) {
        lblType->hide();
        CboType->hide();
        lblRemarks->move(lblType->pos());
        txtRemarks->move(txtRemarks->x(), CboType->y());
        txtRemarks->resize(txtRemarks->width(), txtRemarks->height() + (lblRemarks->y() - lblType->y()) + 360 / 15);
    }
}

void frmLateOvertimeEntry::Form_Load()
{
    UserContext& ctx = Ctx();
    ReadCurrentPeriod();   // as stored now: another user may have opened the next period
    // The payroll date defaults to the current one. A filing saved for another date is not in the
    // list afterwards.
    dtpPayrollDate->setValue(ReadDateTime(ctx.gCompanySetup().GetCurrentPayrollDate()));
    // the day before the current period: overtime of the period itself is filed on the Overtime screen
    dtpOTDate->setValue(ReadDateTime(ctx.gPayrollSetup().StartDate()).addDays(-1));
    dtpTimeIn->setValue(dtpOTDate->Value());
    dtpTimeOut->setValue(dtpOTDate->Value());
    // The fields stay locked until New or Edit. Locking also marks the screen saved, so the
    // defaults set above are not taken as typed details.
    EnableLateOvertimeFields(false);
    LoadLateOvertimeList();
    m_newFiling = true;
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(false);
    LoadOvertimeTypes();
}

QString frmLateOvertimeEntry::ReportGroup() const
{
    // Empty unless the setup value is exactly "1"; in that case the list is limited to the user's
    // report group.
    return Ctx().gPayrollSetup().WithSelectionByReportGroup() == QLatin1String("1") ? Ctx().gReportGroupCode : QString();
}

void frmLateOvertimeEntry::LoadLateOvertimeList()
{
    // Of the group's filings, those of the employees the user reaches.
    const RecordsetPtr rs = UserReach::Current().ReachedRows(
        m_data.LateList(Ctx().gCompanySetup().GetCurrentPayrollDate(), ReportGroup()), QStringLiteral("Empnum"));
    // Formatting follows every binding, so each reload gets the same 13 columns, widths and
    // alignment.
    mshlist->setDataSource(rs.get());
    FormatLateOvertimeGrid();
}

void frmLateOvertimeEntry::FormatLateOvertimeGrid()
{
    mshlist->setCols(13);
    mshlist->setFormatString(QString::fromLatin1(kHeader));
    for (int c = 1; c < 13; ++c) {
        mshlist->setColWidth(c, kWidths[c]);
        if (kCentred[c]) mshlist->setColAlignment(c, flexAlignCenterCenter);
    }
}

void frmLateOvertimeEntry::LoadOvertimeTypes()
{
    // Fills the combo with type names and m_typeCodes with the codes in the same order.
    // ShowLateOvertimeRow and Details rely on index i of the one matching index i of the other.
    entrygrid::FillTypeList(CboType, m_typeCodes, m_data.ScheduleTypes());
}

void frmLateOvertimeEntry::ShowEmployee(const QString& empnum)
{
    clsEmployeeProfile& p = Ctx().gEmployeeProfile();
    // Loads the profile into the shared profile object. The name is shown as "Last, First Middle",
    // the form that PickLateOvertimeEmployee splits at the comma.
    p.GetEmployeeProfile(empnum);
    txtName->setText(p.Lastname() + QStringLiteral(", ") + p.Firstname() + QStringLiteral(" ") + p.Middlename());
    txtPosition->setText(Ctx().gListProvider->objposition().GetItem(p.PositionCode()));
    txtDepartment->setText(Ctx().gListProvider->objDepartment().GetItem(p.DepartmentCode()));
}

// A click on the list shows that filing; the heading or an empty row shows nothing and leaves
// Edit and Delete as they were.
void frmLateOvertimeEntry::mshlist_Click()
{
    const int r = mshlist->Row();
    // Row 0 is the heading. A row whose Empnum cell is empty or reads the heading text "Empnum" is
    // not a filing.
    const QString empnum = r >= 1 && r < mshlist->Rows() ? mshlist->TextMatrix(r, 2).trimmed() : QString();
    if (empnum.isEmpty() || empnum.toUpper() == QLatin1String("EMPNUM")) return;
    // No keeps the typed details, the light on the filing shown and the buttons as they were
    if (IsChanged() && !DisregardChanges()) {
        // The click has already moved the highlight, so it is put back on the row still shown.
        if (m_shownRow >= 1 && m_shownRow < mshlist->Rows()) mshlist->setRow(m_shownRow);
        return;
    }
    // Recorded only once the user lets the typed details go, so a later No can restore this row.
    m_shownRow = r;
    ShowLateOvertimeRow();
    cmdDelete->setEnabled(true);
    cmdEdit->setEnabled(true);
    // the filing shown is changed through Edit: Save has nothing of its own until then
    cmdSave->setEnabled(false);
    // Locks the fields and marks the screen saved, so the values just copied in become the
    // baseline for the change check.
    EnableLateOvertimeFields(false);
}

QString frmLateOvertimeEntry::FilingText(const QString& empnum, const QString& name, const QDateTime& in,
                                         const QDateTime& out)
{
    // Gives "<empnum> <name>: <in> - <out>", with both texts trimmed and both times in the
    // MM/dd/yyyy HH:mm form.
    return QStringLiteral("%1 %2: %3 - %4").arg(empnum.trimmed(), name.trimmed(), TimeOf(in), TimeOf(out));
}

void frmLateOvertimeEntry::ShowLateOvertimeRow()
{
    const int r = mshlist->Row();
    const auto cell = [&](int c) { return mshlist->TextMatrix(r, c); };
    txtEmpnum->setText(cell(2));
    dtpPayrollDate->setValue(ReadDateTime(cell(3)));
    dtpOTDate->setValue(ReadDateTime(cell(4)));
    txtCode->setText(cell(5));
    dtpTimeIn->setValue(ReadDateTime(cell(6)));
    dtpTimeOut->setValue(ReadDateTime(cell(7)));
    txtRemarks->setPlainText(cell(12));
    // The type is found by its code first, then by its name. If neither matches, index -1 leaves
    // the combo with no selection.
    const int type = m_typeCodes.indexOf(cell(10));
    CboType->setCurrentIndex(type >= 0 ? type : CboType->findText(cell(11)));
    // The old date and times identify the stored filing for the update, the delete and the
    // paid-again check. They stay as shown even after the user edits the pickers.
    m_oldDate = ReadDateTime(cell(4));
    m_oldIn = ReadDateTime(cell(6));
    m_oldOut = ReadDateTime(cell(7));
    // m_shown keeps the cells normalised through DateOf and TimeOf, the same formats Details
    // produces, so cmdSave_Click can spot an unchanged edit by plain string comparison.
    m_shown = OvertimeRow{DateOf(m_oldDate), cell(5), TimeOf(m_oldIn), TimeOf(m_oldOut), cell(10), cell(12)};
    m_shownPayroll = cell(3);
    // ShowEmployee runs last and does not touch the detail fields.
    ShowEmployee(cell(2));
}

void frmLateOvertimeEntry::cmdNew_Click() { PickLateOvertimeEmployee(); }

void frmLateOvertimeEntry::PickLateOvertimeEmployee()
{
    UserContext& ctx = Ctx();
    const QString name = txtName->text();
    // Searches by the part of the shown name before the first comma, which is the last name; an
    // empty name opens the list without a search.
    const QString searchText = name.trimmed().isEmpty() ? QString() : name.section(QLatin1Char(','), 0, 0);
    auto list = ctx.gListProvider->objEmployee();
    // When ShowList returns false, nothing on the screen changes.
    if (!UserReach::Current().ShowList(list, searchText)) return;
    const QString empnum = list.Code();
    // An employee of another report group is refused before anything changes: the filing shown
    // (or being typed) stays as it was, with its buttons.
    if (ctx.gPayrollSetup().WithSelectionByReportGroup() == QLatin1String("1")) {
        // Reads the picked employee's profile only to compare report groups; ShowEmployee loads it
        // again below.
        ctx.gEmployeeProfile().GetEmployeeProfile(empnum);
        if (ctx.gEmployeeProfile().ReportGroupCode() != ctx.gReportGroupCode) {
            ShowMessage(QStringLiteral("You are only allowed to add employee from ") +
                            ctx.gListProvider->objRepGroup().GetItem(ctx.gReportGroupCode) + QStringLiteral("."),
                        vbExclamation, QStringLiteral("Message"));
            return;
        }
    }
    // The question about typed details comes only after the employee is accepted, so a refused
    // pick never drops them.
    if (IsChanged() && !DisregardChanges()) return;
    // 0 means no list row is shown, so a later No in mshlist_Click has no row to restore.
    m_shownRow = 0;
    txtEmpnum->setText(empnum);
    ShowEmployee(empnum);
    EnableLateOvertimeFields(true);
    // the day before the current period: overtime of the period itself is filed on the Overtime screen
    dtpOTDate->setValue(ReadDateTime(ctx.gPayrollSetup().StartDate()).addDays(-1));
    // Both times start at the overtime date's midnight, and dtpOTDate_LostFocus keeps them
    // following the date until one of them is changed.
    dtpTimeIn->setValue(dtpOTDate->Value());
    dtpTimeOut->setValue(dtpOTDate->Value());
    dtpOTDate->setFocus();
    // Clears only the code, the remarks and the type (back to its first entry); the dates just set
    // stay.
    ClearLateOvertimeFields();
    // A new filing: Edit and Delete no longer have a shown filing to act on.
    m_newFiling = true;
    m_shown.reset();
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(true);
    // Marked saved last, so the values set here do not count as typed details.
    MarkSaved();
}

void frmLateOvertimeEntry::ClearLateOvertimeFields()
{
    txtCode->clear();
    txtRemarks->clear();
    if (CboType->count() > 0) CboType->setCurrentIndex(0);
}

// cmdSave is null while the constructor builds the form, so nothing counts as changed then.
// Afterwards Save is enabled only during New or Edit.
bool frmLateOvertimeEntry::CanMarkChanged() const { return cmdSave && cmdSave->isEnabled(); }

void frmLateOvertimeEntry::EnableLateOvertimeFields(bool on)
{
    if (!on) MarkSaved();   // the fields locked: a filing shown, saved or dropped
    for (QWidget* w : std::initializer_list<QWidget*>{dtpPayrollDate, dtpOTDate, txtCode, dtpTimeIn, dtpTimeOut, CboType, txtRemarks})
        w->setEnabled(on);
}

// An employee the user does not reach (one moved out of his sections since the list was read)
// is refused: his filings are neither edited nor deleted.
bool frmLateOvertimeEntry::RefuseUnreached()
{
    if (UserReach::Current().ReachesEmployee(txtEmpnum->text())) return false;
    ShowMessage(UserReach::RefusedEmployeeText(), vbCritical, QStringLiteral("Warning!"));
    return true;
}

void frmLateOvertimeEntry::cmdEdit_Click()
{
    // Edit needs a filing shown from the list. After New, a delete or a refused stale filing,
    // m_shown is empty and the click does nothing.
    if (!m_shown || RefuseUnreached()) return;
    // With m_newFiling false, Save updates the shown filing, the overlap check leaves that filing
    // out, and EditedTimes returns its old times.
    m_newFiling = false;
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    EnableLateOvertimeFields(true);
}

OvertimeRow frmLateOvertimeEntry::Details() const
{
    // Index -1 (no type chosen) gives an empty type code. The remarks get the same
    // apostrophe-to-back-quote swap as the code box.
    const int type = CboType->currentIndex();
    return OvertimeRow{DateOf(dtpOTDate->Value()), txtCode->text().trimmed(), TimeOf(dtpTimeIn->Value()),
                       TimeOf(dtpTimeOut->Value()), type >= 0 ? m_typeCodes.value(type) : QString(),
                       QString(txtRemarks->toPlainText()).replace(QLatin1Char('\''), QLatin1Char('`'))};
}

std::optional<OvertimeData::EditedFiling> frmLateOvertimeEntry::EditedTimes() const
{
    if (m_newFiling) return std::nullopt;
    return OvertimeData::EditedFiling{m_oldDate, m_oldIn, m_oldOut};
}

bool frmLateOvertimeEntry::ValidateLateOvertime()
{
    // The checks stop at the first failure, in this order: date received, time in before time out,
    // time in on the date or the next day, that next day received, not paid again, no overlap.
    if (!m_data.DayUploaded(dtpOTDate->Value())) {
        ShowMessage(m_data.NotUploadedDayText(dtpOTDate->Value()), vbExclamation, ApplicationTitle());
        return false;
    }
    // Equal times are refused as well.
    if (dtpTimeIn->Value() >= dtpTimeOut->Value()) {
        ShowMessage(QStringLiteral("Time in must be lesser than the time out.\r\nData has NOT been saved."), vbExclamation,
                    ApplicationTitle());
        return false;
    }
    // the times belong to the date (the overtime of a night shift may start on the next day),
    // which must be received too
    const QDate day = dtpOTDate->Value().date(), in = dtpTimeIn->Value().date();
    // For example, with date D, a time in on D+1 at 01:00 passes here and must then have D+1
    // received too; a time in on D+2 is refused.
    if (in != day && in != day.addDays(1)) {
        ShowMessage(QStringLiteral("Overtime date and time in date do not match.\r\nData has NOT been saved."), vbExclamation,
                    ApplicationTitle());
        return false;
    }
    if (in != day && !m_data.DayUploaded(dtpTimeIn->Value())) {
        ShowMessage(m_data.NotUploadedDayText(dtpTimeIn->Value()), vbExclamation, ApplicationTitle());
        return false;
    }
    // An empty text means the times are not paid yet; any other text is the refusal shown.
    if (const QString paid = m_data.PaidAgainText(txtEmpnum->text(), dtpTimeIn->Value(), dtpTimeOut->Value(),
                                                  DateOf(dtpPayrollDate->Value()), EditedTimes());
        !paid.isEmpty()) {
        ShowMessage(paid, vbExclamation, ApplicationTitle());
        return false;
    }
    if (m_data.LateOverlaps(txtEmpnum->text(), dtpOTDate->Value(), dtpTimeIn->Value(), dtpTimeOut->Value(),
                            m_newFiling ? std::nullopt : m_shown)) {
        ShowMessage(QStringLiteral("Time of departure or actual arrival is conflict with the previous filed overtime. \r\n"
                                   "Data has NOT been saved."),
                    vbExclamation, ApplicationTitle());
        return false;
    }
    return true;
}

void frmLateOvertimeEntry::cmdSave_Click()
{
    // With no employee, or with an edit whose shown filing is gone, nothing is saved and no
    // message is shown.
    if (txtEmpnum->text().trimmed().isEmpty() || (!m_newFiling && !m_shown)) return;
    const OvertimeRow row = Details();
    const QString payroll = DateOf(dtpPayrollDate->Value());
    // Only an edit can be unchanged. Every field, in the same normalised text as m_shown, and the
    // payroll date are compared; a full match writes nothing.
    if (!m_newFiling && m_shown && row.date == m_shown->date && row.code == m_shown->code && row.timeIn == m_shown->timeIn &&
        row.timeOut == m_shown->timeOut && row.typeCode == m_shown->typeCode && row.remarks == m_shown->remarks &&
        payroll == m_shownPayroll) {
        ShowNothingToSave();
        return;
    }
    // The reach is checked before validation, so an employee the user no longer reaches gets no
    // further checks.
    if (RefuseUnreached() || !ValidateLateOvertime()) return;
    // the question names the filing: the new one, or the one shown and what it becomes
    const QString typed = FilingText(txtEmpnum->text(), txtName->text(), dtpTimeIn->Value(), dtpTimeOut->Value());
    const QString filing = m_newFiling ? typed
                                       : FilingText(txtEmpnum->text(), txtName->text(), m_oldIn, m_oldOut) +
                                             QStringLiteral(", now ") + TimeOf(dtpTimeIn->Value()) + QStringLiteral(" - ") +
                                             TimeOf(dtpTimeOut->Value());
    if (ShowMessage(QStringLiteral("Are you sure you want to save?\r\n") + filing, vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    const QString empnum = txtEmpnum->text();
    // Inside the save's transaction: no overlapping filing came meanwhile, and the filing edited
    // is still stored as it was shown.
    bool overlaps = false, notLate = false;
    QString paid;
    // Copied here because the lambda below runs later, inside the transaction.
    const std::optional<OvertimeRow> edited = m_newFiling ? std::nullopt : m_shown;
    const QString user = Ctx().gUserId;
    // An update names the stored row by its old date and times, so the new values may move the
    // filing to another date or time.
    const QString text = m_newFiling ? OvertimeData::LateFiledText(empnum, row, payroll, user)
                                     : OvertimeData::LateUpdateText(empnum, row, payroll, m_oldDate, m_oldIn, m_oldOut, user);
    // The check lambda runs inside the transaction before the statement, and a false return writes
    // nothing. The flags it sets record which check failed, so the message below matches it: not
    // received, paid again, overlap, or else the stored filing differs from the one shown.
    const bool written = m_data.SaveIfUnchanged(
        [&] {
            notLate = !m_data.DayUploaded(dtpOTDate->Value());
            if (notLate) return false;
            paid = m_data.PaidAgainText(empnum, dtpTimeIn->Value(), dtpTimeOut->Value(), payroll, EditedTimes());
            if (!paid.isEmpty()) return false;
            overlaps = m_data.LateOverlaps(empnum, dtpOTDate->Value(), dtpTimeIn->Value(), dtpTimeOut->Value(), edited);
            return !overlaps && (!edited || m_data.LateStoredAsShown(empnum, *edited, m_shownPayroll));
        },
        {text});
    if (!written) {
        if (notLate)
            ShowMessage(m_data.NotUploadedDayText(dtpOTDate->Value()), vbExclamation, ApplicationTitle());
        else if (!paid.isEmpty())
            ShowMessage(paid, vbExclamation, ApplicationTitle());
        else if (overlaps)
            ShowMessage(QStringLiteral("Time of departure or actual arrival is conflict with the previous filed overtime. \r\n"
                                       "Data has NOT been saved."),
                        vbExclamation, ApplicationTitle());
        else
            StaleFiling();
        return;
    }
    const QString message = m_newFiling ? QStringLiteral("Data has been successfully saved.")
                                        : QStringLiteral("Data has been successfully updated.");
    ShowMessage(message, vbInformation, ApplicationTitle());
    // The list is reloaded first, so the row search below sees the saved filing.
    LoadLateOvertimeList();
    // What was saved is the filing shown now: the list lights it, Edit and Delete act on it.
    m_oldDate = dtpOTDate->Value();
    m_oldIn = dtpTimeIn->Value();
    m_oldOut = dtpTimeOut->Value();
    m_shown = row;
    m_shownPayroll = payroll;
    m_newFiling = false;
    m_shownRow = 0;
    // The saved filing is looked for by Empnum and time in (column 6), and the first match is lit.
    for (int r = 1; r < mshlist->Rows() && m_shownRow == 0; ++r)
        if (mshlist->TextMatrix(r, 2).trimmed() == empnum.trimmed() && ReadDateTime(mshlist->TextMatrix(r, 6)) == m_oldIn)
            m_shownRow = r;
    if (m_shownRow > 0) mshlist->setRow(m_shownRow);
    else m_shown.reset();   // filed for another payroll date: not in the list, nothing left for Edit and Delete
    cmdSave->setEnabled(false);
    cmdDelete->setEnabled(m_shown.has_value());
    cmdEdit->setEnabled(m_shown.has_value());
    // Locks the fields and marks the saved values as the new baseline.
    EnableLateOvertimeFields(false);
}

void frmLateOvertimeEntry::cmdDelete_Click()
{
    if (!m_shown || RefuseUnreached()) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete the selected record?\r\n") +
                        FilingText(txtEmpnum->text(), txtName->text(), m_oldIn, m_oldOut),
                    vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    const QString empnum = txtEmpnum->text();
    // The delete statement uses the shown date and its normalised times.
    const OvertimeRow shown = *m_shown;
    // The delete runs only while the stored filing still matches the one shown, payroll date
    // included; otherwise nothing is deleted.
    if (!m_data.SaveIfUnchanged([&] { return m_data.LateStoredAsShown(empnum, shown, m_shownPayroll); },
                                {OvertimeData::LateDeleteText(empnum, shown.date, shown.timeIn, shown.timeOut)})) {
        StaleFiling();
        return;
    }
    ShowMessage(QStringLiteral("Record has been successfully deleted."), vbInformation, ApplicationTitle());
    LoadLateOvertimeList();
    // The dates stay as they were; only the code, the remarks and the type are cleared.
    ClearLateOvertimeFields();
    m_shown.reset();
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
}

void frmLateOvertimeEntry::StaleFiling()
{
    // The message names the shown filing's date when one is shown. No keeps everything as it is,
    // typed details included.
    if (ShowMessage(StaleRowsText(m_shown ? QStringList{m_shown->date} : QStringList()),
                    vbYesNo + vbExclamation, QStringLiteral("Warning!")) != vbYes)
        return;
    // Yes reloads the list and returns the screen to its state after loading: no filing shown,
    // fields locked, and only New usable.
    LoadLateOvertimeList();
    ClearLateOvertimeFields();
    m_shown.reset();
    m_newFiling = true;
    EnableLateOvertimeFields(false);
    cmdSave->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdEdit->setEnabled(false);
}

void frmLateOvertimeEntry::dtpOTDate_LostFocus()
{
    const auto midnight = [](const DTPicker* t) { return t->Value().time() == QTime(0, 0); };
    // Times still at midnight on both pickers count as untouched and follow the new date. For
    // example, with time in at 18:00 and time out at 00:00, neither moves.
    if (midnight(dtpTimeIn) && midnight(dtpTimeOut)) {
        dtpTimeIn->setValue(dtpOTDate->Value());
        dtpTimeOut->setValue(dtpOTDate->Value());
    }
}

void frmLateOvertimeEntry::cmdExit_Click() { close(); }

} // namespace tallora
