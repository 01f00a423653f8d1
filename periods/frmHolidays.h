#pragma once
// " Build File - Holidays": the holiday calendar that DTR processing reads. Lists the holidays,
// adds, changes and deletes one at a time, searches the list by code or description and prints
// the holiday list.
#include "periods/HolidayData.h"
#include "platform/ui/EditScreen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class DTPicker;
class FlexGrid;

class frmHolidays : public EditScreen {
    Q_OBJECT
public:
    explicit frmHolidays(QWidget* parent = nullptr);

    void Form_Load();

    // cmdFileValue(index): 0 New, 1 Delete, 2 Close, 3 Save, 4 Print List.
    void cmdFileValue_Click(int index);
    void mshFileValue_EnterCell();
    void txtSearch_Change();

    // The record the detail controls show, as it would be sent.
    Holiday ShownHoliday() const;

    FlexGrid* mshFileValue = nullptr;
    QLineEdit* txtSearch = nullptr;
    QRadioButton* optSearchCode = nullptr;          // search(0) "Code"
    QRadioButton* optSearchDescription = nullptr;   // searchOpt(1) "Description"
    QLineEdit* txtFileValue[3] = {};                // code, description, greeting
    DTPicker* dtFileValue = nullptr;
    QRadioButton* optFileValue[2] = {};   // Legal, Special
    QCheckBox* chkFileValue[2] = {};      // Fixed, Active
    QPushButton* cmdFileValue[5] = {};

protected:
    bool CanMarkChanged() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initialize_Grid();
    void LoadDataGrid();
    void ClearData();
    void DisplayData();
    int Validate_Data();
    void NewRecord();
    void SaveRecord();
    void DeleteRecord();
    void PrintList();
    void SetButtons(bool newEnabled, bool deleteEnabled, bool saveEnabled);

    HolidayData m_data;
    std::vector<Holiday> m_list;  // the list's rows, in the grid's order
    int m_shownRow = -1;          // the list row the details show; -1 for none
    Holiday m_shown;              // that row as the details showed it, before any edit
    QString m_proposedCode;       // the code New proposed; null while no new holiday is typed
    bool m_moving = false;        // the screen itself moves the list's current row
    bool m_searchPrompt = true;   // the search box still shows its grey "Search"
};

}   // namespace tallora
