// The late-payroll schedule screen over a small organisation: the employee list per user level,
// the payroll date it opens on, the rows of one employee and payroll date, the shift fill-in,
// the save keyed to what was loaded, and the special payroll processing a schedule entered here.
#include "platform/db/Clock.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/EntryController.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "processing/frmProcessLateOT.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/WhileAsked.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

// The company's payroll date 01/20/2027; shifts D8 (08:00-17:00), N1 (22:00-06:00), B8 (08:00-17:00
// with a break 12:00-13:00), R. 000001 has two late rows for the payroll date 01/21/2027 and one
// for 02/10/2027; 000002 one for 01/21/2027; 000001 has a filed overtime on the 6th.
class LateScreen : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('ShowSchedType', '1'), ('NightPremiumStart', '0');
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'Y', '1');
            UPDATE tbcCompanySetup SET PayrollDate = '2027-01-20 00:00:00', IsSameHalf = 'True';
            INSERT INTO tbpBuildPayroll (Code, Description, Minimum) VALUES ('010', 'Grace Period', 5);
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType) VALUES
              ('D8', 'Day 8-5', 8, 0, 0, 0, 0, 0, 17, 0, '1'), ('N1', 'Night 10-6', 22, 0, 0, 0, 0, 0, 6, 0, '1'),
              ('B8', 'Day with break', 8, 0, 12, 0, 13, 0, 17, 0, '1'), ('R', 'Rest day', 0, 0, 0, 0, 0, 0, 0, 0, '1');
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('4', 'ADMIN');
            INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES
              ('000001', '2027-01-05 00:00:00', '2027-01-21 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1', 'first'),
              ('000001', '2027-01-06 00:00:00', '2027-01-21 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1', ''),
              ('000001', '2027-01-07 00:00:00', '2027-02-10 00:00:00', 'D8', '2027-01-07 08:00:00', '2027-01-07 17:00:00', '1', 'other date'),
              ('000002', '2027-01-05 00:00:00', '2027-01-21 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1', 'keep');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
              ('000001', '2027-01-06 00:00:00', 'OT', '2027-01-06 17:00:00', '2027-01-06 20:00:00', '1');
        )"));
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gUserDepartments = QStringLiteral("D01");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.rec);
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gCompanySetup().RefreshCompany();
    }
    void TearDown() override
    {
        if (screen) screen->MarkSaved();
        ScreenTest::TearDown();
    }

    frmLateScheduleEntry* OpenEmployee(const QString& empnum)
    {
        auto* f = Open<frmLateScheduleEntry>();
        screen = f;
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 0) == empnum) {
                f->mshlist->setRow(r);
                f->mshlist_Click();
                return f;
            }
        ADD_FAILURE() << "employee not listed";
        return f;
    }
    static std::vector<QStringList> GridRows(frmLateScheduleEntry* f)
    {
        std::vector<QStringList> out;
        EntryGrid& g = f->Entry();
        for (int r = 1; r <= g.LastRow(); ++r)
            out.push_back({g.Cell(r, Role::Date), g.Cell(r, Role::Code), g.Cell(r, Role::TimeIn), g.Cell(r, Role::TimeOut),
                           g.Cell(r, Role::TypeCode), g.Cell(r, Role::Remarks)});
        return out;
    }
    static void ClickCell(frmLateScheduleEntry* f, int row, Role role)
    {
        f->mshList1->setRow(row);
        f->mshList1->setCol(f->Entry().Col(role));
        f->mshList1_Click();
    }
    static void TypeCode(frmLateScheduleEntry* f, int row, const QString& code)
    {
        ClickCell(f, row, Role::Code);
        f->txtEntry->setText(code);
        f->Control().TextEnter();
    }
    static void TypeDate(frmLateScheduleEntry* f, int row, const QString& digits)
    {
        ClickCell(f, row, Role::Date);
        f->dtpFileValue->setDigits(digits);
        f->Control().DateEnter();
    }
    // Stored rows: employee, date, code, time in, time out, type, remarks, payroll date.
    std::vector<QStringList> Stored()
    {
        return Rows(QStringLiteral(
            "SELECT Empnum, strftime('%m/%d', sDate), Code, ifnull(strftime('%H:%M', TimeIn), ''), "
            "ifnull(strftime('%m/%d %H:%M', TimeOut), ''), Type, Remarks, strftime('%m/%d', PayrollDate) "
            "FROM tbtMultiSched_LatePayroll ORDER BY Empnum, PayrollDate, sDate, TimeIn"));
    }

    QPointer<frmLateScheduleEntry> screen;
};

} // namespace

