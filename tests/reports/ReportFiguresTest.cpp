// The figures the reports export, on the demo after "Process all", against the stored rows read
// with SQL of their own: leave days and times late or short count days, not rows; a day without a
// processed row is never absent; the schedule's times are headed as such and the detailed
// tardiness shows the punch it counted from; an empty report's files say so; the workbook holds
// the DTR's times as times.
#include "core/clsPayrollSetup.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportExport.h"
#include "tests/reports/DemoReportsFixture.h"
#include "tests/reports/PunchDays.h"
#include "tests/reports/WorkbookCells.h"
#include "tests/support/Printers.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <cmath>

using namespace tallora;
using namespace tallora::reports;

namespace {

// A report as its CSV export holds it: the column heads and every line.
struct Exported {
    QStringList header;
    std::vector<QStringList> lines;
    int Col(const char* caption) const { return int(header.indexOf(QString::fromLatin1(caption))); }
};

QStringList CsvFields(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) field += line[++i];
            else if (c == QLatin1Char('"')) quoted = false;
            else field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    out << field;
    return out;
}

QString Iso(const QString& mdy) { return QDate::fromString(mdy, QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate); }
QString Hhmm(int minutes) { return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0')); }
int Minutes(const QString& hhmm) { return hhmm.isEmpty() ? 0 : int(DurationMinutes(hhmm).value_or(-1)); }
QString Days(double d) { return QString::number(d, 'f', 2); }
bool IsEmployee(const QString& cell) { return QRegularExpression(QStringLiteral("^\\d{6}$")).match(cell).hasMatch(); }

// The stored rows, read plainly, and what each report's figures should be, worked out here from
// them: the crawl below compares every figure of every report over processed days or leave rows
// with these.
struct StoredRow {
    QString emp, day, kind;   // day as yyyy-MM-dd
    QString code;
    bool leave = false;
    int sched = 0, tardy = 0, under = 0, work = 0, night = 0, holidayNight = 0, holiday = 0;
};
struct ScheduleRow {
    QString emp, day, code;
    bool leave = false;
    double minutes = 0;
    QDateTime encoded;
};
using PerEmployee = QMap<QString, double>;

class StoredFigures {
public:
    using Query = std::function<std::vector<QStringList>(const QString&)>;
    StoredFigures(const Query& query, QDate from, QDate to) : from_(from), to_(to)
    {
        auto read = [&](const char* table) {
            std::vector<StoredRow> out;
            for (const QStringList& r : query(QStringLiteral(
                     "SELECT d.Empnum, substr(d.TransDate, 1, 10), d.Kind, IFNULL(d.ShiftCode, ''), IFNULL(s.PayType, '1'), "
                     "IFNULL(d.SchedMin, 0), IFNULL(d.TardyMin, 0), IFNULL(d.UndertimeMin, 0), IFNULL(d.WorkMin, 0), IFNULL(d.NPMin, 0), "
                     "IFNULL(d.NP2Min, 0) + IFNULL(d.NP3Min, 0), IFNULL(d.HolidayMin, 0) + IFNULL(d.Holiday2Min, 0) "
                     "FROM %1 d LEFT JOIN tbcShifts s ON s.Code = d.ShiftCode").arg(QLatin1String(table))))
                out.push_back({r[0], r[1], r[2], r[3], r[4] == QLatin1String("2"), r[5].toInt(), r[6].toInt(), r[7].toInt(),
                               r[8].toInt(), r[9].toInt(), r[10].toInt(), r[11].toInt()});
            return out;
        };
        rows_ = read("tbtDataMonth");
        late_ = read("tbtDataMonth_LatePayroll");
        const QString stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        for (const QStringList& r : query(QStringLiteral(
                 "SELECT s.Empnum, substr(s.sDate, 1, 10), s.Code, IFNULL(k.PayType, '1'), IFNULL(s.TimeIn, ''), IFNULL(s.TimeOut, ''), "
                 "IFNULL(s.EncodedDate, '') FROM tbtMultiSched s LEFT JOIN tbcShifts k ON k.Code = s.Code"))) {
            const QDateTime in = QDateTime::fromString(r[4], stamp), out = QDateTime::fromString(r[5], stamp);
            const double minutes = in.isValid() && out.isValid() && out > in ? in.secsTo(out) / 60.0 : 0;
            schedules_.push_back({r[0], r[1], r[2], r[3] == QLatin1String("2"), minutes, QDateTime::fromString(r[6], stamp)});
        }
        for (const StoredRow& r : rows_) processedDays_[Key(r.emp, r.day)].push_back(&r);
        for (const ScheduleRow& s : schedules_) scheduledDays_[Key(s.emp, s.day)].push_back(&s);
    }

    const std::vector<StoredRow>& Rows() const { return rows_; }
    bool InRange(const QString& day) const { return day >= from_.toString(Qt::ISODate) && day <= to_.toString(Qt::ISODate); }

    // The share of leave `code` in an employee's day: its leave minutes over all its scheduled
    // minutes (1 for a day without any), from the processed working rows on a day with a
    // processed row, else from the schedule.
    double Share(const QString& emp, const QString& day, const QString& code) const
    {
        double all = 0, leave = 0;
        bool has = false;
        const auto processed = processedDays_.find(Key(emp, day));
        if (processed != processedDays_.end()) {
            for (const StoredRow* r : processed->second)
                if (r->kind == QLatin1String("W")) {
                    all += r->sched;
                    if (r->code == code) leave += r->sched, has = true;
                }
        } else if (const auto s = scheduledDays_.find(Key(emp, day)); s != scheduledDays_.end()) {
            for (const ScheduleRow* r : s->second) {
                all += r->minutes;
                if (r->code == code) leave += r->minutes, has = true;
            }
        }
        return all > 0 ? leave / all : (has ? 1 : 0);
    }
    // The leave days from `lo` to `hi`: employee, day and code, a processed day's from its rows.
    std::set<std::tuple<QString, QString, QString>> LeaveDays(const QString& lo, const QString& hi) const
    {
        std::set<std::tuple<QString, QString, QString>> out;
        for (const StoredRow& r : rows_)
            if (r.kind == QLatin1String("W") && r.leave && r.day >= lo && r.day <= hi) out.insert({r.emp, r.day, r.code});
        for (const ScheduleRow& s : schedules_)
            if (s.leave && s.day >= lo && s.day <= hi && !processedDays_.count(Key(s.emp, s.day))) out.insert({s.emp, s.day, s.code});
        return out;
    }
    PerEmployee LeaveDaysOf(const std::set<std::tuple<QString, QString, QString>>& days, const QStringList& codes = {},
                            bool others = false) const
    {
        PerEmployee out;
        for (const auto& [emp, day, code] : days) {
            const bool named = codes.contains(code);
            if (codes.isEmpty() || named != others) out[emp] += Share(emp, day, code);
        }
        return out;
    }
    // The late-filed leave days: filed after their day, up to the end of the range, within the
    // month before it.
    std::set<std::tuple<QString, QString, QString>> LateFiledLeaveDays() const
    {
        std::set<std::tuple<QString, QString, QString>> out;
        const QDateTime since(from_.addDays(-31), QTime(0, 0));
        for (const ScheduleRow& s : schedules_)
            if (s.leave && s.encoded.isValid() && s.encoded.date().toString(Qt::ISODate) > s.day &&
                s.day <= to_.toString(Qt::ISODate) && s.encoded >= since)
                out.insert({s.emp, s.day, s.code});
        return out;
    }

    // Sums a value of the range's rows that pass, per employee (listing each employee with one).
    template <class Pass, class Value>
    static PerEmployee Sum(const std::vector<StoredRow>& rows, const StoredFigures& f, Pass pass, Value value)
    {
        PerEmployee out;
        for (const StoredRow& r : rows)
            if (f.InRange(r.day) && pass(r)) out[r.emp] += value(r);
        return out;
    }
    // Counts the range's days whose rows pass, per employee.
    template <class Pass>
    PerEmployee DaysWhere(Pass pass) const
    {
        PerEmployee out;
        for (const auto& [key, rows] : processedDays_)
            if (InRange(rows.front()->day) && pass(rows)) out[rows.front()->emp] += 1;
        return out;
    }
    // Calls fn with the rows of each processed day of the range.
    template <class Fn>
    void ForEachDay(Fn fn) const
    {
        for (const auto& [key, rows] : processedDays_)
            if (InRange(rows.front()->day)) fn(rows);
    }
    // Per employee and day, the tardy minutes of the days late within lo..hi.
    std::map<QString, std::map<QString, int>> TardyDays(const QString& lo, const QString& hi) const
    {
        std::map<QString, std::map<QString, int>> out;
        for (const StoredRow& r : rows_)
            if (r.kind == QLatin1String("W") && r.tardy > 0 && r.day >= lo && r.day <= hi) out[r.emp][r.day] += r.tardy;
        return out;
    }

    QDate From() const { return from_; }
    QDate To() const { return to_; }
    const std::vector<StoredRow>& Late() const { return late_; }

private:
    static QString Key(const QString& emp, const QString& day) { return emp + QLatin1Char(' ') + day; }
    QDate from_, to_;
    std::vector<StoredRow> rows_, late_;
    std::vector<ScheduleRow> schedules_;
    std::map<QString, std::vector<const StoredRow*>> processedDays_;
    std::map<QString, std::vector<const ScheduleRow*>> scheduledDays_;
};

// Every figure of every report that takes processed days or leave rows, per employee, as the
// stored rows give it: by report code and column caption.
std::map<int, std::map<QString, PerEmployee>> ExpectedFigures(const StoredFigures& f)
{
    using R = StoredRow;
    using Day = std::vector<const StoredRow*>;
    auto W = [](const R& r) { return r.kind == QLatin1String("W"); };
    auto O = [](const R& r) { return r.kind == QLatin1String("O"); };
    auto any = [](const R&) { return true; };
    auto sum = [&](auto pass, int R::*value) { return StoredFigures::Sum(f.Rows(), f, pass, [value](const R& r) { return r.*value; }); };
    auto lateSum = [&](auto pass, int R::*value) { return StoredFigures::Sum(f.Late(), f, pass, [value](const R& r) { return r.*value; }); };
    auto daysWith = [&](int R::*value) {
        return f.DaysWhere([&](const Day& d) {
            return std::any_of(d.begin(), d.end(), [&](const R* r) { return r->kind == QLatin1String("W") && r->*value > 0; });
        });
    };
    // A processed working day (not a paid leave) with scheduled minutes and no minute of work.
    auto absent = [](const Day& d) {
        int sched = 0, work = 0;
        for (const R* r : d)
            if (r->kind == QLatin1String("W") && !r->leave) sched += r->sched, work += r->work;
        return sched > 0 && work == 0;
    };
    const QString from = f.From().toString(Qt::ISODate), to = f.To().toString(Qt::ISODate);

    const PerEmployee tardy = sum(W, &R::tardy), timesTardy = daysWith(&R::tardy);
    const PerEmployee under = sum(W, &R::under), timesUnder = daysWith(&R::under);
    PerEmployee absentMinutes, absentShare;
    const PerEmployee absentDays = f.DaysWhere(absent);
    // (the absent day's minutes, and its share of the day: a half-day leave leaves one half)
    f.ForEachDay([&](const Day& d) {
        if (!absent(d)) return;
        int all = 0, absentSched = 0;
        for (const R* r : d)
            if (r->kind == QLatin1String("W")) all += r->sched, absentSched += r->leave ? 0 : r->sched;
        absentMinutes[d.front()->emp] += absentSched;
        absentShare[d.front()->emp] += double(absentSched) / all;
    });
    const PerEmployee worked = f.DaysWhere([](const Day& d) {
        return std::any_of(d.begin(), d.end(), [](const R* r) { return r->kind == QLatin1String("W") && r->work > 0; });
    });

    const auto leaveDays = f.LeaveDays(from, to);
    const auto lateFiled = f.LateFiledLeaveDays();
    const PerEmployee allLeave = f.LeaveDaysOf(leaveDays);
    // the year to the end of the range (the year the range ends in), for the employees on leave
    // in the range
    const auto yearDays = f.LeaveDays(QDate(f.To().year(), 1, 1).toString(Qt::ISODate), to);
    auto ofListed = [&](PerEmployee year) {
        for (auto it = year.begin(); it != year.end();) it = allLeave.contains(it.key()) ? std::next(it) : year.erase(it);
        return year;
    };

    // Months: the days late within lo..hi, per employee and month, of the months over a limit (two
    // hours late, or ten days), from the month `since` on.
    auto months = [&](const QString& lo, bool tenDays, const QString& since, bool minutes) {
        PerEmployee out;
        for (const auto& [emp, days] : f.TardyDays(lo, to)) {
            std::map<QString, std::pair<int, int>> byMonth;
            for (const auto& [day, m] : days) byMonth[day.left(7)].first += 1, byMonth[day.left(7)].second += m;
            for (const auto& [month, v] : byMonth)
                if (month >= since && (tenDays ? v.first >= 10 : v.second >= 120)) out[emp] += minutes ? v.second : v.first;
        }
        return out;
    };
    // Windows: the most of `what` within `span` days from a day late, of the employees whose most
    // reaches `limit`.
    enum What { Times, Over10, Minutes };
    auto windows = [&](int span, What what, int limit) {
        PerEmployee out;
        for (const auto& [emp, days] : f.TardyDays(from, to)) {
            int most = 0;
            for (auto first = days.begin(); first != days.end(); ++first) {
                const QString& start = first->first;
                const QString end = QDate::fromString(start, Qt::ISODate).addDays(span).toString(Qt::ISODate);
                int v = 0;
                for (const auto& [day, m] : days)
                    if (day >= start && day < end) v += what == Times ? 1 : what == Over10 ? (m > 10 ? 1 : 0) : m;
                most = std::max(most, v);
            }
            if (most >= limit) out[emp] = most;
        }
        return out;
    };
    const QString month = from.left(7), yearStart = QDate(f.From().year(), 1, 1).toString(Qt::ISODate);
    PerEmployee withoutTardy;
    for (auto it = worked.cbegin(); it != worked.cend(); ++it)
        if (tardy.value(it.key()) == 0 && it.value() > 0) withoutTardy[it.key()] = it.value();
    auto both = [](PerEmployee a, const PerEmployee& b) {   // a's figures, listing b's employees too
        for (auto it = b.cbegin(); it != b.cend(); ++it) a[it.key()] += 0;
        return a;
    };

    std::map<QString, PerEmployee> dtr = {
        {QStringLiteral("TARDY"), tardy},
        {QStringLiteral("UNDERTIME"), under},
        {QStringLiteral("WORK"), sum(W, &R::work)},
        {QStringLiteral("OVERTIME"), sum(O, &R::work)},
        {QStringLiteral("NIGHT"), sum(any, &R::night)},
        {QStringLiteral("HOL NIGHT"), sum(any, &R::holidayNight)},
        {QStringLiteral("HOLIDAY"), sum(any, &R::holiday)},
    };
    std::map<QString, PerEmployee> summary = dtr;
    summary[QStringLiteral("WORKED")] = worked;
    summary[QStringLiteral("ABSENT")] = absentDays;
    summary[QStringLiteral("SCHEDULED")] = sum(W, &R::sched);

    return {
        {2, {{QStringLiteral("SCHEDULED (H:MM)"), absentMinutes}, {QStringLiteral("DAYS"), absentDays}}},
        {3, {{QStringLiteral("TIMES TARDY"), timesTardy}, {QStringLiteral("TOTAL TARDINESS (H:MM)"), tardy}}},
        {4, {{QStringLiteral("OVERTIME"), sum(O, &R::work)}, {QStringLiteral("NIGHT"), sum(O, &R::night)},
             {QStringLiteral("HOL NIGHT"), sum(O, &R::holidayNight)}, {QStringLiteral("HOLIDAY"), sum(O, &R::holiday)}}},
        {9, {{QStringLiteral("DAYS"), allLeave}}},
        {12, dtr},
        {13, {{QStringLiteral("TIMES UNDERTIME"), timesUnder}, {QStringLiteral("TOTAL UNDERTIME (H:MM)"), under}}},
        {17, {{QStringLiteral("TIMES TARDY"), months(from, false, month, false)}, {QStringLiteral("TARDINESS (H:MM)"), months(from, false, month, true)}}},
        {18, {{QStringLiteral("DAYS"), allLeave}}},
        {21, {{QStringLiteral("DAYS"), f.LeaveDaysOf(leaveDays, {QStringLiteral("VL")})}}},
        {24, {{QStringLiteral("DAYS"), f.LeaveDaysOf(lateFiled)}}},
        {25, {{QStringLiteral("DAYS"), f.LeaveDaysOf(lateFiled, {QStringLiteral("VL")})}}},
        {28, {{QStringLiteral("TARDY"), lateSum(any, &R::tardy)}, {QStringLiteral("UNDERTIME"), lateSum(any, &R::under)},
              {QStringLiteral("WORK"), lateSum(W, &R::work)}, {QStringLiteral("OVERTIME"), lateSum(O, &R::work)},
              {QStringLiteral("NIGHT"), lateSum(any, &R::night)}, {QStringLiteral("HOL NIGHT"), lateSum(any, &R::holidayNight)},
              {QStringLiteral("HOLIDAY"), lateSum(any, &R::holiday)}}},
        {29, {{QStringLiteral("TIMES TARDY"), both(timesTardy, timesUnder)}, {QStringLiteral("TARDINESS"), both(tardy, under)},
              {QStringLiteral("TIMES UNDERTIME"), both(timesUnder, timesTardy)}, {QStringLiteral("UNDERTIME"), both(under, tardy)}}},
        {30, {{QStringLiteral("DAYS WORKED"), withoutTardy}}},
        {34, {{QStringLiteral("TIMES TARDY"), months(from, true, month, false)}, {QStringLiteral("TARDINESS (H:MM)"), months(from, true, month, true)}}},
        {35, {{QStringLiteral("TIMES TARDY"), months(yearStart, false, month, false)}, {QStringLiteral("TARDINESS (H:MM)"), months(yearStart, false, month, true)}}},
        {36, {{QStringLiteral("TIMES TARDY"), months(yearStart, true, month, false)}, {QStringLiteral("TARDINESS (H:MM)"), months(yearStart, true, month, true)}}},
        {37, {{QStringLiteral("TIMES OVER 10 MINS"), windows(15, Over10, 3)}}},
        {38, {{QStringLiteral("TIMES TARDY"), windows(30, Times, 5)}}},
        {39, {{QStringLiteral("TARDINESS (H:MM)"), windows(15, Minutes, 45)}}},
        {40, {{QStringLiteral("TARDY"), tardy}, {QStringLiteral("TIMES"), timesTardy}}},
        {41, {{QStringLiteral("UNDERTIME"), under}, {QStringLiteral("TIMES"), timesUnder}}},
        {42, {{QStringLiteral("LEAVE"), allLeave}, {QStringLiteral("ABSENT"), absentShare}}},
        {46, {{QStringLiteral("VL"), f.LeaveDaysOf(leaveDays, {QStringLiteral("VL")})},
              {QStringLiteral("SL"), f.LeaveDaysOf(leaveDays, {QStringLiteral("SL")})},
              {QStringLiteral("OTHER"), f.LeaveDaysOf(leaveDays, {QStringLiteral("VL"), QStringLiteral("SL")}, true)},
              {QStringLiteral("VL IN THE YEAR"), ofListed(f.LeaveDaysOf(yearDays, {QStringLiteral("VL")}))},
              {QStringLiteral("SL IN THE YEAR"), ofListed(f.LeaveDaysOf(yearDays, {QStringLiteral("SL")}))}}},
        {47, summary},
    };
}

class ReportFigures : public test::DemoReports {
protected:
    QDate From() const { return QDate::fromString(Ctx().gPayrollSetup().StartDate(), QStringLiteral("MM/dd/yyyy")); }
    QDate To() const { return QDate::fromString(Ctx().gPayrollSetup().EndDate(), QStringLiteral("MM/dd/yyyy")); }
    // The period's ends as the stored rows hold dates: from, and the day after the end.
    QString Lo() const { return From().toString(Qt::ISODate); }
    QString Hi() const { return To().addDays(1).toString(Qt::ISODate); }

    // Opens a catalogued report through the parameter screen for the range (the reports of one
    // leave code for vacation leave).
    const PreparedReport& Open(int code, QDate from, QDate to)
    {
        frmReportOption& r = frmReportOption::Instance();
        r.setDateFrom(from.toString(QStringLiteral("MM/dd/yyyy")));
        r.setDateTo(to.toString(QStringLiteral("MM/dd/yyyy")));
        r.setReportCode(code);
        r.Show();
        const size_t before = Reports().Viewers().size();
        auto* form = Screens().Find<frmReportOptionForm>();
        if (FindReport(code)->needsScheduleCode) {
            form->txtReport[4]->setText(QStringLiteral("VL"));
            form->lblDescription[4]->setText(QStringLiteral("Vacation Leave"));
        }
        form->cmdOK_Click();
        // closed, so that the next report takes its own dates (an open screen keeps its pickers')
        Screens().Unload<frmReportOptionForm>();
        const auto viewers = Reports().Viewers();
        EXPECT_GT(viewers.size(), before) << "report " << code;
        return *viewers.back()->Report();
    }
    Exported Csv(const PreparedReport& report)
    {
        const QString file = dir.filePath(QStringLiteral("report.csv"));
        EXPECT_TRUE(ExportCsv(report, file));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        Exported e;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i) {
            if (i == 0) e.header = CsvFields(lines[i]);
            else e.lines.push_back(CsvFields(lines[i]));
        }
        return e;
    }
    Exported Csv(int code, QDate from, QDate to) { return Csv(Open(code, from, to)); }
    Exported Csv(int code) { return Csv(code, From(), To()); }

    // Per employee, the cells of a summary report's detail lines (its employee number column).
    static QMap<QString, QStringList> ByEmployee(const Exported& e)
    {
        QMap<QString, QStringList> out;
        const int no = e.Col("EMPLOYEE NO.");
        for (const QStringList& l : e.lines)
            if (IsEmployee(l.value(no))) out[l.value(no)] = l;
        return out;
    }
    // Per employee, the totals line of a report grouped by employee (the group text begins with
    // the number).
    static QMap<QString, QStringList> TotalsByEmployee(const Exported& e)
    {
        QMap<QString, QStringList> out;
        for (const QStringList& l : e.lines)
            if (l.contains(QStringLiteral("TOTAL")) && !l.value(0).isEmpty()) out[l.value(0).section(QLatin1Char(' '), 0, 0)] = l;
        return out;
    }
    static QStringList GrandTotal(const Exported& e)
    {
        for (const QStringList& l : e.lines)
            if (l.contains(QStringLiteral("GRAND TOTAL"))) return l;
        return {};
    }

    // The demo's first employee on vacation leave in the period (by number) is not processed:
    // his leave days count from his schedule. Of the employees without leave in the period, the
    // first with a split day shift (08:00-12:00 and 13:00-17:00) takes the morning of his first
    // such day as vacation leave (a half day).
    QString notProcessed, halfDay;
    void HalfDayLeaveAndAnEmployeeNotProcessed()
    {
        notProcessed = Scalar(QStringLiteral("SELECT MIN(Empnum) FROM tbtMultiSched WHERE Code = 'VL' AND sDate >= '%1' "
                                             "AND sDate < '%2'").arg(Lo(), Hi()));
        ASSERT_FALSE(notProcessed.isEmpty()) << "vacation leave in the period";
        const auto split = Rows(QStringLiteral(
            "SELECT d.Empnum, substr(d.TransDate, 1, 10) FROM tbtDataMonth d WHERE d.Kind = 'W' AND d.ShiftCode = 'D8' "
            "AND substr(d.TimeIn, 12, 5) = '08:00' AND substr(d.TimeOut, 12, 5) = '12:00' "
            "AND d.TransDate >= '%1' AND d.TransDate < '%2' AND d.Empnum <> '%3' AND d.Empnum NOT IN (SELECT Empnum FROM tbtMultiSched "
            "WHERE Code IN ('VL', 'SL') AND sDate >= '%1' AND sDate < '%2') ORDER BY d.Empnum, d.TransDate LIMIT 1")
                                   .arg(Lo(), Hi(), notProcessed));
        ASSERT_EQ(split.size(), 1u) << "a split day shift";
        halfDay = split[0][0];
        const QString day = split[0][1];
        Sql(QStringLiteral("UPDATE tbtDataMonth SET ShiftCode = 'VL', Type = '2' WHERE Empnum = '%2' AND Kind = 'W' "
                           "AND TransDate = '%1 00:00:00' AND TimeIn = '%1 08:00:00'").arg(day, halfDay));
        ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '%2' AND ShiftCode = 'VL' "
                                       "AND TransDate = '%1 00:00:00'").arg(day, halfDay)), 1);
        Sql(QStringLiteral("DELETE FROM tbtDataMonth WHERE Empnum = '%1'").arg(notProcessed));
    }

    // Night overtime: an employee who works on the period's holiday works four hours' overtime
    // into its night (night minutes on a holiday), and another hour of night overtime on the
    // ordinary day before it.
    void NightOvertimeOnAHoliday()
    {
        const QString holiday = Scalar(QStringLiteral("SELECT substr(HolidayDate, 1, 10) FROM tbcHoliday WHERE HolidayDate >= '%1' "
                                                      "AND HolidayDate < '%2' ORDER BY HolidayDate LIMIT 1").arg(Lo(), Hi()));
        ASSERT_FALSE(holiday.isEmpty()) << "a holiday in the period";
        const QString before = QDate::fromString(holiday, Qt::ISODate).addDays(-1).toString(Qt::ISODate);
        const QString emp = Scalar(QStringLiteral("SELECT Empnum FROM tbtDataMonth WHERE Kind = 'W' AND WorkMin > 0 "
                                                  "AND TransDate = '%1 00:00:00' ORDER BY Empnum LIMIT 1").arg(holiday));
        ASSERT_FALSE(emp.isEmpty()) << "someone working on the holiday";
        const QString shift = Scalar(QStringLiteral("SELECT ShiftCode FROM tbtDataMonth WHERE Empnum = '%1' AND Kind = 'W' "
                                                    "AND TransDate = '%2 00:00:00' LIMIT 1").arg(emp, holiday));
        Sql(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, "
                           "Type, ShiftCode, NPMin, Kind, HolidayMin, Holiday2Min, NP2Min, NP3Min) VALUES "
                           "('%1', '%2 00:00:00', '%2 20:00:00', '%3 00:00:00', 0, 0, 0, 240, '1', '%5', 0, 'O', 240, 0, 120, 0), "
                           "('%1', '%4 00:00:00', '%4 22:00:00', '%4 23:00:00', 0, 0, 0, 60, '1', '%5', 60, 'O', 0, 0, 0, 0)")
                .arg(emp, holiday, QDate::fromString(holiday, Qt::ISODate).addDays(1).toString(Qt::ISODate), before, shift));
    }

    // A vacation leave day on `earlier` for an employee with vacation leave in the period.
    QString LeaveOn(const QDate& earlier)
    {
        const QString emp = Scalar(QStringLiteral("SELECT Empnum FROM tbtMultiSched WHERE Code = 'VL' AND sDate >= '%1' AND sDate < '%2' "
                                                  "ORDER BY Empnum LIMIT 1").arg(Lo(), Hi()));
        EXPECT_FALSE(emp.isEmpty());
        const QString day = earlier.toString(Qt::ISODate);
        Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, DepartmentCode, Posted) "
                           "SELECT Empnum, '%2 00:00:00', 'VL', '%2 08:00:00', '%2 17:00:00', DepartmentCode, '1' FROM tbcMaster "
                           "WHERE Empnum = '%1'").arg(emp, day));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '%1' AND sDate = '%2 00:00:00'").arg(emp, day)), 1);
        return emp;
    }

    // For each limit of the tardiness reports, one employee exactly on it and one just under it:
    // five employees' minutes late, one working day after another from the period's first (the
    // period is within one month and 15 days). Times late, minutes in all, times over 10 minutes:
    //   A  10 times, 0:10, none over 10      on "10 times"
    //   B   9 times, 0:45, once over 10      under "10 times", on "45 minutes or more"
    //   C   5 times, 0:44, 3 times over 10   under "45 minutes", on "3 times over 10" and "5 times"
    //   D   4 times, 2:00, twice over 10     under "3 times over 10" (one day of 10 minutes) and
    //                                        "5 times", on "2 hours"
    //   E   2 times, 1:59                    under "2 hours"
    // The five are those with the most processed working days (but `taken` and the employee not
    // processed), late on no other day.
    std::vector<QString> OnAndUnderEachLimit(const QString& taken)
    {
        const std::vector<std::vector<int>> late = {
            {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
            {1, 1, 1, 1, 1, 1, 1, 1, 37},
            {11, 11, 11, 10, 1},
            {55, 54, 10, 1},
            {60, 59},
        };
        const auto employees = Rows(QStringLiteral("SELECT Empnum FROM tbtDataMonth WHERE Kind = 'W' AND TransDate >= '%1' "
                                                   "AND TransDate < '%2' AND Empnum NOT IN ('%3', '%5') GROUP BY Empnum "
                                                   "ORDER BY COUNT(DISTINCT TransDate) DESC, Empnum LIMIT %4")
                                        .arg(Lo(), Hi(), taken).arg(late.size()).arg(notProcessed));
        std::vector<QString> out;
        EXPECT_EQ(employees.size(), late.size());
        for (size_t i = 0; i < late.size() && i < employees.size(); ++i) {
            const QString emp = employees[i][0];
            Sql(QStringLiteral("UPDATE tbtDataMonth SET TardyMin = 0 WHERE Empnum = '%1'").arg(emp));
            // the first row of each of his working days, in day order
            const auto rows = Rows(QStringLiteral("SELECT MIN(DataMonthId) FROM tbtDataMonth WHERE Empnum = '%1' AND Kind = 'W' "
                                                  "AND TransDate >= '%2' AND TransDate < '%3' GROUP BY TransDate ORDER BY TransDate")
                                       .arg(emp, Lo(), Hi()));
            EXPECT_GE(rows.size(), late[i].size());
            for (size_t k = 0; k < late[i].size() && k < rows.size(); ++k)
                Sql(QStringLiteral("UPDATE tbtDataMonth SET TardyMin = %1 WHERE DataMonthId = %2").arg(late[i][k]).arg(rows[k][0]));
            out.push_back(emp);
        }
        return out;
    }

    QTemporaryDir dir;
};

