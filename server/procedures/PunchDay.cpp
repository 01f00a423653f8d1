// The day a punch belongs to (PunchDay.h).
#include "server/procedures/PunchDay.h"

#include "server/ResultSet.h"
#include "server/procedures/DatedSchedule.h"
#include "server/procedures/PaidOnce.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace tallora::server {

// Seconds are counted from the start of the Julian day, so dividing by 86400 gives back the Julian
// day number. For example, 08:30:00 on Julian day J gives J*86400 + 30600, and 30600/86400 adds
// nothing to J.
std::optional<qint64> StoredSeconds(QByteArrayView bytes)
{
    // StoredFormParts is tried first, and only text it does not split is parsed by NaiveDateTime,
    // whose milliseconds are truncated to whole seconds.
    if (const auto f = StoredFormParts(bytes))
        return QDate(f->year, f->month, f->day).toJulianDay() * 86400 + f->hour * 3600 + f->minute * 60 + f->second;
    const QDateTime dt = NaiveDateTime(QString::fromUtf8(bytes));
    if (!dt.isValid()) return std::nullopt;
    return dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

QString EmpnumKey(QByteArrayView bytes)
{
    // Example: "ab12  " becomes "AB12", but leading blanks are kept, so " AB12" is a different
    // key.
    QString key = QString::fromUtf8(bytes).toUpper();
    while (key.endsWith(QLatin1Char(' '))) key.chop(1);
    return key;
}

void AssignPunchDays(std::vector<PunchOfDay>& punches, const std::vector<PunchDayWindow>& windows)
{
    // the IN waiting for its pair (its place in `punches`) and whether an OUT waits too (one
    // earlier than that IN, which no pair can end)
    qsizetype waitingIn = -1;
    bool outWaiting = false;
    qint64 waitingOut = 0;
    qsizetype waitingOutIndex = -1;
    // Pairing keeps only the latest IN and OUT seen, so the walk depends on the punches coming in
    // time order, as ReadPunchDays sorts them.
    for (size_t i = 0; i < punches.size(); ++i) {
        PunchOfDay& p = punches[i];
        const qint64 calendar = p.at / 86400;
        // the punch's day by the windows: an IN's largest (inside, day), an OUT's smallest
        // (outside, day)
        std::optional<std::pair<int, qint64>> best;
        bool pairedDayHolds = false;
        const qint64 pairedDay = waitingIn >= 0 && !p.in ? punches[size_t(waitingIn)].day : -1;
        for (const PunchDayWindow& w : windows) {
            // A window more than one day from the punch's calendar day is skipped even if its
            // times would reach the punch.
            if (w.day < calendar - 1 || w.day > calendar + 1) continue;
            // A window holds the punch when the punch lies within kPunchDayReach (four hours) of
            // it; e.g. a window from 08:00 to 17:00 holds punches from 04:00 to 21:00.
            if (w.from > p.at + kPunchDayReach || w.to < p.at - kPunchDayReach) continue;
            const bool inside = p.at >= w.from && p.at <= w.to;
            if (w.day == pairedDay) pairedDayHolds = true;
            // For an IN, inside windows rank above reaching ones and then the later day wins
            // (taken by maximum); for an OUT, inside windows rank first and then the earlier day
            // wins (taken by minimum). Example: an OUT at 06:00 on day D, with a window of D-1
            // ending at 06:00 and a window of D starting at 08:00, gets keys (0, D-1) and (1, D),
            // so it goes to D-1.
            const std::pair<int, qint64> key = p.in ? std::pair<int, qint64>{inside ? 1 : 0, w.day}
                                                    : std::pair<int, qint64>{inside ? 0 : 1, w.day};
            if (!best || (p.in ? key > *best : key < *best)) best = key;
        }
        // When no window holds the punch, it keeps its calendar day.
        p.day = best ? best->second : calendar;
        // pairing, as processing does it
        if (p.in) {
            // A later IN replaces an unpaired earlier one, which stays unpaired with pairedWith
            // -1.
            waitingIn = qsizetype(i);
        } else {
            outWaiting = true;
            waitingOut = p.at;
            waitingOutIndex = qsizetype(i);
        }
        // An OUT earlier than the waiting IN fails the time test and pairs with nothing until the
        // next OUT replaces it. A pair clears both waits, so a second OUT with no new IN never
        // pairs.
        if (waitingIn >= 0 && outWaiting && waitingOut >= punches[size_t(waitingIn)].at) {
            // The OUT's own ranked day gives way to its IN's day only when a window of that day
            // reached the OUT; otherwise the ranked day stands.
            if (pairedDayHolds) p.day = pairedDay;
            punches[size_t(waitingIn)].pairedWith = waitingOutIndex;
            punches[size_t(waitingOutIndex)].pairedWith = waitingIn;
            waitingIn = -1;
            outWaiting = false;
        }
    }
}

QSet<QString> WorkingShiftCodes(Engine& db)
{
    QSet<QString> codes;
    // A null RestDay counts as working and a null PayType as '1', so a shift with neither set is a
    // working shift.
    db.forEachRow(QStringLiteral("SELECT Code FROM tbcShifts WHERE IFNULL(RestDay, 0) = 0 AND IFNULL(PayType, '1') <> '2'"), {},
                  [&](const Engine::Row& r) {
                      if (!r.isNull(0)) codes.insert(EmpnumKey(r.utf8(0)));
                  });
    return codes;
}

std::vector<PunchDay> ReadPunchDays(Engine& db, QDate from, QDate to, const QString& empnum,
                                    const std::vector<PunchToJudge>& extra)
{
    const bool one = !empnum.isEmpty();
    // The read starts one day plus kPunchDayContextDays before `from`, so the day before `from`
    // still has three days of earlier punches to pair with.
    const QDate readFrom = from.addDays(-1 - kPunchDayContextDays);   // (the punches before, to pair them)
    QHash<QString, std::vector<PunchDayWindow>> windows;
    const auto text = [](const Engine::Row& r, int c) { return r.isNull(c) ? QByteArrayView() : r.utf8(c); };
    const QSet<QString> working = WorkingShiftCodes(db);
    // (the schedule rows with their shifts' codes, the filings with none; the second half of a
    // split shift, a row without a code, is a window of its first half's shift)
    static const QString shift = ShiftOfScheduleRow(QStringLiteral("tbtMultiSched"), QStringLiteral("s"));
    // These statics, together with `shift`, are built once per process. The last column tells
    // schedule rows (1) from overtime filings (0).
    static const QString rowsOfAll = QStringLiteral(
        "SELECT s.Empnum, s.sDate || '', s.TimeIn || '', s.TimeOut || '', ") + shift + QStringLiteral(", 1 FROM tbtMultiSched s "
        "WHERE s.sDate >= ?1 AND s.sDate < ?2 AND s.TimeIn IS NOT NULL AND s.TimeOut IS NOT NULL "
        "UNION ALL SELECT o.Empnum, o.OTDate || '', o.TimeFrom || '', o.TimeTo || '', NULL, 0 FROM tbtOvertime o "
        "WHERE o.OTDate >= ?1 AND o.OTDate < ?2 AND o.TimeFrom IS NOT NULL AND o.TimeTo IS NOT NULL");
    static const QString rowsOfOne = QStringLiteral(
        "SELECT s.Empnum, s.sDate || '', s.TimeIn || '', s.TimeOut || '', ") + shift + QStringLiteral(", 1 FROM tbtMultiSched s "
        "WHERE s.Empnum = ?3 AND s.sDate >= ?1 AND s.sDate < ?2 AND s.TimeIn IS NOT NULL AND s.TimeOut IS NOT NULL "
        "UNION ALL SELECT o.Empnum, o.OTDate || '', o.TimeFrom || '', o.TimeTo || '', NULL, 0 FROM tbtOvertime o "
        "WHERE o.Empnum = ?3 AND o.OTDate >= ?1 AND o.OTDate < ?2 AND o.TimeFrom IS NOT NULL AND o.TimeTo IS NOT NULL");
    // Windows are read a day wider on each side than the punches (from the day before readFrom to
    // before to+3), because a punch can take the day before or after its own.
    QVariantList rowParams{StoredText(readFrom.addDays(-1)), StoredText(to.addDays(3))};
    if (one) rowParams << empnum;
    db.forEachRow(one ? rowsOfOne : rowsOfAll, rowParams, [&](const Engine::Row& r) {
        // Only schedule rows are filtered by shift code; every overtime filing that parses gives a
        // window.
        if (r.value(5).toInt() == 1 && (r.isNull(4) || !working.contains(EmpnumKey(r.utf8(4))))) return;
        const auto day = StoredSeconds(text(r, 1));
        const auto in = StoredSeconds(text(r, 2));
        const auto out = StoredSeconds(text(r, 3));
        // A row whose date or either time does not parse gives no window at all.
        if (!day || !in || !out) return;
        windows[EmpnumKey(r.utf8(0))].push_back({*in, *out, *day / 86400});
    });

    std::vector<PunchDay> punches;
    static const QString punchesOfAll = QStringLiteral(
        "SELECT l.LogId, l.Empnum, l.LogDate || '', l.Direction FROM tbtLogSheet l "
        "WHERE l.LogDate >= ?1 AND l.LogDate < ?2 AND l.Direction IN ('I', 'O')");
    static const QString punchesOfOne = QStringLiteral(
        "SELECT l.LogId, l.Empnum, l.LogDate || '', l.Direction FROM tbtLogSheet l "
        "WHERE l.Empnum = ?3 AND l.LogDate >= ?1 AND l.LogDate < ?2 AND l.Direction IN ('I', 'O')");
    // The range runs up to, but not including, two days after `to`, which means through the day
    // after `to`.
    QVariantList punchParams{StoredText(readFrom), StoredText(to.addDays(2))};
    if (one) punchParams << empnum;
    db.forEachRow(one ? punchesOfOne : punchesOfAll, punchParams, [&](const Engine::Row& r) {
        const QByteArrayView direction = text(r, 3);
        if (direction != "I" && direction != "O") return;   // exactly, as processing reads it
        const auto at = StoredSeconds(text(r, 2));
        if (!at) return;
        punches.push_back({r.value(0).toLongLong(), QString::fromUtf8(r.utf8(1)), EmpnumKey(r.utf8(1)),
                           QString::fromUtf8(r.utf8(2)), *at, direction == "I", 0});
    });
    if (!extra.empty()) {
        std::set<std::tuple<QString, qint64, bool>> given;
        for (const PunchToJudge& e : extra) {
            const QString key = EmpnumKey(e.empnum.toUtf8());
            // Unjudged extras are dropped, and a repeat of the same key, second and direction is
            // added once.
            if (!e.judged || given.count({key, e.at, e.in})) continue;
            given.insert({key, e.at, e.in});
            punches.push_back({0, e.empnum, key, QString(), e.at, e.in, 0});
        }
        // a stored punch the upload sends again is the one given
        std::erase_if(punches, [&](const PunchDay& p) { return p.id != 0 && given.count({p.key, p.at, p.in}) > 0; });
    }
    // The grouping below needs each employee's punches to be adjacent, and AssignPunchDays needs
    // them in time order. The id breaks ties, so an extra (id 0) sorts before stored punches with
    // positive ids at the same second.
    std::sort(punches.begin(), punches.end(), [](const PunchDay& a, const PunchDay& b) {
        return std::tie(a.key, a.at, a.id) < std::tie(b.key, b.at, b.id);
    });

    // An employee with no window gets this empty list, so every one of their punches takes its
    // calendar day.
    static const std::vector<PunchDayWindow> none;
    std::vector<PunchOfDay> run;
    for (size_t first = 0; first < punches.size();) {
        // The range [first, last) is one employee's run of punches.
        size_t last = first;
        while (last < punches.size() && punches[last].key == punches[first].key) ++last;
        const auto found = windows.constFind(punches[first].key);
        run.clear();
        for (size_t i = first; i < last; ++i) run.push_back({punches[i].at, punches[i].in});
        AssignPunchDays(run, found == windows.constEnd() ? none : found.value());
        // Days are copied back by position, which holds because `run` was built from the same
        // range in the same order.
        for (size_t i = first; i < last; ++i) punches[i].day = run[i - first].day;
        first = last;
    }
    // (only the punches of the days asked for: those before were read to pair them)
    const qint64 firstSecond = from.addDays(-1).toJulianDay() * 86400;
    // Punches of the context days are dropped only after judging, so they shape the pairing but
    // are not returned.
    std::erase_if(punches, [&](const PunchDay& p) { return p.at < firstSecond; });
    return punches;
}

} // namespace tallora::server

