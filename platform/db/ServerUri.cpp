// The server's connection address as the client library writes it, read into a ServerAddress.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QUrl>
#include <algorithm>

namespace tallora {

namespace {

// Every refusal of an address ends here as a DbError captioned "Tallora"; being [[noreturn]], a
// call to it ends its branch, so the parser needs no return after it.
[[noreturn]] void Refuse(const QString& why)
{
    throw DbError(why, QStringLiteral("Tallora"));
}

// Percent escapes are read as UTF-8 bytes, so "time%20keeper" becomes "time keeper".
QString Decoded(const QString& part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

QString PasswordRefusal()
{
    return QStringLiteral("Give the password at the login, in PGPASSWORD or in ~/.pgpass, not in the address.");
}

// The digit check also refuses "+5432" and " 5432", and the range check refuses "0" and "70000";
// "5432" gives 5432.
int ReadPort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // Digits only: toInt would also take a sign or blanks.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    if (!ok || !digits || port < 1 || port > 65535)
        Refuse(QStringLiteral("The server's port \"%1\" is not a number from 1 to 65535.").arg(text));
    return port;
}

} // namespace

// The six encryption modes a server address may name, built once on first use.
const QStringList& SslModes()
{
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                   QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

// The mode is trimmed and lowercased, so " Require " reads as "require". An empty text passes as
// empty, meaning no mode was given. The message quotes the text as it was written.
QString ReadSslMode(const QString& text, const QString& whose)
{
    const QString mode = text.trimmed().toLower();
    if (!mode.isEmpty() && !SslModes().contains(mode))
        Refuse(QStringLiteral("%1 \"%2\" is not one of %3.").arg(whose, text, SslModes().join(QStringLiteral(", "))));
    return mode;
}

ServerAddress ParseServerUri(const QString& uri)
{
    const QString text = uri.trimmed();
    QString rest;
    // Neither scheme is a prefix of the other, so at most one matches.
    for (const QLatin1String scheme : {QLatin1String("postgresql://"), QLatin1String("postgres://")})
        if (text.startsWith(scheme)) rest = text.mid(scheme.size());
    if (rest.isNull())
        Refuse(QStringLiteral("A server address starts with postgresql:// or postgres://, for example "
                              "postgresql://timekeeper@dbhost:5432/tallora."));

    ServerAddress address;
    QString query;
    // The query is cut off first, so a '/' or '@' inside it cannot be taken for the database or
    // user.
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    QString authority = rest;
    // Everything after the first slash, further slashes included, is the database name.
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        authority = rest.left(slash);
        address.database = Decoded(rest.mid(slash + 1));
    }
    // The last '@' splits off the user, so the host is always what follows it. A ':' in the user
    // part would carry a password and is refused.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString userSpec = authority.left(at);
        authority = authority.mid(at + 1);
        if (userSpec.contains(QLatin1Char(':'))) Refuse(PasswordRefusal());
        address.user = Decoded(userSpec);
    }
    if (authority.contains(QLatin1Char(',')))
        Refuse(QStringLiteral("The address names several servers; give one."));
    QString portText;
    // The host inside the brackets is kept as written, not percent-decoded. For example,
    // "[::1]:5433" gives host "::1" and port 5433.
    if (authority.startsWith(QLatin1Char('['))) {   // an IPv6 address
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        if (close < 0) Refuse(QStringLiteral("The server's IPv6 address has no closing \"]\"."));
        address.host = authority.mid(1, close - 1);
        const QString after = authority.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            Refuse(QStringLiteral("The server's IPv6 address is followed by \"%1\".").arg(after));
        if (!after.isEmpty()) portText = after.mid(1);
    } else if (const qsizetype colon = authority.indexOf(QLatin1Char(':')); colon >= 0) {
        address.host = Decoded(authority.left(colon));
        portText = authority.mid(colon + 1);
    } else {
        address.host = Decoded(authority);
    }
    // An empty port text, as in "dbhost:/db", leaves the address's port as it was.
    if (!portText.isEmpty()) address.port = ReadPort(portText);

    // Query parameters are applied after the authority, so "?port=6000" overrides a port given
    // after the host.
    if (!query.isEmpty()) {
        for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString key = Decoded(eq < 0 ? pair : pair.left(eq));
            const QString value = eq < 0 ? QString() : Decoded(pair.mid(eq + 1));
            // Checked before the missing-value test, so a bare "password" still gets the message
            // about where passwords go.
            if (key == QLatin1String("password")) Refuse(PasswordRefusal());
            if (eq < 0) Refuse(QStringLiteral("The address's parameter \"%1\" has no value.").arg(key));
            if (key == QLatin1String("host")) {
                if (value.contains(QLatin1Char(','))) Refuse(QStringLiteral("The address names several servers; give one."));
                address.host = value;
            } else if (key == QLatin1String("port")) {
                address.port = ReadPort(value);
            } else if (key == QLatin1String("user")) {
                address.user = value;
            } else if (key == QLatin1String("dbname")) {
                address.database = value;
            } else if (key == QLatin1String("sslmode")) {
                address.sslmode = ReadSslMode(value, QStringLiteral("The address's sslmode"));
            } else {
                Refuse(QStringLiteral("The address's parameter \"%1\" is not one Tallora takes; give host, port, "
                                      "user, dbname and sslmode only.").arg(key));
            }
        }
    }
    return address;
}

} // namespace tallora
