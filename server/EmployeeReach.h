#pragma once
// The reach held by the database itself: for a session of a user whose level does not reach
// every department, a write of a row that belongs to an employee (a row of a table with an
// employee-number column, Empnum) is refused unless one of his access rows (tbUserSettings)
// reaches the employee's stored department and section. A row with an empty employee number is
// no employee's. A user without an access row reaches nobody. The roads that are the whole
// organisation's (the clock pull and its upload to the log sheet, the uploads of a whole period
// to payroll, the copy of the fixed schedules into a new period) are let through by name, for a
// user who has an access row.
//
// On a file the session's user is kept in a table of the connection's own and the refusal is
// made by triggers of the connection's own (TEMP), made while the session is held; on a server by
// a trigger of each table, which judges by the session's setting tallora.reach_user.
#include "server/SchemaScripts.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tallora::server {

// The tables of `scripts` with an employee-number column, in the order the scripts make them.
QStringList EmployeeTablesOf(const std::vector<SchemaScript>& scripts);
// The same of the program's own scripts (read once).
const QStringList& EmployeeTables();
// The employee-number column's name.
inline QString EmployeeColumn() { return QStringLiteral("Empnum"); }

// The refusal of a write of an employee the session's user does not reach.
QString NotReachedText(const QString& empnum);

// The procedures that are roads of the whole organisation, and whether a procedure (by name,
// without regard to case) is one.
const QStringList& OrganisationWideProcedures();
bool OrganisationWideProcedure(const QString& name);
// Whether an inline statement is one of those roads' own (the clock pull's clearing of the
// days it stages again).
bool OrganisationWideStatement(const QString& sql);

// The condition that the access row `row` (an alias of tbUserSettings) is one that reaches
// someone: active, with a department. A user below the level that reaches everyone who has none
// reaches nobody, and the roads of the whole organisation refuse him (NoAccessRowText).
QString ActiveAccessRow(const QString& row);
QString NoAccessRowText();

// Whether a user of that level reaches every department.
inline bool LevelReachesEveryone(const QString& level) { return level.contains(QLatin1String("04")); }

// The condition, in SQL both engines take, that the employee of number `empnum` (an expression)
// is no employee (empty) or is reached by the access rows of the user `user` (an expression):
// by the screens' rule (core/UserReach), an active row whose department (not empty) and section
// (empty: every section) equal the employee's, compared trimmed and without regard to case.
QString ReachCondition(const QString& empnum, const QString& user);
// The same for a row of the employees' own table: its department and section.
QString ReachConditionOfRecord(const QString& department, const QString& section, const QString& user);

} // namespace tallora::server
