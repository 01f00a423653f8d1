// Paid once over generated histories. Each seed draws a history of three pay periods for three
// employees (000001 a straight day shift 07:00-15:00 with overtime filed after it, 000002 a split
// shift 08:00-12:00 and 13:00-17:00, 000003 a night shift 22:00-06:00): punches with late
// arrivals inside and beyond a grace period, early departures, absent days, forgotten OUT punches
// and errands punched out and back in inside a one-row shift (several pairs per schedule row),
// some days holidays. Then two rounds of special payrolls, each of two or three payroll dates at
// once: late leave, late schedules and late overtime of random windows over days payroll
// received and days of the period not yet uploaded, under any of the round's payroll dates;
// filings deleted and edited after processing; each payroll date processed and uploaded, again
// and again, in random order between the filings. Everything goes through the program's own
// roads: the period's save with its copy of the fixed weeks, the clocks' staging and the
// log-sheet upload, process all (run twice at random), the period's upload or the individual
// uploads (twice at random), the late screens' checks and save, edit and delete calls, the
// special payroll's process all and upload.
//
// The oracle works from the inputs alone: the punches paired as processing pairs them, and a
// model of what each payroll paid, row by row (a schedule's or an overtime's minutes worked inside
// it, with the late head the grace period forgives; a leave's whole window), of what each special
// payroll's processing and upload keep (the rows of its filings as they stood when it was
// processed, less those whose filing is gone; an employee whose rows would pay minutes received
// under another payroll left as he was and named), and of the refusals that follow. A late filing
// is refused on a day payroll has not received, over minutes payroll paid (naming a span it paid),
// over the other kind of late filing of the same special payroll, and over any late filing of
// another special payroll payroll has not received (naming it). For every employee, day and kind,
// the minutes payroll received (regular and special) equal the minutes of the union of his worked
// pairs inside his schedules and approved overtime and of his leave windows, each minute once;
// each late filing is refused exactly when the model refuses it; each processing and upload names
// exactly the employees the model leaves out.
//
// The histories keep equality exact: punches on whole minutes, errands inside a shift (never
// across its end or an overtime), and a forgotten punch is an OUT (an IN without its OUT is
// replaced by the next IN; a lone OUT pairs differently in the special payroll's pairing). Not
// drawn: holiday and night premium minutes are not compared (only where they fall is drawn),
// nor are rest days, leave of a whole day, exemptions from logging or undertime, the regular
// screens' edits after an upload (the lock refuses them), punches changed after processing, and
// late filings that cross midnight. TALLORA_PAIDONCE_HISTORIES sets how many histories run (400 by
// default on a file, 100 on a server), TALLORA_PAIDONCE_FIRST_SEED the first seed (1). A seed that
// ever failed is kept in kFixedSeeds and runs every time.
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
#include <set>
#include <tuple>

#include <QRegularExpression>

using namespace tallora;

