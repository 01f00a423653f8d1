-- The department schedule grid: the log of every posting of a department's (or section's)
-- schedules, by the user who posted, from the start date of the range posted.
CREATE TABLE tbtPostSchedLogs (
    LogId          INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID         VARCHAR(20) NOT NULL,
    DepartmentCode VARCHAR(10) NOT NULL,
    SectionCode    VARCHAR(10) NOT NULL DEFAULT '',
    StartDate      DATETIME NOT NULL,
    PostedDate     DATETIME NOT NULL
);
CREATE INDEX ixPostSchedLogsDepartment ON tbtPostSchedLogs (DepartmentCode, StartDate);
