-- A late-payroll schedule row records who saved it and when, as a dated schedule row does.

ALTER TABLE tbtMultiSched_LatePayroll ADD COLUMN EncodedBy VARCHAR(20);
ALTER TABLE tbtMultiSched_LatePayroll ADD COLUMN EncodedDate DATETIME;
