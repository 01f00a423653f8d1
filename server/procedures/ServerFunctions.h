#pragma once
// Functions the procedures keep on a database server of their own: part of its compatibility
// script (server/pg/Schema.cpp), so that they are made, and brought up to date, with it.
#include <QString>

namespace tallora::server {

// The processing's (Processing.cpp): the finalisation of an employee's rows unless they are the
// ones his saves just stored.
QString ProcessingServerFunctions();

} // namespace tallora::server
