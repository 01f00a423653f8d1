/*
 * Describes the program's command line to a QCommandLineParser and reads a parsed one back as
 * StartOptions. AddStartOptions registers the options under the names below. main parses what
 * WithoutToolkitOptions leaves and then calls ReadStartOptions. That reader checks the options'
 * combinations in a fixed order and stops at the first it refuses, leaving the later fields at
 * their defaults. Several options that end the program without a window set `createOnly`, and the
 * final check relies on that.
 */
#include "app/CommandLine.h"
#include "core/CommandTable.h"
#include "platform/db/DbError.h"

#include <QFileInfo>

namespace tallora {

namespace {

// The option names without dashes, shared by AddStartOptions and ReadStartOptions, so renaming one
// here renames the flag on the command line.
const QString kDatabase = QStringLiteral("database");
const QString kServer = QStringLiteral("server");
const QString kDemo = QStringLiteral("demo");
const QString kEmployees = QStringLiteral("demo-employees");
const QString kPassword = QStringLiteral("admin-password");
const QString kPasswordStdin = QStringLiteral("admin-password-stdin");
const QString kCreateOnly = QStringLiteral("create-only");
const QString kGrantLogin = QStringLiteral("grant-login");
const QString kSetting = QStringLiteral("setting");
const QString kOpen = QStringLiteral("open");
// Upper bound of --demo-employees; a count above it is refused before any database is touched.
constexpr int kMostDemoEmployees = 100000;

} // namespace

QList<QCommandLineOption> AddStartOptions(QCommandLineParser& parser, const QString& defaultDatabase)
{
    // --help lists the options in this order. Only --database and --demo-employees carry defaults,
    // which parser.value returns even when the option is absent.
    const QList<QCommandLineOption> options = {
        {kDatabase, QStringLiteral("Database file."), QStringLiteral("file"), defaultDatabase},
        {kServer, QStringLiteral("Database server, as postgresql://user@host:port/database (the password at the login, in "
                                 "PGPASSWORD or in ~/.pgpass); not with --database."),
         QStringLiteral("uri")},
        {kDemo, QStringLiteral("Create the demo organisation when the database is new.")},
        {kEmployees, QStringLiteral("Active employees of the demo's main company. The demo adds to them its inactive "
                                    "employees (one in twenty, at least 3) and the employees of its second company "
                                    "(one in fifteen, at least 4) and, once LAB2 has an active employee, a visiting pathologist: 60 "
                                    "makes 68 employees in all."),
         QStringLiteral("count"), QStringLiteral("60")},
        {kPasswordStdin, QStringLiteral("Read the administrator password of a new demo database from the first line of "
                                        "standard input (else TALLORA_ADMIN_PASSWORD, else generated).")},
        {kPassword, QStringLiteral("Administrator password of a new demo database; the program then only creates the "
                                   "database and ends, so that the password does not stay in the process list."),
         QStringLiteral("password")},
        {kCreateOnly, QStringLiteral("With --demo: create the demo database and exit (with --server: give the server's "
                                     "database its tables and exit).")},
        {kGrantLogin, QStringLiteral("With --server, as the database's owner: give the timekeepers' login role the rights "
                                     "the program needs on the database."),
         QStringLiteral("role")},
        {kSetting, QStringLiteral("Change one of the site's settings (a property of tbcPayrollSetup, e.g. "
                                  "LockPostedSchedule=0) in the database of --database or --server, and exit."),
         QStringLiteral("name=value")},
        {kOpen, QStringLiteral("Once the user has logged in, open the command KEY, as a launcher of the suite would; "
                               "repeatable, in the order given. Whether the user may is judged then. The keys (no menu "
                               "entry offers them): %1.")
                    .arg(CommandTable::KeysNoMenuOffers().join(QStringLiteral(", "))),
         QStringLiteral("key")},
    };
    parser.addOptions(options);
    return options;
}

// Drops the window system's options so the rest can go to QCommandLineParser::parse, which refuses
// unknown options. The program's path at index 0 is always kept. Example: tallora -style fusion
// --demo gives tallora --demo; -style=fusion drops one argument, -style without '=' drops two.
QStringList WithoutToolkitOptions(const QStringList& arguments)
{
    // The window system's own options, which the toolkit takes off the command line itself
    // (with one dash or two): those that take a value, then those that stand alone.
    static const QStringList valued = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                       "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "style", "stylesheet",
                                       "session", "display", "name"};
    static const QStringList alone = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // An argument with no leading dash gets an empty name, which neither list holds, so plain
        // values are kept.
        QString name = a.startsWith(QLatin1String("--")) ? a.mid(2) : a.startsWith(QLatin1Char('-')) ? a.mid(1) : QString();
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool withValue = equals >= 0;
        if (withValue) name.truncate(equals);
        if (i > 0 && valued.contains(name)) {
            // Without '=' the value is the next argument, skipped along with the option; at the
            // end of the list there is none and the loop just ends.
            if (!withValue) ++i;   // its value
            continue;
        }
        if (i > 0 && !withValue && alone.contains(name)) continue;
        kept << a;
    }
    return kept;
}

