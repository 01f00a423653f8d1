// The report parameter screen: its filters by the user's level, the values it hands to the
// report, the preparation it sends, the checks before a report, and what closing does.
#include "reports/Registration.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/frmReportDate.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"
#include "core/CommandTable.h"
#include "platform/ui/DTPicker.h"
#include "suite/ScriptedChooser.h"
#include "tests/support/ScreenFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace tallora;

namespace {

// Each test starts from a cleared command table with the reports registered, an emptied parameter
// singleton, employee statuses '1' Active and '2' Inactive, and user U1 signed in. Teardown closes
// every open viewer and empties the singleton again, so no screen or setting carries into the next
// test.
class ReportOptionScreen : public test::ScreenTest {
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        // The table is cleared before RegisterReports runs, so a test sees only the commands that
        // call adds, such as keyThirdPartyLogs checked later.
        ClearCommandRegistrations();
        RegisterReports();
        // frmReportOption is one shared instance. Its code, dates, caller and codes would
        // otherwise carry over from the previous test.
        frmReportOption::Instance().Reset();
        Sql(QStringLiteral("INSERT INTO tbcEmployeeStatus (Code, Description) VALUES ('1', 'Active'), ('2', 'Inactive')"));
        Ctx().gUserId = QStringLiteral("U1");
        Ctx().gUserName = QStringLiteral("Ada Admin");
    }
    void TearDown() override
    {
        for (frmReportViewer* v : Reports().Viewers()) v->close();
        frmReportOption::Instance().Reset();
        // The opener installed in a test captures a local list by reference. Clearing it here
        // keeps a later close from calling into a finished test's stack.
        frmReportOptionForm::SetReturnOpener({});
        ClearCommandRegistrations();
        test::ScreenTest::TearDown();
    }
    // Writes U1's reach into tbUserSettings and copies the same raw strings into the context. For
    // example, Level("02", "D01,D02", "S01,S02") stores the rows (02,D01,S01), (02,D02,S01) and
    // (02,D01,S02). Any other level stores one row per department with an empty section.
    void Level(const QString& level, const QString& departments, const QString& sections)
    {
        for (const QString& d : departments.split(QLatin1Char(','))) {
            // Only level 02 puts a section on the department rows, and that section is the first
            // one listed.
            const QString s = level == QLatin1String("02") ? sections.split(QLatin1Char(',')).value(0) : QString();
            Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('U1', '%1', '%2', '%3')")
                    .arg(level, d, s));
        }
        // Sections after the first are tied to the first department only.
        if (level == QLatin1String("02"))
            for (const QString& s : sections.split(QLatin1Char(',')).mid(1))
                Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('U1', '02', '%1', '%2')")
                        .arg(departments.split(QLatin1Char(',')).value(0), s));
        Ctx().gUserLevel = level;
        Ctx().gUserDepartments = departments;
        Ctx().gUserSections = sections;
    }
    // Sets the dates and the report code on the singleton before Show, because Show reads them to
    // fill the form. It returns the loaded form, or null if none loaded. The default strings are
    // month/day/year, so they become QDate(2021,1,16) and QDate(2021,1,31).
    frmReportOptionForm* ShowReport(int code, const QString& from = QStringLiteral("01/16/2021"),
                                    const QString& to = QStringLiteral("01/31/2021"))
    {
        frmReportOption& r = frmReportOption::Instance();
        r.setDateFrom(from);
        r.setDateTo(to);
        r.setReportCode(code);
        r.Show();
        return Screens().Find<frmReportOptionForm>();
    }
    // A name such as "optEmployee(1)" addresses one member of an indexed group of controls on the
    // form.
    bool Checked(QWidget* f, const QString& name) { return Control<QRadioButton>(f, name)->isChecked(); }
    QString Text(QWidget* f, const QString& name) { return Control<QLineEdit>(f, name)->text(); }
    QString Label(QWidget* f, const QString& name) { return Control<QLabel>(f, name)->text(); }
};

