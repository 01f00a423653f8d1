-- Which dated rows a copy of the employee's fixed week wrote: FixedCopy '1'. Every other writer
-- (the schedule screens, the batch update, the retrieval, the timetable copy) leaves it NULL, so
-- a day a user filed, or changed after a copy, holds a row without it. The copy into a new
-- period writes over a day only while all its rows are such copies, and keeps the others as the
-- users filed them. The rows stored before this script carry no mark: none of them is taken for a
-- copy, so that none a user filed is written over.
ALTER TABLE tbtMultiSched ADD COLUMN FixedCopy VARCHAR(1);
