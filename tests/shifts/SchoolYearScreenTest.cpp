// The school-year timetable screen: loading and saving one school year and semester, the
// questions before unsaved edits are dropped, cell-by-cell editing, the delete and the copy into
// dated schedules and wheel scrolling (the road from the menu key through a copy to processing is
// tests/mainwindow/SchoolYearRoadTest.cpp).
#include "platform/db/Clock.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "tests/shifts/SchoolYearTimetable.h"
#include "tests/shifts/ShiftsFixture.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

using namespace tallora;
using test::Choose;
using test::ListRow;
using test::Pick;
using test::StoreTimetable;

namespace {

void Key(QWidget* editor, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(editor, key, mods);
}

void Wheel(QWidget* target, int delta)
{
    QWheelEvent ev(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &ev);
}

QString Year() { return QString::number(Today().year()); }

class SchoolYearScreen : public test::ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        StoreTimetable(Engine(), "000001", "2026-2027", "1",
                       {{2, "D", "2026-01-02 08:00:00", "2026-01-02 12:00:00", "4"},
                        {2, "D", "2026-01-02 13:00:00", "2026-01-02 17:00:00", "4"},
                        {7, "N", "2026-01-07 22:00:00", "2026-01-08 06:00:00", "2"}});
        StoreTimetable(Engine(), "000001", "2026-2027", "2", {{3, "DS", "2026-01-03 08:00:00", "2026-01-03 17:00:00", "1"}});
        StoreTimetable(Engine(), "000004", "2026-2027", "1", {{2, "DS", "2026-01-02 08:00:00", "2026-01-02 17:00:00", "1"}});
    }

    frmFixedScheduleMultiple* OpenOn(const char* empnum, const char* semester = "1st Semester")
    {
        auto* f = Open<frmFixedScheduleMultiple>();
        Choose(f, QStringLiteral("2026-2027"), QString::fromLatin1(semester));
        EXPECT_TRUE(Pick(f, QString::fromLatin1(empnum)));
        return f;
    }

    QStringList StoredCodes(const char* empnum, const char* semester)
    {
        QStringList codes;
        for (const QStringList& r : Rows(QStringLiteral("SELECT DayNum || ' ' || Code || ' ' || ifnull(TimeIn, '') FROM "
                                                        "tbtFixedSchedule_Multiple WHERE Empnum = '%1' AND Semester = '%2' "
                                                        "ORDER BY RowId").arg(QLatin1String(empnum), QLatin1String(semester))))
            codes << r[0];
        return codes;
    }
};

// The employees with a timetable come back as named rows, once each however many rows they
// have, and of the company when several are set up.
TEST_F(SchoolYearScreen, TheEmployeeListComesBackAsNamedRowsOncePerEmployee)
{
    const auto listed = [](bool multipleCompany, const char* company) {
        std::vector<QStringList> got;
        for (const TimetableEmployee& e : TimetableData().EmployeeList(multipleCompany, QString::fromLatin1(company))) {
            EXPECT_TRUE(e.mark.isEmpty() && e.tag.isEmpty());
            got.push_back({e.empnum, e.name});
        }
        return got;
    };
    EXPECT_EQ(listed(false, ""), (std::vector<QStringList>{{"000004", "Garcia, Liza T."}, {"000001", "Reyes, Ana L."}}));
    EXPECT_EQ(listed(true, "01").size(), 2u);
    EXPECT_TRUE(listed(true, "02").empty());
}

