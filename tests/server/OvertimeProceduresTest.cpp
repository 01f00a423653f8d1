// The overtime procedures write what Process DTR and the special payroll read: a filing saved
// from the overtime grid comes back through the DTR's overtime load, a late filing through the
// special payroll's; the late-filed list, search, update and delete act on one filing.
#include "tests/support/TestDatabase.h"
#include "platform/db/DbError.h"
#include <gtest/gtest.h>

using namespace tallora;
using tallora::test::TestDatabase;

namespace {

// Walks the recordset from its first row to the end and renders each field with Text(), so one
// EXPECT_EQ compares a whole result. The cursor is left at the end.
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

// Each test gets its own TestDatabase. SetUp adds schedule types '1' REGULAR and '2' HOLIDAY,
// which is where the list and grid reads get their "REGULAR" text.
struct OvertimeProcedures : ::testing::Test {
    TestDatabase t;
    void SetUp() override
    {
        t.server->engine().exec(QStringLiteral("INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('2', 'HOLIDAY');"));
    }
    // Files a late overtime for 000001 on shift D8 with type '1'. The remark is late's: the
    // doubled quote is SQL's escape, and it reads back as one quote. The payroll date defaults to
    // 01/31/2027, and arg fills %1 to %4 in order.
    void Late(const QString& date, const QString& in, const QString& out, const QString& payroll = QStringLiteral("01/31/2027"))
    {
        t.cn->Execute(QStringLiteral("proc_TIMEKEEPING_Save_OvertimeLateFiled '000001','%1','D8','%2', '%3','1','late''s','%4'")
                          .arg(date, in, out, payroll));
    }
};

} // namespace

TEST_F(OvertimeProcedures, AFilingSavedFromTheGridIsWhatProcessDtrAndTheGridReadBack)
{
    // Arguments in order: employee, date, shift, time from, time to, type, remarks and the encoder
    // stored as EncodedBy.
    t.cn->Execute(QStringLiteral("sp_SaveOvertimeEntry '000001','01/05/2027','D8','01/05/2027 17:00','01/05/2027 20:00','1','after shift','000010'"));
    // the grid's emptied only row stores nothing
    t.cn->Execute(QStringLiteral("sp_SaveOvertimeEntry '000001','','','','','',''"));
    // The second save added nothing, so only one row comes back. Its times gain seconds, and the
    // date and code follow the type.
    auto rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_LoadOT '000001', '01/01/2027', '01/15/2027'"));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/05/2027 17:00:00", "01/05/2027 20:00:00", "1", "01/05/2027", "D8"}}));
    rs = t.cn->OpenRecordset(QStringLiteral("sp_GetOvertimeEntry '000001', '5'"));
    // with the filing's period not uploaded ("0") and its identity
    const QString id = t.server->engine().scalar(QStringLiteral("SELECT OvertimeId FROM tbtOvertime")).toString();
    // 01/05/2027 is a Tuesday. The times drop their seconds, and type '1' is shown as the
    // description from SetUp.
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"01/05/2027", "Tue", "D8", "01/05/2027 17:00", "01/05/2027 20:00",
                                                     "REGULAR", "1", "after shift", "0", id}}));
    // the user who filed it is its encoder
    EXPECT_EQ(t.server->engine().scalar(QStringLiteral("SELECT EncodedBy FROM tbtOvertime")).toString(), "000010");
}

TEST_F(OvertimeProcedures, AFilingWithoutTimesInOrderIsRefused)
{
    // Refused: equal times, an end before the start, and a missing end. The streamed text names
    // the case that did not throw.
    for (const char* times : {"'01/05/2027 20:00','01/05/2027 20:00'", "'01/05/2027 20:00','01/05/2027 17:00'",
                              "'01/05/2027 20:00',''"})
        EXPECT_THROW(t.cn->Execute(QStringLiteral("sp_SaveOvertimeEntry '000001','01/05/2027','D8',%1,'1',''").arg(times)), DbError)
            << times;
    // The refused saves left no row behind.
    EXPECT_EQ(t.rows(QStringLiteral("SELECT COUNT(*) FROM tbtOvertime")), (std::vector<QStringList>{{"0"}}));
}