// A whole leave day on a split shift is two processed rows and counts one day; a half day (the
// morning a leave, the afternoon work) counts one half; an employee whose days are not processed
// counts his leave days from the schedule, the same way.
TEST_F(ReportFigures, TheLeaveSummaryCountsDaysNotRows)
{
    HalfDayLeaveAndAnEmployeeNotProcessed();
    const int scheduledVl = Count(QStringLiteral("SELECT COUNT(DISTINCT substr(sDate, 1, 10)) FROM tbtMultiSched "
                                                 "WHERE Empnum = '%3' AND Code = 'VL' AND sDate >= '%1' AND sDate < '%2'")
                                      .arg(Lo(), Hi(), notProcessed));

    // The processed days: each leave's scheduled minutes over the day's.
    QMap<QString, std::array<double, 3>> expected;   // VL, SL, other
    for (const QStringList& d : Rows(QStringLiteral(
             "SELECT d.Empnum, SUM(d.SchedMin), SUM(CASE WHEN d.ShiftCode = 'VL' THEN d.SchedMin ELSE 0 END), "
             "SUM(CASE WHEN d.ShiftCode = 'SL' THEN d.SchedMin ELSE 0 END), "
             "SUM(CASE WHEN s.PayType = '2' AND d.ShiftCode NOT IN ('VL', 'SL') THEN d.SchedMin ELSE 0 END) "
             "FROM tbtDataMonth d LEFT JOIN tbcShifts s ON s.Code = d.ShiftCode "
             "WHERE d.Kind = 'W' AND d.TransDate >= '%1' AND d.TransDate < '%2' GROUP BY d.Empnum, substr(d.TransDate, 1, 10) "
             "HAVING SUM(CASE WHEN s.PayType = '2' THEN 1 ELSE 0 END) > 0").arg(Lo(), Hi()))) {
        auto& e = expected[d[0]];
        for (int k = 0; k < 3; ++k) e[size_t(k)] += d[k + 2].toDouble() / d[1].toDouble();
    }
    expected[notProcessed][0] += scheduledVl;   // the demo's leaves are whole days
    // the half-day leave, the employee not processed and at least one more on leave (how many
    // more depends on the days the demo's period holds)
    ASSERT_GE(expected.size(), 3);
    EXPECT_TRUE(expected.contains(halfDay) && expected.contains(notProcessed));

    const Exported summary = Csv(46);
    const auto lines = ByEmployee(summary);
    EXPECT_EQ(QSet<QString>(lines.keyBegin(), lines.keyEnd()), QSet<QString>(expected.keyBegin(), expected.keyEnd()));
    std::array<double, 3> grand{};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QStringList& l = lines.value(it.key());
        EXPECT_EQ(l.value(summary.Col("VL")), Days(it.value()[0]));
        EXPECT_EQ(l.value(summary.Col("SL")), Days(it.value()[1]));
        EXPECT_EQ(l.value(summary.Col("OTHER")), Days(it.value()[2]));
        // the year's figures include the period's
        EXPECT_GE(l.value(summary.Col("VL IN THE YEAR")).toDouble(), it.value()[0]);
        EXPECT_GE(l.value(summary.Col("SL IN THE YEAR")).toDouble(), it.value()[1]);
        for (int k = 0; k < 3; ++k) grand[size_t(k)] += it.value()[size_t(k)];
    }
    EXPECT_EQ(lines.value(halfDay).value(summary.Col("VL")), QStringLiteral("0.50"));
    // an employee on sick leave only on whole split-shift days: two rows a day, one day each
    const auto sick = Rows(QStringLiteral("SELECT Empnum, COUNT(DISTINCT TransDate) FROM tbtDataMonth WHERE Kind = 'W' AND ShiftCode = 'SL' "
                                          "AND TransDate >= '%1' AND TransDate < '%2' GROUP BY Empnum HAVING COUNT(*) = 2 * COUNT(DISTINCT TransDate) "
                                          "AND COUNT(*) > 1 ORDER BY Empnum LIMIT 1").arg(Lo(), Hi()));
    if (!sick.empty() && !expected.value(sick[0][0])[0] && !expected.value(sick[0][0])[2])
        EXPECT_EQ(lines.value(sick[0][0]).value(summary.Col("SL")), Days(sick[0][1].toDouble()));
    const QStringList total = GrandTotal(summary);
    EXPECT_EQ(total.value(summary.Col("VL")), Days(grand[0]));
    EXPECT_EQ(total.value(summary.Col("SL")), Days(grand[1]));

    // The leaves and absences report gives each employee the same leave days.
    const Exported both = Csv(42);
    const auto totals = TotalsByEmployee(both);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(totals.value(it.key()).value(both.Col("LEAVE")), Days(it.value()[0] + it.value()[1] + it.value()[2])) << it.key().toStdString();

    // So do the leaves reports: one line for each day and leave (001001's split-shift vacation
    // leave day is one line of 1.00), the vacation leave report the vacation leave, and the
    // frequency each employee's leave days.
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tbtDataMonth d JOIN tbcShifts s ON s.Code = d.ShiftCode "
                                   "WHERE d.Kind = 'W' AND s.PayType = '2' AND d.TransDate >= '%1' AND d.TransDate < '%2' "
                                   "GROUP BY d.Empnum, d.TransDate HAVING COUNT(*) > 1) x").arg(Lo(), Hi())), 0);
    const Exported leaves = Csv(18);
    const auto leaveTotals = TotalsByEmployee(leaves);
    QSet<QString> printed;
    for (const QStringList& l : leaves.lines) {
        if (l.value(leaves.Col("DATE")).isEmpty()) continue;
        const QString key = l.value(0).section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + l.value(leaves.Col("DATE")) +
                            QLatin1Char(' ') + l.value(leaves.Col("CODE"));
        EXPECT_FALSE(printed.contains(key)) << key.toStdString();
        printed << key;
    }
    const Exported vl = Csv(21);
    const auto vlTotals = TotalsByEmployee(vl);
    const Exported frequency = Csv(9);
    QMap<QString, double> frequencyDays;
    for (const QStringList& l : frequency.lines)
        if (IsEmployee(l.value(frequency.Col("EMPLOYEE NO.")))) frequencyDays[l.value(frequency.Col("EMPLOYEE NO."))] += l.value(frequency.Col("DAYS")).toDouble();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QString all = Days(it.value()[0] + it.value()[1] + it.value()[2]);
        EXPECT_EQ(leaveTotals.value(it.key()).value(leaves.Col("DAYS")), all);
        EXPECT_EQ(Days(frequencyDays.value(it.key())), all);
        if (it.value()[0] > 0) EXPECT_EQ(vlTotals.value(it.key()).value(vl.Col("DAYS")), Days(it.value()[0]));
    }
    EXPECT_EQ(GrandTotal(leaves).value(leaves.Col("DAYS")), Days(grand[0] + grand[1] + grand[2]));
}

