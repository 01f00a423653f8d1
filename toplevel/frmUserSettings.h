#pragma once
// " User Settings": an administrator picks a user of the suite and maintains the user's access
// rows (level, department, section, two right codes, active) and the user's menu rights, five
// lists of ticks, one per menu (File, Setup, Activities, Reports, Maintenance). A save writes
// the access row when it changed and the menu rights whose tick changed, in one transaction
// (nothing when another user changed this user's rights since they were shown), and rebuilds
// the main window's menu, so that a change to the logged-in user's own rights shows at once.
//
// A change that a save would write (an access-row box while New or Edit is on, the status box,
// a tick, a "Select All" box) marks the screen changed until a save, a delete or picking a
// user; picking another user or closing the screen asks first while the mark is set.
#include "platform/ui/EditScreen.h"
#include "toplevel/UserSettingsData.h"
#include <QPixmap>
#include <QString>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tallora {

class FlexGrid;

class frmUserSettings : public EditScreen {
    Q_OBJECT
public:
    // What deleting the last access row of a user below the level that reaches every department
    // says: he reaches no one now.
    static QString NoAccessRowText(const QString& userId);
    explicit frmUserSettings(QWidget* parent = nullptr);

    void Form_Load();

    // The users list: the incremental search of the search box (`keyAscii` is the typed
    // character, before it reaches the box) and picking the list's current row.
    void txtFileValue_KeyPress(int& keyAscii);
    void PickUser();
    // A click on a row of the department list: shows the row and keeps it as the row to change.
    void mshDepartment_Click();
    // Look-up button i (2, 3, 4, 5 or 7).
    void LookUp(int index);
    // Leaving entry box i.
    void txtEntry_LostFocus(int index);

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    // A click in rights list k (0 to 4): toggles the tick of the current row in column 0.
    void mshlist_Click(int k);
    // The "Select All" box of tab k was clicked by the user.
    void chkFileValue_Click(int k);

    bool IsAdding() const { return m_adding; }

    QGroupBox* fraUser = nullptr;
    QLineEdit* txtFileValue = nullptr;
    FlexGrid* mshFileValue = nullptr;
    QTabWidget* mshMaintenance = nullptr;
    QLineEdit* txtEntry[8] = {};        // 0 employee #, 1 name, 2 level, 3 right 1, 4 right 2, 5 department, 7 section
    QLabel* lblDescription[8] = {};
    QPushButton* cmdFileValue[10] = {};  // 2, 3, 4, 5, 7 look-ups; 8 New, 9 Edit, 0 Save, 6 Delete, 1 Close
    QCheckBox* chkStatus = nullptr;
    FlexGrid* mshDepartment = nullptr;
    FlexGrid* mshlist[5] = {};
    QCheckBox* chkFileValue[5] = {};
    QPixmap imgCheck;
    QPixmap imgUncheck;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool CanMarkChanged() const override;

private:
    // After a save or a delete of one of his rows: says so when the user reaches no one.
    void WarnIfReachesNoOne(const QString& userId);
    void FormatUserList();
    void FormatDepartmentGrid();
    void LoadUserDepartments();
    void FormatRightsGrid(int k);
    void LoadRights();
    void ReloadUser();
    void ShowDepartmentRow();
    void EnableEntry(bool on);
    void ClearEntry();
    bool ValidateEntry() const;
    bool IsDepartmentListed() const;
    void SetTick(int k, int row, bool ticked);
    // The access row as the boxes and the status box hold it.
    AccessRow ShownRow() const;

    UserSettingsData m_data;
    // The rows the lists show, in the lists' order (a list's first row is its heading).
    std::vector<UserRow> m_users;
    std::vector<ListedAccessRow> m_access;
    std::vector<ListedRight> m_rights[5];
    // The rights as they were loaded: a save writes only the ticks that differ from them, and
    // only while the stored rights still equal them.
    std::vector<ListedRight> m_loadedRights[5];

    bool m_adding = false;
    // The access row last shown from the department list: the row a change or a delete acts on.
    AccessRow m_kept;
    bool m_keptShown = false;
    int m_keptRow = 0;   // the access row the list lit when a row was last shown (New keeps the light)
    // An access row typed into the boxes (New or Edit on) that differs from the row shown.
    bool AccessRowTyped() const;
    // True when no access row is typed, or the user agreed to drop it.
    bool DropTypedAccessRow();
    // Shows the access row the department list lights, closed for typing.
    void ShowLitAccessRow();
    // A right's tick that differs from the one loaded.
    bool RightsTicked() const;
    // The rights whose tick differs from the one loaded, each "name: granted" or "name: revoked".
    QStringList ChangedRights() const;
};

// Whether `text` matches a like-pattern: * any run, ? any character, # a digit, [...] one of a
// set ([!...] none of it); everything else stands for itself.
bool LikeMatches(const QString& text, const QString& pattern);

} // namespace tallora
