#include "processing/dtr/DtrEngine.h"

#include <algorithm>

namespace tallora {
namespace {

constexpr int kSixAm = 6 * 3600;

// The texts of the minute counts a day can hold are made once and shared.
constexpr int kSharedNumbers = 2048;
const std::vector<QString> kNumbers = [] {
    std::vector<QString> texts;
    texts.reserve(kSharedNumbers);
    for (int i = 0; i < kSharedNumbers; ++i)
        texts.push_back(QString::number(i));
    return texts;
}();

QString Num(int n)
{
    return n >= 0 && n < kSharedNumbers ? kNumbers[size_t(n)] : QString::number(n);
}

// The TEST cell: the texts of the four cases point at static data.
QString TestText(const char* test)
{
    const QLatin1String t(test);
    if (t == QLatin1String("A"))
        return QStringLiteral("A");
    if (t == QLatin1String("D "))
        return QStringLiteral("D ");
    if (t == QLatin1String("E "))
        return QStringLiteral("E ");
    if (t == QLatin1String("G "))
        return QStringLiteral("G ");
    return t;
}

// Reads a time text of a schedule or filing row. `shown` becomes the text toText gives for the
// value when the text shows it without computing ("MM/dd/yyyy HH:mm" as it is,
// "MM/dd/yyyy HH:mm:ss" as it is or, with ":00", without them), else a null text.
DtrDateTime ReadRowTime(const QString& text, QString& shown)
{
    shown = QString();
    if (!DtrDateTime::HasGridShape(text))
        return DtrDateTime::Parse(text);
    const DtrDateTime t = DtrDateTime::ParseGridShaped(text);
    const qsizetype n = text.size();
    if (t.isValid() && n != 10)
        shown = n == 19 && text[17] == u'0' && text[18] == u'0' ? text.first(16) : text;
    return t;
}

// Scheduled (or filed) minutes: the plain difference, with a day added when the end is not
// after the start.
int PlannedMinutes(DtrDateTime from, DtrDateTime to)
{
    return to > from ? DtrMinutes(from, to) : DtrMinutes(from, to.addDays(1));
}

}  // namespace

DtrEngine::DtrEngine(DtrContext& context) : m_ctx(context) {}

DtrResult DtrEngine::Process(const DtrEmployeeInput& input)
{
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
}

// ---------------------------------------------------------------------------------------------
// pairing punches

void DtrEngine::PairPunches()
{
    m_pairs.clear();
    m_pairTexts.clear();
    const bool special = m_ctx.isSpecial();
    bool haveIn = false;
    bool haveOut = false;
    QString inText;
    QString outText;
    DtrDateTime in;
    DtrDateTime out;
    const QList<DtrLogRow>& logs = m_input.logs;
    for (qsizetype i = 0; i < logs.size(); ++i) {
        const DtrLogRow& row = logs[i];
        const bool isIn = row.direction == QLatin1Char('I');
        const bool isOut = row.direction == QLatin1Char('O');
        if (!isIn && !isOut)
            continue;  // other values, lower-case letters included, change nothing
        const DtrDateTime t = DtrDateTime::Parse(row.dateTime);
        if (!t.isValid()) {
            m_warnings << QStringLiteral("log row %1: \"%2\" is not a date-time; punch ignored")
                              .arg(i + 1)
                              .arg(row.dateTime);
            continue;
        }
        if (isIn) {
            inText = row.dateTime;
            in = t;
            haveIn = true;
        }
        // The special-payroll screen drops an "O" in the first log row unless the direction
        // column's header reads "I".
        if (isOut && !(special && i == 0 && m_input.logDirectionHeader != u"I")) {
            outText = row.dateTime;
            out = t;
            haveOut = true;
        }
        // Both variants keep the regular rule: no pair whose OUT is earlier than its IN.
        if (haveIn && haveOut && out >= in) {
            m_pairs.push_back({in, out});
            m_pairTexts.push_back({inText, outText});
            haveIn = haveOut = false;
            inText.clear();
            outText.clear();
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
    const auto first = std::partition_point(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) { return p.out < from; });
    const auto last = std::partition_point(first, m_pairs.end(), [&](const Pair& p) { return p.in <= to; });
    return {first, last};
}

bool DtrEngine::AnyPairStartsIn(DtrDateTime si, DtrDateTime so) const
{
    for (const Pair& p : PairsNear(si, so))
        if (p.in >= si && p.in <= so)
            return true;
    return false;
}

int DtrEngine::ReadInterval(const QString& fromText, const QString& toText, const char* what,
                            qsizetype row, Interval& out)
{
    if (fromText.isEmpty() && toText.isEmpty())
        return 0;
    out.from = ReadRowTime(fromText, out.fromText);
    out.to = ReadRowTime(toText, out.toText);
    if (!out.from.isValid() || !out.to.isValid()) {
        m_warnings << QStringLiteral("%1 row %2: \"%3\" to \"%4\" is not a pair of date-times; row skipped")
                          .arg(QLatin1String(what))
                          .arg(row + 1)
                          .arg(fromText, toText);
        return -1;
    }
    out.plannedMinutes = PlannedMinutes(out.from, out.to);
    return 1;
}

DtrResultRow DtrEngine::StartRow(const Interval& iv, const QString& type, const QString& date,
                                 const char* test, const QString& code) const
{
    DtrResultRow row;
    row[kDtrTimeIn] = iv.fromText.isNull() ? iv.from.toText() : iv.fromText;
    row[kDtrTimeOut] = iv.toText.isNull() ? iv.to.toText() : iv.toText;
    row[kDtrScheduledMin] = Num(iv.plannedMinutes);
    row[kDtrType] = type;
    row[kDtrTransDate] = date;
    row[kDtrTest] = TestText(test);
    row[kDtrCode] = code;
    return row;
}

// ---------------------------------------------------------------------------------------------
// work rows

void DtrEngine::ComputeWorkRows()
{
    const QList<DtrScheduleRow>& schedules = m_input.schedules;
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
        for (const Pair& p : PairsNear(si, so)) {
            if (codeX)
                break;  // a schedule with code "X" is never matched
            const bool overlap = (p.in <= si && si < p.out) || (p.in < so && so <= p.out) ||
                                 (si <= p.in && p.out <= so);
            if (!overlap)
                continue;
            matched = true;
            if (pairsInSchedule < 0)
                pairsInSchedule = AnyPairStartsIn(si, so) ? 1 : 0;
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

void DtrEngine::WorkRowA(const DtrScheduleRow& s, const Interval& iv, const Pair& p)
{
    const DtrDateTime si = iv.from;
    const DtrDateTime so = iv.to;
    const bool special = m_ctx.isSpecial();

    int open = DtrMinutes(si, so);
    m_ctx.NightPremiumMinutes(si, so);
    int nightSum = 0;
    int tardy = 0;
    bool firstPair = false;
    for (const Pair& k : PairsNear(si, so)) {
        if ((si < k.out && k.out <= so) || (si < k.in && k.in <= so)) {
            // The pair reaches into the schedule.
            if (!firstPair) {
                const DtrDateTime late = DtrLater(si, k.in);
                tardy = DtrMinutes(si, late);
                m_ctx.NightPremiumMinutes(si, late);
                firstPair = true;
            }
            const DtrDateTime start = k.in >= si ? k.in : si;
            const DtrDateTime end = k.out >= so ? so : k.out;
            nightSum += m_ctx.NightPremiumMinutes(start, end);
            open -= DtrMinutes(start, end);
        } else if (k.in <= si && k.out >= so) {
            // The pair covers the whole schedule.
            nightSum += m_ctx.NightPremiumMinutes(si, so);
            open -= DtrMinutes(si, so);
        }
    }
    const int undertime = open - tardy;
    const int counted = tardy <= m_ctx.gracePeriod() ? 0 : tardy;
    int worked = iv.plannedMinutes - (counted + undertime);
    if (!special && s.scheduleType == u"4")
        worked = DtrMinutes(p.in, p.out);

    DtrResultRow row = StartRow(iv, s.type, s.date, "A", s.shiftCode);
    row[kDtrTardy] = Num(counted);
    row[kDtrUndertime] = Num(undertime);
    row[kDtrWorkMin] = Num(worked);
    row[kDtrNp] = Num(nightSum);
    row[kDtrHoliday] = Num(m_ctx.HolidayMinutes(si, so, p.in, p.out));
    if (!special) {
        row[kDtrHoliday2] = Num(m_ctx.specialHolidayMinutes());
        row[kDtrNp2] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), p.in, p.out, si, so));
        row[kDtrNp3] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("1"), p.in, p.out, si, so));
    }
    m_workRows.push_back(std::move(row));
}

