// The user rights maintenance screen: finding a user, the access rows, the menu rights.
#include "TopLevelFixture.h"

#include "platform/ui/FlexGrid.h"
#include "toplevel/frmUserSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <functional>

namespace tallora::test {
namespace {

constexpr int kNew = 8, kEdit = 9, kSave = 0, kDelete = 6, kClose = 1;

const QString kDisregard = QStringLiteral("Data has NOT been saved. Disregard changes?");

class UserSettingsTest : public TopLevelFixture {
protected:
    void SetUp() override
    {
        TopLevelFixture::SetUp();
        timekeeper = Scalar(QStringLiteral("SELECT EmployeeID FROM tbPasswordMain WHERE EmployeeID <> 'ADMIN'"));
        timekeeperLastname = Scalar(QStringLiteral("SELECT Lastname FROM tbcMaster WHERE Empnum = ?"), {timekeeper});
    }

    frmUserSettings& Open()
    {
        Run(QStringLiteral("keyUserSettings"));
        auto* screen = Screens().Find<frmUserSettings>();
        if (!screen)
            throw std::logic_error("the screen did not open");
        return *screen;
    }

    // A click on a cell, as the mouse gives it.
    static void ClickCell(FlexGrid* grid, int row, int col)
    {
        const QPoint at = grid->CellRect(row, col).center() - grid->viewport()->geometry().topLeft();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // Finds the user by typing the first letters of the name, then picks the row with Enter.
    void PickUser(frmUserSettings& s, const QString& firstLetters)
    {
        QTest::keyClicks(s.txtFileValue, firstLetters);
        QTest::keyClick(s.mshFileValue, Qt::Key_Return);
    }

    // The two right codes an access row needs before it can be saved.
    static void FillRights(frmUserSettings& s)
    {
        s.txtEntry[3]->setText(QStringLiteral("keyProcessDTR"));
        s.txtEntry[4]->setText(QStringLiteral("keyImportDTR"));
    }

    static int RowOfCode(FlexGrid* grid, const QString& code)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 2) == code)
                return r;
        return -1;
    }

    // The unsaved changes question, answered with `answer`.
    void ExpectDisregard(int answer) { msgs.Expect(kDisregard, answer, vbYesNo + vbExclamation, QStringLiteral("Warning!")); }

    // Ticks or unticks the first right of the Setup list (the list must take clicks).
    static void ToggleFirstSetupRight(frmUserSettings& s)
    {
        const QString before = s.mshlist[1]->TextMatrix(1, 5);
        ClickCell(s.mshlist[1], 1, 0);
        ASSERT_NE(s.mshlist[1]->TextMatrix(1, 5), before);
    }

    static bool IsOpen() { return Screens().Find<frmUserSettings>() != nullptr; }

    QString RightStatus(const QString& user, const QString& code)
    {
        return Scalar(QStringLiteral("SELECT Status FROM tbTimekeepingUserRights WHERE UserID = ? AND Code = ?"), {user, code});
    }

    QString timekeeper, timekeeperLastname;
};

TEST_F(UserSettingsTest, TheSearchStartsWithTheSecondLetterAndMatchesTheNameStart)
{
    frmUserSettings& s = Open();
    EXPECT_TRUE(s.mshFileValue->isHidden());
    EXPECT_EQ(s.mshDepartment->Rows(), 1);   // no user yet: the heading alone, no blank access row
    EXPECT_EQ(s.mshDepartment->LeftCol(), 0);   // the level column in view
    const QString first = timekeeperLastname.left(1).toLower(), second = timekeeperLastname.mid(1, 1).toLower();
    QTest::keyClicks(s.txtFileValue, first);
    EXPECT_TRUE(s.mshFileValue->isHidden());
    QTest::keyClicks(s.txtFileValue, second);
    EXPECT_FALSE(s.mshFileValue->isHidden());
    EXPECT_EQ(s.txtFileValue->text(), (first + second).toUpper());
    EXPECT_EQ(s.mshFileValue->TextMatrix(s.mshFileValue->Row(), 0), timekeeper);
    QTest::keyClick(s.mshFileValue, Qt::Key_Return);
    EXPECT_EQ(s.txtEntry[0]->text(), timekeeper);
    EXPECT_TRUE(s.txtEntry[1]->text().startsWith(timekeeperLastname + QStringLiteral(", ")));
    EXPECT_TRUE(s.mshFileValue->isHidden());
    EXPECT_EQ(s.txtFileValue->text(), "");
    EXPECT_TRUE(s.cmdFileValue[kNew]->isEnabled());
    EXPECT_TRUE(s.cmdFileValue[kSave]->isEnabled());
    EXPECT_FALSE(s.cmdFileValue[kEdit]->isEnabled());
    EXPECT_EQ(s.mshDepartment->Rows(), 3);   // the timekeeper's two access rows
}

