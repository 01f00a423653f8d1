#include "platform/ui/DateText.h"
#include "platform/ui/Units.h"
#include "tests/support/Printers.h"
#include <gtest/gtest.h>

using namespace tallora;

TEST(Units, TwipsAndPixels)
{
    EXPECT_EQ(TwipsToPixels(1500), 100);
    EXPECT_EQ(TwipsToPixels(350), 23);    // 23.3
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(TwipsToPixels(0), 0);
    EXPECT_EQ(PixelsToTwips(64), 960);
}

TEST(Units, ColoursAreBlueGreenRedNumbers)
{
    EXPECT_EQ(ToQColor(14737632), QColor(224, 224, 224));
    EXPECT_EQ(ToQColor(255), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
    EXPECT_TRUE(ToQColor(vbButtonFace).isValid());
}

TEST(DateText, FormatsByTheProgramsPatterns)
{
    const QDateTime evening(QDate(2007, 8, 21), QTime(22, 30, 5));
    const QDateTime morning(QDate(2024, 2, 5), QTime(0, 7));
    struct Case {
        QDateTime value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {evening, "mm/dd/yyyy", "08/21/2007"},
        {evening, "MM/dd/yyyy", "08/21/2007"},
        {evening, "mm/dd/yyyy hh:mm", "08/21/2007 22:30"},
        {evening, "MM/dd/yyyy HH:mm:ss", "08/21/2007 22:30:05"},
        {evening, "hh:mm AM/PM", "10:30 PM"},
        {morning, "hh:mm AM/PM", "12:07 AM"},
        {evening, "MMMM dd, yyyy", "August 21, 2007"},
        {evening, "ddd", "Tue"},
        {morning, "dddd", "Monday"},
        {morning, "m/d/yy", "2/5/24"},
        {morning, "mmm-dd", "Feb-05"},
        {evening, "mm/dd/yy", "08/21/07"},
        {evening, "h:nn a/p", "10:30 p"},
        {evening, "\"Day \"d", "Day 21"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDate(c.value, c.pattern), QString::fromLatin1(c.text)) << c.pattern;
    EXPECT_EQ(FormatDate(QDateTime(), "mm/dd/yyyy"), QString());
    EXPECT_EQ(FormatDate(QDate(2007, 8, 21), "mm/dd/yyyy hh:mm"), QStringLiteral("08/21/2007 00:00"));
}

TEST(DateText, GeneralTextDropsAMidnightTime)
{
    EXPECT_EQ(GeneralDateText(QDateTime(QDate(2007, 8, 21), QTime(0, 0))), QStringLiteral("08/21/2007"));
    EXPECT_EQ(GeneralDateText(QDateTime(QDate(2007, 8, 21), QTime(0, 0, 1))), QStringLiteral("08/21/2007 00:00:01"));
    EXPECT_EQ(GeneralDateText(QDateTime(QDate(2007, 8, 21), QTime(17, 5))), QStringLiteral("08/21/2007 17:05:00"));
}

TEST(DateText, ParsesMonthDayYearTextsStrictly)
{
    struct Case {
        const char* text;
        QDateTime value;   // invalid: not a date
    };
    const Case cases[] = {
        {"08/21/2007", QDateTime(QDate(2007, 8, 21), QTime(0, 0))},
        {"8/1/2007", QDateTime(QDate(2007, 8, 1), QTime(0, 0))},
        {" 02/29/2024 ", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"08/21/07", QDateTime(QDate(2007, 8, 21), QTime(0, 0))},
        {"08/21/95", QDateTime(QDate(1995, 8, 21), QTime(0, 0))},
        {"08-21-2007", QDateTime(QDate(2007, 8, 21), QTime(0, 0))},
        {"08/21/2007 22:30", QDateTime(QDate(2007, 8, 21), QTime(22, 30))},
        {"08/21/2007 23:59:59.99", QDateTime(QDate(2007, 8, 21), QTime(23, 59, 59, 990))},
        {"08/21/2007 10:30 PM", QDateTime(QDate(2007, 8, 21), QTime(22, 30))},
        {"08/21/2007 12:15 AM", QDateTime(QDate(2007, 8, 21), QTime(0, 15))},
        {"02/30/2007", {}},                 // no such day
        {"02/29/2023", {}},
        {"13/05/2007", {}},                 // never read day-first
        {"08/21/2007 24:00", {}},
        {"08/21/2007 13:00 PM", {}},
        {"08/21/2007 10:--", {}},           // a masked box with the minutes not typed
        {"--/--/---- --:--", {}},
        {"08/21-2007", {}},
        {"2007-08-21", {}},
        {"", {}},
        {"UNKNOWN", {}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseDateTime(QString::fromLatin1(c.text));
        if (c.value.isValid()) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, c.value) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        }
    }
}

TEST(DateText, DateAloneTimeAloneAndIsDate)
{
    EXPECT_EQ(ParseDate("08/21/2007"), QDate(2007, 8, 21));
    EXPECT_FALSE(ParseDate("08/21/2007 10:30").has_value());
    EXPECT_EQ(ParseTime("7:05 pm"), QTime(19, 5));
    EXPECT_EQ(ParseTime("07:05:09"), QTime(7, 5, 9));
    EXPECT_FALSE(ParseTime("07:60").has_value());
    EXPECT_TRUE(IsDate("10:30"));
    EXPECT_TRUE(IsDate("08/21/2007 10:30"));
    EXPECT_FALSE(IsDate("08/21/2007 10:"));
}
