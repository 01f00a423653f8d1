#include "tests/support/TestDatabase.h"
#include "platform/db/DbError.h"
#include <gtest/gtest.h>
#include <tuple>

using namespace tallora;
using tallora::test::TestDatabase;

namespace {

std::vector<QStringList> Texts(Recordset& rs)
{
    std::vector<QStringList> out;
    for (rs.MoveFirst(); !rs.AtEnd(); rs.MoveNext()) {
        QStringList row;
        for (int c = 0; c < rs.FieldCount(); ++c) row << rs.Fields(c).Text();
        out.push_back(row);
    }
    return out;
}

struct ProcessingFixture : ::testing::Test {
    TestDatabase t;
    void SetUp() override
    {
        t.server->engine().exec(QStringLiteral(R"(
            INSERT INTO tbcShifts (Code, PayType, RestDay) VALUES ('D8', '1', 0), ('N10', '1', 0), ('R', '1', 1), ('VL', '2', 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 13:00:00', '2027-01-05 17:00:00', '1'),
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 12:00:00', '1'),
              ('000001', '2027-01-06 00:00:00', 'R', NULL, NULL, '1'),
              ('000001', '2027-01-15 00:00:00', 'N10', '2027-01-15 22:00:00', '2027-01-16 06:00:00', '1'),
              ('000001', '2027-01-16 00:00:00', 'D8', '2027-01-16 08:00:00', '2027-01-16 17:00:00', '1'),
              ('000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'OT', '2027-01-05 17:00:00', '2027-01-05 19:00:00', '1');
            INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
              ('000001', '2027-01-04 23:00:00', 'O'),
              ('000001', '2027-01-05 07:55:00', 'I'),
              ('000001', '2027-01-15 21:50:00', 'I'),
              ('000001', '2027-01-16 06:05:00', 'O'),
              ('000001', '2027-01-16 12:30:00', 'I');
        )"));
    }
};

} // namespace

TEST_F(ProcessingFixture, EmployeeListIsTheActiveMembersOfTheGroupByName)
{
    auto rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_Process_Employee 'RG1'"));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"000003", "O'Brien, Mark", "D01", ""}, {"000001", "Reyes, Ana L.", "D01", "S01"},
                                                     {"000002", "Santos, Jose C.", "D01", "S01"}}));
    rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_Process_Employee 'RG2', '01'"));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"000004", "Garcia, Liza T.", "D02", "S02"}}));
}

TEST_F(ProcessingFixture, LoadsGiveTheColumnsByPosition)
{
    auto rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_LoadSchedule '000001', '01/01/2027', '01/15/2027' "));
    // rest days carry no times and are left out; rows in date and time order; the 16th is outside
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{
                              {"01/05/2027 08:00:00", "01/05/2027 12:00:00", "1", "01/05/2027", "D8", "1"},
                              {"01/05/2027 13:00:00", "01/05/2027 17:00:00", "1", "01/05/2027", "D8", "1"},
                              {"01/15/2027 22:00:00", "01/16/2027 06:00:00", "1", "01/15/2027", "N10", "1"}}));
    rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_LoadOT '000001', '01/01/2027' , '01/15/2027' "));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/05/2027 17:00:00", "01/05/2027 19:00:00", "1", "01/05/2027", "OT"}}));
}

TEST_F(ProcessingFixture, LogsReachTheMorningAfterTheLastSchedule)
{
    // no period row: the end is the last schedule starting within a month (the 16th's day shift),
    // read until noon of the next day
    auto rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_LoadLogs '000001', '01/05/2027' "));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/05/2027 07:55:00", "I"}, {"01/15/2027 21:50:00", "I"},
                                                     {"01/16/2027 06:05:00", "O"}, {"01/16/2027 12:30:00", "I"}}));
    // a period starting that day: its end, read until noon of the next day; an employee without
    // punches in it reads none (and not the month after it)
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd) "
        "VALUES ('2027-01-20 00:00:00', '2027-01-05 00:00:00', '2027-01-15 00:00:00')"));
    rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_LoadLogs '000001', '01/05/2027' "));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/05/2027 07:55:00", "I"}, {"01/15/2027 21:50:00", "I"},
                                                     {"01/16/2027 06:05:00", "O"}}));
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction) VALUES ('2', '000003', '2027-01-17 08:00:00', 'I')"));
    rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_LoadLogs '000003', '01/05/2027' "));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{}));
}

