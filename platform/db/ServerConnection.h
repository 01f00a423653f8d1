#pragma once
// OpenServerConnection (Connection.h) for a login that can ask the user for the server's
// password again.
#include "platform/db/Connection.h"
#include <functional>
#include <optional>

namespace tallora {

// Asks the user for the server login's password, saying why (the server's last refusal); no
// value when the user declines.
using ServerPasswordAsker = std::function<std::optional<QString>(const QString& why)>;

// OpenServerConnection(): a connection lost later is opened again by the next command, its
// password from PGPASSWORD or ~/.pgpass, else from `askPassword`.
std::unique_ptr<Connection> OpenServerConnection(const ServerAddress& address, const QString& password,
                                                 ServerPasswordAsker askPassword);

} // namespace tallora
