// The employee-list panel every list screen builds on: the search box's key rule, "Select All"
// with the tick pictures, and the rights filter.
#include "core/EmployeeListPanel.h"
#include "core/UserContext.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TickMark.h"
#include "tests/core/CoreFixture.h"

#include <QLineEdit>
#include <QWidget>
#include <memory>

namespace tallora::test {
namespace {

using Rule = EmployeeListPanel::Rule;
using WhenEmpty = EmployeeListPanel::WhenEmpty;

// A list of column 0 the employee number, column 1 the name, column 2 the tick picture and
// column 3 its flag; one fixed row of headings.
class EmployeeListPanelTest : public CoreTest {
protected:
    void List(const std::vector<std::pair<QString, QString>>& rows, int fixedRows = 1)
    {
        list->setCols(4);
        list->setRows(fixedRows + int(rows.size()));
        list->setFixedRows(fixedRows);
        for (int c = 0; c < 4; ++c) list->setTextMatrix(0, c, QStringLiteral("HEAD%1").arg(c));
        if (fixedRows > 1) list->setTextMatrix(1, 1, QStringLiteral("RAMBLE (a fixed row)"));
        for (int i = 0; i < int(rows.size()); ++i) {
            list->setTextMatrix(fixedRows + i, 0, rows[size_t(i)].first);
            list->setTextMatrix(fixedRows + i, 1, rows[size_t(i)].second);
        }
    }

    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    FlexGrid* list = new FlexGrid(host.get());
    QLineEdit* search = new QLineEdit(host.get());
};

const std::vector<std::pair<QString, QString>> kStaff = {
    {"001", "AQUINO, ARNEL"}, {"002", "CASTRO, NOEL"}, {"003", "RAMOS, ALLAN"}, {"004", "RAMOS, ROWENA"}, {"005", "TOMAS, JEROME"}};

TEST_F(EmployeeListPanelTest, SearchKeyRuleFindsTheFirstNameStartingWithTheTextTyped)
{
    list->resize(200, 60);   // two rows in sight: the row found is brought to the top
    struct Case {
        const char* what;
        Rule rule;
        std::vector<std::pair<QString, QString>> rows;
        int fixedRows;
        const char* typed;   // the box before the key
        int key;
        int keyAfter;
        int rowAfter;        // the current row (it starts at 0)
    };
    Rule upper;
    upper.searchCol = 1;
    Rule asTyped = upper;
    asTyped.upperCase = false;
    Rule keepKey = upper;
    keepKey.whenEmpty = WhenEmpty::KeepKey;
    Rule dropKey = upper;
    dropKey.whenEmpty = WhenEmpty::DropKey;
    Rule lone = upper;
    lone.skipLoneRow = true;
    Rule fromFixed = upper;
    fromFixed.firstRow = EmployeeListPanel::kFixedRows;
    const Case cases[] = {
        {"a letter is upper-cased", upper, kStaff, 1, "ram", 'o', 'O', 3},
        {"the apostrophe becomes a back-quote", upper, kStaff, 1, "TOMAS", '\'', '`', 5},
        {"case does not matter in the list", upper, kStaff, 1, "castro", 'x', 'X', 2},
        {"no name starts so: the row stays", upper, kStaff, 1, "ZZ", 'a', 'A', 0},
        {"as typed: only the apostrophe is turned", asTyped, kStaff, 1, "ram", 'o', 'o', 3},
        {"as typed: the apostrophe", asTyped, kStaff, 1, "", '\'', '`', 1},
        {"a lone row without an employee keeps the key, unsearched", keepKey, {{"", ""}}, 1, "", 'a', 'A', 0},
        {"no data row keeps the key", keepKey, {}, 1, "", 'a', 'A', 0},
        {"the lone-row rule lets a full list be searched", keepKey, kStaff, 1, "RAMOS, R", 'o', 'O', 4},
        {"a first row without an employee drops the key", dropKey, {{"", ""}, {"009", "ZAMORA"}}, 1, "Z", 'a', 0, 0},
        {"a first row with one keeps it", dropKey, kStaff, 1, "T", 'o', 'O', 5},
        {"one data row is not searched", lone, {{"001", "AQUINO"}}, 1, "", 'a', 'A', 0},
        {"two are", lone, {{"001", "AQUINO"}, {"002", "BRAVO"}}, 1, "B", 'r', 'R', 2},
        {"the search starts below the fixed rows", fromFixed, {{"000", "RAMIREZ"}, {"003", "RAMOS"}}, 2, "RAM", 'o', 'O', 2},
        {"or at row 1 as told", upper, {{"000", "RAMIREZ"}, {"003", "RAMOS"}}, 2, "RAM", 'i', 'I', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmployeeListPanel panel(list, search, c.rule);
        List(c.rows, c.fixedRows);
        list->setRow(0);
        if (list->Rows() > list->FixedRows()) list->setTopRow(list->FixedRows());
        search->setText(QString::fromLatin1(c.typed));
        int key = c.key;
        panel.SearchKey(key);
        EXPECT_EQ(key, c.keyAfter);
        EXPECT_EQ(list->Row(), c.rowAfter);
        if (c.rowAfter >= list->FixedRows() && c.rowAfter > 0) EXPECT_EQ(list->TopRow(), c.rowAfter);   // never a fixed row
    }
}

TEST_F(EmployeeListPanelTest, TheSearchBoxIsWatchedAndAFoundRowCanBeChosenInstead)
{
    Rule rule;
    rule.searchCol = 1;
    EmployeeListPanel panel(list, search, rule);
    List(kStaff);
    list->setRow(0);
    std::vector<int> chosen;
    panel.OnFound([&](int row) { chosen.push_back(row); });
    search->setText(QStringLiteral("RAMOS, "));
    int key = 'r';
    emit KeyEvents::Watch(search)->KeyPress(key);   // as a key typed into the box
    EXPECT_EQ(key, 'R');
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_EQ(list->Row(), 0);   // the hook chooses; the panel leaves the row to it
}

TEST_F(EmployeeListPanelTest, SelectAllTicksEveryRowAndLeavesTheCurrentCell)
{
    Rule rule;
    rule.searchCol = 1;
    rule.tickPicture = 2;
    rule.tickFlag = 3;
    EmployeeListPanel panel(list, search, rule);
    List(kStaff);
    list->setRow(2);
    list->setCol(1);
    const QImage ticked = TickPicture(true).toImage(), unticked = TickPicture(false).toImage();
    auto state = [&] {
        QString s;
        for (int r = 1; r < list->Rows(); ++r) {
            const QImage pic = list->CellPictureAt(r, 2).toImage();
            s += panel.IsTicked(r) ? (pic == ticked ? 'X' : '?') : (pic.isNull() || pic == unticked ? '.' : '?');
        }
        return s;
    };

    panel.TickAll(true);
    EXPECT_EQ(state(), "XXXXX");
    EXPECT_EQ(list->TextMatrix(1, 3), "1");
    EXPECT_EQ(list->Row(), 2);
    EXPECT_EQ(list->Col(), 1);
    panel.Tick(3, false);
    EXPECT_EQ(state(), "XX.XX");
    EXPECT_EQ(list->TextMatrix(3, 3), "0");
    panel.ToggleAll();   // each row turned over
    EXPECT_EQ(state(), "..X..");
    panel.TickAll(false, 4);   // from a row on
    panel.TickAll(true, 5);
    EXPECT_EQ(state(), "..X.X");
    EXPECT_EQ(list->Row(), 2);
    EXPECT_EQ(list->Col(), 1);

    // A list not yet laid out has no flag column: nothing is ticked, nothing breaks.
    list->setCols(2);
    panel.Tick(1, true);
    EXPECT_FALSE(panel.IsTicked(1));
}

// The rights filter is the user's reach: a department one of his access rows names (the whole
// code), every department for a level that reaches them all, none without an access row.
TEST_F(EmployeeListPanelTest, RightsFilterIsADepartmentOfTheUsersAccessRowsOrLevel04)
{
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('HEAD', '02', 'D01', ''), ('HEAD', '02', 'D02', 'S02'), ('BOSS', '04', 'D01', '')"));
    struct Case {
        const char* user;
        const char* level;
        const char* department;
        bool mayView;
    };
    const Case cases[] = {
        {"HEAD", "02", "D01", true},
        {"HEAD", "02", "d02 ", true},    // a row of one of its sections, the code as typed
        {"HEAD", "02", "D0", false},     // never a part of a code
        {"HEAD", "02", "D010", false},
        {"HEAD", "02", "D03", false},
        {"NONE", "02", "D01", false},    // no access row: no department
        {"BOSS", "04", "D99", true},     // level 04 sees every department
    };
    for (const Case& c : cases) {
        Ctx().gUserId = QString::fromLatin1(c.user);
        Ctx().gUserLevel = QString::fromLatin1(c.level);
        EXPECT_EQ(EmployeeListPanel::MayView(QString::fromLatin1(c.department)), c.mayView)
            << c.user << " " << c.level << " / " << c.department;
    }
}

} // namespace
} // namespace tallora::test
