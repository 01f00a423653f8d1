// The toolbar and the status bar of the main window.
#include "MainWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace tallora::test {
namespace {

int ScreenTwips()
{
    return QGuiApplication::primaryScreen()->geometry().width() * 15;
}

class ToolbarTest : public MainWindowFixture {
protected:
    // A stand-in for the processing screen: counts how often the toolbar opened it.
    void RegisterProcessing()
    {
        RegisterScreen(QStringLiteral("frmProcessDTR"), [this] { ++opened; });
    }
    bool Click(int position)
    {
        window->show();
        QCoreApplication::processEvents();
        QToolButton* b = window->Toolbar->ButtonAt(position);
        if (!b || !b->isVisible())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    int opened = 0;
};

TEST_F(ToolbarTest, PositionsKeysTooltipsAndPictures)
{
    Load();
    const char* expected[][2] = {
        {"keyScheduleEntry", "Schedule"}, {"keyMultipleScheduleEntry", "Multiple Schedule"}, {"keyOutbaseDTREntry", "Outbase DTR"},
        {"", ""}, {"keyShifts", "Shifts"}, {"keyHoliday", "Holiday"}, {"keyTimekeepingSettings", "Timekeeping Settings"},
        {"keyDepartmentCutoff", "Department Cutoff"}, {"", ""}, {"keyDTRInquiry", "DTR Inquiry"}, {"keyImportDTR", "Import DTR"},
        {"keyProcessDTR", "Process DTR"}, {"keyUploadToPayroll", "Upload to Payroll"}, {"", ""}, {"keyDTR", "DTR Report"},
        {"", ""}, {"keyUserSettings", "User Settings"}};
    const KeyedToolBar& tb = *window->Toolbar;
    ASSERT_EQ(tb.Count(), 17);
    for (int p = 1; p <= 17; ++p) {
        EXPECT_EQ(tb.ButtonKey(p), expected[p - 1][0]) << p;
        EXPECT_EQ(tb.ButtonToolTip(p), expected[p - 1][1]) << p;
        EXPECT_EQ(tb.IsSeparator(p), !*expected[p - 1][0]) << p;
        if (!tb.IsSeparator(p))
            EXPECT_FALSE(tb.ActionAt(p)->icon().isNull()) << p;
    }
    EXPECT_EQ(window->Command1->text(), "Command1");
    EXPECT_EQ(window->Command2->text(), "...");
    EXPECT_FALSE(window->Command1->isVisible());
    EXPECT_FALSE(window->Command2->isVisible());
}

TEST_F(ToolbarTest, ViewSwitchesHideTheFirstThreeAndDepartmentCutoffIsNeverShown)
{
    SetSettings({{"ViewTabularSchedEntry", "0"}, {"ViewMultiSchedEntry", "0"}, {"ViewOutbaseDTR", "0"}, {"ViewDepartmentCutoff", "1"}});
    Load();
    const KeyedToolBar& tb = *window->Toolbar;
    for (int p = 1; p <= 17; ++p)
        EXPECT_EQ(tb.ButtonVisible(p), p > 3 && p != 8) << p;
    EXPECT_TRUE(tb.ButtonEnabled(8));   // its right is granted; it stays hidden all the same

    SetSettings({{"ViewMultiSchedEntry", "1"}});
    window->BuildTimekeepingMenu();
    EXPECT_FALSE(tb.ButtonVisible(1));
    EXPECT_TRUE(tb.ButtonVisible(2));
}

TEST_F(ToolbarTest, EachButtonFollowsItsOwnRight)
{
    GrantOnly({"keyHoliday", "keyImportDTR", "KEYOUTBASEDTRENTRY", "keyUserSettings"});
    Load();
    const KeyedToolBar& tb = *window->Toolbar;
    QStringList enabled;
    for (int p = 1; p <= 17; ++p)
        if (!tb.IsSeparator(p) && tb.ButtonEnabled(p))
            enabled << tb.ButtonKey(p);
    EXPECT_EQ(enabled, QStringList({"keyOutbaseDTREntry", "keyHoliday", "keyImportDTR", "keyUserSettings"}));
}

TEST_F(ToolbarTest, AButtonRunsTheCommandOfItsMenuEntry)
{
    RegisterProcessing();
    GrantOnly({"keyProcessDTR"});   // the Activities menu itself is disabled
    Load();
    ASSERT_FALSE(window->xpTimekeepingMenu->Find("keyActivities")->enabled);
    ASSERT_TRUE(Click(12));
    EXPECT_EQ(opened, 1);
}

TEST_F(ToolbarTest, AButtonWhoseEntryIsDisabledDoesNothing)
{
    RegisterProcessing();
    GrantOnly({});
    Load();
    EXPECT_FALSE(window->Toolbar->ButtonEnabled(12));
    Click(12);
    EXPECT_EQ(opened, 0);

    GrantOnly({"keyProcessDTR"});
    window->BuildTimekeepingMenu();
    window->xpTimekeepingMenu->SetEnabled("keyProcessDTR", false);   // the entry alone
    ASSERT_TRUE(Click(12));
    EXPECT_EQ(opened, 0);
    // Department Cutoff without its menu entry: nothing happens.
    SetSettings({{"ViewDepartmentCutoff", "0"}});
    window->BuildTimekeepingMenu();
    window->Toolbar_ButtonClick("keyDepartmentCutoff");
    EXPECT_TRUE(msgs.Shown.isEmpty());
}

class StatusBarTest : public MainWindowFixture {};

TEST_F(StatusBarTest, PanelsForEachCombinationOfTheSettings)
{
    const QString groupName = srv->engine().query("SELECT Description FROM tbcReportGroup WHERE Code = 'RG1'").rows[0][0].toString();
    for (int combo = 0; combo < 8; ++combo) {
        const bool logs = combo & 1, byGroup = combo & 2, multiple = combo & 4;
        SCOPED_TRACE(QStringLiteral("logs %1, by group %2, several companies %3").arg(logs).arg(byGroup).arg(multiple).toStdString());
        SetSettings({{"WithProcessUploadLogs", logs ? "1" : "0"},
                     {"WithSelectionByReportGroup", byGroup ? "1" : "0"},
                     {"IsMultipleCompany", multiple ? "1" : "0"}});
        Ctx().gCompanyName = QStringLiteral("Corvane Medical Center");
        Load();
        const StatusPanels& s = *window->stbMenu;
        EXPECT_EQ(s.Keys(), QStringList({"keyCompany", "keyCutOff", "keyUser", "keyServer", "keyReportGroup", "keyLastProcessedDate"}));
        EXPECT_EQ(s.Text("keyServer"), "Server : demo-server");
        EXPECT_EQ(s.Text("keyUser"), "Current User : System Administrator ( ADMIN ) ");
        EXPECT_TRUE(s.Text("keyCutOff").startsWith("Payroll Date: "));

        // by report group, the five shown panels share the screen
        const int part = byGroup ? ScreenTwips() / 5 : logs ? ScreenTwips() / 4 : ScreenTwips() / 3;
        for (const char* key : {"keyServer", "keyUser", "keyCutOff"})
            EXPECT_EQ(s.Width(key), part) << key;
        EXPECT_TRUE(s.Visible("keyLastProcessedDate"));
        EXPECT_EQ(s.Width("keyLastProcessedDate"), logs || byGroup ? part : 4410);
        if (byGroup) {
            // the last processing time lies inside the screen's width
            int shownWidth = 0;
            for (const QString& key : s.Keys())
                shownWidth += s.Visible(key) ? s.Width(key) : 0;
            EXPECT_LE(shownWidth, ScreenTwips());
        }
        if (logs) {
            EXPECT_TRUE(s.Text("keyLastProcessedDate").startsWith("Last Processed Date:  "));
            EXPECT_GT(s.Text("keyLastProcessedDate").size(), QString("Last Processed Date:  ").size());
        } else {
            EXPECT_EQ(s.Text("keyLastProcessedDate"), "Last Processed Date:  ");
        }

        EXPECT_EQ(s.Visible("keyReportGroup"), byGroup);
        if (byGroup) {
            EXPECT_EQ(s.Text("keyReportGroup"), "Selected Report Group : " + groupName + " ( RG1 ) ");
            EXPECT_EQ(s.Width("keyReportGroup"), ScreenTwips() - 4 * part);
        } else {
            EXPECT_EQ(s.Width("keyReportGroup"), 2540);
        }
        const bool company = multiple && !byGroup;
        EXPECT_EQ(s.Visible("keyCompany"), company);
        EXPECT_EQ(s.Text("keyCompany"), company ? "Company Selected : Corvane Medical Center" : "Company Selected:");
        EXPECT_EQ(s.Width("keyCompany"), 5292);
        window.reset();
    }
}

// Shown as the program shows it, the last-processed panel is drawn inside the status bar.
TEST_F(StatusBarTest, TheLastProcessedPanelStaysInsideTheBarWhenWorkingByReportGroup)
{
    SetSettings({{"WithProcessUploadLogs", "1"}, {"WithSelectionByReportGroup", "1"}});
    Load();
    window->setGeometry(window->screen()->availableGeometry());
    window->show();
    QCoreApplication::processEvents();
    const StatusPanels& s = *window->stbMenu;
    const QRect last = s.PanelRect("keyLastProcessedDate");
    ASSERT_FALSE(last.isEmpty());
    EXPECT_LE(last.right(), s.width()) << last.right() << " > " << s.width();
    EXPECT_FALSE(s.PanelRect("keyReportGroup").isEmpty());

    // another report group keeps it there
    Ctx().gReportGroupCode = QStringLiteral("RG2");
    window->ShowReportGroupPanel();
    EXPECT_LE(s.PanelRect("keyLastProcessedDate").right(), s.width());
    // and so does the company panel written by a company switch
    window->SetCompanyPanel("Company Selected : Second Company");
    EXPECT_FALSE(s.PanelRect("keyCompany").isEmpty());
    EXPECT_LE(s.PanelRect("keyLastProcessedDate").right(), s.width());
}

// On a 1366 pixels wide window with every panel shown, each panel shows its whole text: the
// panels that do not fit beside the others go to a second row of the bar.
TEST_F(StatusBarTest, EveryShownPanelFitsItsTextOnAWindowOf1366Pixels)
{
    SetSettings({{"WithProcessUploadLogs", "1"}, {"WithSelectionByReportGroup", "1"}});
    Load();
    window->setGeometry(0, 0, 1366, 740);
    window->show();
    QCoreApplication::processEvents();
    const StatusPanels& s = *window->stbMenu;
    ASSERT_EQ(s.width(), 1366);
    for (const QString& key : s.Keys()) {
        if (!s.Visible(key)) continue;
        const QRect r = s.PanelRect(key);
        EXPECT_EQ(s.CutTextAt(r.topLeft() + QPoint(10, 5)), QString()) << key.toStdString() << ": " << s.Text(key).toStdString();
        EXPECT_LT(r.right(), s.width()) << key.toStdString();
        EXPECT_LE(r.bottom(), s.height()) << key.toStdString();
    }
    SaveScreenshot(window.get(), QStringLiteral("status-bar-1366.png"));
}

TEST_F(StatusBarTest, NoProcessingYetLeavesThePrefixAlone)
{
    SetSettings({{"WithProcessUploadLogs", "1"}});
    srv->engine().execute("DELETE FROM tbcProcessUploadLogs");
    Load();
    EXPECT_EQ(window->stbMenu->Text("keyLastProcessedDate"), "Last Processed Date:  ");
}

TEST_F(StatusBarTest, TheCompanyLoaderWritesTheCompanyPanel)
{
    SetSettings({{"WithSelectionByReportGroup", "0"}});
    Load();
    window->SetCompanyPanel("Company Selected : Second Company");
    const StatusPanels& s = *window->stbMenu;
    EXPECT_TRUE(s.Visible("keyCompany"));
    EXPECT_EQ(s.Text("keyCompany"), "Company Selected : Second Company");
    for (const char* key : {"keyServer", "keyUser", "keyCompany"})
        EXPECT_EQ(s.Width(key), ScreenTwips() / 3) << key;
}

} // namespace
// A panel is never narrower than its text while the bar has room: the others give up their room
// beyond their texts first. Only a bar too narrow for the texts cuts the last one, and resting
// the mouse on it tells the whole text.
TEST(StatusPanelsTip, PanelsFitTheirTextsAndOnlyABarTooNarrowCutsOne)
{
    QWidget host;
    host.resize(800, 60);
    auto* s = new StatusPanels(&host);
    s->setSizeGripEnabled(false);
    s->setGeometry(0, 20, 800, 30);
    const QString longText = QStringLiteral("Current User : System Administrator ( ADMIN )");
    const QString cutOff = QStringLiteral("Cut Off: 12/01/2026 - 12/15/2026");
    s->AddPanel(QStringLiteral("keyShort"), QStringLiteral("Server"), 6000, true);
    s->AddPanel(QStringLiteral("keyLong"), longText, 900, true);
    s->AddPanel(QStringLiteral("keyHidden"), longText, 300, false);
    s->AddPanel(QStringLiteral("keyCutOff"), cutOff, 900, true);
    const auto whole = [&](const char* key) {
        const QRect r = s->PanelRect(QString::fromLatin1(key));
        return s->CutTextAt(r.topLeft() + QPoint(10, 5)).isEmpty() && r.right() < s->width();
    };
    // 6000 twips are 400 pixels: the wide panel gives up room so that both narrow ones show whole
    EXPECT_TRUE(whole("keyShort"));
    EXPECT_TRUE(whole("keyLong"));
    EXPECT_TRUE(whole("keyCutOff"));
    EXPECT_GE(s->PanelRect(QStringLiteral("keyLong")).width(), s->fontMetrics().horizontalAdvance(longText));
    EXPECT_TRUE(s->PanelRect(QStringLiteral("keyHidden")).isEmpty());
    EXPECT_EQ(s->Width(QStringLiteral("keyShort")), 6000);   // the width asked for is kept

    s->setGeometry(0, 20, 330, 30);   // too narrow for the texts side by side: a row each
    EXPECT_TRUE(whole("keyShort"));
    EXPECT_TRUE(whole("keyLong"));
    EXPECT_TRUE(whole("keyCutOff"));
    EXPECT_GT(s->PanelRect(QStringLiteral("keyCutOff")).top(), s->PanelRect(QStringLiteral("keyLong")).top());
    EXPECT_GT(s->PanelRect(QStringLiteral("keyLong")).top(), s->PanelRect(QStringLiteral("keyShort")).top());
    EXPECT_EQ(s->sizeHint().height(), 3 * (s->fontMetrics().height() + 10));   // the bar grows by those rows

    s->setGeometry(0, 20, 150, 30);   // a text wider than the whole bar is cut, and the tip tells it
    EXPECT_EQ(s->CutTextAt(s->PanelRect(QStringLiteral("keyLong")).topLeft() + QPoint(10, 5)), longText);
    EXPECT_EQ(s->CutTextAt(QPoint(5000, 10)), QString());   // beyond the last panel
}

} // namespace tallora::test
