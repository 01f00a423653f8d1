#pragma once
// " Timekeeping Settings": closes the current payroll period by defining the next one. Shows
// the current period, proposes the next, lists every stored period, refuses a period that
// collides with a stored one or comes while one is not yet uploaded, and saves the new period
// as the current one. A stored period not yet uploaded can be reopened and saved with other dates.
#include "periods/PayrollPeriodData.h"
#include "platform/ui/EditScreen.h"

class QPushButton;

namespace tallora {

class DTPicker;
class FlexGrid;
class MaskEdBox;

class frmPayrollPeriod : public EditScreen {
    Q_OBJECT
public:
    explicit frmPayrollPeriod(QWidget* parent = nullptr);

    void Form_Load();
    void cmdSave_Click();
    void cmdEdit_Click();
    void mshlist_Click();
    void cmdClose_Click() { close(); }

    bool EditMode() const { return m_editKey.has_value(); }
    PayrollPeriod NewPeriod() const;

    MaskEdBox* dtpPrevPayrollDate = nullptr;
    MaskEdBox* dtpPrevStartDate = nullptr;
    MaskEdBox* dtpPrevEndDate = nullptr;
    DTPicker* dtpNewPayrollDate = nullptr;
    DTPicker* dtpNewStartDate = nullptr;
    DTPicker* dtpNewEndDate = nullptr;
    FlexGrid* mshlist = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void LoadCurrentSettings();
    bool ValidateNewSettings();
    bool CountOverlappingPeriods();
    bool AllPeriodsUploaded() const;
    void LoadPeriodList();
    void SetNewPickersEnabled(bool enabled);
    void ShowNewPeriod(const PayrollPeriod& p);
    // A refusal said, then the stored periods shown (ShowStored).
    void ShowRefusal(const QString& text);
    // The current period, the next one proposed and the list, read again; nothing reopened.
    void ShowStored();

    PayrollPeriodData m_data;
    std::vector<StoredPeriod> m_list;   // the list's rows, in the grid's order
    // The period being saved again (set by Edit on a listed period not yet uploaded).
    std::optional<StoredPeriodKey> m_editKey;
    // The listed period last clicked that is not yet uploaded.
    std::optional<StoredPeriodKey> m_selectedKey;
};

}   // namespace tallora
