// The roads that write dated schedules over many days at once (the weekly copy, the school-year
// copy, the batch update and the previous month's retrieval) under the posted lock: for a user
// below level 04 a posted day stays exactly as stored (its leave, its posting, its encoder) and
// the end message counts it; every row written names the user. At level 04 the posted day is
// written over, as the copy's question says. The days of a period already uploaded to payroll
// stay as stored for every user while timekeeping is locked after the upload. A copy counts only
// the employees it wrote days for, says why nothing was copied for the others, and logs only
// what it wrote, together with it.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/DTPicker.h"
#include "shifts/frmBatchUpdateSchedule.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmBuildFixedScheduleDate.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "shifts/frmRetrieveSchedule.h"
#include "tests/shifts/SchoolYearTimetable.h"
#include "tests/shifts/ShiftsFixture.h"
#include "tests/support/RefuseWrites.h"
#include "tests/support/TableDump.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace tallora;

namespace {

const QString kCopyOverwriteQuestion =
    QStringLiteral("Schedules entered in the schedule entry will be overwritten.\r\nAre you sure you want to copy the fixed "
                   "schedule of the selected employee for the current cutoff?\r\n");
const QString kKeptLine = QStringLiteral("\r\n1 posted day(s) were kept as they are.");

class PostedDaysKept : public test::ShiftsTest {
protected:
    // 000001's Tuesday 01/05/2027 is posted (a half-day leave and half a shift, filed by the head
    // of department); Wednesday 01/06 is not.
    void ArrangeDays()
    {
        Sql(QStringLiteral(R"(
            DELETE FROM tbtMultiSched;
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, Posted, EncodedBy, EncodedDate) VALUES
              ('000001', '2027-01-05 00:00:00', 'VL', '2027-01-05 08:00:00', '2027-01-05 12:00:00', '1', 'half-day leave', '1',
               'HEAD', '2026-12-20 10:00:00'),
              ('000001', '2027-01-05 00:00:00', 'DS', '2027-01-05 13:00:00', '2027-01-05 17:00:00', '1', '', '1',
               'HEAD', '2026-12-20 10:00:00'),
              ('000001', '2027-01-06 00:00:00', 'OLD', '2027-01-06 09:00:00', '2027-01-06 10:00:00', '1', '', '0',
               'HEAD', '2026-12-20 10:00:00');
        )"));
    }
    // The user 000010 with the demo's lock setting, at a level.
    void User(const char* level)
    {
        Setting("LockPostedSchedule", "1");
        Sql(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = '000010'"));
        Engine().execute(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, Status) "
                                        "VALUES ('000010', ?, 'D01', '1')"),
                         {QString::fromLatin1(level)});
        Ctx().gUserLevel = QString::fromLatin1(level);
        Ctx().gUserDepartments = QStringLiteral("D01");
        Ctx().gPayrollSetup().PayrollSetup();
    }
    std::vector<QStringList> Day(const char* date)
    {
        return Rows(QStringLiteral("SELECT Code, TimeIn, TimeOut, Remarks, Posted, EncodedBy, EncodedDate FROM tbtMultiSched "
                                   "WHERE Empnum = '000001' AND sDate = '%1 00:00:00' ORDER BY TimeIn")
                        .arg(QLatin1String(date)));
    }
};

