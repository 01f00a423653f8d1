#pragma once
// OpenServerConnection (Connection.h) for a login that can ask the user for the server's
// password again.
#include "platform/db/Connection.h"
#include <functional>
#include <memory>
#include <optional>

#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgSession.h"
#endif

namespace tallora::server {
class Server;
}

namespace tallora {

#if defined(TALLORA_HAVE_LIBPQ)
// The connection options of an address (its sslmode among them): the one road from an address to
// a server's session, for every connection the program opens.
server::pg::Address ConnectionOptions(const ServerAddress& where);
#endif

// What a database was brought up to date in, as every road that opens one says it: `where` names
// the database, `done` is Server::upgraded() (Connection::BroughtUpToDate()), not empty.
QString BroughtUpToDateText(const QString& where, const QStringList& done);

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
