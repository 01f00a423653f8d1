#include "platform/db/DbError.h"
#include "shifts/frmShiftSchedules.h"
#include "tests/shifts/ShiftsFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WhileAsked.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace tallora;

namespace {

class ShiftScreen : public test::ShiftsTest {
protected:
    frmShiftSchedules* OpenScreen()
    {
        auto* f = Open<frmShiftSchedules>();
        f->Form_Activate();
        return f;
    }
    void ChooseRow(frmShiftSchedules* f, const QString& code)
    {
        const int row = RowOf(f->mshPeriodList, kShiftCode, code);
        ASSERT_GT(row, 0) << code.toStdString();
        f->mshPeriodList->setRow(row);
        f->mshPeriodList_Click();
    }
    void EnterDayShift(frmShiftSchedules* f, const QString& code, const QString& description)
    {
        Type(f, "txtShift", code);
        Type(f, "txtDescription", description);
        SetBox(f->cmbHour[0], "08");
        SetBox(f->cmbHour[1], "17");
        SetBox(f->cmbHour[3], "12");
        SetBox(f->cmbHour[2], "13");
        ASSERT_TRUE(f->Compute_WorkingHR());
    }
};

TEST_F(ShiftScreen, ANewShiftIsSentAsTheExampleAndComesBackWhole)
{
    auto* f = OpenScreen();
    EXPECT_EQ(f->txtGracePeriod->text(), "5");
    EXPECT_EQ(f->mshPeriodList->Rows(), 6);
    test::SaveScreenshot(f, QStringLiteral("frmShiftSchedules.png"));
    Click(f, "cmdAdd");
    EXPECT_EQ(f->txtWorkingHr->text(), "24");   // the shown shift's break box was emptied: 00:00 to 00:00
    EnterDayShift(f, "XS", "DAY SHIFT");
    EXPECT_EQ(f->txtWorkingHr->text(), "8");
    TakeSent();
    msgs.Expect("Shift Details was successfully saved.");
    Click(f, "cmdSave");
    ASSERT_EQ(SentStarting("proc_TIMEKEEPING_Shift_Save").size(), 1);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Shift_Save").front(),
              "proc_TIMEKEEPING_Shift_Save 'XS','DAY SHIFT',8,0,17,0,13,0,12,0,'1',8,0,0,0,1,0");
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->IsChanged());

    // Reloaded from the list, every column is the one saved.
    ChooseRow(f, "XS");
    const ShiftRecord back = f->Details();
    EXPECT_EQ(back.description, "DAY SHIFT");
    EXPECT_EQ(QStringList({back.inHH, back.inMM, back.outHH, back.outMM, back.binHH, back.binMM, back.boutHH, back.boutMM}),
              QStringList({"08", "00", "17", "00", "13", "00", "12", "00"}));
    EXPECT_TRUE(back.active);
    EXPECT_EQ(back.workingHours, "8");
    EXPECT_EQ(back.payType, 1);
    EXPECT_FALSE(back.restDay);
    EXPECT_TRUE(f->optFileValue[0]->isChecked());
    EXPECT_FALSE(f->chkLesstoWorkingHr->isChecked());
}

