/*
 * Tests the code lists that clsFenwood builds on the fixture's database. ShowList either checks a
 * typed code or, when asked for a window, hands rows to a ScriptedChooser that answers with a
 * scripted pick or close and keeps each window's position, headers and rows in Shown. GetItem
 * returns a code's description, or "UNKNOWN" when the code or its table is missing. The employee
 * list keeps to department, mode, user and company filters, and IsInCodeList and the frmPickList
 * search are tested on their own.
 */
#include "platform/db/DbError.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "suite/frmPickList.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

using Fenwood::clsFenwood;
using Fenwood::IsInCodeList;
using Fenwood::ScriptedChooser;

class ListProviderTest : public ::testing::Test {
protected:
    TestDatabase db;
    // The members are built in the order they are declared, so db exists before lists takes its
    // recording connection.
    clsFenwood lists{*db.rec};
};

TEST_F(ListProviderTest, LookUpAndDescriptionOfACode)
{
    auto groups = lists.objRepGroup();
    // The look-up ignores case, and Code() then holds the code as the table writes it.
    EXPECT_TRUE(groups.ShowList("rg2", false));
    EXPECT_EQ(groups.Code(), "RG2");
    EXPECT_FALSE(groups.ShowList("RG9", false, false));
    EXPECT_EQ(groups.Code(), "RG2");   // a failed look-up changes nothing
    EXPECT_FALSE(groups.ShowList("", false));
    EXPECT_EQ(groups.GetItem("RG1"), "Group One");
    EXPECT_EQ(groups.GetItem("RG9", "1"), "UNKNOWN");
    // The quote in this code is doubled in the statement that is sent, so the whole text is
    // compared as one literal; db.rec->Sent keeps every statement.
    EXPECT_EQ(lists.objDepartment().GetItem("D0' Or '1'='1"), "UNKNOWN");
    EXPECT_EQ(db.rec->Sent.last(), "Select Code [Code], Isnull(Description,'') [Description] From tbcDepartment Where Code = "
                                   "'D0'' Or ''1''=''1'");
    EXPECT_EQ(lists.objsectioncode().GetItem("S02"), "Ward");
    EXPECT_EQ(lists.objGender().GetItem("F"), "Female");
    EXPECT_EQ(lists.objposition().GetItem("P99"), "UNKNOWN");
}

TEST_F(ListProviderTest, AListWhoseTableIsMissingIsEmpty)
{
    // a site whose database has no shift or user-level table
    // (the punch-day view reads the shift table: it goes first)
    db.server->engine().exec("DROP VIEW IF EXISTS vwPunchDay; DROP TABLE tbcShifts; DROP VIEW IF EXISTS tbcUserRights; DROP TABLE tbcUserLevel");
    ScriptedChooser chooser;
    // Scripting a close makes the window return with nothing picked, while Shown still records
    // what it was given.
    chooser.Close();
    auto shifts = lists.objShift();
    // With the table gone, the window still opens, but with no rows, and ShowList reports no
    // choice.
    EXPECT_FALSE(shifts.ShowList("", true));
    EXPECT_TRUE(chooser.Shown[0].rows.empty());
    EXPECT_FALSE(shifts.ShowList("R", false));
    EXPECT_EQ(shifts.GetItem("R"), "UNKNOWN");
    EXPECT_EQ(lists.objUserLevel().GetItem("04"), "UNKNOWN");
    // Other errors still reach the caller.
    db.server->engine().exec("DROP TABLE tbcGender; CREATE TABLE tbcGender (Code VARCHAR(10))");
    EXPECT_THROW(lists.objGender().GetItem("M"), DbError);
}

TEST_F(ListProviderTest, TheWindowReturnsThePickedCode)
{
    ScriptedChooser chooser;
    // Each scripted answer serves one window in turn: the first ShowList picks D02, the second is
    // closed.
    chooser.Pick("D02").Close();
    auto departments = lists.objDepartment();
    EXPECT_TRUE(departments.ShowList("D0", true));
    EXPECT_EQ(departments.Code(), "D02");
    EXPECT_EQ(chooser.Shown[0].position, "D0");
    EXPECT_EQ(chooser.Shown[0].headers, (QStringList{"Code", "Department"}));
    // Row 1 is the second row, so D02 comes after one other department starting with D0.
    EXPECT_EQ(chooser.Shown[0].rows[1], (QStringList{"D02", "Nursing"}));
    EXPECT_FALSE(departments.ShowList("", true, false));
    EXPECT_EQ(departments.Code(), "D02");
}

