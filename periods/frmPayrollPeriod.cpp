/*
 * Runs the timekeeping period screen. It shows the current period read-only, proposes the next one
 * in three date pickers, and lists the stored periods. Choosing a period still marked "N" for
 * uploaded shows it with the pickers locked and Edit offered. Edit copies m_selectedKey into
 * m_editKey, so the next Save stores that period again rather than adding one. cmdSave_Click
 * checks for an unchanged reopened period, then for a list another user changed, then
 * ValidateNewSettings, and only then calls m_data.Save. Each success, and each refusal from the
 * list check or from Save, ends in ShowStored.
 */
#include "periods/frmPayrollPeriod.h"
#include "platform/db/Clock.h"
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "core/clsSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/db/NamedRows.h"

#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

namespace tallora {

namespace {

// The list's columns after the row-header column: heading and the stored period's value. A new
// column is one line here.
struct ListColumn {
    const char* heading;
    QString (*text)(const StoredPeriod&);
};
// The order of the entries fixes the columns after column 0.
const ListColumn kListColumns[] = {
    {"Payroll Date", [](const StoredPeriod& p) { return p.key.payrollDate; }},
    {"Start Date", [](const StoredPeriod& p) { return p.key.start; }},
    {"End Date", [](const StoredPeriod& p) { return p.key.end; }},
    {"Is Uploaded", [](const StoredPeriod& p) { return p.uploaded; }},
};

// Starts with a newline, so the notice sits on its own line after each ValidateNewSettings
// message.
const char* const kNotSaved = "\nData has NOT been saved.";

}   // namespace

// Creates the current-period masks, the new-period pickers, the list and the three buttons, and
// wires them. Form_Load loads the data.
frmPayrollPeriod::frmPayrollPeriod(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmPayrollPeriod"), QStringLiteral(" Timekeeping Settings"), Placement::TopLeft);

    form.Size(8400, 5370);
    const char* labels[] = {" Payroll Date : ", " Start Date : ", " End Date : "};

    auto* fraCurrent =
        form.Frame(QStringLiteral("fraCurrentSettings"), QStringLiteral("Current Timekeeping Settings"), {120, 60, 3240, 1575});
    // Pointers to the member pointers let one loop create and store all three current-period
    // masks.
    MaskEdBox** prev[] = {&dtpPrevPayrollDate, &dtpPrevStartDate, &dtpPrevEndDate};
    const char* prevNames[] = {"dtpPrevPayrollDate", "dtpPrevStartDate", "dtpPrevEndDate"};
    // Read-only and taking no focus, these masks only display the current period as ##/##/####
    // digits.
    for (int i = 0; i < 3; ++i) {
        form.In(fraCurrent).Label(Indexed("lblPrevious", i), QString::fromLatin1(labels[i]), {120, 360 + i * 390, 1380, 255});
        *prev[i] = form.In(fraCurrent).Mask(QString::fromLatin1(prevNames[i]), {1560, 330 + i * 390, 1500, 315});
        (*prev[i])->setMask(QStringLiteral("##/##/####"));
        (*prev[i])->setReadOnly(true);
        (*prev[i])->setFocusPolicy(Qt::NoFocus);
    }

    auto* fmeNew =
        form.Frame(QStringLiteral("fmeNewSettings"), QStringLiteral("NewTimekeeping Settings"), {3480, 60, 3300, 1575});
    DTPicker** next[] = {&dtpNewPayrollDate, &dtpNewStartDate, &dtpNewEndDate};
    const char* nextNames[] = {"dtpNewPayrollDate", "dtpNewStartDate", "dtpNewEndDate"};
    // Each picker starts on today. LoadCurrentSettings replaces that with the proposed next period
    // when a current one exists.
    for (int i = 0; i < 3; ++i) {
        form.In(fmeNew).Label(Indexed("lblNew", i), QString::fromLatin1(labels[i]), {120, 360 + i * 390, 1380, 255});
        *next[i] = form.In(fmeNew).Date(QString::fromLatin1(nextNames[i]), {1560, 330 + i * 390, 1560, 315});
        (*next[i])->setFormat(dtpCustom);
        (*next[i])->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
        (*next[i])->setValue(Today());
    }

    form.Label(QStringLiteral("lblPreviousSettings"), QStringLiteral(" Previous Settings"), {120, 1755, 6660, 255});
    mshlist = form.Grid(QStringLiteral("mshlist"), {120, 2040, 6660, 3210});
    mshlist->setSelectionMode(flexSelectionByRow);
    // Column 0 is a fixed column with no value, so the format string below begins with '|':
    // "|Payroll Date|Start Date|End Date|Is Uploaded".
    mshlist->setFixedCols(1);
    QString format;
    for (const ListColumn& c : kListColumns) format += QLatin1Char('|') + QLatin1String(c.heading);
    mshlist->setFormatString(format);

    cmdEdit =
        form.Button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), {6960, 150, 1260, 465}, [this] { cmdEdit_Click(); });
    cmdSave =
        form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {6960, 690, 1260, 465}, [this] { cmdSave_Click(); });
    cmdSave->setToolTip(QStringLiteral("Save Record"));
    cmdClose = form.Button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), {6960, 1230, 1260, 465},
                           [this] { cmdClose_Click(); });
    cmdClose->setToolTip(QStringLiteral("Close Form"));

    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    // an arrow key shows the period it lights, as a click does
    FollowListKeys(mshlist, [this] { mshlist_Click(); });
    // Only the new-period pickers mark the screen changed, and mshlist_Click asks DisregardChanges
    // about them.
    WatchEdits({dtpNewPayrollDate, dtpNewStartDate, dtpNewEndDate});
}

