#include "latepayroll/frmPendingChangeSchedule.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "latepayroll/ChangeRequestData.h"
#include "latepayroll/PendingRequests.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TickMark.h"

#include <QMdiSubWindow>

namespace tallora {

namespace {

constexpr int kWidth = 15600;
constexpr int kHeight = 7200;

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
    mshlist->setRedraw(false);
    mshlist->Clear();
    mshlist->setFixedCols(0);
    mshlist->setCols(kPendColumns);
    mshlist->setRows(1 + std::max<int>(1, int(merged.rows.size())));
    mshlist->setFixedRows(1);
    FormatPendingGrid();
    for (int r = 0; r < int(merged.rows.size()); ++r)
        for (int c = 0; c < kPendColumns; ++c) mshlist->setTextMatrix(r + 1, c, merged.rows[size_t(r)][c]);
    // No request: one empty row, marked like the first row of a group.
    for (int r = 1; r < mshlist->Rows(); ++r) {
        if (!merged.rows.empty() && !merged.groupStarts[size_t(r - 1)]) continue;
        mshlist->setRow(r);
        mshlist->setCol(kPendMark);
        mshlist->setCellPicture(TickPicture(false));
    }
    mshlist->setRedraw(true);
}

void frmPendingChangeSchedule::FormatPendingGrid()
{
    mshlist->setFormatString(QStringLiteral(
        "   | Employee Name | Date | Old Code | Old Time In | Old Time In | Old Time Out | Old Time Out | Old Type | "
        "New Code | New Time In | New Time In | New Time Out | New Time Out | New Type |  Reason For Changing Schedule "));
    const int typeWidth = Ctx().gPayrollSetup().ShowSchedType() == QLatin1String("0") ? 0 : 1200;
    const int widths[kPendColumns] = {350, 2800, 1150, 900, 1400, 0, 1400, 0, typeWidth, 1000, 1400, 0, 1400, 0, typeWidth, 5500};
    for (int c = 0; c < kPendColumns; ++c) {
        mshlist->setColWidth(c, widths[c]);
        if (c == kPendOldType || c == kPendNewType) continue;
        const int align = c == kPendName || c == kPendReason ? flexAlignLeftCenter : flexAlignCenterCenter;
        mshlist->setColAlignment(c, align);
        mshlist->setColAlignmentFixed(c, align);
    }
}

} // namespace tallora
