// The functions of the payroll database that the program's statements call as
// Payroll.dbo.fn_X(): the translator names them "Payroll_fn_X". They read the report groups
// of the organisation, which the payroll side shares.
//
//   Select Payroll.dbo.fn_GetReportGroupCode() as Codes              -> "RG1,RG2,RG3"
//   Select Payroll.dbo.fn_GetReportGroupDescription() as Description -> "Administrative Staff, ..."
#include "server/Server.h"

namespace tallora::server {

namespace {

// The report groups' codes (column 0) or descriptions (column 1), in the order of their codes,
// joined by `separator`.
QString ReportGroupList(Engine& db, int column, const QString& separator)
{
    QStringList parts;
    for (const QVariantList& r : db.query(QStringLiteral("SELECT Code, ifnull(Description, '') FROM tbcReportGroup "
                                                         "ORDER BY Code")).rows)
        parts << r[column].toString();
    return parts.join(separator);
}

void Define(Engine& db, const char* name, int column, const char* separator)
{
    db.addTextFunction(QLatin1String(name),
                       [&db, column, separator] { return ReportGroupList(db, column, QString::fromLatin1(separator)); });
}

} // namespace

void RegisterPayrollFunctions(Server& server)
{
    Define(server.engine(), "Payroll_fn_GetReportGroupCode", 0, ",");
    Define(server.engine(), "Payroll_fn_GetReportGroupDescription", 1, ", ");
}

} // namespace tallora::server
