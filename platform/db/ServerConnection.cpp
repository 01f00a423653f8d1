// The connection to a database server. This build carries no client library of the server, so
// every attempt is refused with that reason; the engine over the client library takes this
// file's place.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace tallora {

std::unique_ptr<Connection> OpenServerConnection(const ServerAddress&, const QString&)
{
    throw DbError(QStringLiteral("This Tallora was built without the database server's client library."));
}

} // namespace tallora
