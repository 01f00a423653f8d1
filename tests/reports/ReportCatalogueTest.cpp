// The catalogue over every code: title, file, the per-code values and the preparation sent.
#include "reports/ReportCatalogue.h"
#include "tests/reports/FixedContext.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

// p: proc_TIMEKEEPING_Report_DTR_New_Intialized, f: the failed-logs procedure, d: the punch-days one, -: none.
struct Row {
    // Report code looked up by FindReport, BuildReportValues and PreparationCommand; the table
    // skips some numbers, and the test checks that those gaps return no entry.
    int code;
    const char* title;
    const char* file;
    // Expected text at position 8 of the value list; empty for most codes, set only for the leave
    // reports, so codes 18 and 24 share LEAVES.RPT and differ here.
    const char* value8;
    // Expected text at position 18; codes 17 and 34 share one file and differ only by "0" versus
    // "1" here, as do 35 and 36.
    const char* value18;
    // Picks which expected command the switch below compares PreparationCommand against; '-' means
    // the command must be empty.
    char preparation;
    // Expected CatalogueEntry::groupTree; false only for codes 37, 38 and 39.
    bool groupTree;
};

// Kept in code order with one row per catalogue entry, because its length is compared with
// ReportCatalogue().size(); a new code needs a row here or the first assertion fails.
const Row kCatalogue[] = {
    {2, "ABSENCES REPORT", "ABSENCES.RPT", "", "", '-', true},
    {3, "TARDINESS REPORT", "TARDINESS.RPT", "", "", '-', true},
    {4, "OVERTIME REPORT", "OVERTIMES.RPT", "", "", '-', true},
    {5, "FAILED LOGS REPORT", "FAILEDLOGS.RPT", "", "", 'f', true},
    {7, "ALTERED LOGS REPORT", "ALTERED.RPT", "", "", '-', true},
    {9, "LEAVES FREQUENCY", "LEAVES_FREQUENCY.RPT", "", "", '-', true},
    {11, "EMPLOYEE LOGS", "EMPLOGS.RPT", "", "0", '-', true},
    {12, "DAILY TIME RECORD REPORT", "DTR_NEW.RPT", "", "", 'p', true},
    {13, "UNDERTIME REPORT", "UNDERTIME.RPT", "", "", '-', true},
    {14, "EMPLOYEE LOGS", "EMPLOGS_TABULAR.RPT", "", "", '-', true},
    {15, "SCHEDULE OF DUTY", "SCHEDULE_NEW.RPT", "", "", 'p', true},
    {16, "HOLIDAYS REPORT", "HOLIDAYS.RPT", "", "", '-', true},
    {17, "EMPLOYEES WITH 2 HOURS TARDY IN A MONTH REPORT", "TardinessWith2Hours.rpt", "", "0", '-', true},
    {18, "LEAVES", "LEAVES.RPT", "LEAVES", "", '-', true},
    {19, "FILED OVERTIME", "FILED_OVERTIME.RPT", "", "", '-', true},
    {20, "REPORT ON LATE-FILED OVERTIME", "LATEFILED_OVERTIME.RPT", "", "", '-', true},
    {21, "LEAVES (INDIVIDUAL)", "LEAVES_INDIVIDUAL.RPT", "LEAVESINDIVIDUAL", "", '-', true},
    {22, "MULTIPLE SCHEDULE", "MULTIPLE_SCHEDULE.RPT", "", "", '-', true},
    {23, "SCHEDULE (LATE PAYROLL)", "SCHEDULE_LATEPAYROLL.RPT", "", "", '-', true},
    {24, "LATE FILED LEAVES", "LEAVES.RPT", "LEAVESLATEFILED", "", '-', true},
    {25, "LATE FILED LEAVES (INDIVIDUAL)", "LEAVES_INDIVIDUAL.RPT", "LEAVESINDIVIDUALLATEFILED", "", '-', true},
    {26, "QUESTIONABLE LOGS", "QUESTIONABLE_LOGS.RPT", "", "", '-', true},
    {27, "PASS SLIP REPORT", "PASSSLIP.RPT", "", "", '-', true},
    {28, "DAILY TIME RECORD (LATE FILED) REPORT", "DTR_NEW_LATEFILED.RPT", "", "", '-', true},
    {29, "TARDINESS/UNDERTIME FREQUENCY REPORT", "TARDINESSUNDERTIMEFREQUENCY.RPT", "", "", '-', true},
    {30, "WITHOUT TARDY REPORT", "WITHOUTTARDY.RPT", "", "", '-', true},
    {31, "INCOMPLETE LOGS REPORT", "INCOMPLETELOGS.RPT", "", "", 'd', true},
    {32, "WITHOUT LOGS FOR WHOLE DAY", "WITHOUTLOGSFORWHOLEDAY.RPT", "", "", 'd', true},
    {33, "FAILURE TO PUNCH", "FAILURETOPUNCH.RPT", "", "", 'd', true},
    {34, "EMPLOYEES WITH 10 TIMES TARDY IN A MONTH REPORT", "TardinessWith2Hours.rpt", "", "1", '-', true},
    {35, "EMPLOYEES WITH 2 HOURS TARDY IN A MONTH REPORT", "TardinessWith2HoursWithOffenses.rpt", "", "0", '-', true},
    {36, "EMPLOYEES WITH 10 TIMES TARDY IN A MONTH REPORT", "TardinessWith2HoursWithOffenses.rpt", "", "1", '-', true},
    {37, "EMPLOYEES WITH 3X OF MORE THAN 10 MINS TARDY IN A 15 DAYS REPORT", "3TenMinsTardiness.rpt", "", "", '-', false},
    {38, "EMPLOYEES WITH 5X TARDY IN A 30 DAYS REPORT", "5TardinessIn30Days.rpt", "", "", '-', false},
    {39, "EMPLOYEES WITH 45 MINS TARDY IN A 15 DAYS REPORT", "45MinsTotalTardiness.rpt", "", "", '-', false},
    {40, "DETAILED TARDINESS REPORT", "TardinessDetailed.rpt", "", "", 'p', true},
    {41, "DETAILED UNDERTIME REPORT", "UndertimeDetailed.rpt", "", "", 'p', true},
    {42, "LEAVES AND ABSENCES REPORT", "LeavesAbsences.rpt", "", "", 'p', true},
    {43, "EMPLOYEES WITH COMPUTED REST DAYS REPORT", "RestDay.rpt", "", "", '-', true},
    {44, "EMPLOYEES WITH LOGS ON REST DAY(R) REPORT", "NoRestDaysWithoutLogs.rpt", "", "", 'p', true},
    {45, "REGISTERED FINGERPRINTS REPORT", "RegisteredFingerPrint.rpt", "", "", '-', true},
    {46, "Leave Summary", "Leaves_Summary.RPT", "", "", 'p', true},
    {47, "DTR SUMMARY", "DTR_Payroll_Summary.RPT", "", "", 'p', true},
};