TEST_F(SchoolYearScreen, LoadsOneSemesterAndSavesItWholeLeavingTheOthers)
{
    auto* f = OpenOn("000001");
    EXPECT_EQ(f->cboSchoolYear->itemText(0), QStringLiteral("2007-2008"));
    ASSERT_EQ(f->mshlist->Rows(), 4);
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtMarker), QStringLiteral("-"));
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtMarker), QString());
    EXPECT_EQ(f->mshlist->CellForeColorAt(2, kTtDay), 0xFFFFFF);   // the day's name shows once
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtTimeIn), QStringLiteral("01/02/2026 08:00"));
    EXPECT_EQ(f->mshlist->TextMatrix(3, kTtTimeOut), QStringLiteral("01/08/2026 06:00"));

    // A break shift committed again over the same day writes over its second row.
    Click(f, "cmdEdit");
    ASSERT_TRUE(f->txtEntry->isVisibleTo(f));
    f->txtEntry->setText(QStringLiteral("DS"));
    Key(f->txtEntry, Qt::Key_Return);
    EXPECT_EQ(f->mshlist->Rows(), 4);
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtCode), QStringLiteral("DS"));
    EXPECT_TRUE(f->IsChanged());

    TakeSent();
    // the question names the employee and the timetable it saves
    msgs.ExpectStartingWith("Are you sure you want to save the changes?\r\nReyes, Ana ", vbYes, vbQuestion + vbYesNo, "Warning!");
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
    Click(f, "cmdSave");
    EXPECT_TRUE(msgs.Prompts().filter(QStringLiteral("save the changes?")).value(0).endsWith(" (000001), 2026-2027, 1st Semester"))
        << msgs.Prompts().join(" | ").toStdString();
    EXPECT_EQ(f->mshEmpList->Row(), ListRow(f, QStringLiteral("000001")));   // the list lights the employee saved
    // the two rows changed are written over in place; the third is not sent
    const QStringList saves = SentStarting("proc_TIMEKEEPING_Save_FixedSchedule_Multiple");
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[0], QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule_Multiple '000001',2,'DS','01/02/%1 08:00',"
                                       "'01/02/%1 12:00','4','','2026-2027',1,NULL,1").arg(Year()));
    EXPECT_TRUE(SentStarting("Delete").isEmpty());
    EXPECT_EQ(StoredCodes("000001", "1"),
              QStringList({"2 DS " + Year() + "-01-02 08:00:00", "2 DS " + Year() + "-01-02 13:00:00",
                           "7 N 2026-01-07 22:00:00"}));
    EXPECT_EQ(StoredCodes("000001", "2"), QStringList({"3 DS 2026-01-03 08:00:00"}));
    EXPECT_EQ(StoredCodes("000004", "1").size(), 1);
    EXPECT_FALSE(f->IsChanged());
    EXPECT_FALSE(f->cmdSave->isEnabled());

    // A save that fails part-way leaves the stored semester as it was.
    Click(f, "cmdEdit");
    f->txtEntry->setText(QStringLiteral("D"));
    Key(f->txtEntry, Qt::Key_Return);
    test::RefuseWrites(Engine(), "tbtFixedSchedule_Multiple", "NEW.RowId = 2", "disk full", test::Write::Update);
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    EXPECT_THROW(f->cmdSave_Click(), DbError);
    EXPECT_EQ(StoredCodes("000001", "1").size(), 3);
    EXPECT_EQ(StoredCodes("000001", "1").front(), "2 DS " + Year() + "-01-02 08:00:00");
    EXPECT_TRUE(f->IsChanged());
    f->MarkSaved();
}

TEST_F(SchoolYearScreen, AShiftWhoseOutEqualsItsInRunsTwentyFourHoursAndIsSaved)
{
    Sql("INSERT INTO tbcShifts (Code, Description, InHH, InMM, OutHH, OutMM, BinHH, BinMM, BoutHH, BoutMM, Status, "
        "WorkingHrs, NextDayFlag, BreakMinutes, PayType, RestDay, FlexiMinutes, SectionCode) VALUES "
        "('D24', 'DUTY 24', 8, 0, 8, 0, 0, 0, 0, 0, '1', 24, 1, 0, '1', 0, 0, '')");
    auto* f = OpenOn("000001", "2nd Semester");
    Click(f, "cmdEdit");
    f->txtEntry->setText(QStringLiteral("D24"));
    Key(f->txtEntry, Qt::Key_Return);   // over Tuesday's row
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtTimeIn), "01/03/" + Year() + " 08:00");
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtTimeOut), "01/04/" + Year() + " 08:00");

    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes, vbQuestion + vbYesNo, "Warning!");
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT DayNum, Code, TimeIn, TimeOut FROM tbtFixedSchedule_Multiple WHERE Empnum = '000001' "
                   "AND Semester = '2'"),
              (std::vector<QStringList>{{"3", "D24", Year() + "-01-03 08:00:00", Year() + "-01-04 08:00:00"}}));
    test::SaveScreenshot(f, QStringLiteral("frmFixedScheduleMultiple-24h.png"));
}

