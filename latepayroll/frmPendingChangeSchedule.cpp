/*
 * Shows the pending schedule change requests in one read-only grid, filled once when Form_Load
 * runs. LoadPendingRequests merges repeated cells of the pending rows, sizes the grid and has
 * FormatPendingGrid set the headings, widths and alignment from kPendingList. It then copies each
 * row's fields into the grid column by column and puts a marker on the first row of each group.
 * kPendingList is the only description of the columns, so its order is the grid's column order.
 */
#include "latepayroll/frmPendingChangeSchedule.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "latepayroll/ChangeRequestData.h"
#include "latepayroll/PendingRequests.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TickMark.h"

#include <QMdiSubWindow>
#include <QStringList>
#include <iterator>

namespace tallora {

namespace {

// The size handed to form.Size after the frame and the grid are placed.
constexpr int kWidth = 15600;
constexpr int kHeight = 7200;

// The list's columns in order: heading, width (the types' width follows ShowSchedType), alignment
// and the row's field. The stored times travel in hidden columns.
enum class Kind { Left, Centre, Type };
// A width of 0 hides the column. A Kind::Type column gets its width only while types are shown and
// keeps the grid's default alignment. field points at the PendingRow member copied into the
// column.
struct PendingListColumn {
    const char* heading;
    int width;
    Kind kind;
    QString PendingRow::*field;
};
const PendingListColumn kPendingList[] = {
    {"   ", 350, Kind::Centre, &PendingRow::mark},
    {" Employee Name ", 2800, Kind::Left, &PendingRow::name},
    {" Date ", 1150, Kind::Centre, &PendingRow::date},
    {" Old Code ", 900, Kind::Centre, &PendingRow::oldCode},
    {" Old Time In ", 1400, Kind::Centre, &PendingRow::oldIn},
    {" Old Time In ", 0, Kind::Centre, &PendingRow::oldInValue},
    {" Old Time Out ", 1400, Kind::Centre, &PendingRow::oldOut},
    {" Old Time Out ", 0, Kind::Centre, &PendingRow::oldOutValue},
    {" Old Type ", 1200, Kind::Type, &PendingRow::oldType},
    {" New Code ", 1000, Kind::Centre, &PendingRow::newCode},
    {" New Time In ", 1400, Kind::Centre, &PendingRow::newIn},
    {" New Time In ", 0, Kind::Centre, &PendingRow::newInValue},
    {" New Time Out ", 1400, Kind::Centre, &PendingRow::newOut},
    {" New Time Out ", 0, Kind::Centre, &PendingRow::newOutValue},
    {" New Type ", 1200, Kind::Type, &PendingRow::newType},
    {"  Reason For Changing Schedule ", 5500, Kind::Left, &PendingRow::reason},
};
// Sixteen columns; it is the grid's column count and the bound of every column loop.
constexpr int kPendingListSize = int(std::size(kPendingList));

} // namespace

frmPendingChangeSchedule::frmPendingChangeSchedule(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmPendingChangeSchedule"), QStringLiteral(" Pending Change Schedule"), Placement::TopLeft);
    const FormBuilder picture = form.In(form.Frame("Picture1", QString(), {60, 60, 15480, 7080}));
    mshlist = picture.Grid("mshlist", {60, 60, 15360, 6900});
    form.Size(kWidth, kHeight);
}

void frmPendingChangeSchedule::Form_Load()
{
    LoadPendingRequests();
}

void frmPendingChangeSchedule::LoadPendingRequests()
{
    const MergedRows merged = MergeRepeatedCells(ChangeRequestData().Pending());
    // Redraw stays off while the grid is cleared and refilled, and is turned back on at the end.
    mshlist->setRedraw(false);
    mshlist->Clear();
    mshlist->setFixedCols(0);
    mshlist->setCols(kPendingListSize);
    // There is always at least one body row under the heading row. With no request the grid has
    // rows 0 and 1; with 4 merged rows it has 5.
    mshlist->setRows(1 + std::max<int>(1, int(merged.rows.size())));
    mshlist->setFixedRows(1);
    FormatPendingGrid();
    for (int r = 0; r < int(merged.rows.size()); ++r)
        for (int c = 0; c < kPendingListSize; ++c)
            mshlist->setTextMatrix(r + 1, c, merged.rows[size_t(r)].*kPendingList[c].field);
    // No request: one empty row, marked like the first row of a group.
    for (int r = 1; r < mshlist->Rows(); ++r) {
        // groupStarts holds one flag per merged row, indexed by body row minus one. Only rows that
        // start a group get the unticked marker.
        if (!merged.rows.empty() && !merged.groupStarts[size_t(r - 1)]) continue;
        mshlist->setRow(r);
        mshlist->setCol(0);   // the marker
        mshlist->setCellPicture(TickPicture(false));
    }
    mshlist->setRedraw(true);
}

void frmPendingChangeSchedule::FormatPendingGrid()
{
    QStringList headings;
    for (const PendingListColumn& c : kPendingList) headings << QString::fromLatin1(c.heading);
    mshlist->setFormatString(headings.join(QLatin1Char('|')));
    // Any ShowSchedType value other than "0" shows the Old Type and New Type columns; "0" sets
    // both widths to 0.
    const bool showTypes = Ctx().gPayrollSetup().ShowSchedType() != QLatin1String("0");
    for (int c = 0; c < kPendingListSize; ++c) {
        const PendingListColumn& column = kPendingList[c];
        if (column.kind == Kind::Type) {
            mshlist->setColWidth(c, showTypes ? column.width : 0);
            continue;
        }
        mshlist->setColWidth(c, column.width);
        const int align = column.kind == Kind::Left ? flexAlignLeftCenter : flexAlignCenterCenter;
        mshlist->setColAlignment(c, align);
        // The same alignment goes to the body cells and to the heading row.
        mshlist->setColAlignmentFixed(c, align);
    }
}

} // namespace tallora
