#pragma once
// " Upload To Payroll (Individual)": hands the processed DTR of ticked employees of the current
// period to payroll, one employee at a time, and marks the period uploaded once at least one
// employee was sent.
#include "processing/UploadIndividualData.h"
#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tallora {

class EmployeeListPanel;
class FlexGrid;

class frmUploadToPayrollIndividual : public QWidget {
    Q_OBJECT
public:
    explicit frmUploadToPayrollIndividual(QWidget* parent = nullptr);

    void Form_Load();
    void mshlist_Click();
    void chkFileValue_Click();
    void txtSearch_KeyPress(int& keyAscii);
    void cmdUpload_Click();
    void cmdExit_Click();

    bool IsTicked(int row) const;
    bool IsHidden(int row) const;
    // The upload's question: the ticked employees, and the period the upload marks uploaded.
    QString UploadQuestion() const;

    FlexGrid* mshlist = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkFileValue = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdUpload = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* picMessage = nullptr;

private:
    void LoadEmployeeChecklist();
    void Tick(int row, bool ticked);
    EmployeeListPanel* m_list = nullptr;
    void ShowRow(int row, bool shown);
    std::vector<ChecklistRow> m_rows;   // the list's employees, in the grid's order
};

} // namespace tallora
