// The dated schedule's save never loses or rewrites a stored row it was not asked to change: rest
// days without times, posted days, rows the screen never loaded, loaded rows with a mistyped time,
// leave rows; and the rows it fills in are ones the rest of the program reads.
#include "platform/ui/KeyCodes.h"
#include "platform/ui/DateText.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/scheduleentry/ScheduleScreenFixture.h"
#include "tests/support/Printers.h"

#include <QComboBox>
#include <QPushButton>

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

class ScheduleKeepsRows : public test::ScheduleScreen {
protected:
    // Every stored column of an employee's rows, posting mark included.
    std::vector<QStringList> Whole(const QString& empnum)
    {
        return Rows(QStringLiteral("SELECT sDate, ifnull(Code, ''), ifnull(TimeIn, '-'), ifnull(TimeOut, '-'), "
                                   "ifnull(Type, ''), ifnull(Remarks, ''), ifnull(Posted, '0') FROM tbtMultiSched "
                                   "WHERE Empnum = '%1' ORDER BY sDate, TimeIn, Code").arg(empnum));
    }
    void SaveWithF2(frmMultipleScheduleEntry* f)
    {
        int key = vbKeyF2;
        emit f->mshList1->KeyDown(key, 0);
    }
};

} // namespace

TEST_F(ScheduleKeepsRows, ASaveWithNothingEditedKeepsRestDaysAndPostedDays)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, Type, Remarks, Posted) VALUES
          ('000001', '2027-01-03 00:00:00', 'R', '4', 'Fixed schedule', '1'),
          ('000001', '2027-01-10 00:00:00', 'R', '4', 'Fixed schedule', '0');
        UPDATE tbtMultiSched SET Posted = '1' WHERE Empnum = '000001' AND sDate = '2027-01-05 00:00:00';
    )"));
    const auto before = Whole(QStringLiteral("000001"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EXPECT_EQ(f->Entry().LastRow(), 4);
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    SaveWithF2(f);
    EXPECT_EQ(Whole(QStringLiteral("000001")), before);
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());
    EXPECT_TRUE(SentStarting("sp_Save").isEmpty());
    EXPECT_EQ(f->Entry().LastRow(), 4);
}

TEST_F(ScheduleKeepsRows, ChangingOneRemarkChangesOnlyThatRow)
{
    Sql(QStringLiteral("UPDATE tbtMultiSched SET Posted = '1' WHERE Empnum = '000001' AND sDate = '2027-01-06 00:00:00'"));
    auto before = Whole(QStringLiteral("000001"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    ClickCell(f, 1, Role::Remarks);
    f->txtEntry->setText(QStringLiteral("changed"));
    msgs.Expect("Add schedule for the next day?", vbNo);
    f->Control().TextEnter();
    // The answer opened a same-day row below; left without times, it goes without a question.
    EXPECT_EQ(f->Entry().LastRow(), 3);
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    before[0][5] = QStringLiteral("changed");
    EXPECT_EQ(Whole(QStringLiteral("000001")), before);
}

TEST_F(ScheduleKeepsRows, UnderTheLockAPostedDayCannotBeChanged)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockPostedSchedule', '1');
        UPDATE tbtMultiSched SET Posted = '1' WHERE Empnum = '000001' AND sDate = '2027-01-05 00:00:00';
    )"));
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = OpenEmployee(QStringLiteral("000001"));
    ClickCell(f, 1, Role::Remarks);
    EXPECT_TRUE(f->txtEntry->isHidden());   // no editor on a posted row
    ClickCell(f, 2, Role::Remarks);
    EXPECT_FALSE(f->txtEntry->isHidden());  // the open day is editable

    // Delete refuses the posted row; a new row may not land on its day.
    f->mshList1->setRow(1);
    msgs.Expect("The schedule of this day has been posted and can no longer be changed.", vbOK, vbExclamation, "Warning!");
    f->cmdDelete_Click();
    EXPECT_EQ(f->Entry().LastRow(), 2);
    f->Entry().SetCell(2, Role::Date, QStringLiteral("01/05/2027"));
    f->Entry().SetCell(2, Role::TimeIn, QStringLiteral("01/05/2027 18:00"));
    f->Entry().SetCell(2, Role::TimeOut, QStringLiteral("01/05/2027 20:00"));
    f->Entry().SetCell(2, Role::Posted, QString());
    msgs.Expect("Record #2: The schedule of this day has been posted and can no longer be changed.");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001'"), 2);
}

