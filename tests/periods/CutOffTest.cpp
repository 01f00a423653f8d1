/*
 * Drives the department cut-off form through its lists, typed boxes and buttons against a seeded
 * periods database, checking what it shows, which stored procedures it sends and what ends up in
 * the cut-off and schedule tables. Each test queues the chooser's answer and the expected message
 * boxes before the click that raises them. TakeSent clears the record of sent statements, so later
 * checks see only what the next action sent. The fixture seeds two cut-off rows and two users and
 * installs a list provider on the fixture's connection. Tests that end with the form still marked
 * changed call MarkSaved first.
 */
#include "core/clsCompanySetup.h"
#include "periods/frmDepartmentCutOff.h"
#include "platform/ui/DTPicker.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/periods/PeriodsFixture.h"

#include <QLabel>
#include <QPushButton>

using namespace tallora;

namespace {

// Parses a month/day/year string, the format the form's messages and procedure arguments use;
// "01/15/2027" gives 15 January 2027, and any other format yields an invalid date.
QDate D(const char* mdy) { return QDate::fromString(QString::fromLatin1(mdy), QStringLiteral("MM/dd/yyyy")); }

// D01 has a cut-off of 01/01/2027 - 01/15/2027, its section S01 one of its own; D02 has none.
// 000001 and 000002 (D01, S01) have an unposted schedule on 01/05/2027.
class CutOffs : public test::PeriodsTest {
protected:
    // A department-wide cut-off is the row with an empty SectionCode; the S01 row sits one day
    // inside it on each side, so the tests can tell which row the form loaded.
    void SetUp() override
    {
        PeriodsTest::SetUp();
        // Runs after the base SetUp, on the tables that setup provides.
        Sql(QStringLiteral(R"(
            INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate) VALUES
              ('D01', '', '2027-01-01 00:00:00', '2027-01-15 00:00:00'),
              ('D01', 'S01', '2027-01-02 00:00:00', '2027-01-14 00:00:00');
            INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, RightCode1, RightCode2, Status)
              VALUES ('000010', '04', 'D01', '', '', '', '1'), ('000020', '02', 'D02', 'S02', '', '', '1');
        )"));
        // The form's lists and name lookups go through this provider, so it must read the same
        // connection the rows were inserted on.
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
    }
    // A user of level "02" whose lists hold D010 and D02, and S02.
    void LimitedUser()
    {
        Ctx().gUserId = QStringLiteral("000020");
        Ctx().gUserLevel = QStringLiteral("02");
        // "D010" is a code of its own; the rights checks rely on it granting nothing for D01.
        Ctx().gUserDepartments = QStringLiteral("D010, D02");
        Ctx().gUserSections = QStringLiteral("S02");
    }
    // The pick is queued before the click because the chooser answers the next list shown; index 2
    // is the department list.
    frmDepartmentCutOff* OpenWithDepartment(const char* code)
    {
        auto* f = Open<frmDepartmentCutOff>();
        lists.Pick(QString::fromLatin1(code));
        Click(f, "cmdShowList(2)");
        return f;
    }
    // Counts posted schedules across every department, so a post that reached too far would show
    // here.
    int Posted() { return Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Posted = '1'"); }

    // Pick queues the code the next list returns, Close makes it close without one, and Codes
    // reports the codes a list offered.
    Fenwood::ScriptedChooser lists;
};

// Until a department is chosen the section box and the start picker stay disabled. Picking D01
// loads its row, enables them and shows the unposted flag picPosted[1], because both seeded
// schedules are unposted.
TEST_F(CutOffs, PickingADepartmentShowsItsCutOffAndPostingStatus)
{
    auto* f = Open<frmDepartmentCutOff>();
    EXPECT_FALSE(f->txtFileValue[0]->isEnabled());
    EXPECT_FALSE(f->dtpStartDate->isEnabled());
    TakeSent();
    lists.Pick("D01");
    Click(f, "cmdShowList(2)");
    EXPECT_EQ(f->txtFileValue[2]->text(), "D01");
    EXPECT_EQ(f->lblDescription[2]->text(), "Operations");
    EXPECT_EQ(f->Dates().start, D("01/01/2027"));
    EXPECT_EQ(f->Dates().end, D("01/15/2027"));
    EXPECT_TRUE(f->dtpStartDate->isEnabled());
    EXPECT_TRUE(f->txtFileValue[0]->isEnabled());
    EXPECT_TRUE(f->picPosted[1]->isVisibleTo(f));
    EXPECT_FALSE(f->picPosted[0]->isVisibleTo(f));
    EXPECT_TRUE(Sent().contains("proc_TIMEKEEPING_Get_DepartmentCutOff 'D01', '', '1'"));
    EXPECT_TRUE(Sent().contains(" proc_TIMEKEEPING_Search_ScheduleEntryStatus 'D01','','01/01/2027', '01/15/2027', '1'"));

    // A picked section replaces the department's dates with its own row, so the start moves from
    // 01/01 to 01/02.
    lists.Pick("S01");
    Click(f, "cmdShowList(0)");
    EXPECT_EQ(f->Dates().start, D("01/02/2027"));

    lists.Close();   // the list closed without a pick
    Click(f, "cmdShowList(2)");
    // A department list closed without a pick disables the section box again but keeps the code
    // already in the department box.
    EXPECT_FALSE(f->txtFileValue[0]->isEnabled());
    EXPECT_EQ(f->txtFileValue[2]->text(), "D01");
}

// S03 belongs to D01 but has no cut-off row, so the form warns, clears both section boxes and
// keeps D01's dates. The word before the section name follows the company name, "section " or
// "unit ".
TEST_F(CutOffs, ASectionWithoutACutOffFallsBackToItsDepartment)
{
    const struct { const char* company; const char* word; } cases[] = {{"Test Company", "section "}, {"Quillendale Foods", "unit "}};
    Sql(QStringLiteral("INSERT INTO tbcSectionCode (Code, Description, DepartmentCode) VALUES ('S03', 'Night Shift', 'D01')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        Engine().execute("UPDATE tbcCompanySetup SET CompanyName = ?", {QString::fromLatin1(c.company)});
        // The setup is refreshed after the UPDATE so the message is built from the new name.
        Ctx().gCompanySetup().RefreshCompany();
        auto* f = OpenWithDepartment("D01");
        lists.Pick("S03");
        msgs.Expect(QStringLiteral("Cutoff for the department Operations and %1Night Shift cannot found.").arg(c.word), vbOK,
                    vbExclamation);
        Click(f, "cmdShowList(0)");
        EXPECT_TRUE(f->txtFileValue[0]->text().isEmpty());
        EXPECT_TRUE(f->lblDescription[0]->text().isEmpty());
        EXPECT_EQ(f->Dates().start, D("01/01/2027"));
        // Each round closes the form so the next one opens fresh under the other company name.
        Screens().UnloadAll();
    }
}

// A section typed rather than picked shows its own cut-off as a pick does; a save compares the
// row shown, never one read when Save is pressed: with nothing edited nothing is sent, and a
// change over another user's change of the section's cut-off writes nothing and shows his.
TEST_F(CutOffs, ATypedSectionShowsItsCutOffAndItsSaveComparesTheRowShown)
{
    // Reads the stored S01 row anew on each call, so it can be set against what the form shows.
    const auto stored = [this] {
        return Rows("SELECT StartDate, EndDate FROM tbcDepartmentCutOff WHERE DepartmentCode = 'D01' AND SectionCode = 'S01'");
    };
    auto* f = OpenWithDepartment("D01");
    f->txtFileValue[0]->setText("S01");
    // Called directly, since setting the text alone does not run the lookup that a lost focus
    // does.
    f->txtFileValue_LostFocus(0);
    EXPECT_EQ(f->lblDescription[0]->text(), Ctx().gListProvider->objsectioncode().GetItem("S01"));
    EXPECT_EQ(f->Dates().start, D("01/02/2027"));
    EXPECT_EQ(f->Dates().end, D("01/14/2027"));

    // another user moves the section's end; Save with nothing edited sends nothing
    Sql("UPDATE tbcDepartmentCutOff SET EndDate = '2027-01-13 00:00:00' WHERE SectionCode = 'S01'");
    // Snapshot of the other user's row, with its end on 01/13.
    const auto theirs = stored();
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    // Nothing edited means nothing saved, even though the stored row no longer matches the one
    // shown.
    f->cmdButton_Click(0);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_DepartmentCutoff").isEmpty());
    EXPECT_EQ(stored(), theirs);

    // a change made over his: nothing written, his dates shown
    f->dtpEndDate->setValue(D("01/12/2027"));
    // the question names the cut-off: the department and section, and the dates
    msgs.Expect(QStringLiteral("Are you sure you want to save the new cutoff?\nDepartment D01 - ") + f->lblDescription[2]->text() +
                    QStringLiteral(", section S01: 01/02/2027 to 01/12/2027"),
                vbYes);
    msgs.Expect("Nothing was saved: another user changed this cut-off since it was shown (End Date).\n"
                "The stored cut-off is shown now.",
                vbOK, vbExclamation);
    // The form compares the stored row with the one it loaded (end 01/14), finds 01/13, writes
    // nothing and reloads. The section box keeps S01.
    f->cmdButton_Click(0);
    EXPECT_EQ(stored(), theirs);
    EXPECT_EQ(f->Dates().end, D("01/13/2027"));
    EXPECT_EQ(f->txtFileValue[0]->text(), "S01");

    // a section typed and saved at once, its box never left: its row is shown first, nothing saved
    f->txtFileValue[0]->setText("");
    // An emptied section box falls back to the department's own row.
    f->txtFileValue_LostFocus(0);
    EXPECT_EQ(f->Dates().end, D("01/15/2027"));   // the department's own cut-off
    f->txtFileValue[0]->setText("S01");
    TakeSent();
    msgs.Expect("Nothing was saved: the cut-off of the department and section in the boxes is shown now. Check its dates "
                "and save again.",
                vbOK, vbExclamation);
    // S01 was typed but its box never lost focus, so Save loads S01's row first. Otherwise the
    // department's dates would be saved under S01.
    f->cmdButton_Click(0);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_DepartmentCutoff").isEmpty());
    EXPECT_EQ(f->Dates().end, D("01/13/2027"));
    // then a change of it is saved over the row shown
    f->dtpEndDate->setValue(D("01/12/2027"));
    msgs.ExpectStartingWith("Are you sure you want to save the new cutoff?", vbYes);
    msgs.Expect("New cutoff has been successfully saved.", vbOK, vbInformation);
    // The row shown now matches the stored one, so the save goes through and the stored end
    // becomes 01/12.
    f->cmdButton_Click(0);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].value(1), "2027-01-12 00:00:00");
}