StartOptions ReadStartOptions(const QCommandLineParser& parser, QTextStream& input, const QString& environment)
{
    StartOptions o;
    o.database = QFileInfo(parser.value(kDatabase)).absoluteFilePath();
    o.demo = parser.isSet(kDemo);
    bool whole = false;
    const QString employees = parser.value(kEmployees).trimmed();
    // Surrounding blanks are trimmed first: " 60 " gives 60, while "6.5", "abc", "0" or "100001"
    // is refused, with the message quoting the untrimmed text.
    o.demoEmployees = employees.toInt(&whole);
    if (!whole || o.demoEmployees < 1 || o.demoEmployees > kMostDemoEmployees) {
        o.error = QStringLiteral("--demo-employees takes a whole number from 1 to %1, not \"%2\".")
                      .arg(kMostDemoEmployees)
                      .arg(parser.value(kEmployees));
        return o;
    }
    o.createOnly = parser.isSet(kCreateOnly);
    // The password is that of a new demo's administrator: without the demo it would make nothing.
    if (parser.isSet(kPassword) && !o.demo) {
        o.error = QStringLiteral("--admin-password gives the administrator's password of a new demo database and needs "
                                 "--demo. Nothing was created.");
        return o;
    }
    // A database file is made only as the demo organisation: without it there would be no user
    // to log in with. (On a server --create-only gives the database its tables.)
    if (o.createOnly && !o.demo && !parser.isSet(kServer) && !parser.isSet(kSetting)) {
        o.error = QStringLiteral("--create-only creates a database file only with --demo (the demo organisation); a new file "
                                 "without it would hold no user to log in with. Nothing was created.");
        return o;
    }
    // isSet stays false when --database has only its default, so only a --database written out
    // clashes with --server.
    if (parser.isSet(kServer)) {
        if (parser.isSet(kDatabase)) {
            o.error = QStringLiteral("Give either --database or --server, not both.");
            return o;
        }
        try {
            // A malformed address throws DbError, whose description becomes the refusal.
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
    // Each key must be one of CommandTable::KeysNoMenuOffers; repeated keys are kept in the order
    // given, duplicates included.
    for (const QString& key : parser.values(kOpen)) {
        if (!CommandTable::KeysNoMenuOffers().contains(key)) {
            o.error = QStringLiteral("--open takes one of the keys no menu entry offers (%1), not \"%2\".")
                          .arg(CommandTable::KeysNoMenuOffers().join(QStringLiteral(", ")), key);
            return o;
        }
        o.open << key;
    }
    if (parser.isSet(kSetting)) {
        o.setting = parser.value(kSetting);
        o.createOnly = true;   // (no window)
    }
    // Exactly one source gives the password: the option, else the first line of standard input
    // with --admin-password-stdin, else the environment value. That value may be empty, and
    // EnsureDemo then generates a password. Standard input is read only in the middle branch.
    if (parser.isSet(kPassword)) {
        o.adminPassword = parser.value(kPassword);
        // Tells main to blank the value in argv and to end once the database is made.
        o.passwordOnCommandLine = true;
        o.createOnly = true;
    } else if (parser.isSet(kPasswordStdin)) {
        o.adminPassword = input.readLine();
    } else {
        o.adminPassword = environment;
    }
    // Checked last because --grant-login, --setting or --admin-password may have set createOnly
    // above, as well as --create-only itself.
    if (!o.open.isEmpty() && o.createOnly) {
        o.error = QStringLiteral("--open opens a command after the login; the program does not log in with --create-only, "
                                 "--setting, --grant-login or --admin-password. Nothing was done.");
        return o;
    }
    return o;
}

} // namespace tallora
