#pragma once
// The finalisation's reading of where a processed row's undertime lies (Processing.cpp), shared by the
// regular and the special payroll's saves (SpecialPayroll.cpp).
#include "server/Server.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tallora::server::finalisation {

// An IN punch and the OUT punch it is paired with.
struct PunchPair {
    QDateTime in, out;
};

// A period in which undertime is not counted.
struct ExemptPeriod {
    QDateTime start, end;
};

// The punches (LogDate, Direction; in time order) paired as the processing screens pair them: an
// "I" sets the waiting IN, an "O" the waiting OUT (other directions change nothing); a pair is
// made once both wait and the OUT is not before the IN. The special payroll's pairing drops an
// "O" in the first row and makes the pair whatever the order of the two times.
std::vector<PunchPair> PairPunches(const ResultSet& punches, bool special);

// The undertime a work row from `in` to `out` keeps once the exemption periods have waived the
// undertime minutes inside them. The row's undertime lies in the minutes of the schedule that no
// pair reaching into it covers, after its late start (tardiness is no undertime); a row never
// matched against the punches (`unmatched`) has it all through the schedule. A row keeps at most
// the undertime it has. `undertime` is the row's unwaived undertime: the finalisation waives a
// row once (WaiveExemptUndertime).
qint64 UndertimeLeft(const QDateTime& in, const QDateTime& out, bool unmatched, qint64 undertime,
                     const std::vector<PunchPair>& pairs, const std::vector<ExemptPeriod>& exemptions);

// Whether the row from `in` to `out` shares a minute with one of the periods.
bool TouchesExemption(const QDateTime& in, const QDateTime& out, const std::vector<ExemptPeriod>& exemptions);

// One processed row of the special payroll, as its save call gives it, and finalised in place as
// the regular processing finalises its rows: leave with pay, employees exempted from logging,
// employees without holiday privilege and the periods exempt from undertime. A work row without
// a code (the second half of a split shift) takes its first half's code and pay type.
struct SpecialPayrollRow {
    QString empnum, transDate, timeIn, timeOut, shiftCode, type, kind, payrollDate;   // stored forms
    qint64 sched = 0, tardy = 0, undertime = 0, work = 0, holiday = 0, holiday2 = 0, np2 = 0, np3 = 0;
};
void FinaliseSpecialPayrollRow(Server& s, SpecialPayrollRow& row);

} // namespace tallora::server::finalisation
