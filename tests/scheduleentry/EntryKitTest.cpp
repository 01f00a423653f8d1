/*
 * Checks the entry-grid kit and the schedule-entry query text without a database: rows filled from
 * a shift for a date, completion of typed dates and times, and the grid's row editing (inserting,
 * opening, deleting, pruning invalid rows, shading). It also checks the employee-list SQL built
 * for each user level and company setting. The row tests share one fixture whose eleven-column
 * layout is applied to a FlexGrid on a form, so each of them starts from a header and one empty
 * row.
 */
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "entrykit/EntryGrid.h"
#include "entrykit/EntryTexts.h"
#include "scheduleentry/ScheduleEntryData.h"
#include "tests/support/Printers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

// Only the in and out minutes can be set; the break minutes keep whatever a default ShiftTimes
// holds.
ShiftTimes Shift(int inH, int outH, int boutH = 0, int binH = 0, int inM = 0, int outM = 0)
{
    ShiftTimes s;
    s.inHH = inH;
    s.inMM = inM;
    s.outHH = outH;
    s.outMM = outM;
    s.boutHH = boutH;
    s.binHH = binH;
    return s;
}

// rows holds one entry for each row the fill should produce, in order.
struct FillCase {
    const char* name;
    const char* code;
    ShiftTimes shift;
    std::vector<QStringList> rows;   // TIME IN, TIME OUT, TYPE
};

} // namespace

// Every case fills 01/05/2027 and expects type code 4 on each row. N1's out hour 6 comes before
// its in hour 22, which moves TIME OUT to 01/06; with equal hours, N2's minutes 22:30 and 22:15
// decide it. HD ends on 01/06 but VL stays on 01/05. B8 splits at its 12 to 13 break into two NTS
// rows. NB's break from 00:00 to 01:00 falls after midnight, so the first row ends at 00:00 of
// 01/06 and the second lies wholly on that day.
TEST(EntryFillIn, PlacesTheShiftOnTheDate)
{
    const FillCase cases[] = {
        {"day shift", "D8", Shift(8, 17), {{"01/05/2027 08:00", "01/05/2027 17:00", "ADMIN"}}},
        {"night shift", "N1", Shift(22, 6), {{"01/05/2027 22:00", "01/06/2027 06:00", "ADMIN"}}},
        {"minutes decide", "N2", Shift(22, 22, 0, 0, 30, 15), {{"01/05/2027 22:30", "01/06/2027 22:15", "ADMIN"}}},
        {"rest day: one row without times", "R", Shift(0, 0), {{"", "", "ADMIN"}}},
        {"another code without a digit ends on the next day", "HD", Shift(0, 0), {{"01/05/2027 00:00", "01/06/2027 00:00", "ADMIN"}}},
        {"vacation leave", "VL", Shift(0, 0), {{"01/05/2027 00:00", "01/05/2027 00:00", "ADMIN"}}},
        {"break", "B8", Shift(8, 17, 12, 13),
         {{"01/05/2027 08:00", "01/05/2027 12:00", "NTS"}, {"01/05/2027 13:00", "01/05/2027 17:00", "NTS"}}},
        {"night shift with a break after midnight", "NB", Shift(20, 5, 0, 1),
         {{"01/05/2027 20:00", "01/06/2027 00:00", "NTS"}, {"01/06/2027 01:00", "01/06/2027 05:00", "NTS"}}},
    };
    for (const FillCase& c : cases) {
        std::vector<QStringList> got;
        for (const FilledRow& r : FillFromShift(QStringLiteral("01/05/2027"), QString::fromLatin1(c.code), c.shift, FillPolicy{})) {
            EXPECT_EQ(r.typeCode, "4") << c.name;
            got.push_back({r.timeIn, r.timeOut, r.typeText});
        }
        EXPECT_EQ(got, c.rows) << c.name;
    }
    // Month 13, day 45 is no date, so nothing is filled.
    EXPECT_TRUE(FillFromShift(QStringLiteral("13/45/2027"), QStringLiteral("D8"), Shift(8, 17), FillPolicy{}).empty());
    // A screen that fills the rest day from its shift like any other code.
    FillPolicy timed;
    timed.restDayNoFill = false;
    // With the rest-day exception off, R's 00:00 to 00:00 shift ends at midnight of the next day,
    // like HD.
    const auto r = FillFromShift(QStringLiteral("01/05/2027"), QStringLiteral("R"), Shift(0, 0), timed);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].timeOut, "01/06/2027 00:00");
}

