// Pass slips: opened through the dispatcher key, a slip filed and listed, the checks in their
// order, a conflicting new slip refused while the same values in edit mode save, the report-group
// refusal, and the deletion by the slip's old values.
#include "tests/support/WhileAsked.h"
#include "core/UserContext.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DTPicker.h"
#include "punchlogs/frmPassSlip.h"
#include "tests/punchlogs/FilingsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tallora;

namespace {

// Fixture that adds two slips for employee 000002 on top of the base filings setup: one on
// 01/05/2027, inside the listed period 01/01–01/15/2027, and one on 12/20/2026, outside it, so
// only the first is ever listed.
class PassSlip : public test::FilingsTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the two slips below are added on top of what it leaves.
        FilingsTest::SetUp();
        // PassType '0' lists as OFFICIAL, as the first test's grid row shows; the December slip is
        // the one left after the delete test removes the January one.
        Sql(R"(INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival, PassType)
               VALUES ('000002', '2027-01-05 00:00:00', 'City Hall', 'Permit', '2027-01-05 09:00:00', '2027-01-05 10:00:00',
                       '2027-01-05 10:30:00', '0'),
                      ('000002', '2026-12-20 00:00:00', 'Bank', 'Loan', '2026-12-20 09:00:00', '2026-12-20 10:00:00',
                       '2026-12-20 10:30:00', '1'))");
    }
    // The date is set before the times because the time pickers follow the date, as the first test
    // shows; setting it afterwards could move the times again.
    static void Times(frmPassSlip* f, const QDate& day, QTime departure, QTime expected, QTime actual)
    {
        f->dtpDate->setValue(day);
        f->dtpDeparture->setValue(QDateTime(day, departure));
        f->dtpExpectedArrival->setValue(QDateTime(day, expected));
        f->dtpActualArrival->setValue(QDateTime(day, actual));
    }
    // The question answered Yes, then `message` (none: the test expects what follows).
    void Saved(const char* message = "Data has been successfully saved.")
    {
        // Only the start of the question is matched, so whatever the screen appends to it does not
        // matter.
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes, vbYesNo + vbQuestion, "Tallora");
        if (message) msgs.Expect(message, vbOK, vbInformation, "Tallora");
    }
};

TEST_F(PassSlip, TheKeyOpensTheListOfThePeriodAndANewSlipIsFiled)
{
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lblList->text(), " LIST OF PASS SLIP FROM 01/01/2027 TO 01/15/2027");
    // Only the shown columns are compared; column 2 holds the employee number (the later tests
    // look slips up by it there) and has width 0, so it is hidden.
    EXPECT_EQ(GridRows(f->mshlist, {1, 3, 4, 6, 8, 9, 10}),
              QStringList{"Santos, Jose Cruz\t01/05/2027\tCity Hall\t09:00 AM\t10:30 AM\tOFFICIAL\t01/05/2027 09:00"});
    EXPECT_EQ(f->mshlist->ColWidth(2), 0);
    // Before New nothing is editable: the date picker and Save stay off.
    EXPECT_FALSE(f->dtpDate->isEnabled());
    EXPECT_FALSE(f->cmdSave->isEnabled());

    // Queues the employee chosen when New shows the employee list, which the next checks confirm
    // was objEmployee.
    lists.Pick("000001");
    Click(f, "cmdNew");
    EXPECT_EQ(lists.Shown.back().list, "objEmployee");
    EXPECT_TRUE(f->cmdSave->isEnabled());
    // A new slip starts on the first day of the period, 01/01/2027.
    EXPECT_EQ(f->dtpDate->Date(), QDate(2027, 1, 1));
    f->dtpDate->setValue(QDate(2027, 1, 5));   // the times follow the date
    // After the date moves to 01/05 the actual arrival shows 01/05/2027 00:00.
    EXPECT_EQ(f->dtpActualArrival->Value(), QDateTime(QDate(2027, 1, 5), QTime(0, 0)));
    // The leading and trailing spaces are trimmed and the apostrophe goes out as a backtick,
    // giving 'Mayor`s office' in the save command.
    Type(f, "txtDestination", "  Mayor's office ");
    f->txtPurpose->setText("Clearance");
    // Option 1 becomes the last argument of the save, '1'.
    Click(f, "optType(1)");
    Times(f, QDate(2027, 1, 5), QTime(14, 0), QTime(15, 0), QTime(15, 20));
    Saved();
    // Clears the commands sent so far, so the three checked below start with this click.
    TakeSent();
    Click(f, "cmdSave");
    // (the conflict searched before the question and again in the save)
    EXPECT_EQ(Sent().mid(0, 3),
              (QStringList{"proc_TIMEKEEPING_Search_PassSlip '000001', '01/05/2027', '01/05/2027 14:00' , '01/05/2027 15:20' ",
                           "proc_TIMEKEEPING_Search_PassSlip '000001', '01/05/2027', '01/05/2027 14:00' , '01/05/2027 15:20' ",
                           "proc_TIMEKEEPING_Save_PassSlip'000001','01/05/2027','Mayor`s office','Clearance','01/05/2027 14:00', "
                           "'01/05/2027 15:00','01/05/2027 15:20','1'"}));
    // Three rows: the heading row (row 0) plus the slip listed before and the new one.
    EXPECT_EQ(f->mshlist->Rows(), 3);
    // After the save the screen is read-only again.
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->txtDestination->isEnabled());
}

