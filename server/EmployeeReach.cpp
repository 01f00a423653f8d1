#include "server/EmployeeReach.h"
#include "server/TextLengths.h"

#include <QRegularExpression>
#include <QSet>

namespace tallora::server {

QStringList EmployeeTablesOf(const std::vector<SchemaScript>& scripts)
{
    // (the employee number is a text of declared length in every table that has it)
    QStringList tables;
    for (const TextColumn& c : TextColumnsOf(scripts))
        if (c.column.compare(EmployeeColumn(), Qt::CaseInsensitive) == 0 && !tables.contains(c.table, Qt::CaseInsensitive))
            tables << c.table;
    return tables;
}

const QStringList& EmployeeTables()
{
    static const QStringList tables = EmployeeTablesOf(SchemaScripts());
    return tables;
}

QString NotReachedText(const QString& empnum)
{
    return QStringLiteral("You may not change the records of employee %1: the employee is not in the departments and "
                          "sections you may see. Nothing has been changed.")
        .arg(empnum.trimmed());
}

const QStringList& OrganisationWideProcedures()
{
    static const QStringList roads = [] {
        QStringList l;
        // (the writing roads alone: the preview's reads and the upload's check of the company
        // need no passage)
        for (const char* n : {// the clock pull into the import's staging table, and its upload to the log sheet
                                   "proc_TIMEKEEPING_Initialized_Import_DTR", "TIMEKEEPING_ImportDTR",
                                   "TIMEKEEPING_InitializedImportedData", "proc_TIMEKEEPING_InitHandPunch",
                                   "proc_TIMEKEEPING_Import_SaveToLogSheetNEW",
                                   // the uploads of a whole period to payroll
                                   "proc_TIMEKEEPING_Upload_to_Payroll", "proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll",
                                   "proc_TIMEKEEPING_Upload_PassSlip_to_Payroll",
                                   // the special payroll's removal of the rows whose filings are gone
                                   "proc_TIMEKEEPING_Delete_LatePayroll_WithoutFilings",
                                   // the copy of every active employee's fixed schedule into a new period
                                   "proc_TIMEKEEPING_AutoCopy_FixedSchedule"})
            l << QString::fromLatin1(n);
        return l;
    }();
    return roads;
}

bool OrganisationWideProcedure(const QString& name)
{
    static const QSet<QString> roads = [] {
        QSet<QString> s;
        for (const QString& n : OrganisationWideProcedures()) s.insert(n.toUpper());
        return s;
    }();
    return roads.contains(name.trimmed().toUpper());
}

bool OrganisationWideStatement(const QString& sql)
{
    // the file import's clearing of the staged punches of the days it pulls again
    static const QRegularExpression clearing(
        QStringLiteral(R"(^\s*Delete\s+(From\s+)?tbtHandpunch\s+where\s+Transdate\s+between\s+'[^']*'\s+and\s+'[^']*'\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return clearing.match(sql).hasMatch();
}

namespace {

// That the access row `row` (an alias of tbUserSettings) reaches an employee of the department
// and section (expressions), by the rule the screens follow (UserReach): an active row (Status
// '1', as the login reads the level), codes compared trimmed and without regard to case, a row
// with an empty department reaching nobody, one without a section every section of its
// department.
QString AccessRowReaches(const QString& row, const QString& department, const QString& section)
{
    return QStringLiteral("%1 AND upper(trim(%2.DepartmentCode)) = upper(trim(%3)) "
                          "AND (trim(COALESCE(%2.SectionCode, '')) = '' OR upper(trim(%2.SectionCode)) = upper(trim(%4)))")
        .arg(ActiveAccessRow(row), row, department, section);
}

} // namespace

QString ActiveAccessRow(const QString& row)
{
    return QStringLiteral("COALESCE(%1.Status, '1') = '1' AND trim(COALESCE(%1.DepartmentCode, '')) <> ''").arg(row);
}

QString NoAccessRowText()
{
    return QStringLiteral("You have no active access row that names a department: you may see and change no employee, and "
                          "this work changes the records of every employee. Nothing has been changed. An administrator gives "
                          "access rows in Maintenance > User Settings.");
}

QString ReachCondition(const QString& empnum, const QString& user)
{
    return QStringLiteral("(trim(COALESCE(%1, '')) = '' OR EXISTS (SELECT 1 FROM tbcMaster rm, tbUserSettings ru "
                          "WHERE rm.Empnum = %1 AND ru.UserID = %2 AND %3))")
        .arg(empnum, user, AccessRowReaches(QStringLiteral("ru"), QStringLiteral("rm.DepartmentCode"), QStringLiteral("rm.SectionCode")));
}

QString ReachConditionOfRecord(const QString& department, const QString& section, const QString& user)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM tbUserSettings ru WHERE ru.UserID = %2 AND %1)")
        .arg(AccessRowReaches(QStringLiteral("ru"), department, section), user);
}

} // namespace tallora::server
