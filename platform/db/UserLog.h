#pragma once
#include "platform/db/Connection.h"
#include <QString>

namespace tallora {

// The user-log row written after processing, copying and uploading:
// "Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)Values ('<user>', GetDate() , '<empnum>', '<phrase> for the cutoff <start> and <end>' )"
QString UserLogStatement(const QString& userId, const QString& empnum, const QString& phrase,
                         const QString& startDate, const QString& endDate);

// Sends the statement when withUserLogs is "1"; does nothing otherwise.
void WriteUserLog(Connection& cn, const QString& withUserLogs, const QString& userId, const QString& empnum,
                  const QString& phrase, const QString& startDate, const QString& endDate);

} // namespace tallora