TEST_F(SchoolYearScreen, WithDepartmentsEachTimedRowIsSavedWithItsDepartment)
{
    Setting("WithDepartmentInMultiSchedEntry", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = OpenOn("000004", "2nd Semester");
    ASSERT_EQ(f->mshlist->Rows(), 8);
    EXPECT_GT(f->mshlist->ColWidth(kTtDeptName), 0);
    Click(f, "cmdEdit");
    f->mshlist->setRow(2);
    f->mshlist->setCol(kTtCode);
    f->mshlist_Click();
    f->txtEntry->setText(QStringLiteral("FB"));
    Key(f->txtEntry, Qt::Key_Return);
    Key(f->CboType, Qt::Key_Right);   // TYPE to DEPT. CODE
    ASSERT_EQ(f->mshlist->Col(), kTtDeptCode);
    f->txtEntry->setText(QStringLiteral("d01"));
    Key(f->txtEntry, Qt::Key_Return);
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtDeptCode), QStringLiteral("D01"));
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtDeptName), QStringLiteral("Operations"));
    EXPECT_EQ(f->mshlist->Col(), kTtRemarks);

    TakeSent();
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes).Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_FixedSchedule_Multiple"),
              QStringList({QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule_Multiple '000004',2,'FB','01/02/%1 08:00',"
                                          "'01/02/%1 17:00','','','2026-2027',2,'D01'").arg(Year())}));
    EXPECT_EQ(Scalar("SELECT DepartmentCode FROM tbtFixedSchedule_Multiple WHERE Empnum = '000004' AND Semester = '2'"),
              QStringLiteral("D01"));
}

// A row without a department (both halves of a split shift filled in and left so) is stored
// without one, as a dated schedule stores it: NULL, never a blank code.
TEST_F(SchoolYearScreen, WithDepartmentsASplitShiftLeftWithoutADepartmentIsStoredWithNone)
{
    Setting("WithDepartmentInMultiSchedEntry", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = OpenOn("000004", "2nd Semester");
    Click(f, "cmdEdit");
    f->mshlist->setRow(2);
    f->mshlist->setCol(kTtCode);
    f->mshlist_Click();
    f->txtEntry->setText(QStringLiteral("D"));
    Key(f->txtEntry, Qt::Key_Return);
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes).Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT Code, strftime('%H:%M', TimeIn), DepartmentCode FROM tbtFixedSchedule_Multiple "
                   "WHERE Empnum = '000004' AND Semester = '2' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"D", "08:00", "<NULL>"}, {"D", "13:00", "<NULL>"}}));
}

TEST_F(SchoolYearScreen, UnsavedEditsAreAskedAboutBeforeAnotherSemesterEmployeeOrClose)
{
    auto* f = OpenOn("000001");
    Click(f, "cmdEdit");
    Type(f, "txtEntry", "X");
    ASSERT_TRUE(f->IsChanged());

    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    f->cboSemester->setCurrentIndex(1);
    emit f->cboSemester->activated(1);
    EXPECT_EQ(f->cboSemester->currentText(), QStringLiteral("1st Semester"));

    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    f->mshEmpList->setRow(ListRow(f, QStringLiteral("000004")));
    f->mshEmpList_Click();
    EXPECT_EQ(f->txtEmpnum->text(), QStringLiteral("000001"));
    EXPECT_EQ(f->mshEmpList->Row(), ListRow(f, QStringLiteral("000001")));   // the light back on the employee shown

    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    f->close();
    EXPECT_NE(Screens().Find<frmFixedScheduleMultiple>(), nullptr);

    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
    f->cboSemester->setCurrentIndex(1);
    emit f->cboSemester->activated(1);
    ASSERT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtCode), QStringLiteral("DS"));
}

