// A period owns the punches of its days: processing reads the punches its first and last days'
// schedules and filings reach (an arrival before midnight for a shift that starts at midnight, the
// overtime after the last night ending the next afternoon), and of the punches a day of the period
// next to it owns only a pair that meets its own days' windows (worked through across the edge);
// every road that judges a punch by its day (the log-sheet upload's lock, corrections,
// the outbase logs) judges it by the same day processing does.
//
// The generated test runs two consecutive periods over random days around their edge (shifts that
// start from 00:00 to 04:00 on the second period's first day, night shifts and long overtime on
// the first period's last day, day shifts, day and night shifts split at their break (the second
// half a row without a code), overtime filed before and after a shift and on a rest day, rest
// days, one forgotten punch now and then), processes both in either order (and again,
// at random), and checks the processed rows against a model from the inputs alone: the punches
// paired in time order as a clock's are (an IN starts a pair, the next OUT not before it ends it),
// and each minute of a schedule or filing of a day of the two periods that a pair covers is worked
// once, by that day's rows; none is paid by both periods or by neither. A day's work may be
// punched as several pairs (a break or an errand punched out and back in), and an arrival may lie
// inside the day before's last window, after the day before's departure: a second pair in that
// window. The windows of two days never overlap (a minute two days' windows both hold has no one
// day the inputs give it to), but may meet: a night's overtime may end where the next day's shift
// starts, and the two be worked through with one IN and one OUT. Not drawn: holidays and the
// night premium (the kinds a minute counts at are the DTR's own
// generated test's; here only whether and by which day a minute is paid), an employee exempted
// to log, and the special payroll.
// TALLORA_PERIODPUNCHES_SEEDS sets how many seeds run (400 by default on a file, 300 on a
// server; over ten-day periods, whose middle days hold windows too, 150 and 100),
// TALLORA_PERIODPUNCHES_FIRST_SEED the first (1). A seed that ever failed is kept in
// kFixedSeeds.
#include "processing/frmProcessDTR.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <random>

using namespace tallora;