TEST_F(PostedDaysKept, EveryRoadKeepsAPostedDayForAUserBelowLevel04AndNamesTheUserOnWhatItWrites)
{
    struct Road {
        const char* name;
        // Drives the road as the user does; `kept` is the end message's line on the posted day
        // ("" at level 04).
        std::function<void(const QString& kept)> run;
    };
    const Road roads[] = {
        {"weekly copy",
         [this](const QString& kept) {
             Sql(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES "
                                  "('000001', 3, 'FB', '1'), ('000001', 4, 'FB', '1')"));
             auto* f = Open<frmBuildFixedSchedule>();
             f->mshlist->setRow(RowOf(f->mshlist, kFixedEmpnum, QStringLiteral("000001")));
             f->mshlist_DblClick();
             msgs.Expect(kCopyOverwriteQuestion, vbYes).Expect("1 schedule(s) have been successfully copied." + kept);
             Click(f, "cmdCopy");
         }},
        {"school-year copy",
         [this](const QString& kept) {
             test::StoreTimetable(Engine(), "000001", "2026-2027", "1",
                                  {{3, "FB", "2026-01-03 08:00:00", "2026-01-03 17:00:00", "1"},
                                   {4, "FB", "2026-01-04 08:00:00", "2026-01-04 17:00:00", "1"}});
             auto* f = Open<frmFixedScheduleMultiple>();
             test::Choose(f, QStringLiteral("2026-2027"), QStringLiteral("1st Semester"));
             ASSERT_TRUE(test::Pick(f, QStringLiteral("000001")));
             f->mshEmpList_DblClick();
             msgs.Answer(vbYes).Expect("1 schedule(s) have been successfully copied." + kept);
             Click(f, "cmdCopy");
         }},
        {"batch update, the posted date",
         [this](const QString& kept) {
             auto* f = Open<frmBatchUpdateSchedule>();
             f->dtpDate->setValue(QDate(2027, 1, 5));
             f->txtCode->setText(QStringLiteral("FB"));
             f->CboType->setCurrentIndex(0);
             emit f->CboType->activated(0);
             // The level-02 user lists the three employees of D01, level 04 all four; those with
             // nothing posted on the date are updated.
             const int listed = kept.isEmpty() ? 4 : 3;
             msgs.ExpectStartingWith("Are you sure you want to batch update schedule?", vbYes)
                 .Expect(QStringLiteral("%1 record(s) has been successfully updated.").arg(kept.isEmpty() ? listed : listed - 1) +
                         kept);
             Click(f, "cmdSave");
             // Wednesday by the same road.
             f->dtpDate->setValue(QDate(2027, 1, 6));
             msgs.ExpectStartingWith("Are you sure you want to batch update schedule?", vbYes)
                 .Expect(QStringLiteral("%1 record(s) has been successfully updated.").arg(listed));
             Click(f, "cmdSave");
         }},
        {"retrieval of the previous month",
         [this](const QString& kept) {
             // Four weeks before the 5th and the 6th.
             Sql(QStringLiteral(
                 "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Posted) VALUES "
                 "('000001', '2026-12-08 00:00:00', 'FB', '2026-12-08 08:00:00', '2026-12-08 17:00:00', '1', '1'), "
                 "('000001', '2026-12-09 00:00:00', 'FB', '2026-12-09 08:00:00', '2026-12-09 17:00:00', '1', '1')"));
             auto* f = Open<frmRetrieveSchedule>();
             f->dtpDate->setValue(QDate(2027, 1, 1));
             msgs.ExpectStartingWith("Are you sure you want to retrieve the schedules?", vbYes)
                 .Expect(QStringLiteral("Schedules has been successfully retrieved.\r\n%1 day(s) of schedules were written.")
                             .arg(kept.isEmpty() ? 2 : 1) +
                         kept);
             Click(f, "cmdSave");
         }},
    };
    for (const Road& road : roads) {
        for (const char* level : {"02", "04"}) {
            SCOPED_TRACE(std::string(road.name) + ", level " + level);
            Screens().UnloadAll();
            Sql(QStringLiteral("DELETE FROM tbtFixedSchedule; DELETE FROM tbtFixedSchedule_Multiple"));
            ArrangeDays();
            User(level);
            Ctx().gReportGroupCode.clear();
            const bool locked = QLatin1String(level) == QLatin1String("02");
            const auto posted = Day("2027-01-05");
            road.run(locked ? kKeptLine : QString());
            EXPECT_EQ(msgs.Pending(), 0);
            if (locked) {
                EXPECT_EQ(Day("2027-01-05"), posted);
            } else {
                EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '2027-01-05 00:00:00' "
                                "AND (Code = 'VL' OR Posted = '1' OR ifnull(EncodedBy, '') <> '000010')"),
                          0);
            }
            // The open Wednesday is written over, by the user.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '2027-01-06 00:00:00' "
                            "AND Code = 'FB' AND EncodedBy = '000010' AND Posted = '0'"),
                      1);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '2027-01-06 00:00:00'"), 1);
        }
    }
}