namespace {

// Seeds that once failed: 18 files nothing the special payroll of 01/13 takes (whose screen then
// has no employee to process); 3 and 12 failed under faults made on purpose (a late overtime over a
// late schedule saved; a late leave of minutes never paid refused, the check comparing windows),
// and, in the histories drawn now, 3 again (a received row's paid minutes read as one window), 45
// (a deleted filing's row kept and uploaded) and 2 (two special payrolls' filings compared only
// within one payroll date).
constexpr unsigned kFixedSeeds[] = {2u, 3u, 12u, 18u, 45u};

using Minute = qint64;   // minutes from 01/01/2027 00:00
const QDateTime kOrigin(QDate(2027, 1, 1), QTime(0, 0));

QDateTime At(Minute m) { return kOrigin.addSecs(m * 60); }
Minute MinuteOf(QDate d, int h, int m) { return kOrigin.date().daysTo(d) * 1440 + h * 60 + m; }
QString Shown(Minute m) { return At(m).toString(QStringLiteral("MM/dd/yyyy HH:mm")); }
QString Day(QDate d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
std::string Text(const QString& s) { return s.toStdString(); }

struct Span {
    Minute from = 0, to = 0;   // half-open
    bool Meets(const Span& o) const { return from < o.to && o.from < to; }
    Minute Length() const { return std::max<Minute>(0, to - from); }
    bool operator==(const Span& o) const { return from == o.from && to == o.to; }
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
    QDate day, payroll;
    enum Kind { Leave, Work, Overtime } kind = Leave;
    Span span;
    bool alive = true;
    bool Schedule() const { return kind != Overtime; }
    char RowKind() const { return kind == Overtime ? 'O' : 'W'; }
};

// A row a payroll pays: the employee's, of a day and kind, the spans it pays (in time order,
// touching pieces joined, as stored) and their minutes.
struct PaidRow {
    int employee = 0;
    QDate day;
    char kind = 'W';
    std::vector<Span> spans;
    Minute Minutes() const
    {
        Minute m = 0;
        for (const Span& s : spans) m += s.Length();
        return m;
    }
};

// The spans of `window` the pairs cover, joined where they touch; with the head before the
// arrival when a work row's late start is within the grace period.
std::vector<Span> Covered(const Span& window, const std::vector<Span>& pairs, bool work, int grace)
{
    std::vector<Span> parts;
    for (const Span& p : pairs)
        if (const Span part{std::max(p.from, window.from), std::min(p.to, window.to)}; part.Length() > 0) parts.push_back(part);
    std::sort(parts.begin(), parts.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> joined;
    for (const Span& p : parts) {
        if (!joined.empty() && p.from <= joined.back().to)
            joined.back().to = std::max(joined.back().to, p.to);
        else
            joined.push_back(p);
    }
    if (work && !joined.empty() && joined.front().from - window.from <= grace) joined.front().from = window.from;
    return joined;
}

// "from MM/dd/yyyy HH:mm to MM/dd/yyyy HH:mm" read from a message: the span it names.
std::optional<Span> NamedSpan(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("from (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d) to (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto minute = [](const QString& t) {
        return kOrigin.secsTo(QDateTime::fromString(t, QStringLiteral("MM/dd/yyyy HH:mm"))) / 60;
    };
    return Span{minute(m.captured(1)), minute(m.captured(2))};
}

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
                           "DELETE FROM tbcPayrollPeriod; DELETE FROM tbcHoliday; DELETE FROM tbpBuildPayroll WHERE Code = '010';"));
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

