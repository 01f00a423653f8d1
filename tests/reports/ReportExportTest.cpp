// The exports carry what the pages show (group texts, every totals line, in page order; in the
// workbook numbers as numbers and durations as hours; in rich text the pages themselves), and a
// long export or print shows its progress, can be stopped and then leaves no file.
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/engine/ReportRuntime.h"
#include "core/frmProgressWait.h"
#include "tests/reports/RtfText.h"
#include "tests/reports/WorkbookCells.h"
#include "tests/support/ScreenFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <map>

using namespace tallora;
using namespace tallora::reports;
using tallora::test::SheetCells;

namespace {

// Hours per employee: 855 minutes a letter of the name, so that sums run past 24 hours.
const char* const kHours = R"(parameter Only
query
SELECT m.ReportGroupCode AS GroupCode, m.Empnum, m.Lastname, length(m.Lastname) * 855 AS Minutes,
       length(m.Lastname) AS Letters, 'x' AS Seen
FROM tbcMaster m
WHERE IFNULL(:Only, '') = '' OR m.Empnum IN ('000001', '000002', '000004')
ORDER BY m.ReportGroupCode, m.Empnum
end
title HOURS
group GroupCode | GROUP {GroupCode}
group Empnum | {Empnum} {Lastname}
column NO. | Empnum | 8
column NAME | Lastname | 20
column HOURS | Minutes | 8 | right | hhmm | sum
column LETTERS | Letters | 6 | right | number | sum
column ROWS | Seen | 6 | right | text | count
grandtotal ALL GROUPS
sign Prepared by | Ada
)";

// The lines of the three employees: Reyes 71:15, Santos 85:30 (RG1), Garcia 85:30 (RG2).
const char* const kHoursCsv = R"(GroupCode,Empnum,NO.,NAME,HOURS,LETTERS,ROWS
GROUP RG1,,,,,,
GROUP RG1,000001 Reyes,,,,,
GROUP RG1,000001 Reyes,000001,Reyes,71:15,5,
GROUP RG1,000001 Reyes,TOTAL,,71:15,5,1
GROUP RG1,000002 Santos,,,,,
GROUP RG1,000002 Santos,000002,Santos,85:30,6,
GROUP RG1,000002 Santos,TOTAL,,85:30,6,1
GROUP RG1,,TOTAL,,156:45,11,2
GROUP RG2,,,,,,
GROUP RG2,000004 Garcia,,,,,
GROUP RG2,000004 Garcia,000004,Garcia,85:30,6,
GROUP RG2,000004 Garcia,TOTAL,,85:30,6,1
GROUP RG2,,TOTAL,,85:30,6,1
,,ALL GROUPS,,242:15,17,3
)";