TEST_F(UserSettingsTest, EnterInTheSearchTakesTheUserFoundByNumberOrNameAndNobodyWhenNoneIsFound)
{
    frmUserSettings& s = Open();
    const auto search = [&](const QString& text) {
        QTest::keyClicks(s.txtFileValue, text);
        QTest::keyClick(s.txtFileValue, Qt::Key_Return);
        return s.txtEntry[0]->text();
    };
    QStringList users;
    for (int r = 1; r < s.mshFileValue->Rows(); ++r) users << s.mshFileValue->TextMatrix(r, 0);
    ASSERT_GE(users.size(), 2);
    for (const QString& user : users) EXPECT_EQ(search(user), user) << "number " << user.toStdString();
    EXPECT_EQ(search(timekeeperLastname), timekeeper) << "name";

    // a text that names nobody takes nobody: the user shown stays
    EXPECT_EQ(search(QStringLiteral("ZZ9")), timekeeper);
    EXPECT_FALSE(s.mshFileValue->isHidden());   // the search stays open to be corrected
    EXPECT_EQ(s.txtFileValue->text(), "ZZ9");
}

TEST_F(UserSettingsTest, LikePatterns)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    for (const Case& c : {Case{"DELA CRUZ", "DE*", true}, Case{"REYES", "DE*", false}, Case{"D1", "D#*", true},
                          Case{"DX", "D#*", false}, Case{"ABC", "A?C*", true}, Case{"ABC", "[AB]B*", true},
                          Case{"CBC", "[!AB]B*", true}, Case{"ABC", "[AB*", false}, Case{"A.C", "A.C*", true},
                          Case{"ABC", "A.C*", false}})
        EXPECT_EQ(LikeMatches(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)), c.match) << c.text << " " << c.pattern;
}

// Ticking two rights of the logged-in user and saving changes the menu at once.
TEST_F(UserSettingsTest, SavedRightsOfTheCurrentUserShowInTheMenuAtOnce)
{
    GrantOnly({QStringLiteral("keySetup"), QStringLiteral("keyMaintenance"), QStringLiteral("keyUserSettings")});
    Main().BuildTimekeepingMenu();
    ASSERT_FALSE(Main().xpTimekeepingMenu->IsReachable(QStringLiteral("keyShifts")));
    ASSERT_FALSE(Main().xpTimekeepingMenu->IsReachable(QStringLiteral("keyHoliday")));

    frmUserSettings& s = Open();
    PickUser(s, QStringLiteral("sy"));   // "System Administrator"
    ASSERT_EQ(s.txtEntry[0]->text(), "ADMIN");
    ClickCell(s.mshDepartment, 1, 2);
    EXPECT_EQ(s.txtEntry[2]->text(), "04");
    EXPECT_EQ(s.lblDescription[2]->text(), "All Departments");
    s.cmdFileValue[kEdit]->click();
    FillRights(s);

    FlexGrid* setup = s.mshlist[1];
    s.mshMaintenance->setCurrentIndex(2);
    for (const char* code : {"keyShifts", "keyHoliday"}) {
        const int row = RowOfCode(setup, QString::fromLatin1(code));
        ASSERT_GT(row, 0) << code;
        ClickCell(setup, row, 3);   // a click beside the tick changes nothing
        EXPECT_EQ(setup->TextMatrix(row, 5), "0");
        ClickCell(setup, row, 0);
        EXPECT_EQ(setup->TextMatrix(row, 5), "1");
    }
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes, vbYesNo + vbQuestion, QStringLiteral("Tallora"));
    msgs.Expect(QStringLiteral("Data has been successfully saved."), vbOK, vbInformation + vbOKOnly, QStringLiteral("Tallora"));
    s.cmdFileValue[kSave]->click();

    EXPECT_EQ(RightStatus(QStringLiteral("ADMIN"), QStringLiteral("keyShifts")), "1");
    EXPECT_EQ(RightStatus(QStringLiteral("ADMIN"), QStringLiteral("keyHoliday")), "1");
    EXPECT_EQ(RightStatus(QStringLiteral("ADMIN"), QStringLiteral("keyDTRInquiry")), "0");
    EXPECT_TRUE(Main().xpTimekeepingMenu->IsReachable(QStringLiteral("keyShifts")));
    EXPECT_TRUE(Main().xpTimekeepingMenu->IsReachable(QStringLiteral("keyHoliday")));
    EXPECT_FALSE(s.cmdFileValue[kSave]->isEnabled());
    EXPECT_FALSE(s.txtEntry[2]->isEnabled());
}

