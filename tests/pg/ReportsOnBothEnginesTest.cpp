// Every report over the demo organisation gives the same cells on a database file and on a
// server: the demo made on each at one fixed moment, "Process all" run on each, then every
// report of the REPORTS folder laid out on both and compared line by line, cell by cell.
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"
#include "processing/frmProcessDTR.h"
#include "reports/ReportCatalogue.h"
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportExport.h"
#include "server/Clock.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"
#include "tests/reports/FixedContext.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/TestDatabase.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

#include <QCoreApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace tallora::test {
namespace {

using reports::ExportLine;
using reports::ExportLines;
using reports::PreparedReport;

// One report's lines as exported: each line's kind and cells.
using Lines = std::vector<std::pair<int, QStringList>>;

// The demo as the program makes it, at noon of 18 December 2026 (its current period, the 1st to
// the 15th, worked to its last day), with 24 active employees: enough filings, leaves and
// absences for every report to list rows.
server::DemoOptions Demo()
{
    server::DemoOptions options;
    options.employees = 24;
    options.adminPassword = QStringLiteral("both-engines");
    return options;
}

// Every report laid out on the connection after "Process all" by the administrator, by its
// catalogue code and file (the four reports outside the catalogue with the values their
// screens send), as the report screen gives the values for the current period.
std::map<QString, Lines> EveryReport(Connection& cn)
{
    ResetUserContext();
    Ctx().UseConnection(&cn);
    Ctx().gUserId = QStringLiteral("ADMIN");
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
    {
        ScriptedMessages msgs;
        auto* p = Screens().Load<frmProcessDTR>();
        msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
        msgs.Expect("Processing done!");
        p->cmdProcessAll_Click();
        Screens().UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    ReportFilters filters;
    filters.dateFrom = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy"));
    filters.dateTo = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy"));
    const ReportContextValues context = ReportContextValues::FromUser();

    std::vector<std::tuple<QString, QString, QStringList, QString>> runs;   // name, file, values, preparation
    for (const CatalogueEntry& e : ReportCatalogue()) {
        ReportFilters f = filters;
        if (e.needsScheduleCode) {
            f.scheduleCode = QStringLiteral("VL");
            f.scheduleDescription = QStringLiteral("Vacation Leave");
        }
        const QStringList values = BuildReportValues(e.code, f, context);
        runs.emplace_back(QStringLiteral("%1 %2").arg(e.code).arg(e.file), e.file, values, PreparationCommand(e.code, values));
    }
    const QString end = filters.dateTo.toString(QStringLiteral("MM/dd/yyyy"));
    QStringList logs;
    for (int i = 0; i < 30; ++i) logs << QString();
    logs[14] = filters.dateFrom.toString(QStringLiteral("MM/dd/yyyy"));
    logs[15] = end;
    logs[18] = QStringLiteral("1");
    for (const auto& [file, values] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("POSTEDSCHEDULE.RPT"), {QStringLiteral("1"), end}},
             {QStringLiteral("ScheduleNotPosted.RPT"), {QStringLiteral("0"), end}},
             {QStringLiteral("HolidayList.rpt"), {}},
             {QStringLiteral("LOGS.RPT"), logs}})
        runs.emplace_back(file, file, values, QString());

    std::map<QString, Lines> out;
    for (const auto& [name, file, values, preparation] : runs) {
        if (!preparation.isEmpty()) cn.Execute(preparation);
        auto report = PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/") + file);
        report->SetValues(values);
        report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
        report->Read(cn);
        report->Layout();
        Lines lines;
        ExportLines exported(*report);
        lines.emplace_back(-1, exported.Header());
        for (const ExportLine& l : exported.All()) lines.emplace_back(int(l.kind), l.cells);
        out[name] = std::move(lines);
    }
    ResetUserContext();
    return out;
}

class ReportsOnBothEngines : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = PgTestDatabase::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        server::SetClock(QDateTime(QDate(2026, 12, 18), QTime(12, 0)));
    }
    void TearDown() override { server::SetClock(QDateTime()); }
};

