/*
 * Builds the program's pick lists over one shared connection. Each clsFenwood factory returns a
 * fresh clsList carrying a ListDefinition: its select, code column, sort order and reach. A
 * clsList builds its SQL from that select, adds a Where clause that where() builds from the
 * EmployeeFilter according to the reach, and reads it through open(). open() turns a missing-table
 * error into a null recordset, so such a list is empty and its codes are "UNKNOWN". show() either
 * fills the chooser from Rows() or looks a typed code up, and sets m_code only when it returns
 * true.
 */
#include "suite/clsFenwood.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "suite/ListChooser.h"

#include <QRegularExpression>

namespace tallora::Fenwood {

namespace {

// A table the database does not hold: the server's message for it (the embedded engine's, a
// database server's).
bool IsMissingTable(const DbError& e)
{
    // Built once; matches a server's message of the form `relation "name" does not exist`, whole
    // words only, in any case.
    static const QRegularExpression relation(QStringLiteral(R"(\brelation "[^"]+" does not exist\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Any one of the three message forms counts as a missing table; every other DbError is left
    // for open() to rethrow.
    return e.Description().contains(QLatin1String("no such table"), Qt::CaseInsensitive) ||
           e.Description().contains(QLatin1String("Invalid object name"), Qt::CaseInsensitive) ||
           e.Description().contains(relation);
}

// A plain code list: Code and Description (a null description read as ""), searched and sorted by
// Code, with reach None so no filter ever narrows it. For "tbcShifts" the select is "Select Code
// [Code], Isnull(Description,'') [Description] From tbcShifts".
ListDefinition CodeTable(const QString& name, const QString& title, const QString& table, const QString& codeHeader,
                         const QString& descriptionHeader)
{
    return {name,
            title,
            {codeHeader, descriptionHeader},
            QStringLiteral("Select Code [Code], Isnull(Description,'') [Description] From ") + table,
            QStringLiteral("Code"),
            QStringLiteral("Code"),
            ListDefinition::Reach::None};
}

} // namespace

bool IsInCodeList(const QString& commaList, const QString& code)
{
    const QString wanted = code.trimmed();
    // An empty or blank code is in no list, so an empty element such as the middle of "A,,B" never
    // matches it.
    if (wanted.isEmpty()) return false;
    for (const QString& part : commaList.split(QLatin1Char(',')))
        if (part.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString AccessRowCondition(const QString& userId, const QString& departmentColumn, const QString& sectionColumn)
{
    // An active row (as the login reads the level) whose department, not empty, is the column's,
    // codes compared trimmed and without regard to case, as the database's own reach compares them.
    const auto code = [](const QString& expression) { return QStringLiteral("Upper(LTrim(RTrim(%1)))").arg(expression); };
    // The user id is trimmed and escaped. A null Status counts as active ('1'), and an access row
    // with a blank department reaches nothing.
    QString text = QStringLiteral("Exists (Select U.UserID From tbUserSettings U Where U.UserID = '") + sql::Esc(userId.trimmed()) +
                   QStringLiteral("' And Isnull(U.Status, '1') = '1' And LTrim(RTrim(Isnull(U.DepartmentCode, ''))) <> '' And ") +
                   code(QStringLiteral("U.DepartmentCode")) + QStringLiteral(" = ") + code(departmentColumn);
    // With a section column, a row whose section is blank reaches every section of its department,
    // and any other row reaches only its own section. A row D1 with no section reaches D1/S1 and
    // D1/S2; a row D1/S2 reaches only D1/S2.
    if (!sectionColumn.isEmpty())
        text += QStringLiteral(" And (LTrim(RTrim(Isnull(U.SectionCode, ''))) = '' Or ") + code(QStringLiteral("U.SectionCode")) +
                QStringLiteral(" = ") + code(sectionColumn) + QStringLiteral(")");
    // Closes the Exists opened above.
    return text + QStringLiteral(")");
}

// Forward-only and read-only, since every caller reads each row once. A null result means the
// table is missing, and callers treat it as no rows.
RecordsetPtr clsList::open(const QString& sql) const
{
    try {
        return m_cn->OpenRecordset(sql, adOpenForwardOnly, adLockReadOnly);
    } catch (const DbError& e) {
        if (IsMissingTable(e)) return nullptr;
        throw;
    }
}

QString clsList::where(const EmployeeFilter& f) const
{
    // A user id keeps the list to what his access rows reach, whatever the department filter: a
    // user without a row reaches nothing. Without one the list is the organisation's (the
    // department filter, "" for every department), as for a user whose level reaches them all.
    QStringList terms;
    // A user id of only spaces counts as none, so the list is not narrowed.
    const bool reached = !f.userId.trimmed().isEmpty();
    switch (m_def.reach) {
    // Code lists every user sees: no condition, even when a user id is given.
    case ListDefinition::Reach::None: return QString();
    case ListDefinition::Reach::Departments:
        // The department filter is not applied here; only the user's access rows narrow the list.
        // The empty section column lets any of his rows for a department reach it.
        if (reached) terms << AccessRowCondition(f.userId, QStringLiteral("tbcDepartment.") + m_def.codeColumn, QString());
        return terms.join(QStringLiteral(" And "));
    case ListDefinition::Reach::Sections:
        // The sections of those departments; of them those the user's access rows reach.
        if (!f.departments.trimmed().isEmpty())
            terms << QStringLiteral("A.DepartmentCode In ('") + sql::InList(f.departments) + QStringLiteral("')");
        // The list's own code column is the section column, so a row without a section reaches
        // every section of its department.
        if (reached) terms << AccessRowCondition(f.userId, QStringLiteral("A.DepartmentCode"), m_def.codeColumn);
        return terms.join(QStringLiteral(" And "));
    case ListDefinition::Reach::Employees: break;
    }
    // Employees: mode "3" keeps every status; anything else, "" included, keeps status '1' only.
    // The int overload of ShowList turns 3 into "3".
    if (f.mode.trimmed() != QLatin1String("3")) terms << QStringLiteral("A.EmployeeStatusCode = '1'");
    if (!f.departments.trimmed().isEmpty())
        terms << QStringLiteral("A.DepartmentCode In ('") + sql::InList(f.departments) + QStringLiteral("')");
    // The user's own sections of his departments (a row without a section is the whole department).
    if (reached) terms << AccessRowCondition(f.userId, QStringLiteral("A.DepartmentCode"), QStringLiteral("A.SectionCode"));
    // The company code is only non-empty when ShowList was called with byCompany set.
    if (!f.companyCode.trimmed().isEmpty())
        terms << QStringLiteral("A.CompanyCode = '") + sql::Esc(f.companyCode.trimmed()) + QStringLiteral("'");
    // No terms gives "", so callers add no Where or And. With mode "1" and departments "D1,D2" the
    // result is the status term, " And ", then the In term.
    return terms.join(QStringLiteral(" And "));
}

std::vector<QStringList> clsList::Rows(const EmployeeFilter& filter) const
{
    const QString condition = where(filter);
    QString sql = m_def.select;
    // The filter condition goes before Order By, so the two clauses are in valid order.
    if (!condition.isEmpty()) sql += QStringLiteral(" Where ") + condition;
    sql += QStringLiteral(" Order By ") + m_def.orderBy;
    std::vector<QStringList> rows;
    const RecordsetPtr rs = open(sql);
    // Missing table: an empty list rather than an error.
    if (!rs) return rows;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        QStringList row;
        // Every column as text, in select order, so column 0 is the code the chooser returns.
        for (int c = 0; c < rs->FieldCount(); ++c) row << rs->Fields(c).Text();
        rows.push_back(row);
    }
    return rows;
}

bool clsList::show(const QString& text, bool window, const EmployeeFilter& filter)
{
    if (window) {
        // The chooser gets every row the filter allows, with the typed text as its starting
        // position. Its choice becomes the code.
        ListRequest request{m_def.name, m_def.title, m_def.headers, Rows(filter), text};
        const std::optional<QString> picked = Chooser().Choose(request);
        // Cancel returns false and leaves the previous Code() as it was.
        if (!picked) return false;
        m_code = *picked;
        return true;
    }
    const QString code = text.trimmed();
    if (code.isEmpty()) return false;
    // A typed code must match the code column exactly, after trimming and escaping, and must also
    // pass the same filter. A department the user's access rows don't reach is therefore not
    // found.
    QString sql = m_def.select + QStringLiteral(" Where ") + m_def.codeColumn + QStringLiteral(" = '") + sql::Esc(code) +
                  QStringLiteral("'");
    const QString condition = where(filter);
    if (!condition.isEmpty()) sql += QStringLiteral(" And ") + condition;
    const RecordsetPtr rs = open(sql);
    if (!rs || rs->AtEnd()) return false;
    // The code is taken as the database holds it, not as typed.
    m_code = rs->Fields(0).Text();
    return true;
}

// The bool has no effect; no filter applies.
bool clsList::ShowList(const QString& text, bool window, bool) { return show(text, window, {}); }

bool clsList::ShowList(const QString& text, bool window, const QString& departments)
{
    // Only the department filter is set; mode, user id and company stay empty.
    return show(text, window, {departments, QString(), QString(), QString()});
}

bool clsList::ShowList(const QString& text, bool window, const QString& departments, const QString& mode,
                       const QString& userId, bool byCompany, const QString& companyCode)
{
    // The company code is passed on only when byCompany is set.
    return show(text, window, {departments, mode, userId, byCompany ? companyCode : QString()});
}

QString clsList::GetItem(const QString& code, const QString&) const
{
    const QString wanted = code.trimmed();
    // A blank code gives "UNKNOWN" without a query.
    if (wanted.isEmpty()) return QStringLiteral("UNKNOWN");
    // No filter is applied, so any code in the table gets its description, whatever the reach.
    const RecordsetPtr rs = open(m_def.select + QStringLiteral(" Where ") + m_def.codeColumn + QStringLiteral(" = '") +
                                 sql::Esc(wanted) + QStringLiteral("'"));
    if (!rs || rs->AtEnd()) return QStringLiteral("UNKNOWN");
    // Column 1 is the description: the name for employees, the description for code lists and
    // sections.
    return rs->Fields(1).Text();
}

// Each call builds a new list on the shared connection, so a Code() picked on one object is not
// seen by the next call.
clsList clsFenwood::objRepGroup() const
{
    return {m_cn, CodeTable(QStringLiteral("objRepGroup"), QStringLiteral("Report Groups"), QStringLiteral("tbcReportGroup"),
                            QStringLiteral("Code"), QStringLiteral("Report Group"))};
}

clsList clsFenwood::objEmployee() const
{
    // The name reads "Last, First Middle" with missing parts as "". An employee without a matching
    // department shows "UNKNOWN". The code column is A.Empnum.
    return {m_cn,
            {QStringLiteral("objEmployee"),
             QStringLiteral("Employees"),
             {QStringLiteral("Employee #"), QStringLiteral("Name"), QStringLiteral("Department")},
             QStringLiteral("Select A.Empnum [Empnum], Isnull(A.Lastname,'') + ', ' + Isnull(A.Firstname,'') + ' ' + "
                            "Isnull(A.Middlename,'') [Name], Isnull(B.Description,'UNKNOWN') [Department] "
                            "From tbcMaster A Left Outer Join tbcDepartment B On A.DepartmentCode = B.Code"),
             QStringLiteral("A.Empnum"),
             QStringLiteral("A.Lastname, A.Firstname, A.Empnum"),
             ListDefinition::Reach::Employees}};
}

clsList clsFenwood::objDepartment() const
{
    ListDefinition list = CodeTable(QStringLiteral("objDepartment"), QStringLiteral("Departments"), QStringLiteral("tbcDepartment"),
                                    QStringLiteral("Code"), QStringLiteral("Department"));
    // Departments are narrowed by the user's access rows, unlike the other code tables.
    list.reach = ListDefinition::Reach::Departments;
    return {m_cn, list};
}

clsList clsFenwood::objsectioncode() const
{
    // The sections joined to their department, so where() can filter on A.DepartmentCode.
    return {m_cn,
            {QStringLiteral("objsectioncode"),
             QStringLiteral("Sections"),
             {QStringLiteral("Code"), QStringLiteral("Section"), QStringLiteral("Department")},
             QStringLiteral("Select A.Code [Code], Isnull(A.Description,'') [Description], Isnull(B.Description,'UNKNOWN') "
                            "[Department] From tbcSectionCode A Left Outer Join tbcDepartment B On A.DepartmentCode = B.Code"),
             QStringLiteral("A.Code"),
             QStringLiteral("A.Code"),
             ListDefinition::Reach::Sections}};
}

clsList clsFenwood::objShift() const
{
    return {m_cn, CodeTable(QStringLiteral("objShift"), QStringLiteral("Shifts"), QStringLiteral("tbcShifts"),
                            QStringLiteral("Code"), QStringLiteral("Shift"))};
}

clsList clsFenwood::objposition() const
{
    return {m_cn, CodeTable(QStringLiteral("objposition"), QStringLiteral("Positions"), QStringLiteral("tbcPosition"),
                            QStringLiteral("Code"), QStringLiteral("Position"))};
}

clsList clsFenwood::objEmployeeStatus() const
{
    return {m_cn, CodeTable(QStringLiteral("objEmployeeStatus"), QStringLiteral("Employee Status"),
                            QStringLiteral("tbcEmployeeStatus"), QStringLiteral("Code"), QStringLiteral("Status"))};
}

clsList clsFenwood::objUserLevel() const
{
    return {m_cn, CodeTable(QStringLiteral("objUserLevel"), QStringLiteral("User Levels"), QStringLiteral("tbcUserLevel"),
                            QStringLiteral("Code"), QStringLiteral("Level"))};
}

clsList clsFenwood::objUserRights() const
{
    return {m_cn, CodeTable(QStringLiteral("objUserRights"), QStringLiteral("User Rights"), QStringLiteral("tbcUserRights"),
                            QStringLiteral("Code"), QStringLiteral("Right"))};
}

// Only the headers differ from the other code tables; the columns read are still Code and
// Description.
clsList clsFenwood::objZIPCode() const
{
    return {m_cn, CodeTable(QStringLiteral("objZIPCode"), QStringLiteral("ZIP Codes"), QStringLiteral("tbcZIPCode"),
                            QStringLiteral("ZIP Code"), QStringLiteral("Place"))};
}

clsList clsFenwood::objGender() const
{
    return {m_cn, CodeTable(QStringLiteral("objGender"), QStringLiteral("Gender"), QStringLiteral("tbcGender"),
                            QStringLiteral("Code"), QStringLiteral("Gender"))};
}

} // namespace tallora::Fenwood
