/*
 * Holds the connection the login opened and hands it the time-outs set beforehand; until one is
 * attached, commands fail with a closed-connection error.
 */
#include "suite/SessionConnection.h"
#include "platform/db/DbError.h"

namespace tallora::Norvik_User {

void SessionConnection::Attach(std::unique_ptr<Connection> open)
{
    m_inner = std::move(open);
    if (m_inner) {
        m_inner->ConnectionTimeout = ConnectionTimeout;
        m_inner->CommandTimeout = CommandTimeout;
    }
}

Connection& SessionConnection::inner() const
{
    if (!m_inner)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), QStringLiteral("ADODB.Connection"));
    return *m_inner;
}

} // namespace tallora::Norvik_User
