/*
 * Shows one preview row's punch for adding or correcting, and saves it as one altered-log record.
 * The constructor builds the boxes once. LoadEntry fills them for a row and keeps the row's values
 * in m_values, which later supplies the record's number, old date, old time, old type and mode.
 * SaveDTREntry validates the entry, checks that the machine is within the user's reach, skips an
 * entry that changes nothing, and asks for confirmation before ImportDtrData::SaveEntryLog. After
 * a successful save the dialog closes and hands the saved values to the open import screen through
 * ShowCorrection.
 */
#include "punchlogs/frmImportDTREntry.h"
#include "platform/db/DbError.h"
#include "core/ColumnLengths.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/SearchBox.h"
#include "punchlogs/ImportDtrData.h"
#include "punchlogs/frmImportDTR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

namespace {

// Adds two-digit items from "00" through last inclusive and selects the first. For example, last
// 23 gives 24 items, "00" to "23".
void FillNumbers(QComboBox* box, int last)
{
    for (int i = 0; i <= last; ++i) box->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    box->setCurrentIndex(0);
}

// Pads to two digits (7 becomes "07") so that setCurrentText matches an item made by FillNumbers.
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

frmImportDTREntry::frmImportDTREntry(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmImportDTREntry"), QStringLiteral(" DTR Entry"), Placement::TopLeft);

    form.Size(4380, 3300);
    form.Label(QStringLiteral("lblEmployee"), QStringLiteral("Employee :"), {120, 90, 1000, 285});
    txtEmployee = form.Text(QStringLiteral("txtEmployee"), {1140, 60, 3120, 315}, TextLimit::Unsaved());
    // The employee text comes from the row and cannot be edited or focused; only the punch's own
    // values can change.
    txtEmployee->setReadOnly(true);
    txtEmployee->setFocusPolicy(Qt::NoFocus);
    fraDetails = form.Frame(QStringLiteral("fraDetails"), QStringLiteral(" Details "), {120, 480, 4140, 2160});
    const FormBuilder in = form.In(fraDetails);
    in.Label(QStringLiteral("lblDate"), QStringLiteral("Date :"), {180, 360, 900, 285});
    meboxFileValue = in.Mask(QStringLiteral("meboxFileValue"), {1140, 320, 1500, 315});
    // The mask takes two month digits, two day digits and four year digits, the order that
    // setDigits receives from FormatDate with "mmddyyyy".
    meboxFileValue->setMask(QStringLiteral("##/##/####"));
    meboxFileValue->setPromptChar(QLatin1Char('_'));
    in.Label(QStringLiteral("lblTime"), QStringLiteral("Time :"), {180, 800, 900, 285});
    cmbHour = in.Combo(QStringLiteral("cmbHour"), {1140, 760, 720, 315});
    in.Label(QStringLiteral("lblColon1"), QStringLiteral(":"), {1880, 800, 120, 285});
    cmbMin = in.Combo(QStringLiteral("cmbMin"), {2020, 760, 720, 315});
    in.Label(QStringLiteral("lblColon2"), QStringLiteral(":"), {2760, 800, 120, 285});
    cmbSec = in.Combo(QStringLiteral("cmbSec"), {2900, 760, 720, 315});
    FillNumbers(cmbHour, 23);
    FillNumbers(cmbMin, 59);
    FillNumbers(cmbSec, 59);
    in.Label(QStringLiteral("lblType"), QStringLiteral("Type :"), {180, 1240, 900, 285});
    cboFileValue = in.Combo(QStringLiteral("cboFileValue"), {1140, 1200, 900, 315});
    cboFileValue->setEditable(true);
    chkIsWithPassSlip = in.Check(QStringLiteral("chkIsWithPassSlip"), QStringLiteral("With Pass Slip"), {2220, 1220, 1700, 285});
    in.Label(QStringLiteral("lblRemarks"), QStringLiteral("Remarks :"), {180, 1680, 900, 285});
    cboRemarks = in.Combo(QStringLiteral("cboRemarks"), {1140, 1640, 2800, 315});
    cboRemarks->setEditable(true);
    // The two stock remarks are offered, but nothing is preselected: index -1 with an empty edit
    // text leaves the box blank until the user picks or types.
    cboRemarks->addItems({QStringLiteral("Failure to Punch"), QStringLiteral("Outbase DTR")});
    cboRemarks->setCurrentIndex(-1);
    cboRemarks->setEditText(QString());
    UpperCaseTyping(cboFileValue->lineEdit());
    UpperCaseTyping(cboRemarks->lineEdit());
    cboRemarks->lineEdit()->setMaxLength(kRemarksLength);

    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {1560, 2730, 1300, 420}, [this] { cmdSave_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), {2960, 2730, 1300, 420}, [this] { cmdExit_Click(); });

