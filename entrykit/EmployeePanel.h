#pragma once
// The employee panel of the entry screens, built on the employee list panel (core/EmployeeListPanel):
// the employee list on the left (by employee or by the department in the code box), its incremental
// search, the department pick and look-up with the user's exact rights, and the choice of an
// employee by a click, the arrow and page keys or the search box. The screen gives the list query
// and what choosing an employee does; its option buttons and pick button call ByDepartment and
// PickDepartment.
//
//   EmployeePanel panel({mshlist, txtSearch, search[0], search[1], txtFileValue[2], txtFileValue[3], cmdShowList1},
//                       hooks, {950, 2350, 0, 0, 0, 0, 0, 0});
//   panel.Load();
#include "platform/db/Recordset.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class EmployeeListPanel;
class FlexGrid;

namespace entrygrid {

class EmployeePanel : public QObject {
    Q_OBJECT
public:
    struct Controls {
        FlexGrid* list = nullptr;
        QLineEdit* search = nullptr;
        QRadioButton* byEmployee = nullptr;
        QRadioButton* byDepartment = nullptr;
        QLineEdit* departmentCode = nullptr;
        QLineEdit* departmentName = nullptr;
        QPushButton* pick = nullptr;
        // The employee number box of the information frame: it names the employee shown (a
        // number typed there counts once Enter loads it; the screen handles that Enter).
        QLineEdit* employee = nullptr;
    };
    struct Hooks {
        // The list's rows (the screen's query for the user's level and the options chosen).
        std::function<RecordsetPtr()> query;
        // Before the list or the employee changes: false keeps everything (unsaved work).
        std::function<bool()> mayLeave;
        // The employee of list row `row` was chosen.
        std::function<void(int row)> chosen;
        // The list changed: no employee is chosen any more.
        std::function<void()> forget;
        // A department's code and description; none when there is no such department (by default
        // the department look-up of the user context's connection).
        std::function<std::optional<std::pair<QString, QString>>(const QString& code)> department;
        // Enter in the search box, once the highlighted employee is the one shown (the screen's
        // next step, such as the focus on its grid), and Esc in the search box.
        std::function<void()> searchEnter;
        std::function<void()> searchEscape;
        // A key on the list other than Up and Down: true when the screen ran a command for it
        // (its save, close and search keys, as on its grid).
        std::function<bool(int key, int shift)> listKey;
    };

    EmployeePanel(Controls controls, Hooks hooks, std::vector<int> widths, QObject* parent = nullptr);

    // Whether the user may see a department: one element of the user's department list, or level 04.
    static bool MayView(const QString& department);

    // Runs the query and shows its rows (by department with no row: an empty list).
    void Load();
    // The option buttons: by department opens the code box and its pick list.
    void ByDepartment(bool on);
    bool IsByDepartment() const;
    // The list row of an employee number; -1 when the list has none.
    int Find(const QString& empnum) const;
    // A click (or an arrow key) on list row `row`. When the screen keeps its unsaved work (the
    // question answered No), the list's highlight goes back to the employee shown.
    void Choose(int row);
    // Enter in the search box: the highlighted employee is loaded (asking first about unsaved
    // work), then the screen's next step; after No the highlight and the focus stay. (A name the
    // search finds is loaded as it is lit, as a click loads it.)
    void SearchEnter();
    // The employee whose rows the screen shows ("" when none).
    QString Shown() const { return m_shown; }
    // The employee box back on the employee shown: a number typed there without Enter is let go
    // (leaving the box, a save, a reload), so that the box always names the rows the grid holds.
    void ShowHeld();
    // The pick list of departments (the list button; `text`: where the list opens).
    void PickDepartment();
    void PickDepartment(const QString& text);
    // The typed department code looked up: its name shown, or why it cannot be used. The list
    // is not changed.
    void LookUpDepartment();
    // Enter in the department code box: the look-up, then the department pick list (opened on
    // the code typed), whose pick changes the list as the list button's does; without a pick the
    // boxes name the department the list holds again.
    void DepartmentEnter();
    // A key typed into the search box: upper-cased, and the first name starting with the text shown.
    void SearchKey(int& keyAscii);
    void Widths();
    // The list's frame after the entry grid was laid out again: no fixed column, the header row
    // fixed when there is one, the widths.
    void Frame();
    // The particulars of list row `row` into the information boxes: employee number, name,
    // department, position, gender and section (list columns 0, 1, 3, 5, 6, 7); a null box is
    // left out.
    void ShowParticulars(int row, QLineEdit* empnum, QLineEdit* name, QLineEdit* department, QLineEdit* position,
                         QLineEdit* gender, QLineEdit* section) const;

private:
    bool Leave();
    void Forget();
    // The list's current row back on the employee shown, in view.
    void HighlightShown();

    Controls m_c;
    Hooks m_hooks;
    std::vector<int> m_widths;
    EmployeeListPanel* m_list = nullptr;   // the search box's key rule
    QString m_shown;
    QString m_listedCode, m_listedName;   // the department the list holds (picked), "" none
};

} // namespace entrygrid
} // namespace tallora
