/*
 * Tests the company-setup object and the company list against the in-memory database of CoreTest.
 * Each test seeds tables with Sql, calls the object taken from Ctx(), and checks both the values
 * returned and the command texts kept in db.rec->Sent. SetUp fills the stored company '01' with an
 * address, two payroll dates, the half flag and two report signatories, then adds company '02' and
 * one ZIP code, so every test starts from two companies. PanelRecorder replaces the main-window
 * host for as long as it lives, so the company panel text that a refresh sets can be read back.
 */
#include "core/CompanyList.h"
#include "core/MainWindowHost.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "suite/clsFenwood.h"
#include "tests/core/CoreFixture.h"

namespace tallora::test {
namespace {

// Records the company panel instead of writing a window.
class PanelRecorder : public MainWindowHost {
public:
    // Installs itself as the main-window host and keeps the host it replaced; the destructor puts
    // that one back, so recorders must end in the reverse order they were made.
    PanelRecorder() { m_previous = SetMainWindowHost(this); }
    ~PanelRecorder() override { SetMainWindowHost(m_previous); }
    QWidget* Load() override { loaded = true; return nullptr; }
    bool IsLoaded() const override { return loaded; }
    void Show() override {}
    void Unload() override { loaded = false; }
    // Each panel text is appended in order, so a test can check how many times the panel was set
    // and with what.
    void SetCompanyPanel(const QString& text) override { panels << text; loaded = true; }
    QStringList panels;
    bool loaded = false;

private:
    MainWindowHost* m_previous = nullptr;
};

class CompanySetupTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The UPDATE has no WHERE but runs before the INSERT, so it reaches only the company
        // already stored ('01'); company '02' gets none of these values.
        Sql(QStringLiteral(
            "UPDATE tbcCompanySetup SET Street = '12 Rizal St', Barangay = 'San Roque', ZIPCode = '1100', "
            "PayrollDate = '2026-12-20 00:00:00', PayrollDate2 = '2027-01-05 00:00:00', IsFirstHalf = 'True', "
            "ReportSignatory1 = 'A. Cruz', ReportSignatory10 = 'J. Tan', DataProcessStatus = '1';"
            "INSERT INTO tbcCompanySetup (Code, CompanyName) VALUES ('02', 'Second Company');"
            "INSERT INTO tbcZIPCode (Code, Description) VALUES ('1100', 'Quezon City');"));
    }
};

// The company list comes back named and sorted by name, a company stored without a code too.
TEST_F(CompanySetupTest, TheCompanyListComesBackAsNamedCompanies)
{
    // A company with an empty code is still listed, and it sorts first by its name, "Annex...",
    // ahead of "Second..." and "Test...".
    Sql(QStringLiteral("INSERT INTO tbcCompanySetup (Code, CompanyName) VALUES ('', 'Annex Without Code')"));
    // Clears the recorded texts so that Sent() holds only what the list read sends: exactly one
    // query.
    TakeSent();
    const std::vector<Company> list = ReadCompanyList(Ctx().SQLConnection());
    EXPECT_EQ(Sent(), QStringList{CompanyListQuery()});
    const Company expected[] = {{"", "Annex Without Code"}, {"02", "Second Company"}, {"01", "Test Company"}};
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].code, expected[i].code) << i;
        EXPECT_EQ(list[i].name, expected[i].name) << i;
    }
}

TEST_F(CompanySetupTest, RefreshLoadsTheDefaultCompanyUnlessSeveralCompaniesAreSetUp)
{
    PanelRecorder panel;
    clsPayrollSetup& settings = Ctx().gPayrollSetup();
    clsCompanySetup& company = Ctx().gCompanySetup();
    Ctx().gCompanyCode = "02";
    Ctx().gCompanyName = "Second Company (picked)";

    struct Case {
        const char* multiple;
        const char* command;
        const char* name;
    };
    // IsMultipleCompany is compared as written: only exactly "1" loads the company in gCompanyCode
    // ('02'); empty, "0" and " 1" with a leading space load the default profile, whose procedure
    // gets an empty argument.
    const Case cases[] = {
        {"", "sp_GetCompanyProfile ", "Test Company"},
        {"0", "sp_GetCompanyProfile ", "Test Company"},
        {" 1", "sp_GetCompanyProfile ", "Test Company"},
        {"1", "sp_GetCompanyProfile '02'", "Second Company"},
    };
    for (const Case& c : cases) {
        settings.setIsMultipleCompany(c.multiple);
        EXPECT_TRUE(company.RefreshCompany());
        EXPECT_EQ(db.rec->Sent.last(), c.command);
        EXPECT_EQ(company.CompanyName(), c.name);
    }
    // Only the "1" case sets the panel, and it shows gCompanyName, not the name loaded from the
    // database.
    EXPECT_EQ(panel.panels, QStringList{"Company Selected : Second Company (picked)"});

    // Multiple companies are still on, so an empty code is sent as '' and finds no company: the
    // name and the current payroll date come back empty, and the panel is set a second time.
    Ctx().gCompanyCode = "";
    company.RefreshCompany();
    EXPECT_EQ(db.rec->Sent.last(), "sp_GetCompanyProfile ''");
    EXPECT_EQ(company.CompanyName(), "");
    EXPECT_EQ(company.GetCurrentPayrollDate(), "");
    EXPECT_EQ(panel.panels.size(), 2);
}