namespace {

// Seeds that failed: 1 with the punches read from the first day's midnight (the first day's early
// shift lost its arrival punched the evening before), 9 with the punches read to noon of the day
// after the last (the overtime after the last night lost its departure), 8 with each period
// reading only the punches its days own (a night worked through into the next period's first
// shift, punched once, paid by neither); 83 (a pair ending two days after the period's last day
// read to the end of the day after it only) and 357 (a night's departure a few minutes into the
// next period's first shift, the next day absent) while the reading was built; 4 and 3352 with
// the second half of a split shift (a row without a code) no window of its day's (an arrival at
// 06:56 for a rest day's overtime, inside the absent night's second half to 07:00 on the last
// day of the first period, its 4 minutes paid by neither; the pair 04:03-07:15 of the second
// period's last night's second half given to the day after, read by neither period).
constexpr unsigned kFixedSeeds[] = {1u, 4u, 8u, 9u, 83u, 357u, 3352u};

using Minute = qint64;   // minutes from 11/01/2026 00:00
const QDateTime kOrigin(QDate(2026, 11, 1), QTime(0, 0));

QDateTime At(Minute m) { return kOrigin.addSecs(m * 60); }
Minute MinuteOf(QDate d, int h, int m = 0) { return kOrigin.date().daysTo(d) * 1440 + h * 60 + m; }
QString Stored(Minute m) { return At(m).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString Stored(QDate d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

struct Span {
    Minute from = 0, to = 0;   // half-open
    Minute Length() const { return std::max<Minute>(0, to - from); }
};

struct Punch {
    Minute at;
    bool in;
};

// The processed row of a day and kind: worked and undertime minutes.
struct Worked {
    qint64 work = 0, undertime = 0;
    bool operator==(const Worked&) const = default;
};
[[maybe_unused]] void PrintTo(const Worked& w, std::ostream* os) { *os << "work " << w.work << ", undertime " << w.undertime; }
using DayRows = std::map<std::pair<QString, QString>, Worked>;   // (day yyyy-MM-dd, kind W/O)

class PeriodPunches : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('NightPremiumStart', '0'), ('ComputeNightPremiumOnOT', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay)
              VALUES ('G0', 'Graveyard 0', 0, 0, 0, 0, 0, 0, 8, 0, '1', 0),
                     ('G1', 'Graveyard 1', 1, 0, 0, 0, 0, 0, 9, 0, '1', 0),
                     ('G2', 'Graveyard 2', 2, 0, 0, 0, 0, 0, 10, 0, '1', 0),
                     ('G3', 'Graveyard 3', 3, 0, 0, 0, 0, 0, 11, 0, '1', 0),
                     ('G4', 'Graveyard 4', 4, 0, 0, 0, 0, 0, 12, 0, '1', 0),
                     ('DS', 'Day', 8, 0, 0, 0, 0, 0, 17, 0, '1', 0),
                     ('AF', 'Afternoon', 14, 0, 0, 0, 0, 0, 22, 0, '1', 0),
                     ('N10', 'Night', 22, 0, 0, 0, 0, 0, 6, 0, '1', 0),
                     ('D8', 'Day split', 8, 0, 12, 0, 13, 0, 17, 0, '1', 0),
                     ('NS', 'Night split', 22, 0, 2, 0, 3, 0, 7, 0, '1', 0),
                     ('RD', 'Rest day', 0, 0, 0, 0, 0, 0, 0, 0, '1', 1);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR');
            UPDATE tbcMaster SET EmployeeStatusCode = '1' WHERE Empnum = '000001';
            UPDATE tbcMaster SET EmployeeStatusCode = '2' WHERE Empnum <> '000001';
            DELETE FROM tbpBuildPayroll WHERE Code = '010';
            DELETE FROM tbcPayrollPeriod;
        )"));
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        m_machine = Rows(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE Empnum = '000001'")).at(0).at(0);
    }

    void Clear()
    {
        Sql(QStringLiteral("DELETE FROM tbtMultiSched; DELETE FROM tbtOvertime; DELETE FROM tbtLogSheet; DELETE FROM tbtHandpunch; "
                           "DELETE FROM tbtDataMonth; DELETE FROM tbcPayrollPeriod;"));
    }
    void Period(QDate payroll, QDate start, QDate end, bool uploaded = false)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                                        "VALUES (?, ?, ?, ?, '0')"),
                         {Stored(payroll), Stored(start), Stored(end), uploaded ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    void Schedule(QDate day, const QString& code, Minute from, Minute to)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) "
                                        "VALUES ('000001', ?, ?, ?, ?, '1')"),
                         {Stored(day), code, Stored(from), Stored(to)});
    }
    // The second half of a shift split at its break: a row without a code.
    void SecondHalf(QDate day, Minute from, Minute to)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) "
                                        "VALUES ('000001', ?, NULL, ?, ?, '1')"),
                         {Stored(day), Stored(from), Stored(to)});
    }
    void RestDay(QDate day)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, Type) VALUES ('000001', ?, 'RD', '1')"),
                         {Stored(day)});
    }
    void Overtime(QDate day, Minute from, Minute to)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) "
                                        "VALUES ('000001', ?, 'OT', ?, ?, '1')"),
                         {Stored(day), Stored(from), Stored(to)});
    }
    void Punched(Minute at, bool in)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) "
                                        "VALUES (?, '000001', ?, ?, 'C', 'Import')"),
                         {m_machine, Stored(at), in ? QStringLiteral("I") : QStringLiteral("O")});
    }
    // Processes every employee over the period that starts on `start` (made the current one); the
    // rows it leaves are what the period pays (a run replaces the employee's rows of any period).
    void Process(QDate start)
    {
        Engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = CASE WHEN PeriodStart = ? THEN '1' ELSE '0' END"),
                         {Stored(start)});
        auto* f = Open<frmProcessDTR>();
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdProcessAll_Click();
        f->close();
        Screens().UnloadAll();
        m_paid[start] = Processed();
    }
    // What the periods' last runs pay, by day and kind: the rows of each period's run together
    // (a day both pay counts twice).
    DayRows Paid() const
    {
        DayRows out;
        for (const auto& [start, rows] : m_paid)
            for (const auto& [key, worked] : rows) {
                out[key].work += worked.work;
                out[key].undertime += worked.undertime;
            }
        return out;
    }
    // The processed rows with minutes of work or undertime, by day and kind.
    DayRows Processed()
    {
        DayRows out;
        for (const QStringList& r : Rows(QStringLiteral("SELECT substr(CAST(TransDate AS TEXT), 1, 10), Kind, "
                                                        "CAST(SUM(WorkMin) AS TEXT), CAST(SUM(UndertimeMin) AS TEXT) "
                                                        "FROM tbtDataMonth WHERE Empnum = '000001' "
                                                        "GROUP BY substr(CAST(TransDate AS TEXT), 1, 10), Kind")))
            if (r[2].toLongLong() != 0 || r[3].toLongLong() != 0) out[{r[0], r[1]}] = {r[2].toLongLong(), r[3].toLongLong()};
        return out;
    }
    // A log-sheet command's refusal, empty when it went through.
    QString Refusal(const QString& text)
    {
        try {
            db.rec->Execute(text);
        } catch (const DbError& e) {
            return e.Description();
        }
        return QString();
    }

    QString m_machine;
    std::map<QDate, DayRows> m_paid;   // by the period's first day
};

