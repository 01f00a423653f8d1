/*
 * Drives the weekly fixed-schedule screen end to end through a fixture that seeds the database,
 * scripts message boxes and records the SQL sent. The tests cover saving a week day by day,
 * refusing incomplete weeks, stopping on rows another user changed, deleting, marking, and copying
 * marked weeks into dated schedules that DTR processing then reads. WeeklySchedule adds helpers to
 * seed three weeks, open the screen with the payroll setup loaded, type a week, mark a row and
 * read dated rows. Each test scripts its boxes in order with msgs.Expect before the click that
 * raises them; a box nobody scripted fails the test. TakeSent empties the recorded SQL, so later
 * checks see only what later clicks sent.
 */
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/db/LoadedRows.h"
#include "platform/ui/DTPicker.h"
#include "processing/frmProcessDTR.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmBuildFixedScheduleDate.h"
#include "tests/shifts/ShiftsFixture.h"
#include "tests/support/Screenshots.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tallora;

namespace {

// Only the start of the save question is fixed. The screen appends the employee, so several tests
// match just this prefix.
const QString kSaveQuestion = QStringLiteral("Are you sure you want to save?");
const QString kSaved = QStringLiteral("Data has been successfully saved.");
const QString kCopyQuestion =
    QStringLiteral("Schedules entered in the schedule entry will be overwritten.\r\nAre you sure you want to copy the fixed "
                   "schedule of the selected employee for the current cutoff?\r\n");

// Fixture for the weekly screen. Most tests open the screen through OpenScreen, so the payroll
// setup is loaded first.
class WeeklySchedule : public test::ShiftsTest {
protected:
    // Fixed weeks of 000001 (day shift, weekends off), 000002 (night shift with its break after
    // midnight) and 000003 (day shift) written as the save procedure writes them.
    void ArrangeWeeks()
    {
        // DayNum 1 to 7 runs Sunday to Saturday, as the stale-row messages show: DayNum 2 is named
        // Monday. Type 2 on 000002 is what the combo shows as SHIFTING.
        Sql(QStringLiteral(R"(
            INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES
              ('000001', 1, 'R', '1'), ('000001', 2, 'DS', '1'), ('000001', 3, 'DS', '1'), ('000001', 4, 'DS', '1'),
              ('000001', 5, 'DS', '1'), ('000001', 6, 'DS', '1'), ('000001', 7, 'R', '1'),
              ('000002', 1, 'N', '2'), ('000002', 2, 'N', '2'), ('000002', 3, 'N', '2'), ('000002', 4, 'N', '2'),
              ('000002', 5, 'N', '2'), ('000002', 6, 'R', '2'), ('000002', 7, 'R', '2'),
              ('000003', 1, 'R', '1'), ('000003', 2, 'D', '1'), ('000003', 3, 'D', '1'), ('000003', 4, 'D', '1'),
              ('000003', 5, 'D', '1'), ('000003', 6, 'D', '1'), ('000003', 7, 'R', '1');
        )"));
    }
    // Loads the payroll setup before opening. The copy tests depend on it for the current cutoff,
    // which their log remark gives as 01/01/2027 to 01/15/2027.
    frmBuildFixedSchedule* OpenScreen()
    {
        Ctx().gPayrollSetup().PayrollSetup();
        return Open<frmBuildFixedSchedule>();
    }
    // Index d runs 0 to 6, Sunday to Saturday, so `codes` must hold seven entries. Focus and clear
    // make the typed code replace the old one. An empty code leaves the box empty.
    void FillWeek(frmBuildFixedSchedule* f, const QStringList& codes)
    {
        for (int d = 0; d < 7; ++d) {
            f->txtFileValue[d]->setFocus();
            f->txtFileValue[d]->clear();
            Type(f, QStringLiteral("txtFileValue(%1)").arg(d), codes[d]);
            // The label is set from the shift list's text for the code, the way a typed code would
            // show it.
            f->lblDescription[d]->setText(Ctx().gListProvider->objShift().GetItem(codes[d]));
        }
    }
    // RowOf gives -1 for an employee not listed, and row 0 holds the headings, so the assertion
    // stops on a missing employee. A double click toggles the mark: a second one unmarks.
    void MarkRow(frmBuildFixedSchedule* f, const QString& empnum)
    {
        const int row = RowOf(f->mshlist, kFixedEmpnum, empnum);
        ASSERT_GT(row, 0) << empnum.toStdString();
        f->mshlist->setRow(row);
        f->mshlist_DblClick();
    }
    // The delete question, naming the employee as the list does.
    static QString DeleteQuestion(frmBuildFixedSchedule* f, const QString& empnum)
    {
        const int row = RowOf(f->mshlist, kFixedEmpnum, empnum);
        return QStringLiteral("Are you sure you want to delete the record?\r\nFixed schedule of ") + empnum + QLatin1Char(' ') +
               (row > 0 ? f->mshlist->TextMatrix(row, kFixedName).trimmed() : QString());
    }
    // Dated rows of one employee for one day, given as yyyy-mm-dd. They are ordered by TimeIn, so
    // the two halves of a split shift come in order.
    std::vector<QStringList> Dated(const QString& empnum, const QString& date)
    {
        return Rows(QStringLiteral("SELECT Code, TimeIn, TimeOut, Type FROM tbtMultiSched WHERE Empnum = '%1' "
                                   "AND sDate = '%2 00:00:00' ORDER BY TimeIn").arg(empnum, date));
    }
};

TEST_F(WeeklySchedule, ANewWeekIsSavedAsSevenDays)
{
    auto* f = OpenScreen();
    // The chooser answers the employee picker that New opens with 000004.
    Fenwood::ScriptedChooser lists;
    lists.Pick("000004");
    Click(f, "cmdNew");
    EXPECT_EQ(f->txtName->text(), "Garcia, Liza Tan");
    EXPECT_EQ(f->txtDepartment->text(), "Nursing");
    EXPECT_TRUE(f->cmdSave->isEnabled());
    // While a new week is being typed, the list is off.
    EXPECT_FALSE(f->mshlist->isEnabled());
    FillWeek(f, {"R", "D", "D", "DS", "DS", "N", "R"});
    // Index 1 stores type "2", as the sixth save call below shows. Setting the index alone does
    // not fire activated, so the signal is emitted by hand.
    f->CboType[5]->setCurrentIndex(1);
    emit f->CboType[5]->activated(1);
    // Drops the SQL sent by opening the screen and by New.
    TakeSent();
    // the question names the employee whose week it saves
    msgs.Expect(kSaveQuestion + QStringLiteral("\r\nFixed schedule of 000004 Garcia, Liza Tan"), vbYes, vbQuestion + vbYesNo,
                ApplicationTitle())
        .Expect(kSaved);
    Click(f, "cmdSave");

    // One save call per day, DayNum 1 to 7, with no delete before them. The last argument, 000010,
    // is the user saving, which the next test finds stored as EncodedBy.
    const QStringList sent = SentStarting("proc_TIMEKEEPING_Save_FixedSchedule ");
    EXPECT_TRUE(SentStarting("Delete").isEmpty());
    ASSERT_EQ(sent.size(), 7);
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(sent[d - 1].startsWith(QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule  '000004',  %1,  '").arg(d)))
            << sent[d - 1].toStdString();
    EXPECT_EQ(sent[5], "proc_TIMEKEEPING_Save_FixedSchedule  '000004',  6,  'N',  '2',  '000010' ");
    EXPECT_EQ(Rows("SELECT ShiftCode, SchedType FROM tbtFixedSchedule WHERE Empnum = '000004' ORDER BY DayNum"),
              (std::vector<QStringList>{{"R", "1"}, {"D", "1"}, {"D", "1"}, {"DS", "1"}, {"DS", "1"}, {"N", "2"}, {"R", "1"}}));
    EXPECT_GT(RowOf(f->mshlist, kFixedEmpnum, "000004"), 0);
    EXPECT_EQ(f->mshlist->Row(), RowOf(f->mshlist, kFixedEmpnum, "000004"));   // the list lights the week saved
    EXPECT_TRUE(f->mshlist->isEnabled());
    // After a save the day boxes stay locked until Edit.
    EXPECT_FALSE(f->txtFileValue[0]->isEnabled());
    EXPECT_EQ(f->txtFileValue[5]->text(), "N");
}

// A save writes the days changed and nothing else: with nothing edited it says so; after a save
// the week is shown as stored, types included, and Save waits for Edit (a second Save never
// sends the type lists' reset); days another user changed since the week was shown stop the
// save, which names them and shows the stored week on Yes.
TEST_F(WeeklySchedule, ASaveWritesOnlyTheDaysChangedAndNeverOverAnotherUsersChange)
{
    ArrangeWeeks();
    const QString week = QStringLiteral("SELECT DayNum, ShiftCode, SchedType, ifnull(EncodedBy,'') FROM tbtFixedSchedule "
                                        "WHERE Empnum = '000002' ORDER BY DayNum");
    const auto stored = Rows(week);
    auto* f = OpenScreen();
    MarkRow(f, "000002");   // night shifts, all "SHIFTING"
    EXPECT_EQ(f->CboType[0]->currentText(), "SHIFTING");
    // Edit followed by Save with nothing typed only informs: no SQL is sent and the stored week is
    // unchanged.
    Click(f, "cmdEdit");
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    Click(f, "cmdSave");
    EXPECT_TRUE(TakeSent().isEmpty());
    EXPECT_EQ(Rows(week), stored);

    // Monday changed: that day alone is written, with the user who saved it
    f->txtFileValue[1]->setFocus();
    f->txtFileValue[1]->clear();
    Type(f, QStringLiteral("txtFileValue(1)"), QStringLiteral("DS"));
    f->lblDescription[1]->setText(QStringLiteral("DAY SHIFT"));
    msgs.ExpectStartingWith(kSaveQuestion, vbYes).Expect(kSaved);
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_FixedSchedule "),
              QStringList{"proc_TIMEKEEPING_Save_FixedSchedule  '000002',  2,  'DS',  '2',  '000010' "});
    // Index 1 is DayNum 2. It now holds DS, keeps its type 2 and records encoder 000010.
    auto expected = stored;
    expected[1] = {"2", "DS", "2", "000010"};
    EXPECT_EQ(Rows(week), expected);
    // shown as stored, Save off until Edit
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    for (int d = 0; d < 7; ++d) EXPECT_EQ(f->CboType[d]->currentText(), "SHIFTING") << d;
    EXPECT_EQ(f->txtFileValue[1]->text(), "DS");
    msgs.Expect("There is nothing to save.");   // Save called once more all the same: the types as stored
    // The handler is called directly because the Save button is off.
    f->cmdSave_Click();
    EXPECT_EQ(Rows(week), expected);

    // another user changes Monday and Friday; this screen, still showing DS, changes Monday
    Sql("UPDATE tbtFixedSchedule SET ShiftCode = 'D' WHERE Empnum = '000002' AND DayNum IN (2, 6)");
    const auto others = Rows(week);
    Click(f, "cmdEdit");
    f->txtFileValue[1]->setFocus();
    f->txtFileValue[1]->clear();
    Type(f, QStringLiteral("txtFileValue(1)"), QStringLiteral("N"));
    f->lblDescription[1]->setText(QStringLiteral("NIGHT"));
    msgs.ExpectStartingWith(kSaveQuestion, vbYes);
    // Only Monday is named. Friday was also changed by the other user, but this save does not
    // touch it. Yes discards the typed week and shows the stored one without writing.
    msgs.Expect(StaleRowsText({"Monday"}), vbYes, vbYesNo + vbExclamation, "Warning!");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows(week), others);
    EXPECT_EQ(f->txtFileValue[1]->text(), "D");   // the stored week shown
    EXPECT_EQ(f->txtFileValue[5]->text(), "D");
    EXPECT_FALSE(f->IsChanged());
    EXPECT_FALSE(f->cmdSave->isEnabled());

    // a day the other user left alone is saved over his change of another day
    Sql("UPDATE tbtFixedSchedule SET ShiftCode = 'DS' WHERE Empnum = '000002' AND DayNum = 6");
    Click(f, "cmdEdit");
    f->txtFileValue[2]->setFocus();
    f->txtFileValue[2]->clear();
    Type(f, QStringLiteral("txtFileValue(2)"), QStringLiteral("D"));
    f->lblDescription[2]->setText(QStringLiteral("DAY"));
    msgs.ExpectStartingWith(kSaveQuestion, vbYes).Expect(kSaved);
    Click(f, "cmdSave");
    // DayNum 3 is saved as D, while DayNum 6 keeps the other user's DS.
    EXPECT_EQ(Rows("SELECT ShiftCode FROM tbtFixedSchedule WHERE Empnum = '000002' AND DayNum IN (3, 6) ORDER BY DayNum"),
              (std::vector<QStringList>{{"D"}, {"DS"}}));

    // a new week for an employee another user gave a week meanwhile: nothing written
    Fenwood::ScriptedChooser lists;
    lists.Pick("000004");
    Click(f, "cmdNew");
    FillWeek(f, {"R", "D", "D", "D", "D", "D", "R"});
    // The other user's Sunday row arrives after the new week was typed, so the save names Sunday.
    // No keeps the typed week on screen and writes nothing: the count stays 1.
    Sql("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000004', 1, 'N', '1')");
    msgs.ExpectStartingWith(kSaveQuestion, vbYes);
    msgs.Expect(StaleRowsText({"Sunday"}), vbNo, vbYesNo + vbExclamation, "Warning!");
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule WHERE Empnum = '000004'"), 1);
    // The typed week is still unsaved, so the disregard question is scripted for when the test
    // ends.
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
}

TEST_F(WeeklySchedule, AnIncompleteWeekIsRefusedDayByDay)
{
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000001");
    Click(f, "cmdNew");
    FillWeek(f, {"R", "", "D", "D", "D", "D", "R"});
    TakeSent();
    // The first empty day is named, and nothing is sent.
    msgs.Expect("Schedule for Monday is empty.\r\nData has NOT been saved.", vbOK, vbInformation, ApplicationTitle());
    Click(f, "cmdSave");
    FillWeek(f, {"R", "D", "D", "XX", "D", "D", "R"});
    // A code the shift list lacks is refused, naming its day.
    msgs.Expect("Schedule for Wednesday doesn't exists. \r\nData has NOT been saved.");
    Click(f, "cmdSave");
    EXPECT_TRUE(TakeSent().isEmpty());
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
}

TEST_F(WeeklySchedule, AFailedSaveLeavesTheOldWeekWhole)
{
    ArrangeWeeks();
    // Writes of DayNum 5 fail with "disk full". The save has already reached days 2 to 4 when that
    // happens.
    test::RefuseWrites(Engine(), "tbtFixedSchedule", "NEW.DayNum = 5", "disk full");
    auto* f = OpenScreen();
    MarkRow(f, "000001");
    Click(f, "cmdEdit");
    FillWeek(f, {"R", "D", "D", "D", "D", "D", "R"});
    msgs.ExpectStartingWith(kSaveQuestion, vbYes);
    // The save throws DbError. The checks below show that day 2 is still DS and all seven rows
    // remain, so the failed save changed none of the stored week.
    EXPECT_THROW(f->cmdSave_Click(), DbError);
    EXPECT_EQ(Rows("SELECT ShiftCode FROM tbtFixedSchedule WHERE Empnum = '000001' AND DayNum = 2").front().front(), "DS");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule WHERE Empnum = '000001'"), 7);
    EXPECT_TRUE(f->IsChanged());   // the typed week is still there to try again
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
}

TEST_F(WeeklySchedule, AnEmployeeOfAnotherGroupOrWithAWeekIsNotTaken)
{
    ArrangeWeeks();
    Setting("WithSelectionByReportGroup", "1");
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000004");
    // 000004 belongs to another report group than RG1, so New refuses it and the screen stays
    // empty.
    msgs.Expect("You are only allowed to add employee from Group One.", vbOK, vbExclamation, "Message");
    Click(f, "cmdNew");
    EXPECT_EQ(f->txtEmpnum->text(), "");
    EXPECT_FALSE(f->cmdSave->isEnabled());

    // The first choice, 000002, is refused because it already has a week. The chooser opens again
    // and is closed. Shown counts 3: one opening for the first New, then two for this one.
    lists.Pick("000002").Close();
    msgs.Expect("Employee has already fixed schedule. Please select another employee.");
    Click(f, "cmdNew");
    EXPECT_EQ(lists.Shown.size(), 3);
    EXPECT_EQ(f->txtEmpnum->text(), "");
    EXPECT_FALSE(f->cmdSave->isEnabled());
}

TEST_F(WeeklySchedule, EditAndSaveStayOffWhileNoEmployeeIsShown)
{
    ArrangeWeeks();
    Setting("WithSelectionByReportGroup", "1");
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    // Checks that the screen shows no employee and that Edit, Save and Delete are all off. `after`
    // names the step in the failure output.
    const auto expectNoCommands = [&](const char* after) {
        EXPECT_EQ(f->txtEmpnum->text(), "") << after;
        EXPECT_FALSE(f->cmdEdit->isEnabled()) << after;
        EXPECT_FALSE(f->cmdSave->isEnabled()) << after;
        EXPECT_FALSE(f->cmdDelete->isEnabled()) << after;
    };
    // a double click on the headings shows nobody
    f->mshlist->setRow(0);
    f->mshlist_DblClick();
    expectNoCommands("a double click on the headings");

    // New for an employee of another group, after a shown one
    MarkRow(f, "000002");
    ASSERT_TRUE(f->cmdEdit->isEnabled());
    lists.Pick("000004");
    msgs.Expect("You are only allowed to add employee from Group One.", vbOK, vbExclamation, "Message");
    Click(f, "cmdNew");
    expectNoCommands("a refused New");

    // New closed without a choice, after a shown one
    MarkRow(f, "000002");
    // The chooser is closed without a pick, which counts as a cancelled New.
    lists.Close();
    Click(f, "cmdNew");
    expectNoCommands("a cancelled New");
    test::SaveScreenshot(f, QStringLiteral("frmBuildFixedSchedule-nobody.png"));
}

TEST_F(WeeklySchedule, DeleteRemovesTheWeekAndEmptiesTheScreen)
{
    ArrangeWeeks();
    auto* f = OpenScreen();
    MarkRow(f, "000003");
    EXPECT_EQ(f->lblDescription[1]->text(), "DAY");
    // The delete question defaults to No (vbDefaultButton2).
    msgs.Expect(DeleteQuestion(f, "000003"), vbYes, vbQuestion + vbYesNo + vbDefaultButton2)
        .Expect("Record has been successfully deleted.");
    Click(f, "cmdDelete");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Delete_FixedSchedule").back(), "proc_TIMEKEEPING_Delete_FixedSchedule '000003' ");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule WHERE Empnum = '000003'"), 0);
    // The deleted employee's row leaves the list as well.
    EXPECT_EQ(RowOf(f->mshlist, kFixedEmpnum, "000003"), -1);
    EXPECT_EQ(f->txtEmpnum->text(), "");
    EXPECT_FALSE(f->cmdEdit->isEnabled());
}

