/*
 * Drives StartUp end to end against an embedded server: failed and refused logins, admission by
 * access group, the context filled from the database, the exact order of commands sent, the main
 * window's panels, report-group choice with locks, and company choice. The fixture seeds three
 * users sharing one password, access rows, two payroll periods, locks and every right for ADMIN.
 * It hands StartUp a connector that wraps each embedded connection in a recording one. Login
 * entries, list picks and message answers are scripted before StartUp runs, and each test then
 * checks the context, the sent commands or the window.
 */
#include "platform/db/Clock.h"
#include "core/MainWindowHost.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"
#include "core/frmSelectCompany.h"
#include "core/modStartUp.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScreenRegistry.h"
#include "server/demo/DemoData.h"
#include "suite/ScriptedChooser.h"
#include "suite/ScriptedLogin.h"
#include "suite/clsCurrentUser.h"
#include "suite/clsFenwood.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/WhenLoaded.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tallora::test {
namespace {

using Norvik_User::ScriptedLogin;
using Fenwood::ScriptedChooser;

class StartUpTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        Ctx().UseConnection(nullptr);   // the login component's connection from now on
        // The access groups are ADMIN 00, 000004 07 and 000002 05. By default only 07 and 00 are
        // admitted.
        AddUser("ADMIN", "System Administrator", "00");
        AddUser("000004", "Liza Garcia", "07");
        AddUser("000002", "Jose Santos", "05");
        // The current period (IsCurrent 1) pays on 2026-12-20. RG1 is locked for that date, RG2
        // only for the earlier one, and RG3's lock has status I.
        Sql(QStringLiteral(
            "INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
            "('ADMIN', '04', 'D01', ''), ('ADMIN', '04', 'D02', ''), ('000004', '02', 'D02', 'S02'), ('000004', '02', 'D01', '');"
            "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) VALUES "
            "('2026-12-05 00:00:00','2026-11-16 00:00:00','2026-11-30 00:00:00','Y','0'),"
            "('2026-12-20 00:00:00','2026-12-01 00:00:00','2026-12-15 00:00:00','N','1');"
            "INSERT INTO tbcReportGroup (Code, Description, CompanyCode) VALUES ('RG3', 'Group Three', '01');"
            "INSERT INTO tbtlocksettings (Payrolldate, ReportGroupCode, Status, OpenedBy) VALUES "
            "('2026-12-20 00:00:00','RG1','A','ADMIN'), ('2026-12-05 00:00:00','RG2','A','ADMIN'),"
            "('2026-12-20 00:00:00','RG3','I','ADMIN');"
            "INSERT INTO tbTimekeepingUserRights (UserID, GroupNo, Code, Status) "
            "  SELECT 'ADMIN', GroupNo, Code, '1' FROM tbcTimekeepingRights;"));
        options.databaseLocation = QStringLiteral(":memory:");
        options.splash = false;
        options.connector = [this](const QString&) {
            // m_inner keeps each embedded connection alive, because the recorder holds a reference
            // to it. Moving the vector moves only the owning pointers, so the reference stays
            // valid. recorder_ points at the newest recorder.
            m_inner.push_back(ConnectEmbedded(db.server));
            auto recorder = std::make_unique<RecordingConnection>(*m_inner.back());
            recorder_ = recorder.get();
            return recorder;
        };
    }
    void TearDown() override
    {
        // The main window is unloaded before the base teardown, so tests may leave it loaded.
        MainWindow().Unload();
        CoreTest::TearDown();
    }
    void AddUser(const QString& id, const QString& name, const QString& group)
    {
        // The stored hash is of a password that contains a quote, so every login also exercises
        // quoting on the verify path.
        db.server->engine().execute(
            QStringLiteral("INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) VALUES (?,?,?,?,'1')"),
            {id, name, group, server::HashPassword(QStringLiteral("s3cret'pw"))});
    }

    StartUpOptions options;
    ScriptedLogin login;
    RecordingConnection* recorder_ = nullptr;

private:
    std::vector<std::unique_ptr<Connection>> m_inner;
};

TEST_F(StartUpTest, ALoginThatFailsEndsWithTheCriticalBox)
{
    login.Cancel();
    msgs.Expect("Unauthorized user!", vbOK, vbCritical, QStringLiteral("Tallora"));
    EXPECT_FALSE(StartUp(options));
    EXPECT_FALSE(Ctx().gListProvider);
    EXPECT_FALSE(MainWindow().IsLoaded());
}

