#include "processing/dtr/DtrEngine.h"

#include <algorithm>

namespace tallora {
namespace {

constexpr int kSixAm = 6 * 3600;

// The texts of the minute counts a day can hold are written once into one static table and
// point into it: copying or dropping such a text touches no reference count.
constexpr int kSharedNumbers = 2048;
constexpr int kNumberWidth = 5;  // four digits and a terminating zero

struct NumberDigits {
    char16_t text[kSharedNumbers][kNumberWidth] = {};
    qsizetype size[kSharedNumbers] = {};
};

constexpr NumberDigits MakeNumberDigits()
{
    NumberDigits t;
    for (int i = 0; i < kSharedNumbers; ++i) {
        char16_t reversed[kNumberWidth] = {};
        int n = 0;
        int v = i;
        do {
            reversed[n++] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v > 0);
        for (int k = 0; k < n; ++k)
            t.text[i][k] = reversed[n - 1 - k];
        t.size[i] = n;
    }
    return t;
}

constexpr NumberDigits kNumberDigits = MakeNumberDigits();

const std::array<QString, kSharedNumbers> kNumbers = [] {
    std::array<QString, kSharedNumbers> texts;
    for (int i = 0; i < kSharedNumbers; ++i)
        texts[size_t(i)] = QString::fromRawData(reinterpret_cast<const QChar*>(kNumberDigits.text[i]),
                                                kNumberDigits.size[i]);
    return texts;
}();

QString Num(int n)
{
    return n >= 0 && n < kSharedNumbers ? kNumbers[size_t(n)] : QString::number(n);
}

// The TEST cells and the other fixed texts point at static data.
const QString kTestA = QStringLiteral("A");
const QString kTestD = QStringLiteral("D ");
const QString kTestE = QStringLiteral("E ");
const QString kTestG = QStringLiteral("G ");
const QString kZero = QStringLiteral("0");

// Reads a time text of a schedule or filing row. `shown` becomes the length of the text's start
// that is the text toText gives for the value, when the text shows it without computing
// ("MM/dd/yyyy HH:mm" as it is, "MM/dd/yyyy HH:mm:ss" as it is or, with ":00", without them),
// else 0.
DtrDateTime ReadRowTime(DtrDateReader& dates, const QString& text, qsizetype& shown)
{
    shown = 0;
    DtrDateTime t;
    if (!dates.ReadGridShaped(text, t))
        return DtrDateTime::Parse(text);
    const qsizetype n = text.size();
    if (t.isValid() && n != 10)
        shown = n == 19 && text[17] == u'0' && text[18] == u'0' ? 16 : n;
    return t;
}

// The TIME IN or TIME OUT cell of a row read from `text`.
QString ShownText(const QString& text, qsizetype shown, DtrDateTime value)
{
    if (shown == 0)
        return value.toText();
    return shown == text.size() ? text : text.first(shown);
}

// Scheduled (or filed) minutes: the plain difference, with a day added when the end is not
// after the start.
int PlannedMinutes(DtrDateTime from, DtrDateTime to)
{
    return to > from ? DtrMinutes(from, to) : DtrMinutes(from, to.addDays(1));
}

// Asks the memory for every text of one employee's grids before any is read. The texts lie
// apart on the heap and the loops below read them one after another, each waiting for the last
// to arrive; asked for together, they arrive together.
inline void Prefetch(const void* p)
{
    __builtin_prefetch(p);
}

inline void Prefetch(const QString& text)
{
    Prefetch(text.constData());
}

template <typename T>
void PrefetchList(const QList<T>& list)
{
    if (list.isEmpty())
        return;
    // The list's header sits just before its first element.
    const char* first = reinterpret_cast<const char*>(list.constData());
    Prefetch(first - 1);
    const char* end = reinterpret_cast<const char*>(list.constData() + list.size());
    for (const char* p = first; p < end; p += 64)
        Prefetch(p);
}

void PrefetchInput(const DtrEmployeeInput& input)
{
    PrefetchList(input.logs);
    PrefetchList(input.schedules);
    PrefetchList(input.overtime);
    // Every text the computation reads or shares into a result row. Shared texts (a day's date
    // on several rows, literals) are asked for more than once at no cost.
    for (const DtrLogRow& row : input.logs) {
        Prefetch(row.dateTime);
        Prefetch(row.direction);
    }
    for (const DtrScheduleRow& row : input.schedules) {
        Prefetch(row.timeIn);
        Prefetch(row.timeOut);
        Prefetch(row.type);
        Prefetch(row.date);
        Prefetch(row.shiftCode);
        Prefetch(row.scheduleType);
    }
    for (const DtrOvertimeRow& row : input.overtime) {
        Prefetch(row.timeFrom);
        Prefetch(row.timeTo);
        Prefetch(row.type);
        Prefetch(row.date);
        Prefetch(row.code);
    }
}

}  // namespace

DtrEngine::DtrEngine(DtrContext& context) : m_ctx(context) {}

DtrResult DtrEngine::Process(const DtrEmployeeInput& input)
{
    PrefetchInput(input);
    // The screen loads the employee when it is chosen and processes the same input after: the
    // pairs of that load stand. An input that shares every list with the loaded one has the same
    // rows (a change to either list would have detached it).
    const bool loaded = m_loaded && input.logs.constData() == m_input.logs.constData() &&
                        input.logs.size() == m_input.logs.size() &&
                        input.logDirectionHeader == m_input.logDirectionHeader;
    if (loaded) {
        m_input.schedules = input.schedules;
        m_input.overtime = input.overtime;
        m_warnings.resize(m_pairingWarnings);   // the pairing's own, not an earlier run's
    } else {
        Load(input);
    }
    ResetResults();
    ComputeWorkRows();
    ComputeOvertimeRows();
    DtrResult r;
    r.pairs = m_pairTexts;
    r.workRows = m_workRows;
    r.overtimeRows = m_overtimeRows;
    r.warnings = m_warnings;
    return r;
}

void DtrEngine::Load(const DtrEmployeeInput& input)
{
    m_input = input;
    m_warnings.clear();
    PairPunches();
    m_pairingWarnings = m_warnings.size();
    m_loaded = true;
}

void DtrEngine::ResetResults()
{
    m_workRows.clear();
    m_overtimeRows.clear();
    m_counted.Clear();
}

// ---------------------------------------------------------------------------------------------
// pairing punches

void DtrEngine::PairPunches()
{
    m_pairs.clear();
    m_pairTexts.clear();
    const bool special = m_ctx.isSpecial();
    const QList<DtrLogRow>& logs = m_input.logs;
    m_pairs.reserve(size_t(logs.size() / 2));
    m_pairTexts.reserve(logs.size() / 2);
    // The rows of the IN and OUT punches waiting for their pair, -1 when none.
    qsizetype inRow = -1;
    qsizetype outRow = -1;
    DtrDateTime in;
    DtrDateTime out;
    for (qsizetype i = 0; i < logs.size(); ++i) {
        const DtrLogRow& row = logs[i];
        const bool isIn = row.direction == QLatin1Char('I');
        const bool isOut = row.direction == QLatin1Char('O');
        if (!isIn && !isOut)
            continue;  // other values, lower-case letters included, change nothing
        const DtrDateTime t = m_dates.Parse(row.dateTime);
        if (!t.isValid()) {
            m_warnings << QStringLiteral("log row %1: \"%2\" is not a date-time; punch ignored")
                              .arg(i + 1)
                              .arg(row.dateTime);
            continue;
        }
        if (isIn) {
            inRow = i;
            in = t;
        }
        // The special-payroll screen drops an "O" in the first log row unless the direction
        // column's header reads "I".
        if (isOut && !(special && i == 0 && m_input.logDirectionHeader != u"I")) {
            outRow = i;
            out = t;
        }
        // Both variants keep the regular rule: no pair whose OUT is earlier than its IN.
        if (inRow >= 0 && outRow >= 0 && out >= in) {
            m_pairs.push_back({in, out});
            m_pairTexts.push_back({logs[inRow].dateTime, logs[outRow].dateTime});
            inRow = outRow = -1;
        }
    }
    m_pairsInOrder = std::is_sorted(m_pairs.begin(), m_pairs.end(),
                                    [](const Pair& a, const Pair& b) { return a.in < b.in || a.out < b.out; });
}

int DtrEngine::CountPairsInSchedule(DtrDateTime si, DtrDateTime so) const
{
    int n = 0;
    for (const Pair& p : m_pairs)
        if (p.in >= si && p.in <= so)
            ++n;
    return n;
}

std::span<const DtrEngine::Pair> DtrEngine::PairsNear(DtrDateTime from, DtrDateTime to) const
{
    if (!m_pairsInOrder || to < from)
        return m_pairs;
    // The pairs being in order, "OUT before `from`" holds for a leading run of them and "IN not
    // after `to`" for a leading run too: the ends of both runs are found by walking from where
    // the last call's ended, a step or two for rows read in time order.
    const size_t n = m_pairs.size();
    size_t first = std::min(m_nearFirst, n);
    while (first < n && m_pairs[first].out < from)
        ++first;
    while (first > 0 && !(m_pairs[first - 1].out < from))
        --first;
    size_t last = std::max(std::min(m_nearLast, n), first);
    while (last < n && m_pairs[last].in <= to)
        ++last;
    while (last > first && !(m_pairs[last - 1].in <= to))
        --last;
    m_nearFirst = first;
    m_nearLast = last;
    return {m_pairs.data() + first, last - first};
}

bool DtrEngine::AnyPairStartsIn(DtrDateTime si, DtrDateTime so) const
{
    for (const Pair& p : PairsNear(si, so))
        if (p.in >= si && p.in <= so)
            return true;
    return false;
}

bool DtrEngine::AnyPairStartsIn(const Interval& iv)
{
    for (const Pair& p : iv.near)
        if (p.in >= iv.from && p.in <= iv.to)
            return true;
    return false;
}

int DtrEngine::ReadInterval(const QString& fromText, const QString& toText, const char* what,
                            qsizetype row, Interval& out)
{
    if (fromText.isEmpty() && toText.isEmpty())
        return 0;
    out.fromText = &fromText;
    out.toText = &toText;
    out.from = ReadRowTime(m_dates, fromText, out.fromShown);
    out.to = ReadRowTime(m_dates, toText, out.toShown);
    if (!out.from.isValid() || !out.to.isValid()) {
        m_warnings << QStringLiteral("%1 row %2: \"%3\" to \"%4\" is not a pair of date-times; row skipped")
                          .arg(QLatin1String(what))
                          .arg(row + 1)
                          .arg(fromText, toText);
        return -1;
    }
    out.plannedMinutes = PlannedMinutes(out.from, out.to);
    out.end = out.to > out.from ? out.to : out.to.addDays(1);
    out.near = PairsNear(out.from, out.to);
    return 1;
}

DtrResultRow& DtrEngine::StartRow(QList<DtrResultRow>& rows, const Interval& iv, int plannedMinutes,
                                  const QString& type, const QString& date, const QString& test,
                                  const QString& code)
{
    // Written in place: the list has room for the row (see ComputeWorkRows).
    DtrResultRow& row = rows.emplace_back();
    row[kDtrTimeIn] = ShownText(*iv.fromText, iv.fromShown, iv.from);
    row[kDtrTimeOut] = ShownText(*iv.toText, iv.toShown, iv.to);
    row[kDtrScheduledMin] = Num(plannedMinutes);
    row[kDtrType] = QString(type);
    row[kDtrTransDate] = QString(date);
    row[kDtrTest] = test;
    row[kDtrCode] = QString(code);
    return row;
}

// ---------------------------------------------------------------------------------------------
// work rows

void DtrEngine::ComputeWorkRows()
{
    const QList<DtrScheduleRow>& schedules = m_input.schedules;
    m_workRows.reserve(m_workRows.size() + schedules.size());
    for (qsizetype i = 0; i < schedules.size(); ++i) {
        const DtrScheduleRow& s = schedules[i];
        Interval iv;
        const int read = ReadInterval(s.timeIn, s.timeOut, "schedule", i, iv);
        if (read == 0)
            break;  // this row and every later row are not processed
        if (read < 0)
            continue;
        const DtrDateTime si = iv.from;
        const DtrDateTime so = iv.to;
        const bool codeX = s.shiftCode == QLatin1Char('X');
        bool matched = false;
        bool written = false;
        int pairsInSchedule = -1;  // looked at the first overlap: the same for every pair
        for (const Pair& p : iv.near) {
            if (codeX)
                break;  // a schedule with code "X" is never matched
            const bool overlap = (p.in <= si && si < p.out) || (p.in < so && so <= p.out) ||
                                 (si <= p.in && p.out <= so);
            if (!overlap)
                continue;
            matched = true;
            if (pairsInSchedule < 0)
                pairsInSchedule = AnyPairStartsIn(iv) ? 1 : 0;
            if (pairsInSchedule >= 1) {
                if (written)
                    continue;
                WorkRowA(s, iv, p);
                written = true;
            } else {
                WorkRowDE(s, iv, p);
            }
        }
        if (!matched)
            WorkRowG(s, iv);
    }
}

DtrEngine::RowMinutes DtrEngine::Claim(const Interval& iv, std::span<const Pair> pairs, bool wholeIfExempted)
{
    RowMinutes r;
    const qint64 start = DtrMinuteNumber(iv.from);
    m_spans.clear();
    if (wholeIfExempted && m_input.exemptedToLog) {
        // What he punched, against what was counted before this row; then the whole window.
        DtrCountedMinutes before = m_counted;
        DtrClaimWorkedSpans(iv.from, iv.end, pairs, before, m_spans);
        for (const DtrMinuteSpan& sp : m_spans)
            r.punched += int(sp.length());
        if (r.punched > 0)
            r.late = int(DtrFirstMinute(m_spans, start) - start);
        m_spans.clear();
        const Pair whole{iv.from, iv.end};
        DtrClaimWorkedSpans(iv.from, iv.end, {&whole, 1}, m_counted, m_spans);
        r.kinds = m_ctx.CountMinutes(m_spans);
        return r;
    }
    DtrClaimWorkedSpans(iv.from, iv.end, pairs, m_counted, m_spans);
    r.kinds = m_ctx.CountMinutes(m_spans);
    r.punched = r.kinds.worked;
    if (r.punched > 0)
        r.late = int(DtrFirstMinute(m_spans, start) - start);
    return r;
}

void DtrEngine::WriteKinds(DtrResultRow& row, const DtrMinuteKinds& k, bool withNight, int width)
{
    row[kDtrNp] = withNight ? Num(k.night) : kZero;
    row[kDtrHoliday] = Num(k.legal);
    if (width >= 13)
        row[kDtrHoliday2] = Num(k.special);
    if (width >= 15) {
        row[kDtrNp2] = Num(k.legalNight);
        row[kDtrNp3] = Num(k.specialNight);
    }
}

void DtrEngine::WorkRowA(const DtrScheduleRow& s, const Interval& iv, const Pair& p)
{
    const bool special = m_ctx.isSpecial();
    // Every pair that covers a minute of the schedule counts; the first minute worked decides
    // the tardiness, which the grace period forgives (the forgiven minutes count as worked
    // time only: no one worked them at night or on a holiday).
    const RowMinutes m = Claim(iv, iv.near, true);
    const int tardy = m.late;
    const int undertime = iv.plannedMinutes - m.punched - tardy;
    const int counted = tardy <= m_ctx.gracePeriod() ? 0 : tardy;
    int worked = iv.plannedMinutes - (counted + undertime);
    if (!special && s.scheduleType == QLatin1Char('4'))
        worked = DtrMinutes(p.in, p.out);

    DtrResultRow& row = StartRow(m_workRows, iv, iv.plannedMinutes, s.type, s.date, kTestA, s.shiftCode);
    row[kDtrTardy] = Num(counted);
    row[kDtrUndertime] = Num(undertime);
    row[kDtrWorkMin] = Num(worked);
    WriteKinds(row, m.kinds, true, 15);
}

void DtrEngine::WorkRowDE(const DtrScheduleRow& s, const Interval& iv, const Pair& p)
{
    const DtrDateTime si = iv.from;
    const DtrDateTime so = iv.to;
    const bool special = m_ctx.isSpecial();
    // The pair began before the schedule: "D " when it ends inside it, "E " when it covers it.
    const bool leftEarly = iv.end > p.out;
    // The pair covers the start: the minutes before the first one counted here were counted by
    // an earlier row (TARDY, so that the row's paid span is its window less TARDY and UNDERTIME).
    const RowMinutes m = Claim(iv, {&p, 1}, true);
    const int undertime = iv.plannedMinutes - m.punched - m.late;
    int worked = iv.plannedMinutes - undertime - m.late;
    if (leftEarly && !special && s.scheduleType == QLatin1Char('4'))
        worked = DtrMinutes(p.in, p.out);
    // A day schedule: starts at or after 06:00 and ends at or before the night start, by time of
    // day; it holds no night minute, and its "D " row leaves NP2 and NP3 empty. A schedule that
    // crosses midnight is never one.
    const bool crossesMidnight = so.dayNumber() != si.dayNumber() || so <= si;
    const bool daySchedule = !crossesMidnight && si.secondsOfDay() >= kSixAm &&
                             so.secondsOfDay() <= m_ctx.nightStartSeconds();

    DtrResultRow& row = StartRow(m_workRows, iv, iv.plannedMinutes, s.type, s.date, leftEarly ? kTestD : kTestE,
                                 s.shiftCode);
    row[kDtrTardy] = Num(m.late);
    row[kDtrUndertime] = Num(undertime);
    row[kDtrWorkMin] = Num(worked);
    WriteKinds(row, m.kinds, true, leftEarly && daySchedule ? 13 : 15);
}

void DtrEngine::WorkRowG(const DtrScheduleRow& s, const Interval& iv)
{
    const bool codeX = s.shiftCode == QLatin1Char('X');
    const int planned = codeX ? 480 : iv.plannedMinutes;  // "X": whatever the schedule's own length
    DtrResultRow& row = StartRow(m_workRows, iv, planned, s.type, s.date, kTestG, s.shiftCode);
    row[kDtrTardy] = kZero;
    row[kDtrUndertime] = Num(codeX ? 480 : DtrMinutes(iv.from, iv.to));
    row[kDtrWorkMin] = kZero;
    // An employee exempted to log is credited his schedule as worked (the server's
    // finalisation): its minutes count at their kinds as if the schedule were punched whole.
    const DtrMinuteKinds k = codeX ? DtrMinuteKinds{} : Claim(iv, {}, true).kinds;
    WriteKinds(row, k, true, 15);
}

// ---------------------------------------------------------------------------------------------
// overtime rows

void DtrEngine::ComputeOvertimeRows()
{
    const QList<DtrOvertimeRow>& filings = m_input.overtime;
    m_overtimeRows.reserve(m_overtimeRows.size() + filings.size());
    for (qsizetype i = 0; i < filings.size(); ++i) {
        const DtrOvertimeRow& f = filings[i];
        Interval iv;
        const int read = ReadInterval(f.timeFrom, f.timeTo, "overtime", i, iv);
        if (read == 0)
            break;
        if (read < 0)
            continue;
        const DtrDateTime from = iv.from;
        const DtrDateTime to = iv.to;
        bool matched = false;
        bool written = false;
        int pairsInFiling = -1;  // looked at the first match: the same for every pair
        for (const Pair& p : iv.near) {
            // A pair inside the filing matches whatever day it starts on: the minutes of approved
            // overtime worked after midnight are overtime too.
            const bool match = (p.in <= from && from < p.out) || (p.in < to && to <= p.out) ||
                               (from <= p.in && p.out <= to);
            if (!match)
                continue;
            matched = true;
            if (pairsInFiling < 0)
                pairsInFiling = AnyPairStartsIn(iv) ? 1 : 0;
            if (pairsInFiling >= 1) {
                if (written)
                    continue;
                OvertimeRowA(f, iv);
                written = true;
            } else {
                OvertimeRowDE(f, iv, p);
            }
        }
        if (!matched)
            OvertimeRowG(f, iv);
    }
}

void DtrEngine::OvertimeRowA(const DtrOvertimeRow& f, const Interval& iv)
{
    // Every pair that covers a minute of the filing counts; the overtime knows no grace.
    const RowMinutes m = Claim(iv, iv.near, false);
    const int late = m.late;
    const int earlyEnd = iv.plannedMinutes - m.punched - late;
    const int worked = iv.plannedMinutes - (earlyEnd + late);

    DtrResultRow& row = StartRow(m_overtimeRows, iv, iv.plannedMinutes, f.type, f.date, kTestA, f.code);
    row[kDtrTardy] = Num(late);
    row[kDtrUndertime] = Num(earlyEnd);
    row[kDtrWorkMin] = Num(worked);
    WriteKinds(row, m.kinds, m_ctx.nightPremiumOnOvertime(), 15);
}

void DtrEngine::OvertimeRowDE(const DtrOvertimeRow& f, const Interval& iv, const Pair& p)
{
    // The pair began before the filing: "D " when it ends inside it, "E " when it covers it.
    const bool leftEarly = iv.end > p.out;
    const RowMinutes m = Claim(iv, {&p, 1}, false);
    const int earlyEnd = iv.plannedMinutes - m.punched - m.late;

    DtrResultRow& row = StartRow(m_overtimeRows, iv, iv.plannedMinutes, f.type, f.date,
                                 leftEarly ? kTestD : kTestE, f.code);
    row[kDtrTardy] = Num(m.late);
    row[kDtrUndertime] = Num(earlyEnd);
    row[kDtrWorkMin] = Num(iv.plannedMinutes - earlyEnd - m.late);
    WriteKinds(row, m.kinds, m_ctx.nightPremiumOnOvertime(), 15);
}

void DtrEngine::OvertimeRowG(const DtrOvertimeRow& f, const Interval& iv)
{
    DtrResultRow& row = StartRow(m_overtimeRows, iv, iv.plannedMinutes, f.type, f.date, kTestG, f.code);
    row[kDtrTardy] = kZero;
    row[kDtrUndertime] = Num(DtrMinutes(iv.from, iv.to));
    row[kDtrWorkMin] = kZero;
    row[kDtrNp] = kZero;
    row[kDtrHoliday] = kZero;  // HOLIDAY2, NP2 and NP3 stay empty (12 fields)
}

}  // namespace tallora