TEST_F(ProcessingFixture, SavedRowsAreFinalisedWithTheServersLists)
{
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '%1','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  480, %2, %3, %4,'1', 'D8', 0,'W', 60,  0,  0,  0 ");
    t.cn->Execute(save.arg("000001").arg(10).arg(20).arg(450));
    t.cn->Execute(save.arg("000002").arg(10).arg(20).arg(450));
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbtExemptedToLog VALUES ('000002'); INSERT INTO tbtWithoutHolidayPrivilege VALUES ('000001');"));
    t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000001'"));
    t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000002'"));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Empnum, TardyMin, UndertimeMin, WorkMin, HolidayMin, Finalized FROM tbtDataMonth ORDER BY Empnum")),
              (std::vector<QStringList>{{"000001", "10", "20", "450", "0", "1"}, {"000002", "0", "0", "480", "60", "1"}}));

    // an undertime exemption covering the schedule gives the minutes back
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbtUndertimeExemption VALUES ('2027-01-05 08:00:00', '2027-01-05 18:00:00', 'Power outage')"));
    t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000001'"));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT UndertimeMin, WorkMin FROM tbtDataMonth WHERE Empnum = '000001'")),
              (std::vector<QStringList>{{"0", "470"}}));

    EXPECT_THROW(t.cn->Execute(save.arg("000001").arg("ten").arg(0).arg(0)), DbError);
    EXPECT_THROW(t.cn->Execute(QStringLiteral(
                     " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '', '', 0, 0, 0, 0,'', '', 0,'Q', 0, 0, 0, 0 ")),
                 DbError);
}

TEST_F(ProcessingFixture, FinalisingMarksRestDaysAndCountsLeaveAsWorked)
{
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/0%1/2027', '01/0%1/2027 08:00', '01/0%1/2027 17:00',  480, 10, 20, 450,'1', '%2', 0,'%3', 0,  0,  0,  0 ");
    for (const auto& [day, shift, kind] :
         {std::tuple{"5", "D8", "W"}, {"6", "R", "W"}, {"6", "OT", "O"}, {"7", "VL", "W"}, {"8", "VL", "O"}})
        t.cn->Execute(save.arg(day, shift, kind));
    t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000001'"));
    // the rest-day shift is marked, and so is overtime on the day the schedule gives it (not the
    // days around it); leave with pay is worked in full, on work rows only
    EXPECT_EQ(t.rows(QStringLiteral("SELECT ShiftCode, Kind, RestDay, TardyMin, UndertimeMin, WorkMin, Finalized "
                                    "FROM tbtDataMonth ORDER BY TransDate, ShiftCode")),
              (std::vector<QStringList>{{"D8", "W", "0", "10", "20", "450", "1"},
                                        {"OT", "O", "1", "10", "20", "450", "1"},
                                        {"R", "W", "1", "10", "20", "450", "1"},
                                        {"VL", "W", "0", "0", "0", "480", "1"},
                                        {"VL", "O", "0", "10", "20", "450", "1"}}));
}

// Leave, the exemption from punching and an exempt undertime period on the same rows: each step
// gives what it gives after the ones before it.
TEST_F(ProcessingFixture, FinalisingStepsMeetOnOneRowAsTheyDoInTurn)
{
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '%1','01/0%2/2027', '01/0%2/2027 08:00', '01/0%2/2027 17:00',  480, 10, 20, 450,'1', '%3', 0,'W', 0,  0,  0,  0 ");
    for (const char* emp : {"000001", "000002"}) {
        t.cn->Execute(save.arg(QLatin1String(emp), QStringLiteral("5"), QStringLiteral("D8")));
        t.cn->Execute(save.arg(QLatin1String(emp), QStringLiteral("7"), QStringLiteral("VL")));
    }
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbtExemptedToLog VALUES ('000002');"
        "INSERT INTO tbtUndertimeExemption VALUES ('2027-01-05 00:00:00', '2027-01-08 00:00:00', 'Flood')"));
    t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000001'"));
    t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000002'"));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Empnum, ShiftCode, TardyMin, UndertimeMin, WorkMin, Exempted FROM tbtDataMonth "
                                    "ORDER BY Empnum, TransDate")),
              (std::vector<QStringList>{{"000001", "D8", "10", "0", "470", "0"},     // undertime given back
                                        {"000001", "VL", "0", "0", "480", "0"},      // leave: worked in full
                                        {"000002", "D8", "0", "0", "480", "1"},      // exempted: worked in full
                                        {"000002", "VL", "0", "0", "480", "1"}}));
}

