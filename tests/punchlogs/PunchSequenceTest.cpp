// The punch-sequence check: which rows of a raw-log grid it marks, and what it does to the grid.
#include "platform/ui/FlexGrid.h"
#include "punchlogs/modDTR.h"

#include <QProgressBar>
#include <gtest/gtest.h>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tallora {
namespace {

// "A:I A:O B:I" -> rows of employees A and B with their punch types.
std::vector<PunchKey> Rows(const QString& text)
{
    std::vector<PunchKey> rows;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char(':'));
        rows.push_back({p[0], p[1]});
    }
    return rows;
}

QString Marked(const std::vector<bool>& marks)
{
    QStringList out;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) out << QString::number(i + 1);
    return out.join(QLatin1Char(','));
}

struct Case {
    const char* name;
    const char* rows;
    const char* marked;   // data rows, from 1
};

const Case kCases[] = {
    {"one row, an in", "A:I", "1"},
    {"one row, an out", "A:O", "1"},
    {"in out in out", "A:I A:O A:I A:O", ""},
    {"in out in: the last in", "A:I A:O A:I", "3"},
    {"in in out: the first in", "A:I A:I A:O", "1"},
    {"in out out: the second out", "A:I A:O A:O", "3"},
    {"out in out: the first out", "A:O A:I A:O", "1"},
    {"in X out: only the X", "A:I A:X A:O", "2"},
    {"in X in out: the X and the first in", "A:I A:X A:I A:O", "1,2"},
    {"X in out: the X", "A:X A:I A:O", "1"},
    {"second employee's single in", "A:I A:O B:I", "3"},
    {"a last out that starts a new group", "A:I A:O B:O", "3"},
    {"a last out after an in of its group", "A:I A:O B:I B:O", ""},
    {"a group of one in the middle", "A:I A:O B:I C:I C:O", "3"},
    {"a group ending with an in before the next group", "A:I A:O A:I B:I B:O", "3"},
    {"lower-case letters are no punch types", "A:i A:o", "1,2"},
};

TEST(PunchSequenceCheck, MarksEveryBrokenSequence)
{
    for (const Case& c : kCases)
        EXPECT_EQ(Marked(PunchSequenceMarks(Rows(QString::fromLatin1(c.rows)))), QString::fromLatin1(c.marked)) << c.name;
}

TEST(PunchSequenceCheck, EachCheckStartsFresh)
{
    // the verdict on a grid depends on its rows only: a broken grid checked first changes nothing
    PunchSequenceMarks(Rows(QStringLiteral("A:I A:I A:I")));
    EXPECT_EQ(Marked(PunchSequenceMarks(Rows(QStringLiteral("A:I A:O")))), QString());
}

// A raw-log grid as the import screen holds it: fixed column 0, columns 1 to 6.
void Fill(FlexGrid& grid, const std::vector<QStringList>& rows)
{
    grid.setCols(7);
    grid.setRows(int(rows.size()) + 1);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c) grid.setTextMatrix(r + 1, c + 1, rows[size_t(r)][c]);
}

TEST(PunchSequenceCheck, RewritesTimesAndPaintsMarkedRowsRed)
{
    FlexGrid grid;
    Fill(grid, {{"101", "CRUZ, ANA", "12/01/2026", "07:58:12", "I"},
                {"101", "CRUZ, ANA", "12/01/2026", "17:03:00", "O"},
                {"102", "REYES, JOSE", "12/01/2026", "22:15:00", "I"},
                {"102", "REYES, JOSE", "12/01/2026", "no time", "X"}});
    modDTR::CheckPunchPairs(grid, 5, QString());

    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("07:58 AM"));
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("05:03 PM"));
    EXPECT_EQ(grid.TextMatrix(4, 4), QStringLiteral("no time"));
    for (int c = 0; c <= 5; ++c) {
        EXPECT_NE(grid.CellBackColorAt(1, c), kFailedLogColor);
        EXPECT_EQ(grid.CellBackColorAt(3, c), kFailedLogColor);   // an in the group leaves open
        EXPECT_EQ(grid.CellBackColorAt(4, c), kFailedLogColor);   // an X
    }
    EXPECT_NE(grid.CellBackColorAt(4, 6), kFailedLogColor);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_TRUE(grid.Redraw());
}

TEST(PunchSequenceCheck, PunchTimeTexts)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"00:00:00", "12:00 AM"}, {"00:59:59", "12:59 AM"}, {"09:05:30", "09:05 AM"}, {"11:59:00", "11:59 AM"},
        {"12:00:00", "12:00 PM"}, {"12:30:00", "12:30 PM"}, {"13:01:00", "01:01 PM"}, {"23:59:59", "11:59 PM"},
        {" 07:58:12 ", "07:58 AM"},          // blanks round it
        {"24:00:00", "24:00:00"},            // no time: as it stands
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modDTR::PunchTimeText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
}

