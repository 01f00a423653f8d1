/*
 * Checks the setup's level and department checks, the reach built from a user's access rows, the
 * cut-off date, and the rights read in numbered groups. The setup fixture seeds access rows for U1
 * and U2, and later tests add their own rows. The rights fixture can swap in a canned connection
 * that answers each group's command by the digit near its end, while the last test reads through
 * the database's own procedure. Besides results, the tests compare the exact SQL text last
 * recorded on the connection, so quoting and statement shape are checked as well.
 */
#include "platform/db/Clock.h"
#include "core/UserReach.h"
#include "core/clsSetup.h"
#include "core/clsUserSettings.h"
#include "tests/core/CoreFixture.h"

namespace tallora::test {
namespace {

class SetupTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // U1 holds D01 whole at level 04 through its empty section, and D02 only by section S02 at
        // level 02. U2 holds only D10 at level 02.
        Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                           "('U1', '04', 'D01', ''), ('U1', '02', 'D02', 'S02'), ('U2', '02', 'D10', '')"));
    }
};

TEST_F(SetupTest, CheckUserLevelComparesTrimmedLevels)
{
    clsSetup& setup = Ctx().gSetup();
    EXPECT_TRUE(setup.CheckUserLevel("U1", "04"));
    // The trailing blank of "02 " is trimmed, so the comparison still matches U1's 02 row.
    EXPECT_TRUE(setup.CheckUserLevel("U1", "02 "));
    EXPECT_FALSE(setup.CheckUserLevel("U2", "04"));
    EXPECT_FALSE(setup.CheckUserLevel("nobody", "02"));
    // A user with no rows is still looked up through the search procedure, with the id sent
    // quoted.
    EXPECT_EQ(db.rec->Sent.last(), "sp_SearchUserSettings 'nobody'");
}

TEST_F(SetupTest, AllowedDepartmentsAndSectionsAreTheUsersOwnRows)
{
    Ctx().gUserId = "U1";
    clsSetup& setup = Ctx().gSetup();
    struct Case {
        const char* department;
        const char* section;
        bool department_allowed;
        bool section_allowed;
    };
    // A row with an empty section allows every section of its department, while a row with a
    // section allows only that one. Codes are matched whole, so D1 and D0 do not match D01 or D02.
    const Case cases[] = {
        {"D01", "S01", true, true},    // the whole department
        {"D01", "S99", true, true},
        {"D02", "S02", true, true},
        {"D02", "S01", true, false},
        {"D1", "S02", false, false},   // never a part of a code
        {"D0", "S0", false, false},
        {"D10", "", false, false},     // another user's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(setup.AllowedDeptCode(c.department), c.department_allowed) << c.department;
        EXPECT_EQ(setup.AllowedSectCode(c.section, c.department), c.section_allowed) << c.department << c.section;
    }
    // This is the statement for the last case (D10 with no section): the given section is tested
    // against both itself and the empty string, and is bound to the department and the user.
    EXPECT_EQ(db.rec->Sent.last(),
              "Select SectionCode From tbUserSettings Where (SectionCode =  '' Or SectionCode = '') And DepartmentCode =  'D10'  "
              "And UserID = 'U1'");
    // The quote inside the code is doubled in the text sent.
    setup.AllowedDeptCode("D'01");
    EXPECT_EQ(db.rec->Sent.last(), "Select DepartmentCode From tbUserSettings Where DepartmentCode =  'D''01' And UserID = 'U1'");
}