TEST_F(ShiftScreen, TheListComesBackAsNamedShiftsAndTheGridShowsOnlyCodeAndDescription)
{
    const std::vector<ShiftRecord> list = ShiftData().List();
    ASSERT_EQ(list.size(), 5u);
    struct Case {
        const char* code;
        QStringList times;   // in, out, break end, break start
        const char* hours;
        const char* breakMinutes;
        bool restDay;
        const char* section;
    };
    const Case cases[] = {
        {"D", {"8", "0", "17", "0", "13", "0", "12", "0"}, "8", "0", false, "S01"},
        {"FB", {"8", "0", "17", "0", "0", "0", "0", "0"}, "8.5", "30", false, ""},
        {"N", {"22", "0", "6", "0", "0", "30", "23", "30"}, "7", "0", false, ""},
        {"R", {"0", "0", "0", "0", "0", "0", "0", "0"}, "0", "0", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto s = std::find_if(list.begin(), list.end(), [&](const ShiftRecord& r) { return r.code == c.code; });
        ASSERT_NE(s, list.end());
        EXPECT_EQ(QStringList({s->inHH, s->inMM, s->outHH, s->outMM, s->binHH, s->binMM, s->boutHH, s->boutMM}), c.times);
        EXPECT_EQ(s->workingHours, c.hours);
        EXPECT_EQ(s->breakMinutes, c.breakMinutes);
        EXPECT_EQ(s->restDay, c.restDay);
        EXPECT_EQ(s->section, c.section);
        EXPECT_TRUE(s->active);
        EXPECT_EQ(s->payType, 1);
    }

    // The grid holds what it shows, row for row with the list.
    auto* f = OpenScreen();
    ASSERT_EQ(f->mshPeriodList->Cols(), kShiftListColumns);
    ASSERT_EQ(f->mshPeriodList->Rows(), int(list.size()) + 1);
    for (int r = 1; r < f->mshPeriodList->Rows(); ++r) {
        EXPECT_EQ(f->mshPeriodList->TextMatrix(r, kShiftCode), list[size_t(r - 1)].code);
        EXPECT_EQ(f->mshPeriodList->TextMatrix(r, kShiftDesc), list[size_t(r - 1)].description);
    }
    // A row found by the search is shown from its own shift.
    Click(f, "searchOpt(1)");
    f->txtSearch->clear();
    Type(f, "txtSearch", "nig");
    f->mshPeriodList_Click();
    EXPECT_EQ(f->txtShift->text(), "N");
    EXPECT_EQ(f->cmbMin[3]->currentText(), "30");
    EXPECT_EQ(f->NextDayFlag(), 1);
}

TEST_F(ShiftScreen, AnApostropheArrivesAsABackQuoteAndEditingKeepsTheSection)
{
    auto* f = OpenScreen();
    ChooseRow(f, "D");
    EXPECT_EQ(f->lblDescription->text(), "Day Shift");   // the section of the stored shift
    Click(f, "cmdEdit");
    f->txtDescription->clear();
    Type(f, "txtDescription", "Mom's day");
    msgs.Expect("Shift Details was successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Shift_Save").back(),
              "proc_TIMEKEEPING_Shift_Save 'D','Mom`s day',8,0,17,0,13,0,12,0,'1',8,0,0,0,1,0");
    EXPECT_EQ(Rows("SELECT Description, SectionCode FROM tbcShifts WHERE Code = 'D'").front(),
              QStringList({"Mom`s day", "S01"}));
}

TEST_F(ShiftScreen, ACodeInUseIsToldWhileTypingAndRefusedAtSave)
{
    auto* f = OpenScreen();
    Click(f, "cmdAdd");
    msgs.Expect("The Shift Code you entered is in use.", vbOK);
    Type(f, "txtShift", "DX");             // D is in use; DX is not
    EXPECT_EQ(msgs.Shown.size(), 1);
    f->txtShift->clear();
    msgs.Expect("The Shift Code you entered is in use.").Expect("The Shift Code you entered is in use.\r\nNothing was saved.");
    Type(f, "txtShift", "R");               // the last listed shift
    Type(f, "txtDescription", "ANOTHER REST DAY");
    TakeSent();
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Shift_Save").isEmpty());
    EXPECT_EQ(Scalar("SELECT Description FROM tbcShifts WHERE Code = 'R'"), "REST DAY");
    f->MarkSaved();
}

// The code key compares without case: a new code equal to a stored one in another case is in use,
// and a code another user saved after the list was loaded is not overwritten either.
TEST_F(ShiftScreen, ANewCodeNeverReplacesAStoredShiftOfAnyCaseOrOneSavedMeanwhile)
{
    auto* f = OpenScreen();
    Click(f, "cmdAdd");
    msgs.Expect("The Shift Code you entered is in use.").Expect("The Shift Code you entered is in use.\r\nNothing was saved.");
    EnterDayShift(f, "fb", "LOWER CASE");   // told once typed, refused at save
    TakeSent();
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Shift_Save").isEmpty());
    EXPECT_EQ(Scalar("SELECT Description || ' ' || InHH FROM tbcShifts WHERE Code = 'FB'"), "FLEXI BREAK 8");

    // another user saves ZZ while this screen's list does not show it
    f->MarkSaved();
    Click(f, "cmdForceRefresh");
    Click(f, "cmdAdd");
    EnterDayShift(f, "ZZ", "MINE");
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, OutHH, Status, WorkingHrs) "
                       "VALUES ('zz', 'THEIRS', 6, 14, '1', 8)"));
    msgs.Expect(QStringLiteral("The Shift Code you entered is in use.\r\nAnother user has saved a shift with this code since "
                               "the list was shown. Nothing was saved."),
                vbOK, vbCritical);
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code = 'ZZ'"), 1);
    EXPECT_EQ(Scalar("SELECT Description || ' ' || InHH FROM tbcShifts WHERE Code = 'ZZ'"), "THEIRS 6");
    EXPECT_TRUE(f->IsChanged());   // what was typed stays, to be saved under another code
    f->MarkSaved();
}

