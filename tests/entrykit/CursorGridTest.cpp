// The cursor grid and the grid wheel on a bare grid laid out as a timetable: the moves over
// hidden columns and across rows, the shared keys of the three editors (Enter, Delete,
// Ctrl+Delete, the arrows), the editor opened over the cell reached, and the wheel over the
// grid and over an open editor, from wherever the view stands.
#include "entrykit/CursorGrid.h"
#include "entrykit/GridWheel.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/support/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

// Columns: 0 marker, 1 hidden, 2 day, 3 CODE, 4 TIME IN, 5 TIME OUT, 6 hidden, 7 TYPE,
// 8 and 9 hidden, 10 REMARKS.
enum { kMark = 0, kHidden1 = 1, kDay = 2, kCode = 3, kIn = 4, kOut = 5, kHidden6 = 6, kType = 7, kRemarks = 10 };

struct Timetable {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    FlexGrid* grid = new FlexGrid(host.get());
    QLineEdit* text = new QLineEdit(host.get());
    MaskEdBox* dateTime = new MaskEdBox(QStringLiteral("##/##/#### ##:##"), host.get());
    QComboBox* type = new QComboBox(host.get());
    CursorGrid* cursor = nullptr;
    QStringList commits;   // "row,col,editor" of each Enter the screen was handed
    int changes = 0;

    explicit Timetable(int dataRows = 3, CursorHooks hooks = {}, bool withCommit = false)
    {
        host->resize(900, 400);
        grid->setGeometry(10, 10, 860, 300);
        grid->setCols(11);
        grid->setRows(dataRows + 1);
        grid->setFixedRows(1);
        for (int c : {int(kHidden1), int(kHidden6), 8, 9}) grid->setColWidth(c, 0);
        for (int r = 1; r <= dataRows; ++r) {
            grid->setTextMatrix(r, kDay, QStringLiteral("D%1").arg(r));
            grid->setTextMatrix(r, kCode, QStringLiteral("C%1").arg(r));
        }
        dateTime->setPromptChar(QLatin1Char('-'));
        type->addItems({QStringLiteral("REGULAR"), QStringLiteral("NTS")});
        CursorLayout layout;
        layout.firstCol = kCode;
        layout.lastCol = kRemarks;
        layout.editors = {{kCode, CellEditor::Text},    {kIn, CellEditor::DateTime}, {kOut, CellEditor::DateTime},
                          {kType, CellEditor::Type},    {kRemarks, CellEditor::Text}};
        if (withCommit)
            hooks.commit = [this](int row, int col, CellEditor e) {
                commits << QStringLiteral("%1,%2,%3").arg(row).arg(col).arg(int(e));
            };
        hooks.changed = [this] { ++changes; };
        cursor = new CursorGrid(grid, layout, {text, dateTime, type}, hooks);
        host->show();
        host->activateWindow();
        (void)QTest::qWaitForWindowActive(host.get());
    }

    void At(int row, int col)
    {
        grid->setRow(row);
        grid->setCol(col);
        cursor->OpenCurrent();
    }
    QWidget* Editor(CellEditor e) const
    {
        return e == CellEditor::Text ? static_cast<QWidget*>(text)
               : e == CellEditor::DateTime ? static_cast<QWidget*>(dateTime)
               : e == CellEditor::Type ? static_cast<QWidget*>(type) : nullptr;
    }
};

void Wheel(QWidget* target, int delta)
{
    QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &ev);
}

} // namespace