// The processing saves an employee's rows in a transaction and finalises them right after: the
// rows stored must be those that saving them as they stand and finalising them after gives, for
// each of the finalisation's rules, whichever way the engine gets there.
TEST_F(ProcessingFixture, RowsSavedInATransactionAreStoredAsTheFinalisationLeavesThem)
{
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbtExemptedToLog VALUES ('000002'); INSERT INTO tbtWithoutHolidayPrivilege VALUES ('000003');"
        "INSERT INTO tbtUndertimeExemption VALUES ('2027-01-07 16:00:00', '2027-01-07 18:00:00', 'Power outage');"
        // (each arrives at 08:10 and leaves at 16:30 on the 7th and the 8th: 10 tardy, 30 undertime)
        "INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES "
        "  ('000001', '2027-01-07 08:10:00', 'I'), ('000001', '2027-01-07 16:30:00', 'O'), "
        "  ('000001', '2027-01-08 08:10:00', 'I'), ('000001', '2027-01-08 16:30:00', 'O'), "
        "  ('000002', '2027-01-07 08:10:00', 'I'), ('000002', '2027-01-07 16:30:00', 'O'), "
        "  ('000002', '2027-01-08 08:10:00', 'I'), ('000002', '2027-01-08 16:30:00', 'O'), "
        "  ('000003', '2027-01-07 08:10:00', 'I'), ('000003', '2027-01-07 16:30:00', 'O'), "
        "  ('000003', '2027-01-08 08:10:00', 'I'), ('000003', '2027-01-08 16:30:00', 'O');"
        "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
        "  ('000002', '2027-01-06 00:00:00', 'R', NULL, NULL, '1'), ('000003', '2027-01-06 00:00:00', 'r ', NULL, NULL, '1')"));
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '%1','01/0%2/2027', '01/0%2/2027 08:00', '01/0%2/2027 17:00',  480, 10, %3, %4,'1', '%5', 0,'%6', 60,  30,  20,  10 ");
    struct Row {
        const char* day;
        const char* undertime;
        const char* worked;
        const char* shift;
        const char* kind;
    };
    // a working day, leave with pay (work and overtime, the code as typed), a rest-day shift,
    // overtime on the day the schedule gives a rest-day shift, undertime inside and outside the
    // exempt period, a row without a shift code
    const Row rows[] = {{"5", "20", "450", "D8", "W"}, {"5", "0", "120", "OT", "O"}, {"7", "20", "450", "vl ", "W"},
                        {"8", "0", "120", "VL", "O"},  {"6", "0", "480", "R", "W"},   {"6", "0", "120", "OT", "O"},
                        {"7", "30", "450", "D8", "W"}, {"8", "30", "450", "D8", "W"}, {"9", "0", "480", "", "W"}};
    const auto saveAll = [&](const char* emp) {
        for (const Row& r : rows)
            t.cn->Execute(save.arg(QLatin1String(emp), QLatin1String(r.day), QLatin1String(r.undertime),
                                   QLatin1String(r.worked), QLatin1String(r.shift), QLatin1String(r.kind)));
        t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '%1'").arg(QLatin1String(emp)));
    };
    const QString stored = QStringLiteral(
        "SELECT Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind, "
        "HolidayMin, Holiday2Min, NP2Min, NP3Min, RestDay, Exempted, Finalized FROM tbtDataMonth ORDER BY DataMonthId");
    // 000001 as he is, 000002 exempted from punching, 000003 without holiday privilege; each
    // save a statement of its own, then the finalisation's update over the rows
    for (const char* emp : {"000001", "000002", "000003"}) saveAll(emp);
    const auto finalisedAfter = t.rows(stored);
    ASSERT_EQ(finalisedAfter.size(), 27u);
    t.server->engine().exec(QStringLiteral("DELETE FROM tbtDataMonth"));

    t.cn->BeginTrans();
    for (const char* emp : {"000001", "000002", "000003"}) saveAll(emp);
    t.cn->CommitTrans();
    EXPECT_EQ(t.rows(stored), finalisedAfter);
    // (the rules met: leave worked in full, rest days marked, the exempt period's undertime given back)
    EXPECT_EQ(t.rows(QStringLiteral("SELECT ShiftCode, Kind, WorkMin, UndertimeMin, RestDay, Exempted, HolidayMin "
                                    "FROM tbtDataMonth WHERE Empnum = '000001' AND TransDate >= '2027-01-06' ORDER BY DataMonthId")),
              (std::vector<QStringList>{{"vl", "W", "480", "0", "0", "0", "60"},
                                        {"VL", "O", "120", "0", "0", "0", "60"},
                                        {"R", "W", "480", "0", "1", "0", "60"},
                                        {"OT", "O", "120", "0", "1", "0", "60"},
                                        {"D8", "W", "480", "0", "0", "0", "60"},
                                        {"D8", "W", "450", "30", "0", "0", "60"},
                                        {"", "W", "480", "0", "0", "0", "60"}}));
}