// The one rule of every list and check: the rows read in the program and the condition sent to
// the database reach the same employees, departments and sections.
TEST_F(SetupTest, TheUsersReachIsWhatHisAccessRowsName)
{
    // U3's codes carry blanks and lower case, to show that they are trimmed and compared without
    // regard to case.
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('U3', '02', ' d01 ', 'S01'), ('U3', '02', 'D02', 'S02 '), ('U3', '02', 'D02', 'S03')"));
    // 000011 is in D01 but in section S010, which shares only a prefix with S01. 000012 is in D10,
    // which neither U1 nor U3 holds.
    Sql(QStringLiteral("INSERT INTO tbcMaster (Empnum, Lastname, Firstname, DepartmentCode, SectionCode, EmployeeStatusCode) VALUES "
                       "('000011', 'Cruz', 'Ben', 'D01', 'S010', '1'), ('000012', 'Diaz', 'Cora', 'D10', 'S01', '1')"));
    struct Case {
        const char* user;
        const char* department;
        const char* section;
        bool department_reached;
        bool reached;
    };
    const Case cases[] = {
        {"U1", "D01", "S01", true, true},    // held whole
        {"U1", "D01", "", true, true},
        {"U1", "D02", "S02", true, true},    // held by its section
        {"U1", "D02", "S01", true, false},
        {"U1", "D02", "", true, false},      // no section: not a section he holds
        {"U1", "D0", "S02", false, false},   // never a part of a code
        {"U1", "D10", "", false, false},     // another user's
        {"U3", "D01", "S01", true, true},    // trimmed, without regard to case
        {"U3", "D01", "S010", true, false},
        {"U3", "d02", " s02", true, true},
        {"U3", "D02", "S03", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.department + "/" + c.section);
        Ctx().gUserId = QString::fromLatin1(c.user);
        const UserReach reach = UserReach::Current();
        // gUserLevel is left unset in this loop, so Everything() stays false even for U1, whose
        // first row is level 04. The end of this test sets the level.
        EXPECT_FALSE(reach.Everything());
        EXPECT_EQ(reach.ReachesDepartment(QString::fromLatin1(c.department)), c.department_reached);
        EXPECT_EQ(reach.Reaches(QString::fromLatin1(c.department), QString::fromLatin1(c.section)), c.reached);
    }
    Ctx().gUserId = QStringLiteral("U1");
    EXPECT_TRUE(UserReach::Current().HoldsWholeDepartment(QStringLiteral("D01")));
    // A department held whole lists no sections. For U3, the trailing blank of 'S02 ' is trimmed,
    // so D02 lists S02 and S03.
    EXPECT_EQ(UserReach::Current().SectionsOf(QStringLiteral("D01")), QStringList());
    Ctx().gUserId = QStringLiteral("U3");
    EXPECT_EQ(UserReach::Current().SectionsOf(QStringLiteral("D02")), (QStringList{"S02", "S03"}));

    // The employees a list reads through the condition are those the rows reach one by one (the
    // codes of the rows as the rights screen stores them).
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('U4', '02', 'D01', 'S01')"));
    // U4 holds one section, and nobody has no rows. Both still have to agree between the query and
    // the rows.
    for (const char* user : {"U1", "U2", "U4", "nobody"}) {
        SCOPED_TRACE(user);
        Ctx().gUserId = QString::fromLatin1(user);
        const UserReach reach = UserReach::Current();
        QStringList byQuery, byRows;
        // The condition is appended after "Where 1 = 1", so it reads as a continuation of that
        // clause. An empty condition leaves every row.
        RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
            QStringLiteral("Select A.Empnum, Isnull(A.DepartmentCode, '') [D], Isnull(A.SectionCode, '') [S] From tbcMaster A "
                           "Where 1 = 1") + reach.EmployeeCondition(QStringLiteral("A")) + QStringLiteral(" Order By A.Empnum"));
        for (; !rs->AtEnd(); rs->MoveNext()) byQuery << rs->Fields(0).Text();
        rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral(
            "Select Empnum, Isnull(DepartmentCode, '') [D], Isnull(SectionCode, '') [S] From tbcMaster Order By Empnum"));
        for (; !rs->AtEnd(); rs->MoveNext())
            if (reach.Reaches(rs->Fields(1).Text(), rs->Fields(2).Text())) byRows << rs->Fields(0).Text();
        EXPECT_EQ(byQuery, byRows);
    }
    // A level that reaches every department: no condition at all.
    Ctx().gUserLevel = QStringLiteral("04");
    // Once the level is set to 04, the reach covers everything and no condition is added.
    EXPECT_TRUE(UserReach::Current().Everything());
    EXPECT_EQ(UserReach::Current().EmployeeCondition(QStringLiteral("A")), QString());
}

TEST_F(SetupTest, CutOffDateIsTheLastCompanyRowsOrNow)
{
    clsSetup& setup = Ctx().gSetup();
    // Every existing company row is moved to December 15, then a second row is added with November
    // 30. The answer follows the last row, not the latest date.
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET CutOffDate = '2026-12-15 00:00:00';"
                       "INSERT INTO tbcCompanySetup (Code, CutOffDate) VALUES ('02', '2026-11-30 00:00:00')"));
    EXPECT_EQ(setup.getCutOffDate().date(), QDate(2026, 11, 30));
    Sql(QStringLiteral("DELETE FROM tbcCompanySetup"));
    // With no company rows, the current time is returned. The lower bound sits one second earlier
    // to allow for the clock's granularity.
    const QDateTime before = Now().addSecs(-1);
    EXPECT_GE(setup.getCutOffDate(), before);
}

class UserSettingsTest : public CoreTest {
protected:
    // Answers each group's query with the rows of that group.
    void Answer(std::map<int, std::vector<QStringList>> groups)
    {
        canned.answer = [groups](const QString& sql) {
            // The group is the digit just before the closing quote: in "... 'U''1', '1'", that is
            // 1. A group with no entry is answered with no rows.
            const int group = sql.at(sql.size() - 2).digitValue();
            const auto it = groups.find(group);
            return Rows({"Code", "Status"}, it == groups.end() ? std::vector<QStringList>{} : it->second);
        };
        Ctx().UseConnection(&canned);
    }
    CannedConnection canned;
};