TEST_F(StartUpTest, ThreeWrongAttemptsCloseTheLogin)
{
    // The attempts are a wrong password, the right one in another case (so the comparison is
    // case-sensitive), and an unknown user. Errors holds what the login showed before each
    // attempt: nothing first, then the failure text. After the third failure no scripted entry is
    // left.
    login.Enter("ADMIN", "wrong").Enter("ADMIN", "S3CRET'PW").Enter("nobody", "s3cret'pw");
    msgs.Expect("Unauthorized user!", vbOK, vbCritical, QStringLiteral("Tallora"));
    EXPECT_FALSE(StartUp(options));
    EXPECT_EQ(login.Errors, (QStringList{"", "Invalid user id or password.", "Invalid user id or password."}));
    EXPECT_EQ(login.Pending(), 0);
}

TEST_F(StartUpTest, AUserOfAnotherModuleSeesTheLoginFirstThenTheRefusal)
{
    login.Enter("000002", "s3cret'pw");
    // The password is accepted but group 05 is refused. The box differs from the failed-login one
    // in its capital U and its plain OK style.
    msgs.Expect("Unauthorized User!", vbOK, vbOKOnly, QStringLiteral("Tallora"));
    EXPECT_FALSE(StartUp(options));
    EXPECT_EQ(login.Errors.size(), 1);
    EXPECT_FALSE(Ctx().gCurrentUser);
}

// The access-group codes are the database's settings: no file of the user's can widen them.
TEST_F(StartUpTest, TheAccessGroupCodesComeFromTheDatabasesSettings)
{
    struct Case {
        const char* moduleCode;   // TimekeepingAccessGroupCode; nullptr: no row
        const char* allCode;      // AllModulesAccessGroupCode
        const char* user;
        bool admitted;
    };
    // Each setting replaces its default group: the module code replaces 07 and the all-modules
    // code replaces 00. The values "5" and "x5" are not two digits, so both defaults return:
    // 000004 with 07 is admitted again, and 000002 is refused.
    const Case cases[] = {
        {nullptr, nullptr, "000002", false},   // "05" is neither "07" nor "00"
        {"05", nullptr, "000002", true},
        {"05", nullptr, "000004", false},      // "07" is no longer this program's
        {nullptr, "05", "000002", true},
        {"5", "x5", "000002", false},          // not two digits: the defaults
        {"5", "x5", "000004", true},
    };
    for (const Case& c : cases) {
        ResetUserContext();
        // The context and both settings are cleared on each pass, so no case inherits the one
        // before it.
        Sql(QStringLiteral("DELETE FROM tbcPayrollSetup WHERE Property LIKE '%AccessGroupCode'"));
        if (c.moduleCode) Setting("TimekeepingAccessGroupCode", c.moduleCode);
        if (c.allCode) Setting("AllModulesAccessGroupCode", c.allCode);
        login.Enter(c.user, "s3cret'pw");
        if (!c.admitted) msgs.Expect("Unauthorized User!", vbOK, vbOKOnly, QStringLiteral("Tallora"));
        EXPECT_EQ(StartUp(options), c.admitted) << c.user << " " << (c.moduleCode ? c.moduleCode : "-");
        MainWindow().Unload();
    }
}

TEST_F(StartUpTest, UsersOfThisModuleAndOfAllModulesAreAdmittedInTheOrderOfStartUp)
{
    struct Case {
        const char* user;
        const char* name;
        const char* level;
        const char* departments;
        const char* sections;
    };
    // Departments are joined in the order of the user's rows, and only non-empty sections are
    // listed. Level 04 comes from ADMIN's rows even though its access group is 00.
    const Case cases[] = {
        {"ADMIN", "System Administrator", "04", "D01,D02", ""},
        {"000004", "Liza Garcia", "02", "D02,D01", "S02"},
    };
    for (const Case& c : cases) {
        ResetUserContext();
        login.Enter(c.user, "s3cret'pw");
        ASSERT_TRUE(StartUp(options)) << c.user;
        UserContext& ctx = Ctx();
        EXPECT_EQ(ctx.gUserId, c.user);
        EXPECT_EQ(ctx.gUserName, c.name);
        EXPECT_EQ(ctx.gUserLevel, c.level);
        EXPECT_EQ(ctx.gUserDepartments, c.departments);
        EXPECT_EQ(ctx.gUserSections, c.sections);
        EXPECT_EQ(ctx.gReportGroupCode, "");
        EXPECT_EQ(ctx.gConnection.DbServer, ":memory:");
        EXPECT_EQ(ctx.gConnection.DbName, db.databaseName());
        EXPECT_EQ(ctx.gConnection.DbPassword, "");
        EXPECT_EQ(ctx.gListProvider->ConnectionString(),
                  QStringLiteral("provider=sqlOLEdb;Server=:memory:;Database=%1;UID=%2;PWD=;").arg(db.databaseName(), c.user));
        EXPECT_EQ(ctx.gListProvider->Options(), (std::array<int, 3>{0, 0, 1}));
        EXPECT_EQ(ctx.gCurrentUser->SQLConnection().CommandTimeout, 5000);
        EXPECT_EQ(ctx.gCompanySetup().CompanyName(), "Test Company");
        // The payroll date comes from the IsCurrent row, written as MM/dd/yyyy.
        EXPECT_EQ(ctx.gPayrollSetup().PayrollDate(), "12/20/2026");
        EXPECT_EQ(ctx.gPayrollSetup().WithUserLogs(), "1");

        QStringList sent = recorder_->Sent;
        // The verify command carries the password, so only its start is compared. The rest must
        // match in order: access codes, company profile, user level, payroll settings, timekeeping
        // settings, then rights groups 1 to 5.
        EXPECT_TRUE(sent.takeFirst().startsWith("proc_Login_Verify '"));
        EXPECT_EQ(sent, (QStringList{AccessCodesQuery(), "sp_GetCompanyProfile ", QStringLiteral("sp_SearchPayrollUserLevel '%1'").arg(c.user),
                                     clsPayrollSetup::SettingsStatement(), "proc_TIMEKEEPING_Get_Settings ",
                                     clsUserSettings::GroupCommand(c.user, 1), clsUserSettings::GroupCommand(c.user, 2),
                                     clsUserSettings::GroupCommand(c.user, 3), clsUserSettings::GroupCommand(c.user, 4),
                                     clsUserSettings::GroupCommand(c.user, 5)}));

        auto* window = qobject_cast<InterimMainWindow*>(static_cast<InterimMainWindowHost&>(MainWindow()).Window());
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Corvane -  Tallora");
        EXPECT_EQ(window->keyServer->text(), "Server : :memory:");
        EXPECT_EQ(window->keyUser->text(), QStringLiteral("Current User : %1 ( %2 ) ").arg(c.name, c.user));
        // Without multiple companies, the company panel stays hidden.
        EXPECT_FALSE(window->keyCompany->isVisible());
        MainWindow().Unload();
    }
}