// Opened from the menu with no caller values, report 3 defaults to every employee of status 1. It
// also takes every department, section and group, and passes the dates straight through.
TEST_F(ReportOptionScreen, ALevel04UserFromTheMenuStartsOnEveryoneOfStatusOne)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    auto* f = ShowReport(3);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("TARDINESS REPORT"));
    EXPECT_TRUE(Checked(f, "optEmployee(1)"));
    EXPECT_TRUE(Checked(f, "OptStatus(2)"));
    EXPECT_EQ(Text(f, "txtReport(1)"), QStringLiteral("1"));
    EXPECT_EQ(Label(f, "lblDescription(1)"), QStringLiteral("Active"));
    EXPECT_TRUE(Checked(f, "OptDepartment(1)"));
    EXPECT_TRUE(Checked(f, "optSection(1)"));
    EXPECT_TRUE(Checked(f, "optGroup(1)"));
    EXPECT_EQ(f->dtpRange[0]->Date(), QDate(2021, 1, 16));
    EXPECT_EQ(f->dtpRange[1]->Date(), QDate(2021, 1, 31));
    EXPECT_EQ(f->ReportFile(), QStringLiteral("TARDINESS.RPT"));
}

// A level 02 user's department is fixed, so the department "all" option is disabled. The section
// frame is enabled only when he holds more than one section.
TEST_F(ReportOptionScreen, ALevel02UserStartsOnHisFirstDepartmentAndSection)
{
    struct Case {
        const char* sections;
        bool frameEnabled;
    };
    for (const Case& c : {Case{"S01", false}, Case{"S01,S02", true}}) {
        SCOPED_TRACE(c.sections);
        // Emptying the table keeps the previous case's rows out of this case's reach.
        Sql(QStringLiteral("DELETE FROM tbUserSettings"));
        Level(QStringLiteral("02"), QStringLiteral("D01, D02"), QString::fromUtf8(c.sections));
        auto* f = ShowReport(2);
        EXPECT_EQ(Text(f, "txtReport(2)"), QStringLiteral("D01"));
        EXPECT_EQ(Label(f, "lblDescription(2)"), QStringLiteral("Operations"));
        EXPECT_FALSE(Control<QRadioButton>(f, "OptDepartment(1)")->isEnabled());
        EXPECT_EQ(Text(f, "txtReport(5)"), QStringLiteral("S01"));
        EXPECT_EQ(Label(f, "lblDescription(5)"), QStringLiteral("Day Shift"));
        EXPECT_EQ(f->fraSection->isEnabled(), c.frameEnabled);
        // Unloading makes the next ShowReport build a new form instead of finding this one.
        Screens().Unload<frmReportOptionForm>();
    }
}

// Here the user's settings name only D01, yet the caller's D02 and S02 are kept as given.
TEST_F(ReportOptionScreen, ACallersSectionStaysWhenTheUserMaySeeIt)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    frmReportOption::Instance().setSectionCode(QStringLiteral("S02"));
    frmReportOption::Instance().setDepartmentCode(QStringLiteral("D02"));
    auto* f = ShowReport(15);
    EXPECT_EQ(Text(f, "txtReport(5)"), QStringLiteral("S02"));
    EXPECT_EQ(Text(f, "txtReport(2)"), QStringLiteral("D02"));
}