TEST_F(UserSettingsTest, ANewAccessRowIsAddedOnceOnly)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    s.cmdFileValue[kNew]->click();
    s.txtEntry[2]->setText(QStringLiteral("02"));
    s.txtEntry[3]->setText(QStringLiteral("R1"));
    s.txtEntry[4]->setText(QStringLiteral("R2"));
    s.txtEntry[5]->setText(QStringLiteral("NUR"));   // already listed with an empty section
    msgs.Expect(QStringLiteral("There is no valid data to save."), vbOK, vbCritical + vbOKOnly, QStringLiteral("Warning!"));
    s.cmdFileValue[kSave]->click();

    s.txtEntry[5]->setText(QStringLiteral("ADM"));
    s.chkStatus->setChecked(true);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes).Expect(QStringLiteral("Data has been successfully saved."));
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(SentStarting(QStringLiteral("sp_SaveUserSettings")),
              QStringList{"sp_SaveUserSettings '" + timekeeper + "','02','ADM','R1','R2','1', '' "});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ? AND DepartmentCode = 'ADM'"), {timekeeper}), 1);
    EXPECT_EQ(s.mshDepartment->Rows(), 4);
}

// Picking another user while the Reports "Select All" box is ticked clears the box without
// unticking the new user's rights, so a save does not revoke them.
TEST_F(UserSettingsTest, PickingAnotherUserRevokesNothing)
{
    frmUserSettings& s = Open();
    PickUser(s, QStringLiteral("sy"));
    ClickCell(s.mshDepartment, 1, 2);
    s.cmdFileValue[kEdit]->click();
    s.chkFileValue[3]->click();
    ASSERT_TRUE(s.chkFileValue[3]->isChecked());

    ExpectDisregard(vbYes);
    PickUser(s, timekeeperLastname.left(2));
    ASSERT_EQ(s.txtEntry[0]->text(), timekeeper);
    EXPECT_FALSE(s.chkFileValue[3]->isChecked());
    FlexGrid* reports = s.mshlist[3];
    ASSERT_GT(reports->Rows(), 2);
    for (int r = 1; r < reports->Rows(); ++r)
        EXPECT_EQ(reports->TextMatrix(r, 5), "1") << reports->TextMatrix(r, 2).toStdString();

    ClickCell(s.mshDepartment, 1, 2);
    s.cmdFileValue[kEdit]->click();
    FillRights(s);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes).Expect(QStringLiteral("Data has been successfully saved."));
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbTimekeepingUserRights WHERE UserID = ? AND GroupNo = 4 AND Status <> '1'"),
                    {timekeeper}),
              0);
}

// Delete removes the row that was shown, even when a box was changed since and even when its
// section is NULL; when the row is gone already it says so.
TEST_F(UserSettingsTest, DeleteRemovesExactlyTheRowShown)
{
    srv->engine().execute(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, RightCode1, "
                                         "RightCode2, Status) VALUES (?, '02', 'ENG', NULL, '', '', '1')"),
                          {timekeeper});
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ASSERT_EQ(s.mshDepartment->Rows(), 4);
    ASSERT_EQ(s.mshDepartment->TextMatrix(3, 1), "ENG");
    ClickCell(s.mshDepartment, 3, 2);
    EXPECT_TRUE(s.cmdFileValue[kDelete]->isEnabled());
    s.cmdFileValue[kEdit]->click();
    s.txtEntry[2]->setText(QStringLiteral("04"));   // changed by hand: still the row shown goes

    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this record?"), vbYes, vbYesNo + vbCritical,
                QStringLiteral("Warning!"));
    msgs.Expect(QStringLiteral("Data was successfully deleted."), vbOK, vbInformation + vbOKOnly, QStringLiteral("Tallora"));
    s.cmdFileValue[kDelete]->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT DepartmentCode FROM tbUserSettings WHERE UserID = ? ORDER BY UserSettingId"), {timekeeper}),
              (std::vector<QStringList>{{"NUR"}, {"LAB"}}));
    EXPECT_EQ(s.mshDepartment->Rows(), 3);
    EXPECT_FALSE(s.cmdFileValue[kDelete]->isEnabled());

    ClickCell(s.mshDepartment, 1, 2);
    srv->engine().execute(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = ? AND DepartmentCode = 'NUR'"), {timekeeper});
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this record?"), vbYes);
    msgs.Expect(QStringLiteral("Nothing was deleted: the record is no longer there."), vbOK, vbExclamation + vbOKOnly);
    s.cmdFileValue[kDelete]->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ?"), {timekeeper}), 1);
}

// Deleting the last access row of a level-02 user is allowed, and says that he now reaches no
// one; deleting one of several says nothing more.
TEST_F(UserSettingsTest, DeletingTheLastAccessRowOfALevel02UserSaysHeReachesNoOne)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ASSERT_EQ(s.mshDepartment->Rows(), 3);   // NUR and LAB1
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        ClickCell(s.mshDepartment, 1, 2);
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this record?"), vbYes);
        msgs.Expect(QStringLiteral("Data was successfully deleted."));
        if (left == 0)
            msgs.Expect(QStringLiteral("User ") + timekeeper +
                            QStringLiteral(" has no access row left: he can see and change no employee until a department is given "
                                           "to him."),
                        vbOK, vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
        s.cmdFileValue[kDelete]->click();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ?"), {timekeeper}), left);
        EXPECT_EQ(msgs.Pending(), 0);
    }
}

