/*
 * Reads the live-log punches through one stored procedure and turns each row into a LiveLog. Only
 * rows whose Empnum the current user reaches are kept.
 */
#include "toplevel/LiveLogsData.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "platform/db/Recordset.h"

namespace tallora {

LiveLogsData::LiveLogsData() : m_cn(Ctx().SQLConnection()) {}

QString LiveLogsData::ListCommand() { return QStringLiteral("sp_TimeKeeping_GetLiveLogs"); }

std::vector<LiveLog> LiveLogsData::List()
{
    std::vector<LiveLog> logs;
    // the punches of the employees the user reaches
    RecordsetPtr rs =
        UserReach::Current().ReachedRows(m_cn.OpenRecordset(ListCommand(), adOpenForwardOnly, adLockReadOnly), QStringLiteral("Empnum"));
    // The recordset is forward-only and read-only, so it is walked once from start to end. An
    // empty answer gives an empty vector.
    for (; !rs->AtEnd(); rs->MoveNext())
        logs.push_back({rs->Fields(QStringLiteral("Time")).Text(), rs->Fields(QStringLiteral("Employee Name")).Text(),
                        rs->Fields(QStringLiteral("Status")).Text(), rs->Fields(QStringLiteral("Department")).Text()});
    rs->Close();
    return logs;
}

} // namespace tallora