namespace tallora::server {

PunchToJudge PunchOf(const QString& empnum, const QVariant& when, const QString& direction)
{
    PunchToJudge p;
    p.empnum = empnum;
    // The stored form of `when` is parsed when it has one; otherwise its plain text is parsed.
    const QString stored = StoredDateTime(when).toString();
    const std::optional<qint64> at = StoredSeconds(stored.isEmpty() ? when.toString().toUtf8() : stored.toUtf8());
    // A time that does not parse leaves `at` at 0, and `judged` is then false whatever the
    // direction.
    p.at = at.value_or(0);
    // Any direction other than exactly "I" counts as not IN, which is why `judged` also checks for
    // "O".
    p.in = direction == QLatin1String("I");
    p.judged = at.has_value() && (direction == QLatin1String("I") || direction == QLatin1String("O"));
    return p;
}

std::vector<QDate> DaysOfPunches(Engine& db, const std::vector<PunchToJudge>& punches)
{
    std::vector<QDate> days(punches.size());
    std::vector<PunchToJudge> judged;
    qint64 first = 0, last = 0;
    QSet<QString> employees;
    for (size_t i = 0; i < punches.size(); ++i) {
        const PunchToJudge& p = punches[i];
        // A punch with neither a time nor a judgement keeps an invalid QDate. Any other punch
        // starts with its calendar day, which a judged punch may replace below.
        if (p.at != 0 || p.judged) days[i] = QDate::fromJulianDay(p.at / 86400);
        if (!p.judged) continue;
        first = judged.empty() ? p.at / 86400 : std::min(first, p.at / 86400);
        last = judged.empty() ? p.at / 86400 : std::max(last, p.at / 86400);
        judged.push_back(p);
        employees.insert(EmpnumKey(p.empnum.toUtf8()));
    }
    if (judged.empty()) return days;
    // With a single employee, the read is narrowed to that employee's number as first sent; with
    // several, every employee's punches are read.
    const QString one = employees.size() == 1 ? judged.front().empnum : QString();
    std::map<std::tuple<QString, qint64, bool>, qint64> dayOf;
    for (const PunchDay& p : ReadPunchDays(db, QDate::fromJulianDay(first), QDate::fromJulianDay(last), one, judged))
        if (p.id == 0) dayOf[{p.key, p.at, p.in}] = p.day;
    for (size_t i = 0; i < punches.size(); ++i) {
        const PunchToJudge& p = punches[i];
        if (!p.judged) continue;
        const auto found = dayOf.find({EmpnumKey(p.empnum.toUtf8()), p.at, p.in});
        // A punch not found keeps the calendar day it was given above.
        if (found != dayOf.end()) days[i] = QDate::fromJulianDay(found->second);
    }
    return days;
}

void RefuseLockedPunchDays(Engine& db, const std::vector<PunchToJudge>& punches, const QString& outcome)
{
    if (punches.empty()) return;
    // (no day near them locked, the common case: nothing to judge)
    qint64 first = 0, last = 0;
    bool any = false;
    for (const PunchToJudge& p : punches) {
        // As in DaysOfPunches, a punch with no time and no judgement has no day that could be
        // locked.
        if (p.at == 0 && !p.judged) continue;
        first = any ? std::min(first, p.at / 86400) : p.at / 86400;
        last = any ? std::max(last, p.at / 86400) : p.at / 86400;
        any = true;
    }
    if (!any) return;
    // The locked days are asked for one day wider on each side, since a punch can belong to the
    // day before or after its calendar day.
    QSet<QString> near = paidonce::LockedUploadedDays(db, QDate::fromJulianDay(first - 1), QDate::fromJulianDay(last + 1));
    if (near.isEmpty()) return;
    QSet<qint64> nearDays;
    // Locked days come back as text and are compared by Julian number.
    for (const QString& d : near) nearDays.insert(NaiveDateTime(d).date().toJulianDay());
    // only a punch whose calendar day or a day either side is locked may belong to a locked day;
    // they are judged with the punches sent with them over the days that can pair with them
    qint64 judgedFrom = 0, judgedTo = -1;
    // judgedTo starting below judgedFrom marks an empty range. For example, near punches on days
    // 100 and 105 give the range 100 to 105.
    for (const PunchToJudge& p : punches) {
        if (p.at == 0 && !p.judged) continue;
        const qint64 calendar = p.at / 86400;
        if (!nearDays.contains(calendar - 1) && !nearDays.contains(calendar) && !nearDays.contains(calendar + 1)) continue;
        judgedFrom = judgedTo < judgedFrom ? calendar : std::min(judgedFrom, calendar);
        judgedTo = std::max(judgedTo, calendar);
    }
    if (judgedTo < judgedFrom) return;
    std::vector<PunchToJudge> judged;
    for (const PunchToJudge& p : punches) {
        if (p.at == 0 && !p.judged) continue;
        const qint64 calendar = p.at / 86400;
        // The range is widened by kPunchDayContextDays plus one on each side, so the example
        // collects punches of days 96 to 109, letting the earlier ones pair with the judged ones.
        if (calendar >= judgedFrom - kPunchDayContextDays - 1 && calendar <= judgedTo + kPunchDayContextDays + 1) judged.push_back(p);
    }
    QSet<QString> locked;
    for (const QDate& day : DaysOfPunches(db, judged))
        if (day.isValid() && nearDays.contains(day.toJulianDay())) locked.insert(StoredText(day));
    if (!locked.isEmpty()) throw ServerError(paidonce::LockedDaysText(locked, outcome));
}

} // namespace tallora::server
