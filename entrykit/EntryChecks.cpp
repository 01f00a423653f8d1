/*
 * Implements the TIME IN and TIME OUT conflict checks over plain text rows, and the three screens'
 * rule sets, each built once on first use as a function-local static. Both checks follow the same
 * order: a validation pass over the grid's own rows, then a comparison of the tested row with the
 * other own rows (rows of its DATE, and rows of other dates that reach into it), then a pass over
 * the companion rows. Cells are parsed again on every call through CellTime. Rows are addressed
 * 1-based, and each verdict carries the 1-based row it blames.
 */
#include "entrykit/EntryChecks.h"
#include "platform/ui/DateText.h"

#include <algorithm>

namespace tallora::entrygrid {

namespace {

using Time = std::optional<QDateTime>;

// Takes the date part of a cell parsed as a date-time, so DATE cells and time cells go through one
// parser; an empty or unparsable text gives no date.
std::optional<QDate> CellDate(const QString& text)
{
    const Time t = CellTime(text);
    if (!t) return std::nullopt;
    return t->date();
}

// `companion` says whether `row` counts in the companion rows rather than in the tested grid.
CheckVerdict Conflict(int row, bool companion)
{
    return {CheckVerdict::Conflict, companion, row};
}

// A row without a TIME OUT counts as the point of its TIME IN.
QDateTime EndOr(const Time& end, const QDateTime& start) { return end ? *end : start; }

} // namespace

// Trims before the empty test and before parsing, so a cell holding only spaces counts as empty
// rather than invalid.
std::optional<QDateTime> CellTime(const QString& text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    return ParseDateTime(text.trimmed());
}

// One digit anywhere is enough: "1A" and "A1" both count, and an empty code has none.
bool CodeHasDigit(const QString& code)
{
    return std::any_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); });
}

namespace {

// Builds an exemption set from Latin-1 literals; a code listed twice is held once.
QSet<QString> Codes(std::initializer_list<const char*> codes)
{
    QSet<QString> set;
    for (const char* c : codes) set.insert(QString::fromLatin1(c));
    return set;
}

} // namespace

// An empty rest-day code in the rules turns the test off, so a row with an empty code is never
// taken as a rest day. Both time cells are trimmed, so blanks count as empty.
bool IsRestDayWithoutTimes(const EntryRow& row, const CheckRules& rules)
{
    return !rules.restDay.isEmpty() && row.code == rules.restDay && row.timeIn.trimmed().isEmpty()
        && row.timeOut.trimmed().isEmpty();
}

// Built on the first call and shared afterwards: every caller gets the same object.
const CheckRules& ScheduleRules()
{
    static const CheckRules rules = [] {
        // One set serves the own rows of both checks and the companion rows of the TIME IN check;
        // the TIME OUT check's companion set stays empty, so every filing of the tested row's date
        // is compared there.
        const QSet<QString> leave = Codes({"HD", "UD", "ED", "ULX", "ALX", "BLX", "ELX", "PLX", "MLX", "SLX", "VLX",
                                           "LOA", "HR", "UL", "AL", "BL", "OB", "EL", "PL", "ML", "SL", "VL", "R"});
        CheckRules r;
        r.timeIn = {leave, leave};
        r.timeOut = {leave, {}};
        r.restDay = QStringLiteral("R");
        r.otherDateCodes = OtherDateCodeRule::On;
        return r;
    }();
    return rules;
}

// Both `own` sets stay empty, so every other overtime row is compared in both checks.
const CheckRules& OvertimeRules()
{
    static const CheckRules rules = [] {
        CheckRules r;
        r.timeIn.companion = Codes({"VL", "R", "HD", "HR", "WO", "ULX", "ALX", "BLX", "ELX", "PLX", "MLX", "SLX",
                                    "VLX", "LOA", "UL", "AL", "BL", "OB", "EL", "PL", "ML", "SL"});
        r.timeOut.companion = Codes({"WO", "HD", "SL", "VL", "R"});
        r.restDay = QStringLiteral("R");
        r.otherDateCodes = OtherDateCodeRule::Off;
        return r;
    }();
    return rules;
}

// The single code is both every exemption set and the rest-day code.
const CheckRules& LatePayrollRules()
{
    static const CheckRules rules = [] {
        const QSet<QString> rest = Codes({"R"});
        CheckRules r;
        r.timeIn = {rest, rest};
        r.timeOut = {rest, rest};
        r.restDay = QStringLiteral("R");
        r.otherDateCodes = OtherDateCodeRule::Touching;
        return r;
    }();
    return rules;
}

