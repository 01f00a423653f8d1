#pragma once
// " Overtime Schedule Entry": the overtime filings of one employee at a time, on the entry grid.
// The employee list on the left (by employee or by department), the employee's filings edited
// through floating editors (times asked as AM or PM), shift codes filled in from the shift table,
// each filing checked against the employee's other filings and dated schedules, and saved in one
// transaction from the period start; a filing dated before the period is also filed late for the
// current payroll where the client files so. Layout, events and messages only; the data is
// OvertimeData's, the grid mechanics the entry-grid kit's, the checks OvertimeChecks.
#include "platform/ui/EditScreen.h"
#include "entrykit/EmployeePanel.h"
#include "entrykit/EntryController.h"
#include "overtime/OvertimeData.h"

#include <QDate>
#include <QHash>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class FlexGrid;
class MaskEdBox;

class frmOvertimeEntry : public EditScreen {
    Q_OBJECT
public:
    explicit frmOvertimeEntry(QWidget* parent = nullptr);
    ~frmOvertimeEntry() override;

    void Form_Load();

    // Choosing an employee in the list (asks first when changes are pending).
    void mshlist_Click();
    void mshList1_Click();
    void cmdAdd_Click();
    // Removes the current row after the question; the save deletes the filing (and, for a filing
    // dated before the period start, its late filing).
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdShowList_Click();
    void search_Click(int index);
    void txtSearch_KeyPress(int& keyAscii);
    void ReloadEmployee();
    void LookUpDepartment();

    QString UserMode() const { return m_userMode; }
    entrygrid::EntryGrid& Entry() { return *m_entry; }
    entrygrid::EntryController& Control() { return *m_control; }

    FlexGrid* mshlist = nullptr;
    FlexGrid* mshList1 = nullptr;
    QLineEdit* txtFileValue[8] = {};
    QRadioButton* search[2] = {};
    QPushButton* cmdShowList1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtEntry = nullptr;
    MaskEdBox* dtpFileValue = nullptr;
    MaskEdBox* dtpFileValue2 = nullptr;
    QComboBox* CboType = nullptr;
    QLabel* lblTip = nullptr;
    QLabel* lblpic = nullptr;
    QLabel* lblpic1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    bool ShowTypes() const;
    entrygrid::EntryPolicy Policy() const;
    void Initialize_Grid();
    void Initialize_Type();
    RecordsetPtr EmployeeListRows();
    void EmployeeChosen();
    void DisplayData();
    void ForgetEmployee();
    void LoadRows();
    void ShowTip(const QString& tip, bool editing);
    bool SaveRows();
    QString AskAmPm(const QString& time);

    OvertimeData m_data;
    std::unique_ptr<entrygrid::EntryGrid> m_entry;
    std::unique_ptr<entrygrid::EntryController> m_control;
    std::unique_ptr<entrygrid::EmployeePanel> m_panel;
    QStringList m_typeCodes;
    QString m_userMode;
    QString m_departmentName;
    QString m_employee;              // whose filings the grid holds
    // Dates already asked whether they lie in a period uploaded to payroll (read anew with the rows).
    mutable QHash<QDate, bool> m_uploadedDates;
};

} // namespace tallora
