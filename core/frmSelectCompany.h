#pragma once
// The company list: picking a company (double-click, Enter or "Select") makes it the company
// worked on and reloads the company profile; "Cancel" changes nothing. The list is read by
// ReadCompanyList (core/CompanyList.h).
#include "core/CompanyList.h"
#include <QDialog>
#include <vector>

class QPushButton;

namespace tallora {

class FlexGrid;

class frmSelectCompany : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectCompany(QWidget* parent = nullptr);
    void Form_Load();
    // Takes the current row of the list as the company; a row without a code is refused with
    // EmptyCompanyText() and the list stays open.
    void Pick();
    static QString EmptyCompanyText();

    FlexGrid* mshlist = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    std::vector<Company> m_list;   // the list's rows, in the grid's order
};

} // namespace tallora