// An index outside 1..rows.size() passes at once, which also covers an empty list before
// rows.front() is read.
CheckVerdict CheckTimeIn(const EntryRows& rows, const EntryRows& companion, int tested, const CheckRules& rules)
{
    const int n = int(rows.size());
    if (tested < 1 || tested > n) return {};
    // Validation: every dated row needs a TIME IN, but for a rest day, which has no times.
    for (int r = 1; r <= n; ++r) {
        const EntryRow& row = rows[size_t(r - 1)];
        // The first dated row without a parseable TIME IN stops the whole check, whether or not it
        // is the tested row; undated rows are left to the CleanUp step below.
        if (!row.date.isEmpty() && !CellTime(row.timeIn) && !IsRestDayWithoutTimes(row, rules))
            return {CheckVerdict::Invalid, false, r};
    }
    const EntryRow& t = rows[size_t(tested - 1)];
    // A rest day without times has no interval, so as the tested row it passes before any
    // comparison.
    if (IsRestDayWithoutTimes(t, rules)) return {};
    const std::optional<QDate> D = CellDate(t.date);
    const Time s = CellTime(t.timeIn);
    const Time e = CellTime(t.timeOut);

    // The own-row pass needs a dated first row and at least two rows; a single row has nothing to
    // overlap.
    if (!rows.front().date.isEmpty() && n > 1) {
        for (int k = 1; k <= n; ++k) {
            const EntryRow& o = rows[size_t(k - 1)];
            const std::optional<QDate> Dk = CellDate(o.date);
            // Any row without a valid DATE, the tested row included, yields CleanUp before later
            // rows are looked at; the controller removes the invalid rows and runs the check
            // again.
            if (!Dk) return {CheckVerdict::CleanUp, false, k};
            // Without the tested row's date or start no comparison is made, but the loop goes on
            // so that an undated row further down still yields CleanUp.
            if (!D || !s) continue;
            const Time sk = CellTime(o.timeIn);
            if (!sk) continue;   // a rest day without times has no interval
            // A row without TIME OUT is the instant of its TIME IN: it can still conflict by lying
            // inside the tested interval, e.g. a point at 10:00 against a tested 08:00–12:00.
            const QDateTime ek = EndOr(CellTime(o.timeOut), *sk);
            if (*Dk == *D) {
                if (k == tested || rules.timeIn.own.contains(o.code)) continue;
                // A tested row without TIME OUT is a point: it conflicts only with a row that
                // starts at or before it and ends after it, so 08:00–12:00 catches a point at
                // 10:00 but not one at 12:00.
                if (!e) {
                    if (*sk <= *s && ek > *s) return Conflict(k, false);
                } else if (*sk > *s) {
                    if (*sk < *e) return Conflict(k, false);
                } else if (ek > *s || ek >= *e) {
                    return Conflict(k, false);
                }
            } else if (ek.date() == *D) {
                // A row of an earlier day running into the tested row's day: the tested row's
                // code exempts it (a leave day is not worked).
                if (rules.timeIn.own.contains(t.code)) continue;
                // Conflicts only when the other row starts at or before the tested start and ends
                // after it, e.g. a 22:00–06:00 night row against a tested row starting at 05:00 on
                // the next day.
                if (ek > *s && *sk <= *s) return Conflict(k, false);
            }
        }
    }

    // The companion pass needs the tested row's date and start; without them the check passes.
    if (!D || !s) return {};
    for (int k = 1; k <= int(companion.size()); ++k) {
        const EntryRow& f = companion[size_t(k - 1)];
        // An undated first companion row means the companion grid holds nothing, so the pass
        // stops; undated rows further down are only skipped.
        if (k == 1 && f.date.isEmpty()) break;
        const std::optional<QDate> Do = CellDate(f.date);
        const Time so = CellTime(f.timeIn), eo = CellTime(f.timeOut);
        // Companion rows without a date, start or end are skipped, never reported: only the tested
        // grid is validated.
        if (!Do || !so || !eo) continue;
        // A companion row of any date, one of an earlier day running into the tested row's day
        // included, is passed over by its own code and otherwise conflicts when the tested row
        // starts inside it.
        if (rules.timeIn.companion.contains(f.code)) continue;
        // Half-open: a filing from 18:00 to 20:00 conflicts with a tested start at 18:00 or 19:00,
        // not at 20:00.
        if (*so <= *s && *eo > *s) return Conflict(k, true);
    }
    return {};
}