// The lists are read for the days from the first of the month of an employee's first row to two
// months after it: a row before them or after them reads them again, and a night at their end
// meets a period exempt from undertime that starts the next morning. Each row is stored as saving
// the rows as they stand and finalising them after gives.
TEST_F(ProcessingFixture, RowsOutsideTheDaysTheListsWereReadForAreFinalisedAsTheUpdateDoes)
{
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbtUndertimeExemption VALUES ('2027-03-01 05:00:00', '2027-03-01 07:00:00', 'Water outage');"
        "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
        "  ('000004', '2026-12-31 00:00:00', 'R', NULL, NULL, '1'), ('000004', '2027-03-10 00:00:00', 'R', NULL, NULL, '1'), "
        "  ('000004', '2027-02-28 00:00:00', 'N10', '2027-02-28 22:00:00', '2027-03-01 06:00:00', '1');"
        // (he leaves the night at 05:30: 30 minutes of undertime, all of them in the exempt period)
        "INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES "
        "  ('000004', '2027-02-28 22:00:00', 'I'), ('000004', '2027-03-01 05:30:00', 'O')"));
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000004','%1', '%1 %2', '%3 %4',  480, 0, %5, %6,'1', '%7', 0,'%8', 0,  0,  0,  0 ");
    const auto saveAll = [&] {
        // the first row's day, the night at the end of the days read, a rest day after them and
        // overtime on a rest day before them
        t.cn->Execute(save.arg("01/05/2027", "08:00", "01/05/2027", "17:00", "0", "480", "D8", "W"));
        t.cn->Execute(save.arg("02/28/2027", "22:00", "03/01/2027", "06:00", "30", "450", "N10", "W"));
        t.cn->Execute(save.arg("03/10/2027", "08:00", "03/10/2027", "17:00", "0", "480", "", "W"));
        t.cn->Execute(save.arg("12/31/2026", "09:00", "12/31/2026", "11:00", "0", "120", "OT", "O"));
        t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000004'"));
    };
    const QString stored = QStringLiteral(
        "SELECT substr(TransDate, 1, 10), ShiftCode, Kind, UndertimeMin, WorkMin, RestDay, Finalized FROM tbtDataMonth "
        "ORDER BY DataMonthId");
    saveAll();
    const auto finalisedAfter = t.rows(stored);
    t.server->engine().exec(QStringLiteral("DELETE FROM tbtDataMonth"));
    t.cn->BeginTrans();
    saveAll();
    t.cn->CommitTrans();
    EXPECT_EQ(t.rows(stored), finalisedAfter);
    EXPECT_EQ(finalisedAfter, (std::vector<QStringList>{{"2027-01-05", "D8", "W", "0", "480", "0", "1"},
                                                        {"2027-02-28", "N10", "W", "0", "480", "0", "1"},
                                                        {"2027-03-10", "", "W", "0", "480", "1", "1"},
                                                        {"2026-12-31", "OT", "O", "0", "120", "1", "1"}}));
}

// What the finalisation reads is read anew when anything was asked of the server between two of
// an employee's saves: a list changed in between is met by the row saved after it, and one a
// rollback undid is not.
TEST_F(ProcessingFixture, AListChangedBetweenTwoSavesIsMetByTheRowSavedAfterIt)
{
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000004','01/%1/2027', '01/%1/2027 08:00', '01/%1/2027 17:00',  480, 10, 20, 450,'1', 'D8', 0,'W', 0,  0,  0,  0 ");
    const QString finalise = QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000004'");
    const QString exempt = QStringLiteral("INSERT INTO tbtExemptedToLog (Empnum) VALUES ('000004')");
    const auto day = [&](int d) {
        return t.rows(QStringLiteral("SELECT TardyMin, UndertimeMin, WorkMin, Exempted, Finalized FROM tbtDataMonth "
                                     "WHERE TransDate = '2027-01-%1 00:00:00'").arg(d, 2, 10, QLatin1Char('0')));
    };
    t.cn->BeginTrans();
    t.cn->Execute(save.arg("05"));
    t.cn->Execute(exempt);
    t.cn->Execute(save.arg("06"));
    t.cn->RollbackTrans();
    t.cn->BeginTrans();
    t.cn->Execute(save.arg("07"));
    t.cn->Execute(finalise);
    t.cn->CommitTrans();
    EXPECT_EQ(day(7), (std::vector<QStringList>{{"10", "20", "450", "0", "1"}}));

    t.cn->BeginTrans();
    t.cn->Execute(save.arg("08"));
    t.cn->Execute(exempt);
    t.cn->Execute(save.arg("09"));
    t.cn->Execute(finalise);
    t.cn->CommitTrans();
    EXPECT_EQ(day(9), (std::vector<QStringList>{{"0", "0", "480", "1", "1"}}));
}

// Rows of the employee that his saves did not just store (a row saved before, outside the
// transaction, not finalised) are finalised with those his saves stored: the finalisation's
// update is skipped only when his rows are all the saved ones.
TEST_F(ProcessingFixture, AnEarlierRowIsFinalisedWithTheRowsJustSaved)
{
    t.server->engine().exec(QStringLiteral("INSERT INTO tbtExemptedToLog (Empnum) VALUES ('000004')"));
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000004','01/%1/2027', '01/%1/2027 08:00', '01/%1/2027 17:00',  480, 10, 20, 450,'1', 'D8', 0,'W', 0,  0,  0,  0 ");
    const QString stored = QStringLiteral(
        "SELECT substr(TransDate, 1, 10), TardyMin, UndertimeMin, WorkMin, Exempted, Finalized FROM tbtDataMonth ORDER BY TransDate");
    t.cn->Execute(save.arg("05"));
    EXPECT_EQ(t.rows(stored), (std::vector<QStringList>{{"2027-01-05", "10", "20", "450", "0", "0"}}));
    for (const bool earlierRow : {true, false}) {
        if (!earlierRow) t.server->engine().exec(QStringLiteral("DELETE FROM tbtDataMonth"));
        t.cn->BeginTrans();
        t.cn->Execute(save.arg("06"));
        t.cn->Execute(save.arg("07"));
        t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000004'"));
        t.cn->CommitTrans();
        std::vector<QStringList> expected{{"2027-01-06", "0", "0", "480", "1", "1"}, {"2027-01-07", "0", "0", "480", "1", "1"}};
        if (earlierRow) expected.insert(expected.begin(), {"2027-01-05", "0", "0", "480", "1", "1"});
        EXPECT_EQ(t.rows(stored), expected) << (earlierRow ? "with the earlier row" : "the saved rows alone");
    }
}

