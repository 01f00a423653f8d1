#pragma once
// " Process Daily Time Record": processes the DTR of the current payroll period for one
// employee or for every employee of the report group, deletes processed rows and shows a
// processed employee's details. The shared processing screen does the list, the processing and
// the run of all employees; this screen gives the period's loads and save, the upload lock and
// its own commands.
#include "processing/DtrProcessScreen.h"

namespace tallora {

class frmProcessDTR : public DtrProcessScreen {
    Q_OBJECT
public:
    explicit frmProcessDTR(QWidget* parent = nullptr);

    void Form_Load();

    void cmdDelete_Click();
    void cmdDeleteAll_Click();
    void cmdPrintDTR_Click() override;

    QPushButton* cmdDeleteAll = nullptr;
    QPushButton* cmdDelete = nullptr;

protected:
    DtrEmployeeInput LoadInput(const QString& empnum) const override;
    void PrefetchInput(const QString& empnum) const override;
    void SaveEmployee(const QString& empnum, const DtrResult& result, bool confirmLater) const override;
    bool ProcessingRefusedNow() const override;
    void WarnProcessingRefused(bool all) const override;
    std::optional<RunKey> RunLockKey() const override;
    // The current payroll period (read again by ProcessingRefusedNow before each question and
    // under each run's lock).
    QString RunPeriodText() const override;
    // The active holidays and the Exempted to Log list, read as a run starts: one added since
    // the screen opened counts.
    void ReadRunSettings() override;

private:
    // The current payroll period.
    static DataMonthPeriod Period();
    QSet<QString> m_exemptedToLog;   // the run's list (ProcessingData::ExemptedToLogKey)
};

} // namespace tallora