// The list's keys and its search show the employee they light (No to dropping typed work keeps
// the light and the timetable); Edit and Delete act on a stored timetable of the employee shown
// only: none after New, none with no employee, and a semester not stored deletes nothing.
TEST_F(SchoolYearScreen, TheListShowsTheEmployeeItLightsAndDeleteOnlyAStoredTimetable)
{
    auto* f = OpenOn("000001");
    f->mshEmpList->setFocus();
    const struct { Qt::Key key; const char* shown; } keys[] = {
        {Qt::Key_Up, "000004"}, {Qt::Key_Down, "000001"}, {Qt::Key_Home, "000004"}, {Qt::Key_End, "000001"}, {Qt::Key_PageUp, "000004"}};
    for (const auto& k : keys) {
        Key(f->mshEmpList, k.key, k.key == Qt::Key_Home || k.key == Qt::Key_End ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(f->txtEmpnum->text(), QString::fromLatin1(k.shown)) << k.key;
        EXPECT_EQ(f->mshEmpList->Row(), ListRow(f, QString::fromLatin1(k.shown)));
    }
    Click(f, "cmdEdit");
    Type(f, "txtEntry", "X");
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    Key(f->mshEmpList, Qt::Key_Down);
    EXPECT_EQ(f->txtEmpnum->text(), QStringLiteral("000004"));
    EXPECT_EQ(f->mshEmpList->Row(), ListRow(f, QStringLiteral("000004")));
    EXPECT_TRUE(f->IsChanged());
    f->MarkSaved();
    Type(f, "txtSearch", "Re");
    EXPECT_EQ(f->txtEmpnum->text(), QStringLiteral("000001"));
    EXPECT_EQ(f->mshEmpList->Row(), ListRow(f, QStringLiteral("000001")));
    f->txtSearch->clear();
    Type(f, "txtSearch", "Ga");
    EXPECT_EQ(f->txtEmpnum->text(), QStringLiteral("000004"));

    const QString summer = QStringLiteral("Summer");
    Choose(f, QStringLiteral("2026-2027"), summer);
    Click(f, "cmdEdit");
    msgs.Expect(QStringLiteral("No timetable of Garcia, Liza Tan (000004) is stored for 2026-2027, Summer: nothing was deleted."),
                vbOK, vbExclamation + vbOKOnly);
    Click(f, "cmdDelete");

    Fenwood::ScriptedChooser lists;
    lists.Pick("000002");
    Click(f, "cmdNew");
    EXPECT_EQ(f->txtEmpnum->text(), QStringLiteral("000002"));
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    lists.Close();
    Click(f, "cmdNew");
    EXPECT_EQ(f->txtEmpnum->text(), QString());
    Choose(f, QStringLiteral("2026-2027"), QStringLiteral("1st Semester"));
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

TEST_F(SchoolYearScreen, NewRefusesAListedEmployeeAndTheSearchFollowsTheNames)
{
    auto* f = Open<frmFixedScheduleMultiple>();
    EXPECT_FALSE(f->cboSchoolYear->isEnabled());
    Fenwood::ScriptedChooser lists;
    lists.Pick("000001").Close();
    msgs.Expect("Employee has already fixed schedule. Please select another employee.", vbOK, vbExclamation);
    Click(f, "cmdNew");
    EXPECT_EQ(f->txtEmpnum->text(), QString());
    EXPECT_FALSE(f->cmdSave->isEnabled());

    lists.Pick("000002");
    Click(f, "cmdNew");
    EXPECT_EQ(f->txtEmpnum->text(), QStringLiteral("000002"));
    EXPECT_EQ(f->txtName->text(), QStringLiteral("Santos, Jose Cruz"));
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_TRUE(f->cboSchoolYear->isEnabled());
    EXPECT_FALSE(f->mshlist->isEnabled());

    // The list follows one keystroke behind: the first key finds the first name.
    Type(f, "txtSearch", "R");
    EXPECT_EQ(f->mshEmpList->Row(), ListRow(f, QStringLiteral("000004")));
    Type(f, "txtSearch", "e");
    EXPECT_EQ(f->mshEmpList->Row(), ListRow(f, QStringLiteral("000001")));
}

TEST_F(SchoolYearScreen, CellEditingMovesTheCursorFillsShiftsAndAddsAndRemovesRows)
{
    auto* f = Open<frmFixedScheduleMultiple>();
    Choose(f, QStringLiteral("2025-2026"), QStringLiteral("Summer"));
    ASSERT_TRUE(Pick(f, QStringLiteral("000004")));
    ASSERT_EQ(f->mshlist->Rows(), 8);   // the seven default days
    Click(f, "cmdEdit");

    // A night shift whose break crosses midnight, on Sunday: two rows, the second on Monday's date.
    f->txtEntry->setText(QStringLiteral("n"));
    Key(f->txtEntry, Qt::Key_Return);
    ASSERT_EQ(f->mshlist->Rows(), 9);
    const QString y = Year();
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtTimeIn), "01/01/" + y + " 22:00");
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtTimeOut), "01/01/" + y + " 23:30");
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtTimeIn), "01/02/" + y + " 00:30");
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtTimeOut), "01/02/" + y + " 06:00");
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtDayNo), QStringLiteral("1"));
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtType), QStringLiteral("NTS"));
    // The cursor passed the hidden TYPE CODE and stands on TYPE of the second row.
    EXPECT_EQ(f->mshlist->Row(), 2);
    EXPECT_EQ(f->mshlist->Col(), kTtType);
    EXPECT_TRUE(f->CboType->isVisibleTo(f));

    Key(f->CboType, Qt::Key_Left);   // Left from TYPE passes TYPE CODE
    EXPECT_EQ(f->mshlist->Col(), kTtTimeOut);
    EXPECT_TRUE(f->dtpFileValue->isVisibleTo(f));
    Key(f->dtpFileValue, Qt::Key_Left);
    Key(f->dtpFileValue, Qt::Key_Left);
    EXPECT_EQ(f->mshlist->Col(), kTtCode);
    Key(f->txtEntry, Qt::Key_Left);   // Left from CODE goes to REMARKS of the row above
    EXPECT_EQ(f->mshlist->Row(), 1);
    EXPECT_EQ(f->mshlist->Col(), kTtRemarks);
    Key(f->txtEntry, Qt::Key_Right);  // Right on REMARKS of a row that is not the last does nothing
    EXPECT_EQ(f->mshlist->Col(), kTtRemarks);

    // An empty time cell proposes the day's storage date.
    f->mshlist->setRow(3);
    f->mshlist->setCol(kTtTimeIn);
    f->mshlist_Click();
    EXPECT_EQ(f->dtpFileValue->DisplayText(), "01/02/" + y + " --:--");
    QTest::keyClicks(f->dtpFileValue, QStringLiteral("08"));
    Key(f->dtpFileValue, Qt::Key_Return);   // minutes completed
    EXPECT_EQ(f->mshlist->TextMatrix(3, kTtTimeIn), "01/02/" + y + " 08:00");

    // Enter on REMARKS before another day asks; No adds a row of the same day.
    f->mshlist->setRow(3);
    f->mshlist->setCol(kTtRemarks);
    f->mshlist_Click();
    msgs.Expect("Add schedule for the next day?", vbNo, vbQuestion + vbYesNo, "Message");
    Key(f->txtEntry, Qt::Key_Return);
    ASSERT_EQ(f->mshlist->Rows(), 10);
    EXPECT_EQ(f->mshlist->TextMatrix(4, kTtDayNo), QStringLiteral("2"));
    EXPECT_EQ(f->mshlist->Row(), 4);
    EXPECT_EQ(f->mshlist->Col(), kTtCode);

    // Enter at the end of the last row appends a row of the same day and goes to its CODE.
    const int last = f->mshlist->Rows() - 1;
    f->mshlist->setRow(last);
    f->mshlist->setCol(kTtRemarks);
    f->mshlist_Click();
    Key(f->txtEntry, Qt::Key_Return);
    ASSERT_EQ(f->mshlist->Rows(), 11);
    EXPECT_EQ(f->mshlist->TextMatrix(last + 1, kTtDayNo), QStringLiteral("7"));
    EXPECT_EQ(f->mshlist->Row(), last + 1);
    EXPECT_EQ(f->mshlist->Col(), kTtCode);

    // Ctrl+Delete removes a further row of a day, never a day's first row.
    f->mshlist->setRow(4);
    f->mshlist->setCol(kTtCode);
    f->mshlist_Click();
    Key(f->txtEntry, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->mshlist->Row(), 3);
    EXPECT_EQ(f->mshlist->Rows(), 10);
    f->mshlist->setRow(1);
    f->mshlist->setCol(kTtCode);
    f->mshlist_Click();
    Key(f->txtEntry, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->mshlist->Rows(), 10);

    // Column 0 collapses and expands a day.
    f->mshlist->setCol(kTtMarker);
    f->mshlist_Click();
    EXPECT_EQ(f->mshlist->TextMatrix(1, kTtMarker), QStringLiteral("+"));
    EXPECT_EQ(f->mshlist->RowHeight(2), 0);
    f->mshlist_Click();
    EXPECT_GT(f->mshlist->RowHeight(2), 0);

    // A code missing from the shift table is refused and changes nothing.
    f->mshlist->setRow(5);
    f->mshlist->setCol(kTtCode);
    f->mshlist_Click();
    f->txtEntry->setText(QStringLiteral("ZZ"));
    msgs.Expect("Shift code ZZ is not in the shift table.", vbOK, vbExclamation, "Message");
    f->FillShiftTimes();
    EXPECT_EQ(f->mshlist->TextMatrix(5, kTtCode), QString());
    EXPECT_EQ(f->mshlist->TextMatrix(5, kTtTimeIn), QString());
    f->MarkSaved();
}