TEST_F(PassSlip, TheChecksRefuseInTheirOrderAndAConflictOnlyForANewSlip)
{
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    lists.Pick("000002");
    // Shows the list with 000002 picked, whose filed slip on 01/05 runs 09:00–10:30.
    Click(f, "cmdShowList");
    const QDate day(2027, 1, 5);
    // Each case breaks one check while passing the ones before it: spaces only trim to an empty
    // destination; an expected arrival equal to the departure (11:00) fails as not greater; so
    // does an actual arrival of 11:00; and 10:00–11:00 overlaps the filed 09:00–10:30.
    const struct { const char* destination; QTime departure, expected, actual; const char* reason; } cases[] = {
        {"   ", {9, 0}, {10, 0}, {10, 0}, "Destination is empty."},
        {"Bank", {11, 0}, {11, 0}, {12, 0}, "Expected arrival must be greater than the departure."},
        {"Bank", {11, 0}, {12, 0}, {11, 0}, "Actual arrival must be greater than the departure."},
        {"Bank", {10, 0}, {11, 0}, {11, 0}, "Time of departure or actual arrival is conflict with the previous filed pass slip. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        f->txtDestination->setText(c.destination);
        f->txtPurpose->setText("Deposit");
        Times(f, day, c.departure, c.expected, c.actual);
        // Every refusal appends the line "Data has NOT been saved." to its reason.
        msgs.Expect(QString::fromLatin1(c.reason) + "\r\nData has NOT been saved.", vbOK, vbExclamation, "Tallora");
        TakeSent();
        Click(f, "cmdSave");
        // A refused slip sends no save command at all.
        EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save").isEmpty());
    }
    // touching the filed slip is no conflict
    Times(f, day, {10, 30}, {11, 0}, {11, 0});
    Saved();
    Click(f, "cmdSave");
    // Three rows for 000002: the two from the fixture and this one.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtPassSlip WHERE Empnum = '000002'"), 3);

    // the filed slip corrected: its own overlap does not stop the update
    f->mshlist->setRow(1);
    f->mshlist_Click();
    // The filed slip has PassType '0', so option 0 is checked when it is shown.
    EXPECT_TRUE(f->optType[0]->isChecked());
    Click(f, "cmdEdit");
    // Edit leaves new mode, so the save below is an update, where the slip's overlap with itself
    // must not count.
    EXPECT_FALSE(f->IsNewMode());
    f->txtPurpose->setText("Permit renewal");
    Saved("Data has been successfully updated.");
    TakeSent();
    Click(f, "cmdSave");
    // The update sends the new values, then the slip's old date, departure, expected and actual
    // arrival to find the stored row.
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Update_PassSlip"),
              QStringList{"proc_TIMEKEEPING_Update_PassSlip '000002','01/05/2027','City Hall','Permit renewal','01/05/2027 09:00', "
                          "'01/05/2027 10:00','01/05/2027 10:30','0','01/05/2027 00:00', '01/05/2027 09:00', '01/05/2027 10:00', "
                          "'01/05/2027 10:30' "});
    // The stored slip is found by its unchanged departure and carries the new purpose.
    EXPECT_EQ(Scalar("SELECT Purpose FROM tbtPassSlip WHERE Departure = '2027-01-05 09:00:00'"), "Permit renewal");
}

