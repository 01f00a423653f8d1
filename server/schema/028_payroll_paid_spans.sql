-- The minutes each row payroll received paid, located: "from/to" spans (stored date-times,
-- half-open) joined by ';', written when the row is received. A gap inside a shift that no
-- punch pair covers is no part of them, wherever the row books its undertime. Rows received
-- before this script have none: their window less their tardy head and undertime tail is read.
ALTER TABLE tbpPayrollDTR ADD COLUMN PaidSpans TEXT;
