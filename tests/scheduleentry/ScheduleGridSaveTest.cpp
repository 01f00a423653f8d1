// The department schedule grid's Save, Post and Print, and the road from a plotted cell to the
// processed DTR.
#include "platform/db/Clock.h"
#include "platform/ui/MaskEdBox.h"
#include "processing/frmProcessDTR.h"
#include "reports/frmReportOption.h"
#include "tests/scheduleentry/ScheduleGridFixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace tallora;
using namespace tallora::schedgrid;

namespace {

const QString kSaveQuestion =
    QStringLiteral("Are you sure you want to save schedule? Schedules below the cut-off start date will not be save. ");
const QString kPostQuestion = QStringLiteral("Are you sure you want to post the schedule?");

class ScheduleGridSave : public test::ScheduleGridTest {
protected:
    void Save(frmScheduleENtryTabular_New* f)
    {
        msgs.ExpectStartingWith(kSaveQuestion, vbYes, vbYesNo + vbQuestion);
        msgs.Expect("Schedule has been successfully saved.", vbOK, vbInformation);
        f->cmdButton_Click(0);
    }
    void Post(frmScheduleENtryTabular_New* f)
    {
        msgs.ExpectStartingWith(kPostQuestion, vbYes, vbYesNo + vbQuestion);
        msgs.Expect("Schedule has been successfully posted.", vbOK, vbInformation);
        f->cmdButton_Click(5);
    }
    std::vector<QStringList> Schedules(const QString& empnum)
    {
        return Rows(QStringLiteral("SELECT substr(sDate, 1, 10), Code, TimeIn, TimeOut, Posted FROM tbtMultiSched "
                                   "WHERE Empnum = '%1' ORDER BY sDate, TimeIn").arg(empnum));
    }
};

TEST_F(ScheduleGridSave, SaveSendsTheShownCellsFromThePeriodStartInOneTransaction)
{
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET PeriodStart = '2027-01-03 00:00:00'"));
    Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    auto* f = OpenWith(QStringLiteral("D01"));
    const int reyes = RowOf(f, "000001");
    for (int day = 0; day < 5; ++day) Plot(f, reyes, day, day == 3 ? "N10" : "D8");
    f->mshlist->setTextMatrix(reyes, CodeCol(5), "D8");   // a hidden day after the range
    TakeSent();
    Save(f);
    const QStringList sent = SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry");
    EXPECT_EQ(sent, QStringList({"proc_TIMEKEEPING_Save_ScheduleEntry  '000001', '01/03/2027', 'D8', '1', '0','000010' ",
                                 "proc_TIMEKEEPING_Save_ScheduleEntry  '000001', '01/04/2027', 'N10', '1', '0','000010' ",
                                 "proc_TIMEKEEPING_Save_ScheduleEntry  '000001', '01/05/2027', 'D8', '1', '0','000010' "}));
    EXPECT_FALSE(f->IsChanged());
    // Written as processing reads them: the break splits the day, the night shift ends the next morning.
    const std::vector<QStringList> expected = {
        {"2027-01-03", "D8", "2027-01-03 08:00:00", "2027-01-03 12:00:00", "0"},
        {"2027-01-03", "D8", "2027-01-03 13:00:00", "2027-01-03 17:00:00", "0"},
        {"2027-01-04", "N10", "2027-01-04 22:00:00", "2027-01-05 06:00:00", "0"},
        {"2027-01-05", "D8", "2027-01-05 08:00:00", "2027-01-05 12:00:00", "0"},
        {"2027-01-05", "D8", "2027-01-05 13:00:00", "2027-01-05 17:00:00", "0"},
    };
    EXPECT_EQ(Schedules("000001"), expected);

    // A cell the server refuses leaves every cell of the save unsent and the screen unsaved.
    Plot(f, reyes, 2, "R");
    f->mshlist->setTextMatrix(reyes, CodeCol(4), "GONE");
    msgs.ExpectStartingWith(kSaveQuestion, vbYes);
    msgs.Expect("The shift code 'GONE' does not exist.", vbOK, vbCritical);
    f->cmdButton_Click(0);
    EXPECT_EQ(Schedules("000001"), expected);
    EXPECT_TRUE(f->IsChanged());

    // No, and the upload lock, send nothing.
    TakeSent();
    msgs.ExpectStartingWith(kSaveQuestion, vbNo);
    f->cmdButton_Click(0);
    Ctx().gPayrollSetup().setIsUploadedToPayroll("Y");
    Ctx().gPayrollSetup().setLockTimekeepingAfterUploadToPayroll("1");
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the schedule, "
                "please contact payroll master.",
                vbOK, vbCritical, QStringLiteral("Message"));
    f->cmdButton_Click(0);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save").isEmpty());
}

