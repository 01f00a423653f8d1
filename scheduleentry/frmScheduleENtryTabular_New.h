#pragma once
// " Schedule Entry": the department schedule grid. The employees of a department (or of one of
// its sections) as rows against the days of a range of at most 31 days; a shift code plotted
// into each day through an editor laid over the cell; saved, posted and printed.
#include "platform/ui/EditScreen.h"
#include "scheduleentry/ScheduleGridData.h"
#include "scheduleentry/ScheduleGridLayout.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallora {

class EmployeeListPanel;
class FlexGrid;
class MaskEdBox;

class frmScheduleENtryTabular_New : public EditScreen {
    Q_OBJECT
public:
    explicit frmScheduleENtryTabular_New(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();

    // Index 2 the department pick, 0 the section pick.
    void cmdShowList_Click(int index);
    void cmdSearch_Click();
    void txtFileValue_LostFocus(int index);
    // 0 Save, 3 Exit, 5 Post, 6 Print.
    void cmdButton_Click(int index);

    void mshlist_Click();
    void Show_TextBox();
    // 13 Enter, 39 Right, 37 Left, 40 Down, 38 Up.
    void MoveCellCursor(int keyCode);
    void txtSchedCode_KeyDown(int& keyCode, int shift);
    void txtSearch_KeyPress(int& keyAscii);

    // The layout of the bound grid for the range in the date boxes; false (nothing changed) when
    // a box holds no date.
    bool Initialize_Grid();
    void SetDayHeaders();
    void LoadDepartmentCutOff(const QString& department, const QString& section, const QString& scope);
    void LoadTabularSchedule(const QString& start, const QString& department, const QString& section, const QString& scope,
                             const QString& fifth, const QString& sixth);
    void ShowPostingStatus(const QString& department, const QString& section, const QString& start, const QString& end,
                           const QString& scope, const QString& reportGroup);
    void LoadUserDepartment(bool severalDepartments);
    void EnableDateRange(bool enabled);

    // The grid's rows as the cell walk reads them.
    std::vector<GridRow> GridRows() const;
    // The number of days loaded and shown (the range of the last load, not the date boxes as
    // they are now), 0 when nothing is loaded.
    int ShownDays() const;
    bool IsPosted() const;
    // Whether the day cell at (row, code column) is closed to this user: a posted day while
    // posted schedules are locked, for every user below level "04".
    bool IsLockedDay(int row, int col) const;

    QLabel* Label1 = nullptr;
    QLabel* lblSection = nullptr;
    QLineEdit* txtFileValue[3] = {};   // [2] department, [0] section
    QPushButton* cmdShowList[3] = {};
    QLineEdit* lblDescription[3] = {};
    MaskEdBox* txtStartDate = nullptr;
    MaskEdBox* txtEndDate = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* picPosted[2] = {};   // [0] posted (check mark), [1] not posted (cross)
    QLabel* lblSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    FlexGrid* mshlist = nullptr;
    QLineEdit* txtSchedCode = nullptr;
    QPushButton* cmdButton[7] = {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Reload(const QString& section, const QString& scope);
    void ReloadForBoxes();
    void ReloadLoaded();
    void ShowLoadedCodes();
    bool HasSection() const;
    QString ScopeOfBoxes() const;
    bool UserHolds(const char* level) const;
    bool MayViewDepartment(const QString& code) const;
    bool MayViewSection(const QString& section, const QString& department) const;
    bool CheckTypedCodes();
    bool IsUnitCompany() const;
    void LoadSection(const QString& department, const QString& section);
    void SectionCutOffMissing(const QString& department);
    enum class Commit { Written, Refused, NotAShift };
    // Enter in the editor: the typed code checked and written into the current cell; the cursor
    // moves on when `move`.
    Commit EnterCode(bool move = true, int depth = 0);
    bool CommitOpenEditor();
    // The code the cell at (row, code column) held when the grid was loaded.
    QString LoadedCode(int row, int col) const;
    void TellStale(const std::vector<StaleDay>& stale);
    void WriteCell(const QString& code);
    void HideEditor();
    void Save();
    void Post();
    void Print();
    bool SendWalk(bool post);
    // A code typed over the department or section box and not loaded: the write refused (saying
    // so with `nothing`) and the boxes back on the grid's; false when the boxes name the grid's.
    bool RefuseCodesNotLoaded(const QString& nothing);
    // The grid's department (and section) and days, as a question names them.
    QString LoadedText() const;

    ScheduleGridData m_data;
    // The grid's rows as they were loaded and the values they were loaded with: a save sends the
    // days changed since, after checking that the stored days are still these.
    std::vector<GridRow> m_loadedRows;
    GridLoad m_load;
    // What the grid holds: the department, section and scope of the last load and the range laid
    // out for it. Save, Post and the reload after Post act on these, whatever the boxes say since.
    struct Loaded {
        QString department;
        QString section;
        QString scope;
        QDate start;
        QDate end;
    } m_loaded;
    bool blnAllDepartments = false;
    bool m_placed = false;
    EmployeeListPanel* m_list = nullptr;
};

}   // namespace tallora
