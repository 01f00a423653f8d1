// The department schedule grid's opening, loading and layout, the picks with their rights and
// the date-range search.
#include "core/clsCompanySetup.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/scheduleentry/ScheduleGridFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tallora;
using namespace tallora::schedgrid;

namespace {

// Adds nothing of its own: the database, the context, the message script (msgs) and the helpers
// such as OpenWith, Sql and RowOf all come from test::ScheduleGridTest.
class ScheduleGridLoad : public test::ScheduleGridTest {};

TEST_F(ScheduleGridLoad, TheLoadAndStatusTextsFollowTheSettings)
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // The company code is set so that the multi-company case has a value ('01') to append as the
    // last argument of the load text.
    Ctx().gCompanyCode = QStringLiteral("01");
    // Each case fixes the two settings and the exact texts that must come out, spaces included:
    // with the report-group setting on, the group goes to both procedures; with it off and several
    // companies, the company code is appended to the load call instead; with both off, the load
    // call ends at the group.
    const struct {
        const char* byGroup;
        const char* multiCompany;
        const char* load;
        const char* status;
    } cases[] = {
        {"1", "1", "proc_TIMEKEEPING_Load_ScheduleEntry '01/01/2027', 'D01', 'S01', '2', 'RG1', ''",
         " proc_TIMEKEEPING_Search_ScheduleEntryStatus 'D01','S01','01/01/2027', '01/05/2027', '2', 'RG1'"},
        {"0", "1", "proc_TIMEKEEPING_Load_ScheduleEntry '01/01/2027', 'D01','S01', '2', 'RG1', '', '01'",
         " proc_TIMEKEEPING_Search_ScheduleEntryStatus 'D01','S01','01/01/2027', '01/05/2027', '2'"},
        {"0", "0", "proc_TIMEKEEPING_Load_ScheduleEntry '01/01/2027', 'D01', 'S01', '2', 'RG1'",
         " proc_TIMEKEEPING_Search_ScheduleEntryStatus 'D01','S01','01/01/2027', '01/05/2027', '2'"},
    };
    // LoadText and StatusText are static and are called after the setters, so they read the shared
    // payroll setup at the moment of the call.
    for (const auto& c : cases) {
        setup.setWithSelectionByReportGroup(QString::fromLatin1(c.byGroup));
        setup.setIsMultipleCompany(QString::fromLatin1(c.multiCompany));
        EXPECT_EQ(ScheduleGridData::LoadText("01/01/2027", "D01", "S01", "2", "RG1", ""), c.load);
        EXPECT_EQ(ScheduleGridData::StatusText("D01", "S01", "01/01/2027", "01/05/2027", "2", "RG1"), c.status);
    }
    // A quote in a value reaches the server doubled.
    EXPECT_EQ(ScheduleGridData::LoadText("01/01/2027", "D'1", "", "1", "", ""),
              "proc_TIMEKEEPING_Load_ScheduleEntry '01/01/2027', 'D''1', '', '1', ''");
}