// Times typed into a day: the cursor goes on to TYPE, whose list opens showing an entry. Save
// stores the row with that type, as Enter would have entered it; "Type in empty." is said only
// of a row whose list shows no type.
TEST_F(SchoolYearScreen, TheTypeTheOpenListShowsIsTheTypeSaved)
{
    Setting(QStringLiteral("ShowSchedType"), QStringLiteral("1"));
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmFixedScheduleMultiple>();
    Choose(f, QStringLiteral("2025-2026"), QStringLiteral("Summer"));
    ASSERT_TRUE(Pick(f, QStringLiteral("000004")));
    Click(f, "cmdEdit");
    f->mshlist->setRow(2);
    f->mshlist->setCol(kTtTimeIn);
    f->mshlist_Click();
    QTest::keyClicks(f->dtpFileValue, QStringLiteral("08"));
    Key(f->dtpFileValue, Qt::Key_Return);
    QTest::keyClicks(f->dtpFileValue, QStringLiteral("17"));
    Key(f->dtpFileValue, Qt::Key_Return);
    ASSERT_EQ(f->mshlist->Col(), kTtType);
    ASSERT_TRUE(f->CboType->isVisibleTo(f));
    EXPECT_EQ(f->CboType->currentText(), QStringLiteral("REGULAR"));
    EXPECT_EQ(f->mshlist->TextMatrix(2, kTtType), QString());

    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes, vbQuestion + vbYesNo, "Warning!");
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT Code, strftime('%H:%M', TimeIn), strftime('%H:%M', TimeOut), SchedType FROM "
                   "tbtFixedSchedule_Multiple WHERE Empnum = '000004' AND SchoolYear = '2025-2026' AND TimeIn IS NOT NULL"),
              (std::vector<QStringList>{{"", "08:00", "17:00", "1"}}));
    EXPECT_FALSE(f->IsChanged());
}