void DtrEngine::WorkRowDE(const DtrScheduleRow& s, const Interval& iv, const Pair& p)
{
    const DtrDateTime si = iv.from;
    const DtrDateTime so = iv.to;
    const bool special = m_ctx.isSpecial();

    if (so > p.out) {  // "D ": left early
        const int undertime = DtrMinutes(p.out, so);
        int worked = iv.plannedMinutes - undertime;
        if (!special && s.scheduleType == u"4")
            worked = DtrMinutes(p.in, p.out);
        // A day schedule: starts at or after 06:00 and ends at or before the night start, by
        // time of day. Sound behaviour: a schedule that crosses midnight is never one.
        const bool crossesMidnight = so.dayNumber() != si.dayNumber() || so <= si;
        const bool daySchedule = !crossesMidnight && si.secondsOfDay() >= kSixAm &&
                                 so.secondsOfDay() <= m_ctx.nightStartSeconds();

        DtrResultRow row = StartRow(iv, s.type, s.date, "D ", s.shiftCode);
        row[kDtrTardy] = QStringLiteral("0");
        row[kDtrUndertime] = Num(undertime);
        row[kDtrWorkMin] = Num(worked);
        if (special) {
            row[kDtrNp] = daySchedule ? QStringLiteral("0") : Num(m_ctx.NightPremiumMinutes(p.in, p.out));
            row[kDtrHoliday] = Num(m_ctx.HolidayMinutes(si, so, p.in, p.out));
        } else if (daySchedule) {
            row[kDtrNp] = QStringLiteral("0");
            row[kDtrHoliday] = Num(m_ctx.HolidayMinutes(si, so, p.in, p.out));
            row[kDtrHoliday2] = Num(m_ctx.specialHolidayMinutes());
            // NP2 and NP3 stay empty (13 fields).
        } else {
            row[kDtrNp] = Num(m_ctx.NightPremiumMinutes(p.in, p.out));
            row[kDtrHoliday] = Num(m_ctx.HolidayMinutes(si, so, p.in, p.out));
            row[kDtrHoliday2] = Num(m_ctx.specialHolidayMinutes());
            row[kDtrNp2] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), p.in, p.out, si, so));
            row[kDtrNp3] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("1"), p.in, p.out, si, so));
        }
        m_workRows.push_back(std::move(row));
        return;
    }

    // "E ": the pair covers the whole schedule.
    DtrResultRow row = StartRow(iv, s.type, s.date, "E ", s.shiftCode);
    row[kDtrTardy] = QStringLiteral("0");
    row[kDtrUndertime] = QStringLiteral("0");
    row[kDtrWorkMin] = Num(iv.plannedMinutes);
    row[kDtrNp] = Num(m_ctx.NightPremiumMinutes(si, so));
    row[kDtrHoliday] = Num(m_ctx.HolidayMinutes(si, so, p.in, p.out));
    if (!special) {
        row[kDtrHoliday2] = Num(m_ctx.specialHolidayMinutes());
        row[kDtrNp2] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), p.in, p.out, si, so));
        row[kDtrNp3] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("1"), p.in, p.out, si, so));
    }
    m_workRows.push_back(std::move(row));
}

