// The department schedule grid stores what the user changed and nothing else: a save or a
// posting with nothing edited leaves every stored row as it was (a posting sets only the posted
// marks), a day of two codes is kept until the user types over it, posted days are closed day by
// day under the lock, a code still open in the editor is entered before the save, and a save on a
// stale screen writes nothing.
#include "platform/db/DbError.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/scheduleentry/ScheduleGridFixture.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/TableDump.h"

#include <QLabel>
#include <QLineEdit>

using namespace tallora;
using namespace tallora::schedgrid;

namespace {

const QString kSaveQuestion =
    QStringLiteral("Are you sure you want to save schedule? Schedules below the cut-off start date will not be save. ");
const QString kPostQuestion = QStringLiteral("Are you sure you want to post the schedule?");
const QString kNothingChanged = QStringLiteral("No schedule has been changed: there is nothing to save.");

// 000001 (D01) has on Monday 01/04 a half-day vacation leave in the morning and the afternoon of
// his day shift (two codes), on 01/05 a split day shift stored the old way (its second half
// without a code, under a blank department), and on 01/02 a posted night shift; 000002 a plain
// day shift on 01/04. Every row carries its own encoder and date.
class ScheduleGridKeepsDays : public test::ScheduleGridTest {
protected:
    void SetUp() override
    {
        ScheduleGridTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, EncodedBy, EncodedDate) VALUES
              ('000001', '2027-01-04 00:00:00', 'VL', '2027-01-04 07:00:00', '2027-01-04 11:00:00', '4', 'Half-day vacation leave', 'D01', '0', 'ADMIN', '2026-12-30 14:20:00'),
              ('000001', '2027-01-04 00:00:00', 'D8', '2027-01-04 13:00:00', '2027-01-04 17:00:00', '2', 'Fixed schedule', 'D01', '0', 'ADMIN', '2026-12-28 09:00:00'),
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 12:00:00', '4', '', 'D01', '0', 'NURSE', '2026-12-29 10:00:00'),
              ('000001', '2027-01-05 00:00:00', '', '2027-01-05 13:00:00', '2027-01-05 17:00:00', '4', '', '', '0', 'NURSE', '2026-12-29 10:00:00'),
              ('000001', '2027-01-02 00:00:00', 'N10', '2027-01-02 22:00:00', '2027-01-03 06:00:00', '2', 'Fixed schedule', 'D01', '1', 'ADMIN', '2026-12-28 09:00:00'),
              ('000002', '2027-01-04 00:00:00', 'D8', '2027-01-04 08:00:00', '2027-01-04 12:00:00', '2', 'Fixed schedule', 'D01', '0', 'ADMIN', '2026-12-28 09:00:00'),
              ('000002', '2027-01-04 00:00:00', 'D8', '2027-01-04 13:00:00', '2027-01-04 17:00:00', '2', 'Fixed schedule', 'D01', '0', 'ADMIN', '2026-12-28 09:00:00');
        )"));
    }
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
    // Every column of the dated schedules but the posted mark.
    std::vector<QStringList> AllButPosted()
    {
        return Rows(QStringLiteral("SELECT SchedId, Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, "
                                   "EncodedBy, EncodedDate FROM tbtMultiSched ORDER BY SchedId"));
    }
    std::vector<QStringList> Day(const char* empnum, const char* date)
    {
        return Rows(QStringLiteral("SELECT Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, EncodedBy FROM tbtMultiSched "
                                   "WHERE Empnum = '%1' AND sDate = '%2 00:00:00' ORDER BY TimeIn")
                        .arg(QLatin1String(empnum), QLatin1String(date)));
    }
    // Clicks the cell of (row, day) and types into its editor without pressing Enter.
    static void TypeWithoutEnter(frmScheduleENtryTabular_New* f, int row, int day, const QString& code)
    {
        f->mshlist->setRow(row);
        f->mshlist->setCol(CodeCol(day));
        f->mshlist_Click();
        ASSERT_FALSE(f->txtSchedCode->isHidden());
        f->txtSchedCode->clear();
        QTest::keyClicks(f->txtSchedCode, code);
    }
};