TEST_F(LateScreen, TheEmployeeListFollowsTheUsersLevel)
{
    const struct {
        const char* level;
        const char* departments;
        QStringList listed;
        bool byEmployee, byDepartment, optionsEnabled;
        const char* mode;
    } cases[] = {
        {"04", "D01", {"000004", "000003", "000001", "000002"}, true, false, true, "5"},
        // several departments: every one of them, in the sections of the user's access rows
        // (000003 of D01 has no section; D02 is the user's whole)
        {"02", "D01,D02", {"000004", "000001", "000002"}, false, true, true, "4"},
        {"02", "D02", {"000004"}, false, true, true, "4"},
        {"01", "D01", {}, false, false, false, ""},
    };
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('000010', '02', 'D01', 'S01'), ('000010', '02', 'D02', '')"));
    for (const auto& c : cases) {
        Ctx().gUserLevel = QString::fromLatin1(c.level);
        Ctx().gUserDepartments = QString::fromLatin1(c.departments);
        auto* f = Open<frmLateScheduleEntry>();
        QStringList listed;
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (!f->mshlist->TextMatrix(r, 0).isEmpty()) listed << f->mshlist->TextMatrix(r, 0);
        EXPECT_EQ(listed, c.listed) << c.level << " " << c.departments;
        EXPECT_EQ(f->search[0]->isChecked(), c.byEmployee) << c.level;
        EXPECT_EQ(f->search[1]->isChecked(), c.byDepartment) << c.level;
        EXPECT_EQ(f->search[1]->isEnabled(), c.optionsEnabled) << c.level;
        EXPECT_EQ(f->DeptMode(), c.mode) << c.level;
        Screens().UnloadAll();
    }
}

TEST_F(LateScreen, OpensOnTheDayAfterTheCompanysPayrollDateOrOnTodayWithoutOne)
{
    auto* f = Open<frmLateScheduleEntry>();
    EXPECT_EQ(f->dtpPayrollDate->Date(), QDate(2027, 1, 21));
    Screens().UnloadAll();
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = NULL"));
    Ctx().gCompanySetup().RefreshCompany();
    f = Open<frmLateScheduleEntry>();
    EXPECT_EQ(f->dtpPayrollDate->Date(), Today());
}

TEST_F(LateScreen, AnEmployeeShowsHisRowsOfThePayrollDateAndAnotherDateReloads)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{
                               {"01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "1", "first"},
                               {"01/06/2027", "D8", "01/06/2027 08:00", "01/06/2027 17:00", "1", ""}}));
    EXPECT_EQ(f->mshList1->TextMatrix(1, 9), "01/21/2027");
    // unsaved work is asked about first; No keeps the rows and the date
    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("changed"));
    f->MarkChanged();
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo, vbYesNo + vbInformation, "Warning!");
    f->dtpPayrollDate->setValue(QDate(2027, 2, 10));
    EXPECT_EQ(f->dtpPayrollDate->Date(), QDate(2027, 1, 21));
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "changed");
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbYes, vbYesNo + vbInformation, "Warning!");
    f->dtpPayrollDate->setValue(QDate(2027, 2, 10));
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{
                               {"01/07/2027", "D8", "01/07/2027 08:00", "01/07/2027 17:00", "1", "other date"}}));
    EXPECT_EQ(f->LoadedPayrollDate(), QDate(2027, 2, 10));
    // a date without rows: one empty row
    f->dtpPayrollDate->setValue(QDate(2027, 3, 1));
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{{"", "", "", "", "", ""}}));
}

