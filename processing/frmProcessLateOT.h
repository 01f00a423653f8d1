#pragma once
// " Process Daily Time Record (Special Payroll)": processes the DTR of a special (late) payroll
// date from its late-payroll schedules and late-filed overtime, and keeps the rows apart with
// their payroll date for the special-payroll upload. The shared processing screen does the
// list, the processing and the run of all employees; this screen gives the payroll date, the
// special loads and save, and its print.
#include "processing/DtrProcessScreen.h"

namespace tallora {

class DTPicker;

class frmProcessLateOT : public DtrProcessScreen {
    Q_OBJECT
public:
    explicit frmProcessLateOT(QWidget* parent = nullptr);

    void Form_Load();
    // Another payroll date: its employees and log start; the chosen employee is forgotten.
    void dtpPayrollDate_Change();
    void cmdPrintDTR_Click() override;

    // The payroll date as "MM/dd/yyyy" (empty when the picker holds none), and the log start.
    QString PayrollDate() const;
    QString LogStart() const { return m_logStart; }

    DTPicker* dtpPayrollDate = nullptr;

protected:
    DtrEmployeeInput LoadInput(const QString& empnum) const override;
    void SaveEmployee(const QString& empnum, const DtrResult& result, bool confirmLater) const override;
    std::optional<QString> DetailsPayrollDate() const override { return PayrollDate(); }
    // A special payroll refused for one employee (a row that would pay minutes payroll paid)
    // still pays the others' late filings.
    bool GoesOnPastRefusedEmployee() const override { return true; }
    // The special payroll date chosen on the screen.
    QString RunPeriodText() const override { return QStringLiteral("special payroll date ") + PayrollDate(); }
    // The rows of filings deleted since the last run go (those of employees without filings too).
    void RemoveRowsWithoutSources() const override;

private:
    void LoadLatePayrollEmployees();
    void LatePayrollLogStart();

    QString m_logStart;
    bool m_loading = false;
};

} // namespace tallora
