#pragma once
// " DTR Computer Name": the server's list of DTR computers, each with the name its logs are saved
// as. Names are kept in upper case. Typing not saved is asked about before a row replaces it or the
// screen closes (EditScreen).
#include "platform/ui/EditScreen.h"
#include "punchlogs/LogFilingsData.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace tallora {

class FlexGrid;

class frmDTRComputerName : public EditScreen {
    Q_OBJECT
public:
    explicit frmDTRComputerName(QWidget* parent = nullptr);

    void Form_Load();
    void mshlist_Click();
    void cmdSave_Click();
    void cmdDelete_Click();

    QLineEdit* txtComputerName = nullptr;
    QLineEdit* txtSaveAs = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;
    FlexGrid* mshlist = nullptr;

private:
    void LoadComputerNames();
    void FormatComputerNameGrid();
    bool Empty(QLineEdit* box, const char* message);
    // The list row (1-based) of a name, 0 when it is not listed.
    int ListedRow(const QString& name) const;
    // Whether the name box holds the name of the row shown.
    bool ShowsTypedName() const;
    // A listed name typed into the box: its row loaded as a click loads it (not over a Save As
    // typed for another row).
    void LoadTypedName();
    // A write of a listed name whose row is not shown is refused (its row loaded where it may
    // be), saying so with `nothing`; false when the name typed is the row shown or not listed.
    bool RefuseUnshownName(const char* nothing);
    // The list lights the row shown (after the list is read again).
    void LightShown();

    LogFilingsData m_data;
    std::vector<ComputerName> m_names;   // the list's rows, in the grid's order
    std::optional<ComputerName> m_shown; // the row the boxes show as stored; none while a new name is typed
};

} // namespace tallora