// A description longer than its column is refused with its length, as every other text is: not
// cut to fifty characters and stored.
TEST_F(ShiftScreen, ADescriptionLongerThanItsColumnIsRefusedNotCut)
{
    const QString save = QStringLiteral("proc_TIMEKEEPING_Shift_Save 'LD','%1',8,0,17,0,13,0,12,0,'1',8,0,0,0,1,0");
    try {
        db.cn->Execute(save.arg(QString(51, QLatin1Char('A'))));
        ADD_FAILURE() << "a description of 51 characters was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), "The description is longer than 50 characters (51); nothing was saved.");
    }
    EXPECT_TRUE(Rows("SELECT Code FROM tbcShifts WHERE Code = 'LD'").empty());
    db.cn->Execute(save.arg(QString(50, QLatin1Char('A'))));
    EXPECT_EQ(Rows("SELECT Description FROM tbcShifts WHERE Code = 'LD'").front(), QStringList{QString(50, QLatin1Char('A'))});
}

TEST_F(ShiftScreen, ZeroWorkingHoursAreRefusedBeforeBlankCodeAndDescription)
{
    auto* f = OpenScreen();
    {
        // a blank shift whose break box was already empty: working hours 0
        f->optFileValue[1]->click();
        f->txtBreakMin->clear();
        f->MarkSaved();
    }
    Click(f, "cmdAdd");
    EXPECT_EQ(f->txtWorkingHr->text(), "0");
    TakeSent();
    msgs.Expect("Cannot save ZERO (0) Working Hour.");
    Click(f, "cmdSave");
    EXPECT_EQ(msgs.Shown.back().title, "Warning!");
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_TRUE(TakeSent().isEmpty());
}

TEST_F(ShiftScreen, ARangeErrorNamesTheBoxAndKeepsTheHours)
{
    auto* f = OpenScreen();
    ChooseRow(f, "DS");
    Click(f, "cmdEdit");
    SetBox(f->cmbMin[3], "60");
    msgs.Expect("Invalid time entered. Follow 00 to 59 minute format");
    EXPECT_FALSE(f->Compute_WorkingHR());
    EXPECT_EQ(msgs.Shown.back().style, vbCritical);
    EXPECT_EQ(f->txtWorkingHr->text(), "8");
    // a save with the box still out of range sends nothing
    TakeSent();
    msgs.Expect("Invalid time entered. Follow 00 to 59 minute format");
    Click(f, "cmdSave");
    EXPECT_TRUE(TakeSent().isEmpty());
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);   // closing with the unsaved time
}

TEST_F(ShiftScreen, AFlexibleBreakShiftShowsItsLessOption)
{
    auto* f = OpenScreen();
    ChooseRow(f, "FB");
    EXPECT_TRUE(f->optFileValue[1]->isChecked());
    EXPECT_FALSE(f->cmbHour[2]->isEnabled());
    EXPECT_EQ(f->txtWorkingHr->text(), "8.5");
    EXPECT_TRUE(f->chkLesstoWorkingHr->isChecked());
    ChooseRow(f, "N");
    EXPECT_FALSE(f->chkLesstoWorkingHr->isChecked());
    EXPECT_EQ(f->NextDayFlag(), 1);

    // less the break: 9 whole hours and 45 minutes
    ChooseRow(f, "FB");
    Click(f, "cmdEdit");
    f->txtBreakMin->setText("45");
    f->chkLesstoWorkingHr_Click();
    EXPECT_EQ(f->txtWorkingHr->text(), "8.25");
}

TEST_F(ShiftScreen, ComingBackKeepsUnsavedDetailsAndOtherwiseReloads)
{
    auto* f = OpenScreen();
    ChooseRow(f, "N");
    Click(f, "cmdEdit");
    Type(f, "txtDescription", " SHIFT");
    ASSERT_TRUE(f->IsChanged());
    Sql("INSERT INTO tbcShifts (Code, Description) VALUES ('ZZ', 'ADDED ELSEWHERE')");
    f->Form_Activate();
    EXPECT_EQ(f->txtDescription->text(), "NIGHT SHIFT");
    EXPECT_EQ(RowOf(f->mshPeriodList, kShiftCode, "ZZ"), -1);

    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
    Click(f, "cmdForceRefresh");
    f->Form_Activate();
    EXPECT_GT(RowOf(f->mshPeriodList, kShiftCode, "ZZ"), 0);
    EXPECT_EQ(f->txtShift->text(), "D");   // the first shift shown
}

