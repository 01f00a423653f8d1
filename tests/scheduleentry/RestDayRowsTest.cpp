// A rest day is stored in one shape whichever procedure writes it: one row without times. The
// per-employee screen sends a rest day as D 00:00 to the next day 00:00 (or D 00:00 to D 00:00);
// stored with those times, processing would score it as a whole day of undertime.
#include "core/UserContext.h"
#include "platform/db/DbError.h"
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

// The period 01/01/2026 - 01/15/2026; 01/05/2026 is a Monday. R is the rest day (00:00 to 00:00,
// marked as a rest-day shift unless a test says otherwise), D8 a day shift without a break.
class RestDayRows : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2026-01-20 00:00:00', '2026-01-01 00:00:00', '2026-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay)
              VALUES ('R', 'Rest day', 0, 0, 0, 0, 0, 0, 0, 0, '1', 1), ('D8', 'Day 8-5', 8, 0, 0, 0, 0, 0, 17, 0, '1', 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('4', 'ADMIN');
        )"));
    }
    void Send(const QString& text) { db.cn->Execute(text); }
    std::vector<QStringList> Day(const char* day, const char* columns = "Code, TimeIn, TimeOut")
    {
        return Rows(QStringLiteral("SELECT %1 FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '%2 00:00:00' "
                                   "ORDER BY TimeIn").arg(QLatin1String(columns), QLatin1String(day)));
    }
};

TEST_F(RestDayRows, EveryWriterStoresARestDayAsOneRowWithoutTimes)
{
    // each writer: what it starts from, and its call
    const struct {
        const char* writer;
        const char* before;
        const char* call;
    } writers[] = {
        {"per-employee screen, to the next day", "",
         "sp_SaveMultipleSchedEntry'000001','01/05/2026','R','01/05/2026 00:00','01/06/2026 00:00','4','','000010'"},
        {"per-employee screen, on the day, with department", "",
         "sp_SaveMultipleSchedEntry'000001','01/05/2026',' R ','01/05/2026 00:00','01/05/2026 00:00','4','','D01','000010'"},
        {"weekly copy", "INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000001', 2, 'R', '1')",
         "proc_TIMEKEEPING_Copy_FixedSchedule '000001','01/05/2026','01/05/2026'"},
        {"school-year copy",
         "INSERT INTO tbtFixedSchedule_Multiple (Empnum, DayNum, Code, TimeIn, TimeOut, SchedType, SchoolYear, Semester) "
         "VALUES ('000001', 2, 'R', '2026-01-02 00:00:00', '2026-01-03 00:00:00', '1', '2025-2026', '2')",
         "proc_TIMEKEEPING_Copy_FixedSchedule_Multiple '000001','2025-2026','2'"},
        {"batch update", "", "proc_TIMEKEEPING_Save_BatchUpdateSchedule '000001','01/05/2026','R','1'"},
        {"previous month's retrieval of a rest day stored with times",
         "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
         "('000001', '2025-12-08 00:00:00', 'R', '2025-12-08 00:00:00', '2025-12-09 00:00:00', '1')",
         "proc_Timekeeping_RetrievePreviousMonthSchedule '01/01/2026',''"},
        {"department day grid", "", "proc_TIMEKEEPING_Save_ScheduleEntry '000001','01/05/2026','R','1','0','000010'"},
    };
    // Whether or not the shift table marks R as a rest day: the code alone decides the shape.
    for (const int restDayShift : {1, 0})
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(w.writer) + (restDayShift ? "" : ", R not marked in the shift table"));
            Sql(QStringLiteral("DELETE FROM tbtMultiSched; DELETE FROM tbtFixedSchedule; DELETE FROM tbtFixedSchedule_Multiple; "
                               "UPDATE tbcShifts SET RestDay = %1 WHERE Code = 'R'").arg(restDayShift));
            if (*w.before) Sql(QString::fromLatin1(w.before));
            Send(QString::fromLatin1(w.call));
            EXPECT_EQ(Day("2026-01-05"), (std::vector<QStringList>{{"R", "<NULL>", "<NULL>"}}));
        }

    // Any other code keeps the times it was sent with; a lower-case "r" is not the rest day.
    Sql("DELETE FROM tbtMultiSched");
    Send("sp_SaveMultipleSchedEntry'000001','01/05/2026','D8','01/05/2026 08:00','01/05/2026 17:00','4','','000010'");
    Send("sp_SaveMultipleSchedEntry'000001','01/06/2026','r','01/06/2026 00:00','01/07/2026 00:00','4','','000010'");
    EXPECT_EQ(Day("2026-01-05"), (std::vector<QStringList>{{"D8", "2026-01-05 08:00:00", "2026-01-05 17:00:00"}}));
    EXPECT_EQ(Day("2026-01-06"), (std::vector<QStringList>{{"r", "2026-01-06 00:00:00", "2026-01-07 00:00:00"}}));
}

