// The server's whole text road: a command text as the connection hands it over (procedure call
// or inline statement) on a database with the schema, each one inside a transaction that is
// rolled back, so that every input meets the same database.
#include "fuzz/FuzzText.h"
#include "server/Server.h"

#include <memory>

using tallora::server::Server;
using tallora::server::ServerError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Server* server = new Server(QStringLiteral(":memory:"));
    const QString text = tallora::fuzz::Text(data, size);
    // The login's key derivation is slow on purpose (a second under the sanitizers): left out,
    // or the fuzzer spends its time there.
    if (text.contains(QLatin1String("Login_Verify"), Qt::CaseInsensitive)) return 0;
    server->beginTransaction();
    try {
        server->run(text);
    } catch (const ServerError&) {
    }
    if (server->engine().inTransaction()) server->rollbackTransaction();
    return 0;
}
