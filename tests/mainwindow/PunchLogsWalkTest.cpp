// The import screen as the user reaches it: "Import DTR" through the main window's dispatcher.
#include "../mainwindow/MainWindowFixture.h"
#include "core/MainWindowHost.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "punchlogs/Registration.h"
#include "punchlogs/frmImportDTR.h"
#include "punchlogs/frmDTR.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/frmImportDTREntry.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/frmPassSlip.h"
#include "punchlogs/frmRegisterFingerPrint.h"

#include <QDir>
#include <functional>
#include <QPushButton>
#include <QTest>

namespace tallora::test {
namespace {

// The main window is built here step by step: screens are registered, the host is installed, and
// the window is loaded.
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
        // Screens are unloaded before the main form is deleted, and the host is cleared
        // afterwards, so nothing is left pointing at the freed window.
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
    // Running the key a second time must return the same instance, not a second screen.
    MainForm()->RunCommand(QStringLiteral("keyImportDTR"));
    EXPECT_EQ(Screens().Find<frmImportDTR>(), f);
    EXPECT_EQ(Screens().SubWindowOf(f)->pos(), QPoint(0, 0));

    // This counts clock punches inside the screen's range that have no log-sheet row with the same
    // machine, time and direction. The upper bound is the end date plus one day and is exclusive,
    // so a range ending on the 15th counts punches before the 16th, including all of the 15th.
    const int waiting = srv->engine().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM tbtClockTransaction c WHERE NOT EXISTS (SELECT 1 FROM tbtLogSheet l WHERE l.MachineNum = c.MachineNum "
        "AND l.LogDate = c.TransDate AND l.Direction = c.Direction) AND c.TransDate >= ?1 AND c.TransDate < ?2"),
        {f->dtpRange[0]->Date().toString(Qt::ISODate), f->dtpRange[1]->Date().addDays(1).toString(Qt::ISODate)}).toInt();
    ASSERT_GT(waiting, 0);
    // OK answers the message the import shows.
    msgs.Answer(vbOK);
    f->cmdImport->click();
    // The preview must hold more rows than there are waiting punches.
    ASSERT_GT(f->mshPreview->Rows(), waiting);
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    f->cmdUpdate->click();
    // After the upload, no punch on any date may lack a log-sheet row. Timestamps are compared on
    // their first 16 characters, which is to the minute in yyyy-MM-dd HH:mm form.
    EXPECT_EQ(srv->engine().scalar(QStringLiteral(
        "SELECT COUNT(*) FROM tbtClockTransaction c WHERE NOT EXISTS (SELECT 1 FROM tbtLogSheet l WHERE l.MachineNum = c.MachineNum "
        "AND substr(l.LogDate, 1, 16) = substr(c.TransDate, 1, 16) AND l.Direction = c.Direction)")).toInt(),
        0);

    const QString folder = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    // The pictures are taken only when TALLORA_SCREENSHOTS names a folder. Otherwise the test ends
    // here.
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    MainForm()->resize(1100, 820);
    MainForm()->show();
    // Row 3 is selected with the grid scrolled to row 1, and the short wait lets the window
    // repaint before the grab.
    f->mshPreview->setRow(3);
    f->mshPreview->setTopRow(1);
    QTest::qWait(30);
    EXPECT_TRUE(f->grab().save(QDir(folder).filePath(QStringLiteral("frmImportDTR.png"))));
    // keyEdit opens the entry for the selected preview row, and the whole main window is grabbed
    // so the entry shows in the picture.
    f->RunPreviewCommand(QStringLiteral("keyEdit"), true);
    QTest::qWait(30);
    EXPECT_TRUE(MainForm()->grab().save(QDir(folder).filePath(QStringLiteral("frmImportDTR-entry.png"))));
}

// The filing screens: each key opens its one screen in the main window's corner; the key again
// brings the same screen to the front.
TEST_F(ImportThroughTheMenu, TheFilingKeysOpenTheirScreens)
{
    // Each menu key is paired with a finder for the screen that key should open.
    const std::pair<const char*, std::function<QWidget*()>> keys[] = {
        {"keyDTRInquiry", [] { return static_cast<QWidget*>(Screens().Find<frmDTR>()); }},
        {"keyOutbaseDTREntry", [] { return static_cast<QWidget*>(Screens().Find<frmOutbaseDTR>()); }},
        {"keyDTRComputerName", [] { return static_cast<QWidget*>(Screens().Find<frmDTRComputerName>()); }},
        {"keyPassSlip", [] { return static_cast<QWidget*>(Screens().Find<frmPassSlip>()); }},
        {"keyRegisterFingerprint", [] { return static_cast<QWidget*>(Screens().Find<frmRegisterFingerPrint>()); }},
    };
    for (const auto& [key, find] : keys) {
        SCOPED_TRACE(key);
        MainForm()->RunCommand(QString::fromLatin1(key));
        QWidget* f = find();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Screens().SubWindowOf(f)->pos(), QPoint(0, 0));
        MainForm()->RunCommand(QString::fromLatin1(key));
        EXPECT_EQ(find(), f);
        // Unloading every screen after each key means the next key's screen opens into an empty
        // area, so the corner check is not disturbed by cascading.
        Screens().UnloadAll();
    }
}

} // namespace
} // namespace tallora::test
