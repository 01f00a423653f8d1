/*
 * Covers three shared helpers: employee name formatting in two orders, days in a month under the
 * Gregorian leap rule, and a key filter that lets only digits through.
 */
#include "core/SharedRoutines.h"
#include <gtest/gtest.h>

using namespace tallora;

TEST(SharedRoutines, FormatEmployeeNameKeepsBlankAndStopWithoutMiddleName)
{
    EXPECT_EQ(FormatEmployeeName(1, "Ana", "Luna", "Reyes"), "Reyes, Ana L.");
    EXPECT_EQ(FormatEmployeeName(2, "Ana", "Luna", "Reyes"), "Ana L. Reyes");
    // With no middle name, the blank and the period stay in place.
    EXPECT_EQ(FormatEmployeeName(1, "Ana", "", "Reyes"), "Reyes, Ana .");
    EXPECT_EQ(FormatEmployeeName(2, "Ana", "", "Reyes"), "Ana . Reyes");
    EXPECT_EQ(FormatEmployeeName(1, "Ana", "luna", "Reyes"), "Reyes, Ana l.");   // not upper-cased
    // An order other than 1 or 2 gives an empty name.
    EXPECT_EQ(FormatEmployeeName(3, "Ana", "Luna", "Reyes"), "");
}

TEST(SharedRoutines, DaysInMonthFollowsTheGregorianLeapRule)
{
    struct { int month, year, days; } cases[] = {
        {2, 2024, 29}, {2, 2023, 28}, {2, 2100, 28}, {2, 2000, 29},
        {1, 2023, 31}, {4, 2023, 30}, {12, 2023, 31}, {13, 2023, 0}, {0, 2023, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(SharedRoutines, DigitsOnlyKeyCancelsEverythingButDigits)
{
    for (int key = '0'; key <= '9'; ++key) EXPECT_EQ(DigitsOnlyKey(key), key);
    // 47 and 58 are '/' and ':', the codes on either side of '0' to '9'. 8 is backspace, which is
    // cancelled as well.
    for (int key : {8, int('-'), int('.'), int('a'), int(' '), 47, 58}) EXPECT_EQ(DigitsOnlyKey(key), 0) << key;
}
