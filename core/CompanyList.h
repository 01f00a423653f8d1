#pragma once
// The companies set up, as the company list shows them: the code (a hidden column) and the
// company's name, sorted by name.
#include "platform/db/Connection.h"

namespace tallora {

// The command text that reads the list.
QString CompanyListQuery();

// The companies, read with `connection` (no rows when none is set up).
RowSet ReadCompanyList(Connection& connection);

} // namespace tallora
