// Every road that writes a dated schedule refuses a shift over overtime the employee filed: a
// minute under both would be paid twice. The roads of one day (the department grid, the
// employee's schedule screen) refuse the save, naming the employee, the day and the filing; the
// roads over many days (the fixed-week copy, the school-year copy, the batch update, the previous
// month's retrieval) keep that day as it was, write the others, and their answer counts and
// names it. A rest day over the same filing is written.
#include "core/ScheduleWriter.h"
#include "platform/db/DbError.h"
#include "shifts/FixedScheduleData.h"
#include "shifts/ScheduleUpdateData.h"
#include "tests/shifts/ShiftsFixture.h"

using namespace tallora;

namespace {

const QString kNamed = QStringLiteral(
    "the schedule of employee 000001 on 01/06/2027 (01/06/2027 08:00 to 01/06/2027 12:00) lies over the overtime filed "
    "from 01/06/2027 09:00 to 01/06/2027 11:00");

class ShiftOverOvertime : public test::ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        // 000001's Wednesday 01/06 is a rest day with overtime filed 09:00-11:00; Thursday 01/07
        // has none. The month before has his day shift on both weekdays four weeks back.
        Sql(QStringLiteral(R"(
            DELETE FROM tbtMultiSched;
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, Type, Posted) VALUES
              ('000001', '2027-01-06 00:00:00', 'R', '1', '0');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
              ('000001', '2027-01-06 00:00:00', 'OT', '2027-01-06 09:00:00', '2027-01-06 11:00:00', '1');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Posted) VALUES
              ('000001', '2026-12-09 00:00:00', 'DS', '2026-12-09 08:00:00', '2026-12-09 12:00:00', '1', '0'),
              ('000001', '2026-12-10 00:00:00', 'DS', '2026-12-10 08:00:00', '2026-12-10 12:00:00', '1', '0');
        )"));
    }
    std::vector<QStringList> Day(const char* date)
    {
        return Rows(QStringLiteral("SELECT ifnull(Code, ''), ifnull(TimeIn, '') FROM tbtMultiSched WHERE Empnum = '000001' "
                                   "AND sDate = '%1 00:00:00' ORDER BY TimeIn").arg(QLatin1String(date)));
    }
};

TEST_F(ShiftOverOvertime, TheRoadsOfOneDayRefuseTheSaveNamingTheFiling)
{
    const QStringList calls{
        "proc_TIMEKEEPING_Save_ScheduleEntry '000001', '01/06/2027', 'DS', '1', '0', '000010'",
        "sp_SaveMultipleSchedEntry'000001','01/06/2027','DS','01/06/2027 08:00','01/06/2027 12:00','1','','000010'",
    };
    for (const QString& call : calls) {
        SCOPED_TRACE(call.toStdString());
        try {
            db.cn->Execute(call);
            ADD_FAILURE() << "saved";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("Schedule is in conflict with Overtime! The ") + kNamed.mid(4) +
                                           QStringLiteral(": a minute under both would be paid twice. Please check "
                                                          "Overtime Entry first. Nothing was saved."));
        }
        EXPECT_EQ(Day("2027-01-06"), (std::vector<QStringList>{{"R", ""}}));
    }
    // A rest day, and a shift clear of the filing, are written.
    db.cn->Execute("sp_SaveMultipleSchedEntry'000001','01/06/2027','R','01/06/2027 00:00','01/07/2027 00:00','4','','000010'");
    db.cn->Execute("sp_SaveMultipleSchedEntry'000001','01/06/2027','DS','01/06/2027 13:00','01/06/2027 17:00','1','','000010'");
    EXPECT_EQ(Day("2027-01-06").size(), 3u);
}

TEST_F(ShiftOverOvertime, TheRoadsOverManyDaysKeepThatDayAndSayWhich)
{
    Sql(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000001', 4, 'DS', '1'), "
                       "('000001', 5, 'DS', '1')"));
    Sql(QStringLiteral("INSERT INTO tbtFixedSchedule_Multiple (Empnum, SchoolYear, Semester, DayNum, Code, TimeIn, TimeOut, SchedType) "
                       "VALUES ('000001', '2026-2027', '2', 4, 'DS', '2027-01-06 08:00:00', '2027-01-06 12:00:00', '1'), "
                       "('000001', '2026-2027', '2', 5, 'DS', '2027-01-07 08:00:00', '2027-01-07 12:00:00', '1')"));
    struct Road {
        const char* name;
        QString call;
        int written;   // the days written besides
        size_t other;  // the rows of the other day (01/07) where the road writes it
    };
    const Road roads[] = {
        {"fixed week", FixedScheduleData::CopyRangeText("000001", QDate(2027, 1, 6), QDate(2027, 1, 7), "000010", false), 1, 2},
        // the whole period: 01/07, 01/13 and 01/14 besides
        {"school-year copy", QStringLiteral("proc_TIMEKEEPING_Copy_FixedSchedule_Multiple '000001', '2026-2027', '2', '000010', '0'"), 3, 1},
        {"batch update", ScheduleUpdateData::UpdateText("000001", QDate(2027, 1, 6), "DS", "1", "000010", false), 0, 0},
        {"retrieval", ScheduleUpdateData::RetrieveText(QDate(2027, 1, 1), "", "000010", false, "000001"), 1, 1},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Sql(QStringLiteral("DELETE FROM tbtMultiSched WHERE sDate >= '2027-01-06'; INSERT INTO tbtMultiSched (Empnum, sDate, "
                           "Code, Type, Posted) VALUES ('000001', '2027-01-06 00:00:00', 'R', '1', '0')"));
        const DatedWrite done = RunDatedWrite(*db.cn, road.call);
        EXPECT_EQ(done.overtime, 1);
        EXPECT_EQ(done.overtimeDay, kNamed);
        EXPECT_EQ(done.written, road.written);
        EXPECT_EQ(Day("2027-01-06"), (std::vector<QStringList>{{"R", ""}}));
        EXPECT_EQ(Day("2027-01-07").size(), road.other);
        EXPECT_EQ(KeptLines(done), QStringLiteral("\r\n1 day(s) would have lain over filed overtime and were kept as they "
                                                  "are (") + kNamed + QStringLiteral("). Please check Overtime Entry first."));
    }
}

}  // namespace
