// The punch reports read a day's punches as the DTR does: over the same schedules, filed overtime
// and punches, each day's reading by processing (the work rows' cases and minutes) and by every
// punch report (Failed Logs, Failure to Punch, Without Logs for Whole Day, Incomplete Logs) must
// tell the same story, on either engine: a day processing pairs is on no punch report, a day it
// cannot pair is on Failed Logs.
#include "core/UserReach.h"
#include "platform/ui/DateText.h"
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportExport.h"
#include "tests/reports/FixedContext.h"
#include "tests/reports/PunchDays.h"
#include "tests/support/ScreenFixture.h"

using namespace tallora;
using namespace tallora::reports;

// (a namespace of its own: the test sources are compiled together)
namespace punch_days_follow_dtr {

const QString kReports = QStringLiteral(TALLORA_REPORTS_DIR);
const QString kEmp = QStringLiteral("000003");

// TD a day shift 08:00-16:00, TN a night 22:00-06:00, TL a leave without times.
const char* const kShifts = R"(
INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay) VALUES
  ('TD', 'Day 08:00-16:00', 8, 0, 12, 0, 12, 0, 16, 0, '1', 0),
  ('TN', 'Night 22:00-06:00', 22, 0, 2, 0, 2, 0, 6, 0, '1', 0),
  ('TL', 'Leave', 0, 0, 0, 0, 0, 0, 0, 0, '2', 0);
)";

// One day as each side reads it. `dtr`: the day's work rows, then its overtime rows, as "CASE
// WORKED" joined by " + " (empty: processing has no row of the day). The reports' lines without
// the employee and the date, empty when the report does not list the day: Failed Logs "SHIFT|
// INS|OUTS|REMARKS", Failure to Punch "INS|OUTS|REMARKS", Incomplete Logs "SHIFT|EXPECTED|
// PUNCHES"; `withoutLogs`: the day is on Without Logs for Whole Day.
struct Day {
    const char* date;   // yyyy-MM-dd
    const char* dtr;
    const char* failedLogs;
    const char* failureToPunch;
    const char* incompleteLogs;
    bool withoutLogs;
};

struct Case {
    const char* name;
    const char* rows;   // schedules, overtime and punches of 000003 (SQLite text)
    std::vector<Day> days;
};

