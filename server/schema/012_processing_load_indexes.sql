-- Process DTR reads each employee's schedules, punches and filed overtime of a period in time
-- order (punches of one minute in the order they were logged). These indexes hold every column
-- those reads take, in that order, so that a read walks one stretch of its index and never
-- visits the table's rows, which lie scattered over the file. They take the place of the
-- employee-and-date indexes, which are their first columns.
DROP INDEX ixMultiSchedEmp;
CREATE INDEX ixMultiSchedEmpTime ON tbtMultiSched (Empnum, sDate, TimeIn, TimeOut, Code, Type);

DROP INDEX ixLogSheetEmp;
CREATE INDEX ixLogSheetEmpTime ON tbtLogSheet (Empnum, LogDate, LogId, Direction);

DROP INDEX ixOvertimeEmp;
CREATE INDEX ixOvertimeEmpTime ON tbtOvertime (Empnum, OTDate, TimeFrom, TimeTo, Type, Code);
