-- The processed days are looked for by employee only. Their employee index is made again, so
-- that a database server made with an earlier version takes the form a server gives it now (a
-- hash index of the employee number, see the server's schema text); a database file gets the
-- same index as before.
DROP INDEX ixDataMonthEmp;
CREATE INDEX ixDataMonthEmp ON tbtDataMonth (Empnum, TransDate);
