// Unit tests of the DTR engine's routines at the level
// of single calls: the cases that are not natural case files (tests/data/dtr).

#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrEngine.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

DtrDateTime At(const char* text)
{
    const DtrDateTime d = DtrDateTime::Parse(QString::fromLatin1(text));
    EXPECT_TRUE(d.isValid()) << text;
    return d;
}

DtrSettings Regular(const char* nightStart = "0")
{
    DtrSettings s;
    s.variant = DtrVariant::Regular;
    s.gracePeriod = 5;
    s.nightPremiumStart = QString::fromLatin1(nightStart);
    s.computeNightPremiumOnOT = QStringLiteral("1");
    return s;
}

DtrSettings Special()
{
    DtrSettings s = Regular();
    s.variant = DtrVariant::Special;
    return s;
}

DtrHoliday Holiday(const char* date, const char* type, const char* fixed = "1")
{
    return {QString::fromLatin1(date), QString::fromLatin1(type), QString::fromLatin1(fixed)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Date-times and minutes(a, b)

TEST(DtrDateTime, ReadsTheGridForms)
{
    EXPECT_EQ(At("01/05/2027 08:00"), At("1/5/2027 8:00"));
    EXPECT_EQ(At("01/05/2027 08:00"), At("01/05/2027 08:00:00"));
    EXPECT_EQ(At("01/05/2027 20:30"), At("1/5/2027 8:30:00 PM"));
    EXPECT_EQ(At("01/05/2027 00:15"), At("01/05/2027 12:15 AM"));
    EXPECT_EQ(At("01/05/2027 08:00"), At("2027-01-05 08:00:00"));
    EXPECT_EQ(At("01/05/2027 08:00"), At("2027-01-05T08:00:00.000"));
    EXPECT_EQ(At("01/05/2027 00:00"), At("01/05/2027"));
}

// The reader keeps the day of the last date read: in a run of texts, each must still read
// exactly as it reads alone, whether it shares that date, has another one, or is no date.
TEST(DtrDateTime, TheDateReaderReadsEachTextOfARunAsAlone)
{
    const char* run[] = {"03/01/2027 08:00",    "03/01/2027 12:05:30", "03/01/2027",       "03/02/2027 07:59",
                         "03/02/2027 24:00",    "03/02/2027 23:59:59", "02/30/2027 08:00", "03/02/2027 08:00",
                         "03/02/2027 8:00",     "03/02/2027 08:00 PM", "",                 "03/02/2027 08:60",
                         "12/31/1899 23:59",    "01/01/1900 00:00",    "02/29/2028 10:00", "02/29/2027 10:00",
                         "03/02/2027 08:00:60", "03/02/2027 10:00"};
    DtrDateReader reader;
    for (const char* text : run) {
        const QString t = QString::fromLatin1(text);
        EXPECT_EQ(reader.Parse(t), DtrDateTime::Parse(t)) << text;
    }
}

TEST(DtrDateTime, RefusesWhatIsNoDateTime)
{
    for (const char* bad : {"", " ", "13/01/2027 08:00", "02/29/2027", "01/05/2027 24:00", "01/05/27 08:00",
                            "01/05/2027 08:00 XM", "hello", "01/05/2027 8", "01-05-2027"})
        EXPECT_FALSE(DtrDateTime::Parse(QString::fromLatin1(bad)).isValid()) << bad;
    EXPECT_TRUE(DtrDateTime::Parse(u"02/29/2028").isValid());
}

TEST(DtrDateTime, WritesMonthDayYear24Hour)
{
    EXPECT_EQ(At("1/5/2027 8:05 PM").toText(), QStringLiteral("01/05/2027 20:05"));
    EXPECT_EQ(At("01/05/2027 20:05:07").toText(), QStringLiteral("01/05/2027 20:05:07"));
    EXPECT_EQ(At("01/05/2027 20:05").toDateText(), QStringLiteral("01/05/2027"));
    EXPECT_EQ(DtrDateTime::NoLimit().toText(), QStringLiteral("01/01/1900 00:00"));
}

TEST(DtrDateTime, MinutesCountMinuteBoundariesAndDropSeconds)
{
    EXPECT_EQ(DtrMinutes(At("01/05/2027 08:00"), At("01/05/2027 17:00")), 540);
    EXPECT_EQ(DtrMinutes(At("01/05/2027 17:00"), At("01/05/2027 08:00")), -540);
    EXPECT_EQ(DtrMinutes(At("01/05/2027 08:00:59"), At("01/05/2027 08:01:00")), 1);
    EXPECT_EQ(DtrMinutes(At("01/05/2027 08:00:00"), At("01/05/2027 08:00:59")), 0);
    EXPECT_EQ(DtrMinutes(At("01/05/2027 22:00"), At("01/05/2027 23:59:59")), 119);
    EXPECT_EQ(DtrMinutes(At("12/31/1899 23:59:30"), At("01/01/1900 00:00:10")), 1);
}

TEST(DtrDateTime, CalendarParts)
{
    const DtrDateTime d = At("02/28/2028 23:30:15");
    EXPECT_EQ(d.year(), 2028);
    EXPECT_EQ(d.month(), 2);
    EXPECT_EQ(d.dayOfMonth(), 28);
    EXPECT_EQ(d.hour(), 23);
    EXPECT_EQ(d.addDays(1).toText(), QStringLiteral("02/29/2028 23:30:15"));
    EXPECT_EQ(d.addDays(2).atSecondsOfDay(6 * 3600).toText(), QStringLiteral("03/01/2028 06:00"));
    EXPECT_EQ(At("01/01/1900 06:00").addDays(-1).toText(), QStringLiteral("12/31/1899 06:00"));
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST(DtrContextSettings, NightPremiumStart)
{
    EXPECT_EQ(DtrContext(Regular("0")).nightPremiumStartText(), QStringLiteral(" 22:00"));
    EXPECT_EQ(DtrContext(Regular("0")).nightStartSeconds(), 22 * 3600);
    EXPECT_EQ(DtrContext(Regular("21:00")).nightPremiumStartText(), QStringLiteral("21:00"));  // no blank added
    EXPECT_EQ(DtrContext(Regular(" 21:30 ")).nightStartSeconds(), 21 * 3600 + 30 * 60);
    EXPECT_EQ(DtrContext(Regular("")).nightStartSeconds(), 0);
    EXPECT_TRUE(DtrContext(Regular("")).nightStartValid());
    const DtrContext bad(Regular("late"));
    EXPECT_FALSE(bad.nightStartValid());
    EXPECT_EQ(bad.nightStartSeconds(), 22 * 3600);
}

TEST(DtrContextSettings, OvertimeNightPremiumOnlyForExactlyOne)
{
    DtrSettings s = Regular();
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
    const DtrContext ctx(Regular(), {Holiday("12/25/2019", "0", "1"), Holiday("04/02/2026", "1", "0"),
                                     Holiday("11/01/2026 00:00:00", "1", "")});
    EXPECT_TRUE(ctx.IsHoliday(At("12/25/2026 13:00")));   // fixed: any year
    EXPECT_TRUE(ctx.IsHoliday(At("12/25/1990 00:00")));
    EXPECT_TRUE(ctx.IsHoliday(At("04/02/2026 23:59")));   // exact date
    EXPECT_FALSE(ctx.IsHoliday(At("04/02/2027 08:00")));  // not another year
    EXPECT_TRUE(ctx.IsHoliday(At("11/01/2030 08:00")));   // an empty flag counts as fixed
    EXPECT_FALSE(ctx.IsHoliday(At("12/26/2026 00:00")));
    EXPECT_FALSE(ctx.IsHoliday(DtrDateTime()));
}

TEST(DtrHolidays, FirstMatchingRowGivesTheType)
{
    const DtrContext ctx(Regular(), {Holiday("not a date", "0"), Holiday("06/12/2026", "1", "0"),
                                     Holiday("06/12/2020", "0", "1")});
    EXPECT_EQ(ctx.HolidayTypeOf(At("06/12/2026 08:00")), QStringLiteral("1"));  // exact row first
    EXPECT_EQ(ctx.HolidayTypeOf(At("06/12/2027 08:00")), QStringLiteral("0"));  // only the fixed row
    EXPECT_EQ(ctx.HolidayTypeOf(At("06/13/2027 08:00")), QString());
}

TEST(DtrHolidays, SpecialVariantLoadsNoHolidaysUnlessAsked)
{
    const QList<DtrHoliday> list = {Holiday("01/05/2027", "0", "0")};
    EXPECT_FALSE(DtrContext(Special(), list).IsHoliday(At("01/05/2027 08:00")));
    DtrSettings s = Special();
    s.specialUsesHolidays = true;
    EXPECT_TRUE(DtrContext(s, list).IsHoliday(At("01/05/2027 08:00")));
}

// ---------------------------------------------------------------------------------------------
// HolidayMinutes

TEST(DtrHolidayMinutes, SameDayCountsThePairInsideTheSchedule)
{
    DtrContext ctx(Regular(), {Holiday("01/05/2027", "0"), Holiday("01/06/2027", "1")});
    EXPECT_EQ(ctx.HolidayMinutes(At("01/05/2027 08:00"), At("01/05/2027 17:00"), At("01/05/2027 07:50"),
                                 At("01/05/2027 17:10")),
              540);
    EXPECT_EQ(ctx.specialHolidayMinutes(), 0);
    EXPECT_EQ(ctx.HolidayMinutes(At("01/06/2027 08:00"), At("01/06/2027 17:00"), At("01/06/2027 09:00"),
                                 At("01/06/2027 12:00")),
              0);
    EXPECT_EQ(ctx.specialHolidayMinutes(), 180);
}

TEST(DtrHolidayMinutes, NeverNegative)
{
    // edge case: a same-day holiday schedule with a pair that ends before the schedule
    // starts; the literal rule credits -120, the sound behaviour 0.
    DtrContext ctx(Regular(), {Holiday("01/05/2027", "0"), Holiday("01/06/2027", "1")});
    EXPECT_EQ(ctx.HolidayMinutes(At("01/05/2027 08:00"), At("01/05/2027 17:00"), At("01/05/2027 05:00"),
                                 At("01/05/2027 06:00")),
              0);
    EXPECT_EQ(ctx.specialHolidayMinutes(), 0);
    EXPECT_EQ(ctx.HolidayMinutes(At("01/06/2027 08:00"), At("01/06/2027 17:00"), At("01/06/2027 05:00"),
                                 At("01/06/2027 06:00")),
              0);
    EXPECT_EQ(ctx.specialHolidayMinutes(), 0);
}

TEST(DtrHolidayMinutes, SpecialHolidayMinutesResetOnEveryCall)
{
    DtrContext ctx(Regular(), {Holiday("01/06/2027", "1")});
    ctx.HolidayMinutes(At("01/06/2027 08:00"), At("01/06/2027 17:00"), At("01/06/2027 08:00"),
                       At("01/06/2027 17:00"));
    EXPECT_EQ(ctx.specialHolidayMinutes(), 540);
    ctx.HolidayMinutes(At("01/07/2027 08:00"), At("01/07/2027 17:00"), At("01/07/2027 08:00"),
                       At("01/07/2027 17:00"));
    EXPECT_EQ(ctx.specialHolidayMinutes(), 0);
}

TEST(DtrHolidayMinutes, CrossingMidnightNeedsThePairToSpanIt)
{
    DtrContext ctx(Regular(), {Holiday("01/05/2027", "0")});
    const DtrDateTime si = At("01/05/2027 22:00");
    const DtrDateTime so = At("01/06/2027 06:00");
    EXPECT_EQ(ctx.HolidayMinutes(si, so, At("01/05/2027 21:55"), At("01/06/2027 06:05")), 120);
    EXPECT_EQ(ctx.HolidayMinutes(si, so, At("01/05/2027 22:00"), At("01/05/2027 23:30")), 0);
    EXPECT_EQ(ctx.HolidayMinutes(si, so, At("01/06/2027 00:10"), At("01/06/2027 06:00")), 0);
}

TEST(DtrHolidayMinutes, SpecialVariantFirstDayPartOnly)
{
    DtrSettings s = Special();
    s.specialUsesHolidays = true;
    DtrContext ctx(s, {Holiday("01/05/2027", "1", "0"), Holiday("01/09/2027", "0", "0"),
                       Holiday("01/10/2027", "0", "0")});
    // First day a holiday (whatever its type), second not: the first-day part with the + 1.
    EXPECT_EQ(ctx.HolidayMinutes(At("01/05/2027 22:00"), At("01/06/2027 06:00"), At("01/05/2027 21:55"),
                                 At("01/06/2027 06:05")),
              120);
    // Same day: 0.
    EXPECT_EQ(ctx.HolidayMinutes(At("01/05/2027 08:00"), At("01/05/2027 17:00"), At("01/05/2027 07:55"),
                                 At("01/05/2027 17:05")),
              0);
    // Both days holidays: 0.
    EXPECT_EQ(ctx.HolidayMinutes(At("01/09/2027 22:00"), At("01/10/2027 06:00"), At("01/09/2027 21:55"),
                                 At("01/10/2027 06:05")),
              0);
}

// ---------------------------------------------------------------------------------------------
// NightPremiumMinutes

TEST(DtrNightPremium, RegularIntervals)
{
    DtrContext ctx(Regular());
    const auto np = [&](const char* a, const char* b) { return ctx.NightPremiumMinutes(At(a), At(b)); };
    EXPECT_EQ(np("01/05/2027 22:00", "01/06/2027 06:00"), 480);
    EXPECT_EQ(np("01/05/2027 20:00", "01/06/2027 02:00"), 240);
    EXPECT_EQ(np("01/05/2027 23:00", "01/06/2027 05:00"), 360);
    EXPECT_EQ(np("01/05/2027 08:00", "01/05/2027 17:00"), 0);
    EXPECT_EQ(np("01/05/2027 04:00", "01/05/2027 07:00"), 120);
    EXPECT_EQ(np("01/05/2027 05:00", "01/05/2027 23:00"), 60);
    EXPECT_EQ(np("01/05/2027 01:00", "01/05/2027 23:00"), 300);
    EXPECT_EQ(np("01/05/2027 06:00", "01/05/2027 23:00"), 60);
    EXPECT_EQ(np("01/05/2027 22:00", "01/05/2027 22:00"), 0);
}

TEST(DtrNightPremium, SpecialIntervals)
{
    DtrContext ctx(Special());
    const auto np = [&](const char* a, const char* b) { return ctx.NightPremiumMinutes(At(a), At(b)); };
    EXPECT_EQ(np("01/05/2027 22:00", "01/06/2027 06:00"), 480);
    EXPECT_EQ(np("01/05/2027 05:00", "01/05/2027 23:00"), 60);
    EXPECT_EQ(np("01/05/2027 01:00", "01/05/2027 23:00"), 60);
    EXPECT_EQ(np("01/05/2027 04:00", "01/05/2027 07:00"), 120);
    EXPECT_EQ(np("01/05/2027 08:00", "01/05/2027 22:00"), 0);  // to equal to the evening start
    EXPECT_EQ(np("01/05/2027 08:00", "01/05/2027 17:00"), 0);
    // The special routine knows no limits: the limit arguments are ignored.
    EXPECT_EQ(ctx.NightPremiumMinutes(At("01/05/2027 21:00"), At("01/06/2027 05:00"), At("01/05/2027 20:00"),
                                      At("01/06/2027 04:00")),
              420);
}

TEST(DtrNightPremium, LimitInterval)
{
    DtrContext ctx(Regular());
    const DtrDateTime from = At("01/05/2027 21:00");
    const DtrDateTime to = At("01/06/2027 05:00");
    EXPECT_EQ(ctx.NightPremiumMinutes(from, to, At("01/05/2027 22:00"), At("01/06/2027 06:00")), 420);
    EXPECT_EQ(ctx.NightPremiumMinutes(from, to, At("01/05/2027 20:00"), At("01/06/2027 04:00")), 0);
    EXPECT_EQ(ctx.NightPremiumMinutes(from, to, DtrDateTime::NoLimit(), DtrDateTime::NoLimit()), 420);
    // A limit from equal to its to (other than the no-limit date) passes when it lies on a window end.
    EXPECT_EQ(ctx.NightPremiumMinutes(from, to, At("01/05/2027 22:00"), At("01/05/2027 22:00")), 420);
}

TEST(DtrNightPremium, Holidays)
{
    const auto np = [](QList<DtrHoliday> holidays) {
        DtrContext ctx(Regular(), holidays);
        return ctx.NightPremiumMinutes(At("01/05/2027 22:00"), At("01/06/2027 06:00"));
    };
    EXPECT_EQ(np({Holiday("01/05/2027", "0")}), 360);
    EXPECT_EQ(np({Holiday("01/06/2027", "1")}), 120);
    EXPECT_EQ(np({Holiday("01/05/2027", "0"), Holiday("01/06/2027", "1")}), 0);
}

TEST(DtrNightPremium, NightStartSetting)
{
    DtrContext ctx(Regular("21:00"));
    EXPECT_EQ(ctx.NightPremiumMinutes(At("01/05/2027 22:00"), At("01/06/2027 06:00")), 480);
    EXPECT_EQ(ctx.NightPremiumMinutes(At("01/05/2027 20:00"), At("01/06/2027 02:00")), 300);
}

TEST(DtrNightPremium, LeavesTheNightWindow)
{
    DtrContext ctx(Regular());
    ctx.NightPremiumMinutes(At("01/05/2027 03:00"), At("01/05/2027 07:00"));
    EXPECT_EQ(ctx.screenValues().nightWindowStart, At("01/04/2027 22:00"));
    EXPECT_EQ(ctx.screenValues().nightWindowEnd, At("01/05/2027 06:00"));
}

// ---------------------------------------------------------------------------------------------
// HolidayNightPremiumMinutes

TEST(DtrHolidayNightPremium, DayShiftHolidayGivesZero)
{
    DtrContext ctx(Regular(), {Holiday("01/05/2027", "0")});
    const auto si = At("01/05/2027 08:00"), so = At("01/05/2027 17:00");
    EXPECT_EQ(ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), At("01/05/2027 07:50"), At("01/05/2027 17:10"), si, so), 0);
}

TEST(DtrHolidayNightPremium, EmptyScheduleDateGivesZero)
{
    DtrContext ctx(Regular(), {Holiday("01/01/2027", "0")});
    const DtrDateTime si = DtrDateTime::NoLimit();
    const DtrDateTime so = At("01/01/1900 06:00");
    EXPECT_EQ(ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), si, so, si, so), 0);
    EXPECT_EQ(ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), At("01/01/2027 00:00"), At("01/01/2027 06:00"),
                                             At("01/01/2027 00:00"), At("01/01/2027 06:00")),
              360);
}

