#include "suite/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlText.h"
#include "suite/LoginMemory.h"
#include "suite/LoginPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tallora::Norvik_User {

QString DefaultDatabaseLocation()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("tallora.db"));
}

namespace {
std::optional<ServerAddress> g_proposedServer;
} // namespace

void ProposeServer(const std::optional<ServerAddress>& address) { g_proposedServer = address; }

QString clsCurrentUser::InvalidLoginText() { return QStringLiteral("Invalid user id or password."); }

clsCurrentUser::clsCurrentUser()
    : m_connector([](const QString& location) { return OpenEmbeddedConnection(location); }),
      m_serverConnector([](const ServerAddress& address, const QString& password) {
          // a connection lost later asks for the server's password again through the login's prompt
          return OpenServerConnection(address, password,
                                      [address](const QString& why) { return Prompt().AskServerPassword(address, why); });
      }),
      m_location(DefaultDatabaseLocation())
{
    if (g_proposedServer) {
        setServer(*g_proposedServer);
    } else if (std::optional<ServerAddress> last = RememberedServer()) {
        m_server = *last;   // proposed when the user chooses a server; a file stays the default
    }
}

void clsCurrentUser::ShowMain()
{
    m_connected = false;
    QString error;
    LoginInput shown;
    shown.database = m_location;
    shown.userId = m_userId;
    shown.source = m_source;
    shown.server = m_server;
    // Only a wrong user id or password counts as an attempt: a database that was refused (not
    // there, not Tallora's, not to be opened) leaves the count and the typed password as they were.
    for (int attempt = 1; attempt <= kAttempts;) {
        std::optional<LoginInput> input = Prompt().Ask(shown, error, attempt, kAttempts);
        shown.password.fill(QLatin1Char(' '));
        if (!input) return;
        input->database = input->database.trimmed();
        input->userId = input->userId.trimmed();
        input->server.host = input->server.host.trimmed();
        input->server.database = input->server.database.trimmed();
        input->server.user = input->server.user.trimmed();
        error = tryLogin(*input);
        const bool counted = error == InvalidLoginText();
        shown = *input;
        if (counted || error.isEmpty()) shown.password.clear();
        shown.serverPassword.clear();
        input->password.fill(QLatin1Char(' '));
        input->serverPassword.fill(QLatin1Char(' '));
        if (counted) ++attempt;
        if (error.isEmpty()) {
            m_location = shown.database;
            m_source = shown.source;
            m_server = shown.server;
            if (m_source == LoginSource::Server) RememberServer(m_server);
            return;
        }
    }
}

QString clsCurrentUser::open(const LoginInput& input, std::unique_ptr<Connection>& cn)
{
    if (input.source == LoginSource::Server) {
        if (input.server.host.isEmpty() || input.server.database.isEmpty())
            return QStringLiteral("Please give the server's host and database.");
        // The server login's password: the one typed, else the environment's. Without either
        // the client library looks in ~/.pgpass.
        QString password = input.serverPassword.isEmpty() ? qEnvironmentVariable("PGPASSWORD") : input.serverPassword;
        try {
            cn = m_serverConnector(input.server, password);
        } catch (const DbError& e) {
            password.fill(QLatin1Char(' '));
            return QStringLiteral("The server cannot be connected to: %1").arg(e.Description());
        }
        password.fill(QLatin1Char(' '));
        return QString();
    }
    const QString& location = input.database;
    if (location.isEmpty()) return QStringLiteral("Please give the database location.");
    // A location that is not there yet would be created empty: refuse it instead.
    if (location != QLatin1String(":memory:") && !QFileInfo::exists(location))
        return QStringLiteral("The database %1 does not exist.").arg(QDir::toNativeSeparators(location));
    try {
        cn = m_connector(location);
    } catch (const DbError& e) {
        return QStringLiteral("The database cannot be opened: %1").arg(e.Description());
    }
    return QString();
}

QString clsCurrentUser::tryLogin(const LoginInput& input)
{
    const QString& userId = input.userId;
    if (userId.isEmpty() || input.password.isEmpty()) return InvalidLoginText();
    std::unique_ptr<Connection> cn;
    if (QString why = open(input, cn); !why.isEmpty()) return why;

    QString command = sql::Cmd(u"proc_Login_Verify '{1}','{2}'", userId, input.password);
    // A damaged login table is told on the login form, so that another database can be chosen.
    QString employeeCode, employeeName, deptCode;
    try {
        RecordsetPtr rs = cn->OpenRecordset(command, adOpenForwardOnly, adLockReadOnly);
        command.fill(QLatin1Char(' '));
        if (rs->AtEnd()) return InvalidLoginText();
        employeeCode = rs->Fields(QStringLiteral("EmployeeID")).Text();
        employeeName = rs->Fields(QStringLiteral("Name")).Text();
        deptCode = rs->Fields(QStringLiteral("AccessGroup")).Text();
        rs->Close();
    } catch (const DbError& e) {
        command.fill(QLatin1Char(' '));
        return QStringLiteral("The users of this database cannot be read: %1").arg(e.Description());
    }
    m_employeeCode = employeeCode;
    m_employeeName = employeeName;
    m_deptCode = deptCode;
    m_userId = userId;
    if (input.source == LoginSource::Server) {
        m_serverName = cn->ServerHost().isEmpty() ? input.server.host : cn->ServerHost();
        m_loginName = cn->ServerUser().isEmpty() ? input.server.user : cn->ServerUser();
    } else {
        m_serverName = input.database;
        m_loginName = userId;
    }
    m_connection.Attach(std::move(cn));
    m_connected = true;
    return QString();
}

} // namespace tallora::Norvik_User
