#pragma once
// The pick-list component: the code lists of the organisation, each able to show a searchable
// list for the user to pick from, to look a typed code up, and to name a code.
//
//   auto list = gListProvider.objRepGroup();          // fetched anew for each use
//   if (list.ShowList("", true, false)) code = list.Code();
//   if (!gListProvider.objDepartment().ShowList(typed, false)) ...   // not a department
//   name = gListProvider.objDepartment().GetItem(code);              // or "UNKNOWN"
//
// Every list reads the program's one connection. A list whose table the database does not hold
// (yet) is an empty list: nothing to pick, every code "UNKNOWN".
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace tallora::Fenwood {

// What one list shows and where it reads it.
struct ListDefinition {
    QString name;          // "objRepGroup"
    QString title;         // caption of the list dialog
    QStringList headers;   // column 0 is the code
    QString select;        // "Select <code> [Code], <description> [Description] ... From ..."
    QString codeColumn;    // the code column in Where clauses
    QString orderBy;
    // What a user id in the filter keeps of the list: nothing (a code list every user sees), the
    // employees, the departments or the sections his access rows reach.
    enum class Reach { None, Employees, Departments, Sections };
    Reach reach = Reach::None;
};

// The employee list's filters (ShowList's further arguments).
// The list's filters (ShowList's further arguments); the department and section lists take the
// departments and the user id.
struct EmployeeFilter {
    QString departments;   // comma list of department codes; "" = every department
    QString mode;          // "3" = every employee; anything else = active employees only
    QString userId;        // when given: only what the user's access rows reach (no row: nothing)
    QString companyCode;   // when given: only that company's employees
};

class clsList {
public:
    clsList(Connection& cn, ListDefinition definition) : m_cn(&cn), m_def(std::move(definition)) {}

    // With `show` the list opens positioned on `text`: true when the user picked a row. Without,
    // `text` is looked up as a code: true when it is one. The third argument has no effect.
    bool ShowList(const QString& text, bool show = true, bool unused = false);
    // The employee forms: department filter; department filter, mode and user id; and with the
    // company: department filter, "1", user id, true, company code.
    bool ShowList(const QString& text, bool show, const QString& departments);
    bool ShowList(const QString& text, bool show, const char* departments)
    {
        return ShowList(text, show, QString::fromUtf8(departments));
    }
    bool ShowList(const QString& text, bool show, const QString& departments, const QString& mode,
                  const QString& userId, bool byCompany = false, const QString& companyCode = QString());
    bool ShowList(const QString& text, bool show, const QString& departments, int mode, const QString& userId)
    {
        return ShowList(text, show, departments, QString::number(mode), userId);
    }

    // The code picked or matched by the last ShowList that returned true.
    QString Code() const { return m_code; }
    // The description of a code, or "UNKNOWN". The second argument has no effect.
    QString GetItem(const QString& code, const QString& unused = QString()) const;

    const ListDefinition& Definition() const { return m_def; }
    // The rows the list offers (code first) under a filter.
    std::vector<QStringList> Rows(const EmployeeFilter& filter = {}) const;

private:
    bool show(const QString& text, bool window, const EmployeeFilter& filter);
    QString where(const EmployeeFilter& filter) const;
    RecordsetPtr open(const QString& sql) const;

    Connection* m_cn;
    ListDefinition m_def;
    QString m_code;
};

class clsFenwood {
public:
    explicit clsFenwood(Connection& cn) : m_cn(cn) {}

    // Keeps the connection string of the program's connection; the lists read that same
    // connection.
    void InitConnection(QString& connectionString) { m_connectionString = connectionString; }
    QString ConnectionString() const { return m_connectionString; }
    // Keeps the three option values; no list depends on them.
    void SetOptions(int option1, int option2, int option3) { m_options = {option1, option2, option3}; }
    std::array<int, 3> Options() const { return m_options; }

    clsList objRepGroup() const;
    clsList objEmployee() const;
    clsList objDepartment() const;
    clsList objsectioncode() const;
    clsList objShift() const;
    clsList objposition() const;
    clsList objEmployeeStatus() const;
    clsList objUserLevel() const;
    clsList objUserRights() const;
    clsList objZIPCode() const;
    clsList objGender() const;

private:
    Connection& m_cn;
    QString m_connectionString;
    std::array<int, 3> m_options{};
};

// True when `code`, trimmed, equals one element of the comma list (each element trimmed),
// without regard to case. "D1" is not in "D10,D11".
bool IsInCodeList(const QString& commaList, const QString& code);

// The condition that keeps a row to what the user's access rows (tbUserSettings) reach: a row of
// the user for the department column, with the section column's section or without a section
// (the whole department). With an empty section column, any row of the department.
QString AccessRowCondition(const QString& userId, const QString& departmentColumn, const QString& sectionColumn);

} // namespace tallora::Fenwood
