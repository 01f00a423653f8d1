#include "platform/db/Clock.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/DateText.h"
#include "processing/frmProcessDTR.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/scheduleentry/ScheduleScreenFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Printers.h"
#include "tests/support/WhileAsked.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::entrygrid;
using tallora::test::ScheduleScreen;

TEST_F(ScheduleScreen, ChoosingAnEmployeeShowsTheRowsAndDeletesNothing)
{
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, Type) VALUES ('000004', '2027-01-07 00:00:00', 'D8', '')"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EXPECT_EQ(f->EntryMode(), "5");
    EXPECT_EQ(f->CutOffDate(), QDate(2027, 1, 1));
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    EXPECT_EQ(f->txtFileValue[4]->text(), "Operations");
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{
                               {"01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "REGULAR", "1", "first"},
                               {"01/06/2027", "D8", "01/06/2027 08:00", "01/06/2027 17:00", "REGULAR", "1", ""}}));
    ASSERT_EQ(f->Control().Companion().size(), 1u);
    EXPECT_EQ(f->Control().Companion()[0].timeIn, "01/06/2027 17:00");
    EXPECT_EQ(f->mshList1->CellBackColorAt(2, 3), VbColor(EntryGrid::kShade));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 4);
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());
}

TEST_F(ScheduleScreen, AClickOnAnEmptyTimeInOpensTheHourOverTheCell)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    AddNextDay(f);   // a next-day row on the complete last row
    ASSERT_EQ(f->Entry().LastRow(), 3);
    EXPECT_EQ(f->Entry().Cell(3, Role::Date), "01/07/2027");
    EXPECT_EQ(f->Entry().Cell(3, Role::Day), "Thu");
    f->MarkSaved();
    ClickCell(f, 3, Role::TimeIn);
    EXPECT_FALSE(f->IsChanged());   // opening an editor changes nothing
    EXPECT_FALSE(f->dtpFileValue2->isHidden());
    EXPECT_TRUE(f->txtEntry->isHidden());
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeIn), "01/07/2027 00:00");
    EXPECT_EQ(f->dtpFileValue2->DisplayText(), "01/07/2027 00:00");
    EXPECT_EQ(f->dtpFileValue2->selectedText(), "00:00");
    const QRect cell = f->mshList1->CellRect(3, f->Entry().Col(Role::TimeIn));
    EXPECT_EQ(f->dtpFileValue2->geometry().topLeft(), f->mshList1->mapTo(f, cell.topLeft()));

    // Typing the hour alone completes the minutes and copies TIME IN into the empty TIME OUT.
    f->dtpFileValue2->setFocus();
    QTest::keyClicks(f->dtpFileValue2, "07");
    f->Control().TimeEnter();
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeIn), "01/07/2027 07:00");
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeOut), "01/07/2027 07:00");
    EXPECT_TRUE(f->IsChanged());
    EXPECT_TRUE(f->cmdSave->isEnabled());
}

TEST_F(ScheduleScreen, AnUnknownCodeOpensThePickListAndTheNextEnterFillsIn)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    AddNextDay(f);
    Fenwood::ScriptedChooser lists;
    lists.Pick(QStringLiteral("D8"));
    TypeCode(f, 3, QStringLiteral("zz"));
    ASSERT_EQ(lists.Shown.size(), 1);
    EXPECT_EQ(lists.Shown[0].list, "objShift");
    EXPECT_EQ(lists.Shown[0].position, "ZZ");
    EXPECT_EQ(f->Entry().Cell(3, Role::Code), "D8");
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeIn), "");
    f->Control().TextEnter();
    EXPECT_EQ(GridRows(f)[2], (QStringList{"01/07/2027", "D8", "01/07/2027 08:00", "01/07/2027 17:00", "ADMIN", "4", ""}));
    EXPECT_FALSE(f->CboType->isHidden());   // on to TYPE
}