// A day late (or short) on both halves of a split shift is one day on every report that counts
// times late or short; the minutes are the rows' sum.
TEST_F(ReportFigures, TimesTardyAndTimesUndertimeCountDays)
{
    // An employee late on the morning of a split-shift day is late in the afternoon too; a
    // split-shift day is short on both halves.
    const QString splitDay = QStringLiteral(
        "SELECT m.Empnum, substr(m.TransDate, 1, 10) FROM tbtDataMonth m JOIN tbtDataMonth a ON a.Empnum = m.Empnum "
        "AND a.TransDate = m.TransDate AND a.Kind = 'W' AND substr(a.TimeIn, 12, 5) = '13:00' "
        "WHERE m.Kind = 'W' AND substr(m.TimeIn, 12, 5) = '08:00' AND %1 ORDER BY m.Empnum, m.TransDate LIMIT 1");
    auto late = Rows(splitDay.arg(QStringLiteral("m.TardyMin > 0 AND a.TardyMin = 0")));
    if (late.empty()) {   // (none drawn: a morning three minutes late)
        late = Rows(splitDay.arg(QStringLiteral("m.TardyMin = 0 AND a.TardyMin = 0")));
        ASSERT_EQ(late.size(), 1u) << "a split-shift day";
        Sql(QStringLiteral("UPDATE tbtDataMonth SET TardyMin = 3 WHERE Empnum = '%1' AND Kind = 'W' "
                           "AND TransDate = '%2 00:00:00' AND TimeIn = '%2 08:00:00'").arg(late[0][0], late[0][1]));
    }
    Sql(QStringLiteral("UPDATE tbtDataMonth SET TardyMin = 5 WHERE Empnum = '%1' AND Kind = 'W' "
                       "AND TransDate = '%2 00:00:00' AND TimeIn = '%2 13:00:00'").arg(late[0][0], late[0][1]));
    if (Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Empnum FROM tbtDataMonth WHERE Kind = 'W' AND UndertimeMin > 0 "
                             "GROUP BY Empnum, TransDate HAVING COUNT(*) > 1) x")) == 0) {
        const auto whole = Rows(splitDay.arg(QStringLiteral("m.UndertimeMin = 0 AND a.UndertimeMin = 0")));
        ASSERT_EQ(whole.size(), 1u);
        Sql(QStringLiteral("UPDATE tbtDataMonth SET UndertimeMin = 7, WorkMin = WorkMin - 7 WHERE Empnum = '%1' AND Kind = 'W' "
                           "AND TransDate = '%2 00:00:00'").arg(whole[0][0], whole[0][1]));
    }

    // at least three employees late and three short, whatever the days behind the demo's day gave
    for (const char* column : {"TardyMin", "UndertimeMin"})
        Sql(QStringLiteral("UPDATE tbtDataMonth SET %1 = 4 WHERE %1 = 0 AND DataMonthId IN (SELECT MIN(DataMonthId) FROM tbtDataMonth "
                           "WHERE Kind = 'W' AND WorkMin > 0 AND TransDate >= '%2' AND TransDate < '%3' GROUP BY Empnum "
                           "ORDER BY Empnum LIMIT 3)").arg(QLatin1String(column), Lo(), Hi()));
    const struct {
        int code;
        const char* times;
        const char* minutes;   // the minutes' column; empty where the report has none
        const char* stored;    // the stored column
    } cases[] = {
        {3, "TIMES TARDY", "TOTAL TARDINESS (H:MM)", "TardyMin"},
        {13, "TIMES UNDERTIME", "TOTAL UNDERTIME (H:MM)", "UndertimeMin"},
        {29, "TIMES TARDY", "TARDINESS", "TardyMin"},
        {29, "TIMES UNDERTIME", "UNDERTIME", "UndertimeMin"},
        {40, "TIMES", "TARDY", "TardyMin"},
        {41, "TIMES", "UNDERTIME", "UndertimeMin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.times);
        QMap<QString, std::pair<QString, QString>> expected;   // days, minutes
        int days = 0, minutes = 0;
        for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum, COUNT(DISTINCT TransDate), SUM(%1) FROM tbtDataMonth "
                                                        "WHERE Kind = 'W' AND %1 > 0 AND TransDate >= '%2' AND TransDate < '%3' "
                                                        "GROUP BY Empnum").arg(QLatin1String(c.stored), Lo(), Hi()))) {
            expected[r[0]] = {r[1], Hhmm(r[2].toInt())};
            days += r[1].toInt();
            minutes += r[2].toInt();
        }
        ASSERT_GE(expected.size(), 3);
        const Exported e = Csv(c.code);
        const bool detailed = c.code >= 40;   // one line a row, totals per employee
        const auto lines = detailed ? TotalsByEmployee(e) : ByEmployee(e);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) EXPECT_TRUE(lines.contains(it.key())) << it.key().toStdString();
        // (the frequency report lists an employee late or short: one of his counts may be none)
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            const auto want = expected.value(it.key(), {QStringLiteral("0"), Hhmm(0)});
            EXPECT_EQ(it.value().value(e.Col(c.times)).toInt(), want.first.toInt()) << it.key().toStdString();
            EXPECT_EQ(Hhmm(Minutes(it.value().value(e.Col(c.minutes)))), want.second) << it.key().toStdString();
        }
        const QStringList total = GrandTotal(e);
        EXPECT_EQ(total.value(e.Col(c.times)).toInt(), days);
        EXPECT_EQ(Minutes(total.value(e.Col(c.minutes))), minutes);
    }
}