    std::mt19937 m_rng;
    int Draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_rng); }
    bool Chance(int percent) { return Draw(1, 100) <= percent; }

    int m_grace = 0;
    // The history's punches, per employee.
    std::array<std::vector<Punch>, 3> m_punches;
    // What the regular payroll paid, row by row.
    std::vector<PaidRow> m_regular;
    std::array<std::vector<Span>, 3> m_overtime;                      // regular overtime filed
    std::set<QDate> m_received;                                       // days of uploaded periods
    // The late filings (deleted ones too), what each special payroll date's processing holds and
    // what payroll holds of it (its rows and their employees' numbers).
    std::vector<Filing> m_filings;
    std::map<QDate, std::vector<PaidRow>> m_processed, m_uploaded;

    // The rows payroll holds, but those of the special payroll `own` (none: all).
    std::vector<const PaidRow*> Received(std::optional<QDate> own) const
    {
        std::vector<const PaidRow*> out;
        for (const PaidRow& r : m_regular) out.push_back(&r);
        for (const auto& [date, rows] : m_uploaded)
            if (date != own)
                for (const PaidRow& r : rows) out.push_back(&r);
        return out;
    }
    bool Uploaded(QDate payroll) const { return m_uploaded.count(payroll) > 0; }
    // Whether one of the rows' spans meets a span payroll holds (but those of `own`).
    bool PaysReceived(const std::vector<PaidRow>& rows, QDate own) const
    {
        const std::vector<const PaidRow*> received = Received(own);
        for (const PaidRow& r : rows)
            for (const PaidRow* p : received)
                if (p->employee == r.employee)
                    for (const Span& a : r.spans)
                        for (const Span& b : p->spans)
                            if (a.Meets(b)) return true;
        return false;
    }
    // The rows a special payroll's processing makes now of its filings.
    std::vector<PaidRow> RowsOf(QDate payroll) const
    {
        // (the punches are read from the day before the earliest filing's start)
        Minute earliest = std::numeric_limits<Minute>::max();
        for (const Filing& f : m_filings)
            if (f.alive && f.payroll == payroll) earliest = std::min(earliest, f.span.from);
        std::vector<PaidRow> rows;
        for (const Filing& f : m_filings) {
            if (!f.alive || f.payroll != payroll) continue;
            const std::vector<Span> pairs = Pairs(m_punches[size_t(f.employee)], MinuteOf(At(earliest).date().addDays(-1), 0, 0));
            PaidRow row{f.employee, f.day, f.RowKind(), {}};
            row.spans = f.kind == Filing::Leave ? std::vector<Span>{f.span}
                                                : Covered(f.span, pairs, f.kind == Filing::Work, m_grace);
            rows.push_back(row);
        }
        return rows;
    }
    // The rows of a special payroll whose filing is gone go (a row follows a filing of its
    // employee, payroll date, day and kind).
    void DropRowsWithoutFilings(QDate payroll)
    {
        std::vector<PaidRow>& rows = m_processed[payroll];
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const PaidRow& r) {
                                      for (const Filing& f : m_filings)
                                          if (f.alive && f.payroll == payroll && f.employee == r.employee && f.day == r.day &&
                                              f.RowKind() == r.kind)
                                              return false;
                                      return true;
                                  }),
                   rows.end());
    }
    static std::vector<PaidRow> Of(const std::vector<PaidRow>& rows, int e)
    {
        std::vector<PaidRow> out;
        for (const PaidRow& r : rows)
            if (r.employee == e) out.push_back(r);
        return out;
    }
    static bool Has(const std::vector<PaidRow>& rows, int e)
    {
        return std::any_of(rows.begin(), rows.end(), [e](const PaidRow& r) { return r.employee == e; });
    }

    void ProcessSpecial(QDate payroll);
    void UploadSpecial(QDate payroll);
    // A late filing through the screens' checks and save calls (or the edit of `edited`, whose
    // filing it replaces); whether it was saved, checked against the model.
    bool File(const Filing& f, std::optional<size_t> edited);
    void Delete(size_t filing);

public:
    int m_filed = 0, m_refused = 0, m_leftOut = 0, m_edited = 0, m_deleted = 0;   // over the histories run
    qint64 m_minutes = 0;
};

void PaidOnceGenerated::ProcessSpecial(QDate payroll)
{
    SCOPED_TRACE(Text(QStringLiteral("special payroll %1 processed").arg(Day(payroll))));
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '%1'").arg(payroll.toString(Qt::ISODate) + " 00:00:00"));
    Ctx().gCompanySetup().RefreshCompany();
    const bool anyone = std::any_of(m_filings.begin(), m_filings.end(),
                                    [&](const Filing& f) { return f.alive && f.payroll == payroll; });
    auto* f = Open<frmProcessLateOT>();
    // the model: the rows whose filing is gone go; each employee with filings has his rows made
    // anew, unless they would pay minutes payroll holds under another payroll (he stays as he was)
    DropRowsWithoutFilings(payroll);
    std::set<int> refused;
    const std::vector<PaidRow> made = RowsOf(payroll);
    std::vector<PaidRow> kept;
    for (int e = 0; e < 3; ++e) {
        const std::vector<PaidRow> his = Of(made, e);
        if (his.empty()) continue;
        if (PaysReceived(his, payroll)) {
            refused.insert(e);
            const std::vector<PaidRow> old = Of(m_processed[payroll], e);
            kept.insert(kept.end(), old.begin(), old.end());
        } else {
            kept.insert(kept.end(), his.begin(), his.end());
        }
    }
    m_processed[payroll] = kept;
    m_leftOut += int(refused.size());
    if (anyone) {
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Answer(vbOK);
    } else {
        msgs.Expect("There is no employee to process.");
    }
    f->cmdProcessAll_Click();
    f->close();
    Screens().UnloadAll();
    if (!anyone || msgs.Shown.isEmpty()) return;
    const QString end = msgs.Shown.back().prompt;
    EXPECT_TRUE(end.startsWith(QLatin1String("Processing done!"))) << Text(end);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(end.contains(QStringLiteral("The DTR of employee %1 has not been saved").arg(QLatin1String(kEmployees[e]))),
                  refused.count(e) > 0)
            << "employee " << kEmployees[e] << ": " << Text(end);
}

