#pragma once
#include "server/demo/DemoData.h"
#include <QDate>
#include <QDateTime>
#include <random>

namespace tallora::server {

class Engine;

// What each feature area adds to the demo organisation, called in this order inside the demo's
// one transaction, after the organisation (companies, departments, sections, positions,
// report groups, employees, settings rows, administrator) exists.
struct DemoContext {
    Engine& db;
    const DemoOptions& options;
    std::mt19937& rng;
    int pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
};

// A half-month pay period: the 1st to the 15th paid on the 20th, the 16th to the month's end
// paid on the 5th of the next month.
struct DemoPeriod {
    QDate payroll, start, end;
};
DemoPeriod HalfMonthOf(const QDate& day);
// The period a timekeeper works on on `today`: the first half-month whose payroll date is not
// past. It always has worked days behind today (at least the five before a payroll date's
// next day), and after its end until its payroll date it is still the one being processed.
DemoPeriod DemoCurrentPeriod(const QDate& today);
// The demo's clock punches stop at the start of the day it is made: none of a time still to
// come, and a demo made at any hour of a day is the same.
QDateTime DemoNow();

// The first day whose clock punches wait to be imported: the last three days worked, those of
// the period's end or the three before today while the period runs on.
QDate DemoWaitingFrom(const QDate& periodEnd);

// The stored password of a demo user other than the administrator (DemoOptions::usersShareAdminPassword).
QString DemoUserPasswordHash(const DemoOptions& options);

void AddStartupDemo(DemoContext& ctx);      // periods, users, rights, lock rows
void AddProcessingDemo(DemoContext& ctx);   // shifts, schedules, overtime, punch logs, holidays
void AddShiftsDemo(DemoContext& ctx);       // more shifts, weekly fixed schedules
void AddPeriodsDemo(DemoContext& ctx);      // cut-offs, exemption lists, undertime exemptions
void AddPunchLogsDemo(DemoContext& ctx);    // the clocks' punches, the last days waiting to be imported
// The waiting punches as a clock's attlog export, written to `path` as a new file (0600); a file
// already there is left as it is and nothing is written.
DemoPunchFile WriteDemoPunchFile(Engine& db, const QString& path);
void AddPunchLogFilingsDemo(DemoContext& ctx);   // outbase days, DTR computers, pass slips, fingers
void AddScheduleEntryDemo(DemoContext& ctx);   // the planned week after the period
void AddReportsDemo(DemoContext& ctx);      // corrected punches, gaps, a late leave, a late payroll
void AddSchoolYearDemo(DemoContext& ctx);   // school-year timetables of the current school year
void AddScheduleGridDemo(DemoContext& ctx); // the head of a department, a half-posted cut-off
void AddSpecialPayrollDemo(DemoContext& ctx);   // late schedules and late-filed overtime of a special payroll
void AddChangeScheduleDemo(DemoContext& ctx);   // a later late payroll date's schedules, pending change requests
void AddSharedBadgeDemo(DemoContext& ctx);      // a machine number two active employees carry

} // namespace tallora::server
