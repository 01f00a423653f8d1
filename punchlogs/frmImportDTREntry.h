#pragma once
// " DTR Entry": adds a punch to, or corrects a punch of, the import preview. Saving sends one
// altered-log record; the server applies it and the preview shows it.
#include "platform/ui/EditScreen.h"
#include <QDate>
#include <QDateTime>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tallora {

class MaskEdBox;

// What the import screen hands the dialog for one row.
struct ImportDtrEntryValues {
    QString MachineNum;
    QString Employee;   // whose punch it is, as the dialog shows it: employee number - name
    QDate TransDate;
    QDateTime TransTime;
    QString PunchType;
    QDate OldTransDate;
    QDateTime OldTransTime;
    QString OldPunchType;
    QString Mode;   // "0" add, "1" correct
    QDate RangeFrom, RangeTo;   // the preview's range: a date outside it is refused
};

class frmImportDTREntry : public EditScreen {
    Q_OBJECT
public:
    explicit frmImportDTREntry(QWidget* parent = nullptr);

    void Form_Load();
    // Takes the row's values and fills the boxes from them (every time the dialog is opened on
    // a row, so that a save never mixes two rows).
    void LoadEntry(const ImportDtrEntryValues& values);
    const ImportDtrEntryValues& Values() const { return m_values; }

    void cmdSave_Click();
    void cmdExit_Click();

    QLineEdit* txtEmployee = nullptr;   // read-only: machine number and employee of the row
    QGroupBox* fraDetails = nullptr;
    MaskEdBox* meboxFileValue = nullptr;
    QComboBox* cmbHour = nullptr;
    QComboBox* cmbMin = nullptr;
    QComboBox* cmbSec = nullptr;
    QComboBox* cboFileValue = nullptr;
    QCheckBox* chkIsWithPassSlip = nullptr;
    QComboBox* cboRemarks = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    // The first failed check's text and the box to go to; empty when the entry may be saved.
    bool ValidateDTREntry();
    void SaveDTREntry();

    ImportDtrEntryValues m_values;
};

} // namespace tallora
