#pragma once
// " Log Details": one employee's processed DTR as the server returns it, the day's schedule
// window, hours and minutes by kind of day, and the punch pairs that touch the day's window.
// A modal dialog; it only reads.
#include "platform/db/RowSet.h"
#include "processing/dtr/DtrTypes.h"
#include <QDialog>
#include <array>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tallora {

class FlexGrid;

class frmLogDetails : public QDialog {
    Q_OBJECT
public:
    // `modeKey` is the employee; `pairs` the punch pairs the processing screen holds for him;
    // `latePayrollDate` the special payroll whose processed days are shown (none: the regular).
    frmLogDetails(const QString& modeKey, const QList<DtrPunchPair>& pairs, QWidget* parent = nullptr,
                  const std::optional<QString>& latePayrollDate = std::nullopt);

    QString ModeKey() const { return m_modeKey; }

    void Form_Load();
    void LoadEmployee(const QString& empnum);
    void ClearEmployeeHeader();
    void LoadProcessedDays(const QString& empnum);
    void mshProcessedDTR_Click();
    void ShowWorkLoad();
    void ShowOvertime();

    QLineEdit* txtEmpnum = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QLineEdit* txtPosition = nullptr;
    QLineEdit* txtGender = nullptr;
    QLabel* lblWorkSched = nullptr;
    QLabel* lblScheduleType = nullptr;
    FlexGrid* mshProcessedDTR = nullptr;
    FlexGrid* mshLogs = nullptr;
    FlexGrid* mshTabLogs = nullptr;
    QTabWidget* sstFileValue = nullptr;
    std::array<QLineEdit*, 30> txtFileValue{};
    QPushButton* cmdExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The current processed day's value of a column, by its name ("" when there is none).
    QString Cell(const char* column) const;
    void ResetLogs();
    QString m_modeKey;
    std::optional<QString> m_latePayrollDate;
    RowSet m_days;   // the processed days as listed, in the grid's order
    std::vector<DtrPunchPair> m_pairs;   // the punch pairs, as the hidden log grid lists them
    bool m_loaded = false;
};

} // namespace tallora
