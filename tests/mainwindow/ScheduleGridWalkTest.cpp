// The department schedule grid reached as its user reaches it: the demo organisation, the login
// as the demo's head of the Security department, his report group from the start-up list, the
// menu key through the main window's dispatcher, and its picture.
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/modStartUp.h"
#include "core/CommandTable.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "server/Engine.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"
#include "suite/ScriptedChooser.h"
#include "suite/ScriptedLogin.h"
#include "tests/mainwindow/RealStartUpFixture.h"
#include "tests/support/Screenshots.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::schedgrid;

namespace {

const QString kPassword = QStringLiteral("demo-walk-password");

class ScheduleGridWalk : public test::RealStartUp {
protected:
    void SetUp() override { MakeDemo(30, kPassword); }   // every department of the main company has employees
};

TEST_F(ScheduleGridWalk, TheHeadOfSecurityLogsInPlotsAndPostsHisDepartmentFromTheMenuKey)
{
    const QString head = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'SEC'"));
    ASSERT_FALSE(head.isEmpty());
    const QString group = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {head});

    // The login and the report-group list, as the program starts: the locked support services
    // are refused, his own group is open.
    login.Enter(head, kPassword);
    lists.Pick(QStringLiteral("RG3")).Pick(group);
    msgs.Expect(QStringLiteral("Timekeeping for Support Services has already locked.\r\n If you want to modify something please "
                               "contact EDP/MIS."));
    ASSERT_TRUE(StartUp(options));
    EXPECT_TRUE(lists.Codes(0).contains(group));
    EXPECT_EQ(Ctx().gReportGroupCode, group);
    EXPECT_EQ(Ctx().gUserLevel, "02");
    EXPECT_EQ(Ctx().gUserDepartments, "SEC");
    frmMDIMain* main = MainForm();
    ASSERT_TRUE(main);
    main->resize(1280, 760);
    RegisterScheduleEntry();

    main->RunCommand(QStringLiteral("keyScheduleEntry"));
    auto* f = Screens().Find<frmScheduleENtryTabular_New>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtFileValue[2]->text(), "SEC");
    EXPECT_EQ(f->lblDescription[2]->text(), "Security");
    const int rows = f->mshlist->Rows() - 1;
    ASSERT_GT(rows, 0);
    ASSERT_FALSE(f->mshlist->TextMatrix(1, 0).isEmpty());
    // The cut-off's first week is posted, the rest is open: the range shows as not posted.
    EXPECT_EQ(f->mshlist->TextMatrix(1, CodeCol(0) + 1), "1");
    EXPECT_EQ(f->mshlist->TextMatrix(1, CodeCol(8) + 1), "0");
    EXPECT_TRUE(f->picPosted[0]->isHidden());

    // Under the demo's lock a posted day takes no editor.
    f->mshlist->setRow(1);
    f->mshlist->setCol(CodeCol(0));
    f->mshlist_Click();
    EXPECT_TRUE(f->txtSchedCode->isHidden());

    // Plot the open days of the first employee as a night shift (23:00-07:00), post the range. The
    // demo filed overtime after some of his shifts, which the later night shift may lie over; the
    // grid refuses a shift over filed overtime (ScheduleGridSave), so his filings are withdrawn
    // first, as the user would on the overtime screen.
    srv->engine().execute(QStringLiteral("DELETE FROM tbtOvertime WHERE Empnum = ?1"), {f->mshlist->TextMatrix(1, 0)});
    f->mshlist->setRow(1);
    f->mshlist->setCol(CodeCol(8));
    f->mshlist_Click();
    ASSERT_FALSE(f->txtSchedCode->isHidden());
    for (int day = 8; day < f->ShownDays(); ++day) {
        f->txtSchedCode->setText(QStringLiteral("N11"));
        int key = 13;
        f->txtSchedCode_KeyDown(key, 0);
    }
    test::SaveScreenshot(main, QStringLiteral("frmScheduleENtryTabular_New.png"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to post the schedule?"), vbYes);
    msgs.Expect(QStringLiteral("Schedule has been successfully posted."));
    f->cmdButton_Click(5);
    const QString empnum = f->mshlist->TextMatrix(1, 0);
    EXPECT_EQ(srv->engine()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = ?1 AND Code = 'N11' AND Posted = '1' "
                                         "AND TimeOut > TimeIn AND substr(TimeOut, 1, 10) > substr(TimeIn, 1, 10)"),
                          {empnum})
                  .toInt(),
              f->ShownDays() - 8);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtPostSchedLogs WHERE UserID = ?1"), {head}).toInt(), 1);
    EXPECT_EQ(msgs.Pending(), 0);
    test::SaveScreenshot(main, QStringLiteral("frmScheduleENtryTabular_New-posted.png"));
}

