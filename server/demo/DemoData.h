#pragma once
#include <QString>

namespace tallora::server {

class Server;

struct DemoOptions {
    int employees = 60;                  // active employees of the main company
    QString adminId = QStringLiteral("ADMIN");
    QString adminPassword;               // required: never built in
    // The demo's other users (the nursing timekeeper, the head of Security) log in with the
    // administrator's password when true, as on a file made to try the program out; when false
    // (a shared server, where a site goes on to work) no password they could be given works:
    // their stored hash is that of a random password nobody is told.
    bool usersShareAdminPassword = true;
    unsigned seed = 20261212;            // the same options give the same organisation
};

// The sample punch file of a demo made in a database file: where it goes and, when it was not
// written, why ("" when it was).
struct DemoPunchFile {
    QString path;   // "" for a database without a file (in memory, a server)
    QString notWritten;
};

// Where the sample punch file of a demo database goes: beside it, under a name of its own
// ("tallora-demo-attlog.dat"), never a clock's "attlog.dat"; "" for a database without a path.
QString DemoPunchFilePath(const QString& databasePath);

// Fills an empty database with a realistic organisation: two companies, departments,
// sections, positions, report groups, employees (a few inactive), settings and the
// administrator of the login table. Runs in one transaction. Throws ServerError when the
// database already holds employees or no administrator password is given. Once it is
// committed, the punches waiting to be imported go into the sample punch file beside a database
// file, unless a file of that name is already there; the answer says where and whether.
DemoPunchFile CreateDemoData(Server& server, const DemoOptions& options);

// True when the database holds no employee yet.
bool IsEmptyDatabase(Server& server);

} // namespace tallora::server
