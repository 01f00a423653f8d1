#pragma once
// Three employees of report group RG1 to process, for the tests of the processing run on either
// engine, and the timekeeper who processes them.
#include "core/UserContext.h"

namespace tallora::test {

// Employees 000001..000003 of RG1 with two schedule rows on the 5th, punches for the first two,
// and each a row processed earlier (the 3rd, 111 minutes) that tells "as before" apart.
inline const char* const kThreeEmployees = R"(
    INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
      VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
    INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
      ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 12:00:00', '1'),
      ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 13:00:00', '2027-01-05 17:00:00', '1'),
      ('000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 12:00:00', '1'),
      ('000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 13:00:00', '2027-01-05 17:00:00', '1'),
      ('000003', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 12:00:00', '1'),
      ('000003', '2027-01-05 00:00:00', 'D8', '2027-01-05 13:00:00', '2027-01-05 17:00:00', '1');
    INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
      ('000001', '2027-01-05 07:55:00', 'I'), ('000001', '2027-01-05 17:05:00', 'O'),
      ('000002', '2027-01-05 08:20:00', 'I'), ('000002', '2027-01-05 17:00:00', 'O');
    INSERT INTO tbtDataMonth (Empnum, TransDate, Kind, WorkMin) VALUES
      ('000001', '2027-01-03 00:00:00', 'W', 111), ('000002', '2027-01-03 00:00:00', 'W', 111),
      ('000003', '2027-01-03 00:00:00', 'W', 111);
)";

// The timekeeper of RG1 (level 04) who processes them, with the current period's setup read.
inline void ActAsRg1Timekeeper()
{
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    Ctx().gUserId = QStringLiteral("000010");
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
}

} // namespace tallora::test