// The nursing timekeeper on the laboratory, one of whose employees took the morning of an open
// day off (a half-day leave beside the afternoon of his shift): the day shows both codes, and
// Save and Post with nothing typed leave every stored row as it was (no day is left to post).
TEST_F(ScheduleGridWalk, TheNursingTimekeeperSavesAndPostsTheLaboratoryWithNothingTyped)
{
    const QString nurse = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'LAB'"));
    ASSERT_FALSE(nurse.isEmpty());
    const QString group = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {nurse});
    const QString start = Scalar(QStringLiteral("SELECT StartDate FROM tbcDepartmentCutOff WHERE DepartmentCode = 'LAB' AND SectionCode = ''"));
    const QString end = Scalar(QStringLiteral("SELECT EndDate FROM tbcDepartmentCutOff WHERE DepartmentCode = 'LAB' AND SectionCode = ''"));
    const auto split = srv->engine().query(QStringLiteral(
        "SELECT ms.Empnum, strftime('%Y-%m-%d %H:%M:%S', ms.sDate), strftime('%Y-%m-%d %H:%M:%S', MIN(ms.TimeIn)) "
        "FROM tbtMultiSched ms JOIN tbcMaster m ON m.Empnum = ms.Empnum "
        "WHERE m.DepartmentCode = 'LAB' AND m.SectionCode = 'LAB1' AND m.EmployeeStatusCode = '1' "
        "AND ms.sDate >= ?1 AND ms.sDate <= ?2 GROUP BY ms.Empnum, ms.sDate HAVING COUNT(*) = 2 AND MIN(ms.Code) = MAX(ms.Code) "
        "AND MIN(ms.Code) NOT IN ('VL', 'SL') "
        "ORDER BY ms.sDate, ms.Empnum LIMIT 1"),
        {start, end});
    ASSERT_EQ(split.rows.size(), 1u) << "no split day in the laboratory";
    srv->engine().execute(QStringLiteral("UPDATE tbtMultiSched SET Code = 'VL', Type = '4', Remarks = 'Half-day vacation leave' "
                                         "WHERE Empnum = ?1 AND sDate = ?2 AND TimeIn = ?3"),
                          {split.rows[0][0], split.rows[0][1], split.rows[0][2]});
    auto stored = [this] {
        return srv->engine().query(QStringLiteral(
            "SELECT SchedId, Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, EncodedBy, EncodedDate "
            "FROM tbtMultiSched ORDER BY SchedId")).rows;
    };
    const auto before = stored();

    login.Enter(nurse, kPassword);
    lists.Pick(group);
    ASSERT_TRUE(StartUp(options));
    frmMDIMain* main = MainForm();
    ASSERT_TRUE(main);
    main->resize(1280, 760);
    RegisterScheduleEntry();
    main->RunCommand(QStringLiteral("keyScheduleEntry"));
    auto* f = Screens().Find<frmScheduleENtryTabular_New>();
    ASSERT_NE(f, nullptr);
    lists.Pick(QStringLiteral("LAB"));
    f->cmdShowList_Click(2);
    ASSERT_EQ(f->txtFileValue[2]->text(), "LAB");
    int row = -1;
    for (int r = 1; r < f->mshlist->Rows(); ++r)
        if (f->mshlist->TextMatrix(r, 0) == split.rows[0][0].toString()) row = r;
    ASSERT_GT(row, 0);
    const int day = int(QDate::fromString(start.left(10), Qt::ISODate)
                            .daysTo(QDate::fromString(split.rows[0][1].toString().left(10), Qt::ISODate)));
    EXPECT_TRUE(f->mshlist->TextMatrix(row, CodeCol(day)).startsWith(QStringLiteral("VL/")));
    f->mshlist->setLeftCol(std::max(CodeCol(0), CodeCol(day - 2)));   // the day in view
    test::SaveScreenshot(f, QStringLiteral("frmScheduleENtryTabular_New-laboratory.png"));

    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save schedule? Schedules below the cut-off start date will not be save. "),
                            vbYes);
    msgs.Expect(QStringLiteral("No schedule has been changed: there is nothing to save."));
    f->cmdButton_Click(0);
    // every day of the range is posted already (or lies before the period): nothing to post
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to post the schedule?"), vbYes);
    msgs.ExpectStartingWith(QStringLiteral("No schedule of Laboratory (LAB), "));
    f->cmdButton_Click(5);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = ?1 AND sDate = ?2 AND Posted = '1'"),
                     {split.rows[0][0], split.rows[0][1]}),
              "2");
    EXPECT_EQ(msgs.Pending(), 0);
    test::SaveScreenshot(main, QStringLiteral("frmScheduleENtryTabular_New-laboratory-posted.png"));
}

} // namespace
