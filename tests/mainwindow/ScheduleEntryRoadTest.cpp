// The road a timekeeper walks: the dated schedule opened from its menu key over the demo, an
// employee with rest days saved with nothing edited (nothing is written), then Process DTR for that employee from the
// same main window: the rest days stay rest days (no minutes owed).
#include "entrykit/EntryController.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "processing/Registration.h"
#include "processing/frmProcessDTR.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "tests/mainwindow/MainWindowFixture.h"

using namespace tallora;

namespace {

class ScheduleEntryRoad : public test::MainWindowFixture {};

TEST_F(ScheduleEntryRoad, ASaveFromTheMenuKeepsRestDaysForProcessDTR)
{
    Ctx().gUserLevel = QStringLiteral("04");
    frmMDIMain& main = Load();
    RegisterScheduleEntry();
    RegisterProcessing();
    // Picks the lowest-numbered employee with a rest day (code R, no time in) inside the current
    // payroll period; the query yields an empty string when the demo has none, which the assert
    // below stops on.
    const QString empnum = srv->engine()
                               .scalar(QStringLiteral(
                                   "SELECT ms.Empnum FROM tbtMultiSched ms JOIN tbcPayrollPeriod p ON p.IsCurrent = '1' "
                                   "WHERE ms.Code = 'R' AND ms.TimeIn IS NULL AND ms.sDate BETWEEN p.PeriodStart AND p.PeriodEnd "
                                   "ORDER BY ms.Empnum LIMIT 1"))
                               .toString();
    ASSERT_FALSE(empnum.isEmpty());
    const QString restDays = QStringLiteral(
        "SELECT COUNT(*) FROM tbtMultiSched ms JOIN tbcPayrollPeriod p ON p.IsCurrent = '1' WHERE ms.Empnum = ?1 "
        "AND ms.Code = 'R' AND ms.TimeIn IS NULL AND ms.sDate BETWEEN p.PeriodStart AND p.PeriodEnd");
    // The employee's rest-day count before the save, compared after it to show the save wrote
    // nothing.
    const int before = srv->engine().scalar(restDays, {empnum}).toInt();

    main.RunCommand(QStringLiteral("keyMultipleScheduleEntry"));
    auto* f = Screens().Find<frmMultipleScheduleEntry>();
    ASSERT_NE(f, nullptr);
    int row = -1;
    // Column 0 holds the employee number and row 0 is the header; if the number appears twice, the
    // last row wins.
    for (int r = 1; r < f->mshlist->Rows(); ++r)
        if (f->mshlist->TextMatrix(r, 0) == empnum) row = r;
    ASSERT_GT(row, 0);
    f->mshlist->setRow(row);
    f->mshlist_Click();
    // nothing edited: nothing written
    msgs.Expect("There is nothing to save.");
    int key = vbKeyF2;
    // F2 on the second grid asks for a save; with nothing edited the scripted message must appear
    // and the count must stay the same.
    emit f->mshList1->KeyDown(key, 0);
    EXPECT_EQ(srv->engine().scalar(restDays, {empnum}).toInt(), before);

    main.RunCommand(QStringLiteral("keyProcessDTR"));
    auto* dtr = Screens().Find<frmProcessDTR>();
    ASSERT_NE(dtr, nullptr);
    int listed = -1;
    // The employee list may keep the number in any column, so every column is searched. Once a row
    // matches, the inner loop stops for all later rows, so the first match is kept.
    for (int r = 1; r < dtr->mshEmpList->Rows(); ++r)
        for (int c = 0; c < dtr->mshEmpList->Cols() && listed < 0; ++c)
            if (dtr->mshEmpList->TextMatrix(r, c) == empnum) listed = r;
    ASSERT_GT(listed, 0);
    dtr->mshEmpList->setRow(listed);
    dtr->mshEmpList_DblClick();
    // Queued before Compute: Yes answers its confirmation and OK closes the message that follows.
    msgs.Answer(vbYes).Answer(vbOK);
    dtr->cmdCompute_Click();
    // The rest days owe no minutes.
    EXPECT_EQ(srv->engine()
                  .scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM tbtDataMonth d JOIN tbtMultiSched ms ON ms.Empnum = d.Empnum "
                              "AND date(ms.sDate) = date(d.TransDate) AND ms.Code = 'R' "
                              "WHERE d.Empnum = ?1 AND (d.UndertimeMin > 0 OR d.TardyMin > 0)"),
                          {empnum})
                  .toInt(),
              0);
    // Keeps the zero above from passing when Compute wrote no days for the employee at all.
    EXPECT_GT(srv->engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = ?1"), {empnum}).toInt(), 0);
}

} // namespace
