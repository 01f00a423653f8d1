#pragma once
// The five reports over a day's punches (Failed Logs 5, Incomplete Logs 31, Without Logs for
// Whole Day 32, Failure to Punch 33, Logs on Rest Day 44) worked out here from the stored punches
// and schedules, line by line, to compare with what the reports list.
//
// A punch is one processing reads: its direction is exactly "I" or "O". Its day: the days whose
// working rows (a time in and out and a shift neither a rest day nor a paid leave) or filed
// overtime have a window holding it (four hours before the row's or filing's start to four hours
// after its end); those whose row or filing holds it within its own times come first; of those
// an IN goes to the latest, an OUT to the earliest; a punch none holds to its calendar day. A
// day's INs and OUTs pair when, in time order, they alternate from an IN to an OUT.
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportExport.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tallora::test {

// One line as "employee|date|the report's other cells", the day of the week left out.
using PunchReportLines = std::multiset<QString>;

// The lines a report lists: its detail lines, the employee taken from the group text, the first
// `cells` columns (the date first, then the weekday, left out).
inline PunchReportLines ListedPunchLines(const reports::PreparedReport& report, int cells)
{
    PunchReportLines out;
    reports::ExportLines lines(report);
    for (const reports::ExportLine& l : lines.All()) {
        if (l.kind != reports::ReportLine::Detail) continue;
        const QStringList row = l.cells.mid(lines.GroupColumns());
        QStringList key{l.cells.value(0).section(QLatin1Char(' '), 0, 0), row.value(0)};
        key << row.mid(2, cells - 2);
        out.insert(key.join(QLatin1Char('|')));
    }
    return out;
}

// The lines in order, as GoogleTest prints them.
inline std::vector<std::string> Printed(const PunchReportLines& lines)
{
    std::vector<std::string> out;
    for (const QString& l : lines) out.push_back(l.toStdString());
    return out;
}

// The cells compared of each report (the date, the weekday and those after it).
inline int PunchReportCells(int code)
{
    switch (code) {
    case 5: return 6;    // DATE DAY SHIFT INS OUTS REMARKS
    case 31: return 5;   // DATE DAY SHIFT EXPECTED PUNCHES
    case 32: return 3;   // DATE DAY SHIFT
    case 33: return 5;   // DATE DAY INS OUTS REMARKS
    case 44: return 6;   // DATE DAY SHIFT FIRST LOG LAST LOG PUNCHES
    }
    return 0;
}

// What the five reports should list for from..to. `rows` runs a query and gives its rows as
// texts; `restDays` are the days the rest-day report reads (employee, "yyyy-MM-dd", shift code),
// one for each of the DTR preparation's rows on a rest day.
inline std::map<int, PunchReportLines> ExpectedPunchReports(const std::function<std::vector<QStringList>(const QString&)>& rows,
                                                            QDate from, QDate to,
                                                            const std::vector<std::array<QString, 3>>& restDays)
{
    const QString stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    auto iso = [](QDate d) { return d.toString(Qt::ISODate); };
    auto mdy = [](const QString& day) { return QDate::fromString(day, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy")); };
    QSet<QString> employees;
    for (const QStringList& r : rows(QStringLiteral("SELECT Empnum FROM tbcMaster"))) employees << r[0];

    struct Sched {
        QString day, code;
        QDateTime in, out;
        bool working = false, timed = false;
    };
    std::map<QString, std::vector<Sched>> schedules;
    for (const QStringList& r : rows(QStringLiteral(
             "SELECT s.Empnum, substr(s.sDate, 1, 10), IFNULL(s.Code, ''), IFNULL(s.TimeIn, ''), IFNULL(s.TimeOut, ''), "
             "IFNULL(k.RestDay, 0), IFNULL(k.PayType, '1') FROM tbtMultiSched s JOIN tbcShifts k ON k.Code = s.Code "
             "WHERE s.sDate >= '%1' AND s.sDate < '%2'").arg(iso(from.addDays(-3)), iso(to.addDays(4))))) {
        Sched s{r[1], r[2], QDateTime::fromString(r[3].left(19), stamp), QDateTime::fromString(r[4].left(19), stamp)};
        s.working = r[5].toInt() == 0 && r[6] != QLatin1String("2");
        s.timed = s.working && s.in.isValid() && s.out.isValid();
        schedules[r[0]].push_back(s);
    }
    // the intervals whose windows hold punches: the timed working rows and the filed overtime
    struct Interval {
        QString day;
        QDateTime from, to;
    };
    std::map<QString, std::vector<Interval>> intervals;
    for (const auto& [emp, list] : schedules)
        for (const Sched& s : list)
            if (s.timed) intervals[emp].push_back({s.day, s.in, s.out});
    for (const QStringList& r : rows(QStringLiteral(
             "SELECT Empnum, substr(OTDate, 1, 10), IFNULL(TimeFrom, ''), IFNULL(TimeTo, '') FROM tbtOvertime "
             "WHERE OTDate >= '%1' AND OTDate < '%2'").arg(iso(from.addDays(-3)), iso(to.addDays(4))))) {
        const Interval o{r[1], QDateTime::fromString(r[2].left(19), stamp), QDateTime::fromString(r[3].left(19), stamp)};
        if (o.from.isValid() && o.to.isValid()) intervals[r[0]].push_back(o);
    }
    struct Punch {
        QDateTime at;
        qint64 id;
        QString direction;
    };
    // employee -> day -> punches in time order
    std::map<QString, std::map<QString, std::vector<Punch>>> days;
    for (const QStringList& r : rows(QStringLiteral("SELECT Empnum, LogDate, LogId, Direction FROM tbtLogSheet "
                                                    "WHERE LogDate >= '%1' AND LogDate < '%2'").arg(iso(from.addDays(-1)), iso(to.addDays(2))))) {
        const Punch p{QDateTime::fromString(r[1].left(19), stamp), r[2].toLongLong(), r[3]};
        if (p.direction != QLatin1String("I") && p.direction != QLatin1String("O")) continue;
        QString day;
        bool inside = false;   // the day's interval holds the punch within its own times
        for (const Interval& s : intervals[r[0]]) {
            if (p.at < s.from.addSecs(-4 * 3600) || p.at > s.to.addSecs(4 * 3600)) continue;
            const bool within = p.at >= s.from && p.at <= s.to;
            if (day.isEmpty() || (within && !inside) ||
                (within == inside && (p.direction == QLatin1String("I") ? s.day > day : s.day < day))) {
                day = s.day;
                inside = within;
            }
        }
        if (day.isEmpty()) day = iso(p.at.date());
        days[r[0]][day].push_back(p);
    }
    for (auto& [emp, byDay] : days)
        for (auto& [day, punches] : byDay)
            std::sort(punches.begin(), punches.end(), [](const Punch& a, const Punch& b) {
                return a.at != b.at ? a.at < b.at : a.id < b.id;
            });
    auto punchesOf = [&](const QString& emp, const QString& day) -> const std::vector<Punch>* {
        const auto e = days.find(emp);
        if (e == days.end()) return nullptr;
        const auto d = e->second.find(day);
        return d == e->second.end() ? nullptr : &d->second;
    };
    auto inRange = [&](const QString& day) { return day >= iso(from) && day <= iso(to); };
    auto line = [](QStringList cells) { return cells.join(QLatin1Char('|')); };

    std::map<int, PunchReportLines> out;
    for (const auto& [emp, byDay] : days) {
        if (!employees.contains(emp)) continue;
        for (const auto& [day, punches] : byDay) {
            if (!inRange(day)) continue;
            int ins = 0, outs = 0, place = 0;
            bool outOfTurn = false;
            for (const Punch& p : punches) {
                const bool in = p.direction == QLatin1String("I"), o = p.direction == QLatin1String("O");
                if (!in && !o) continue;
                ++place;
                (in ? ins : outs) += 1;
                if (in != (place % 2 == 1)) outOfTurn = true;
            }
            // the day's first schedule row by its time in (those without a time in last, the
            // lower code first between rows of the same time), whatever its shift
            QString shift;
            const Sched* first = nullptr;
            auto before = [](const Sched& a, const Sched& b) {
                if (a.in.isValid() != b.in.isValid()) return a.in.isValid();
                if (a.in != b.in) return a.in < b.in;
                return a.code < b.code;
            };
            for (const Sched& s : schedules[emp])
                if (s.day == day && (!first || before(s, *first))) first = &s;
            if (first) shift = first->code;
            if (punches.size() % 2 == 1 || ins == 0 || outs == 0 || ins != outs || outOfTurn) {
                const QString remarks = ins == 0 ? QStringLiteral("NO TIME IN") : outs == 0 ? QStringLiteral("NO TIME OUT")
                                                                                              : QStringLiteral("UNPAIRED LOGS");
                out[5].insert(line({emp, mdy(day), shift, QString::number(ins), QString::number(outs), remarks}));
            }
            if (ins + outs > 0 && (ins == 0 || outs == 0))
                out[33].insert(line({emp, mdy(day), QString::number(ins), QString::number(outs),
                                     outs == 0 ? QStringLiteral("NO TIME OUT") : QStringLiteral("NO TIME IN")}));
        }
    }
    for (const auto& [emp, list] : schedules) {
        if (!employees.contains(emp)) continue;
        std::map<QString, std::vector<const Sched*>> working;   // the working rows of each day
        for (const Sched& s : list)
            if (s.working && inRange(s.day)) working[s.day].push_back(&s);
        for (const auto& [day, rowsOfDay] : working) {
            QString code, timedCode;
            int timed = 0;
            for (const Sched* s : rowsOfDay) {
                if (code.isEmpty() || s->code < code) code = s->code;
                if (s->timed) {
                    ++timed;
                    if (timedCode.isEmpty() || s->code < timedCode) timedCode = s->code;
                }
            }
            const std::vector<Punch>* punches = punchesOf(emp, day);
            const int n = punches ? int(punches->size()) : 0;
            if (n == 0) {
                out[5].insert(line({emp, mdy(day), code, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("NO LOGS")}));
                out[32].insert(line({emp, mdy(day), code}));
            }
            if (timed > 0 && n > 0 && n < 2 * timed)
                out[31].insert(line({emp, mdy(day), timedCode, QString::number(2 * timed), QString::number(n)}));
        }
    }
    for (const auto& [emp, day, code] : restDays) {
        if (!employees.contains(emp) || !inRange(day)) continue;
        const std::vector<Punch>* punches = punchesOf(emp, day);
        std::vector<Punch> own;   // the rest day's punches of its own calendar day
        if (punches)
            for (const Punch& p : *punches)
                if (iso(p.at.date()) == day) own.push_back(p);
        if (own.empty()) continue;
        out[44].insert(line({emp, mdy(day), code, own.front().at.toString(QStringLiteral("HH:mm")),
                             own.back().at.toString(QStringLiteral("HH:mm")), QString::number(own.size())}));
    }
    return out;
}

} // namespace tallora::test