// Only active rows reach anyone: making his last active row inactive says the same, and so does
// deleting a row when the rows left are all inactive.
TEST_F(UserSettingsTest, MakingTheLastActiveAccessRowInactiveSaysHeReachesNoOne)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ASSERT_EQ(s.mshDepartment->Rows(), 3);   // NUR and LAB1
    const QString warning = frmUserSettings::NoAccessRowText(timekeeper);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        ClickCell(s.mshDepartment, row, 2);
        s.cmdFileValue[kEdit]->click();
        ASSERT_TRUE(s.chkStatus->isChecked());
        s.chkStatus->click();
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes);
        msgs.Expect(QStringLiteral("Data has been successfully saved."));
        if (row == 2) msgs.Expect(warning, vbOK, vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
        s.cmdFileValue[kSave]->click();
        EXPECT_EQ(msgs.Pending(), 0);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ? AND Status = '1'"), {timekeeper}), 0);
    ClickCell(s.mshDepartment, 1, 2);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this record?"), vbYes);
    msgs.Expect(QStringLiteral("Data was successfully deleted."));
    msgs.Expect(warning);
    s.cmdFileValue[kDelete]->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ?"), {timekeeper}), 1);
    EXPECT_EQ(msgs.Pending(), 0);

    // a level that reaches everyone is read from his active rows, as his login reads it: his last
    // active row of level 04 made inactive leaves him no level, and no one
    srv->engine().execute(QStringLiteral("UPDATE tbUserSettings SET UserLevel = '04', Status = '1' WHERE UserID = ?"), {timekeeper});
    PickUser(s, timekeeperLastname.left(2));
    ClickCell(s.mshDepartment, 1, 2);
    s.cmdFileValue[kEdit]->click();
    s.chkStatus->click();
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes);
    msgs.Expect(QStringLiteral("Data has been successfully saved."));
    msgs.Expect(warning);
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A change of a row that is no longer there is refused as another user's change, and nothing of
// the save lands.
TEST_F(UserSettingsTest, AFailedSaveWritesNoRight)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ClickCell(s.mshDepartment, 1, 2);
    s.cmdFileValue[kEdit]->click();
    FillRights(s);
    FlexGrid* activities = s.mshlist[2];
    const int row = RowOfCode(activities, QStringLiteral("keyProcessDTR"));
    ASSERT_GT(row, 0);
    ClickCell(activities, row, 0);
    ASSERT_EQ(activities->TextMatrix(row, 5), "0");
    srv->engine().execute(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = ?"), {timekeeper});

    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes);
    msgs.Answer(vbNo);   // the stale message: keep the screen
    s.cmdFileValue[kSave]->click();
    EXPECT_TRUE(msgs.Shown.last().prompt.contains(QLatin1String("the access row shown: changed or removed by another user since")))
        << msgs.Shown.last().prompt.toStdString();
    EXPECT_EQ(RightStatus(timekeeper, QStringLiteral("keyProcessDTR")), "1");
    EXPECT_EQ(activities->TextMatrix(row, 5), "0");   // the screen keeps what was ticked
    EXPECT_TRUE(s.cmdFileValue[kSave]->isEnabled());
    EXPECT_TRUE(s.IsChanged());   // and still counts as unsaved
    ExpectDisregard(vbYes);
    s.cmdFileValue[kClose]->click();
    EXPECT_FALSE(IsOpen());
}

