/*
 * Drives the batch schedule update, the previous-month retrieval and, where reach is concerned,
 * the weekly copy the way a user would. Each test checks the procedure calls the screen sends, the
 * messages it shows and the rows left in tbtMultiSched. Each expected message is queued in msgs
 * before the click that shows it, and `msgs.Pending()` returning 0 proves every one was shown. The
 * BatchUpdate fixture reloads the payroll setup before opening its screen, sets a new schedule
 * through date, code and type, and reads the listed employee numbers sorted. ReachOfTheWrites and
 * MovedOutOfReach make user 000010 a level-02 holder of D01 section S01. MovedOutOfReach also
 * moves an employee from a second client while the screen is open.
 */
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DTPicker.h"
#include "shifts/ScheduleUpdateData.h"
#include "shifts/frmBatchUpdateSchedule.h"
#include "shifts/frmRetrieveSchedule.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "server/EmployeeReach.h"
#include "tests/shifts/ShiftsFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TableDump.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

using namespace tallora;

namespace {

// Only the first line of the batch confirmation; the rest names the date, schedule, filters and
// employees, so most tests match it by prefix.
const QString kBatchQuestion = QStringLiteral("Are you sure you want to batch update schedule?");
// Shown with vbCritical under the title "Message" when timekeeping is locked after the upload and
// the period is uploaded. Both the batch update and the retrieval use this text.
const QString kLockWarning = QStringLiteral(
    "WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the schedule, please contact "
    "payroll master.");

// Fixture for the batch update screen; it assumes the shared data of four active employees
// (000001–000004) and one more that only "any status" lists.
class BatchUpdate : public test::ShiftsTest {
protected:
    frmBatchUpdateSchedule* OpenScreen()
    {
        // Reloaded on every open so the screen reads the settings as the test last wrote them.
        // Otherwise a lock switched on by Setting would go unseen.
        Ctx().gPayrollSetup().PayrollSetup();
        return Open<frmBatchUpdateSchedule>();
    }
    void NewSchedule(frmBatchUpdateSchedule* f, const QDate& date, const QString& code, int typeIndex)
    {
        f->dtpDate->setValue(date);
        f->txtCode->setText(code);
        f->CboType->setCurrentIndex(typeIndex);
        // A programmatic setCurrentIndex does not emit QComboBox::activated, which Qt emits only
        // for a user's pick. Emitting it runs the screen's handler as a real choice would.
        emit f->CboType->activated(typeIndex);
    }
    QStringList Listed(frmBatchUpdateSchedule* f)
    {
        QStringList out;
        // Row 0 is the grid's header. Sorting makes comparisons independent of the grid's own
        // order.
        for (int r = 1; r < f->mshlist->Rows(); ++r) out << f->mshlist->TextMatrix(r, kBatchEmpnum);
        out.sort();
        return out;
    }
};

TEST_F(BatchUpdate, TheListFollowsTheFiltersAndTheUsersDepartments)
{
    auto* f = OpenScreen();
    // The call quotes status, department, report group and section in that order; the screen opens
    // on active status only.
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList").back(),
              "proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList  '1' , '' , '' , ''");
    EXPECT_EQ(Listed(f), QStringList({"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(f->FilterValue(1), "1");
    test::SaveScreenshot(f, QStringLiteral("frmBatchUpdateSchedule.png"));

    // A department picked through its button switches the filter and reloads the list.
    Fenwood::ScriptedChooser lists;
    // The scripted chooser answers the next list the screen opens with D02. Index 2 of cmdShowList
    // is the department filter.
    lists.Pick("D02");
    f->cmdShowList_Click(2);
    EXPECT_TRUE(f->optOne[2]->isChecked());
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList").back(),
              "proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList  '1' , 'D02' , '' , ''");
    EXPECT_EQ(Listed(f), QStringList({"000004"}));

    f->optAll[2]->click();
    EXPECT_EQ(Listed(f).size(), 4);
    f->optAll[1]->click();
    // The department filter is back on all, so only the status filter narrows the list; with it on
    // all, five employees appear.
    EXPECT_EQ(Listed(f).size(), 5);   // any status: the inactive employee too

    // A user of D01 only (not of "D0" nor "D011") sees and updates D01 alone.
    Ctx().gUserLevel = QStringLiteral("02");
    // Codes are held with stray spaces and near misses. The filters are still on any status and
    // any department, so the inactive 000009 of D01 appears too.
    UserHolds(QStringLiteral("D0, D01 ,D011"));
    f->LoadBatchEmployees();
    EXPECT_EQ(Listed(f), QStringList({"000001", "000002", "000003", "000009"}));

    // The fifth argument '01' follows the section after " ," with no space; the other four keep
    // their positions.
    EXPECT_EQ(ScheduleUpdateData::EmployeeListText("", "", "RG1", "S01", true, "01"),
              "proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList  '' , '' , 'RG1' , 'S01' ,'01'");
}

// The list comes back as named rows; the rights are checked on the row's department and group.
TEST_F(BatchUpdate, TheEmployeeListComesBackAsNamedRows)
{
    std::vector<QStringList> got;
    // Rows arrive ordered by name, the apostrophe in O'Brien survives, and a missing section comes
    // back as an empty string.
    for (const BatchEmployee& e : ScheduleUpdateData().EmployeeList("1", "", "", "", false, ""))
        got.push_back({e.empnum, e.name, e.department, e.reportGroup, e.section});
    EXPECT_EQ(got, (std::vector<QStringList>{{"000004", "Garcia, Liza T.", "D02", "RG2", "S02"},
                                              {"000003", "O'Brien, Mark", "D01", "RG1", ""},
                                              {"000001", "Reyes, Ana L.", "D01", "RG1", "S01"},
                                              {"000002", "Santos, Jose C.", "D01", "RG1", "S01"}}));
}

TEST_F(BatchUpdate, UpdatingWritesTheDateOfEveryListedEmployee)
{
    // A day-shift row already stored on the date, to show the update replaces rather than adds.
    Sql("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut) VALUES "
        "('000001', '2027-01-06 00:00:00', 'DS', '2027-01-06 08:00:00', '2027-01-06 17:00:00')");
    auto* f = OpenScreen();
    // Type index 1 is sent as type '2' and shown as SHIFTING in the question.
    NewSchedule(f, QDate(2027, 1, 6), "N", 1);
    // Clears the record of sent calls so SentStarting sees only what the saves send.
    TakeSent();
    // the question names the day, the schedule, the filters and the employees; No writes nothing
    const QString question = kBatchQuestion + QStringLiteral(
                                                  "\r\nDate: 01/06/2027, Code: N - NIGHT, Type: SHIFTING\r\n"
                                                  "Department: All departments, Status: 1, Report Group: All Groups, "
                                                  "Section: Any Section\r\n4 employees: ") +
                             Listed(f).join(QStringLiteral(", "));
    // The tables are dumped before the No answer so the comparison after it proves nothing at all
    // was written.
    auto before = test::DumpTables(db);
    // vbDefaultButton2 makes No the default answer of the question.
    msgs.Expect(question, vbNo, vbQuestion + vbYesNo + vbDefaultButton2, ApplicationTitle());
    Click(f, "cmdSave");
    test::ExpectSameTables(before, test::DumpTables(db));
    msgs.Expect(question, vbYes, vbQuestion + vbYesNo + vbDefaultButton2, ApplicationTitle())
        .Expect("4 record(s) has been successfully updated.", vbOK, vbInformation);
    Click(f, "cmdSave");
    const QStringList sent = SentStarting("proc_TIMEKEEPING_Save_BatchUpdateSchedule");
    ASSERT_EQ(sent.size(), 4);
    // Each call carries the employee, the date as mm/dd/yyyy, the code, the type, the user and a
    // trailing '0'.
    EXPECT_TRUE(sent.contains("proc_TIMEKEEPING_Save_BatchUpdateSchedule  '000001', '01/06/2027', 'N', '2', '000010', '0' "));
    // Code N is written as two rows, 22:00–23:30 and 00:30–06:00 the next day, both of type 2. The
    // stored DS row is gone.
    EXPECT_EQ(Rows("SELECT Code, TimeIn, TimeOut, Type FROM tbtMultiSched WHERE Empnum = '000001' ORDER BY TimeIn"),
              (std::vector<QStringList>{{"N", "2027-01-06 22:00:00", "2027-01-06 23:30:00", "2"},
                                        {"N", "2027-01-07 00:30:00", "2027-01-07 06:00:00", "2"}}));
    // Every one of the four listed employees now has the date, not only the one that had a row
    // before.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT Empnum) FROM tbtMultiSched WHERE sDate = '2027-01-06 00:00:00'"), 4);
}

// A filter code typed without Enter leaves the list on the filters before: Update then writes
// nobody, loads the list the boxes ask for and says so; the next Update writes that list.
TEST_F(BatchUpdate, UpdateWritesOnlyTheListItsFiltersShow)
{
    const QString reloaded = QStringLiteral(
        "The employee list was not the one of the filters shown. It has been loaded again for them; please check it "
        "and update again.\r\nNo record was updated. Nothing was changed.");
    // The first save finds the grid out of step with the boxes, writes nothing, reloads and warns.
    // The second writes the reloaded list.
    auto* f = OpenScreen();
    ASSERT_EQ(Listed(f).size(), 4);
    NewSchedule(f, QDate(2027, 1, 6), "DS", 0);
    f->optOne[2]->click();
    // Typing without Enter changes the box but does not reload, so the grid still shows the four
    // employees of all departments.
    f->txtReport[2]->setText("D02");   // typed, no Enter: the four employees are still listed
    ASSERT_EQ(Listed(f).size(), 4);
    TakeSent();
    msgs.Expect(reloaded, vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_BatchUpdateSchedule").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 0);
    // After the refused save the grid holds D02's one employee, which the next Update writes.
    EXPECT_EQ(Listed(f), QStringList({"000004"}));

    msgs.ExpectStartingWith(kBatchQuestion, vbYes).Expect("1 record(s) has been successfully updated.");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT DISTINCT Empnum FROM tbtMultiSched"), (std::vector<QStringList>{{"000004"}}));

    // Loaded for D02, then D01 typed without Enter: nothing for either department.
    f->txtReport[2]->setText("D01");
    msgs.Expect(reloaded, vbOK, vbExclamation);
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT DISTINCT Empnum FROM tbtMultiSched"), (std::vector<QStringList>{{"000004"}}));
    // D01's three active employees, loaded by the refused save for the next Update to write.
    EXPECT_EQ(Listed(f), QStringList({"000001", "000002", "000003"}));
}

// Each of the four filter boxes alike: its code typed without Enter leaves the list on the
// filters before, and Update writes nobody and loads the list the boxes ask for.
TEST_F(BatchUpdate, ACodeTypedWithoutEnterInAnyFilterBoxWritesNobody)
{
    // One case per filter box. Each types a code that narrows the five employees listed under any
    // status.
    const struct {
        const char* name;
        int filter;   // the box's index: status 1, department 2, group 3, section 5
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"status", 1, "1", {"000001", "000002", "000003", "000004"}},
        {"department", 2, "D02", {"000004"}},
        {"report group", 3, "RG2", {"000004"}},
        {"section", 5, "S02", {"000004"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sql("DELETE FROM tbtMultiSched");
        auto* f = OpenScreen();
        // Any status comes first so every case starts from five. The status case then types "1",
        // which narrows to the four active employees.
        f->optAll[1]->click();   // any status: five employees
        NewSchedule(f, QDate(2027, 1, 6), "DS", 0);
        // Picking "one" without a code leaves the list as it was, which the ASSERT right after
        // checks.
        f->optOne[c.filter]->click();
        const QStringList before = Listed(f);
        ASSERT_EQ(before.size(), 5);
        f->txtReport[c.filter]->setText(QString::fromLatin1(c.typed));
        ASSERT_EQ(Listed(f), before);
        msgs.Expect(QStringLiteral("The employee list was not the one of the filters shown. It has been loaded again for "
                                   "them; please check it and update again.\r\nNo record was updated. Nothing was changed."),
                    vbOK, vbExclamation);
        Click(f, "cmdSave");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 0);
        EXPECT_EQ(Listed(f), c.listed);
        EXPECT_EQ(msgs.Pending(), 0);
        // Unloading gives the next case a fresh screen instead of one with the previous case's
        // filters.
        Screens().UnloadAll();
    }
}

// The checks run in order: empty code, then empty type, then unknown code, then the upload lock.
// Each stops before any save call.
TEST_F(BatchUpdate, AnEmptyOrUnknownCodeAndAnUploadedPeriodSendNothing)
{
    auto* f = OpenScreen();
    TakeSent();
    msgs.Expect("Code is empty. Please check.", vbOK, vbExclamation);
    Click(f, "cmdSave");
    f->txtCode->setText("DS");
    msgs.Expect("Type is empty. Please check.", vbOK, vbExclamation);
    Click(f, "cmdSave");
    NewSchedule(f, QDate(2027, 1, 6), "XYZ", 0);
    msgs.Expect("Code does not exist. Please check.", vbOK, vbExclamation);
    Click(f, "cmdSave");

    // The lock needs the setting, an uploaded period and a reloaded setup. Without the reload the
    // screen would still read the lock as off.
    Setting("LockTimekeepingAfterUploadToPayroll", "1");
    Sql("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'");
    Ctx().gPayrollSetup().PayrollSetup();
    NewSchedule(f, QDate(2027, 1, 6), "DS", 0);
    msgs.Expect(kLockWarning, vbOK, vbCritical, "Message");
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_BatchUpdateSchedule").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched"), 0);
}

class Retrieve : public test::ShiftsTest {};

// A user who holds of D01 the section S01 only reaches 000001 and 000002 (000003 has no section,
// 000004 is of D02): the batch update lists and writes only them, and the retrieval writes only
// their days, whatever the others' previous month holds.
class ReachOfTheWrites : public test::ShiftsTest {};

// Level 02 with D01 in the context, and section S01 stored for the user, is the reach the
// retrieval and the batch update are both held to.
TEST_F(ReachOfTheWrites, BatchUpdateAndRetrievalWriteOnlyTheEmployeesTheUserReaches)
{
    Ctx().gUserLevel = QStringLiteral("02");
    Ctx().gUserDepartments = QStringLiteral("D01");
    Sql(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = '000010'; "
                       "INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) "
                       "VALUES ('000010', '02', 'D01', 'S01', '1');"));
    // Four weeks before 01/05/2027, for every active employee.
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) "
                       "SELECT Empnum, '2026-12-08 00:00:00', 'FB', '2026-12-08 08:00:00', '2026-12-08 17:00:00', '1' "
                       "FROM tbcMaster WHERE EmployeeStatusCode = '1'"));
    const QString written = QStringLiteral("SELECT DISTINCT Empnum FROM tbtMultiSched WHERE sDate = '2027-01-05 00:00:00' "
                                           "ORDER BY Empnum");
    struct Road {
        const char* name;
        std::function<void()> run;
    };
    const Road roads[] = {
        {"batch update",
         [this] {
             Ctx().gPayrollSetup().PayrollSetup();
             auto* f = Open<frmBatchUpdateSchedule>();
             QStringList listed;
             // 000003 (no section) and 000004 (D02) are left out of the list, not only out of the
             // writes.
             for (int r = 1; r < f->mshlist->Rows(); ++r) listed << f->mshlist->TextMatrix(r, kBatchEmpnum);
             listed.sort();
             EXPECT_EQ(listed, QStringList({"000001", "000002"}));
             f->dtpDate->setValue(QDate(2027, 1, 5));
             f->txtCode->setText(QStringLiteral("FB"));
             f->CboType->setCurrentIndex(0);
             emit f->CboType->activated(0);
             msgs.ExpectStartingWith(kBatchQuestion, vbYes).Expect("2 record(s) has been successfully updated.");
             Click(f, "cmdSave");
         }},
        {"retrieval of the previous month",
         [this] {
             auto* f = Open<frmRetrieveSchedule>();
             // Any date of January picks January, retrieved from December.
             f->dtpDate->setValue(QDate(2027, 1, 1));
             msgs.ExpectStartingWith("Are you sure you want to retrieve the schedules?", vbYes)
                 .Expect("Schedules has been successfully retrieved.\r\n2 day(s) of schedules were written.");
             Click(f, "cmdSave");
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Screens().UnloadAll();
        // January's rows are cleared between roads while December's source rows stay, so each road
        // starts from the same state.
        Sql(QStringLiteral("DELETE FROM tbtMultiSched WHERE sDate >= '2027-01-01 00:00:00'"));
        road.run();
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_EQ(Rows(written), (std::vector<QStringList>{{"000001"}, {"000002"}}));
    }
}

// An employee moved out of the user's reach by another user while the screen was open is not
// written: the reach is judged on his stored record inside the save's transaction (the database
// holds it for the logged-in user), for the batch update and for the weekly copy alike.
class MovedOutOfReach : public test::ShiftsTest {
protected:
    // The database is kept on a file; MoveOut writes to it through a second client, besides the
    // screen's own connection.
    MovedOutOfReach() : ShiftsTest(test::Organisation::Small, test::TestDatabase::OnFile{}) {}
    void SetUp() override
    {
        ShiftsTest::SetUp();
        Ctx().gUserLevel = QStringLiteral("02");
        Ctx().gUserDepartments = QStringLiteral("D01");
        // 000001 and 000002 get the day shift on all seven days, so the weekly copy has something
        // to write for each.
        Sql(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = '000010'; "
                           "INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) "
                           "VALUES ('000010', '02', 'D01', 'S01', '1');"
                           "INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) "
                           "SELECT m.Empnum, d.n, 'DS', '1' FROM tbcMaster m, (SELECT 1 AS n UNION SELECT 2 UNION SELECT 3 "
                           "UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 UNION SELECT 7) d WHERE m.Empnum IN ('000001', '000002')"));
        // as the login does
        db.cn->HoldReach(QStringLiteral("000010"));
    }
    // Another user moves 000002 to D02 (after a write of his row in the timekeeper's session,
    // which the move makes no longer his to write).
    void MoveOut()
    {
        db.cn->Execute(QStringLiteral("UPDATE tbtFixedSchedule SET ShiftCode = ShiftCode WHERE Empnum = '000002'"));
        const auto other = db.SecondClient();
        // The move puts 000002 outside both the department and the section the user holds.
        other->Execute(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'D02', SectionCode = 'S02' WHERE Empnum = '000002'"));
    }
};

TEST_F(MovedOutOfReach, BatchUpdateWritesNobodyForAnEmployeeMovedOutOfReachAfterTheList)
{
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmBatchUpdateSchedule>();
    // Header plus two rows: 000001 and 000002 are both in reach when the list loads.
    ASSERT_EQ(f->mshlist->Rows(), 3);   // 000001 and 000002
    MoveOut();
    f->dtpDate->setValue(QDate(2027, 1, 5));
    f->txtCode->setText(QStringLiteral("FB"));
    f->CboType->setCurrentIndex(0);
    emit f->CboType->activated(0);
    // The message names the employee no longer reached and no success line follows. A count of 0
    // rows for 000002 confirms the refusal.
    msgs.ExpectStartingWith(kBatchQuestion, vbYes).Expect(server::NotReachedText(QStringLiteral("000002")));
    Click(f, "cmdSave");
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000002'"), 0);
}

TEST_F(MovedOutOfReach, TheWeeklyCopyWritesNobodyForAnEmployeeMovedOutOfReachAfterTheList)
{
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmBuildFixedSchedule>();
    // (his copy the first write of the save)
    const int row = RowOf(f->mshlist, kFixedEmpnum, QStringLiteral("000002"));
    ASSERT_GT(row, 0);
    f->mshlist->setRow(row);
    f->mshlist_DblClick();
    MoveOut();
    msgs.Expect(QStringLiteral("Schedules entered in the schedule entry will be overwritten.\r\nAre you sure you want to copy the "
                               "fixed schedule of the selected employee for the current cutoff?\r\n"),
                vbYes)
        .Expect(server::NotReachedText(QStringLiteral("000002")));
    Click(f, "cmdCopy");
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000002'"), 0);
}

TEST_F(Retrieve, TheChosenMonthTakesThePreviousMonthWeekdayByWeekday)
{
    // Report group RG1 scopes the retrieval; 000004 belongs to another group, and its February day
    // must not be carried over.
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    // Source days of February 2027: a Tuesday day shift, a Friday night shift ending next morning,
    // a Monday rest day with no times, and a March row that the retrieval should replace.
    Sql(R"(INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
        ('000001', '2027-02-02 00:00:00', 'DS', '2027-02-02 08:00:00', '2027-02-02 17:00:00', '1'),
        ('000001', '2027-02-26 00:00:00', 'N',  '2027-02-26 22:00:00', '2027-02-27 06:00:00', '2'),
        ('000001', '2027-02-22 00:00:00', 'R',  NULL, NULL, '1'),
        ('000001', '2027-03-02 00:00:00', 'OLD', '2027-03-02 09:00:00', '2027-03-02 10:00:00', '1'),
        ('000004', '2027-02-02 00:00:00', 'DS', '2027-02-02 08:00:00', '2027-02-02 17:00:00', '1'))");
    auto* f = Open<frmRetrieveSchedule>();
    f->dtpDate->setValue(QDate(2027, 3, 31));
    // Whatever day is picked, the picker shows the first of that month.
    EXPECT_EQ(f->dtpDate->Text(), "03/01/2027");

    // the question names the days and whose: the month, the report group and its employees counted
    msgs.Expect("Are you sure you want to retrieve the schedules?\r\nThe days of 03/01/2027 to 03/31/2027 from the previous "
                "month's, for 3 active employees of report group RG1 - Group One.",
                vbNo, vbQuestion + vbYesNo, "Message");
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_Timekeeping_RetrievePreviousMonthSchedule").isEmpty());

    msgs.ExpectStartingWith("Are you sure you want to retrieve the schedules?", vbYes)
        .Expect("Schedules has been successfully retrieved.\r\n4 day(s) of schedules were written.", vbOK, vbInformation,
                "Message");
    Click(f, "cmdSave");
    // One call for each active employee of the group the user reaches.
    EXPECT_EQ(SentStarting("proc_Timekeeping_RetrievePreviousMonthSchedule"),
              QStringList({"proc_Timekeeping_RetrievePreviousMonthSchedule '03/01/2027', 'RG1', '000010', '0', '000001'",
                           "proc_Timekeeping_RetrievePreviousMonthSchedule '03/01/2027', 'RG1', '000010', '0', '000002'",
                           "proc_Timekeeping_RetrievePreviousMonthSchedule '03/01/2027', 'RG1', '000010', '0', '000003'"}));
    // The copies come 28 days back: 03/02 from 02/02, 03/22 from 02/22, 03/26 from 02/26. For
    // 03/29 the day 28 back is 03/01, inside March, so the Monday of 02/22, 35 days back, is
    // taken. OLD on 03/02 is replaced.
    EXPECT_EQ(Rows("SELECT sDate, Code, TimeIn, TimeOut FROM tbtMultiSched WHERE Empnum = '000001' "
                   "AND sDate >= '2027-03-01 00:00:00' ORDER BY sDate"),
              (std::vector<QStringList>{
                  {"2027-03-02 00:00:00", "DS", "2027-03-02 08:00:00", "2027-03-02 17:00:00"},
                  {"2027-03-22 00:00:00", "R", "<NULL>", "<NULL>"},
                  {"2027-03-26 00:00:00", "N", "2027-03-26 22:00:00", "2027-03-27 06:00:00"},
                  {"2027-03-29 00:00:00", "R", "<NULL>", "<NULL>"}}));   // the 29th takes the Monday five weeks back
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000004' AND sDate >= '2027-03-01 00:00:00'"), 0);
    // The rows written name the user who retrieved them.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE sDate >= '2027-03-01 00:00:00' AND EncodedBy = '000010'"), 4);

    // A month whose previous month has no schedules: nothing is written, and the message says so.
    const auto before = test::DumpTables(db);
    // June is retrieved from May, which has no rows.
    f->dtpDate->setValue(QDate(2027, 6, 1));
    msgs.ExpectStartingWith("Are you sure you want to retrieve the schedules?", vbYes)
        .Expect("No schedules were retrieved: the previous month has no schedules for these days. Nothing was changed.",
                vbOK, vbInformation, "Message");
    Click(f, "cmdSave");
    test::ExpectSameTables(before, test::DumpTables(db));
}

TEST_F(Retrieve, AnUploadedPeriodRefusesTheRetrieval)
{
    Setting("LockTimekeepingAfterUploadToPayroll", "1");
    Sql("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmRetrieveSchedule>();
    // The lock is checked only after the question is answered yes, so both messages are queued.
    msgs.ExpectStartingWith("Are you sure you want to retrieve the schedules?", vbYes).Expect(kLockWarning, vbOK, vbCritical, "Message");
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("proc_Timekeeping_RetrievePreviousMonthSchedule").isEmpty());
}

} // namespace