TEST(DtrHolidayNightPremium, SecondDayOnlyDependsOnNoEarlierCall)
{
    // Sound behaviour 3: the window end comes from SO alone. Whatever window an earlier call
    // left behind, the result is the same.
    const QList<DtrHoliday> holidays = {Holiday("01/06/2027", "0")};
    const DtrDateTime si = At("01/05/2027 22:00"), so = At("01/06/2027 06:00");
    const DtrDateTime pi = At("01/05/2027 21:55"), po = At("01/06/2027 06:05");

    DtrContext fresh(Regular(), holidays);
    const int alone = fresh.HolidayNightPremiumMinutes(QStringLiteral("0"), pi, po, si, so);
    EXPECT_EQ(alone, 360);

    DtrContext used(Regular(), holidays);
    used.NightPremiumMinutes(At("01/05/2027 08:00"), At("01/05/2027 12:00"));  // leaves end 01/06 06:00
    EXPECT_EQ(used.screenValues().nightWindowEnd, At("01/06/2027 06:00"));
    EXPECT_EQ(used.HolidayNightPremiumMinutes(QStringLiteral("0"), pi, po, si, so), alone);

    // A schedule ending exactly at the holiday's midnight: an empty window.
    DtrContext midnight(Regular(), holidays);
    EXPECT_EQ(midnight.HolidayNightPremiumMinutes(QStringLiteral("0"), At("01/05/2027 15:55"),
                                                  At("01/06/2027 00:30"), At("01/05/2027 16:00"),
                                                  At("01/06/2027 00:00")),
              0);
}

