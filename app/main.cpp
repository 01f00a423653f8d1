#include "app/Screens.h"
#include "core/modStartUp.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Messages.h"
#include "server/PasswordHash.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>

using namespace tallora;

namespace {

QString DefaultDatabaseFile()
{
    const QString file = Norvik_User::DefaultDatabaseLocation();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return file;
}

// Creates the demo organisation in a new database file. The administrator's password comes
// from the option or the environment, or is generated and printed once.
void EnsureDemoDatabase(const QString& file, QString password, int employees)
{
    server::Server srv(file);
    if (!server::IsEmptyDatabase(srv)) return;
    const bool generated = password.isEmpty();
    if (generated) password = server::GeneratePassword();
    server::DemoOptions options;
    options.employees = employees;
    options.adminPassword = password;
    server::CreateDemoData(srv, options);
    std::fprintf(stdout, "Created the demo database %s\n", qPrintable(file));
    if (generated)
        std::fprintf(stdout, "Administrator: user id %s, password %s (shown once; keep it)\n",
                     qPrintable(options.adminId), qPrintable(password));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Creating a database needs no display.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--create-only") == 0 || qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallora"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tallora timekeeping"));
    parser.addHelpOption();
    QCommandLineOption dbOption(QStringLiteral("database"), QStringLiteral("Database file."), QStringLiteral("file"),
                                DefaultDatabaseFile());
    QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Create the demo organisation when the database is new."));
    QCommandLineOption employeesOption(QStringLiteral("demo-employees"), QStringLiteral("Active employees of the demo."),
                                       QStringLiteral("count"), QStringLiteral("60"));
    QCommandLineOption passwordOption(QStringLiteral("admin-password"),
                                      QStringLiteral("Administrator password of a new demo database (else TALLORA_ADMIN_PASSWORD, else generated)."),
                                      QStringLiteral("password"));
    QCommandLineOption createOnlyOption(QStringLiteral("create-only"), QStringLiteral("Create the database and exit."));
    parser.addOptions({dbOption, demoOption, employeesOption, passwordOption, createOnlyOption});
    parser.process(app);

    const QString file = QFileInfo(parser.value(dbOption)).absoluteFilePath();
    try {
        if (parser.isSet(demoOption)) {
            QString password = parser.value(passwordOption);
            if (password.isEmpty()) password = qEnvironmentVariable("TALLORA_ADMIN_PASSWORD");
            EnsureDemoDatabase(file, password, parser.value(employeesOption).toInt());
        }
        if (parser.isSet(createOnlyOption)) return 0;

        // Start-up either leaves the first window open or ends the program.
        RegisterScreensAndActions();
        StartUpOptions options;
        options.databaseLocation = file;
        if (!StartUp(options)) return 0;
        return app.exec();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        ShowMessage(e.Description(), vbCritical, e.Source());
        return 1;
    } catch (const server::ServerError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        ShowMessage(QString::fromStdString(e.what()), vbCritical, QStringLiteral("Tallora"));
        return 1;
    }
}