    WatchEdits({meboxFileValue, cmbHour, cmbMin, cmbSec, cboFileValue, chkIsWithPassSlip, cboRemarks});
}

void frmImportDTREntry::Form_Load()
{
}

void frmImportDTREntry::LoadEntry(const ImportDtrEntryValues& values)
{
    m_values = values;
    // The guard returned by Filling() lives until the end of the function, so every box below is
    // set under it.
    auto filling = Filling();
    txtEmployee->setText(QStringLiteral("Mach. No. ") + values.MachineNum + QStringLiteral(": ") + values.Employee);
    // a text longer than the box shows its beginning (the number and the name's start); the whole
    // of it on the pointer
    txtEmployee->setCursorPosition(0);
    txtEmployee->setToolTip(txtEmployee->text());
    meboxFileValue->setDigits(FormatDate(values.TransDate, QStringLiteral("mmddyyyy")));
    cboFileValue->clear();
    cboFileValue->addItems({QStringLiteral("I"), QStringLiteral("O")});
    cboFileValue->setEditText(values.PunchType);
    // Only a correction (mode "1") starts from the row's old time, so 14:05:09 gives "14", "05"
    // and "09". An add starts at 00:00:00.
    const bool correcting = values.Mode == QLatin1String("1");
    const QTime t = values.OldTransTime.time();
    cmbHour->setCurrentText(correcting ? TwoDigits(t.hour()) : QStringLiteral("00"));
    cmbMin->setCurrentText(correcting ? TwoDigits(t.minute()) : QStringLiteral("00"));
    cmbSec->setCurrentText(correcting ? TwoDigits(t.second()) : QStringLiteral("00"));
    chkIsWithPassSlip->setChecked(false);
    cboRemarks->setCurrentIndex(-1);
    cboRemarks->setEditText(QString());
    // The values just loaded become the saved state, so only later edits count as changes.
    MarkSaved();
}

bool frmImportDTREntry::ValidateDTREntry()
{
    // Shows the text with the not-saved notice, moves focus to the failing box and returns false,
    // so each check ends the validation with a return.
    auto refuse = [](const QString& text, QWidget* box) {
        ShowMessage(text + QStringLiteral(" Data has NOT been saved."), vbCritical + vbOKOnly, QStringLiteral("Tallora"));
        box->setFocus();
        return false;
    };
    // An incomplete or impossible date in the mask gives no value and is refused here.
    const std::optional<QDate> date = ParseDate(meboxFileValue->Text());
    if (!date) return refuse(QStringLiteral("Invalid date format."), meboxFileValue);
    // a punch dated outside the preview's range would leave the preview (and every period)
    if (m_values.RangeFrom.isValid() && m_values.RangeTo.isValid() && (*date < m_values.RangeFrom || *date > m_values.RangeTo))
        return refuse(QStringLiteral("The date must be within ") + m_values.RangeFrom.toString(QStringLiteral("MM/dd/yyyy")) +
                          QStringLiteral(" - ") + m_values.RangeTo.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('.'),
                      meboxFileValue);
    // Only the hour and minute are checked; seconds always have a selection from FillNumbers.
    if (cmbHour->currentText().trimmed().isEmpty()) return refuse(QStringLiteral("Please check time."), cmbHour);
    if (cmbMin->currentText().trimmed().isEmpty()) return refuse(QStringLiteral("Please check time."), cmbMin);
    // The type box is editable, so it can be left blank or hold only spaces.
    if (cboFileValue->currentText().trimmed().isEmpty()) return refuse(QStringLiteral("Punch Type is empty."), cboFileValue);
    return true;
}

