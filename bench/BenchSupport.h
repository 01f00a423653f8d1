#pragma once
// What the screen benchmarks share: a demo organisation in a database file, a message service
// that answers every box without showing it, and the logged-in administrator.
#include "core/HeapSettings.h"
#include "core/UserContext.h"
#include "core/modStartUp.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"
#include "server/Clock.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <unistd.h>
#include <ctime>
#include <QFile>
#include <QDir>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <benchmark/benchmark.h>
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#include "server/pg/Schema.h"
#include <libpq-fe.h>
#endif

namespace tallora::bench {

// The processor time this thread has had: the part of a run's time that the machine's load does
// not stretch (the program's own is read the same way, from its main thread's schedstat).
inline double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The processor time the server's processes have had: the children of the postmaster whose
// process number TALLORA_BENCH_SERVER_PID gives (a cluster on this machine); 0 without it.
inline double ServerCpuSeconds()
{
    bool ok = false;
    const qint64 postmaster = qEnvironmentVariableIntValue("TALLORA_BENCH_SERVER_PID", &ok);
    if (!ok) return 0;
    double total = 0;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        name.toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/") + name + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        // after the command's name (in parentheses): state, ppid, ..., utime and stime 12th and 13th
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (f.size() < 13 || f[1].toLongLong() != postmaster) continue;
        total += double(f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    return total;
}

// Answers every question with Yes and every notice with OK, without showing anything.
class YesMessages : public MessageService {
public:
    int Show(const QString&, int style, const QString&) override { return (style & 7) == vbYesNo ? vbYes : vbOK; }
    std::optional<QString> Input(const QString&, const QString&, const QString&) override { return QString(); }
};

// The moment the benchmarks' demo organisations are made at: noon of 18 December 2026, when the
// demo's current period (the 1st to the 15th, paid on the 20th) has been worked to its last day.
// The demo takes its period, its days and its last punch from the clock, so that a demo made at
// one fixed moment is the same organisation, and gives the same figures, whatever the day the
// benchmark runs.
inline QDateTime DemoMoment() { return QDateTime(QDate(2026, 12, 18), QTime(12, 0)); }

// The clock at DemoMoment() for as long as the object lives, then the system's again.
class DemoClock {
public:
    DemoClock() { server::SetClock(DemoMoment()); }
    ~DemoClock() { server::SetClock(QDateTime()); }
    DemoClock(const DemoClock&) = delete;
    DemoClock& operator=(const DemoClock&) = delete;
};

// A demo organisation of `employees` active employees in a new database file, made at
// DemoMoment(); its connection.
inline std::unique_ptr<Connection> DemoDatabase(const QString& file, int employees)
{
    {
        const DemoClock clock;
        server::Server srv(file);
        server::DemoOptions options;
        options.employees = employees;
        options.adminPassword = QStringLiteral("bench-only");
        server::CreateDemoData(srv, options);
    }
    return OpenEmbeddedConnection(file);
}

// The PostgreSQL server a benchmark runs on instead of a database file: TALLORA_BENCH_PG, a libpq
// URI of a server whose user may create databases (as `scripts/pg-cluster.sh start` prints it);
// empty for the file.
inline QString BenchServerUri() { return qEnvironmentVariable("TALLORA_BENCH_PG"); }

// A demo organisation of `employees` in a database of its own on the server `serverUri` names,
// made at DemoMoment() as `tallora --server URI --demo --create-only` makes it, and dropped again with the object.
class ServerDemo {
public:
    ServerDemo(const QString& serverUri, int employees) : m_serverUri(serverUri)
    {
#if defined(TALLORA_HAVE_LIBPQ)
        m_name = QStringLiteral("tallora_bench_%1").arg(QCoreApplication::applicationPid());
        Admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        Admin(QStringLiteral("CREATE DATABASE %1 %2").arg(m_name, QLatin1String(server::pg::kDatabaseLocale)));
        ServerAddress where = ParseServerUri(serverUri);
        where.database = m_name;
        {
            const DemoClock clock;   // the same organisation as on a file
            server::Server srv(server::pg::OpenPostgresEngine({where.host, where.port, where.database, where.user},
                                                              qEnvironmentVariable("PGPASSWORD")));
            server::DemoOptions options;
            options.employees = employees;
            options.adminPassword = QStringLiteral("bench-only");
            server::CreateDemoData(srv, options);
            // the statistics a site's database has (autovacuum gathers them soon after a load),
            // so that no run is planned without them or meets their gathering
            srv.engine().exec(QStringLiteral("VACUUM ANALYZE"));
        }
        m_where = where;
        m_cn = Open();
#else
        Q_UNUSED(employees);
        throw std::runtime_error("built without libpq: no benchmark on a server");
#endif
    }
    ~ServerDemo()
    {
        m_cn.reset();
        try {
            if (!m_name.isEmpty()) Admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    ServerDemo(const ServerDemo&) = delete;
    ServerDemo& operator=(const ServerDemo&) = delete;
    std::unique_ptr<Connection>& Cn() { return m_cn; }
    // Another connection to the demo's database (a second user's session).
    std::unique_ptr<Connection> Open() const { return OpenServerConnection(m_where, qEnvironmentVariable("PGPASSWORD")); }

private:
    // A statement on the server's own database (the benchmark's database's name is a plain word).
    void Admin(const QString& sql) const
    {
#if defined(TALLORA_HAVE_LIBPQ)
        PGconn* cn = PQconnectdb(m_serverUri.toUtf8().constData());
        PQsetNoticeProcessor(cn, [](void*, const char*) {}, nullptr);
        PGresult* r = PQstatus(cn) == CONNECTION_OK ? PQexec(cn, sql.toUtf8().constData()) : nullptr;
        const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string why = PQerrorMessage(cn);
        PQclear(r);
        PQfinish(cn);
        if (!ok) throw std::runtime_error(sql.toStdString() + ": " + why);
#else
        Q_UNUSED(sql);
#endif
    }
    QString m_serverUri;
    QString m_name;
    ServerAddress m_where;
    std::unique_ptr<Connection> m_cn;
};

// The administrator logged in over `cn`, every department in reach, the settings read. With
// TALLORA_BENCH_USER naming another user (e.g. 001007, the demo's level-02 timekeeper) that user
// instead, his level and departments read as the start-up reads them and his reach held by the
// database as the login holds it (TALLORA_BENCH_WITHOUT_REACH set: not held).
// `user` (empty: the administrator) logged in over `cn`, as LogInAdministrator does it; his reach
// held by the database only with `holdReach` (a connection holds it once).
inline void LogIn(Connection& cn, const QString& user, bool holdReach)
{
    ResetUserContext();
    Ctx().UseConnection(&cn);
    Ctx().gUserId = QStringLiteral("ADMIN");
    Ctx().gUserLevel = QStringLiteral("04");
    if (!user.isEmpty()) {
        Ctx().gUserId = user;
        Ctx().gUserLevel.clear();   // (no level row: none)
        LoadUserLevel();
        if (holdReach) cn.HoldReach(user);
    }
    Ctx().gPayrollSetup().PayrollSetup();
}

inline void LogInAdministrator(Connection& cn)
{
    // (TALLORA_BENCH_WITHOUT_REACH: the same user without it, to measure what it costs)
    LogIn(cn, qEnvironmentVariable("TALLORA_BENCH_USER"), !qEnvironmentVariableIsSet("TALLORA_BENCH_WITHOUT_REACH"));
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