TEST_F(CompanySetupTest, SavingStoresTheStatusFlagsOfTheCompanyLoaded)
{
    clsCompanySetup& company = Ctx().gCompanySetup();
    // Multiple companies are off here, so the default company '01' is loaded.
    company.RefreshCompany();
    EXPECT_EQ(company.ReportSignatory(1), "A. Cruz");
    EXPECT_EQ(company.ReportSignatory(10), "J. Tan");
    EXPECT_EQ(company.DataProcessStatus(), "1");
    company.setDataProcessStatus("0");
    company.setDataEntryStatus("1");
    company.setDataEntryStatus2("1");
    company.SaveCompanyProfile();
    // The first argument is empty, as in the default profile read; the four flags follow in the
    // column order of the check below: DataEntryStatus, DataProcessStatus, DataEntryStatus2,
    // DataProcessStatus2.
    EXPECT_TRUE(db.rec->Sent.contains("sp_SaveCompanyProfile '', '1', '0', '1', '0'"));
    // reloaded from what was stored
    EXPECT_EQ(company.DataProcessStatus(), "0");
    EXPECT_EQ(company.DataEntryStatus(), "1");
    EXPECT_EQ(company.DataEntryStatus2(), "1");
    // Only company '01' changes; company '02' keeps '0' in every flag.
    EXPECT_EQ(Rows("SELECT Code, DataEntryStatus, DataProcessStatus, DataEntryStatus2, DataProcessStatus2 FROM tbcCompanySetup "
                   "ORDER BY Code"),
              (std::vector<QStringList>{{"01", "1", "0", "1", "0"}, {"02", "0", "0", "0", "0"}}));

    // several companies: the one chosen
    PanelRecorder panel;
    // With multiple companies on and code '02', both the refresh and the save act on company '02',
    // leaving DataProcessStatus2 of '01' at '0'.
    Ctx().gPayrollSetup().setIsMultipleCompany("1");
    Ctx().gCompanyCode = "02";
    company.RefreshCompany();
    company.setDataProcessStatus2("1");
    company.SaveCompanyProfile();
    EXPECT_EQ(Scalar("SELECT DataProcessStatus2 FROM tbcCompanySetup WHERE Code = '02'"), "1");
    EXPECT_EQ(Scalar("SELECT DataProcessStatus2 FROM tbcCompanySetup WHERE Code = '01'"), "0");

    // a flag never set is stored as not set; one that is neither '0' nor '1' stores nothing
    Sql("UPDATE tbcCompanySetup SET DataEntryStatus2 = NULL WHERE Code = '02'");
    company.RefreshCompany();
    company.SaveCompanyProfile();
    EXPECT_EQ(Scalar("SELECT DataEntryStatus2 FROM tbcCompanySetup WHERE Code = '02'"), "0");
    company.setDataEntryStatus("Y");
    // The bad flag surfaces as an exception from the save.
    EXPECT_THROW(company.SaveCompanyProfile(), std::exception);
    EXPECT_EQ(Scalar("SELECT DataEntryStatus FROM tbcCompanySetup WHERE Code = '02'"), "0");
}

TEST_F(CompanySetupTest, CurrentPayrollDateFollowsTheHalfFlags)
{
    struct Case {
        const char* sameHalf;
        const char* firstHalf;
        const char* current;
        const char* byPass;
    };
    // SetUp stored PayrollDate 12/20/2026 and PayrollDate2 01/05/2027. IsFirstHalf exactly "True"
    // gives the first date to both getters. IsSameHalf "True" with IsFirstHalf "False" turns
    // GetCurrentPayrollDate back to the first date, while the by-pass getter follows IsFirstHalf
    // alone and gives the second.
    const Case cases[] = {
        {"False", "True", "12/20/2026", "12/20/2026"},
        {"False", "False", "01/05/2027", "01/05/2027"},
        {"True", "False", "12/20/2026", "01/05/2027"},
        {"False", "true", "01/05/2027", "01/05/2027"},   // the flag is compared as written
    };
    clsCompanySetup& company = Ctx().gCompanySetup();
    for (const Case& c : cases) {
        // The flags are bound as values and the UPDATE has no WHERE, so each case overwrites both
        // flags of every company.
        db.server->engine().execute(QStringLiteral("UPDATE tbcCompanySetup SET IsSameHalf = ?, IsFirstHalf = ?"),
                                    {c.sameHalf, c.firstHalf});
        company.RefreshCompany();
        EXPECT_EQ(company.GetCurrentPayrollDate(), c.current) << c.sameHalf << c.firstHalf;
        EXPECT_EQ(company.GetCurrentPayrollDateByPass(), c.byPass) << c.sameHalf << c.firstHalf;
    }
}

