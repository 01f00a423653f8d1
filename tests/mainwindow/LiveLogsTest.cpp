// The live-logs window, and pictures of this folder's screens for looking at.
#include "TopLevelFixture.h"

#include "platform/ui/FlexGrid.h"
#include "toplevel/FrmLiveLogs.h"
#include "toplevel/FrmMenuPassword.h"
#include "toplevel/frmMenuPasswordSetting.h"
#include "toplevel/frmUserSettings.h"

#include <QDir>
#include <QLineEdit>
#include <QTimer>

namespace tallora::test {
namespace {

// Adds AddPunch, which inserts a row straight into tbtLogSheet through the server's engine rather
// than through any screen, so an open window sees it only when it next reads the table.
class LiveLogsTest : public TopLevelFixture {
protected:
    void AddPunch(const QString& empnum, const QString& at, const char* direction)
    {
        // The direction goes in as the raw code ("I" or "O"); the grid shows it as "IN" or "OUT",
        // as the assertions below check.
        srv->engine().execute(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES (?, ?, ?)"),
                              {empnum, at, direction});
    }
};

TEST_F(LiveLogsTest, ShowsEachEmployeesLastPunchOfTheLatestDayAsReadWhenOpened)
{
    // Empties the demo's punches so the first opening has nothing to list.
    srv->engine().execute(QStringLiteral("DELETE FROM tbtLogSheet"));
    Main();
    ShowLiveLogs();
    auto* live = Screens().Find<FrmLiveLogs>();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->windowTitle(), "Live");
    // One row is the header alone.
    EXPECT_EQ(live->mshlist->Rows(), 1);   // nothing punched yet
    EXPECT_TRUE(live->Timer1->isActive());
    // The window refreshes on a 1000 ms timer, yet the end of this test shows the grid does not
    // pick up new rows from it.
    EXPECT_EQ(live->Timer1->interval(), 1000);
    live->close();

    // Worked case: 001001 punches twice on the latest day, so only its later punch (17:02, O) is
    // listed; 001002 has one punch (08:10, I); 001003 punched only on 2030-03-01, an earlier day,
    // so it is left out. That gives header + 2 = 3 rows, 001001 in row 1 and 001002 in row 2.
    AddPunch(QStringLiteral("001001"), QStringLiteral("2030-03-02 07:55:00"), "I");
    AddPunch(QStringLiteral("001001"), QStringLiteral("2030-03-02 17:02:00"), "O");
    AddPunch(QStringLiteral("001002"), QStringLiteral("2030-03-02 08:10:00"), "I");
    AddPunch(QStringLiteral("001003"), QStringLiteral("2030-03-01 08:00:00"), "I");   // an earlier day
    // The window is opened again, so it reads the punches just added.
    ShowLiveLogs();
    live = Screens().Find<FrmLiveLogs>();
    ASSERT_NE(live, nullptr);
    FlexGrid* grid = live->mshlist;
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 1), "17:02");
    EXPECT_EQ(grid->TextMatrix(1, 3), "OUT");
    EXPECT_EQ(grid->TextMatrix(2, 1), "08:10");
    EXPECT_EQ(grid->TextMatrix(2, 3), "IN");
    EXPECT_EQ(grid->ColWidth(2), 3850);

    // Punches after the window opened do not show until it is opened again.
    AddPunch(QStringLiteral("001004"), QStringLiteral("2030-03-02 09:00:00"), "I");
    // Lets pending events run once before checking that the grid is unchanged.
    QTest::qWait(0);
    EXPECT_EQ(grid->Rows(), 3);
}

// Saves pictures of the screens when TALLORA_SCREENSHOTS names a folder (outside the sources).
TEST_F(LiveLogsTest, ScreenPictures)
{
    // An empty or unset variable skips the test, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TALLORA_SCREENSHOTS is not set";
    // Creates the folder and any missing parents; an existing folder is kept.
    QDir().mkpath(folder);
    Main().resize(1100, 760);
    Main().show();

    // Each picture first waits 20 ms so pending layout and painting are done before the grab. An
    // ASSERT inside the lambda returns only from the lambda, so the test goes on to the next
    // picture.
    auto save = [&](QWidget* w, const QString& name) {
        QTest::qWait(20);
        const QPixmap picture = w->grab();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name))) << name.toStdString();
    };

    Run(QStringLiteral("keyUserSettings"));
    auto* users = Screens().Find<frmUserSettings>();
    ASSERT_NE(users, nullptr);
    // Types "sy" into the search box and presses Return on the result grid before the department
    // row is chosen.
    QTest::keyClicks(users->txtFileValue, QStringLiteral("sy"));
    QTest::keyClick(users->mshFileValue, Qt::Key_Return);
    users->mshDepartment->setRow(1);
    users->mshDepartment_Click();
    save(users, QStringLiteral("frmUserSettings-access.png"));
    users->mshMaintenance->setCurrentIndex(3);
    save(users, QStringLiteral("frmUserSettings-activities.png"));
    QTest::keyClicks(users->txtFileValue, QStringLiteral("sy"));
    save(users, QStringLiteral("frmUserSettings-search.png"));
    users->close();

    // With the password switch set to "1", the upload command opens the password prompt that is
    // pictured next.
    SetSettings({{"EnableTimeKeepingPassword", "1"}});
    Run(QStringLiteral("keyUploadToPayroll"));
    auto* prompt = Screens().Find<FrmMenuPassword>();
    ASSERT_NE(prompt, nullptr);
    QTest::keyClicks(prompt->txtPassword, QStringLiteral("secret"));
    save(prompt, QStringLiteral("FrmMenuPassword.png"));
    prompt->close();

    Run(QStringLiteral("keyMenuPasswordSetting"));
    auto* settings = Screens().Find<frmMenuPasswordSetting>();
    ASSERT_NE(settings, nullptr);
    settings->TxtOldPass->setText(QStringLiteral("old"));
    save(settings, QStringLiteral("frmMenuPasswordSetting.png"));

    ShowLiveLogs();
    auto* live = Screens().Find<FrmLiveLogs>();
    ASSERT_NE(live, nullptr);
    save(live, QStringLiteral("FrmLiveLogs.png"));
    // The last picture is the whole main window, with the live-logs window still open over it.
    save(&Main(), QStringLiteral("main-with-live-logs.png"));
}

} // namespace
} // namespace tallora::test