TEST(ConnectionString, ValuesGoInAsTheyAre)
{
    // Values are neither quoted nor escaped, so semicolons and equals signs pass into the string
    // as given. Empty values give empty fields.
    EXPECT_EQ(BuildConnectionString({"srv;1", "db;x", "sa", "p;w=d"}),
              "provider=sqlOLEdb;Server=srv;1;Database=db;x;UID=sa;PWD=p;w=d;");
    EXPECT_EQ(BuildConnectionString({}), "provider=sqlOLEdb;Server=;Database=;UID=;PWD=;");
}

class ReportGroupTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        // This setting makes StartUp ask for a report group.
        Setting("WithSelectionByReportGroup", "1");
    }
    ScriptedChooser lists;
};

TEST_F(ReportGroupTest, ALockedGroupIsRefusedUntilAFreeOneIsPicked)
{
    login.Enter("000004", "s3cret'pw");
    // Closing the list brings up the quit question, and the No answer shows the list again. RG1 is
    // locked for the current payroll date, so it is refused with the critical box and the list
    // returns. RG2 is then accepted, which makes three showings.
    lists.Close().Pick("RG1").Pick("RG2");
    msgs.Expect("Please select report group to begin transaction.\r\nDo you want to quit Tallora?", vbNo, vbYesNo + vbQuestion,
                QStringLiteral("Message"));
    msgs.Expect("Timekeeping for Group One has already locked.\r\n If you want to modify something please contact EDP/MIS.",
                vbOK, vbCritical, QStringLiteral("Message"));
    ASSERT_TRUE(StartUp(options));
    EXPECT_EQ(Ctx().gReportGroupCode, "RG2");   // locked only for another payroll date
    EXPECT_EQ(lists.Shown.size(), 3);
    EXPECT_EQ(lists.Shown[0].list, "objRepGroup");
    EXPECT_EQ(lists.Codes(0), (QStringList{"RG1", "RG2", "RG3"}));
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(ReportGroupTest, TheUnlockRightPassesALockedGroupAndClosingTheListCanQuit)
{
    // ADMIN holds every right, including the unlock right, so RG1 is taken without a box even
    // though it is locked.
    login.Enter("ADMIN", "s3cret'pw");
    lists.Pick("RG1");
    ASSERT_TRUE(StartUp(options));
    EXPECT_EQ(Ctx().gReportGroupCode, "RG1");
    EXPECT_TRUE(Ctx().gPayrollSetup().IsLocked());
    EXPECT_TRUE(msgs.Shown.isEmpty());
    MainWindow().Unload();

    ResetUserContext();
    login.Enter("ADMIN", "s3cret'pw");
    lists.Close();
    // Closing the list and answering Yes to the quit question ends StartUp with no window.
    msgs.Answer(vbYes);
    EXPECT_FALSE(StartUp(options));
    EXPECT_FALSE(MainWindow().IsLoaded());
}

class CompanyChoiceTest : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        // This setting makes StartUp show the company list, and a second company is added for it.
        Setting("IsMultipleCompany", "1");
        Sql(QStringLiteral("INSERT INTO tbcCompanySetup (Code, CompanyName) VALUES ('02', 'Alpha Clinic')"));
    }
    // Acts on the company list once it runs modally.
    static void WhenListOpens(std::function<void(frmSelectCompany&)> act) { WhenLoaded<frmSelectCompany>(std::move(act)); }
};

