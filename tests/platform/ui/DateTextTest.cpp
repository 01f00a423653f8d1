/*
 * Checks the conversion helpers: twips to pixels and back, and colour numbers to QColor. It also
 * covers date-times to text by the program's patterns, and text to dates and times, both as typed
 * and as stored text read regardless of the machine's time zone.
 */
#include "platform/ui/DateText.h"
#include "platform/ui/Units.h"
#include "tests/support/Printers.h"
#include <ctime>
#include <gtest/gtest.h>

using namespace tallora;

TEST(Units, TwipsAndPixels)
{
    // Fifteen twips make a pixel and the result rounds to nearest: 350/15 is 23.3, giving 23; 7/15
    // is 0.47, giving 0; 8/15 is 0.53, giving 1.
    EXPECT_EQ(TwipsToPixels(1500), 100);
    EXPECT_EQ(TwipsToPixels(350), 23);    // 23.3
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(TwipsToPixels(0), 0);
    EXPECT_EQ(PixelsToTwips(64), 960);
}

TEST(Units, ColoursAreBlueGreenRedNumbers)
{
    // Red sits in the low byte, green in the middle and blue in the high byte: 14737632 is
    // 0xE0E0E0, so each channel is 224, and 255 alone is pure red.
    EXPECT_EQ(ToQColor(14737632), QColor(224, 224, 224));
    EXPECT_EQ(ToQColor(255), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
    // The named system colour is checked only for giving a valid colour, not for particular
    // channel values.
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
    // Lower-case mm is the month in a date and minutes after hours, and nn is also minutes. AM/PM
    // and a/p switch to a 12-hour clock, so 22:30 becomes 10:30 PM and 00:07 becomes 12:07 AM. A
    // quoted part is copied literally.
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
    // An invalid date-time formats to empty text, and a bare QDate is taken as midnight.
    EXPECT_EQ(FormatDate(QDateTime(), "mm/dd/yyyy"), QString());
    EXPECT_EQ(FormatDate(QDate(2007, 8, 21), "mm/dd/yyyy hh:mm"), QStringLiteral("08/21/2007 00:00"));
}

TEST(DateText, GeneralTextDropsAMidnightTime)
{
    // Only an exact midnight drops the time; one second past midnight already shows the full
    // hh:mm:ss.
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
    // Typed text is read month-first only. Two-digit years map 07 to 2007 and 95 to 1995, outer
    // spaces are trimmed, and dashes may replace all the slashes but not some. ISO order is
    // rejected, and a fraction of .99 becomes 990 ms.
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
    // A time alone counts as a date, as does a date with a time, but a time cut off after its
    // colon does not.
    EXPECT_TRUE(IsDate("10:30"));
    EXPECT_TRUE(IsDate("08/21/2007 10:30"));
    EXPECT_FALSE(IsDate("08/21/2007 10:"));
}

// Stored date-times read as they stand, whatever the zone of the machine: with a zone whose
// clocks skip 02:00-03:00 on 03/11/2007, a punch written at 02:30 that day is still read.
TEST(DateText, ReadsStoredDateTimesWithoutTheLocalZone)
{
    // TZ is saved, set to a zone with a daylight-saving gap, and restored at the end; tzset makes
    // each change take effect in the C library.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    tzset();
    struct Case {
        const char* text;
        QDateTime value;   // invalid: not a stored date-time
    };
    const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    // Stored text also accepts ISO dates, but it needs four-digit years, whole seconds, no AM/PM
    // and no T separator. Each result carries the UTC spec.
    const Case cases[] = {
        {"08/21/2007", at(2007, 8, 21)},
        {"8/1/2007", at(2007, 8, 1)},
        {" 08/21/2007 22:30 ", at(2007, 8, 21, 22, 30)},
        {"08/21/2007 7:05:09", at(2007, 8, 21, 7, 5, 9)},
        {"2007-08-21", at(2007, 8, 21)},
        {"2007-08-21 07:08:09", at(2007, 8, 21, 7, 8, 9)},
        {"2007-08-21 07:08", at(2007, 8, 21, 7, 8)},
        {"03/11/2007 02:30:00", at(2007, 3, 11, 2, 30)},   // no such local time in that zone
        {"02/29/2024", at(2024, 2, 29)},
        {"02/29/2023", {}},
        {"13/05/2007", {}},
        {"08/21/07", {}},                  // stored years have four digits
        {"08/21/2007 24:00", {}},
        {"08/21/2007 10:3", {}},
        {"08/21/2007 10:30:00.5", {}},
        {"08/21/2007 10:30 PM", {}},
        {"08/21/2007T10:30", {}},
        {"2007-08-21x", {}},
        {"2007/08/21", {}},
        {"", {}},
        {"UNKNOWN", {}},
    };
    for (const Case& c : cases) {
        const auto read = ReadDateTimeText(QString::fromLatin1(c.text));
        if (c.value.isValid()) {
            ASSERT_TRUE(read.has_value()) << c.text;
            EXPECT_EQ(read->date(), c.value.date()) << c.text;
            EXPECT_EQ(read->time(), c.value.time()) << c.text;
            EXPECT_EQ(read->timeSpec(), Qt::UTC) << c.text;
        } else {
            EXPECT_FALSE(read.has_value()) << c.text;
        }
    }
    // A null saved value means TZ was unset before, so it is removed rather than set to empty.
    if (oldTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", oldTz);
    tzset();
}
