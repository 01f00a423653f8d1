#pragma once
// " Pass Slip": an employee's permission to leave during working hours (date, destination,
// purpose, departure, expected and actual arrival, official or personal). Lists the slips of the
// current period; files, corrects and deletes one at a time.
#include "platform/ui/EditScreen.h"
#include "punchlogs/LogFilingsData.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class DTPicker;
class FlexGrid;

class frmPassSlip : public EditScreen {
    Q_OBJECT
public:
    explicit frmPassSlip(QWidget* parent = nullptr);

    void Form_Load();
    void cmdShowList_Click();   // New does the same
    void mshlist_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();

    bool IsNewMode() const { return m_isNew; }
    // The slip as Save would send it.
    PassSlipValues Shown() const;

    QLineEdit* txtEmpnum = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QLineEdit* txtPosition = nullptr;
    QPushButton* cmdShowList = nullptr;
    DTPicker* dtpDate = nullptr;
    QLineEdit* txtDestination = nullptr;
    QLineEdit* txtPurpose = nullptr;
    DTPicker* dtpDeparture = nullptr;
    DTPicker* dtpExpectedArrival = nullptr;
    DTPicker* dtpActualArrival = nullptr;
    QRadioButton* optType[2] = {};
    QLabel* lblList = nullptr;
    QLineEdit* txtSearch = nullptr;
    FlexGrid* mshlist = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    bool CanMarkChanged() const override;

private:
    void LoadPassSlipList();
    void FormatPassSlipGrid();
    void ClearPassSlipEntry();
    void SetPassSlipEntryEnabled(bool enabled);
    void ShowEmployee(const QString& empnum);
    bool ValidatePassSlip();
    void FocusNext(QWidget* from);
    // The listed slip the boxes show: forgotten by New (Edit and Delete off), named in a question.
    void ForgetShownSlip();
    QString ShownSlipText() const;
    // The grid row of the first listed slip whose employee name begins with the text (without
    // regard to letter case); -1 when there is none.

    LogFilingsData m_data;
    std::vector<PassSlipRow> m_slips;   // the list's rows, in the grid's order
    bool m_isNew = true;
    PassSlipKey m_old;
    LoadedRow m_stored;   // the listed slip's stored row as the list loaded it
    PassSlipValues m_shown;   // the listed slip as the boxes showed it, before any edit
    int m_shownRow = 0;       // its list row; 0 while none is shown (a new slip)
    int m_litRow = 0;         // the row the list lit when a slip was last shown (New keeps the light)
};

} // namespace tallora