const char* const kSched = "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, DepartmentCode, Posted) VALUES ";
const char* const kPunch = "INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) VALUES ";

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"a day punched in and out",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 07:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-01 16:05:00', 'O', 'C', 'CLOCK');",
         {{"2021-03-01", "E 480", "", "", "", false}}},
        {"a night punched in and out",
         "S('000003', '2021-03-01 00:00:00', 'TN', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 21:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 06:02:00', 'O', 'C', 'CLOCK');",
         {{"2021-03-01", "E 480", "", "", "", false}, {"2021-03-02", "", "", "", "", false}}},
        {"a day without its time out",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 07:58:00', 'I', 'C', 'CLOCK');",
         {{"2021-03-01", "G 0", "TD|1|0|NO TIME OUT", "1|0|NO TIME OUT", "TD|2|1", false}}},
        {"a day without a punch",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');",
         {{"2021-03-01", "G 0", "TD|0|0|NO LOGS", "", "", true}}},
        // the arrival lies inside the night's own hours, and inside the window of the day shift
        // after it too: the night's
        {"a very late arrival inside the night's own hours",
         "S('000003', '2021-03-01 00:00:00', 'TN', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1'),"
         " ('000003', '2021-03-02 00:00:00', 'TD', '2021-03-02 08:00:00', '2021-03-02 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-02 05:00:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 06:00:00', 'O', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-02 07:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 16:05:00', 'O', 'C', 'CLOCK');",
         {{"2021-03-01", "A 60", "", "", "", false}, {"2021-03-02", "E 480", "", "", "", false}}},
        // the time out lies past the night's window, within that of its overtime
        {"overtime filed after a night",
         "S('000003', '2021-03-01 00:00:00', 'TN', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1');"
         "INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks) VALUES"
         " ('000003', '2021-03-01 00:00:00', 'TN', '2021-03-02 06:00:00', '2021-03-02 10:30:00', '1', 'Inventory');"
         "P('3', '000003', '2021-03-01 21:58:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 10:35:00', 'O', 'C', 'CLOCK');",
         {{"2021-03-01", "E 480 + E 270", "", "", "", false}, {"2021-03-02", "", "", "", "", false}}},
        // a double shift: the night's OUT lies inside the morning's row, and ends the night's pair
        {"a night and the morning shift after it",
         "S('000003', '2021-03-01 00:00:00', 'TN', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1'),"
         " ('000003', '2021-03-02 00:00:00', 'TD', '2021-03-02 06:00:00', '2021-03-02 14:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 21:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 06:04:00', 'O', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-02 06:06:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 14:02:00', 'O', 'C', 'CLOCK');",
         {{"2021-03-01", "E 480", "", "", "", false}, {"2021-03-02", "A 478", "", "", "", false}}},
        // the night's OUT lies inside the overtime filed for the day after
        {"a night and overtime dated the day after",
         "S('000003', '2021-03-01 00:00:00', 'TN', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1');"
         "INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks) VALUES"
         " ('000003', '2021-03-02 00:00:00', 'TN', '2021-03-02 06:00:00', '2021-03-02 08:00:00', '1', 'Inventory');"
         "P('3', '000003', '2021-03-01 21:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 07:58:00', 'O', 'C', 'CLOCK');",
         {{"2021-03-01", "E 480", "", "", "", false}, {"2021-03-02", "D 118", "", "", "", false}}},
        // processing passes over a lower-case direction
        {"lower-case directions only",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 07:55:00', 'i', 'C', 'CLOCK'), ('3', '000003', '2021-03-01 16:05:00', 'o', 'C', 'CLOCK');",
         {{"2021-03-01", "G 0", "TD|0|0|NO LOGS", "", "", true}}},
        {"an IN and a lower-case OUT",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 07:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-01 16:05:00', 'o', 'C', 'CLOCK');",
         {{"2021-03-01", "G 0", "TD|1|0|NO TIME OUT", "1|0|NO TIME OUT", "TD|2|1", false}}},
        // the shift shown is the row processing reads, on either engine
        {"a day holding a row without times",
         "S('000003', '2021-03-01 00:00:00', 'TL', NULL, NULL, 'D01', '1'),"
         " ('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 07:58:00', 'I', 'C', 'CLOCK');",
         {{"2021-03-01", "G 0", "TD|1|0|NO TIME OUT", "1|0|NO TIME OUT", "TD|2|1", false}}},
    };
    return cases;
}