TEST_F(ScheduleScreen, AShiftOverlappingAnotherRowOfTheDayIsAConflict)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    AddNextDay(f);   // 01/06
    f->Entry().SetCell(2, Role::Date, QStringLiteral("01/05/2027"));
    msgs.Expect("Time Conflict on row 1. Please check!", vbOK, vbExclamation, "Warning!");
    TypeCode(f, 2, QStringLiteral("D8"));
    EXPECT_EQ(f->lblTip->text(), "Date/time conflict. Please check the previous schedule of the employee.");

    // A row that starts inside the shift typed on the row above conflicts too.
    f->Entry().SetCell(2, Role::Date, QStringLiteral("01/06/2027"));
    f->Entry().SetCell(2, Role::TimeIn, QStringLiteral("01/05/2027 10:00"));
    f->Entry().SetCell(2, Role::TimeOut, QStringLiteral("01/05/2027 12:00"));
    f->Entry().SetCell(2, Role::Date, QStringLiteral("01/05/2027"));
    msgs.Expect("Time Conflict on row 2. Please check!", vbOK, vbExclamation, "Warning!");
    TypeCode(f, 1, QStringLiteral("D8"));
}

TEST_F(ScheduleScreen, FillInSplitsABreakAndRollsANightShift)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    // A break on the last row appends the second part. Both show the type list's name of the
    // type they are stored with.
    TypeCode(f, 1, QStringLiteral("B8"));
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{
                               {"01/05/2027", "B8", "01/05/2027 08:00", "01/05/2027 12:00", "ADMIN", "4", "keep"},
                               {"01/05/2027", "B8", "01/05/2027 13:00", "01/05/2027 17:00", "ADMIN", "4", ""}}));
    // A break on a middle row opens a row below it.
    f->Entry().SetCell(2, Role::Date, QStringLiteral("01/07/2027"));
    f->Entry().SetCell(2, Role::TimeIn, QStringLiteral("01/07/2027 08:00"));
    TypeCode(f, 1, QStringLiteral("B8"));
    ASSERT_EQ(f->Entry().LastRow(), 3);
    EXPECT_EQ(GridRows(f)[1], (QStringList{"01/05/2027", "B8", "01/05/2027 13:00", "01/05/2027 17:00", "ADMIN", "4", ""}));
    EXPECT_EQ(f->Entry().Cell(3, Role::Date), "01/07/2027");
    // A night shift ends on the next day.
    TypeCode(f, 3, QStringLiteral("N1"));
    EXPECT_EQ(GridRows(f)[2], (QStringList{"01/07/2027", "N1", "01/07/2027 22:00", "01/08/2027 06:00", "ADMIN", "4", ""}));
}

TEST_F(ScheduleScreen, ADateBeforeTheCutOffLeavesNothingInTheCell)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    AddNextDay(f);
    ClickCell(f, 2, Role::Date);
    ASSERT_FALSE(f->dtpFileValue->isHidden());
    f->dtpFileValue->setDigits(QStringLiteral("12/31/2026"));
    msgs.Expect("You are not allowed to enter schedule below cut off date!", vbOK, vbExclamation, "Warning!");
    f->Control().DateEnter();
    EXPECT_EQ(f->Entry().Cell(2, Role::Date), "01/06/2027");   // the date it had
    // A date typed without its year gets the current year first, and is refused the same way.
    f->dtpFileValue->setDigits(QStringLiteral("0108"));
    if (QDate(Today().year(), 1, 8) < QDate(2027, 1, 1)) {
        msgs.Expect("You are not allowed to enter schedule below cut off date!", vbOK, vbExclamation, "Warning!");
        f->Control().DateEnter();
        EXPECT_EQ(f->Entry().Cell(2, Role::Date), "01/06/2027");
    } else {
        f->Control().DateEnter();
        EXPECT_EQ(f->Entry().Cell(2, Role::Date), QStringLiteral("01/08/%1").arg(Today().year()));
    }
}