TEST(ReportCatalogue, EveryCodeHasItsTitleFileAndValues)
{
    // Checked before the loop, so an extra catalogue code fails the test even when every listed
    // row matches.
    ASSERT_EQ(ReportCatalogue().size(), std::size(kCatalogue));
    // Each filter gets a distinct value, so every position of the value list can be traced back to
    // the filter it came from.
    ReportFilters f;
    f.empnum = QStringLiteral("000001");
    f.status = QStringLiteral("1");
    f.department = QStringLiteral("D01");
    f.group = QStringLiteral("RG1");
    f.section = QStringLiteral("S01");
    f.scheduleCode = QStringLiteral("VL");
    f.scheduleDescription = QStringLiteral("Vacation Leave");
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    for (const Row& r : kCatalogue) {
        SCOPED_TRACE(r.code);
        const CatalogueEntry* e = FindReport(r.code);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->title, QString::fromUtf8(r.title));
        EXPECT_EQ(e->file, QString::fromUtf8(r.file));
        EXPECT_EQ(e->groupTree, r.groupTree);
        // The context's false flag keeps position 29 as the tenth signatory; the second test shows
        // true puts a code there instead.
        const QStringList v = BuildReportValues(r.code, f, test::FixedContext(false));
        // The list always has 30 values: 20 from the company, user and filters, then 10
        // signatories.
        ASSERT_EQ(v.size(), 30);
        QString title = QString::fromUtf8(r.title);
        // Codes 21 and 25 put the schedule description into the title, so "Vacation Leave" gives
        // "Vacation Leave REPORT"; code 24 gets a fixed title.
        if (r.code == 21) title = QStringLiteral("Vacation Leave REPORT");
        if (r.code == 25) title = QStringLiteral("REPORT ON LATE-FILED Vacation Leave");
        if (r.code == 24) title = QStringLiteral("REPORT ON LATE-FILED LEAVES");
        EXPECT_EQ(v[2], title);
        // Only codes 20 and 24 say "payroll period"; both forms end with the two dates in
        // MM/dd/yyyy joined by " - ".
        EXPECT_EQ(v[3], (r.code == 20 || r.code == 24 ? QStringLiteral("FOR THE PAYROLL PERIOD ") : QStringLiteral("FOR THE PERIOD OF ")) +
                            QStringLiteral("01/16/2021 - 01/31/2021"));
        EXPECT_EQ(v[8], QString::fromUtf8(r.value8));
        EXPECT_EQ(v[18], QString::fromUtf8(r.value18));
        // Positions 2, 3, 8 and 18 come from v because they were checked above; the rest fix the
        // order: 10 to 16 are number, status, department, group, both dates and section, 17 is the
        // schedule code.
        QStringList fixed = {"Test Company", "1 Main Street", v[2], v[3], "01/25/2021", "ADMIN", "", "Ada Admin", v[8], "ADMIN",
                             "000001", "1", "D01", "RG1", "01/16/2021", "01/31/2021", "S01", "VL", v[18], ""};
        for (int i = 1; i <= 10; ++i) fixed << QStringLiteral("Signatory %1").arg(i);
        EXPECT_EQ(v, fixed);
        // The command is built from the value list, not from the filters, so its arguments are
        // read back from positions 10 to 16.
        const QString prep = PreparationCommand(r.code, v);
        switch (r.preparation) {
        case 'p':
            // Seven quoted arguments in the order number, status, department, group, from, to,
            // section.
            EXPECT_EQ(prep, QStringLiteral(
                                "proc_TIMEKEEPING_Report_DTR_New_Intialized '000001','1','D01','RG1','01/16/2021','01/31/2021','S01'"));
            break;
        case 'f':
            // The 'f' and 'd' commands take only the two dates and carry a leading and trailing
            // space.
            EXPECT_EQ(prep, QStringLiteral(" proc_TIMEKEEPING_ReportFailedLogs_Initialized '01/16/2021' , '01/31/2021' "));
            break;
        case 'd':
            EXPECT_EQ(prep, QStringLiteral(" proc_TIMEKEEPING_ReportPunchDayCounts_Initialized '01/16/2021' , '01/31/2021' "));
            break;
        // Printing prep shows which command was produced for a code that should have none.
        default: EXPECT_TRUE(prep.isEmpty()) << prep.toStdString();
        }
    }
    // 0, 1, 6, 8 and 10 are gaps in the numbering, and 48 is one past the last code.
    for (int unused : {0, 1, 6, 8, 10, 48})
        EXPECT_EQ(FindReport(unused), nullptr) << unused;
}

