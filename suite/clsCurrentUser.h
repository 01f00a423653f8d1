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
#include "platform/db/Connection.h"
#include "suite/SessionConnection.h"
#include <QString>
#include <functional>
#include <memory>

namespace tallora::Norvik_User {

class clsCurrentUser {
public:
    // Opens the database at a location; throws DbError when it cannot.
    using Connector = std::function<std::unique_ptr<Connection>(const QString& location)>;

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
    QString ServerName() const { return m_serverName; }
    QString UserID() const { return m_userId; }
    // The embedded server needs no server password: always empty.
    QString ServerPassword() const { return QString(); }
    QString EmployeeCode() const { return m_employeeCode; }
    QString EmployeeName() const { return m_employeeName; }

    // The database location the dialog proposes (the user's data folder unless set).
    QString DatabaseLocation() const { return m_location; }
    void setDatabaseLocation(const QString& location) { m_location = location; }
    void setConnector(Connector connector) { m_connector = std::move(connector); }

    // The texts the dialog shows for a failed attempt.
    static QString InvalidLoginText();   // "Invalid user id or password."

private:
    // Checks one attempt; on success the connection is attached and the user filled in.
    // Returns the reason of a failure, or "" on success.
    QString tryLogin(const QString& location, const QString& userId, const QString& password);

    SessionConnection m_connection;
    Connector m_connector;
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

} // namespace tallora::Norvik_User