TEST_F(ReportOptionScreen, ALevel02UserMayNotPickOrTypeAnotherDepartment)
{
    Level(QStringLiteral("02"), QStringLiteral("D01"), QStringLiteral("S01"));
    auto* f = ShowReport(2);
    // The lists offer his department and section alone.
    Fenwood::ScriptedChooser lists;
    // Scripts two list displays that are both closed without a pick, so the code boxes keep their
    // values.
    lists.Close().Close();
    f->cmdShowList_Click(2);
    f->cmdShowList_Click(5);
    // Codes(n) holds the codes offered by the n-th list shown.
    EXPECT_EQ(lists.Codes(0), QStringList{QStringLiteral("D01")});
    EXPECT_EQ(lists.Codes(1), QStringList{QStringLiteral("S01")});
    EXPECT_EQ(Text(f, "txtReport(2)"), QStringLiteral("D01"));

    // Typed, the same code is refused at Print/View and nothing is sent or shown.
    Control<QLineEdit>(f, "txtReport(2)")->setText(QStringLiteral("D02"));
    // Drains earlier statements, so SentStarting sees only what the click sends.
    TakeSent();
    // Queues the expected box as text, buttons, icon and title. The check refuses D02 because it
    // is outside the user's reach.
    msgs.Expect(QStringLiteral("You are not allowed to view this department"), vbOK, vbCritical, QStringLiteral("Warning!"));
    Click(f, QStringLiteral("cmdOK"));
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Report")).isEmpty());
    EXPECT_TRUE(Reports().Viewers().isEmpty());

    // So is an employee of another department typed into the employee box.
    Control<QLineEdit>(f, "txtReport(2)")->setText(QStringLiteral("D01"));
    // Option 2 narrows the report to the single employee typed into txtReport(0).
    Click(f, QStringLiteral("optEmployee(2)"));
    Control<QLineEdit>(f, "txtReport(0)")->setText(QStringLiteral("000004"));
    msgs.Expect(QStringLiteral("You are not allowed to view this employee"), vbOK, vbCritical, QStringLiteral("Warning!"));
    Click(f, QStringLiteral("cmdOK"));
    // and one of his department outside his section
    Control<QLineEdit>(f, "txtReport(0)")->setText(QStringLiteral("000003"));
    msgs.Expect(QStringLiteral("You are not allowed to view this employee"), vbOK, vbCritical, QStringLiteral("Warning!"));
    Click(f, QStringLiteral("cmdOK"));
    EXPECT_TRUE(Reports().Viewers().isEmpty());
    // 000001 lies in D01 and S01, so this print passes the checks and opens a viewer.
    Control<QLineEdit>(f, "txtReport(0)")->setText(QStringLiteral("000001"));
    Click(f, QStringLiteral("cmdOK"));
    EXPECT_EQ(Reports().Viewers().size(), 1);
}

// Report 21 has no schedule code set. Print warns, moves to tab index 2 where that code is chosen,
// and sends no preparation.
TEST_F(ReportOptionScreen, TheLeaveReportOfOneCodeNeedsAScheduleCode)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    auto* f = ShowReport(21);
    TakeSent();
    msgs.Expect(QStringLiteral("Please select schedule code."), vbOK, vbExclamation, QStringLiteral("Message"));
    Click(f, QStringLiteral("cmdOK"));
    EXPECT_EQ(f->SSTab1->currentIndex(), 2);
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Report")).isEmpty());
    EXPECT_TRUE(Reports().Viewers().isEmpty());
}

// The one log inserted falls inside 01/16 to 01/31, so the viewer has exactly one row. Status
// reads "1", the default status.
TEST_F(ReportOptionScreen, FailedLogsArePreparedForTheRangeAndOpened)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    Sql(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000001', '2021-01-18 08:00:00', 'I')"));
    auto* f = ShowReport(5);
    TakeSent();
    Click(f, QStringLiteral("cmdOK"));
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_ReportFailedLogs_Initialized")),
              QStringList{QStringLiteral(" proc_TIMEKEEPING_ReportFailedLogs_Initialized '01/16/2021' , '01/31/2021' ")});
    const auto viewers = Reports().Viewers();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(viewers[0]->windowTitle(), QStringLiteral("FAILED LOGS REPORT"));
    EXPECT_EQ(viewers[0]->Report()->Definition().fileName, QStringLiteral("FAILEDLOGS.RPT"));
    ASSERT_EQ(viewers[0]->Report()->Rows().size(), 1u);
    EXPECT_EQ(viewers[0]->Report()->Value(QStringLiteral("Status")), QStringLiteral("1"));
}

TEST_F(ReportOptionScreen, AMissingReportFileIsReportedAndOpensNoViewer)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    auto* f = ShowReport(3);
    const QString file = f->ReportFile();
    // The expected path joins "\REPORTS\" with the form's file name. The message quotes that full
    // path.
    const QString path = ReportFilePath(QStringLiteral("\\REPORTS\\") + file);
    QFile::rename(path, path + QStringLiteral(".away"));
    msgs.Expect(QStringLiteral("ERROR: The report file ") + path + QStringLiteral(" was not found."), vbOK, vbOKOnly);
    Click(f, QStringLiteral("cmdOK"));
    // The file is restored before any check runs, so a failed expectation cannot leave it missing
    // for later tests.
    QFile::rename(path + QStringLiteral(".away"), path);
    EXPECT_TRUE(Reports().Viewers().isEmpty());
}

