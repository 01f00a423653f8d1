#pragma once
// The look-ups every entry screen makes: the schedule types for the type list, a department's
// description and code, and the description of the user's department.
#include <QList>
#include <QString>
#include <optional>

namespace tallora {

class Connection;

struct ScheduleType {
    QString description;
    QString code;
};

namespace entrygrid {

// Every schedule type, by code.
QList<ScheduleType> ScheduleTypes(Connection& cn);
// A department's description and code (mode '1' of the department look-up); none when there is
// no such department.
std::optional<ScheduleType> DepartmentOf(Connection& cn, const QString& code);
// The description of the first of the user's departments (a comma list); "" when none.
QString UserDepartmentName(Connection& cn, const QString& userDepartments);

} // namespace entrygrid
} // namespace tallora
