// The DTR computer list: typed names upper-cased and saved, the empty-name refusals, a row's
// click filling the boxes, the deletion, and typing not saved asked about before it is dropped.
#include "platform/db/DbError.h"
#include "punchlogs/LogFilingsData.h"
#include "punchlogs/frmDTRComputerName.h"
#include "platform/ui/ScreenRegistry.h"
#include "tests/punchlogs/FilingsFixture.h"

#include <QLineEdit>
#include <QTest>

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
    msgs.Expect("Are you sure you want to save?\r\nComputer Name: GATE-PC1", vbYes, vbQuestion + vbYesNo, "Tallora");
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Tallora");
    TakeSent();
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ComputerName"),
              QStringList{"proc_TIMEKEEPING_Save_ComputerName 'GATE-PC1', 'GATE O`CLOCK' "});
    EXPECT_EQ(GridRows(f->mshlist, {0, 1}), QStringList{"GATE-PC1\tGATE O`CLOCK"});
    EXPECT_EQ(f->txtComputerName->text(), "GATE-PC1");

    // a pasted name with an apostrophe reaches the server quoted
    f->txtComputerName->setText("o'hara-pc");
    msgs.Expect("Are you sure you want to save?\r\nComputer Name: O'HARA-PC", vbYes);
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName WHERE ComputerName = 'O''HARA-PC'"), 1);
}

// A listed name typed into the box loads its row as a click does (Enter or leaving the box): the
// stored row typed again is then nothing to save, and another Save As for it is a change, saved.
TEST_F(DTRComputerName, ATypedListedNameLoadsItsRowBeforeAnyWrite)
{
    Sql("INSERT INTO tbcComputerName (ComputerName, SaveAs) VALUES ('GATE-PC1', 'MAIN GATE')");
    auto* f = Open<frmDTRComputerName>();
    Type(f, "txtComputerName", "gate-pc1");
    QTest::keyClick(f->txtComputerName, Qt::Key_Return);
    EXPECT_EQ(f->txtSaveAs->text(), "MAIN GATE");
    EXPECT_FALSE(f->IsChanged());
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ComputerName"), QStringList());
    f->txtSaveAs->clear();
    Type(f, "txtSaveAs", "north gate");
    msgs.Expect("Are you sure you want to save?\r\nComputer Name: GATE-PC1", vbYes);
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName WHERE ComputerName = 'GATE-PC1' AND SaveAs = 'NORTH GATE'"), 1);
}

// A listed name typed over the row shown (or over nothing) never writes the row of that name
// unseen: Save and Delete load it and write nothing, or, over a Save As typed for another row,
// refuse; the next press acts on the row then shown, and its question names it.
TEST_F(DTRComputerName, ANameTypedOverTheRowShownNeverWritesAnotherStoredRow)
{
    Sql("INSERT INTO tbcComputerName VALUES ('GATE-PC1', 'MAIN GATE'), ('HR-PC', 'HR'), ('WAREHOUSE-PC', 'WAREHOUSE')");
    const QString all = QStringLiteral("SELECT ComputerName, SaveAs FROM tbcComputerName ORDER BY ComputerName");
    const auto stored = Rows(all);
    auto* f = Open<frmDTRComputerName>();
    const auto typeOver = [&](int row, const char* name) {
        f->mshlist->setRow(row);
        f->mshlist_Click();
        f->txtComputerName->selectAll();
        Type(f, "txtComputerName", name);   // no Enter, no Tab: the box is not left
    };
    // GATE-PC1 shown, HR-PC typed over its name: Delete shows HR-PC's row and deletes nothing
    typeOver(1, "HR-PC");
    msgs.Expect("HR-PC is on file: its stored row is shown now. Nothing was deleted.", vbOK, vbExclamation, "Tallora");
    Click(f, "cmdDelete");
    EXPECT_EQ(Rows(all), stored);
    EXPECT_EQ(f->txtSaveAs->text(), "HR");
    EXPECT_EQ(f->mshlist->Row(), 2);
    // then Delete acts on HR-PC, shown, and its question names it
    msgs.Expect("Are you sure you want to delete?\r\nComputer Name: HR-PC", vbNo);
    Click(f, "cmdDelete");
    EXPECT_EQ(Rows(all), stored);

    // WAREHOUSE-PC shown, GATE-PC1 typed over its name: Save writes nothing to GATE-PC1
    typeOver(3, "GATE-PC1");
    msgs.Expect("GATE-PC1 is on file: its stored row is shown now. Data has NOT been saved.", vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_EQ(Rows(all), stored);
    EXPECT_EQ(f->txtSaveAs->text(), "MAIN GATE");

    // a Save As typed first, then a listed name over the row shown: refused, the typing kept
    f->mshlist->setRow(3);
    f->mshlist_Click();
    Type(f, "txtSaveAs", "X");
    f->txtComputerName->selectAll();
    Type(f, "txtComputerName", "GATE-PC1");
    QTest::keyClick(f->txtComputerName, Qt::Key_Return);   // not loaded over the typed Save As
    EXPECT_EQ(f->txtSaveAs->text(), "WAREHOUSEX");
    msgs.Expect("GATE-PC1 is on file and its row is not the one shown. Choose it from the list (or type its name and press "
                "Enter) before changing it. Data has NOT been saved.",
                vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_EQ(Rows(all), stored);
    EXPECT_EQ(f->txtSaveAs->text(), "WAREHOUSEX");
    f->MarkSaved();
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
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
    msgs.Expect("Are you sure you want to save?\r\nComputer Name: HR-PC", vbYes);
    msgs.Expect("Nothing was saved: another user changed this computer name since it was shown (Save As).", vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_EQ(f->txtSaveAs->text(), "HR THEIRS");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 1), "HR THEIRS");
    EXPECT_FALSE(f->IsChanged());

    f->txtSaveAs->setText("HR AGAIN");
    msgs.Expect("Are you sure you want to save?\r\nComputer Name: HR-PC", vbYes);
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
    msgs.Expect("Are you sure you want to delete?\r\nComputer Name: HR-PC", vbNo, vbQuestion + vbYesNo, "Tallora");
    Click(f, "cmdDelete");
    msgs.Expect("Are you sure you want to delete?\r\nComputer Name: HR-PC", vbYes);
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
    msgs.Expect("Are you sure you want to delete?\r\nComputer Name: GATE-PC1", vbYes);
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
    msgs.Expect("Are you sure you want to save?\r\nComputer Name: GATE-PC1", vbYes);
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_FALSE(f->IsChanged());
    Type(f, "txtComputerName", "2");
    msgs.Expect(question, vbYes);
    Click(f, "cmdExit");
    EXPECT_EQ(Screens().Find<frmDTRComputerName>(), nullptr);
}

} // namespace
