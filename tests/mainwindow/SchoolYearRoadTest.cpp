// The school-year timetables' road from the menu key through a copy into dated schedules to
// processing.
#include "processing/Registration.h"
#include "processing/frmProcessDTR.h"
#include "shifts/Registration.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/ProcessedNights.h"
#include "tests/shifts/SchoolYearTimetable.h"

using namespace tallora;
using test::Choose;
using test::ListRow;
using test::Pick;
using test::StoreTimetable;

namespace {

// Adds nothing to MainWindowFixture; the test below seeds its own timetables before loading the
// window.
class SchoolYearRoad : public test::MainWindowFixture {};

TEST_F(SchoolYearRoad, ThreeCopiedTimetablesAreProcessed)
{
    // Only the existence of a current payroll period is asserted here; the value itself is not
    // used further.
    const QString period = Scalar(QStringLiteral(
        "SELECT PeriodStart || '|' || PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1'"));
    ASSERT_FALSE(period.isEmpty());
    // The demo must ship some multiple-timetable rows, and they are then all deleted so that only
    // the three employees stored below exist.
    EXPECT_GT(Count(QStringLiteral("SELECT COUNT(DISTINCT Empnum) FROM tbtFixedSchedule_Multiple")), 0);   // the demo's
    srv->engine().exec(QStringLiteral("DELETE FROM tbtFixedSchedule_Multiple"));
    // The first three active employees of report group RG1, ordered by Empnum, become the staff
    // whose timetables are copied.
    const std::vector<QStringList> staff = Rows(QStringLiteral(
        "SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND ReportGroupCode = 'RG1' ORDER BY Empnum LIMIT 3"));
    ASSERT_EQ(staff.size(), 3u);
    for (const QStringList& e : staff) {
        const QByteArray empnum = e[0].toLatin1();
        // One night per weekday, from 22:00 on day d to 06:00 the next day; d = 7 gives 2026-01-07
        // 22:00 to 2026-01-08 06:00, with both days padded to two digits.
        for (int d = 1; d <= 7; ++d) {
            // The QByteArray keeps the Latin-1 bytes alive while constData() is passed to
            // StoreTimetable.
            const QByteArray in = QStringLiteral("2026-01-%1 22:00:00").arg(d, 2, 10, QLatin1Char('0')).toLatin1();
            const QByteArray out = QStringLiteral("2026-01-%1 06:00:00").arg(d + 1, 2, 10, QLatin1Char('0')).toLatin1();
            StoreTimetable(srv->engine(), empnum.constData(), "2026-2027", "2", {{d, "N10", in.constData(), out.constData(), "2"}});
        }
    }
    Ctx().gUserLevel = QStringLiteral("04");
    frmMDIMain& main = Load();
    RegisterShifts();
    RegisterProcessing();

    main.RunCommand(QStringLiteral("keyFixedScheduleEntryMultiple"));
    auto* f = Screens().Find<frmFixedScheduleMultiple>();
    ASSERT_NE(f, nullptr);
    // Each employee's row is looked up by Empnum through ListRow and double-clicked in turn.
    for (const QStringList& e : staff) {
        f->mshEmpList->setRow(ListRow(f, e[0]));
        f->mshEmpList_DblClick();
    }
    // The school-year box is enabled before Choose sets the year and the semester.
    f->cboSchoolYear->setEnabled(true);
    Choose(f, QStringLiteral("2026-2027"), QStringLiteral("2nd Semester"));
    ASSERT_TRUE(Pick(f, staff[0][0]));
    // The confirmation is answered Yes, and the result must count exactly one copied schedule for
    // each of the three employees.
    msgs.Answer(vbYes).Expect("3 schedule(s) have been successfully copied.");
    f->cmdCopy_Click();

    main.RunCommand(QStringLiteral("keyProcessDTR"));
    auto* dtr = Screens().Find<frmProcessDTR>();
    ASSERT_NE(dtr, nullptr);
    // Every employee's copied night shifts must be the schedules that the processing screen
    // loaded.
    for (const QStringList& e : staff) test::ExpectNightShiftsLoaded(*dtr, e[0]);
}

} // namespace
