#pragma once
// The main window over the demo organisation, logged in as the demo administrator, on the
// screen-test fixture (its demo database, scripted messages and recording connection).
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"
#include "core/CommandTable.h"
#include "core/clsCompanySetup.h"
#include "core/modStartUp.h"
#include "latepayroll/Registration.h"
#include "overtime/Registration.h"
#include "periods/Registration.h"
#include "processing/Registration.h"
#include "punchlogs/Registration.h"
#include "reports/Registration.h"
#include "scheduleentry/Registration.h"
#include "shifts/Registration.h"
#include "toplevel/Registration.h"
#include "mainwindow/frmMDIMain.h"
#include "reports/frmReportOption.h"
#include "suite/clsFenwood.h"
#include "tests/support/Printers.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScreenFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tallora::test {

class MainWindowFixture : public ScreenTest {
protected:
    static inline const QString kAdmin = QStringLiteral("ADMIN");

    MainWindowFixture() : ScreenTest(Organisation::Demo) {}
    // On a database file, for a second client (TestDatabase::SecondClient).
    explicit MainWindowFixture(TestDatabase::OnFile onFile) : ScreenTest(Organisation::Demo, onFile) {}

    void SetUp() override
    {
        ScreenTest::SetUp();
        UserContext& ctx = Ctx();
        ctx.gUserId = kAdmin;
        ctx.gUserName = QStringLiteral("System Administrator");
        ctx.gUserLevel = QStringLiteral("04");   // the demo administrator's level: every department
        ctx.gConnection.DbServer = QStringLiteral("demo-server");
        ctx.gReportGroupCode = QStringLiteral("RG1");
        ctx.gListProvider = std::make_unique<Fenwood::clsFenwood>(*cn);
        ctx.gPayrollSetup().PayrollSetup();
        ctx.gPayrollSetup().Load_CurrentTimekeepingSettings();
        ctx.gPayrollSetup().Load_LockSettings(ctx.gPayrollSetup().PayrollDate(), ctx.gReportGroupCode);

        ClearCommandRegistrations();
        frmReportOption::Instance().Reset();
        // The report screen stands in as a presenter that only keeps the values.
        previousPresenter = frmReportOption::SetPresenter([](frmReportOption&) {});
    }

    void TearDown() override
    {
        Screens().UnloadAll();
        window.reset();
        ClearCommandRegistrations();
        frmReportOption::SetPresenter(std::move(previousPresenter));
        ScreenTest::TearDown();
    }

    // Creates and loads the main window.
    frmMDIMain& Load()
    {
        window = std::make_unique<frmMDIMain>();
        window->Form_Load();
        return *window;
    }

    // Sets settings rows (property -> value) and rereads the settings.
    void SetSettings(const std::map<QString, QString>& values)
    {
        for (const auto& [property, value] : values) {
            Setting(property, value);
        }
        Ctx().gPayrollSetup().PayrollSetup();
    }

    // Grants the administrator exactly these right codes (every other right "0").
    void GrantOnly(const QStringList& codes)
    {
        srv->engine().execute(QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = '0' WHERE UserID = ?"), {kAdmin});
        for (const QString& code : codes)
            srv->engine().execute(QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = '1' WHERE UserID = ? AND Code = ?"),
                                  {kAdmin, code});
    }

    // The demo database's server and connections under their short names.
    std::shared_ptr<server::Server>& srv = db.server;
    std::unique_ptr<Connection>& cn = db.cn;
    std::unique_ptr<RecordingConnection>& rec = db.rec;
    std::unique_ptr<frmMDIMain> window;
    frmReportOption::Presenter previousPresenter;
};

// The real main window over the demo, installed and shown as the program shows it, for walks
// from a menu key through the dispatcher. Register the areas the walk needs, then ShowMain().
// Picture() saves a screen when TALLORA_SCREENSHOTS names a folder.
class ShownMainWindow : public MainWindowFixture {
protected:
    ShownMainWindow() = default;
    explicit ShownMainWindow(TestDatabase::OnFile onFile) : MainWindowFixture(onFile) {}
    void ShowMain()
    {
        InstallMainWindow();
        main = static_cast<frmMDIMain*>(MainWindow().Load());
        main->resize(1100, 760);
        main->show();
    }
    void TearDown() override
    {
        Screens().UnloadAll();
        delete MainForm();
        SetMainWindowHost(nullptr);
        MainWindowFixture::TearDown();
    }
    static void Picture(QWidget* w, const QString& name) { SaveScreenshot(w, name); }
    // Every area's commands, and the company profile and the user's level and departments as the
    // start-up loads them (the late screens propose the profile's payroll date, and list the
    // employees the level reaches): for walks over the whole dispatcher's table.
    void RegisterEveryArea()
    {
        RegisterTopLevel();
        RegisterProcessing();
        RegisterShifts();
        RegisterPeriods();
        RegisterPunchLogs();
        RegisterScheduleEntry();
        RegisterReports();
        RegisterOvertime();
        RegisterLatePayroll();
        Ctx().gCompanySetup().RefreshCompany();
        Ctx().gUserLevel.clear();
        LoadUserLevel();
    }
    frmMDIMain* main = nullptr;
};

} // namespace tallora::test
