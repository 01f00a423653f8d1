// A shift with a break typed on the per-employee screen gives two rows; the second is stored as
// the second half of that shift (its code and department), and a row without a code or department
// is stored with NULL there, never an empty text.
#include "tests/scheduleentry/ScheduleScreenFixture.h"

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

class SplitShiftRows : public test::ScheduleScreen {};

TEST_F(SplitShiftRows, TheSecondHalfOfASplitShiftIsStoredUnderItsCodeAndDepartment)
{
    Setting("WithDepartmentInMultiSchedEntry", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    Sql("UPDATE tbtMultiSched SET DepartmentCode = 'D01' WHERE Empnum = '000002'");
    auto* f = OpenEmployee(QStringLiteral("000002"));
    TypeCode(f, 1, QStringLiteral("B8"));
    ASSERT_EQ(f->Entry().LastRow(), 2);
    EXPECT_EQ(f->Entry().Cell(2, Role::Code), "B8");
    EXPECT_EQ(f->Entry().Cell(2, Role::DeptCode), "D01");
    EXPECT_EQ(f->Entry().Cell(2, Role::DeptName), "Operations");
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Rows("SELECT Code, TimeIn, TimeOut, DepartmentCode FROM tbtMultiSched WHERE Empnum = '000002' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"B8", "2027-01-05 08:00:00", "2027-01-05 12:00:00", "D01"},
                                        {"B8", "2027-01-05 13:00:00", "2027-01-05 17:00:00", "D01"}}));

    // A row sent without a code or a department.
    Ctx().SQLConnection().Execute(QStringLiteral(
        "sp_SaveMultipleSchedEntry'000003','01/07/2027','','01/07/2027 08:00','01/07/2027 12:00','4','','','000010'"));
    EXPECT_EQ(Rows("SELECT Code, DepartmentCode FROM tbtMultiSched WHERE Empnum = '000003'"),
              (std::vector<QStringList>{{"<NULL>", "<NULL>"}}));
}

// The fill-in leaves the cursor on the second half, where the department is typed: the first
// half, which had none, takes it too.
TEST_F(SplitShiftRows, ADepartmentTypedOnTheSecondHalfOfANewSplitShiftFillsTheFirstHalf)
{
    Setting("WithDepartmentInMultiSchedEntry", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = OpenEmployee(QStringLiteral("000001"));
    AddNextDay(f);
    const int first = f->Entry().LastRow();
    TypeCode(f, first, QStringLiteral("B8"));
    ASSERT_EQ(f->Entry().LastRow(), first + 1);
    ClickCell(f, first + 1, Role::DeptCode);
    f->txtEntry->setText(QStringLiteral("D01"));
    f->Control().TextEnter();
    for (int r : {first, first + 1}) {
        EXPECT_EQ(f->Entry().Cell(r, Role::DeptCode), "D01") << r;
        EXPECT_EQ(f->Entry().Cell(r, Role::DeptName), "Operations") << r;
    }
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Rows("SELECT Code, strftime('%H:%M', TimeIn), DepartmentCode FROM tbtMultiSched WHERE Empnum = '000001' "
                   "AND sDate = '2027-01-07 00:00:00' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"B8", "08:00", "D01"}, {"B8", "13:00", "D01"}}));
}

} // namespace