TEST(DtrHolidayNightPremium, OneHolidayDayIsClippedToThePair)
{
    // Sound behaviour 2.
    DtrContext first(Regular(), {Holiday("01/05/2027", "0")});
    const DtrDateTime si = At("01/05/2027 22:00"), so = At("01/06/2027 06:00");
    EXPECT_EQ(first.HolidayNightPremiumMinutes(QStringLiteral("0"), At("01/05/2027 23:00"), so, si, so), 60);
    EXPECT_EQ(first.HolidayNightPremiumMinutes(QStringLiteral("0"), si, At("01/05/2027 23:30"), si, so), 90);
    EXPECT_EQ(first.HolidayNightPremiumMinutes(QStringLiteral("0"), At("01/05/2027 20:00"), At("01/05/2027 21:00"), si, so), 0);
    EXPECT_EQ(first.HolidayNightPremiumMinutes(QStringLiteral("1"), si, so, si, so), 0);

    DtrContext second(Regular(), {Holiday("01/06/2027", "1")});
    EXPECT_EQ(second.HolidayNightPremiumMinutes(QStringLiteral("1"), si, At("01/06/2027 04:00"), si, so), 240);
    EXPECT_EQ(second.HolidayNightPremiumMinutes(QStringLiteral("1"), At("01/06/2027 01:00"), so, si, so), 300);
    EXPECT_EQ(second.HolidayNightPremiumMinutes(QStringLiteral("0"), si, so, si, so), 0);
}