// A year of dashes takes the given year, a written year is kept, and an all-blank date stays
// blank; blank minutes become 00.
TEST(EntryCommits, CompleteTheYearAndTheMinutes)
{
    EXPECT_EQ(CompleteYear(QStringLiteral("01/05/----"), 2026), "01/05/2026");
    EXPECT_EQ(CompleteYear(QStringLiteral("01/05/2027"), 2026), "01/05/2027");
    EXPECT_EQ(CompleteYear(QStringLiteral("--/--/----"), 2026), "--/--/----");
    EXPECT_EQ(CompleteMinutes(QStringLiteral("01/05/2026 08:--")), "01/05/2026 08:00");
    EXPECT_EQ(CompleteMinutes(QStringLiteral("01/05/2026 08:30")), "01/05/2026 08:30");
}

// form is declared before grid and entry because their initializers take its address; the grid and
// the four editors are created with form as their parent. The layout gives each column a role, a
// header text and a width, and a width of 0 hides the column, as with the TYPE code column 7
// checked below.
class EntryRowsTest : public ::testing::Test {
protected:
    EntryRowsTest()
        : grid(new FlexGrid(&form)), entry(grid,
                                           EntryLayout({{Role::Number, "   ", 300},
                                                        {Role::Date, " DATE ", 1100},
                                                        {Role::Day, " DAY ", 550},
                                                        {Role::Code, " CODE ", 670},
                                                        {Role::TimeIn, "  TIME IN ", 1800},
                                                        {Role::TimeOut, "  TIME OUT ", 1800},
                                                        {Role::Type, " TYPE ", 1100},
                                                        {Role::TypeCode, " CODE ", 0},
                                                        {Role::DeptCode, " DEPT. CODE ", 0},
                                                        {Role::DeptName, " DEPARTMENT NAME ", 0},
                                                        {Role::Remarks, " REMARKS ", 2520}}),
                                           EntryEditors{new QLineEdit(&form), new MaskEdBox(&form),
                                                        new MaskEdBox(&form), new QComboBox(&form)})
    {
        entry.Layout().Apply(*grid);
    }
    // Adds rows until row r exists, then writes only the date, the two times and the remarks; the
    // other cells keep what they hold.
    void Row(int r, const QString& date, const QString& in = {}, const QString& out = {}, const QString& remarks = {})
    {
        if (grid->Rows() <= r) grid->setRows(r + 1);
        entry.SetCell(r, Role::Date, date);
        entry.SetCell(r, Role::TimeIn, in);
        entry.SetCell(r, Role::TimeOut, out);
        entry.SetCell(r, Role::Remarks, remarks);
    }
    // Row 0 is the header, so the dates run from row 1 to the last row.
    QStringList Dates() const
    {
        QStringList d;
        for (int r = 1; r <= entry.LastRow(); ++r) d << entry.Cell(r, Role::Date);
        return d;
    }

    QWidget form;
    FlexGrid* grid;
    EntryGrid entry;
};

TEST_F(EntryRowsTest, TheHeaderIsOneFormatString)
{
    EXPECT_EQ(entry.Layout().FormatString(),
              "   | DATE | DAY | CODE |  TIME IN |  TIME OUT | TYPE | CODE | DEPT. CODE | DEPARTMENT NAME | REMARKS ");
    // Applying the layout leaves the header row and one empty row.
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->ColWidth(7), 0);
}

// Each case reapplies the layout to start again from one row, writes a date and both times into
// it, and inserts the next day below. 2028 is a leap year, so 02/28 is followed by 02/29, while
// 2027 goes on to 03/01. The row number and the cursor follow to row 2.
TEST_F(EntryRowsTest, NextDayRowsCrossMonthYearAndLeapDays)
{
    const struct {
        const char* last;
        const char* next;
        const char* day;
    } cases[] = {{"02/28/2028", "02/29/2028", "Tue"}, {"02/28/2027", "03/01/2027", "Mon"},
                 {"12/31/2027", "01/01/2028", "Sat"}, {"01/31/2027", "02/01/2027", "Mon"}};
    for (const auto& c : cases) {
        entry.Layout().Apply(*grid);
        Row(1, QString::fromLatin1(c.last), QStringLiteral("x"), QStringLiteral("y"));
        ASSERT_TRUE(entry.InsertRow(EntryGrid::NextDay));
        EXPECT_EQ(entry.Cell(2, Role::Date), c.next);
        EXPECT_EQ(entry.Cell(2, Role::Day), c.day);
        EXPECT_EQ(entry.Cell(2, Role::Number), "2");
        EXPECT_EQ(grid->Row(), 2);
    }
    // Same day: the date copied, TIME IN at its 00:00, the cursor on TIME IN.
    ASSERT_TRUE(entry.InsertRow(EntryGrid::SameDay));
    // The loop's last case left 02/01/2027 in row 2, and row 3 copies it.
    EXPECT_EQ(entry.Cell(3, Role::Date), "02/01/2027");
    EXPECT_EQ(entry.Cell(3, Role::TimeIn), "02/01/2027 00:00");
    EXPECT_EQ(entry.Cell(3, Role::TimeOut), "");
    EXPECT_EQ(grid->Col(), entry.Col(Role::TimeIn));
}

