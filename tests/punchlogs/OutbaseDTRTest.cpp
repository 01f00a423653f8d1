// The outbase screen: the employee's logs (clock logs red and locked), a new pair saved with its
// journal rows in one transaction, the checks in their order, a change and a deletion of a pair,
// the upload lock, and the pair read by Process DTR.
#include "platform/db/DbError.h"
#include "platform/ui/MaskEdBox.h"
#include "processing/frmProcessDTR.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "tests/punchlogs/FilingsFixture.h"
#include "tests/support/WhileAsked.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>

using namespace tallora;

namespace {

class OutbaseDTR : public test::FilingsTest {
protected:
    void SetUp() override
    {
        FilingsTest::SetUp();
        Log("000001", "2027-01-04 08:00:00", "I");
        Log("000001", "2027-01-04 17:00:00", "O");
        Log("000001", "2027-01-06 13:00:00", "I", "B");
        Log("000001", "2027-01-06 15:00:00", "O", "B");
    }
    frmOutbaseDTR* OpenFor(const QString& empnum)
    {
        auto* f = Open<frmOutbaseDTR>();
        lists.Pick(empnum);
        Click(f, "cmdShowList");
        return f;
    }
    static void Enter(frmOutbaseDTR* f, const QString& in, const QString& out)
    {
        f->dtpFileValue[0]->setDigits(in);
        f->dtpFileValue[1]->setDigits(out);
    }
    void SaveAnswered()
    {
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes, vbQuestion + vbYesNo, "Tallora");
        msgs.Expect("Data files has been successfully saved.", vbOK, vbInformation, "Information");
    }
    void Choose(frmOutbaseDTR* f, int row)
    {
        f->mshDTR->setRow(row);
        f->mshDTR_Click();
    }
    std::vector<QStringList> Journal()
    {
        return Rows("SELECT Empnum, LogDate, Direction, OldLogDate, OldDirection, Mode, Remarks, AlteredBy FROM tbtAlteredLog "
                    "ORDER BY AlteredLogId");
    }
    std::vector<QStringList> Outbase()
    {
        return Rows("SELECT LogDate, Direction FROM tbtLogSheet WHERE Empnum = '000001' AND EntryMode = 'B' ORDER BY LogDate");
    }
};

TEST_F(OutbaseDTR, PickingAnEmployeeListsThePairsWithClockLogsRedAndLocked)
{
    auto* f = Open<frmOutbaseDTR>();
    EXPECT_EQ(f->windowTitle(), " Outbased DTR Entry");
    for (QPushButton* b : {f->cmdNew, f->cmdEdit, f->cmdDelete, f->cmdSave}) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(f->dtpFileValue[0]->isEnabled());
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "--/--/---- --:--");

    lists.Pick("000001");
    TakeSent();
    Click(f, "cmdShowList");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Get_DTRLogs"), QStringList{"proc_TIMEKEEPING_Get_DTRLogs '000001'"});
    EXPECT_EQ(f->txtFileValue[1]->text(), "Reyes, Ana Luna");
    EXPECT_EQ(GridRows(f->mshDTR, {1, 2, 3, 5}),
              (QStringList{"000001\t01/04/2027 08:00\tI\tN", "000001\t01/04/2027 17:00\tO\tN", "000001\t01/06/2027 13:00\tI\tY",
                           "000001\t01/06/2027 15:00\tO\tY"}));
    EXPECT_EQ(f->mshDTR->TextMatrix(0, 2), " ENTRY DATE ");
    EXPECT_EQ(f->mshDTR->ColWidth(4), 0);
    EXPECT_EQ(f->mshDTR->CellForeColorAt(1, 2), 255);
    EXPECT_NE(f->mshDTR->CellForeColorAt(3, 2), 255);
    EXPECT_EQ(f->mshDTR->CellBackColorAt(2, 2), 14737632);
    EXPECT_EQ(f->mshDTR->CellBackColorAt(4, 2), 14737632);
    EXPECT_TRUE(f->cmdNew->isEnabled());
    EXPECT_FALSE(f->IsNewEntry());

    Choose(f, 2);   // a clock's time-out: shown with its time-in, nothing may change
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/04/2027 08:00");
    EXPECT_EQ(f->dtpFileValue[1]->Text(), "01/04/2027 17:00");
    for (QPushButton* b : {f->cmdEdit, f->cmdDelete, f->cmdSave}) EXPECT_FALSE(b->isEnabled());

    Choose(f, 3);   // an outbase time-in: its pair, Edit and Delete on
    EXPECT_EQ(f->dtpFileValue[1]->Text(), "01/06/2027 15:00");
    EXPECT_EQ(f->txtFileValueType[2]->text(), "O");
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdDelete->isEnabled());
    EXPECT_FALSE(f->cmdSave->isEnabled());
}