// A semester another user changed since it was loaded is not deleted: nothing is sent, the
// message says so and offers the stored timetable.
TEST_F(SchoolYearScreen, DeleteLeavesASemesterAnotherUserChangedSinceItWasLoaded)
{
    StoreTimetable(Engine(), "000002", "2026-2027", "4", {{2, "D", "2026-01-02 08:00:00", "2026-01-02 12:00:00", "1"}});
    auto* f = OpenOn("000002", "Summer");
    Click(f, "cmdEdit");
    Engine().exec(QStringLiteral("UPDATE tbtFixedSchedule_Multiple SET Code = 'N' WHERE Empnum = '000002' AND DayNum = 2"));
    const QString stored = QStringLiteral("SELECT DayNum, Code FROM tbtFixedSchedule_Multiple WHERE Empnum = '000002' ORDER BY DayNum");
    const auto before = Rows(stored);
    TakeSent();
    // the question names the employee shown and the timetable deleted
    msgs.Expect(QStringLiteral("Are you sure you want to delete the record?\r\n%1 (000002), 2026-2027, Summer").arg(f->txtName->text().trimmed()),
                vbYes);
    msgs.Expect("Another user changed the timetable of 000002 for 2026-2027, Summer after it was loaded here. Nothing was "
                "deleted.\r\nLoad the timetable as it is stored now?",
                vbNo, vbYesNo + vbExclamation, "Message");
    Click(f, "cmdDelete");
    EXPECT_TRUE(SentStarting("Delete tbtFixedSchedule_Multiple").isEmpty());
    EXPECT_EQ(Rows(stored), before);
    f->MarkSaved();
}

