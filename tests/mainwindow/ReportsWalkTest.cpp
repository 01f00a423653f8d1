// The Reports menu walked through the main window's dispatcher on the processed demo.
#include "core/CommandTable.h"
#include "mainwindow/frmMDIMain.h"
#include "reports/ReportCatalogue.h"
#include "suite/clsFenwood.h"
#include "tests/reports/DemoReportsFixture.h"
#include "tests/support/Printers.h"

#include <QLabel>

using namespace tallora;
using namespace tallora::reports;
using test::DemoReports;

namespace {

// Through the main window's dispatcher, as a user walks the Reports menu: every report command
// that a menu entry offers opens its report with rows (the two posting reports directly).
TEST_F(DemoReports, EveryReportCommandOfTheMenuOpensAReportWithRows)
{
    Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
    Ctx().gSetup();
    frmMDIMain main;
    main.Form_Load();
    QStringList empty, offered;
    for (const CommandInfo& c : CommandTable::Rows()) {
        if ((c.kind != CommandKind::Report && c.kind != CommandKind::DirectReport) || !c.offered) continue;
        SCOPED_TRACE(c.key.toStdString());
        offered << c.key;
        const int before = int(Reports().Viewers().size());
        main.RunCommand(c.key);
        if (c.kind == CommandKind::Report) {
            auto* f = Screens().Find<frmReportOptionForm>();
            ASSERT_TRUE(f);
            if (const CatalogueEntry* e = FindReport(c.reportCode); e && e->needsScheduleCode) {
                f->txtReport[4]->setText(QStringLiteral("VL"));
                f->lblDescription[4]->setText(QStringLiteral("Vacation Leave"));
            }
            f->cmdOK_Click();
            // closed before the next command: an open screen keeps the dates it has
            Screens().Unload<frmReportOptionForm>();
        }
        ASSERT_EQ(int(Reports().Viewers().size()), before + 1);
        frmReportViewer* v = Reports().Viewers().back();
        EXPECT_GE(v->Report()->PageCount(), 1);
        if (v->Report()->Rows().empty()) empty << c.key;
        if (c.reportCode == 47) Shot(v, QStringLiteral("dtr-summary"));
        v->close();
    }
    EXPECT_EQ(offered.size(), 29);
    EXPECT_EQ(empty, QStringList()) << "without rows on the demo";
}

// After Exit is confirmed the report viewers close with the main window, by the menu's Exit
// and by the close box; "No" keeps them.
TEST_F(DemoReports, OpenViewersCloseWithTheMainWindowOnceExitIsConfirmed)
{
    auto open = [&] {
        for (int code : {12, 47}) {
            ASSERT_TRUE(Run(code));
            Screens().Unload<frmReportOptionForm>();
        }
    };
    {
        open();
        frmMDIMain window;
        window.show();
        msgs.Expect("Are you sure you want to exit?", vbNo);
        EXPECT_FALSE(window.ExitCommand());
        EXPECT_EQ(Reports().Viewers().size(), 2);
        msgs.Expect("Are you sure you want to exit?", vbYes);
        EXPECT_TRUE(window.ExitCommand());
        EXPECT_TRUE(Reports().Viewers().isEmpty());
    }
    {
        open();
        frmMDIMain window;
        window.show();
        msgs.Expect("Are you sure you want to exit?", vbYes);
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(Reports().Viewers().isEmpty());
    }
}

} // namespace
