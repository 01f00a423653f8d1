// The functions of the payroll database that the program's statements call as
// Payroll.dbo.fn_X(): the translator names them "Payroll_fn_X". They read the report groups
// of the organisation, which the payroll side shares.
//
//   Select Payroll.dbo.fn_GetReportGroupCode() as Codes              -> "RG1,RG2,RG3"
//   Select Payroll.dbo.fn_GetReportGroupDescription() as Description -> "Administrative Staff, ..."
#include "server/Server.h"

#include <sqlite3.h>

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

struct ListFunction {
    Engine* engine;
    int column;
    const char* separator;
};

void CallListFunction(sqlite3_context* c, int, sqlite3_value**)
{
    const auto* f = static_cast<const ListFunction*>(sqlite3_user_data(c));
    try {
        const QByteArray text = ReportGroupList(*f->engine, f->column, QString::fromLatin1(f->separator)).toUtf8();
        sqlite3_result_text(c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

void Define(Engine& db, const char* name, int column, const char* separator)
{
    auto* f = new ListFunction{&db, column, separator};
    const int rc = sqlite3_create_function_v2(db.handle(), name, 0, SQLITE_UTF8, f, CallListFunction, nullptr, nullptr,
                                              [](void* p) { delete static_cast<ListFunction*>(p); });
    if (rc != SQLITE_OK) throw ServerError(QStringLiteral("The function %1 could not be registered.").arg(QLatin1String(name)));
}

} // namespace

void RegisterPayrollFunctions(Server& server)
{
    Define(server.engine(), "Payroll_fn_GetReportGroupCode", 0, ",");
    Define(server.engine(), "Payroll_fn_GetReportGroupDescription", 1, ", ");
}

} // namespace tallora::server