TEST(PunchSequenceCheck, OnlyTheImportScreenDrivesItsProgressBar)
{
    QWidget screen;
    auto* grid = new FlexGrid(&screen);
    auto* bar = new QProgressBar(&screen);
    bar->setObjectName(QStringLiteral("prbImport"));
    bar->setRange(0, 1000);
    bar->setValue(777);
    Fill(*grid, {{"1", "A", "12/01/2026", "08:00:00", "I"}, {"1", "A", "12/01/2026", "17:00:00", "O"},
                 {"1", "A", "12/02/2026", "08:00:00", "I"}});

    screen.setObjectName(QStringLiteral("frmOther"));
    modDTR::CheckPunchPairs(*grid, 5, QStringLiteral("frmImportDTR"));
    EXPECT_EQ(bar->value(), 777);   // not the import screen's bar

    screen.setObjectName(QStringLiteral("frmImportDTR"));
    modDTR::CheckPunchPairs(*grid, 5, QString());
    EXPECT_EQ(bar->value(), 777);   // no caller name
    modDTR::CheckPunchPairs(*grid, 5, QStringLiteral("frmImportDTR"));
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->value(), 2);     // the last row a step looked at
}

// A large import moves the bar in steps, not once a row, and ends where the row-by-row bar ended.
TEST(PunchSequenceCheck, TheProgressBarMovesInStepsOnALargeImport)
{
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmImportDTR"));
    auto* grid = new FlexGrid(&screen);
    auto* bar = new QProgressBar(&screen);
    bar->setObjectName(QStringLiteral("prbImport"));
    std::vector<QStringList> rows;
    for (int i = 0; i < 5000; ++i)
        rows.push_back({QString::number(i / 4), "A", "12/01/2026", QString::fromLatin1(i % 2 ? "17:00:00" : "08:00:00"), QString::fromLatin1(i % 2 ? "O" : "I")});
    Fill(*grid, rows);
    int changes = 0;
    QObject::connect(bar, &QProgressBar::valueChanged, [&changes](int) { ++changes; });
    modDTR::CheckPunchPairs(*grid, 5, QStringLiteral("frmImportDTR"));
    EXPECT_LE(changes, 202);
    EXPECT_GE(changes, 100);
    EXPECT_EQ(bar->value(), 4999);   // the last row a step looked at
}

TEST(PunchSequenceCheck, MarkLogRowKeepsTheCurrentRow)
{
    FlexGrid grid;
    Fill(grid, {{"1", "A", "12/01/2026", "08:00", "I"}, {"1", "A", "12/01/2026", "17:00", "O"}});
    grid.setRow(2);
    grid.setCol(1);
    modDTR::MarkLogRow(grid, 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 5);
    EXPECT_EQ(grid.CellBackColorAt(1, 0), kFailedLogColor);
    EXPECT_NE(grid.CellBackColorAt(2, 0), kFailedLogColor);
}

} // namespace
// Clearing the marks of a grid that shows its rows from a row source (the import preview) leaves
// the rows that carry no mark as they are: they get no cells of their own, so a large preview's
// memory stays where it was after a correction. The grid looks the same.
TEST(PunchSequenceCheck, ClearingTheMarksLeavesUnmarkedRowsWithoutCellsOfTheirOwn)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is measured through glibc";
#else
    constexpr int kRows = 20000;
    auto source = std::make_shared<CompactRows>(QStringList{"MACH. NO.", "EMPLOYEE NAME", "DATE", "TIME", "TYPE", "DATE TIME"});
    source->Reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        source->AddRow(QStringList{QString::number(i / 2 + 1), QStringLiteral("A"), QStringLiteral("12/01/2026"),
                                   i % 2 ? QStringLiteral("05:00 PM") : QStringLiteral("08:00 AM"), i % 2 ? QStringLiteral("O") : QStringLiteral("I")});
    FlexGrid grid;
    grid.setFixedCols(1);
    grid.setRowSource(source);
    modDTR::MarkLogRow(grid, 3);
    grid.setRow(7);
    const size_t before = mallinfo2().uordblks;
    modDTR::ClearLogMarks(grid);
    const size_t after = mallinfo2().uordblks;
    EXPECT_LT(after > before ? after - before : 0, size_t(1) << 20) << "bytes taken by clearing the marks";
    for (int c = 0; c <= 5; ++c) EXPECT_NE(grid.CellBackColorAt(3, c), kFailedLogColor) << c;
    EXPECT_EQ(grid.CellBackColorAt(3, 0), grid.BackColorFixed());
    EXPECT_EQ(grid.CellBackColorAt(3, 1), grid.BackColor());
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(grid.TextMatrix(kRows, 4), QStringLiteral("05:00 PM"));
#endif
}

} // namespace tallora
