// Paid once over generated histories. Each seed draws a history of three pay periods for three
// employees (000001 a straight day shift 07:00-15:00 with overtime filed after it, 000002 a split
// shift 08:00-12:00 and 13:00-17:00, 000003 a night shift 22:00-06:00): punches with late
// arrivals, early departures, absent days and forgotten OUT punches; then two special payrolls
// with late leave, late schedules and late overtime of random windows over days payroll received
// and days of the period not yet uploaded. Everything goes through the program's own roads: the
// period's save with its copy of the fixed weeks, the clocks' staging and the log-sheet upload,
// process all (run twice at random), the period's upload (twice at random), the late screens'
// checks and save calls, the special payroll's process all and upload (twice each).
//
// The oracle works from the inputs alone: the punches paired as processing pairs them, and a
// model of what each payroll paid (a schedule's or an overtime's minutes worked inside it, a
// leave's whole window) and of the refusals that follow (a late filing is refused on a day
// payroll has not received, over minutes payroll paid, and over the other kind of late filing of
// the same special payroll). For every employee and day, the minutes payroll received (regular
// and special; work, leave and overtime) equal the minutes of the union of his worked pairs
// inside his schedules and approved overtime and of his leave windows, each minute once; and each
// late filing is refused exactly when the model refuses it.
//
// The histories keep equality exact: no grace period, punches on whole minutes, one pair per
// schedule row (a split shift punched at its break or through it), and a forgotten punch is an
// OUT (an IN without its OUT is replaced by the next IN; a lone OUT pairs differently in the
// special payroll's pairing). TALLORA_PAIDONCE_HISTORIES sets how many histories run (300 by
// default on a file, 150 on a server), TALLORA_PAIDONCE_FIRST_SEED the first seed (1). A seed
// that ever failed is kept in kFixedSeeds and runs every time.
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "latepayroll/LateScheduleData.h"
#include "overtime/OvertimeData.h"
#include "periods/PayrollPeriodData.h"
#include "platform/db/Connection.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmProcessLateOT.h"
#include "toplevel/TopLevelActions.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>

using namespace tallora;