TEST_F(ScheduleGridKeepsDays, SaveAndPostWithNothingEditedKeepEveryRow)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    const int reyes = RowOf(f, "000001");
    // The two-code day shows both codes; the old split day shows its one code.
    EXPECT_EQ(f->mshlist->TextMatrix(reyes, CodeCol(3)), "VL/D8");
    EXPECT_EQ(f->mshlist->TextMatrix(reyes, CodeCol(4)), "D8");

    const test::TableDump before = test::DumpTables(db);
    TakeSent();
    msgs.ExpectStartingWith(kSaveQuestion, vbYes);
    msgs.Expect(kNothingChanged, vbOK, vbInformation);
    f->cmdButton_Click(0);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry").isEmpty());
    test::ExpectSameTables(before, test::DumpTables(db), {"tbtUserLogs"});

    // Enter over the two-code day passes it by, as it stands.
    f->mshlist->setRow(reyes);
    f->mshlist->setCol(CodeCol(3));
    f->mshlist_Click();
    int enter = 13;
    f->txtSchedCode_KeyDown(enter, 0);
    EXPECT_EQ(f->mshlist->Col(), CodeCol(4));
    EXPECT_FALSE(f->IsChanged());

    // A posting sets the posted marks of the days from the period start and logs itself; nothing else changes.
    const auto rows = AllButPosted();
    Post(f);
    test::ExpectSameTables(before, test::DumpTables(db), {"tbtUserLogs", "tbtMultiSched", "tbtPostSchedLogs"});
    EXPECT_EQ(AllButPosted(), rows);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Posted <> '1'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtPostSchedLogs"), 1);
    EXPECT_EQ(f->mshlist->TextMatrix(reyes, CodeCol(3)), "VL/D8");
}

TEST_F(ScheduleGridKeepsDays, OneChangedDayIsTheOnlyOneWrittenAndRecordsTheUser)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    const test::TableDump before = test::DumpTables(db);
    const int santos = RowOf(f, "000002");
    Plot(f, santos, 3, "N10");   // 01/04, was D8
    TakeSent();
    Save(f);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry"),
              QStringList({"proc_TIMEKEEPING_Save_ScheduleEntry  '000002', '01/04/2027', 'N10', '1', '0','000010' "}));
    const test::TableDump after = test::DumpTables(db);
    test::ExpectSameTables(before, after, {"tbtUserLogs", "tbtMultiSched"});
    EXPECT_EQ(test::RowsRemoved(before, after, "tbtMultiSched").size(), 2);   // the two halves of his day shift
    const QStringList added = test::RowsAdded(before, after, "tbtMultiSched");
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(Day("000002", "2027-01-04"), (std::vector<QStringList>{{"N10", "2027-01-04 22:00:00", "2027-01-05 06:00:00", "1",
                                                                       "Schedule entry", "D01", "0", "000010"}}));
    EXPECT_EQ(f->mshlist->TextMatrix(santos, CodeCol(3)), "N10");   // reloaded

    // Typed over, the two-code day becomes the typed shift, the whole day.
    const int reyes = RowOf(f, "000001");
    Plot(f, reyes, 3, "D8");
    Save(f);
    EXPECT_EQ(Day("000001", "2027-01-04"),
              (std::vector<QStringList>{{"D8", "2027-01-04 08:00:00", "2027-01-04 12:00:00", "1", "Schedule entry", "D01", "0", "000010"},
                                        {"D8", "2027-01-04 13:00:00", "2027-01-04 17:00:00", "1", "Schedule entry", "D01", "0", "000010"}}));
}

