#include "core/CompanyList.h"

namespace tallora {

QString CompanyListQuery()
{
    return QStringLiteral("SELECT ISNULL(Code, '') [CODE], ISNULL(CompanyName, '') [COMPANY NAME] FROM TBCCOMPANYSETUP "
                          "ORDER BY [COMPANY NAME]");
}

RowSet ReadCompanyList(Connection& connection)
{
    RecordsetPtr rs = connection.OpenRecordset(CompanyListQuery(), adOpenForwardOnly, adLockReadOnly);
    RowSet rows = rs->Rows();
    rs->Close();
    return rows;
}

} // namespace tallora