TEST_F(ScheduleKeepsRows, TheSaveDeletesOnlyTheDaysItLoaded)
{
    // A user whose level reads no cut-off; a closed period's row the screen never shows.
    Ctx().gUserLevel = QStringLiteral("03");
    Sql(QStringLiteral(R"(
        INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('000010', '03', 'D01', 'S01');
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES
          ('000001', '2026-12-20 00:00:00', 'D8', '2026-12-20 08:00:00', '2026-12-20 17:00:00', '1', 'closed');
    )"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EXPECT_FALSE(f->CutOffDate());
    ASSERT_EQ(f->Entry().LastRow(), 2);
    EntryGrid& g = f->Entry();
    g.InsertRow(EntryGrid::NextDay);
    const int row = g.LastRow();
    g.SetCell(row, Role::Date, QStringLiteral("12/19/2026"));
    g.SetCell(row, Role::Code, QStringLiteral("D8"));
    g.SetCell(row, Role::TimeIn, QStringLiteral("12/19/2026 08:00"));
    g.SetCell(row, Role::TimeOut, QStringLiteral("12/19/2026 17:00"));
    g.SetCell(row, Role::Type, QStringLiteral("REGULAR"));
    g.SetCell(row, Role::TypeCode, QStringLiteral("1"));
    f->mshList1->setRow(1);
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Scalar("SELECT Remarks FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '2026-12-20 00:00:00'"), "closed");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001'"), 4);
}

TEST_F(ScheduleKeepsRows, AMistypedTimeIsRefusedAndNothingStoredIsRemoved)
{
    const auto before = Whole(QStringLiteral("000001"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    // Typed in the editor: refused, the cell keeps its time.
    ClickCell(f, 2, Role::TimeOut);
    f->dtpFileValue2->setDigits(QStringLiteral("010620272500"));
    msgs.Expect("Invalid Date on record #2.");
    f->Control().TimeEnter();
    EXPECT_EQ(f->Entry().Cell(2, Role::TimeOut), "01/06/2027 17:00");

    // However a loaded row came to hold no time, the save names it and removes nothing.
    f->Entry().HideEditors();
    f->Entry().SetCell(2, Role::TimeOut, QStringLiteral("01/06/2027 25:00"));
    f->mshList1->setRow(1);
    msgs.Expect("Record #2: The date or a time is empty or invalid. Please correct the row or delete it.", vbOK,
                vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Whole(QStringLiteral("000001")), before);
    EXPECT_EQ(f->Entry().LastRow(), 2);
}

TEST_F(ScheduleKeepsRows, LeaveRowsAreSavedAsTheRowCompletionAcceptsThem)
{
    // A whole-day VL (00:00 to 00:00 on its day) beside working days, and a half-day VL over a shift.
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EntryGrid& g = f->Entry();
    g.InsertRow(EntryGrid::NextDay);   // 01/07
    TypeCode(f, g.LastRow(), QStringLiteral("VL"));
    EXPECT_EQ(g.Cell(3, Role::TimeIn), "01/07/2027 00:00");
    EXPECT_EQ(g.Cell(3, Role::TimeOut), "01/07/2027 00:00");
    g.InsertRow(EntryGrid::SameDay);
    const int half = g.LastRow();
    g.SetCell(half, Role::Date, QStringLiteral("01/05/2027"));
    g.SetCell(half, Role::Code, QStringLiteral("VL"));
    g.SetCell(half, Role::TimeIn, QStringLiteral("01/05/2027 08:00"));
    g.SetCell(half, Role::TimeOut, QStringLiteral("01/05/2027 12:00"));
    g.SetCell(half, Role::Type, QStringLiteral("ADMIN"));
    g.SetCell(half, Role::TypeCode, QStringLiteral("4"));
    f->mshList1->setRow(1);
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND Code = 'VL'"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001'"), 4);
}

TEST_F(ScheduleKeepsRows, ARestDayTypedHereIsOneRowWithoutTimes)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EntryGrid& g = f->Entry();
    g.InsertRow(EntryGrid::NextDay);   // 01/07
    TypeCode(f, g.LastRow(), QStringLiteral("R"));
    EXPECT_EQ(g.Cell(3, Role::TimeIn), "");
    EXPECT_EQ(g.Cell(3, Role::TimeOut), "");
    EXPECT_FALSE(g.IsInvalid(3, f->Control().Policy().row));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Rows("SELECT Code, ifnull(TimeIn, '-'), ifnull(TimeOut, '-') FROM tbtMultiSched WHERE Empnum = '000001' "
                   "AND sDate = '2027-01-07 00:00:00'"),
              (std::vector<QStringList>{{"R", "-", "-"}}));
}

TEST_F(ScheduleKeepsRows, TheSecondPartOfANightShiftWithABreakCanBeCompleted)
{
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM) "
                       "VALUES ('N8', 'Night with break', 20, 0, 0, 0, 1, 0, 5, 0)"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EntryGrid& g = f->Entry();
    g.InsertRow(EntryGrid::NextDay);   // 01/07
    TypeCode(f, 3, QStringLiteral("N8"));
    ASSERT_EQ(g.LastRow(), 4);
    EXPECT_EQ(g.Cell(4, Role::Date), "01/07/2027");
    EXPECT_EQ(g.Cell(4, Role::TimeIn), "01/08/2027 01:00");
    // REMARKS of the second part: accepted (its end lies on the next day: a next-day row follows).
    ClickCell(f, 4, Role::Remarks);
    f->txtEntry->setText(QStringLiteral("night"));
    f->Control().TextEnter();
    EXPECT_EQ(g.Cell(4, Role::Remarks), "night");
    EXPECT_EQ(g.Cell(g.LastRow(), Role::Date), "01/08/2027");
    // A TIME IN a day late without a first part is still refused.
    g.DeleteRow(g.LastRow());
    EXPECT_EQ(f->Control().CheckRow(4).kind, RowCheck::Accepted);
    g.SetCell(3, Role::Date, QStringLiteral("01/06/2027"));
    EXPECT_EQ(f->Control().CheckRow(4).kind, RowCheck::DateMismatch);
}

