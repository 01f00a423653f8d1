/*
 * Builds the database behind each TestDatabase: an embedded SQLite server in memory or on a file,
 * or, when TALLORA_TEST_ENGINE is "postgres" and libpq is built in, a server on a PostgreSQL
 * database made by PgTestDatabase. NewServer chooses by Organisation. Small gets the schema plus
 * rows inserted by the constructor. Demo is reused from a cached SQLite image or a PostgreSQL
 * template, keyed by a hash of the server library, schema scripts, demo options and today's date.
 * FreshDemo is built anew. The destructor releases the connections before the server, then removes
 * the database file and its side files.
 */
#include "server/Clock.h"
#include "tests/support/TestDatabase.h"
#include "server/demo/DemoData.h"
#include "server/SchemaScripts.h"
#include "server/SqliteEngine.h"
#include "tests/support/PgTestDatabase.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

namespace tallora::test {

namespace {

// Opens a new server on the PgTestDatabase's address; several of these can share one database,
// which is how SecondClient works.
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

// The process id and the counter keep names apart between test programs running side by side and
// within one program: pid 4321 gives tallora-test-4321-1.db, then -2.db.
QString NewFile()
{
    static int n = 0;
    return QDir::temp().filePath(QStringLiteral("tallora-test-%1-%2.db").arg(QCoreApplication::applicationPid()).arg(++n));
}

// The options are the same for every demo, so they can be part of the cache key.
server::DemoOptions TestDemo()
{
    server::DemoOptions options;
    options.employees = 8;
    options.adminPassword = TestDatabase::kDemoAdminPassword;
    return options;
}

// What the tests' demo organisation holds depends on besides today's date: the server library
// (the demo's code and the schema scripts are in it, and every test program links it; without
// it, this program), the schema scripts and the options.
const QByteArray& ProgramDemoKey()
{
    // The key is computed once per process; the library's path, size and modification time stand
    // for its contents.
    static const QByteArray key = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QFileInfo program(QStringLiteral(TALLORA_SERVER_LIBRARY));
        // If the library file is not found, the running test program is hashed in its place.
        if (!program.exists()) program = QFileInfo(QCoreApplication::applicationFilePath());
        hash.addData(QStringLiteral("%1|%2|%3|").arg(program.absoluteFilePath()).arg(program.size())
                         .arg(program.lastModified().toMSecsSinceEpoch()).toUtf8());
        for (const server::SchemaScript& script : server::SchemaScripts()) {
            // The terminating NUL is hashed with each text, so "ab" followed by "c" cannot hash
            // like "a" followed by "bc".
            hash.addData(QByteArrayView(script.name, qstrlen(script.name) + 1));
            hash.addData(QByteArrayView(script.sql, qstrlen(script.sql) + 1));
        }
        const server::DemoOptions o = TestDemo();
        // The two-argument arg fills %2 with adminId and %3 with adminPassword.
        hash.addData(QStringLiteral("|%1|%2|%3|%4").arg(o.employees).arg(o.adminId, o.adminPassword).arg(o.seed).toUtf8());
        return hash.result();
    }();
    return key;
}

// The key of the demo made today (the demo lays its periods out around today's date).
QString DemoKey(const QDate& today, const QString& more = QString())
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(ProgramDemoKey());
    hash.addData((today.toString(Qt::ISODate) + QLatin1Char('|') + more).toUtf8());
    // Only the first 24 hex digits are kept, enough for a file or database name; `more` lets
    // PostgreSQL keys include the template's name.
    return QString::fromLatin1(hash.result().toHex().left(24));
}

// A demo made across midnight, keyed by the day before, is not kept.
struct DayChanged {};

void MakeDemo(server::Server& server, const QDate& keyedBy)
{
    server::CreateDemoData(server, TestDemo());
    // The data was laid out around a date that no longer matches the key, so the caller uses it
    // but must not keep it.
    if (server::ClockToday() != keyedBy) throw DayChanged();
}