TEST_F(UserSettingsTest, GroupsAreReadByTheirOwnCodeRules)
{
    Ctx().gUserId = "U'1";
    // Group 1 codes are matched trimmed and regardless of case. Later groups need exact codes, so
    // "keyshifts", "keyShifts " and group 3's keyShifts leave SetupShifts empty. A status of
    // "<NULL>" reads as an empty right.
    Answer({{1, {{" keyFile ", "1"}, {"KEYPASSSLIP", "Y"}}},
            {2, {{"keyshifts", "1"}, {"keyShifts ", "1"}, {"keyHoliday", "0"}, {"keyHoliday", "1"}}},
            {3, {{"keyUnLockTimekeeping", "<NULL>"}, {"keyMenuPassSettings", "1"}, {"keyShifts", "1"}}},
            {5, {{"keyUserSettings", "1"}}}});
    clsUserSettings& rights = Ctx().gUserSettings();
    rights.Refresh_UserSettings();
    // The quote in the user id is doubled, and one command goes out for each of the five groups.
    EXPECT_EQ(canned.Sent.first(), "proc_TIMEKEEPING_Get_UserSettings 'U''1', '1'");
    EXPECT_EQ(canned.Sent.size(), 5);
    EXPECT_EQ(rights.File(), "1");
    EXPECT_EQ(rights.FilePassSlip(), "Y");
    EXPECT_EQ(rights.SetupShifts(), "");        // neither case nor blanks are forgiven after group 1
    EXPECT_EQ(rights.SetupHolidays(), "1");     // the later row wins
    EXPECT_EQ(rights.ActivitiesUnLockTimekeeping(), "");
    // The menu setting read from group 3 stands because group 5 answered with rows.
    EXPECT_EQ(rights.MaintenanceMenuSettings(), "1");   // group 5 has rows, none for the menu settings
    EXPECT_EQ(rights.MaintenanceUserSettings(), "1");

    // A group without rows clears its rights, the group-3 menu setting included.
    Answer({{1, {{"KEYDATAENTRY", "1"}}}, {3, {{"keyMenuPassSettings", "1"}}}});
    rights.Refresh_UserSettings();
    EXPECT_EQ(rights.File(), "1");              // group 1 has rows, none for KEYFILE: kept
    EXPECT_EQ(rights.FileDataEntry(), "1");
    EXPECT_EQ(rights.SetupHolidays(), "");
    EXPECT_EQ(rights.MaintenanceUserSettings(), "");
    EXPECT_EQ(rights.MaintenanceMenuSettings(), "");
}

TEST_F(UserSettingsTest, TheProcedureListsEveryRightOfAGroupWithTheUsersStatus)
{
    // These rows go into the real table: two rights for U1, and KEYFILE only for U2.
    Sql(QStringLiteral("INSERT INTO tbTimekeepingUserRights (UserID, GroupNo, Code, Status) VALUES "
                       "('U1', 3, 'keyUnLockTimekeeping', '1'), ('U1', 5, 'keyMenuPassSettings', '1'), ('U2', 1, 'KEYFILE', '1')"));
    Ctx().gUserId = "U1";
    clsUserSettings& rights = Ctx().gUserSettings();
    rights.Refresh_UserSettings();
    int granted = 0;
    // Exactly two rights are "1". File reads "0" rather than "": the procedure lists every right,
    // carrying the user's status or 0.
    for (int i = 0; i < clsUserSettings::kRightCount; ++i) granted += rights.Right(i) == "1" ? 1 : 0;
    EXPECT_EQ(granted, 2);
    EXPECT_EQ(rights.ActivitiesUnLockTimekeeping(), "1");
    EXPECT_EQ(rights.MaintenanceMenuSettings(), "1");
    EXPECT_EQ(rights.File(), "0");

    const RecordsetPtr rs = db.cn->OpenRecordset("proc_TIMEKEEPING_Get_UserSettings 'U1', '4'", adOpenDynamic, adLockOptimistic);
    // Group 4 has 26 rights in six columns. The third column holds the code and the sixth the
    // status, and its first row is keyReports with status 0.
    EXPECT_EQ(rs->RecordCount(), 26);
    EXPECT_EQ(rs->FieldCount(), 6);
    EXPECT_EQ(rs->Fields(2).Text(), "keyReports");
    EXPECT_EQ(rs->Fields(5).Text(), "0");
}

} // namespace
} // namespace tallora::test
