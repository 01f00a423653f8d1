#pragma once
// " Batch Update Schedule": gives one date's schedule (a shift and a schedule type) to every
// employee that the four filters list.
#include "shifts/ScheduleUpdateData.h"
#include <QStringList>
#include <QWidget>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class UserReach;

class DTPicker;
class EmployeeListPanel;
class FlexGrid;

class frmBatchUpdateSchedule : public QWidget {
    Q_OBJECT
public:
    explicit frmBatchUpdateSchedule(QWidget* parent = nullptr);

    void Form_Load();
    void LoadBatchEmployees();
    // Filter i (1 status, 2 department, 3 report group, 5 section): option 1 takes every value,
    // option 2 the code in the filter's box.
    void ChooseAll(int filter);
    void ChooseOne(int filter);
    void cmdShowList_Click(int index);
    void cmdSave_Click();
    void txtSearch_KeyPress(int& keyAscii);
    // The filter's value as the list receives it.
    QString FilterValue(int filter) const;

    QRadioButton* optAll[6] = {};   // OptStatus(1), OptDepartment(1), optGroup(1), optSection(1) by filter index
    QRadioButton* optOne[6] = {};   // the same filters' option 2
    QLineEdit* txtReport[6] = {};
    QPushButton* cmdShowList[6] = {};
    QLineEdit* lblDescription[6] = {};
    DTPicker* dtpDate = nullptr;
    QLineEdit* txtCode = nullptr;
    QComboBox* CboType = nullptr;
    QComboBox* cboCode = nullptr;
    FlexGrid* mshlist = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void CodeEntered(int index);
    bool ValidateBatchUpdate();
    static bool MayUpdate(const UserReach& reach, const BatchEmployee& employee);

    // The four filters' values as the list was last loaded for them, by filter index.
    QStringList ListedFilters() const;
    // What the update writes, for its question: the day, the code and type, the filters and the
    // employees (their count, the first few by number).
    QString UpdateText(const QStringList& employees) const;
    EmployeeListPanel* m_list = nullptr;
    std::vector<BatchEmployee> m_employees;   // the list's rows, in the grid's order
    QStringList m_listedFor;                  // ListedFilters() when the list was loaded
};

} // namespace tallora
