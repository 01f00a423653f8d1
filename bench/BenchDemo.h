#pragma once
// What the benchmarks over the demo share: a demo organisation of a given size in a file, opened
// as the program's connection with the administrator logged in and every question answered Yes.
//
//   BenchDemo demo(2000);          // lives as long as the benchmark needs the connection
//   ... Ctx().SQLConnection() ...
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace tallora {

// Answers every question with Yes and every notice with OK, without showing anything.
class YesMessages : public MessageService {
public:
    int Show(const QString&, int style, const QString&) override { return (style & 7) == vbYesNo ? vbYes : vbOK; }
    std::optional<QString> Input(const QString&, const QString&, const QString&) override { return QString(); }
};

class BenchDemo {
public:
    explicit BenchDemo(int employees)
    {
        const QString file = m_dir.filePath(QStringLiteral("bench.db"));
        {
            server::Server srv(file);
            server::DemoOptions options;
            options.employees = employees;
            options.adminPassword = QStringLiteral("bench-only");
            server::CreateDemoData(srv, options);
        }
        m_cn = OpenEmbeddedConnection(file);
        SetMessageService(&m_answers);
        ResetUserContext();
        Ctx().UseConnection(m_cn.get());
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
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

// The main() of a benchmark that drives screens: an application on the offscreen platform.
inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tallora
