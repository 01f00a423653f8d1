#pragma once
// The login component: the current user and the program's one database connection.
//
//   Norvik_User::clsCurrentUser user;
//   user.SQLConnection().ConnectionTimeout = 5000;
//   user.setPasswordDeptCode("07");
//   user.ShowMain();                       // the login dialog; returns when it closes
//   if (!user.Connected()) ...             // cancelled, or three failed attempts
//   user.PasswordDeptCode();               // now the access group granted to the user
//
// Users live in the login database's table Password..tbPasswordMain with a salted slow hash of
// their password; the password typed is checked by the server procedure proc_Login_Verify and
// is kept nowhere: not in the component, the connection record, nor any log.
//
// The database is a file or a database server. A server takes two logins, kept apart: the
// server's own (its login name and that name's password: the dialog's server password, else
// PGPASSWORD, else ~/.pgpass, read by the client library) opens the connection, and then the
// program's user id and password are checked on it as for a file. The server password is handed
// to the connection and then blanked, like the program's password; the last server's host,
// port, database and login name are remembered in the user's settings (LoginMemory.h), the
// password never.
#include "platform/db/Connection.h"
#include "suite/LoginPrompt.h"
#include "suite/SessionConnection.h"
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tallora::Norvik_User {

class clsCurrentUser {
public:
    // Opens the database at a location; throws DbError when it cannot.
    using Connector = std::function<std::unique_ptr<Connection>(const QString& location)>;
    // Opens a connection to a database server; throws DbError when it cannot.
    using ServerConnector = std::function<std::unique_ptr<Connection>(const ServerAddress&, const QString& password)>;

    static constexpr int kAttempts = 3;

    clsCurrentUser();

    // Exists from creation on; open after a successful login.
    Connection& SQLConnection() { return m_connection; }

    QString PasswordDeptCode() const { return m_deptCode; }
    void setPasswordDeptCode(const QString& code) { m_deptCode = code; }

    // Shows the login dialog until a login succeeds, the user cancels, or kAttempts attempts
    // have failed.
    void ShowMain();

    bool Connected() const { return m_connected; }
    // For a file: its location and the program's user id. For a server: the host and the login
    // name of the open connection.
    QString ServerName() const { return m_serverName; }
    QString UserID() const { return m_loginName; }
    // The connection is open when this is read and the password is kept nowhere: always empty.
    QString ServerPassword() const { return QString(); }
    QString EmployeeCode() const { return m_employeeCode; }
    QString EmployeeName() const { return m_employeeName; }

    // The database location the dialog proposes (the user's data folder unless set).
    QString DatabaseLocation() const { return m_location; }
    void setDatabaseLocation(const QString& location) { m_location = location; }
    void setConnector(Connector connector) { m_connector = std::move(connector); }

    // What the dialog proposes first: a file (the default) or a server, and which server (the
    // remembered one, or the one given by ProposeServer, unless set here).
    LoginSource Source() const { return m_source; }
    ServerAddress Server() const { return m_server; }
    void setServer(const ServerAddress& address) { m_server = address; m_source = LoginSource::Server; }
    void setServerConnector(ServerConnector connector) { m_serverConnector = std::move(connector); }

    // The texts the dialog shows for a failed attempt.
    static QString InvalidLoginText();   // "Invalid user id or password."

private:
    // Checks one attempt; on success the connection is attached and the user filled in.
    // Returns the reason of a failure, or "" on success.
    QString tryLogin(const LoginInput& input);
    // Opens the database of an attempt; returns the reason when it cannot.
    QString open(const LoginInput& input, std::unique_ptr<Connection>& cn);

    SessionConnection m_connection;
    Connector m_connector;
    ServerConnector m_serverConnector;
    LoginSource m_source = LoginSource::File;
    ServerAddress m_server;
    QString m_loginName;
    QString m_deptCode;
    QString m_location;
    bool m_connected = false;
    QString m_serverName;
    QString m_userId;
    QString m_employeeCode;
    QString m_employeeName;
};

// The database file in the user's data folder.
QString DefaultDatabaseLocation();

// The server the login components created from now on propose, in place of the remembered one
// (the program's --server option); no value goes back to the remembered one.
void ProposeServer(const std::optional<ServerAddress>& address);

} // namespace tallora::Norvik_User