TEST_F(ListProviderTest, EmployeeListsKeepToTheFilters)
{
    // Employee 000010 sits in department D1 and 000011 in D02, section S02, so the cases can tell
    // D1 from D01 and D10.
    db.server->engine().exec(
        "INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('U1','02','D01','S01');"
        "INSERT INTO tbcMaster (Empnum, Lastname, Firstname, DepartmentCode, SectionCode, EmployeeStatusCode, CompanyCode) VALUES "
        "('000010', 'Abad', 'Rey', 'D1', 'S01', '1', '02'), ('000011', 'Zamora', 'Ina', 'D02', 'S02', '1', '02');");
    struct Case {
        const char* name;
        std::function<bool(Fenwood::clsList&)> show;
        QStringList codes;
    };
    // Each list is in the chooser's row order, not code order; 000009 appears only in mode 3, so
    // it is the inactive one.
    const Case cases[] = {
        {"every department, active", [](auto& l) { return l.ShowList("", true, QString()); },
         {"000010", "000004", "000003", "000001", "000002", "000011"}},
        {"department list", [](auto& l) { return l.ShowList("", true, " D02 , D1"); }, {"000010", "000004", "000011"}},
        {"D1 is not D10 or D01", [](auto& l) { return l.ShowList("", true, "D1"); }, {"000010"}},
        {"mode 3 adds inactive", [](auto& l) { return l.ShowList("", true, "D01", "3", ""); },
         {"000003", "000001", "000002", "000009"}},
        {"user's sections", [](auto& l) { return l.ShowList("", true, "D01", "1", "U1"); }, {"000001", "000002"}},
        {"integer mode", [](auto& l) { return l.ShowList("", true, QString(), 0, ""); },
         {"000010", "000004", "000003", "000001", "000002", "000011"}},
        // a user id keeps the list to his access rows with or without departments: none, nobody
        {"user's rows without departments", [](auto& l) { return l.ShowList("", true, QString(), 0, "U1"); }, {"000001", "000002"}},
        {"user without an access row", [](auto& l) { return l.ShowList("", true, QString(), "1", "U9"); }, {}},
        {"company", [](auto& l) { return l.ShowList("", true, "", "1", "", true, "02"); }, {"000010", "000011"}},
    };
    for (const Case& c : cases) {
        ScriptedChooser chooser;
        chooser.Close();
        auto employees = lists.objEmployee();
        EXPECT_FALSE(c.show(employees));
        // Codes(0) is the first column of the first window's rows.
        EXPECT_EQ(chooser.Codes(0), c.codes) << c.name;
    }
    // A typed code is checked against the same filter.
    auto employees = lists.objEmployee();
    EXPECT_TRUE(employees.ShowList("000004", false, "D02"));
    // 000001 belongs to D01, so the D02 filter rejects it even though the code exists.
    EXPECT_FALSE(employees.ShowList("000001", false, "D02"));
    EXPECT_FALSE(employees.ShowList("000009", false, ""));   // inactive
    EXPECT_EQ(employees.GetItem("000004"), "Garcia, Liza Tan");
}

TEST(CodeList, AnElementMustEqualTheCode)
{
    struct Case {
        const char* list;
        const char* code;
        bool in;
    };
    // Elements are trimmed and compared without case but must match whole, so D1 is not in
    // D10,D11, and an empty code never matches, even next to an empty element.
    const Case cases[] = {
        {"D01,D02", "D02", true}, {" D01 , d02 ", "D02 ", true}, {"D10,D11", "D1", false},
        {"D01", "D0", false},     {"", "", false},               {"D01,,D02", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInCodeList(c.list, c.code), c.in) << c.list << " / " << c.code;
}

TEST(PickListDialog, SearchNarrowsTheRowsAndPositionsOnTheText)
{
    Fenwood::ListRequest request{"objDepartment", "Departments", {"Code", "Department"},
                                 {{"ADM", "Administration"}, {"FIN", "Finance"}, {"NUR", "Nursing Service"}}, "fin"};
    Fenwood::frmPickList dialog(request);
    // The starting text "fin" puts the cursor on the row whose code starts with it.
    EXPECT_EQ(dialog.Current(), std::optional<QString>("FIN"));
    dialog.txtSearch->setText("serv");
    // The search also matches descriptions: "serv" finds only "Nursing Service" and hides the
    // other rows.
    EXPECT_EQ(dialog.Current(), std::optional<QString>("NUR"));
    EXPECT_TRUE(dialog.mshlist->isRowHidden(0));
    dialog.txtSearch->setText("nothing like it");
    EXPECT_EQ(dialog.Current(), std::nullopt);
    // With every row hidden there is no current code, so Select is disabled.
    EXPECT_FALSE(dialog.cmdSelect->isEnabled());
    dialog.txtSearch->clear();
    EXPECT_FALSE(dialog.mshlist->isRowHidden(0));
}

} // namespace
} // namespace tallora::test
