// The reports on the demo organisation after "Process all": the DTR report's totals per employee
// equal the sums of that employee's processed rows, a DTR sheet renders as a printed page, and
// every definition's pages print every text whole, inside the page, each apart from the others
// (every report command of the menu opening a report is tests/mainwindow/ReportsWalkTest.cpp).
// With TALLORA_REPORT_SHOTS set to a folder, the first page of every definition (and the window
// of the DTR sheet and of the payroll summary) is saved there as PNG.
#include "core/clsPayrollSetup.h"
#include "core/UserReach.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "tests/reports/DemoReportsFixture.h"
#include "tests/reports/PageText.h"

#include <QFileInfo>
#include <algorithm>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

using namespace tallora;
using namespace tallora::reports;

namespace {

using test::DemoReports;

// Every definition over the demo, as its pages print: no text is cut, runs past the page or over
// another text; the signatures never stand on a page without rows.
TEST_F(DemoReports, EveryDefinitionPrintsItsPagesWhole)
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    ReportFilters f;
    f.dateFrom = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy"));
    f.dateTo = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy"));
    struct Run {
        QString file;
        QStringList values;
        QString prepare;
    };
    std::vector<Run> runs;
    for (const CatalogueEntry& e : ReportCatalogue()) {
        ReportFilters filters = f;
        if (e.needsScheduleCode) {
            filters.scheduleCode = QStringLiteral("VL");
            filters.scheduleDescription = QStringLiteral("Vacation Leave");
        }
        const QStringList values = BuildReportValues(e.code, filters, ReportContextValues::FromUser());
        runs.push_back({e.file, values, PreparationCommand(e.code, values)});
    }
    const QString end = f.dateTo.toString(QStringLiteral("MM/dd/yyyy"));
    runs.push_back({QStringLiteral("POSTEDSCHEDULE.RPT"), {QStringLiteral("1"), end}, {}});
    runs.push_back({QStringLiteral("ScheduleNotPosted.RPT"), {QStringLiteral("0"), end}, {}});
    runs.push_back({QStringLiteral("HolidayList.rpt"), {}, {}});
    QStringList logs;
    for (int i = 0; i < 30; ++i) logs << QString();
    logs[14] = f.dateFrom.toString(QStringLiteral("MM/dd/yyyy"));
    logs[15] = end;
    logs[18] = QStringLiteral("1");
    runs.push_back({QStringLiteral("LOGS.RPT"), logs, {}});

    const QString shots = qEnvironmentVariable("TALLORA_REPORT_SHOTS");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.file.toStdString());
        if (!run.prepare.isEmpty()) Ctx().SQLConnection().Execute(run.prepare);
        auto r = PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/") + run.file);
        r->SetHeadings(QStringLiteral("Demo Medical Center of the Northern Provinces"), QStringLiteral("1 Main Street"));
        r->SetValues(run.values);
        r->SetReach(UserReach::Current());
        r->Read(Ctx().SQLConnection());
        r->Layout();
        for (int page : {0, r->PageCount() - 1})
            EXPECT_EQ(test::PageFaults(*r, page), QStringList()) << "page " << page + 1;
        for (int p = 0; p < r->PageCount(); ++p) {
            const auto& lines = r->Pages()[size_t(p)].lines;
            const bool signs = std::any_of(lines.begin(), lines.end(), [](const ReportLine& l) { return l.kind == ReportLine::Signatures; });
            const bool rows = std::any_of(lines.begin(), lines.end(), [](const ReportLine& l) { return l.kind == ReportLine::Detail; });
            EXPECT_TRUE(!signs || rows || r->Rows().empty()) << "signatures alone on page " << p + 1;
        }
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            const double scale = 96.0 / 72.0;
            QImage image(QSize(int(r->Geometry().width * scale), int(r->Geometry().height * scale)), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(scale, scale);
            r->PaintPage(painter, 0);
            painter.end();
            image.save(shots + QLatin1Char('/') + QFileInfo(run.file).completeBaseName() + QStringLiteral(".png"));
        }
    }
}

// The late payroll's schedules show the shift each day is paid with: the late-payroll schedule's
// own, where the day has no dated schedule.
TEST_F(DemoReports, TheLatePayrollScheduleShowsTheShiftOfEveryDay)
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    ReportFilters f;
    f.dateFrom = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy")).addMonths(-1);
    f.dateTo = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy")).addMonths(1);
    auto r = PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/SCHEDULE_LATEPAYROLL.RPT"));
    r->SetValues(BuildReportValues(23, f, ReportContextValues::FromUser()));
    r->SetReach(UserReach::Current());
    r->Read(Ctx().SQLConnection());
    r->Layout();
    ASSERT_FALSE(r->Rows().empty());
    // columns: EMPLOYEE NO. NAME DATE DAY SHIFT DAYS
    for (const ReportPage& p : r->Pages())
        for (const ReportLine& l : p.lines)
            if (l.kind == ReportLine::Detail) EXPECT_FALSE(l.cells.value(4).isEmpty()) << l.cells.join(QLatin1Char(' ')).toStdString();
}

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
        // columns: DATE DAY SHIFT IN OUT TARDY UNDERTIME WORK OVERTIME NIGHT HOL NIGHT HOLIDAY REMARKS
        EXPECT_EQ(t.value(5), hhmm(s[1]));
        EXPECT_EQ(t.value(6), hhmm(s[2]));
        EXPECT_EQ(t.value(7), hhmm(s[3]));
        EXPECT_EQ(t.value(8), hhmm(s[4]));
        EXPECT_EQ(t.value(9), hhmm(s[5]));
    }
    // a sheet per employee: each page holds one employee's lines
    for (const ReportPage& p : r.Pages()) {
        QStringList on;
        for (const ReportLine& l : p.lines)
            if (l.kind == ReportLine::GroupHeader) on << l.text.section(QLatin1Char(' '), 0, 0);
        EXPECT_LE(on.size(), 1) << on.join(QLatin1Char(' ')).toStdString();
    }
    // (a long sheet runs on to a page of its own)
    EXPECT_GE(r.PageCount(), int(totals.size()));
}

} // namespace