// A week another user changed or deleted since it was shown is not deleted: the days are named
// and the stored week offered.
TEST_F(WeeklySchedule, DeleteLeavesAWeekAnotherUserChangedSinceItWasShown)
{
    ArrangeWeeks();
    auto* f = OpenScreen();
    MarkRow(f, "000003");
    const QString week = QStringLiteral("SELECT Empnum, DayNum, ShiftCode, SchedType FROM tbtFixedSchedule ORDER BY Empnum, DayNum");
    // The other user changes one day after the screen showed the week.
    Sql("UPDATE tbtFixedSchedule SET ShiftCode = 'N' WHERE Empnum = '000003' AND DayNum = 2");
    const auto others = Rows(week);
    msgs.Expect(DeleteQuestion(f, "000003"), vbYes, vbQuestion + vbYesNo + vbDefaultButton2)
        .Expect(StaleRowsText({"Monday"}), vbYes, vbYesNo + vbExclamation, "Warning!");
    Click(f, "cmdDelete");
    EXPECT_EQ(Rows(week), others);
    EXPECT_EQ(f->txtFileValue[1]->text(), "N");   // the stored week shown

    // deleted by the other user meanwhile: nothing sent, nothing said to have been deleted
    Sql("DELETE FROM tbtFixedSchedule WHERE Empnum = '000003'");
    msgs.Expect(DeleteQuestion(f, "000003"), vbYes, vbQuestion + vbYesNo + vbDefaultButton2)
        .Expect(StaleRowsText({"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}), vbNo,
                vbYesNo + vbExclamation, "Warning!");
    // Counts the delete calls so far, so the check after the click proves that none was sent.
    const int deletes = int(SentStarting("proc_TIMEKEEPING_Delete_FixedSchedule").size());
    Click(f, "cmdDelete");
    EXPECT_EQ(int(SentStarting("proc_TIMEKEEPING_Delete_FixedSchedule").size()), deletes);
}

// The week shown follows the row the list lights (a search, a click), so Delete deletes the
// week of the employee lit, and its question names him; unsaved changes are kept on No, and
// the list lights their employee again.
TEST_F(WeeklySchedule, TheWeekShownFollowsTheRowLitAndDeleteNamesItsEmployee)
{
    ArrangeWeeks();
    auto* f = OpenScreen();
    MarkRow(f, "000003");
    ASSERT_EQ(f->txtEmpnum->text(), "000003");
    const int reyes = RowOf(f->mshlist, kFixedEmpnum, "000001");
    ASSERT_TRUE(f->mshlist->TextMatrix(reyes, kFixedName).startsWith("Reyes"));
    f->txtSearch->setFocus();
    // Typing in the search box lights the first row that matches and shows that row's week.
    Type(f, "txtSearch", "REY");
    EXPECT_EQ(f->mshlist->Row(), reyes);
    EXPECT_EQ(f->txtEmpnum->text(), "000001");
    EXPECT_EQ(f->txtFileValue[1]->text(), "DS");
    EXPECT_TRUE(f->cmdDelete->isEnabled());
    EXPECT_FALSE(f->IsMarked(reyes));   // lighting a row does not mark it
    test::SaveScreenshot(f, QStringLiteral("frmBuildFixedSchedule-search.png"));

    // The question names 000001, the lit row, not 000003, which was marked earlier.
    msgs.Expect(DeleteQuestion(f, "000001"), vbYes).Expect("Record has been successfully deleted.");
    Click(f, "cmdDelete");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule WHERE Empnum = '000001'"), 0);
    // The marked 000003 keeps its seven days.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule WHERE Empnum = '000003'"), 7);

    // a click shows the week of the row clicked
    const int obrien = RowOf(f->mshlist, kFixedEmpnum, "000003");
    f->mshlist->setRow(obrien);
    emit f->mshlist->Click();
    EXPECT_EQ(f->txtEmpnum->text(), "000003");
    Click(f, "cmdEdit");
    f->txtFileValue[2]->setFocus();
    f->txtFileValue[2]->clear();
    Type(f, "txtFileValue(2)", "N");
    ASSERT_TRUE(f->IsChanged());
    const int santos = RowOf(f->mshlist, kFixedEmpnum, "000002");
    f->mshlist->setRow(santos);
    // Answering No keeps the unsaved change and leaves the shown employee in place.
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo);
    emit f->mshlist->Click();
    EXPECT_EQ(f->txtEmpnum->text(), "000003");
    EXPECT_EQ(f->txtFileValue[2]->text(), "N");
    EXPECT_EQ(f->mshlist->Row(), obrien);
    // Clears the change flag, so this test ends without the disregard question that other tests
    // with unsaved weeks script.
    f->MarkSaved();
}

// Copy writes the weeks as stored: a week shown with changes not saved is saved first (Yes,
// the marks kept for the copy), dropped (No) or the copy is not made (Cancel).
TEST_F(WeeklySchedule, CopyAsksToSaveOrDropAWeekShownWithChanges)
{
    ArrangeWeeks();
    auto* f = OpenScreen();
    MarkRow(f, "000001");
    // Index 6 is Saturday, DayNum 7, stored as R for 000001.
    const auto editSaturday = [&] {
        Click(f, "cmdEdit");
        f->txtFileValue[6]->setFocus();
        f->txtFileValue[6]->clear();
        Type(f, "txtFileValue(6)", "D");
        f->lblDescription[6]->setText("DAY");
        ASSERT_TRUE(f->IsChanged());
    };
    const QString question = "The fixed schedule of 000001 shown has changes that are not saved; Copy copies the schedules "
                             "as stored.\r\nSave the changes before copying? (No discards them.)";
    editSaturday();
    TakeSent();
    // Cancel makes no copy and keeps the typed D.
    msgs.Expect(question, vbCancel, vbQuestion + vbYesNoCancel, ApplicationTitle());
    Click(f, "cmdCopy");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule").isEmpty());
    EXPECT_EQ(f->txtFileValue[6]->text(), "D");

    // No: the week shown as stored again, and the stored Saturday copied
    msgs.Expect(question, vbNo).Expect(kCopyQuestion, vbYes).Expect("1 schedule(s) have been successfully copied.");
    Click(f, "cmdCopy");
    EXPECT_EQ(f->txtFileValue[6]->text(), "R");
    EXPECT_FALSE(f->IsChanged());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule WHERE Empnum = '000001' AND ShiftCode = 'D'"), 0);
    // 2027-01-03 is a Sunday, so 2027-01-09 is the Saturday of that week. Its dated row is the
    // stored R.
    EXPECT_EQ(Dated("000001", "2027-01-09").front().front(), "R");

    // Yes: the week saved as shown, the employee still marked, the Saturday shown copied
    editSaturday();
    // Yes saves the week first, then the copy question follows as usual.
    msgs.Expect(question, vbYes).Expect(kSaved).Expect(kCopyQuestion, vbYes).Expect("1 schedule(s) have been successfully copied.");
    Click(f, "cmdCopy");
    EXPECT_EQ(Rows("SELECT ShiftCode FROM tbtFixedSchedule WHERE Empnum = '000001' AND DayNum = 7"),
              std::vector<QStringList>{{"D"}});
    EXPECT_TRUE(f->IsMarked(RowOf(f->mshlist, kFixedEmpnum, "000001")));
    EXPECT_EQ(Dated("000001", "2027-01-09").front().front(), "D");
    EXPECT_FALSE(f->IsChanged());
}

TEST_F(WeeklySchedule, MarksToggleAndTheListShowsOnlyTheUsersDepartments)
{
    ArrangeWeeks();
    Sql("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000004', 1, 'R', '1')");
    Ctx().gUserLevel = QStringLiteral("02");
    // Holding D0 does not admit D02, so 000004 is left out.
    UserHolds(QStringLiteral("D0, D01"));
    auto* f = OpenScreen();
    EXPECT_EQ(RowOf(f->mshlist, kFixedEmpnum, "000004"), -1);   // D02 is not the user's
    // Four rows: the headings plus three employees.
    ASSERT_EQ(f->mshlist->Rows(), 4);
    test::SaveScreenshot(f, QStringLiteral("frmBuildFixedSchedule.png"));
    f->mshlist->setRow(1);
    f->mshlist_DblClick();
    EXPECT_TRUE(f->IsMarked(1));
    // Select-all inverts each mark. Row 1, marked, becomes unmarked while the others become
    // marked, and a second click flips them all back.
    Click(f, "chkSelectAll");
    EXPECT_FALSE(f->IsMarked(1));
    EXPECT_TRUE(f->IsMarked(2));
    Click(f, "chkSelectAll");
    EXPECT_TRUE(f->IsMarked(1));
    EXPECT_FALSE(f->IsMarked(2));
}

TEST_F(WeeklySchedule, TheListHoldsNamedWeeksAndTheGridOnlyWhatItShows)
{
    ArrangeWeeks();
    Sql("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000004', 1, 'R', '1')");
    // The list comes ordered by name. A week with only Sunday stored gets empty codes for the six
    // other days.
    const std::vector<FixedWeek> weeks = FixedScheduleData().List(FixedScheduleData::ListText(false, false, "", ""));
    ASSERT_EQ(weeks.size(), 4u);
    EXPECT_EQ(weeks.front().empnum, "000004");   // Garcia: by name
    EXPECT_EQ(weeks.front().shiftCodes, QStringList({"R", "", "", "", "", "", ""}));
    EXPECT_EQ(weeks.front().department, "D02");
    EXPECT_EQ(weeks.front().reportGroup, "RG2");
    EXPECT_EQ(weeks.back().empnum, "000002");
    EXPECT_EQ(weeks.back().shiftCodes, QStringList({"N", "N", "N", "N", "N", "R", "R"}));
    EXPECT_EQ(weeks.back().typeCodes, QStringList(7, "2"));

    // Garcia's row is left out for a user without D02: every row after it still opens its own
    // week, and a tick copies its own employee.
    Ctx().gUserLevel = QStringLiteral("02");
    UserHolds(QStringLiteral("D01"));
    auto* f = OpenScreen();
    ASSERT_EQ(f->mshlist->Cols(), kFixedListColumns);
    ASSERT_EQ(f->mshlist->Rows(), 4);
    const QString names[] = {"000003", "000001", "000002"};
    // Rows 1 to 3 are 000003, 000001 and 000002, in name order.
    for (int r = 1; r < 4; ++r) EXPECT_EQ(f->mshlist->TextMatrix(r, kFixedEmpnum), names[r - 1]);
    f->mshlist->setRow(3);
    f->mshlist_DblClick();
    EXPECT_EQ(f->txtEmpnum->text(), "000002");
    EXPECT_EQ(f->txtFileValue[0]->text(), "N");
    // The stored type tag is "2", which the combo shows as SHIFTING.
    EXPECT_EQ(f->TypeTag(0), "2");
    EXPECT_EQ(f->CboType[0]->currentText(), "SHIFTING");
    TakeSent();
    msgs.Expect(kCopyQuestion, vbYes).Expect("1 schedule(s) have been successfully copied.");
    Click(f, "cmdCopy");
    // The copy is sent only for the row marked by the double click.
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule"), QStringList({"proc_TIMEKEEPING_Copy_FixedSchedule '000002', '', '', '000010', '0'"}));
}

TEST_F(WeeklySchedule, CopyWritesTheMarkedWeeksAsDatedSchedulesThatProcessingReads)
{
    ArrangeWeeks();
    Setting("WithUserLogs", "1");
    // An old dated row on 2027-01-05. The copy must replace it.
    Sql("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut) VALUES "
        "('000001', '2027-01-05 00:00:00', 'OLD', '2027-01-05 09:00:00', '2027-01-05 10:00:00')");
    // Punches at 07:58 and 17:02 on that Tuesday, which processing reads below.
    Sql("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000001', '2027-01-05 07:58:00', 'I'), "
        "('000001', '2027-01-05 17:02:00', 'O')");
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    auto* f = OpenScreen();
    for (const char* e : {"000001", "000002", "000003"}) MarkRow(f, e);
    TakeSent();
    // The copy question defaults to No.
    msgs.Expect(kCopyQuestion, vbYes, vbQuestion + vbYesNo + vbDefaultButton2, ApplicationTitle())
        .Expect("3 schedule(s) have been successfully copied.", vbOK, vbInformation);
    Click(f, "cmdCopy");
    QStringList copies = SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule");
    // Sorted, so the check does not depend on the order in which the marked rows are sent. The two
    // empty quotes stand where a range copy sends its dates.
    copies.sort();
    EXPECT_EQ(copies.join(QLatin1Char('|')).toStdString(),
              "proc_TIMEKEEPING_Copy_FixedSchedule '000001', '', '', '000010', '0'|"
              "proc_TIMEKEEPING_Copy_FixedSchedule '000002', '', '', '000010', '0'|"
              "proc_TIMEKEEPING_Copy_FixedSchedule '000003', '', '', '000010', '0'");

    // Tuesday 01/05/2027: the day shift in two rows split at its break, replacing what was there.
    EXPECT_EQ(Dated("000001", "2027-01-05"),
              (std::vector<QStringList>{{"DS", "2027-01-05 08:00:00", "2027-01-05 12:00:00", "1"},
                                        {"DS", "2027-01-05 13:00:00", "2027-01-05 17:00:00", "1"}}));
    // Sunday 01/03: the rest day has no times.
    EXPECT_EQ(Dated("000001", "2027-01-03"), (std::vector<QStringList>{{"R", "<NULL>", "<NULL>", "1"}}));
    // The night shift: its break starts before midnight and ends after it; time out the next morning.
    EXPECT_EQ(Dated("000002", "2027-01-05"),
              (std::vector<QStringList>{{"N", "2027-01-05 22:00:00", "2027-01-05 23:30:00", "2"},
                                        {"N", "2027-01-06 00:30:00", "2027-01-06 06:00:00", "2"}}));
    // Nothing is written past the cutoff's last day, 01/15/2027.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND sDate > '2027-01-15 00:00:00'"), 0);
    // One log row per copied employee.
    EXPECT_EQ(Rows("SELECT UserId, Empnum, Remarks FROM tbtUserLogs ORDER BY LogId").size(), 3);
    EXPECT_EQ(Rows("SELECT Remarks FROM tbtUserLogs WHERE Empnum = '000002'").front().front(),
              "Copied schedule from Fixed Schedule Entry for the cutoff 01/01/2027 and 01/15/2027");

    // Processing then reads the copied rows: the Tuesday of 000001 is a worked day of 8 hours.
    auto dtr = std::make_unique<frmProcessDTR>();
    dtr->Form_Load();
    // Column 1 of the processing list holds the employee number.
    const int row = RowOf(dtr->mshEmpList, 1, "000001");
    ASSERT_GT(row, 0);
    dtr->mshEmpList->setRow(row);
    dtr->mshEmpList_DblClick();
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes).Expect("Processing done!");
    dtr->cmdCompute_Click();
    const auto day = Rows("SELECT SchedMin, WorkMin, TardyMin FROM tbtDataMonth WHERE Empnum = '000001' AND Kind = 'W' "
                          "AND TransDate = '2027-01-05 00:00:00' ORDER BY TimeIn");
    ASSERT_EQ(day.size(), 2);
    // Each half of the split shift is 240 scheduled minutes: 08:00 to 12:00 and 13:00 to 17:00.
    // The punches at 07:58 and 17:02 cover both halves, so all 240 minutes count as worked with no
    // tardiness.
    EXPECT_EQ(day[0], QStringList({"240", "240", "0"}));
    EXPECT_EQ(day[1], QStringList({"240", "240", "0"}));
    // Rows for the other DS days of the cutoff were produced too, more than ten of them.
    EXPECT_GT(Count("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '000001' AND Kind = 'W' AND ShiftCode = 'DS'"), 10);
}

