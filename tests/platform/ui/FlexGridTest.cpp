#include "platform/ui/FlexGrid.h"
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace tallora;

namespace {

// A screen-like window holding the grid mshList1 and a floating editor txtEntry beside it.
class GridWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(700, 320);
        auto* g = new FlexGrid(window.get());
        g->setObjectName(QStringLiteral("mshList1"));
        g->setGeometry(20, 30, 640, 260);
        auto* e = new QLineEdit(window.get());
        e->setObjectName(QStringLiteral("txtEntry"));
        e->hide();
        window->show();
        grid = window->findChild<FlexGrid*>(QStringLiteral("mshList1"));
        editor = window->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    }

    // Nine columns as the schedule screens lay them out, `rows` data rows.
    void LayOut(int rows)
    {
        grid->setRedraw(false);
        grid->setFixedCols(1);
        grid->setFixedRows(1);
        grid->setFormatString("   | DATE | DAY | CODE |  TIME IN |  TIME OUT | TYPE | CODE | REMARKS");
        grid->setRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            grid->setTextMatrix(r, 0, QString::number(r));
            grid->setTextMatrix(r, 1, QStringLiteral("08/%1/2007").arg(r, 2, 10, QLatin1Char('0')));
        }
        grid->setRedraw(true);
    }

    QImage Picture() const { return grid->grab().toImage(); }
    QPoint Centre(int r, int c) const { return grid->CellRect(r, c).center(); }
    // The grid's coordinates to its viewport's (where the mouse events go).
    QPoint InViewport(QPoint p) const { return p - grid->viewport()->geometry().topLeft(); }

    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    QLineEdit* editor = nullptr;
};

RowSet Fixture()
{
    RowSet set;
    set.columns = {"Empnum", "EmployeeName", "DateHired", "Remarks"};
    set.dateColumns = {false, false, true, false};
    set.rows.push_back({QVariant("0001"), QVariant("DELA CRUZ, JUAN P."),
                        QVariant(QDateTime(QDate(2007, 8, 21), QTime(0, 0))), QVariant()});
    set.rows.push_back({QVariant("0002"), QVariant("SANTOS, MARIA L."),
                        QVariant(QDateTime(QDate(2007, 8, 21), QTime(22, 30))), QVariant("night")});
    set.rows.push_back({QVariant(17), QVariant(), QVariant(), QVariant(2.5)});
    return set;
}

} // namespace

TEST_F(GridWindow, ANewGridHasOneFixedRowAndColumn)
{
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridWindow, FormatStringWritesTheHeaderRowAndFitsTheWidths)
{
    LayOut(3);
    EXPECT_EQ(grid->Cols(), 9);
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("   "));
    EXPECT_EQ(grid->TextMatrix(0, 4), QStringLiteral("  TIME IN "));   // every blank kept
    EXPECT_EQ(grid->TextMatrix(0, 8), QStringLiteral(" REMARKS"));
    EXPECT_GT(grid->ColWidth(8), grid->ColWidth(2));                 // " REMARKS" is wider than " DAY "
    EXPECT_GT(grid->ColWidth(0), 0);

    grid->setFormatString("<Code|^Name|>Amount");
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Name"));
    EXPECT_EQ(grid->ColAlignment(0), flexAlignLeftCenter);
    EXPECT_EQ(grid->ColAlignment(1), flexAlignCenterCenter);
    EXPECT_EQ(grid->ColAlignment(2), flexAlignRightCenter);
}