TEST_F(ScheduleGridLoad, AFiveDayCutOffShowsFiveNamedDaysWithTheSundayRed)
{
    // The 01/02 schedule is posted and inside the opening range; the 01/07 one is unposted and
    // outside it until the end date is moved to 01/07.
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, Posted) VALUES ('000002', '2027-01-02 00:00:00', 'D8', '1'), "
                       "('000002', '2027-01-07 00:00:00', 'D8', '0')"));
    // D01's cut-off gives the range 01/01 - 01/05, as the two checks below show.
    auto* f = OpenWith(QStringLiteral("D01"));
    FlexGrid& g = *f->mshlist;
    EXPECT_EQ(f->txtStartDate->Text(), "01/01/2027");
    EXPECT_EQ(f->txtEndDate->Text(), "01/05/2027");
    // The column count does not follow the range: all 31 days have columns, and the days past the
    // range are hidden with width 0.
    ASSERT_EQ(g.Cols(), 66);
    EXPECT_EQ(g.FixedCols(), 2);
    ASSERT_EQ(g.Rows(), 4);   // the three active employees of D01
    // A width of 0 hides a column: column 0 is never shown, while column 1 carries the name, as
    // the check on TextMatrix(1, 1) shows.
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_EQ(g.ColWidth(1), 3000);
    EXPECT_EQ(g.ColWidth(2), 3000);
    EXPECT_EQ(g.ColWidth(3), 0);
    // From kFirstCode on, only the code columns of the first five days (CodeCol(0) to CodeCol(4))
    // are 1200 wide; every other column, including each flag column, is hidden.
    for (int c = kFirstCode; c < kGridColumns; ++c)
        EXPECT_EQ(g.ColWidth(c), IsCodeCol(c) && c <= CodeCol(4) ? 1200 : 0) << c;
    // 01/01/2027 is a Friday, so day k is headed with its weekday and its day of the month:
    // CodeCol(2) is Sunday 01/03.
    const char* headers[] = {"Fri (1)", "Sat (2)", "Sun (3)", "Mon (4)", "Tue (5)"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(g.TextMatrix(0, CodeCol(k)), headers[k]);
    EXPECT_EQ(g.TextMatrix(0, CodeCol(30)), "Sun (31)");   // the hidden days are named too
    // The loop starts at row 0, so the header cell of the Sunday is coloured too; 255 is pure red
    // in the low-byte-red colour value, and the Saturday beside it must not be.
    for (int r = 0; r < g.Rows(); ++r) {
        EXPECT_EQ(g.CellForeColorAt(r, CodeCol(2)), 255u) << r;
        EXPECT_NE(g.CellForeColorAt(r, CodeCol(1)), 255u) << r;
    }
    const int santos = RowOf(f, "000002");
    EXPECT_EQ(g.TextMatrix(santos, CodeCol(1)), "D8");
    // The column right after a code column holds that cell's posted flag: 01/02 was inserted
    // posted, so "1"; 01/01 has no schedule and reads "0".
    EXPECT_EQ(g.TextMatrix(santos, CodeCol(1) + 1), "1");
    EXPECT_EQ(g.TextMatrix(santos, CodeCol(0) + 1), "0");
    EXPECT_EQ(g.TextMatrix(1, 1), "O'Brien, Mark");   // by name
    EXPECT_TRUE(f->cmdButton[0]->isEnabled());
    EXPECT_TRUE(f->cmdButton[5]->isEnabled());
    EXPECT_FALSE(f->picPosted[0]->isHidden());   // every schedule of the range is posted
    // A range that takes in an unposted day is not.
    f->txtEndDate->setDigits("01/07/2027");
    // Search reloads with the new end date, which takes in the unposted 01/07 row, so the posted
    // marker hides and picPosted[1] shows instead.
    f->cmdSearch_Click();
    EXPECT_TRUE(f->picPosted[0]->isHidden());
    EXPECT_FALSE(f->picPosted[1]->isHidden());
}

TEST_F(ScheduleGridLoad, ADepartmentWithoutCutOffShowsThePeriodAndAnEmptyOneKeepsARow)
{
    // Status '2' takes every D02 employee out of the active ones, which leaves the department with
    // nobody to list.
    Sql(QStringLiteral("UPDATE tbcMaster SET EmployeeStatusCode = '2' WHERE DepartmentCode = 'D02'"));
    auto* f = Open<frmScheduleENtryTabular_New>();
    // Before any department the grid offers no cell: no blank row, no visible column.
    EXPECT_EQ(f->mshlist->Rows(), 1);
    EXPECT_EQ(f->mshlist->ColWidth(kName), 0);
    {
        // The chooser is scoped to this block: it answers the department list opened by
        // cmdShowList_Click(2) with D02, and nothing after the block uses it.
        Fenwood::ScriptedChooser lists;
        lists.Pick(QStringLiteral("D02"));
        f->cmdShowList_Click(2);
    }
    // D02 has no cut-off of its own, so the dates come from the payroll period, 01/01 - 01/15.
    EXPECT_EQ(f->txtStartDate->Text(), "01/01/2027");
    EXPECT_EQ(f->txtEndDate->Text(), "01/15/2027");
    // An empty department still gets one row under the header, with an empty column 0.
    EXPECT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(1, 0), "");
    // Fifteen days, so CodeCol(14) is the last one shown.
    EXPECT_EQ(f->mshlist->ColWidth(CodeCol(14)), 1200);
    EXPECT_EQ(f->mshlist->ColWidth(CodeCol(15)), 0);
}

