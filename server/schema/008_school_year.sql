-- School-year timetables: per employee, school year ("2019-2020") and semester (1 first,
-- 2 second, 4 summer), any number of rows per weekday (1 Sunday .. 7 Saturday). A time carries
-- its weekday as the January day of its date (day d on January d, past midnight on the day
-- after). RowId keeps the order the rows were saved in; the copy procedure turns the rows into
-- dated rows of tbtMultiSched.
CREATE TABLE tbtFixedSchedule_Multiple (
    RowId          INTEGER PRIMARY KEY AUTOINCREMENT,
    Empnum         VARCHAR(20) NOT NULL,
    DayNum         INTEGER NOT NULL,
    Code           VARCHAR(7),
    TimeIn         DATETIME,
    TimeOut        DATETIME,
    SchedType      VARCHAR(5),
    Remarks        VARCHAR(255),
    SchoolYear     VARCHAR(9) NOT NULL,
    Semester       VARCHAR(1) NOT NULL,
    DepartmentCode VARCHAR(10),
    EncodedDate    DATETIME
);
CREATE INDEX ixFixedScheduleMultiple ON tbtFixedSchedule_Multiple (Empnum, SchoolYear, Semester, DayNum);
