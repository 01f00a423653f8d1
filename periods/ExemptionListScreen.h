#pragma once
// The screen both employee exemption lists are made from: the list, Add (an employee picked
// from the employee list), Remove, and Save, which stores the employees added and removes the
// ones removed since the list was shown.
#include "periods/ExemptionListData.h"
#include "platform/ui/EditScreen.h"

class QPushButton;

namespace tallora {

class FlexGrid;

class ExemptionListScreen : public EditScreen {
    Q_OBJECT
public:
    ExemptionListScreen(const ExemptionListKind& kind, const QString& name, const QString& caption, QWidget* parent);

    void Form_Load();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdSave_Click();

    // The employees listed, in display order (an empty row included).
    std::vector<ListedEmployee> ListedEmployees() const;

    FlexGrid* mshlist = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void LoadExemptionList();
    void ShowRows();
    bool IsEmployeeListed(const QString& empnum) const;

    ExemptionListData m_data;
    std::vector<ListedEmployee> m_rows;   // as the grid shows them, an emptied last row included
    LoadedRows m_loaded;                  // the list as stored when loaded or last saved
};

}   // namespace tallora
