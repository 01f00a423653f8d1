#pragma once
// What the logged-in user reaches: the one rule every list and every check of departments,
// sections and employees follows. A user whose level reaches every department reaches all of
// them; any other user what his active access rows (tbUserSettings, Status '1', the rows the login
// reads his level from) name, one department a row, a row without a section reaching every section
// of its department, a row with an empty department nobody. Codes compare trimmed and whole,
// without regard to case ("LAB1" is not in "LAB10"). The database's own reach (the server's
// EmployeeReach) judges by the same rule.
//
//   const UserReach reach = UserReach::Current();            // the access rows, read once
//   if (!reach.Reaches(e.department, e.section)) continue;    // a list filtered after reading
//   sql += reach.EmployeeCondition(QStringLiteral("A"));      // a list read by query
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tallora {

namespace Fenwood { class clsList; }
class Recordset;

class UserReach {
public:
    struct Row {
        QString department;
        QString section;   // "" = the whole department
    };

    // The logged-in user's reach, his access rows read over the program's connection.
    static UserReach Current();
    // Any user's reach, his active access rows read now (`everything` for a level that reaches
    // every department).
    static UserReach Of(const QString& userId, bool everything);
    // A user's reach from his rows (`everything` for a level that reaches every department).
    UserReach(bool everything, QString userId, std::vector<Row> rows);

    bool Everything() const { return m_everything; }
    // He reaches some department: his level reaches every one, or an access row names one.
    bool ReachesAnyone() const;
    // Some access row names the department.
    bool ReachesDepartment(const QString& department) const;
    // An employee (or a section) of the department and section: a row of the department without
    // a section, or with that section.
    bool Reaches(const QString& department, const QString& section) const;
    // A row names the department without a section.
    bool HoldsWholeDepartment(const QString& department) const;
    // The sections the rows name of a department not held whole, in the rows' order.
    QStringList SectionsOf(const QString& department) const;

    // " And " and the condition that keeps the employees of table `alias` (DepartmentCode,
    // SectionCode) to the reach; "" when the user reaches everything.
    QString EmployeeCondition(const QString& alias) const;
    // The same for a user known by id alone (a list text built from its arguments).
    static QString EmployeeCondition(const QString& userId, const QString& alias);
    // The same condition for a statement that binds its values by name (the reports' queries):
    // true when :ReachAll is "1", else when an access row of the user :ReachUser reaches the
    // employee of table `alias`. ReachValues() gives the two values for this user.
    // (Defined here: the report engine's query reader, built alone into its fuzz target, expands
    // it without the rest of this class.)
    static QString BoundEmployeeCondition(const QString& alias)
    {
        return QStringLiteral("(:ReachAll = '1' OR EXISTS (SELECT 1 FROM tbUserSettings ru WHERE ru.UserID = :ReachUser "
                              "AND COALESCE(ru.Status, '1') = '1' AND trim(COALESCE(ru.DepartmentCode, '')) <> '' "
                              "AND upper(trim(ru.DepartmentCode)) = upper(trim(%1.DepartmentCode)) "
                              "AND (trim(COALESCE(ru.SectionCode, '')) = '' OR upper(trim(ru.SectionCode)) = upper(trim(%1.SectionCode)))))")
            .arg(alias);
    }
    // {"ReachAll", "1" or "0", "ReachUser", the user's id}: the names and values the bound
    // condition takes.
    QStringList ReachValues() const;
    // Opens a pick list of employees (active ones, or every one with mode "3"), departments or
    // sections showing only those the user reaches: true when he picked one (list.Code()).
    // With a company code, only that company's employees.
    bool ShowList(Fenwood::clsList& list, const QString& text, const QString& mode = QStringLiteral("1"),
                  const QString& companyCode = QString()) const;
    // The same list with `show` false looks the typed text up as a code among those it would
    // offer: true when it is one (list.Code()).
    bool Find(Fenwood::clsList& list, const QString& text, bool show, const QString& mode = QStringLiteral("1"),
              const QString& companyCode = QString()) const;
    // The section pick of one department: only its sections that the user reaches (every one of
    // it when he holds it whole): true when he picked one (list.Code()).
    bool ShowSectionList(Fenwood::clsList& list, const QString& text, const QString& department) const;
    // The pick lists' filter values: the user's departments ("" for every one) and his id.
    QString ListDepartments() const;

    // Whether the user reaches the employee of that number, by the department and section his
    // record holds (read over the program's connection). A user who reaches everything reaches
    // every number; any other user no number that is not stored.
    bool ReachesEmployee(const QString& empnum) const;
    // The logged-in user's reach of the employee, asked now (his access rows as they are at this
    // moment): what every read of one employee's rows asks first, so that a screen left open
    // while the employee left the user's reach reads none of his rows.
    static bool ReachesEmployeeNow(const QString& empnum);
    // The same test for many numbers: the employees he reaches read once (for a list that a
    // procedure returned, which names its employees by number alone).
    std::function<bool(const QString& empnum)> EmployeeTest() const;
    // The rows of such a list whose employee (the column `empnumColumn`) the user reaches, in
    // their order; the recordset itself when he reaches everything.
    std::shared_ptr<Recordset> ReachedRows(const std::shared_ptr<Recordset>& rs, const QString& empnumColumn) const;
    // What a screen says when it refuses an employee the user does not reach.
    static QString RefusedEmployeeText() { return QStringLiteral("You are not allowed to view this employee"); }
    QString ListUserId() const { return m_userId; }

private:
    bool m_everything = false;
    QString m_userId;
    QString m_departments;   // comma list, for the pick lists
    std::vector<Row> m_rows;
};

} // namespace tallora