TEST(ReportCatalogue, CompanyCodeOrTenthSignatoryEmptyDatesAndQuotedFilters)
{
    // Only the start date is set; every other filter keeps its default.
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    // Position 29 holds the tenth signatory or, with the flag true, a code; the other calls pass
    // false.
    EXPECT_EQ(BuildReportValues(2, f, test::FixedContext(false))[29], QStringLiteral("Signatory 10"));
    EXPECT_EQ(BuildReportValues(2, f, test::FixedContext(true))[29], QStringLiteral("02"));
    const QStringList v = BuildReportValues(2, f, test::FixedContext(false));
    // A missing end date leaves the period text ending in " - " and position 15 a null QString.
    EXPECT_EQ(v[3], QStringLiteral("FOR THE PERIOD OF 01/16/2021 - "));
    EXPECT_EQ(v[15], QString());
    // A filter value with a quote is escaped in the preparation text.
    f.empnum = QStringLiteral("O'X");
    f.dateTo = QDate(2021, 1, 31);
    // The quote in O'X is doubled inside the command, and unset filters appear as ''.
    EXPECT_EQ(PreparationCommand(12, BuildReportValues(12, f, test::FixedContext(false))),
              QStringLiteral("proc_TIMEKEEPING_Report_DTR_New_Intialized 'O''X','','','','01/16/2021','01/31/2021',''"));
}

} // namespace
