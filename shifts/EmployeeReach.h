#pragma once
// Which listed employees the user may schedule: those of his own departments (an exact match on
// his comma list, unless his level reaches every department) and, when the program works by
// report group, those of the chosen group.
#include <QPixmap>
#include <QString>
#include <functional>

namespace tallora {

class FlexGrid;

bool UserMaySchedule(const QString& departmentCode, const QString& reportGroupCode);

// The mark picture of an employee list: an empty tick box, or a ticked one.
QPixmap MarkPicture(bool ticked);

// Removes the data rows of a list for which `keep` is false.
void KeepListRows(FlexGrid& grid, const std::function<bool(int row)>& keep);

} // namespace tallora
