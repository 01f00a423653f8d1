#include "entrykit/EntryChecks.h"
#include "platform/ui/DateText.h"

#include <algorithm>

namespace tallora::entrygrid {

namespace {

using Time = std::optional<QDateTime>;

std::optional<QDate> CellDate(const QString& text)
{
    const Time t = CellTime(text);
    if (!t) return std::nullopt;
    return t->date();
}

CheckVerdict Conflict(int row, bool companion)
{
    return {CheckVerdict::Conflict, companion, row};
}

// A row without a TIME OUT counts as the point of its TIME IN.
QDateTime EndOr(const Time& end, const QDateTime& start) { return end ? *end : start; }

} // namespace

std::optional<QDateTime> CellTime(const QString& text)
{
    if (text.trimmed().isEmpty()) return std::nullopt;
    return ParseDateTime(text.trimmed());
}

bool CodeHasDigit(const QString& code)
{
    return std::any_of(code.begin(), code.end(), [](QChar c) { return c.isDigit(); });
}

const CheckRules& ScheduleRules()
{
    static const CheckRules rules{
        QSet<QString>{"HD", "UD", "ED", "ULX", "ALX", "BLX", "ELX", "PLX", "MLX", "SLX", "VLX", "LOA",
         "HR", "UL", "AL", "BL", "OB", "EL", "PL", "ML", "SL", "VL", "R"},
        std::nullopt, QStringLiteral("R")};
    return rules;
}

CheckVerdict CheckTimeIn(const EntryRows& rows, const EntryRows& companion, int tested, const CheckRules& rules)
{
    const int n = int(rows.size());
    if (tested < 1 || tested > n) return {};
    // Validation: every dated row needs a TIME IN.
    for (int r = 1; r <= n; ++r) {
        const EntryRow& row = rows[size_t(r - 1)];
        if (!row.date.isEmpty() && !CellTime(row.timeIn)) return {CheckVerdict::Invalid, false, r};
    }
    const EntryRow& t = rows[size_t(tested - 1)];
    const std::optional<QDate> D = CellDate(t.date);
    const Time s = CellTime(t.timeIn);
    const Time e = CellTime(t.timeOut);
    const bool testedExempt = rules.exempt.contains(t.code);

    if (!rows.front().date.isEmpty() && n > 1) {
        for (int k = 1; k <= n; ++k) {
            const EntryRow& o = rows[size_t(k - 1)];
            const std::optional<QDate> Dk = CellDate(o.date);
            if (!Dk) return {CheckVerdict::CleanUp, false, k};
            if (!D || !s) continue;
            const Time sk = CellTime(o.timeIn);
            if (!sk) continue;
            const QDateTime ek = EndOr(CellTime(o.timeOut), *sk);
            if (*Dk == *D) {
                if (k == tested || rules.exempt.contains(o.code)) continue;
                if (!e) {
                    if (*sk <= *s && ek > *s) return Conflict(k, false);
                } else if (*sk > *s) {
                    if (*sk < *e) return Conflict(k, false);
                } else if (ek > *s || ek >= *e) {
                    return Conflict(k, false);
                }
            } else if (ek.date() == *D) {
                if (testedExempt) continue;
                if (ek > *s && *sk <= *s) return Conflict(k, false);
            }
        }
    }

    if (!D || !s) return {};
    for (int k = 1; k <= int(companion.size()); ++k) {
        const EntryRow& f = companion[size_t(k - 1)];
        if (k == 1 && f.date.isEmpty()) break;
        const std::optional<QDate> Do = CellDate(f.date);
        const Time so = CellTime(f.timeIn), eo = CellTime(f.timeOut);
        if (!Do || !so || !eo) continue;
        // A filing of the same day is passed over by its own code; one of another day (a filing
        // that runs into the tested row's day) by the tested row's code.
        if (*Do == *D ? rules.exempt.contains(f.code) : testedExempt) continue;
        if (*so <= *s && *eo > *s) return Conflict(k, true);
    }
    return {};
}

CheckVerdict CheckTimeOut(const EntryRows& rows, const EntryRows& companion, int tested, const CheckRules& rules)
{
    const int n = int(rows.size());
    if (tested < 1 || tested > n) return {};
    const EntryRow& t = rows[size_t(tested - 1)];
    const std::optional<QDate> D = CellDate(t.date);
    const Time s = CellTime(t.timeIn);
    const Time e = CellTime(t.timeOut);
    const QSet<QString>& exempt = rules.exemptTimeOut ? *rules.exemptTimeOut : rules.exempt;

    if (!rows.front().date.isEmpty()) {
        for (int r = 1; r <= n; ++r)
            if (!CellTime(rows[size_t(r - 1)].timeOut)) return {CheckVerdict::Invalid, false, r};
        if (!s) return {CheckVerdict::Invalid, false, tested};
        if (n == 1) {
            if (!(*e > *s)) return {CheckVerdict::Order, false, tested};
        } else {
            for (int k = 1; k <= n; ++k) {
                const EntryRow& o = rows[size_t(k - 1)];
                if (exempt.contains(o.code)) continue;
                if (*e <= *s) return {CheckVerdict::Order, false, tested};
                const Time sk = CellTime(o.timeIn);
                const Time ek = CellTime(o.timeOut);
                if (!sk || !ek) continue;
                if (*sk < *e && *ek > *e) return Conflict(k, false);
                if (k == tested || o.date.isEmpty()) continue;
                const std::optional<QDate> Dk = CellDate(o.date);
                if (Dk && D && *Dk == *D) {
                    if (*sk > *s) {
                        if (*sk < *e) return Conflict(k, false);
                    } else if (!(*sk < *s && *ek <= *s)) {
                        return Conflict(k, false);
                    }
                } else {
                    if (*sk >= *s && *sk >= *e) continue;
                    if (*ek <= *s && *ek <= *e) continue;
                    // An overlap with another day's row: rest days and codes without a digit
                    // (leave, absence) of the tested row pass.
                    if (t.code == rules.restDay || !CodeHasDigit(t.code)) continue;
                    return Conflict(k, false);
                }
            }
        }
    }

    if (!D || !s || !e) return {};
    for (int k = 1; k <= int(companion.size()); ++k) {
        const EntryRow& f = companion[size_t(k - 1)];
        if (k == 1 && f.date.isEmpty()) break;
        const std::optional<QDate> Do = CellDate(f.date);
        const Time so = CellTime(f.timeIn);
        if (!Do || !so || *Do != *D) continue;
        if (t.code == rules.restDay && s->time() == QTime(0, 0) && e->time() == QTime(0, 0)) continue;
        if (*s < *so && *e > *s && *so < *e) return Conflict(k, true);
    }
    return {};
}

} // namespace tallora::entrygrid