TEST_F(ReportsOnBothEngines, EveryReportGivesTheSameCellsOnAFileAndOnAServer)
{
#if defined(TALLORA_HAVE_LIBPQ)
    std::map<QString, Lines> onFile, onServer;
    {
        auto srv = std::make_shared<server::Server>(QStringLiteral(":memory:"));
        server::CreateDemoData(*srv, Demo());
        auto cn = ConnectEmbedded(srv);
        onFile = EveryReport(*cn);
    }
    {
        PgTestDatabase pg(PgTestDatabase::Content::Schema);
        const ServerAddress a = ParseServerUri(pg.uri());
        auto srv = std::make_shared<server::Server>(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
        server::CreateDemoData(*srv, Demo());
        auto cn = ConnectEmbedded(srv);
        onServer = EveryReport(*cn);
    }
    ASSERT_EQ(onFile.size(), onServer.size());
    size_t detail = 0, reportsWithRows = 0;
    for (const auto& [name, fileLines] : onFile) {
        SCOPED_TRACE(name.toStdString());
        const Lines& serverLines = onServer[name];
        EXPECT_EQ(fileLines.size(), serverLines.size()) << "lines";
        // each differing cell named, at most ten a report
        int told = 0;
        for (size_t i = 0; i < std::min(fileLines.size(), serverLines.size()) && told < 10; ++i) {
            const QStringList& f = fileLines[i].second;
            const QStringList& s = serverLines[i].second;
            EXPECT_EQ(fileLines[i].first, serverLines[i].first) << "line " << i << " kind";
            for (qsizetype c = 0; c < std::max(f.size(), s.size()) && told < 10; ++c)
                if (f.value(c) != s.value(c)) {
                    ADD_FAILURE() << "line " << i << " cell " << c << ": file \"" << f.value(c).toStdString() << "\", server \""
                                  << s.value(c).toStdString() << "\"\n  file line:   " << f.join(QLatin1Char('|')).toStdString()
                                  << "\n  server line: " << s.join(QLatin1Char('|')).toStdString();
                    ++told;
                }
        }
        size_t rows = 0;
        for (const auto& l : fileLines) rows += l.first == int(reports::ReportLine::Detail);
        detail += rows;
        reportsWithRows += rows > 0;
    }
    // the comparison read real reports: most list rows over the demo
    EXPECT_GT(reportsWithRows, onFile.size() * 2 / 3);
    EXPECT_GT(detail, 1000u);
#endif
}


// The minutes a filing shows are the nearest whole minute of the time between its two stamps
// (worked out here from the stamps' seconds), on a file and on a server alike: whole hours whose
// day numbers differ by an inexact fraction, a night across midnight, and half a minute each side.
TEST_F(ReportsOnBothEngines, FiledOvertimeShowsTheNearestWholeMinuteOnBothEngines)
{
    const std::vector<std::pair<const char*, const char*>> filings = {
        {"2026-12-16 06:00:00", "2026-12-16 08:00:00"}, {"2026-12-08 16:00:00", "2026-12-08 18:00:00"},
        {"2026-12-12 16:00:00", "2026-12-12 17:00:00"}, {"2026-12-14 16:00:00", "2026-12-14 18:00:00"},
        {"2026-12-02 16:00:00", "2026-12-02 18:00:00"}, {"2026-12-10 22:00:00", "2026-12-11 06:00:00"},
        {"2026-12-03 17:00:00", "2026-12-03 18:59:30"}, {"2026-12-04 17:00:00", "2026-12-04 18:59:29"},
        {"2026-12-05 17:00:00", "2026-12-05 17:00:31"}};
    QString rows;
    for (const auto& [from, to] : filings)
        rows += QStringLiteral("%1('000001', '%2 00:00:00', 'OT', '%3', '%4', '1', 'ADMIN', '%5 09:00:00')")
                    .arg(rows.isEmpty() ? QString() : QStringLiteral(", "), QString::fromLatin1(from).left(10), QLatin1String(from),
                         QLatin1String(to), QStringLiteral("2026-12-17"));
    ReportFilters f;
    f.dateFrom = QDate(2026, 12, 1);
    f.dateTo = QDate(2026, 12, 31);
    for (const char* engine : {"", "postgres"}) {
        SCOPED_TRACE(*engine ? "server" : "file");
        const QByteArray was = qgetenv("TALLORA_TEST_ENGINE");
        qputenv("TALLORA_TEST_ENGINE", engine);
        TestDatabase db;
        qputenv("TALLORA_TEST_ENGINE", was);
        db.server->engine().exec(QStringLiteral("INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, EncodedBy, "
                                                "EncodedDate) VALUES ") + rows);
        for (const int code : {19, 20}) {
            SCOPED_TRACE(code);
            const CatalogueEntry* entry = FindReport(code);
            ASSERT_NE(entry, nullptr);
            auto report = PreparedReport::Open(QStringLiteral(TALLORA_REPORTS_DIR "/") + entry->file);
            report->SetValues(BuildReportValues(code, f, FixedContext()));
            report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
            report->Read(*db.cn);
            ASSERT_EQ(report->Rows().size(), filings.size());
            // columns: Empnum, name, department, OTDate, Code, TimeFrom, TimeTo, FiledMin
            for (const QVariantList& r : report->Rows()) {
                auto stamp = [](const QVariant& v) {
                    return v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                              : QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                };
                const qint64 seconds = stamp(r.at(5)).secsTo(stamp(r.at(6)));
                ASSERT_GT(seconds, 0);
                EXPECT_EQ(r.at(7).toLongLong(), (seconds + 30) / 60) << r.at(5).toString().toStdString();
            }
        }
    }
}

} // namespace
} // namespace tallora::test
