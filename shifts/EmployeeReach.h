#pragma once
// Which listed employees the user may schedule: those of his own departments (an exact match on
// his comma list, unless his level reaches every department) and, when the program works by
// report group, those of the chosen group.
#include <QString>
#include <functional>

namespace tallora {

class FlexGrid;

bool UserMaySchedule(const QString& departmentCode, const QString& reportGroupCode);

// Removes the data rows of a list for which `keep` is false.
void KeepListRows(FlexGrid& grid, const std::function<bool(int row)>& keep);

} // namespace tallora