// Unlike CheckTimeIn, the validation and own-row pass run whenever the first row is dated, even
// for a single row, and they look at TIME OUT.
CheckVerdict CheckTimeOut(const EntryRows& rows, const EntryRows& companion, int tested, const CheckRules& rules)
{
    const int n = int(rows.size());
    if (tested < 1 || tested > n) return {};
    const EntryRow& t = rows[size_t(tested - 1)];
    const std::optional<QDate> D = CellDate(t.date);
    const Time s = CellTime(t.timeIn);
    const Time e = CellTime(t.timeOut);
    const bool restTested = IsRestDayWithoutTimes(t, rules);

    if (!rows.front().date.isEmpty()) {
        for (int r = 1; r <= n; ++r) {
            const EntryRow& row = rows[size_t(r - 1)];
            // Every row needs a parseable TIME OUT unless it is a rest day without times; the
            // first row without one is blamed, whether or not it is the tested row.
            if (!CellTime(row.timeOut) && !IsRestDayWithoutTimes(row, rules)) return {CheckVerdict::Invalid, false, r};
        }
        if (restTested) return {};
        // After the validation the tested row has its TIME OUT, so a missing TIME IN is blamed on
        // the tested row itself.
        if (!s) return {CheckVerdict::Invalid, false, tested};
        if (n == 1) {
            // With one row only the order is tested; equal times fail, e.g. 08:00 to 08:00.
            if (!(*e > *s)) return {CheckVerdict::Order, false, tested};
        } else {
            for (int k = 1; k <= n; ++k) {
                const EntryRow& o = rows[size_t(k - 1)];
                // Exempt rows and rest days are passed over before anything else, the tested row
                // included when its own code is in the set.
                if (rules.timeOut.own.contains(o.code) || IsRestDayWithoutTimes(o, rules)) continue;
                // The order test sits inside the loop and fires at the first row that is not
                // passed over.
                if (*e <= *s) return {CheckVerdict::Order, false, tested};
                const Time sk = CellTime(o.timeIn);
                const Time ek = CellTime(o.timeOut);
                if (!sk || !ek) continue;
                // Any row that starts before the tested end and ends after it conflicts, whatever
                // its date, e.g. 11:00–14:00 against a tested 08:00–12:00; the tested row never
                // meets this against itself.
                if (*sk < *e && *ek > *e) return Conflict(k, false);
                if (k == tested || o.date.isEmpty()) continue;
                const std::optional<QDate> Dk = CellDate(o.date);
                if (Dk && D && *Dk == *D) {
                    // A row of the tested DATE that starts after the tested start conflicts when
                    // it starts before the tested end.
                    if (*sk > *s) {
                        if (*sk < *e) return Conflict(k, false);
                    } else if (!(*sk < *s && *ek <= *s)) {
                        return Conflict(k, false);
                    }
                } else {
                    if (*sk >= *s && *sk >= *e) continue;   // starts when or after the tested row ends
                    const bool touching = *ek == *s;         // ends exactly where the tested row starts
                    const bool touchingRule = rules.otherDateCodes == OtherDateCodeRule::Touching;
                    // A row ending by the tested start passes, unless it touches that start under
                    // the Touching rule; e.g. a night row ending at 08:00 against a tested
                    // 08:00–16:00 shift with a digit in its code passes under On and Off and
                    // conflicts under Touching.
                    if (*ek <= *s && *ek <= *e && !(touching && touchingRule)) continue;
                    // The tested row's own code: a rest day or a code without a digit (leave,
                    // absence) passes where the screen's rule lets it.
                    const bool offDuty = t.code == rules.restDay || !CodeHasDigit(t.code);
                    // With On, an off-duty tested row lets any overlap with another date's row
                    // pass; with Touching only the back-to-back case; with Off nothing passes
                    // here.
                    if (offDuty && (rules.otherDateCodes == OtherDateCodeRule::On || (touchingRule && touching))) continue;
                    return Conflict(k, false);
                }
            }
        }
    }
    // Reached also when the first row is undated, so a rest day without times passes in every
    // case.
    if (restTested) return {};

    // The companion pass needs the tested row's date, start and end; without one of them the check
    // passes.
    if (!D || !s || !e) return {};
    for (int k = 1; k <= int(companion.size()); ++k) {
        const EntryRow& f = companion[size_t(k - 1)];
        // An undated first companion row ends the pass, as in the TIME IN check.
        if (k == 1 && f.date.isEmpty()) break;
        const std::optional<QDate> Do = CellDate(f.date);
        const Time so = CellTime(f.timeIn);
        // Only filings of the tested row's date are compared, and their TIME OUT is never read.
        if (!Do || !so || *Do != *D) continue;
        if (rules.timeOut.companion.contains(f.code)) continue;
        if (t.code == rules.restDay && s->time() == QTime(0, 0) && e->time() == QTime(0, 0)) continue;
        // Conflicts when the filing starts strictly after the tested start and before its end,
        // e.g. a filing at 16:00 against a tested 08:00–17:00; one starting exactly at 08:00 or at
        // 17:00 passes.
        if (*s < *so && *e > *s && *so < *e) return Conflict(k, true);
    }
    return {};
}

} // namespace tallora::entrygrid
