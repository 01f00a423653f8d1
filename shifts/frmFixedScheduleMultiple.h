#pragma once
// " Fixed Schedule (Multiple) Entry": the weekly timetable of each employee per school year and
// semester (any number of rows a weekday, each with a shift code, times, a schedule type and
// remarks, and a department when departments are kept per row). Lists the employees with a
// timetable, edits one cell by cell, saves and deletes one school year and semester, marks
// employees and copies their timetables into dated schedules of the current cut-off.
#include "entrykit/CursorGrid.h"
#include "platform/ui/EditScreen.h"
#include "shifts/TimetableData.h"

#include <QHash>
#include <QPixmap>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tallora {

class UserReach;

class EmployeeListPanel;
class FlexGrid;
class MaskEdBox;

// The columns of the timetable grid.
enum TimetableColumn {
    kTtMarker = 0, kTtDayNo = 1, kTtDay = 2, kTtCode = 3, kTtTimeIn = 4, kTtTimeOut = 5, kTtTypeCode = 6,
    kTtType = 7, kTtDeptCode = 8, kTtDeptName = 9, kTtRemarks = 10, kTtRowId = 11, kTtColumns = 12
};
// The columns of the employee list.
enum TimetableListColumn { kTlPicture = 1, kTlEmpnum = 2, kTlName = 3, kTlMark = 4 };

class frmFixedScheduleMultiple : public EditScreen {
    Q_OBJECT
public:
    explicit frmFixedScheduleMultiple(QWidget* parent = nullptr);

    void Form_Load();
    void FormatTimetableGrid(bool loaded);
    void LoadTimetable();
    void LoadEmployeeList();
    void LoadScheduleTypes();
    void HideEditors();

    void cboSchoolYear_Click();
    void cboSemester_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void chkSelectAll_Click();
    void cmdCopy_Click();

    // Timetable editing.
    void mshlist_Click();
    void Show_TextBox();
    void Show_DateBox();
    void Show_Type();
    void Show_Details();   // collapses the current day
    void Hide_Details();   // expands it
    void MoveGridCursor(int keyCode);
    void FillShiftTimes();

    // Employee list.
    void mshEmpList_Click();
    void mshEmpList_DblClick();
    void txtSearch_KeyPress(int& keyAscii);
    // One row of the focused grid (the timetable also through its editors) up or down; the
    // wheel itself moves the grid under the pointer.
    void ScrollUp();
    void ScrollDown();

    // The timetable's rows as the checks and the save read them.
    std::vector<TimetableRow> TimetableRows() const;
    bool IsMarked(int row) const;

    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    FlexGrid* mshEmpList = nullptr;
    QLineEdit* txtEmpnum = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QComboBox* cboSchoolYear = nullptr;
    QComboBox* cboSemester = nullptr;
    FlexGrid* mshlist = nullptr;
    QLineEdit* txtEntry = nullptr;
    MaskEdBox* dtpFileValue = nullptr;
    QComboBox* CboType = nullptr;
    QComboBox* CboTCode = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdExit = nullptr;
    QStatusBar* sbInfo = nullptr;

private:
    bool ValidateTimetable();
    bool CheckTimetableOverlap();
    // Saves the timetable shown (`ask`: after the save question); true when it is stored as
    // shown (saved, or nothing to save).
    bool SaveTimetable(bool ask);
    // Before a copy: a timetable shown with unsaved changes is saved or dropped as the user
    // answers; false when he cancels or the save did not land.
    bool SettleUnsavedTimetable();
    bool HasFixedSchedule() const;
    FlexGrid* FocusedGrid() const;
    // The cursor's hooks: Enter in an editor, and the opening of a cell (column 0 collapses
    // and expands a day). The arrows, Delete and Ctrl+Delete are the cursor's own.
    void CommitCell(int col, entrygrid::CellEditor from);
    void CellOpened(int row, int col);
    void CommitCode();
    void CommitDepartment();
    void CommitRemarks();
    void CommitType();
    void CommitTime();
    void ResetTimetable();
    // A row of the day of `row` inserted below it, holding only the day; its day name hidden.
    int InsertDayRow(int row, bool hideDay);
    void SetDayHidden(int row, bool hidden);
    bool IsDayHidden(int row) const;
    void SetCell(int row, int col, const QString& text);
    void SetMark(int row, bool marked);
    void PaintUnchecked();
    bool MayActOn(const UserReach& reach, const QString& empnum) const;
    bool PeriodChoiceChanged(QComboBox* box, int& kept);
    bool WithDepartment() const;
    void ShowEmployee(const QString& empnum);
    void ClearEmployee();

    TimetableData m_data;
    // Tells that another user changed the shown semester since it was loaded, with what was
    // (not) done and the offer of the stored one; true when the user takes it.
    bool ChangedMeanwhile(const QString& year, const QString& semester, const QString& outcome, const QString& question);
    LoadedTimetable m_loaded;   // the school year and semester as loaded, which a save writes against
    // Every timetable the screen showed, by ShownKey, as it was stored when shown: what Copy
    // compares with the stored one for each marked employee it has shown.
    QHash<QString, QStringList> m_shown;
    static QString ShownKey(const QString& empnum, const QString& schoolYear, const QString& semester);
    entrygrid::CursorGrid* m_cursor = nullptr;   // owned by the grid
    EmployeeListPanel* m_list = nullptr;
    QHash<QString, EmployeePlace> m_places;   // employee -> department, section, report group
    std::vector<TimetableEmployee> m_employees;   // the employee list's rows, in the grid's order
    int m_yearIndex = -1, m_semesterIndex = -1;
};

} // namespace tallora
