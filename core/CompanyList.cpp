/*
 * Reads the companies set up as code and name pairs, sorted by name, either on a given connection
 * or on the program's own connection from the user context.
 */
#include "core/CompanyList.h"
#include "core/UserContext.h"

namespace tallora {

QString CompanyListQuery()
{
    // ISNULL turns a stored NULL into "", so each Company field is text, and the bracketed aliases
    // are the names the reader asks for.
    return QStringLiteral("SELECT ISNULL(Code, '') [CODE], ISNULL(CompanyName, '') [COMPANY NAME] FROM TBCCOMPANYSETUP "
                          "ORDER BY [COMPANY NAME]");
}

std::vector<Company> ReadCompanyList(Connection& connection)
{
    RecordsetPtr rs = connection.OpenRecordset(CompanyListQuery(), adOpenForwardOnly, adLockReadOnly);
    std::vector<Company> list;
    for (; !rs->AtEnd(); rs->MoveNext())
        list.push_back({rs->Fields(QStringLiteral("CODE")).Text(), rs->Fields(QStringLiteral("COMPANY NAME")).Text()});
    rs->Close();
    return list;
}

std::vector<Company> ReadCompanyList() { return ReadCompanyList(Ctx().SQLConnection()); }

} // namespace tallora