TEST(CursorGrid, MovesPassHiddenColumnsAndWrapAtTheRowEnds)
{
    struct Case {
        const char* name;
        int row, col, key;
        int toRow, toCol, rows;
        CellEditor opened;
    };
    const Case cases[] = {
        {"Enter from CODE", 1, kCode, vbKeyReturn, 1, kIn, 4, CellEditor::DateTime},
        {"Enter passes the hidden column", 1, kOut, vbKeyReturn, 1, kType, 4, CellEditor::Type},
        {"Right passes two hidden columns", 2, kType, vbKeyRight, 2, kRemarks, 4, CellEditor::Text},
        {"Enter at the last column goes to the next row's CODE", 1, kRemarks, vbKeyReturn, 2, kCode, 4, CellEditor::Text},
        {"Right at the last column stays", 1, kRemarks, vbKeyRight, 1, kRemarks, 4, CellEditor::Text},
        {"Enter at the end of the last row adds a row", 3, kRemarks, vbKeyReturn, 4, kCode, 5, CellEditor::Text},
        {"Right at the end of the last row adds none", 3, kRemarks, vbKeyRight, 3, kRemarks, 4, CellEditor::Text},
        {"Left passes the hidden column", 2, kType, vbKeyLeft, 2, kOut, 4, CellEditor::DateTime},
        {"Left from CODE goes to the row above", 2, kCode, vbKeyLeft, 1, kRemarks, 4, CellEditor::Text},
        {"Left from CODE of the first row stays", 1, kCode, vbKeyLeft, 1, kCode, 4, CellEditor::Text},
        {"Left before the first column stays", 2, kDay, vbKeyLeft, 2, kDay, 4, CellEditor::None},
        {"Down", 1, kIn, vbKeyDown, 2, kIn, 4, CellEditor::DateTime},
        {"Down on the last row stays", 3, kCode, vbKeyDown, 3, kCode, 4, CellEditor::Text},
        {"Up on the first row stays", 1, kType, vbKeyUp, 1, kType, 4, CellEditor::Type},
    };
    for (const Case& c : cases) {
        Timetable t;
        t.At(c.row, c.col);
        t.cursor->Move(c.key);
        EXPECT_EQ(t.grid->Row(), c.toRow) << c.name;
        EXPECT_EQ(t.grid->Col(), c.toCol) << c.name;
        EXPECT_EQ(t.grid->Rows(), c.rows) << c.name;
        EXPECT_EQ(t.cursor->OpenEditor(), c.opened) << c.name;
        EXPECT_EQ(t.changes, c.rows - 4) << c.name;   // only the added row is a change
    }
}

TEST(CursorGrid, OpensTheColumnsEditorOverTheCellAndHidesItOnCellsWithoutOne)
{
    int opened = 0;
    CursorHooks hooks;
    hooks.opened = [&](int, int, CellEditor) { ++opened; };
    hooks.proposedDateTime = [](int row) { return QStringLiteral("010%1").arg(row) + QStringLiteral("2026"); };
    Timetable t(3, hooks);
    t.grid->setTextMatrix(1, kOut, QStringLiteral("01/01/2026 17:30"));
    t.grid->setTextMatrix(2, kType, QStringLiteral("NTS"));

    for (auto [row, col, editor] : {std::tuple{1, kCode, CellEditor::Text}, std::tuple{2, kIn, CellEditor::DateTime},
                                    std::tuple{3, kType, CellEditor::Type}, std::tuple{2, kRemarks, CellEditor::Text}}) {
        t.At(row, col);
        QWidget* w = t.Editor(editor);
        ASSERT_TRUE(w->isVisible()) << row << "," << col;
        EXPECT_EQ(t.cursor->OpenEditor(), editor);
        EXPECT_EQ(QApplication::focusWidget(), w);
        const QRect cell(t.grid->mapTo(t.host.get(), t.grid->CellRect(row, col).topLeft()), t.grid->CellRect(row, col).size());
        EXPECT_EQ(w->pos(), cell.topLeft()) << row << "," << col;
        EXPECT_EQ(w->width(), cell.width()) << row << "," << col;
        if (editor != CellEditor::Type) EXPECT_EQ(w->height(), cell.height());
        for (CellEditor other : {CellEditor::Text, CellEditor::DateTime, CellEditor::Type})
            if (other != editor) EXPECT_TRUE(t.Editor(other)->isHidden());
    }
    EXPECT_EQ(opened, 4);

    // The cell's text loaded: all of a code selected, the time part of a time, the type's entry.
    t.At(1, kCode);
    EXPECT_EQ(t.text->selectedText(), QStringLiteral("C1"));
    t.At(1, kOut);
    EXPECT_EQ(t.dateTime->DisplayText(), QStringLiteral("01/01/2026 17:30"));
    EXPECT_EQ(t.dateTime->selectedText(), QStringLiteral("17:30"));
    t.At(3, kIn);   // an empty time proposes the row's date
    EXPECT_EQ(t.dateTime->DisplayText(), QStringLiteral("01/03/2026 --:--"));
    EXPECT_EQ(t.dateTime->SelStart(), 11);
    EXPECT_EQ(t.changes, 0);   // loading an editor is no change
    t.At(2, kType);
    EXPECT_EQ(t.type->currentText(), QStringLiteral("NTS"));
    t.At(3, kType);   // no entry matches an empty cell: the list keeps its choice
    EXPECT_EQ(t.type->currentText(), QStringLiteral("NTS"));

    // A cell without an editor, a hidden column and a collapsed row open none.
    t.At(1, kCode);
    t.At(1, kDay);
    EXPECT_TRUE(t.text->isHidden());
    t.At(1, kCode);
    t.At(1, kHidden6);
    EXPECT_TRUE(t.text->isHidden());
    t.grid->setRowHeight(2, 0);
    t.At(1, kCode);
    t.cursor->Move(vbKeyDown);
    EXPECT_EQ(t.grid->Row(), 2);
    EXPECT_EQ(t.cursor->OpenEditor(), CellEditor::None);
    EXPECT_FALSE(t.cursor->Enterable(2, kCode));
    EXPECT_EQ(opened, 15);   // every opening told the screen, those without an editor too

    // Scrolling the grid hides the editor.
    t.At(1, kCode);
    t.grid->setRows(60);
    t.grid->setTopRow(10);
    EXPECT_EQ(t.cursor->OpenEditor(), CellEditor::None);
}

