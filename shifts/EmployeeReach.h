#pragma once
// Which listed employees the user may schedule: those of his own departments (an exact match on
// his comma list, unless his level reaches every department) and, when the program works by
// report group, those of the chosen group.
#include <QPixmap>
#include <QString>

namespace tallora {

bool UserMaySchedule(const QString& departmentCode, const QString& reportGroupCode);

// The mark picture of an employee list: an empty tick box, or a ticked one.
QPixmap MarkPicture(bool ticked);

} // namespace tallora