TEST_F(OvertimeProcedures, ALateFilingIsWhatTheSpecialPayrollReadsAndIsFiledOnce)
{
    Late("12/29/2026", "12/29/2026 18:00", "12/29/2026 21:00");
    Late("12/29/2026", "12/29/2026 18:00", "12/29/2026 21:00");   // the grid saved twice
    auto rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Load_OvertimeLateFile '000001', '01/31/2027'"));
    EXPECT_EQ(Texts(*rs), (std::vector<QStringList>{{"12/29/2026 18:00:00", "12/29/2026 21:00:00", "1", "12/29/2026", "D8"}}));
    // The late payroll's employee list for 01/31/2027 holds 000001 once, even after two saves.
    rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Load_Processed_LatePayroll '01/31/2027'"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).Text(), QStringLiteral("000001"));
}

TEST_F(OvertimeProcedures, TheListGivesTwelveColumnsOfTheCurrentPayrollDateAndGroup)
{
    Late("12/29/2026", "12/29/2026 18:00", "12/29/2026 21:00");
    // Filed under payroll 02/15/2027, so the 01/31/2027 list leaves it out.
    Late("12/30/2026", "12/30/2026 18:00", "12/30/2026 19:00", QStringLiteral("02/15/2027"));
    auto rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_OvertimeLateFiled '01/31/2027' "));
    ASSERT_EQ(rs->FieldCount(), 12);
    const auto rows = Texts(*rs);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(1), (QStringList{"000001", "01/31/2027", "12/29/2026", "D8", "12/29/2026 18:00", "12/29/2026 21:00",
                                           "06:00 PM", "09:00 PM", "1", "REGULAR", "late's"}));
    EXPECT_TRUE(rows[0][0].startsWith(QStringLiteral("Reyes, Ana")));
    // The second argument narrows to a report group. 000001 shows under RG1 and not under RG2.
    rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_OvertimeLateFiled '01/31/2027', 'RG2' "));
    EXPECT_EQ(rs->RecordCount(), 0);
    rs = t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_OvertimeLateFiled '01/31/2027', 'RG1' "));
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(OvertimeProcedures, SearchFindsOverlapsButNotTouchesNorTheFilingBeingEdited)
{
    Late("12/29/2026", "12/29/2026 18:00", "12/29/2026 21:00");
    // Appends the given values after the employee and returns how many filings the search finds.
    const auto found = [&](const QString& values) {
        return t.cn->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Search_OvertimeLateFiled '000001', %1").arg(values))->RecordCount();
    };
    EXPECT_EQ(found("'12/29/2026', '12/29/2026 20:00' , '12/29/2026 22:00' "), 1);
    EXPECT_EQ(found("'12/29/2026', '12/29/2026 21:00' , '12/29/2026 22:00' "), 0);
    EXPECT_EQ(found("'12/29/2026', '12/29/2026 16:00' , '12/29/2026 18:00' "), 0);
    // The trailing date, in and out name the filing being edited, so it is not counted against
    // itself although 19:00-22:00 overlaps it.
    EXPECT_EQ(found("'12/29/2026', '12/29/2026 19:00' , '12/29/2026 22:00', '12/29/2026', '12/29/2026 18:00', '12/29/2026 21:00'"), 0);
}

TEST_F(OvertimeProcedures, UpdateAndDeleteActOnTheOneFilingNamedByItsOldValues)
{
    Late("12/29/2026", "12/29/2026 18:00", "12/29/2026 21:00");
    // A second filing on the same date shows that the update picks its row by the old times, not
    // by the date.
    Late("12/29/2026", "12/29/2026 06:00", "12/29/2026 07:00");
    // New employee, date, code, in, out, type, remarks and payroll date come first, then the old
    // date, in and out that find the row.
    t.cn->Execute(QStringLiteral("proc_TIMEKEEPING_Update_OvertimeLateFiled '000001','12/29/2026','D8','12/29/2026 19:00', "
                                 "'12/29/2026 22:00','2','moved','01/31/2027','12/29/2026','12/29/2026 18:00', '12/29/2026 21:00'"));
    // Stored times read back in ISO form. The 06:00 filing keeps type 1 and its remark.
    EXPECT_EQ(t.rows(QStringLiteral("SELECT TimeIn, Type, Remarks FROM tbtOvertime_LateFiled ORDER BY TimeIn")),
              (std::vector<QStringList>{{"2026-12-29 06:00:00", "1", "late's"}, {"2026-12-29 19:00:00", "2", "moved"}}));
    // The filing is named by its values after the update.
    t.cn->Execute(QStringLiteral("proc_TIMEKEEPING_Delete_OvertimeLateFiled '000001','12/29/2026', '12/29/2026 19:00', '12/29/2026 22:00'"));
    EXPECT_EQ(t.rows(QStringLiteral("SELECT TimeIn FROM tbtOvertime_LateFiled")), (std::vector<QStringList>{{"2026-12-29 06:00:00"}}));
}