TEST_F(SchoolYearScreen, DeleteRemovesOneSemesterAndCopyWritesDatedSchedulesOfTheUsersDepartments)
{
    StoreTimetable(Engine(), "000001", "2026-2027", "4", {{2, "D", "2026-01-02 08:00:00", "2026-01-02 12:00:00", "1"}});
    StoreTimetable(Engine(), "000002", "2026-2027", "4", {{2, "D", "2026-01-02 08:00:00", "2026-01-02 12:00:00", "1"}});
    auto* f = OpenOn("000002", "Summer");
    Click(f, "cmdEdit");
    TakeSent();
    // the question names the employee shown and the timetable deleted
    msgs.Expect(QStringLiteral("Are you sure you want to delete the record?\r\n%1 (000002), 2026-2027, Summer").arg(f->txtName->text().trimmed()),
                vbYes);
    msgs.Expect("Record has been successfully deleted.", vbOK, vbInformation, "Message");
    Click(f, "cmdDelete");
    EXPECT_EQ(SentStarting("Delete tbtFixedSchedule_Multiple").value(0),
              QStringLiteral("Delete tbtFixedSchedule_Multiple Where Empnum = '000002' And SchoolYear = '2026-2027' "
                             "And Semester = '4' "));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule_Multiple WHERE Empnum = '000002'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtFixedSchedule_Multiple WHERE Empnum = '000001'"), 5);
    EXPECT_EQ(ListRow(f, QStringLiteral("000002")), -1);
    Screens().UnloadAll();

    // A user of department D01 sees and copies only its employees.
    Ctx().gUserLevel = QStringLiteral("01");
    UserHolds(QStringLiteral("D01"));
    Ctx().gPayrollSetup().PayrollSetup();
    f = Open<frmFixedScheduleMultiple>();
    EXPECT_EQ(ListRow(f, QStringLiteral("000004")), -1);
    ASSERT_GT(ListRow(f, QStringLiteral("000001")), 0);
    f->chkSelectAll->click();
    Choose(f, QStringLiteral("2026-2027"), QStringLiteral("1st Semester"));
    TakeSent();
    msgs.Answer(vbYes).Expect("1 schedule(s) have been successfully copied.");
    Click(f, "cmdCopy");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule_Multiple"),
              QStringList({"proc_TIMEKEEPING_Copy_FixedSchedule_Multiple '000001', '2026-2027', '1', '000010', '0'"}));
    // Monday 01/04/2027 gets both parts of the day; the night of Saturday 01/02 ends on Sunday.
    EXPECT_EQ(Rows("SELECT TimeIn, TimeOut FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '2027-01-04 00:00:00' "
                   "ORDER BY TimeIn"),
              (std::vector<QStringList>{{"2027-01-04 08:00:00", "2027-01-04 12:00:00"},
                                        {"2027-01-04 13:00:00", "2027-01-04 17:00:00"}}));
    EXPECT_EQ(Rows("SELECT TimeIn, TimeOut FROM tbtMultiSched WHERE sDate = '2027-01-02 00:00:00'"),
              (std::vector<QStringList>{{"2027-01-02 22:00:00", "2027-01-03 06:00:00"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum <> '000001'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtUserLogs WHERE Empnum = '000001' AND Remarks LIKE "
                    "'Copied schedule from Fixed Schedule (Multiple) Entry for the cutoff %'"), 1);

    // Once the period is uploaded and locked nothing is copied.
    Setting("LockTimekeepingAfterUploadToPayroll", "1");
    Sql("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'; DELETE FROM tbtMultiSched;");
    Ctx().gPayrollSetup().PayrollSetup();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the schedule, "
                "please contact payroll master.", vbOK, vbCritical, "Message");
    Click(f, "cmdCopy");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 0);
}