namespace {

// Every report's query, as each user below the level that reaches every department reads it:
// the demo's two level-02 users and one without an access row. With the department and section
// left empty, and again with each department and section he holds, over the processed period,
// no row names an employee he does not reach, by number or by name. A report that trusted the
// parameter screen to narrow it (its own query without the reach) shows every employee with the
// boxes left empty, and fails here.
TEST_F(DemoReports, EveryReportQueryShowsEachLimitedUserOnlyTheEmployeesHeReaches)
{
    auto& db = Engine();
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth")), 0);
    QStringList users;
    for (const QVariantList& r : db.query(QStringLiteral("SELECT DISTINCT UserID FROM tbUserSettings WHERE UserLevel = '02' "
                                                         "ORDER BY UserID")).rows)
        users << r[0].toString();
    ASSERT_FALSE(users.isEmpty());
    // an employee who is a user of the program but holds no access row
    users << Scalar(QStringLiteral("SELECT MIN(Empnum) FROM tbcMaster WHERE DepartmentCode = 'ENG'"));
    ASSERT_EQ(Count("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = '" + users.back() + "'"), 0);

    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    ReportFilters period;
    period.dateFrom = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy"));
    period.dateTo = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy"));
    const auto staff = db.query(QStringLiteral(
        "SELECT Empnum, DepartmentCode, ifnull(SectionCode, ''), upper(Lastname || ', ' || Firstname) FROM tbcMaster"));
    static const QRegularExpression words(QStringLiteral("[^0-9]+"));
    qsizetype rowsRead = 0;
    for (const QString& user : users) {
        std::vector<UserReach::Row> rows;
        for (const QVariantList& r : db.query(QStringLiteral("SELECT DepartmentCode, ifnull(SectionCode, '') FROM tbUserSettings "
                                                             "WHERE UserID = ?1 AND ifnull(Status, '1') = '1'"),
                                              {user})
                 .rows)
            rows.push_back({r[0].toString(), r[1].toString()});
        const UserReach reach(false, user, rows);
        // the employees he does not reach, judged here from his access rows (not by the reach
        // under test): a row of the employee's department (not empty) without a section or with
        // his section, codes compared trimmed and in any letter case; and the names only they carry
        const auto same = [](const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
        QSet<QString> outside, reachedNames, outsideNames;
        for (const QVariantList& e : staff.rows) {
            bool reached = false;
            for (const UserReach::Row& r : rows)
                reached = reached || (!r.department.trimmed().isEmpty() && same(r.department, e[1].toString()) &&
                                      (r.section.trimmed().isEmpty() || same(r.section, e[2].toString())));
            if (!reached) outside.insert(e[0].toString());
            (reached ? reachedNames : outsideNames).insert(e[3].toString());
        }
        outsideNames.subtract(reachedNames);
        ASSERT_FALSE(outside.isEmpty());
        // the boxes left empty, then each department and section he holds
        std::vector<std::pair<QString, QString>> boxes{{QString(), QString()}};
        for (const UserReach::Row& r : rows) boxes.push_back({r.department, r.section});
        Ctx().gUserId = user;
        QStringList found;
        for (const CatalogueEntry& e : ReportCatalogue())
            for (const auto& [department, section] : boxes) {
                ReportFilters f = period;
                f.department = department;
                f.section = section;
                if (e.needsScheduleCode) {
                    f.scheduleCode = QStringLiteral("VL");
                    f.scheduleDescription = QStringLiteral("Vacation Leave");
                }
                const QStringList values = BuildReportValues(e.code, f, ReportContextValues::FromUser());
                if (const QString prepare = PreparationCommand(e.code, values); !prepare.isEmpty())
                    Ctx().SQLConnection().Execute(prepare);
                auto r = PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/") + e.file);
                r->SetValues(values);
                r->SetReach(reach);
                r->Read(Ctx().SQLConnection());
                rowsRead += qsizetype(r->Rows().size());
                const QString where = QStringLiteral("%1 (%2) as %3, department '%4' section '%5'")
                                          .arg(e.code)
                                          .arg(e.file, user, department, section);
                for (const QVariantList& row : r->Rows())
                    for (const QVariant& cell : row) {
                        const QString text = cell.toString();
                        for (const QString& number : text.split(words, Qt::SkipEmptyParts))
                            if (outside.contains(number)) found << where + QStringLiteral(": ") + number;
                        for (const QString& name : outsideNames)
                            if (text.toUpper().contains(name)) found << where + QStringLiteral(": ") + name;
                    }
            }
        found.removeDuplicates();
        EXPECT_EQ(found, QStringList()) << "shown to " << user.toStdString() << " outside his reach";
    }
    // the level-02 users' reports read rows: the crawl had something to look at
    EXPECT_GT(rowsRead, 100);
}

} // namespace