// Rights are compared as whole codes: "D010" does not cover D01. The list offers only D02. A typed
// D01 still shows its name, but Save (0), Post (5) and Unpost (6) each refuse it.
TEST_F(CutOffs, RightsAreExactCodesForPickedAndTypedDepartments)
{
    LimitedUser();
    auto* f = Open<frmDepartmentCutOff>();
    // The list offers his department alone (D01 is only part of D010).
    lists.Pick("D02");
    Click(f, "cmdShowList(2)");
    EXPECT_EQ(lists.Codes(0), QStringList{"D02"});
    EXPECT_EQ(f->lblDescription[2]->text(), "Nursing");

    // typed, the code shows its name but is held to the same rights at Save, Post and Unpost
    f->txtFileValue[2]->setText("D01");
    f->txtFileValue_LostFocus(2);
    EXPECT_EQ(f->lblDescription[2]->text(), "Operations");
    TakeSent();
    for (int button : {0, 5, 6}) {
        msgs.Expect("You are not allowed to view this department", vbOK, vbCritical, "Warning!");
        f->cmdButton_Click(button);
    }
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_DepartmentCutoff").isEmpty());
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Update_SchedulePostStatus").isEmpty());

    // An unknown code empties both the code box and its description.
    f->txtFileValue[2]->setText("D99");   // no such department: both boxes are emptied
    f->txtFileValue_LostFocus(2);
    EXPECT_TRUE(f->txtFileValue[2]->text().isEmpty());
    EXPECT_TRUE(f->lblDescription[2]->text().isEmpty());
}

