-- The import's staging table is read by date range (the preview, the range's delete before an
-- import, the employee numbers given after it) and keeps each punch once. One unique index
-- ordered by date-time first serves both: the range read finds the machine number and type in
-- the index itself, and a new punch is compared on its date-time before its machine number.
-- The date index it replaces is then the unique index's first column.
DROP INDEX uxHandpunchPunch;
DROP INDEX ixHandpunchDate;
CREATE UNIQUE INDEX uxHandpunchPunch ON tbtHandpunch (Transdate, MachineNum, PunchType);
-- The few staged punches of a machine number no employee carried when they were staged, found
-- without reading the range's other rows.
CREATE INDEX ixHandpunchWithoutEmployee ON tbtHandpunch (Transdate) WHERE Empnum IS NULL;
-- An import leaves out the punches a timekeeper voided: a few among the clocks' many, looked up
-- for every punch staged.
CREATE INDEX ixClockTransactionVoided ON tbtClockTransaction (MachineNum, TransDate, Direction) WHERE Voided = '1';