// A slip another user filed while the question was open is found again in the save: the new
// one is refused and his stays alone.
TEST_F(PassSlip, AConflictFiledWhileTheQuestionIsOpenRefusesTheNewSlip)
{
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    lists.Pick("000001");
    Click(f, "cmdNew");
    f->txtDestination->setText("Bank");
    f->txtPurpose->setText("Deposit");
    Times(f, QDate(2027, 1, 6), {14, 0}, {15, 0}, {15, 20});
    {
        // While the question is open another user's slip for 000001 on 01/06, 14:30–15:10, is
        // stored; it lies inside the typed 14:00–15:20.
        test::WhileAsked during(msgs, "Are you sure you want to save?", [&] {
            Sql(R"(INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival,
                   PassType) VALUES ('000001', '2027-01-06 00:00:00', 'Theirs', 'Theirs', '2027-01-06 14:30:00',
                   '2027-01-06 15:00:00', '2027-01-06 15:10:00', '1'))");
        });
        // The question is answered Yes, so the refusal comes from the search repeated in the save.
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect("Time of departure or actual arrival is conflict with the previous filed pass slip. \r\nData has NOT been saved.",
                    vbOK, vbExclamation, "Tallora");
        Click(f, "cmdSave");
    }
    // Only the other user's slip is on file for 000001; the typed one was not added.
    EXPECT_EQ(Rows("SELECT Destination FROM tbtPassSlip WHERE Empnum = '000001'"), (std::vector<QStringList>{{"Theirs"}}));
    EXPECT_TRUE(f->IsChanged());   // the typed slip stays on the screen
    // The screen is marked saved so the typed slip no longer counts as changed.
    f->MarkSaved();
    // No message came that was not expected.
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// A destination or purpose takes no more than its column holds (255) in the box; the server
// refuses a longer one that comes all the same, and stores nothing.
TEST_F(PassSlip, ADestinationAndAPurposeTakeNoMoreThanTheirColumnsHold)
{
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    for (QLineEdit* box : {f->txtDestination, f->txtPurpose}) {
        // 300 characters are typed into each box, yet each keeps 255.
        box->setText(QString(300, QLatin1Char('D')));
        EXPECT_EQ(box->text().size(), 255);
    }
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM tbtPassSlip");
    const int before = Count(stored);
    const QString longText(256, QLatin1Char('D'));
    // A 256-character destination, then a 256-character purpose, each sent straight to the server
    // with the other value short.
    for (const auto& [destination, purpose] : {std::pair{longText, QStringLiteral("Permit")}, std::pair{QStringLiteral("Bank"), longText}}) {
        // {1} and {2} take the destination and the purpose; the server raises DbError instead of
        // storing.
        EXPECT_THROW(Ctx().SQLConnection().Execute(
                         sql::Cmd(u"proc_TIMEKEEPING_Save_PassSlip '000001','01/06/2027','{1}','{2}','01/06/2027 09:00', "
                                  u"'01/06/2027 10:00','01/06/2027 10:30','0'",
                                  destination, purpose)),
                     DbError);
        // The refused command leaves the count as it was.
        EXPECT_EQ(Count(stored), before);
    }
    // 255 characters in both columns are accepted and add one slip.
    Ctx().SQLConnection().Execute(sql::Cmd(u"proc_TIMEKEEPING_Save_PassSlip '000001','01/06/2027','{1}','{1}','01/06/2027 09:00', "
                                           u"'01/06/2027 10:00','01/06/2027 10:30','0'",
                                           QString(255, QLatin1Char('D'))));
    EXPECT_EQ(Count(stored), before + 1);
}