TEST_F(ScheduleGridSave, PostGoesThroughTheUploadLockThatStopsSave)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    const int reyes = RowOf(f, "000001");
    Plot(f, reyes, 1, "D8");
    Ctx().gPayrollSetup().setIsUploadedToPayroll("Y");
    Ctx().gPayrollSetup().setLockTimekeepingAfterUploadToPayroll("1");
    TakeSent();
    Post(f);   // no warning: the question, then the posted message
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry"),
              QStringList({"proc_TIMEKEEPING_Save_ScheduleEntry  '000001', '01/02/2027', 'D8', '1', '1','000010' "}));
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_SavePostSchedLogs").size(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND Posted = '1' AND sDate LIKE '2027-01-02%'"), 2);
}

TEST_F(ScheduleGridSave, PostMarksTheCellsLogsThePostingAndLocksLowerLevels)
{
    Setting("LockPostedSchedule", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = OpenWith(QStringLiteral("D01"));
    for (int row = 1; row <= 3; ++row)
        for (int day = 0; day < 5; ++day) Plot(f, row, day, day == 2 ? "R" : "D8");
    TakeSent();
    Post(f);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry").size(), 15);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_SavePostSchedLogs"),
              QStringList({"proc_TIMEKEEPING_SavePostSchedLogs '000010', 'D01', '01/01/2027', '' "}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Posted = '1' AND sDate < '2027-01-06'"), 27);   // 12 days split at the break
    EXPECT_EQ(Rows("SELECT UserID, DepartmentCode, SectionCode, StartDate FROM tbtPostSchedLogs"),
              (std::vector<QStringList>{{"000010", "D01", "", "2027-01-01 00:00:00"}}));
    // Reloaded: the flags come back posted and the range shows as posted.
    EXPECT_EQ(f->mshlist->TextMatrix(1, CodeCol(0) + 1), "1");
    EXPECT_FALSE(f->picPosted[0]->isHidden());
    f->mshlist->setRow(1);
    f->mshlist->setCol(CodeCol(0));
    f->mshlist_Click();
    EXPECT_FALSE(f->txtSchedCode->isHidden());   // level "04" keeps editing posted days
    EXPECT_FALSE(f->txtSchedCode->isReadOnly());

    // A level "02" user finds the posted range locked: no editor at all.
    Screens().Unload<frmScheduleENtryTabular_New>();
    User("02", {"D01"});
    f = Open<frmScheduleENtryTabular_New>();
    ASSERT_FALSE(f->picPosted[0]->isHidden());
    f->Form_Activate();
    f->mshlist->setRow(1);
    f->mshlist->setCol(CodeCol(0));
    f->mshlist_Click();
    EXPECT_TRUE(f->txtSchedCode->isHidden());
}

TEST_F(ScheduleGridSave, SaveAndPostSendTheLoadedDaysWhateverTheDateBoxesSaySince)
{
    auto* f = OpenWith(QStringLiteral("D01"));   // 01/01 - 01/05
    const int reyes = RowOf(f, "000001");
    Plot(f, reyes, 4, "N10");
    // The boxes changed without Search: the grid still shows 01/01 - 01/05.
    f->txtStartDate->setDigits("01/02/2027");
    f->txtEndDate->setDigits("01/03/2027");
    TakeSent();
    Save(f);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry"),
              QStringList({"proc_TIMEKEEPING_Save_ScheduleEntry  '000001', '01/05/2027', 'N10', '1', '0','000010' "}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND Code = 'N10' AND sDate LIKE '2027-01-05%'"), 1);
    EXPECT_FALSE(f->IsChanged());

    // Post logs the loaded start, then shows the posted range again.
    Plot(f, reyes, 0, "D8");
    f->txtStartDate->setDigits("01/04/2027");
    TakeSent();
    Post(f);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry").size(), 2);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_SavePostSchedLogs"),
              QStringList({"proc_TIMEKEEPING_SavePostSchedLogs '000010', 'D01', '01/01/2027', '' "}));
    EXPECT_EQ(f->txtStartDate->Text(), "01/01/2027");
    EXPECT_EQ(f->txtEndDate->Text(), "01/05/2027");
    EXPECT_EQ(f->mshlist->TextMatrix(reyes, CodeCol(4)), "N10");
}