// The DTR printed from the processing screen runs to the day after the period, and an employee
// outside the processed group has no processed row: neither is ABSENT. Every ABSENT is a
// processed working day without work, and the payroll summary and the leaves and absences report
// count the same days.
TEST_F(ReportFigures, TheDtrNeverSaysAbsentOfADayNotProcessed)
{
    Sql(QStringLiteral("DELETE FROM tbtDataMonth WHERE Empnum = '001012'"));
    // A day not processed shows its first schedule row by time in: one of another shift an hour
    // before the day's first row, entered after it.
    const auto first = Rows(QStringLiteral("SELECT substr(sDate, 1, 10), Code, TimeIn FROM tbtMultiSched WHERE Empnum = '001012' "
                                           "AND sDate >= '%1' AND TimeIn IS NOT NULL ORDER BY sDate, TimeIn LIMIT 1").arg(Lo()));
    ASSERT_EQ(first.size(), 1);
    const QString splitDay = first[0][0];
    const auto other = Rows(QStringLiteral("SELECT MIN(Code) FROM tbcShifts WHERE Code <> '%1'").arg(first[0][1]));
    ASSERT_EQ(other.size(), 1);
    const QString earlier = other[0].value(0);
    ASSERT_FALSE(earlier.isEmpty());
    const QDateTime firstIn = QDateTime::fromString(first[0][2].left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(firstIn.isValid());
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Posted) VALUES ('001012', '%1 00:00:00', "
                       "'%2', '%3', '%4', '0')")
            .arg(splitDay, earlier, firstIn.addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 firstIn.addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    const QDate after = To().addDays(1);
    const Exported dtr = Csv(12, From(), after);
    const int date = dtr.Col("DATE"), shift = dtr.Col("SHIFT"), remarks = dtr.Col("REMARKS");
    ASSERT_GE(remarks, 0);
    int splitDayLines = 0;
    for (const QStringList& l : dtr.lines)
        if (l.value(0).startsWith(QLatin1String("001012")) && Iso(l.value(date)) == splitDay) {
            EXPECT_EQ(l.value(shift), earlier);
            ++splitDayLines;
        }
    EXPECT_EQ(splitDayLines, 1);

    // The stored working days without work, by employee.
    QSet<QString> absentDays;
    for (const QStringList& r : Rows(QStringLiteral(
             "SELECT d.Empnum, substr(d.TransDate, 1, 10) FROM tbtDataMonth d LEFT JOIN tbcShifts s ON s.Code = d.ShiftCode "
             "WHERE d.Kind = 'W' AND IFNULL(s.PayType, '1') <> '2' AND d.TransDate >= '%1' AND d.TransDate < '%2' "
             "GROUP BY d.Empnum, substr(d.TransDate, 1, 10) HAVING SUM(d.SchedMin) > 0 AND SUM(d.WorkMin) = 0")
                                        .arg(Lo(), after.addDays(1).toString(Qt::ISODate))))
        absentDays << r[0] + QLatin1Char(' ') + r[1];
    ASSERT_FALSE(absentDays.isEmpty());

    QSet<QString> printedAbsent;
    QMap<QString, int> absentByEmployee;
    int notProcessed = 0, dayAfter = 0;
    for (const QStringList& l : dtr.lines) {
        const QString emp = l.value(0).section(QLatin1Char(' '), 0, 0);
        if (l.value(date).isEmpty() || !IsEmployee(emp)) continue;
        const QString key = emp + QLatin1Char(' ') + Iso(l.value(date));
        const bool working = !l.value(shift).isEmpty() && l.value(shift) != QLatin1String("R");
        if (l.value(remarks) == QLatin1String("ABSENT")) {
            EXPECT_TRUE(absentDays.contains(key)) << key.toStdString();
            if (!printedAbsent.contains(key)) ++absentByEmployee[emp];
            printedAbsent << key;
        }
        if (emp == QLatin1String("001012") && working) {
            EXPECT_EQ(l.value(remarks), QStringLiteral("NOT PROCESSED")) << key.toStdString();
            ++notProcessed;
        }
        if (Iso(l.value(date)) == after.toString(Qt::ISODate) && working && l.value(remarks) != QLatin1String("OVERTIME")) {
            EXPECT_EQ(l.value(remarks), QStringLiteral("NOT PROCESSED")) << key.toStdString();
            ++dayAfter;
        }
    }
    EXPECT_EQ(printedAbsent, absentDays);
    EXPECT_GT(notProcessed, 5);
    EXPECT_GT(dayAfter, 0);

    // The payroll summary's and the leaves and absences report's absences, over the same days.
    const Exported summary = Csv(47, From(), after);
    const auto lines = ByEmployee(summary);
    ASSERT_TRUE(lines.contains(QStringLiteral("001012")));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        EXPECT_EQ(it.value().value(summary.Col("ABSENT")).toInt(), absentByEmployee.value(it.key())) << it.key().toStdString();
    const Exported both = Csv(42, From(), after);
    const auto totals = TotalsByEmployee(both);
    EXPECT_EQ(totals.value(QStringLiteral("001012")).value(both.Col("ABSENT"), QStringLiteral("0.00")), QStringLiteral("0.00"));
    for (auto it = absentByEmployee.cbegin(); it != absentByEmployee.cend(); ++it)
        EXPECT_EQ(totals.value(it.key()).value(both.Col("ABSENT")), Days(it.value())) << it.key().toStdString();
}

// The DTR lists its employees by last name, first name and number, letters without regard to case
// (as every report does), each employee's lines together, and the schedule of duty the same within
// each department (by its description): four employees renamed to names alike but for case, and
// the whole order checked against a sort of the names read plainly.
TEST_F(ReportFigures, TheDtrAndTheScheduleListTheirEmployeesByNameWithoutRegardToCase)
{
    const auto picked = Rows(QStringLiteral("SELECT DISTINCT Empnum FROM tbtDataMonth WHERE TransDate >= '%1' AND TransDate < '%2' "
                                            "ORDER BY Empnum LIMIT 4")
                                 .arg(Lo(), Hi()));
    ASSERT_EQ(picked.size(), 4);
    const QString names[4][2] = {{QStringLiteral("zzamora"), QStringLiteral("ana")},
                                 {QStringLiteral("ZZAMORA"), QStringLiteral("Ben")},
                                 {QStringLiteral("Zzamora"), QStringLiteral("ANA")},
                                 {QStringLiteral("zZamora"), QStringLiteral("Ana")}};
    for (int i = 0; i < 4; ++i)
        Sql(QStringLiteral("UPDATE tbcMaster SET Lastname = '%1', Firstname = '%2', DepartmentCode = "
                           "(SELECT DepartmentCode FROM tbcMaster WHERE Empnum = '%3') WHERE Empnum = '%4'")
                .arg(names[i][0], names[i][1], picked[0][0], picked[size_t(i)][0]));
    // the three "zzamora, ana" by number, then "zzamora, ben", after everyone of their department
    const QStringList last = {picked[0][0], picked[2][0], picked[3][0], picked[1][0]};
    const auto fold = [](const QString& s) {
        QString out = s;
        for (QChar& c : out)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
        return out;
    };
    struct Who {
        QString department, last, first, emp;
    };
    std::vector<Who> everyone;
    for (const QStringList& r : Rows(QStringLiteral("SELECT IFNULL(d.Description, m.DepartmentCode), m.Lastname, m.Firstname, m.Empnum "
                                                    "FROM tbcMaster m LEFT JOIN tbcDepartment d ON d.Code = m.DepartmentCode")))
        everyone.push_back({fold(r[0]), fold(r[1]), fold(r[2]), r[3]});
    for (const bool byDepartment : {false, true}) {
        const int code = byDepartment ? 15 : 12;
        const Exported e = Csv(code);
        const int group = int(e.header.indexOf(QStringLiteral("Empnum")));
        ASSERT_GE(group, 0) << code;
        QStringList shown;
        for (const QStringList& l : e.lines) {
            const QString emp = l.value(group).section(QLatin1Char(' '), 0, 0);
            if (!IsEmployee(emp) || (!shown.isEmpty() && shown.back() == emp)) continue;
            EXPECT_FALSE(shown.contains(emp)) << code << ": " << emp.toStdString() << " listed in two places";
            shown << emp;
        }
        ASSERT_GE(shown.size(), 8) << code;
        std::vector<Who> listed;
        for (const Who& w : everyone)
            if (shown.contains(w.emp)) listed.push_back(w);
        std::sort(listed.begin(), listed.end(), [&](const Who& a, const Who& b) {
            const QString da = byDepartment ? a.department : QString(), db = byDepartment ? b.department : QString();
            return std::tie(da, a.last, a.first, a.emp) < std::tie(db, b.last, b.first, b.emp);
        });
        QStringList expected;
        for (const Who& w : listed) expected << w.emp;
        EXPECT_EQ(shown, expected) << code;
        const qsizetype at = shown.indexOf(last[0]);
        ASSERT_GE(at, 0) << code;
        EXPECT_EQ(shown.mid(at, 4), last) << code;
        if (!byDepartment) EXPECT_EQ(at, shown.size() - 4);
    }
}

// A processed row holds its schedule's times: the DTR heads them so, and the detailed tardiness
// shows the arrival, a punch of the log sheet, the minutes late after the scheduled time.
TEST_F(ReportFigures, TheScheduledTimesAreHeadedSoAndTheArrivalIsThePunch)
{
    const Exported dtr = Csv(12);
    EXPECT_FALSE(dtr.header.contains(QStringLiteral("TIME IN")));
    const int in = dtr.Col("SCHED IN"), out = dtr.Col("SCHED OUT"), date = dtr.Col("DATE");
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    QSet<QString> stored;   // employee, date, time in, time out
    for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum, substr(TransDate, 1, 10), substr(TimeIn, 12, 5), substr(TimeOut, 12, 5) "
                                                    "FROM tbtDataMonth WHERE TransDate >= '%1' AND TransDate < '%2'").arg(Lo(), Hi())))
        stored << r.join(QLatin1Char(' '));
    int rows = 0;
    for (const QStringList& l : dtr.lines) {
        if (l.value(in).isEmpty()) continue;
        const QString key = QStringList{l.value(0).section(QLatin1Char(' '), 0, 0), Iso(l.value(date)), l.value(in), l.value(out)}.join(QLatin1Char(' '));
        EXPECT_TRUE(stored.contains(key)) << key.toStdString();
        ++rows;
    }
    EXPECT_EQ(rows, stored.size());

    const Exported late = Csv(40);
    const int sched = late.Col("SCHED IN"), arrived = late.Col("ARRIVED"), tardy = late.Col("TARDY"), day = late.Col("DATE");
    ASSERT_GE(arrived, 0);
    int lines = 0;
    for (const QStringList& l : late.lines) {
        if (l.value(arrived).isEmpty()) continue;
        const QString emp = l.value(0).section(QLatin1Char(' '), 0, 0);
        SCOPED_TRACE((emp + QLatin1Char(' ') + l.value(day) + QLatin1Char(' ') + l.value(arrived)).toStdString());
        const QTime s = QTime::fromString(l.value(sched), QStringLiteral("HH:mm"));
        EXPECT_EQ(s.addSecs(60 * Minutes(l.value(tardy))).toString(QStringLiteral("HH:mm")), l.value(arrived));
        const QString from = Iso(l.value(day));
        EXPECT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '%1' AND LogDate >= '%2' AND LogDate < '%3' "
                                       "AND substr(LogDate, 12, 5) = '%4'")
                            .arg(emp, from, QDate::fromString(from, Qt::ISODate).addDays(2).toString(Qt::ISODate), l.value(arrived))),
                  0);
        ++lines;
    }
    EXPECT_EQ(lines, Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Kind = 'W' AND TardyMin > 0 "
                                          "AND TransDate >= '%1' AND TransDate < '%2'").arg(Lo(), Hi())));
    EXPECT_GT(lines, 0);
}

