// The screens that read one employee's rows by his number alone (the outbase logs and their
// overlap check, the school-year timetable, the overtime filings of a range, the late-payroll
// schedule and the filings its checks compare with) ask
// the user's reach as they read: a screen left open while the employee left the reach (moved to
// another department, or the user's last access row deleted) reads none of his rows.
#include "core/UserContext.h"
#include "latepayroll/LateScheduleData.h"
#include "overtime/OvertimeData.h"
#include "punchlogs/LogFilingsData.h"
#include "shifts/TimetableData.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

class EmployeeReadsReach : public test::ScreenTest {
protected:
    const QString empnum = QStringLiteral("000001");

    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gUserId = QStringLiteral("TK");
        Ctx().gUserLevel = QStringLiteral("02");
        UserHolds(QStringLiteral("D01"));
        ASSERT_EQ(Ctx().SQLConnection().OpenRecordset(
                          QStringLiteral("SELECT DepartmentCode FROM tbcMaster WHERE Empnum = '000001'"))->Fields(0).Text(),
                  QStringLiteral("D01"));
        Ctx().SQLConnection().Execute(QStringLiteral("proc_TIMEKEEPING_Save_OutbaseDTR '000001','01/05/2099 08:00','I'"));
        Sql(QStringLiteral(R"(
            INSERT INTO tbtFixedSchedule_Multiple (Empnum, DayNum, Code, TimeIn, TimeOut, SchedType, SchoolYear, Semester) VALUES
              ('000001', 1, 'D8', '1900-01-01 08:00:00', '1900-01-01 17:00:00', '1', '2098-2099', '1');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
              ('000001', '2099-01-05 00:00:00', 'OT', '2099-01-05 17:00:00', '2099-01-05 19:00:00', '1');
            INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES
              ('000001', '2099-01-05 00:00:00', '2099-01-20 00:00:00', 'D8', '2099-01-05 08:00:00', '2099-01-05 17:00:00', '1', '');
        )"));
    }
    // Whether each read finds the employee's rows.
    std::map<std::string, bool> Reads()
    {
        Connection& cn = Ctx().SQLConnection();
        LogFilingsData logs(cn);
        const QDateTime in(QDate(2099, 1, 5), QTime(7, 0)), out(QDate(2099, 1, 5), QTime(9, 0));
        const RecordsetPtr timetable = TimetableData(cn).ShownTimetable(empnum, QStringLiteral("2098-2099"), QStringLiteral("1st Semester"));
        return {{"outbase logs", !logs.OutbaseLogs(empnum).empty()},
                {"overlap check of the logs", logs.SearchLogs(empnum, in, out) > 0},
                {"school-year timetable", timetable && !timetable->EOF_()},
                {"overtime of a range", OvertimeData(cn).StoredFilings(empnum, QDate(2099, 1, 1), QDate(2099, 1, 31)) != nullptr},
                {"late-payroll schedule", LateScheduleData(cn).Schedules(empnum, QDate(2099, 1, 20)) != nullptr},
                {"late-payroll schedule's overtime", !LateScheduleData(cn).Overtime(empnum, QDate(2099, 1, 1), QDate(2099, 1, 31)).empty()}};
    }
    static std::map<std::string, bool> Each(bool found)
    {
        return {{"outbase logs", found}, {"overlap check of the logs", found}, {"school-year timetable", found},
                {"overtime of a range", found}, {"late-payroll schedule", found}, {"late-payroll schedule's overtime", found}};
    }
};

TEST_F(EmployeeReadsReach, AnEmployeeMovedOutOfTheReachHasNoRowsToRead)
{
    EXPECT_EQ(Reads(), Each(true));
    Sql(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'D02', SectionCode = 'S02' WHERE Empnum = '000001'"));
    EXPECT_EQ(Reads(), Each(false));
    // the level that reaches everyone reads him still
    Ctx().gUserLevel = QStringLiteral("04");
    EXPECT_EQ(Reads(), Each(true));
}

TEST_F(EmployeeReadsReach, AUserWhoseLastAccessRowWasDeletedReadsNoOnesRows)
{
    EXPECT_EQ(Reads(), Each(true));
    Sql(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = 'TK'"));
    EXPECT_EQ(Reads(), Each(false));
}

} // namespace