TEST_F(GridWindow, HiddenColumnsAndRowsTakeNoRoomAndAreSkipped)
{
    LayOut(5);
    grid->setColWidth(2, 0);
    grid->setRowHeight(3, 0);
    EXPECT_EQ(grid->ColWidth(2), 0);
    EXPECT_FALSE(grid->ColIsVisible(2));
    EXPECT_FALSE(grid->RowIsVisible(3));
    EXPECT_EQ(grid->CellRect(1, 2).width(), 0);
    EXPECT_EQ(grid->CellRect(1, 3).left(), grid->CellRect(1, 2).left());   // column 3 moves into its place
    EXPECT_EQ(grid->CellRect(4, 1).top(), grid->CellRect(3, 1).top());

    // The mouse finds the visible cell at that place, never the hidden one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, InViewport(grid->CellRect(4, 3).topLeft() + QPoint(1, 1)));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 3);

    // Arrow keys step over hidden columns and rows.
    grid->setRow(2);
    grid->setCol(1);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4);

    grid->setColWidth(2, -1);
    EXPECT_EQ(grid->ColWidth(2), 960);   // -1 is the default width again
}

TEST_F(GridWindow, BindingCopiesRowsAndColumnNamesAfterTheFixedColumn)
{
    grid->setFormatString("   |a|b|c|d");
    grid->setColWidth(2, 3000);
    grid->setColAlignment(1, flexAlignCenterCenter);
    grid->setTextMatrix(1, 0, QStringLiteral("stale"));
    grid->setRow(1);
    grid->setCol(1);
    grid->setCellBackColor(255);

    auto rs = std::make_shared<Recordset>(Fixture());
    grid->setDataSource(rs);
    rs->Close();   // the grid keeps its copy

    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 5);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 1);
    const QStringList header = {"", "Empnum", "EmployeeName", "DateHired", "Remarks"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->TextMatrix(0, c), header[c]) << c;
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(grid->TextMatrix(r, 0), QString()) << "the fixed column gets no data, row " << r;
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("0001"));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("08/21/2007"));           // midnight: date alone
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("08/21/2007 22:30:00"));
    EXPECT_EQ(grid->TextMatrix(1, 4), QString());                             // NULL
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("17"));
    EXPECT_EQ(grid->TextMatrix(3, 4), QStringLiteral("2.5"));
    // The grid's own layout stays; the old cells' formatting does not.
    EXPECT_EQ(grid->ColWidth(2), 3000);
    EXPECT_EQ(grid->ColAlignment(1), flexAlignCenterCenter);
    EXPECT_EQ(grid->CellBackColorAt(1, 1), grid->BackColor());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);

    // Without a fixed column the first result column lands in column 0.
    grid->setFixedCols(0);
    grid->setDataSource(Recordset(Fixture()));
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("Empnum"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("SANTOS, MARIA L."));
    // ... and is in view: a grid not scrolled keeps showing from its first column.
    EXPECT_EQ(grid->LeftCol(), 0);
}

TEST_F(GridWindow, BindingAnEmptyResultLeavesOnlyTheHeaderRow)
{
    LayOut(4);
    RowSet empty;
    empty.columns = {"Empnum", "EmployeeName"};
    empty.dateColumns = {false, false};
    grid->setDataSource(Recordset(empty));
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("EmployeeName"));
    grid->setDataSource(static_cast<const Recordset*>(nullptr));
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Empnum"));
}

TEST_F(GridWindow, TopRowScrollsAndIsClampedAtTheEnd)
{
    LayOut(50);
    QSignalSpy scrolled(grid, &FlexGrid::Scroll);
    grid->setTopRow(20);
    EXPECT_EQ(grid->TopRow(), 20);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(grid->CellRect(20, 1).top(), grid->CellRect(0, 1).bottom() + 1);   // right under the header
    EXPECT_FALSE(grid->RowIsVisible(19));
    EXPECT_TRUE(grid->RowIsVisible(20));
    EXPECT_TRUE(grid->RowIsVisible(0));   // the header stays

    grid->setTopRow(20);
    EXPECT_EQ(scrolled.count(), 1);   // no move, no event

    grid->setTopRow(50);   // the last row cannot go to the top: the view stops at a full page
    EXPECT_LT(grid->TopRow(), 50);
    EXPECT_TRUE(grid->RowIsVisible(50));
    EXPECT_FALSE(grid->RowIsVisible(grid->TopRow() - 1));
    const int bottom = grid->CellRect(50, 1).bottom();
    EXPECT_LE(bottom, grid->viewport()->geometry().bottom());

    // The user's scroll bar moves the same top row.
    grid->verticalScrollBar()->setValue(5);
    EXPECT_EQ(grid->TopRow(), 5);
    EXPECT_EQ(scrolled.count(), 3);

    // Moving with the keyboard below the view scrolls it.
    grid->setRow(5);
    int visibleRows = 0;
    while (grid->RowIsVisible(5 + visibleRows))
        ++visibleRows;
    for (int i = 0; i < visibleRows; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 5 + visibleRows);
    EXPECT_GT(grid->TopRow(), 5);
    EXPECT_LE(grid->CellRect().bottom(), grid->viewport()->geometry().bottom());   // wholly in view
}