// The save replaces the employee's rows of the loaded payroll date, in one transaction; other
// employees and other payroll dates stay; a rest day is stored without times.
TEST_F(LateScreen, TheSaveReplacesOnlyTheLoadedEmployeesRowsOfTheLoadedPayrollDate)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EntryGrid& g = f->Entry();
    g.SetCell(2, Role::Remarks, QStringLiteral("corrected"));
    f->mshList1->setRow(2);
    f->cmdAdd_Click();
    TypeCode(f, 3, QStringLiteral("R"));
    ASSERT_EQ(GridRows(f).size(), 3u);
    EXPECT_EQ(GridRows(f)[2], (QStringList{"01/07/2027", "R", "", "", "4", ""}));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Stored(), (std::vector<QStringList>{
                            {"000001", "01/05", "D8", "08:00", "01/05 17:00", "1", "first", "01/21"},
                            {"000001", "01/06", "D8", "08:00", "01/06 17:00", "1", "corrected", "01/21"},
                            {"000001", "01/07", "R", "", "", "4", "", "01/21"},
                            {"000001", "01/07", "D8", "08:00", "01/07 17:00", "1", "other date", "02/10"},
                            {"000002", "01/05", "D8", "08:00", "01/05 17:00", "1", "keep", "01/21"}}));
    // The rows written record who saved them; the others keep their encoder.
    EXPECT_EQ(Rows("SELECT strftime('%m/%d', sDate), ifnull(EncodedBy, '') FROM tbtMultiSched_LatePayroll "
                   "WHERE Empnum = '000001' AND PayrollDate = '2027-01-21 00:00:00' ORDER BY sDate"),
              (std::vector<QStringList>{{"01/05", ""}, {"01/06", "000010"}, {"01/07", "000010"}}));
    // Emptied: the employee's rows of the date go, and no empty row is sent in their place.
    for (int i = 0; i < 3; ++i) {
        f->mshList1->setRow(1);
        msgs.Expect("Are you sure you want to delete this schedule?", vbYes);
        f->cmdDelete_Click();
    }
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000001'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll"), 2);
}

// A stored row without a type (saved while types were hidden) is never removed by the row
// completion nor by the save: only the user's Delete removes a loaded row.
TEST_F(LateScreen, AStoredRowWithoutATypeStaysUntilTheUserDeletesIt)
{
    Sql(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type, Remarks) "
                       "VALUES ('000002', '2027-01-06 00:00:00', '2027-01-21 00:00:00', 'D8', '2027-01-06 08:00:00', "
                       "'2027-01-06 17:00:00', '', 'untyped')"));
    auto* f = OpenEmployee(QStringLiteral("000002"));
    ASSERT_EQ(f->Entry().LastRow(), 2);
    ClickCell(f, 1, Role::Remarks);
    msgs.Expect("Add schedule for the next day?", vbNo);
    f->Control().TextEnter();
    bool kept = false;
    for (int r = 1; r <= f->Entry().LastRow(); ++r) kept = kept || f->Entry().Cell(r, Role::Remarks) == QLatin1String("untyped");
    EXPECT_TRUE(kept);
    const auto before = Stored();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Stored(), before);
}

// A number typed in the employee box without Enter loads nobody: the save writes the rows of the
// employee the grid holds, and the box names him again.
TEST_F(LateScreen, ANumberTypedWithoutEnterIsNeverSavedOver)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("typed"));
    f->txtFileValue[0]->setText(QStringLiteral("000002"));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    EXPECT_EQ(Scalar("SELECT Remarks FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'"), "keep");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000001' AND Remarks = 'typed'"), 1);
    EXPECT_EQ(f->LoadedEmployee(), "000001");
}