TEST_F(ProcessingFixture, ProcessedDaysHaveTwentySixColumns)
{
    t.cn->Execute(QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  480, 75, 0, 405,'1', 'D8', 30,'W', 0,  0,  0,  0 "));
    t.cn->Execute(QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '', '',  0, 0, 0, 120,'1', 'OT', 0,'O', 0,  0, 0,  0 "));
    auto rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_Load_Processed_DTR '000001'"));
    ASSERT_EQ(rs->FieldCount(), 26);
    const auto rows = Texts(*rs);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mid(1, 14), (QStringList{"01/05/2027", "01/05/2027 08:00", "01/05/2027 17:00", "08:00 AM", "05:00 PM",
                                               "6", "45", "1", "15", "0", "0", "0", "30", "0"}));
    EXPECT_EQ(rows[0][24], "W");
    EXPECT_EQ(rows[0][25], "REGULAR");
    EXPECT_EQ(rows[1][4], "No Schedule");
    EXPECT_EQ(rows[1].mid(6, 2), (QStringList{"2", "0"}));
    EXPECT_EQ(rows[1][24], "O");
}

TEST_F(ProcessingFixture, MinutesPastTheIntRangeAreRefusedNotWrapped)
{
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  480, %1, 0, 450,'1', 'D8', 0,'W', 0,  0,  0,  0 ");
    for (const char* minutes : {"1000000000000000000000000", "9223372036854775808", "2147483648", "-2147483649"}) {
        try {
            t.cn->Execute(save.arg(QLatin1String(minutes)));
            ADD_FAILURE() << "saved " << minutes;
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description().toStdString(), "Arithmetic overflow error converting expression to data type int.") << minutes;
        }
    }
    EXPECT_EQ(t.rows(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth")), (std::vector<QStringList>{{"0"}}));
    t.cn->Execute(save.arg(QLatin1String("2147483647")));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT TardyMin FROM tbtDataMonth")), (std::vector<QStringList>{{"2147483647"}}));
}

// An undertime exemption waives the undertime minutes inside it and no others: where a row's
// undertime lies comes from the employee's punch pairs (the minutes of the schedule no pair
// covers, after the late arrival, which is tardiness). The same on both of the finalisation's
// roads: rows stored finalised in the processing's transaction, and rows saved as they stand and
// finalised after.
TEST_F(ProcessingFixture, AnUndertimeExemptionWaivesOnlyTheUndertimeMinutesInsideIt)
{
    t.server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES
          ('2027-01-12 13:00:00', '2027-01-12 17:00:00', 'Outage'), ('2027-01-13 08:00:00', '2027-01-13 11:30:00', 'Outage'),
          ('2027-01-14 12:00:00', '2027-01-14 13:00:00', 'Outage'), ('2027-01-15 14:00:00', '2027-01-15 16:00:00', 'Outage'),
          ('2027-01-16 16:59:00', '2027-01-16 18:00:00', 'Outage');
        INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
          ('000003', '2027-01-12 11:59:00', 'I'),
          ('000003', '2027-01-13 09:00:00', 'I'), ('000003', '2027-01-13 11:00:00', 'O'),
          ('000003', '2027-01-14 08:00:00', 'I'), ('000003', '2027-01-14 11:00:00', 'O'),
          ('000003', '2027-01-15 08:00:00', 'I'), ('000003', '2027-01-15 12:00:00', 'O'),
          ('000003', '2027-01-15 13:00:00', 'I'), ('000003', '2027-01-15 15:00:00', 'O'),
          ('000003', '2027-01-16 08:00:00', 'I'), ('000003', '2027-01-16 16:00:00', 'O');
    )"));
    // the rows as the engine computes them from those punches: scheduled, tardy, undertime, worked
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000003','%1', '%1 %2', '%1 %3',  %4, %5, %6, %7,'1', 'D8', 0,'W', 0,  0,  0,  0 ");
    const QStringList rows{
        // a lone IN before 12:00: no pair, the whole 240 undertime; 13:00-16:00 lies inside
        save.arg("01/12/2027", "12:00", "16:00", "240", "0", "240", "0"),
        // in at 09:00, out at 11:00: 60 tardy (left alone) and 60 undertime from 11:00, half inside
        save.arg("01/13/2027", "08:00", "12:00", "240", "60", "60", "120"),
        // out at 11:00: the exemption from 12:00 only touches the row's end
        save.arg("01/14/2027", "08:00", "12:00", "240", "0", "60", "180"),
        // a break 12:00-13:00 and out at 15:00: of 180 undertime, 15:00-16:00 lies inside
        save.arg("01/15/2027", "08:00", "17:00", "540", "0", "180", "360"),
        // out at 16:00: the exemption shares the row's last minute, the one minute it waives
        save.arg("01/16/2027", "08:00", "17:00", "480", "0", "60", "420")};
    const QString stored = QStringLiteral(
        "SELECT date(TransDate), TardyMin, UndertimeMin, WorkMin FROM tbtDataMonth WHERE Empnum = '000003' ORDER BY TransDate");
    const std::vector<QStringList> expected{{"2027-01-12", "0", "60", "180"},
                                            {"2027-01-13", "60", "30", "150"},
                                            {"2027-01-14", "0", "60", "180"},
                                            {"2027-01-15", "0", "120", "420"},
                                            {"2027-01-16", "0", "59", "421"}};
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "stored finalised" : "finalised after");
        t.server->engine().exec(QStringLiteral("DELETE FROM tbtDataMonth"));
        if (inTransaction) t.cn->BeginTrans();
        for (const QString& row : rows) t.cn->Execute(row);
        t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000003'"));
        if (inTransaction) t.cn->CommitTrans();
        EXPECT_EQ(t.rows(stored), expected);
        // finalised again, the rows keep what they kept
        t.cn->Execute(QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000003'"));
        EXPECT_EQ(t.rows(stored), expected);
    }
}

