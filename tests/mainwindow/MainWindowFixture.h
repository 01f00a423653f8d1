#pragma once
// The main window over the demo organisation, logged in as the demo administrator.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"
#include "reports/frmReportOption.h"
#include "server/Engine.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"
#include "suite/clsFenwood.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tallora::test {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("; ")).toStdString() << ']'; }

class MainWindowFixture : public ::testing::Test {
protected:
    static inline const QString kAdmin = QStringLiteral("ADMIN");

    void SetUp() override
    {
        srv = std::make_shared<server::Server>(QStringLiteral(":memory:"));
        server::DemoOptions options;
        options.employees = 8;
        options.adminPassword = QStringLiteral("demo-password-for-tests");
        server::CreateDemoData(*srv, options);
        cn = ConnectEmbedded(srv);

        ResetUserContext();
        UserContext& ctx = Ctx();
        ctx.UseConnection(cn.get());
        ctx.gUserId = kAdmin;
        ctx.gUserName = QStringLiteral("System Administrator");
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClearCommandRegistrations();
        frmReportOption::SetPresenter(std::move(previousPresenter));
        ResetUserContext();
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
            srv->engine().execute(QStringLiteral("DELETE FROM tbcPayrollSetup WHERE Property = ?"), {property});
            srv->engine().execute(QStringLiteral("INSERT INTO tbcPayrollSetup (Property, Value) VALUES (?, ?)"),
                                  {property, value});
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

    std::shared_ptr<server::Server> srv;
    std::unique_ptr<Connection> cn;
    ScriptedMessages msgs;
    std::unique_ptr<frmMDIMain> window;
    frmReportOption::Presenter previousPresenter;
};

} // namespace tallora::test