void PaidOnceGenerated::UploadSpecial(QDate payroll)
{
    SCOPED_TRACE(Text(QStringLiteral("special payroll %1 uploaded").arg(Day(payroll))));
    DropRowsWithoutFilings(payroll);
    const std::vector<PaidRow>& processed = m_processed[payroll];
    std::set<int> refused;
    if (!processed.empty()) {
        std::vector<PaidRow> now;
        const std::vector<PaidRow> before = m_uploaded.count(payroll) ? m_uploaded[payroll] : std::vector<PaidRow>{};
        for (int e = 0; e < 3; ++e) {
            const std::vector<PaidRow> his = Of(processed, e);
            if (his.empty()) continue;
            if (PaysReceived(his, payroll)) {
                refused.insert(e);
                const std::vector<PaidRow> old = Of(before, e);
                now.insert(now.end(), old.begin(), old.end());
            } else {
                now.insert(now.end(), his.begin(), his.end());
            }
        }
        if (now.empty())
            m_uploaded.erase(payroll);
        else
            m_uploaded[payroll] = now;
    }
    RecordsetPtr rs = db.rec->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '%1'").arg(Day(payroll)),
                                            adOpenForwardOnly, adLockReadOnly);
    ASSERT_FALSE(rs->AtEnd());
    const QString leftOut = rs->FieldCount() > 1 ? rs->Fields(1).Text() : QString();
    rs->Close();
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(leftOut.contains(QStringLiteral("Nothing of employee %1 was uploaded.").arg(QLatin1String(kEmployees[e]))),
                  refused.count(e) > 0)
            << "employee " << kEmployees[e] << ": " << Text(leftOut);
    m_leftOut += int(refused.size());
}