TEST(DtrHolidayNightPremium, BothDaysSplitAtMidnightByType)
{
    DtrContext ctx(Regular(), {Holiday("01/05/2027", "0"), Holiday("01/06/2027", "1")});
    const DtrDateTime si = At("01/05/2027 22:00"), so = At("01/06/2027 06:00");
    EXPECT_EQ(ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), si, so, si, so), 120);
    EXPECT_EQ(ctx.HolidayNightPremiumMinutes(QStringLiteral("1"), si, so, si, so), 360);
}

TEST(DtrHolidayNightPremium, UnknownTypeCodesGiveZeroOnDifferentDays)
{
    // Types other than "0" and "1" on two holiday days: no window of an earlier call is reused.
    DtrContext ctx(Regular(), {Holiday("01/05/2027", "2"), Holiday("01/06/2027", "2")});
    const DtrDateTime si = At("01/05/2027 22:00"), so = At("01/06/2027 06:00");
    ctx.NightPremiumMinutes(At("01/05/2027 20:00"), At("01/05/2027 21:00"));
    EXPECT_EQ(ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), si, so, si, so), 0);
    EXPECT_EQ(ctx.HolidayNightPremiumMinutes(QStringLiteral("1"), si, so, si, so), 0);
}

// ---------------------------------------------------------------------------------------------
// The engine

