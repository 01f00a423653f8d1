#pragma once
// What the screen benchmarks share: a demo organisation in a database file, a message service
// that answers every box without showing it, and the logged-in administrator.
#include "core/HeapSettings.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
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

// A demo organisation of `employees` in a temporary file, the administrator logged in over it and
// every question answered Yes, for as long as the object lives.
class BenchDemo {
public:
    explicit BenchDemo(int employees) : m_cn(DemoDatabase(m_dir.filePath(QStringLiteral("bench.db")), employees))
    {
        SetMessageService(&m_answers);
        LogInAdministrator(*m_cn);
    }
    ~BenchDemo()
    {
        ResetUserContext();
        SetMessageService(nullptr);
    }
    BenchDemo(const BenchDemo&) = delete;
    BenchDemo& operator=(const BenchDemo&) = delete;
    Connection& Cn() { return *m_cn; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_cn;
    YesMessages m_answers;
};

// The main program of a benchmark that drives screens: offscreen, with an application object.
inline int RunScreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetHeapThresholds();   // as main() does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tallora::bench
