// Where each screen opens in the main window's client area. The screens are opened one after
// another without closing any, so a screen that does not place itself would land where the area
// cascades it, below and right of the one before.
#include "../mainwindow/MainWindowFixture.h"
#include "core/clsCompanySetup.h"
#include "latepayroll/frmChangeSchedule.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "latepayroll/frmPendingChangeSchedule.h"
#include "overtime/frmLateOvertimeEntry.h"
#include "overtime/frmOvertimeEntry.h"
#include "periods/frmDepartmentCutOff.h"
#include "periods/frmExemptedToLog.h"
#include "periods/frmHolidays.h"
#include "periods/frmPayrollPeriod.h"
#include "periods/frmUndertimeExemption.h"
#include "periods/frmWithoutHolidayPrivilege.h"
#include "processing/frmAbsentForCheck.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmProcessLateOT.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "punchlogs/frmDTR.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/frmImportDTR.h"
#include "punchlogs/frmImportDTREntry.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/frmPassSlip.h"
#include "punchlogs/frmRegisterFingerPrint.h"
#include "reports/frmReportOptionForm.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "shifts/frmBatchUpdateSchedule.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "shifts/frmRetrieveSchedule.h"
#include "shifts/frmShiftSchedules.h"
#include "toplevel/FrmLiveLogs.h"
#include "toplevel/frmUserSettings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

using namespace tallora;

namespace {

// TopLeft is the area's origin. CentredHigh centres the screen across the width and places it one
// sixth of the spare height down.
enum class At { TopLeft, CentredHigh };

// screen is both the objectName the screen must carry and the picture's file name. show opens the
// screen, or shows it again if it is already open.
struct Row {
    const char* screen;
    std::function<QWidget*()> show;
    At at;
};

// Wrapping Show<T> in a function that returns QWidget* lets screens of different types share one
// vector of rows.
template <class T> std::function<QWidget*()> Opens()
{
    return [] { return static_cast<QWidget*>(Screens().Show<T>()); };
}

class Placement : public test::ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        // The late-filing screens need a late payroll date.
        srv->engine().exec(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-01-20 00:00:00'"));
        // RefreshCompany reloads the company setup after the direct update, so the new payroll
        // date is in effect before ShowMain.
        Ctx().gCompanySetup().RefreshCompany();
        ShowMain();
    }
};

TEST_F(Placement, EveryScreenOpensWhereItsDescriptionSays)
{
    // The rows are opened in this order, and none of them is closed in between.
    const std::vector<Row> rows = {
        {"frmShiftSchedules", Opens<frmShiftSchedules>(), At::TopLeft},
        {"frmBuildFixedSchedule", Opens<frmBuildFixedSchedule>(), At::TopLeft},
        {"frmBatchUpdateSchedule", Opens<frmBatchUpdateSchedule>(), At::TopLeft},
        {"frmRetrieveSchedule", Opens<frmRetrieveSchedule>(), At::TopLeft},
        {"frmFixedScheduleMultiple", Opens<frmFixedScheduleMultiple>(), At::TopLeft},
        {"frmPayrollPeriod", Opens<frmPayrollPeriod>(), At::TopLeft},
        {"frmHolidays", Opens<frmHolidays>(), At::TopLeft},
        {"frmUndertimeExemption", Opens<frmUndertimeExemption>(), At::TopLeft},
        {"frmExemptedToLog", Opens<frmExemptedToLog>(), At::TopLeft},
        {"frmWithoutHolidayPrivilege", Opens<frmWithoutHolidayPrivilege>(), At::TopLeft},
        {"frmDepartmentCutOff", Opens<frmDepartmentCutOff>(), At::CentredHigh},
        {"frmProcessDTR", Opens<frmProcessDTR>(), At::TopLeft},
        {"frmProcessLateOT", Opens<frmProcessLateOT>(), At::TopLeft},
        {"frmAbsentForCheck", Opens<frmAbsentForCheck>(), At::TopLeft},
        {"frmUploadToPayrollIndividual", Opens<frmUploadToPayrollIndividual>(), At::TopLeft},
        {"frmDTR", Opens<frmDTR>(), At::TopLeft},
        {"frmPassSlip", Opens<frmPassSlip>(), At::TopLeft},
        {"frmOutbaseDTR", Opens<frmOutbaseDTR>(), At::TopLeft},
        {"frmDTRComputerName", Opens<frmDTRComputerName>(), At::TopLeft},
        {"frmRegisterFingerPrint", Opens<frmRegisterFingerPrint>(), At::TopLeft},
        {"frmImportDTR", Opens<frmImportDTR>(), At::TopLeft},
        {"frmImportDTREntry", Opens<frmImportDTREntry>(), At::TopLeft},
        {"frmScheduleENtryTabular_New", Opens<frmScheduleENtryTabular_New>(), At::TopLeft},
        {"frmMultipleScheduleEntry", Opens<frmMultipleScheduleEntry>(), At::TopLeft},
        {"frmOvertimeEntry", Opens<frmOvertimeEntry>(), At::TopLeft},
        {"frmLateOvertimeEntry", Opens<frmLateOvertimeEntry>(), At::TopLeft},
        {"frmPendingChangeSchedule", Opens<frmPendingChangeSchedule>(), At::TopLeft},
        {"frmChangeSchedule", Opens<frmChangeSchedule>(), At::TopLeft},
        {"frmLateScheduleEntry", Opens<frmLateScheduleEntry>(), At::TopLeft},
        {"frmReportOption", Opens<frmReportOptionForm>(), At::TopLeft},
        {"frmUserSettings", Opens<frmUserSettings>(), At::TopLeft},
        {"FrmLiveLogs", Opens<FrmLiveLogs>(), At::TopLeft},
    };
    // A screen that the area cascades would not open at the corner: one is open already.
    auto* area = Screens().MdiArea();
    ASSERT_NE(area, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        QWidget* screen = row.show();
        ASSERT_NE(screen, nullptr);
        // The objectName is checked, not the class name. For example, frmReportOptionForm must
        // name itself frmReportOption.
        EXPECT_EQ(screen->objectName(), QString::fromLatin1(row.screen));
        QMdiSubWindow* sub = Screens().SubWindowOf(screen);
        ASSERT_NE(sub, nullptr);
        // free is the spare room left around the subwindow. For a 1000x700 viewport and a 600x400
        // subwindow it is 400x300, so CentredHigh expects (200, 50).
        const QSize free = area->viewport()->size() - sub->size();
        // std::max clamps to 0 when the subwindow is larger than the viewport, which would
        // otherwise make the expected position negative.
        const QPoint expected = row.at == At::TopLeft ? QPoint(0, 0) : QPoint(std::max(0, free.width() / 2), std::max(0, free.height() / 6));
        EXPECT_EQ(sub->pos(), expected);
        // Shown again it stays where the user left it.
        sub->move(40, 30);
        // Calling show on an open screen must not place it again, so the moved position must
        // survive.
        row.show();
        EXPECT_EQ(sub->pos(), QPoint(40, 30));
        // Only the screen itself is pictured, not the whole main window.
        Picture(screen, QString::fromLatin1(row.screen) + QStringLiteral(".png"));
    }
}

} // namespace