// Coming back to the window (also the main window regaining the focus) shows the shift the user
// chose, as stored now, and leaves an edit under way as it is: Save changes that shift.
TEST_F(ShiftScreen, ComingBackKeepsTheShiftChosen)
{
    auto* f = OpenScreen();
    const auto others = Rows("SELECT * FROM tbcShifts WHERE Code <> 'N' ORDER BY Code");
    ChooseRow(f, "N");
    Sql("UPDATE tbcShifts SET Description = 'NIGHT, MOVED' WHERE Code = 'N'");
    f->Form_Activate();
    EXPECT_EQ(f->txtShift->text(), "N");
    EXPECT_EQ(f->txtDescription->text(), "NIGHT, MOVED");
    EXPECT_EQ(f->mshPeriodList->TextMatrix(f->mshPeriodList->Row(), kShiftCode), "N");

    Click(f, "cmdEdit");
    f->Form_Activate();
    EXPECT_TRUE(f->EntryMode());
    Type(f, "txtDescription", " SHIFT");
    f->Form_Activate();
    msgs.Expect("Shift Details was successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code = 'N' AND Description = 'NIGHT, MOVED SHIFT'"), 1);
    EXPECT_EQ(Rows("SELECT * FROM tbcShifts WHERE Code <> 'N' ORDER BY Code"), others);
}

TEST_F(ShiftScreen, DeleteAsksAndRemovesTheShift)
{
    auto* f = OpenScreen();
    ChooseRow(f, "N");
    msgs.Expect("Are you sure want to delete this record?\r\nShift N - NIGHT", vbNo, vbCritical + vbYesNo, "Warning!");
    Click(f, "cmdDelete");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code = 'N'"), 1);
    msgs.Expect("Are you sure want to delete this record?\r\nShift N - NIGHT", vbYes).Expect("Record was successfully deleted.");
    Click(f, "cmdDelete");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Shift_Delete").back(), "proc_TIMEKEEPING_Shift_Delete 'N'");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code = 'N'"), 0);
    EXPECT_EQ(RowOf(f->mshPeriodList, kShiftCode, "N"), -1);

    // a shift another user deleted meanwhile: nothing deleted, and said so
    ChooseRow(f, "FB");
    Sql(QStringLiteral("DELETE FROM tbcShifts WHERE Code = 'FB'"));
    msgs.Expect("Are you sure want to delete this record?\r\nShift FB - FLEXI BREAK", vbYes)
        .Expect("Nothing was deleted: the record is no longer there.", vbOK, vbExclamation);
    Click(f, "cmdDelete");
    EXPECT_EQ(RowOf(f->mshPeriodList, kShiftCode, "FB"), -1);
}

// A listed shift saved as shown sends nothing; a change of a shift another user deleted after
// the list was loaded does not bring it back.
TEST_F(ShiftScreen, AnUnchangedShiftIsNotSentAndADeletedOneIsNotSavedAgain)
{
    auto* f = OpenScreen();
    ChooseRow(f, "FB");
    Click(f, "cmdEdit");
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Shift_Save").isEmpty());

    Type(f, "txtDescription", " X");
    Sql(QStringLiteral("DELETE FROM tbcShifts WHERE Code = 'FB'"));
    msgs.Expect("Nothing was saved: the shift is no longer there (another user deleted it).", vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Shift_Save").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code = 'FB'"), 0);
    f->MarkSaved();
}

TEST_F(ShiftScreen, PayrollStatusFollowsTheCompanyAndTheGracePeriodDefaultsToZero)
{
    Sql("DELETE FROM tbpBuildPayroll");
    auto* f = OpenScreen();
    EXPECT_EQ(f->txtGracePeriod->text(), "0");
    const bool processed = f->chkProcessed->isChecked();
    Click(f, "chkProcessed");
    EXPECT_EQ(f->chkProcessed->isChecked(), processed);
}

TEST_F(ShiftScreen, TheSearchMovesToTheFirstCodeOrDescriptionBeginningWithTheText)
{
    auto* f = OpenScreen();
    f->txtSearch->clear();
    Type(f, "txtSearch", "ds");
    EXPECT_EQ(f->mshPeriodList->TextMatrix(f->mshPeriodList->Row(), kShiftCode), "DS");
    EXPECT_EQ(f->txtShift->text(), "DS");   // the details follow the row lit
    EXPECT_EQ(f->txtDescription->text(), "DAY SHIFT");
    Click(f, "searchOpt(1)");
    f->txtSearch->clear();
    Type(f, "txtSearch", "fle");
    EXPECT_EQ(f->mshPeriodList->TextMatrix(f->mshPeriodList->Row(), kShiftCode), "FB");
    EXPECT_EQ(f->txtShift->text(), "FB");

    // unsaved details kept: the list lights their shift again
    Click(f, "cmdEdit");
    Type(f, "txtDescription", " X");
    Click(f, "search(0)");
    f->txtSearch->clear();
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo);
    Type(f, "txtSearch", "n");
    EXPECT_EQ(f->txtShift->text(), "FB");
    EXPECT_EQ(f->mshPeriodList->TextMatrix(f->mshPeriodList->Row(), kShiftCode), "FB");
    f->MarkSaved();
}