// A caller screen and its employee take the place of the defaults. The employee option starts on
// that employee, with his name and report group filled in.
TEST_F(ReportOptionScreen, TheProcessingScreensEmployeeIsPreselectedAndItsScreenReturnsOnClose)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    QStringList reopened;
    frmReportOptionForm::SetReturnOpener([&](const QString& screen) { reopened << screen; });
    frmReportOption& r = frmReportOption::Instance();
    r.setFormName(QStringLiteral("frmProcessDTR"));
    r.setEmpnum(QStringLiteral("000002"));
    r.setReportGroup(QStringLiteral("RG1"));
    auto* f = ShowReport(12);
    EXPECT_TRUE(Checked(f, "optEmployee(2)"));
    EXPECT_EQ(Text(f, "txtReport(0)"), QStringLiteral("000002"));
    EXPECT_EQ(Label(f, "lblDescription(0)"), QStringLiteral("Santos, Jose Cruz"));
    EXPECT_EQ(Text(f, "txtReport(3)"), QStringLiteral("RG1"));
    EXPECT_EQ(Label(f, "lblDescription(3)"), QStringLiteral("Group One"));

    TakeSent();
    Click(f, QStringLiteral("cmdOK"));
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Report_DTR")),
              QStringList{QStringLiteral("proc_TIMEKEEPING_Report_DTR_New_Intialized '000002','1','','RG1','01/16/2021','01/31/2021',''")});
    ASSERT_EQ(Reports().Viewers().size(), 1);
    EXPECT_EQ(Reports().Viewers()[0]->windowTitle(), QStringLiteral("DAILY TIME RECORD REPORT"));

    // The close box: the processing screen comes back, and the employee does not stay behind.
    f->close();
    EXPECT_EQ(reopened, QStringList{QStringLiteral("frmProcessDTR")});
    EXPECT_TRUE(r.FormName().isEmpty());
    EXPECT_TRUE(r.Empnum().isEmpty());
    EXPECT_EQ(r.ReportCode(), 12);   // only "Close" forgets the code and the dates
}

// Leaving for another MDI window and coming back resets the employee filter to everyone and
// empties its box. The date the user changed survives.
TEST_F(ReportOptionScreen, ReturningFromAnotherWindowResetsTheFiltersAndKeepsTheDates)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    Screens().setMdiArea(&area);
    auto* f = ShowReport(3);
    Click(f, QStringLiteral("optEmployee(2)"));
    Control<QLineEdit>(f, "txtReport(0)")->setText(QStringLiteral("000001"));
    f->dtpRange[0]->setValue(QDate(2021, 1, 20));

    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    // Reactivating the form's own subwindow is what triggers the reset checked below.
    area.setActiveSubWindow(Screens().SubWindowOf(f));
    EXPECT_TRUE(Checked(f, "optEmployee(1)"));
    EXPECT_TRUE(Text(f, "txtReport(0)").isEmpty());
    EXPECT_EQ(f->dtpRange[0]->Date(), QDate(2021, 1, 20));
    // Screens are unloaded and the area pointer is dropped before the local QMdiArea is destroyed
    // at the end of this scope.
    Screens().UnloadAll();
    Screens().setMdiArea(nullptr);
}

// F3 on a list button opens that button's list. The scripted pick RG2 fills the group box and
// switches to group option 2. Return on a list button prints. Escape closes the form and clears
// the request.
TEST_F(ReportOptionScreen, KeysOnAListButtonPickCloseOrPrint)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    auto* f = ShowReport(3);
    Fenwood::ScriptedChooser lists;
    lists.Pick(QStringLiteral("RG2"));
    QTest::keyClick(f->cmdShowList[3], Qt::Key_F3);
    ASSERT_EQ(lists.Shown.size(), 1);
    EXPECT_EQ(lists.Shown[0].list, QStringLiteral("objRepGroup"));
    EXPECT_EQ(Text(f, "txtReport(3)"), QStringLiteral("RG2"));
    EXPECT_TRUE(Checked(f, "optGroup(2)"));
    // Button 4 has no list, so the count of lists shown stays at one.
    QTest::keyClick(f->cmdShowList[4], Qt::Key_F3);   // no list for the schedule code's key
    EXPECT_EQ(lists.Shown.size(), 1);

    QTest::keyClick(f->cmdShowList[0], Qt::Key_Return);
    ASSERT_EQ(Reports().Viewers().size(), 1);
    EXPECT_EQ(Reports().Viewers()[0]->Report()->Value(QStringLiteral("ReportGroup")), QStringLiteral("RG2"));

    QTest::keyClick(f->cmdShowList[0], Qt::Key_Escape);
    EXPECT_FALSE(Screens().IsLoaded<frmReportOptionForm>());
    // Escape acts like Close: the singleton's report code returns to 0.
    EXPECT_EQ(frmReportOption::Instance().ReportCode(), 0);
}