TEST_F(ScheduleGridLoad, SearchLoadsThirtyOneDaysAndRefusesBadRanges)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    const struct {
        const char* start;
        const char* end;
        const char* message;   // "" loads
    } cases[] = {
        {"01/01/2027", "01/31/2027", ""},
        {"01/01/2027", "02/01/2027", "You are only allowed to entry schedule with a maximum of 31 days."},
        {"01/05/2027", "01/04/2027", "Start Date should be lesser than the End Date."},
        {"02/30/2027", "03/01/2027", "Start Date is not a valid date."},
        {"01/01/2027", "13/01/2027", "End Date is not a valid date."},
        {"01/07/2027", "01/07/2027", ""},
    };
    // Each case sets both boxes, clears the sent log with TakeSent, scripts the refusal when one
    // is due and clicks Search; exactly one load call must go out for a good range and none for a
    // refused one. 01/01 - 01/31 is 31 days and loads; 01/01 - 02/01 is 32 and is refused; 02/30
    // and month 13 are not dates.
    for (const auto& c : cases) {
        f->txtStartDate->setDigits(QString::fromLatin1(c.start));
        f->txtEndDate->setDigits(QString::fromLatin1(c.end));
        TakeSent();
        if (*c.message) msgs.Expect(QString::fromLatin1(c.message));
        f->cmdSearch_Click();
        EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Load_ScheduleEntry").size(), *c.message ? 0 : 1) << c.start << " " << c.end;
    }
    // The last search: one day, from the typed start.
    EXPECT_EQ(f->mshlist->TextMatrix(0, CodeCol(0)), "Thu (7)");
    EXPECT_EQ(f->mshlist->ColWidth(CodeCol(0)), 1200);
    EXPECT_EQ(f->mshlist->ColWidth(CodeCol(1)), 0);
    f->txtStartDate->setDigits("01/01/2027");
    f->txtEndDate->setDigits("01/31/2027");
    f->cmdSearch_Click();
    EXPECT_EQ(f->mshlist->ColWidth(CodeCol(30)), 1200);
}

TEST_F(ScheduleGridLoad, TheRightsOfPicksAndTypedCodesAreExact)
{
    // A level "02" user bound to department D01 and section S01.
    User("02", {"D01"}, "S01");
    auto* f = Open<frmScheduleENtryTabular_New>();   // preloads D01 and its section S01
    EXPECT_EQ(f->txtFileValue[2]->text(), "D01");
    // The lists offer his department and his section alone.
    Fenwood::ScriptedChooser lists;
    // Both lists are closed without a pick; the chooser only records the codes each one offered,
    // in the order they were shown.
    lists.Close().Close();
    f->cmdShowList_Click(2);
    f->txtFileValue[0]->setEnabled(true);
    f->cmdShowList_Click(0);
    EXPECT_EQ(lists.Codes(0), QStringList{"D01"});
    EXPECT_EQ(lists.Codes(1), QStringList{"S01"});
    EXPECT_EQ(f->txtFileValue[2]->text(), "D01");

    // A code typed into the box is held to the same rights when Search loads it.
    f->txtFileValue[2]->setText("D02");
    // The sent log is cleared so that the check below sees only what this Search sent.
    TakeSent();
    msgs.Expect("You are not allowed to view this department", vbOK, vbCritical, QStringLiteral("Warning!"));
    f->cmdSearch_Click();
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Load_ScheduleEntry").isEmpty());

    // A section that is not his is refused; his own is loaded.
    f->txtFileValue[2]->setText("D01");
    f->txtFileValue[0]->setText("S02");
    // The section is typed and its box loses focus; the refusal is expected only from the Search
    // click that follows.
    f->txtFileValue_LostFocus(0);
    msgs.Expect("You are not allowed to view this section", vbOK, vbCritical, QStringLiteral("Warning!"));
    f->cmdSearch_Click();
    // Picked from the list, his own section loads, shows its description and narrows the grid.
    lists.Pick("S01");
    f->cmdShowList_Click(0);
    EXPECT_EQ(f->lblDescription[0]->text(), "Day Shift");
    EXPECT_EQ(f->mshlist->Rows(), 3);   // the two active employees of S01
    // The whole department, for a user who holds one of its sections, is that section.
    lists.Pick("D01");
    f->cmdShowList_Click(2);
    EXPECT_EQ(f->txtFileValue[0]->text(), "");
    EXPECT_EQ(f->mshlist->Rows(), 3);
    EXPECT_EQ(RowOf(f, "000003"), -1);

    // Neither level: every pick is refused.
    User("05", {"D01"});
    lists.Pick("D01");
    msgs.Expect("You are not allowed to view this department", vbOK, vbCritical, QStringLiteral("Warning!"));
    f->cmdShowList_Click(2);
}