// A code typed into the editor and not entered is entered by Save and Post, with Enter's checks.
TEST_F(ScheduleGridKeepsDays, ACodeLeftInTheEditorIsEnteredBeforeTheSave)
{
    auto* f = OpenWith(QStringLiteral("D01"));
    const int santos = RowOf(f, "000002");
    TypeWithoutEnter(f, santos, 4, "n10");
    EXPECT_TRUE(f->IsChanged());
    TakeSent();
    Save(f);
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_ScheduleEntry"),
              QStringList({"proc_TIMEKEEPING_Save_ScheduleEntry  '000002', '01/05/2027', 'N10', '1', '0','000010' "}));

    // Refused as Enter refuses it: the plot rule for a level "02" user, an unknown code whose list is closed.
    Screens().Unload<frmScheduleENtryTabular_New>();
    User("02", {"D01"});
    f = Open<frmScheduleENtryTabular_New>();
    ASSERT_EQ(RowOf(f, "000002"), santos);
    TypeWithoutEnter(f, santos, 2, "VL");
    TakeSent();
    msgs.Expect("You are not allowed to plot VL", vbOK);
    f->cmdButton_Click(0);
    TypeWithoutEnter(f, santos, 2, "ZZ");
    Fenwood::ScriptedChooser lists;
    lists.Close();   // nothing picked
    msgs.Expect("The code \"ZZ\" typed in the open cell is not a shift code. Nothing has been saved.", vbOK, vbExclamation);
    f->cmdButton_Click(5);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000002' AND sDate = '2027-01-03 00:00:00'"), 0);
}