TEST_F(ScheduleScreen, SaveAndReloadGiveTheSameRowsAndProcessingReadsThem)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    AddNextDay(f);                    // 01/06
    TypeCode(f, 2, QStringLiteral("D8"));
    AddNextDay(f);                    // 01/07
    TypeCode(f, 3, QStringLiteral("N1"));
    const auto before = GridRows(f);
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_FALSE(f->IsChanged());
    EXPECT_EQ(GridRows(f), before);
    EXPECT_EQ(Stored("000002"), (std::vector<QStringList>{
                                    {"01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "1", "keep"},
                                    {"01/06/2027", "D8", "01/06/2027 08:00", "01/06/2027 17:00", "4", ""},
                                    {"01/07/2027", "N1", "01/07/2027 22:00", "01/08/2027 06:00", "4", ""}}));
    // the two rows added are sent, the loaded one is left alone
    EXPECT_EQ(SentStarting("sp_SaveMultipleSchedEntry")[0],
              "sp_SaveMultipleSchedEntry'000002','01/06/2027','D8','01/06/2027 08:00','01/06/2027 17:00','4','','000010'");
    EXPECT_EQ(SentStarting("sp_SaveMultipleSchedEntry").size(), 2);
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());

    // Process DTR reads the saved night shift: the punches pair against it.
    Sql(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES "
                       "('000002', '2027-01-07 22:10:00', 'I'), ('000002', '2027-01-08 06:00:00', 'O')"));
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    auto* p = Open<frmProcessDTR>();
    for (int r = 1; r < p->mshEmpList->Rows(); ++r)
        if (p->mshEmpList->TextMatrix(r, 1) == "000002") p->mshEmpList->setRow(r);
    p->mshEmpList_DblClick();
    msgs.Answer(vbYes).Answer(vbOK);
    p->cmdCompute_Click();
    const auto night = Rows("SELECT SchedMin, TardyMin, WorkMin FROM tbtDataMonth WHERE Empnum = '000002' "
                            "AND Kind = 'W' AND TransDate = '2027-01-07 00:00:00'");
    ASSERT_EQ(night.size(), 1u);
    EXPECT_EQ(night[0], (QStringList{"480", "10", "470"}));
}

TEST_F(ScheduleScreen, AFailingRowLeavesTheOldRows)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    AddNextDay(f);
    TypeCode(f, 3, QStringLiteral("D8"));
    // The server refuses the third row: nothing of the save lands.
    test::RefuseWrites(Engine(), QStringLiteral("tbtMultiSched"), QStringLiteral("NEW.sDate = '2027-01-07 00:00:00'"), QStringLiteral("disk full"));
    const auto before = Stored("000001");
    msgs.Answer(vbOK);   // the error
    f->cmdSave_Click();
    EXPECT_EQ(msgs.Shown.back().style, vbCritical);
    EXPECT_EQ(Stored("000001"), before);
    EXPECT_EQ(f->Entry().LastRow(), 3);   // the grid keeps the rows to try again
    EXPECT_TRUE(f->IsChanged());
}

TEST_F(ScheduleScreen, TheUploadLockRefusesTheSaveAndWritesNothing)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    AddNextDay(f);
    TypeCode(f, 3, QStringLiteral("D8"));
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    TakeSent();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the schedule, "
                "please contact payroll master.",
                vbOK, vbCritical, "Message");
    f->cmdSave_Click();
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());
    EXPECT_TRUE(SentStarting("sp_Save").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001'"), 2);
}

TEST_F(ScheduleScreen, AConflictWithTheOvertimeRefusesTheSave)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->Entry().SetCell(2, Role::TimeOut, QStringLiteral("01/06/2027 18:00"));
    f->mshList1->setRow(1);
    msgs.Expect("Record #2: Schedule is in conflict with Overtime! Please check Overtime Entry first.", vbOK, vbExclamation,
                "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001")[1][3], "01/06/2027 17:00");
}

TEST_F(ScheduleScreen, EditsAskBeforeAnotherEmployeeAndDeleteKeyRemovesAMiddleRow)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    AddNextDay(f);
    TypeCode(f, 3, QStringLiteral("D8"));
    f->mshList1->setRow(2);
    int key = vbKeyDelete;
    emit f->mshList1->KeyDown(key, 0);
    EXPECT_EQ(f->Entry().LastRow(), 2);
    EXPECT_EQ(f->Entry().Cell(2, Role::Date), "01/07/2027");
    EXPECT_EQ(f->mshList1->TextMatrix(2, 0), "2");

    msgs.Expect("Data has not yet saved. Do you still want to continue?", vbNo, vbYesNo + vbQuestion, "Message");
    f->mshlist->setRow(2);
    f->mshlist_Click();
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
}

TEST_F(ScheduleScreen, PicturesOfTheLoadedScreen)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->resize(f->size());
    f->show();
    AddNextDay(f);
    ClickCell(f, 3, Role::TimeIn);
    const QString out = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (!out.isEmpty()) f->grab().save(out + QStringLiteral("/frmMultipleScheduleEntry.png"));
    EXPECT_FALSE(f->dtpFileValue2->isHidden());
}

namespace {

class ScheduleScreenDemo : public test::ScreenTest {
protected:
    ScheduleScreenDemo() : ScreenTest(test::Organisation::Demo) {}
};

} // namespace

