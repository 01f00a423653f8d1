/*
 * Builds the user-log insert with sql::Cmd, so all five values have their quotes doubled inside
 * the quoted fields, and sends it through the connection.
 */
#include "platform/db/UserLog.h"
#include "platform/db/SqlText.h"

namespace tallora {

QString UserLogStatement(const QString& userId, const QString& empnum, const QString& phrase,
                         const QString& startDate, const QString& endDate)
{
    return sql::Cmd(u"Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)"
                    u"Values ('{1}', GetDate() , '{2}', '{3} for the cutoff {4} and {5}' )",
                    userId, empnum, phrase, startDate, endDate);
}

void WriteUserLog(Connection& cn, const QString& withUserLogs, const QString& userId, const QString& empnum,
                  const QString& phrase, const QString& startDate, const QString& endDate)
{
    // Only the exact text "1" sends the log; "true", " 1" or an empty setting write nothing.
    if (withUserLogs != QLatin1String("1")) return;
    cn.Execute(UserLogStatement(userId, empnum, phrase, startDate, endDate));
}

} // namespace tallora
