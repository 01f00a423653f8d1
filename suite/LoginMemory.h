#pragma once
// The last server logged into, kept in the user's settings (QSettings of the application) for the
// next login: host, port, database and login name. No password is ever written there.
#include "platform/db/Connection.h"
#include <optional>

namespace tallora::Norvik_User {

// The remembered server, or no value when none was remembered yet.
std::optional<ServerAddress> RememberedServer();
void RememberServer(const ServerAddress& address);

} // namespace tallora::Norvik_User
