#pragma once
// The look-ups every entry screen makes: the schedule types for the type list, a department's
// description and code, and the description of the user's department.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;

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
// The type list of a screen: the descriptions into the list box, the codes beside them in the
// same order (entry i of the one belongs to entry i of the other).
void FillTypeList(QComboBox* box, QStringList& codes, const QList<ScheduleType>& types);

} // namespace entrygrid
} // namespace tallora
