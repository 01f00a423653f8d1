// The figures the reports export, on the demo after "Process all", against the stored rows read
// with SQL of their own: leave days and times late or short count days, not rows; a day without a
// processed row is never absent; the schedule's times are headed as such and the detailed
// tardiness shows the punch it counted from; an empty report's files say so; the workbook holds
// the DTR's times as times.
#include "core/clsPayrollSetup.h"
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportExport.h"
#include "tests/reports/DemoReportsFixture.h"
#include "tests/reports/WorkbookCells.h"
#include "tests/support/Printers.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <array>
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

class ReportFigures : public test::DemoReports {
protected:
    QDate From() const { return QDate::fromString(Ctx().gPayrollSetup().StartDate(), QStringLiteral("MM/dd/yyyy")); }
    QDate To() const { return QDate::fromString(Ctx().gPayrollSetup().EndDate(), QStringLiteral("MM/dd/yyyy")); }
    // The period's ends as the stored rows hold dates: from, and the day after the end.
    QString Lo() const { return From().toString(Qt::ISODate); }
    QString Hi() const { return To().addDays(1).toString(Qt::ISODate); }

    // Opens a catalogued report through the parameter screen for the range.
    const PreparedReport& Open(int code, QDate from, QDate to)
    {
        frmReportOption& r = frmReportOption::Instance();
        r.setDateFrom(from.toString(QStringLiteral("MM/dd/yyyy")));
        r.setDateTo(to.toString(QStringLiteral("MM/dd/yyyy")));
        r.setReportCode(code);
        r.Show();
        const size_t before = Reports().Viewers().size();
        Screens().Find<frmReportOptionForm>()->cmdOK_Click();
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

    QTemporaryDir dir;
};

// A whole leave day on a split shift is two processed rows and counts one day; a half day (the
// morning a leave, the afternoon work) counts one half; an employee whose days are not processed
// counts his leave days from the schedule, the same way.
TEST_F(ReportFigures, TheLeaveSummaryCountsDaysNotRows)
{
    // 001001 takes the morning of 12/02 as vacation leave; 001003 (two days of vacation leave) is
    // not processed.
    const QString day = From().addDays(1).toString(Qt::ISODate);
    Sql(QStringLiteral("UPDATE tbtDataMonth SET ShiftCode = 'VL', Type = '2' WHERE Empnum = '001001' AND Kind = 'W' "
                       "AND TransDate = '%1 00:00:00' AND TimeIn = '%1 08:00:00'").arg(day));
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '001001' AND ShiftCode = 'VL'")), 1);
    const int scheduledVl = Count(QStringLiteral("SELECT COUNT(DISTINCT substr(sDate, 1, 10)) FROM tbtMultiSched "
                                                 "WHERE Empnum = '001003' AND Code = 'VL' AND sDate >= '%1' AND sDate < '%2'").arg(Lo(), Hi()));
    ASSERT_GT(scheduledVl, 0);
    Sql(QStringLiteral("DELETE FROM tbtDataMonth WHERE Empnum = '001003'"));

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
    expected[QStringLiteral("001003")][0] += scheduledVl;   // the demo's leaves are whole days
    ASSERT_GE(expected.size(), 5);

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
        for (int k = 0; k < 3; ++k) grand[size_t(k)] += it.value()[size_t(k)];
    }
    EXPECT_EQ(lines.value(QStringLiteral("001001")).value(summary.Col("VL")), QStringLiteral("0.50"));
    EXPECT_EQ(lines.value(QStringLiteral("001006")).value(summary.Col("SL")), QStringLiteral("2.00"));   // 4 rows
    const QStringList total = GrandTotal(summary);
    EXPECT_EQ(total.value(summary.Col("VL")), Days(grand[0]));
    EXPECT_EQ(total.value(summary.Col("SL")), Days(grand[1]));

    // The leaves and absences report gives each employee the same leave days.
    const Exported both = Csv(42);
    const auto totals = TotalsByEmployee(both);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(totals.value(it.key()).value(both.Col("LEAVE")), Days(it.value()[0] + it.value()[1] + it.value()[2])) << it.key().toStdString();
}

// A day late (or short) on both halves of a split shift is one day on every report that counts
// times late or short; the minutes are the rows' sum.
TEST_F(ReportFigures, TimesTardyAndTimesUndertimeCountDays)
{
    // 001012 is late on the morning of 12/10; he is late in the afternoon too.
    const QString day = From().addDays(9).toString(Qt::ISODate);
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '001012' AND Kind = 'W' AND TardyMin > 0 "
                                   "AND TransDate = '%1 00:00:00'").arg(day)), 1);
    Sql(QStringLiteral("UPDATE tbtDataMonth SET TardyMin = 5 WHERE Empnum = '001012' AND Kind = 'W' "
                       "AND TransDate = '%1 00:00:00' AND TimeIn = '%1 13:00:00'").arg(day));
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Empnum FROM tbtDataMonth WHERE Kind = 'W' AND UndertimeMin > 0 "
                                   "GROUP BY Empnum, TransDate HAVING COUNT(*) > 1) x")), 0);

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
    const QDate after = To().addDays(1);
    const Exported dtr = Csv(12, From(), after);
    const int date = dtr.Col("DATE"), shift = dtr.Col("SHIFT"), remarks = dtr.Col("REMARKS");
    ASSERT_GE(remarks, 0);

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

} // namespace
