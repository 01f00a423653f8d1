#pragma once
// The program's command line.
//
//   --database FILE          the database the login dialog proposes
//   --server URI             the database server the login dialog proposes instead (an address
//                            postgresql://user@host:port/database; its password at the login, in
//                            PGPASSWORD or in ~/.pgpass); not with --database
//   --demo                   create the demo organisation in a new database
//   --demo-employees N       size of the demo (a whole number from 1 to 100000)
//   --admin-password-stdin   the administrator's password of a new demo database, read from the
//                            first line of standard input (else TALLORA_ADMIN_PASSWORD, else
//                            generated and printed once)
//   --admin-password P       the same on the command line, where every local user can read it
//                            while the program runs: the program then only creates the database
//                            and ends
//   --create-only            with --demo: create the demo database and end; with --server: give
//                            the server's database its tables and end (refused alone: a new file
//                            without the demo would hold no user)
//   --grant-login ROLE       with --server (as the database's owner): give the timekeepers'
//                            login role ROLE the rights the program needs on the database, and end
//   --setting NAME=VALUE     change one of the site's settings (a row of tbcPayrollSetup) in the
//                            database of --database or --server, and end
//   --open KEY               once the user has logged in, issue the command KEY as a launcher of
//                            the suite would (repeatable; in order): one of the keys no menu entry
//                            offers (CommandTable::KeysNoMenuOffers), whose right the dispatcher
//                            judges
#include "platform/db/Connection.h"
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace tallora {

struct StartOptions {
    QString database;
    bool demo = false;
    int demoEmployees = 60;
    QString adminPassword;
    bool createOnly = false;
    bool passwordOnCommandLine = false;
    std::optional<ServerAddress> server;   // --server
    QString grantLogin;                    // --grant-login
    QString setting;                       // --setting NAME=VALUE
    QStringList open;                      // --open KEY, each in the order given
    QString error;                         // a command line the program refuses, and why
};

// (returns the options it added: every option of the program)
QList<QCommandLineOption> AddStartOptions(QCommandLineParser& parser, const QString& defaultDatabase);
// The program's arguments without the window system's own options (-platform NAME, -style NAME,
// -reverse, ...), which the toolkit reads itself: the rest is judged before a display is opened.
QStringList WithoutToolkitOptions(const QStringList& arguments);
// The options of a parsed command line; `input` is standard input, `environment` the value of
// TALLORA_ADMIN_PASSWORD.
StartOptions ReadStartOptions(const QCommandLineParser& parser, QTextStream& input, const QString& environment);

} // namespace tallora
