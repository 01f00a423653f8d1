/*
 * Tests ProcessingData on its own. The first test builds it on a recorder and checks the exact
 * text of each statement a call sends: quotes inside values are doubled, and the dates come from
 * the period passed in. The second test runs against a test database. It loads one employee's
 * schedules for a given period, saves a result and checks the stored rows and the upload log.
 */
#include "processing/ProcessingData.h"
#include "tests/support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace tallora;

namespace {

// The period of a special payroll: other dates than the current period's, which the data never
// reads for itself.
const DataMonthPeriod kSpecial{"02/05/2027", "01/16/2027", "01/31/2027"};

} // namespace

TEST(ProcessingData, SendsTheGivenPeriodAndEscapesEveryValue)
{
    test::TestDatabase t;
    const ProcessingData data(*t.rec);
    // The apostrophe must come back doubled, as 'O''1', in every expected text.
    const QString quoted = QStringLiteral("O'1");
    QString header;
    // Each case pairs one call with the single statement it must send, compared character for
    // character, spaces included; Punches sends only the period's start date.
    const std::vector<std::pair<std::function<void()>, QString>> cases{
        {[&] { data.Employees("R'G", std::nullopt); }, "proc_TIMEKEEPING_Get_Process_Employee 'R''G'"},
        {[&] { data.Employees("RG2", QStringLiteral("0'1")); }, "proc_TIMEKEEPING_Get_Process_Employee 'RG2', '0''1'"},
        {[&] { data.Schedules(quoted, kSpecial); }, "proc_TIMEKEEPING_LoadSchedule 'O''1', '01/16/2027', '01/31/2027' "},
        {[&] { data.FiledOvertime(quoted, kSpecial); }, " proc_TIMEKEEPING_LoadOT 'O''1', '01/16/2027' , '01/31/2027' "},
        {[&] { data.Punches(quoted, kSpecial, &header); }, " proc_TIMEKEEPING_LoadLogs 'O''1', '01/16/2027' "},
        {[&] { data.DeleteProcessed(quoted); }, " Delete tbtDataMonth where Empnum = 'O''1'"},
        {[&] { data.DeleteProcessed(QList<QString>{quoted, "000002"}); }, " Delete tbtDataMonth where Empnum In ('O''1','000002')"},
        {[&] { data.ProcessedDays(quoted); }, " proc_TIMEKEEPING_Load_Processed_DTR 'O''1'"},
    };
    for (const auto& [call, text] : cases) {
        // Cleared before each call so that the comparison sees only that call's statements, and a
        // call sending two statements fails.
        t.rec->Sent.clear();
        call();
        EXPECT_EQ(t.rec->Sent, QStringList{text});
    }
    t.rec->Sent.clear();
    // An empty list of employees must send no statement at all, rather than an empty In ().
    data.DeleteProcessed(QList<QString>{});
    EXPECT_TRUE(t.rec->Sent.isEmpty());   // no employee listed: nothing to delete
}

TEST(ProcessingData, LoadsAndSavesTheDaysOfTheGivenPeriod)
{
    test::TestDatabase t;
    // The current period (01/01 - 01/15) and a schedule on the 5th make a load that reads the
    // current period instead of kSpecial pick the wrong day.
    t.server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
          VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1'),
          ('000001', '2027-01-16 00:00:00', 'D8', '2027-01-16 08:00:00', '2027-01-16 17:00:00', '1');
    )"));
    // A live connection this time, so the rows are really read and written.
    const ProcessingData data(*t.cn);
    const DtrEmployeeInput input = data.EmployeeInput("000001", kSpecial);
    ASSERT_EQ(input.schedules.size(), 1);   // the 16th, not the current period's 5th
    EXPECT_EQ(input.schedules[0].shiftCode, "D8");
    EXPECT_TRUE(input.schedules[0].date.startsWith("01/16/2027"));

    // the save keeps the rows dated in the given period and logs the given dates
    DtrResult result;
    DtrResultRow row{};
    row[kDtrTransDate] = "01/16/2027";
    row[kDtrTimeIn] = "01/16/2027 08:00";
    row[kDtrTimeOut] = "01/16/2027 17:00";
    // Columns not set here stay empty from row{}.
    for (int c : {kDtrScheduledMin, kDtrWorkMin}) row[size_t(c)] = "480";
    for (int c : {kDtrTardy, kDtrUndertime, kDtrNp, kDtrHoliday, kDtrHoliday2}) row[size_t(c)] = "0";
    row[kDtrType] = "1";
    row[kDtrCode] = "D8";
    result.workRows = {row};
    data.SaveEmployee("000001", result, kSpecial, {"1", "0", "000010"});
    EXPECT_EQ(t.rows("SELECT date(TransDate), WorkMin FROM tbtDataMonth WHERE Empnum = '000001'"),
              (std::vector<QStringList>{{"2027-01-16", "480"}}));
    // The log holds kSpecial's own dates (payroll 02/05, period 01/16 - 01/31), not the current
    // period's.
    EXPECT_EQ(t.rows("SELECT date(PayrollDate), date(PeriodStart), date(PeriodEnd) FROM tbcProcessUploadLogs"),
              (std::vector<QStringList>{{"2027-02-05", "2027-01-16", "2027-01-31"}}));
}
