#pragma once
// "Employee Absences for checking": the employees whose absences of a payroll date are up for
// checking, and the daily time record report of the current period. No command opens it; the
// dispatcher reaches it by its name.
#include <QWidget>

class QPushButton;

namespace tallora {

class FlexGrid;

class frmAbsentForCheck : public QWidget {
    Q_OBJECT
public:
    explicit frmAbsentForCheck(QWidget* parent = nullptr);

    void Form_Load();
    void cmdPrintDTR_Click();
    void cmdExit_Click();
    void Command1_Click();

    // The payroll date read from the settings when the screen loaded.
    QString SettingsPayrollDate() const { return m_settingsPayrollDate; }

    FlexGrid* mshList1 = nullptr;
    QPushButton* cmdPrintDTR = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* Command1 = nullptr;

private:
    QString m_settingsPayrollDate;
};

} // namespace tallora