namespace {

class ScheduleKeepsRowsDemo : public test::ScreenTest {
protected:
    ScheduleKeepsRowsDemo() : ScreenTest(test::Organisation::Demo) {}
    std::vector<QStringList> Whole(const QString& empnum)
    {
        return Rows(QStringLiteral("SELECT sDate, ifnull(Code, ''), ifnull(TimeIn, '-'), ifnull(TimeOut, '-'), ifnull(Type, ''), "
                                   "ifnull(Remarks, ''), ifnull(DepartmentCode, ''), ifnull(Posted, '0') FROM tbtMultiSched "
                                   "WHERE Empnum = '%1' ORDER BY sDate, TimeIn, Code, Remarks").arg(empnum));
    }
};

} // namespace

// On the demo: an employee with copied rest days, posted days and a leave row; one remark
// changed and saved; every other stored row of that employee is what it was.
TEST_F(ScheduleKeepsRowsDemo, ARemarkChangedOnTheDemoLeavesEveryOtherRowAsItWas)
{
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
    const QString start = Scalar("SELECT PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1'");
    const QString empnum = Scalar(QStringLiteral(
        "SELECT Empnum FROM tbtMultiSched WHERE sDate >= '%1' GROUP BY Empnum HAVING "
        "SUM(CASE WHEN Code = 'R' AND TimeIn IS NULL THEN 1 ELSE 0 END) > 0 AND SUM(CASE WHEN Posted = '1' THEN 1 ELSE 0 END) > 0 "
        "AND SUM(CASE WHEN Code IN ('VL', 'SL') THEN 1 ELSE 0 END) > 0 "
        "ORDER BY Empnum LIMIT 1").arg(start));
    ASSERT_FALSE(empnum.isEmpty()) << "the demo has no employee with rest days, posted days and a leave";
    auto before = Whole(empnum);

    auto* f = Open<frmMultipleScheduleEntry>();
    int listRow = -1;
    for (int r = 1; r < f->mshlist->Rows(); ++r)
        if (f->mshlist->TextMatrix(r, 0) == empnum) listRow = r;
    ASSERT_GT(listRow, 0);
    f->mshlist->setRow(listRow);
    f->mshlist_Click();
    EntryGrid& g = f->Entry();
    int row = 0;
    for (int r = 1; r <= g.LastRow() && !row; ++r)
        if (!g.IsPosted(r) && CodeHasDigit(g.Cell(r, Role::Code))) row = r;
    ASSERT_GT(row, 0);
    const QString date = g.Cell(row, Role::Date);

    f->mshList1->setRow(row);
    f->mshList1->setCol(g.Col(Role::Remarks));
    f->mshList1_Click();
    f->txtEntry->setText(QStringLiteral("Swapped with a colleague"));
    const auto out = CellTime(g.Cell(row, Role::TimeOut));
    if (out && out->date() == ParseDate(date)) msgs.Expect("Add schedule for the next day?", vbNo);
    f->Control().TextEnter();
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();

    const auto after = Whole(empnum);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_EQ(after[i][5], "Swapped with a colleague");
            before[i][5] = after[i][5];
            EXPECT_EQ(after[i], before[i]);
        }
    EXPECT_EQ(changed, 1) << date.toStdString();
}

// A stored row without a TYPE: the save names the TYPE as what is missing; on a posted day under
// the lock, which the user cannot edit, the row is kept as it was loaded and the save goes on.
TEST_F(ScheduleKeepsRows, AStoredRowWithoutATypeIsNamedOrKeptWhenTheUserCannotEditIt)
{
    Sql(QStringLiteral("UPDATE tbtMultiSched SET Type = '' WHERE Empnum = '000001' AND sDate = '2027-01-05 00:00:00'"));
    auto before = Whole(QStringLiteral("000001"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("changed"));
    f->MarkChanged();
    msgs.Expect("Record #1: The TYPE is empty. Please choose the row's type or delete the row.", vbOK, vbExclamation,
                "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Whole(QStringLiteral("000001")), before);
    f->MarkSaved();
    Screens().UnloadAll();

    Sql(QStringLiteral(R"(
        INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockPostedSchedule', '1');
        UPDATE tbtMultiSched SET Posted = '1' WHERE Empnum = '000001' AND sDate = '2027-01-05 00:00:00';
    )"));
    Ctx().gPayrollSetup().PayrollSetup();
    before = Whole(QStringLiteral("000001"));
    f = OpenEmployee(QStringLiteral("000001"));
    f->Entry().SetCell(2, Role::Remarks, QStringLiteral("changed"));
    f->MarkChanged();
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    before[1][5] = QStringLiteral("changed");
    EXPECT_EQ(Whole(QStringLiteral("000001")), before);
}