// Copy writes the timetables as stored: one shown with changes not saved is saved first (Yes,
// the marks kept for the copy), dropped (No) or the copy is not made (Cancel).
TEST_F(SchoolYearScreen, CopyAsksToSaveOrDropATimetableShownWithChanges)
{
    auto* f = OpenOn("000001");
    const int listed = ListRow(f, QStringLiteral("000001"));
    f->mshEmpList->setRow(listed);
    f->mshEmpList_DblClick();
    ASSERT_TRUE(f->IsMarked(listed));
    const auto removeSaturdayNight = [&] {
        Click(f, "cmdEdit");
        int night = -1;
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, kTtCode) == QLatin1String("N")) night = r;
        ASSERT_GT(night, 0);
        f->mshlist->setRow(night);
        f->cmdRemove_Click();
        ASSERT_TRUE(f->IsChanged());
    };
    const QString question = "The timetable of 000001 shown has changes that are not saved; Copy copies the timetables as "
                             "stored.\r\nSave the changes before copying? (No discards them.)";
    const QString copyQuestion = "Schedules entered in the schedule entry will be overwritten.\r\nAre you sure you want to "
                                 "copy the fixed schedule of the selected employee for the current cutoff?\r\n";
    const QString saturdayNight = "SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND sDate = '2027-01-02 00:00:00' "
                                  "AND Code = 'N'";
    removeSaturdayNight();
    TakeSent();
    msgs.Expect(question, vbCancel, vbQuestion + vbYesNoCancel, "Message");
    Click(f, "cmdCopy");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Copy_FixedSchedule_Multiple").isEmpty());
    EXPECT_TRUE(f->IsChanged());

    // No: the timetable shown as stored again, and copied as stored
    msgs.Expect(question, vbNo).Expect(copyQuestion, vbYes).Expect("1 schedule(s) have been successfully copied.");
    Click(f, "cmdCopy");
    EXPECT_FALSE(f->IsChanged());
    EXPECT_EQ(StoredCodes("000001", "1").size(), 3);
    EXPECT_EQ(Count(saturdayNight), 1);

    // Yes: saved as shown, the employee still marked, and the timetable shown copied
    Sql("DELETE FROM tbtMultiSched");
    removeSaturdayNight();
    msgs.Expect(question, vbYes)
        .Expect("Data has been successfully saved.")
        .Expect(copyQuestion, vbYes)
        .Expect("1 schedule(s) have been successfully copied.");
    Click(f, "cmdCopy");
    EXPECT_EQ(StoredCodes("000001", "1").size(), 2);
    EXPECT_TRUE(f->IsMarked(ListRow(f, QStringLiteral("000001"))));
    EXPECT_EQ(Count(saturdayNight), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND Code = 'D'"), 0);
    EXPECT_FALSE(f->IsChanged());
}

TEST_F(SchoolYearScreen, TheWheelScrollsTheGridUnderThePointerAndEndsWithItsScreen)
{
    for (int i = 0; i < 40; ++i)
        StoreTimetable(Engine(), "000002", "2026-2027", "1", {{2, "DS", "2026-01-02 08:00:00", "2026-01-02 08:30:00", "1"}});
    auto* f = OpenOn("000002");
    f->show();
    ASSERT_EQ(f->mshlist->Rows(), 41);
    const int listTop = f->mshEmpList->TopRow();
    EXPECT_EQ(f->mshlist->TopRow(), 1);
    Wheel(f->mshlist->viewport(), -120);
    EXPECT_EQ(f->mshlist->TopRow(), 2);
    Wheel(f->mshlist->viewport(), -360);   // a long turn still moves one row
    EXPECT_EQ(f->mshlist->TopRow(), 3);
    Wheel(f->mshlist, 120);
    EXPECT_EQ(f->mshlist->TopRow(), 2);
    EXPECT_EQ(f->mshEmpList->TopRow(), listTop);

    QPointer<FlexGrid> closed = f->mshlist;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    // A new screen scrolls by its own grids alone: nothing of the closed one answers.
    auto* again = OpenOn("000002");
    again->show();
    Wheel(again->mshlist->viewport(), -120);
    EXPECT_EQ(again->mshlist->TopRow(), 2);
}

TEST_F(SchoolYearScreen, ScreenPictures)
{
    const QString folder = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TALLORA_SCREENSHOTS is not set";
    QDir().mkpath(folder);
    auto* f = OpenOn("000001");
    f->show();
    Click(f, "cmdEdit");
    f->mshEmpList->setRow(ListRow(f, QStringLiteral("000001")));
    f->mshEmpList_DblClick();
    QTest::qWait(20);
    EXPECT_TRUE(f->grab().save(folder + QStringLiteral("/frmFixedScheduleMultiple.png")));
}

} // namespace
