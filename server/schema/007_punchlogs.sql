-- Punch logs: the time clocks' own transactions, the import's staging table and the journal of
-- manual changes to punches. The log sheet itself (tbtLogSheet) is the processing area's.

-- Every punch a time clock has given us, by date-range pull (the clocks' feed) or from a punch
-- file the server read. Direction 'I' in, 'O' out, 'X' a punch that is neither; Status is the
-- clock's own code. A punch is kept once (the procedures see to it).
CREATE TABLE tbtClockTransaction (
    TransId    INTEGER PRIMARY KEY AUTOINCREMENT,
    MachineNum VARCHAR(20) NOT NULL,
    TransDate  DATETIME NOT NULL,
    Direction  VARCHAR(1) NOT NULL,
    Status     VARCHAR(10),
    DeviceNo   VARCHAR(10),
    Source     VARCHAR(255),
    ImportedDate DATETIME,
    -- '1' once a timekeeper deleted or corrected the punch: it is not staged again
    Voided     VARCHAR(1) DEFAULT '0'
);
CREATE INDEX ixClockTransactionDate ON tbtClockTransaction (TransDate);

-- The import's staging table: the punches of an import, as the preview shows them, until they
-- are uploaded to the log sheet; a punch is staged once (the procedures see to it). Uploaded '1'
-- once the upload without values (or a manual addition) put it into the log sheet.
CREATE TABLE tbtHandpunch (
    HandpunchId INTEGER PRIMARY KEY AUTOINCREMENT,
    MachineNum  VARCHAR(20) NOT NULL,
    Empnum      VARCHAR(20),
    Transdate   DATETIME NOT NULL,
    PunchType   VARCHAR(1) NOT NULL,
    Uploaded    VARCHAR(1) DEFAULT '0'
);
CREATE INDEX ixHandpunchDate ON tbtHandpunch (Transdate);

-- One row per manual change of a punch: who and when, the punch's new and old values, what was
-- done (Mode 0 added, 1 corrected, 2 deleted), the remark and the with-pass-slip flag.
CREATE TABLE tbtAlteredLog (
    AlteredLogId  INTEGER PRIMARY KEY AUTOINCREMENT,
    MachineNum    VARCHAR(20),
    Empnum        VARCHAR(20),
    LogDate       DATETIME,
    Direction     VARCHAR(1),
    OldLogDate    DATETIME,
    OldDirection  VARCHAR(1),
    Mode          VARCHAR(1) NOT NULL,
    Remarks       VARCHAR(255),
    WithPassSlip  VARCHAR(1) DEFAULT '0',
    AlteredBy     VARCHAR(20),
    AlteredDate   DATETIME
);
CREATE INDEX ixAlteredLogEmp ON tbtAlteredLog (Empnum, LogDate);