TEST_F(ScheduleGridLoad, OpeningPreloadsTheFirstOwnDepartmentWhole)
{
    // D015 shares its first three characters with D01; listed first in the first case, it is the
    // department that must be preloaded.
    Sql(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES ('D015', 'Long code')"));
    const struct {
        const char* level;
        QStringList departments;
        const char* sections;
        const char* loaded;
        const char* section;
        bool alsoWhole;   // besides his section rows, a row of the department without a section
    } cases[] = {
        {"02", {"D015", "D01"}, "", "D015", "", false},
        {"02", {"D02"}, "", "D02", "", false},
        {"02", {"D01"}, "S01,S03", "D01", "S01", false},
        {"02", {"D01"}, "S01", "D01", "", true},
        {"04", {"D01", "D02"}, "", "", "", false},
    };
    for (const auto& c : cases) {
        // SkipEmptyParts turns "" into an empty list, so sections.value(0) is an empty string and
        // User gets no section.
        const QStringList sections = QString::fromLatin1(c.sections).split(QLatin1Char(','), Qt::SkipEmptyParts);
        User(c.level, c.departments, sections.value(0));
        // Every section after the first is added as another tbUserSettings row of user 000010,
        // level "02", department D01.
        for (const QString& s : sections.mid(1))
            Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('000010', '02', 'D01', '%1')")
                    .arg(s));
        if (c.alsoWhole)
            Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('000010', '02', 'D01', '')"));
        Ctx().gUserSections = QString::fromLatin1(c.sections);
        auto* f = Open<frmScheduleENtryTabular_New>();
        EXPECT_EQ(f->txtFileValue[2]->text(), c.loaded);
        EXPECT_EQ(f->txtFileValue[0]->text(), c.section);
        // The start date box is enabled only when a department was preloaded; the level "04" case
        // loads none.
        EXPECT_EQ(f->txtStartDate->isEnabled(), *c.loaded != 0);
        EXPECT_TRUE(f->cmdShowList[0]->isEnabled());   // the own department's sections, or every one
        // Unloaded so that the next case opens a new screen and preloads again.
        Screens().Unload<frmScheduleENtryTabular_New>();
    }
}

TEST_F(ScheduleGridLoad, AQuillendaleCompanyNamesTheSectionRowUnit)
{
    // The name holds the word in mixed case, yet the label below reads "Unit ", so the company
    // match is not case-exact.
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET CompanyName = 'The quillenDale Hospital'"));
    Ctx().gCompanySetup().RefreshCompany();
    // A section without a cut-off, and no period to stand in: the message names the unit.
    Sql(QStringLiteral("DELETE FROM tbcPayrollPeriod"));
    // Opening preloads D01 and S01; with no cut-off for S01 and no period left, the cut-off
    // message is scripted before Open.
    User("02", {"D01"}, "S01");
    msgs.Expect("Cutoff for the department Operations and unit Day Shift cannot found.", vbOK, vbExclamation);
    auto* f = Open<frmScheduleENtryTabular_New>();
    EXPECT_EQ(f->lblSection->text(), "Unit ");
    EXPECT_EQ(f->txtFileValue[0]->text(), "");
    EXPECT_EQ(f->txtStartDate->Text(), "01/01/2027");   // the department's cut-off again
    Screens().Unload<frmScheduleENtryTabular_New>();
    // With the name restored and refreshed, a new Open names the section row "Section " again, and
    // the message does the same.
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET CompanyName = 'Test Company'"));
    Ctx().gCompanySetup().RefreshCompany();
    msgs.Expect("Cutoff for the department Operations and section Day Shift cannot found.", vbOK, vbExclamation);
    f = Open<frmScheduleENtryTabular_New>();
    EXPECT_EQ(f->lblSection->text(), "Section ");
}

TEST_F(ScheduleGridLoad, TheLastNameSearchUsesTheTextTypedBeforeTheKey)
{
    auto* f = OpenWith(QStringLiteral("D01"));   // O'Brien, Reyes, Santos
    // The key is passed by reference and comes back upper-cased; the row chosen follows the text
    // already in the box, and row 3 is Santos, third by name.
    f->txtSearch->setText("S");
    int key = 'a';
    f->txtSearch_KeyPress(key);
    EXPECT_EQ(key, 'A');
    EXPECT_EQ(f->mshlist->Row(), 3);
    f->txtSearch->setText("R");
    key = 'E';
    f->txtSearch_KeyPress(key);
    EXPECT_EQ(f->mshlist->Row(), 2);
}

} // namespace