// Under the lock, a posted day takes no editor for a user below level "04", whether the rest of
// the range is posted or not; the days that are not posted stay open.
TEST_F(ScheduleGridKeepsDays, PostedDaysAreClosedDayByDayUnderTheLock)
{
    Setting("LockPostedSchedule", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    User("02", {"D01", "D02"});
    auto* f = Open<frmScheduleENtryTabular_New>();   // D01, partly posted
    ASSERT_TRUE(f->picPosted[0]->isHidden());
    const int reyes = RowOf(f, "000001");
    f->mshlist->setRow(reyes);
    f->mshlist->setCol(CodeCol(1));   // 01/02, posted
    f->mshlist_Click();
    EXPECT_TRUE(f->txtSchedCode->isHidden());
    int del = 46;
    f->txtSchedCode_KeyDown(del, 0);
    EXPECT_EQ(f->mshlist->TextMatrix(reyes, CodeCol(1)), "N10");
    Plot(f, reyes, 2, "D8");   // 01/03, open
    EXPECT_EQ(f->mshlist->TextMatrix(reyes, CodeCol(2)), "D8");
    Save(f);
    EXPECT_EQ(Day("000001", "2027-01-02").front().first(), "N10");

    // A fully posted department first, then one that is not: its days are open.
    Sql("UPDATE tbtMultiSched SET Posted = '1'");
    Screens().Unload<frmScheduleENtryTabular_New>();
    f = Open<frmScheduleENtryTabular_New>();
    ASSERT_FALSE(f->picPosted[0]->isHidden());
    f->Form_Activate();
    Sql("INSERT INTO tbtMultiSched (Empnum, sDate, Code, Posted) VALUES ('000004', '2027-01-02 00:00:00', 'R', '0')");
    Sql("UPDATE tbcMaster SET ReportGroupCode = 'RG1' WHERE Empnum = '000004'");
    Fenwood::ScriptedChooser lists;
    lists.Pick("D02");
    f->cmdShowList_Click(2);
    ASSERT_EQ(f->txtFileValue[2]->text(), "D02");
    Plot(f, RowOf(f, "000004"), 3, "D8");
    EXPECT_FALSE(f->txtSchedCode->isReadOnly());
    EXPECT_EQ(f->mshlist->TextMatrix(RowOf(f, "000004"), CodeCol(3)), "D8");
}

// Another client saves some of the department's days after this screen loaded them: this
// screen's save writes nothing, says which days changed, and loads them again when asked.
TEST_F(ScheduleGridKeepsDays, ASaveOnAStaleScreenWritesNothingAndSaysWhy)
{
    // On a server, a connection of its own; on the file, another connection to the same one.
    std::unique_ptr<Connection> other =
        db.pg ? OpenServerConnection(ParseServerUri(db.pg->uri()), QString()) : ConnectEmbedded(db.server);

    auto* f = OpenWith(QStringLiteral("D01"));
    const int santos = RowOf(f, "000002");
    Plot(f, santos, 4, "D8");   // 01/05
    // The other timekeeper puts a night shift on Reyes' 01/03.
    ScheduleGridData(*other).Send({ScheduleGridData::CellSaveText("000001", QDate(2027, 1, 3), "N10", "0", "000077")});
    const test::TableDump before = test::DumpTables(db);
    const QString stale = QStringLiteral(
        "Nothing has been saved: another user changed these schedules after they were loaded here:\n"
        "Reyes, Ana L. (000001), 01/03/2027: no schedule is now N10\n\n"
        "Load the schedule again now? What you typed is then dropped.");
    for (int button : {0, 5}) {
        SCOPED_TRACE(button);
        msgs.ExpectStartingWith(button == 0 ? kSaveQuestion : kPostQuestion, vbYes);
        msgs.Expect(stale, vbNo, vbYesNo + vbExclamation);
        f->cmdButton_Click(button);
        test::ExpectSameTables(before, test::DumpTables(db));
        EXPECT_EQ(f->mshlist->TextMatrix(santos, CodeCol(4)), "D8");
        EXPECT_TRUE(f->IsChanged());
    }
    // A day changed the same way, its rows only (the other client's times); a day posted as it was.
    Sql("UPDATE tbtMultiSched SET TimeIn = '2027-01-04 07:30:00' WHERE Empnum = '000001' AND Code = 'VL'");
    Sql("UPDATE tbtMultiSched SET Posted = '1' WHERE Empnum = '000002' AND sDate = '2027-01-04 00:00:00'");
    msgs.ExpectStartingWith(kSaveQuestion, vbYes);
    msgs.Expect(QStringLiteral("Nothing has been saved: another user changed these schedules after they were loaded here:\n"
                               "Reyes, Ana L. (000001), 01/03/2027: no schedule is now N10\n"
                               "Reyes, Ana L. (000001), 01/04/2027: VL/D8 changed\n"
                               "Santos, Jose C. (000002), 01/04/2027: D8 posted\n\n"
                               "Load the schedule again now? What you typed is then dropped."),
                vbYes);
    f->cmdButton_Click(0);
    EXPECT_EQ(f->mshlist->TextMatrix(RowOf(f, "000001"), CodeCol(2)), "N10");
    EXPECT_EQ(f->mshlist->TextMatrix(santos, CodeCol(4)), "");
    EXPECT_FALSE(f->IsChanged());
    // Loaded again, the same change saves.
    Plot(f, santos, 4, "D8");
    Save(f);
    EXPECT_EQ(Day("000002", "2027-01-05").size(), 2u);
}

// Every day the screen shows counts in the stale check, the last one too: on each shown day in
// turn the other timekeeper puts a night shift on the day this screen changes, and the save
// writes nothing, names the day and keeps the night shift.
TEST_F(ScheduleGridKeepsDays, EveryShownDayOfAStaleScreenIsCheckedToTheLast)
{
    std::unique_ptr<Connection> other =
        db.pg ? OpenServerConnection(ParseServerUri(db.pg->uri()), QString()) : ConnectEmbedded(db.server);
    auto* f = OpenWith(QStringLiteral("D01"));
    const int days = f->ShownDays();
    ASSERT_EQ(days, 5);   // the department's cut-off, 01/01 - 01/05
    for (int day = days - 1; day >= 0; --day) {
        const QDate date = QDate(2027, 1, 1).addDays(day);
        SCOPED_TRACE(date.toString("MM/dd/yyyy").toStdString());
        const int santos = RowOf(f, "000002");
        Plot(f, santos, day, "OC");
        ScheduleGridData(*other).Send({ScheduleGridData::CellSaveText("000002", date, "N10", "0", "000077")});
        const test::TableDump before = test::DumpTables(db);
        msgs.ExpectStartingWith(kSaveQuestion, vbYes);
        msgs.Answer(vbYes);   // load the stored schedule again
        f->cmdButton_Click(0);
        ASSERT_EQ(msgs.Shown.size(), 2);
        EXPECT_TRUE(msgs.Shown[1].prompt.startsWith("Nothing has been saved: another user changed these schedules"));
        EXPECT_TRUE(msgs.Shown[1].prompt.contains("Santos, Jose C. (000002), " + date.toString("MM/dd/yyyy")))
            << msgs.Shown[1].prompt.toStdString();
        msgs.Shown.clear();
        test::ExpectSameTables(before, test::DumpTables(db));
        EXPECT_EQ(f->mshlist->TextMatrix(RowOf(f, "000002"), CodeCol(day)), "N10");
    }
}

} // namespace

