-- A punch is kept once in the clocks' table and once in the import's staging table: a unique
-- index on machine number, date-time and type refuses a second copy, so that an import inserts
-- each punch as it comes and the index, not a look-up before each row, keeps it out. Copies
-- already there go first (the earliest row stays; a clock row keeps the void mark of any copy).
UPDATE tbtClockTransaction SET Voided = '1'
 WHERE Voided <> '1' AND EXISTS (SELECT 1 FROM tbtClockTransaction d WHERE d.MachineNum = tbtClockTransaction.MachineNum
   AND d.TransDate = tbtClockTransaction.TransDate AND d.Direction = tbtClockTransaction.Direction AND d.Voided = '1');
DELETE FROM tbtClockTransaction
 WHERE TransId NOT IN (SELECT MIN(TransId) FROM tbtClockTransaction GROUP BY MachineNum, TransDate, Direction);
CREATE UNIQUE INDEX uxClockTransactionPunch ON tbtClockTransaction (MachineNum, TransDate, Direction);

DELETE FROM tbtHandpunch
 WHERE HandpunchId NOT IN (SELECT MIN(HandpunchId) FROM tbtHandpunch GROUP BY MachineNum, Transdate, PunchType);
CREATE UNIQUE INDEX uxHandpunchPunch ON tbtHandpunch (MachineNum, Transdate, PunchType);