TEST_F(WeeklySchedule, CopyIsRefusedOnceThePeriodIsUploadedAndLocked)
{
    ArrangeWeeks();
    Setting("LockTimekeepingAfterUploadToPayroll", "1");
    // Marks every payroll period as uploaded.
    Sql("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'");
    auto* f = OpenScreen();
    MarkRow(f, "000001");
    TakeSent();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the schedule, "
                "please contact payroll master.", vbOK, vbCritical, "Message");
    Click(f, "cmdCopy");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 0);
}

TEST_F(WeeklySchedule, CopyWithNobodyMarkedSaysSoBeforeAnyQuestionOrDialog)
{
    ArrangeWeeks();
    bool dialogShown = false;
    for (const char* byRange : {"0", "1"}) {
        SCOPED_TRACE(byRange);
        Setting("CopyFixedScheduleByDateRange", byRange);
        Ctx().gPayrollSetup().PayrollSetup();
        auto* f = OpenScreen();
        MarkRow(f, "000001");
        MarkRow(f, "000001");   // marked and unmarked again
        TakeSent();
        // A question here fails the test (no box scripted); a range dialog would be closed and counted.
        dialogShown = false;
        // A zero-delay timer runs once the event loop turns, which includes inside a modal
        // dialog's own loop. If a range dialog opens, the timer closes it and records that it
        // opened.
        QTimer::singleShot(0, f, [&dialogShown] {
            if (auto* d = Screens().Find<frmBuildFixedScheduleDate>()) {
                dialogShown = true;
                d->cmdExit->click();
            }
        });
        msgs.Expect("Please mark the employee(s) whose fixed schedule is to be copied.", vbOK, vbExclamation, ApplicationTitle());
        Click(f, "cmdCopy");
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_FALSE(dialogShown);
        EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule").isEmpty());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 0);
        // Unloading gives each pass a freshly opened screen.
        Screens().Unload<frmBuildFixedSchedule>();
    }
}

