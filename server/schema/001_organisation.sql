-- The organisation and settings tables of the suite, as the timekeeping program reads them.
-- Character columns get the server's text collation when the script is applied.

CREATE TABLE tbcCompanySetup (
    Code            VARCHAR(10) NOT NULL PRIMARY KEY,
    CompanyName     VARCHAR(100),
    Street          VARCHAR(100),
    Barangay        VARCHAR(100),
    ZIPCode         VARCHAR(10),
    Country         VARCHAR(50),
    TIN             VARCHAR(20),
    CutOffDate      DATETIME,
    PayrollDate     DATETIME,
    PayrollDate2    DATETIME
);

CREATE TABLE tbcDepartment (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100)
);

CREATE TABLE tbcSectionCode (
    Code           VARCHAR(10) NOT NULL PRIMARY KEY,
    Description    VARCHAR(100),
    DepartmentCode VARCHAR(10)
);

CREATE TABLE tbcPosition (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100)
);

CREATE TABLE tbcGender (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(50)
);

CREATE TABLE tbcEmployeeStatus (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(50)
);

CREATE TABLE tbcReportGroup (
    Code        VARCHAR(10) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    CompanyCode VARCHAR(10)
);

CREATE TABLE tbcMaster (
    Empnum             VARCHAR(20) NOT NULL PRIMARY KEY,
    Lastname           VARCHAR(50),
    Firstname          VARCHAR(50),
    Middlename         VARCHAR(50),
    DepartmentCode     VARCHAR(10),
    SectionCode        VARCHAR(10),
    PositionCode       VARCHAR(10),
    GenderCode         VARCHAR(10),
    EmployeeStatusCode VARCHAR(10),
    CompanyCode        VARCHAR(10),
    ReportGroupCode    VARCHAR(10),
    MachineNum         VARCHAR(20),
    DateHired          DATETIME
);
CREATE INDEX ixMasterDepartment ON tbcMaster (DepartmentCode);
CREATE INDEX ixMasterReportGroup ON tbcMaster (ReportGroupCode);
CREATE INDEX ixMasterMachine ON tbcMaster (MachineNum);

CREATE TABLE tbcPayrollSetup (
    Property VARCHAR(100) NOT NULL PRIMARY KEY,
    Value    VARCHAR(255)
);

CREATE TABLE tbtUserLogs (
    LogId     INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId    VARCHAR(20),
    TransDate DATETIME,
    Empnum    VARCHAR(20),
    Remarks   VARCHAR(500)
);

-- The suite's login database table (reached as Password..tbPasswordMain). Passwords are kept
-- only as salted PBKDF2 hashes.
CREATE TABLE tbPasswordMain (
    EmployeeID   VARCHAR(20) NOT NULL PRIMARY KEY,
    Name         VARCHAR(100),
    AccessGroup  VARCHAR(2),
    PasswordHash VARCHAR(200),
    IsActive     VARCHAR(1) DEFAULT '1'
);