class ReportExport : public test::ScreenTest {
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        QFile f(dir.filePath(QStringLiteral("hours.rpt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kHours);
    }
    std::shared_ptr<PreparedReport> Hours(bool three)
    {
        auto r = PreparedReport::Open(dir.filePath(QStringLiteral("hours.rpt")));
        r->SetValues({three ? QStringLiteral("yes") : QString()});
        r->Read(Ctx().SQLConnection());
        r->Layout();
        return r;
    }
    // A report of many pages: 150 more employees in RG1.
    std::shared_ptr<PreparedReport> ManyPages()
    {
        for (int i = 0; i < 150; ++i)
            Sql(QStringLiteral("INSERT INTO tbcMaster (Empnum, Lastname, DepartmentCode, ReportGroupCode) VALUES ('X%1', 'Extra', 'D01', 'RG1')")
                    .arg(i, 3, 10, QLatin1Char('0')));
        return Hours(false);
    }
    static QByteArray Read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir dir;
};

TEST_F(ReportExport, CsvCarriesTheGroupTextsAndEveryTotalsLineInPageOrder)
{
    const QString csv = dir.filePath(QStringLiteral("hours.csv"));
    ASSERT_TRUE(ExportCsv(*Hours(true), csv));
    EXPECT_EQ(QString::fromUtf8(Read(csv)).toStdString(), std::string(kHoursCsv));

    // Over many pages each line still names its groups: the group texts carry over a page break.
    auto many = ManyPages();
    ASSERT_GE(many->PageCount(), 3);
    ExportLines lines(*many);
    int details = 0, totals = 0, headers = 0;
    for (const ExportLine& l : lines.All()) {
        // a header repeated on a page that goes on with its group is the page's, not the export's
        if (l.kind == ReportLine::GroupHeader) {
            ++headers;
            EXPECT_FALSE(l.cells.join(QLatin1Char(',')).contains(QStringLiteral("(continued)")));
        }
        if (l.kind == ReportLine::Detail) {
            ++details;
            EXPECT_EQ(l.cells[1].section(QLatin1Char(' '), 0, 0), l.cells[2]) << l.cells.join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(l.cells[0].startsWith(QStringLiteral("GROUP RG"))) << l.cells.join(QLatin1Char(',')).toStdString();
        }
        totals += l.kind == ReportLine::Totals || l.kind == ReportLine::GrandTotal;
    }
    EXPECT_EQ(details, 155);
    EXPECT_EQ(totals, 155 + 2 + 1);   // each employee, each report group, the grand total
    EXPECT_EQ(headers, 155 + 2);
}

TEST_F(ReportExport, WorkbookHoldsNumbersAndDurationsInHours)
{
    if (!CanExportXlsx() || QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "no workbook export or no unzip";
    const QString xlsx = dir.filePath(QStringLiteral("hours.xlsx"));
    ASSERT_TRUE(ExportXlsx(*Hours(true), xlsx));
    const auto cells = SheetCells(xlsx);
    // Rows 1-5 are the headings and the column heads; the lines start on row 6 in CSV order.
    const struct {
        const char* ref;
        const char* value;
        const char* kind;
        const char* format;
    } expected[] = {
        {"A7", "GROUP RG1", "s", "General"},       {"B7", "000001 Reyes", "s", "General"},
        {"C8", "000001", "s", "General"},          {"E8", "2.96875", "n", "[h]:mm"},     // 71:15
        {"F8", "5", "n", "General"},               {"C9", "TOTAL", "s", "General"},
        {"E9", "2.96875", "n", "[h]:mm"},          {"G9", "1", "n", "General"},          // a count
        {"E13", "6.53125", "n", "[h]:mm"},         {"C19", "ALL GROUPS", "s", "General"},  // 156:45
        {"E19", "10.09375", "n", "[h]:mm"},        {"F19", "17", "n", "General"},         // 242:15
    };
    for (const auto& e : expected) {
        const auto it = cells.find(QString::fromLatin1(e.ref));
        ASSERT_NE(it, cells.end()) << e.ref;
        EXPECT_EQ(it->second.value, QString::fromLatin1(e.value)) << e.ref;
        EXPECT_EQ(it->second.kind, QString::fromLatin1(e.kind)) << e.ref;
        EXPECT_EQ(it->second.format, QString::fromLatin1(e.format)) << e.ref;
    }
    EXPECT_EQ(cells.count(QStringLiteral("A20")), 0u);   // the signatures are for the paper
}

TEST(ReportExportDurations, TheHoursOfTheHhmmFormatReadBack)
{
    const struct {
        const char* text;
        std::optional<double> minutes;
    } cases[] = {{"0:00", 0.0}, {"8:00", 480.0}, {"71:15", 4275.0}, {"-0:30", -30.0}, {"1234:05", 74045.0},
                 {"8:60", std::nullopt}, {"08:00 AM", std::nullopt}, {"", std::nullopt}, {"5", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(DurationMinutes(QString::fromLatin1(c.text)), c.minutes) << c.text;
}

// The rich text holds each page as the viewer lays it out: its headings, column heads and lines
// (a page that goes on with a group repeats its header, totals carry their captions), a page
// break between pages; a name with the characters the format reserves and letters beyond ASCII
// reads back as it is, from a file of plain ASCII.
TEST_F(ReportExport, RichTextHoldsThePagesAsTheViewerLaysThemOut)
{
    const QString odd = QStringLiteral(u"Pe\u00f1a {\\b} \u674e\U0001F600 \\par");
    Sql(QStringLiteral("UPDATE tbcMaster SET Lastname = '%1' WHERE Empnum = '000002'").arg(odd));
    auto report = ManyPages();
    const int pages = report->PageCount();
    ASSERT_GE(pages, 3);
    const QString file = dir.filePath(QStringLiteral("hours.rtf"));
    ASSERT_TRUE(ExportRtf(*report, file));
    // TALLORA_REPORT_SHOTS=DIR: the file as written, to open in a word processor
    if (const QString shots = qEnvironmentVariable("TALLORA_REPORT_SHOTS"); !shots.isEmpty()) {
        QFile::remove(QDir(shots).filePath(QStringLiteral("hours.rtf")));
        QFile::copy(file, QDir(shots).filePath(QStringLiteral("hours.rtf")));
    }
    const QByteArray bytes = Read(file);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const test::RtfDocument doc = test::ReadRtf(bytes);
    ASSERT_TRUE(doc.balanced) << doc.error.toStdString();
    ASSERT_EQ(int(doc.pages.size()), pages);
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(test::RtfPageDifference(doc.pages[size_t(i)], test::ExpectedRtfPage(*report, i)).toStdString(), "") << "page " << i + 1;

    // Read on its own: the odd name, a page going on with its group, the totals and their captions.
    const test::RtfPage& first = doc.pages[0];
    auto row = [&](const test::RtfPage& page, const QStringList& cells) {
        return std::any_of(page.begin(), page.end(), [&](const test::RtfBlock& b) { return b.row && b.cells == cells; });
    };
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const test::RtfBlock& b) {
        return b.row && b.cells.value(0) == QStringLiteral("000002") && b.cells.value(1) == odd;
    }));
    EXPECT_TRUE(row(first, {QStringLiteral("NO."), QStringLiteral("NAME"), QStringLiteral("HOURS"), QStringLiteral("LETTERS"), QStringLiteral("ROWS")}));
    EXPECT_TRUE(row(first, {QStringLiteral("TOTAL"), QString(), QStringLiteral("71:15"), QStringLiteral("5"), QStringLiteral("1")}));
    EXPECT_TRUE(row(doc.pages[1], {QStringLiteral("GROUP RG1 (continued)")}));
    const test::RtfPage& last = doc.pages.back();
    EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const test::RtfBlock& b) {
        return b.row && b.cells.value(0) == QStringLiteral("ALL GROUPS");
    }));
    EXPECT_TRUE(row(last, {QStringLiteral("Prepared by\nAda")}));
}

