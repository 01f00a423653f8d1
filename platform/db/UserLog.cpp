#include "platform/db/UserLog.h"
#include "platform/db/SqlText.h"

namespace tallora {

QString UserLogStatement(const QString& userId, const QString& empnum, const QString& phrase,
                         const QString& startDate, const QString& endDate)
{
    return QStringLiteral("Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)") +
           QStringLiteral("Values ('") + sql::Esc(userId) + QStringLiteral("', GetDate() , '") + sql::Esc(empnum) +
           QStringLiteral("', '") + sql::Esc(phrase + QStringLiteral(" for the cutoff ") + startDate +
                                             QStringLiteral(" and ") + endDate) +
           QStringLiteral("' )");
}

void WriteUserLog(Connection& cn, const QString& withUserLogs, const QString& userId, const QString& empnum,
                  const QString& phrase, const QString& startDate, const QString& endDate)
{
    if (withUserLogs != QLatin1String("1")) return;
    cn.Execute(UserLogStatement(userId, empnum, phrase, startDate, endDate));
}

} // namespace tallora