namespace {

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
    EXPECT_EQ(r.workRows[0][kDtrTest], QStringLiteral("E "));
    EXPECT_EQ(r.workRows[0][kDtrWorkMin], QStringLiteral("540"));
    ASSERT_EQ(r.overtimeRows.size(), 1);
    EXPECT_EQ(r.overtimeRows[0][kDtrTest], QStringLiteral("E "));
    EXPECT_EQ(r.overtimeRows[0][kDtrWorkMin], QStringLiteral("180"));
    EXPECT_TRUE(r.warnings.isEmpty());
}

TEST(DtrEngine, EmployeesDoNotInfluenceEachOther)
{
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
    EXPECT_EQ(first.workRows, again.workRows);
    EXPECT_EQ(first.overtimeRows, again.overtimeRows);
}

TEST(DtrEngine, RoutinesOneByOneAppendUntilReset)
{
    DtrContext ctx(Regular());
    DtrEngine engine(ctx);
    engine.Load(DayShift());
    engine.ComputeWorkRows();
    engine.ComputeWorkRows();
    EXPECT_EQ(engine.workRows().size(), 2);  // the caller resets the grids
    engine.ResetResults();
    EXPECT_TRUE(engine.workRows().isEmpty());
    EXPECT_EQ(engine.CountPairsInSchedule(At("01/05/2027 07:55"), At("01/05/2027 07:55")), 1);
    EXPECT_EQ(engine.CountPairsInSchedule(At("01/05/2027 07:56"), At("01/05/2027 23:00")), 0);
}

