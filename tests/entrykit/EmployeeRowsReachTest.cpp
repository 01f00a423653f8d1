// The entry screens read one employee's rows by his number alone: each read asks the user's
// reach as it is at that moment, so that a screen left open while the employee left the reach
// (moved to another department, or the user's last access row deleted) reads none of his rows.
#include "core/UserContext.h"
#include "entrykit/EntryData.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

class EmployeeRowsReach : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gUserId = QStringLiteral("TK");
        Ctx().gUserLevel = QStringLiteral("02");
        UserHolds(QStringLiteral("D01"));
        Sql(QStringLiteral(R"(
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES
              ('000001', '2099-01-05 00:00:00', 'D8', '2099-01-05 08:00:00', '2099-01-05 17:00:00', '4', 'one');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
              ('000001', '2099-01-05 00:00:00', 'OT', '2099-01-05 17:00:00', '2099-01-05 19:00:00', '1');
        )"));
    }
    // What each read of 000001's rows finds: his dated schedules, his overtime filings.
    std::vector<bool> Reads()
    {
        EntryData data;
        return {data.Schedules(QStringLiteral("000001"), QStringLiteral("5")) != nullptr,
                data.Overtime(QStringLiteral("000001"), QStringLiteral("5")) != nullptr};
    }
};

TEST_F(EmployeeRowsReach, AnEmployeeMovedOutOfTheReachHasNoRowsToRead)
{
    EXPECT_EQ(Reads(), (std::vector<bool>{true, true}));
    Sql(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'D02', SectionCode = 'S02' WHERE Empnum = '000001'"));
    EXPECT_EQ(Reads(), (std::vector<bool>{false, false}));
    // the level that reaches everyone reads him still
    Ctx().gUserLevel = QStringLiteral("04");
    EXPECT_EQ(Reads(), (std::vector<bool>{true, true}));
}

TEST_F(EmployeeRowsReach, AUserWhoseLastAccessRowWasDeletedReadsNoOnesRows)
{
    EXPECT_EQ(Reads(), (std::vector<bool>{true, true}));
    Sql(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = 'TK'"));
    EXPECT_EQ(Reads(), (std::vector<bool>{false, false}));
}

} // namespace
