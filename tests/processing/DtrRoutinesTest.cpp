// Unit tests of the DTR engine's routines at the level
// of single calls: the cases that are not natural case files (tests/data/dtr).

#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrEngine.h"
#include "processing/dtr/DtrMinutes.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

// Reports an unreadable text against the text itself but still returns the result, so the calling
// comparison runs and shows what was read.
DtrDateTime At(const char* text)
{
    const DtrDateTime d = DtrDateTime::Parse(QString::fromLatin1(text));
    EXPECT_TRUE(d.isValid()) << text;
    return d;
}

// Grace period 5 and night premium on overtime "1". The night start defaults to "0", which the
// settings tests show reads as 22:00.
DtrSettings Regular(const char* nightStart = "0")
{
    DtrSettings s;
    s.variant = DtrVariant::Regular;
    s.gracePeriod = 5;
    s.nightPremiumStart = QString::fromLatin1(nightStart);
    s.computeNightPremiumOnOT = QStringLiteral("1");
    return s;
}

// Takes all of Regular's settings, including the default night start, and changes only the
// variant.
DtrSettings Special()
{
    DtrSettings s = Regular();
    s.variant = DtrVariant::Special;
    return s;
}

// The fixed flag defaults to "1", the flag that matches the month and day in any year.
DtrHoliday Holiday(const char* date, const char* type, const char* fixed = "1")
{
    return {QString::fromLatin1(date), QString::fromLatin1(type), QString::fromLatin1(fixed)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Date-times and minutes(a, b)

TEST(DtrDateTime, ReadsTheGridForms)
{
    // Each line compares a grid's canonical form with another spelling of the same instant:
    // unpadded month, day and hour; seconds of zero; a 12-hour clock with PM; ISO with a blank or
    // a T and milliseconds; and a date alone, read as midnight.
    EXPECT_EQ(At("01/05/2027 08:00"), At("1/5/2027 8:00"));
    EXPECT_EQ(At("01/05/2027 08:00"), At("01/05/2027 08:00:00"));
    EXPECT_EQ(At("01/05/2027 20:30"), At("1/5/2027 8:30:00 PM"));
    // 12:15 AM is fifteen minutes after midnight, not after noon.
    EXPECT_EQ(At("01/05/2027 00:15"), At("01/05/2027 12:15 AM"));
    EXPECT_EQ(At("01/05/2027 08:00"), At("2027-01-05 08:00:00"));
    EXPECT_EQ(At("01/05/2027 08:00"), At("2027-01-05T08:00:00.000"));
    EXPECT_EQ(At("01/05/2027 00:00"), At("01/05/2027"));
}

// The reader keeps the day of the last date read: in a run of texts, each must still read
// exactly as it reads alone, whether it shares that date, has another one, or is no date.
TEST(DtrDateTime, TheDateReaderReadsEachTextOfARunAsAlone)
{
    // The run mixes texts that share the previous date with others that have a new date. It also
    // includes impossible times of a date just read (24:00, 08:60, 08:00:60), an impossible date
    // (02/30), the empty text, the edge of 1900 and a leap day in a leap and a non-leap year.
    const char* run[] = {"03/01/2027 08:00",    "03/01/2027 12:05:30", "03/01/2027",       "03/02/2027 07:59",
                         "03/02/2027 24:00",    "03/02/2027 23:59:59", "02/30/2027 08:00", "03/02/2027 08:00",
                         "03/02/2027 8:00",     "03/02/2027 08:00 PM", "",                 "03/02/2027 08:60",
                         "12/31/1899 23:59",    "01/01/1900 00:00",    "02/29/2028 10:00", "02/29/2027 10:00",
                         "03/02/2027 08:00:60", "03/02/2027 10:00"};
    // One reader serves the whole run and is compared with the stateless Parse. A day kept from an
    // earlier text that leaked into the reading of a later one would show as a mismatch, for
    // example 03/02/2027 24:00 read just after 03/02/2027 07:59.
    DtrDateReader reader;
    for (const char* text : run) {
        const QString t = QString::fromLatin1(text);
        EXPECT_EQ(reader.Parse(t), DtrDateTime::Parse(t)) << text;
    }
}

TEST(DtrDateTime, RefusesWhatIsNoDateTime)
{
    // Refused: month 13, 29 February of a non-leap year, hour 24, a two-digit year, a suffix other
    // than AM or PM, an hour without minutes, and dashes in month-day-year order.
    for (const char* bad : {"", " ", "13/01/2027 08:00", "02/29/2027", "01/05/2027 24:00", "01/05/27 08:00",
                            "01/05/2027 08:00 XM", "hello", "01/05/2027 8", "01-05-2027"})
        EXPECT_FALSE(DtrDateTime::Parse(QString::fromLatin1(bad)).isValid()) << bad;
    EXPECT_TRUE(DtrDateTime::Parse(u"02/29/2028").isValid());
}

TEST(DtrDateTime, WritesMonthDayYear24Hour)
{
    // toText writes a 24-hour clock and leaves out seconds when they are zero, but keeps them
    // otherwise, as the next line shows.
    EXPECT_EQ(At("1/5/2027 8:05 PM").toText(), QStringLiteral("01/05/2027 20:05"));
    EXPECT_EQ(At("01/05/2027 20:05:07").toText(), QStringLiteral("01/05/2027 20:05:07"));
    EXPECT_EQ(At("01/05/2027 20:05").toDateText(), QStringLiteral("01/05/2027"));
    EXPECT_EQ(DtrDateTime::NoLimit().toText(), QStringLiteral("01/01/1900 00:00"));
}

TEST(DtrDateTime, MinutesCountMinuteBoundariesAndDropSeconds)
{
    // Minutes count the minute boundaries crossed, not elapsed seconds divided by 60. From
    // 08:00:59 to 08:01:00 is one second but 1 minute, and 08:00:00 to 08:00:59 is 0. The count is
    // signed, so a reversed pair gives -540.
    EXPECT_EQ(DtrMinutes(At("01/05/2027 08:00"), At("01/05/2027 17:00")), 540);
    EXPECT_EQ(DtrMinutes(At("01/05/2027 17:00"), At("01/05/2027 08:00")), -540);
    EXPECT_EQ(DtrMinutes(At("01/05/2027 08:00:59"), At("01/05/2027 08:01:00")), 1);
    EXPECT_EQ(DtrMinutes(At("01/05/2027 08:00:00"), At("01/05/2027 08:00:59")), 0);
    // 22:00 to 23:59:59 gives 119, not 120: the seconds are dropped before counting.
    EXPECT_EQ(DtrMinutes(At("01/05/2027 22:00"), At("01/05/2027 23:59:59")), 119);
    // The count also holds across the year-1900 boundary: 23:59:30 to 00:00:10 crosses one minute
    // boundary.
    EXPECT_EQ(DtrMinutes(At("12/31/1899 23:59:30"), At("01/01/1900 00:00:10")), 1);
}

TEST(DtrDateTime, CalendarParts)
{
    const DtrDateTime d = At("02/28/2028 23:30:15");
    EXPECT_EQ(d.year(), 2028);
    EXPECT_EQ(d.month(), 2);
    EXPECT_EQ(d.dayOfMonth(), 28);
    EXPECT_EQ(d.hour(), 23);
    // Adding a day steps from the 28th onto 29 February in a leap year and keeps the time, seconds
    // included.
    EXPECT_EQ(d.addDays(1).toText(), QStringLiteral("02/29/2028 23:30:15"));
    // atSecondsOfDay replaces the whole time of day: the 23:30:15 becomes 06:00 exactly, on the
    // day two days later, 1 March.
    EXPECT_EQ(d.addDays(2).atSecondsOfDay(6 * 3600).toText(), QStringLiteral("03/01/2028 06:00"));
    // Days can be subtracted below 1900, so NoLimit's date is not a floor for arithmetic.
    EXPECT_EQ(At("01/01/1900 06:00").addDays(-1).toText(), QStringLiteral("12/31/1899 06:00"));
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST(DtrContextSettings, NightPremiumStart)
{
    // "0" is read as 22:00, and the text form then carries a leading blank. A start given by the
    // user is kept as written.
    EXPECT_EQ(DtrContext(Regular("0")).nightPremiumStartText(), QStringLiteral(" 22:00"));
    EXPECT_EQ(DtrContext(Regular("0")).nightStartSeconds(), 22 * 3600);
    EXPECT_EQ(DtrContext(Regular("21:00")).nightPremiumStartText(), QStringLiteral("21:00"));  // no blank added
    // Blanks around the setting are trimmed before it is read: " 21:30 " gives 21*3600 + 30*60 =
    // 77400 seconds.
    EXPECT_EQ(DtrContext(Regular(" 21:30 ")).nightStartSeconds(), 21 * 3600 + 30 * 60);
    // An empty setting is a valid start of 00:00, which makes every minute a night minute in the
    // counting tests below.
    EXPECT_EQ(DtrContext(Regular("")).nightStartSeconds(), 0);
    EXPECT_TRUE(DtrContext(Regular("")).nightStartValid());
    const DtrContext bad(Regular("late"));
    EXPECT_FALSE(bad.nightStartValid());
    // An unreadable setting is flagged invalid, yet still yields the 22:00 default in seconds, so
    // counting can go on.
    EXPECT_EQ(bad.nightStartSeconds(), 22 * 3600);
}

TEST(DtrContextSettings, OvertimeNightPremiumOnlyForExactlyOne)
{
    DtrSettings s = Regular();
    // Only the exact text "1" turns night premium on overtime on. A leading blank, "Y" and "true"
    // all leave it off, so the value is not trimmed.
    for (const char* v : {"0", "", " 1", "Y", "true"}) {
        s.computeNightPremiumOnOT = QString::fromLatin1(v);
        EXPECT_FALSE(DtrContext(s).nightPremiumOnOvertime()) << v;
    }
    s.computeNightPremiumOnOT = QStringLiteral("1");
    EXPECT_TRUE(DtrContext(s).nightPremiumOnOvertime());
}

// ---------------------------------------------------------------------------------------------
// IsHoliday, HolidayTypeOf

TEST(DtrHolidays, FixedFlagDecidesTheMatch)
{
    // The first row is fixed (any year), the second is exact (its year only), and the third has an
    // empty flag and a date carrying a time of day.
    const DtrContext ctx(Regular(), {Holiday("12/25/2019", "0", "1"), Holiday("04/02/2026", "1", "0"),
                                     Holiday("11/01/2026 00:00:00", "1", "")});
    EXPECT_TRUE(ctx.IsHoliday(At("12/25/2026 13:00")));   // fixed: any year
    EXPECT_TRUE(ctx.IsHoliday(At("12/25/1990 00:00")));
    EXPECT_TRUE(ctx.IsHoliday(At("04/02/2026 23:59")));   // exact date
    EXPECT_FALSE(ctx.IsHoliday(At("04/02/2027 08:00")));  // not another year
    EXPECT_TRUE(ctx.IsHoliday(At("11/01/2030 08:00")));   // an empty flag counts as fixed
    EXPECT_FALSE(ctx.IsHoliday(At("12/26/2026 00:00")));
    // A default-constructed, invalid date-time matches no holiday, not even a fixed one.
    EXPECT_FALSE(ctx.IsHoliday(DtrDateTime()));
}

TEST(DtrHolidays, FirstMatchingRowGivesTheType)
{
    // The unreadable first row is skipped rather than failing the lookup. The exact 2026 row is
    // listed before the fixed 2020 row of the same month and day, so list order decides which type
    // wins.
    const DtrContext ctx(Regular(), {Holiday("not a date", "0"), Holiday("06/12/2026", "1", "0"),
                                     Holiday("06/12/2020", "0", "1")});
    EXPECT_EQ(ctx.HolidayTypeOf(At("06/12/2026 08:00")), QStringLiteral("1"));  // exact row first
    EXPECT_EQ(ctx.HolidayTypeOf(At("06/12/2027 08:00")), QStringLiteral("0"));  // only the fixed row
    // No matching row gives an empty text, not "0". "0" is itself a holiday type.
    EXPECT_EQ(ctx.HolidayTypeOf(At("06/13/2027 08:00")), QString());
}

TEST(DtrHolidays, BothVariantsUseTheList)
{
    // An exact, non-fixed date, checked under both variants.
    const QList<DtrHoliday> list = {Holiday("01/05/2027", "0", "0")};
    EXPECT_TRUE(DtrContext(Regular(), list).IsHoliday(At("01/05/2027 08:00")));
    EXPECT_TRUE(DtrContext(Special(), list).IsHoliday(At("01/05/2027 08:00")));
}

// ---------------------------------------------------------------------------------------------
// The kinds of worked minutes

namespace {

// Turns two date-times into the minute numbers the counting routines work on.
DtrMinuteSpan Span(const char* from, const char* to)
{
    return {DtrMinuteNumber(At(from)), DtrMinuteNumber(At(to))};
}

}  // namespace

TEST(DtrMinuteKinds, EachMinuteOnceAtWhereItFalls)
{
    // 01/05 legal, 01/06 special, 01/08 of type "2" (any type but "0" is special).
    const QList<DtrHoliday> holidays = {Holiday("01/05/2027", "0", "0"), Holiday("01/06/2027", "1", "0"),
                                        Holiday("01/08/2027", "2", "0")};
    struct Case {
        const char* from;
        const char* to;
        const char* nightStart;
        // The six counts are disjoint by day kind. Night minutes of a holiday go to legalNight or
        // specialNight, not to night, while worked holds every minute.
        DtrMinuteKinds want;  // worked, night, legal, special, legalNight, specialNight
    };
    // With the default start, night runs from 22:00 to 06:00: 05:00 to 23:00 gives 1080 worked and
    // 60 + 60 = 120 night. Across midnight into the legal 5th, the 120 minutes before midnight are
    // ordinary night, and the 360 after are legal and legal night as well.
    const Case cases[] = {
        {"01/04/2027 08:00", "01/04/2027 17:00", "0", {540, 0, 0, 0, 0, 0}},
        {"01/03/2027 22:00", "01/04/2027 06:00", "0", {480, 480, 0, 0, 0, 0}},
        // the morning and the evening of one day both count
        {"01/04/2027 05:00", "01/04/2027 23:00", "0", {1080, 120, 0, 0, 0, 0}},
        // a night from an ordinary day into a legal holiday
        {"01/04/2027 22:00", "01/05/2027 06:00", "0", {480, 120, 360, 0, 360, 0}},
        // legal into special: split at midnight
        {"01/05/2027 22:00", "01/06/2027 06:00", "0", {480, 0, 120, 360, 120, 360}},
        // special into an ordinary day
        {"01/06/2027 20:00", "01/07/2027 02:00", "0", {360, 120, 0, 240, 0, 120}},
        {"01/08/2027 08:00", "01/08/2027 09:00", "0", {60, 0, 0, 60, 0, 0}},
        // a day shift on a holiday has no night minute
        {"01/05/2027 08:00", "01/05/2027 17:00", "0", {540, 0, 540, 0, 0, 0}},
        // the night start setting: 21:00; empty (00:00: every minute is night)
        {"01/03/2027 20:00", "01/04/2027 02:00", "21:00", {360, 300, 0, 0, 0, 0}},
        {"01/03/2027 20:00", "01/04/2027 02:00", "", {360, 360, 0, 0, 0, 0}},
        // a window partly inside the night: its night minutes, not 0
        {"01/03/2027 21:00", "01/04/2027 05:00", "0", {480, 420, 0, 0, 0, 0}},
        {"01/03/2027 20:00", "01/04/2027 04:00", "0", {480, 360, 0, 0, 0, 0}},
        {"01/03/2027 22:00", "01/03/2027 22:00", "0", {0, 0, 0, 0, 0, 0}},
    };
    // Each case gets a fresh context, so its night start applies to that case alone.
    for (const Case& c : cases) {
        const DtrContext ctx(Regular(c.nightStart), holidays);
        EXPECT_EQ(ctx.CountMinutes(Span(c.from, c.to)), c.want) << c.from << " - " << c.to << " / " << c.nightStart;
        DtrContext special(Special(), holidays);
        // Special() keeps the default night start, so its counts are compared only for cases using
        // that start. There they must equal the regular variant's counts.
        if (QByteArray(c.nightStart) == "0")
            EXPECT_EQ(special.CountMinutes(Span(c.from, c.to)), c.want) << "special " << c.from;
    }
}

TEST(DtrMinuteKinds, CountedMinutesMergeAndSubtract)
{
    DtrCountedMinutes counted;
    // Spans are half-open, so {20, 25} touches {10, 20} at minute 20 and is merged into {10, 25}.
    // The separate {30, 40} stays apart.
    counted.Add({10, 20});
    counted.Add({30, 40});
    counted.Add({20, 25});  // touches: merged
    EXPECT_EQ(counted.spans(), (std::vector<DtrMinuteSpan>{{10, 25}, {30, 40}}));
    std::vector<DtrMinuteSpan> out;
    // The window's minutes not yet counted come back as the gaps between the stored spans: 0-10,
    // 25-30 and 40-50.
    counted.AppendNotCounted({0, 50}, out);
    EXPECT_EQ(out, (std::vector<DtrMinuteSpan>{{0, 10}, {25, 30}, {40, 50}}));
    out.clear();
    // A window that lies wholly inside a stored span appends nothing.
    counted.AppendNotCounted({12, 24}, out);
    EXPECT_TRUE(out.empty());
    // A span covering both stored spans and the gap between them leaves a single span.
    counted.Add({5, 45});
    EXPECT_EQ(counted.spans(), (std::vector<DtrMinuteSpan>{{5, 45}}));
    EXPECT_TRUE(counted.Holds(5));
    // Half-open again: the start minute is held, the end minute is not.
    EXPECT_FALSE(counted.Holds(45));
}

TEST(DtrMinuteKinds, ClaimCountsEachMinuteOfTheWindowOncePairByPair)
{
    // Pairs that overlap one another (as an odd pairing may leave them) and a minute counted by
    // an earlier row: every minute of the window is claimed once. Seconds are dropped.
    const std::vector<DtrTimePair> pairs = {{At("01/05/2027 07:55"), At("01/05/2027 12:02:40")},
                                            {At("01/05/2027 11:00"), At("01/05/2027 12:30")},
                                            {At("01/05/2027 12:58"), At("01/05/2027 17:05")}};
    // Minutes 16:00-16:30 are already counted, as by an earlier row, so the third pair must go
    // around them.
    DtrCountedMinutes counted;
    counted.Add(Span("01/05/2027 16:00", "01/05/2027 16:30"));
    std::vector<DtrMinuteSpan> out;
    // Pairs are taken in order and clipped to the window. The first pair gives 08:00 to 12:02,
    // since 07:55 is before the window and the seconds of 12:02:40 are dropped. The second gives
    // only 12:02 to 12:30, its 11:00-12:02 being claimed already. The third is cut at 17:00 and
    // split around 16:00-16:30. The first two spans touch but stay apart, one per pair.
    DtrClaimWorkedSpans(At("01/05/2027 08:00"), At("01/05/2027 17:00"), pairs, counted, out);
    EXPECT_EQ(out, (std::vector<DtrMinuteSpan>{Span("01/05/2027 08:00", "01/05/2027 12:02"),
                                               Span("01/05/2027 12:02", "01/05/2027 12:30"),
                                               Span("01/05/2027 12:58", "01/05/2027 16:00"),
                                               Span("01/05/2027 16:30", "01/05/2027 17:00")}));
    // Claimed once: a second claim of the same window finds nothing left.
    out.clear();
    // The first claim added its spans to counted, so the same window has nothing left to claim.
    DtrClaimWorkedSpans(At("01/05/2027 08:00"), At("01/05/2027 17:00"), pairs, counted, out);
    EXPECT_TRUE(out.empty());
    // The smallest start is returned whatever the order of the spans, and the given fallback when
    // there are none.
    EXPECT_EQ(DtrFirstMinute(std::vector<DtrMinuteSpan>{{30, 40}, {10, 20}}, 99), 10);
    EXPECT_EQ(DtrFirstMinute(std::vector<DtrMinuteSpan>{}, 99), 99);
}

// ---------------------------------------------------------------------------------------------
// The engine

namespace {

// One working day: schedule 08:00-17:00, filed overtime 17:00-20:00, and two punches, 07:55 in and
// 20:10 out, that make a single pair covering both.
DtrEmployeeInput DayShift()
{
    DtrEmployeeInput in;
    in.schedules = {{QStringLiteral("01/05/2027 08:00"), QStringLiteral("01/05/2027 17:00"), QStringLiteral("1"),
                     QStringLiteral("01/05/2027"), QStringLiteral("A1"), QStringLiteral("1")}};
    in.overtime = {{QStringLiteral("01/05/2027 17:00"), QStringLiteral("01/05/2027 20:00"), QStringLiteral("1"),
                    QStringLiteral("01/05/2027"), QStringLiteral("OT")}};
    in.logs = {{QStringLiteral("01/05/2027 07:55"), QStringLiteral("I")},
               {QStringLiteral("01/05/2027 20:10"), QStringLiteral("O")}};
    return in;
}

}  // namespace

TEST(DtrEngine, ProcessGivesPairsAndBothGrids)
{
    DtrContext ctx(Regular());
    DtrEngine engine(ctx);
    const DtrResult r = engine.Process(DayShift());
    ASSERT_EQ(r.pairs.size(), 1);
    EXPECT_EQ(r.pairs[0].in, QStringLiteral("01/05/2027 07:55"));
    ASSERT_EQ(r.workRows.size(), 1);
    // Rows read by the engine's column constants, the same indexes the screen writes from.
    EXPECT_EQ(r.workRows[0][kDtrTest], QStringLiteral("E "));
    // 540 is the whole 08:00-17:00 window. The early 07:55 in adds nothing, since the claimed
    // minutes are clipped to the window.
    EXPECT_EQ(r.workRows[0][kDtrWorkMin], QStringLiteral("540"));
    ASSERT_EQ(r.overtimeRows.size(), 1);
    EXPECT_EQ(r.overtimeRows[0][kDtrTest], QStringLiteral("E "));
    // The overtime row gets the 180 minutes of 17:00-20:00, though the out punch is at 20:10.
    EXPECT_EQ(r.overtimeRows[0][kDtrWorkMin], QStringLiteral("180"));
    EXPECT_TRUE(r.warnings.isEmpty());
}

TEST(DtrEngine, EmployeesDoNotInfluenceEachOther)
{
    // The holiday on the 6th and the night shift into it give the second employee holiday and
    // night minutes that the first employee has none of. That is where state left over from one
    // call would show.
    DtrContext ctx(Regular(), {Holiday("01/06/2027", "0")});
    DtrEngine engine(ctx);
    const DtrResult first = engine.Process(DayShift());
    DtrEmployeeInput night;
    night.schedules = {{QStringLiteral("01/05/2027 22:00"), QStringLiteral("01/06/2027 06:00"), QStringLiteral("1"),
                        QStringLiteral("01/05/2027"), QStringLiteral("N1"), QStringLiteral("1")}};
    night.logs = {{QStringLiteral("01/05/2027 21:50"), QStringLiteral("I")},
                  {QStringLiteral("01/06/2027 05:00"), QStringLiteral("O")}};
    engine.Process(night);
    const DtrResult again = engine.Process(DayShift());
    // The day shift processed again after the night shift gives the same rows, so Process carries
    // nothing from one employee to the next.
    EXPECT_EQ(first.workRows, again.workRows);
    EXPECT_EQ(first.overtimeRows, again.overtimeRows);
}

TEST(DtrEngine, RoutinesOneByOneAppendUntilReset)
{
    DtrContext ctx(Regular());
    DtrEngine engine(ctx);
    // Load and the routines can be called one by one instead of Process, and then nothing clears
    // the grids between them.
    engine.Load(DayShift());
    engine.ComputeWorkRows();
    engine.ComputeWorkRows();
    EXPECT_EQ(engine.workRows().size(), 2);  // the caller resets the grids
    engine.ResetResults();
    EXPECT_TRUE(engine.workRows().isEmpty());
    // A window that is only 07:55 holds the pair, while one from 07:56 to 23:00, which still holds
    // its 20:10 out punch, holds none. The pair is counted by its in punch.
    EXPECT_EQ(engine.CountPairsInSchedule(At("01/05/2027 07:55"), At("01/05/2027 07:55")), 1);
    EXPECT_EQ(engine.CountPairsInSchedule(At("01/05/2027 07:56"), At("01/05/2027 23:00")), 0);
}

TEST(DtrEngine, UnreadableRowsAreSkippedWithAWarning)
{
    DtrContext ctx(Regular());
    DtrEngine engine(ctx);
    DtrEmployeeInput in = DayShift();
    // Each bad row is prepended, so the good rows move down one place and must still be found.
    in.schedules.prepend({QStringLiteral("01/04/2027 08:00"), QStringLiteral("soon"), QStringLiteral("1"),
                          QStringLiteral("01/04/2027"), QStringLiteral("A1"), QStringLiteral("1")});
    in.overtime.prepend({QString(), QStringLiteral("01/04/2027 20:00"), QStringLiteral("1"),
                         QStringLiteral("01/04/2027"), QStringLiteral("OT")});
    in.logs.prepend({QStringLiteral("yesterday"), QStringLiteral("O")});
    // Each unreadable row is skipped with one warning: three warnings, and the same pair, work row
    // and overtime row as DayShift alone.
    const DtrResult r = engine.Process(in);
    EXPECT_EQ(r.pairs.size(), 1);
    EXPECT_EQ(r.workRows.size(), 1);
    EXPECT_EQ(r.overtimeRows.size(), 1);
    EXPECT_EQ(r.warnings.size(), 3);
}

TEST(DtrEngine, SpecialPairingHonoursTheDirectionHeader)
{
    DtrEmployeeInput in;
    in.logs = {{QStringLiteral("01/05/2027 08:00"), QStringLiteral("O")},
               {QStringLiteral("01/05/2027 08:00"), QStringLiteral("I")}};
    DtrContext ctx(Special());
    DtrEngine engine(ctx);
    engine.Load(in);
    EXPECT_TRUE(engine.pairs().isEmpty());  // a first-row O is dropped
    in.logDirectionHeader = QStringLiteral("I");
    // Load again on the same engine, with the header changed, rebuilds the pairs rather than
    // adding to them.
    engine.Load(in);
    EXPECT_EQ(engine.pairs().size(), 1);  // unless the column's header reads "I"
}

TEST(DtrEngine, ResultCellsKeepEmptyApartFromZero)
{
    DtrContext ctx(Regular());
    DtrEngine engine(ctx);
    DtrEmployeeInput in;
    in.overtime = {{QStringLiteral("01/05/2027 17:00"), QStringLiteral("01/05/2027 20:00"), QStringLiteral("1"),
                    QStringLiteral("01/05/2027"), QStringLiteral("OT")}};
    // Overtime without schedule or punches: the row is still made.
    const DtrResult r = engine.Process(in);
    ASSERT_EQ(r.overtimeRows.size(), 1);
    const DtrResultRow& g = r.overtimeRows[0];
    // A holiday column of a plain day reads "0", while the second holiday column and the further
    // night premium columns stay empty. An empty cell and "0" are kept apart.
    EXPECT_EQ(g[kDtrHoliday], QStringLiteral("0"));
    EXPECT_TRUE(g[kDtrHoliday2].isEmpty());
    EXPECT_TRUE(g[kDtrNp2].isEmpty());
    EXPECT_TRUE(g[kDtrNp3].isEmpty());
    EXPECT_EQ(QString::fromLatin1(DtrColumnHeaders()[kDtrNp3]), QStringLiteral("NP3"));
}
