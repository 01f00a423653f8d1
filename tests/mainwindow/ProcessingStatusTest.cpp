// The main window's last-processed panel follows a processing run, without a new login.
#include "tests/mainwindow/MainWindowFixture.h"
#include "core/clsCompanySetup.h"
#include "mainwindow/StatusPanels.h"
#include "processing/Registration.h"
#include "processing/frmProcessDTR.h"

using namespace tallora;

namespace {

class ProcessingStatus : public test::ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        // The test runs as user level "04", with upload logging switched on. The log table is
        // emptied so the panel starts blank.
        Ctx().gUserLevel = QStringLiteral("04");
        SetSettings({{"WithProcessUploadLogs", "1"}});
        Sql(QStringLiteral("DELETE FROM tbcProcessUploadLogs"));
        // The processing screens are registered before ShowMain, so keyProcessDTR can reach them
        // through the dispatcher.
        RegisterProcessing();
        ShowMain();
    }
};

} // namespace

TEST_F(ProcessingStatus, TheLastProcessedPanelFollowsAProcessRun)
{
    const QString key = QStringLiteral("keyLastProcessedDate");
    ASSERT_EQ(main->stbMenu->Text(key), "Last Processed Date:  ");   // nothing processed yet
    main->RunCommand(QStringLiteral("keyProcessDTR"));
    auto* f = Screens().Find<frmProcessDTR>();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->CurrentEmployee().isEmpty());
    // The confirmation is answered Yes. The run's closing message, whichever one it shows, is then
    // answered OK.
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
    msgs.Answer(vbOK);   // done, or done with the days it skipped
    f->cmdCompute_Click();
    // The expected panel value comes from the company setup after the run, not from any fixed
    // date.
    const QString processed = Ctx().gCompanySetup().GetLastProcessedDate();
    ASSERT_FALSE(processed.isEmpty());
    EXPECT_EQ(main->stbMenu->Text(key), "Last Processed Date:  " + processed);
}