TEST_F(GridWindow, CellRectanglesAreTheCellsOnScreen)
{
    LayOut(30);
    grid->setColWidth(1, 1500);
    grid->setRowHeight(2, 600);
    grid->setTopRow(2);
    QSignalSpy clicks(grid, &FlexGrid::Click);
    const std::pair<int, int> cells[] = {{2, 1}, {3, 4}, {5, 8}, {4, 1}};
    for (const auto& [r, c] : cells) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, InViewport(Centre(r, c)));
        EXPECT_EQ(grid->Row(), r);
        EXPECT_EQ(grid->Col(), c);
        // The twips are the pixels of the same rectangle.
        EXPECT_EQ(grid->CellLeft(), grid->CellRect().left() * 15);
        EXPECT_EQ(grid->CellTop(), grid->CellRect().top() * 15);
        EXPECT_EQ(grid->CellWidth(), grid->CellRect().width() * 15);
        EXPECT_EQ(grid->CellHeight(), grid->CellRect().height() * 15);
        // An editor placed at grid left + cell left, grid top + cell top covers exactly that cell.
        grid->PlaceOverCell(editor);
        EXPECT_EQ(editor->geometry(), grid->CellRect().translated(grid->pos())) << r << "," << c;
        EXPECT_EQ(grid->x() * 15 + grid->CellLeft(), editor->x() * 15);
    }
    EXPECT_EQ(clicks.count(), 4);
    grid->setRow(2);
    grid->setCol(1);
    EXPECT_EQ(grid->CellWidth(), 1500);
    EXPECT_EQ(grid->CellHeight(), 600);
    // A trimmed width keeps the editor's own height.
    editor->resize(editor->width(), 17);
    grid->PlaceOverCell(editor, -150, true);
    EXPECT_EQ(editor->width(), 100 - 10);
    EXPECT_EQ(editor->height(), 17);
}

TEST_F(GridWindow, CellColoursPicturesAndTheFillOfASelection)
{
    LayOut(6);
    grid->setRow(2);
    grid->setCol(1);
    grid->setFillStyle(flexFillRepeat);
    grid->setColSel(grid->Cols() - 1);
    grid->setCellBackColor(14737632);
    grid->setFillStyle(flexFillSingle);
    for (int c = 1; c < grid->Cols(); ++c)
        EXPECT_EQ(grid->CellBackColorAt(2, c), 14737632) << c;
    EXPECT_EQ(grid->CellBackColorAt(3, 1), grid->BackColor());
    EXPECT_EQ(grid->CellBackColorAt(2, 0), grid->BackColorFixed());   // the fixed column is not filled

    grid->setRow(4);
    grid->setCol(2);
    grid->setCellForeColor(vbWhite);
    grid->setCellBackColor(255);
    EXPECT_EQ(grid->CellForeColor(), vbWhite);
    EXPECT_EQ(grid->CellBackColorAt(4, 3), grid->BackColor());   // single fill: one cell

    QPixmap tick(8, 8);
    tick.fill(Qt::blue);
    grid->setRow(5);
    grid->setCol(6);
    grid->setCellAlignment(flexAlignCenterCenter);
    grid->setCellPicture(tick);
    EXPECT_FALSE(grid->CellPictureAt(5, 6).isNull());

    grid->setRow(1);   // away from the painted cells, so no focus frame or highlight crosses them
    grid->setCol(8);
    const QImage img = Picture();
    EXPECT_EQ(img.pixelColor(Centre(2, 3)), QColor(224, 224, 224));
    EXPECT_EQ(img.pixelColor(Centre(4, 2) + QPoint(0, grid->CellRect(4, 2).height() / 2 - 3)), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(Centre(5, 6)), QColor(0, 0, 255));   // the picture, centred
    EXPECT_EQ(img.pixelColor(Centre(0, 6) + QPoint(grid->CellRect(0, 6).width() / 2 - 4, 0)),
              ToQColor(vbButtonFace));                               // the header is shaded
    // Grid lines: the last pixel column of a data cell is a line, not the cell's colour.
    const QRect cell = grid->CellRect(3, 3);
    EXPECT_EQ(img.pixelColor(cell.right(), cell.center().y()), ToQColor(grid->GridColor()));

    grid->Clear();
    EXPECT_EQ(grid->Rows(), 7);
    EXPECT_EQ(grid->TextMatrix(0, 1), QString());
    EXPECT_TRUE(grid->CellPictureAt(5, 6).isNull());
    EXPECT_EQ(grid->CellBackColorAt(2, 3), grid->BackColor());
}

