#pragma once
// The companies set up, as the company list shows them: the code (a hidden column) and the
// company's name, sorted by name.
#include "platform/db/Connection.h"
#include <vector>

namespace tallora {

struct Company {
    QString code;   // "" for a company stored without one
    QString name;
};

// The command text that reads the list.
QString CompanyListQuery();

// The companies, read with `connection` (none when none is set up).
std::vector<Company> ReadCompanyList(Connection& connection);
// The same on the program's connection.
std::vector<Company> ReadCompanyList();

} // namespace tallora