namespace {

class ScheduleGridKeepsDaysDemo : public test::ScreenTest {
protected:
    ScheduleGridKeepsDaysDemo() : ScreenTest(test::Organisation::Demo) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    }
    void TearDown() override
    {
        if (auto* f = Screens().Find<frmScheduleENtryTabular_New>()) f->MarkSaved();
        ScreenTest::TearDown();
    }
    std::vector<QStringList> AllButPosted()
    {
        return Rows(QStringLiteral("SELECT SchedId, Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, "
                                   "EncodedBy, EncodedDate FROM tbtMultiSched ORDER BY SchedId"));
    }
};

} // namespace

// Every department of the demo, as it stands (posted weeks, rest days, leaves, split shifts):
// Save with nothing edited writes nothing; Post sets the posted marks of the range from the
// period start and logs itself, and nothing else.
TEST_F(ScheduleGridKeepsDaysDemo, EveryDepartmentSavedAndPostedWithNothingEditedKeepsEveryRow)
{
    const QString periodStart = Scalar("SELECT PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1'").left(10);
    const auto departments = Rows("SELECT DISTINCT DepartmentCode FROM tbcMaster WHERE EmployeeStatusCode = '1' "
                                  "AND DepartmentCode IS NOT NULL ORDER BY DepartmentCode");
    ASSERT_FALSE(departments.empty());
    auto* f = Open<frmScheduleENtryTabular_New>();
    int posted = 0;
    for (const QStringList& d : departments) {
        SCOPED_TRACE(d.value(0).toStdString());
        Fenwood::ScriptedChooser lists;
        lists.Pick(d.value(0));
        f->cmdShowList_Click(2);
        if (f->mshlist->TextMatrix(1, kEmpnum).isEmpty()) continue;   // only employees of another company
        const test::TableDump before = test::DumpTables(db);
        msgs.ExpectStartingWith(kSaveQuestion, vbYes);
        msgs.Expect(kNothingChanged, vbOK, vbInformation);
        f->cmdButton_Click(0);
        test::ExpectSameTables(before, test::DumpTables(db), {"tbtUserLogs"});

        const auto rows = AllButPosted();
        auto iso = [](const QString& mdy) { return QString(mdy.mid(6, 4) + "-" + mdy.left(2) + "-" + mdy.mid(3, 2)); };
        const QString start = std::max(periodStart, iso(f->txtStartDate->Text()));
        const QString end = iso(f->txtEndDate->Text()) + QStringLiteral(" 23:59:59");
        const QString inRange = QStringLiteral("sDate >= '%1' AND sDate <= '%2' AND Empnum IN (SELECT Empnum FROM tbcMaster "
                                               "WHERE DepartmentCode = '%3' AND EmployeeStatusCode = '1')")
                                    .arg(start, end, d.value(0));
        const int open = Count("SELECT COUNT(*) FROM tbtMultiSched WHERE ifnull(Posted, '0') <> '1' AND " + inRange);
        const int outside = Count("SELECT COUNT(*) FROM tbtMultiSched WHERE ifnull(Posted, '0') <> '1'") - open;
        msgs.ExpectStartingWith(kPostQuestion, vbYes);
        // with no day left to post, nothing is posted and no posting logged
        if (open > 0) msgs.Expect("Schedule has been successfully posted.", vbOK, vbInformation);
        else msgs.ExpectStartingWith("No schedule of ", vbOK, vbInformation);
        f->cmdButton_Click(5);
        test::ExpectSameTables(before, test::DumpTables(db),
                               open > 0 ? QSet<QString>{"tbtUserLogs", "tbtMultiSched", "tbtPostSchedLogs"} : QSet<QString>{"tbtUserLogs"});
        EXPECT_EQ(AllButPosted(), rows);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE ifnull(Posted, '0') <> '1' AND " + inRange), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE ifnull(Posted, '0') <> '1'"), outside);
        posted += open;
    }
    EXPECT_GT(posted, 0);
}
