-- Payroll upload, the menu password and the uploads of special payrolls and pass slips.

-- The processed DTR rows as payroll receives them: one copy of every processed row of an
-- uploaded payroll date, per employee. PayrollType 'R' is the regular period, 'S' a special
-- (late) payroll. Uploading a payroll date again replaces its rows.
CREATE TABLE tbpPayrollDTR (
    PayrollDTRId INTEGER PRIMARY KEY AUTOINCREMENT,
    PayrollDate  DATETIME NOT NULL,
    PayrollType  VARCHAR(1) NOT NULL,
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
    UploadedDate DATETIME
);
CREATE INDEX ixPayrollDTR ON tbpPayrollDTR (PayrollDate, Empnum);

-- Processed DTR rows of a special (late) payroll: the rows of tbtDataMonth with the payroll
-- date that pays them.
CREATE TABLE IF NOT EXISTS tbtDataMonth_LatePayroll (
    DataMonthId  INTEGER PRIMARY KEY AUTOINCREMENT,
    PayrollDate  DATETIME NOT NULL,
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
    RestDay      VARCHAR(1) DEFAULT '0',
    Exempted     VARCHAR(1) DEFAULT '0',
    Finalized    VARCHAR(1) DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ixDataMonthLateEmp ON tbtDataMonth_LatePayroll (PayrollDate, Empnum);

-- Passwords of the suite's guarded menus, one row per menu. Value holds only a salted slow
-- hash of the password; an empty value means no password has been set.
CREATE TABLE tbcsecuritypassword (
    Property    VARCHAR(100) NOT NULL PRIMARY KEY,
    Value       VARCHAR(200),
    UpdatedBy   VARCHAR(20),
    UpdatedDate DATETIME
);

-- The pass-slip uploads to payroll: one row per payroll date, the period and when it went.
CREATE TABLE tbpPassSlipUpload (
    PayrollDate  DATETIME NOT NULL PRIMARY KEY,
    PeriodStart  DATETIME,
    PeriodEnd    DATETIME,
    UploadedDate DATETIME
);

-- The user levels of the suite's access rows: "02" reaches the user's own departments and
-- sections, "04" every department.
CREATE TABLE tbcUserLevel (
    Code        VARCHAR(2) NOT NULL PRIMARY KEY,
    Description VARCHAR(100)
);
INSERT INTO tbcUserLevel (Code, Description) VALUES
    ('02', 'Own Departments and Sections'),
    ('04', 'All Departments');

-- The right codes an access row may carry: the activities of the timekeeping program, under
-- the same codes the access rows are listed with.
CREATE VIEW tbcUserRights AS
    SELECT Code, Description FROM tbcTimekeepingRights WHERE GroupNo = 3;