TEST_F(OutbaseDTR, ANewPairIsSavedWithItsFixedTypesAndJournalledInOneGo)
{
    auto* f = OpenFor("000001");
    Click(f, "cmdNew");
    Enter(f, "01/05/2027 08:00", "01/05/2027 17:00");   // Enter never pressed: the types still go
    SaveAnswered();
    TakeSent();
    Click(f, "cmdSave");

    // the overlap searched before the question and again in the save
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Search_Logs"),
              QStringList(2, "proc_TIMEKEEPING_Search_Logs '000001', '01/05/2027 08:00', '01/05/2027 17:00' "));
    QStringList writes = SentStarting("proc_TIMEKEEPING_Save_OutbaseDTR") + SentStarting("proc_TIMEKEEPING_AlteredLog_Save");
    EXPECT_EQ(writes, (QStringList{
                          "proc_TIMEKEEPING_Save_OutbaseDTR '000001','01/05/2027 08:00','I'",
                          "proc_TIMEKEEPING_Save_OutbaseDTR '000001','01/05/2027 17:00','O'",
                          " proc_TIMEKEEPING_AlteredLog_Save '000001','01/05/2027','08:00:00',1,'000010', '01/05/2027','08:00:00','1','0','OUTBASED DTR'",
                          " proc_TIMEKEEPING_AlteredLog_Save '000001','01/05/2027','17:00:00',3,'000010', '01/05/2027','17:00:00','3','0','OUTBASED DTR'",
                      }));
    EXPECT_EQ(Outbase(), (std::vector<QStringList>{{"2027-01-05 08:00:00", "I"}, {"2027-01-05 17:00:00", "O"},
                                                   {"2027-01-06 13:00:00", "I"}, {"2027-01-06 15:00:00", "O"}}));
    EXPECT_EQ(Journal(), (std::vector<QStringList>{
                             {"000001", "2027-01-05 08:00:00", "I", "2027-01-05 08:00:00", "I", "0", "OUTBASED DTR", "000010"},
                             {"000001", "2027-01-05 17:00:00", "O", "2027-01-05 17:00:00", "O", "0", "OUTBASED DTR", "000010"}}));
    EXPECT_EQ(f->mshDTR->Rows(), 7);
    EXPECT_EQ(f->mshDTR->TopRow(), 4);   // the saved time-out's row on top
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "--/--/---- --:--");
    EXPECT_FALSE(f->dtpFileValue[0]->isEnabled());
    EXPECT_TRUE(f->cmdSave->isEnabled());
}