// A fill that does not finish (here its list of statuses cannot be read, as when the wait for
// the database is cancelled) says why and leaves no half-set screen to print from.
TEST_F(ReportOptionScreen, AFillThatDoesNotFinishSaysWhyAndClosesTheScreen)
{
    // The fill cannot finish here, so the screen shows one exclamation box, unloads itself and
    // opens no viewer.
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    // The status table is renamed away and replaced by a view without Code or Description columns,
    // so reading the status list fails.
    Sql(QStringLiteral("ALTER TABLE tbcEmployeeStatus RENAME TO tbcEmployeeStatusAway"));
    Sql(QStringLiteral("CREATE VIEW tbcEmployeeStatus AS SELECT 1 AS Unreadable"));
    // Answers the failure box with OK so Show can return.
    msgs.Answer(vbOK);
    ShowReport(3);
    EXPECT_FALSE(Screens().IsLoaded<frmReportOptionForm>());
    ASSERT_EQ(msgs.Shown.size(), 1);
    EXPECT_EQ(msgs.Shown[0].style, vbExclamation);
    EXPECT_TRUE(Reports().Viewers().isEmpty());
}

// Close, unlike the close box, clears the report code and both dates as well as unloading the
// form.
TEST_F(ReportOptionScreen, TheCloseButtonForgetsTheRequest)
{
    Level(QStringLiteral("04"), QStringLiteral("D01"), QString());
    auto* f = ShowReport(3);
    Click(f, QStringLiteral("cmdExit"));
    const frmReportOption& r = frmReportOption::Instance();
    EXPECT_EQ(r.ReportCode(), 0);
    EXPECT_TRUE(r.DateFrom().isEmpty());
    EXPECT_TRUE(r.DateTo().isEmpty());
    EXPECT_FALSE(Screens().IsLoaded<frmReportOptionForm>());
}

// The date screen starts at the company cutoff date and opens the third-party log report. Of the
// two logs, the viewer keeps only the one entered by hand from HR.
TEST_F(ReportOptionScreen, TheDateRangeScreenOpensTheThirdPartyLogs)
{
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET CutOffDate = '2021-01-16 00:00:00'"));
    Sql(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction, EntryMode, Source) VALUES "
                       "('000001', '2021-01-18 08:00:00', 'I', 'M', 'HR'), ('000001', '2021-01-18 17:00:00', 'O', 'C', 'CLOCK')"));
    ASSERT_TRUE(CommandTable::Find(QStringLiteral("keyThirdPartyLogs")));
    // Level 02 with no section list gives rows for D01 with empty sections, and that reach covers
    // employee 000001.
    Level(QStringLiteral("02"), QStringLiteral("D01"), QString());   // a user whose reach holds 000001
    // Runs the opener registered under the screen name, as the menu would.
    ScreenOpenerOf(QStringLiteral("frmReportDate"))();
    auto* f = Screens().Find<frmReportDate>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dtpRange[0]->Date(), QDate(2021, 1, 16));
    EXPECT_EQ(f->dtpRange[1]->Date(), QDate(2021, 1, 31));
    // The screen hands the report 30 values: index 14 is the start date and index 18 holds "1".
    const QStringList v = f->ReportValues();
    EXPECT_EQ(v.size(), 30);
    EXPECT_EQ(v[14], QStringLiteral("01/16/2021"));
    EXPECT_EQ(v[18], QStringLiteral("1"));
    // Each OK click opens its own viewer, so two clicks leave two viewers.
    Click(f, QStringLiteral("cmdOK"));
    Click(f, QStringLiteral("cmdOK"));
    const auto viewers = Reports().Viewers();
    ASSERT_EQ(viewers.size(), 2);
    EXPECT_EQ(viewers[0]->windowTitle(), QStringLiteral("THIRD PARTY LOGS"));
    // This report's viewer hides its group tree.
    EXPECT_TRUE(viewers[0]->tvwGroups->isHidden());
    EXPECT_EQ(viewers[0]->Report()->Rows().size(), 1u);   // the hand-entered punch only
}

} // namespace
