#pragma once
// The employee list of a screen: the list grid, its search box with the key rule, the tick
// pictures a "Select All" box sets, the rights filter and the "EMPLOYEE LIST" band. The screen
// keeps its own controls (built with its own names and twips) and hands them over; the entry
// screens' panel (entrykit/EmployeePanel) builds on this one.
//
//   EmployeeListPanel::Rule rule;
//   rule.searchCol = kName;
//   rule.tickPicture = kMark;
//   rule.tickFlag = kTag;
//   m_list = new EmployeeListPanel(mshlist, txtSearch, rule, this);
//   ...
//   void frmX::chkSelectAll_Click() { m_list->TickAll(chkSelectAll->isChecked()); }
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;

namespace tallora {

class FlexGrid;
class FormBuilder;
struct TwipsRect;

// The "EMPLOYEE LIST" band over a list, in the look of its screen: the dark banner of the
// schedule screens, plain, bold, or the centred title of the late-payroll entry.
enum class BandLook { Banner, Plain, Bold, Title };
QLabel* EmployeeListBand(const FormBuilder& form, const QString& name, TwipsRect r, BandLook look = BandLook::Banner);

class EmployeeListPanel : public QObject {
public:
    // What a list with no employee does with a key typed into the search box.
    enum class WhenEmpty {
        Search,       // searches as ever
        KeepKey,      // no data row, or a lone row without an employee number: the key goes in, nothing is searched
        DropKey,      // no data row, or a first row without an employee number: the key is dropped
    };
    static constexpr int kFixedRows = -1;

    struct Rule {
        int searchCol = 0;           // the column the search box looks in (the name)
        int firstRow = 1;            // the first row searched; kFixedRows: the list's fixed rows
        bool upperCase = true;       // false: only the apostrophe is turned into a back-quote
        bool skipLoneRow = false;    // a list of one data row is not searched
        WhenEmpty whenEmpty = WhenEmpty::Search;
        int empnumCol = 0;           // the employee number, for WhenEmpty
        int tickPicture = -1;        // the column of the tick picture
        int tickFlag = -1;           // the column holding "1" for a ticked row, "0" otherwise
    };

    // Watches the search box's keys (a null box: the screen calls SearchKey itself).
    EmployeeListPanel(FlexGrid* list, QLineEdit* search, Rule rule, QObject* parent = nullptr);

    // The row the search found becomes the current row (by default) and the top row; `found`
    // replaces the first part (a screen that chooses the employee at once).
    void OnFound(std::function<void(int row)> found) { m_found = std::move(found); }

    // A key typed into the search box (before it is in the box): the key rule, then the first row
    // whose search column starts with the text already typed.
    void SearchKey(int& keyAscii);

    bool IsTicked(int row) const;
    // The tick picture and flag of one row; the current cell stays where it was.
    void Tick(int row, bool ticked);
    void Toggle(int row) { Tick(row, !IsTicked(row)); }
    // "Select All": every row from `fromRow` on ticked (or not); ToggleAll turns each row over.
    void TickAll(bool ticked, int fromRow = 1);
    void ToggleAll(int fromRow = kFixedRows);

    // The rights filter: the user may see a department his reach names (UserReach).
    static bool MayView(const QString& department);

    FlexGrid* List() const { return m_list; }

private:
    bool Refused(int& keyAscii) const;

    FlexGrid* m_list;
    QLineEdit* m_search;
    Rule m_rule;
    std::function<void(int)> m_found;
};

} // namespace tallora
