#pragma once
// " Fixed Schedule Entry": the weekly fixed schedule of each employee who works the same week
// over and over (a shift code and a schedule type for every weekday). Lists the employees with
// such a week, adds, changes, saves and deletes one, marks employees, and copies the marked
// employees' weeks into dated schedules.
#include "platform/ui/EditScreen.h"
#include "shifts/FixedScheduleData.h"
#include "shifts/ShiftData.h"

#include <QPixmap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tallora {

class UserReach;

class EmployeeListPanel;
class FlexGrid;

// The list's columns after the fixed one: the tick picture, the employee, and the tick flag the
// employee-list panel keeps. The week itself is in the listed record.
enum FixedListColumn { kFixedMark = 1, kFixedEmpnum, kFixedName, kFixedFlag, kFixedListColumns };

class frmBuildFixedSchedule : public EditScreen {
    Q_OBJECT
public:
    explicit frmBuildFixedSchedule(QWidget* parent = nullptr);

    void Form_Load();
    // Fills the seven type lists and the hidden code list afresh and selects the first type.
    void Initialize_Type();

    void mshlist_DblClick();
    void chkSelectAll_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCopy_Click();
    void cmdShowList_Click(int day);
    void txtSearch_KeyPress(int& keyAscii);

    // The schedule-type code each day will be saved with.
    QString TypeTag(int day) const { return m_typeTag[day]; }
    bool IsMarked(int row) const;

    FlexGrid* mshlist = nullptr;
    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QLineEdit* txtEmpnum = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QLineEdit* txtPosition = nullptr;
    QLabel* Label[7] = {};
    QLineEdit* txtFileValue[7] = {};
    QPushButton* cmdShowList[7] = {};
    QLineEdit* lblDescription[7] = {};
    QComboBox* CboType[7] = {};
    QComboBox* cboCode = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFixedScheduleList();
    void FormatFixedScheduleList();
    void PaintUnchecked();
    void EnableDayInputs(bool enabled);
    void ClearDayInputs();
    void ClearEmployee();
    void SelectType(int day, int index);
    bool ValidateFixedSchedule();
    // Saves the week shown (`ask`: after "Are you sure you want to save?"); true when it is
    // stored as shown (saved, or nothing to save).
    bool SaveShownWeek(bool ask);
    // Before a copy: a week shown with unsaved changes is saved or dropped as the user answers;
    // false when he cancels or the save did not land.
    bool SettleUnsavedWeek();
    bool HasFixedSchedule(const QString& empnum) const;
    // Whether the user may act on a listed employee: his departments, the report group.
    bool MayActOn(const UserReach& reach, int row) const;
    // The listed week of a list row; null for the heading or past the list.
    const FixedWeek* ListedWeek(int row) const;
    void ShowEmployeePlace();
    // Shows a listed week in the boxes and keeps it as what a save compares with.
    void ShowWeek(const FixedWeek& week);
    // The week of a list row the list lights, shown unless it is shown already or unsaved
    // changes are kept (the list then lights the week shown again).
    void ShowListedRow(int row);
    // The list row of an employee; -1 when he is not listed.
    int RowOf(const QString& empnum) const;
    // Reloads the list and shows the employee's week as stored now (none: empty boxes), with
    // Save off until Edit.
    void ShowStoredWeek(const QString& empnum);

    FixedScheduleData m_data;
    QString m_typeTag[7];
    ScheduleTypes m_types;
    QPixmap m_imgUncheck;
    EmployeeListPanel* m_list = nullptr;
    std::vector<FixedWeek> m_weeks;   // the list's rows, in order
    LoadedRows m_loadedWeek;          // the week shown, as it was listed
    bool m_keptUnsaved = false;       // the last click on the list kept unsaved changes
};

} // namespace tallora