TEST_F(EntryRowsTest, OpenBelowAndDeleteMoveWholeRows)
{
    // Rows 1 to 5 get the dates 01/01 to 01/05/2027 and the remarks R1 to R5, so a moved row can
    // be told by its remarks.
    for (int r = 1; r <= 5; ++r) Row(r, QStringLiteral("01/0%1/2027").arg(r), {}, {}, QStringLiteral("R%1").arg(r));
    grid->setRow(2);
    // Opening below row 2 inserts an empty row 3, pushes the old rows 3 to 5 down with their
    // remarks, and renumbers them up to 6.
    ASSERT_TRUE(entry.OpenRowBelow());
    EXPECT_EQ(Dates(), (QStringList{"01/01/2027", "01/02/2027", "", "01/03/2027", "01/04/2027", "01/05/2027"}));
    EXPECT_EQ(entry.Cell(4, Role::Remarks), "R3");
    EXPECT_EQ(entry.Cell(6, Role::Number), "6");
    grid->setRow(6);
    // With the cursor on row 6, the last row, no row is opened.
    EXPECT_FALSE(entry.OpenRowBelow());

    entry.DeleteRow(3);   // the middle row: the rows below move up
    EXPECT_EQ(Dates(), (QStringList{"01/01/2027", "01/02/2027", "01/03/2027", "01/04/2027", "01/05/2027"}));
    entry.DeleteRow(5);   // the last row
    // Deleting the last row moves the cursor up to the new last row, 4.
    EXPECT_EQ(grid->Row(), 4);
    // Three deletions of row 1 leave a single row.
    for (int i = 0; i < 3; ++i) entry.DeleteRow(1);
    entry.DeleteRow(1);   // the only row is emptied and stays
    EXPECT_EQ(Dates(), QStringList{""});
}

TEST_F(EntryRowsTest, InvalidRowsAreRemovedAndTheOnlyRowEmptied)
{
    Row(1, "01/05/2027", "01/05/2027 08:00", "01/05/2027 12:00");
    Row(2, "01/05/2027", "01/05/2027 13:00", "");
    Row(3, "01/06/2027", "01/06/2027 08:00", "01/06/2027 12:00");
    // Row 2 has no TIME OUT and is removed; true reports that a row was removed.
    EXPECT_TRUE(entry.RemoveInvalidRows(RowRule{}));
    EXPECT_EQ(Dates(), (QStringList{"01/05/2027", "01/06/2027"}));
    // A row whose DATE and times are valid is never removed for its empty TYPE, also where the
    // type is required (the save refuses it for its TYPE instead).
    RowRule typed;
    typed.typeRequired = true;
    EXPECT_FALSE(entry.RemoveInvalidRows(typed));
    EXPECT_EQ(Dates(), (QStringList{"01/05/2027", "01/06/2027"}));
    // The only row left invalid is emptied, its remarks kept.
    entry.DeleteRow(2);
    entry.SetCell(1, Role::TimeOut, QString());
    entry.SetCell(1, Role::Remarks, QStringLiteral("note"));
    // The call still returns true when it empties the row instead of removing it.
    EXPECT_TRUE(entry.RemoveInvalidRows(typed));
    EXPECT_EQ(Dates(), QStringList{""});
    EXPECT_EQ(entry.Cell(1, Role::Remarks), "note");
}

// Shading goes by row position: in the TIME IN column row 2 gets kShade and row 3 stays white. Row
// 2 repeats row 1's date, so its date is drawn in its own background colour and disappears, while
// row 3's new date is black.
TEST_F(EntryRowsTest, ShadingFollowsThePositionsAndHidesRepeatedDates)
{
    Row(1, "01/05/2027");
    Row(2, "01/05/2027");
    Row(3, "01/06/2027");
    entry.Shade();
    EXPECT_EQ(grid->CellBackColorAt(2, 4), VbColor(EntryGrid::kShade));
    EXPECT_EQ(grid->CellBackColorAt(3, 4), vbWhite);
    EXPECT_EQ(grid->CellForeColorAt(2, 1), grid->CellBackColorAt(2, 1));
    EXPECT_EQ(grid->CellForeColorAt(3, 1), vbBlack);
    // Once row 1 is gone, 01/06 is in row 2. It is shaded for its new position, and its date, no
    // longer a repeat of 01/05, is shown in black.
    entry.DeleteRow(1);
    entry.Shade();
    EXPECT_EQ(grid->CellForeColorAt(2, 1), vbBlack);
    EXPECT_EQ(grid->CellBackColorAt(2, 4), VbColor(EntryGrid::kShade));
}