TEST_F(ScheduleScreenDemo, AnEmployeeOpensOnThePeriodAndThePlannedWeek)
{
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmMultipleScheduleEntry>();
    ASSERT_GT(f->mshlist->Rows(), 1);
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EntryGrid& g = f->Entry();
    ASSERT_GT(g.LastRow(), 7);
    EXPECT_EQ(g.Cell(g.LastRow(), Role::Remarks), "Planned");
    EXPECT_GT(*ParseDate(g.Cell(g.LastRow(), Role::Date)), *f->CutOffDate());
}

// The demo's walk employee with an editor open, then the grid scrolled under the wheel over that
// editor: the view moves from where it stands and the editor closes.
TEST_F(ScheduleScreenDemo, PicturesOfAnOpenEditorAndAScrolledGrid)
{
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmMultipleScheduleEntry>();
    f->show();
    ASSERT_GT(f->mshlist->Rows(), 1);
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EntryGrid& g = f->Entry();
    ASSERT_GT(g.LastRow(), 20);
    int open = 1;   // the first day not posted
    while (open < g.LastRow() && f->Control().Locked(open)) ++open;
    f->mshList1->setRow(open);
    f->mshList1->setCol(g.Col(Role::TimeIn));
    f->mshList1_Click();
    ASSERT_FALSE(f->dtpFileValue2->isHidden());
    test::SaveScreenshot(f, QStringLiteral("frmMultipleScheduleEntry-editor.png"));
    const int top = f->mshList1->TopRow();
    for (int i = 0; i < 6; ++i) {
        QWheelEvent wheel(QPointF(5, 5), f->dtpFileValue2->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f->dtpFileValue2->isHidden() ? f->mshList1->viewport() : f->dtpFileValue2, &wheel);
    }
    EXPECT_EQ(f->mshList1->TopRow(), top + 6);
    EXPECT_TRUE(f->dtpFileValue2->isHidden());
    test::SaveScreenshot(f, QStringLiteral("frmMultipleScheduleEntry-scrolled.png"));
}

TEST_F(ScheduleScreen, ATypedNumberReachesOnlyTheEmployeesOfTheList)
{
    Ctx().gUserLevel = QStringLiteral("03");
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('000010', '03', 'D01', 'S01')"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    QStringList listed;
    for (int r = 1; r < f->mshlist->Rows(); ++r) listed << f->mshlist->TextMatrix(r, 0);
    EXPECT_EQ(listed, (QStringList{"000001", "000002"}));   // D01, section S01

    // 000004 of D02 is not the user's: nothing of it is loaded.
    f->txtFileValue[0]->setText(QStringLiteral("000004"));
    msgs.Expect("You are not allowed to view this department", vbOK, vbExclamation, "Warning!");
    f->ReloadEmployee();
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "first");
    // A number nobody has is not a question of rights.
    f->txtFileValue[0]->setText(QStringLiteral("999999"));
    msgs.Expect("Employee not found!", vbOK, vbInformation, "Tallora");
    f->ReloadEmployee();
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");

    f->txtFileValue[0]->setText(QStringLiteral("000002"));
    f->ReloadEmployee();
    EXPECT_EQ(f->txtFileValue[1]->text(), "Santos, Jose");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "keep");
}

// A number typed in the employee box without Enter loads nobody: the box names the employee whose
// rows the grid holds again, while the save's message is up, through a refusal for another user's
// change and its reload, and once the box is left.
TEST_F(ScheduleScreen, TheEmployeeBoxNamesTheEmployeeTheGridHolds)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    const auto typeOther = [&] { f->txtFileValue[0]->setText(QStringLiteral("000002")); };
    QString during;
    const auto box = [&] { during = f->txtFileValue[0]->text(); };
    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("typed"));
    typeOther();
    {
        test::WhileAsked asked(msgs, QStringLiteral("Data has been successfully updated!"), box);
        msgs.Expect("Data has been successfully updated!");
        f->cmdSave_Click();
    }
    EXPECT_EQ(during, "000001");
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    EXPECT_EQ(Scalar("SELECT Remarks FROM tbtMultiSched WHERE Empnum = '000002'"), "keep");
    EXPECT_EQ(Scalar("SELECT Remarks FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '2027-01-05 00:00:00'"), "typed");

    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("mine"));
    Sql(QStringLiteral("UPDATE tbtMultiSched SET Remarks = 'theirs' WHERE Empnum = '000001' AND sDate = '2027-01-05 00:00:00'"));
    typeOther();
    during.clear();
    {
        test::WhileAsked asked(msgs, QStringLiteral("Another user has saved changes"), box);
        msgs.Answer(vbYes);
        f->cmdSave_Click();
    }
    ASSERT_TRUE(msgs.Shown.back().prompt.startsWith(QStringLiteral("Another user has saved changes")));
    EXPECT_EQ(during, "000001");
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "theirs");

    typeOther();
    emit f->txtFileValue[0]->editingFinished();
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
}

