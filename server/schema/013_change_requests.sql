-- Schedule change requests: a numbered header (date filed, requester, reason, status 'P' while
-- pending) and the requested rows of one employee's date under the same number.

CREATE TABLE tbtChangeScheduleRequest (
    Refnum      VARCHAR(20) NOT NULL PRIMARY KEY,
    DateFiled   DATETIME,
    RequestedBy VARCHAR(20),
    Reason      VARCHAR(255),
    Status      CHAR(1) NOT NULL DEFAULT 'P'
);

CREATE TABLE tbtNewSchedule (
    NewScheduleId INTEGER PRIMARY KEY AUTOINCREMENT,
    Refnum      VARCHAR(20) NOT NULL,
    Empnum      VARCHAR(20) NOT NULL,
    TransDate   DATETIME NOT NULL,
    Code        VARCHAR(7),
    TimeIn      DATETIME,
    TimeOut     DATETIME,
    SchedType   VARCHAR(5),
    Remarks     VARCHAR(255),
    IsPosted    CHAR(1)
);
CREATE INDEX ixNewScheduleRefnum ON tbtNewSchedule (Refnum);
CREATE INDEX ixNewScheduleEmpDate ON tbtNewSchedule (Empnum, TransDate);