TEST_F(CompanySetupTest, AddressJoinsStreetBarangayAndPlace)
{
    // A list provider over the test connection is installed before the address is read; the place
    // for ZIP '1100' is the tbcZIPCode row seeded in SetUp.
    Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.cn);
    struct Case {
        const char* street;
        const char* barangay;
        const char* zip;
        const char* address;
    };
    // Parts are joined with ", ". An empty barangay is left out, and so is a ZIP with no
    // tbcZIPCode row ('9999'), but an empty street still leaves its separator: ", San Roque".
    const Case cases[] = {
        {"12 Rizal St", "San Roque", "1100", "12 Rizal St, San Roque, Quezon City"},
        {"12 Rizal St", "", "1100", "12 Rizal St, Quezon City"},
        {"12 Rizal St", "San Roque", "9999", "12 Rizal St, San Roque"},
        {"", "San Roque", "", ", San Roque"},
    };
    clsCompanySetup& company = Ctx().gCompanySetup();
    for (const Case& c : cases) {
        db.server->engine().execute(QStringLiteral("UPDATE tbcCompanySetup SET Street = ?, Barangay = ?, ZIPCode = ?"),
                                    {c.street, c.barangay, c.zip});
        company.RefreshCompany();
        EXPECT_EQ(company.GetCompanyAddress(), c.address);
    }
}

TEST_F(CompanySetupTest, CutOffTextIsTheNewestPeriod)
{
    clsCompanySetup& company = Ctx().gCompanySetup();
    // With no tbcPayrollPeriod row the text is empty.
    EXPECT_EQ(company.GetCutOff(), "");
    Sql(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd) VALUES "
                       "('2026-12-05 00:00:00','2026-11-16 00:00:00','2026-11-30 00:00:00'),"
                       "('2026-12-20 00:00:00','2026-12-01 00:00:00','2026-12-15 00:00:00')"));
    // Of the two periods, the one with payroll date 2026-12-20 is shown. The payroll date appears
    // as "20 Dec 2026" and the cut-off as MM/dd/yyyy, separated by three spaces.
    EXPECT_EQ(company.GetCutOff(), "Payroll Date: 20 Dec 2026   Cut Off: 12/01/2026 - 12/15/2026");
}

TEST_F(CompanySetupTest, LastProcessedDateCountsProcessingRowsOfTheCurrentPayrollDateOnly)
{
    clsCompanySetup& company = Ctx().gCompanySetup();
    // The query takes its payroll date from the payroll setup, in the text form held there.
    Ctx().gPayrollSetup().setPayrollDate("12/20/2026");
    Sql(QStringLiteral("INSERT INTO tbcProcessUploadLogs (PayrollDate, ProcessedDate, UploadedDate) VALUES "
                       "('2026-12-05 00:00:00', '2026-12-01 08:00:00', NULL),"
                       "('2026-12-20 00:00:00', NULL, '2026-12-18 09:00:00')"));
    EXPECT_EQ(company.GetLastProcessedDate(), "");   // only an upload row for this payroll date
    Sql(QStringLiteral("INSERT INTO tbcProcessUploadLogs (PayrollDate, ProcessedDate) VALUES "
                       "('2026-12-20 00:00:00', '2026-12-16 17:42:10'), ('2026-12-20 00:00:00', '2026-12-14 08:00:00')"));
    // Of the two processing rows for 12/20/2026, the later ProcessedDate (12/16 over 12/14) is
    // shown, as MM/dd/yyyy HH:mm:ss; the 12/05 row is excluded by its payroll date.
    EXPECT_EQ(company.GetLastProcessedDate(), "12/16/2026 17:42:10");
    EXPECT_EQ(db.rec->Sent.last(), "Select Top 1 ProcessedDate From tbcProcessUploadLogs Where Payrolldate = '12/20/2026' "
                                   "And ProcessedDate Is Not Null Order By processeddate Desc");
}

} // namespace
} // namespace tallora::test
