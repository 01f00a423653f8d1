-- The undertime minutes an undertime exemption waived on a processed row (and gave to its worked
-- minutes). The row's unwaived undertime is UndertimeMin + UndertimeWaivedMin: a finalisation
-- computes the waiver from it, so a row finalised again is waived once, by the exemptions that
-- stand then. Rows stored before this script read 0.
ALTER TABLE tbtDataMonth ADD COLUMN UndertimeWaivedMin INTEGER DEFAULT 0;
