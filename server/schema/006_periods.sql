-- The calendar the other screens work in: the day table of a period being saved and the
-- departments' cut-offs.

-- One row per calendar day of the period being saved; emptied and refilled on every save of a
-- payroll period.
CREATE TABLE tmpPayrollPeriod (
    TransDate DATETIME NOT NULL
);

-- The cut-off of a department as a whole (SectionCode '') or of one of its sections: the days
-- whose schedules are entered and posted together.
CREATE TABLE tbcDepartmentCutOff (
    DepartmentCode VARCHAR(10) NOT NULL,
    SectionCode    VARCHAR(10) NOT NULL DEFAULT '',
    StartDate      DATETIME NOT NULL,
    EndDate        DATETIME NOT NULL,
    PRIMARY KEY (DepartmentCode, SectionCode)
);