TEST_F(GridWindow, AddItemRemoveItemAndBounds)
{
    LayOut(2);
    grid->AddItem("3\t08/03/2007\tFri");
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("Fri"));
    grid->AddItem("x\tinserted", 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("inserted"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("08/01/2007"));
    grid->RemoveItem(2);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("08/02/2007"));
    EXPECT_THROW(grid->RemoveItem(0), std::out_of_range);   // the header row stays
    EXPECT_THROW(grid->TextMatrix(4, 0), std::out_of_range);
    EXPECT_THROW(grid->setTextMatrix(1, 9, "x"), std::out_of_range);
    EXPECT_THROW(grid->setRow(4), std::out_of_range);

    grid->setRow(3);
    grid->setRows(2);   // removing rows below the current one moves it up
    EXPECT_EQ(grid->Row(), 1);
    grid->setRows(3);
    EXPECT_EQ(grid->TextMatrix(2, 1), QString());   // added rows are empty
}

TEST_F(GridWindow, KeyDownComesBeforeTheMoveAndCanCancelIt)
{
    LayOut(5);
    grid->setRow(2);
    grid->setCol(1);
    grid->setFocus();
    int rowSeen = -1, codeSeen = 0;
    bool cancel = false;
    QObject::connect(grid, &FlexGrid::KeyDown, grid, [&](int& code, int) {
        rowSeen = grid->Row();
        codeSeen = code;
        if (cancel)
            code = 0;
    });
    QString typed;
    QObject::connect(grid, &FlexGrid::KeyPress, grid, [&](int& ascii) { typed += QChar(ascii); });
    QSignalSpy entered(grid, &FlexGrid::EnterCell);

    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(codeSeen, 40);
    EXPECT_EQ(rowSeen, 2);        // the handler ran on the row the key leaves
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(entered.count(), 1);

    cancel = true;
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);    // cancelled
    cancel = false;

    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(codeSeen, 46);
    QTest::keyClicks(grid, "10");
    EXPECT_EQ(typed, QStringLiteral("10"));
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(codeSeen, 113);
}

TEST_F(GridWindow, RedrawOffStillKeepsTheData)
{
    LayOut(3);
    grid->setRedraw(false);
    EXPECT_FALSE(grid->Redraw());
    for (int r = 1; r <= 3; ++r)
        grid->setTextMatrix(r, 8, QStringLiteral("row %1").arg(r));
    grid->setRedraw(true);
    EXPECT_TRUE(grid->viewport()->updatesEnabled());
    EXPECT_EQ(grid->TextMatrix(3, 8), QStringLiteral("row 3"));
}