TEST_F(CompanyChoiceTest, PickingACompanyLoadsItsProfileAndWritesTheCompanyPanel)
{
    login.Enter("ADMIN", "s3cret'pw");
    WhenListOpens([](frmSelectCompany& list) {
        EXPECT_EQ(list.mshlist->TextMatrix(0, 1), "COMPANY NAME");
        EXPECT_EQ(list.mshlist->TextMatrix(1, 1), "Alpha Clinic");   // sorted by name
        EXPECT_EQ(list.mshlist->ColWidth(0), 0);
        list.mshlist->setRow(1);
        // Key 13 is Enter, which takes the selected row. The hidden zero-width first column holds
        // the code.
        int enter = 13;
        emit list.mshlist->KeyPress(enter);
    });
    ASSERT_TRUE(StartUp(options));
    EXPECT_EQ(Ctx().gCompanyCode, "02");
    EXPECT_EQ(Ctx().gCompanyName, "Alpha Clinic");
    EXPECT_EQ(Ctx().gCompanySetup().CompanyName(), "Alpha Clinic");
    auto* window = static_cast<InterimMainWindowHost&>(MainWindow()).Window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->keyCompany->isVisible());
    EXPECT_EQ(window->keyCompany->text(), "Company Selected : Alpha Clinic");
}

TEST_F(CompanyChoiceTest, CancellingTheCompanyListEndsTheProgram)
{
    login.Enter("ADMIN", "s3cret'pw");
    // Closing the list leaves no company and ends StartUp.
    WhenListOpens([](frmSelectCompany& list) { list.cmdExit->click(); });
    EXPECT_FALSE(StartUp(options));
    EXPECT_EQ(Ctx().gCompanyCode, "");
    EXPECT_FALSE(MainWindow().IsLoaded());
}

// The demo organisation: the administrator and the nursing timekeeper share the password given;
// the timekeeper reaches two departments and is refused the locked report group.
TEST(StartUpDemo, TheTimekeeperOfTheDemoStartsInAFreeReportGroup)
{
    // Without a fixture, this test sets up its own failure reporter, context and server. The demo
    // timekeeper is the account in access group 07.
    ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    ResetUserContext();
    auto srv = std::make_shared<server::Server>(QStringLiteral(":memory:"));
    server::DemoOptions demo;
    demo.employees = 30;
    demo.adminPassword = QStringLiteral("demo-pass");
    server::CreateDemoData(*srv, demo);
    const QString timekeeper =
        srv->engine().scalar(QStringLiteral("SELECT EmployeeID FROM tbPasswordMain WHERE AccessGroup = '07'")).toString();
    ASSERT_FALSE(timekeeper.isEmpty());

    StartUpOptions options;
    options.databaseLocation = QStringLiteral(":memory:");
    options.splash = false;
    options.connector = [srv](const QString&) { return ConnectEmbedded(srv); };
    ScriptedMessages msgs;
    ScriptedLogin login;
    ScriptedChooser lists;
    login.Enter(timekeeper, "demo-pass");
    // RG3 is refused with the lock box for its group, and RG2 is then taken.
    lists.Pick("RG3").Pick("RG2");
    msgs.Expect("Timekeeping for Support Services has already locked.\r\n If you want to modify something please contact "
                "EDP/MIS.");
    ASSERT_TRUE(StartUp(options));
    EXPECT_EQ(Ctx().gUserLevel, "02");
    EXPECT_EQ(Ctx().gUserDepartments, "NUR,LAB");
    EXPECT_EQ(Ctx().gUserSections, "LAB1");
    EXPECT_EQ(Ctx().gReportGroupCode, "RG2");
    const QDate start = QDateTime::fromString(Ctx().gPayrollSetup().StartDate(), "MM/dd/yyyy").date();
    const QDate end = QDateTime::fromString(Ctx().gPayrollSetup().EndDate(), "MM/dd/yyyy").date();
    // the period being worked on: days of it are behind today, and its payroll date is not past
    EXPECT_LT(start, Today());
    EXPECT_LE(start, end);
    EXPECT_GE(QDateTime::fromString(Ctx().gPayrollSetup().PayrollDate(), "MM/dd/yyyy").date(), Today());
    EXPECT_NE(Ctx().gCompanySetup().GetLastProcessedDate(), "");
    MainWindow().Unload();
    // The context is reset because there is no fixture teardown to do it.
    ResetUserContext();
}

} // namespace
} // namespace tallora::test