void frmPayrollPeriod::Form_Load()
{
    // Starts ready for a new period: Save on, Edit off and the pickers editable.
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    SetNewPickersEnabled(true);
    LoadCurrentSettings();
    LoadPeriodList();
}

void frmPayrollPeriod::SetNewPickersEnabled(bool enabled)
{
    for (DTPicker* p : {dtpNewPayrollDate, dtpNewStartDate, dtpNewEndDate}) p->setEnabled(enabled);
}

void frmPayrollPeriod::ShowNewPeriod(const PayrollPeriod& p)
{
    auto filling = Filling();
    dtpNewPayrollDate->setValue(p.payrollDate);
    dtpNewStartDate->setValue(p.start);
    dtpNewEndDate->setValue(p.end);
}

PayrollPeriod frmPayrollPeriod::NewPeriod() const
{
    // Payroll, start and end dates in that order. cmdSave_Click compares this with the reopened
    // key.
    return {dtpNewPayrollDate->Date(), dtpNewStartDate->Date(), dtpNewEndDate->Date()};
}

void frmPayrollPeriod::LoadCurrentSettings()
{
    const std::optional<PayrollPeriod> current = m_data.CurrentPeriod();
    if (!current) return;   // no current period: the user enters the three dates
    // The stored dates go into the masks as digits in kDateForm.
    dtpPrevPayrollDate->setDigits(FormatDate(current->payrollDate, kDateForm));
    dtpPrevStartDate->setDigits(FormatDate(current->start, kDateForm));
    dtpPrevEndDate->setDigits(FormatDate(current->end, kDateForm));
    // The pickers get the period proposed after the current one. MarkSaved then takes this
    // proposal as the unchanged state, so it alone is no unsaved edit. When there is no current
    // period, the early return also skips MarkSaved.
    ShowNewPeriod(ProposeNextPeriod(*current));
    MarkSaved();
}

void frmPayrollPeriod::LoadPeriodList()
{
    m_list = m_data.LoadList();
    mshlist->BindRows(ColumnRows(m_list, kListColumns));
    // Applied after binding: column 0 is narrow, and every column from 1 to Cols()-1 is 1500 wide
    // and centred, heading included.
    mshlist->setColWidth(0, 300);
    for (int c = 1; c < mshlist->Cols(); ++c) {
        mshlist->setColWidth(c, 1500);
        mshlist->setColAlignment(c, flexAlignCenterCenter);
        mshlist->setColAlignmentFixed(c, flexAlignCenterCenter);
    }
}

// Despite the name, it returns true when a stored period collides with the dates in the pickers.
bool frmPayrollPeriod::CountOverlappingPeriods() { return m_data.Collides(NewPeriod(), m_editKey); }

// True when no stored period has uploaded "N", so an empty list counts as all uploaded.
bool frmPayrollPeriod::AllPeriodsUploaded() const
{
    return std::none_of(m_list.begin(), m_list.end(), [](const StoredPeriod& p) { return p.uploaded == QLatin1String("N"); });
}

bool frmPayrollPeriod::ValidateNewSettings()
{
    const PayrollPeriod p = NewPeriod();
    // Equal dates fail too, e.g. start and end both on 03/01/2024.
    if (p.start >= p.end) {
        ShowMessage(QStringLiteral("End date should be greater than start date.") + QLatin1String(kNotSaved), vbInformation,
                    QStringLiteral(" Message "));
        dtpNewEndDate->setFocus();
        return false;
    }
    // A stored period collides unless the site allows overlapping periods; the period being
    // saved again is left out of the test.
    const bool collides = CountOverlappingPeriods();
    // The collision result is computed for every client type but ignored when ClientType is "7".
    if (Ctx().gPayrollSetup().ClientType() != QLatin1String("7") && collides) {
        ShowMessage(QStringLiteral("New setting conflicts on previous settings.") + QLatin1String(kNotSaved), vbInformation,
                    QStringLiteral(" Message "));
        return false;
    }
    // The upload rule applies only outside EditMode().
    if (!AllPeriodsUploaded() && !EditMode()) {
        ShowMessage(QStringLiteral("Current settings should be uploaded first before entering a new one.") +
                        QLatin1String(kNotSaved),
                    vbInformation, QStringLiteral(" Message"));
        return false;
    }
    return true;
}

