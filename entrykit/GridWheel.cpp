#include "entrykit/GridWheel.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WheelScroll.h"

#include <algorithm>

namespace tallora::entrygrid {

void GridWheel::ScrollRows(FlexGrid& grid, int rows)
{
    const int first = grid.FixedRows(), last = grid.Rows() - 1;
    if (last < first) return;
    // The grid keeps the top row from passing its last full page.
    grid.setTopRow(std::clamp(grid.TopRow() + rows, first, last));
}

WheelScroll* GridWheel::Attach(FlexGrid* grid, std::initializer_list<QWidget*> editors)
{
    // The watcher belongs to the grid and goes with it; an editor that outlives the grid no
    // longer reaches it.
    WheelScroll* wheel = WheelScroll::Attach(grid, [grid] { ScrollRows(*grid, -1); }, [grid] { ScrollRows(*grid, 1); });
    for (QWidget* editor : editors) wheel->Over(editor);
    return wheel;
}

} // namespace tallora::entrygrid