// A report without rows says "No records to print." in its CSV and workbook as on its page; the
// workbook holds the DTR's scheduled times as times of day, each the time the CSV prints.
TEST_F(ReportFigures, TheFilesSayNoRecordsAndHoldTheDtrTimesAsTimes)
{
    const PreparedReport& empty = Open(3, From().addYears(-3), To().addYears(-3));
    ASSERT_TRUE(empty.Rows().empty());
    const Exported csv = Csv(empty);
    ASSERT_FALSE(csv.lines.empty());
    EXPECT_EQ(csv.lines.back().value(1), PreparedReport::NoRecordsText());
    if (!CanExportXlsx() || !test::CanReadWorkbooks()) GTEST_SKIP() << "no workbook export or no unzip";
    const QString book = dir.filePath(QStringLiteral("empty.xlsx"));
    ASSERT_TRUE(ExportXlsx(empty, book));
    bool said = false;
    for (const auto& [ref, cell] : test::SheetCells(book)) said = said || cell.value == PreparedReport::NoRecordsText();
    EXPECT_TRUE(said);

    const PreparedReport& dtr = Open(12, From(), To());
    const Exported lines = Csv(dtr);
    const QString file = dir.filePath(QStringLiteral("dtr.xlsx"));
    ASSERT_TRUE(ExportXlsx(dtr, file));
    const auto cells = test::SheetCells(file);
    ASSERT_GT(lines.lines.size(), 100u);
    int times = 0;
    for (const char* caption : {"SCHED IN", "SCHED OUT"}) {
        const int c = lines.Col(caption);
        ASSERT_GE(c, 0);
        const QString column = QString(QChar(QLatin1Char('A').unicode() + c));
        for (size_t i = 0; i < lines.lines.size(); ++i) {
            const QString text = lines.lines[i].value(c);
            if (text.isEmpty()) continue;
            // the lines start on the workbook's row 6, in CSV order
            const QString ref = column + QString::number(6 + int(i));
            const auto it = cells.find(ref);
            ASSERT_NE(it, cells.end()) << ref.toStdString();
            EXPECT_EQ(it->second.kind, QStringLiteral("n")) << ref.toStdString();
            EXPECT_EQ(it->second.format, QStringLiteral("hh:mm")) << ref.toStdString();
            EXPECT_EQ(std::lround(it->second.value.toDouble() * 1440), std::lround(*ClockMinutes(text))) << ref.toStdString();
            ++times;
        }
    }
    EXPECT_GT(times, 100);
}

