#include "app/CommandLine.h"
#include "platform/db/DbError.h"

#include <QFileInfo>

namespace tallora {

namespace {

const QString kDatabase = QStringLiteral("database");
const QString kServer = QStringLiteral("server");
const QString kDemo = QStringLiteral("demo");
const QString kEmployees = QStringLiteral("demo-employees");
const QString kPassword = QStringLiteral("admin-password");
const QString kPasswordStdin = QStringLiteral("admin-password-stdin");
const QString kCreateOnly = QStringLiteral("create-only");
const QString kGrantLogin = QStringLiteral("grant-login");
const QString kSetting = QStringLiteral("setting");

} // namespace

void AddStartOptions(QCommandLineParser& parser, const QString& defaultDatabase)
{
    parser.addOptions({
        {kDatabase, QStringLiteral("Database file."), QStringLiteral("file"), defaultDatabase},
        {kServer, QStringLiteral("Database server, as postgresql://user@host:port/database (the password at the login, in "
                                 "PGPASSWORD or in ~/.pgpass); not with --database."),
         QStringLiteral("uri")},
        {kDemo, QStringLiteral("Create the demo organisation when the database is new.")},
        {kEmployees, QStringLiteral("Active employees of the demo."), QStringLiteral("count"), QStringLiteral("60")},
        {kPasswordStdin, QStringLiteral("Read the administrator password of a new demo database from the first line of "
                                        "standard input (else TALLORA_ADMIN_PASSWORD, else generated).")},
        {kPassword, QStringLiteral("Administrator password of a new demo database; the program then only creates the "
                                   "database and ends, so that the password does not stay in the process list."),
         QStringLiteral("password")},
        {kCreateOnly, QStringLiteral("Create the database and exit.")},
        {kGrantLogin, QStringLiteral("With --server, as the database's owner: give the timekeepers' login role the rights "
                                     "the program needs on the database."),
         QStringLiteral("role")},
        {kSetting, QStringLiteral("Change one of the site's settings (a property of tbcPayrollSetup, e.g. "
                                  "LockPostedSchedule=0) in the database of --database or --server, and exit."),
         QStringLiteral("name=value")},
    });
}

StartOptions ReadStartOptions(const QCommandLineParser& parser, QTextStream& input, const QString& environment)
{
    StartOptions o;
    o.database = QFileInfo(parser.value(kDatabase)).absoluteFilePath();
    o.demo = parser.isSet(kDemo);
    o.demoEmployees = parser.value(kEmployees).toInt();
    o.createOnly = parser.isSet(kCreateOnly);
    if (parser.isSet(kServer)) {
        if (parser.isSet(kDatabase)) {
            o.error = QStringLiteral("Give either --database or --server, not both.");
            return o;
        }
        try {
            o.server = ParseServerUri(parser.value(kServer));
        } catch (const DbError& e) {
            o.error = e.Description();
            return o;
        }
    }
    if (parser.isSet(kGrantLogin)) {
        if (!o.server) {
            o.error = QStringLiteral("--grant-login needs --server.");
            return o;
        }
        o.grantLogin = parser.value(kGrantLogin);
        o.createOnly = true;   // (a step of the set-up: no window)
    }
    if (parser.isSet(kSetting)) {
        o.setting = parser.value(kSetting);
        o.createOnly = true;   // (no window)
    }
    if (parser.isSet(kPassword)) {
        o.adminPassword = parser.value(kPassword);
        o.passwordOnCommandLine = true;
        o.createOnly = true;
    } else if (parser.isSet(kPasswordStdin)) {
        o.adminPassword = input.readLine();
    } else {
        o.adminPassword = environment;
    }
    return o;
}

} // namespace tallora
