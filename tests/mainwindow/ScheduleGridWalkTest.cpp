// The department schedule grid reached as its user reaches it: the menu key through the main
// window's dispatcher over the demo organisation, as the demo's head of the Security department,
// and its picture.
#include "core/MainWindowHost.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/Screenshots.h"

#include <QLabel>
#include <QLineEdit>

using namespace tallora;
using namespace tallora::schedgrid;

namespace {

class ScheduleGridWalk : public test::MainWindowFixture {};

TEST_F(ScheduleGridWalk, TheHeadOfSecurityPlotsAndPostsHisDepartmentFromTheMenuKey)
{
    const QString head = srv->engine()
                             .scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'SEC'"))
                             .toString();
    ASSERT_FALSE(head.isEmpty());
    UserContext& ctx = Ctx();
    ctx.gUserId = head;
    ctx.gUserLevel = QStringLiteral("02");
    ctx.gUserDepartments = QStringLiteral("SEC");
    ctx.gUserSections.clear();
    ctx.gReportGroupCode =
        srv->engine().scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {head}).toString();
    frmMDIMain& main = Load();
    main.resize(1280, 760);
    main.show();
    RegisterScheduleEntry();

    main.RunCommand(QStringLiteral("keyScheduleEntry"));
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
    for (int day = 8; day < f->ShownDays(); ++day) {
        f->txtSchedCode->setText(QStringLiteral("N11"));
        int key = 13;
        f->txtSchedCode_KeyDown(key, 0);
    }
    test::SaveScreenshot(&main, QStringLiteral("frmScheduleENtryTabular_New.png"));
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
    EXPECT_EQ(srv->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbtPostSchedLogs WHERE UserID = ?1"), {head}).toInt(), 1);
    test::SaveScreenshot(&main, QStringLiteral("frmScheduleENtryTabular_New-posted.png"));
}

} // namespace
