/*
 * Answers the access questions of clsSetup by querying the connection held by Ctx(). Each method
 * opens its own recordset and closes it before it returns, so nothing carries from one call to the
 * next. PostedDaysLocked builds its answer from the payroll setup, the user rights and
 * CheckUserLevel.
 */
#include "core/clsSetup.h"
#include "platform/db/Clock.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"
#include "platform/db/SqlText.h"

namespace tallora {

namespace {
// Whether the query finds a row.
bool Finds(const QString& query)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(query);
    // A query with no matching row gives a recordset that is already at its end, so AtEnd right
    // after opening means "not found".
    const bool found = !rs->AtEnd();
    rs->Close();
    return found;
}
} // namespace

bool clsSetup::AllowedDeptCode(const QString& strDeptCode)
{
    return Finds(sql::Cmd(u"Select DepartmentCode From tbUserSettings Where DepartmentCode =  '{1}' And UserID = '{2}'",
                          strDeptCode, Ctx().gUserId));
}

bool clsSetup::AllowedSectCode(const QString& strSectCode, const QString& strDepartmentCode)
{
    // The "SectionCode = ''" branch lets a row with a blank section, which covers the whole
    // department, grant every section of that department.
    return Finds(sql::Cmd(u"Select SectionCode From tbUserSettings Where (SectionCode =  '{1}' Or SectionCode = '') "
                          u"And DepartmentCode =  '{2}'  And UserID = '{3}'",
                          strSectCode, strDepartmentCode, Ctx().gUserId));
}

bool clsSetup::CheckUserLevel(const QString& strUserId, const QString& strLevelToSearch)
{
    // The user id is joined into the command text by hand, so it goes through sql::Esc here
    // instead of through sql::Cmd's placeholders.
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral("sp_SearchUserSettings '") + sql::Esc(strUserId) +
                                                          QStringLiteral("'"));
    const QString wanted = strLevelToSearch.trimmed().toUpper();
    bool found = false;
    // The loop checks found before AtEnd, so it stops at the first row whose level matches and
    // leaves the remaining rows unread.
    for (; !found && !rs->AtEnd(); rs->MoveNext())
        found = rs->Fields(QStringLiteral("UserLevel")).Text().trimmed().toUpper() == wanted;
    rs->Close();
    return found;
}

bool clsSetup::PostedDaysLocked()
{
    UserContext& ctx = Ctx();
    // The && chain short-circuits: CheckUserLevel's query runs only when LockPostedSchedule is "1"
    // and the lock and unlock right is not "1".
    return ctx.gPayrollSetup().LockPostedSchedule() == QLatin1String("1") &&
           ctx.gUserSettings().MaintenanceLockUnlockSchedEntry() != QLatin1String("1") &&
           !CheckUserLevel(ctx.gUserId, QStringLiteral("04"));
}

QDateTime clsSetup::getCutOffDate()
{
    QDateTime cutOff = Now();
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral(
        "Select Convert(Varchar(10), ISNULL(CutOffDate, getdate()), 101) [CutOffDate] From tbcCompanySetup "));
    // Every row is read and each valid date replaces the one before, so the last valid row wins.
    // With no rows, cutOff stays Now(). ISNULL in the query gives the server's date, in style 101
    // (mm/dd/yyyy), for a null CutOffDate.
    for (; !rs->AtEnd(); rs->MoveNext()) {
        const QDateTime dt = rs->Fields(QStringLiteral("CutOffDate")).DateTime();
        if (dt.isValid()) cutOff = dt;
    }
    rs->Close();
    return cutOff;
}

} // namespace tallora
