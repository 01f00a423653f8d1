#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "server/PasswordHash.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

using namespace tallora;

namespace {

QString DefaultDatabaseFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("tallora.db"));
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
    QApplication app(argc, argv);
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

        auto cn = OpenEmbeddedConnection(file);
        auto rs = cn->OpenRecordset(QStringLiteral(
            "Select A.Empnum, A.Lastname + ', ' + A.Firstname [Name], Isnull(B.Description,'UNKNOWN') [Department], "
            "Isnull(C.Description,'UNKNOWN') [Position] From tbcMaster A "
            "Left Outer Join tbcDepartment B On A.DepartmentCode = B.Code "
            "Left Outer Join tbcPosition C On A.PositionCode = C.Code "
            "Where A.EmployeeStatusCode = '1' Order By A.Lastname, A.Firstname"), adOpenForwardOnly, adLockReadOnly);

        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Corvane -  Tallora"));
        auto* table = new QTableWidget(&window);
        table->setColumnCount(rs->FieldCount());
        table->setHorizontalHeaderLabels(rs->FieldNames());
        table->setRowCount(rs->RecordCount());
        for (int r = 0; !rs->AtEnd(); rs->MoveNext(), ++r)
            for (int c = 0; c < rs->FieldCount(); ++c) table->setItem(r, c, new QTableWidgetItem(rs->Fields(c).Text()));
        table->horizontalHeader()->setStretchLastSection(true);
        table->resizeColumnsToContents();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        window.setCentralWidget(table);
        window.statusBar()->showMessage(QStringLiteral("Database: %1 (%2) - %3 active employees")
                                            .arg(cn->DefaultDatabase(), file).arg(rs->RecordCount()));
        window.resize(900, 600);
        window.show();
        return app.exec();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        QMessageBox::critical(nullptr, QStringLiteral("Tallora"), e.Description());
        return 1;
    } catch (const server::ServerError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