// The limit is the start plus 31 days: 01/01/2021 allows an end up to 02/01/2021, and 02/02 is
// refused with that date. An end on or before the start is refused as well.
TEST_F(CutOffs, ACutOffSpansAtMostThirtyTwoDays)
{
    const struct { const char *start, *end, *refusal; } cases[] = {
        {"01/01/2021", "02/01/2021", nullptr},
        {"01/01/2021", "02/02/2021", "End date should not be greater than 02/01/2021."},
        {"01/01/2021", "01/01/2021", "End date should be greater than the start date."},
        {"01/02/2021", "01/01/2021", "End date should be greater than the start date."},
    };
    auto* f = OpenWithDepartment("D01");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        f->dtpStartDate->setValue(D(c.start));
        f->dtpEndDate->setValue(D(c.end));
        TakeSent();
        if (c.refusal) {
            msgs.Expect(c.refusal, vbOK, vbExclamation, ApplicationTitle());
        } else {
            msgs.ExpectStartingWith("Are you sure you want to save the new cutoff?", vbYes, vbYesNo + vbQuestion);
            msgs.Expect("New cutoff has been successfully saved.", vbOK, vbInformation);
        }
        Click(f, "cmdButton(0)");
        // A refused case sends no save; the accepted case sends exactly one.
        EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_DepartmentCutoff").size(), c.refusal ? 0 : 1);
        // A refusal leaves the edits pending, so the form stays changed; a save clears the flag.
        EXPECT_EQ(f->IsChanged(), c.refusal != nullptr);
    }
    f->MarkSaved();
    // Only the accepted case reached the table, and it replaced the seeded department-wide row.
    EXPECT_EQ(Rows("SELECT StartDate, EndDate FROM tbcDepartmentCutOff WHERE DepartmentCode = 'D01' AND SectionCode = ''"),
              (std::vector<QStringList>{{"2021-01-01 00:00:00", "2021-02-01 00:00:00"}}));
}

