#pragma once
// " Shift Maintenance": lists the shifts, adds, changes and deletes them, and computes a shift's
// working hours as its times are entered. Shows the payroll status of the current half of the
// month and the payroll-wide grace period for reference.
#include "platform/ui/EditScreen.h"
#include "shifts/ShiftData.h"
#include "shifts/ShiftHours.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class FlexGrid;

// The list's columns (the code, then the description); the rest of a shift is in its record.
enum ShiftListColumn { kShiftCode, kShiftDesc, kShiftListColumns };

class frmShiftSchedules : public EditScreen {
    Q_OBJECT
public:
    explicit frmShiftSchedules(QWidget* parent = nullptr);

    void Form_Load();
    // Coming back to the window: the list is read again and its first shift shown, unless the
    // details hold unsaved changes.
    void Form_Activate();

    void mshPeriodList_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdForceRefresh_Click();
    void cmdShowList_Click();
    // Recomputes the working hours from the time boxes; false after a range message.
    bool Compute_WorkingHR();
    void chkLesstoWorkingHr_Click();

    bool EntryMode() const { return m_entryMode; }
    int NextDayFlag() const { return m_nextDayFlag; }
    // The details as the save would send them.
    ShiftRecord Details() const;
    ShiftTimeTexts Times() const;

    QRadioButton* search = nullptr;      // "Code"
    QRadioButton* searchOpt = nullptr;   // "Description"
    QLineEdit* txtSearch = nullptr;
    FlexGrid* mshPeriodList = nullptr;
    QLineEdit* txtShift = nullptr;
    QLineEdit* txtDescription = nullptr;
    QComboBox* cmbHour[4] = {};   // 0 time in, 1 time out, 2 break in, 3 break out
    QComboBox* cmbMin[4] = {};
    QLineEdit* txtWorkingHr = nullptr;
    QLineEdit* txtGracePeriod = nullptr;
    QCheckBox* chkStatus = nullptr;
    QLineEdit* txtBreakMin = nullptr;
    QRadioButton* optFileValue[2] = {};   // " Fixed", " Flexible"
    QCheckBox* chkLesstoWorkingHr = nullptr;
    QCheckBox* chkRest = nullptr;
    QRadioButton* optType[4] = {};        // On Logs, With Pay, Without Pay, Flexible
    QLineEdit* txtFlexiMinutes = nullptr;
    QLineEdit* txtFileValue = nullptr;    // section code
    QPushButton* cmdShowList = nullptr;
    QLineEdit* lblDescription = nullptr;  // section description
    QCheckBox* chkProcessed = nullptr;
    QCheckBox* chkPosted = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdForceRefresh = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Initialize_Grid();
    void LoadList();
    // The list read again as stored, the details shown left as they are.
    void ReloadListOnly();
    void RefreshGrid();
    void DisplayData();
    void Reset_Objects();
    void SetPayrollStatus();
    void ChooseBreakType(int index, bool recompute);
    void ChoosePayType(int index);
    void CheckDuplicateCode();
    void Search(const QString& text);
    void SetTime(QComboBox* box, const QString& value);
    void FocusBox(TimeBox box, bool minute);
    bool CodeInUse(const QString& code) const;
    // The listed shift of a list row; null for the heading or past the list.
    const ShiftRecord* ListedShift(int row) const;
    // The list row of the shift the details show; -1 when none is shown or listed.
    int RowOfShown() const;

    ShiftData m_data;
    std::vector<ShiftRecord> m_list;   // the list's rows, in order
    bool m_entryMode = false;
    bool m_adding = false;       // New was chosen and nothing has been saved since
    QString m_shownCode;         // the code of the list row shown last
    bool m_rowShown = false;
    bool m_editing = false;      // New or Edit pressed, and no list click or Refresh since     // a list row is shown in the details (none after Refresh or New)
    std::optional<ShiftRecord> m_shown;   // the details as that row showed them, before any edit
    int m_nextDayFlag = 0;
    bool m_quietMove = false;    // the screen itself moves the list's current row
    bool m_activationHooked = false;
};

} // namespace tallora