namespace {

// has lists fragments the SQL must contain and hasNot fragments it must not; box is the text of
// the department box.
struct ListCase {
    const char* name;
    const char* level;
    const char* departments;
    bool multipleCompany;
    bool employeeMode;
    const char* box;
    QStringList has;
    QStringList hasNot;
};

} // namespace

// Each case checks fragments, not the whole text. The user id U'1 appears in the access-row clause
// as 'U''1', its quote doubled. Level 04 in employee mode filters by report group, or by company
// where there are several companies. Level 04 by department and level 02 take the department list
// from the box. The level 03 case takes it from the user's departments, and a one-letter list
// gives no department clause.
TEST(EmployeeList, TheQueryForEachLevelAndCompanySetting)
{
    const QString reportGroup = QStringLiteral(" Where A.Employeestatuscode = '1' and (A.ReportGroupCode = 'RG1' OR 'RG1' = '') ");
    const QString company = QStringLiteral(" Where A.Employeestatuscode = '1' and A.CompanyCode = '01' ");
    // (the user's departments are not a filter of their own: his access rows are, "sections")
    const QString userDepts = QStringLiteral(" And A.DepartmentCode in ('D01','D02') ");
    const QString sections = QStringLiteral(
        " And Exists (Select U.UserID From tbUserSettings U Where U.UserID = 'U''1' And Isnull(U.Status, '1') = '1'"
        " And LTrim(RTrim(Isnull(U.DepartmentCode, ''))) <> '' And Upper(LTrim(RTrim(U.DepartmentCode))) = Upper(LTrim(RTrim(A.DepartmentCode)))"
        " And (LTrim(RTrim(Isnull(U.SectionCode, ''))) = '' Or Upper(LTrim(RTrim(U.SectionCode))) = Upper(LTrim(RTrim(A.SectionCode))))) ");
    const ListCase cases[] = {
        {"level 04, employee mode", "04", "D01,D02", false, true, "", {reportGroup, " Order by Lastname, Firstname "},
         {userDepts, sections, company}},
        {"level 04, several companies", "04", "D01", true, true, "", {company}, {reportGroup}},
        // every section of the department picked
        {"level 04, by department", "04", "D01,D02", false, false, "D02", {" And  A.Departmentcode in ( 'D02') "},
         {userDepts, sections}},
        {"level 02, several departments", "02", "D01, D02", false, false, "D01,D02",
         {" And  A.Departmentcode in ( 'D01','D02') ", sections}, {company, userDepts}},
        {"level 02, one department picked", "02", "D01,D02", true, false, "D02",
         {company, sections, " And  A.Departmentcode in ( 'D02') "}, {reportGroup, userDepts}},
        {"other level", "03", "D01", false, false, "", {" And  A.Departmentcode in ( 'D01') ", sections}, {company}},
        // a user without an access row: the rows still apply in the employee mode (none, nobody)
        {"level 02, employee mode, no departments", "02", "", false, true, "", {sections}, {}},
        {"other level, one-letter list", "01", "D", false, false, "", {sections}, {"Departmentcode in ( '"}},
    };
    // Every case shares report group RG1, company 01 and a user id that holds a quote.
    for (const ListCase& c : cases) {
        EmployeeListArgs a;
        a.reportGroup = QStringLiteral("RG1");
        a.userLevel = QString::fromLatin1(c.level);
        a.userDepartments = QString::fromLatin1(c.departments);
        a.userId = QStringLiteral("U'1");
        a.multipleCompany = c.multipleCompany;
        a.companyCode = QStringLiteral("01");
        a.employeeMode = c.employeeMode;
        a.departmentBox = QString::fromLatin1(c.box);
        const QString sql = ScheduleEntryData::EmployeeListText(a);
        // In every case the text opens with the same select of number and name.
        EXPECT_TRUE(sql.startsWith(QLatin1String("SELECT  Empnum [EMPNUM],  Lastname + ', ' + FirstName [EMPLOYEE NAME]  , ")))
            << c.name;
        for (const QString& h : c.has) EXPECT_TRUE(sql.contains(h)) << c.name << ": " << h.toStdString() << "\n" << sql.toStdString();
        for (const QString& h : c.hasNot) EXPECT_FALSE(sql.contains(h)) << c.name << ": " << h.toStdString();
    }
}
