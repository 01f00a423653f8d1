#pragma once
// What the screen benchmarks share: a demo organisation in a database file, a message service
// that answers every box without showing it, and the logged-in administrator.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace tallora::bench {

// Answers every question with Yes and every notice with OK, without showing anything.
class YesMessages : public MessageService {
public:
    int Show(const QString&, int style, const QString&) override { return (style & 7) == vbYesNo ? vbYes : vbOK; }
    std::optional<QString> Input(const QString&, const QString&, const QString&) override { return QString(); }
};

// A demo organisation of `employees` active employees in a new database file; its connection.
inline std::unique_ptr<Connection> DemoDatabase(const QString& file, int employees)
{
    {
        server::Server srv(file);
        server::DemoOptions options;
        options.employees = employees;
        options.adminPassword = QStringLiteral("bench-only");
        server::CreateDemoData(srv, options);
    }
    return OpenEmbeddedConnection(file);
}

// The administrator logged in over `cn`, every department in reach, the settings read.
inline void LogInAdministrator(Connection& cn)
{
    ResetUserContext();
    Ctx().UseConnection(&cn);
    Ctx().gUserId = QStringLiteral("ADMIN");
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
}

// The main program of a benchmark that drives screens: offscreen, with an application object.
inline int RunScreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tallora::bench