// A column head or a cell with a word wider than its column is printed in a smaller type, whole:
// the rich text writes it in that type too, so that no word of it breaks ("UNDERTIM/E").
TEST_F(ReportExport, RichTextWritesHeadsAndCellsInTheTypeThePagePrintsThem)
{
    QFile f(dir.filePath(QStringLiteral("narrow.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(query
SELECT m.Empnum, 'Superintendents' AS Word, length(m.Lastname) AS Letters FROM tbcMaster m ORDER BY m.Empnum
end
title NARROW
column NO. | Empnum | 40
column WORD | Word | 6
column UNDERTIME | Letters | 5 | right | number
)");
    f.close();
    auto report = PreparedReport::Open(dir.filePath(QStringLiteral("narrow.rpt")));
    report->Read(Ctx().SQLConnection());
    report->Layout();
    const std::vector<CellFit>& heads = report->ColumnHeadFits();
    ASSERT_EQ(heads.size(), 3u);
    ASSERT_LT(heads[2].size, PageBands::kHeadSize);   // the fixture: a head the page prints smaller
    const ReportLine* detail = nullptr;
    for (const ReportLine& l : report->Pages()[0].lines)
        if (l.kind == ReportLine::Detail) detail = &l;
    ASSERT_NE(detail, nullptr);
    ASSERT_LT(detail->fits.at(1).size, PageBands::kCellSize);   // and a cell

    const QString file = dir.filePath(QStringLiteral("narrow.rtf"));
    ASSERT_TRUE(ExportRtf(*report, file));
    const QByteArray rtf = Read(file);
    const auto size = [&](double points) { return QByteArray::number(std::lround(points * 2)); };
    EXPECT_TRUE(rtf.contains("\\fs" + size(heads[2].size) + "\\b UNDERTIME\\cell")) << rtf.left(3000).toStdString();
    EXPECT_TRUE(rtf.contains("\\fs" + size(heads[0].size) + "\\b NO.\\cell"));
    EXPECT_TRUE(rtf.contains("\\fs" + size(detail->fits[1].size) + " Superintendents\\cell"));
    EXPECT_FALSE(rtf.contains("\\fs" + size(PageBands::kCellSize) + " Superintendents\\cell"));
}

// Each export, stopped on its second page, leaves the older file of that name as it was and no
// other file; let run, it tells every page and replaces the file.
TEST_F(ReportExport, AStoppedExportLeavesNoFileAndAFinishedOneTellsEveryPage)
{
    auto report = ManyPages();
    const int pages = report->PageCount();
    ASSERT_GE(pages, 3);
    using Exporter = bool (*)(const PreparedReport&, const QString&, const ExportProgress&);
    const struct {
        const char* name;
        Exporter exporter;
        const char* starts;
    } kinds[] = {{"out.csv", &reports::ExportCsv, "GroupCode,"}, {"out.xlsx", &reports::ExportXlsx, "PK"},
                 {"out.pdf", &reports::ExportPdf, "%PDF-"}, {"out.rtf", &reports::ExportRtf, "{\\rtf1"}};
    for (const auto& k : kinds) {
        if (QByteArray(k.name).endsWith("xlsx") && !CanExportXlsx()) continue;
        SCOPED_TRACE(k.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QString::fromLatin1(k.name));
        QFile older(file);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();

        std::vector<int> told;
        EXPECT_FALSE(k.exporter(*report, file, [&](int done, int all) {
            EXPECT_EQ(all, pages);
            told.push_back(done);
            return done < 1;
        }));
        EXPECT_EQ(told, (std::vector<int>{0, 1}));
        EXPECT_EQ(Read(file), QByteArray("older"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(k.name)});

        told.clear();
        EXPECT_TRUE(k.exporter(*report, file, [&](int done, int) {
            told.push_back(done);
            return true;
        }));
        ASSERT_EQ(int(told.size()), pages + 1);
        EXPECT_EQ(told.back(), pages);
        EXPECT_TRUE(Read(file).startsWith(k.starts));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(k.name)});
    }
}