TEST_F(CutOffs, PostingAndUnpostingReachTheScopesSchedulesAndShowTheStatus)
{
    // A third schedule, for 000004 on the same day, lets the checks show that posting stays inside
    // the scope.
    Sql("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
        "('000004', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1')");
    auto* f = OpenWithDepartment("D01");
    lists.Pick("S01");
    Click(f, "cmdShowList(0)");
    TakeSent();
    msgs.Expect("Are you sure you want to POST the schedules of the department Operations and section Day Shift\n"
                " from 01/02/2027 to 01/14/2027?", vbYes, vbYesNo + vbQuestion, ApplicationTitle());
    msgs.Expect("Schedules have been successfully POSTED.", vbOK, vbInformation);
    // The post sends the department, the section and the section's own dates, with '1' as the last
    // argument.
    Click(f, "cmdButton(5)");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Update_SchedulePostStatus"),
              QStringList{"proc_TIMEKEEPING_Update_SchedulePostStatus 'D01', 'S01', '01/02/2027', '01/14/2027' ,'1'"});
    EXPECT_EQ(Posted(), 2);   // D01's two, not D02's
    EXPECT_TRUE(f->picPosted[0]->isVisibleTo(f));
    EXPECT_FALSE(f->picPosted[1]->isVisibleTo(f));

    msgs.Expect("Are you sure you want to UNPOST the schedules of the department Operations and section Day Shift\n"
                " from 01/02/2027 to 01/14/2027?", vbNo);
    // Answering No leaves both schedules posted.
    Click(f, "cmdButton(6)");
    EXPECT_EQ(Posted(), 2);
    // Only the success message text is checked here; the question is answered Yes without checking
    // its wording.
    msgs.Answer(vbYes).Expect("Schedules have been successfully UNPOSTED.");
    Click(f, "cmdButton(6)");
    EXPECT_EQ(Posted(), 0);
    EXPECT_TRUE(f->picPosted[1]->isVisibleTo(f));
}

