-- Punch-log filings: the DTR computers, pass slips and their hand-over to payroll, and the
-- enrolled fingerprints. Outbase logs are log-sheet rows (tbtLogSheet) of entry mode 'B'.

-- The computers that send DTR logs: each computer's name and the name its logs are saved as.
CREATE TABLE tbcComputerName (
    ComputerName VARCHAR(50) NOT NULL PRIMARY KEY,
    SaveAs       VARCHAR(50) NOT NULL
);

-- One filed pass slip: the employee's permission to leave during working hours. PassType 0
-- official, 1 personal. UploadedPayrollDate is the payroll date of the upload that handed the
-- slip to payroll (NULL until then).
CREATE TABLE tbtPassSlip (
    PassSlipId      INTEGER PRIMARY KEY AUTOINCREMENT,
    Empnum          VARCHAR(20) NOT NULL,
    PassDate        DATETIME NOT NULL,
    Destination     VARCHAR(255),
    Purpose         VARCHAR(255),
    Departure       DATETIME NOT NULL,
    ExpectedArrival DATETIME NOT NULL,
    ActualArrival   DATETIME NOT NULL,
    PassType        VARCHAR(1) NOT NULL DEFAULT '1',
    UploadedPayrollDate DATETIME,
    FiledDate       DATETIME
);
CREATE INDEX ixPassSlipEmp ON tbtPassSlip (Empnum, PassDate);

-- The personal pass slips payroll has received: one row per slip and payroll date, with the
-- minutes away (departure to actual arrival).
CREATE TABLE tbpPassSlip (
    PayrollDate   DATETIME NOT NULL,
    PassSlipId    INTEGER NOT NULL,
    Empnum        VARCHAR(20) NOT NULL,
    PassDate      DATETIME NOT NULL,
    Departure     DATETIME NOT NULL,
    ActualArrival DATETIME NOT NULL,
    Minutes       INTEGER NOT NULL,
    UploadedDate  DATETIME,
    PRIMARY KEY (PayrollDate, PassSlipId)
);

-- An employee's enrolled fingers: one row per employee and finger code (LT ... RP); FingerPrint
-- holds the reader's template bytes, written as hexadecimal digits.
CREATE TABLE tbcFingerPrint (
    Empnum      VARCHAR(20) NOT NULL,
    Finger      VARCHAR(2) NOT NULL,
    FingerPrint TEXT,
    PRIMARY KEY (Empnum, Finger)
);