// Processing keeps night minutes on holidays apart from the others (legal and special); the
// payroll upload carries all three. The DTR, the payroll summary and the overtime report show
// them all: their night columns together hold every stored night minute, employee by employee.
TEST_F(ReportFigures, EveryNightMinuteIsShownHolidaysIncluded)
{
    NightOvertimeOnAHoliday();
    const QString kinds[] = {QStringLiteral("1 = 1"), QStringLiteral("Kind = 'O'")};
    for (const auto& [code, rows] : {std::pair{12, kinds[0]}, std::pair{47, kinds[0]}, std::pair{4, kinds[1]}}) {
        SCOPED_TRACE(code);
        QMap<QString, int> stored;
        int onHolidays = 0;
        for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum, SUM(IFNULL(NPMin, 0) + IFNULL(NP2Min, 0) + IFNULL(NP3Min, 0)), "
                                                        "SUM(IFNULL(NP2Min, 0) + IFNULL(NP3Min, 0)) FROM tbtDataMonth "
                                                        "WHERE %1 AND TransDate >= '%2' AND TransDate < '%3' GROUP BY Empnum")
                                             .arg(rows, Lo(), Hi()))) {
            if (r[1].toInt() > 0) stored[r[0]] = r[1].toInt();
            onHolidays += r[2].toInt();
        }
        ASSERT_GT(onHolidays, 0) << "night minutes on a holiday";
        ASSERT_GT(stored.size(), 0);
        const Exported e = Csv(code);
        const auto lines = code == 47 ? ByEmployee(e) : TotalsByEmployee(e);
        QMap<QString, int> shown;
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            for (int c = 0; c < e.header.size(); ++c)
                if (e.header[c].contains(QLatin1String("NIGHT"))) shown[it.key()] += Minutes(it.value().value(c));
        for (auto it = shown.begin(); it != shown.end();) it = it.value() == 0 ? shown.erase(it) : std::next(it);
        EXPECT_EQ(shown, stored);
    }
}

