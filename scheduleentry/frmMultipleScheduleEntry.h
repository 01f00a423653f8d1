#pragma once
// " Multiple Schedule Entry": the dated schedule of one employee at a time, on the entry grid.
// The employee list on the left (by employee or by department), the employee's rows in the
// schedule grid edited through floating editors, shift codes filled in from the shift table,
// rows checked against each other and against the employee's filed overtime, and saved in one
// transaction. Layout, events and messages only; the data is ScheduleEntryData's, the grid
// mechanics and the checks the entry-grid kit's.
#include "platform/ui/EditScreen.h"
#include "entrykit/EmployeePanel.h"
#include "entrykit/EntryController.h"
#include "entrykit/EntryTexts.h"
#include "scheduleentry/ScheduleEntryData.h"

#include <QDate>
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

class frmMultipleScheduleEntry : public EditScreen {
    Q_OBJECT
public:
    explicit frmMultipleScheduleEntry(QWidget* parent = nullptr);
    ~frmMultipleScheduleEntry() override;

    void Form_Load();

    // Choosing an employee in the list (asks first when changes are pending).
    void mshlist_Click();
    void mshList1_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdShowList_Click();
    void search_Click(int index);
    void txtSearch_KeyPress(int& keyAscii);
    // Enter in the employee number box: chooses that employee when the list holds him (asks first).
    void ReloadEmployee();
    // Enter in the department code box.
    void LookUpDepartment();
    // The schedule grid one row up or down from the row it shows at the top.
    void ScrollUp();
    void ScrollDown();

    QString EntryMode() const { return m_entryMode; }
    std::optional<QDate> CutOffDate() const { return m_cutOff; }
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
    bool WithDepartment() const;
    bool TypeRequired() const;
    entrygrid::EntryPolicy Policy() const;
    void Initialize_Grid();
    void Initialize_Type();
    RecordsetPtr EmployeeListRows();
    void EmployeeChosen();
    void DisplayData();
    // After the employee list changed: no employee chosen, an empty grid.
    void ForgetEmployee();
    void LoadRows();
    void HideCellEditors();
    void ShowTip(const QString& tip, bool editing);
    bool SaveRows();

    ScheduleEntryData m_data;
    std::unique_ptr<entrygrid::EntryGrid> m_entry;
    std::unique_ptr<entrygrid::EntryController> m_control;
    std::unique_ptr<entrygrid::EmployeePanel> m_panel;
    QStringList m_typeCodes;
    QString m_entryMode = QStringLiteral("5");
    std::optional<QDate> m_cutOff;
    QString m_departmentName;
    QString m_employee;   // whose rows the grid holds
};

} // namespace tallora