void DtrEngine::WorkRowG(const DtrScheduleRow& s, const Interval& iv)
{
    const bool codeX = s.shiftCode == u"X";
    Interval shown = iv;
    if (codeX)
        shown.plannedMinutes = 480;  // whatever the schedule's own length
    DtrResultRow row = StartRow(shown, s.type, s.date, "G ", s.shiftCode);
    const QString zero = QStringLiteral("0");
    row[kDtrTardy] = zero;
    row[kDtrUndertime] = codeX ? QStringLiteral("480") : Num(DtrMinutes(iv.from, iv.to));
    row[kDtrWorkMin] = zero;
    row[kDtrNp] = zero;
    row[kDtrHoliday] = zero;
    if (!m_ctx.isSpecial()) {
        row[kDtrHoliday2] = zero;
        row[kDtrNp2] = zero;
        row[kDtrNp3] = zero;
    }
    m_workRows.push_back(std::move(row));
}

// ---------------------------------------------------------------------------------------------
// overtime rows

void DtrEngine::ComputeOvertimeRows()
{
    const bool special = m_ctx.isSpecial();
    const QList<DtrOvertimeRow>& filings = m_input.overtime;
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
        for (const Pair& p : PairsNear(from, to)) {
            const bool match = (p.in <= from && from < p.out) || (p.in < to && to <= p.out) ||
                               (from <= p.in && p.out <= to &&
                                (special || DtrSameDayOfMonth(p.in, from)));
            if (!match)
                continue;
            matched = true;
            if (pairsInFiling < 0)
                pairsInFiling = AnyPairStartsIn(from, to) ? 1 : 0;
            if (pairsInFiling >= 1) {
                if (written)
                    continue;
                OvertimeRowA(f, iv, p);
                written = true;
            } else {
                OvertimeRowDE(f, iv, p);
            }
        }
        if (!matched)
            OvertimeRowG(f, iv);
    }
}

