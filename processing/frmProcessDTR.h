#pragma once
// " Process Daily Time Record": processes the DTR of the current payroll period for one
// employee or for every employee of the report group, and shows a processed employee's details.
// The computation is the DTR engine's; the loads and the save are ProcessingData's; this screen
// holds the layout, the events and the messages.
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QGroupBox;

namespace tallora {

class FlexGrid;

class frmProcessDTR : public QWidget {
    Q_OBJECT
public:
    explicit frmProcessDTR(QWidget* parent = nullptr);
    ~frmProcessDTR() override;

    void Form_Load();

    // Choosing an employee: loads the period's schedules, filed overtime and punches and pairs them.
    void mshEmpList_DblClick();
    // The current row moved (keys, or a click before its Click): chooses the row's employee when
    // another one is chosen.
    void mshEmpList_RowColChange();

    void cmdCompute_Click();
    void cmdProcessAll_Click();
    void cmdDelete_Click();
    void cmdDeleteAll_Click();
    void cmdPrintDTR_Click();
    void cmdDetails_Click();
    void cmdExit_Click();
    // The incremental search: `keyAscii` is the typed character, before it reaches the box.
    void txtSearch_KeyPress(int& keyAscii);

    // The screen's working values, for the details window and for tests.
    QString CurrentEmployee() const { return m_currentEmployee; }
    const DtrEmployeeInput& EmployeeInput() const { return m_input; }
    const DtrResult& LastResult() const { return m_result; }
    QString NightPremiumStartText() const;
    int GracePeriod() const { return m_gracePeriod; }
    bool IsProcessingAll() const { return m_runningAll; }

    FlexGrid* mshEmpList = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLabel* lblFileValue = nullptr;
    QPushButton* cmdProcessAll = nullptr;
    QPushButton* cmdDeleteAll = nullptr;
    QPushButton* cmdCompute = nullptr;
    QPushButton* cmdDetails = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdPrintDTR = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSave = nullptr;
    QLabel* lblInfo = nullptr;
    QProgressBar* prbProcess = nullptr;
    QLabel* lblProcessName = nullptr;
    QLabel* lblProcess = nullptr;

private:
    // The data of the current connection, and the current payroll period.
    static ProcessingData Data();
    static DataMonthPeriod Period();
    void ShowEmployees(const QList<ProcessEmployee>& employees);
    // Computes and saves the current employee; false (after the error was shown) on a failure.
    bool ProcessCurrentEmployee();
    void ChooseRow(int row);
    QString CurrentEmployeeName() const;
    // "Processing done!", or the rows skipped since the command began.
    void ShowDone();
    void ShowProgressArea(bool show);
    QList<QString> ListedEmployees() const;

    QList<DtrHoliday> m_holidays;
    std::unique_ptr<DtrContext> m_context;
    std::unique_ptr<DtrEngine> m_engine;
    DtrEmployeeInput m_input;
    DtrResult m_result;
    QString m_currentEmployee;
    QString m_logDirectionHeader;
    int m_gracePeriod = 0;
    QString m_nightPremiumStart;
    bool m_cancel = false;
    bool m_runningAll = false;
    bool m_choosingRow = false;
    QList<SkippedRow> m_skipped;   // of the command that runs
};

} // namespace tallora