// The shift deleted is the one the list lights and the details show, and the question names it
// and the stored schedules that still name it; when they change while the question is open,
// nothing is deleted.
// A code typed over the shown shift's (the box stays open after New and a click on the list)
// is put back by Edit: the save changes the shift shown, never the one whose code was typed; a
// code still differing at save is refused.
TEST_F(ShiftScreen, ACodeTypedOverTheShiftShownIsPutBackByEditAndNeverSavedOntoAnother)
{
    auto* f = OpenScreen();
    Click(f, "cmdAdd");
    ChooseRow(f, "FB");
    f->txtShift->selectAll();
    Type(f, "txtShift", "N");
    Click(f, "cmdEdit");
    EXPECT_EQ(f->txtShift->text(), "FB");
    Type(f, "txtDescription", " X");
    msgs.Expect("Shift Details was successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT Code, Description FROM tbcShifts WHERE Code IN ('FB', 'N') ORDER BY Code"),
              (std::vector<QStringList>{{"FB", "FLEXI BREAK X"}, {"N", "NIGHT"}}));
    // the code put in by the program, not typed: refused, nothing sent
    ChooseRow(f, "FB");
    Click(f, "cmdEdit");
    Type(f, "txtDescription", " Y");
    {
        const QSignalBlocker quiet(f->txtShift);
        f->txtShift->setText(QStringLiteral("N"));
    }
    TakeSent();
    msgs.Expect("Nothing was saved: choose the shift on the list, or New for a new one.", vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Shift_Save").isEmpty());
    f->MarkSaved();
}

TEST_F(ShiftScreen, DeleteNamesTheShiftTheSearchLitAndTheSchedulesNamingIt)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, Type) VALUES
          ('000001', '2027-01-04 00:00:00', 'n', '1'), ('000002', '2027-01-04 00:00:00', 'N', '1'),
          ('000001', '2027-01-05 00:00:00', 'D', '1');
        INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('000003', 2, 'N', '1');
    )"));
    auto* f = OpenScreen();
    ChooseRow(f, "DS");
    f->txtSearch->clear();
    Type(f, "txtSearch", "n");
    ASSERT_EQ(f->txtShift->text(), "N");
    test::SaveScreenshot(f, QStringLiteral("frmShiftSchedules-search.png"));
    const QString question = "Are you sure want to delete this record?\r\nShift N - NIGHT\r\n2 dated schedule row(s) and 1 "
                             "weekly schedule day(s) still name this shift and will no longer find its times.";
    msgs.Expect(question, vbNo);
    Click(f, "cmdDelete");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code IN ('N', 'DS')"), 2);

    {
        test::WhileAsked during(msgs, "Are you sure want to delete", [&] {
            Sql("INSERT INTO tbtFixedSchedule_Multiple (Empnum, DayNum, Code, SchoolYear, Semester) "
                "VALUES ('000003', 3, 'N', '2026-2027', '1')");
        });
        msgs.Expect(question, vbYes)
            .Expect("Nothing was deleted: the schedules naming shift N changed since the question (now 2 dated schedule "
                    "row(s), 1 weekly schedule day(s) and 1 school-year timetable row(s)).",
                    vbOK, vbExclamation);
        ChooseRow(f, "N");
        Click(f, "cmdDelete");
        EXPECT_TRUE(during.Ran());
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcShifts WHERE Code = 'N'"), 1);

    // a shift no schedule names is asked about by name alone, and only it is deleted
    ChooseRow(f, "DS");
    msgs.Expect("Are you sure want to delete this record?\r\nShift DS - DAY SHIFT", vbYes).Expect("Record was successfully deleted.");
    Click(f, "cmdDelete");
    EXPECT_EQ(Rows("SELECT Code FROM tbcShifts ORDER BY Code"),
              (std::vector<QStringList>{{"D"}, {"FB"}, {"N"}, {"R"}}));
}

} // namespace