// The period before the current one, 12/16/2026 - 12/31/2026, went to payroll; the site locks
// timekeeping after the upload. 000001's Wednesday 12/30/2026 and Wednesday 01/06/2027 hold a row
// of the head of department. Each road reaches into the uploaded period, as a level-04 user (so
// that no posted lock is at work): its days there stay as stored and the message counts them.
TEST_F(PostedDaysKept, EveryRoadKeepsTheDaysOfAPeriodAlreadyUploadedToPayroll)
{
    const QString uploadedLine = QStringLiteral("\r\n%1 day(s) of a period already uploaded to payroll were kept as they are.");
    struct Road {
        const char* name;
        const char* keptDay;      // stays as stored
        const char* writtenDay;   // gets FB from the user ("" for none)
        std::function<void()> run;
    };
    const Road roads[] = {
        {"weekly copy by date range", "2026-12-30", "2027-01-06",
         [&] {
             Setting("CopyFixedScheduleByDateRange", "1");
             Ctx().gPayrollSetup().PayrollSetup();
             Sql(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES "
                                "('000001', 3, 'FB', '1'), ('000001', 4, 'FB', '1')"));
             auto* f = Open<frmBuildFixedSchedule>();
             f->mshlist->setRow(RowOf(f->mshlist, kFixedEmpnum, QStringLiteral("000001")));
             f->mshlist_DblClick();
             // 12/28/2026 - 01/06/2027: Tuesday and Wednesday of the uploaded period are kept.
             QTimer::singleShot(0, f, [&] {
                 auto* d = Screens().Find<frmBuildFixedScheduleDate>();
                 ASSERT_NE(d, nullptr);
                 d->dtpRange[0]->setValue(QDate(2026, 12, 28));
                 d->dtpRange[1]->setValue(QDate(2027, 1, 6));
                 msgs.Answer(vbYes).Expect("1 schedule(s) have been successfully copied." + uploadedLine.arg(2));
                 d->cmdSave_Click();
             });
             f->cmdCopy_Click();
         }},
        {"school-year copy, the period uploaded after the screen's check", "2027-01-06", "",
         [&] {
             // This program read the lock off at its login; the site has switched it on since,
             // and the current period went to payroll meanwhile.
             Setting("LockTimekeepingAfterUploadToPayroll", "0");
             Ctx().gPayrollSetup().PayrollSetup();
             Setting("LockTimekeepingAfterUploadToPayroll", "1");
             Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y' WHERE IsCurrent = '1'"));
             test::StoreTimetable(Engine(), "000001", "2026-2027", "1",
                                  {{3, "FB", "2026-01-03 08:00:00", "2026-01-03 17:00:00", "1"},
                                   {4, "FB", "2026-01-04 08:00:00", "2026-01-04 17:00:00", "1"}});
             auto* f = Open<frmFixedScheduleMultiple>();
             test::Choose(f, QStringLiteral("2026-2027"), QStringLiteral("1st Semester"));
             ASSERT_TRUE(test::Pick(f, QStringLiteral("000001")));
             f->mshEmpList_DblClick();
             msgs.Answer(vbYes).Expect("No schedule was copied. Nothing was changed.\r\nNothing was copied for 1 employee(s):"
                                       "\r\n000001 Reyes, Ana L.: every day is in a period already uploaded to payroll." +
                                       uploadedLine.arg(4));
             Click(f, "cmdCopy");
         }},
        {"batch update of a date of the uploaded period", "2026-12-30", "",
         [&] {
             auto* f = Open<frmBatchUpdateSchedule>();
             f->dtpDate->setValue(QDate(2026, 12, 30));
             f->txtCode->setText(QStringLiteral("FB"));
             f->CboType->setCurrentIndex(0);
             emit f->CboType->activated(0);
             msgs.ExpectStartingWith("Are you sure you want to batch update schedule?", vbYes)
                 .Expect("No record was updated. Nothing was changed." + uploadedLine.arg(4));
             Click(f, "cmdSave");
         }},
        {"retrieval of a month reaching into the uploaded period", "2026-12-30", "2026-12-02",
         [&] {
             // Four weeks before 12/02; four weeks before 12/23 and five before 12/30 (both uploaded).
             Sql(QStringLiteral(
                 "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
                 "('000001', '2026-11-04 00:00:00', 'FB', '2026-11-04 08:00:00', '2026-11-04 17:00:00', '1'), "
                 "('000001', '2026-11-25 00:00:00', 'FB', '2026-11-25 08:00:00', '2026-11-25 17:00:00', '1')"));
             auto* f = Open<frmRetrieveSchedule>();
             f->dtpDate->setValue(QDate(2026, 12, 1));
             msgs.ExpectStartingWith("Are you sure you want to retrieve the schedules?", vbYes)
                 .Expect("Schedules has been successfully retrieved.\r\n1 day(s) of schedules were written." +
                         uploadedLine.arg(2));
             Click(f, "cmdSave");
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Screens().UnloadAll();
        Sql(QStringLiteral(R"(
            DELETE FROM tbtFixedSchedule; DELETE FROM tbtFixedSchedule_Multiple; DELETE FROM tbtMultiSched;
            DELETE FROM tbcPayrollPeriod WHERE IsCurrent <> '1';
            UPDATE tbcPayrollPeriod SET IsUploaded = 'N';
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-05 00:00:00', '2026-12-16 00:00:00', '2026-12-31 00:00:00', 'Y', '0');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Posted, EncodedBy, EncodedDate) VALUES
              ('000001', '2026-12-30 00:00:00', 'OLD', '2026-12-30 09:00:00', '2026-12-30 10:00:00', '1', '0', 'HEAD',
               '2026-12-20 10:00:00'),
              ('000001', '2027-01-06 00:00:00', 'OLD', '2027-01-06 09:00:00', '2027-01-06 10:00:00', '1', '0', 'HEAD',
               '2026-12-20 10:00:00');
        )"));
        Setting("CopyFixedScheduleByDateRange", "0");
        Setting("LockTimekeepingAfterUploadToPayroll", "1");
        User("04");
        Ctx().gReportGroupCode.clear();
        const auto kept = Day(road.keptDay);
        ASSERT_EQ(kept.size(), 1u);
        road.run();
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_EQ(Day(road.keptDay), kept);
        if (*road.writtenDay)
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '%1 00:00:00' "
                                           "AND Code = 'FB' AND EncodedBy = '000010'").arg(QLatin1String(road.writtenDay))),
                      1);
    }
}

