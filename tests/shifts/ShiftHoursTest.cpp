// The working-hours cases themselves run from tests/data/shifts through shift_hours_cases; here
// the checks before a save, the number form and the exact save text.
#include "platform/db/SqlText.h"
#include "shifts/ShiftData.h"
#include "shifts/ShiftHours.h"

#include <gtest/gtest.h>

using namespace tallora;

TEST(ShiftHours, OnlyTheLastFailingCheckIsReported)
{
    // Expected is 0 when every check passes, else 1 for the code, 2 for the description and 3 for
    // the hours; a later failing check replaces an earlier one, so a blank code and description
    // give 2.
    const struct { const char* code; const char* desc; const char* hours; int expected; } cases[] = {
        {"DS", "DAY SHIFT", "8", 0},
        {"", "DAY SHIFT", "8", 1},
        {"DS", "", "8", 2},
        {"", "", "8", 2},
        {"", "", "0", 3},          // all three fail: only the working hours are reported
        {"DS", "DAY SHIFT", "-13", 3},
        {"  ", "DAY SHIFT", "8", 0},   // blanks count as content
        {"DS", "DAY SHIFT", "8.25", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateShift(QString::fromLatin1(c.code), QString::fromLatin1(c.desc), QString::fromLatin1(c.hours)),
                  c.expected)
            << c.code << "/" << c.desc << "/" << c.hours;
    EXPECT_EQ(ValidationMessage(3), "Cannot save ZERO (0) Working Hour.");
}

TEST(ShiftHours, ComputingInsideOneDayIsToldApartFromCrossingMidnight)
{
    const auto day = ComputeWorkingHours({"08", "00", "17", "00", "12", "00", "13", "00"});
    const auto night = ComputeWorkingHours({"22", "00", "06", "00", "00", "00", "00", "00"});
    // The shift 20:00 to 23:00 is 3 hours and the break 23:30 to 00:30 is 1 hour over midnight, so
    // hours are 2 and the result is not within one day.
    const auto breakOverMidnight = ComputeWorkingHours({"20", "00", "23", "00", "23", "30", "00", "30"});
    EXPECT_TRUE(day.withinOneDay);
    EXPECT_FALSE(night.withinOneDay);
    EXPECT_FALSE(breakOverMidnight.withinOneDay);
    EXPECT_EQ(breakOverMidnight.hours, 3 - 1);
}

TEST(ShiftHours, SaveTextOfTheDayShiftExample)
{
    ShiftRecord s;
    s.code = QStringLiteral(" DS ");
    s.description = QStringLiteral("DAY SHIFT");
    s.inHH = "08"; s.inMM = "00"; s.outHH = "17"; s.outMM = "00";
    s.binHH = "13"; s.binMM = "00"; s.boutHH = "12"; s.boutMM = "00";
    s.workingHours = "8";
    s.flexiMinutes = "0";
    // The code is trimmed, and the 08 and 00 fields go out as the plain numbers 8 and 0.
    EXPECT_EQ(ShiftData::SaveText(s),
              "proc_TIMEKEEPING_Shift_Save 'DS','DAY SHIFT',8,0,17,0,13,0,12,0,'1',8,0,0,0,1,0");

    s.description = QStringLiteral("Mom's day");
    s.code = QStringLiteral("O'N");
    s.workingHours = "8.50";
    s.breakMinutes = "";
    s.flexiMinutes = "";
    // The apostrophe is doubled in the code but becomes a back quote in the description; 8.50 goes
    // out as 8.5, and the emptied minutes still give 0.
    EXPECT_EQ(ShiftData::SaveText(s),
              "proc_TIMEKEEPING_Shift_Save 'O''N','Mom`s day',8,0,17,0,13,0,12,0,'1',8.5,0,0,0,1,0");

    // An hour field that is not a number throws rather than being written into the text.
    s.inHH = "8; drop table tbcShifts";
    EXPECT_THROW(ShiftData::SaveText(s), sql::BadValue);
}
