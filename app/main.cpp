#include "app/CommandLine.h"
#include "app/Screens.h"
#include "app/SiteSetting.h"
#include "core/HeapSettings.h"
#include "core/frmProgressWait.h"
#include "core/modStartUp.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerConnection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ServiceSlot.h"
#include "server/PasswordHash.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace tallora;

namespace {

// The default file's folder is made once a database is to be opened there, not for --help.
QString DefaultDatabaseFile() { return Norvik_User::DefaultDatabaseLocation(); }

// Creates the demo organisation in a new database (a file, or a server's database). The
// administrator's password comes from the option or the environment, or is generated and
// printed once.
// `shared`: a server, which a site goes on to work on: the demo's users other than the
// administrator get no password that works there.
void EnsureDemo(server::Server& srv, const QString& where, QString password, int employees, bool createOnly, bool shared)
{
    if (!server::IsEmptyDatabase(srv)) {
        // (the program then opens it as it is; asked only to create, it says why it did not, and
        // what opening it brought up to date)
        if (createOnly && srv.upgraded().isEmpty())
            std::fprintf(stdout, "The database %s already holds an organisation: the demo was not created and nothing "
                                 "in the database was changed.\n",
                         qPrintable(where));
        else if (createOnly)
            std::fprintf(stdout, "The database %s already holds an organisation: the demo was not created. The database "
                                 "was brought up to date (%s); its data was kept.\n",
                         qPrintable(where), qPrintable(srv.upgraded().join(QStringLiteral(", "))));
        else if (!srv.upgraded().isEmpty())
            std::fprintf(stdout, "%s\n", qPrintable(BroughtUpToDateText(where, srv.upgraded())));
        std::fflush(stdout);
        return;
    }
    const bool generated = password.isEmpty();
    if (generated) password = server::GeneratePassword();
    server::DemoOptions options;
    options.employees = employees;
    options.adminPassword = password;
    options.usersShareAdminPassword = !shared;
    const server::DemoPunchFile sample = server::CreateDemoData(srv, options);
    std::fprintf(stdout, "Created the demo database %s\n", qPrintable(where));
    if (!sample.path.isEmpty() && sample.notWritten.isEmpty())
        std::fprintf(stdout, "Sample punch file for Import DTR (the clocks' punches of the period's last days): %s\n",
                     qPrintable(sample.path));
    else if (!sample.path.isEmpty())
        std::fprintf(stdout, "The sample punch file %s was not written: %s.\n", qPrintable(sample.path),
                     qPrintable(sample.notWritten));
    if (generated)
        std::fprintf(stdout, "Administrator: user id %s, password %s (shown once; keep it)\n",
                     qPrintable(options.adminId), qPrintable(password));
    if (shared)
        std::fprintf(stdout, "On a server the demo's users other than the administrator have no password that works "
                             "(the README says how to remove them and the demo's data before the site's own comes).\n");
    std::fflush(stdout);
}

void EnsureDemoDatabase(const QString& file, const QString& password, int employees, bool createOnly)
{
    server::Server srv(file);
    EnsureDemo(srv, file, password, employees, createOnly, false);
}

// The same on a database server (the password of its user from PGPASSWORD or ~/.pgpass).
void EnsureDemoOnServer(const ServerAddress& where, const QString& password, int employees, bool createOnly)
{
    const std::unique_ptr<server::Server> srv = OpenServer(where, qEnvironmentVariable("PGPASSWORD"));
    EnsureDemo(*srv, QStringLiteral("%1 on %2").arg(where.database, where.host), password, employees, createOnly, true);
}

// --create-only --server: the database now has the tables of this version; says whether it holds
// an organisation, without which nobody can log in.
void SayWhatTheServerHolds(Connection& cn, const ServerAddress& where)
{
    auto rs = cn.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tbcMaster"));
    const bool empty = rs->AtEnd() || rs->Fields(0).Text().toInt() == 0;
    rs->Close();
    const QString database = QStringLiteral("%1 on %2").arg(where.database, where.host);
    const QStringList done = cn.BroughtUpToDate();
    if (!done.isEmpty()) std::fprintf(stdout, "%s\n", qPrintable(BroughtUpToDateText(database, done)));
    if (empty)
        std::fprintf(stdout, "The database %s has the tables of this version of Tallora, but no organisation and no user to "
                             "log in with: add --demo to create the demo organisation in it.\n",
                     qPrintable(database));
    else if (done.isEmpty())
        std::fprintf(stdout, "The database %s has the tables of this version of Tallora; nothing in it was changed.\n",
                     qPrintable(database));
    std::fflush(stdout);
}

// --setting: changes one property of the database's settings and ends (1 when it was refused).
int ChangeSiteSetting(const StartOptions& options)
{
    QString error;
    const SettingChange change = ReadSettingChange(options.setting, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    std::unique_ptr<server::Server> srv;
    if (options.server) {
        srv = OpenServer(*options.server, qEnvironmentVariable("PGPASSWORD"));
    } else {
        if (!QFileInfo(options.database).isFile()) {
            std::fprintf(stderr, "The database file %s does not exist.\n", qPrintable(options.database));
            return 1;
        }
        // An empty file would be given a whole schema with no user in it: it holds no settings.
        if (QFileInfo(options.database).size() == 0) {
            std::fprintf(stderr, "The file %s is empty, not a Tallora database. It was not opened and nothing in it was "
                                 "changed.\n",
                         qPrintable(options.database));
            return 1;
        }
        srv = std::make_unique<server::Server>(options.database);
    }
    bool ok = false;
    const QString said = ChangeSetting(srv->engine(), change, KnownSettings(), &ok);
    std::fprintf(ok ? stdout : stderr, "%s\n", qPrintable(said));
    return ok ? 0 : 1;
}

// Blanks the value of an option in the process's own argument memory, which is what the process
// list shows, as soon as it has been read.
void HideArgument(int argc, char** argv, const char* option)
{
    const size_t n = std::strlen(option);
    for (int i = 1; i < argc; ++i) {
        char* a = argv[i];
        if (std::strncmp(a, option, n) != 0) continue;
        if (a[n] == '=') std::memset(a + n + 1, 'x', std::strlen(a + n + 1));
        else if (a[n] == '\0' && i + 1 < argc) std::memset(argv[i + 1], 'x', std::strlen(argv[i + 1]));
    }
}

} // namespace

int main(int argc, char** argv)
{
    SetHeapThresholds();
    QCoreApplication::setApplicationName(QStringLiteral("Tallora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));

    // The options are judged before a window system is reached, so that a wrong one is told
    // (exit 2) on a computer without a display too.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tallora timekeeping"));
    const QCommandLineOption help = parser.addHelpOption();
    AddStartOptions(parser, DefaultDatabaseFile());
    if (!parser.parse(WithoutToolkitOptions(arguments))) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    QTextStream input(stdin);
    const StartOptions options = parser.isSet(help) ? StartOptions{}
                                                    : ReadStartOptions(parser, input, qEnvironmentVariable("TALLORA_ADMIN_PASSWORD"));
    if (options.passwordOnCommandLine) HideArgument(argc, argv, "--admin-password");
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }
    // Creating a database, changing a setting and the help need no display.
    if (parser.isSet(help) || options.createOnly) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (parser.isSet(help)) parser.showHelp();
    // While another program holds the database's write lock the user sees it and may stop waiting.
    LockWaitWindow lockWait;
    const ScopedService<LockWait> lockWaitInstalled(&SetLockWait, &lockWait);

    if (!options.server && options.database == DefaultDatabaseFile()) QDir().mkpath(QFileInfo(options.database).absolutePath());
    try {
        if (!options.setting.isEmpty()) return ChangeSiteSetting(options);
        if (options.server && options.demo) {
            EnsureDemoOnServer(*options.server, options.adminPassword, options.demoEmployees, options.createOnly);
        } else if (options.server && options.createOnly) {
            // the server's database gets its tables as the login reaches it
            const std::unique_ptr<Connection> cn = OpenServerConnection(*options.server, qEnvironmentVariable("PGPASSWORD"));
            if (options.grantLogin.isEmpty()) SayWhatTheServerHolds(*cn, *options.server);
        } else if (options.demo) {
            EnsureDemoDatabase(options.database, options.adminPassword, options.demoEmployees, options.createOnly);
        }
        if (!options.grantLogin.isEmpty()) {
            const QString said = GrantServerLogin(*options.server, qEnvironmentVariable("PGPASSWORD"), options.grantLogin);
            std::fprintf(stdout, "%s\n", qPrintable(said));
            std::fflush(stdout);
        }
        if (options.passwordOnCommandLine)
            std::fprintf(stderr, "The password was given on the command line, so the program ends here; start it "
                                 "again without --admin-password.\n");
        if (options.createOnly) return 0;

        // Start-up either leaves the first window open or ends the program.
        RegisterScreensAndActions();
        StartUpOptions startUp;
        startUp.databaseLocation = options.database;
        Norvik_User::ProposeServer(options.server);
        if (!StartUp(startUp)) return 0;
        // The commands a launcher asked for, once the main window is up.
        if (frmMDIMain* window = MainForm(); window && !options.open.isEmpty())
            QTimer::singleShot(0, window, [window, keys = options.open] {
                for (const QString& key : keys) window->RunLaunchedCommand(key);
            });
        return app.exec();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        // Creating a database runs without a display: the text above is all there is to show.
        if (!options.createOnly) ShowMessage(e.Description(), vbCritical, e.Source());
        return 1;
    } catch (const server::ServerError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (!options.createOnly) ShowMessage(QString::fromStdString(e.what()), vbCritical, QStringLiteral("Tallora"));
        return 1;
    }
}
