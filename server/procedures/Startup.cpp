#include "server/Server.h"

namespace tallora::server {

void RegisterStartupProcedures(Server&) {}

} // namespace tallora::server
