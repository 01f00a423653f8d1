#pragma once
// The data of the live-logs window: the last punch of every employee on the latest day the log
// sheet holds, the newest first. Widget-free.
#include "platform/db/Connection.h"
#include <QString>
#include <vector>

namespace tallora {

// One listed punch: "HH:mm", "Last, First", "IN" or "OUT", the department's description.
struct LiveLog {
    QString time, name, status, department;
};

class LiveLogsData {
public:
    explicit LiveLogsData(Connection& cn) : m_cn(cn) {}
    LiveLogsData();   // on the program's connection

    static QString ListCommand();   // "sp_TimeKeeping_GetLiveLogs"
    std::vector<LiveLog> List();

private:
    Connection& m_cn;
};

} // namespace tallora