// A save writes the ticks the user changed and the access row only when its boxes changed; a
// save with nothing changed writes nothing; and when another user changed this user's rights
// since they were shown, nothing is written, the rights are named and can be shown anew.
TEST_F(UserSettingsTest, ASaveWritesOnlyTheChangedRightsAndNothingOverAnotherUsersChange)
{
    // (the demo's access rows are complete as stored: a row shown unchanged is valid to save)
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ClickCell(s.mshDepartment, 1, 2);
    s.cmdFileValue[kEdit]->click();
    FlexGrid* activities = s.mshlist[2];
    const int processRow = RowOfCode(activities, QStringLiteral("keyProcessDTR"));
    const int importRow = RowOfCode(activities, QStringLiteral("keyImportDTR"));
    ASSERT_GT(processRow, 0);
    ASSERT_GT(importRow, 0);
    ASSERT_EQ(RightStatus(timekeeper, QStringLiteral("keyImportDTR")), "1");

    // Nothing edited: nothing sent.
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save")).size(), 0);
    EXPECT_EQ(SentStarting(QStringLiteral("sp_UpdateUserSettings")).size(), 0);

    // One tick: that right only, and the unchanged access row is not sent.
    ClickCell(activities, processRow, 0);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes).Expect(QStringLiteral("Data has been successfully saved."));
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save")),
              QStringList{"proc_TIMEKEEPING_Save_UserSettings '" + timekeeper + "', 'keyProcessDTR', '0'"});
    EXPECT_EQ(SentStarting(QStringLiteral("sp_UpdateUserSettings")).size(), 0);
    EXPECT_EQ(RightStatus(timekeeper, QStringLiteral("keyProcessDTR")), "0");

    // Another user revokes Import DTR; this screen, loaded before, ticks Process DTR again.
    ClickCell(s.mshDepartment, 1, 2);
    s.cmdFileValue[kEdit]->click();
    srv->engine().execute(QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = '0' WHERE UserID = ? AND Code = 'keyImportDTR'"),
                          {timekeeper});
    ClickCell(activities, processRow, 0);
    TakeSent();
    msgs.Shown.clear();
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes);
    msgs.Answer(vbNo);   // the stale message: keep the screen
    s.cmdFileValue[kSave]->click();
    ASSERT_EQ(msgs.Shown.size(), 2u);
    const QString stale = msgs.Shown.last().prompt;
    EXPECT_TRUE(stale.startsWith(QLatin1String("Nothing has been saved: another user changed the rights of this user")))
        << stale.toStdString();
    EXPECT_TRUE(stale.contains(activities->TextMatrix(importRow, 3).trimmed() + QStringLiteral(": revoked since")))
        << stale.toStdString();
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save")).size(), 0);
    EXPECT_EQ(RightStatus(timekeeper, QStringLiteral("keyProcessDTR")), "0");
    EXPECT_EQ(RightStatus(timekeeper, QStringLiteral("keyImportDTR")), "0");
    EXPECT_EQ(activities->TextMatrix(processRow, 5), "1");   // the screen keeps what was ticked
    EXPECT_TRUE(s.IsChanged());

    // Asked again, a Yes shows the rights as stored.
    msgs.Shown.clear();
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes);
    msgs.Answer(vbYes);
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(activities->TextMatrix(processRow, 5), "0");
    EXPECT_EQ(activities->TextMatrix(importRow, 5), "0");
    EXPECT_FALSE(s.IsChanged());
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save")).size(), 0);
}

// A change of an access row another user changed or removed meanwhile: nothing is written and
// the message says another user changed it; Yes shows the rows as stored.
TEST_F(UserSettingsTest, AChangeOfAnAccessRowAnotherUserChangedSaysSo)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ClickCell(s.mshDepartment, 1, 2);
    s.cmdFileValue[kEdit]->click();
    const QString department = s.txtEntry[5]->text().trimmed();
    s.txtEntry[4]->setText(s.txtEntry[4]->text() + QStringLiteral("X"));
    srv->engine().execute(QStringLiteral("UPDATE tbUserSettings SET RightCode1 = 'THEIRS' WHERE UserID = ? AND DepartmentCode = ?"),
                          {timekeeper, department});
    const auto before = rows(QStringLiteral("SELECT * FROM tbUserSettings WHERE UserID = ? ORDER BY UserSettingId"), {timekeeper});
    msgs.Shown.clear();
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes);
    msgs.Answer(vbYes);
    s.cmdFileValue[kSave]->click();
    ASSERT_EQ(msgs.Shown.size(), 2u);
    EXPECT_TRUE(msgs.Shown.last().prompt.startsWith(
        QLatin1String("Nothing has been saved: another user changed the rights of this user after they were shown here:\n"
                      "the access row shown: changed or removed by another user since")))
        << msgs.Shown.last().prompt.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM tbUserSettings WHERE UserID = ? ORDER BY UserSettingId"), {timekeeper}), before);
    EXPECT_FALSE(s.IsChanged());
}

TEST_F(UserSettingsTest, AListWithASingleRightCanBeToggled)
{
    srv->engine().execute(QStringLiteral("DELETE FROM tbcTimekeepingRights WHERE GroupNo = 2 AND Code <> 'keySetup'"));
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    s.cmdFileValue[kNew]->click();
    FlexGrid* setup = s.mshlist[1];
    ASSERT_EQ(setup->Rows(), 2);
    ASSERT_EQ(setup->TextMatrix(1, 5), "1");
    ClickCell(setup, 1, 0);
    EXPECT_EQ(setup->TextMatrix(1, 5), "0");
    ClickCell(setup, 1, 0);
    EXPECT_EQ(setup->TextMatrix(1, 5), "1");
    ExpectDisregard(vbYes);   // ticked back, but still a change
    s.cmdFileValue[kClose]->click();
}

TEST_F(UserSettingsTest, TheRightsListsTakeClicksOnlyWhileEditing)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    FlexGrid* file = s.mshlist[0];
    const QString before = file->TextMatrix(1, 5);
    ClickCell(file, 1, 0);
    EXPECT_EQ(file->TextMatrix(1, 5), before);
}

// ---- Unsaved changes ----

