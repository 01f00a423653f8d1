-- Start-up, user context and shared settings: payroll periods, the lock rows of timekeeping,
-- the users' access rows and menu rights, processing and upload logs, the late-payroll schedule
-- dates, postal codes, and the company-profile and employee columns the shared objects read.

-- One row per payroll period. IsCurrent marks the period the timekeepers work on ("1"); the
-- period save procedure moves the mark.
CREATE TABLE tbcPayrollPeriod (
    PayrollDate DATETIME NOT NULL PRIMARY KEY,
    PeriodStart DATETIME NOT NULL,
    PeriodEnd   DATETIME NOT NULL,
    IsUploaded  VARCHAR(1) DEFAULT 'N',
    IsCurrent   VARCHAR(1) DEFAULT '0'
);

-- Lock and unlock of timekeeping per payroll date and report group: status 'A' locked,
-- 'I' released.
CREATE TABLE tbtlocksettings (
    LockId          INTEGER PRIMARY KEY AUTOINCREMENT,
    Payrolldate     DATETIME NOT NULL,
    ReportGroupCode VARCHAR(10) NOT NULL,
    Status          VARCHAR(1) NOT NULL,
    OpenedBy        VARCHAR(20),
    OpenedDate      DATETIME,
    LockedBy        VARCHAR(20),
    LockedDate      DATETIME
);
CREATE INDEX ixLockSettings ON tbtlocksettings (Payrolldate, ReportGroupCode, Status);

-- The suite's access rows: a user's level and the departments (and sections; an empty section
-- is the whole department) the user reaches, with two right codes and an active status.
CREATE TABLE tbUserSettings (
    UserSettingId  INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID         VARCHAR(20) NOT NULL,
    UserLevel      VARCHAR(2),
    DepartmentCode VARCHAR(10) DEFAULT '',
    SectionCode    VARCHAR(10) DEFAULT '',
    RightCode1     VARCHAR(10) DEFAULT '',
    RightCode2     VARCHAR(10) DEFAULT '',
    Status         VARCHAR(1) DEFAULT '1'
);
CREATE INDEX ixUserSettingsUser ON tbUserSettings (UserID);

-- The menu rights of the timekeeping program: the catalogue of rights per right group
-- (1 File, 2 Setup, 3 Activities, 4 Reports, 5 Maintenance) and the grants per user.
CREATE TABLE tbcTimekeepingRights (
    GroupNo     INTEGER NOT NULL,
    Code        VARCHAR(60) NOT NULL,
    Description VARCHAR(100),
    SortOrder   INTEGER,
    PRIMARY KEY (GroupNo, Code)
);
CREATE TABLE tbTimekeepingUserRights (
    UserID  VARCHAR(20) NOT NULL,
    GroupNo INTEGER NOT NULL,
    Code    VARCHAR(60) NOT NULL,
    Status  VARCHAR(1) DEFAULT '0',
    PRIMARY KEY (UserID, GroupNo, Code)
);

-- One row per processing run (ProcessedDate, ProcessedBy) or upload to payroll
-- (UploadedDate, UploadedBy).
CREATE TABLE tbcProcessUploadLogs (
    LogId           INTEGER PRIMARY KEY AUTOINCREMENT,
    PayrollDate     DATETIME,
    PeriodStart     DATETIME,
    PeriodEnd       DATETIME,
    ReportGroupCode VARCHAR(10),
    ProcessedDate   DATETIME,
    ProcessedBy     VARCHAR(20),
    UploadedDate    DATETIME,
    UploadedBy      VARCHAR(20)
);
CREATE INDEX ixProcessUploadLogsDate ON tbcProcessUploadLogs (PayrollDate);

-- Dated schedules filed for a late (special) payroll, one row per employee and date.
CREATE TABLE tbtMultiSched_LatePayroll (
    Empnum      VARCHAR(20) NOT NULL,
    sDate       DATETIME NOT NULL,
    PayrollDate DATETIME NOT NULL
);
CREATE INDEX ixLatePayrollDate ON tbtMultiSched_LatePayroll (PayrollDate);

-- Postal codes and their place names.
CREATE TABLE tbcZIPCode (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100)
);

-- Leave days used per employee and year.
CREATE TABLE tbtLeaveUsage (
    Empnum    VARCHAR(20) NOT NULL,
    LeaveYear INTEGER NOT NULL,
    VLDays    NUMERIC(9,2) DEFAULT 0,
    SLDays    NUMERIC(9,2) DEFAULT 0,
    PRIMARY KEY (Empnum, LeaveYear)
);

-- The company profile's half flags, status flags and report signatories.
ALTER TABLE tbcCompanySetup ADD COLUMN IsFirstHalf VARCHAR(5) DEFAULT 'True';
ALTER TABLE tbcCompanySetup ADD COLUMN IsSameHalf VARCHAR(5) DEFAULT 'False';
ALTER TABLE tbcCompanySetup ADD COLUMN DataEntryStatus VARCHAR(1) DEFAULT '0';
ALTER TABLE tbcCompanySetup ADD COLUMN DataProcessStatus VARCHAR(1) DEFAULT '0';
ALTER TABLE tbcCompanySetup ADD COLUMN AccumulationStatus VARCHAR(1) DEFAULT '0';
ALTER TABLE tbcCompanySetup ADD COLUMN DataEntryStatus2 VARCHAR(1) DEFAULT '0';
ALTER TABLE tbcCompanySetup ADD COLUMN DataProcessStatus2 VARCHAR(1) DEFAULT '0';
ALTER TABLE tbcCompanySetup ADD COLUMN AccumulationStatus2 VARCHAR(1) DEFAULT '0';
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory1 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory2 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory3 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory4 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory5 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory6 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory7 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory8 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory9 VARCHAR(100);
ALTER TABLE tbcCompanySetup ADD COLUMN ReportSignatory10 VARCHAR(100);

