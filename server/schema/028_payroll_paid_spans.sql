-- The minutes each row payroll received paid, located: "from/to" spans (stored date-times,
-- half-open) joined by ';', written when the row is received. A gap inside a shift that no
-- punch pair covers is no part of them, wherever the row books its undertime. A row without them
-- (one that paid a single span, its window less its tardy head and undertime tail, and every row
-- received before this script) is read as having paid that span.
ALTER TABLE tbpPayrollDTR ADD COLUMN PaidSpans TEXT;