TEST_F(ScheduleScreen, ALevel02UserWithTwoDepartmentsSeesBoth)
{
    Ctx().gUserLevel = QStringLiteral("02");
    Ctx().gUserDepartments = QStringLiteral("D01, D02");
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('000010', '02', 'D01', 'S01'), ('000010', '02', 'D02', 'S02')"));
    auto* f = Open<frmMultipleScheduleEntry>();
    EXPECT_EQ(f->EntryMode(), "4");
    EXPECT_TRUE(f->search[1]->isChecked());
    EXPECT_FALSE(f->search[0]->isEnabled());
    EXPECT_FALSE(f->txtFileValue[0]->isEnabled());
    EXPECT_EQ(f->txtFileValue[2]->text(), "D01, D02");
    EXPECT_EQ(f->txtFileValue[3]->text(), "Operations");
    QStringList listed;
    for (int r = 1; r < f->mshlist->Rows(); ++r) listed << f->mshlist->TextMatrix(r, 0);
    EXPECT_EQ(listed, (QStringList{"000004", "000001", "000002"}));
}

// An access row without a section reaches every section of its department (000003 has none);
// a row with a section only that section of its department.
TEST_F(ScheduleScreen, AnAccessRowWithoutASectionReachesTheWholeDepartment)
{
    using Access = std::vector<std::pair<const char*, const char*>>;   // department, section (null: NULL)
    const struct {
        const char* name;
        const char* level;
        const char* departments;
        Access rows;
        const char* picked;   // the department a level 04 user looks up
        QStringList listed;
    } cases[] = {
        {"one department whole, one section of the other", "02", "D01,D02", {{"D01", ""}, {"D02", "S01"}}, "",
         {"000003", "000001", "000002"}},
        {"a section of one, the other whole", "02", "D01,D02", {{"D01", "S01"}, {"D02", ""}}, "", {"000004", "000001", "000002"}},
        {"one department, NULL section", "02", "D01", {{"D01", nullptr}}, "", {"000003", "000001", "000002"}},
        {"level 04 looks up a department", "04", "D01,D02", {{"D01", ""}, {"D02", ""}}, "D01", {"000003", "000001", "000002"}},
    };
    for (const auto& c : cases) {
        Sql(QStringLiteral("DELETE FROM tbUserSettings"));
        for (const auto& [department, section] : c.rows)
            Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                               "('000010', '%1', '%2', %3)")
                    .arg(QString::fromLatin1(c.level), QString::fromLatin1(department),
                         section ? QStringLiteral("'%1'").arg(QString::fromLatin1(section)) : QStringLiteral("NULL")));
        Ctx().gUserLevel = QString::fromLatin1(c.level);
        Ctx().gUserDepartments = QString::fromLatin1(c.departments);
        auto* f = Open<frmMultipleScheduleEntry>();
        if (*c.picked) {
            f->search[1]->click();
            Fenwood::ScriptedChooser lists;
            lists.Pick(QString::fromLatin1(c.picked));
            f->cmdShowList_Click();
        }
        QStringList listed;
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (!f->mshlist->TextMatrix(r, 0).isEmpty()) listed << f->mshlist->TextMatrix(r, 0);
        EXPECT_EQ(listed, c.listed) << c.name;
        Screens().UnloadAll();
    }
}