class PunchReportsFollowTheDtr : public test::ScreenTest {
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        Sql(QString::fromUtf8(kShifts));
    }

    // The case's rows for 000003 alone: "S(" opens schedules, "P(" punches.
    void Arrange(const Case& c)
    {
        Sql(QStringLiteral("DELETE FROM tbtMultiSched WHERE Empnum = '000003'; DELETE FROM tbtOvertime WHERE Empnum = '000003'; "
                           "DELETE FROM tbtLogSheet WHERE Empnum = '000003'; DELETE FROM tbtDataMonth WHERE Empnum = '000003';"));
        QString rows = QString::fromUtf8(c.rows);
        rows.replace(QLatin1String("S("), QString::fromUtf8(kSched) + QLatin1Char('('));
        rows.replace(QLatin1String("P("), QString::fromUtf8(kPunch) + QLatin1Char('('));
        Sql(rows);
    }

    // Processing's reading of each day of from..to, as Process DTR computes it.
    std::map<QString, QString> DtrDays(QDate from, QDate to)
    {
        const DataMonthPeriod period{to.toString(QStringLiteral("MM/dd/yyyy")), from.toString(QStringLiteral("MM/dd/yyyy")),
                                     to.toString(QStringLiteral("MM/dd/yyyy"))};
        const DtrEmployeeInput input = ProcessingData(Ctx().SQLConnection()).EmployeeInput(kEmp, period);
        DtrContext context;
        DtrEngine engine(context);
        const DtrResult result = engine.Process(input);
        std::map<QString, QString> days;
        for (const QList<DtrResultRow>* rows : {&result.workRows, &result.overtimeRows})
            for (const DtrResultRow& r : *rows) {
                const auto date = ParseDateTime(r[7]);
                EXPECT_TRUE(date.has_value()) << r[7].toStdString();
                if (!date) continue;
                QString& day = days[date->date().toString(Qt::ISODate)];
                day += (day.isEmpty() ? QString() : QStringLiteral(" + ")) + r[8].trimmed() + QLatin1Char(' ') + r[4];
            }
        return days;
    }

    // Each report's lines of 000003 over from..to, the employee left out: "date|cells".
    std::map<int, test::PunchReportLines> ReportLines(QDate from, QDate to)
    {
        std::map<int, test::PunchReportLines> out;
        for (const int code : {5, 31, 32, 33}) {
            const std::shared_ptr<PreparedReport> report = Run(code, from, to);
            if (!report) continue;
            for (const QString& l : test::ListedPunchLines(*report, test::PunchReportCells(code)))
                if (l.startsWith(kEmp + QLatin1Char('|'))) out[code].insert(l.mid(kEmp.size() + 1));
        }
        return out;
    }

    // A catalogued report over from..to, prepared as the report screen prepares it.
    std::shared_ptr<PreparedReport> Run(int code, QDate from, QDate to)
    {
        ReportFilters f;
        f.dateFrom = from;
        f.dateTo = to;
        const CatalogueEntry* entry = FindReport(code);
        EXPECT_NE(entry, nullptr) << code;
        if (!entry) return nullptr;
        const QStringList values = BuildReportValues(code, f, test::FixedContext());
        const QString prepare = PreparationCommand(code, values);
        if (!prepare.isEmpty()) Ctx().SQLConnection().Execute(prepare);
        auto report = PreparedReport::Open(kReports + QLatin1Char('/') + entry->file);
        report->SetValues(values);
        report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
        report->Read(Ctx().SQLConnection());
        report->Layout();
        return report;
    }
};

// The line a report lists for a day ("" when none), and whether it lists more than one.
QString LineOf(const test::PunchReportLines& lines, const QString& mdy, int* count)
{
    QString found;
    *count = 0;
    for (const QString& l : lines)
        if (l.startsWith(mdy + QLatin1Char('|'))) {
            ++*count;
            found = l.mid(mdy.size() + 1);
        }
    return found;
}

TEST_F(PunchReportsFollowTheDtr, EveryPunchReportReadsADayAsProcessingDoes)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Arrange(c);
        const QDate from = QDate::fromString(QString::fromLatin1(c.days.front().date), Qt::ISODate);
        const QDate to = QDate::fromString(QString::fromLatin1(c.days.back().date), Qt::ISODate);
        const std::map<QString, QString> dtr = DtrDays(from, to);
        std::map<int, test::PunchReportLines> listed = ReportLines(from, to);
        for (const Day& d : c.days) {
            const QString iso = QString::fromLatin1(d.date);
            const QString mdy = QDate::fromString(iso, Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
            SCOPED_TRACE(d.date);
            const QString reading = dtr.count(iso) ? dtr.at(iso) : QString();
            EXPECT_EQ(reading.toStdString(), d.dtr) << "processing";
            int n5 = 0, n33 = 0, n31 = 0, n32 = 0;
            const QString failed = LineOf(listed[5], mdy, &n5);
            const QString failure = LineOf(listed[33], mdy, &n33);
            const QString incomplete = LineOf(listed[31], mdy, &n31);
            LineOf(listed[32], mdy, &n32);
            EXPECT_EQ(failed.toStdString(), d.failedLogs) << "Failed Logs";
            EXPECT_EQ(failure.toStdString(), d.failureToPunch) << "Failure to Punch";
            EXPECT_EQ(incomplete.toStdString(), d.incompleteLogs) << "Incomplete Logs";
            EXPECT_EQ(n32 == 1, d.withoutLogs) << "Without Logs for Whole Day";
            EXPECT_LE(std::max({n5, n33, n31, n32}), 1) << "a day listed twice";
            // the same reading: a day whose every work row processing pairs is on no punch
            // report; a day none of whose rows it pairs is on Failed Logs
            if (!reading.isEmpty() && !reading.contains(QLatin1String("G ")))
                EXPECT_EQ(n5 + n33 + n31 + n32, 0) << "processing pairs the day: " << reading.toStdString();
            if (reading.startsWith(QLatin1String("G ")))
                EXPECT_EQ(n5, 1) << "processing pairs none of the day's rows";
        }
    }
}