const QDate kNov30(2026, 11, 30), kDec1(2026, 12, 1), kDec15(2026, 12, 15), kDec16(2026, 12, 16), kDec31(2026, 12, 31),
    kJan1(2027, 1, 1);

// A shift from midnight on a period's first day is worked from the arrival before midnight, which
// the period reads; the period before it does not pay it, nor does its own day shift lose its
// punches.
TEST_F(PeriodPunches, AShiftFromMidnightOnAPeriodsFirstDayIsWorkedFromTheArrivalBeforeIt)
{
    Period(QDate(2026, 11, 30), QDate(2026, 11, 16), kNov30);
    Period(kDec15, kDec1, kDec15);
    Schedule(kNov30, "DS", MinuteOf(kNov30, 8), MinuteOf(kNov30, 17));
    Schedule(kDec1, "G0", MinuteOf(kDec1, 0), MinuteOf(kDec1, 8));
    Punched(MinuteOf(kNov30, 7, 58), true);
    Punched(MinuteOf(kNov30, 17, 2), false);
    Punched(MinuteOf(kNov30, 23, 54), true);
    Punched(MinuteOf(kDec1, 8, 1), false);
    for (const bool firstPeriodFirst : {true, false}) {
        SCOPED_TRACE(firstPeriodFirst ? "the earlier period first" : "the later period first");
        m_paid.clear();
        Process(firstPeriodFirst ? QDate(2026, 11, 16) : kDec1);
        Process(firstPeriodFirst ? kDec1 : QDate(2026, 11, 16));
        const DayRows expected{{{"2026-11-30", "W"}, {540, 0}}, {{"2026-12-01", "W"}, {480, 0}}};
        EXPECT_EQ(Paid(), expected);
    }
}

// The night of a period's last day with overtime filed after it to the next afternoon: the night
// and the overtime are worked, their punches read to the overtime's end and the hours after.
TEST_F(PeriodPunches, TheOvertimeAfterTheLastNightIsWorkedToItsEnd)
{
    Period(kDec31, kDec16, kDec31);
    Schedule(kDec31, "N10", MinuteOf(kDec31, 22), MinuteOf(kJan1, 6));
    Overtime(kDec31, MinuteOf(kJan1, 6), MinuteOf(kJan1, 13));
    Punched(MinuteOf(kDec31, 21, 55), true);
    Punched(MinuteOf(kJan1, 13, 4), false);
    Process(kDec16);
    const DayRows expected{{{"2026-12-31", "W"}, {480, 0}}, {{"2026-12-31", "O"}, {420, 0}}};
    EXPECT_EQ(Paid(), expected);
}

