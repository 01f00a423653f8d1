#include "server/Server.h"

namespace tallora::server {

void RegisterProcessingProcedures(Server&) {}

} // namespace tallora::server
