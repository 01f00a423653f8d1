// The department schedule grid's cell entry: the plot rule of each user level, the editor's keys
// and the screen's own cursor over the days shown.
#include "tests/scheduleentry/ScheduleGridFixture.h"

#include <QLineEdit>

using namespace tallora;
using namespace tallora::schedgrid;

namespace {

class ScheduleGridEntry : public test::ScheduleGridTest {};

TEST_F(ScheduleGridEntry, ThePlotRuleAllowsShiftsOnLogsOrFlexibleAndRestDays)
{
    ScheduleGridData data(Ctx().SQLConnection());
    const struct {
        const char* code;
        bool allowed;
    } cases[] = {
        {"D8", true}, {"R", true},    {"FLX", true},   {"NUL", true},   // pay type 1 or 4; R and NULL count as 1
        {"OC", false}, {"LWP", false}, {"LWOP", false}, {"VL", false},  // OC counts as 2; leave codes
        {"SL", false}, {"XX", false},                                  // a leave code; not in the shift table
    };
    for (const auto& c : cases) EXPECT_EQ(data.CanPlotScheduleCode(c.code), c.allowed) << c.code;
    EXPECT_EQ(ScheduleGridData::PlotRuleText("D'8"),
              "Select Case When Code = 'R' Then '1' When Code = 'OC' Then '2' Else Isnull(PayType, '1') End PayType "
              "From tbcShifts Where Code = 'D''8'");
}

TEST_F(ScheduleGridEntry, OnlyLevelFourPlotsALeaveCode)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    FlexGrid& g = *f->mshlist;
    Plot(f, 1, 0, "vl");   // typed in lower case
    EXPECT_EQ(g.TextMatrix(1, CodeCol(0)), "VL");
    EXPECT_EQ(g.Col(), CodeCol(1));   // the cursor went on
    EXPECT_TRUE(f->IsChanged());

    User("02", {"D01"});
    msgs.Expect("You are not allowed to plot VL", vbOK, vbOKOnly, ApplicationTitle());
    Plot(f, 1, 1, "VL");
    EXPECT_EQ(g.TextMatrix(1, CodeCol(1)), "");
    EXPECT_EQ(f->txtSchedCode->text(), "");
    EXPECT_EQ(g.Col(), CodeCol(1));
    Plot(f, 1, 1, "D8");
    EXPECT_EQ(g.TextMatrix(1, CodeCol(1)), "D8");

    // An unknown code opens the shift list; closing it leaves everything as it was.
    Fenwood::ScriptedChooser lists;
    lists.Close();
    Plot(f, 2, 0, "ZZ");
    EXPECT_EQ(g.TextMatrix(2, CodeCol(0)), "");
    EXPECT_EQ(f->txtSchedCode->text(), "ZZ");
    EXPECT_EQ(g.Col(), CodeCol(0));
    // A pick is held to the plot rule, then written.
    lists.Pick("LWOP");
    msgs.Expect("You are not allowed to plot LWOP");
    Plot(f, 2, 0, "ZZ");
    lists.Pick("N10");
    Plot(f, 2, 0, "ZZ");
    EXPECT_EQ(g.TextMatrix(2, CodeCol(0)), "N10");

    // Delete empties the cell where the cursor is, without moving it.
    g.setRow(2);
    g.setCol(CodeCol(0));
    f->mshlist_Click();
    int key = 46;
    f->txtSchedCode_KeyDown(key, 0);
    EXPECT_EQ(g.TextMatrix(2, CodeCol(0)), "");
    EXPECT_EQ(g.Col(), CodeCol(0));
}

TEST_F(ScheduleGridEntry, TheCursorMovesOverTheShownDaysOnly)
{
    auto* f = OpenWith(QStringLiteral("D01"));   // five days shown, three rows
    FlexGrid& g = *f->mshlist;
    const int last = CodeCol(4);
    const struct {
        int row, col, key, toRow, toCol;
    } cases[] = {
        {1, CodeCol(0), 39, 1, CodeCol(1)},   // Right: the next day, over the hidden flag
        {1, last, 39, 2, CodeCol(0)},         // Right at the last day shown: the next row's first day
        {1, last, 13, 2, CodeCol(0)},         // Enter likewise
        {2, CodeCol(0), 37, 1, last},         // Left at the first day: the row above's last day shown
        {1, CodeCol(0), 37, 1, CodeCol(0)},   // Left at the first cell: stays
        {1, CodeCol(2), 38, 1, CodeCol(2)},   // Up on the first row: stays
        {3, CodeCol(2), 40, 3, CodeCol(2)},   // Down on the last row: stays
        {1, CodeCol(2), 40, 2, CodeCol(2)},   // Down keeps the column
        {3, last, 13, 3, last},               // Enter at the last day of the last row: stays there
        {3, last, 39, 3, last},
    };
    for (const auto& c : cases) {
        g.setRow(c.row);
        g.setCol(c.col);
        f->MoveCellCursor(c.key);
        EXPECT_EQ(g.Row(), c.toRow) << c.row << "," << c.col << " key " << c.key;
        EXPECT_EQ(g.Col(), c.toCol) << c.row << "," << c.col << " key " << c.key;
        EXPECT_FALSE(f->txtSchedCode->isHidden());
    }
    // Plotting the last cell of the grid writes it and leaves the flags alone.
    Plot(f, 3, 4, "D8");
    EXPECT_EQ(g.TextMatrix(3, last), "D8");
    EXPECT_EQ(g.TextMatrix(3, last + 1), "0");
    EXPECT_EQ(g.Col(), last);
    // A click on a hidden flag or on the name column opens no editor.
    for (int col : {CodeCol(0) + 1, 2}) {
        g.setRow(1);
        g.setCol(col);
        f->mshlist_Click();
        EXPECT_TRUE(f->txtSchedCode->isHidden()) << col;
    }
}

} // namespace
