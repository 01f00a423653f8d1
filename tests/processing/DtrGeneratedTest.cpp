// Random days against a minute-by-minute model: the DTR engine's rows, on the regular and the
// special payroll, checked column by column against a count made from the inputs alone.
//
// The model. The employee's punched pairs are known as drawn (an IN, then its OUT, in time
// order). The rows are taken in the engine's order: the schedule rows in list order, then the
// filings in list order. For each row, minute by minute over its window [from, to):
//  - a minute is worked when a pair covers it ([IN, OUT), seconds none) and no earlier row of the
//    employee counted it; the row counts it;
//  - an employee exempted to log counts every minute of his schedule rows not counted before
//    (as if punched whole), while his tardiness and undertime still come from his punches (the
//    server's finalisation credits the schedule);
//  - each minute counted goes, by where it falls, into NP (a night minute of a day that is no
//    holiday; on an overtime row only when ComputeNightPremiumOnOT is "1"), HOLIDAY or HOLIDAY2
//    (a legal or special holiday), and NP2 or NP3 (a night minute of a legal or special holiday).
//    A night minute is one at or after the night start (22:00, 21:00 or, the setting empty, 00:00)
//    or before 06:00;
//  - the row's letter: "G " when no pair overlaps the window (or the code is "X": never matched,
//    480 minutes owed), "A" when a pair starts inside it (its ends included), else "D " (the pair
//    that began before the window ends inside it) or "E " (it covers the window);
//  - tardiness: the minutes from the window's start to the first minute the row counted (on a
//    "D " or "E " row only minutes an earlier row counted lie there). The grace period is the one exception to the count: a work row's tardiness not above
//    it is forgiven, and its minutes are credited to WORK MIN only (no one worked them, so they
//    are in no NP or holiday column); an overtime row knows no grace;
//  - undertime: the window's minutes less those counted and less the tardiness; WORK MIN: the
//    minutes counted, plus the forgiven tardiness.
// An empty minute cell is read as 0 (it is stored 0).
//
// What is drawn: 4 to 8 days of one employee around the year's end; each day a rest day (with or
// without overtime filed over the whole day), a one-row shift (from 06:00, 07:00, 08:00, 09:00 or
// 13:00, or 00:00), a split shift (two rows), a night shift (22:00-06:00 or 20:00-04:00), now and
// then the code "X"; holidays on any day (legal or special, two in a row, Fixed on a date of an
// earlier year or not Fixed on the exact date); punches early or late at either end, missing
// for a day, with a break punched inside a one-row shift, overtime punched apart, several pairs
// to a row; overtime before, after and over a shift, into the night and on rest days, so every
// row letter occurs; grace 0, 5 or 10; the three night starts; ComputeNightPremiumOnOT "1" or
// "0"; an employee exempted to log; both variants.
//
// What is not drawn, and why:
//  - schedule type "4" (WORK MIN the whole pair): a schedule type that pays the pair, not the
//    minutes of the window; its case files hold it;
//  - pairing of untidy punches (repeated INs, a lone OUT, an OUT before its IN): the pairing's
//    rules are the case files' (1xx); here the punches pair as drawn, so a pair is missing whole;
//  - pairs that overlap one another (untidy pairing only) and rows entered over midnight on one
//    date (to not after from): their windows are the case files' (712, 713);
//  - seconds in punches and times: the count drops them as DtrMinutes does;
//  - holiday types other than "0" and "1": any other type counts as special, a unit test holds it;
//  - a night-premium start that is no time of day (it falls back to 22:00), rows with an empty or
//    unreadable time, and the empty row that stops the rows after it: the unit tests and case
//    files hold them; they change which rows there are, not how a row counts its minutes;
//  - what only the server's finalisation reads (leave with pay, undertime exemptions, employees
//    without holiday privilege): the 9xx case files; the road test below compares the minute
//    columns an employee without them stores.
//
// Each failing seed is kept below as a fixed case (SeedsThatFailedOnce). TALLORA_DTR_SEEDS=N runs N seeds (CI: 300, a
// second or two); TALLORA_DTR_SEED=S runs the one seed S. The road test saves the rows of some
// seeds through the program's own save on the test database (TALLORA_TEST_ENGINE=postgres: on
// PostgreSQL) and checks the stored minute columns against the model.

