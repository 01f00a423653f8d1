// The main window's hidden buttons open the schedule change request and the pending list.
#include "core/UserContext.h"
#include "latepayroll/Registration.h"
#include "latepayroll/frmChangeSchedule.h"
#include "latepayroll/frmPendingChangeSchedule.h"
#include "platform/ui/FlexGrid.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QPushButton>
#include <algorithm>

using namespace tallora;

namespace {

class ChangeRequestWindow : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Ctx().gUserLevel = QStringLiteral("04");
        RegisterLatePayroll();
    }
};

} // namespace

TEST_F(ChangeRequestWindow, TheHiddenButtonsOpenTheRequestAndThePendingList)
{
    Load();
    window->Command1->click();
    auto* request = Screens().Find<frmChangeSchedule>();
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->cmdEdit->isEnabled());
    window->Command2->click();
    auto* pending = Screens().Find<frmPendingChangeSchedule>();
    ASSERT_NE(pending, nullptr);
    // the demo's pending requests: three employees, one with two requested rows; each requested
    // row beside the row on file it replaces, the rows on file beyond them beside empty cells
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtNewSchedule"), 4);
    int rows = 0;
    for (const QString& refnum : {"1", "2", "3"})
        rows += std::max(Count("SELECT COUNT(*) FROM tbtNewSchedule WHERE Refnum = '" + refnum + "'"),
                         Count("SELECT COUNT(*) FROM tbtMultiSched o JOIN tbtNewSchedule n ON n.Refnum = '" + refnum +
                               "' AND n.Empnum = o.Empnum AND date(o.sDate) = date(n.TransDate) GROUP BY n.NewScheduleId "
                               "LIMIT 1"));
    EXPECT_EQ(pending->mshlist->Rows() - 1, rows);
    EXPECT_EQ(pending->mshlist->TextMatrix(0, 1), " Employee Name ");
    // the first row: the first employee by name, his first requested date, code and reason
    const QString firstRequest = "SELECT %1 FROM tbtNewSchedule n JOIN tbcMaster m ON m.Empnum = n.Empnum "
                                 "JOIN tbtChangeScheduleRequest h ON h.Refnum = n.Refnum "
                                 "ORDER BY m.Lastname || ', ' || m.Firstname, n.TransDate, n.TimeIn LIMIT 1";
    EXPECT_EQ(pending->mshlist->TextMatrix(1, 1), Scalar(firstRequest.arg("m.Lastname || ', ' || m.Firstname")));
    EXPECT_EQ(pending->mshlist->TextMatrix(1, 2), Scalar(firstRequest.arg("strftime('%m/%d/%Y', n.TransDate)")));
    EXPECT_EQ(pending->mshlist->TextMatrix(1, 9), Scalar(firstRequest.arg("n.Code")));
    EXPECT_EQ(pending->mshlist->TextMatrix(1, 15), Scalar(firstRequest.arg("h.Reason")));
    int marked = 0;
    for (int r = 1; r < pending->mshlist->Rows(); ++r)
        if (!pending->mshlist->CellPictureAt(r, 0).isNull()) ++marked;
    EXPECT_EQ(marked, 3);
    // the request screen on the first requested date
    const QString empnum = Scalar("SELECT Empnum FROM tbtNewSchedule ORDER BY CAST(Refnum AS INTEGER) LIMIT 1");
    request->ShowEmployee(empnum);
    request->mshlist->setRow(1);
    request->mshlist_Click();
    request->cmdEdit_Click();
    EXPECT_TRUE(request->cmdSave->isEnabled());
    const QString out = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (!out.isEmpty()) {
        pending->grab().save(out + QStringLiteral("/frmPendingChangeSchedule.png"));
        request->grab().save(out + QStringLiteral("/frmChangeSchedule.png"));
    }
    request->MarkSaved();
}