namespace {

// Seeds that once failed: 18 files nothing the special payroll of 01/13 takes (whose screen then
// has no employee to process); 3 and 12 failed under faults made on purpose (a late overtime over a
// late schedule saved; a late leave of minutes never paid refused, the check comparing windows).
constexpr unsigned kFixedSeeds[] = {3u, 12u, 18u};

using Minute = qint64;   // minutes from 01/01/2027 00:00
const QDateTime kOrigin(QDate(2027, 1, 1), QTime(0, 0));

QDateTime At(Minute m) { return kOrigin.addSecs(m * 60); }
Minute MinuteOf(QDate d, int h, int m) { return kOrigin.date().daysTo(d) * 1440 + h * 60 + m; }
QString Shown(Minute m) { return At(m).toString(QStringLiteral("MM/dd/yyyy HH:mm")); }
QString Day(QDate d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

struct Span {
    Minute from = 0, to = 0;   // half-open
    bool Meets(const Span& o) const { return from < o.to && o.from < to; }
    Minute Length() const { return std::max<Minute>(0, to - from); }
};

struct Punch {
    Minute at;
    bool in;
};

// The punches from `start` on, paired as processing pairs them: an IN sets the waiting IN, an
// OUT the waiting OUT; a pair once both wait and the OUT is not before the IN.
std::vector<Span> Pairs(const std::vector<Punch>& punches, Minute start)
{
    std::vector<Span> out;
    std::optional<Minute> in, o;
    for (const Punch& p : punches) {
        if (p.at < start) continue;
        (p.in ? in : o) = p.at;
        if (in && o && *o >= *in) {
            out.push_back({*in, *o});
            in.reset();
            o.reset();
        }
    }
    return out;
}

const char* const kEmployees[] = {"000001", "000002", "000003"};

// The employee's schedule rows of a day.
std::vector<Span> ScheduleOf(int e, QDate d)
{
    switch (e) {
    case 0: return {{MinuteOf(d, 7, 0), MinuteOf(d, 15, 0)}};
    case 1: return {{MinuteOf(d, 8, 0), MinuteOf(d, 12, 0)}, {MinuteOf(d, 13, 0), MinuteOf(d, 17, 0)}};
    default: return {{MinuteOf(d, 22, 0), MinuteOf(d, 30, 0)}};
    }
}

struct Period {
    QDate payroll, start, end;
};
const Period kPeriods[] = {{QDate(2027, 1, 8), QDate(2027, 1, 4), QDate(2027, 1, 5)},
                           {QDate(2027, 1, 12), QDate(2027, 1, 6), QDate(2027, 1, 7)},
                           {QDate(2027, 1, 20), QDate(2027, 1, 8), QDate(2027, 1, 9)}};

// A late filing: of a special payroll, a leave (late schedule VL), a late schedule of work (DS)
// or a late overtime.
struct Filing {
    int employee = 0;
    QDate day;
    enum Kind { Leave, Work, Overtime } kind = Leave;
    Span span;
    bool Schedule() const { return kind != Overtime; }
};

class PaidOnceGenerated : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockTimekeepingAfterUploadToPayroll', '1'),
              ('NightPremiumStart', '0'), ('ComputeNightPremiumOnOT', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay)
              VALUES ('DS', 'Day straight', 7, 0, 0, 0, 0, 0, 15, 0, '1', 0),
                     ('D8', 'Day split', 8, 0, 12, 0, 13, 0, 17, 0, '1', 0),
                     ('N8', 'Night', 22, 0, 0, 0, 0, 0, 6, 0, '1', 0),
                     ('VL', 'Vacation leave', 8, 0, 0, 0, 0, 0, 16, 0, '2', 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR');
            UPDATE tbcMaster SET EmployeeStatusCode = '1' WHERE Empnum IN ('000001', '000002', '000003');
            UPDATE tbcMaster SET EmployeeStatusCode = '2' WHERE Empnum NOT IN ('000001', '000002', '000003');
            DELETE FROM tbpBuildPayroll WHERE Code = '010';
        )"));
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        const char* codes[] = {"DS", "D8", "N8"};
        for (int e = 0; e < 3; ++e)
            for (int day = 1; day <= 7; ++day)
                Send(QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule '%1', '%2', '%3', '1', '000010'")
                         .arg(QLatin1String(kEmployees[e]))
                         .arg(day)
                         .arg(QLatin1String(codes[e])));
    }

    void Send(const QString& text) { db.rec->Execute(text); }

    // Runs one history; its failures name the seed.
    void Run(unsigned seed);

private:
    void Clear()
    {
        Sql(QStringLiteral("DELETE FROM tbtMultiSched; DELETE FROM tbtOvertime; DELETE FROM tbtLogSheet; "
                           "DELETE FROM tbtHandpunch; DELETE FROM tbtDataMonth; DELETE FROM tbtDataMonth_LatePayroll; "
                           "DELETE FROM tbpPayrollDTR; DELETE FROM tbtMultiSched_LatePayroll; DELETE FROM tbtOvertime_LateFiled; "
                           "DELETE FROM tbcPayrollPeriod;"));
    }
    void NewPeriod(const Period& p)
    {
        for (const QString& c : PayrollPeriodData::SaveCommands({p.payroll, p.start, p.end}, std::nullopt, true,
                                                               QStringLiteral("000010"), false))
            Send(c);
        Ctx().gPayrollSetup().PayrollSetup();
    }
    void ProcessAll()
    {
        auto* f = Open<frmProcessDTR>();
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        f->cmdProcessAll_Click();
        f->close();
        Screens().UnloadAll();
    }
    void ProcessSpecial(QDate payroll, bool anyone)
    {
        Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '%1'").arg(payroll.toString(Qt::ISODate) + " 00:00:00"));
        Ctx().gCompanySetup().RefreshCompany();
        auto* f = Open<frmProcessLateOT>();
        if (anyone) {
            msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
            msgs.Expect("Processing done!");
        } else {
            msgs.Expect("There is no employee to process.");
        }
        f->cmdProcessAll_Click();
        f->close();
        Screens().UnloadAll();
    }

