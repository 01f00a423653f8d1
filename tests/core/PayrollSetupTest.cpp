/*
 * Tests the payroll-setup object, which reads the Property/Value rows of tbcPayrollSetup into
 * settings indexed 0 to kSettingCount-1; it also covers the reads of the current period,
 * late-payroll dates and lock state. The first two tests answer the settings query from a
 * CannedConnection used as the context's connection, so rows, NULLs and duplicates are exactly as
 * given. The other tests use the in-memory database and check the last text sent.
 */
#include "platform/db/Clock.h"
#include "core/clsPayrollSetup.h"
#include "tests/core/CoreFixture.h"

namespace tallora::test {
namespace {

class PayrollSetupTest : public CoreTest {};

// Canned rows under the two column names the settings query gives.
RowSet SettingRows(const std::vector<QStringList>& rows) { return Rows({"Property", "Value"}, rows); }

TEST_F(PayrollSetupTest, SettingsAreMatchedByTrimmedUpperCaseKeyAndTheLastDuplicateWins)
{
    CannedConnection canned;
    canned.answer = [](const QString&) {
        // Keys are trimmed and upper-cased before matching and values are trimmed. A key that
        // names no setting, or a NULL key, sets nothing; of "ClientType" and "clienttype", the
        // later value "7" is kept.
        return SettingRows({{"  viewMultiSchedEntry ", " 1 "},
                            {"ViewMachineNumber", "1"},           // the key of ViewMachineNumber is VIEWMACNUM
                            {"EnableTimeKeepingPassword", "1"},   // not a setting of this object
                            {"ISSCHEDULEENTRYLOCKED", "1"},
                            {"ClientType", "2"},
                            {"clienttype", "7"},
                            {"NightPremiumStart", "<NULL>"},
                            {"<NULL>", "9"},
                            {"WithSelectionByReportGroup", " Yes Please "}});
    };
    Ctx().UseConnection(&canned);
    clsPayrollSetup setup;
    EXPECT_TRUE(setup.PayrollSetup());

    EXPECT_EQ(canned.Sent, QStringList{"Select Isnull(Property,'') [Property], Isnull(Value,'') [Value] From tbcPayrollSetup "});
    EXPECT_EQ(setup.ViewMultiSchedEntry(), "1");
    EXPECT_EQ(setup.ViewMachineNumber(), "");
    EXPECT_EQ(setup.ClientType(), "7");
    EXPECT_EQ(setup.NightPremiumStart(), "");
    EXPECT_EQ(setup.WithSelectionByReportGroup(), "Yes Please");
    EXPECT_EQ(setup.TimeFormatOnTimekeeping(), "");
    int set = 0;
    for (int i = 0; i < clsPayrollSetup::kSettingCount; ++i) set += setup.Setting(i).isEmpty() ? 0 : 1;
    // Only three settings hold a value: the NULL NightPremiumStart counts as empty, and
    // ISSCHEDULEENTRYLOCKED sets none of the settings.
    EXPECT_EQ(set, 3);
}

TEST_F(PayrollSetupTest, AReloadKeepsSettingsWithoutARowAndAnEmptyTableClearsThemAll)
{
    CannedConnection canned;
    std::vector<QStringList> rows = {{"VIEWMACNUM", "1"}, {"ShowSchedType", "1"}, {"IsMultipleCompany", "1"}};
    canned.answer = [&](const QString&) { return SettingRows(rows); };
    Ctx().UseConnection(&canned);
    clsPayrollSetup setup;
    setup.PayrollSetup();
    EXPECT_EQ(setup.ViewMachineNumber(), "1");

    // A reload overwrites only the settings that have a row; ViewMachineNumber and
    // IsMultipleCompany keep their earlier values.
    rows = {{"ShowSchedType", "0"}};
    setup.PayrollSetup();
    EXPECT_EQ(setup.ShowSchedType(), "0");
    EXPECT_EQ(setup.ViewMachineNumber(), "1");
    EXPECT_EQ(setup.IsMultipleCompany(), "1");

    setup.setPayrollDate("12/20/2026");
    // An empty table clears every indexed setting, yet PayrollDate, set by hand, survives, so it
    // is not one of them.
    rows.clear();
    setup.PayrollSetup();
    for (int i = 0; i < clsPayrollSetup::kSettingCount; ++i) EXPECT_EQ(setup.Setting(i), "") << clsPayrollSetup::PropertyName(i).toStdString();
    EXPECT_EQ(setup.PayrollDate(), "12/20/2026");
}

TEST_F(PayrollSetupTest, EveryKeyOfTheTableReachesItsProperty)
{
    // Each key written in lower case sets exactly its own property.
    for (int i = 0; i < clsPayrollSetup::kSettingCount; ++i) {
        // A setting without a key can't be set from the table and is skipped.
        if (clsPayrollSetup::Key(i).isEmpty()) continue;
        Sql(QStringLiteral("DELETE FROM tbcPayrollSetup"));
        // The key is written in lower case to check that matching ignores case. The value carries
        // the index, so a row reaching a different setting would show.
        Setting(clsPayrollSetup::Key(i).toLower(), QStringLiteral("v%1").arg(i));
        clsPayrollSetup setup;
        setup.PayrollSetup();
        for (int j = 0; j < clsPayrollSetup::kSettingCount; ++j)
            EXPECT_EQ(setup.Setting(j), j == i ? QStringLiteral("v%1").arg(i) : QString()) << clsPayrollSetup::Key(i).toStdString();
    }
}

TEST_F(PayrollSetupTest, TheCurrentPeriodIsTheMarkedOne)
{
    clsPayrollSetup setup;
    // The "x" shows that a load finding no current period clears the date rather than keeping it.
    setup.setPayrollDate("x");
    setup.Load_CurrentTimekeepingSettings();
    EXPECT_EQ(setup.PayrollDate(), "");
    EXPECT_EQ(setup.IsUploadedToPayroll(), "");
    EXPECT_EQ(db.rec->Sent.last(), "proc_TIMEKEEPING_Get_Settings ");

    Sql(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) VALUES "
                       "('2026-12-05 00:00:00','2026-11-16 00:00:00','2026-11-30 00:00:00','Y','0'),"
                       "('2026-12-20 00:00:00','2026-12-01 00:00:00','2026-12-15 00:00:00','N','1'),"
                       "('2027-01-05 00:00:00','2026-12-16 00:00:00','2026-12-31 00:00:00',NULL,'0')"));
    // Of the three periods, the one with IsCurrent '1' is loaded, not the latest or an uploaded
    // one.
    setup.Load_CurrentTimekeepingSettings();
    EXPECT_EQ(setup.PayrollDate(), "12/20/2026");
    EXPECT_EQ(setup.StartDate(), "12/01/2026");
    EXPECT_EQ(setup.EndDate(), "12/15/2026");
    EXPECT_EQ(setup.IsUploadedToPayroll(), "N");
}

