#pragma once
// Why an employee list came back empty when the lists are kept to the report group chosen at
// login: a user whose departments have no employee in that group would otherwise look at an
// empty list without a word.
#include <QString>

namespace tallora {

class FlexGrid;

// "No employee of your departments is in the report group <name>." (for a user who sees every
// department "No employee is in ...", for one department `department` "No employee of department
// <code> is in ..."); empty when the lists are not kept to a report group.
QString NoEmployeeInGroupText(const QString& department = QString());

// The count of active employees of the report group among the user's departments (or of
// `department`), read as [Employees].
QString GroupEmployeeCountText(const QString& department = QString());

// Shows that text over `list` when no data row of it holds an employee number in column
// `empnumCol` and the group indeed holds none of those employees; takes it away otherwise.
void HintWhenNoEmployee(FlexGrid& list, int empnumCol = 0, const QString& department = QString());

} // namespace tallora