TEST_F(PassSlip, AnEmployeeOfAnotherReportGroupIsRefused)
{
    Setting("WithSelectionByReportGroup", "1");
    // The setting is stored first and then reloaded, before the screen opens.
    Reload();
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    // With the setting on, the list is fetched for the period and report group RG1 only.
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Get_PassSlip"),
              QStringList{"proc_TIMEKEEPING_Get_PassSlip '01/01/2027', '01/15/2027','RG1' "});
    // 000004 is picked for the list; the message below refuses it for not being in RG1.
    lists.Pick("000004");
    // The message names the group by its description from the report-group list, under the title
    // "Message".
    msgs.Expect(QStringLiteral("You are only allowed to add employee from ") +
                    Ctx().gListProvider->objRepGroup().GetItem("RG1") + ".",
                vbOK, vbExclamation, "Message");
    Click(f, "cmdShowList");
    // After the refusal Save and the boxes stay off.
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->txtDestination->isEnabled());
}

TEST_F(PassSlip, DeleteSendsTheOldValuesAndEmptiesTheList)
{
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    f->mshlist->setRow(1);
    // Clicking row 1 shows the only listed slip, that of 000002.
    f->mshlist_Click();
    EXPECT_EQ(f->txtName->text(), "Santos, Jose Cruz");
    msgs.Expect("Are you sure you want to delete the selected record?\r\nSantos, Jose Cruz - departure 01/05/2027 09:00", vbYes, vbYesNo + vbQuestion, "Tallora");
    msgs.Expect("Record has been successfully deleted.", vbOK, vbInformation, "Tallora");
    TakeSent();
    Click(f, "cmdDelete");
    // The delete is addressed by the old date and the three old times, like the update.
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Delete_PassSlip"),
              QStringList{"proc_TIMEKEEPING_Delete_PassSlip'000002','01/05/2027 00:00', '01/05/2027 09:00', '01/05/2027 10:00', "
                          "'01/05/2027 10:30' "});
    // One slip is left: the December one, outside the period.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtPassSlip"), 1);
    // The grid still counts two rows although no slip of the period is left on file.
    EXPECT_EQ(f->mshlist->Rows(), 2);
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    // After the delete the screen is back in new mode with Delete off.
    EXPECT_TRUE(f->IsNewMode());
}

// A listed slip whose times another user changed (or that he deleted) since the list was loaded
// is neither written over nor deleted: the user is told, and the stored slips stay as they are.
TEST_F(PassSlip, ASlipChangedOrDeletedByAnotherUserIsNeitherSavedNorDeleted)
{
    // Shared end of both messages; the save message starts "Nothing was saved", the delete message
    // "Nothing was deleted".
    const char* stale = "is no longer on file as it was listed (another user changed its times or deleted it).";
    // Once for a save and once for a delete, each on a freshly opened screen.
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "save");
        auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
        f->mshlist->setRow(1);
        f->mshlist_Click();
        // The stored departure moves to 09:15 after the slip was shown, so its old 09:00 no longer
        // matches.
        Sql("UPDATE tbtPassSlip SET Departure = '2027-01-05 09:15:00' WHERE Destination = 'City Hall'");
        const QString all = QStringLiteral("SELECT * FROM tbtPassSlip ORDER BY PassSlipId");
        const auto before = Rows(all);
        if (deleting) {
            msgs.Expect("Are you sure you want to delete the selected record?\r\nSantos, Jose Cruz - departure 01/05/2027 09:00", vbYes);
            msgs.Expect(QStringLiteral("Nothing was deleted: the pass slip ") + stale, vbOK, vbExclamation, "Tallora");
            Click(f, "cmdDelete");
        } else {
            Click(f, "cmdEdit");
            f->txtPurpose->setText("Permit renewal");
            Saved(nullptr);
            msgs.Expect(QStringLiteral("Nothing was saved: the pass slip ") + stale, vbOK, vbExclamation, "Tallora");
            Click(f, "cmdSave");
        }
        // Every expected message came.
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_EQ(Rows(all), before);
        // The departure is set back to 09:00 so the next pass starts from the fixture's values.
        Sql("UPDATE tbtPassSlip SET Departure = '2027-01-05 09:00:00' WHERE Destination = 'City Hall'");
        // Unloading makes the next OpenByKey open a new screen.
        Screens().UnloadAll();
    }
}