#include "processing/DataMonthSave.h"
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>


#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace tallora;

namespace {

constexpr qint64 kDay = 24 * 60;

QDateTime At(QDate d, int minuteOfDay)
{
    return QDateTime(d, QTime(0, 0), Qt::UTC).addSecs(qint64(minuteOfDay) * 60);
}
qint64 MinuteOf(const QDateTime& t) { return t.toSecsSinceEpoch() / 60; }
QString Text(const QDateTime& t) { return t.toString(QStringLiteral("MM/dd/yyyy HH:mm")); }
QString DateText(QDate d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

struct Window {
    QDateTime from, to;
    QString code;  // shift code ("X": never matched)
    QDate date;
};

struct Day {
    QList<Window> schedules;
    QList<Window> overtime;
};

// One drawn employee: the engine's input and what the model reads.
struct Drawn {
    DtrSettings settings;
    QList<DtrHoliday> holidays;
    std::map<QDate, bool> holidayLegal;  // the days that are holidays: legal (true) or special
    DtrEmployeeInput input;
    std::vector<std::pair<qint64, qint64>> pairs;  // [in, out) minutes
    QString describe;
};

Drawn Draw(quint64 seed)
{
    std::mt19937_64 rng(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

    Drawn d;
    d.settings.variant = chance(0.25) ? DtrVariant::Special : DtrVariant::Regular;
    d.settings.gracePeriod = std::array{0, 5, 10}[size_t(pick(0, 2))];
    const int ns = pick(0, 8);
    d.settings.nightPremiumStart = ns < 6 ? QStringLiteral("0") : ns < 8 ? QStringLiteral("21:00") : QString();
    d.settings.computeNightPremiumOnOT = chance(0.8) ? QStringLiteral("1") : QStringLiteral("0");
    d.input.exemptedToLog = d.settings.variant == DtrVariant::Regular && chance(0.15);

    const QDate first = QDate(2026, 12, 18).addDays(pick(0, 16));
    const int days = pick(4, 8);
    for (QDate h = first.addDays(-1); h <= first.addDays(days + 1); h = h.addDays(1)) {
        if (!chance(0.3)) continue;
        const bool legal = chance(0.5);
        d.holidayLegal[h] = legal;
        const bool fixed = chance(0.5);
        // a Fixed holiday recurs: list it on the date of an earlier year
        d.holidays.push_back({DateText(fixed ? h.addYears(-pick(1, 5)) : h), legal ? "0" : "1", fixed ? "1" : "0"});
    }

    // The days' rows.
    std::vector<Day> plan;
    for (int i = 0; i < days; ++i) {
        const QDate date = first.addDays(i);
        Day day;
        const int kind = pick(0, 9);
        const auto shift = [&](int start, int minutes) {
            day.schedules.push_back({At(date, start), At(date, start + minutes), chance(0.06) ? "X" : "A1", date});
        };
        if (kind == 0) {  // rest day
            if (chance(0.6)) day.overtime.push_back({At(date, 8 * 60), At(date, 17 * 60), "OT", date});
        } else if (kind <= 4) {
            const int starts[] = {6 * 60, 7 * 60, 8 * 60, 8 * 60, 9 * 60, 13 * 60, 0};
            shift(starts[pick(0, 6)], pick(0, 1) ? 540 : 480);
        } else if (kind <= 6) {  // split
            day.schedules.push_back({At(date, 8 * 60), At(date, 12 * 60), "A1", date});
            day.schedules.push_back({At(date, 13 * 60), At(date, 17 * 60), "", date});
        } else {  // night
            shift(chance(0.7) ? 22 * 60 : 20 * 60, 480);
        }
        if (!day.schedules.isEmpty() && chance(0.45)) {
            const QDateTime s = day.schedules.front().from;
            const QDateTime e = day.schedules.back().to;
            switch (pick(0, 3)) {
            case 0: day.overtime.push_back({s.addSecs(-60 * 60 * pick(1, 3)), s, "OT", date}); break;
            case 1: day.overtime.push_back({e, e.addSecs(60 * 30 * pick(2, 16)), "OT", date}); break;
            case 2: day.overtime.push_back({s.addSecs(60 * 60), s.addSecs(60 * 60 * pick(2, 4)), "OT", date}); break;
            default: day.overtime.push_back({e.addSecs(60 * 60), e.addSecs(60 * 60 * pick(2, 8)), "OT", date}); break;
            }
        }
        plan.push_back(day);
    }

    // The punches: day by day, each after the last.
    qint64 lastOut = MinuteOf(At(first, 0)) - kDay;
    for (const Day& day : plan) {
        if (day.schedules.isEmpty() && day.overtime.isEmpty()) continue;
        if (chance(0.08)) continue;  // not punched at all
        qint64 a = std::numeric_limits<qint64>::max(), b = std::numeric_limits<qint64>::min();
        for (const QList<Window>* rows : {&day.schedules, &day.overtime})
            for (const Window& w : *rows) {
                a = std::min(a, MinuteOf(w.from));
                b = std::max(b, MinuteOf(w.to));
            }
        qint64 in = a + pick(-30, 40);
        qint64 out = b + (chance(0.3) ? pick(-180, -1) : pick(0, 30));
        if (in <= lastOut) in = lastOut + pick(0, 20);
        if (out <= in) out = in + pick(10, 120);
        // breaks and pairs apart: cut the day's pair one to three times
        std::vector<qint64> cuts{in, out};
        const int breaks = chance(0.45) ? pick(1, 3) : 0;
        for (int k = 0; k < breaks && out - in > 120; ++k) {
            const qint64 at = in + pick(30, int(out - in) - 60);
            const qint64 len = pick(1, 75);
            if (at + len >= out) continue;
            std::vector<qint64> next{cuts.front()};
            bool placed = false;
            for (size_t j = 0; j + 1 < cuts.size(); j += 2) {
                const qint64 pi = cuts[j], po = cuts[j + 1];
                if (!placed && at > pi && at + len < po) {
                    next.back() = pi;
                    next.push_back(at);
                    next.push_back(at + len);
                    next.push_back(po);
                    placed = true;
                } else {
                    if (j > 0) next.push_back(pi);
                    next.push_back(po);
                }
            }
            if (placed) cuts = next;
        }
        for (size_t j = 0; j + 1 < cuts.size(); j += 2) {
            d.pairs.push_back({cuts[j], cuts[j + 1]});
            const auto text = [](qint64 m) { return Text(QDateTime::fromSecsSinceEpoch(m * 60, Qt::UTC)); };
            d.input.logs.push_back({text(cuts[j]), QStringLiteral("I")});
            d.input.logs.push_back({text(cuts[j + 1]), QStringLiteral("O")});
        }
        lastOut = cuts.back();
    }
    for (const Day& day : plan) {
        for (const Window& w : day.schedules)
            d.input.schedules.push_back({Text(w.from), Text(w.to), "1", DateText(w.date), w.code, "1"});
        for (const Window& w : day.overtime)
            d.input.overtime.push_back({Text(w.from), Text(w.to), "1", DateText(w.date), w.code});
    }
    d.describe = QStringLiteral("seed %1: %2, grace %3, night start \"%4\", NP on OT \"%5\"%6")
                     .arg(seed)
                     .arg(d.settings.variant == DtrVariant::Special ? "special" : "regular")
                     .arg(d.settings.gracePeriod)
                     .arg(d.settings.nightPremiumStart, d.settings.computeNightPremiumOnOT,
                          d.input.exemptedToLog ? ", exempted to log" : "");
    return d;
}

// What the model expects of one row.
struct Expected {
    QString test;
    int tardy = 0, undertime = 0, worked = 0, scheduled = 0;
    int np = 0, holiday = 0, holiday2 = 0, np2 = 0, np3 = 0;
};

class Model {
public:
    explicit Model(const Drawn& d) : m_d(d)
    {
        const QString ns = d.settings.nightPremiumStart;
        m_nightStart = ns == u"0" ? 22 * 60 : ns.isEmpty() ? 0 : QTime::fromString(ns, QStringLiteral("HH:mm")).msecsSinceStartOfDay() / 60000;
    }

    Expected Row(const QString& fromText, const QString& toText, const QString& code, bool overtime)
    {
        return Count(Minute(fromText), Minute(toText), code, overtime);
    }

private:
    static qint64 Minute(const QString& text)
    {
        QDateTime t = QDateTime::fromString(text, QStringLiteral("MM/dd/yyyy HH:mm"));
        t.setTimeSpec(Qt::UTC);
        return MinuteOf(t);
    }
    bool Covered(qint64 m) const
    {
        for (const auto& [in, out] : m_d.pairs)
            if (in <= m && m < out) return true;
        return false;
    }
    bool Night(qint64 m) const
    {
        const qint64 tod = ((m % kDay) + kDay) % kDay;
        return tod >= m_nightStart || tod < 6 * 60;
    }
    // 0 no holiday, 1 legal, 2 special
    int HolidayOf(qint64 m) const
    {
        const QDate day = QDateTime::fromSecsSinceEpoch(m * 60, Qt::UTC).date();
        const auto it = m_d.holidayLegal.find(day);
        return it == m_d.holidayLegal.end() ? 0 : it->second ? 1 : 2;
    }
    void Kinds(qint64 m, bool overtime, Expected& e) const
    {
        const bool night = Night(m);
        switch (HolidayOf(m)) {
        case 0:
            if (night && (!overtime || m_d.settings.computeNightPremiumOnOT == u"1")) ++e.np;
            break;
        case 1:
            ++e.holiday;
            if (night) ++e.np2;
            break;
        default:
            ++e.holiday2;
            if (night) ++e.np3;
        }
    }

    Expected Count(qint64 from, qint64 to, const QString& code, bool overtime)
    {
        Expected e;
        e.scheduled = int(to - from);
        bool overlaps = false, startsInside = false;
        std::pair<qint64, qint64> before{0, 0};
        for (const auto& p : m_d.pairs) {
            if (p.first < to && p.second > from) {
                overlaps = true;
                if (p.first < from) before = p;
            }
            if (from <= p.first && p.first <= to) startsInside = true;
        }
        const bool exempt = !overtime && m_d.input.exemptedToLog && code != u"X";
        if (code == u"X" && !overtime) {
            e.test = QStringLiteral("G ");
            e.scheduled = 480;
            e.undertime = 480;
            return e;
        }
        if (!overlaps) {
            e.test = QStringLiteral("G ");
            e.undertime = int(to - from);
            if (exempt)
                for (qint64 m = from; m < to; ++m)
                    if (m_counted.insert(m).second) Kinds(m, overtime, e);
            return e;
        }
        int punched = 0;
        qint64 firstPunched = -1;
        for (qint64 m = from; m < to; ++m) {
            const bool isNew = !m_counted.count(m);
            if (isNew && Covered(m)) {
                ++punched;
                if (firstPunched < 0) firstPunched = m;
            }
            if (isNew && (exempt || Covered(m))) {
                m_counted.insert(m);
                Kinds(m, overtime, e);
            }
        }
        if (startsInside) {
            e.test = QStringLiteral("A");
            const int late = firstPunched < 0 ? 0 : int(firstPunched - from);
            const bool forgiven = !overtime && late <= m_d.settings.gracePeriod;
            e.tardy = forgiven ? 0 : late;
            e.undertime = e.scheduled - punched - late;
            e.worked = punched + (forgiven ? late : 0);
        } else {
            // the pair covers the start: minutes before the first counted one were counted by an
            // earlier row, and stand as tardiness (no grace: no one came late)
            e.test = before.second < to ? QStringLiteral("D ") : QStringLiteral("E ");
            e.tardy = firstPunched < 0 ? 0 : int(firstPunched - from);
            e.undertime = e.scheduled - punched - e.tardy;
            e.worked = punched;
        }
        return e;
    }

    const Drawn& m_d;
    int m_nightStart = 22 * 60;
    std::set<qint64> m_counted;
};

int Cell(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : text.trimmed().toInt();
}

// The first difference between the engine's rows and the model's, "" when none.
QString Compare(const Drawn& d, const DtrResult& r, std::vector<Expected>* expectedOut = nullptr)
{
    Model model(d);
    std::vector<Expected> expected;
    for (const DtrScheduleRow& s : d.input.schedules) expected.push_back(model.Row(s.timeIn, s.timeOut, s.shiftCode, false));
    for (const DtrOvertimeRow& o : d.input.overtime) expected.push_back(model.Row(o.timeFrom, o.timeTo, o.code, true));
    QList<DtrResultRow> rows = r.workRows;
    rows += r.overtimeRows;
    if (expectedOut) *expectedOut = expected;
    if (size_t(rows.size()) != expected.size())
        return QStringLiteral("%1 rows, the model %2").arg(rows.size()).arg(expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const DtrResultRow& row = rows[qsizetype(i)];
        const Expected& e = expected[i];
        const std::pair<int, int> cells[] = {{kDtrTardy, e.tardy},     {kDtrUndertime, e.undertime}, {kDtrWorkMin, e.worked},
                                             {kDtrScheduledMin, e.scheduled}, {kDtrNp, e.np},         {kDtrHoliday, e.holiday},
                                             {kDtrHoliday2, e.holiday2}, {kDtrNp2, e.np2},           {kDtrNp3, e.np3}};
        const QString where = QStringLiteral("%1 row %2 (%3 - %4)")
                                  .arg(i < size_t(r.workRows.size()) ? "work" : "overtime")
                                  .arg(i + 1)
                                  .arg(row[kDtrTimeIn], row[kDtrTimeOut]);
        if (row[kDtrTest] != e.test)
            return QStringLiteral("%1: TEST \"%2\", the model \"%3\"").arg(where, row[kDtrTest], e.test);
        for (const auto& [column, want] : cells)
            if (Cell(row[size_t(column)]) != want)
                return QStringLiteral("%1: %2 %3, the model %4")
                    .arg(where, QLatin1String(DtrColumnHeaders()[size_t(column)]), row[size_t(column)])
                    .arg(want);
    }
    return {};
}

QString Dump(const Drawn& d, const DtrResult& r)
{
    QString s = d.describe + QStringLiteral("\nholidays:");
    for (const auto& [day, legal] : d.holidayLegal) s += QLatin1Char(' ') + DateText(day) + (legal ? "(L)" : "(S)");
    s += QStringLiteral("\npairs:");
    for (const DtrPunchPair& p : r.pairs) s += QStringLiteral(" [%1 - %2]").arg(p.in, p.out);
    s += QStringLiteral("\nrows:");
    for (const QList<DtrResultRow>* rows : {&r.workRows, &r.overtimeRows})
        for (const DtrResultRow& row : *rows) {
            QStringList cells;
            for (const QString& c : row) cells << c;
            s += QStringLiteral("\n  ") + cells.join(QLatin1Char('|'));
        }
    return s;
}

DtrResult RunEngine(const Drawn& d)
{
    DtrContext context(d.settings, d.holidays);
    DtrEngine engine(context);
    return engine.Process(d.input);
}

std::vector<quint64> Seeds()
{
    if (const QByteArray one = qgetenv("TALLORA_DTR_SEED"); !one.isEmpty()) return {one.toULongLong()};
    const QByteArray n = qgetenv("TALLORA_DTR_SEEDS");
    const quint64 count = n.isEmpty() ? 300 : n.toULongLong();
    std::vector<quint64> seeds;
    for (quint64 s = 1; s <= count; ++s) seeds.push_back(s);
    return seeds;
}

}  // namespace

TEST(DtrGenerated, EveryRowMatchesTheMinuteModel)
{
    int failures = 0;
    // What the drawn rows reached: each letter on work and overtime rows of both variants, and
    // every minute column above 0, so that a narrowed drawing shows.
    std::set<QString> reached;
    const std::vector<quint64> seeds = Seeds();
    for (const quint64 seed : seeds) {
        const Drawn d = Draw(seed);
        const DtrResult r = RunEngine(d);
        const QString diff = Compare(d, r);
        if (!diff.isEmpty() && ++failures <= 3)
            ADD_FAILURE() << diff.toStdString() << "\n" << Dump(d, r).toStdString();
        const QString variant = d.settings.variant == DtrVariant::Special ? QStringLiteral("special ") : QString();
        for (const auto& [rows, what] : {std::pair{&r.workRows, "work "}, std::pair{&r.overtimeRows, "overtime "}})
            for (const DtrResultRow& row : *rows) {
                reached.insert(variant + QLatin1String(what) + row[kDtrTest].trimmed());
                for (int c = kDtrNp; c <= kDtrNp3; ++c)
                    if (Cell(row[size_t(c)]) > 0) reached.insert(variant + QLatin1String(what) + QLatin1String(DtrColumnHeaders()[size_t(c)]));
                if (Cell(row[kDtrTardy]) == 0 && row[kDtrTest] == u"A" && row[kDtrTimeIn] != row[kDtrTimeOut])
                    reached.insert(QStringLiteral("tardy forgiven or none"));
            }
        if (d.input.exemptedToLog) reached.insert(QStringLiteral("exempted"));
    }
    EXPECT_EQ(failures, 0);
    if (seeds.size() >= 100) {
        for (const char* variant : {"", "special "})
            for (const char* what : {"work ", "overtime "})
                for (const char* item : {"A", "D", "E", "G", "NP", "HOLIDAY", "HOLIDAY2", "NP2", "NP3"}) {
                    const QString key = QLatin1String(variant) + QLatin1String(what) + QLatin1String(item);
                    EXPECT_TRUE(reached.count(key)) << "no drawn row reached " << key.toStdString();
                }
        EXPECT_TRUE(reached.count(QStringLiteral("exempted")));
    }
}

// Seeds kept as fixed cases, whatever the run's count: those that failed against a fault once
// made on purpose (1 and 2: the holiday minutes of the first pair only; 50 and 94: the "A"
// overtime row's NP2 dropped; 12 and 26: its NP2 and NP3 dropped).
TEST(DtrGenerated, SeedsThatFailedOnce)
{
    for (const quint64 seed : {1, 2, 12, 26, 50, 94}) {
        const Drawn d = Draw(seed);
        const DtrResult r = RunEngine(d);
        const QString diff = Compare(d, r);
        EXPECT_TRUE(diff.isEmpty()) << diff.toStdString() << "\n" << Dump(d, r).toStdString();
    }
}

// Whether two of the drawn rows' windows share a minute. The special payroll's save refuses a
// row whose window, less its tardiness and undertime, meets a window it pays already (its own
// check, by windows rather than by the minutes worked), and its filing roads refuse a late
// schedule and a late filing that share a minute; the road check leaves such employees of the
// special payroll out (the engine check above still takes them).
bool RowsOverlap(const Drawn& d)
{
    std::vector<std::pair<QString, QString>> windows;
    for (const DtrScheduleRow& s : d.input.schedules) windows.push_back({s.timeIn, s.timeOut});
    for (const DtrOvertimeRow& o : d.input.overtime) windows.push_back({o.timeFrom, o.timeTo});
    const auto at = [](const QString& t) { return QDateTime::fromString(t, QStringLiteral("MM/dd/yyyy HH:mm")); };
    for (size_t i = 0; i < windows.size(); ++i)
        for (size_t j = i + 1; j < windows.size(); ++j)
            if (at(windows[i].first) < at(windows[j].second) && at(windows[j].first) < at(windows[i].second)) return true;
    return false;
}

// The same rows through the program's own save on the test database (PostgreSQL with
// TALLORA_TEST_ENGINE=postgres), the regular processing's or the special payroll's: each
// employee's stored minute columns, after the server's finalisation, are the model's. One seed in ten of the run, each its own employee; an employee
// exempted to log is credited his schedule by the finalisation, so his WORK MIN is not compared.
TEST(DtrGenerated, TheStoredRowsMatchTheMinuteModel)
{
    test::TestDatabase db;
    server::Engine& e = db.server->engine();
    const DataMonthPeriod period{QStringLiteral("02/10/2027"), QStringLiteral("12/01/2026"), QStringLiteral("01/31/2027")};
    e.execute(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                             "VALUES ('2027-02-10 00:00:00', '2026-12-01 00:00:00', '2027-01-31 00:00:00', 'N', '1')"));
    int saved = 0;
    for (const quint64 seed : Seeds()) {
        if (Seeds().size() > 1 && seed % 10 != 0) continue;
        const Drawn d = Draw(seed);
        const bool special = d.settings.variant == DtrVariant::Special;
        if (special && RowsOverlap(d)) continue;
        const QString empnum = QStringLiteral("G%1").arg(seed);
        for (const DtrLogRow& l : d.input.logs) {
            QDateTime t = QDateTime::fromString(l.dateTime, QStringLiteral("MM/dd/yyyy HH:mm"));
            e.execute(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES (?1, ?2, ?3)"),
                      {empnum, t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), l.direction});
        }
        if (d.input.exemptedToLog) e.execute(QStringLiteral("INSERT INTO tbtExemptedToLog (Empnum) VALUES (?1)"), {empnum});
        const DtrResult r = RunEngine(d);
        std::vector<Expected> expected;
        ASSERT_EQ(Compare(d, r, &expected), QString()) << Dump(d, r).toStdString();
        try {
            SaveDataMonth(*db.cn, special ? LatePayrollSaveStatements(empnum, r.workRows, r.overtimeRows, period.payrollDate)
                                          : DataMonthSaveStatements(empnum, r.workRows, r.overtimeRows, period, {}));
        } catch (const std::exception& x) {
            ADD_FAILURE() << "seed " << seed << ": the save failed: " << x.what();
            continue;
        }
        ++saved;
        const std::vector<QStringList> stored = db.rows(QStringLiteral(
            "SELECT Kind, WorkMin, NPMin, HolidayMin, Holiday2Min, NP2Min, NP3Min FROM %1 WHERE Empnum = '%2' "
            "ORDER BY DataMonthId").arg(special ? "tbtDataMonth_LatePayroll" : "tbtDataMonth", empnum));
        ASSERT_EQ(stored.size(), expected.size()) << "seed " << seed;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Expected& x = expected[i];
            const bool work = i < size_t(r.workRows.size());
            QStringList want{work ? "W" : "O", QString::number(x.worked), QString::number(x.np), QString::number(x.holiday),
                             QString::number(x.holiday2), QString::number(x.np2), QString::number(x.np3)};
            QStringList got = stored[i];
            if (work && d.input.exemptedToLog) want[1] = got[1];
            EXPECT_EQ(got, want) << "seed " << seed << " row " << i + 1 << "\n" << Dump(d, r).toStdString();
        }
    }
    EXPECT_GT(saved, 0);
}