// The special payroll reads its punches with the regular read from the midnight before its first
// late day: when a period starts that day, the read goes on to noon after the employee's last late
// schedule or late-filed overtime from that day on, whatever period those lie in.
TEST_F(ProcessingFixture, ThePunchReadReachesTheLastLateDayAfterThePeriod)
{
    t.server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd) VALUES
          ('2027-01-20 00:00:00', '2027-01-05 00:00:00', '2027-01-15 00:00:00'),
          ('2027-02-05 00:00:00', '2027-01-16 00:00:00', '2027-01-31 00:00:00');
        INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-01-06 00:00:00', '2027-02-05 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1'),
          ('000002', '2027-01-21 00:00:00', '2027-02-05 00:00:00', 'D8', '2027-01-21 08:00:00', '2027-01-21 17:00:00', '1');
        INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-02-05 00:00:00', '2027-01-22 00:00:00', 'D8', '2027-01-22 17:00:00', '2027-01-22 19:00:00', '1');
        INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
          ('000002', '2027-01-06 07:58:00', 'I'), ('000002', '2027-01-06 17:01:00', 'O'),
          ('000002', '2027-01-21 07:36:00', 'I'), ('000002', '2027-01-21 17:05:00', 'O'),
          ('000002', '2027-01-22 07:50:00', 'I'), ('000002', '2027-01-22 19:05:00', 'O'),
          ('000002', '2027-01-23 00:10:00', 'O'), ('000002', '2027-01-23 12:01:00', 'I');
    )"));
    // (an OUT after midnight of the last late day is read; the IN after noon is not), on the
    // regular read and on the late-filed one alike
    const std::vector<QStringList> late{{"01/06/2027 07:58:00", "I"}, {"01/06/2027 17:01:00", "O"},
                                        {"01/21/2027 07:36:00", "I"}, {"01/21/2027 17:05:00", "O"},
                                        {"01/22/2027 07:50:00", "I"}, {"01/22/2027 19:05:00", "O"},
                                        {"01/23/2027 00:10:00", "O"}};
    auto rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_LoadLogs '000002', '01/05/2027 00:00' "));
    EXPECT_EQ(Texts(*rs), late);
    rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_LoadLogs_LateFiled '000002', '01/05/2027 00:00' "));
    EXPECT_EQ(Texts(*rs), late);
    // an employee without late days reads his period as before
    rs = t.cn->OpenRecordset(QStringLiteral(" proc_TIMEKEEPING_LoadLogs '000001', '01/05/2027' "));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/05/2027 07:55:00", "I"}, {"01/15/2027 21:50:00", "I"},
                                                     {"01/16/2027 06:05:00", "O"}}));
}