// The search shows the employee it lights, as a click does (asking first about typed work; No
// keeps the light, the box and the rows); Enter then goes on to the grid. On the list, F2, Esc and
// F9 do what they do on the grid.
TEST_F(ScheduleScreen, TheSearchShowsTheEmployeeItLights)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    const auto search = [&](const QString& before, QChar typed) {
        f->txtSearch->setText(before);
        int key = typed.unicode();
        f->txtSearch_KeyPress(key);
    };
    const auto enter = [&] {
        int key = vbKeyReturn;
        emit KeyEvents::Watch(f->txtSearch)->KeyDown(key, 0);
    };
    const auto listKey = [&](int key) {
        emit f->mshlist->KeyDown(key, 0);
        return key;
    };
    // the employee found is shown as a click shows him (the list never lights another)
    search(QStringLiteral("SA"), QLatin1Char('N'));
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), 0), "000002");
    EXPECT_EQ(f->txtFileValue[0]->text(), "000002");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "keep");
    enter();
    EXPECT_EQ(f->txtFileValue[0]->text(), "000002");

    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("typed"));
    f->MarkChanged();
    msgs.Expect("Data has not yet saved. Do you still want to continue?", vbNo, vbYesNo + vbQuestion, "Message");
    search(QStringLiteral("R"), QLatin1Char('E'));
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), 0), "000002");
    enter();   // the employee lit is the one shown: nothing to ask
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), 0), "000002");
    EXPECT_EQ(f->txtFileValue[0]->text(), "000002");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "typed");

    // The list's keys: F9 selects the search text, Esc asks before closing, F2 saves.
    f->txtSearch->setText(QStringLiteral("REY"));
    EXPECT_EQ(listKey(vbKeyF9), 0);
    EXPECT_EQ(f->txtSearch->selectedText(), "REY");
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo, vbYesNo + vbInformation, "Warning!");
    EXPECT_EQ(listKey(vbKeyEscape), 0);
    msgs.Expect("Data has been successfully updated!");
    EXPECT_EQ(listKey(vbKeyF2), 0);
    EXPECT_EQ(Scalar("SELECT Remarks FROM tbtMultiSched WHERE Empnum = '000002'"), "typed");
}

// PgUp, PgDn and Ctrl+Home/End on the employee list show the employee they light, as Up and
// Down do; with typed work each asks first, and No leaves the light and the rows as they were.
TEST_F(ScheduleScreen, TheListKeysShowTheEmployeeTheyLight)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    const auto lit = [f] { return f->mshlist->TextMatrix(f->mshlist->Row(), 0); };
    const int last = f->mshlist->Rows() - 1;
    ASSERT_GT(last, 1);
    f->mshlist->setFocus();
    QTest::keyClick(f->mshlist, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(lit(), f->mshlist->TextMatrix(last, 0));
    EXPECT_EQ(f->txtFileValue[0]->text(), lit());
    QTest::keyClick(f->mshlist, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(f->mshlist->Row(), 1);
    EXPECT_EQ(f->txtFileValue[0]->text(), lit());
    QTest::keyClick(f->mshlist, Qt::Key_PageDown);
    EXPECT_NE(f->mshlist->Row(), 1);
    EXPECT_EQ(f->txtFileValue[0]->text(), lit());

    const QString shown = lit();
    f->MarkChanged();
    for (const Qt::Key key : {Qt::Key_PageUp, Qt::Key_Up}) {
        msgs.Expect("Data has not yet saved. Do you still want to continue?", vbNo, vbYesNo + vbQuestion, "Message");
        QTest::keyClick(f->mshlist, key);
        EXPECT_EQ(lit(), shown) << key;
        EXPECT_EQ(f->txtFileValue[0]->text(), shown);
        EXPECT_TRUE(f->IsChanged());
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

TEST_F(ScheduleScreen, EnterInRemarksKeepsTheRemarkAndOpensTheNextRow)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    auto remark = [&](int row, const QString& text) {
        ClickCell(f, row, Role::Remarks);
        f->txtEntry->setText(text);
        f->Control().TextEnter();
    };
    msgs.Expect("Add schedule for the next day?", vbYes, vbYesNo + vbInformation, " Message");
    remark(1, QStringLiteral("ok"));
    ASSERT_EQ(f->Entry().LastRow(), 2);
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "ok");
    EXPECT_EQ(f->Entry().Cell(2, Role::Date), "01/06/2027");
    EXPECT_FALSE(f->dtpFileValue->isHidden());   // on to the new row's DATE

    // No: the unfinished row 2 is dropped first, then a same-day row follows the first.
    msgs.Expect("Add schedule for the next day?", vbNo);
    remark(1, QStringLiteral("again"));
    ASSERT_EQ(f->Entry().LastRow(), 2);
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "again");
    EXPECT_EQ(f->Entry().Cell(2, Role::Date), "01/05/2027");
    EXPECT_EQ(f->Entry().Cell(2, Role::TimeIn), "01/05/2027 00:00");
    EXPECT_TRUE(f->IsChanged());
}