// "IN THE YEAR" of a range across January 1 counts from January 1 of the year the range ends in:
// neither the leave of the old year's March nor that of its last days.
TEST_F(ReportFigures, TheYearOfARangeAcrossJanuaryFirstIsTheYearItEndsIn)
{
    // (a day of the year the range begins in, outside the demo's period and the week after it)
    const QString emp = LeaveOn(QDate(To().year(), From().month() == 3 ? 5 : 3, 10));
    const QDate from(To().year(), 12, 20), to(To().year() + 1, 1, 5);
    for (const QDate day : {from.addDays(1), to.addDays(-1)})
        Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, DepartmentCode, Posted) "
                           "SELECT Empnum, '%2 00:00:00', 'VL', '%2 08:00:00', '%2 17:00:00', DepartmentCode, '1' FROM tbcMaster "
                           "WHERE Empnum = '%1'").arg(emp, day.toString(Qt::ISODate)));
    const StoredFigures stored([this](const QString& q) { return Rows(q); }, from, to);
    const auto want = ExpectedFigures(stored).at(46);
    ASSERT_LT(want.at(QStringLiteral("VL IN THE YEAR")).value(emp), want.at(QStringLiteral("VL")).value(emp));
    const Exported e = Csv(46, from, to);
    const auto lines = ByEmployee(e);
    ASSERT_TRUE(lines.contains(emp));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        for (const auto& [caption, figures] : want)
            EXPECT_EQ(it.value().value(e.Col(caption.toLatin1().constData())), Days(figures.value(it.key())))
                << it.key().toStdString() << " " << caption.toStdString();
}

// The five reports over a day's punches list, on the demo, what its stored punches and schedules
// give (night shifts among them), line by line.
TEST_F(ReportFigures, ThePunchReportsListWhatTheStoredPunchesGive)
{
    std::map<int, test::PunchReportLines> listed;
    for (const int code : {5, 31, 32, 33, 44}) listed[code] = test::ListedPunchLines(Open(code, From(), To()), test::PunchReportCells(code));
    // the rest days as the DTR preparation (run for 44, the last) laid them out
    std::vector<std::array<QString, 3>> restDays;
    for (const QStringList& r : Rows(QStringLiteral("SELECT r.Empnum, substr(r.TransDate, 1, 10), r.ShiftCode FROM tbrReportDTR r "
                                                    "JOIN tbcShifts s ON s.Code = r.ShiftCode WHERE s.RestDay = 1")))
        restDays.push_back({r[0], r[1], r[2]});
    auto expected = test::ExpectedPunchReports([this](const QString& q) { return Rows(q); }, From(), To(), restDays);
    for (const int code : {5, 31, 32, 33, 44}) {
        SCOPED_TRACE(code);
        if (code != 44) EXPECT_FALSE(expected[code].empty());   // (nobody comes in on a rest day)
        EXPECT_EQ(test::Printed(listed[code]), test::Printed(expected[code]));
    }
}