// Two copies with nothing to copy for some: the weekly copy of two marked weeks, one deleted by
// another user after it was listed, and the school-year copy of a semester nobody has. Only the
// employees whose days were written are counted and logged; the message names the others and why.
TEST_F(PostedDaysKept, ACopyCountsAndLogsOnlyTheEmployeesItWroteDaysFor)
{
    struct Road {
        const char* name;
        QStringList logged;   // employees with a user-log row after the copy
        std::function<void()> run;
    };
    const Road roads[] = {
        {"weekly copy of a week deleted meanwhile", {"000001"},
         [this] {
             Sql(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES "
                                "('000001', 3, 'FB', '1'), ('000002', 3, 'FB', '1')"));
             auto* f = Open<frmBuildFixedSchedule>();
             for (const char* e : {"000001", "000002"}) {
                 f->mshlist->setRow(RowOf(f->mshlist, kFixedEmpnum, QString::fromLatin1(e)));
                 f->mshlist_DblClick();
             }
             Sql(QStringLiteral("DELETE FROM tbtFixedSchedule WHERE Empnum = '000002'"));   // another user
             msgs.Expect(kCopyOverwriteQuestion, vbYes)
                 .Expect("1 schedule(s) have been successfully copied.\r\nNothing was copied for 1 employee(s):"
                         "\r\n000002 Santos, Jose C.: another user changed the fixed schedule since it was shown.");
             Click(f, "cmdCopy");
         }},
        {"school-year copy of a semester nobody has", {},
         [this] {
             for (const char* e : {"000001", "000002"})
                 test::StoreTimetable(Engine(), e, "2026-2027", "1",
                                      {{3, "FB", "2026-01-03 08:00:00", "2026-01-03 17:00:00", "1"}});
             auto* f = Open<frmFixedScheduleMultiple>();
             f->chkSelectAll->click();
             test::Choose(f, QStringLiteral("2026-2027"), QStringLiteral("Summer"));
             msgs.Answer(vbYes).Expect("No schedule was copied. Nothing was changed.\r\nNothing was copied for 2 employee(s):"
                                       "\r\n000001 Reyes, Ana L.: no timetable for 2026-2027, Summer."
                                       "\r\n000002 Santos, Jose C.: no timetable for 2026-2027, Summer.");
             Click(f, "cmdCopy");
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Screens().UnloadAll();
        Sql(QStringLiteral("DELETE FROM tbtFixedSchedule; DELETE FROM tbtFixedSchedule_Multiple; DELETE FROM tbtMultiSched; "
                           "DELETE FROM tbtUserLogs"));
        Setting("WithUserLogs", "1");
        User("04");
        Ctx().gReportGroupCode.clear();
        road.run();
        EXPECT_EQ(msgs.Pending(), 0);
        QStringList logged, written;
        for (const QStringList& r : Rows("SELECT DISTINCT Empnum FROM tbtUserLogs ORDER BY Empnum")) logged << r.front();
        for (const QStringList& r : Rows("SELECT DISTINCT Empnum FROM tbtMultiSched ORDER BY Empnum")) written << r.front();
        EXPECT_EQ(logged, road.logged);
        EXPECT_EQ(written, road.logged);
    }
}

// A copy and its user-log row land together: when the log row cannot be written, the employee's
// days are not written either.
TEST_F(PostedDaysKept, ACopyWhoseLogRowFailsWritesNothing)
{
    Setting("WithUserLogs", "1");
    User("04");
    Sql(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000001', 3, 'FB', '1')"));
    test::RefuseWrites(Engine(), QStringLiteral("tbtUserLogs"), QStringLiteral("NEW.Empnum = '000001'"),
                       QStringLiteral("disk full"));
    auto* f = Open<frmBuildFixedSchedule>();
    f->mshlist->setRow(RowOf(f->mshlist, kFixedEmpnum, QStringLiteral("000001")));
    f->mshlist_DblClick();
    msgs.Expect(kCopyOverwriteQuestion, vbYes);
    EXPECT_THROW(f->cmdCopy_Click(), DbError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtUserLogs"), 0);
}

} // namespace