-- The employee's leave credits.
ALTER TABLE tbcMaster ADD COLUMN VacationLeave INTEGER DEFAULT 0;
ALTER TABLE tbcMaster ADD COLUMN SickLeave INTEGER DEFAULT 0;

-- The rights catalogue; codes are written as the program compares them.
INSERT INTO tbcTimekeepingRights (GroupNo, Code, Description, SortOrder) VALUES
    (1, 'KEYFILE', 'File menu', 1),
    (1, 'KEYDATAENTRY', 'Data Entry', 2),
    (1, 'KEYFIXEDSCHEDULE', 'Fixed Schedule Entry', 3),
    (1, 'KEYSCHEDULEENTRY', 'Schedule Entry', 4),
    (1, 'KEYMULTIPLESCHEDULEENTRY', 'Multiple Schedule Entry', 5),
    (1, 'KEYFILESCHEDULELATEPAYROLL', 'Schedule Entry for Late Payroll', 6),
    (1, 'KEYOVERTIMEENTRY', 'Overtime Entry', 7),
    (1, 'KEYLATEFILEDOVERTIMEENTRY', 'Late Filed Overtime Entry', 8),
    (1, 'KEYPASSSLIP', 'Pass Slip', 9),
    (1, 'KEYOUTBASEDTRENTRY', 'Outbase DTR Entry', 10),
    (1, 'KEYBATCHUPDATESCHEDULE', 'Batch Update Schedule', 11),
    (1, 'KEYREGISTERFINGERPRINT', 'Register Fingerprint', 12),
    (1, 'KEYFIXEDSCHEDULEMULTIPLE', 'Fixed Schedule (Multiple) Entry', 13),
    (1, 'KEYFILERETRIEVESCHEDULE', 'Retrieve Schedule', 14),
    (2, 'keySetup', 'Settings menu', 1),
    (2, 'keyShifts', 'Shifts', 2),
    (2, 'keyHoliday', 'Holidays', 3),
    (2, 'keyTimekeepingSettings', 'Timekeeping Settings', 4),
    (2, 'keyDepartmentCutoff', 'Department Cut-off', 5),
    (3, 'keyActivities', 'Activities menu', 1),
    (3, 'keyDTRInquiry', 'DTR Inquiry', 2),
    (3, 'keyImportDTR', 'Import DTR', 3),
    (3, 'keyProcessDTR', 'Process DTR', 4),
    (3, 'keyProcessLateFiledOT', 'Process Late Filed Overtime', 5),
    (3, 'keyUploadToPayroll', 'Upload to Payroll', 6),
    (3, 'keyLockTimekeeping', 'Lock Timekeeping', 7),
    (3, 'keyUnLockTimekeeping', 'Unlock Timekeeping', 8),
    (3, 'keyUploadPassSliptoPayroll', 'Upload Pass Slip to Payroll', 9),
    (3, 'keyMenuPassSettings', 'Menu Password Settings', 10),
    (4, 'keyReports', 'Reports menu', 1),
    (4, 'keyLogsReport', 'Logs Report', 2),
    (4, 'keyEmployeeLogs', 'Employee Logs', 3),
    (4, 'keyEmployeeLogsTabular', 'Employee Logs (Tabular)', 4),
    (4, 'keyFailedLogs', 'Failed Logs', 5),
    (4, 'keyAlteredLogs', 'Altered Logs', 6),
    (4, 'keyThirdPartyLogs', 'Third Party Logs', 7),
    (4, 'keyThirdPartyLogsTabular', 'Third Party Logs (Tabular)', 8),
    (4, 'keyTardiness', 'Tardiness', 9),
    (4, 'keyUndertime', 'Undertime', 10),
    (4, 'keyAbsences', 'Absences', 11),
    (4, 'keyOvertime', 'Overtime', 12),
    (4, 'keyReportHoliday', 'Holiday', 13),
    (4, 'keySummaryofLeaves', 'Summary of Leaves', 14),
    (4, 'keyPostedSchedule', 'Posted Schedule', 15),
    (4, 'keyUnpostSchedule', 'Not Yet Posted Schedule', 16),
    (4, 'keyDTR', 'Daily Time Record', 17),
    (4, 'keyLeaveSummary', 'Leave Summary', 18),
    (4, 'keyLeaves', 'Leaves', 19),
    (4, 'keyReportsSchedule', 'Schedule', 20),
    (4, 'keyReportsQuestionableLogs', 'Questionable Logs', 21),
    (4, 'keyReportsPassSlip', 'Pass Slip', 22),
    (4, 'keyReportsTardinessUndertimeFrequency', 'Tardiness and Undertime Frequency', 23),
    (4, 'keyReportsWithoutTardy', 'Without Tardiness', 24),
    (4, 'keyReportsIncompleteLogs', 'Incomplete Logs', 25),
    (4, 'keyReportsWithoutLogsForWholeDay', 'Without Logs for the Whole Day', 26),
    (5, 'keyMaintenance', 'Maintenance menu', 1),
    (5, 'keyUserSettings', 'User Settings', 2),
    (5, 'keyDTRComputerName', 'DTR Computer Name', 3),
    (5, 'keyExemptedToLog', 'Exempted to Log', 4),
    (5, 'keyWithoutHolidayPrivilege', 'Without Holiday Privilege', 5),
    (5, 'keyUndertimeExemption', 'Undertime Exemption', 6),
    (5, 'keyMenuPassSettings', 'Menu Password Settings', 7),
    (5, 'keyLockUnlockScheduleEntry', 'Lock/Unlock Schedule Entry', 8);
