/*
 * Builds the stored-procedure call that reads the cut-off of a department or section, and turns
 * its first row, if there is one, into a start and end date.
 */
#include "core/DepartmentCutOff.h"
#include "platform/db/SqlText.h"

namespace tallora {

QString DepartmentCutOffText(const QString& department, const QString& section, const QString& scope)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Get_DepartmentCutOff '{1}', '{2}', '{3}'", department, section, scope);
}

std::optional<CutOff> ReadDepartmentCutOff(Connection& connection, const QString& department, const QString& section,
                                           const QString& scope)
{
    auto rs = connection.OpenRecordset(DepartmentCutOffText(department, section, scope), adOpenForwardOnly, adLockReadOnly);
    std::optional<CutOff> found;
    // Only the first row is read, so further rows are ignored; both values keep their date and
    // drop the time of day.
    if (!rs->AtEnd())
        found = CutOff{rs->Fields(QStringLiteral("StartDate")).DateTime().date(),
                       rs->Fields(QStringLiteral("EndDate")).DateTime().date()};
    rs->Close();
    return found;
}

} // namespace tallora