// The special payroll's rows are finalised as the regular processing's: an employee exempted
// from logging works his schedule, leave with pay is worked, an undertime exemption waives the
// undertime inside it, an employee without holiday privilege has no holiday minutes.
TEST_F(ProcessingFixture, TheSpecialPayrollsRowsAreFinalisedAsTheRegularOnes)
{
    t.server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbtExemptedToLog (Empnum) VALUES ('000002');
        INSERT INTO tbtWithoutHolidayPrivilege (Empnum) VALUES ('000004');
        INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES ('2027-01-12 13:00:00', '2027-01-12 17:00:00', 'Outage');
        INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000003', '2027-01-12 00:00:00', '2027-01-25 00:00:00', 'D8', '2027-01-12 12:00:00', '2027-01-12 16:00:00', '1');
        INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
          ('000003', '2027-01-11 07:00:00', 'O'), ('000003', '2027-01-12 11:59:00', 'I');
    )"));
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth_LatePayroll '%1','01/12/2027', '01/12/2027 %2', '01/12/2027 %3',  %4, %5, %6, %7,'1', '%8', 0,'W','%9' , '01/25/2027'");
    t.cn->Execute(save.arg("000002", "08:00", "17:00", "540", "0", "540", "0", "D8", "0"));      // exempted to log
    t.cn->Execute(save.arg("000001", "08:00", "17:00", "480", "0", "480", "0", "VL", "0"));      // leave with pay
    t.cn->Execute(save.arg("000003", "12:00", "16:00", "240", "0", "240", "0", "D8", "0"));      // 13:00-16:00 exempt
    t.cn->Execute(save.arg("000004", "08:00", "17:00", "540", "0", "0", "540", "D8", "540"));    // no holiday privilege
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Empnum, TardyMin, UndertimeMin, WorkMin, HolidayMin FROM tbtDataMonth_LatePayroll "
                                    "ORDER BY Empnum")),
              (std::vector<QStringList>{{"000001", "0", "0", "480", "0"},
                                        {"000002", "0", "0", "540", "0"},
                                        {"000003", "0", "60", "180", "0"},
                                        {"000004", "0", "0", "540", "0"}}));
}

// The special payroll's waiver reads the punches as its processing does: from the midnight before
// the first late time in of the payroll date, paired by its own rules. 000003: after a second OUT
// the special pairing makes the next day's IN a pair with it, and the day's OUT pairs with
// nothing, so the whole late day is open (the regular pairing would cover it); 000004: the IN
// before the late day's first time in is read.
TEST_F(ProcessingFixture, TheSpecialPayrollsWaiverReadsItsOwnPunchesPairedByItsRules)
{
    t.server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES
          ('2027-01-13 10:00:00', '2027-01-13 12:00:00', 'Outage'), ('2027-01-20 14:00:00', '2027-01-20 16:00:00', 'Outage');
        INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000003', '2027-01-13 00:00:00', '2027-01-25 00:00:00', 'D8', '2027-01-13 08:00:00', '2027-01-13 12:00:00', '1'),
          ('000004', '2027-01-20 00:00:00', '2027-02-10 00:00:00', 'D8', '2027-01-20 08:00:00', '2027-01-20 17:00:00', '1');
        INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
          ('000003', '2027-01-12 08:00:00', 'I'), ('000003', '2027-01-12 17:00:00', 'O'), ('000003', '2027-01-12 17:05:00', 'O'),
          ('000003', '2027-01-13 08:00:00', 'I'), ('000003', '2027-01-13 12:00:00', 'O'),
          ('000004', '2027-01-20 07:55:00', 'I'), ('000004', '2027-01-20 15:00:00', 'O');
    )"));
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth_LatePayroll '%1','%2', '%2 %3', '%2 %4',  %5, 0, %6, %7,'1', 'D8', 0,'W','0' , '%8'");
    // 000003: 240 open, 10:00-12:00 of it exempt; 000004: open from 15:00, 15:00-16:00 exempt
    t.cn->Execute(save.arg("000003", "01/13/2027", "08:00", "12:00", "240", "240", "0", "01/25/2027"));
    t.cn->Execute(save.arg("000004", "01/20/2027", "08:00", "17:00", "480", "120", "360", "02/10/2027"));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Empnum, UndertimeMin, WorkMin FROM tbtDataMonth_LatePayroll ORDER BY Empnum")),
              (std::vector<QStringList>{{"000003", "120", "120"}, {"000004", "60", "420"}}));
}

// A row's waiver is computed from its unwaived undertime: a finalisation run again waives nothing
// more, on both of the finalisation's roads; one run after the exemptions changed waives what the
// exemptions then standing waive.
TEST_F(ProcessingFixture, AFinalisationRunAgainWaivesNothingMore)
{
    t.server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbcShifts (Code, PayType, RestDay) VALUES ('X', '1', 0);
        INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES ('2027-01-12 12:00:00', '2027-01-12 14:00:00', 'Outage');
    )"));
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth '000003','01/12/2027', '01/12/2027 10:00', '01/12/2027 14:00',  240, 0, 480, 0,'1', 'X', 0,'W', 0,  0,  0,  0 ");
    const QString finalise = QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '000003'");
    const QString stored = QStringLiteral("SELECT UndertimeMin, WorkMin FROM tbtDataMonth WHERE Empnum = '000003'");
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "stored finalised" : "finalised after");
        t.server->engine().exec(QStringLiteral("DELETE FROM tbtDataMonth"));
        if (inTransaction) t.cn->BeginTrans();
        t.cn->Execute(save);
        t.cn->Execute(finalise);
        if (inTransaction) t.cn->CommitTrans();
        // a row of code X lies open all through: 12:00-14:00 of it is waived
        EXPECT_EQ(t.rows(stored), (std::vector<QStringList>{{"360", "120"}}));
        for (int again = 0; again < 3; ++again) {
            t.cn->Execute(finalise);
            EXPECT_EQ(t.rows(stored), (std::vector<QStringList>{{"360", "120"}})) << "finalised again " << again + 1;
        }
    }
    t.server->engine().exec(QStringLiteral("DELETE FROM tbtUndertimeExemption"));
    t.cn->Execute(finalise);
    EXPECT_EQ(t.rows(stored), (std::vector<QStringList>{{"480", "0"}}));
    t.server->engine().exec(QStringLiteral(
        "INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES ('2027-01-12 10:00:00', '2027-01-12 14:00:00', 'Outage')"));
    t.cn->Execute(finalise);
    t.cn->Execute(finalise);
    EXPECT_EQ(t.rows(stored), (std::vector<QStringList>{{"240", "240"}}));
}

