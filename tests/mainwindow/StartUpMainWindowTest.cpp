// Start-up with the program's own main window, several companies set up: the company list at
// start-up, a row without a code, and closing the list without a pick.
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/frmSelectCompany.h"
#include "core/modStartUp.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"
#include "server/Engine.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"
#include "suite/ScriptedLogin.h"
#include "tests/mainwindow/RealStartUpFixture.h"
#include "tests/support/WhenLoaded.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

// Runs the real start-up against a demo set for several companies, with a scripted ADMIN login.
class StartUpMainWindow : public RealStartUp {
protected:
    void SetUp() override
    {
        MakeDemo(8, QStringLiteral("demo-password-for-tests"));
        // Turns on several companies and turns off selection by report group, so start-up shows
        // the company list; it adds one company with an empty code and one with code C2.
        srv->engine().exec(QStringLiteral(
            "DELETE FROM tbcPayrollSetup WHERE Property IN ('IsMultipleCompany', 'WithSelectionByReportGroup');"
            "INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('IsMultipleCompany', '1'), "
            "('WithSelectionByReportGroup', '0');"
            "INSERT INTO tbcCompanySetup (Code, CompanyName) VALUES ('', 'A company stored without a code'), "
            "('C2', 'Branch Clinic');"));
        login.Enter(QStringLiteral("ADMIN"), QStringLiteral("demo-password-for-tests"));
    }

    // Acts on the company list once it runs modally.
    static void WhenListOpens(std::function<void(frmSelectCompany&)> act) { WhenLoaded<frmSelectCompany>(std::move(act)); }
    // Searches rows from 1 upward for the name in column 1; returns -1 when no row holds it.
    static int RowOf(const frmSelectCompany& list, const QString& name)
    {
        for (int r = 1; r < list.mshlist->Rows(); ++r)
            if (list.mshlist->TextMatrix(r, 1) == name) return r;
        return -1;
    }
};

TEST_F(StartUpMainWindow, ARowWithoutACodeIsRefusedAndTheListStaysOpen)
{
    bool stillOpen = false;
    // WhenListOpens acts while StartUp is blocked on the modal list, so both clicks happen inside
    // the StartUp call below.
    WhenListOpens([&](frmSelectCompany& list) {
        list.mshlist->setRow(RowOf(list, "A company stored without a code"));
        list.cmdSave->click();
        // Read between the two saves: the refused codeless pick must leave the list shown.
        stillOpen = list.isVisible();
        list.mshlist->setRow(RowOf(list, "Branch Clinic"));
        list.cmdSave->click();
    });
    // The refusal must be exactly the empty-company text, with OK, an exclamation icon and the
    // title "Tallora".
    msgs.Expect(frmSelectCompany::EmptyCompanyText(), vbOK, vbExclamation, QStringLiteral("Tallora"));
    ASSERT_TRUE(StartUp(options));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Ctx().gCompanyCode, "C2");
    ASSERT_TRUE(MainForm());
    EXPECT_TRUE(MainForm()->isVisible());
    EXPECT_EQ(MainForm()->stbMenu->Text(QStringLiteral("keyCompany")), "Company Selected : Branch Clinic");
    // Every expected message box must have been shown, none left waiting.
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(StartUpMainWindow, ClosingTheListWithoutAPickEndsWithoutTheExitQuestion)
{
    // Exit closes the list without a pick; StartUp then returns false, leaves no company code,
    // never loads the main window and shows no message.
    WhenListOpens([](frmSelectCompany& list) { list.cmdExit->click(); });
    EXPECT_FALSE(StartUp(options));   // a message box here would fail the test
    EXPECT_EQ(Ctx().gCompanyCode, "");
    EXPECT_FALSE(MainWindow().IsLoaded());
    EXPECT_TRUE(msgs.Shown.isEmpty());
}

} // namespace
} // namespace tallora::test
