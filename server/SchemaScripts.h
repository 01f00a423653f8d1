#pragma once
#include <vector>

namespace tallora::server {

struct SchemaScript {
    const char* name;   // "001_organisation.sql": the leading number is the schema version
    const char* sql;
};

// Every script of server/schema, in order.
const std::vector<SchemaScript>& SchemaScripts();

} // namespace tallora::server