TEST_F(PayrollSetupTest, LatePayrollDatesSpanTheSchedulesOfThatPayrollDateElseToday)
{
    Sql(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate) VALUES "
                       "('000001','2026-11-18 00:00:00','2026-12-20 00:00:00'),"
                       "('000002','2026-11-03 00:00:00','2026-12-20 00:00:00'),"
                       "('000001','2026-10-01 00:00:00','2026-11-20 00:00:00')"));
    clsPayrollSetup setup;
    setup.Load_LatePayroll_Dates("12/20/2026");
    // The range is the earliest and latest sDate for that payroll date: 11/03 to 11/18. The row of
    // the 11/20 payroll date is outside it.
    EXPECT_EQ(db.rec->Sent.last(),
              "Select Min(sDate) StartDate, Max(sDate) EndDate From tbtMultiSched_LatePayroll  Where payrolldate = '12/20/2026' ");
    EXPECT_EQ(setup.SpecialPayroll_StartDate(), "11/03/2026");
    EXPECT_EQ(setup.SpecialPayroll_EndDate(), "11/18/2026");

    const QString today = Today().toString("MM/dd/yyyy");
    // No row for 01/05/2027, so both dates fall back to today.
    setup.Load_LatePayroll_Dates("01/05/2027");
    EXPECT_EQ(setup.SpecialPayroll_StartDate(), today);
    EXPECT_EQ(setup.SpecialPayroll_EndDate(), today);
}

TEST_F(PayrollSetupTest, LockState)
{
    Sql(QStringLiteral(
        "INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash) VALUES ('000001', 'Ana Reyes', '07', 'x');"
        "INSERT INTO tbtlocksettings (Payrolldate, ReportGroupCode, Status, OpenedBy) VALUES "
        "('2026-12-20 00:00:00','RG1','A','000001'),"
        "('2026-12-20 00:00:00','RG2','A','X99'),"
        "('2026-12-20 00:00:00','RG3','A',NULL),"
        "('2026-12-20 00:00:00','RG4','I','000001'),"
        "('2026-12-05 00:00:00','RG5','A','000001');"));
    struct Case {
        const char* payrollDate;
        const char* group;
        const char* openedBy;
    };
    // OpenedBy joins the user's name from the login table with " (code)", so an unknown or NULL
    // user leaves parts empty. Only status 'A' rows of the given payroll date count, and
    // "12/5/2026" matches the stored 12/05. IsLocked is true when that text is not blank.
    const Case cases[] = {
        {"12/20/2026", "RG1", "Ana Reyes (000001)"},
        {"12/20/2026", "RG2", " (X99)"},       // a user unknown to the login table
        {"12/20/2026", "RG3", " ()"},          // no user: still locked
        {"12/20/2026", "RG4", ""},             // released only
        {"12/20/2026", "RG5", ""},             // locked for another payroll date
        {"12/5/2026", "RG5", "Ana Reyes (000001)"},
        {"12/20/2026", "R'G", ""},
    };
    clsPayrollSetup setup;
    for (const Case& c : cases) {
        setup.Load_LockSettings(c.payrollDate, c.group);
        EXPECT_EQ(setup.OpenedBy(), c.openedBy) << c.group;
        EXPECT_EQ(setup.IsLocked(), !QString(c.openedBy).trimmed().isEmpty()) << c.group;
    }
    // The statement writes the payroll date as MM/dd/yyyy ("12/5/2026" becomes "12/05/2026") and
    // puts the group in as given.
    EXPECT_EQ(clsPayrollSetup::LockStatement("12/5/2026", "RG1"),
              " Select top 1 Isnull(B.[Name],'') + ' (' +  Isnull(A.OpenedBy,'') + ')' [OpenedBy], Isnull(A.OpenedDate,'') "
              "[OpenedDate]  From tbtlocksettings A      Left Outer Join Password..tbPasswordMain B On A.OpenedBy = "
              "B.EmployeeID  Where Payrolldate = '12/05/2026' And ReportGroupCode = 'RG1' And Status = 'A'  Order By OpenedBy Desc ");
}

} // namespace
} // namespace tallora::test