    std::mt19937 m_rng;
    int Draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_rng); }
    bool Chance(int percent) { return Draw(1, 100) <= percent; }

    // The history's punches and the minutes each payroll paid, per employee and day.
    std::array<std::vector<Punch>, 3> m_punches;
    std::array<std::map<QDate, std::vector<Span>>, 3> m_paid;        // what payroll received
    std::array<std::map<QDate, Minute>, 3> m_expected;               // its minutes
    std::array<std::vector<Span>, 3> m_overtime;                      // regular overtime filed
    std::set<QDate> m_received;                                       // days of uploaded periods

public:
    int m_filed = 0, m_refused = 0;   // late filings over the histories run
    qint64 m_minutes = 0;             // minutes payroll received over them
};

void PaidOnceGenerated::Run(unsigned seed)
{
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Clear();
    m_rng.seed(seed);
    for (int e = 0; e < 3; ++e) {
        m_punches[size_t(e)].clear();
        m_paid[size_t(e)].clear();
        m_expected[size_t(e)].clear();
        m_overtime[size_t(e)].clear();
    }
    m_received.clear();
    // a payroll's row of the day: the minutes of `window` the pairs cover, or all of it (a leave)
    const auto pay = [&](int e, QDate day, const Span& window, const std::vector<Span>* pairs) {
        std::vector<Span> parts;
        if (!pairs) {
            parts.push_back(window);
        } else {
            for (const Span& p : *pairs)
                if (const Span part{std::max(p.from, window.from), std::min(p.to, window.to)}; part.Length() > 0)
                    parts.push_back(part);
        }
        for (const Span& part : parts) {
            m_paid[size_t(e)][day].push_back(part);
            m_expected[size_t(e)][day] += part.Length();
        }
    };
    // the minutes paid that a window shares (from every day near it)
    const auto paidMeets = [&](int e, const Span& s) {
        for (const auto& [day, spans] : m_paid[size_t(e)])
            for (const Span& p : spans)
                if (p.Meets(s)) return true;
        return false;
    };

    const auto stage = [&](int e, Minute at, bool in) {
        m_punches[size_t(e)].push_back({at, in});
        Engine().execute(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType, Uploaded) VALUES (?, ?, ?, '0')"),
                         {QString::number(e + 1), At(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          in ? QStringLiteral("I") : QStringLiteral("O")});
    };
    // One period: overtime filed after the day shift, the days punched, processed and uploaded.
    const auto runPeriod = [&](const Period& p, bool open) {
        if (open) NewPeriod(p);
        for (QDate d = p.start; d <= p.end; d = d.addDays(1)) {
            if (Chance(30)) {
                const Span ot{MinuteOf(d, 15, 0), MinuteOf(d, 15, 0) + 30 * Draw(1, 4)};
                Send(OvertimeData::SaveCallText(QStringLiteral("000001"), {Day(d), "OT", Shown(ot.from), Shown(ot.to), "1", ""},
                                                QStringLiteral("000010")));
                m_overtime[0].push_back(ot);
            }
            for (int e = 0; e < 3; ++e) {
                if (Chance(12)) continue;   // absent
                const std::vector<Span> rows = ScheduleOf(e, d);
                const Minute in = rows.front().from + Draw(-15, 10) + (Chance(25) ? Draw(1, 120) : 0);
                const Minute out = rows.back().to + Draw(-5, e == 0 ? 100 : 20) - (Chance(20) ? Draw(1, 150) : 0);
                const bool forgetsOut = Chance(8);
                if (e == 1 && Chance(50)) {   // punched at the break
                    stage(e, in, true);
                    stage(e, MinuteOf(d, 12, 0) - Draw(0, 20), false);
                    stage(e, MinuteOf(d, 13, 0) + Draw(0, 20), true);
                    if (!forgetsOut && out > MinuteOf(d, 13, 30)) stage(e, out, false);
                } else {
                    stage(e, in, true);
                    if (!forgetsOut && out > in) stage(e, out, false);
                }
            }
        }
        Send(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW "));
        for (auto& punches : m_punches)
            std::stable_sort(punches.begin(), punches.end(), [](const Punch& a, const Punch& b) { return a.at < b.at; });
        ProcessAll();
        if (Chance(50)) ProcessAll();
        const QString payroll = Day(p.payroll), start = Day(p.start), end = Day(p.end);
        for (int k = Chance(50) ? 2 : 1; k > 0; --k) {
            Send(UploadStatement(false, QString()));
            Send(MarkUploadedStatement(payroll, start, end));
        }
        // what the period paid: the minutes worked inside each schedule row and overtime
        for (int e = 0; e < 3; ++e) {
            const std::vector<Span> pairs = Pairs(m_punches[size_t(e)], MinuteOf(p.start, 0, 0));
            for (QDate d = p.start; d <= p.end; d = d.addDays(1)) {
                for (const Span& row : ScheduleOf(e, d)) pay(e, d, row, &pairs);
                for (const Span& ot : m_overtime[size_t(e)])
                    if (ot.from >= MinuteOf(d, 0, 0) && ot.from < MinuteOf(d.addDays(1), 0, 0)) pay(e, d, ot, &pairs);
            }
        }
        for (QDate d = p.start; d <= p.end; d = d.addDays(1)) m_received.insert(d);
    };

    // One special payroll: late filings over the days given, processed and uploaded twice.
    const auto special = [&](QDate payroll, const std::vector<QDate>& days) {
        std::vector<Filing> accepted;
        LateScheduleData lateData;
        OvertimeData overtimeData;
        for (int e = 0; e < 3; ++e) {
            const int count = Draw(0, 3);
            for (int n = 0; n < count; ++n) {
                Filing f;
                f.employee = e;
                f.day = days[size_t(Draw(0, int(days.size()) - 1))];
                f.kind = Filing::Kind(Draw(0, 2));
                const Minute from = MinuteOf(f.day, 0, 0) + 30 * Draw(10, 46);
                f.span = {from, from + 60 * Draw(1, 4)};
                // the screens' own checks keep two filings of one kind apart: such a one is not sent
                bool apart = true;
                for (const Filing& a : accepted)
                    if (a.employee == e && a.Schedule() == f.Schedule() && a.span.Meets(f.span)) apart = false;
                if (!apart) continue;
                // the model's verdict
                bool otherKind = false;
                for (const Filing& a : accepted)
                    if (a.employee == e && a.Schedule() != f.Schedule() && a.span.Meets(f.span)) otherKind = true;
                const bool expected = m_received.count(f.day) && !paidMeets(e, f.span) && !otherKind;
                // the program's, through the screens' checks and the save calls
                bool saved = false;
                const QString empnum = QString::fromLatin1(kEmployees[e]);
                try {
                    if (f.Schedule()) {
                        const LateSaveRow row{Day(f.day), f.kind == Filing::Leave ? "VL" : "DS", Shown(f.span.from),
                                              Shown(f.span.to), "1", ""};
                        if (lateData.SaveRefusal(empnum, {row}, payroll).isEmpty()) {
                            Send(LateScheduleData::SaveCallText(empnum, row, payroll, QStringLiteral("000010")));
                            saved = true;
                        }
                    } else if (overtimeData.DayUploaded(At(MinuteOf(f.day, 0, 0))) &&
                               overtimeData.PaidAgainText(empnum, At(f.span.from), At(f.span.to), Day(payroll)).isEmpty()) {
                        Send(OvertimeData::LateFiledText(empnum, {Day(f.day), "OT", Shown(f.span.from), Shown(f.span.to), "1", ""},
                                                         Day(payroll), QStringLiteral("000010")));
                        saved = true;
                    }
                } catch (const DbError& e) {
                    ADD_FAILURE() << "the save refused what its checks let through: " << e.Description().toStdString();
                }
                EXPECT_EQ(saved, expected) << "employee " << kEmployees[e] << ", " << (f.kind == Filing::Overtime ? "overtime" : f.kind == Filing::Leave ? "leave" : "work")
                                           << " " << Shown(f.span.from).toStdString() << " - " << Shown(f.span.to).toStdString();
                ++(saved ? m_filed : m_refused);
                if (saved) accepted.push_back(f);
            }
        }
        for (int k = 0; k < 2; ++k) {
            ProcessSpecial(payroll, !accepted.empty());
            Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '%1'").arg(Day(payroll)));
        }
        // what it paid: a leave's whole window, a schedule's or overtime's minutes worked inside it
        // (the punches are read from the day before the earliest filing's start)
        Minute earliest = 0;
        for (const Filing& f : accepted) earliest = earliest == 0 ? f.span.from : std::min(earliest, f.span.from);
        for (const Filing& f : accepted) {
            const std::vector<Span> pairs = Pairs(m_punches[size_t(f.employee)], MinuteOf(At(earliest).date().addDays(-1), 0, 0));
            pay(f.employee, f.day, f.span, f.kind == Filing::Leave ? nullptr : &pairs);
        }
    };

    runPeriod(kPeriods[0], true);
    runPeriod(kPeriods[1], true);
    NewPeriod(kPeriods[2]);
    // over the two periods received and the current one, not yet uploaded
    special(QDate(2027, 1, 13), {QDate(2027, 1, 4), QDate(2027, 1, 5), QDate(2027, 1, 6), QDate(2027, 1, 7), QDate(2027, 1, 8)});
    runPeriod(kPeriods[2], false);
    special(QDate(2027, 1, 21), {QDate(2027, 1, 5), QDate(2027, 1, 6), QDate(2027, 1, 8), QDate(2027, 1, 9)});
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
    msgs.Failures.clear();

    // every minute paid once: the model's paid windows never meet, and what payroll received per
    // employee and day is the model's
    std::map<std::pair<QString, QString>, Minute> model, received;
    for (int e = 0; e < 3; ++e) {
        std::vector<Span> all;
        for (const auto& [day, spans] : m_paid[size_t(e)]) all.insert(all.end(), spans.begin(), spans.end());
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].Meets(all[j])) << "employee " << kEmployees[e] << ": a minute paid twice at "
                                                   << Shown(std::max(all[i].from, all[j].from)).toStdString();
        for (const auto& [day, minutes] : m_expected[size_t(e)])
            if (minutes > 0) model[{QString::fromLatin1(kEmployees[e]), day.toString(Qt::ISODate)}] = minutes;
    }
    for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum, substr(CAST(TransDate AS TEXT), 1, 10), "
                                                    "CAST(SUM(WorkMin) AS TEXT) FROM tbpPayrollDTR GROUP BY Empnum, "
                                                    "substr(CAST(TransDate AS TEXT), 1, 10)")))
        if (r[2].toLongLong() > 0) received[{r[0], r[1]}] = r[2].toLongLong();
    EXPECT_EQ(received, model);
    for (const auto& [key, minutes] : received) m_minutes += minutes;
}

} // namespace

TEST_F(PaidOnceGenerated, EveryMinutePaidOnceOverRandomHistories)
{
    bool ok = false;
    int histories = qEnvironmentVariableIntValue("TALLORA_PAIDONCE_HISTORIES", &ok);
    // (a history on a server costs about four times what it costs on a file)
    if (!ok) histories = qgetenv("TALLORA_TEST_ENGINE") == "postgres" ? 150 : 300;
    int first = qEnvironmentVariableIntValue("TALLORA_PAIDONCE_FIRST_SEED", &ok);
    if (!ok) first = 1;
    for (unsigned seed : kFixedSeeds) Run(seed);
    for (int i = 0; i < histories && !HasFailure(); ++i) Run(unsigned(first + i));
    std::cout << "[ HISTORY  ] " << std::size(kFixedSeeds) << " fixed seeds and " << histories << " histories from seed "
              << first << ": " << m_filed << " late filings saved, "
              << m_refused << " refused, " << m_minutes << " minutes received\n";
    // the histories reach both verdicts (a generator that files nothing, or only what is refused, proves little)
    if (histories >= 10) EXPECT_TRUE(m_filed > 0 && m_refused > 0 && m_minutes > 0);
}
