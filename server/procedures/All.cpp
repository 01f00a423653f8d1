#include "server/Server.h"

namespace tallora::server {

void RegisterStartupProcedures(Server& server);      // Startup.cpp
void RegisterProcessingProcedures(Server& server);   // Processing.cpp
void RegisterTopLevelProcedures(Server& server);     // TopLevel.cpp
void RegisterShiftProcedures(Server& server);        // Shifts.cpp
void RegisterPeriodsProcedures(Server& server);      // Periods.cpp
void RegisterPunchLogProcedures(Server& server);     // PunchLogs.cpp
void RegisterPunchLogFilingProcedures(Server& server); // PunchLogFilings.cpp
void RegisterScheduleEntryProcedures(Server& server); // ScheduleEntry.cpp
void RegisterReportProcedures(Server& server);       // Reports.cpp
void RegisterPayrollFunctions(Server& server);       // PayrollFunctions.cpp
void RegisterScheduleGridProcedures(Server& server); // ScheduleGrid.cpp
void RegisterSpecialPayrollProcedures(Server& server); // SpecialPayroll.cpp
void RegisterOvertimeProcedures(Server& server);     // Overtime.cpp
void RegisterChangeScheduleProcedures(Server& server); // ChangeSchedule.cpp
void RegisterPaidOnceProcedures(Server& server);     // PaidOnce.cpp

// One line per feature area; each area keeps its procedures in its own file of this folder.
void RegisterAllProcedures(Server& server)
{
    RegisterStartupProcedures(server);
    RegisterProcessingProcedures(server);
    RegisterTopLevelProcedures(server);
    RegisterShiftProcedures(server);
    RegisterPeriodsProcedures(server);
    RegisterPunchLogProcedures(server);
    RegisterPunchLogFilingProcedures(server);
    RegisterScheduleEntryProcedures(server);
    RegisterReportProcedures(server);
    RegisterPayrollFunctions(server);
    RegisterScheduleGridProcedures(server);
    RegisterSpecialPayrollProcedures(server);
    RegisterOvertimeProcedures(server);
    RegisterChangeScheduleProcedures(server);
    RegisterPaidOnceProcedures(server);
}

} // namespace tallora::server