// Another user, by the search and Enter or by a click in the list, replaces a changed screen only
// after a Yes; a No keeps the user and the change.
TEST_F(UserSettingsTest, PickingAnotherUserAsksBeforeDroppingChanges)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    s.cmdFileValue[kNew]->click();
    ToggleFirstSetupRight(s);
    const QString ticked = s.mshlist[1]->TextMatrix(1, 5);

    ExpectDisregard(vbNo);
    PickUser(s, QStringLiteral("sy"));
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_EQ(s.txtEntry[0]->text(), timekeeper);
    EXPECT_EQ(s.mshlist[1]->TextMatrix(1, 5), ticked);
    EXPECT_TRUE(s.mshFileValue->isHidden());   // the search is put away, the work is reachable again
    EXPECT_TRUE(s.IsChanged());

    ExpectDisregard(vbYes);
    QTest::keyClicks(s.txtFileValue, QStringLiteral("sy"));
    ClickCell(s.mshFileValue, s.mshFileValue->Row(), 1);
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_EQ(s.txtEntry[0]->text(), "ADMIN");
    EXPECT_FALSE(s.IsChanged());
    s.cmdFileValue[kClose]->click();   // nothing unsaved: no question
    EXPECT_FALSE(IsOpen());
}

// Every kind of change marks the screen; a No to the question keeps it open, whether the close
// comes from its Close button or from the program's window closing; a Yes closes it.
TEST_F(UserSettingsTest, ClosingAChangedScreenAsksFirst)
{
    const struct {
        const char* change;
        std::function<void(frmUserSettings&)> make;
    } cases[] = {
        {"tick", [](frmUserSettings& s) { s.cmdFileValue[kNew]->click(); ToggleFirstSetupRight(s); }},
        {"select all", [](frmUserSettings& s) { s.cmdFileValue[kNew]->click(); s.chkFileValue[0]->click(); }},
        {"status", [](frmUserSettings& s) { s.chkStatus->click(); }},
        {"typed level",
         [](frmUserSettings& s) {
             ClickCell(s.mshDepartment, 1, 2);
             s.cmdFileValue[kEdit]->click();
             s.txtEntry[2]->selectAll();   // (the box holds the column's two characters already)
             QTest::keyClicks(s.txtEntry[2], QStringLiteral("9"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        frmUserSettings& s = Open();
        PickUser(s, timekeeperLastname.left(2));
        c.make(s);
        ASSERT_TRUE(s.IsChanged());

        ExpectDisregard(vbNo);
        s.cmdFileValue[kClose]->click();
        EXPECT_TRUE(IsOpen());
        ExpectDisregard(vbNo);
        EXPECT_FALSE(Main().close());   // the program's close stops at the screen
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(s.txtEntry[0]->text(), timekeeper);

        ExpectDisregard(vbYes);
        Screens().SubWindowOf(&s)->close();   // the window's close box
        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(msgs.Pending(), 0);
    }
}

// Browsing changes nothing, and a save or a delete settles what was changed: afterwards another
// user and the close come without a question (any box here fails the test).
TEST_F(UserSettingsTest, NoQuestionWithoutUnsavedChanges)
{
    const struct {
        const char* what;
        std::function<void(ScriptedMessages&, frmUserSettings&)> act;
    } cases[] = {
        {"browsing",
         [](ScriptedMessages&, frmUserSettings& s) {
             ClickCell(s.mshDepartment, 1, 2);
             s.cmdFileValue[kEdit]->click();
             ClickCell(s.mshDepartment, 2, 2);   // another row shown while editing
             s.cmdFileValue[kNew]->click();
             ClickCell(s.mshlist[1], 1, 3);    // beside the tick
         }},
        {"saved",
         [](ScriptedMessages& msgs, frmUserSettings& s) {
             ClickCell(s.mshDepartment, 1, 2);
             s.cmdFileValue[kEdit]->click();
             FillRights(s);
             ToggleFirstSetupRight(s);
             msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save?"), vbYes)
                 .Expect(QStringLiteral("Data has been successfully saved."));
             s.cmdFileValue[kSave]->click();
         }},
        {"deleted",
         [](ScriptedMessages& msgs, frmUserSettings& s) {
             ClickCell(s.mshDepartment, 1, 2);
             s.cmdFileValue[kEdit]->click();
             ToggleFirstSetupRight(s);
             msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this record?"), vbYes)
                 .Expect(QStringLiteral("Data was successfully deleted."));
             s.cmdFileValue[kDelete]->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmUserSettings& s = Open();
        PickUser(s, timekeeperLastname.left(2));
        c.act(msgs, s);
        EXPECT_FALSE(s.IsChanged());
        PickUser(s, QStringLiteral("sy"));
        EXPECT_EQ(s.txtEntry[0]->text(), "ADMIN");
        s.cmdFileValue[kClose]->click();
        EXPECT_FALSE(IsOpen());
        EXPECT_TRUE(msgs.Failures.isEmpty());
    }
}

// An access row typed (edited or new) is not dropped by a click on another access row unasked:
// No keeps the typing, the light on the row it belongs to and the buttons; Yes shows the row
// clicked, closed for typing.
TEST_F(UserSettingsTest, AnotherAccessRowsClickAsksBeforeDroppingATypedRow)
{
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "a new row" : "an edited row");
        frmUserSettings& s = Open();
        PickUser(s, timekeeperLastname.left(2));
        ASSERT_EQ(s.mshDepartment->Rows(), 3);
        ClickCell(s.mshDepartment, 1, 2);
        const QString second = s.mshDepartment->TextMatrix(2, 1);
        s.cmdFileValue[adding ? kNew : kEdit]->click();
        if (adding) {
            FillRights(s);
            s.txtEntry[5]->setText(QStringLiteral("ENG"));
        } else {
            s.txtEntry[4]->setText(s.txtEntry[4]->text() + QStringLiteral("X"));
        }
        const QString typed = s.txtEntry[4]->text();
        ExpectDisregard(vbNo);
        ClickCell(s.mshDepartment, 2, 2);
        EXPECT_EQ(s.txtEntry[4]->text(), typed);
        EXPECT_EQ(s.mshDepartment->Row(), 1);
        EXPECT_TRUE(s.txtEntry[4]->isEnabled());
        EXPECT_EQ(s.IsAdding(), adding);
        EXPECT_TRUE(s.IsChanged());

        ExpectDisregard(vbYes);
        ClickCell(s.mshDepartment, 2, 2);
        EXPECT_EQ(s.txtEntry[5]->text().trimmed(), second.trimmed());
        EXPECT_FALSE(s.txtEntry[4]->isEnabled());
        EXPECT_FALSE(s.IsAdding());
        EXPECT_FALSE(s.IsChanged());
        EXPECT_TRUE(s.cmdFileValue[kDelete]->isEnabled());
        EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
        Screens().UnloadAll();
    }
}

// An arrow key in the access rows shows the row it lights, as a click does; and every road that
// drops an access row typed (an arrow key, New) asks first: No keeps the typing, the light and
// the buttons; Yes goes on.
TEST_F(UserSettingsTest, ArrowKeysShowTheLitAccessRowAndAskBeforeDroppingATypedOne)
{
    const struct {
        const char* road;
        std::function<void(frmUserSettings&)> press;
        bool showsSecond;   // Yes shows the second row (an arrow key), else New's empty boxes
    } roads[] = {
        {"Down", [](frmUserSettings& s) { QTest::keyClick(s.mshDepartment, Qt::Key_Down); }, true},
        {"End", [](frmUserSettings& s) { QTest::keyClick(s.mshDepartment, Qt::Key_End, Qt::ControlModifier); }, true},
        {"New", [](frmUserSettings& s) { s.cmdFileValue[kNew]->click(); }, false},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        frmUserSettings& s = Open();
        PickUser(s, timekeeperLastname.left(2));
        ASSERT_EQ(s.mshDepartment->Rows(), 3);
        const QString first = s.mshDepartment->TextMatrix(1, 1).trimmed(), second = s.mshDepartment->TextMatrix(2, 1).trimmed();
        ClickCell(s.mshDepartment, 1, 2);
        s.mshDepartment->setFocus();
        if (road.showsSecond) {
            // nothing typed: the key shows the row it lights, without a question
            road.press(s);
            EXPECT_EQ(s.mshDepartment->Row(), 2);
            EXPECT_EQ(s.txtEntry[5]->text().trimmed(), second);
            QTest::keyClick(s.mshDepartment, Qt::Key_Up);
            EXPECT_EQ(s.txtEntry[5]->text().trimmed(), first);
        }
        s.cmdFileValue[kEdit]->click();
        s.txtEntry[4]->setText(s.txtEntry[4]->text() + QStringLiteral("X"));
        const QString typed = s.txtEntry[4]->text();
        s.mshDepartment->setFocus();

        ExpectDisregard(vbNo);
        road.press(s);
        EXPECT_EQ(s.txtEntry[4]->text(), typed);
        EXPECT_EQ(s.txtEntry[5]->text().trimmed(), first);
        EXPECT_EQ(s.mshDepartment->Row(), 1);
        EXPECT_TRUE(s.txtEntry[4]->isEnabled());
        EXPECT_TRUE(s.cmdFileValue[kDelete]->isEnabled());
        EXPECT_TRUE(s.IsChanged());

        ExpectDisregard(vbYes);
        road.press(s);
        EXPECT_EQ(s.txtEntry[5]->text().trimmed(), road.showsSecond ? second : QString());
        EXPECT_EQ(s.cmdFileValue[kDelete]->isEnabled(), road.showsSecond);
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
        s.MarkSaved();
        Screens().UnloadAll();
    }
}

// Save and Delete name the access row in their questions; after a save the boxes are empty and
// no row is shown: Edit and Delete wait for one (Delete once removed the row just saved, shown
// nowhere).
TEST_F(UserSettingsTest, TheQuestionsNameTheAccessRowAndASaveLeavesNoneShown)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ASSERT_EQ(s.mshDepartment->Rows(), 3);
    ASSERT_EQ(s.mshDepartment->TextMatrix(2, 1).trimmed(), "LAB");
    ClickCell(s.mshDepartment, 2, 2);
    s.cmdFileValue[kEdit]->click();
    s.txtEntry[7]->setText(QString());
    msgs.Expect(QStringLiteral("Are you sure you want to save?\r\nDepartment: LAB, Section: LAB1, now Department: LAB, Section: none"), vbYes)
        .Expect(QStringLiteral("Data has been successfully saved."));
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(s.txtEntry[5]->text(), QString());
    EXPECT_FALSE(s.cmdFileValue[kDelete]->isEnabled());
    EXPECT_FALSE(s.cmdFileValue[kEdit]->isEnabled());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ? AND DepartmentCode = 'LAB' AND "
                                   "COALESCE(SectionCode, '') = ''"),
                    {timekeeper}),
              1);

    ClickCell(s.mshDepartment, 1, 2);
    srv->engine().execute(QStringLiteral("UPDATE tbUserSettings SET RightCode2 = 'THEIRS' WHERE UserID = ? AND DepartmentCode = 'NUR'"),
                          {timekeeper});
    msgs.Expect(QStringLiteral("Are you sure you want to delete this record?\r\nDepartment: NUR, Section: none"), vbYes)
        .Expect(QStringLiteral("Nothing was deleted: another user changed this access row since it was shown."));
    s.cmdFileValue[kDelete]->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ?"), {timekeeper}), 2);

    // a change of rights alone: the question names the user and each right changed
    ClickCell(s.mshDepartment, 2, 2);
    s.cmdFileValue[kEdit]->click();
    FlexGrid* activities = s.mshlist[2];
    const int row = RowOfCode(activities, QStringLiteral("keyProcessDTR"));
    ASSERT_GT(row, 0);
    ClickCell(activities, row, 0);
    ASSERT_EQ(activities->TextMatrix(row, 5), "0");
    msgs.Expect(QStringLiteral("Are you sure you want to save?\r\nRights of user %1: %2: revoked")
                    .arg(timekeeper, activities->TextMatrix(row, 3).trimmed()),
                vbYes)
        .Expect(QStringLiteral("Data has been successfully saved."));
    s.cmdFileValue[kSave]->click();
    EXPECT_EQ(RightStatus(timekeeper, QStringLiteral("keyProcessDTR")), "0");
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Rights unticked, then Delete of the access row: the question names the rights it drops with
// the row, and after the delete the lists show the rights as stored (the user keeps no right
// the screen shows taken away); a No deletes nothing and keeps the ticks, still unsaved.
TEST_F(UserSettingsTest, DeletingAnAccessRowAfterTicksNamesTheRightsDroppedAndShowsTheStoredOnes)
{
    frmUserSettings& s = Open();
    PickUser(s, timekeeperLastname.left(2));
    ASSERT_EQ(s.mshDepartment->TextMatrix(2, 1).trimmed(), "LAB");
    ClickCell(s.mshDepartment, 2, 2);
    s.cmdFileValue[kEdit]->click();
    FlexGrid* activities = s.mshlist[2];
    const int row = RowOfCode(activities, QStringLiteral("keyProcessDTR"));
    ASSERT_GT(row, 0);
    ASSERT_EQ(RightStatus(timekeeper, QStringLiteral("keyProcessDTR")), "1");
    ClickCell(activities, row, 0);
    ASSERT_EQ(activities->TextMatrix(row, 5), "0");
    const QString question = QStringLiteral("Are you sure you want to delete this record?\r\nDepartment: LAB, Section: LAB1\r\n"
                                            "The rights changed here and not saved are dropped, the stored ones shown again: %1: revoked")
                                 .arg(activities->TextMatrix(row, 3).trimmed());

    msgs.Expect(question, vbNo, vbYesNo + vbCritical, QStringLiteral("Warning!"));
    s.cmdFileValue[kDelete]->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ? AND DepartmentCode = 'LAB'"), {timekeeper}), 1);
    EXPECT_EQ(activities->TextMatrix(row, 5), "0");
    EXPECT_TRUE(s.IsChanged());

    msgs.Expect(question, vbYes).Expect(QStringLiteral("Data was successfully deleted."));
    s.cmdFileValue[kDelete]->click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = ? AND DepartmentCode = 'LAB'"), {timekeeper}), 0);
    EXPECT_EQ(RightStatus(timekeeper, QStringLiteral("keyProcessDTR")), "1");
    EXPECT_EQ(activities->TextMatrix(RowOfCode(activities, QStringLiteral("keyProcessDTR")), 5), "1");   // as stored
    EXPECT_FALSE(s.IsChanged());
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

} // namespace
} // namespace tallora::test
