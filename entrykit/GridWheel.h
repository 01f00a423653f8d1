#pragma once
// Mouse-wheel scrolling of an entry or timetable grid, also while one of its floating editors is
// open under the pointer.
//
//   GridWheel::Attach(mshlist, {txtEntry, dtpFileValue, CboType});
//
// Each wheel message over the grid (or over one of the editors while it is shown) moves the
// grid's top row one row up (wheel turned away from the user) or down, from the top row the grid
// shows now: a drag of the scroll bar, a search that brought a row into view or a key that moved
// the view all count, there is no counter of its own. The move stops at the first data row and
// at the last top row the grid allows. The grid then raises its Scroll event, on which the
// screens hide their editors. The focus plays no part: the grid under the pointer scrolls.
#include <initializer_list>

class QWidget;

namespace tallora {

class FlexGrid;
class WheelScroll;

namespace entrygrid {

class GridWheel {
public:
    // Starts the wheel on `grid` and its viewport and on `editors`; owned by the grid.
    static WheelScroll* Attach(FlexGrid* grid, std::initializer_list<QWidget*> editors = {});
    // Moves the grid's top row by `rows` (negative: up) from where it stands, clamped.
    static void ScrollRows(FlexGrid& grid, int rows);
};

} // namespace entrygrid
} // namespace tallora