TEST_F(RestDayRows, TheScreensSaveTakesEightOrNineValues)
{
    const QString head = QStringLiteral(
        "sp_SaveMultipleSchedEntry'000001','%1','R','%1 00:00','%1 00:00','4','weekend'");
    Send(head.arg("01/03/2026") + ",'000010'");
    Send(head.arg("01/04/2026") + ",'D02','000011'");
    const char* columns = "Code, TimeIn, Type, Remarks, DepartmentCode, Posted, EncodedBy";
    EXPECT_EQ(Day("2026-01-03", columns), (std::vector<QStringList>{{"R", "<NULL>", "4", "weekend", "<NULL>", "0", "000010"}}));
    EXPECT_EQ(Day("2026-01-04", columns), (std::vector<QStringList>{{"R", "<NULL>", "4", "weekend", "D02", "0", "000011"}}));
}

// Rest days saved from the screen in both of its shapes, a worked day shift, and overtime worked
// on the rest day: processing gives the rest days no undertime nor tardiness, and the overtime of
// the rest day keeps its rest-day mark.
TEST_F(RestDayRows, ProcessingReadsARestDaySavedFromTheScreenAsARestDay)
{
    Send("sp_SaveMultipleSchedEntry'000001','01/05/2026','R','01/05/2026 00:00','01/06/2026 00:00','4','','000010'");
    Send("sp_SaveMultipleSchedEntry'000001','01/06/2026','R','01/06/2026 00:00','01/06/2026 00:00','4','','000010'");
    Send("sp_SaveMultipleSchedEntry'000001','01/07/2026','D8','01/07/2026 08:00','01/07/2026 17:00','4','','000010'");
    EXPECT_EQ(Day("2026-01-05"), (std::vector<QStringList>{{"R", "<NULL>", "<NULL>"}}));
    EXPECT_EQ(Day("2026-01-06"), (std::vector<QStringList>{{"R", "<NULL>", "<NULL>"}}));
    Sql(R"(INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
             ('000001', '2026-01-05 00:00:00', 'OT', '2026-01-05 09:00:00', '2026-01-05 13:00:00', '1');
           INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
             ('000001', '2026-01-05 08:55:00', 'I'), ('000001', '2026-01-05 13:02:00', 'O'),
             ('000001', '2026-01-07 07:58:00', 'I'), ('000001', '2026-01-07 17:01:00', 'O');)");

    const ProcessingData data(*db.cn);
    const DataMonthPeriod period{"01/20/2026", "01/01/2026", "01/15/2026"};
    DtrSettings settings;
    DtrContext context(settings, {});
    DtrEngine engine(context);
    data.SaveEmployee("000001", engine.Process(data.EmployeeInput("000001", period)), period, {});

    // the worked day is processed: processing did run over the period
    EXPECT_EQ(Rows("SELECT Kind, TardyMin, UndertimeMin, WorkMin FROM tbtDataMonth WHERE Empnum = '000001' "
                   "AND TransDate = '2026-01-07 00:00:00'"),
              (std::vector<QStringList>{{"W", "0", "0", "540"}}));
    // the rest days: no minutes owed, and what was worked on one of them is rest-day work
    EXPECT_EQ(Rows("SELECT substr(TransDate, 1, 10), Kind, TardyMin, UndertimeMin, RestDay FROM tbtDataMonth "
                   "WHERE Empnum = '000001' AND TransDate < '2026-01-07' ORDER BY TransDate, Kind"),
              (std::vector<QStringList>{{"2026-01-05", "O", "0", "0", "1"}}));
}

} // namespace
