#include "entrykit/EntryChecks.h"
#include "entrykit/EntrySave.h"

#include <gtest/gtest.h>

#include <functional>

namespace tallora::entrygrid {

// Readable verdicts in failure messages.
void PrintTo(const CheckVerdict& v, std::ostream* os)
{
    static const char* const kinds[] = {"pass", "conflict", "invalid", "order", "clean-up"};
    *os << kinds[v.kind];
    if (v.kind != CheckVerdict::Pass) *os << (v.withCompanion ? " with companion row " : " at row ") << v.row;
}

} // namespace tallora::entrygrid

using namespace tallora::entrygrid;

namespace {

const QString kDay = QStringLiteral("01/05/2027");
const QString kEve = QStringLiteral("01/04/2027");

// A row of `date` from `in` to `out` ("HH:mm"; an hour below `in` in `out` lies on the next day).
EntryRow At(const QString& date, const char* code, const char* in, const char* out)
{
    const QDate d = QDate::fromString(date, QStringLiteral("MM/dd/yyyy"));
    const QTime s = QTime::fromString(QString::fromLatin1(in), QStringLiteral("HH:mm"));
    const QTime e = QTime::fromString(QString::fromLatin1(out), QStringLiteral("HH:mm"));
    const QDate endDate = e <= s ? d.addDays(1) : d;
    return {date, QString::fromLatin1(code), d.toString(QStringLiteral("MM/dd/yyyy ")) + s.toString(QStringLiteral("HH:mm")),
            endDate.toString(QStringLiteral("MM/dd/yyyy ")) + e.toString(QStringLiteral("HH:mm"))};
}

CheckVerdict Conflict(int row, bool companion = false) { return {CheckVerdict::Conflict, companion, row}; }

using Check = CheckVerdict (*)(const EntryRows&, const EntryRows&, int, const CheckRules&);

// Rules that exempt nothing, with the rest day "R".
CheckRules Bare(OtherDateCodeRule otherDate = OtherDateCodeRule::Off)
{
    CheckRules r;
    r.restDay = QStringLiteral("R");
    r.otherDateCodes = otherDate;
    return r;
}

} // namespace

// Each list exempts only where its check meets a row of its kind, and each skip reads the code of
// the row its rule names: the row passed over, or the tested row against an earlier day's row.
TEST(EntryChecks, EachExemptionListActsOnlyWhereItsRuleReadsIt)
{
    const std::function<QSet<QString>&(CheckRules&)> lists[] = {
        [](CheckRules& r) -> QSet<QString>& { return r.timeIn.own; },
        [](CheckRules& r) -> QSet<QString>& { return r.timeIn.companion; },
        [](CheckRules& r) -> QSet<QString>& { return r.timeOut.own; },
        [](CheckRules& r) -> QSet<QString>& { return r.timeOut.companion; },
    };
    enum { InOwn, InCompanion, OutOwn, OutCompanion, None };
    const struct {
        const char* name;
        Check check;
        EntryRows rows;
        EntryRows companion;
        int tested;
        CheckVerdict conflict;
        int exemptedBy;
    } cases[] = {
        {"TIME IN, same-day row X", CheckTimeIn, {At(kDay, "X", "08:00", "12:00"), At(kDay, "A1", "10:00", "14:00")}, {}, 2,
         Conflict(1), InOwn},
        {"TIME IN, tested X against an earlier day's row", CheckTimeIn,
         {At(kEve, "N1", "22:00", "06:00"), At(kDay, "X", "05:00", "14:00")}, {}, 2, Conflict(1), InOwn},
        {"TIME IN, an earlier day's row X: the tested code decides", CheckTimeIn,
         {At(kEve, "X", "22:00", "06:00"), At(kDay, "A1", "05:00", "14:00")}, {}, 2, Conflict(1), None},
        {"TIME IN, same-day filing X", CheckTimeIn, {At(kDay, "A1", "08:00", "17:00")}, {At(kDay, "X", "07:00", "09:00")}, 1,
         Conflict(1, true), InCompanion},
        {"TIME IN, an earlier day's filing X", CheckTimeIn, {At(kDay, "A1", "01:00", "08:00")},
         {At(kEve, "X", "20:00", "02:00")}, 1, Conflict(1, true), InCompanion},
        {"TIME IN, an earlier day's filing: the tested code X does not exempt it", CheckTimeIn,
         {At(kDay, "X", "01:00", "08:00")}, {At(kEve, "OT", "20:00", "02:00")}, 1, Conflict(1, true), None},
        {"TIME OUT, row X spanning the end", CheckTimeOut, {At(kDay, "A1", "08:00", "12:00"), At(kDay, "X", "10:00", "14:00")},
         {}, 1, Conflict(2), OutOwn},
        {"TIME OUT, filing X starting inside", CheckTimeOut, {At(kDay, "A1", "08:00", "18:00")},
         {At(kDay, "X", "17:00", "20:00")}, 1, Conflict(1, true), OutCompanion},
    };
    for (const auto& c : cases) {
        for (int list = InOwn; list <= None; ++list) {
            CheckRules rules = Bare();
            if (list != None) lists[list](rules).insert(QStringLiteral("X"));
            const CheckVerdict want = list != None && list == c.exemptedBy ? CheckVerdict{} : c.conflict;
            EXPECT_EQ(c.check(c.rows, c.companion, c.tested, rules), want) << c.name << ", X in list " << list;
        }
    }
}

