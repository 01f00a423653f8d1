#include "core/clsSetup.h"
#include "core/UserContext.h"
#include "platform/db/SqlText.h"

namespace tallora {

bool clsSetup::AllowedDeptCode(const QString& strDeptCode)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral("Select DepartmentCode From tbUserSettings Where DepartmentCode =  '") + sql::Esc(strDeptCode) +
        QStringLiteral("' And UserID = '") + sql::Esc(Ctx().gUserId) + QStringLiteral("'"));
    const bool allowed = !rs->AtEnd();
    rs->Close();
    return allowed;
}

bool clsSetup::AllowedSectCode(const QString& strSectCode, const QString& strDepartmentCode)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral("Select SectionCode From tbUserSettings Where (SectionCode =  '") + sql::Esc(strSectCode) +
        QStringLiteral("' Or SectionCode = '') And DepartmentCode =  '") + sql::Esc(strDepartmentCode) +
        QStringLiteral("'  And UserID = '") + sql::Esc(Ctx().gUserId) + QStringLiteral("'"));
    const bool allowed = !rs->AtEnd();
    rs->Close();
    return allowed;
}

bool clsSetup::CheckUserLevel(const QString& strUserId, const QString& strLevelToSearch)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral("sp_SearchUserSettings '") + sql::Esc(strUserId) +
                                                          QStringLiteral("'"));
    const QString wanted = strLevelToSearch.trimmed().toUpper();
    bool found = false;
    for (; !found && !rs->AtEnd(); rs->MoveNext())
        found = rs->Fields(QStringLiteral("UserLevel")).Text().trimmed().toUpper() == wanted;
    rs->Close();
    return found;
}

QDateTime clsSetup::getCutOffDate()
{
    QDateTime cutOff = QDateTime::currentDateTime();
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral(
        "Select Convert(Varchar(10), ISNULL(CutOffDate, getdate()), 101) [CutOffDate] From tbcCompanySetup "));
    for (; !rs->AtEnd(); rs->MoveNext()) {
        const QDateTime dt = rs->Fields(QStringLiteral("CutOffDate")).DateTime();
        if (dt.isValid()) cutOff = dt;
    }
    rs->Close();
    return cutOff;
}

} // namespace tallora
