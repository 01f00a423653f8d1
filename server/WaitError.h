#pragma once
#include "server/ResultSet.h"

namespace tallora::server {

// A wait on the database that did not end as asked (a server that did not answer in time, a
// wait the user cancelled, a lost connection): the text says in full what was and was not saved
// and what to do, and is shown as it stands.
struct WaitError : ServerError {
    using ServerError::ServerError;
};

} // namespace tallora::server