TEST(EntryChecks, TheScreensRuleSets)
{
    const CheckRules& schedule = ScheduleRules();
    EXPECT_EQ(schedule.timeIn.own.size(), 23);
    EXPECT_EQ(schedule.timeIn.companion, schedule.timeIn.own);
    EXPECT_EQ(schedule.timeOut.own, schedule.timeIn.own);
    EXPECT_TRUE(schedule.timeOut.companion.isEmpty());   // a filing's code is not read at its end
    EXPECT_EQ(schedule.otherDateCodes, OtherDateCodeRule::On);

    const CheckRules& overtime = OvertimeRules();
    EXPECT_TRUE(overtime.timeIn.own.isEmpty());
    EXPECT_TRUE(overtime.timeOut.own.isEmpty());
    EXPECT_EQ(overtime.timeIn.companion.size(), 22);
    EXPECT_EQ(overtime.timeOut.companion, (QSet<QString>{"WO", "HD", "SL", "VL", "R"}));
    EXPECT_TRUE(overtime.timeIn.companion.contains(overtime.timeOut.companion));
    EXPECT_FALSE(overtime.timeIn.companion.contains(QStringLiteral("UD")));   // the dated schedule's, not the overtime's
    EXPECT_EQ(overtime.otherDateCodes, OtherDateCodeRule::Off);

    const CheckRules& late = LatePayrollRules();
    const QSet<QString> rest{QStringLiteral("R")};
    EXPECT_EQ(late.timeIn.own, rest);
    EXPECT_EQ(late.timeIn.companion, rest);
    EXPECT_EQ(late.timeOut.own, rest);
    EXPECT_EQ(late.timeOut.companion, rest);
    EXPECT_EQ(late.otherDateCodes, OtherDateCodeRule::Touching);
    for (const CheckRules* r : {&schedule, &overtime, &late}) EXPECT_EQ(r->restDay, "R");
}

// The TIME OUT check against a night row of the day before: the tested row overlaps it (05:00) or
// starts exactly at its end (06:00); its own code has a digit, has none, or is the rest day.
TEST(EntryChecks, TheOtherDateCodeRuleOffOnAndTouching)
{
    const EntryRow night = At(kEve, "N1", "22:00", "06:00");
    const struct {
        OtherDateCodeRule rule;
        const char* start;
        bool digitPasses, leavePasses, restPasses;
    } cases[] = {
        {OtherDateCodeRule::Off, "05:00", false, false, false},
        {OtherDateCodeRule::Off, "06:00", true, true, true},
        {OtherDateCodeRule::On, "05:00", false, true, true},
        {OtherDateCodeRule::On, "06:00", true, true, true},
        {OtherDateCodeRule::Touching, "05:00", false, false, false},
        {OtherDateCodeRule::Touching, "06:00", false, true, true},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, bool> codes[] = {{"A1", c.digitPasses}, {"VL", c.leavePasses}, {"R", c.restPasses}};
        for (const auto& [code, passes] : codes) {
            const EntryRows rows{night, At(kDay, code, c.start, "14:00")};
            EXPECT_EQ(CheckTimeOut(rows, {}, 2, Bare(c.rule)), passes ? CheckVerdict{} : Conflict(1))
                << "rule " << int(c.rule) << ", start " << c.start << ", code " << code;
        }
    }
    // The tested row's own code decides: not the other row's, nor the last (current) row's.
    const EntryRows rows{At(kEve, "VL", "22:00", "06:00"), At(kDay, "A1", "05:00", "14:00"), At(kDay, "OB", "15:00", "16:00")};
    EXPECT_EQ(CheckTimeOut(rows, {}, 2, Bare(OtherDateCodeRule::On)), Conflict(1));
    EXPECT_EQ(CheckTimeOut(rows, {}, 3, Bare(OtherDateCodeRule::On)), CheckVerdict{});
}

