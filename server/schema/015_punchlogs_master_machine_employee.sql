-- The upload to the log sheet looks up each punch's employee by machine number: an index that
-- holds the employee number too answers it without reading the employee's row.
CREATE INDEX ixMasterMachineEmployee ON tbcMaster (MachineNum, Empnum);