void DtrEngine::OvertimeRowA(const DtrOvertimeRow& f, const Interval& iv, const Pair& p)
{
    const DtrDateTime from = iv.from;
    const DtrDateTime to = iv.to;
    const bool special = m_ctx.isSpecial();

    int open = DtrMinutes(from, to);
    m_ctx.NightPremiumMinutes(from, to);
    int late = 0;
    int night = 0;
    bool first = false;
    for (const Pair& k : m_pairs) {
        if ((from < k.out && k.out <= to) || (from < k.in && k.in <= to)) {
            const DtrDateTime s = k.in >= from ? k.in : from;
            if (!first) {
                late = DtrMinutes(from, s);
                m_ctx.NightPremiumMinutes(from, s);
                first = true;
            }
            const DtrDateTime e = k.out >= to ? to : k.out;
            night += m_ctx.NightPremiumMinutes(s, e);
            open -= DtrMinutes(s, e);
            if (!special)
                break;  // the regular screen uses only the first reaching pair
        } else if (k.in <= from && k.out >= to) {
            night += m_ctx.NightPremiumMinutes(from, to);
            open -= DtrMinutes(from, to);
            if (!special)
                break;
        }
    }
    const int earlyEnd = open - late;
    const int worked = iv.plannedMinutes - (earlyEnd + late);

    DtrResultRow row = StartRow(iv, f.type, f.date, "A", f.code);
    row[kDtrTardy] = Num(late);
    row[kDtrUndertime] = Num(earlyEnd);
    row[kDtrWorkMin] = Num(worked);
    row[kDtrNp] = Num(Gated(night));
    if (!special) {
        row[kDtrHoliday] = Num(m_ctx.HolidayMinutes(from, to, p.in, p.out));
        row[kDtrHoliday2] = Num(m_ctx.specialHolidayMinutes());
        // NP2 and NP3 stay empty (13 fields).
    }
    m_overtimeRows.push_back(std::move(row));
}

void DtrEngine::OvertimeRowDE(const DtrOvertimeRow& f, const Interval& iv, const Pair& p)
{
    const DtrDateTime from = iv.from;
    const DtrDateTime to = iv.to;
    const bool special = m_ctx.isSpecial();
    const bool leftEarly = to > p.out;

    DtrResultRow row = StartRow(iv, f.type, f.date, leftEarly ? "D " : "E ", f.code);
    row[kDtrTardy] = QStringLiteral("0");
    if (leftEarly) {
        const int earlyEnd = DtrMinutes(p.out, to);
        row[kDtrUndertime] = Num(earlyEnd);
        row[kDtrWorkMin] = Num(iv.plannedMinutes - earlyEnd);
        // The whole pair's night minutes, only when its night window lies inside the filing
        // (the special variant has no limit test).
        row[kDtrNp] = Num(Gated(m_ctx.NightPremiumMinutes(p.in, p.out, from, to)));
    } else {
        row[kDtrUndertime] = QStringLiteral("0");
        row[kDtrWorkMin] = Num(iv.plannedMinutes);
        row[kDtrNp] = Num(Gated(m_ctx.NightPremiumMinutes(from, to)));
    }
    if (!special) {
        row[kDtrHoliday] = Num(m_ctx.HolidayMinutes(from, to, p.in, p.out));
        row[kDtrHoliday2] = Num(m_ctx.specialHolidayMinutes());
        row[kDtrNp2] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("0"), p.in, p.out, from, to));
        row[kDtrNp3] = Num(m_ctx.HolidayNightPremiumMinutes(QStringLiteral("1"), p.in, p.out, from, to));
    }
    m_overtimeRows.push_back(std::move(row));
}

void DtrEngine::OvertimeRowG(const DtrOvertimeRow& f, const Interval& iv)
{
    DtrResultRow row = StartRow(iv, f.type, f.date, "G ", f.code);
    const QString zero = QStringLiteral("0");
    row[kDtrTardy] = zero;
    row[kDtrUndertime] = Num(DtrMinutes(iv.from, iv.to));
    row[kDtrWorkMin] = zero;
    row[kDtrNp] = zero;
    if (!m_ctx.isSpecial())
        row[kDtrHoliday] = zero;  // HOLIDAY2, NP2 and NP3 stay empty (12 fields)
    m_overtimeRows.push_back(std::move(row));
}

}  // namespace tallora