// The embedded demo: a copy of the image a test program of this build saved today, or made anew
// (and its image saved, under a temporary name renamed into place, so that programs running side
// by side never read one half written; older images are removed).
std::shared_ptr<server::Server> EmbeddedDemo()
{
    const QDir dir(QStringLiteral(TALLORA_DEMO_CACHE));
    const QString prefix = QStringLiteral("demo-");
    const QDate today = server::ClockToday();
    const QString image = dir.filePath(prefix + DemoKey(today) + QStringLiteral(".sqlite"));
    if (QFileInfo::exists(image)) {
        try {
            auto engine = std::make_unique<server::SqliteEngine>(QStringLiteral(":memory:"));
            // The image is copied into a fresh in-memory engine, so each test changes only its own
            // copy.
            engine->copyFrom(image);
            return std::make_shared<server::Server>(std::move(engine));
        } catch (const server::ServerError&) {
            // one that cannot be read is made again
        }
    }
    auto engine = std::make_unique<server::SqliteEngine>(QStringLiteral(":memory:"));
    // A reference is kept before ownership moves into the Server, so the finished engine can still
    // be copied to disk.
    server::SqliteEngine& made = *engine;
    auto server = std::make_shared<server::Server>(std::move(engine));
    try {
        MakeDemo(*server, today);
    } catch (const DayChanged&) {
        // A demo made across midnight serves this test but is never saved.
        return server;
    }
    // If the cache folder cannot be made, the demo is still returned, just not cached.
    if (!QDir().mkpath(dir.path())) return server;
    // The process id in the temporary name keeps two programs saving at once from writing the same
    // file.
    const QString part = image + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    try {
        made.copyTo(part);
        // Older images are removed only when the rename into place succeeded.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(image).constData()) == 0)
            for (const QString& old : dir.entryList({prefix + QStringLiteral("*.sqlite")}, QDir::Files))
                if (dir.filePath(old) != image) QFile::remove(dir.filePath(old));
    } catch (const server::ServerError&) {
        // the next test makes it again
    }
    // The partial file is removed in every case; after a successful rename nothing by that name is
    // left.
    QFile::remove(part);
    return server;
}

// `pg` is filled in here, before the server is made; PostgreSQL is tried only when libpq is built
// in.
std::shared_ptr<server::Server> NewServer(std::shared_ptr<PgTestDatabase>& pg, Organisation organisation,
                                          const QString& file)
{
#if defined(TALLORA_HAVE_LIBPQ)
    if (TestDatabase::OnPostgres()) {
        if (organisation == Organisation::Demo) {
            const QDate today = server::ClockToday();
            try {
                // PgTestDatabase gets a name built from the day's key and the template's name,
                // plus a callback that fills the demo if that database has to be made.
                pg = std::make_shared<PgTestDatabase>(QStringLiteral("tallora_demo_") + DemoKey(today, PgTestDatabase::TemplateName()),
                                                      [&](server::Server& server) { MakeDemo(server, today); });
            } catch (const DayChanged&) {
                // If the day changed during the build, the test falls back to a schema-only
                // database with its own fresh demo.
                organisation = Organisation::FreshDemo;
            }
        }
        // Small, FreshDemo and the fallback all start from a database holding only the schema.
        if (!pg) pg = std::make_shared<PgTestDatabase>(PgTestDatabase::Content::Schema);
        auto server = PgServer(*pg);
        if (organisation == Organisation::FreshDemo) server::CreateDemoData(*server, TestDemo());
        return server;
    }
#endif
    // Only an in-memory demo uses the cache; a demo on a file is made anew.
    if (organisation == Organisation::Demo && file.isEmpty()) return EmbeddedDemo();
    // (a demo on a file of its own, for a second client, is made anew)
    auto server = std::make_shared<server::Server>(file.isEmpty() ? QStringLiteral(":memory:") : file);
    // Small gets just the schema here; the constructor inserts its rows.
    if (organisation != Organisation::Small) server::CreateDemoData(*server, TestDemo());
    return server;
}

} // namespace

bool TestDatabase::OnPostgres() { return qEnvironmentVariable("TALLORA_TEST_ENGINE") == QLatin1String("postgres"); }

// rec wraps *cn, so it goes first, and both go before the server. Then the file is removed along
// with SQLite's -wal, -shm and -journal files and a "-runs" file.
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

// The file gets a fresh temporary path, except on PostgreSQL, where `file` stays empty.
TestDatabase::TestDatabase(Organisation organisation, OnFile) : TestDatabase(organisation, OnPostgres() ? QString() : NewFile()) {}

TestDatabase::TestDatabase(Organisation organisation) : TestDatabase(organisation, QString()) {}

// pg is declared first, so it already exists when NewServer assigns it; rec records what passes
// through cn.
TestDatabase::TestDatabase(Organisation organisation, const QString& onFile)
    : server(NewServer(pg, organisation, onFile)), cn(ConnectEmbedded(server)), rec(std::make_unique<RecordingConnection>(*cn)), file(onFile)
{
    // Only Small gets these rows. Employee 000003 has a NULL section, position P99 with no
    // tbcPosition row, and a quoted last name. Employee 000009 has status '2'.
    if (organisation != Organisation::Small) return;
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

// "Tallora" is returned whenever no PostgreSQL database is in use, including on a file.
QString TestDatabase::databaseName() const { return pg ? pg->name() : QStringLiteral("Tallora"); }

std::vector<QStringList> TestDatabase::rows(const QString& sqliteQuery)
{
    std::vector<QStringList> out;
    // The query goes to the engine as given; cells are rendered the same way TableDump renders
    // them.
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