// With no department chosen, posting is refused unless the AllowPostAll setting is on.
TEST_F(CutOffs, WithoutADepartmentOnlyASiteThatPostsAllGoesOn)
{
    auto* f = Open<frmDepartmentCutOff>();
    msgs.Expect("Department cannot be found. Please check.", vbOK, vbExclamation, ApplicationTitle());
    Click(f, "cmdButton(5)");
    EXPECT_EQ(Posted(), 0);

    Setting("AllowPostAll", "1");
    // The payroll setup is reloaded so the form uses the setting just written.
    Ctx().gPayrollSetup().PayrollSetup();
    // Every department over its own cut-off, whatever the (disabled) date pickers hold; D02 has none.
    ASSERT_FALSE(f->dtpStartDate->isEnabled());
    TakeSent();
    msgs.Expect("Are you sure you want to POST the schedules of ALL DEPARTMENT for this current Cut-Off?", vbYes);
    msgs.Expect("Schedules have been successfully POSTED.");
    // Each department with a cut-off is posted over its own dates; D02 has none and is named in
    // the warning.
    msgs.Expect("These departments have no cut-off; their schedules have not been POSTED:\nD02 Nursing", vbOK, vbExclamation);
    Click(f, "cmdButton(5)");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Update_SchedulePostStatus"),
              QStringList{"proc_TIMEKEEPING_Update_SchedulePostStatus 'D01', '', '01/01/2027', '01/15/2027' ,'1'"});
    EXPECT_EQ(Posted(), 2);

    // Unposting all likewise; with no department cut-off at all nothing is sent.
    Sql("INSERT INTO tbtMultiSched (Empnum, sDate, Code, Posted) VALUES ('000004', '2027-01-05 00:00:00', 'D8', '1')");
    msgs.Expect("Are you sure you want to UNPOST the schedules of ALL DEPARTMENT for this current Cut-Off?", vbYes);
    msgs.Expect("Schedules have been successfully UNPOSTED.");
    msgs.Expect("These departments have no cut-off; their schedules have not been UNPOSTED:\nD02 Nursing", vbOK, vbExclamation);
    Click(f, "cmdButton(6)");
    // 000004's schedule, in D02, is not unposted, because D02 has no cut-off.
    EXPECT_EQ(Posted(), 1);   // 000004's, of D02
    Sql("DELETE FROM tbcDepartmentCutOff");
    TakeSent();
    msgs.Expect("Are you sure you want to POST the schedules of ALL DEPARTMENT for this current Cut-Off?", vbYes);
    msgs.Expect("These departments have no cut-off; their schedules have not been POSTED:\nD01 Operations\nD02 Nursing", vbOK,
                vbExclamation);
    Click(f, "cmdButton(5)");
    // With no cut-off rows left, no update is sent and both departments are named.
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Update_SchedulePostStatus").isEmpty());
    EXPECT_EQ(Posted(), 1);
    f->MarkSaved();
}

// A user whose rights cover only D02 is refused Post, Unpost and Save even with AllowPostAll on
// and dates set, and nothing is sent or posted.
TEST_F(CutOffs, PostAllIsOnlyForAUserWhoseRightsCoverEveryDepartment)
{
    Setting("AllowPostAll", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    LimitedUser();
    auto* f = Open<frmDepartmentCutOff>();
    f->dtpStartDate->setValue(D("01/01/2027"));
    f->dtpEndDate->setValue(D("01/15/2027"));
    TakeSent();
    for (const char* button : {"cmdButton(5)", "cmdButton(6)", "cmdButton(0)"}) {
        SCOPED_TRACE(button);
        msgs.Expect("Department cannot be found. Please check.", vbOK, vbExclamation, ApplicationTitle());
        Click(f, button);
    }
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Update_SchedulePostStatus").isEmpty());
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_DepartmentCutoff").isEmpty());
    EXPECT_EQ(Posted(), 0);
    f->MarkSaved();
}

} // namespace
