// The report engine on small definitions: positional fields, table locations, the file found
// without regard to case, the query's values bound, the layout, the viewer (its size, its zoom,
// its closing with the main window) and the exports.
#include "core/UserReach.h"
#include "reports/ReportRoutines.h"
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "tests/reports/PageText.h"
#include "tests/support/ScreenFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <limits>
#include <optional>

using namespace tallora;
using namespace tallora::reports;

namespace {

// A definition with `fields` parameter fields P0, P1, ... and a query over the master.
QString FieldsDefinition(int fields)
{
    // One "parameter" line per field, then a query between "query" and "end" and a single column;
    // for example fields = 2 gives lines for P0 and P1 before the query.
    QString text;
    for (int i = 0; i < fields; ++i) text += QStringLiteral("parameter P%1\n").arg(i);
    text += QStringLiteral("query\nSELECT Empnum FROM tbcMaster\nend\ncolumn NO. | Empnum\n");
    return text;
}

// Parameters take values by position, Department first and Title second; :Department is bound in
// the query, and {Department} and {Title} are filled into the texts; an empty or null Department
// passes the IFNULL test and selects every department; column lines read caption, field, width,
// alignment, format and total.
const char* const kEmployees = R"(# employees of a department, by report group
parameter Department
parameter Title
table Other.dbo.tbcMaster
query
SELECT m.ReportGroupCode AS GroupCode, m.Empnum, m.Lastname, m.DateHired, length(m.Lastname) AS Letters
FROM tbcMaster m
WHERE (IFNULL(:Department, '') = '' OR m.DepartmentCode = :Department)
ORDER BY m.ReportGroupCode, m.Empnum
end
title {Title}
subtitle DEPARTMENT {Department}
group GroupCode | GROUP {GroupCode}
column NO. | Empnum | 8
column NAME | Lastname | 20
column HIRED | DateHired | 10 | left | date
column LETTERS | Letters | 6 | right | number | sum
grandtotal ALL GROUPS
)";

// The ScreenTest base supplies Sql, Count, Ctx, Click and msgs; each test starts with its own
// temporary folder holding employees.rpt.
class ReportEngine : public test::ScreenTest {
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        // The day of the month becomes the last digit of Empnum, so each master row gets a
        // distinct known hire date for the date column to show.
        Sql(QStringLiteral("UPDATE tbcMaster SET DateHired = '2020-03-0' || substr(Empnum, 6, 1) || ' 00:00:00'"));
        Write(QStringLiteral("employees.rpt"), QString::fromUtf8(kEmployees));
    }
    // Uses EXPECT rather than ASSERT so a failed write still returns the path and the test goes
    // on; the path is what PreparedReport::Open and PrepareReport receive.
    QString Write(const QString& name, const QString& text)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return f.fileName();
    }
    // The order matters: values are set before Read because the query binds them, and Layout runs
    // after Read has fetched the rows it pages.
    std::shared_ptr<PreparedReport> Read(const QString& file, const QStringList& values)
    {
        auto r = PreparedReport::Open(dir.filePath(file));
        r->SetValues(values);
        r->Read(Ctx().SQLConnection());
        r->Layout();
        return r;
    }
    // Removed with its files when the fixture is destroyed, so files written by one test never
    // reach another.
    QTemporaryDir dir;
};

TEST_F(ReportEngine, FieldsTakeTheValuesByPositionUpToTheListsUpperBound)
{
    // v0 to v29, the same count BuildReportValues produces.
    QStringList thirty;
    for (int i = 0; i < 30; ++i) thirty << QStringLiteral("v%1").arg(i);
    struct Case {
        int fields;
        QStringList values;
        int expectSet;   // fields 0 .. expectSet-1 hold v0 .. ; the rest none
    };
    // 40 fields with 30 values leave fields 30 to 39 unset; an empty list sets none; one value for
    // three fields sets only field 0.
    const Case cases[] = {{12, thirty, 12}, {40, thirty, 30}, {12, {}, 0}, {3, {QStringLiteral("v0")}, 1}};
    for (const Case& c : cases) {
        PreparedReport r(ParseDefinition(FieldsDefinition(c.fields)));
        r.SetValues(c.values);
        for (int i = 0; i < c.fields; ++i) {
            if (i < c.expectSet)
                EXPECT_EQ(r.Value(i).value_or(QStringLiteral("<none>")), QStringLiteral("v%1").arg(i)) << c.fields << " fields, field " << i;
            else
                EXPECT_FALSE(r.Value(i).has_value()) << c.fields << " fields, field " << i;
        }
    }
}

