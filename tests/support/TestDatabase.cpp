#include "tests/support/TestDatabase.h"
#include "server/demo/DemoData.h"
#include "tests/support/PgTestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

namespace tallora::test {

namespace {

std::shared_ptr<server::Server> PgServer(const PgTestDatabase& pg)
{
#if defined(TALLORA_HAVE_LIBPQ)
    const ServerAddress a = ParseServerUri(pg.uri());
    return std::make_shared<server::Server>(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
#else
    Q_UNUSED(pg);
    return nullptr;
#endif
}

QString NewFile()
{
    static int n = 0;
    return QDir::temp().filePath(QStringLiteral("tallora-test-%1-%2.db").arg(QCoreApplication::applicationPid()).arg(++n));
}

std::shared_ptr<server::Server> NewServer(std::shared_ptr<PgTestDatabase>& pg, const QString& file = QString())
{
#if defined(TALLORA_HAVE_LIBPQ)
    if (TestDatabase::OnPostgres()) {
        pg = std::make_shared<PgTestDatabase>(PgTestDatabase::Content::Schema);
        return PgServer(*pg);
    }
#endif
    return std::make_shared<server::Server>(file.isEmpty() ? QStringLiteral(":memory:") : file);
}

} // namespace

bool TestDatabase::OnPostgres() { return qEnvironmentVariable("TALLORA_TEST_ENGINE") == QLatin1String("postgres"); }

TestDatabase::~TestDatabase()
{
    rec.reset();
    cn.reset();
    server.reset();
    if (!file.isEmpty()) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal"),
                                     QStringLiteral("-runs")})
            QFile::remove(file + suffix);
    }
}

std::unique_ptr<Connection> TestDatabase::SecondClient() const
{
    if (pg) return ConnectEmbedded(PgServer(*pg));
    return ConnectEmbedded(std::make_shared<server::Server>(file));
}

TestDatabase::TestDatabase(Organisation organisation, OnFile) : TestDatabase(organisation, OnPostgres() ? QString() : NewFile()) {}

TestDatabase::TestDatabase(Organisation organisation) : TestDatabase(organisation, QString()) {}

TestDatabase::TestDatabase(Organisation organisation, const QString& onFile)
    : server(NewServer(pg, onFile)), cn(ConnectEmbedded(server)), rec(std::make_unique<RecordingConnection>(*cn)), file(onFile)
{
    if (organisation == Organisation::Demo) {
        server::DemoOptions options;
        options.employees = 8;
        options.adminPassword = kDemoAdminPassword;
        server::CreateDemoData(*server, options);
        return;
    }
    server->engine().exec(QStringLiteral(R"(
        INSERT INTO tbcCompanySetup (Code, CompanyName) VALUES ('01', 'Test Company');
        INSERT INTO tbcDepartment (Code, Description) VALUES ('D01', 'Operations'), ('D02', 'Nursing');
        INSERT INTO tbcSectionCode (Code, Description, DepartmentCode) VALUES ('S01', 'Day Shift', 'D01'), ('S02', 'Ward', 'D02');
        INSERT INTO tbcPosition (Code, Description) VALUES ('P01', 'Clerk'), ('P02', 'Nurse');
        INSERT INTO tbcGender (Code, Description) VALUES ('M', 'Male'), ('F', 'Female');
        INSERT INTO tbcReportGroup (Code, Description, CompanyCode) VALUES ('RG1', 'Group One', '01'), ('RG2', 'Group Two', '01');
        INSERT INTO tbcMaster (Empnum, Lastname, Firstname, Middlename, DepartmentCode, SectionCode, PositionCode,
                               GenderCode, EmployeeStatusCode, CompanyCode, ReportGroupCode, MachineNum) VALUES
          ('000001', 'Reyes', 'Ana', 'Luna', 'D01', 'S01', 'P01', 'F', '1', '01', 'RG1', '1'),
          ('000002', 'Santos', 'Jose', 'Cruz', 'D01', 'S01', 'P01', 'M', '1', '01', 'RG1', '2'),
          ('000003', 'O''Brien', 'Mark', '', 'D01', NULL, 'P99', 'M', '1', '01', 'RG1', '3'),
          ('000004', 'Garcia', 'Liza', 'Tan', 'D02', 'S02', 'P02', 'F', '1', '01', 'RG2', '4'),
          ('000009', 'Torres', 'Noel', 'Yap', 'D01', 'S01', 'P01', 'M', '2', '01', 'RG1', '9');
        INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('WithUserLogs', '1'), ('ClientType', '1');
    )"));
}

QString TestDatabase::databaseName() const { return pg ? pg->name() : QStringLiteral("Tallora"); }

std::vector<QStringList> TestDatabase::rows(const QString& sqliteQuery)
{
    std::vector<QStringList> out;
    for (const auto& row : server->engine().query(sqliteQuery).rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("<NULL>")
                      : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                           : v.toString());
        out.push_back(cells);
    }
    return out;
}

} // namespace tallora::test