// A window reaches from exactly four hours before its row's or filing's start to exactly four
// hours after its end, across the end of a day, a month (a leap day's too) and a year, on either
// engine: a punch on either edge is the row's day, one a second beyond it its calendar day.
// "time direction day" of each punch of 000003, as vwPunchDay gives them and as the punch reports'
// preparation lays them out (over the whole log sheet: its dates left empty).
TEST_F(PunchReportsFollowTheDtr, AWindowEndsFourHoursFromItsRowOrFiling)
{
    const struct {
        const char* name;
        const char* rows;
        QStringList days;
    } cases[] = {
        {"a row's end late at night, another's start early the day after next",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 16:00:00', '2021-03-01 22:00:00', 'D01', '1'),"
         " ('000003', '2021-03-03 00:00:00', 'TD', '2021-03-03 02:00:00', '2021-03-03 10:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-02 02:00:00', 'O', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 02:00:01', 'O', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-02 21:59:59', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 22:00:00', 'I', 'C', 'CLOCK');",
         {"2021-03-02 02:00:00 O 2021-03-01", "2021-03-02 02:00:01 O 2021-03-02", "2021-03-02 21:59:59 I 2021-03-02",
          "2021-03-02 22:00:00 I 2021-03-03"}},
        // an OUT without its IN that two days' windows reach alike (outside both rows) ends the
        // earlier day's night; an IN so reached starts the later day's work
        {"a lone OUT and a lone IN between a night and the day shift after it",
         "S('000003', '2021-03-01 00:00:00', 'TN', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1'),"
         " ('000003', '2021-03-02 00:00:00', 'TD', '2021-03-02 08:00:00', '2021-03-02 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-02 06:10:00', 'O', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 07:40:00', 'I', 'C', 'CLOCK');",
         {"2021-03-02 06:10:00 O 2021-03-01", "2021-03-02 07:40:00 I 2021-03-02"}},
        {"a night from a leap day",
         "S('000003', '2024-02-29 00:00:00', 'TN', '2024-02-29 22:00:00', '2024-03-01 06:00:00', 'D01', '1');"
         "P('3', '000003', '2024-03-01 10:00:00', 'O', 'C', 'CLOCK'), ('3', '000003', '2024-03-01 10:00:01', 'O', 'C', 'CLOCK');",
         {"2024-03-01 10:00:00 O 2024-02-29", "2024-03-01 10:00:01 O 2024-03-01"}},
        {"a row early on New Year's Day",
         "S('000003', '2022-01-01 00:00:00', 'TD', '2022-01-01 01:00:00', '2022-01-01 09:00:00', 'D01', '1');"
         "P('3', '000003', '2021-12-31 20:59:59', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-12-31 21:00:00', 'I', 'C', 'CLOCK');",
         {"2021-12-31 20:59:59 I 2021-12-31", "2021-12-31 21:00:00 I 2022-01-01"}},
        {"overtime after a night, and overtime early in a day",
         "S('000003', '2021-03-01 00:00:00', 'TN', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1');"
         "INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks) VALUES"
         " ('000003', '2021-03-01 00:00:00', 'TN', '2021-03-02 06:00:00', '2021-03-02 10:30:00', '1', 'Inventory'),"
         " ('000003', '2021-03-05 00:00:00', 'TD', '2021-03-05 02:00:00', '2021-03-05 06:00:00', '1', 'Inventory');"
         "P('3', '000003', '2021-03-02 14:30:00', 'O', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 14:30:01', 'O', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-04 21:59:59', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-04 22:00:00', 'I', 'C', 'CLOCK');",
         {"2021-03-02 14:30:00 O 2021-03-01", "2021-03-02 14:30:01 O 2021-03-02", "2021-03-04 21:59:59 I 2021-03-04",
          "2021-03-04 22:00:00 I 2021-03-05"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({c.name, c.rows, {}});
        Ctx().SQLConnection().Execute(QStringLiteral(" proc_TIMEKEEPING_ReportPunchDays_Initialized '' , '' "));
        for (const char* source : {"vwPunchDay", "tbrPunchDays"}) {
            QStringList days;
            for (const QStringList& r : Rows(QStringLiteral("SELECT substr(LogDate, 1, 19), Direction, substr(LogDay, 1, 10) FROM %1 "
                                                            "WHERE Empnum = '000003' ORDER BY LogDate, LogId")
                                                 .arg(QLatin1String(source))))
                days << r.join(QLatin1Char(' '));
            EXPECT_EQ(days, c.days) << source;
        }
    }
}

// A row of a paid leave or of a rest day holds no punch, though it has times: the punch inside
// them keeps its calendar day, as vwPunchDay and the punch reports' preparation give it.
TEST_F(PunchReportsFollowTheDtr, ALeaveOrRestDayRowHoldsNoPunch)
{
    Sql(QStringLiteral("INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, "
                       "RestDay) VALUES ('TR', 'Rest day', 22, 0, 2, 0, 2, 0, 6, 0, '1', 1)"));
    Arrange({"", "S('000003', '2021-03-01 00:00:00', 'TL', '2021-03-01 22:00:00', '2021-03-02 06:00:00', 'D01', '1'),"
                 " ('000003', '2021-03-03 00:00:00', 'TR', '2021-03-03 22:00:00', '2021-03-04 06:00:00', 'D01', '1');"
                 "P('3', '000003', '2021-03-02 01:00:00', 'O', 'C', 'CLOCK'), ('3', '000003', '2021-03-04 01:00:00', 'O', 'C', 'CLOCK');",
             {}});
    Ctx().SQLConnection().Execute(QStringLiteral(" proc_TIMEKEEPING_ReportPunchDays_Initialized '' , '' "));
    for (const char* source : {"vwPunchDay", "tbrPunchDays"}) {
        QStringList days;
        for (const QStringList& r : Rows(QStringLiteral("SELECT substr(LogDate, 1, 10), substr(LogDay, 1, 10) FROM %1 "
                                                        "WHERE Empnum = '000003' ORDER BY LogDate")
                                             .arg(QLatin1String(source))))
            days << r.join(QLatin1Char(' '));
        EXPECT_EQ(days, QStringList({QStringLiteral("2021-03-02 2021-03-02"), QStringLiteral("2021-03-04 2021-03-04")})) << source;
    }
}

// Incomplete Logs asks an IN and an OUT of each working row of a day, Failure to Punch lists every
// day of punches of one direction, whatever its schedule.
TEST_F(PunchReportsFollowTheDtr, IncompleteLogsAndFailureToPunchListTheirDays)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        const char* rows;
        Lines incomplete, failure;
    } cases[] = {
        {"two rows a day: three punches of both directions, then four",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 12:00:00', 'D01', '1'),"
         " ('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 13:00:00', '2021-03-01 17:00:00', 'D01', '1'),"
         " ('000003', '2021-03-02 00:00:00', 'TD', '2021-03-02 08:00:00', '2021-03-02 12:00:00', 'D01', '1'),"
         " ('000003', '2021-03-02 00:00:00', 'TD', '2021-03-02 13:00:00', '2021-03-02 17:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 07:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-01 12:02:00', 'O', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-01 12:58:00', 'I', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-02 07:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 12:02:00', 'O', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-02 12:58:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-02 17:03:00', 'O', 'C', 'CLOCK');",
         {"03/01/2021|TD|4|3"},
         {}},
        {"a working day's two INs (as many as its row asks for), a day without a row with one OUT",
         "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');"
         "P('3', '000003', '2021-03-01 07:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-01 07:56:00', 'I', 'C', 'CLOCK'),"
         " ('3', '000003', '2021-03-02 10:00:00', 'O', 'C', 'CLOCK');",
         {},
         {"03/01/2021|2|0|NO TIME OUT", "03/02/2021|0|1|NO TIME IN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange({c.name, c.rows, {}});
        std::map<int, test::PunchReportLines> listed = ReportLines(QDate(2021, 3, 1), QDate(2021, 3, 2));
        EXPECT_EQ(test::Printed(listed[31]), c.incomplete);
        EXPECT_EQ(test::Printed(listed[33]), c.failure);
        EXPECT_EQ(test::Printed(listed[32]), Lines{});
    }
}

// With no dates (the report screen's date pickers left empty) Failure to Punch, Incomplete Logs and
// Without Logs for Whole Day read the whole log sheet and every schedule row: a working day long
// before the first punch or long after the last one is a day without logs. With one date, every
// day on the other side of it.
TEST_F(PunchReportsFollowTheDtr, WithoutDatesEveryScheduledDayIsRead)
{
    Arrange({"", "S('000003', '1999-12-31 00:00:00', 'TD', '1999-12-31 08:00:00', '1999-12-31 16:00:00', 'D01', '1'),"
                 " ('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1'),"
                 " ('000003', '2040-01-02 00:00:00', 'TD', '2040-01-02 08:00:00', '2040-01-02 16:00:00', 'D01', '1');"
                 "P('3', '000003', '2021-03-01 07:55:00', 'I', 'C', 'CLOCK');", {}});
    std::map<int, std::vector<std::string>> listed;
    for (const int code : {31, 32, 33}) {
        const std::shared_ptr<PreparedReport> report = Run(code, QDate(), QDate());
        ASSERT_TRUE(report);
        test::PunchReportLines lines;
        for (const QString& l : test::ListedPunchLines(*report, test::PunchReportCells(code)))
            if (l.startsWith(kEmp + QLatin1Char('|'))) lines.insert(l.mid(kEmp.size() + 1));
        listed[code] = test::Printed(lines);
    }
    EXPECT_EQ(listed[33], std::vector<std::string>{"03/01/2021|1|0|NO TIME OUT"});
    EXPECT_EQ(listed[31], std::vector<std::string>{"03/01/2021|TD|2|1"});
    EXPECT_EQ(listed[32], (std::vector<std::string>{"01/02/2040|TD", "12/31/1999|TD"}));
    // a from after the last punch and no to: the days from it on
    const std::shared_ptr<PreparedReport> later = Run(32, QDate(2030, 1, 1), QDate());
    ASSERT_TRUE(later);
    test::PunchReportLines lines;
    for (const QString& l : test::ListedPunchLines(*later, test::PunchReportCells(32)))
        if (l.startsWith(kEmp + QLatin1Char('|'))) lines.insert(l.mid(kEmp.size() + 1));
    EXPECT_EQ(test::Printed(lines), std::vector<std::string>{"01/02/2040|TD"});
}

// A punch processing passes over (a lower-case direction) is one of no known direction on
// Questionable Logs, on either engine; an upper-case one is not.
TEST_F(PunchReportsFollowTheDtr, APunchProcessingPassesOverIsOfNoKnownDirection)
{
    Arrange({"", "S('000003', '2021-03-01 00:00:00', 'TD', '2021-03-01 08:00:00', '2021-03-01 16:00:00', 'D01', '1');"
                 "P('3', '000003', '2021-03-01 07:55:00', 'I', 'C', 'CLOCK'), ('3', '000003', '2021-03-01 12:00:00', 'o', 'C', 'CLOCK'),"
                 " ('3', '000003', '2021-03-01 16:05:00', 'O', 'C', 'CLOCK');", {}});
    const std::shared_ptr<PreparedReport> report = Run(26, QDate(2021, 3, 1), QDate(2021, 3, 1));
    ASSERT_TRUE(report);
    QStringList listed;   // time and reason of 000003's lines
    ExportLines lines(*report);
    for (const ExportLine& l : lines.All())
        if (l.kind == ReportLine::Detail && l.cells.value(0).startsWith(kEmp)) {
            const QStringList row = l.cells.mid(lines.GroupColumns());
            listed << row.value(1) + QLatin1Char(' ') + row.value(3);
        }
    EXPECT_EQ(listed, QStringList{QStringLiteral("12:00 UNKNOWN DIRECTION")});
}

} // namespace punch_days_follow_dtr
