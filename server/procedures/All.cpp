#include "server/Server.h"

namespace tallora::server {

// One line per feature area; each area keeps its procedures in its own file of this folder.
void RegisterAllProcedures(Server& server)
{
    (void)server;
}

} // namespace tallora::server