bool PaidOnceGenerated::File(const Filing& f, std::optional<size_t> edited)
{
    const int e = f.employee;
    const QString empnum = QString::fromLatin1(kEmployees[e]);
    // the model's verdict: a day payroll has not received; minutes payroll paid (but under the
    // filing's own special payroll); minutes another late filing pays
    const bool received = m_received.count(f.day) > 0;
    std::vector<Span> paid;
    for (const PaidRow* r : Received(f.payroll))
        if (r->employee == e)
            for (const Span& s : r->spans)
                if (s.Meets(f.span)) paid.push_back(s);
    std::vector<const Filing*> conflicts;
    for (size_t i = 0; i < m_filings.size(); ++i) {
        const Filing& g = m_filings[i];
        if (!g.alive || g.employee != e || (edited && *edited == i) || !g.span.Meets(f.span)) continue;
        if (g.payroll == f.payroll ? g.Schedule() != f.Schedule() : !Uploaded(g.payroll)) conflicts.push_back(&g);
    }
    const bool expected = received && paid.empty() && conflicts.empty();
    // the program's, through the screens' checks and the save calls
    QString refusal;
    bool saved = false;
    const char* code = f.kind == Filing::Leave ? "VL" : "DS";
    try {
        if (f.Schedule()) {
            const LateSaveRow row{Day(f.day), code, Shown(f.span.from), Shown(f.span.to), "1", ""};
            refusal = LateScheduleData().SaveRefusal(empnum, {row}, f.payroll);
            if (refusal.isEmpty()) {
                if (edited) Delete(*edited);
                Send(LateScheduleData::SaveCallText(empnum, row, f.payroll, QStringLiteral("000010")));
                saved = true;
            }
        } else {
            OvertimeData data;
            std::optional<OvertimeData::EditedFiling> old;
            if (edited) {
                const Filing& g = m_filings[*edited];
                old = OvertimeData::EditedFiling{At(MinuteOf(g.day, 0, 0)), At(g.span.from), At(g.span.to)};
            }
            if (!data.DayUploaded(At(MinuteOf(f.day, 0, 0)))) {
                refusal = data.NotUploadedDayText(At(MinuteOf(f.day, 0, 0)));
            } else {
                refusal = data.PaidAgainText(empnum, At(f.span.from), At(f.span.to), Day(f.payroll), old);
            }
            if (refusal.isEmpty()) {
                const OvertimeRow row{Day(f.day), "OT", Shown(f.span.from), Shown(f.span.to), "1", ""};
                Send(edited ? OvertimeData::LateUpdateText(empnum, row, Day(f.payroll), old->date, old->timeIn, old->timeOut,
                                                           QStringLiteral("000010"))
                            : OvertimeData::LateFiledText(empnum, row, Day(f.payroll), QStringLiteral("000010")));
                if (edited) m_filings[*edited].alive = false;
                saved = true;
            }
        }
    } catch (const DbError& err) {
        ADD_FAILURE() << "the save refused what its checks let through: " << Text(err.Description());
    }
    const std::string what = std::string("employee ") + kEmployees[e] + ", " +
                             (f.kind == Filing::Overtime ? "overtime" : f.kind == Filing::Leave ? "leave" : "work") + " " +
                             Text(Shown(f.span.from)) + " - " + Text(Shown(f.span.to)) + " under " + Text(Day(f.payroll)) +
                             (edited ? " (an edit)" : "");
    EXPECT_EQ(saved, expected) << what << ": " << Text(refusal);
    // the refusal names what the model refuses it for
    if (!saved && expected == saved && received) {
        const std::optional<Span> named = NamedSpan(refusal);
        if (!paid.empty()) {
            EXPECT_TRUE(refusal.startsWith(QLatin1String("Payroll has already received"))) << what << ": " << Text(refusal);
            EXPECT_TRUE(named && std::find(paid.begin(), paid.end(), *named) != paid.end())
                << what << ": names no span paid: " << Text(refusal);
        } else {
            EXPECT_TRUE(refusal.contains(QLatin1String(" is in conflict with the "))) << what << ": " << Text(refusal);
            EXPECT_TRUE(named && std::any_of(conflicts.begin(), conflicts.end(), [&](const Filing* g) {
                            return g->span == *named &&
                                   refusal.contains(QStringLiteral("(special payroll date %1)").arg(Day(g->payroll))) &&
                                   refusal.contains(g->Schedule() ? QLatin1String("late-payroll schedule")
                                                                  : QLatin1String("late-filed overtime"));
                        }))
                << what << ": names no filing that pays the minutes: " << Text(refusal);
        }
    }
    ++(saved ? m_filed : m_refused);
    if (saved) m_filings.push_back(f);
    return saved;
}

