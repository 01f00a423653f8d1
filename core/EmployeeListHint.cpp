/*
 * Decides whether an empty employee list needs a word about the report group chosen at login.
 * NoEmployeeInGroupText builds the message, and GroupEmployeeCountText builds the query that
 * checks whether the group really has none of the user's employees. HintWhenNoEmployee scans the
 * grid, consults both, and then sets or clears the hint over the list.
 */
#include "core/EmployeeListHint.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListHint.h"
#include "suite/clsFenwood.h"

namespace tallora {

QString NoEmployeeInGroupText(const QString& department)
{
    UserContext& ctx = Ctx();
    // No message unless the setup keeps the lists to a report group ("1") and a group code was
    // chosen at login.
    if (ctx.gPayrollSetup().WithSelectionByReportGroup() != QLatin1String("1") || ctx.gReportGroupCode.trimmed().isEmpty())
        return {};
    QString group = ctx.gReportGroupCode;
    if (ctx.gListProvider) {
        const QString name = ctx.gListProvider->objRepGroup().GetItem(ctx.gReportGroupCode);
        // The group's name replaces its code unless the lookup gives nothing or "UNKNOWN"; in that
        // case the message shows the code itself.
        if (!name.isEmpty() && name != QLatin1String("UNKNOWN")) group = name;
    }
    // The wording narrows by case: a named department comes first, then a user who sees every
    // department, and otherwise the user's own departments.
    const QString who = !department.trimmed().isEmpty() ? QStringLiteral("No employee of department ") + department.trimmed()
                        : ctx.SeesAllDepartments()      ? QStringLiteral("No employee")
                                                        : QStringLiteral("No employee of your departments");
    return who + QStringLiteral(" is in the report group ") + group + QStringLiteral(".");
}

QString GroupEmployeeCountText(const QString& department)
{
    UserContext& ctx = Ctx();
    QString text = sql::Cmd(u"Select Count(Empnum) [Employees] From tbcMaster Where EmployeeStatusCode = '1' "
                            u"And ReportGroupCode = '{1}' ",
                            ctx.gReportGroupCode);
    if (!department.trimmed().isEmpty())
        text += sql::Cmd(u"And DepartmentCode = '{1}' ", department.trimmed());
    // of the departments the user reaches (a list his sections empty says nothing of the group)
    else if (const UserReach reach = UserReach::Current(); !reach.Everything())
        text += QStringLiteral("And DepartmentCode In ('") + sql::InList(reach.ListDepartments()) + QStringLiteral("') ");
    return text;
}

void HintWhenNoEmployee(FlexGrid& list, int empnumCol, const QString& department)
{
    bool any = false;
    // The scan stops at the first data row with a non-blank employee number; if the column lies
    // past the grid's last column, no row counts and the list is taken as empty.
    for (int r = list.FixedRows(); r < list.Rows() && empnumCol < list.Cols() && !any; ++r)
        any = !list.TextMatrix(r, empnumCol).trimmed().isEmpty();
    QString hint = any ? QString() : NoEmployeeInGroupText(department);
    if (!hint.isEmpty()) {
        // Said only when it is the reason: a list emptied by another of its filters (sections,
        // a company, what the screen lists) gets no word about the group.
        RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(GroupEmployeeCountText(department), adOpenForwardOnly,
                                                              adLockReadOnly);
        // A count above zero means the group does hold such employees, so the list is empty for
        // another reason and the hint is dropped.
        if (!rs->AtEnd() && rs->Fields(QStringLiteral("Employees")).Text().toInt() > 0) hint.clear();
        rs->Close();
    }
    // This is called with an empty hint as well, which takes away any hint shown earlier.
    SetListHint(&list, hint);
}

} // namespace tallora