// A code typed into a box and never searched is held to the user's rights by every action.
TEST_F(ScheduleGridSave, TypedCodesOutsideTheUsersRightsStopSavePostAndPrint)
{
    auto& report = frmReportOption::Instance();
    report.Reset();
    User("02", {"D01"}, "S01");
    auto* f = Open<frmScheduleENtryTabular_New>();   // preloads D01 and its section S01
    ASSERT_EQ(f->txtFileValue[2]->text(), "D01");
    Plot(f, 1, 0, "D8");
    const struct {
        int button;
        const char* box;
        const char* code;
        const char* refusal;
    } cases[] = {
        {0, "department", "D02", "You are not allowed to view this department"},
        {5, "department", "D02", "You are not allowed to view this department"},
        {6, "department", "D02", "You are not allowed to view this department"},
        {5, "section", "S02", "You are not allowed to view this section"},
        {0, "section", "S02", "You are not allowed to view this section"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + c.box);
        const bool department = QLatin1String(c.box) == QLatin1String("department");
        f->txtFileValue[2]->setText(department ? c.code : "D01");
        f->txtFileValue[0]->setText(department ? "S01" : c.code);
        TakeSent();
        msgs.Expect(c.refusal, vbOK, vbCritical, QStringLiteral("Warning!"));
        f->cmdButton_Click(c.button);
        EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save").isEmpty());
        EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Load").isEmpty());
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtPostSchedLogs"), 0);
    EXPECT_EQ(report.LastShown().ReportCode, frmReportOption::Values().ReportCode);   // never shown
    EXPECT_TRUE(f->IsChanged());
    report.Reset();
}

TEST_F(ScheduleGridSave, PrintHandsTheFiltersToTheReportScreen)
{
    auto& report = frmReportOption::Instance();
    report.Reset();
    auto* f = OpenWith(QStringLiteral("D01"));
    Fenwood::ScriptedChooser lists;
    lists.Pick("S01");
    f->cmdShowList_Click(0);
    f->cmdButton_Click(6);
    const frmReportOption::Values shown = report.LastShown();
    EXPECT_EQ(shown.FormName, "frmScheduleEntryTabular_New");
    EXPECT_EQ(shown.ReportCode, 15);
    EXPECT_EQ(shown.DepartmentCode, "D01");
    EXPECT_EQ(shown.SectionCode, "S01");
    EXPECT_EQ(shown.DateFrom, "01/01/2027");   // the period, as S01 has no cut-off of its own
    EXPECT_EQ(shown.DateTo, "01/15/2027");
    EXPECT_EQ(report.FormName(), "");
    // Without a start date the report starts today.
    f->txtStartDate->ClearDigits();
    f->cmdButton_Click(6);
    EXPECT_TRUE(report.LastShown().DateFrom.startsWith(Today().toString("MM/dd/yyyy")));
    report.Reset();
}

TEST_F(ScheduleGridSave, LeavingWithUnsavedCellsAsksFirst)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    Plot(f, 1, 0, "D8");
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    f->cmdButton_Click(3);
    EXPECT_NE(Screens().Find<frmScheduleENtryTabular_New>(), nullptr);
    // Picking another department asks the same before the cells are dropped.
    Fenwood::ScriptedChooser lists;
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    f->cmdShowList_Click(2);
    EXPECT_EQ(lists.Shown.size(), 0);
    EXPECT_EQ(f->mshlist->TextMatrix(1, CodeCol(0)), "D8");
}

TEST_F(ScheduleGridSave, AScheduleSavedHereIsProcessedByProcessDTR)
{
    Sql(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES "
                       "('000002', '2027-01-04 08:20:00', 'I'), ('000002', '2027-01-04 17:00:00', 'O')"));
    auto* f = OpenWith(QStringLiteral("D01"));
    Plot(f, RowOf(f, "000002"), 3, "D8");   // Monday 01/04
    Save(f);

    auto* dtr = Open<frmProcessDTR>();
    for (int r = 1; r < dtr->mshEmpList->Rows(); ++r)
        if (dtr->mshEmpList->TextMatrix(r, 1) == "000002") dtr->mshEmpList->setRow(r);
    dtr->mshEmpList_DblClick();
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to process the selected employee?"), vbYes);
    msgs.Expect(QStringLiteral("Processing done!"));
    dtr->cmdCompute_Click();
    // The day's two halves, around the break, each a work row: the morning 20 minutes late.
    EXPECT_EQ(Rows("SELECT ShiftCode, SchedMin, TardyMin FROM tbtDataMonth WHERE Empnum = '000002' AND Kind = 'W' "
                   "AND TransDate = '2027-01-04 00:00:00' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"D8", "240", "20"}, {"D8", "240", "0"}}));
}

} // namespace