void PaidOnceGenerated::Delete(size_t i)
{
    Filing& f = m_filings[i];
    const QString empnum = QString::fromLatin1(kEmployees[f.employee]);
    if (f.Schedule())
        Sql(QStringLiteral("DELETE FROM tbtMultiSched_LatePayroll WHERE Empnum = '%1' AND PayrollDate = '%2' AND TimeIn = '%3'")
                .arg(empnum, f.payroll.toString(Qt::ISODate) + " 00:00:00",
                     At(f.span.from).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    else
        Send(QStringLiteral("proc_TIMEKEEPING_Delete_OvertimeLateFiled '%1', '%2', '%3', '%4'")
                 .arg(empnum, Day(f.day), Shown(f.span.from), Shown(f.span.to)));
    f.alive = false;
}

void PaidOnceGenerated::Run(unsigned seed)
{
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Clear();
    m_rng.seed(seed);
    for (int e = 0; e < 3; ++e) {
        m_punches[size_t(e)].clear();
        m_overtime[size_t(e)].clear();
    }
    m_regular.clear();
    m_filings.clear();
    m_processed.clear();
    m_uploaded.clear();
    m_received.clear();
    m_grace = Chance(50) ? 0 : 5 * Draw(1, 3);
    if (m_grace > 0)
        Sql(QStringLiteral("INSERT INTO tbpBuildPayroll (Code, Description, Minimum, Maximum) VALUES ('010', 'Grace period', %1, 0)")
                .arg(m_grace));
    // a holiday or two of the days drawn
    for (int h = Draw(0, 2); h > 0; --h)
        Sql(QStringLiteral("INSERT INTO tbcHoliday (Code, Description, Fixed, HolidayDate, HolidayType, Status) "
                           "VALUES ('H%1', 'Holiday', '0', '%2 00:00:00', '%3', '1')")
                .arg(h)
                .arg(QDate(2027, 1, Draw(3, 9)).toString(Qt::ISODate))
                .arg(Draw(0, 1)));

    const auto stage = [&](int e, Minute at, bool in) {
        m_punches[size_t(e)].push_back({at, in});
        Engine().execute(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType, Uploaded) VALUES (?, ?, ?, '0')"),
                         {QString::number(e + 1), At(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          in ? QStringLiteral("I") : QStringLiteral("O")});
    };
    // an errand inside a shift's row, out and back in, in the part-th of `parts` parts of the
    // time between the arrival and the departure (errands of one day never overlap)
    const auto errand = [&](int e, const Span& row, Minute in, Minute out, int part = 0, int parts = 1) {
        const Minute first = std::max(row.from + 30, in + 15), last = std::min(row.to - 60, out - 30);
        const Minute from = first + (last - first) * part / parts, to = first + (last - first) * (part + 1) / parts;
        if (to - from < 20) return;
        const Minute leaves = Draw(int(from), int(to - 15));
        const Minute back = std::min<Minute>(leaves + Draw(10, 90), to);
        stage(e, leaves, false);
        stage(e, back, true);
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
                    if (Chance(30)) errand(e, rows.front(), in, MinuteOf(d, 12, 0) - 20);
                    stage(e, MinuteOf(d, 12, 0) - Draw(0, 20), false);
                    stage(e, MinuteOf(d, 13, 0) + Draw(0, 20), true);
                    if (!forgetsOut && out > MinuteOf(d, 13, 30)) stage(e, out, false);
                } else {
                    stage(e, in, true);
                    if (e != 1 && out > in && Chance(40)) {
                        const int parts = Chance(40) ? 2 : 1;
                        for (int part = 0; part < parts; ++part) errand(e, rows.front(), in, out, part, parts);
                    }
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
        // the period's upload, or the individual uploads of its employees (some twice), in turn
        if (Chance(40)) {
            std::vector<int> order{0, 1, 2, Draw(0, 2)};
            std::shuffle(order.begin(), order.end(), m_rng);
            for (int e : order)
                Send(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_Individual '%1'").arg(QLatin1String(kEmployees[e])));
            if (Chance(30)) Send(UploadStatement(false, QString()));
            Send(MarkUploadedStatement(payroll, start, end));
        } else {
            for (int k = Chance(50) ? 2 : 1; k > 0; --k) {
                Send(UploadStatement(false, QString()));
                Send(MarkUploadedStatement(payroll, start, end));
            }
        }
        // what the period paid: the minutes worked inside each schedule row and overtime
        for (int e = 0; e < 3; ++e) {
            const std::vector<Span> pairs = Pairs(m_punches[size_t(e)], MinuteOf(p.start, 0, 0));
            for (QDate d = p.start; d <= p.end; d = d.addDays(1)) {
                for (const Span& row : ScheduleOf(e, d)) m_regular.push_back({e, d, 'W', Covered(row, pairs, true, m_grace)});
                for (const Span& ot : m_overtime[size_t(e)])
                    if (ot.from >= MinuteOf(d, 0, 0) && ot.from < MinuteOf(d.addDays(1), 0, 0))
                        m_regular.push_back({e, d, 'O', Covered(ot, pairs, false, 0)});
            }
        }
        for (QDate d = p.start; d <= p.end; d = d.addDays(1)) m_received.insert(d);
    };

    // One round of special payrolls: filings under its payroll dates over the days given, edits,
    // deletes, processing and uploads in random order; each date processed and uploaded at the end.
    const auto special = [&](const std::vector<QDate>& payrolls, const std::vector<QDate>& days) {
        const auto draw = [&](int e) {
            Filing f;
            f.employee = e;
            f.day = days[size_t(Draw(0, int(days.size()) - 1))];
            f.payroll = payrolls[size_t(Draw(0, int(payrolls.size()) - 1))];
            f.kind = Filing::Kind(Draw(0, 2));
            const Minute from = MinuteOf(f.day, 0, 0) + 30 * Draw(10, 46);
            f.span = {from, from + 60 * Draw(1, 4)};
            return f;
        };
        // the screens' own checks keep two filings of one kind of one payroll date apart: such a
        // one is not sent
        const auto apart = [&](const Filing& f, std::optional<size_t> edited) {
            for (size_t i = 0; i < m_filings.size(); ++i) {
                const Filing& a = m_filings[i];
                if (a.alive && (!edited || *edited != i) && a.employee == f.employee && a.Schedule() == f.Schedule() &&
                    a.span.Meets(f.span) && (a.payroll == f.payroll || !f.Schedule()))
                    return false;
            }
            return true;
        };
        for (int step = Draw(10, 20); step > 0; --step) {
            const int what = Draw(1, 100);
            std::vector<size_t> alive;
            for (size_t i = 0; i < m_filings.size(); ++i)
                if (m_filings[i].alive && std::count(payrolls.begin(), payrolls.end(), m_filings[i].payroll)) alive.push_back(i);
            if (what <= 50) {
                const Filing f = draw(Draw(0, 2));
                if (apart(f, std::nullopt)) File(f, std::nullopt);
            } else if (what <= 60 && !alive.empty()) {
                Delete(alive[size_t(Draw(0, int(alive.size()) - 1))]);
                ++m_deleted;
            } else if (what <= 70 && !alive.empty()) {
                // an edit: other times of the same day and payroll date
                const size_t i = alive[size_t(Draw(0, int(alive.size()) - 1))];
                Filing f = m_filings[i];
                const Minute from = MinuteOf(f.day, 0, 0) + 30 * Draw(10, 46);
                f.span = {from, from + 60 * Draw(1, 4)};
                if (apart(f, i) && File(f, i)) ++m_edited;
            } else if (what <= 76) {
                // the minutes of a filing deleted or edited, filed again under a payroll date of
                // the round, as a user moves a filing from one special payroll to another
                std::vector<size_t> gone;
                for (size_t i = 0; i < m_filings.size(); ++i)
                    if (!m_filings[i].alive) gone.push_back(i);
                if (gone.empty()) continue;
                Filing f = m_filings[gone[size_t(Draw(0, int(gone.size()) - 1))]];
                f.alive = true;
                f.payroll = payrolls[size_t(Draw(0, int(payrolls.size()) - 1))];
                if (std::count(days.begin(), days.end(), f.day) && apart(f, std::nullopt)) File(f, std::nullopt);
            } else if (what <= 88) {
                ProcessSpecial(payrolls[size_t(Draw(0, int(payrolls.size()) - 1))]);
            } else {
                UploadSpecial(payrolls[size_t(Draw(0, int(payrolls.size()) - 1))]);
            }
        }
        std::vector<QDate> order = payrolls;
        std::shuffle(order.begin(), order.end(), m_rng);
        for (QDate d : order) {
            ProcessSpecial(d);
            UploadSpecial(d);
        }
    };

    runPeriod(kPeriods[0], true);
    runPeriod(kPeriods[1], true);
    NewPeriod(kPeriods[2]);
    // over the two periods received and the current one, not yet uploaded
    std::vector<QDate> first{QDate(2027, 1, 13), QDate(2027, 1, 14), QDate(2027, 1, 15)};
    first.resize(size_t(Draw(2, 3)));
    special(first, {QDate(2027, 1, 4), QDate(2027, 1, 5), QDate(2027, 1, 6), QDate(2027, 1, 7), QDate(2027, 1, 8)});
    runPeriod(kPeriods[2], false);
    std::vector<QDate> second{QDate(2027, 1, 21), QDate(2027, 1, 22), QDate(2027, 1, 23)};
    second.resize(size_t(Draw(2, 3)));
    // the first round's dates come again now and then
    if (Chance(30)) second.push_back(first[0]);
    special(second, {QDate(2027, 1, 5), QDate(2027, 1, 6), QDate(2027, 1, 8), QDate(2027, 1, 9)});
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
    msgs.Failures.clear();

    // every minute paid once: the model's paid spans never meet, and what payroll received per
    // employee, day and kind is the model's
    std::map<std::tuple<QString, QString, QString>, Minute> model, received;
    const std::vector<const PaidRow*> paid = Received(std::nullopt);
    for (int e = 0; e < 3; ++e) {
        std::vector<Span> all;
        for (const PaidRow* r : paid)
            if (r->employee == e) all.insert(all.end(), r->spans.begin(), r->spans.end());
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].Meets(all[j])) << "employee " << kEmployees[e] << ": a minute paid twice at "
                                                   << Text(Shown(std::max(all[i].from, all[j].from)));
    }
    for (const PaidRow* r : paid)
        if (r->Minutes() > 0)
            model[{QString::fromLatin1(kEmployees[r->employee]), r->day.toString(Qt::ISODate), QString(QLatin1Char(r->kind))}] +=
                r->Minutes();
    for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum, substr(CAST(TransDate AS TEXT), 1, 10), Kind, "
                                                    "CAST(SUM(WorkMin) AS TEXT) FROM tbpPayrollDTR GROUP BY Empnum, "
                                                    "substr(CAST(TransDate AS TEXT), 1, 10), Kind")))
        if (r[3].toLongLong() > 0) received[{r[0], r[1], r[2]}] = r[3].toLongLong();
    EXPECT_EQ(received, model);
    for (const auto& [key, minutes] : received) m_minutes += minutes;
}

} // namespace

