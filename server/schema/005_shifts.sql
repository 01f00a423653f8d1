-- Weekly fixed schedules: one row per employee and weekday (1 Sunday .. 7 Saturday), each
-- naming a shift of tbcShifts and a schedule type of tbcSchedType. The copy procedures turn
-- them into dated rows of tbtMultiSched.
CREATE TABLE tbtFixedSchedule (
    Empnum      VARCHAR(20) NOT NULL,
    DayNum      INTEGER NOT NULL,
    ShiftCode   VARCHAR(7),
    SchedType   VARCHAR(5),
    EncodedBy   VARCHAR(20),
    EncodedDate DATETIME,
    PRIMARY KEY (Empnum, DayNum)
);
