#pragma once
#include "platform/db/Connection.h"
#include "server/Server.h"
#include <memory>

namespace tallora::test {

enum class Organisation {
    Small,   // the organisation below
    Demo,    // the demo organisation (CreateDemoData) with 8 active employees, logged-in ADMIN
    FreshDemo,   // the same, made anew for the test rather than copied (see below)
};

// An embedded server in memory with the whole schema and a small organisation:
// company "01", departments D01/D02, sections S01 (D01) and S02 (D02), report groups RG1/RG2,
// employees 000001..000004 active (000004 in D02/RG2), 000009 inactive.
// `cn` is the program's connection; `sent` records every text sent through `rec`.
class PgTestDatabase;

// The demo organisation is made once and each test given a copy: the first test of a program
// to need it on a day saves an image of it (beside the program, in demo-cache/) that later ones
// load into their own database in memory; on PostgreSQL it is a template database, made as the
// schema's template is, that each test's database is a copy of. The image and the template are
// named by all that could change what the demo holds: the program itself (rebuilt whenever the
// demo's code or a schema script changes), the schema scripts, the options and today's date.
//
// With TALLORA_TEST_ENGINE=postgres (and TALLORA_TEST_PG naming a server) the server runs on a
// fresh PostgreSQL database of its own instead, dropped with the object.
struct TestDatabase {
    explicit TestDatabase(Organisation organisation = Organisation::Small);
    // On a database file of its own (removed with the object) instead of one in memory, so that
    // a second client can open it (SecondClient); on PostgreSQL as above.
    struct OnFile {};
    TestDatabase(Organisation organisation, OnFile);
    // The same on a database file of that path in place of memory (removed with the object; on
    // PostgreSQL as above), for a test in which a second program opens the same database.
    TestDatabase(Organisation organisation, const QString& onFile);
    ~TestDatabase();
    // Whether the tests run on PostgreSQL (TALLORA_TEST_ENGINE=postgres).
    static bool OnPostgres();
    std::shared_ptr<PgTestDatabase> pg;   // first member: the database outlives the server
    static inline const QString kDemoAdminPassword = QStringLiteral("demo-password-for-tests");
    std::shared_ptr<server::Server> server;
    std::unique_ptr<Connection> cn;
    std::unique_ptr<RecordingConnection> rec;
    QString file;   // the database file ("" in memory or on PostgreSQL)

    // The name of the database the connection is on, as the connection gives it: "Tallora" for
    // the embedded one in memory, the fresh database's own on PostgreSQL.
    QString databaseName() const;

    // Another program's connection to the same database: a second server on the same file, or
    // a second client of the PostgreSQL database.
    std::unique_ptr<Connection> SecondClient() const;

    // Runs a query on the engine directly and returns the rows as texts (NULL as "<NULL>").
    std::vector<QStringList> rows(const QString& sqliteQuery);
};

} // namespace tallora::test