// The second half of a shift split at its break, stored without a code (by Late Schedule Entry,
// and by the dated schedule once), is its first half's shift: the loads give it the first half's
// code and pay type, and a special-payroll row saved without a code on it is stored as that shift
// (a leave worked in full). A day without a coded row before it keeps the row as it is.
TEST_F(ProcessingFixture, TheSecondHalfOfASplitShiftIsItsFirstHalfsShift)
{
    t.server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-01-08 00:00:00', 'VL', '2027-01-08 08:00:00', '2027-01-08 12:00:00', '1'),
          ('000002', '2027-01-08 00:00:00', NULL, '2027-01-08 13:00:00', '2027-01-08 17:00:00', '1'),
          ('000002', '2027-01-09 00:00:00', NULL, '2027-01-09 08:00:00', '2027-01-09 12:00:00', '1');
        INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000003', '2027-01-12 00:00:00', '2027-01-25 00:00:00', 'VL', '2027-01-12 08:00:00', '2027-01-12 12:00:00', '1'),
          ('000003', '2027-01-12 00:00:00', '2027-01-25 00:00:00', '', '2027-01-12 13:00:00', '2027-01-12 17:00:00', '1'),
          ('000003', '2027-01-13 00:00:00', '2027-01-25 00:00:00', 'D8', '2027-01-13 08:00:00', '2027-01-13 12:00:00', '1'),
          ('000003', '2027-01-13 00:00:00', '2027-01-25 00:00:00', '', '2027-01-13 13:00:00', '2027-01-13 17:00:00', '1'),
          ('000003', '2027-01-12 00:00:00', '2027-02-10 00:00:00', '', '2027-01-12 13:00:00', '2027-01-12 17:00:00', '1');
    )"));
    auto rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_LoadSchedule '000002', '01/08/2027', '01/09/2027' "));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/08/2027 08:00:00", "01/08/2027 12:00:00", "2", "01/08/2027", "VL", "1"},
                                                     {"01/08/2027 13:00:00", "01/08/2027 17:00:00", "2", "01/08/2027", "VL", "1"},
                                                     {"01/09/2027 08:00:00", "01/09/2027 12:00:00", "1", "01/09/2027", "", "1"}}));
    rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Load_Schedule_LatePayroll '000003', '01/25/2027'"));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/12/2027 08:00:00", "01/12/2027 12:00:00", "2", "01/12/2027", "VL", "1"},
                                                     {"01/12/2027 13:00:00", "01/12/2027 17:00:00", "2", "01/12/2027", "VL", "1"},
                                                     {"01/13/2027 08:00:00", "01/13/2027 12:00:00", "1", "01/13/2027", "D8", "1"},
                                                     {"01/13/2027 13:00:00", "01/13/2027 17:00:00", "1", "01/13/2027", "D8", "1"}}));
    // (the other payroll date's row has no first half of its own date)
    rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Load_Schedule_LatePayroll '000003', '02/10/2027'"));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/12/2027 13:00:00", "01/12/2027 17:00:00", "1", "01/12/2027", "", "1"}}));

    // the rows as a processing that read the second half's own code would send them
    const QString save = QStringLiteral(
        " proc_TIMEKEEPING_Save_DataMonth_LatePayroll '000003','01/12/2027', '01/12/2027 %1', '01/12/2027 %2',  240, 0, %3, %4,'%5', '%6', 0,'W','0' , '01/25/2027'");
    t.cn->Execute(save.arg("08:00", "12:00", "0", "240", "2", "VL"));
    t.cn->Execute(save.arg("13:00", "17:00", "240", "0", "1", ""));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT strftime('%H:%M', TimeIn), ShiftCode, Type, UndertimeMin, WorkMin "
                                    "FROM tbtDataMonth_LatePayroll ORDER BY TimeIn")),
              (std::vector<QStringList>{{"08:00", "VL", "2", "0", "240"}, {"13:00", "VL", "2", "0", "240"}}));
}
