#pragma once
// Two timekeepers on one database, each with a connection of its own: two programs on one
// database file, or, with TALLORA_TEST_ENGINE=postgres, two clients of a fresh database on the
// server (the file starts with the schema alone, the server's database with TestDatabase's small
// organisation).
//
//   TwoTimekeepers two;
//   ChangeRequestData mine(*two.first), theirs(*two.second);
#include "platform/db/Connection.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <memory>

namespace tallora::test {

struct TwoTimekeepers {
    QTemporaryDir dir;
    std::unique_ptr<TestDatabase> server;   // keeps the server's database while both are connected
    std::unique_ptr<Connection> first, second;

    TwoTimekeepers()
    {
        if (TestDatabase::OnPostgres()) {
            server = std::make_unique<TestDatabase>();
            const ServerAddress where = ParseServerUri(server->pg->uri());
            first = OpenServerConnection(where, QString());
            second = OpenServerConnection(where, QString());
        } else {
            const QString file = dir.filePath(QStringLiteral("shared.db"));
            first = OpenEmbeddedConnection(file);
            second = OpenEmbeddedConnection(file);
        }
    }
    ~TwoTimekeepers()
    {
        first.reset();
        second.reset();
        server.reset();
    }
};

} // namespace tallora::test
