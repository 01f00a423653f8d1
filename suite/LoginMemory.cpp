#include "suite/LoginMemory.h"

#include <QSettings>

namespace tallora::Norvik_User {

namespace {
const QString kHost = QStringLiteral("Login/ServerHost");
const QString kPort = QStringLiteral("Login/ServerPort");
const QString kDatabase = QStringLiteral("Login/ServerDatabase");
const QString kUser = QStringLiteral("Login/ServerUser");
const QString kSslMode = QStringLiteral("Login/ServerSslMode");
} // namespace

std::optional<ServerAddress> RememberedServer()
{
    QSettings settings;
    if (!settings.contains(kHost)) return std::nullopt;
    ServerAddress address;
    address.host = settings.value(kHost).toString();
    const int port = settings.value(kPort).toInt();
    if (port >= 1 && port <= 65535) address.port = port;
    address.database = settings.value(kDatabase).toString();
    address.user = settings.value(kUser).toString();
    // in any case; one the client library does not know is kept as written, so that the login
    // shows it and the connection refuses it by name rather than falling back to no encryption
    const QString sslmode = settings.value(kSslMode).toString().trimmed();
    address.sslmode = SslModes().contains(sslmode.toLower()) ? sslmode.toLower() : sslmode;
    return address;
}

void RememberServer(const ServerAddress& address)
{
    QSettings settings;
    settings.setValue(kHost, address.host);
    settings.setValue(kPort, address.port);
    settings.setValue(kDatabase, address.database);
    settings.setValue(kUser, address.user);
    settings.setValue(kSslMode, address.sslmode);
}

} // namespace tallora::Norvik_User
