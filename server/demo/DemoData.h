#pragma once
#include <QString>

namespace tallora::server {

class Server;

struct DemoOptions {
    int employees = 60;                  // active employees of the main company
    QString adminId = QStringLiteral("ADMIN");
    QString adminPassword;               // required: never built in
    unsigned seed = 20261212;            // the same options give the same organisation
};

// Fills an empty database with a realistic organisation: two companies, departments,
// sections, positions, report groups, employees (a few inactive), settings and the
// administrator of the login table. Runs in one transaction. Throws ServerError when the
// database already holds employees or no administrator password is given.
void CreateDemoData(Server& server, const DemoOptions& options);

// True when the database holds no employee yet.
bool IsEmptyDatabase(Server& server);

} // namespace tallora::server