TEST_F(LateScreen, ShiftCodesFillTheRowsTimes)
{
    const struct {
        const char* name;
        int row;
        const char* code;
        std::vector<QStringList> rows;
    } cases[] = {
        {"a break on the last row splits it", 2, "B8",
         {{"01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "1", "first"},
          {"01/06/2027", "B8", "01/06/2027 08:00", "01/06/2027 12:00", "4", ""},
          {"01/06/2027", "", "01/06/2027 13:00", "01/06/2027 17:00", "4", ""}}},
        {"a break on a middle row opens a row below it", 1, "B8",
         {{"01/05/2027", "B8", "01/05/2027 08:00", "01/05/2027 12:00", "4", "first"},
          {"01/05/2027", "", "01/05/2027 13:00", "01/05/2027 17:00", "4", ""},
          {"01/06/2027", "D8", "01/06/2027 08:00", "01/06/2027 17:00", "1", ""}}},
        {"a night shift ends on the next day", 2, "N1",
         {{"01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "1", "first"},
          {"01/06/2027", "N1", "01/06/2027 22:00", "01/07/2027 06:00", "4", ""}}},
    };
    for (const auto& c : cases) {
        auto* f = OpenEmployee(QStringLiteral("000001"));
        TypeCode(f, c.row, QString::fromLatin1(c.code));
        EXPECT_EQ(GridRows(f), c.rows) << c.name;
        f->MarkSaved();
        Screens().UnloadAll();
    }
}

// A shift filled in shows the type it is stored with, and the save stores what the TYPE cells
// show: a shift with a break (its second half's type list open on the screen when Save is
// pressed), one without and a night shift.
TEST_F(LateScreen, TheSaveStoresTheTypeShown)
{
    Sql(QStringLiteral("DELETE FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'"));
    for (const char* code : {"B8", "D8", "N1"}) {
        SCOPED_TRACE(code);
        Sql(QStringLiteral("DELETE FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'"));
        auto* f = OpenEmployee(QStringLiteral("000002"));
        TypeDate(f, 1, QStringLiteral("01062027"));
        TypeCode(f, 1, QString::fromLatin1(code));
        QStringList shown;
        for (int r = 1; r <= f->Entry().LastRow(); ++r)
            if (!f->Entry().Cell(r, Role::TimeIn).isEmpty()) shown << f->Entry().Cell(r, Role::Type);
        msgs.Expect("Data has been successfully updated!");
        f->cmdSave_Click();
        QStringList stored;
        for (const QStringList& row : Rows(QStringLiteral(
                 "SELECT ifnull(t.Description, '(type ' || ms.Type || ')') FROM tbtMultiSched_LatePayroll ms LEFT JOIN "
                 "tbcSchedType t ON t.Code = ms.Type WHERE ms.Empnum = '000002' ORDER BY ms.TimeIn")))
            stored << row[0];
        EXPECT_EQ(stored, shown);
        EXPECT_EQ(stored.size(), QLatin1String(code) == QLatin1String("B8") ? 2 : 1);
        f->MarkSaved();
        Screens().UnloadAll();
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// What the special payroll would refuse, the save refuses, naming it, and writes nothing: minutes
// payroll paid (000002's 12/28, paid whole under 01/05/2027). A day payroll received without
// paying it (12/29, absent: 0 minutes) and the minutes a day did not pay (12/30, he left at
// 12:00: the afternoon, a half-day filed late) are saved without a question; so is the day of
// another employee's received row.
TEST_F(LateScreen, TheSaveRefusesOnlyMinutesPayrollPaid)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
          VALUES ('2027-01-05 00:00:00', '2026-12-16 00:00:00', '2026-12-31 00:00:00', 'Y', '0');
        INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, Kind, SchedMin, TardyMin,
                                   UndertimeMin, WorkMin) VALUES
          ('2027-01-05 00:00:00', 'R', '000002', '2026-12-28 00:00:00', '2026-12-28 08:00:00', '2026-12-28 17:00:00', 'W', 540, 0, 0, 540),
          ('2027-01-05 00:00:00', 'R', '000002', '2026-12-29 00:00:00', '2026-12-29 08:00:00', '2026-12-29 17:00:00', 'W', 540, 0, 540, 0),
          ('2027-01-05 00:00:00', 'R', '000002', '2026-12-30 00:00:00', '2026-12-30 08:00:00', '2026-12-30 17:00:00', 'W', 540, 0, 300, 240),
          ('2027-01-05 00:00:00', 'R', '000001', '2026-12-31 00:00:00', '2026-12-31 08:00:00', '2026-12-31 17:00:00', 'W', 540, 0, 0, 540);
    )"));
    const auto stored = [this] {
        return Rows(QStringLiteral("SELECT strftime('%m/%d %H:%M', TimeIn), strftime('%H:%M', TimeOut) FROM "
                                   "tbtMultiSched_LatePayroll WHERE Empnum = '000002' ORDER BY TimeIn"));
    };
    auto* f = OpenEmployee(QStringLiteral("000002"));
    ASSERT_EQ(f->LoadedPayrollDate(), QDate(2027, 1, 21));
    f->mshList1->setRow(1);
    f->cmdAdd_Click();
    TypeDate(f, 2, QStringLiteral("12282026"));
    TypeCode(f, 2, QStringLiteral("D8"));
    msgs.Expect("Payroll has already received 540 minutes of work of employee 000002 from 12/28/2026 08:00 to 12/28/2026 "
                "17:00 (payroll date 01/05/2027), which the late-payroll schedule from 12/28/2026 08:00 to 12/28/2026 17:00 "
                "would pay again.\r\nData has NOT been saved.",
                vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(stored(), (std::vector<QStringList>{{"01/05 08:00", "17:00"}}));
    EXPECT_TRUE(f->IsChanged());
    EXPECT_TRUE(f->cmdSave->isEnabled());

    // the 29th and the 30th's afternoon in its place, and a day 000001 was paid
    TypeDate(f, 2, QStringLiteral("12292026"));
    TypeCode(f, 2, QStringLiteral("D8"));
    f->cmdAdd_Click();
    TypeDate(f, 3, QStringLiteral("12302026"));
    TypeCode(f, 3, QStringLiteral("D8"));
    ClickCell(f, 3, Role::TimeIn);
    f->dtpFileValue2->setDigits(QStringLiteral("123020261200"));
    f->Control().TimeEnter();
    f->cmdAdd_Click();
    TypeDate(f, 4, QStringLiteral("12312026"));
    TypeCode(f, 4, QStringLiteral("D8"));
    ASSERT_EQ(f->Entry().Cell(3, Role::TimeIn), "12/30/2026 12:00");
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(stored(), (std::vector<QStringList>{{"12/29 08:00", "17:00"},
                                                  {"12/30 12:00", "17:00"},
                                                  {"12/31 08:00", "17:00"},
                                                  {"01/05 08:00", "17:00"}}));
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A late-payroll schedule over the employee's late overtime of the same special payroll, or of
// another special payroll not uploaded yet, would pay its minutes twice: refused, naming the
// overtime.
TEST_F(LateScreen, AScheduleOverALateOvertimeOfASpecialPayrollNotUploadedIsRefused)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000002', '2027-01-21 00:00:00', '2027-01-08 00:00:00', 'OT', '2027-01-08 16:00:00', '2027-01-08 18:00:00', '1'),
          ('000002', '2027-02-10 00:00:00', '2027-01-09 00:00:00', 'OT', '2027-01-09 16:00:00', '2027-01-09 18:00:00', '1');
    )"));
    auto* f = OpenEmployee(QStringLiteral("000002"));
    ASSERT_EQ(f->LoadedPayrollDate(), QDate(2027, 1, 21));
    f->mshList1->setRow(1);
    f->cmdAdd_Click();
    TypeDate(f, 2, QStringLiteral("01082027"));
    TypeCode(f, 2, QStringLiteral("D8"));
    msgs.Expect("The schedule is in conflict with the late-filed overtime of employee 000002 from 01/08/2027 16:00 to "
                "01/08/2027 18:00 (special payroll date 01/21/2027): both would pay the same minutes.\r\nData has NOT been "
                "saved.",
                vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'")), 1);
    // a late overtime of another special payroll not uploaded yet pays the minutes as well
    TypeDate(f, 2, QStringLiteral("01092027"));
    TypeCode(f, 2, QStringLiteral("D8"));
    msgs.Expect("The schedule is in conflict with the late-filed overtime of employee 000002 from 01/09/2027 16:00 to "
                "01/09/2027 18:00 (special payroll date 02/10/2027): both would pay the same minutes.\r\nData has NOT been "
                "saved.",
                vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'")), 1);
    TypeDate(f, 2, QStringLiteral("01102027"));
    TypeCode(f, 2, QStringLiteral("D8"));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'")), 2);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A day of a period payroll has not taken is paid with that period: the save refuses it, naming
// the period, and writes nothing.
TEST_F(LateScreen, ADayOfAPeriodNotUploadedIsRefusedNamingThePeriod)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
          VALUES ('2027-02-05 00:00:00', '2027-01-16 00:00:00', '2027-01-31 00:00:00', 'N', '0');
    )"));
    auto* f = OpenEmployee(QStringLiteral("000002"));
    f->mshList1->setRow(1);
    f->cmdAdd_Click();
    TypeDate(f, 2, QStringLiteral("01182027"));
    TypeCode(f, 2, QStringLiteral("D8"));
    msgs.Expect("The date 01/18/2027 is in the payroll period of payroll date 02/05/2027 (01/16/2027 - 01/31/2027), not yet "
                "uploaded to payroll: that period pays it, so its schedule is not late. Enter it on the Schedule Entry "
                "screen.\r\nData has NOT been saved.",
                vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    TypeDate(f, 2, QStringLiteral("02182027"));
    TypeCode(f, 2, QStringLiteral("D8"));
    msgs.Expect("The date 02/18/2027 is in no payroll period yet: the period that comes to hold it pays it, so its schedule "
                "is not late. Enter it on the Schedule Entry screen.\r\nData has NOT been saved.",
                vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'")), 1);
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Touching rows pass; a row starting inside another is refused by the TIME IN cell.
TEST_F(LateScreen, TheTimeCellsRunTheLatePayrollChecks)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->mshList1->setRow(2);
    f->cmdAdd_Click();
    TypeDate(f, 3, QStringLiteral("01062027"));
    ClickCell(f, 3, Role::TimeIn);
    f->dtpFileValue2->setDigits(QStringLiteral("010620271700"));
    msgs.Expect("Overtime is in conflict with the schedule! Please check the schedule entry.", vbOK, vbExclamation,
                "Warning!");
    f->Control().TimeEnter();
    ClickCell(f, 3, Role::TimeIn);
    f->dtpFileValue2->setDigits(QStringLiteral("010620272000"));
    f->Control().TimeEnter();
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeIn), "01/06/2027 20:00");
    ClickCell(f, 3, Role::TimeIn);
    f->dtpFileValue2->setDigits(QStringLiteral("010620271600"));
    msgs.Expect("Time In Conflict on row 2. Please check!", vbOK, vbExclamation, "Warning!");
    f->Control().TimeEnter();
}

// A late schedule entered here is processed by the special payroll of its payroll date.
TEST_F(LateScreen, TheSpecialPayrollProcessesAScheduleEnteredHere)
{
    auto* f = OpenEmployee(QStringLiteral("000004"));
    TypeDate(f, 1, QStringLiteral("01122027"));
    TypeCode(f, 1, QStringLiteral("D8"));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    ASSERT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000004' AND "
                    "PayrollDate = '2027-01-21 00:00:00'"), 1);
    f->cmdExit_Click();

    auto* p = Open<frmProcessLateOT>();
    p->dtpPayrollDate->setValue(QDate(2027, 1, 21));
    ASSERT_EQ(p->PayrollDate(), "01/21/2027");
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!");
    p->cmdProcessAll_Click();
    // the day processed on the schedule's shift and times
    EXPECT_EQ(Rows("SELECT date(TransDate), Kind, ShiftCode, strftime('%H:%M', TimeIn), strftime('%H:%M', TimeOut), SchedMin "
                   "FROM tbtDataMonth_LatePayroll WHERE Empnum = '000004'"),
              (std::vector<QStringList>{{"2027-01-12", "W", "D8", "08:00", "17:00", "540"}}));
}

