/*
 * Tests the employee-profile object: loading one employee through sp_GetEmployeeAllFields, the
 * column set that procedure returns, and the leave credits shown after this year's usage is
 * subtracted. The tests read the seeded employees of the in-memory database and check the last
 * command text recorded.
 */
#include "platform/db/Clock.h"
#include "core/clsEmployeeProfile.h"
#include "tests/core/CoreFixture.h"

#include <QLineEdit>

namespace tallora::test {
namespace {

class EmployeeProfileTest : public CoreTest {};

TEST_F(EmployeeProfileTest, LoadsAnEmployeeAndClearsTheRecordForAnUnknownCode)
{
    Sql(QStringLiteral("UPDATE tbcMaster SET VacationLeave = 15, SickLeave = 12 WHERE Empnum = '000004'"));
    clsEmployeeProfile& profile = Ctx().gEmployeeProfile();
    ASSERT_TRUE(profile.GetEmployeeProfile("000004"));
    // The code is quoted and followed by a fixed '1' argument and a trailing space.
    EXPECT_EQ(db.rec->Sent.last(), "sp_GetEmployeeAllFields '000004', '1' ");
    EXPECT_EQ(profile.Empnum(), "000004");
    EXPECT_EQ(profile.Lastname(), "Garcia");
    EXPECT_EQ(profile.Firstname(), "Liza");
    EXPECT_EQ(profile.Middlename(), "Tan");
    EXPECT_EQ(profile.MI(), "T");
    EXPECT_EQ(profile.DepartmentCode(), "D02");
    EXPECT_EQ(profile.PositionCode(), "P02");
    EXPECT_EQ(profile.GenderCode(), "F");
    EXPECT_EQ(profile.ReportGroupCode(), "RG2");
    // The credits set by the UPDATE above come back as numbers.
    EXPECT_EQ(profile.VacationLeave(), 15);
    EXPECT_EQ(profile.SickLeave(), 12);

    // A NULL section loads as empty text; a code with a quote is sent escaped.
    ASSERT_TRUE(profile.GetEmployeeProfile("000003"));
    EXPECT_EQ(profile.SectionCode(), "");
    EXPECT_EQ(profile.Lastname(), "O'Brien");

    // An unknown code returns false and empties the record. The text sent keeps the code's
    // trailing space and doubles its quote.
    EXPECT_FALSE(profile.GetEmployeeProfile("E'17 "));
    EXPECT_EQ(db.rec->Sent.last(), "sp_GetEmployeeAllFields 'E''17 ', '1' ");
    EXPECT_EQ(profile.Lastname(), "");
    EXPECT_EQ(profile.VacationLeave(), 0);
}

TEST_F(EmployeeProfileTest, TheProcedureReturnsEveryColumnInReadOrder)
{
    const RecordsetPtr rs = db.cn->OpenRecordset("sp_GetEmployeeAllFields '000001', '1' ", adOpenDynamic, adLockOptimistic);
    // The procedure returns 108 columns, with EmpNum first and Peraanumber at index 101.
    ASSERT_EQ(rs->FieldCount(), 108);
    EXPECT_EQ(rs->FieldNames().first(), "EmpNum");
    EXPECT_EQ(rs->FieldNames().at(101), "Peraanumber");
    EXPECT_EQ(rs->Fields("DayRate").Text(), "0");
    EXPECT_EQ(rs->Fields("TIN").Text(), "");
}

TEST_F(EmployeeProfileTest, LeaveUsageIsSubtractedFromTheCreditsShown)
{
    // The usage row is dated this year by Today(), so LoadLeaveUsage counts it.
    db.server->engine().execute(QStringLiteral("INSERT INTO tbtLeaveUsage (Empnum, LeaveYear, VLDays, SLDays) VALUES ('000001', ?, 2.5, 5)"),
                                {Today().year()});
    QLineEdit vl, sl;
    vl.setText("10");
    sl.setText("3");
    Ctx().gEmployeeProfile().LoadLeaveUsage("000001", vl, sl);
    EXPECT_EQ(db.rec->Sent.last(), "sp_GetEmployeeLeaveUsage '000001'");
    // Usage is subtracted from the text in each box: 10 - 2.5 = 7.5 and 3 - 5 = -2, written
    // without trailing zeros.
    EXPECT_EQ(vl.text(), "7.5");
    EXPECT_EQ(sl.text(), "-2");

    vl.setText("10");
    sl.setText("abc");
    // Without a usage row the boxes are left as they were.
    Ctx().gEmployeeProfile().LoadLeaveUsage("000002", vl, sl);   // no usage row
    EXPECT_EQ(vl.text(), "10");
    Ctx().gEmployeeProfile().LoadLeaveUsage("000001", vl, sl);
    EXPECT_EQ(vl.text(), "7.5");
    EXPECT_EQ(sl.text(), "abc");   // not a number: left as it is
}

} // namespace
} // namespace tallora::test
