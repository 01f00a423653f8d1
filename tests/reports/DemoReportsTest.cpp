// The reports on the demo organisation after "Process all": the DTR report's totals per employee
// equal the sums of that employee's processed rows (every report command of the menu opening a
// report is tests/mainwindow/ReportsWalkTest.cpp). With TALLORA_REPORT_SHOTS set to a folder, the
// first page of the DTR sheet is saved there as PNG.
#include "core/clsPayrollSetup.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "tests/reports/DemoReportsFixture.h"

#include <QMap>

using namespace tallora;
using namespace tallora::reports;

namespace {

using test::DemoReports;

TEST_F(DemoReports, TheDtrTotalsOfEachEmployeeEqualTheSumsOfHisProcessedRows)
{
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth")), 0);
    frmReportViewer* v = Run(12);
    ASSERT_TRUE(v);
    Shot(v, QStringLiteral("dtr-sheet"));
    if (!qEnvironmentVariable("TALLORA_REPORT_SHOTS").isEmpty())
        Screens().Find<frmReportOptionForm>()->grab().save(qEnvironmentVariable("TALLORA_REPORT_SHOTS") +
                                                           QStringLiteral("/report-parameters.png"));
    const PreparedReport& r = *v->Report();
    // The sheet's group totals, by employee (the group header begins with the number).
    QMap<QString, QStringList> totals;
    QString employee;
    for (const ReportPage& p : r.Pages())
        for (const ReportLine& l : p.lines) {
            if (l.kind == ReportLine::GroupHeader) employee = l.text.section(QLatin1Char(' '), 0, 0);
            if (l.kind == ReportLine::Totals) totals[employee] = l.cells;
        }
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    const QString from = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate);
    const QString to = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy")).addDays(1).toString(Qt::ISODate);
    const auto sums = Rows(QStringLiteral(
        "SELECT Empnum, SUM(CASE WHEN Kind = 'W' THEN TardyMin ELSE 0 END), SUM(CASE WHEN Kind = 'W' THEN UndertimeMin ELSE 0 END), "
        "SUM(CASE WHEN Kind = 'W' THEN WorkMin ELSE 0 END), SUM(CASE WHEN Kind = 'O' THEN WorkMin ELSE 0 END), SUM(NPMin) "
        "FROM tbtDataMonth WHERE TransDate >= '%1' AND TransDate < '%2' GROUP BY Empnum").arg(from, to));
    ASSERT_FALSE(sums.empty());
    auto hhmm = [](const QString& minutes) {
        const int m = minutes.toInt();
        return QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    for (const QStringList& s : sums) {
        SCOPED_TRACE(s[0].toStdString());
        ASSERT_TRUE(totals.contains(s[0]));
        const QStringList& t = totals[s[0]];
        // columns: DATE DAY SHIFT IN OUT TARDY UNDERTIME WORK OVERTIME NIGHT HOLIDAY REMARKS
        EXPECT_EQ(t.value(5), hhmm(s[1]));
        EXPECT_EQ(t.value(6), hhmm(s[2]));
        EXPECT_EQ(t.value(7), hhmm(s[3]));
        EXPECT_EQ(t.value(8), hhmm(s[4]));
        EXPECT_EQ(t.value(9), hhmm(s[5]));
    }
    EXPECT_EQ(r.PageCount(), int(totals.size()));   // a sheet per employee
}

} // namespace