// Enter in the department code box looks the typed code up (its name, or why it cannot be used)
// and then opens the department pick list on it: only a department picked there changes the list,
// and without a pick the boxes name the department the list holds again (none yet).
TEST_F(ScheduleScreen, EnterInTheDepartmentBoxLooksUpThenOpensThePickList)
{
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('000010', '04', 'D01', 'S01'), ('000010', '04', 'D02', 'S02')"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->search[1]->click();
    EXPECT_FALSE(f->txtFileValue[2]->isReadOnly());
    const auto enter = [&] {
        int key = vbKeyReturn;
        emit KeyEvents::Watch(f->txtFileValue[2])->KeyDown(key, 0);
    };
    const int listed = f->mshlist->Rows();
    Fenwood::ScriptedChooser lists;
    lists.Close().Close().Pick(QStringLiteral("D02"));
    f->txtFileValue[2]->setText(QStringLiteral("D99"));
    msgs.Expect("Department not found!", vbOK, vbInformation, "Tallora");
    enter();
    EXPECT_EQ(f->txtFileValue[2]->text(), "");
    EXPECT_EQ(f->txtFileValue[3]->text(), "");
    ASSERT_EQ(lists.Shown.size(), 1);
    EXPECT_EQ(lists.Shown[0].list, "objDepartment");

    // A typed code opens the list on it; the list and the employee shown stay until a pick, and
    // the boxes go back to the department listed
    f->txtFileValue[2]->setText(QStringLiteral("D02"));
    enter();
    ASSERT_EQ(lists.Shown.size(), 2);
    EXPECT_EQ(lists.Shown[1].position, "D02");
    EXPECT_EQ(f->txtFileValue[2]->text(), "");
    EXPECT_EQ(f->txtFileValue[3]->text(), "");
    EXPECT_EQ(f->mshlist->Rows(), listed);
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "first");

    enter();
    ASSERT_EQ(lists.Shown.size(), 3);
    EXPECT_EQ(f->txtFileValue[2]->text(), "D02");
    ASSERT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(1, 0), "000004");
    EXPECT_EQ(f->txtFileValue[0]->text(), "");
    EXPECT_EQ(f->Entry().Cell(1, Role::Date), "");

    // F2 now has no employee to save: it says so, and the previous employee's rows stay.
    TakeSent();
    msgs.Expect("Please select an employee from the list.", vbOK, vbInformation, "Information");
    int key = vbKeyF2;
    emit f->mshList1->KeyDown(key, 0);
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001'"), 2);
}

// A row whose TIME IN falls on the day after its DATE is asked about when the save writes it and
// saved on Yes; one stored so and left alone never stands in the way of a save.
TEST_F(ScheduleScreen, ATimeInOnTheNextDayIsAskedAboutAndAStoredOneNeverBlocks)
{
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES ('000002', "
                       "'2027-01-07 00:00:00', '', '2027-01-08 00:30:00', '2027-01-08 06:00:00', '1', 'stored')"));
    auto* f = OpenEmployee(QStringLiteral("000002"));
    ASSERT_EQ(f->Entry().LastRow(), 2);
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    f->cmdSave_Click();
    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("other day"));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Scalar("SELECT Remarks FROM tbtMultiSched WHERE Empnum = '000002' AND sDate = '2027-01-05 00:00:00'"), "other day");

    // A typed row: DATE 01/09, TIME IN 01/10 00:30. No writes nothing; Yes saves it.
    EntryGrid& g = f->Entry();
    f->mshList1->setRows(4);
    g.SetCell(3, Role::Date, QStringLiteral("01/09/2027"));
    g.SetCell(3, Role::Day, DayNameText(QStringLiteral("01/09/2027")));
    g.SetCell(3, Role::TimeIn, QStringLiteral("01/10/2027 00:30"));
    g.SetCell(3, Role::TimeOut, QStringLiteral("01/10/2027 06:00"));
    g.SetCell(3, Role::Type, QStringLiteral("REGULAR"));
    g.SetCell(3, Role::TypeCode, QStringLiteral("1"));
    const auto before = Stored(QStringLiteral("000002"));
    msgs.Expect("Schedule date and time in date do not match. Do you want to continue?", vbNo, vbQuestion + vbYesNo, "Tallora");
    f->cmdSave_Click();
    EXPECT_EQ(Stored(QStringLiteral("000002")), before);
    EXPECT_EQ(g.Cell(3, Role::TimeIn), "01/10/2027 00:30");
    msgs.Expect("Schedule date and time in date do not match. Do you want to continue?", vbYes, vbQuestion + vbYesNo, "Tallora");
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    const QStringList saved = Stored(QStringLiteral("000002")).back();
    EXPECT_EQ((QStringList{saved[0], saved[2], saved[3]}), (QStringList{"01/09/2027", "01/10/2027 00:30", "01/10/2027 06:00"}));
}