TEST_F(PaidOnceGenerated, EveryMinutePaidOnceOverRandomHistories)
{
    bool ok = false;
    int histories = qEnvironmentVariableIntValue("TALLORA_PAIDONCE_HISTORIES", &ok);
    // (a history on a server costs about four times what it costs on a file)
    if (!ok) histories = qgetenv("TALLORA_TEST_ENGINE") == "postgres" ? 100 : 400;
    int first = qEnvironmentVariableIntValue("TALLORA_PAIDONCE_FIRST_SEED", &ok);
    if (!ok) first = 1;
    for (unsigned seed : kFixedSeeds) Run(seed);
    for (int i = 0; i < histories && !HasFailure(); ++i) Run(unsigned(first + i));
    std::cout << "[ HISTORY  ] " << std::size(kFixedSeeds) << " fixed seeds and " << histories << " histories from seed "
              << first << ": " << m_filed << " late filings saved, " << m_refused << " refused, " << m_leftOut
              << " employees left out of a processing or an upload, " << m_edited
              << " filings edited and " << m_deleted << " deleted, " << m_minutes << " minutes received\n";
    // the histories reach both verdicts (a generator that files nothing, or only what is refused, proves little)
    if (histories >= 10) EXPECT_TRUE(m_filed > 0 && m_refused > 0 && m_minutes > 0);
}