TEST(DtrEngine, UnreadableRowsAreSkippedWithAWarning)
{
    DtrContext ctx(Regular());
    DtrEngine engine(ctx);
    DtrEmployeeInput in = DayShift();
    in.schedules.prepend({QStringLiteral("01/04/2027 08:00"), QStringLiteral("soon"), QStringLiteral("1"),
                          QStringLiteral("01/04/2027"), QStringLiteral("A1"), QStringLiteral("1")});
    in.overtime.prepend({QString(), QStringLiteral("01/04/2027 20:00"), QStringLiteral("1"),
                         QStringLiteral("01/04/2027"), QStringLiteral("OT")});
    in.logs.prepend({QStringLiteral("yesterday"), QStringLiteral("O")});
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
    const DtrResult r = engine.Process(in);
    ASSERT_EQ(r.overtimeRows.size(), 1);
    const DtrResultRow& g = r.overtimeRows[0];
    EXPECT_EQ(g[kDtrHoliday], QStringLiteral("0"));
    EXPECT_TRUE(g[kDtrHoliday2].isEmpty());
    EXPECT_TRUE(g[kDtrNp2].isEmpty());
    EXPECT_TRUE(g[kDtrNp3].isEmpty());
    EXPECT_EQ(QString::fromLatin1(DtrColumnHeaders()[kDtrNp3]), QStringLiteral("NP3"));
}
