-- Shifts, dated schedules, overtime filings, the log sheet, holidays, processed DTR rows and
-- the lists that only the server's finalisation reads.

CREATE TABLE tbcShifts (
    Code         VARCHAR(7) NOT NULL PRIMARY KEY,
    Description  VARCHAR(50),
    InHH         INTEGER DEFAULT 0,
    InMM         INTEGER DEFAULT 0,
    BoutHH       INTEGER DEFAULT 0,
    BoutMM       INTEGER DEFAULT 0,
    BinHH        INTEGER DEFAULT 0,
    BinMM        INTEGER DEFAULT 0,
    OutHH        INTEGER DEFAULT 0,
    OutMM        INTEGER DEFAULT 0,
    Status       VARCHAR(1) DEFAULT '1',
    WorkingHrs   NUMERIC DEFAULT 0,
    NextDayFlag  INTEGER DEFAULT 0,
    BreakMinutes INTEGER DEFAULT 0,
    PayType      VARCHAR(1) DEFAULT '1',
    RestDay      INTEGER DEFAULT 0,
    FlexiMinutes INTEGER DEFAULT 0,
    SectionCode  VARCHAR(10)
);

CREATE TABLE tbcSchedType (
    Code        VARCHAR(5) NOT NULL PRIMARY KEY,
    Description VARCHAR(50)
);

-- Dated schedule rows of the regular payroll; a shift with a break gives two rows.
CREATE TABLE tbtMultiSched (
    SchedId        INTEGER PRIMARY KEY AUTOINCREMENT,
    Empnum         VARCHAR(20) NOT NULL,
    sDate          DATETIME NOT NULL,
    Code           VARCHAR(7),
    TimeIn         DATETIME,
    TimeOut        DATETIME,
    Type           VARCHAR(5),
    Remarks        VARCHAR(255),
    DepartmentCode VARCHAR(10),
    Posted         VARCHAR(1) DEFAULT '0',
    EncodedBy      VARCHAR(20),
    EncodedDate    DATETIME
);
CREATE INDEX ixMultiSchedEmp ON tbtMultiSched (Empnum, sDate);

-- Filed overtime.
CREATE TABLE tbtOvertime (
    OvertimeId INTEGER PRIMARY KEY AUTOINCREMENT,
    Empnum     VARCHAR(20) NOT NULL,
    OTDate     DATETIME,
    Code       VARCHAR(7),
    TimeFrom   DATETIME,
    TimeTo     DATETIME,
    Type       VARCHAR(5),
    Remarks    VARCHAR(255),
    EncodedBy  VARCHAR(20),
    EncodedDate DATETIME
);
CREATE INDEX ixOvertimeEmp ON tbtOvertime (Empnum, OTDate);

-- The log sheet: every punch that processing reads, whatever brought it in.
-- Direction 'I' in, 'O' out (another letter for an unknown punch); EntryMode 'C' time
-- clock, 'M' manual, 'B' outbase; Source names the clock, file or user that gave it.
CREATE TABLE tbtLogSheet (
    LogId      INTEGER PRIMARY KEY AUTOINCREMENT,
    MachineNum VARCHAR(20),
    Empnum     VARCHAR(20) NOT NULL,
    LogDate    DATETIME NOT NULL,
    Direction  VARCHAR(1) NOT NULL,
    EntryMode  VARCHAR(1) DEFAULT 'C',
    Source     VARCHAR(100),
    EncodedBy  VARCHAR(20),
    EncodedDate DATETIME
);
CREATE INDEX ixLogSheetEmp ON tbtLogSheet (Empnum, LogDate);

CREATE TABLE tbcHoliday (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    Greetings   VARCHAR(255),
    Fixed       VARCHAR(1) DEFAULT '0',
    HolidayDate DATETIME NOT NULL,
    HolidayType VARCHAR(1) DEFAULT '0',
    Status      VARCHAR(1) DEFAULT '1'
);

-- Payroll build items; row '010' holds the grace period in minutes.
CREATE TABLE tbpBuildPayroll (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    Minimum     NUMERIC,
    Maximum     NUMERIC
);

-- Processed DTR rows of the regular payroll.
CREATE TABLE tbtDataMonth (
    DataMonthId  INTEGER PRIMARY KEY AUTOINCREMENT,
    Empnum       VARCHAR(20) NOT NULL,
    TransDate    DATETIME,
    TimeIn       DATETIME,
    TimeOut      DATETIME,
    SchedMin     INTEGER DEFAULT 0,
    TardyMin     INTEGER DEFAULT 0,
    UndertimeMin INTEGER DEFAULT 0,
    WorkMin      INTEGER DEFAULT 0,
    Type         VARCHAR(5),
    ShiftCode    VARCHAR(7),
    NPMin        INTEGER DEFAULT 0,
    Kind         VARCHAR(1) NOT NULL,
    HolidayMin   INTEGER DEFAULT 0,
    Holiday2Min  INTEGER DEFAULT 0,
    NP2Min       INTEGER DEFAULT 0,
    NP3Min       INTEGER DEFAULT 0,
    -- set by the finalisation
    RestDay      VARCHAR(1) DEFAULT '0',
    Exempted     VARCHAR(1) DEFAULT '0',
    Finalized    VARCHAR(1) DEFAULT '0'
);
CREATE INDEX ixDataMonthEmp ON tbtDataMonth (Empnum, TransDate);

-- Lists that only the server's procedures read.
CREATE TABLE tbtExemptedToLog (
    Empnum VARCHAR(20) NOT NULL PRIMARY KEY
);
CREATE TABLE tbtWithoutHolidayPrivilege (
    Empnum VARCHAR(20) NOT NULL PRIMARY KEY
);
CREATE TABLE tbtUndertimeExemption (
    DateStart DATETIME NOT NULL,
    DateEnd   DATETIME NOT NULL,
    Remarks   VARCHAR(255)
);