namespace {

// A read-only source of `rows` rows that counts the texts asked of it.
class CountingSource : public FlexRowSource {
public:
    explicit CountingSource(int rows) : m_rows(rows) {}
    QStringList Columns() const override { return {"No", "Name", "Time"}; }
    int RowCount() const override { return m_rows; }
    QString Text(int row, int col) const override
    {
        ++asked;
        return QStringLiteral("%1-%2").arg(row).arg(col);
    }
    mutable int asked = 0;

private:
    int m_rows;
};

// Every text, colour and the picture of two grids, cell by cell.
void ExpectSameCells(const FlexGrid& a, const FlexGrid& b, const char* step)
{
    ASSERT_EQ(a.Rows(), b.Rows()) << step;
    ASSERT_EQ(a.Cols(), b.Cols()) << step;
    for (int r = 0; r < a.Rows(); ++r)
        for (int c = 0; c < a.Cols(); ++c) {
            EXPECT_EQ(a.TextMatrix(r, c), b.TextMatrix(r, c)) << step << " " << r << "," << c;
            EXPECT_EQ(a.CellBackColorAt(r, c), b.CellBackColorAt(r, c)) << step << " " << r << "," << c;
            EXPECT_EQ(a.CellForeColorAt(r, c), b.CellForeColorAt(r, c)) << step << " " << r << "," << c;
        }
}

} // namespace

// A grid shown from a row source reads, changes and draws as the same rows copied into it.
TEST_F(GridWindow, ARowSourceGridBehavesAsTheRowsCopiedIntoIt)
{
    auto* copied = new FlexGrid(window.get());
    copied->setGeometry(grid->geometry());
    struct Step {
        const char* name;
        std::function<void(FlexGrid&)> act;
    };
    const std::vector<Step> steps = {
        {"bound", [](FlexGrid&) {}},
        {"a source cell written", [](FlexGrid& g) { g.setTextMatrix(2, 2, QStringLiteral("REYES, ANA")); }},
        {"a fixed cell written", [](FlexGrid& g) { g.setTextMatrix(3, 0, QStringLiteral("*")); }},
        {"a cell written back to empty", [](FlexGrid& g) { g.setTextMatrix(1, 4, QString()); }},
        {"a row coloured", [](FlexGrid& g) {
             g.setRow(1);
             for (int c = 0; c < g.Cols(); ++c) {
                 g.setCol(c);
                 g.setCellBackColor(255);
             }
             g.setCellForeColor(vbWhite);
         }},
        {"the coloured row written", [](FlexGrid& g) { g.setTextMatrix(1, 1, QStringLiteral("0009")); }},
        {"a row added", [](FlexGrid& g) { g.AddItem(QStringLiteral("\t0003\tLIM, JOSE\t\tday"), 2); }},
        {"a row removed", [](FlexGrid& g) { g.RemoveItem(1); }},
        {"rows added at the end", [](FlexGrid& g) { g.setRows(6); g.setTextMatrix(5, 2, QStringLiteral("new")); }},
        {"a column dropped and added again", [](FlexGrid& g) { g.setCols(4); g.setCols(5); }},
        {"the selection filled", [](FlexGrid& g) {
             g.setRow(2);
             g.setCol(1);
             g.setFillStyle(flexFillRepeat);
             g.setRowSel(3);
             g.setColSel(3);
             g.setText(QStringLiteral("x"));
             g.setFillStyle(flexFillSingle);
         }},
        {"cleared", [](FlexGrid& g) { g.Clear(); }},
    };
    copied->setDataSource(Recordset(Fixture()));
    grid->setRowSource(CompactRows::FromRows(Fixture()));
    for (const Step& s : steps) {
        s.act(*copied);
        s.act(*grid);
        ExpectSameCells(*copied, *grid, s.name);
        copied->setRow(copied->Rows() - 1);
        grid->setRow(grid->Rows() - 1);
        EXPECT_EQ(copied->grab().toImage(), grid->grab().toImage()) << s.name;
    }
}

