#pragma once
// " Change Shift Schedule Request Entry": files a request to change one employee's schedule on
// one date. The employee's scheduled dates from the period start, the schedule on file for the
// chosen date, the requested rows typed cell by cell on the cursor grid (a shift code fills the
// times), a reason; the request is numbered when it is saved.
#include "latepayroll/ChangeRequestData.h"
#include "platform/ui/EditScreen.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tallora {

class FlexGrid;
class MaskEdBox;

namespace entrygrid {
class CursorGrid;
enum class CellEditor;
}

class frmChangeSchedule : public EditScreen {
    Q_OBJECT
public:
    explicit frmChangeSchedule(QWidget* parent = nullptr);

    void Form_Load();

    void cmdDepartment_Click();   // "Emp. List"
    // The employee picked (the list's pick, or a test): his profile and his dates, no date
    // chosen and nothing being edited. Unsaved edits are asked about first; false when the user
    // keeps them (the screen stays as it was).
    bool ShowEmployee(const QString& empnum);
    void mshlist_Click();          // a date chosen
    void cmdEdit_Click();
    void cmdSave_Click();

    QString CurrentRefnum() const { return m_loaded.refnum; }
    std::vector<RequestedRow> NewRows() const;
    entrygrid::CursorGrid& Cursor() { return *m_cursor; }

    QLineEdit* txtEmpnum = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QLineEdit* txtVL = nullptr;
    QLineEdit* txtSL = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtReason = nullptr;
    FlexGrid* mshlist = nullptr;
    FlexGrid* mshSchedOld = nullptr;
    FlexGrid* mshSchedNew = nullptr;
    QWidget* picSchedNew = nullptr;
    QLineEdit* txtEntry = nullptr;
    MaskEdBox* dtpFileValue = nullptr;
    QComboBox* CboType = nullptr;
    QPushButton* cmdDepartment = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* sbInfo = nullptr;

private:
    bool TypesShown() const;
    void FormatRequestGrids();
    void ResetNewScheduleGrid();
    void LoadScheduleForChange();
    void Buttons(bool edit, bool save);
    void ClearRequest();
    void SaveRequest(const std::vector<RequestedRow>& rows);
    void CommitCell(int row, int col, entrygrid::CellEditor from);
    void CommitCode(int row, const QString& typed);
    void Opened(int col, entrygrid::CellEditor opened);

    ChangeRequestData m_data;
    entrygrid::CursorGrid* m_cursor = nullptr;
    QStringList m_typeCodes;
    LoadedRequest m_loaded;   // the request of the chosen date as it was read (none: no number)
    int m_dateRow = -1;       // the date list's row of the chosen date
    bool m_listing = false;   // the date list being filled
};

} // namespace tallora
