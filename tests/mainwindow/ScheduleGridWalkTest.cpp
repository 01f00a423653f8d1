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

    // Plot the open days of the first employee as a night shift, post the range.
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
    msgs.Expect(QStringLiteral("Are you sure you want to post the schedule?"), vbYes);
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

} // namespace
