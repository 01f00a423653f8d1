-- The special (late) payroll's inputs: the late-payroll schedules get the times, shift, type and
-- remarks their schedule screen saves, and overtime filed late for a special payroll date.

ALTER TABLE tbtMultiSched_LatePayroll ADD COLUMN Code VARCHAR(7);
ALTER TABLE tbtMultiSched_LatePayroll ADD COLUMN TimeIn DATETIME;
ALTER TABLE tbtMultiSched_LatePayroll ADD COLUMN TimeOut DATETIME;
ALTER TABLE tbtMultiSched_LatePayroll ADD COLUMN Type VARCHAR(5);
ALTER TABLE tbtMultiSched_LatePayroll ADD COLUMN Remarks VARCHAR(255);
CREATE INDEX ixLatePayrollEmp ON tbtMultiSched_LatePayroll (Empnum, PayrollDate);

-- Overtime filed late: one filing (employee, overtime date, shift code, time in, time out,
-- schedule type, remarks) with the special payroll date that pays it.
CREATE TABLE tbtOvertime_LateFiled (
    OvertimeId  INTEGER PRIMARY KEY AUTOINCREMENT,
    Empnum      VARCHAR(20) NOT NULL,
    PayrollDate DATETIME NOT NULL,
    OTDate      DATETIME NOT NULL,
    Code        VARCHAR(7),
    TimeIn      DATETIME,
    TimeOut     DATETIME,
    Type        VARCHAR(5),
    Remarks     VARCHAR(255),
    EncodedBy   VARCHAR(20),
    EncodedDate DATETIME
);
CREATE INDEX ixOvertimeLateFiledEmp ON tbtOvertime_LateFiled (Empnum, PayrollDate);