// Enter in the search box loads the highlighted employee, asking first about unsaved work; after
// No the list's highlight goes back to the employee shown.
TEST_F(LateScreen, EnterInTheSearchBoxLoadsTheHighlightedEmployee)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    const auto search = [&](const QString& before, QChar typed) {
        f->txtSearch->setText(before);
        int key = typed.unicode();
        emit KeyEvents::Watch(f->txtSearch)->KeyPress(key);
        key = vbKeyReturn;
        emit KeyEvents::Watch(f->txtSearch)->KeyDown(key, 0);
    };
    search(QStringLiteral("SA"), QLatin1Char('N'));
    EXPECT_EQ(f->LoadedEmployee(), "000002");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "keep");
    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("typed"));
    f->MarkChanged();
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo, vbYesNo + vbInformation, "Warning!");
    search(QStringLiteral("R"), QLatin1Char('E'));
    EXPECT_EQ(f->LoadedEmployee(), "000002");
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), 0), "000002");
    EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "typed");
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbYes, vbYesNo + vbInformation, "Warning!");
    search(QStringLiteral("R"), QLatin1Char('E'));
    EXPECT_EQ(f->LoadedEmployee(), "000001");
}

// Every key that lights another employee in the list shows him, as a click does: the page keys
// and Ctrl+Home/End as Up and Down, and a name found by the search box. With unsaved work it asks
// first; No keeps the rows, the employee and the light.
TEST_F(LateScreen, EveryKeyThatLightsAnotherEmployeeShowsHim)
{
    auto* f = Open<frmLateScheduleEntry>();
    screen = f;
    FlexGrid* list = f->mshlist;
    ASSERT_GE(list->Rows(), 4);
    const int middle = list->Rows() / 2;
    const QString other = list->TextMatrix(middle == 1 ? 2 : 1, 1).toUpper();
    const struct {
        const char* road;
        std::function<void()> go;
    } roads[] = {
        {"PgDn", [&] { QTest::keyClick(list, Qt::Key_PageDown); }},
        {"Ctrl+End", [&] { QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+Home", [&] { QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier); }},
        {"a name searched",
         [&] {
             f->txtSearch->setText(other.left(other.size() - 1));
             int key = other.back().unicode();
             emit KeyEvents::Watch(f->txtSearch)->KeyPress(key);
         }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        list->setRow(middle);
        f->mshlist_Click();
        const QString shown = f->LoadedEmployee();
        ASSERT_EQ(shown, list->TextMatrix(middle, 0));
        f->Entry().SetCell(1, Role::Remarks, QStringLiteral("typed"));
        f->MarkChanged();
        msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo, vbYesNo + vbInformation, "Warning!");
        r.go();
        EXPECT_EQ(f->LoadedEmployee(), shown);
        EXPECT_EQ(list->Row(), middle);
        EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "typed");
        msgs.Expect("Data has NOT been saved. Disregard changes?", vbYes, vbYesNo + vbInformation, "Warning!");
        r.go();
        EXPECT_NE(f->LoadedEmployee(), shown);
        EXPECT_EQ(f->LoadedEmployee(), list->TextMatrix(list->Row(), 0));
        EXPECT_EQ(f->txtFileValue[0]->text(), f->LoadedEmployee());
        EXPECT_FALSE(f->IsChanged());
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Every row with times is checked for order and overlap whatever its code (the second half of a
// split shift has none, a leave has no digit); a rest day takes its whole date. A refused save
// writes nothing and leaves Save enabled for the edits.
TEST_F(LateScreen, TheSaveChecksEveryRowAndKeepsSaveEnabledWhenRefused)
{
    struct Row {
        const char* code;
        const char* in;    // "HH:mm" on 01/05/2027; "" for none
        const char* out;
    };
    const struct {
        const char* name;
        std::vector<Row> rows;
        const char* refusal;   // "" when the save lands
    } cases[] = {
        {"a code-less row ending before it starts", {{"", "17:00", "12:00"}},
         "Record #1: Time In is greater than Time Out or ZERO difference."},
        {"a code-less row inside another code-less row", {{"", "13:00", "17:00"}, {"", "14:00", "16:00"}},
         "Record #1: There is a schedule conflict. Time Conflict on row 2."},
        {"a leave inside a shift", {{"VL", "09:00", "12:00"}, {"D8", "08:00", "17:00"}},
         "Record #1: There is a schedule conflict. Time Conflict on row 2."},
        {"a shift on a rest day's date", {{"R", "", ""}, {"D8", "08:00", "17:00"}},
         "Record #1: There is a schedule conflict. Time Conflict on row 2."},
        {"the halves of a split shift touch", {{"B8", "08:00", "12:00"}, {"", "13:00", "17:00"}, {"VL", "17:00", "18:00"}}, ""},
    };
    for (const auto& c : cases) {
        auto* f = OpenEmployee(QStringLiteral("000002"));
        EntryGrid& g = f->Entry();
        for (size_t i = 0; i < c.rows.size(); ++i) {
            if (i > 0) g.InsertRow(EntryGrid::SameDay);
            const int r = int(i) + 1;
            const auto at = [](const char* hhmm) {
                return *hhmm ? QStringLiteral("01/05/2027 ") + QString::fromLatin1(hhmm) : QString();
            };
            g.SetCell(r, Role::Date, QStringLiteral("01/05/2027"));
            g.SetCell(r, Role::Code, QString::fromLatin1(c.rows[i].code));
            g.SetCell(r, Role::TimeIn, at(c.rows[i].in));
            g.SetCell(r, Role::TimeOut, at(c.rows[i].out));
            g.SetCell(r, Role::Type, QStringLiteral("ADMIN"));
            g.SetCell(r, Role::TypeCode, QStringLiteral("4"));
        }
        f->MarkChanged();
        f->cmdSave->setEnabled(true);
        f->mshList1->setRow(1);
        if (*c.refusal) {
            msgs.Expect(QString::fromLatin1(c.refusal), vbOK, vbExclamation, "Warning!");
            f->cmdSave_Click();
            EXPECT_EQ(Rows("SELECT Code, strftime('%H:%M', TimeIn), Remarks FROM tbtMultiSched_LatePayroll "
                           "WHERE Empnum = '000002'"),
                      (std::vector<QStringList>{{"D8", "08:00", "keep"}}))
                << c.name;
            EXPECT_TRUE(f->cmdSave->isEnabled()) << c.name;
        } else {
            msgs.Expect("Data has been successfully updated!");
            f->cmdSave_Click();
            EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'"), int(c.rows.size()))
                << c.name;
            EXPECT_FALSE(f->cmdSave->isEnabled()) << c.name;
        }
        f->MarkSaved();
        Screens().UnloadAll();
    }
}

// No to the question about rows left incomplete keeps them, and Save stays enabled.
TEST_F(LateScreen, NoToTheSavesQuestionKeepsSaveEnabled)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    f->Entry().InsertRow(EntryGrid::NextDay);
    f->Entry().SetCell(2, Role::Code, QStringLiteral("D8"));
    f->MarkChanged();
    f->cmdSave->setEnabled(true);
    msgs.Expect("Rows with empty or invalid date and time will be deleted. Do you want to continue?", vbNo,
                vbYesNo + vbExclamation, "WARNING!");
    f->cmdSave_Click();
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_EQ(f->Entry().LastRow(), 2);
}

// The overtime the rows are checked against is read for the dates the grid holds, also dates long
// before the current period.
TEST_F(LateScreen, TheRowsAreCheckedAgainstTheOvertimeOfTheirOwnDates)
{
    Sql(QStringLiteral("INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES "
                       "('000002', '2026-11-23 00:00:00', 'OT', '2026-11-23 10:00:00', '2026-11-23 12:00:00', '1')"));
    auto* f = OpenEmployee(QStringLiteral("000002"));
    EntryGrid& g = f->Entry();
    g.InsertRow(EntryGrid::NextDay);
    g.SetCell(2, Role::Date, QStringLiteral("11/23/2026"));
    g.SetCell(2, Role::Code, QStringLiteral("D8"));
    g.SetCell(2, Role::TimeIn, QStringLiteral("11/23/2026 08:00"));
    g.SetCell(2, Role::TimeOut, QStringLiteral("11/23/2026 17:00"));
    g.SetCell(2, Role::Type, QStringLiteral("ADMIN"));
    g.SetCell(2, Role::TypeCode, QStringLiteral("4"));
    f->MarkChanged();
    msgs.Expect("Record #2: Schedule is in conflict with Overtime! Please check Overtime Entry first.", vbOK, vbExclamation,
                "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'"), 1);
    // After the overtime: saved.
    g.SetCell(2, Role::TimeIn, QStringLiteral("11/23/2026 12:00"));
    g.SetCell(2, Role::TimeOut, QStringLiteral("11/23/2026 20:00"));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched_LatePayroll WHERE Empnum = '000002'"), 2);
}

TEST_F(LateScreen, PictureOfTheLoadedScreen)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->resize(f->size());
    f->show();
    f->mshList1->setRow(2);
    f->cmdAdd_Click();
    ClickCell(f, 3, Role::TimeIn);
    EXPECT_FALSE(f->dtpFileValue2->isHidden());
    const QString out = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (!out.isEmpty()) f->grab().save(out + QStringLiteral("/frmLateScheduleEntry.png"));
}
