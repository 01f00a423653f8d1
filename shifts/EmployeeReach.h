#pragma once
// Which listed employees the user may schedule: those his access rows reach (his departments,
// and of a department he holds by sections only those sections; every employee when his level
// reaches every department) and, when the program works by report group, those of the chosen
// group.
#include <QPixmap>
#include <QString>

namespace tallora {

class UserReach;

bool UserMaySchedule(const UserReach& reach, const QString& departmentCode, const QString& sectionCode,
                     const QString& reportGroupCode);

// The mark picture of an employee list: an empty tick box, or a ticked one.
QPixmap MarkPicture(bool ticked);

} // namespace tallora