void frmPayrollPeriod::cmdSave_Click()
{
    // A reopened period saved with the dates it has: nothing is sent.
    if (m_editKey && NewPeriod() == PayrollPeriod{ParseDate(m_editKey->payrollDate).value_or(QDate()),
                                                  ParseDate(m_editKey->start).value_or(QDate()),
                                                  ParseDate(m_editKey->end).value_or(QDate())}) {
        ShowNothingToSave();
        return;
    }
    // Another user's save of a period since the list was shown: refused, what is stored shown.
    if (m_data.List() != m_list) {
        ShowRefusal(PayrollPeriodData::OtherUsersPeriodText());
        return;
    }
    // A validation failure leaves the typed dates and does not reload.
    if (!ValidateNewSettings()) return;
    // The question comes before anything is sent: the save then runs as one transaction.
    const bool copyFixed = Ctx().gPayrollSetup().AutoCopyFixedSchedule() == QLatin1String("1") &&
                           ShowMessage(QStringLiteral("Do you want to update employees with fixed schedule? "), vbYesNo,
                                       ApplicationTitle()) == vbYes;
    // Save gets the period, the reopened key (empty for a new period), the copy choice, the user,
    // the posted-days lock, m_list as it was shown, and whether client type "7" allows overlaps. A
    // non-empty refused text is shown and the screen reloads.
    const PayrollPeriodData::Outcome saved =
        m_data.Save(NewPeriod(), m_editKey, copyFixed, Ctx().gUserId, Ctx().gSetup().PostedDaysLocked(), m_list,
                    Ctx().gPayrollSetup().ClientType() == QLatin1String("7"));
    if (!saved.refused.isEmpty()) {
        ShowRefusal(saved.refused);
        return;
    }
    // The reopened period has been saved: a further save is a new period again.
    m_editKey.reset();
    m_selectedKey.reset();
    MarkSaved();
    // The main window's cut-off panel is refreshed after the save.
    MainWindow().RefreshCutOffPanel();
    // The copy says what it wrote and what it kept: the days users filed stay as they are.
    ShowMessage(QStringLiteral("Data has been successfully saved.") + (copyFixed ? FixedCopyLine(saved.copied) : QString()) +
                    KeptLines(saved.copied),
                vbInformation, ApplicationTitle());
    // what is stored now: the period saved is the current one, the next one proposed
    ShowStored();
}

void frmPayrollPeriod::ShowRefusal(const QString& text)
{
    // The refusal is shown first, then everything is reloaded as stored, dropping the typed dates.
    ShowMessage(text, vbInformation, QStringLiteral(" Message "));
    ShowStored();
}

void frmPayrollPeriod::ShowStored()
{
    // Back to new-period mode: both keys are cleared, Edit is off, and Save and the pickers are
    // on. Current settings and the list are reloaded, then MarkSaved keeps the reloaded dates from
    // counting as edits.
    m_editKey.reset();
    m_selectedKey.reset();
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(true);
    SetNewPickersEnabled(true);
    LoadCurrentSettings();
    LoadPeriodList();
    MarkSaved();
}

void frmPayrollPeriod::mshlist_Click()
{
    const int index = mshlist->Row() - mshlist->FixedRows();
    // The heading row, or a row past the list, does nothing.
    if (index < 0 || index >= int(m_list.size())) return;
    if (!DisregardChanges()) {
        // the typed dates stay, and the list lights the period they were typed over again
        const std::optional<StoredPeriodKey> shown = m_editKey ? m_editKey : m_selectedKey;
        // Looks up that key in m_list to light its row again. With neither key set, the row stays
        // where it was clicked.
        for (size_t i = 0; shown && i < m_list.size(); ++i)
            if (m_list[i].key == *shown) mshlist->setRow(mshlist->FixedRows() + int(i));
        return;
    }
    const StoredPeriod& period = m_list[size_t(index)];
    // Only a period not yet uploaded can be reopened. Its dates fill the locked pickers, with Edit
    // on and Save off until Edit is clicked.
    if (period.uploaded == QLatin1String("N")) {
        cmdEdit->setEnabled(true);
        cmdSave->setEnabled(false);
        const StoredPeriodKey key = period.key;
        ShowNewPeriod({ParseDate(key.payrollDate).value_or(QDate()), ParseDate(key.start).value_or(QDate()),
                       ParseDate(key.end).value_or(QDate())});
        SetNewPickersEnabled(false);
        m_selectedKey = key;
    } else {
        LoadCurrentSettings();
        cmdEdit->setEnabled(false);
        cmdSave->setEnabled(true);
        SetNewPickersEnabled(true);
        m_editKey.reset();
        m_selectedKey.reset();
    }
}

void frmPayrollPeriod::cmdEdit_Click()
{
    // Unlocks the pickers and makes the selected period the one the next Save stores again.
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(true);
    SetNewPickersEnabled(true);
    m_editKey = m_selectedKey;
}

}   // namespace tallora
