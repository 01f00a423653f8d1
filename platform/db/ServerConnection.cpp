// The connection to a database server: the server layer over the PostgreSQL engine. A build
// without the server's client library refuses every attempt with that reason.
#include "platform/db/ServerConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/LockWait.h"
#include "server/Server.h"

#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

namespace tallora {

#if defined(TALLORA_HAVE_LIBPQ)
namespace {
// The connection options of an address, its sslmode among them: the one road from an address to
// a server's session. An address without one takes PGSSLMODE's, read here as an address's is, so
// that the session and its messages name the mode in force.
server::pg::Address ConnectionOptions(const ServerAddress& where)
{
    QString sslmode = ReadSslMode(where.sslmode, QStringLiteral("The encryption (sslmode)"));
    if (sslmode.isEmpty()) sslmode = ReadSslMode(qEnvironmentVariable("PGSSLMODE"), QStringLiteral("The encryption PGSSLMODE gives"));
    return server::pg::Address{where.host, where.port, where.database, where.user, sslmode};
}
} // namespace
#endif

QString BroughtUpToDateText(const QString& where, const QStringList& done)
{
    return QStringLiteral("The database %1 was brought up to date to this version of Tallora: %2. Its data was kept.")
        .arg(where, done.join(QStringLiteral("; ")));
}

std::unique_ptr<server::Server> OpenServer(const ServerAddress& where, const QString& password)
{
#if defined(TALLORA_HAVE_LIBPQ)
    try {
        return std::make_unique<server::Server>(server::pg::OpenPostgresEngine(ConnectionOptions(where), password));
    } catch (const server::ServerError& e) {
        throw DbError(e.text(), QStringLiteral("Tallora Database"));
    }
#else
    Q_UNUSED(where);
    Q_UNUSED(password);
    throw DbError(QStringLiteral("This Tallora was built without the database server's client library."));
#endif
}

std::unique_ptr<Connection> OpenServerConnection(const ServerAddress& where, const QString& password,
                                                 ServerPasswordAsker askPassword)
{
#if defined(TALLORA_HAVE_LIBPQ)
    // a server that does not answer: the please-wait window and its Cancel while it is connected to
    server::pg::PgSession::SetConnectWaiter([](int elapsedMs) {
        LockWait* wait = InstalledLockWait();
        if (!wait) return true;
        if (elapsedMs < 0) {
            wait->Ended();
            return true;
        }
        wait->WaitingForServer();
        return wait->Waiting(elapsedMs);
    });
    try {
        auto engine = std::make_unique<server::pg::PgEngine>(ConnectionOptions(where), password, std::move(askPassword));
        // the please-wait window says what is waited for
        engine->setServerWaitNotice([] {
            if (LockWait* wait = InstalledLockWait()) wait->WaitingForServer();
        });
        const QString host = engine->host(), user = engine->user();
        return ConnectEmbedded(std::make_shared<server::Server>(std::move(engine)), host, user);
    } catch (const server::ServerError& e) {
        throw DbError(e.text(), QStringLiteral("Tallora Database"));
    }
#else
    Q_UNUSED(where);
    Q_UNUSED(password);
    Q_UNUSED(askPassword);
    throw DbError(QStringLiteral("This Tallora was built without the database server's client library."));
#endif
}

std::unique_ptr<Connection> OpenServerConnection(const ServerAddress& where, const QString& password)
{
    return OpenServerConnection(where, password, {});
}

QString GrantServerLogin(const ServerAddress& where, const QString& password, const QString& role)
{
#if defined(TALLORA_HAVE_LIBPQ)
    try {
        server::pg::PgEngine engine(ConnectionOptions(where), password);
        return engine.grantLogin(role);
    } catch (const server::ServerError& e) {
        throw DbError(e.text(), QStringLiteral("Tallora Database"));
    }
#else
    Q_UNUSED(where);
    Q_UNUSED(password);
    Q_UNUSED(role);
    throw DbError(QStringLiteral("This Tallora was built without the database server's client library."));
#endif
}

} // namespace tallora