// The crawl over the catalogue: every report whose query reads the processed days or the leave
// days has each of its figures (its columns of minutes, numbers and days, and the counts of a
// report grouped by employee) equal, employee by employee and in the grand total, to what the
// stored rows give. The fixture holds a night shift into a holiday (night minutes on a holiday),
// night overtime on a holiday and on an ordinary day, a split-shift leave day (two leave rows of
// one day), a half-day leave, an employee whose leave days are not processed, a vacation leave
// earlier in the year of an employee on vacation leave in the period, and for each limit of the
// tardiness reports one employee exactly on it and one just under it. A report over the log sheet counts punches, not processed
// figures: the logs reports are checked against the punches elsewhere.
TEST_F(ReportFigures, EveryFigureOfTheReportsOverProcessedDaysIsTheStoredRows)
{
    HalfDayLeaveAndAnEmployeeNotProcessed();
    // One employee late a quarter of an hour on each day he works, so that the reports of times
    // and minutes late over a limit list him; the night shift into a holiday and the day before
    // it paid on a late payroll.
    const QString late = Scalar(QStringLiteral("SELECT Empnum FROM tbtDataMonth WHERE Kind = 'W' AND WorkMin > 0 AND TransDate >= '%1' "
                                               "AND TransDate < '%2' GROUP BY Empnum ORDER BY COUNT(DISTINCT TransDate) DESC, Empnum LIMIT 1")
                                    .arg(Lo(), Hi()));
    Sql(QStringLiteral("UPDATE tbtDataMonth SET TardyMin = 15 WHERE Empnum = '%1' AND Kind = 'W' AND WorkMin > 0").arg(late));
    const std::vector<QString> limits = OnAndUnderEachLimit(late);
    ASSERT_EQ(limits.size(), 5u);
    NightOvertimeOnAHoliday();
    // his vacation leave in the year more than the period's: a day before the period in its year
    // (none for a period that begins the year)
    const QDate earlier(To().year(), 1, 2);
    const QString onLeave = earlier < From() ? LeaveOn(earlier) : QString();
    Sql(QStringLiteral("INSERT INTO tbtDataMonth_LatePayroll (PayrollDate, Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, "
                       "UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind, HolidayMin, Holiday2Min, NP2Min, NP3Min) "
                       "SELECT '%2 00:00:00', d.Empnum, d.TransDate, d.TimeIn, d.TimeOut, d.SchedMin, d.TardyMin, d.UndertimeMin, d.WorkMin, "
                       "d.Type, d.ShiftCode, d.NPMin, d.Kind, d.HolidayMin, d.Holiday2Min, d.NP2Min, d.NP3Min FROM tbtDataMonth d "
                       "WHERE d.Empnum = (SELECT Empnum FROM tbtDataMonth WHERE NP2Min + NP3Min > 0 ORDER BY Empnum LIMIT 1) "
                       "AND d.TransDate >= '%1'").arg(Lo(), To().addDays(10).toString(Qt::ISODate)));
    const StoredFigures stored([this](const QString& q) { return Rows(q); }, From(), To());
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth d JOIN tbcHoliday h ON date(h.HolidayDate) = date(d.TimeOut) "
                                   "WHERE d.Kind = 'W' AND date(d.TimeOut) > date(d.TimeIn) AND d.NP2Min + d.NP3Min > 0 "
                                   "AND d.TransDate >= '%1' AND d.TransDate < '%2'").arg(Lo(), Hi())), 0)
        << "a night shift into a holiday";
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tbtDataMonth d JOIN tbcShifts s ON s.Code = d.ShiftCode "
                                   "WHERE d.Kind = 'W' AND s.PayType = '2' AND d.TransDate >= '%1' AND d.TransDate < '%2' "
                                   "GROUP BY d.Empnum, d.TransDate HAVING COUNT(*) > 1) x").arg(Lo(), Hi())), 0)
        << "a split-shift leave day";
    const auto expected = ExpectedFigures(stored);
    // The fixture reaches what the reports could get wrong: the overtime report's night columns,
    // a year's leave beyond the period's, and each limit met by one employee and missed by one.
    const auto figure = [&](int code, const char* caption) { return expected.at(code).at(QString::fromLatin1(caption)); };
    ASSERT_GT(figure(4, "NIGHT").size(), 0);
    ASSERT_GT(figure(4, "HOL NIGHT").size(), 0);
    if (!onLeave.isEmpty()) ASSERT_GT(figure(46, "VL IN THE YEAR").value(onLeave), figure(46, "VL").value(onLeave));
    const struct {
        int code;
        const char* caption;
        size_t on, under;   // of the five
    } limitCases[] = {{34, "TIMES TARDY", 0, 1}, {39, "TARDINESS (H:MM)", 1, 2}, {37, "TIMES OVER 10 MINS", 2, 3},
                      {38, "TIMES TARDY", 2, 3}, {17, "TARDINESS (H:MM)", 3, 4}};
    for (const auto& c : limitCases) {
        EXPECT_TRUE(figure(c.code, c.caption).contains(limits[c.on])) << c.code << " on the limit";
        EXPECT_FALSE(figure(c.code, c.caption).contains(limits[c.under])) << c.code << " just under it";
    }

    static const QRegularExpression processed(QStringLiteral("tbtDataMonth|tbrReportDTR"), QRegularExpression::CaseInsensitiveOption);
    // the log sheet, read directly or through the view or the table that give each punch its day
    static const QRegularExpression punches(QStringLiteral("tbtLogSheet|vwPunchDay|tbrPunchDays"), QRegularExpression::CaseInsensitiveOption);
    int reports = 0, figures = 0;
    for (const CatalogueEntry& entry : ReportCatalogue()) {
        const ReportDefinition def = LoadDefinition(QStringLiteral(TALLORA_REPORTS_DIR "/") + entry.file);
        if (!def.query.contains(processed) || def.query.contains(punches)) continue;
        SCOPED_TRACE(QStringLiteral("report %1 %2").arg(entry.code).arg(entry.file).toStdString());
        ++reports;
        const auto checks = expected.find(entry.code);
        ASSERT_NE(checks, expected.end()) << "no figures worked out for the report";
        const Exported e = Csv(entry.code);
        const int employeeColumn = e.Col("EMPLOYEE NO.");
        const QStringList grand = GrandTotal(e);
        for (const ReportColumn& c : def.columns) {
            const bool counted = c.total == QLatin1String("count");
            const bool figure = c.format == QLatin1String("hhmm") || c.format == QLatin1String("number") ||
                                c.format == QLatin1String("decimal") || (counted && employeeColumn < 0);
            if (!figure) continue;
            SCOPED_TRACE(c.caption.toStdString());
            const auto check = checks->second.find(c.caption);
            ASSERT_NE(check, checks->second.end()) << "no figure worked out for the column";
            const PerEmployee& want = check->second;
            const int col = e.Col(c.caption.toLatin1().constData());
            ASSERT_GE(col, 0);
            auto value = [&](const QString& cell) { return c.format == QLatin1String("hhmm") ? double(Minutes(cell)) : cell.toDouble(); };
            auto text = [&](double v) { return c.format == QLatin1String("decimal") ? Days(v) : c.format == QLatin1String("hhmm") ? Hhmm(int(std::lround(v))) : QString::number(std::lround(v)); };
            // the employee's lines added up, or his group's totals line
            PerEmployee got;
            if (employeeColumn >= 0) {
                for (const QStringList& l : e.lines)
                    if (IsEmployee(l.value(employeeColumn))) got[l.value(employeeColumn)] += value(l.value(col));
            } else {
                const auto totals = TotalsByEmployee(e);
                for (auto it = totals.cbegin(); it != totals.cend(); ++it) got[it.key()] = value(it.value().value(col));
            }
            for (auto it = want.cbegin(); it != want.cend(); ++it)
                if (it.value() != 0) EXPECT_TRUE(got.contains(it.key())) << it.key().toStdString() << " not listed";
            double total = 0;
            for (auto it = got.cbegin(); it != got.cend(); ++it) {
                EXPECT_EQ(text(it.value()), text(want.value(it.key()))) << it.key().toStdString();
                total += want.value(it.key());
                ++figures;
            }
            EXPECT_FALSE(got.isEmpty()) << "the fixture gives the report no line";
            if (!c.total.isEmpty() && !def.grandTotal.isEmpty() && !got.isEmpty()) EXPECT_EQ(grand.value(col), text(total)) << "grand total";
        }
    }
    EXPECT_GE(reports, 25);
    EXPECT_GT(figures, 300);
}

} // namespace