void frmImportDTREntry::cmdSave_Click() { SaveDTREntry(); }

void frmImportDTREntry::SaveDTREntry()
{
    if (!ValidateDTREntry()) return;
    ImportDtrData data;
    // The reach check runs before the record is built; when the machine is out of the user's
    // reach, the message names the machine and employee and nothing is sent.
    if (!data.ReachesMachine(m_values.MachineNum, UserReach::Current())) {
        ShowMessage(ImportDtrData::OutOfReachText(m_values.MachineNum, m_values.Employee), vbExclamation + vbOKOnly,
                    QStringLiteral("Tallora"));
        return;
    }
    AlteredLogEntry e;
    e.number = m_values.MachineNum;
    // ValidateDTREntry has already parsed this same text, so the optional holds a date here.
    e.date = *ParseDate(meboxFileValue->Text());
    e.hour = cmbHour->currentText();
    e.minute = cmbMin->currentText();
    e.second = cmbSec->currentText();
    e.punchType = cboFileValue->currentText();
    e.user = Ctx().gUserId;
    // The old values come from the row as loaded, not from the boxes, so the record names the
    // punch as it stood before the edit.
    e.oldDate = m_values.OldTransDate;
    e.oldTime = m_values.OldTransTime.time();
    e.oldPunchType = m_values.OldPunchType;
    e.mode = m_values.Mode;
    e.remark = cboRemarks->currentText();
    e.withPassSlip = chkIsWithPassSlip->isChecked();
    // the punch corrected to what it already is: a clock's punch stays the clock's, unstamped
    if (ImportDtrData::ChangesNothing(e)) {
        ShowNothingToSave();
        return;
    }
    // the question names the punch: the one added, or the one corrected and what it becomes
    const QString now = FormatDate(QDateTime(e.date, QTime(e.hour.toInt(), e.minute.toInt(), e.second.toInt())),
                                   QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")) +
                        QLatin1Char(' ') + e.punchType.trimmed().toUpper();
    const QString was = FormatDate(QDateTime(e.oldDate, e.oldTime), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")) + QLatin1Char(' ') +
                        e.oldPunchType.trimmed().toUpper();
    // An add shows only the new punch; a correction shows the old punch and then what it becomes,
    // both on the line after the employee text.
    const QString punch = QStringLiteral("\r\n") + txtEmployee->text() + QStringLiteral("\r\n") +
                          (e.mode == QLatin1String("0") ? QStringLiteral("New punch: ") + now
                                                        : QStringLiteral("Punch ") + was + QStringLiteral(", now ") + now);
    // Any answer other than Yes returns with nothing saved and the boxes unchanged.
    if (ShowMessage(QStringLiteral("Are you sure you want to save changes?") + punch, vbQuestion + vbYesNo, QStringLiteral("Tallora")) !=
        vbYes)
        return;
    try {
        data.SaveEntryLog(e);
    } catch (const DbError& error) {   // the punch shown is no longer stored as shown: nothing saved
        ShowMessage(error.Description(), vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
        return;
    }
    // The copy keeps the row's mode, old values and range, and only the new date, time and type
    // are replaced, so ShowCorrection can find the old row and show the new punch.
    ImportDtrEntryValues done = m_values;
    done.TransDate = e.date;
    done.TransTime = QDateTime(e.date, QTime(e.hour.toInt(), e.minute.toInt(), e.second.toInt()));
    done.PunchType = e.punchType;
    MarkSaved();
    ShowMessage(QStringLiteral("DTR was successfully saved."), vbInformation + vbOKOnly, QStringLiteral("Tallora"));
    close();
    // The correction is passed on only when an import screen is open; otherwise the saved record
    // is not shown anywhere.
    if (auto* import = Screens().Find<frmImportDTR>()) import->ShowCorrection(done);
}

void frmImportDTREntry::cmdExit_Click() { close(); }

} // namespace tallora