namespace {

// A department code typed over the box and not loaded: Post (and Save) write nothing of the grid
// shown under it, say so and put the grid's department back in the box; the question of a post
// names the department and the days it posts.
TEST_F(ScheduleGridSave, ACodeTypedOverTheDepartmentIsNotPostedUnderTheGridsDepartment)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    Plot(f, RowOf(f, "000001"), 1, "D8");
    const QString all = QStringLiteral("SELECT Empnum, sDate, Code, Posted FROM tbtMultiSched ORDER BY Empnum, sDate, TimeIn");
    const auto before = Rows(all);
    for (const int button : {5, 0}) {
        SCOPED_TRACE(button == 5 ? "Post" : "Save");
        f->txtFileValue[2]->setText(QStringLiteral("D02"));
        msgs.Expect(QStringLiteral("The grid shows the schedules of D01, 01/01/2027 - 01/05/2027, not of D02. Press Search to load "
                                   "them. Nothing has been %1.")
                        .arg(button == 5 ? "posted" : "saved"),
                    vbOK, vbExclamation);
        f->cmdButton_Click(button);
        EXPECT_EQ(Rows(all), before);
        EXPECT_EQ(f->txtFileValue[2]->text(), "D01");
    }
    msgs.Expect(kPostQuestion + QStringLiteral("\r\nOperations (D01), 01/01/2027 - 01/05/2027"), vbYes, vbYesNo + vbQuestion);
    msgs.Expect("Schedule has been successfully posted.", vbOK, vbInformation);
    f->cmdButton_Click(5);
    EXPECT_GT(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND Posted = '1'"), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// The save question names the grid's department and days as the post question does; a post with
// no day left to post writes nothing, logs no posting and says so (it once logged a posting of
// nothing and said "successfully posted").
TEST_F(ScheduleGridSave, QuestionsNameTheGridAndAPostOfNothingPostsNothing)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    Plot(f, RowOf(f, "000001"), 1, "D8");
    msgs.Expect(kSaveQuestion + QStringLiteral("\r\nOperations (D01), 01/01/2027 - 01/05/2027"), vbNo, vbYesNo + vbQuestion);
    f->cmdButton_Click(0);
    Post(f);
    const QString logs = QStringLiteral("SELECT COUNT(*) FROM tbtPostSchedLogs");
    const QString all = QStringLiteral("SELECT Empnum, sDate, Code, Posted FROM tbtMultiSched ORDER BY Empnum, sDate, TimeIn");
    const int logged = Count(logs);
    const auto before = Rows(all);
    msgs.ExpectStartingWith(kPostQuestion, vbYes);
    msgs.Expect(QStringLiteral("No schedule of Operations (D01), 01/01/2027 - 01/05/2027 is left to post: nothing has been posted."),
                vbOK, vbInformation);
    f->cmdButton_Click(5);
    EXPECT_EQ(Count(logs), logged);
    EXPECT_EQ(Rows(all), before);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

} // namespace

// A rest day with overtime filed over it: a shift typed over the rest day would pay the
// overtime's minutes as work too. The save is refused, naming the filing, and nothing is saved;
// the rest day stays.
TEST_F(ScheduleGridSave, AShiftOverFiledOvertimeIsRefusedNamingItAndNothingIsSaved)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, Type, Posted) VALUES ('000001', '2027-01-02 00:00:00', 'R', '1', '0');
        INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
          ('000001', '2027-01-02 00:00:00', 'OT', '2027-01-02 08:00:00', '2027-01-02 17:00:00', '1');
    )"));
    auto* f = OpenWith(QStringLiteral("D01"));
    const int reyes = RowOf(f, "000001");
    Plot(f, reyes, 0, "D8");
    Plot(f, reyes, 1, "D8");
    msgs.ExpectStartingWith(kSaveQuestion, vbYes);
    msgs.Expect("Schedule is in conflict with Overtime! The schedule of employee 000001 on 01/02/2027 (01/02/2027 08:00 to "
                "01/02/2027 12:00) lies over the overtime filed from 01/02/2027 08:00 to 01/02/2027 17:00: a minute under "
                "both would be paid twice. Please check Overtime Entry first. Nothing was saved.",
                vbOK, vbCritical);
    f->cmdButton_Click(0);
    EXPECT_EQ(Schedules("000001"), (std::vector<QStringList>{{"2027-01-02", "R", "<NULL>", "<NULL>", "0"}}));
    EXPECT_TRUE(f->IsChanged());
}