// A report shows the employees the access rows of the user who opens it reach: a row without a
// section is its whole department; a user who reaches every department sees all; a report whose
// reach was never set shows nobody.
TEST_F(ReportEngine, AReportShowsOnlyTheEmployeesOfTheReachItWasOpenedWith)
{
    // TK1's row has an empty section, so it reaches all of D02; TK2 reaches only section S01 of
    // D01.
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('TK1', '02', 'D02', ''), ('TK2', '02', 'D01', 'S01')"));
    // @Reach(m) in the query is where the reach set on the report restricts the rows of alias m.
    Write(QStringLiteral("reach.rpt"), QStringLiteral("query\nSELECT m.Empnum FROM tbcMaster m WHERE @Reach(m) ORDER BY m.Empnum\nend\n"
                                                      "column NO. | Empnum\n"));
    struct Case {
        // nullopt means SetReach is never called, the case that must show nobody.
        std::optional<UserReach> reach;
        QStringList shown;
    };
    // The admin reach has true as its first argument and no rows yet sees all five master rows;
    // TK1 sees one and TK2 three.
    const Case cases[] = {
        {UserReach(false, QStringLiteral("TK1"), {{QStringLiteral("D02"), QString()}}), {QStringLiteral("000004")}},
        {UserReach(false, QStringLiteral("TK2"), {{QStringLiteral("D01"), QStringLiteral("S01")}}),
         {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000009")}},
        {UserReach(true, QStringLiteral("ADMIN"), {}),
         {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003"), QStringLiteral("000004"), QStringLiteral("000009")}},
        {std::nullopt, {}}};
    for (const Case& c : cases) {
        auto r = PreparedReport::Open(dir.filePath(QStringLiteral("reach.rpt")));
        // No Layout here: Rows gives the fetched rows directly, column 0 being Empnum.
        if (c.reach) r->SetReach(*c.reach);
        r->Read(Ctx().SQLConnection());
        QStringList shown;
        for (const QVariantList& row : r->Rows()) shown << row.value(0).toString();
        // ListUserId names which case failed.
        EXPECT_EQ(shown, c.shown) << (c.reach ? c.reach->ListUserId().toStdString() : "no reach");
    }
}

TEST_F(ReportEngine, TablesPointAtTheConnectedDatabaseAndALocationWithoutDatabaseFails)
{
    // PointTablesAt replaces the database part of each table location and keeps schema and table,
    // so Other.dbo.tbcMaster becomes the given name with .dbo.tbcMaster.
    PreparedReport r = *PreparedReport::Open(dir.filePath(QStringLiteral("employees.rpt")));
    r.PointTablesAt(QStringLiteral("Tallora"));
    EXPECT_EQ(r.TableLocations(), QStringList{QStringLiteral("Tallora.dbo.tbcMaster")});

    // The table line has no database part, which PrepareReport rejects with ReportError.
    const QString bare = Write(QStringLiteral("bare.rpt"), FieldsDefinition(1) + QStringLiteral("table tbcHoliday\n"));
    ReportRuntime runtime;
    EXPECT_THROW(runtime.PrepareReport(bare, {}), ReportError);
}

TEST_F(ReportEngine, TheFileIsFoundWithoutRegardToCaseAndAMissingFileRaisesAndKeepsTheLastReport)
{
    ReportRuntime runtime;
    // The name is given in capitals while the file on disk is lower case; the definition records
    // the name as found on disk.
    runtime.PrepareReport(dir.filePath(QStringLiteral("EMPLOYEES.RPT")), {QString(), QStringLiteral("STAFF")});
    const auto opened = runtime.CurrentReport();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Definition().fileName, QStringLiteral("employees.rpt"));

    try {
        // A missing file raises DbError whose description names the requested file.
        runtime.PrepareReport(dir.filePath(QStringLiteral("NOSUCH.RPT")), {});
        ADD_FAILURE() << "a missing file must raise";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("NOSUCH.RPT"))) << e.Description().toStdString();
    }
    // The failed call neither replaces the current report nor opens a viewer.
    EXPECT_EQ(runtime.CurrentReport(), opened);
    EXPECT_TRUE(runtime.Viewers().isEmpty());
}

TEST_F(ReportEngine, ValuesAreBoundNotSplicedAndAReportMayOnlyRead)
{
    // A value that would break a spliced text selects nothing and harms nothing.
    auto r = Read(QStringLiteral("employees.rpt"), {QStringLiteral("D01' OR '1'='1"), QStringLiteral("T")});
    EXPECT_TRUE(r->Rows().empty());
    r = Read(QStringLiteral("employees.rpt"), {QStringLiteral("D02"), QStringLiteral("T")});
    ASSERT_EQ(r->Rows().size(), 1u);
    // Table rows are formatted texts: group, number, name, the hire date as MM/dd/yyyy, and the
    // name's letter count.
    EXPECT_EQ(r->Table().front(), (QStringList{"RG2", "000004", "Garcia", "03/04/2020", "6"}));

    // A query that deletes must make Read throw, and the count check proves the master still holds
    // its five rows.
    Write(QStringLiteral("writer.rpt"), QStringLiteral("query\nDELETE FROM tbcMaster\nend\ncolumn A | Empnum\n"));
    EXPECT_THROW(Read(QStringLiteral("writer.rpt"), {}), DbError);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbcMaster")), 5);
}

TEST_F(ReportEngine, LayoutGroupsTotalsAndPages)
{
    // An empty Department selects every row, leaving the subtitle as "DEPARTMENT ".
    auto r = Read(QStringLiteral("employees.rpt"), {QString(), QStringLiteral("STAFF LIST")});
    ASSERT_EQ(r->PageCount(), 1);
    QStringList kinds;
    // Each line becomes "kind:text"; the expected list shows kinds 0 group header, 1 detail, 2
    // total, 3 grand total, and totals append cell 3, the Letters sum.
    for (const ReportLine& l : r->Pages()[0].lines)
        kinds << QString::number(l.kind) + QLatin1Char(':') + (l.kind == ReportLine::Detail ? l.cells.value(0) : l.text) +
                     (l.kind >= ReportLine::Totals && l.kind <= ReportLine::GrandTotal ? QLatin1Char('=') + l.cells.value(3) : QString());
    // RG1: Reyes 5, Santos 6, O'Brien 7, Torres 6 = 24; RG2: Garcia 6; all 30
    EXPECT_EQ(kinds, (QStringList{"0:GROUP RG1", "1:000001", "1:000002", "1:000003", "1:000009", "2:TOTAL=24", "0:GROUP RG2",
                                  "1:000004", "2:TOTAL=6", "3:ALL GROUPS=30"}));
    // One group mark per report group, used by the viewer's group tree.
    ASSERT_EQ(r->GroupMarks().size(), 2u);
    // Fill puts the Department value, here empty, in place of {Department}.
    EXPECT_EQ(r->Fill(r->Definition().subtitle), QStringLiteral("DEPARTMENT "));

    // Many rows run over several pages; every group header is marked on its page.
    for (int i = 0; i < 120; ++i)
        Sql(QStringLiteral("INSERT INTO tbcMaster (Empnum, Lastname, DepartmentCode, ReportGroupCode) VALUES ('X%1', 'Extra', 'D01', 'RG%2')")
                .arg(i, 3, 10, QLatin1Char('0'))
                .arg(i < 60 ? 1 : 3));
    // An empty value list leaves both fields unset, and the null Department again selects
    // everything.
    r = Read(QStringLiteral("employees.rpt"), {});
    EXPECT_GE(r->PageCount(), 3);
    int details = 0;
    for (const ReportPage& p : r->Pages())
        for (const ReportLine& l : p.lines) details += l.kind == ReportLine::Detail;
    // The five fixture rows plus 120 inserted.
    EXPECT_EQ(details, 125);
    // RG3 sorts last, so its mark is last, and its page index above 0 shows the mark records the
    // page the header falls on.
    EXPECT_EQ(r->GroupMarks().back().label, QStringLiteral("GROUP RG3"));
    EXPECT_GT(r->GroupMarks().back().page, 0);
}

TEST_F(ReportEngine, ShowReportOpensANewViewerForEachReportWithTheGroupTreeAsAsked)
{
    ReportRuntime runtime;
    // Two reports on one runtime; ShowReport shows whichever was prepared last, the first with its
    // group tree and the second without.
    runtime.PrepareReport(dir.filePath(QStringLiteral("employees.rpt")), {QString(), QStringLiteral("FIRST")});
    runtime.ShowReport(true, QStringLiteral("FIRST REPORT"));
    runtime.PrepareReport(dir.filePath(QStringLiteral("employees.rpt")), {QStringLiteral("D02"), QStringLiteral("SECOND")});
    runtime.ShowReport(false, QStringLiteral("SECOND REPORT"));
    const auto viewers = runtime.Viewers();
    ASSERT_EQ(viewers.size(), 2);
    EXPECT_EQ(viewers[0]->windowTitle(), QStringLiteral("FIRST REPORT"));
    EXPECT_FALSE(viewers[0]->tvwGroups->isHidden());
    // One top-level tree item per group, RG1 and RG2.
    EXPECT_EQ(viewers[0]->tvwGroups->topLevelItemCount(), 2);
    EXPECT_TRUE(viewers[1]->tvwGroups->isHidden());
    EXPECT_TRUE(viewers[0]->pctMore->isHidden());
    // cmdMore toggles the extra export panel pctMore.
    Click(viewers[0], QStringLiteral("cmdMore"));
    EXPECT_FALSE(viewers[0]->pctMore->isHidden());
    Click(viewers[0], QStringLiteral("cmdMore"));
    EXPECT_TRUE(viewers[0]->pctMore->isHidden());

    // The first window keeps its own report after the second closes.
    viewers[1]->close();
    EXPECT_EQ(viewers[0]->Report()->Rows().size(), 5u);
    const QString csv = dir.filePath(QStringLiteral("first.csv"));
    // msgs.Expect fixes the exact text, the answer and the style of the next message box.
    msgs.Expect(QStringLiteral("The report has been exported to ") + csv + QLatin1Char('.'), vbOK, vbInformation);
    EXPECT_TRUE(viewers[0]->ExportTo(frmReportViewer::ExportKind::Csv, csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // the heads, two group headers, five employees, two group totals and the grand total
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count(QLatin1Char('\n')), 11);
    viewers[0]->close();
}

TEST_F(ReportEngine, AViewerWhoseQueryFailsTellsWhyAndCloses)
{
    // The table does not exist, so the query fails when the viewer reads it.
    Write(QStringLiteral("broken.rpt"), QStringLiteral("query\nSELECT Nonsense FROM tbcNowhere\nend\ncolumn A | Nonsense\n"));
    ReportRuntime runtime;
    runtime.PrepareReport(dir.filePath(QStringLiteral("broken.rpt")), {});
    // Answers the error box the failed viewer shows.
    msgs.Answer(vbOK);
    runtime.ShowReport(false, QStringLiteral("BROKEN"));
    // A viewer whose query failed closes and is not kept among the runtime's viewers.
    EXPECT_TRUE(runtime.Viewers().isEmpty());
    // the server's own words for the missing table follow; they name it
    ASSERT_EQ(msgs.Shown.size(), 1);
    const QString said = msgs.Shown[0].prompt;
    // The message nests the viewer's prefix, the query error's prefix and the server's text.
    EXPECT_TRUE(said.startsWith(QLatin1String("The report could not be opened: The report's query is not valid: "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("tbcNowhere"), Qt::CaseInsensitive)) << said.toStdString();
    EXPECT_EQ(msgs.Shown[0].style, vbCritical);
}

TEST_F(ReportEngine, ExportsWriteTheirFilesOrSayWhyNot)
{
    ReportRuntime runtime;
    runtime.PrepareReport(dir.filePath(QStringLiteral("employees.rpt")), {QString(), QStringLiteral("STAFF")});
    runtime.ShowReport(true, QStringLiteral("STAFF"));
    frmReportViewer* v = runtime.Viewers().value(0);
    ASSERT_TRUE(v);

    // A cancelled dialog writes nothing and says nothing.
    auto previous = frmReportViewer::SetSaveFileChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    EXPECT_FALSE(v->Export(frmReportViewer::ExportKind::Pdf));
    // A chosen name without its suffix gets it.
    const QString base = dir.filePath(QStringLiteral("staff"));
    // The chooser returns a name without suffix, and Export must append ".pdf".
    frmReportViewer::SetSaveFileChooser([&](QWidget*, const QString&, const QString&) { return base; });
    // Answers the success message without checking its text.
    msgs.Answer(vbOK);
    ASSERT_TRUE(v->Export(frmReportViewer::ExportKind::Pdf));
    QFile pdf(base + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Every PDF file starts with "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The rich-text command asks for an .rtf file under its own title.
    QString asked;
    frmReportViewer::SetSaveFileChooser([&](QWidget*, const QString& title, const QString& filter) {
        asked = title + QLatin1Char('|') + filter;
        return base;
    });
    msgs.Expect(QStringLiteral("The report has been exported to ") + base + QStringLiteral(".rtf."), vbOK, vbInformation);
    // imgRTF sits on the pctMore panel, which must be shown before it can be clicked.
    v->pctMore->show();
    ASSERT_TRUE(v->imgRTF->isEnabled());
    v->imgRTF->click();
    // The chooser receives the command's title and a filter for .rtf files.
    EXPECT_EQ(asked, QStringLiteral("Export Report to Rich Text Format|Rich Text Format (*.rtf)"));
    QFile rtf(base + QStringLiteral(".rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf.readAll().contains("O'Brien"));
    // Label3 shows the title of the export command last used.
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Export Report to Rich Text Format"));
    // the same name again: the file it becomes with its suffix is there, and is replaced only on Yes
    const QString replace = QDir::toNativeSeparators(base + QStringLiteral(".rtf")) +
                            QStringLiteral(" already exists.\r\nDo you want to replace it?");
    {
        QFile mark(base + QStringLiteral(".rtf"));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        mark.write("mine");
    }
    // Answering No makes Export return false and leaves the existing file's contents untouched.
    msgs.Expect(replace, vbNo, vbYesNo + vbExclamation + vbDefaultButton2);
    EXPECT_FALSE(v->Export(frmReportViewer::ExportKind::Rtf));
    {
        QFile mark(base + QStringLiteral(".rtf"));
        ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
        EXPECT_EQ(mark.readAll(), QByteArray("mine"));
    }
    // Yes, then OK on the success message, replaces the file.
    msgs.Expect(replace, vbYes);
    msgs.Answer(vbOK);
    ASSERT_TRUE(v->Export(frmReportViewer::ExportKind::Rtf));
    {
        QFile mark(base + QStringLiteral(".rtf"));
        ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
        EXPECT_TRUE(mark.readAll().contains("O'Brien"));
    }
    frmReportViewer::SetSaveFileChooser(previous);

    // Workbook export is optional, so this block is skipped where it is not available.
    if (PreparedReport::CanExportXlsx()) {
        const QString xlsx = dir.filePath(QStringLiteral("staff.xlsx"));
        msgs.Answer(vbOK);
        ASSERT_TRUE(v->ExportTo(frmReportViewer::ExportKind::Workbook, xlsx));
        QFile book(xlsx);
        ASSERT_TRUE(book.open(QIODevice::ReadOnly));
        const QByteArray bytes = book.readAll();
        // An .xlsx file is a zip archive, whose files start with "PK".
        EXPECT_TRUE(bytes.startsWith("PK"));
        EXPECT_TRUE(bytes.contains("xl/workbook.xml"));
        EXPECT_TRUE(bytes.contains("xl/worksheets/sheet1.xml"));
        // where an unzip tool is at hand, the workbook unzips whole and holds the rows
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (!unzip.isEmpty()) {
            QProcess test;
            // unzip -t checks the whole archive; -p writes one member to standard output.
            test.start(unzip, {QStringLiteral("-t"), xlsx});
            ASSERT_TRUE(test.waitForFinished());
            EXPECT_EQ(test.exitCode(), 0) << test.readAll().toStdString();
            QProcess strings;
            strings.start(unzip, {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
            ASSERT_TRUE(strings.waitForFinished());
            const QByteArray text = strings.readAllStandardOutput();
            EXPECT_TRUE(text.contains("Garcia") && text.contains("O'Brien")) << text.toStdString();
            QProcess sheet;
            sheet.start(unzip, {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
            ASSERT_TRUE(sheet.waitForFinished());
            // the letters column holds numbers, not texts
            EXPECT_TRUE(sheet.readAllStandardOutput().contains("<v>7</v>"));
        }
    }

    // Printing goes page by page to the printer, here one that writes a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    // SetUpPrinter runs before the output is set to a PDF file; employees.rpt has no orientation
    // line, and the printer comes out portrait.
    v->SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    v->Print(printer);
    QFile printed(printer.outputFileName());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    // A folder path that does not exist makes ExportTo fail with a critical message carrying the
    // system's error text.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/staff.csv"));
    msgs.Expect(QStringLiteral("The report could not be exported: The file ") + nowhere +
                    QStringLiteral(" cannot be written: No such file or directory"),
                vbOK, vbCritical);
    EXPECT_FALSE(v->ExportTo(frmReportViewer::ExportKind::Csv, nowhere));
    v->close();
}

// Narrow columns: a long name wraps, a word wider than its column prints smaller; every text is
// printed whole, inside its page and apart from the others.
TEST_F(ReportEngine, LongTextsInNarrowColumnsWrapOrShrinkAndPrintWhole)
{
    // Widths 9, 5 and 4 are narrower than the name, the word and the caption they hold, so the
    // layout must wrap or shrink them.
    Write(QStringLiteral("narrow.rpt"), QStringLiteral(
        "parameter Long\nparameter Word\nquery\nSELECT Empnum, Lastname || ', ' || :Long AS Name, :Word AS Word FROM tbcMaster ORDER BY Empnum\nend\n"
        "title NARROW\ncolumn NO. | Empnum | 8\ncolumn EMPLOYEE'S FULL NAME | Name | 9\ncolumn WORD | Word | 5\ncolumn A VERY LONG CAPTION "
        "| Empnum | 4\ncolumn REST | Empnum | 40\n"));
    // The name has spaces and can wrap; the word has none and can only print smaller.
    const QString name = QStringLiteral("Maria Concepcion Dela Cruz-Villanueva y Santos");
    const QString word = QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis");
    auto r = Read(QStringLiteral("narrow.rpt"), {name, word});
    ASSERT_EQ(r->PageCount(), 1);
    // PageFaults lists any text that overlaps, is cut or leaves the page; an empty list means
    // none.
    EXPECT_EQ(test::PageFaults(*r, 0), QStringList());
    QString drawn;
    for (const test::DrawnText& t : test::PageTexts(*r, 0)) drawn += t.text;
    EXPECT_TRUE(drawn.contains(word));
    EXPECT_TRUE(drawn.contains(QStringLiteral("Villanueva")));
    EXPECT_TRUE(drawn.contains(QStringLiteral("Santos")));
    for (const ReportLine& l : r->Pages()[0].lines)
        if (l.kind == ReportLine::Detail) EXPECT_GT(l.height, 30) << "the name takes several lines";
    EXPECT_GT(r->ColumnHeadsHeight(), 20) << "the captions wrap";
}

// Wherever the page ends, the signatures stand on a page with rows: the last rows go down with
// them.
TEST_F(ReportEngine, TheSignaturesStayWithTheLastRowsWhereverThePageEnds)
{
    // Five fixture rows plus 90 give 95, enough for every LIMIT up to 95.
    for (int i = 0; i < 90; ++i)
        Sql(QStringLiteral("INSERT INTO tbcMaster (Empnum, Lastname, DepartmentCode, ReportGroupCode) VALUES ('X%1', 'Extra', 'D01', 'RG1')")
                .arg(i, 3, 10, QLatin1Char('0')));
    // LIMIT :Rows binds the row count; the note and two sign lines make the closing block that
    // must stay with rows.
    Write(QStringLiteral("signed.rpt"), QStringLiteral(
        "parameter Rows\nquery\nSELECT Empnum, Lastname FROM tbcMaster ORDER BY Empnum LIMIT :Rows\nend\ntitle SIGNED\n"
        "column NO. | Empnum | 8\ncolumn NAME | Lastname | 20\nnote Certified correct.\nsign Prepared by | ADA\nsign Noted by | BEN\n"));
    int pagesSeen = 1;
    // Each count moves the page end by one row, so the signature block meets the end of a page at
    // every position.
    for (int rows = 40; rows <= 95; ++rows) {
        SCOPED_TRACE(rows);
        auto r = Read(QStringLiteral("signed.rpt"), {QString::number(rows)});
        pagesSeen = std::max(pagesSeen, r->PageCount());
        const auto& last = r->Pages().back().lines;
        // The last line of the last page must be the signatures, and the same page must hold a
        // detail line.
        ASSERT_EQ(last.back().kind, ReportLine::Signatures);
        EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const ReportLine& l) { return l.kind == ReportLine::Detail; }));
        int details = 0;
        for (const ReportPage& p : r->Pages())
            for (const ReportLine& l : p.lines) details += l.kind == ReportLine::Detail;
        EXPECT_EQ(details, rows);
    }
    // Proves some counts really reached a second page.
    EXPECT_GE(pagesSeen, 2);
}

// Wherever the page ends, a page that goes on with a group repeats its headers ("(continued)"),
// and a group's total stands on a page with a row of its group, never at its top.
TEST_F(ReportEngine, APageGoingOnWithAGroupRepeatsItsHeadersAndTotalsStayWithTheirRows)
{
    // Numbers X000 to X149, so two-character prefixes X0 and X1 give hundreds, and three-character
    // ones X00 to X14 give tens.
    for (int i = 0; i < 150; ++i)
        Sql(QStringLiteral("INSERT INTO tbcMaster (Empnum, Lastname, DepartmentCode, ReportGroupCode) VALUES ('X%1', 'Extra', 'D01', 'RG1')")
                .arg(i, 3, 10, QLatin1Char('0')));
    // two levels: tens of employees inside hundreds
    Write(QStringLiteral("grouped.rpt"), QStringLiteral(
        "parameter Rows\nquery\nSELECT substr(Empnum, 1, 2) AS Hundreds, substr(Empnum, 1, 3) AS Tens, Empnum, Lastname, 1 AS One "
        "FROM tbcMaster WHERE Empnum LIKE 'X%' ORDER BY Empnum LIMIT :Rows\nend\ntitle GROUPED\n"
        "group Hundreds | HUNDREDS {Hundreds}\ngroup Tens | TENS {Tens}\n"
        "column NO. | Empnum | 8\ncolumn NAME | Lastname | 20\ncolumn ONE | One | 6 | right | number | sum\ngrandtotal ALL\n"));
    int breaks = 0;
    // 30 to 150 rows move page ends over group starts, group ends and totals.
    for (int rows = 30; rows <= 150; ++rows) {
        SCOPED_TRACE(rows);
        auto r = Read(QStringLiteral("grouped.rpt"), {QString::number(rows)});
        int details = 0;
        for (int p = 0; p < r->PageCount(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const auto& lines = r->Pages()[size_t(p)].lines;
            ASSERT_FALSE(lines.empty());
            if (p > 0) {
                ++breaks;
                // Each page after the first must open with a group header, repeated where a group
                // goes on.
                EXPECT_EQ(lines.front().kind, ReportLine::GroupHeader);
            }
            std::vector<QString> shown;   // the headers on this page, by level
            bool rowOnPage = false;
            for (const ReportLine& l : lines) {
                if (l.kind == ReportLine::GroupHeader) {
                    // Resizing to the header's level drops deeper headers first, so shown[k]
                    // always holds the current header of level k on this page.
                    shown.resize(size_t(l.level));
                    shown.push_back(l.text);
                    // The continued flag and the " (continued)" suffix come together, and only on
                    // pages after the first.
                    EXPECT_EQ(l.continued, l.text.endsWith(QStringLiteral(" (continued)")));
                    EXPECT_TRUE(!l.continued || p > 0);
                } else if (l.kind == ReportLine::Detail) {
                    ++details;
                    rowOnPage = true;
                    // Each detail needs both levels' headers earlier on its own page, matching the
                    // row's number prefixes.
                    ASSERT_EQ(shown.size(), 2u) << "a row without its groups' headers above it";
                    EXPECT_TRUE(shown[0].startsWith("HUNDREDS " + l.cells[0].left(2))) << shown[0].toStdString();
                    EXPECT_TRUE(shown[1].startsWith("TENS " + l.cells[0].left(3))) << shown[1].toStdString();
                } else if (l.kind == ReportLine::Totals || l.kind == ReportLine::GrandTotal) {
                    // A total or the grand total must follow a detail on the same page.
                    EXPECT_TRUE(rowOnPage) << "a total at the top of a page";
                }
            }
        }
        EXPECT_EQ(details, rows);
        // the group tree knows each group once, on the page it starts
        EXPECT_EQ(int(r->GroupMarks().size()), (rows + 99) / 100 + (rows + 9) / 10);
    }
    // Across 121 row counts, at least 100 page breaks were checked.
    EXPECT_GE(breaks, 100);
}

// A landscape definition over the master, for the viewer's zoom.
const char* const kLandscape = R"(parameter Title
query
SELECT Empnum, Lastname FROM tbcMaster ORDER BY Empnum
end
orientation landscape
title {Title}
column NO. | Empnum | 8
column NAME | Lastname | 30
)";

// The window opens within the screen's free area, frame and title bar included, and a landscape
// page opens at the page area's width; another zoom ends the fitting, "Page Width" brings it back.
TEST_F(ReportEngine, TheViewerOpensWithinTheScreenAtThePagesWidth)
{
    // For these free areas OpeningSize leaves 16 pixels of width and 40 of height for frame and
    // title bar, and caps the width at 1140: 1366 gives 1140, 1024 gives 1008.
    for (const QRect& screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 728), QRect(0, 30, 1920, 1050), QRect(0, 0, 1024, 600)}) {
        SCOPED_TRACE(screen.width());
        const QSize s = frmReportViewer::OpeningSize(screen);
        EXPECT_LE(s.width() + 16, screen.width());
        EXPECT_LE(s.height() + 40, screen.height());
        EXPECT_EQ(s.width(), std::min(1140, screen.width() - 16));
    }

    Write(QStringLiteral("wide.rpt"), QString::fromUtf8(kLandscape));
    ReportRuntime runtime;
    runtime.PrepareReport(dir.filePath(QStringLiteral("wide.rpt")), {QStringLiteral("WIDE")});
    runtime.ShowReport(false, QStringLiteral("WIDE"));
    frmReportViewer* v = runtime.Viewers().value(0);
    ASSERT_TRUE(v);
    auto* scroll = v->findChild<QScrollArea*>(QStringLiteral("scrPages"));
    ASSERT_TRUE(scroll);
    // processEvents lets the resize reach the page first; fitting means the page is no wider than
    // the viewport and at most 40 pixels narrower.
    auto fits = [&] {
        QCoreApplication::processEvents();
        return v->picPage->width() <= scroll->viewport()->width() && v->picPage->width() >= scroll->viewport()->width() - 40;
    };
    EXPECT_TRUE(v->FitsWidth());
    EXPECT_TRUE(fits()) << v->picPage->width() << " in " << scroll->viewport()->width();
    EXPECT_EQ(v->cboZoom->currentText(), QStringLiteral("Page Width"));

    // Narrowing the window by 150 pixels must refit the page while "Page Width" stays chosen.
    v->resize(v->width() - 150, v->height());
    EXPECT_TRUE(fits()) << v->picPage->width() << " in " << scroll->viewport()->width();

    // The zoom items carry their percentage as data; choosing 200 ends the fitting.
    v->cboZoom->setCurrentIndex(v->cboZoom->findData(200));
    EXPECT_FALSE(v->FitsWidth());
    EXPECT_EQ(v->Zoom(), 200);
    EXPECT_FALSE(fits());
    // Choosing "Page Width" again restores the fitting.
    v->cboZoom->setCurrentIndex(v->cboZoom->findText(QStringLiteral("Page Width")));
    EXPECT_TRUE(v->FitsWidth());
    EXPECT_TRUE(fits());
    v->close();
}

} // namespace

TEST(ReportFormats, HoursAndMinutesOfAnyNumber)
{
    const struct {
        double minutes;
        const char* shown;
    } cases[] = {
        {0, "0:00"},
        {59.4, "0:59"},
        {59.5, "1:00"},
        {-61, "-1:01"},
        {-0.4, "0:00"},
        {1e12, "16666666666:40"},
        {-9.2233720368547758e18, "-9223372036854775808"},   // the smallest 64-bit number: no overflow
        {std::numeric_limits<double>::infinity(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    // Infinities and NaN give empty text; the smallest 64-bit value prints as bare digits with no
    // colon.
    for (const auto& c : cases) EXPECT_EQ(MinutesText(c.minutes), QString::fromLatin1(c.shown)) << c.minutes;
    // A value far beyond the 64-bit range prints as its fixed-notation digits with no decimals.
    EXPECT_EQ(MinutesText(1e300), QString::number(1e300, 'f', 0));
}
