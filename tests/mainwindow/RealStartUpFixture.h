#pragma once
// The program's own start-up over a fresh in-memory demo: the real main window installed, the
// login, the report-group and company lists and the messages scripted. A test sets what the
// demo must hold before start-up (MakeDemo), then runs StartUp(options) itself.
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/CommandTable.h"
#include "core/modStartUp.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"
#include "server/Engine.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"
#include "suite/ScriptedChooser.h"
#include "suite/ScriptedLogin.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace tallora::test {

class RealStartUp : public ::testing::Test {
protected:
    // The demo with `employees` employees and the administrator's password; the start-up
    // options connect to it.
    void MakeDemo(int employees, const QString& adminPassword)
    {
        ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        ResetUserContext();
        srv = std::make_shared<server::Server>(QStringLiteral(":memory:"));
        server::DemoOptions demo;
        demo.employees = employees;
        demo.adminPassword = adminPassword;
        server::CreateDemoData(*srv, demo);
        options.databaseLocation = QStringLiteral(":memory:");
        options.splash = false;
        options.connector = [this](const QString&) { return ConnectEmbedded(srv); };
        ClearCommandRegistrations();
        InstallMainWindow();
    }
    void TearDown() override
    {
        Screens().UnloadAll();
        delete MainForm();
        SetMainWindowHost(nullptr);
        ClearCommandRegistrations();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetUserContext();
    }
    QString Scalar(const QString& sqlite, const QVariantList& values = {})
    {
        return srv->engine().scalar(sqlite, values).toString();
    }
    // The employee numbers a grid shows (in whichever column it keeps them), each once, sorted.
    QStringList Shown(const FlexGrid* grid)
    {
        QStringList every;
        for (const QVariantList& r : srv->engine().query(QStringLiteral("SELECT Empnum FROM tbcMaster"), {}).rows)
            every << r[0].toString();
        QStringList out;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                if (every.contains(grid->TextMatrix(r, c))) out << grid->TextMatrix(r, c);
        out.sort();
        out.removeDuplicates();
        return out;
    }

    std::shared_ptr<server::Server> srv;
    StartUpOptions options;
    ScriptedMessages msgs;
    Norvik_User::ScriptedLogin login;
    Fenwood::ScriptedChooser lists;
};

} // namespace tallora::test