// The punches of a night across a period's end stay with the night's period, whichever period is
// processed first and however often: the next period's shift after the night (and its overtime)
// is worked from its own punches, and its rows never hold the night's minutes. A night worked
// through into the next period's first shift, punched in and out once, pays each period its own
// day's minutes.
TEST_F(PeriodPunches, TheNightsPunchesStayWithTheNightsPeriod)
{
    Period(kDec15, kDec1, kDec15);
    Period(kDec31, kDec16, kDec31);
    const struct {
        const char* what;
        std::optional<Span> ot;   // overtime filed after the night
        QString nextCode;         // the next day's shift
        Span next;
        std::vector<Punch> punches;
        DayRows expected;
    } cases[] = {
        {"a night, then a shift from 14:00", std::nullopt, "AF", {MinuteOf(kDec16, 14), MinuteOf(kDec16, 22)},
         {{MinuteOf(kDec15, 21, 52), true}, {MinuteOf(kDec16, 6, 5), false}, {MinuteOf(kDec16, 13, 50), true},
          {MinuteOf(kDec16, 22, 5), false}},
         {{{"2026-12-15", "W"}, {480, 0}}, {{"2026-12-16", "W"}, {480, 0}}}},
        {"a night and overtime to 13:00, then a shift from 14:00", Span{MinuteOf(kDec16, 6), MinuteOf(kDec16, 13)}, "AF",
         {MinuteOf(kDec16, 14), MinuteOf(kDec16, 22)},
         {{MinuteOf(kDec15, 21, 52), true}, {MinuteOf(kDec16, 13, 4), false}, {MinuteOf(kDec16, 13, 55), true},
          {MinuteOf(kDec16, 22, 2), false}},
         {{{"2026-12-15", "W"}, {480, 0}}, {{"2026-12-15", "O"}, {420, 0}}, {{"2026-12-16", "W"}, {480, 0}}}},
        {"a night, then a day shift from 08:00 with an arrival before the night's end", std::nullopt, "DS",
         {MinuteOf(kDec16, 8), MinuteOf(kDec16, 17)},
         {{MinuteOf(kDec15, 21, 52), true}, {MinuteOf(kDec16, 6, 2), false}, {MinuteOf(kDec16, 7, 40), true},
          {MinuteOf(kDec16, 17, 1), false}},
         {{{"2026-12-15", "W"}, {480, 0}}, {{"2026-12-16", "W"}, {540, 0}}}},
        {"a night and overtime to 08:00 worked through into a day shift from 08:00", Span{MinuteOf(kDec16, 6), MinuteOf(kDec16, 8)},
         "DS", {MinuteOf(kDec16, 8), MinuteOf(kDec16, 17)},
         {{MinuteOf(kDec15, 21, 52), true}, {MinuteOf(kDec16, 17, 4), false}},
         {{{"2026-12-15", "W"}, {480, 0}}, {{"2026-12-15", "O"}, {120, 0}}, {{"2026-12-16", "W"}, {540, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sql(QStringLiteral("DELETE FROM tbtMultiSched; DELETE FROM tbtOvertime; DELETE FROM tbtLogSheet; DELETE FROM tbtDataMonth;"));
        m_paid.clear();
        Schedule(kDec15, "N10", MinuteOf(kDec15, 22), MinuteOf(kDec16, 6));
        if (c.ot) Overtime(kDec15, c.ot->from, c.ot->to);
        Schedule(kDec16, c.nextCode, c.next.from, c.next.to);
        for (const Punch& p : c.punches) Punched(p.at, p.in);
        for (const QDate first : {kDec1, kDec16, kDec1, kDec16}) Process(first);
        EXPECT_EQ(Paid(), c.expected);
        Process(kDec16);
        Process(kDec1);
        EXPECT_EQ(Paid(), c.expected);
    }
}

// A pair of punches the days either side of a period own still pays the windows of the period's
// middle days it covers: one punched in before the period and out after it (no punch between)
// works the middle day's shift, and a middle day's row whose times lie at the period's edge (its
// date mistyped) is worked by the pair of the evening it lies in.
TEST_F(PeriodPunches, APairAroundThePeriodWorksTheWindowsOfItsMiddleDays)
{
    const QDate kDec8(2026, 12, 8), kDec17(2026, 12, 17);
    const struct {
        const char* what;
        std::vector<std::pair<QDate, Span>> schedules;   // shift DS or AF by its hour
        std::vector<Punch> punches;
        DayRows expected;
    } cases[] = {
        {"in the day before the period's reach, out after it",
         {{kDec8, {MinuteOf(kDec8, 8), MinuteOf(kDec8, 17)}}},
         {{MinuteOf(QDate(2026, 11, 28), 7, 55), true}, {MinuteOf(kDec17, 10), false}},
         {{{"2026-12-08", "W"}, {540, 0}}}},
        {"the evening before the period, with a middle day's row at that evening",
         {{kNov30, {MinuteOf(kNov30, 14), MinuteOf(kNov30, 22)}}, {kDec8, {MinuteOf(kNov30, 23), MinuteOf(kDec1, 1)}}},
         {{MinuteOf(kNov30, 13, 55), true}, {MinuteOf(kDec1, 1, 30), false}},
         {{{"2026-12-08", "W"}, {120, 0}}}},
    };
    Period(kDec15, kDec1, kDec15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sql(QStringLiteral("DELETE FROM tbtMultiSched; DELETE FROM tbtOvertime; DELETE FROM tbtLogSheet; DELETE FROM tbtDataMonth;"));
        m_paid.clear();
        for (const auto& [day, span] : c.schedules)
            Schedule(day, At(span.from).time().hour() >= 12 || At(span.from).date() != day ? "AF" : "DS", span.from, span.to);
        for (const Punch& p : c.punches) Punched(p.at, p.in);
        Process(kDec1);
        EXPECT_EQ(Paid(), c.expected);
    }
}

// While the site locks timekeeping after the upload, a punch is refused by the day it belongs to:
// an arrival at 23:54 for the next day's midnight shift belongs to that day, in an open period,
// on every road that writes punches; one of the closed day is refused on each.
TEST_F(PeriodPunches, TheLockJudgesAPunchByTheDayItBelongsTo)
{
    Setting(QStringLiteral("LockTimekeepingAfterUploadToPayroll"), QStringLiteral("1"));
    Period(kNov30, QDate(2026, 11, 16), kNov30, true);
    Period(kDec15, kDec1, kDec15);
    Schedule(kNov30, "DS", MinuteOf(kNov30, 8), MinuteOf(kNov30, 17));
    Schedule(kDec1, "G0", MinuteOf(kDec1, 0), MinuteOf(kDec1, 8));
    const QString refusedNov30 = QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to a "
                                                "period payroll has taken: 11/30/2026.\r\n");
    const QString staged = QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType, Uploaded) VALUES ('%1', '%2', '%3', '0')");
    const struct {
        const char* what;
        QString setUp;   // SQL run first (staged punches)
        QString sent;
        QString refusal;   // empty: taken
    } cases[] = {
        {"the upload of the staged punches, the midnight shift's arrival", staged.arg(m_machine, Stored(MinuteOf(kNov30, 23, 54)), "I"),
         QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW "), QString()},
        {"the upload of the staged punches, the day shift's departure", staged.arg(m_machine, Stored(MinuteOf(kNov30, 17, 5)), "O"),
         QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW "), refusedNov30 + "Nothing was uploaded to the log sheet."},
        {"one punch uploaded, the midnight shift's arrival", staged.arg(m_machine, Stored(MinuteOf(kNov30, 23, 55)), "I"),
         QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '%1', '11/30/2026 23:55:00', 'I'").arg(m_machine), QString()},
        {"one punch uploaded, the day shift's arrival", staged.arg(m_machine, Stored(MinuteOf(kNov30, 7, 55)), "I"),
         QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '%1', '11/30/2026 07:55:00', 'I'").arg(m_machine),
         refusedNov30 + "Nothing was uploaded to the log sheet."},
        {"an outbase log, the midnight shift's arrival", QString(),
         QStringLiteral("proc_TIMEKEEPING_Save_OutbaseDTR '000001', '11/30/2026 23:50:00', 'I'"), QString()},
        {"an outbase log, the day shift's departure", QString(),
         QStringLiteral("proc_TIMEKEEPING_Save_OutbaseDTR '000001', '11/30/2026 17:10:00', 'O'"), refusedNov30 + "Nothing was saved."},
        {"a punch added by correction, the midnight shift's arrival", QString(),
         QStringLiteral("proc_TIMEKEEPING_AlteredLog_Save '000001', '11/30/2026', '23:45', '1', '000010', '11/30/2026', '23:45', '1', "
                        "'0', 'forgot', '0'"),
         QString()},
        {"a punch added by correction, the day shift's departure", QString(),
         QStringLiteral("proc_TIMEKEEPING_AlteredLog_Save '000001', '11/30/2026', '17:15', '3', '000010', '11/30/2026', '17:15', '3', "
                        "'0', 'forgot', '0'"),
         refusedNov30 + "Nothing was saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sql(QStringLiteral("DELETE FROM tbtHandpunch; DELETE FROM tbtLogSheet;"));
        if (!c.setUp.isEmpty()) Sql(c.setUp);
        EXPECT_EQ(Refusal(c.sent), c.refusal);
        const qint64 written = Rows(QStringLiteral("SELECT CAST(COUNT(*) AS TEXT) FROM tbtLogSheet")).at(0).at(0).toLongLong();
        EXPECT_EQ(written, c.refusal.isEmpty() ? 1 : 0);
    }
}

// The second half of a split night (a row without a code) is a window of its day: a departure
// inside it, the next morning, belongs to the night's day, refused while that day is locked; one
// after it and the hours it reaches belongs to the day after.
TEST_F(PeriodPunches, TheLockJudgesADepartureInsideASplitNightsSecondHalfByTheNightsDay)
{
    Setting(QStringLiteral("LockTimekeepingAfterUploadToPayroll"), QStringLiteral("1"));
    Period(kNov30, QDate(2026, 11, 16), kNov30, true);
    Period(kDec15, kDec1, kDec15);
    Schedule(kNov30, "NS", MinuteOf(kNov30, 22), MinuteOf(kDec1, 2));
    SecondHalf(kNov30, MinuteOf(kDec1, 3), MinuteOf(kDec1, 7));
    const QString refused = QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to a "
                                           "period payroll has taken: 11/30/2026.\r\nNothing was saved.");
    const struct {
        const char* at;
        QString refusal;
    } cases[] = {{"06:58", refused}, {"11:30", QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Sql(QStringLiteral("DELETE FROM tbtLogSheet;"));
        EXPECT_EQ(Refusal(QStringLiteral("proc_TIMEKEEPING_Save_OutbaseDTR '000001', '12/01/2026 %1:00', 'O'").arg(c.at)), c.refusal);
    }
}

// ---------------------------------------------------------------------------------------------
// generated histories

// The punches paired as a clock's are paired: an IN sets the waiting IN, an OUT the waiting OUT;
// a pair once both wait and the OUT is not before the IN.
std::vector<Span> Pairs(const std::vector<Punch>& punches)
{
    std::vector<Span> out;
    std::optional<Minute> in, o;
    for (const Punch& p : punches) {
        (p.in ? in : o) = p.at;
        if (in && o && *o >= *in) {
            out.push_back({*in, *o});
            in.reset();
            o.reset();
        }
    }
    return out;
}

// The periods of a history: 12/12-12/15 and 12/16-12/19, or 12/06-12/15 and 12/16-12/25 (periods
// long enough to have days that only their own punches reach); the days drawn lie from 12/11 to
// 12/20.
const QDate kFirstEnd(2026, 12, 15), kSecondStart(2026, 12, 16);

class PeriodPunchesGenerated : public PeriodPunches {
protected:
    void Run(unsigned seed);

    std::mt19937 m_rng;
    QDate m_firstStart{2026, 12, 12}, m_secondEnd{2026, 12, 19};
    int Draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_rng); }
    bool Chance(int percent) { return Draw(1, 100) <= percent; }

public:
    qint64 m_minutes = 0;   // minutes worked over the histories run
    int m_edgeReads = 0;    // days whose work reached past their own calendar day (punches before or after it)
    int m_workedThrough = 0;   // second periods' first days worked through from the night before
    int m_breaks = 0;          // days punched out and in between their arrival and departure
    int m_arrivalsInDayBefore = 0;   // arrivals inside the day before's last window
};

void PeriodPunchesGenerated::Run(unsigned seed)
{
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Clear();
    m_paid.clear();
    m_rng.seed(seed);
    Period(kFirstEnd, m_firstStart, kFirstEnd);
    Period(m_secondEnd, kSecondStart, m_secondEnd);

    // Each day: a rest day (with overtime filed on it at times), or one schedule with overtime
    // filed before or after it at times. Its work: the arrival up to 20 minutes (now and then an
    // hour and a half) early or late, so that it may lie inside the day before's last window,
    // the departure around the end of the last window, and a break or an errand or two punched
    // out and in between them at times. The windows of two days never overlap.
    std::vector<Punch> punches;
    std::map<QDate, std::vector<Span>> windows;   // each day's schedule and filings
    Minute lastEnd = MinuteOf(QDate(2026, 12, 10), 0);   // the end of the day before's last window
    bool forgot = false;
    for (QDate d(2026, 12, 11); d <= QDate(2026, 12, 20); d = d.addDays(1)) {
        int kind = d == kSecondStart || Chance(25) ? Draw(0, 4) : Draw(0, 8);
        // at the periods' edge, often an afternoon or night with overtime that ends on the hour the
        // next period's first day's shift may start at (so that it may be worked through)
        const bool toTheEdge = d == kFirstEnd && Chance(50);
        if (toTheEdge) kind = Chance(50) ? 3 : Chance(70) ? 4 : 8;
        int startHour = -1;
        if (d == kSecondStart && Chance(60) && At(lastEnd).date() == d && At(lastEnd).time().minute() == 0)
            startHour = At(lastEnd).time().hour();
        if (startHour >= 0 && startHour <= 4) kind = 1;
        if (startHour == 8) kind = 2;
        if (startHour == 14) kind = 3;
        // 0 rest day, 1 early shift from 00:00-04:00, 2 day shift, 3 afternoon, 4 night; 5-6 day shift;
        // 7 a day shift split at its break (08:00-12:00, 13:00-17:00), 8 a night split so
        // (22:00-02:00, 03:00-07:00)
        Span shift;
        std::optional<Span> secondHalf;
        QString code;
        if (kind == 1) {
            const int h = startHour >= 0 && startHour <= 4 ? startHour : Draw(0, 4);
            code = QStringLiteral("G%1").arg(h);
            shift = {MinuteOf(d, h), MinuteOf(d, h + 8)};
        } else if (kind == 3) {
            code = QStringLiteral("AF");
            shift = {MinuteOf(d, 14), MinuteOf(d, 22)};
        } else if (kind == 4) {
            code = QStringLiteral("N10");
            shift = {MinuteOf(d, 22), MinuteOf(d, 30)};
        } else if (kind == 7) {
            code = QStringLiteral("D8");
            shift = {MinuteOf(d, 8), MinuteOf(d, 12)};
            secondHalf = Span{MinuteOf(d, 13), MinuteOf(d, 17)};
        } else if (kind == 8) {
            code = QStringLiteral("NS");
            shift = {MinuteOf(d, 22), MinuteOf(d, 26)};
            secondHalf = Span{MinuteOf(d, 27), MinuteOf(d, 31)};
        } else {
            code = QStringLiteral("DS");
            shift = {MinuteOf(d, 8), MinuteOf(d, 17)};
        }
        std::vector<Span>& own = windows[d];
        if (kind == 0 || shift.from < lastEnd) {   // a rest day (also where the day before still works)
            RestDay(d);
            // overtime filed on the rest day, from 06:00-12:00 for 1 to 9 hours
            const Span ot{MinuteOf(d, 6) + 30 * Draw(0, 12), 0};
            if (!Chance(35) || ot.from < lastEnd) continue;
            own.push_back({ot.from, ot.from + 30 * Draw(2, 18)});
            Overtime(d, own.back().from, own.back().to);
        } else {
            Schedule(d, code, shift.from, shift.to);
            // overtime before the shift, up to 3 hours, where the day before's windows leave room
            const Span before{shift.from - 30 * Draw(1, 6), shift.from};
            if (!toTheEdge && Chance(20) && before.from >= lastEnd) {
                Overtime(d, before.from, before.to);
                own.push_back(before);
            }
            own.push_back(shift);
            if (secondHalf) {
                SecondHalf(d, secondHalf->from, secondHalf->to);
                own.push_back(*secondHalf);
            }
            const Minute shiftEnd = own.back().to;
            if (toTheEdge || Chance(40)) {   // overtime after the shift, up to 7 hours (after a night, to the next afternoon)
                Span ot{shiftEnd, shiftEnd + 30 * Draw(1, 14)};
                // (after a night, to 08:00 or 14:00 the next day)
                if (toTheEdge) ot.to = kind == 4 || kind == 8 ? MinuteOf(d.addDays(1), Chance(50) ? 8 : 14) : shiftEnd + 60 * Draw(1, 6);
                Overtime(d, ot.from, ot.to);
                own.push_back(ot);
            }
        }
        const Minute start = own.front().from, end = own.back().to;
        const Minute windowsBefore = lastEnd;
        lastEnd = end;
        if (Chance(10)) continue;   // absent
        const Minute lastPunch = punches.empty() ? 0 : punches.back().at;
        // the arrival may lie inside the day before's last window (a second pair in it, after
        // the day before's departure)
        const Minute in = std::max(start + (Chance(20) ? Draw(-90, 20) : Draw(-20, 20)), lastPunch + 1);
        Minute out = end + Draw(-30, 20);
        if (Chance(15)) out = in + Draw(60, std::max(61, int(out - in)));   // leaves early
        out = std::max(out, in + 1);
        // a break or an errand or two: punched out and back in between the arrival and the departure
        std::vector<Punch> day{{in, true}};
        if (Chance(35))
            for (int n = Draw(1, 2), i = 0; i < n && out - day.back().at >= 30; ++i) {
                const Minute from = Draw(int(day.back().at - start) + 5, int((day.back().at + out) / 2 - start)) + start;
                const Minute to = std::min<Minute>(from + Draw(1, 90), out - 2);
                if (to <= from) break;
                day.push_back({from, false});
                day.push_back({to, true});
            }
        day.push_back({out, false});
        const bool edge = At(in).date() != d || At(out).date() != d;
        if (edge && (d == kFirstEnd || d == kSecondStart)) ++m_edgeReads;
        if (day.size() > 2) ++m_breaks;
        if (in < windowsBefore) ++m_arrivalsInDayBefore;
        // worked through from the day before's window that ends where this one starts: its OUT
        // and this IN never punched
        // (always when its OUT lies inside this day's window)
        if (windowsBefore == start && !punches.empty() && !punches.back().in && punches.back().at >= start - 30 &&
            (punches.back().at > start || Chance(50))) {
            punches.pop_back();
            punches.insert(punches.end(), day.begin() + 1, day.end());
            if (d == kSecondStart) ++m_workedThrough;
            continue;
        }
        // one forgotten punch a history at most
        const int forget = !forgot && Chance(8) ? Draw(0, int(day.size()) - 1) : -1;
        forgot = forgot || forget >= 0;
        for (int i = 0; i < int(day.size()); ++i)
            if (i != forget) punches.push_back(day[size_t(i)]);
    }
    for (const Punch& p : punches) Punched(p.at, p.in);

    // both periods processed, in either order, and again at random
    std::vector<QDate> runs = Chance(50) ? std::vector<QDate>{m_firstStart, kSecondStart} : std::vector<QDate>{kSecondStart, m_firstStart};
    if (Chance(40)) runs.push_back(Chance(50) ? m_firstStart : kSecondStart);
    for (const QDate start : runs) Process(start);

    // the model: each minute of a day's window a pair covers is the day's, once (the windows of a
    // day never overlap)
    const std::vector<Span> pairs = Pairs(punches);
    std::map<QString, qint64> model, processed;
    for (const auto& [day, spans] : windows) {
        if (day < m_firstStart || day > m_secondEnd) continue;
        for (const Span& w : spans)
            for (const Span& p : pairs) {
                const Minute covered = Span{std::max(w.from, p.from), std::min(w.to, p.to)}.Length();
                if (covered > 0) model[day.toString(Qt::ISODate)] += covered;
            }
    }
    for (const auto& [key, worked] : Paid())
        if (worked.work > 0) processed[key.first] += worked.work;
    EXPECT_EQ(processed, model);
    if (processed != model) {
        for (const auto& [day, spans] : windows)
            for (const Span& w : spans)
                std::cout << "  window of " << day.toString(Qt::ISODate).toStdString() << ": " << Stored(w.from).toStdString()
                          << " - " << Stored(w.to).toStdString() << "\n";
        for (const Punch& p : punches) std::cout << "  punch " << Stored(p.at).toStdString() << (p.in ? " I" : " O") << "\n";
    }
    for (const auto& [day, minutes] : processed) m_minutes += minutes;
}

} // namespace

// The same over periods of ten days: the days drawn lie on both sides of each period's middle.
TEST_F(PeriodPunchesGenerated, EveryMinuteOfTwoLongPeriodsIsWorkedByTheDayThatOwnsItsPunches)
{
    m_firstStart = QDate(2026, 12, 6);
    m_secondEnd = QDate(2026, 12, 25);
    bool ok = false;
    int seeds = qEnvironmentVariableIntValue("TALLORA_PERIODPUNCHES_SEEDS", &ok);
    if (!ok) seeds = qgetenv("TALLORA_TEST_ENGINE") == "postgres" ? 100 : 150;
    int first = qEnvironmentVariableIntValue("TALLORA_PERIODPUNCHES_FIRST_SEED", &ok);
    if (!ok) first = 1;
    for (int i = 0; i < seeds && !HasFailure(); ++i) Run(unsigned(first + i));
    std::cout << "[ HISTORY  ] " << seeds << " histories of ten-day periods from seed " << first << ": " << m_minutes
              << " minutes worked, " << m_edgeReads << " edge days worked past their own date\n";
    if (seeds >= 20) EXPECT_GT(m_edgeReads, 0);
}

TEST_F(PeriodPunchesGenerated, EveryMinuteOfTwoPeriodsIsWorkedByTheDayThatOwnsItsPunches)
{
    bool ok = false;
    int seeds = qEnvironmentVariableIntValue("TALLORA_PERIODPUNCHES_SEEDS", &ok);
    if (!ok) seeds = qgetenv("TALLORA_TEST_ENGINE") == "postgres" ? 300 : 400;
    int first = qEnvironmentVariableIntValue("TALLORA_PERIODPUNCHES_FIRST_SEED", &ok);
    if (!ok) first = 1;
    for (unsigned seed : kFixedSeeds) Run(seed);
    for (int i = 0; i < seeds && !HasFailure(); ++i) Run(unsigned(first + i));
    std::cout << "[ HISTORY  ] " << std::size(kFixedSeeds) << " fixed seeds and " << seeds << " histories from seed " << first
              << ": " << m_minutes << " minutes worked, " << m_edgeReads << " edge days worked past their own date, "
              << m_workedThrough << " worked through from the period before, " << m_breaks << " days with breaks, "
              << m_arrivalsInDayBefore << " arrivals inside the day before's window\n";
    // the histories reach the edge (a generator that never works past a period's edge proves little)
    if (seeds >= 20) EXPECT_GT(m_edgeReads, 0);
}
