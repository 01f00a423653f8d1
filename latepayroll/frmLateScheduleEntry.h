#pragma once
// "Schedule Entry (For Late Payroll)": the schedule rows of one employee that a late (special)
// payroll pays, keyed by the employee and the payroll date, on the entry grid. The employee list
// on the left, the rows checked against each other and against the employee's filed overtime,
// and saved in one transaction in place of the employee's rows of that payroll date. No upload
// lock and no cut-off apply here.
#include "platform/ui/EditScreen.h"
#include "entrykit/EmployeePanel.h"
#include "entrykit/EntryController.h"
#include "latepayroll/LateScheduleData.h"

#include <QDate>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class DTPicker;
class FlexGrid;
class MaskEdBox;

class frmLateScheduleEntry : public EditScreen {
    Q_OBJECT
public:
    explicit frmLateScheduleEntry(QWidget* parent = nullptr);
    ~frmLateScheduleEntry() override;

    void Form_Load();

    void mshlist_Click();
    void mshList1_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdShowList_Click();
    void search_Click(int index);
    // Enter in the employee number box: that employee's rows when the list holds him.
    void ReloadEmployee();
    // A new payroll date in the picker: the employee's rows of that date (asks first).
    void dtpPayrollDate_Change();

    QString DeptMode() const { return m_deptMode; }
    // The keys of the rows the grid holds.
    QString LoadedEmployee() const { return m_employee; }
    QDate LoadedPayrollDate() const { return m_payrollDate; }
    entrygrid::EntryGrid& Entry() { return *m_entry; }
    entrygrid::EntryController& Control() { return *m_control; }

    FlexGrid* mshlist = nullptr;
    FlexGrid* mshList1 = nullptr;
    QLineEdit* txtFileValue[7] = {};
    QRadioButton* search[2] = {};
    QPushButton* cmdShowList1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    DTPicker* dtpPayrollDate = nullptr;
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
    RecordsetPtr EmployeeListRows();
    void EmployeeChosen();
    void DisplayData();
    void ForgetEmployee();
    void LoadRows();
    void ShowTip(const QString& tip, bool editing);
    bool SaveRows();

    LateScheduleData m_data;
    std::unique_ptr<entrygrid::EntryGrid> m_entry;
    std::unique_ptr<entrygrid::EntryController> m_control;
    std::unique_ptr<entrygrid::EmployeePanel> m_panel;
    QStringList m_typeCodes;
    QString m_deptMode;
    QString m_departmentName;
    QString m_employee;    // whose rows the grid holds
    QDate m_payrollDate;   // of which payroll date
    bool m_settingDate = false;
};

} // namespace tallora
