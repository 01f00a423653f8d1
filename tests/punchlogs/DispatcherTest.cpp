// The import screen as the user reaches it: "Import DTR" through the main window's dispatcher.
#include "../mainwindow/MainWindowFixture.h"
#include "core/MainWindowHost.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "punchlogs/Registration.h"
#include "punchlogs/frmImportDTR.h"
#include "punchlogs/frmImportDTREntry.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace tallora::test {
namespace {

// Builds the main window with the punch-log screens registered, so its dispatcher can open the
// import screen as a menu command would.
class ImportThroughTheMenu : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        RegisterPunchLogs();
        InstallMainWindow();
        MainWindow().Load();
    }
    void TearDown() override
    {
        // Screens are unloaded before the main form is deleted, and the host is then cleared so
        // nothing keeps pointing at the deleted form.
        Screens().UnloadAll();
        delete MainForm();
        SetMainWindowHost(nullptr);
        MainWindowFixture::TearDown();
    }
};

TEST_F(ImportThroughTheMenu, TheKeyOpensOneScreenThatPullsTheWaitingPunches)
{
    MainForm()->RunCommand(QStringLiteral("keyImportDTR"));
    auto* f = Screens().Find<frmImportDTR>();
    ASSERT_NE(f, nullptr);
    // A second run of the key must bring back the same screen, not open another.
    MainForm()->RunCommand(QStringLiteral("keyImportDTR"));
    EXPECT_EQ(Screens().Find<frmImportDTR>(), f);
    EXPECT_EQ(Screens().SubWindowOf(f)->pos(), QPoint(0, 0));

    // Counts clock punches in the screen's range with no log-sheet row yet; the end is exclusive,
    // so a range ending 01/16 counts up to 01/17 and keeps the whole last day.
    const int waiting = srv->engine().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM tbtClockTransaction c WHERE NOT EXISTS (SELECT 1 FROM tbtLogSheet l WHERE l.MachineNum = c.MachineNum "
        "AND l.LogDate = c.TransDate AND l.Direction = c.Direction) AND c.TransDate >= ?1 AND c.TransDate < ?2"),
        {f->dtpRange[0]->Date().toString(Qt::ISODate), f->dtpRange[1]->Date().addDays(1).toString(Qt::ISODate)}).toInt();
    ASSERT_GT(waiting, 0);
    msgs.Answer(vbOK);
    f->cmdImport->click();
    ASSERT_GT(f->mshPreview->Rows(), waiting);
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    f->cmdUpdate->click();
    // After the upload, no clock punch anywhere may lack its log-sheet row, matched to the minute
    // (the first 16 characters) so seconds are ignored.
    EXPECT_EQ(srv->engine().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM tbtClockTransaction c WHERE NOT EXISTS (SELECT 1 FROM tbtLogSheet l WHERE l.MachineNum = c.MachineNum "
        "AND substr(l.LogDate, 1, 16) = substr(c.TransDate, 1, 16) AND l.Direction = c.Direction)")).toInt(),
        0);

    // Screenshots are taken only when this variable names a folder; otherwise the test ends here.
    const QString folder = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    MainForm()->resize(1100, 820);
    MainForm()->show();
    f->mshPreview->setRow(3);
    f->mshPreview->setTopRow(1);
    QTest::qWait(30);
    EXPECT_TRUE(f->grab().save(QDir(folder).filePath(QStringLiteral("frmImportDTR.png"))));
    // The entry screen is captured through the whole main window, not through the import screen.
    f->RunPreviewCommand(QStringLiteral("keyEdit"), true);
    QTest::qWait(30);
    EXPECT_TRUE(MainForm()->grab().save(QDir(folder).filePath(QStringLiteral("frmImportDTR-entry.png"))));
}

} // namespace
} // namespace tallora::test
