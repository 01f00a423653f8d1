#pragma once
// OpenServerConnection (Connection.h) for a login that can ask the user for the server's
// password again.
#include "platform/db/Connection.h"
#include <functional>
#include <memory>
#include <optional>

namespace tallora::server {
class Server;
}

namespace tallora {

// What a database was brought up to date in, as every road that opens one says it: `where` names
// the database, `done` is Server::upgraded() (Connection::BroughtUpToDate()), not empty.
QString BroughtUpToDateText(const QString& where, const QStringList& done);

// Every connection the program opens to a server (the login's, the command line's) is opened
// here, and takes its connection options, the address's sslmode among them, from one function.

// The server's database layer itself, for the command line's steps that change the database
// without a login (--demo, --setting); connected as OpenServerConnection connects. Throws DbError.
std::unique_ptr<server::Server> OpenServer(const ServerAddress& where, const QString& password);

// Asks the user for the server login's password, saying why (the server's last refusal); no
// value when the user declines.
using ServerPasswordAsker = std::function<std::optional<QString>(const QString& why)>;

// OpenServerConnection(): a connection lost later is opened again by the next command, its
// password from PGPASSWORD or ~/.pgpass, else from `askPassword`.
std::unique_ptr<Connection> OpenServerConnection(const ServerAddress& address, const QString& password,
                                                 ServerPasswordAsker askPassword);

} // namespace tallora