// A rest day as stored, "R" without times, is a whole valid row that no rule set compares; a rest
// code with only one time is still an invalid row.
TEST(EntryChecks, ARestDayWithoutTimesPassesAndIsNeverCompared)
{
    const EntryRow rest{kDay, QStringLiteral("R"), {}, {}};
    const EntryRows rows{rest, At(kDay, "A1", "00:00", "23:00"), At(QStringLiteral("01/06/2027"), "A1", "08:00", "17:00")};
    const EntryRows filings{At(kDay, "OT", "00:00", "04:00")};
    for (const CheckRules* rules : {&ScheduleRules(), &OvertimeRules(), &LatePayrollRules()}) {
        EXPECT_EQ(CheckTimeIn(rows, {}, 1, *rules), CheckVerdict{});
        EXPECT_EQ(CheckTimeOut(rows, {}, 1, *rules), CheckVerdict{});
        EXPECT_EQ(CheckTimeIn({rest}, filings, 1, *rules), CheckVerdict{});
        EXPECT_EQ(CheckTimeOut({rest}, filings, 1, *rules), CheckVerdict{});
        EXPECT_EQ(CheckTimeOut(rows, {}, 2, *rules), CheckVerdict{});
        const RowVerdict every = CheckEveryRow(rows, {}, *rules);
        EXPECT_EQ(every.row, 0);
        EXPECT_TRUE(every.verdict.passed());

        const EntryRows halfRest{{kDay, QStringLiteral("R"), {}, QStringLiteral("01/06/2027 00:00")}, rows[1]};
        EXPECT_EQ(CheckTimeIn(halfRest, {}, 2, *rules), (CheckVerdict{CheckVerdict::Invalid, false, 1}));
        const EntryRows restNoOut{{kDay, QStringLiteral("R"), QStringLiteral("01/05/2027 00:00"), {}}, rows[1]};
        EXPECT_EQ(CheckTimeOut(restNoOut, {}, 2, *rules), (CheckVerdict{CheckVerdict::Invalid, false, 1}));
    }
    // Another code without times is no rest day.
    EXPECT_EQ(CheckTimeIn({{kDay, QStringLiteral("VL"), {}, {}}}, {}, 1, ScheduleRules()),
              (CheckVerdict{CheckVerdict::Invalid, false, 1}));
}

// The save checks every row in order, TIME IN before TIME OUT, and stops at the first that fails;
// the verdict names the row it found (the invalid row, the other row, the filing).
TEST(EntryChecks, EveryRowStopsAtTheFirstFailingRow)
{
    const struct {
        const char* name;
        EntryRows rows;
        EntryRows companion;
        RowVerdict want;
    } cases[] = {
        {"a row without TIME IN", {At(kDay, "A1", "08:00", "12:00"), {kDay, QStringLiteral("A1"), {}, {}}}, {},
         {1, false, {CheckVerdict::Invalid, false, 2}}},
        {"a row without TIME OUT", {At(kDay, "A1", "08:00", "12:00"), {kDay, QStringLiteral("A1"), QStringLiteral("01/05/2027 13:00"), {}}},
         {}, {1, true, {CheckVerdict::Invalid, false, 2}}},
        {"the second row starts inside the third",
         {At(kDay, "A1", "06:00", "07:00"), At(kDay, "A1", "13:00", "17:00"), At(kDay, "A1", "14:00", "18:00")}, {},
         {2, false, Conflict(3)}},
        {"a filing starts inside the first row", {At(kDay, "A1", "08:00", "18:00")}, {At(kDay, "OT", "17:00", "20:00")},
         {1, true, Conflict(1, true)}},
        {"the time order", {{kDay, QStringLiteral("A1"), QStringLiteral("01/05/2027 08:00"), QStringLiteral("01/05/2027 08:00")}}, {}, {1, true, {CheckVerdict::Order, false, 1}}},
        {"nothing wrong", {At(kDay, "A1", "08:00", "12:00"), At(kDay, "A1", "12:00", "17:00")}, {At(kDay, "OT", "17:00", "20:00")},
         {}},
    };
    for (const auto& c : cases) {
        const RowVerdict got = CheckEveryRow(c.rows, c.companion, ScheduleRules());
        EXPECT_EQ(got.row, c.want.row) << c.name;
        EXPECT_EQ(got.timeOut, c.want.timeOut) << c.name;
        EXPECT_EQ(got.verdict, c.want.verdict) << c.name;
    }
}
