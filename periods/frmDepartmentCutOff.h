#pragma once
// "  Department Cutoff": one department's (or one section's) cut-off dates, their save, the
// posting and unposting of the schedules that fall in the cut-off, and whether all of them are
// posted.
#include "periods/CutOffData.h"
#include "platform/ui/EditScreen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallora {

class DTPicker;
class UserReach;

class frmDepartmentCutOff : public EditScreen {
    Q_OBJECT
public:
    explicit frmDepartmentCutOff(QWidget* parent = nullptr);

    void Form_Load();
    // Index 2 the department, index 0 the section.
    void cmdShowList_Click(int index);
    void txtFileValue_LostFocus(int index);
    // 0 Save, 5 Post, 6 Unpost, 3 Exit.
    void cmdButton_Click(int index);

    CutOff Dates() const;

    QLineEdit* txtFileValue[3] = {};   // [2] department, [0] section
    QPushButton* cmdShowList[3] = {};
    QLineEdit* lblDescription[3] = {};
    DTPicker* dtpStartDate = nullptr;
    DTPicker* dtpEndDate = nullptr;
    QLabel* picPosted[2] = {};   // [0] all posted, [1] not all posted
    QPushButton* cmdButton[7] = {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ValidateCutOff();
    bool LoadDepartmentCutOff(const QString& department, const QString& section, const QString& scope);
    void ShowPostingStatus(const QString& department, const QString& section, const CutOff& c, const QString& scope);
    void ShowStatusOfBoxes();
    void OpenHeldSection(const QString& department, const QString& section);
    void OpenSection(const QString& department, const QString& code, const QString& name, const UserReach& reach);
    void ShowCutOffOfBoxes();
    QStringList BoxesKey() const;   // the department and section the boxes hold, trimmed
    void OpenDepartment(const QString& code, const QString& name, const UserReach& reach);
    void SetSectionEnabled(bool enabled);
    bool HasValidDepartment() const;
    bool AllDepartments() const;
    void SaveCutOff();
    void PostSchedules(bool post);

    CutOffData m_data;
    QString m_openDepartment;   // the department last opened, picked or typed
    // The cut-off the dates were loaded from, as stored, and its department and section.
    std::optional<CutOff> m_stored;
    QStringList m_storedFor;   // (trimmed) the key whose row the screen shows and saves
    int m_loads = 0;           // cut-offs loaded so far
};

}   // namespace tallora
