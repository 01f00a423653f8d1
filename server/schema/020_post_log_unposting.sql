-- The posting log records unpostings too: Posted '1' for a posting, '0' for an unposting.

ALTER TABLE tbtPostSchedLogs ADD COLUMN Posted CHAR(1) NOT NULL DEFAULT '1';