// The slip shown is the one Edit, Save and Delete act on: New forgets it (Edit and Delete off
// until a slip is shown again), and a No to the question over a typed slip keeps the screen, the
// light and the buttons as they were.
TEST_F(PassSlip, AfterNewNeitherEditNorDeleteReachesTheSlipShownBefore)
{
    // A second listed slip, for 000001 on 01/06, so the grid has two slips to click between.
    Sql(R"(INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival, PassType)
           VALUES ('000001', '2027-01-06 00:00:00', 'Post Office', 'Parcel', '2027-01-06 13:00:00', '2027-01-06 14:00:00',
                   '2027-01-06 14:15:00', '0'))");
    const QString all = QStringLiteral("SELECT Empnum, PassDate, Destination, Purpose, Departure FROM tbtPassSlip ORDER BY PassSlipId");
    const struct {
        const char* name;
        bool editThenSave;   // New, Edit, Save; else New, typing, a click on another slip, No, Delete
    } cases[] = {{"New, then a No to another slip, then Delete", false}, {"New, then Edit, then Save", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Rows(all);
        auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
        // The rows are told apart by the hidden employee column: 000002 is santos, the other is
        // reyes.
        int santos = 0, reyes = 0;
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            (f->mshlist->TextMatrix(r, 2) == "000002" ? santos : reyes) = r;
        ASSERT_TRUE(santos && reyes);
        f->mshlist->setRow(santos);
        f->mshlist_Click();
        lists.Pick("000001");
        Click(f, "cmdNew");
        // New forgets the slip shown before, so Edit and Delete go off.
        EXPECT_FALSE(f->cmdEdit->isEnabled());
        EXPECT_FALSE(f->cmdDelete->isEnabled());
        f->dtpDate->setValue(QDate(2027, 1, 7));
        Type(f, "txtDestination", "Court");
        f->txtPurpose->setText("Hearing");
        Times(f, QDate(2027, 1, 7), QTime(8, 0), QTime(9, 0), QTime(9, 30));
        if (c.editThenSave) {
            f->cmdEdit_Click();   // as a press that reached it would
            // Edit did nothing: the screen is still in new mode, so Save files the typed slip as
            // new.
            EXPECT_TRUE(f->IsNewMode());
            Saved();
            Click(f, "cmdSave");
            auto expected = before;
            expected.push_back({"000001", "2027-01-07 00:00:00", "Court", "Hearing", "2027-01-07 08:00:00"});
            EXPECT_EQ(Rows(all), expected);   // added; the slip shown before New as it was
        } else {
            // No is answered to the question about the typed slip when the other slip is clicked.
            msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
            f->mshlist->setRow(reyes);
            f->mshlist_Click();
            // The light stays on the row shown before, and the typed destination stays in the box.
            EXPECT_EQ(f->mshlist->Row(), santos);
            EXPECT_EQ(f->txtDestination->text(), "Court");
            EXPECT_FALSE(f->cmdEdit->isEnabled());
            EXPECT_FALSE(f->cmdDelete->isEnabled());
            // Delete is called directly while its button is off and refuses, since no listed slip
            // is shown.
            msgs.Expect("No listed pass slip is shown. Choose the slip to delete from the list. Nothing was deleted.", vbOK,
                        vbExclamation);
            f->cmdDelete_Click();
            EXPECT_EQ(Rows(all), before);
            // The typed slip is marked saved so the screen no longer counts as changed.
            f->MarkSaved();
        }
        EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
        Screens().UnloadAll();
        // The filed Court slip is removed so the next case starts from the same rows.
        Sql("DELETE FROM tbtPassSlip WHERE Destination = 'Court'");
    }
}

// An arrow key or a search shows the slip it lights; Delete then takes that slip, its question
// naming it.
TEST_F(PassSlip, AnArrowKeyOrASearchShowsTheSlipItLights)
{
    Sql(R"(INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival, PassType)
           VALUES ('000001', '2027-01-06 00:00:00', 'Post Office', 'Parcel', '2027-01-06 13:00:00', '2027-01-06 14:00:00',
                   '2027-01-06 14:15:00', '0'))");
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    // Three rows: the heading plus the two listed slips.
    ASSERT_EQ(f->mshlist->Rows(), 3);
    f->mshlist->setRow(1);
    f->mshlist_Click();
    const QString first = f->txtDestination->text();
    // The Down arrow lights row 2 and shows its slip, whose destination is in column 4.
    QTest::keyClick(f->mshlist, Qt::Key_Down);
    EXPECT_EQ(f->mshlist->Row(), 2);
    EXPECT_NE(f->txtDestination->text(), first);
    EXPECT_EQ(f->txtDestination->text(), f->mshlist->TextMatrix(2, 4));
    QTest::keyClick(f->mshlist, Qt::Key_Up);
    EXPECT_EQ(f->txtDestination->text(), first);
    // the search lights and shows the slip of the name typed
    const int santos = f->mshlist->TextMatrix(1, 2) == "000002" ? 1 : 2;
    f->mshlist->setRow(3 - santos);
    f->mshlist_Click();
    f->txtSearch->setFocus();
    // Typing SANT lights Santos's row and shows his slip, employee 000002.
    QTest::keyClicks(f->txtSearch, "SANT");
    EXPECT_EQ(f->mshlist->Row(), santos);
    EXPECT_EQ(f->txtEmpnum->text(), "000002");
    // The question names the slip the search showed; answering No deletes nothing.
    msgs.Expect("Are you sure you want to delete the selected record?\r\nSantos, Jose Cruz - departure 01/05/2027 09:00", vbNo);
    Click(f, "cmdDelete");
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A listed slip clicked after New is the slip shown: its boxes wait for Edit, and Save then changes
// it; nothing is filed as a copy of it.
TEST_F(PassSlip, ASlipClickedAfterNewIsChangedNeverCopied)
{
    const QString all = QStringLiteral("SELECT Empnum, PassDate, Destination, Departure FROM tbtPassSlip ORDER BY PassSlipId");
    auto* f = OpenByKey<frmPassSlip>("keyPassSlip");
    int cityHall = 0;
    for (int r = 1; r < f->mshlist->Rows(); ++r)
        if (f->mshlist->TextMatrix(r, 4) == "City Hall") cityHall = r;
    ASSERT_NE(cityHall, 0);
    lists.Pick("000002");
    Click(f, "cmdNew");
    ASSERT_TRUE(f->cmdSave->isEnabled());
    f->mshlist->setRow(cityHall);
    // Clicking a listed slip after New leaves new mode and shows that slip read-only, with Edit
    // on.
    f->mshlist_Click();
    EXPECT_EQ(f->txtDestination->text(), "City Hall");
    EXPECT_FALSE(f->IsNewMode());
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->txtDestination->isEnabled());
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    const auto before = Rows(all);
    Click(f, "cmdEdit");
    // New times 17:00–18:10 on 01/05 overlap no other slip of 000002.
    Times(f, QDate(2027, 1, 5), QTime(17, 0), QTime(18, 0), QTime(18, 10));
    Saved("Data has been successfully updated.");
    Click(f, "cmdSave");
    auto expected = before;
    // Only the City Hall slip's departure, column 3 of this query, changes; no row is added.
    for (auto& row : expected)
        if (row[2] == "City Hall") row[3] = "2027-01-05 17:00:00";
    EXPECT_EQ(Rows(all), expected);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

} // namespace