// A code typed on the first half of a split shift replaces both halves: the day holds the new
// shift's rows only, and processing reads a leave day.
TEST_F(ScheduleScreen, ACodeTypedOnOneHalfOfASplitShiftReplacesBothHalves)
{
    Sql(QStringLiteral("UPDATE tbcShifts SET InHH = 8, BoutHH = 12, BinHH = 13, OutHH = 17 WHERE Code = 'VL'"));
    Sql(QStringLiteral("DELETE FROM tbtMultiSched WHERE Empnum = '000002'"));
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES "
                       "('000002', '2027-01-05 00:00:00', 'B8', '2027-01-05 08:00:00', '2027-01-05 12:00:00', '1', ''), "
                       "('000002', '2027-01-05 00:00:00', 'B8', '2027-01-05 13:00:00', '2027-01-05 17:00:00', '1', ''), "
                       "('000002', '2027-01-06 00:00:00', 'B8', '2027-01-06 08:00:00', '2027-01-06 12:00:00', '1', ''), "
                       "('000002', '2027-01-06 00:00:00', 'B8', '2027-01-06 13:00:00', '2027-01-06 17:00:00', '1', '')"));
    auto* f = OpenEmployee(QStringLiteral("000002"));
    ASSERT_EQ(f->Entry().LastRow(), 4);
    TypeCode(f, 1, QStringLiteral("VL"));   // the first half
    TypeCode(f, 4, QStringLiteral("VL"));   // the second half
    std::vector<QStringList> codes;
    for (const QStringList& r : GridRows(f)) codes.push_back({r[0], r[1], r[2], r[3]});
    EXPECT_EQ(codes, (std::vector<QStringList>{{"01/05/2027", "VL", "01/05/2027 08:00", "01/05/2027 12:00"},
                                               {"01/05/2027", "VL", "01/05/2027 13:00", "01/05/2027 17:00"},
                                               {"01/06/2027", "VL", "01/06/2027 08:00", "01/06/2027 12:00"},
                                               {"01/06/2027", "VL", "01/06/2027 13:00", "01/06/2027 17:00"}}));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Rows("SELECT Code, strftime('%m/%d %H:%M', TimeIn) FROM tbtMultiSched WHERE Empnum = '000002' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"VL", "01/05 08:00"}, {"VL", "01/05 13:00"}, {"VL", "01/06 08:00"}, {"VL", "01/06 13:00"}}));
}

TEST_F(ScheduleScreen, TheSaveRefusesARowBeforeTheCutOff)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    f->Entry().SetCell(1, Role::Date, QStringLiteral("12/31/2026"));
    f->Entry().SetCell(1, Role::TimeIn, QStringLiteral("12/31/2026 08:00"));
    f->Entry().SetCell(1, Role::TimeOut, QStringLiteral("12/31/2026 17:00"));
    TakeSent();
    msgs.Expect("Record #1: You are not allowed to enter schedule below cut off date!", vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());
    EXPECT_EQ(Stored("000002").size(), 1u);
}

TEST_F(ScheduleScreen, CloseAsksWhileChangesArePending)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    AddNextDay(f);
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo, vbYesNo + vbInformation, "Warning!");
    f->cmdExit_Click();
    EXPECT_TRUE(Screens().IsLoaded<frmMultipleScheduleEntry>());
    EXPECT_FALSE(f->dtpFileValue->isHidden());   // back in the editor
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbYes);
    f->cmdExit_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Screens().IsLoaded<frmMultipleScheduleEntry>());
}
