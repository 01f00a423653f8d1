/*
 * Holds the header texts of the fifteen result columns, built once on first call and indexed by
 * DtrColumn.
 */
#include "processing/dtr/DtrTypes.h"

namespace tallora {

const std::array<const char*, kDtrColumnCount>& DtrColumnHeaders()
{
    static const std::array<const char*, kDtrColumnCount> headers = {
        "TIME IN", "TIME OUT", "TARDY", "UNDERTIME", "WORK MIN", "SCHEDULED MIN", "TYPE", "TRANSDATE",
        "TEST",    "CODE",     "NP",    "HOLIDAY",   "HOLIDAY2", "NP2",           "NP3"};
    return headers;
}

}  // namespace tallora