TEST_F(OutbaseDTR, TheChecksRefuseInTheirOrderAndSendNothing)
{
    const struct { const char* in; const char* out; const char* message; } cases[] = {
        {"01/05/2027 08:", "01/05/2027 17:00", "Time in is not a valid date. Please check. Data has NOT been saved."},
        {"02/30/2027 08:00", "01/05/2027 17:00", "Time in is not a valid date. Please check. Data has NOT been saved."},
        {"01/05/2027 08:00", "01/05/2027 25:00", "Time out is not a valid date. Please check. Data has NOT been saved."},
        {"01/05/2027 08:00", "01/05/2027 08:00", "Time in should be lesser than time out. Data has NOT been saved."},
        {"01/05/2027 08:00", "01/05/2027 07:59", "Time in should be lesser than time out. Data has NOT been saved."},
        {"01/06/2027 14:00", "01/06/2027 16:00", "Conflict with previous entry. Data has NOT been saved."},
        {"01/04/2027 12:00", "01/04/2027 18:00", "Conflict with previous entry. Data has NOT been saved."},
    };
    auto* f = OpenFor("000001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Click(f, "cmdNew");
        Enter(f, c.in, c.out);
        if (QString::fromLatin1(c.message).startsWith("Conflict"))
            msgs.Expect(QStringLiteral("The schedule of employee for ") + (c.in[4] == '6' ? "January 06, 2027" : "January 04, 2027") +
                            " is not yet encoded. ",
                        vbOK, vbExclamation, "Message");
        msgs.Expect(c.message, vbOK, vbExclamation, "Tallora");
        TakeSent();
        Click(f, "cmdSave");
        EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save").isEmpty());
        EXPECT_TRUE(SentStarting(" proc_TIMEKEEPING_AlteredLog").isEmpty());
    }
    // touching the outbase pair and the day's clock out is no conflict; the missing schedule only warns
    Click(f, "cmdNew");
    Enter(f, "01/06/2027 15:00", "01/06/2027 16:00");
    msgs.Expect("The schedule of employee for January 06, 2027 is not yet encoded. ", vbOK, vbExclamation, "Message");
    SaveAnswered();
    Click(f, "cmdSave");
    EXPECT_EQ(Outbase().size(), 4u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtAlteredLog"), 2);
}

TEST_F(OutbaseDTR, TheKeyboardFlowFillsTheTypesAndEnterOnTheButtonsSavesAndStartsANewPair)
{
    auto* f = OpenFor("000001");
    f->window()->show();
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    Click(f, "cmdNew");
    EXPECT_EQ(f->focusWidget(), f->dtpFileValue[0]);
    QTest::keyClicks(f->dtpFileValue[0], "0105202708");
    msgs.Expect("Invalid entry date. Please check!", vbOK, vbInformation, "Tallora");
    QTest::keyClick(f->dtpFileValue[0], Qt::Key_Return);
    EXPECT_TRUE(f->txtFileValueType[1]->text().isEmpty());
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/05/2027 08:--");
    f->dtpFileValue[0]->setSelStart(14);
    QTest::keyClicks(f->dtpFileValue[0], "00");
    QTest::keyClick(f->dtpFileValue[0], Qt::Key_Return);
    EXPECT_EQ(f->txtFileValueType[1]->text(), "I");
    EXPECT_EQ(f->focusWidget(), f->dtpFileValue[1]);
    EXPECT_EQ(f->dtpFileValue[1]->Text(), "01/05/2027 --:--");
    EXPECT_EQ(f->dtpFileValue[1]->selectedText(), "--:--");
    QTest::keyClicks(f->dtpFileValue[1], "1700");
    QTest::keyClick(f->dtpFileValue[1], Qt::Key_Return);
    EXPECT_EQ(f->txtFileValueType[2]->text(), "O");
    EXPECT_EQ(f->focusWidget(), f->cmdSave);
    EXPECT_TRUE(f->IsChanged());   // typing marks the entry: closing would ask

    // Enter on the focused Save presses it, as Space does; then Enter on New starts the next pair
    SaveAnswered();
    QTest::keyClick(f->cmdSave, Qt::Key_Return);
    EXPECT_EQ(Outbase(), (std::vector<QStringList>{{"2027-01-05 08:00:00", "I"}, {"2027-01-05 17:00:00", "O"},
                                                   {"2027-01-06 13:00:00", "I"}, {"2027-01-06 15:00:00", "O"}}));
    EXPECT_FALSE(f->IsChanged());
    ASSERT_EQ(f->focusWidget(), f->cmdNew);
    QTest::keyClick(f->cmdNew, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(f->dtpFileValue[0]->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->dtpFileValue[0]);
}

TEST_F(OutbaseDTR, AChangeUpdatesTheOldLogsSearchingWithoutThemAndAFailureChangesNothing)
{
    auto* f = OpenFor("000001");
    Choose(f, 4);
    Click(f, "cmdEdit");
    EXPECT_TRUE(f->dtpFileValue[0]->isEnabled());
    EXPECT_FALSE(f->IsNewEntry());
    Enter(f, "01/06/2027 13:30", "01/06/2027 15:45");
    SaveAnswered();
    TakeSent();
    Click(f, "cmdSave");
    // its own logs are no overlap of its new times (no schedule question either: a change)
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Search_Logs").value(0),
              "proc_TIMEKEEPING_Search_Logs '000001', '01/06/2027 13:30', '01/06/2027 15:45', '01/06/2027 13:00:00', "
              "'01/06/2027 15:00:00' ");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Update_OutbaseDTR"),
              (QStringList{"proc_TIMEKEEPING_Update_OutbaseDTR '000001','01/06/2027 13:30','I','01/06/2027 13:00:00'",
                           "proc_TIMEKEEPING_Update_OutbaseDTR '000001','01/06/2027 15:45','O','01/06/2027 15:00:00'"}));
    EXPECT_EQ(Outbase(), (std::vector<QStringList>{{"2027-01-06 13:30:00", "I"}, {"2027-01-06 15:45:00", "O"}}));
    EXPECT_EQ(Journal().back(),
              (QStringList{"000001", "2027-01-06 15:45:00", "O", "2027-01-06 15:00:00", "O", "1", "OUTBASED DTR", "000010"}));

    // the time-out vanished behind the screen's back: the time-in is not moved either
    Choose(f, 3);
    Click(f, "cmdEdit");
    Sql("DELETE FROM tbtLogSheet WHERE LogDate = '2027-01-06 15:45:00'");
    Enter(f, "01/06/2027 14:00", "01/06/2027 16:00");
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Another user has changed or deleted these logs since they were shown (01/06/2027 13:30 - 01/06/2027 15:45). "
                "Nothing was saved.\r\nShow the stored logs now? Your changes on the screen will be lost.",
                vbNo, vbExclamation + vbYesNo, "Warning!");
    const int journalled = Count("SELECT COUNT(*) FROM tbtAlteredLog");
    Click(f, "cmdSave");
    EXPECT_EQ(Outbase(), (std::vector<QStringList>{{"2027-01-06 13:30:00", "I"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtAlteredLog"), journalled);
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/06/2027 14:00");   // kept for another try
}

// A pair whose time-out falls on the minute of a stored time-out (a clock's lone 12:00 out) would
// punch it a second time: refused with a message naming that log, as a new pair and as a change;
// nothing is written or journalled. The server refuses the second punch on its own too.
TEST_F(OutbaseDTR, APairThatWouldPunchAStoredLogASecondTimeIsRefusedNamingIt)
{
    Log("000001", "2027-01-05 12:00:00", "O");
    Log("000001", "2027-01-06 17:00:00", "O");
    const auto before = Rows("SELECT Empnum, LogDate, Direction, EntryMode FROM tbtLogSheet ORDER BY LogDate, Direction");
    auto* f = OpenFor("000001");
    Click(f, "cmdNew");
    Enter(f, "01/05/2027 11:00", "01/05/2027 12:00");
    msgs.Expect("Conflict with previous entry: employee 000001 already has a time-out at 01/05/2027 12:00. Data has NOT been saved.",
                vbOK, vbExclamation, "Tallora");
    Click(f, "cmdSave");

    Choose(f, 5);   // the outbase pair 01/06 13:00 - 15:00, its time-out moved onto the clock's 17:00
    Click(f, "cmdEdit");
    Enter(f, "01/06/2027 13:00", "01/06/2027 17:00");
    msgs.Expect("Conflict with previous entry: employee 000001 already has a time-out at 01/06/2027 17:00. Data has NOT been saved.",
                vbOK, vbExclamation, "Tallora");
    Click(f, "cmdSave");
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();

    const QString twice[] = {" proc_TIMEKEEPING_Save_OutbaseDTR '000001', '01/05/2027 12:00:00' , 'O'",
                             " proc_TIMEKEEPING_Update_OutbaseDTR '000001', '01/06/2027 17:00:00' , 'O', '01/06/2027 15:00:00'"};
    for (const QString& sent : twice) {
        try {
            db.rec->Execute(sent);
            ADD_FAILURE() << sent.toStdString() << ": a second punch stored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains("already has a time-out at 01/0")) << e.Description().toStdString();
        }
    }
    EXPECT_EQ(Rows("SELECT Empnum, LogDate, Direction, EntryMode FROM tbtLogSheet ORDER BY LogDate, Direction"), before);
    EXPECT_TRUE(Journal().empty());
}

// A pair changed onto another log of the employee is refused as a new pair is, before the
// question and again in the save (another user's pair stored while it is open).
TEST_F(OutbaseDTR, AChangeOverlappingAnotherLogIsRefusedBeforeTheQuestionAndInTheSave)
{
    Log("000001", "2027-01-06 16:00:00", "I", "B");
    Log("000001", "2027-01-06 18:00:00", "O", "B");
    auto* f = OpenFor("000001");
    const auto before = Outbase();
    Choose(f, 3);
    Click(f, "cmdEdit");
    Enter(f, "01/06/2027 13:00", "01/06/2027 16:30");   // onto the 16:00 - 18:00 pair
    msgs.Expect("Conflict with previous entry. Data has NOT been saved.", vbOK, vbExclamation, "Tallora");
    Click(f, "cmdSave");
    EXPECT_EQ(Outbase(), before);

    Enter(f, "01/06/2027 12:00", "01/06/2027 14:30");
    test::WhileAsked during(msgs, "Are you sure you want to save?", [&] {
        Log("000001", "2027-01-06 12:30:00", "I", "B");
        Log("000001", "2027-01-06 12:45:00", "O", "B");
    });
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Conflict with previous entry. Data has NOT been saved.", vbOK, vbExclamation, "Tallora");
    Click(f, "cmdSave");
    EXPECT_TRUE(during.Ran());
    EXPECT_EQ(Outbase().size(), before.size() + 2);   // theirs alone: the changed pair kept as it was
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '000001' AND LogDate = '2027-01-06 13:00:00'"), 1);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// A change writes only the log the user moved; one that moves neither writes nothing.
TEST_F(OutbaseDTR, AChangeWritesOnlyTheLogMovedAndNoChangeWritesNothing)
{
    auto* f = OpenFor("000001");
    Sql("UPDATE tbtLogSheet SET EncodedDate = '2027-01-06 16:00:00' WHERE EntryMode = 'B'");
    const auto stored = [&] {
        return Rows("SELECT LogDate, Direction, EncodedDate FROM tbtLogSheet WHERE EntryMode = 'B' ORDER BY LogDate");
    };
    const auto before = stored();
    Choose(f, 3);
    Click(f, "cmdEdit");
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    TakeSent();
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Update").isEmpty());
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(Journal().empty());

    Enter(f, "01/06/2027 13:00", "01/06/2027 15:30");
    SaveAnswered();
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Update_OutbaseDTR"),
              QStringList{"proc_TIMEKEEPING_Update_OutbaseDTR '000001','01/06/2027 15:30','O','01/06/2027 15:00:00'"});
    const auto after = stored();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);   // the time-in keeps its stamp
    EXPECT_EQ(after[1][0], "2027-01-06 15:30:00");
    EXPECT_EQ(Journal(), (std::vector<QStringList>{
                             {"000001", "2027-01-06 15:30:00", "O", "2027-01-06 15:00:00", "O", "1", "OUTBASED DTR", "000010"}}));
}

// Another user changed or deleted the pair after this screen listed it: the deletion takes
// neither log and journals nothing; Yes lists the stored logs.
TEST_F(OutbaseDTR, AStaleDeletionDeletesNothingOfThePair)
{
    const struct {
        const char* name;
        const char* otherUser;
        std::vector<QStringList> left;
    } cases[] = {
        {"the time-out moved", "UPDATE tbtLogSheet SET LogDate = '2027-01-06 16:00:00' WHERE LogDate = '2027-01-06 15:00:00'",
         {{"2027-01-06 13:00:00", "I"}, {"2027-01-06 16:00:00", "O"}}},
        {"the pair deleted", "DELETE FROM tbtLogSheet WHERE EntryMode = 'B'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = OpenFor("000001");
        Choose(f, 3);
        Sql(c.otherUser);
        msgs.Expect("Are you sure you want to delete the selected logs?\r\n01/06/2027 13:00 - 01/06/2027 15:00", vbYes);
        msgs.Expect("Another user has changed or deleted these logs since they were shown (01/06/2027 13:00 - 01/06/2027 15:00). "
                    "Nothing was deleted.\r\nShow the stored logs now? Your changes on the screen will be lost.",
                    vbYes, vbExclamation + vbYesNo, "Warning!");
        Click(f, "cmdDelete");
        EXPECT_EQ(Outbase(), c.left);
        EXPECT_TRUE(Journal().empty());
        EXPECT_EQ(f->mshDTR->Rows(), int(3 + c.left.size()));   // the stored logs listed
        for (QPushButton* b : {f->cmdEdit, f->cmdDelete, f->cmdSave}) EXPECT_FALSE(b->isEnabled());
        f->close();
        Sql("DELETE FROM tbtLogSheet WHERE EntryMode = 'B'");
        Log("000001", "2027-01-06 13:00:00", "I", "B");
        Log("000001", "2027-01-06 15:00:00", "O", "B");
    }
}

// The server keeps a pair whole on its own too: deleting a log that is not there is refused, and
// the pair's other deletion is rolled back with it.
TEST_F(OutbaseDTR, TheServerRefusesToDeleteALogThatIsNotThere)
{
    LogFilingsData data(Ctx().SQLConnection());
    EXPECT_THROW(data.RunTogether({LogFilingsData::DeleteOutbaseCommand("000001", "01/06/2027 13:00:00", "I"),
                                   LogFilingsData::DeleteOutbaseCommand("000001", "01/06/2027 15:30:00", "O")}),
                 DbError);
    EXPECT_EQ(Outbase().size(), 2u);
}

// An edit moves exactly the pair's two logs, each matched by its type as well as its time, even
// where a time-out and a time-in share a minute; the journal holds the change made.
TEST_F(OutbaseDTR, AnEditMovesOnlyThePairsOwnLogsWhereTimesTouch)
{
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 2>> extra;   // outbase logs besides 01/06 13:00-15:00
        int row;                                         // the row chosen (clock pair on rows 1-2)
        const char *in, *out;
        std::vector<QStringList> expected;
    };
    const Case cases[] = {
        {"the pair moved onto its own time-out", {}, 3, "01/06/2027 15:00", "01/06/2027 16:00",
         {{"2027-01-06 15:00:00", "I"}, {"2027-01-06 16:00:00", "O"}}},
        {"the second of two touching pairs", {{"2027-01-06 15:00:00", "I"}, {"2027-01-06 16:00:00", "O"}}, 5,
         "01/06/2027 15:30", "01/06/2027 16:30",
         {{"2027-01-06 13:00:00", "I"}, {"2027-01-06 15:00:00", "O"}, {"2027-01-06 15:30:00", "I"}, {"2027-01-06 16:30:00", "O"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& log : c.extra) Log("000001", log[0], log[1], "B");
        auto* f = OpenFor("000001");
        Choose(f, c.row);
        Click(f, "cmdEdit");
        Enter(f, c.in, c.out);
        SaveAnswered();
        Click(f, "cmdSave");
        EXPECT_EQ(Outbase(), c.expected);
        const auto journal = Journal();
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(journal[journal.size() - 2].mid(1, 4),
                  (QStringList{c.expected[c.expected.size() - 2][0], "I", c.extra.empty() ? "2027-01-06 13:00:00" : "2027-01-06 15:00:00", "I"}));
        f->close();
        Sql("DELETE FROM tbtLogSheet WHERE EntryMode = 'B'; DELETE FROM tbtAlteredLog");
        Log("000001", "2027-01-06 13:00:00", "I", "B");
        Log("000001", "2027-01-06 15:00:00", "O", "B");
    }
}

// Typed values (a change of a pair or a new pair) are not replaced by another row's unasked: No
// keeps them and the row they belong to, Yes shows the row clicked.
TEST_F(OutbaseDTR, ClickingAnotherRowAsksBeforeDroppingTypedValues)
{
    const struct {
        const char* name;
        bool isNew;
    } cases[] = {{"a change", false}, {"a new pair", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = OpenFor("000001");
        Choose(f, 3);
        Click(f, c.isNew ? "cmdNew" : "cmdEdit");
        Enter(f, "01/06/2027 13:30", "01/06/2027 15:45");
        f->MarkChanged();   // as typing marks it
        ASSERT_TRUE(f->IsChanged());
        msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
        Choose(f, 1);
        EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/06/2027 13:30");
        EXPECT_EQ(f->mshDTR->Row(), 3);
        EXPECT_TRUE(f->cmdSave->isEnabled());

        msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
        Choose(f, 1);
        EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/04/2027 08:00");
        EXPECT_FALSE(f->IsChanged());
        f->close();
    }
}

// An arrow key shows the pair it lights: Delete then deletes that pair, journals that pair and
// names it in its question; a clock's (red) pair lit by a key is shown with Delete off, and a
// Delete that reaches it all the same says why nothing was deleted.
TEST_F(OutbaseDTR, AnArrowKeyShowsThePairItLightsAndDeleteTakesThatPair)
{
    Log("000001", "2027-01-07 08:00:00", "I", "B");
    Log("000001", "2027-01-07 12:00:00", "O", "B");
    Log("000001", "2027-01-07 13:00:00", "I", "B");
    Log("000001", "2027-01-07 17:00:00", "O", "B");
    auto* f = OpenFor("000001");
    Choose(f, 6);   // the 12:00 time-out: its pair 08:00 - 12:00
    ASSERT_EQ(f->dtpFileValue[0]->Text(), "01/07/2027 08:00");
    QTest::keyClick(f->mshDTR, Qt::Key_Down);
    EXPECT_EQ(f->mshDTR->Row(), 7);
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/07/2027 13:00");
    EXPECT_EQ(f->dtpFileValue[1]->Text(), "01/07/2027 17:00");
    msgs.Expect("Are you sure you want to delete the selected logs?\r\n01/07/2027 13:00 - 01/07/2027 17:00", vbYes);
    msgs.Expect("Data has been successfully deleted.");
    Click(f, "cmdDelete");
    EXPECT_EQ(Outbase(), (std::vector<QStringList>{{"2027-01-06 13:00:00", "I"}, {"2027-01-06 15:00:00", "O"},
                                                   {"2027-01-07 08:00:00", "I"}, {"2027-01-07 12:00:00", "O"}}));
    EXPECT_EQ(Journal(), (std::vector<QStringList>{
                             {"000001", "2027-01-07 13:00:00", "I", "2027-01-07 13:00:00", "I", "2", "OUTBASED DTR", "000010"},
                             {"000001", "2027-01-07 17:00:00", "O", "2027-01-07 17:00:00", "O", "2", "OUTBASED DTR", "000010"}}));

    // Up from the first outbase pair lights the clock's time-out: shown, nothing to delete
    Choose(f, 3);
    QTest::keyClick(f->mshDTR, Qt::Key_Up);
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/04/2027 08:00");
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    msgs.Expect("The logs of the time clock cannot be deleted here (01/04/2027 08:00 - 01/04/2027 17:00). Nothing was deleted.",
                vbOK, vbExclamation);
    f->cmdDelete_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '000001'"), 6);

    // typed values and a key: No keeps the values, the light and the buttons
    Choose(f, 3);
    Click(f, "cmdEdit");
    Enter(f, "01/06/2027 13:30", "01/06/2027 15:45");
    f->MarkChanged();
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    QTest::keyClick(f->mshDTR, Qt::Key_Down);
    EXPECT_EQ(f->mshDTR->Row(), 3);
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/06/2027 13:30");
    EXPECT_TRUE(f->cmdSave->isEnabled());
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
    QTest::keyClick(f->mshDTR, Qt::Key_Down);
    EXPECT_EQ(f->mshDTR->Row(), 4);
    EXPECT_EQ(f->dtpFileValue[0]->Text(), "01/06/2027 13:00");
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// New forgets the pair shown: Edit and Delete are off, and a Save files a new pair beside it
// (never over it), also when an Edit reaches the screen after New.
TEST_F(OutbaseDTR, NewThenEditThenSaveAddsAPairAndKeepsThePairShownBefore)
{
    auto* f = OpenFor("000001");
    Choose(f, 3);
    Click(f, "cmdNew");
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    f->cmdEdit_Click();   // as a press that reached it would
    EXPECT_TRUE(f->IsNewEntry());
    Enter(f, "01/05/2027 08:00", "01/05/2027 12:00");
    SaveAnswered();
    Click(f, "cmdSave");
    EXPECT_EQ(Outbase(), (std::vector<QStringList>{{"2027-01-05 08:00:00", "I"}, {"2027-01-05 12:00:00", "O"},
                                                   {"2027-01-06 13:00:00", "I"}, {"2027-01-06 15:00:00", "O"}}));
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal().front()[5], "0");   // journalled as added
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

TEST_F(OutbaseDTR, DeletingAPairRemovesItsLogsAndJournalsThemUnlessThePeriodIsLocked)
{
    auto* f = OpenFor("000001");
    Choose(f, 3);
    Uploaded();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the logs, please contact "
                "payroll master.",
                vbOK, vbCritical, "Message");
    Click(f, "cmdDelete");
    EXPECT_EQ(Outbase().size(), 2u);

    Setting("LockTimekeepingAfterUploadToPayroll", "0");
    Reload();
    msgs.Expect("Are you sure you want to delete the selected logs?\r\n01/06/2027 13:00 - 01/06/2027 15:00", vbNo, vbQuestion + vbYesNo + vbDefaultButton2, "Tallora");
    Click(f, "cmdDelete");
    EXPECT_EQ(Outbase().size(), 2u);

    // a time typed over the pair and not saved: the journal holds the logs deleted, as stored
    Click(f, "cmdEdit");
    Enter(f, "01/06/2027 13:40", "01/06/2027 15:20");
    msgs.Expect("Are you sure you want to delete the selected logs?\r\n01/06/2027 13:00 - 01/06/2027 15:00", vbYes);
    msgs.Expect("Data has been successfully deleted.", vbOK, vbInformation, " Message");
    TakeSent();
    Click(f, "cmdDelete");
    EXPECT_EQ(Journal(), (std::vector<QStringList>{
                             {"000001", "2027-01-06 13:00:00", "I", "2027-01-06 13:00:00", "I", "2", "OUTBASED DTR", "000010"},
                             {"000001", "2027-01-06 15:00:00", "O", "2027-01-06 15:00:00", "O", "2", "OUTBASED DTR", "000010"}}));
    EXPECT_EQ(SentStarting(" proc_TIMEKEEPING_Delete_OutbaseDTR"),
              (QStringList{" proc_TIMEKEEPING_Delete_OutbaseDTR '000001', '01/06/2027 13:00:00' , 'I'",
                           " proc_TIMEKEEPING_Delete_OutbaseDTR '000001', '01/06/2027 15:00:00' , 'O'"}));
    EXPECT_TRUE(Outbase().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '000001'"), 2);   // the clock's pair stays
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal().front()[5], "2");
    EXPECT_EQ(f->mshDTR->Rows(), 3);
    for (QPushButton* b : {f->cmdEdit, f->cmdDelete, f->cmdSave}) EXPECT_FALSE(b->isEnabled());
}

TEST_F(OutbaseDTR, ALockedPeriodRefusesTheSaveBeforeAnyCheck)
{
    auto* f = OpenFor("000001");
    Click(f, "cmdNew");
    Uploaded();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the logs, please contact "
                "payroll master.",
                vbOK, vbCritical, "Message");
    TakeSent();
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Search_Logs").isEmpty());
}

// The checks made before "Are you sure you want to save?" are made again in the save: a pair
// another user stored while the question was open, or the period uploaded meanwhile, refuses the
// save, and nothing of this pair is written.
TEST_F(OutbaseDTR, TheOverlapAndTheLockAreCheckedAgainInTheSave)
{
    auto* f = OpenFor("000001");
    const auto before = Outbase();
    {
        Click(f, "cmdNew");
        Enter(f, "01/05/2027 13:00", "01/05/2027 15:00");
        test::WhileAsked during(msgs, "Are you sure you want to save?", [&] {
            Log("000001", "2027-01-05 13:30:00", "I", "B");
            Log("000001", "2027-01-05 15:30:00", "O", "B");
        });
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect("Conflict with previous entry. Data has NOT been saved.", vbOK, vbExclamation, "Tallora");
        Click(f, "cmdSave");
        EXPECT_TRUE(during.Ran());
    }
    EXPECT_EQ(Outbase().size(), before.size() + 2);   // theirs alone
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '000001' AND LogDate = '2027-01-05 13:00:00'"), 0);
    EXPECT_TRUE(Journal().empty());
    {
        Click(f, "cmdNew");
        Enter(f, "01/05/2027 08:00", "01/05/2027 10:00");
        test::WhileAsked during(msgs, "Are you sure you want to save?", [&] { Uploaded(); });
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the logs, please "
                    "contact payroll master.",
                    vbOK, vbCritical, "Message");
        Click(f, "cmdSave");
    }
    EXPECT_EQ(Outbase().size(), before.size() + 2);
    EXPECT_TRUE(Journal().empty());

    // the deletion of a listed pair likewise: the period uploaded while its question is open
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'N'"));
    Reload();
    Choose(f, 3);
    {
        test::WhileAsked during(msgs, "Are you sure you want to delete the selected logs?", [&] { Uploaded(); });
        msgs.Expect("Are you sure you want to delete the selected logs?\r\n01/06/2027 13:00 - 01/06/2027 15:00", vbYes);
        msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the logs, please "
                    "contact payroll master.",
                    vbOK, vbCritical, "Message");
        Click(f, "cmdDelete");
    }
    EXPECT_EQ(Outbase().size(), before.size() + 2);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// The server's outbase procedures refuse a log of a day in a period payroll has taken, though
// the period the screen reads as current is open; nothing is written.
TEST_F(OutbaseDTR, TheServerRefusesAnOutbaseLogOfADayPayrollHasTaken)
{
    TakeThePeriodAndOpenTheNext();
    const auto before = Rows("SELECT LogDate, Direction, EntryMode FROM tbtLogSheet ORDER BY LogDate, Direction");
    const struct {
        QString sent, refusal;
    } refused[] = {
        {" proc_TIMEKEEPING_Save_OutbaseDTR '000001', '01/05/2027 13:00:00' , 'I'", "01/05/2027.\r\nNothing was saved."},
        {" proc_TIMEKEEPING_Update_OutbaseDTR '000001', '01/17/2027 13:00:00' , 'I', '01/06/2027 13:00:00'",
         "01/06/2027.\r\nNothing was saved."},
        {" proc_TIMEKEEPING_Delete_OutbaseDTR '000001', '01/06/2027 15:00:00' , 'O'", "01/06/2027.\r\nNothing was deleted."},
    };
    for (const auto& c : refused) {
        try {
            db.rec->Execute(c.sent);
            ADD_FAILURE() << c.sent.toStdString() << ": taken";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to a "
                                                      "period payroll has taken: ") + c.refusal);
        }
    }
    EXPECT_EQ(Rows("SELECT LogDate, Direction, EntryMode FROM tbtLogSheet ORDER BY LogDate, Direction"), before);
    db.rec->Execute(" proc_TIMEKEEPING_Save_OutbaseDTR '000001', '01/18/2027 13:00:00' , 'I'");   // an open day
    EXPECT_EQ(Outbase().size(), 3u);
}

TEST_F(OutbaseDTR, ProcessDTRPairsASavedOutbasePair)
{
    auto* f = OpenFor("000001");
    Click(f, "cmdNew");
    Enter(f, "01/05/2027 08:10", "01/05/2027 17:00");
    SaveAnswered();
    Click(f, "cmdSave");
    Screens().UnloadAll();

    auto* p = Open<frmProcessDTR>();
    for (int r = 1; r < p->mshEmpList->Rows(); ++r)
        if (p->mshEmpList->TextMatrix(r, 1) == "000001") p->mshEmpList->setRow(r);
    p->mshEmpList_DblClick();
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
    msgs.Expect("Processing done!");
    p->cmdCompute_Click();
    // the schedule's day, ten minutes late by the outbase time-in
    EXPECT_EQ(Rows("SELECT TimeIn, TimeOut, TardyMin FROM tbtDataMonth WHERE Empnum = '000001' AND Kind = 'W' "
                   "AND TransDate = '2027-01-05 00:00:00'"),
              (std::vector<QStringList>{{"2027-01-05 08:00:00", "2027-01-05 17:00:00", "10"}}));
}

} // namespace