// The viewer's export and print: the please-wait window shows the page reached while the events
// go on (a timer fires during the run), and its Cancel stops the run without a word or a file.
TEST_F(ReportExport, TheViewerShowsProgressAndCancelStopsExportAndPrint)
{
    ManyPages();
    ReportRuntime runtime;
    runtime.PrepareReport(dir.filePath(QStringLiteral("hours.rpt")), {});
    runtime.ShowReport(false, QStringLiteral("HOURS"));
    frmReportViewer* v = runtime.Viewers().value(0);
    ASSERT_TRUE(v);
    const int pages = v->Report()->PageCount();
    const int previousDelay = frmReportViewer::SetProgressAfterMs(0);

    QString shown;
    bool commandsOff = false;
    // Looks for the please-wait window from a timer, and presses its Cancel once it shows.
    std::function<void()> poll;
    int polls = 0;
    poll = [&] {
        commandsOff = !v->imgPDF->isEnabled() && !v->imgPrint->isEnabled();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<frmProgressWait*>(w); wait && wait->isVisible() && wait->cmdCancel) {
                shown = wait->lblDisplay->text();
                // TALLORA_REPORT_SHOTS=DIR: the viewer with the please-wait window over it, as PNG
                if (const QString shots = qEnvironmentVariable("TALLORA_REPORT_SHOTS"); !shots.isEmpty()) {
                    QPixmap shot = v->grab();
                    QPainter painter(&shot);
                    painter.drawPixmap(shot.rect().center() - wait->rect().center(), wait->grab());
                    painter.end();
                    shot.save(QDir(shots).filePath(QStringLiteral("export-progress.png")));
                }
                wait->cmdCancel->click();
                return;
            }
        if (++polls < 1000) QTimer::singleShot(0, v, poll);
    };
    auto cancelSoon = [&] {
        shown.clear();
        polls = 0;
        QTimer::singleShot(0, v, poll);
    };

    const QString pdf = dir.filePath(QStringLiteral("hours.pdf"));
    auto previousChooser = frmReportViewer::SetSaveFileChooser([&](QWidget*, const QString&, const QString&) { return pdf; });
    cancelSoon();
    EXPECT_FALSE(v->Export(frmReportViewer::ExportKind::Pdf));   // no message scripted: none may come
    EXPECT_EQ(shown, QStringLiteral("Exporting page 1 of %1...").arg(pages));
    EXPECT_TRUE(commandsOff);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(v->imgPDF->isEnabled());

    QPrinter printer(QPrinter::HighResolution);
    v->SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    cancelSoon();
    EXPECT_FALSE(v->Print(printer));
    EXPECT_EQ(shown, QStringLiteral("Printing page 1 of %1...").arg(pages));

    // Not stopped, the export ends with its message and the window gone.
    msgs.Expect(QStringLiteral("The report has been exported to ") + pdf + QLatin1Char('.'), vbOK, vbInformation);
    EXPECT_TRUE(v->Export(frmReportViewer::ExportKind::Pdf));
    EXPECT_TRUE(Read(pdf).startsWith("%PDF-"));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmProgressWait*>(w) && w->isVisible());

    frmReportViewer::SetSaveFileChooser(previousChooser);
    frmReportViewer::SetProgressAfterMs(previousDelay);
    v->close();
}

} // namespace
