// The DTR computer list: typed names upper-cased and saved, the empty-name refusals, a row's
// click filling the boxes, the deletion, and typing not saved asked about before it is dropped.
#include "platform/db/DbError.h"
#include "punchlogs/LogFilingsData.h"
#include "punchlogs/frmDTRComputerName.h"
#include "platform/ui/ScreenRegistry.h"
#include "tests/punchlogs/FilingsFixture.h"

#include <QLineEdit>

using namespace tallora;

namespace {

class DTRComputerName : public test::FilingsTest {};

TEST_F(DTRComputerName, TypedNamesAreSavedInUpperCaseAndListed)
{
    auto* f = Open<frmDTRComputerName>();
    EXPECT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(0, 0), "Computer Name ");
    Type(f, "txtComputerName", "gate-pc1");
    Type(f, "txtSaveAs", "gate o'clock");
    EXPECT_EQ(f->txtSaveAs->text(), "GATE O`CLOCK");
    msgs.Expect("Are you sure you want to save?", vbYes, vbQuestion + vbYesNo, "Tallora");
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Tallora");
    TakeSent();
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ComputerName"),
              QStringList{"proc_TIMEKEEPING_Save_ComputerName 'GATE-PC1', 'GATE O`CLOCK' "});
    EXPECT_EQ(GridRows(f->mshlist, {0, 1}), QStringList{"GATE-PC1\tGATE O`CLOCK"});
    EXPECT_EQ(f->txtComputerName->text(), "GATE-PC1");

    // a pasted name with an apostrophe reaches the server quoted
    f->txtComputerName->setText("o'hara-pc");
    msgs.Expect("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName WHERE ComputerName = 'O''HARA-PC'"), 1);
}

// The stored row typed again, without a click on it, is nothing to save: nothing is sent.
TEST_F(DTRComputerName, TheStoredRowTypedAgainIsNothingToSave)
{
    Sql("INSERT INTO tbcComputerName (ComputerName, SaveAs) VALUES ('GATE-PC1', 'MAIN GATE')");
    auto* f = Open<frmDTRComputerName>();
    Type(f, "txtComputerName", "gate-pc1");
    Type(f, "txtSaveAs", "main gate");
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ComputerName"), QStringList());
    // another Save As for that name is a change, saved
    f->txtSaveAs->clear();
    Type(f, "txtSaveAs", "north gate");
    msgs.Expect("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName WHERE ComputerName = 'GATE-PC1' AND SaveAs = 'NORTH GATE'"), 1);
}