TEST_F(WeeklySchedule, ARangeCopyAsksForItsDatesAndLogsTheRange)
{
    ArrangeWeeks();
    Setting("CopyFixedScheduleByDateRange", "1");
    Setting("WithUserLogs", "1");
    auto* f = OpenScreen();
    MarkRow(f, "000003");

    // To before From is refused and the dialog stays; a confirmed range is copied.
    QTimer::singleShot(0, f, [this] {
        auto* d = Screens().Find<frmBuildFixedScheduleDate>();
        ASSERT_NE(d, nullptr);
        // The From date starts at the cutoff's first day.
        EXPECT_EQ(d->dtpRange[0]->Date(), QDate(2027, 1, 1));
        // A From date of 02/02 with a To date of 02/01 is refused, and the dialog stays open.
        d->dtpRange[0]->setValue(QDate(2027, 2, 2));
        d->dtpRange[1]->setValue(QDate(2027, 2, 1));
        msgs.Expect("Date From must be earlier than the Date To.", vbOK, vbExclamation, "Message");
        d->cmdSave_Click();
        d->dtpRange[1]->setValue(QDate(2027, 2, 3));
        msgs.Expect("Schedules entered in the schedule entry will be overwritten.\r\nAre you sure you want to copy the "
                    "fixed schedule of the selected employee for the specified date range?\r\n", vbYes);
        msgs.Expect("1 schedule(s) have been successfully copied.");
        d->cmdSave_Click();
    });
    f->cmdCopy_Click();
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule").back(),
              "proc_TIMEKEEPING_Copy_FixedSchedule '000003', '02/02/2027','02/03/2027', '000010', '0'");
    // 2027-02-02 and 02-03 are a Tuesday and a Wednesday, both working days for 000003. Each day
    // gets two rows, so four rows in all.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000003'"), 4);
    EXPECT_EQ(Scalar("SELECT Remarks FROM tbtUserLogs"),
              "Copied schedule from Fixed Schedule Entry for the cutoff 02/02/2027 and 02/03/2027");

    // Closing the dialog copies nothing.
    QTimer::singleShot(0, f, [] { Screens().Find<frmBuildFixedScheduleDate>()->cmdExit->click(); });
    TakeSent();
    f->cmdCopy_Click();
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule").isEmpty());
}

TEST_F(WeeklySchedule, ALockedGroupOnlyListsAndTheSearchFindsANameAsTyped)
{
    ArrangeWeeks();
    Setting("WithSelectionByReportGroup", "1");
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    Ctx().gPayrollSetup().PayrollSetup();
    // With the setup recorded as opened by someone, the screen hides every command except Exit.
    Ctx().gPayrollSetup().setOpenedBy(QStringLiteral("Ana Reyes (000001)"));
    auto* f = Open<frmBuildFixedSchedule>();
    for (const char* name : {"cmdNew", "cmdEdit", "cmdSave", "cmdDelete", "cmdCopy"})
        EXPECT_TRUE(Control<QPushButton>(f, name)->isHidden()) << name;
    EXPECT_FALSE(f->cmdExit->isHidden());

    // The search looks at the text before the key just typed: "SA" then "N" finds Santos on "SA".
    Type(f, "txtSearch", "SA");
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), kFixedEmpnum), "000002");
    // The search still runs on "SA" alone, so Santos stays lit even though "SAX" matches nobody.
    Type(f, "txtSearch", "X");
    EXPECT_EQ(f->txtSearch->text(), "SAX");
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), kFixedEmpnum), "000002");
}

} // namespace