TEST_F(GridWindow, ARowSourceThatKeepsNoTextsLeavesThemToTheGrid)
{
    auto source = std::make_shared<CountingSource>(3);
    grid->setRowSource(source);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Name"));
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("2-2"));
    grid->setTextMatrix(3, 3, QStringLiteral("changed"));
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("changed"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("2-0"));   // the rest of the row as the source has it
    EXPECT_EQ(source->Text(2, 2), QStringLiteral("2-2"));
}

// A long list is drawn from the rows in view only, wherever it is scrolled.
TEST_F(GridWindow, ARowSourceIsAskedOnlyForTheRowsInView)
{
    auto source = std::make_shared<CountingSource>(120000);
    grid->setRowSource(source);
    const int inView = grid->viewport()->height() / grid->CellRect(1, 1).height() + 2;
    for (int top : {1, 60000, 119990}) {
        grid->setTopRow(top);
        source->asked = 0;
        grid->grab();
        EXPECT_GT(source->asked, 0) << top;
        EXPECT_LE(source->asked, inView * 3) << top;
    }
    EXPECT_EQ(grid->TextMatrix(120000, 1), QStringLiteral("119999-0"));

    // the keys that jump through the list bring the current row into view
    grid->setTopRow(1);
    grid->setRow(1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 120000);
    EXPECT_TRUE(grid->RowIsVisible(120000));
    EXPECT_FALSE(grid->RowIsVisible(120000 - inView));
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_TRUE(grid->RowIsVisible(grid->Row()));
    EXPECT_LT(grid->Row(), 120000);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST(CompactRowsTest, KeepsEachTextAsGivenRepeatedOrNot)
{
    CompactRows rows({"Name", "When"});
    // names repeat, date-times do not: past the first rows the second column stops looking for repeats
    for (int i = 0; i < 5000; ++i)
        rows.AddRow(QStringList{QStringLiteral("NAME %1").arg(i % 7), QStringLiteral("T%1").arg(i)});
    rows.AddRow(QVariantList{QVariant(), QVariant(12)});
    rows.AddRow(QStringList{QStringLiteral("only")});
    ASSERT_EQ(rows.RowCount(), 5002);
    EXPECT_TRUE(rows.LooksForRepeats(0));
    EXPECT_FALSE(rows.LooksForRepeats(1));
    for (int i : {0, 6, 7, 1023, 1024, 1025, 4999}) {
        EXPECT_EQ(rows.Text(i, 0), QStringLiteral("NAME %1").arg(i % 7)) << i;
        EXPECT_EQ(rows.Text(i, 1), QStringLiteral("T%1").arg(i)) << i;
    }
    EXPECT_EQ(rows.Text(5000, 0), QString());
    EXPECT_EQ(rows.Text(5000, 1), QStringLiteral("12"));
    EXPECT_EQ(rows.Text(5001, 1), QString());
    EXPECT_TRUE(rows.SetText(3, 0, QStringLiteral("NAME 0")));
    EXPECT_TRUE(rows.SetText(3, 1, QStringLiteral("T0")));
    EXPECT_EQ(rows.Text(3, 0), QStringLiteral("NAME 0"));
    EXPECT_EQ(rows.Text(3, 1), QStringLiteral("T0"));
    EXPECT_EQ(rows.Text(4, 1), QStringLiteral("T4"));
    // a cell of the column that no longer looks for repeats is rewritten in its own place
    EXPECT_TRUE(rows.SetText(4000, 1, QStringLiteral("late")));
    EXPECT_TRUE(rows.SetText(4001, 1, QStringLiteral("late")));
    EXPECT_EQ(rows.Text(4000, 1), QStringLiteral("late"));
    EXPECT_EQ(rows.Text(4001, 1), QStringLiteral("late"));
    EXPECT_EQ(rows.Text(3999, 1), QStringLiteral("T3999"));
    EXPECT_EQ(rows.Text(4002, 1), QStringLiteral("T4002"));
    EXPECT_FALSE(rows.SetText(5002, 0, QStringLiteral("x")));
    EXPECT_EQ(rows.Text(-1, 0), QString());
}