// A name takes no more than its column holds (50), typed or pasted; the server refuses a longer
// one that comes all the same, and stores nothing.
TEST_F(DTRComputerName, ANameTakesNoMoreThanItsColumnHolds)
{
    auto* f = Open<frmDTRComputerName>();
    for (QLineEdit* box : {f->txtComputerName, f->txtSaveAs}) {
        box->setText(QString(60, QLatin1Char('A')));
        EXPECT_EQ(box->text().size(), 50) << box->objectName().toStdString();
    }
    LogFilingsData data(Ctx().SQLConnection());
    EXPECT_THROW(data.SaveComputerName({QString(51, QLatin1Char('B')), "GATE"}), DbError);
    EXPECT_THROW(data.SaveComputerName({"GATE", QString(51, QLatin1Char('B'))}), DbError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName"), 0);
    data.SaveComputerName({QString(50, QLatin1Char('B')), "GATE"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName"), 1);
}

// A save refused because another user changed the row shows the row as stored now; a change of
// that is saved.
TEST_F(DTRComputerName, ARefusedSaveShowsTheStoredRowWhichThenSaves)
{
    Sql("INSERT INTO tbcComputerName VALUES ('GATE-PC1', 'GATE'), ('HR-PC', 'HR')");
    auto* f = Open<frmDTRComputerName>();
    f->mshlist->setRow(2);
    f->mshlist_Click();
    ASSERT_EQ(f->txtComputerName->text(), "HR-PC");
    f->txtSaveAs->setText("HR MINE");
    Sql("UPDATE tbcComputerName SET SaveAs = 'HR THEIRS' WHERE ComputerName = 'HR-PC'");
    msgs.Expect("Are you sure you want to save?", vbYes);
    msgs.Expect("Nothing was saved: another user changed this computer name since it was shown (Save As).", vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_EQ(f->txtSaveAs->text(), "HR THEIRS");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 1), "HR THEIRS");
    EXPECT_FALSE(f->IsChanged());

    f->txtSaveAs->setText("HR AGAIN");
    msgs.Expect("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName WHERE ComputerName = 'HR-PC' AND SaveAs = 'HR AGAIN'"), 1);
}

TEST_F(DTRComputerName, EmptyNamesAreRefusedAndADeleteEmptiesTheBoxes)
{
    Sql("INSERT INTO tbcComputerName VALUES ('GATE-PC1', 'GATE'), ('HR-PC', 'HR')");
    auto* f = Open<frmDTRComputerName>();
    f->show();
    msgs.Expect("Computer Name is empty", vbOK, vbExclamation, "Tallora");
    Click(f, "cmdSave");
    EXPECT_EQ(f->focusWidget(), f->txtComputerName);
    f->txtComputerName->setText("X");
    msgs.Expect("Save As is empty", vbOK, vbExclamation, "Tallora");
    Click(f, "cmdSave");
    msgs.Expect("Computer Name is empty", vbOK, vbExclamation, "Tallora");
    f->txtComputerName->setText("  ");
    Click(f, "cmdDelete");

    f->mshlist->setRow(2);
    f->mshlist_Click();
    EXPECT_EQ(f->txtSaveAs->text(), "HR");
    msgs.Expect("Are you sure you want to delete?", vbNo, vbQuestion + vbYesNo, "Tallora");
    Click(f, "cmdDelete");
    msgs.Expect("Are you sure you want to delete?", vbYes);
    msgs.Expect("Data has been successfully deleted.", vbOK, vbInformation, "Tallora");
    TakeSent();
    Click(f, "cmdDelete");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Delete_ComputerName"), QStringList{"proc_TIMEKEEPING_Delete_ComputerName 'HR-PC' "});
    // the list read again, each computer's row with it
    EXPECT_EQ(Sent().mid(Sent().size() - 2), (QStringList{"proc_TIMEKEEPING_Load_ComputerName", "SELECT * FROM tbcComputerName"}));
    EXPECT_EQ(GridRows(f->mshlist, {0}), QStringList{"GATE-PC1"});
    EXPECT_TRUE(f->txtComputerName->text().isEmpty());

    // a name another user deleted after the list was loaded: nothing sent, nothing said deleted
    f->mshlist->setRow(1);
    f->mshlist_Click();
    Sql("DELETE FROM tbcComputerName");
    msgs.Expect("Are you sure you want to delete?", vbYes);
    msgs.Expect("Nothing was deleted: the computer name is no longer on file.", vbOK, vbExclamation, "Tallora");
    TakeSent();
    Click(f, "cmdDelete");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Delete_ComputerName").isEmpty());
}

TEST_F(DTRComputerName, TypingNotSavedIsAskedAboutBeforeARowOrClosingDropsIt)
{
    const QString question = QStringLiteral("Data has NOT been saved. Disregard changes?");
    Sql("INSERT INTO tbcComputerName VALUES ('GATE-PC1', 'GATE'), ('HR-PC', 'HR')");
    auto* f = Open<frmDTRComputerName>();
    f->show();

    // a row shown, then typing: No keeps the typing, on a row click and on closing alike
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EXPECT_FALSE(f->IsChanged());
    Type(f, "txtSaveAs", "x");
    EXPECT_TRUE(f->IsChanged());
    msgs.Expect(question, vbNo);
    f->mshlist->setRow(2);
    f->mshlist_Click();
    EXPECT_EQ(f->txtComputerName->text(), "GATE-PC1");
    EXPECT_EQ(f->txtSaveAs->text(), "GATEX");
    msgs.Expect(question, vbNo);
    Click(f, "cmdExit");
    ASSERT_EQ(Screens().Find<frmDTRComputerName>(), f);

    // a save clears the mark: closing then asks nothing
    msgs.Expect("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_FALSE(f->IsChanged());
    Type(f, "txtComputerName", "2");
    msgs.Expect(question, vbYes);
    Click(f, "cmdExit");
    EXPECT_EQ(Screens().Find<frmDTRComputerName>(), nullptr);
}

} // namespace