TEST(CursorGrid, EditorKeysCommitMoveEmptyTheCellAndRemoveRows)
{
    Timetable t(4, {}, true);
    t.At(1, kCode);
    QTest::keyClick(t.text, Qt::Key_Right);
    EXPECT_EQ(t.grid->Col(), kIn);
    QTest::keyClick(t.dateTime, Qt::Key_Down);
    EXPECT_EQ(t.grid->Row(), 2);
    QTest::keyClick(t.dateTime, Qt::Key_Return);   // Enter is the screen's
    EXPECT_EQ(t.commits, QStringList({QStringLiteral("2,%1,%2").arg(kIn).arg(int(CellEditor::DateTime))}));
    EXPECT_EQ(t.grid->Col(), kIn);

    // The type list keeps Up and Down for its entries; Left leaves it.
    t.At(2, kType);
    QTest::keyClick(t.type, Qt::Key_Down);
    EXPECT_EQ(t.grid->Row(), 2);
    QTest::keyClick(t.type, Qt::Key_Left);
    EXPECT_EQ(t.grid->Col(), kOut);

    // Delete empties the cell and the editor still takes the key; Ctrl+Delete removes the row.
    t.At(3, kCode);
    QTest::keyClick(t.text, Qt::Key_Delete);
    EXPECT_EQ(t.grid->TextMatrix(3, kCode), QString());
    EXPECT_EQ(t.changes, 1);
    QTest::keyClick(t.text, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(t.grid->Rows(), 4);
    EXPECT_EQ(t.grid->TextMatrix(3, kDay), QStringLiteral("D4"));
    EXPECT_EQ(t.grid->Row(), 2);   // the row above, same column, its editor open
    EXPECT_EQ(t.grid->Col(), kCode);
    EXPECT_EQ(t.text->text(), QStringLiteral("C2"));
    EXPECT_EQ(t.changes, 2);
}

TEST(CursorGrid, WithoutACommitHookEnterWritesTheValueAndRowsGoOnlyWhenTheyMay)
{
    int resets = 0;
    CursorHooks hooks;
    hooks.removable = [](int row) { return row != 1; };
    hooks.reset = [&] { ++resets; };
    Timetable t(2, hooks);
    t.At(1, kCode);
    t.text->setText(QStringLiteral("N8"));
    QTest::keyClick(t.text, Qt::Key_Return);
    EXPECT_EQ(t.grid->TextMatrix(1, kCode), QStringLiteral("N8"));
    EXPECT_EQ(t.grid->Col(), kIn);
    t.dateTime->ClearDigits();
    QTest::keyClick(t.dateTime, Qt::Key_Return);   // an empty box empties the cell
    EXPECT_EQ(t.grid->TextMatrix(1, kIn), QString());
    EXPECT_EQ(t.grid->Col(), kOut);

    // Ctrl+Delete: a row that may not go stays; the last removable one goes; the only row resets.
    t.At(1, kType);
    QTest::keyClick(t.type, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(t.grid->Rows(), 3);
    t.At(2, kType);
    QTest::keyClick(t.type, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(t.grid->Rows(), 2);
    EXPECT_EQ(t.grid->Row(), 1);
    EXPECT_EQ(t.cursor->OpenEditor(), CellEditor::Type);
    QTest::keyClick(t.type, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(t.grid->Rows(), 2);
}

// Before a save the open editor's typed value goes in as Enter takes it (the screen's commit
// hook, which may refuse it), without the move: no row is added at the end of the last row.
TEST(CursorGrid, ASaveCommitsTheValueTypedIntoTheOpenEditorWithoutMoving)
{
    bool refuse = false;
    int commits = 0;
    CursorHooks hooks;
    Timetable* at = nullptr;
    hooks.commit = [&](int, int, CellEditor) {
        ++commits;
        if (refuse) return;   // a check that turns the value down, the editor left open
        at->cursor->CommitAndMove();
    };
    Timetable t(2, hooks);
    at = &t;

    // Typed into REMARKS of the last row: the value goes in, the cursor stays, no row is added.
    t.At(2, kRemarks);
    t.text->setText(QStringLiteral("typed"));
    EXPECT_TRUE(t.cursor->CommitOpenEditor());
    EXPECT_EQ(t.grid->TextMatrix(2, kRemarks), QStringLiteral("typed"));
    EXPECT_EQ((std::pair{t.grid->Row(), t.grid->Col()}), (std::pair{2, int(kRemarks)}));
    EXPECT_EQ(t.grid->Rows(), 3);
    EXPECT_EQ(t.cursor->OpenEditor(), CellEditor::None);
    EXPECT_EQ(commits, 1);

    // An editor holding what it opened with (an empty time shows its proposed date) has nothing to commit.
    t.At(1, kCode);
    EXPECT_TRUE(t.cursor->CommitOpenEditor());
    t.At(1, kIn);
    EXPECT_TRUE(t.cursor->CommitOpenEditor());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(t.grid->TextMatrix(1, kIn), QString());
    EXPECT_TRUE(t.cursor->CommitOpenEditor());   // nothing open

    // A commit that refuses the value: the save may not go on, the editor stays open.
    refuse = true;
    t.At(1, kOut);
    t.dateTime->setDigits(QStringLiteral("010520270800"));
    EXPECT_FALSE(t.cursor->CommitOpenEditor());
    EXPECT_EQ(t.cursor->OpenEditor(), CellEditor::DateTime);
    EXPECT_EQ(t.grid->TextMatrix(1, kOut), QString());
    EXPECT_FALSE(t.cursor->CommittingForSave());
    // and Enter afterwards moves again as ever
    refuse = false;
    t.cursor->CommitAndMove();
    EXPECT_EQ(t.grid->TextMatrix(1, kOut), QStringLiteral("01/05/2027 08:00"));
    EXPECT_EQ(t.grid->Col(), kType);

    // The type list opened on an empty TYPE shows an entry: that entry is the type entered.
    t.At(2, kType);
    ASSERT_EQ(t.type->currentText(), QStringLiteral("REGULAR"));
    const int before = commits;
    EXPECT_TRUE(t.cursor->CommitOpenEditor());
    EXPECT_EQ(t.grid->TextMatrix(2, kType), QStringLiteral("REGULAR"));
    EXPECT_EQ(commits, before + 1);
    // on a cell that holds it, there is nothing to commit
    t.At(2, kType);
    EXPECT_TRUE(t.cursor->CommitOpenEditor());
    EXPECT_EQ(commits, before + 1);
}

TEST(GridWheel, MovesTheGridsOwnTopRowOverTheGridAndOverAnOpenEditor)
{
    Timetable t(59);
    ASSERT_EQ(t.grid->Rows(), 60);
    GridWheel::Attach(t.grid, {t.text, t.dateTime, t.type});
    t.At(1, kCode);
    ASSERT_EQ(t.grid->TopRow(), 1);

    Wheel(t.grid->viewport(), -120);
    EXPECT_EQ(t.grid->TopRow(), 2);
    Wheel(t.grid->viewport(), -360);   // one row a message
    EXPECT_EQ(t.grid->TopRow(), 3);

    // Over the open editor: the grid scrolls and the editor goes.
    t.At(3, kIn);
    ASSERT_TRUE(t.dateTime->isVisible());
    Wheel(t.dateTime, -120);
    EXPECT_EQ(t.grid->TopRow(), 4);
    EXPECT_TRUE(t.dateTime->isHidden());
    t.At(5, kType);
    Wheel(t.type, 120);
    EXPECT_EQ(t.grid->TopRow(), 3);
    EXPECT_EQ(t.type->currentIndex(), 0);   // the list's entry is not turned by the wheel
    EXPECT_TRUE(t.type->isHidden());

    // A drag of the scroll bar moves the view; the wheel goes on from there.
    t.grid->verticalScrollBar()->setValue(30);
    ASSERT_EQ(t.grid->TopRow(), 30);
    Wheel(t.grid->viewport(), -120);
    EXPECT_EQ(t.grid->TopRow(), 31);
    t.grid->setTopRow(12);
    Wheel(t.grid, 120);
    EXPECT_EQ(t.grid->TopRow(), 11);
    Wheel(t.grid->viewport(), 0);   // a message that turns neither way
    EXPECT_EQ(t.grid->TopRow(), 11);

    // Both ends hold.
    t.grid->setTopRow(1);
    Wheel(t.grid->viewport(), 120);
    EXPECT_EQ(t.grid->TopRow(), 1);
    t.grid->verticalScrollBar()->setValue(t.grid->verticalScrollBar()->maximum());
    const int bottom = t.grid->TopRow();
    EXPECT_GT(bottom, 40);
    Wheel(t.grid->viewport(), -120);
    EXPECT_EQ(t.grid->TopRow(), bottom);
    Wheel(t.grid->viewport(), 120);
    EXPECT_EQ(t.grid->TopRow(), bottom - 1);
}
