/*
 * Turns a laid-out PreparedReport into files (CSV, XLSX, PDF, RTF) or painted sheets, page by
 * page. CSV and workbook rows come from ExportLines, which replays each page's lines and carries
 * the open group texts from one page to the next, so its pages must be read in order. PDF and
 * printers paint each page through PaintPages, while RTF rebuilds each page as table rows. Every
 * file is written through a QSaveFile, and the ExportProgress callback is asked before each page
 * whether to go on.
 */
#include "reports/engine/ReportExport.h"
#include "reports/engine/ReportError.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cmath>

#ifdef TALLORA_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace tallora::reports {

namespace {

// Quotes a CSV cell only when it holds a comma, a quote or a line break, doubling inner quotes:
// a"b becomes "a""b", and plain text is left as it is.
QString CsvField(const QString& s)
{
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
        s.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return s;
}

// Builds the error for a file that cannot be written, with the device's reason added when there is
// one.
ReportError CannotWrite(const QString& file, const QString& why = QString())
{
    return ReportError(why.isEmpty() ? QStringLiteral("The file %1 cannot be written.").arg(file)
                                     : QStringLiteral("The file %1 cannot be written: %2").arg(file, why));
}

// An empty callback always lets the export go on; otherwise its answer decides.
bool Go(const ExportProgress& progress, int done, int pages) { return !progress || progress(done, pages); }

} // namespace

// ---- the lines ----

ExportLines::ExportLines(const PreparedReport& report) : m_report(report), m_groups(int(report.Definition().groups.size())) {}

QStringList ExportLines::Header() const
{
    QStringList header;
    // One heading per group level, named by the group's key field, ahead of the column captions,
    // so data rows line up under it.
    for (const ReportGroup& g : m_report.Definition().groups) header << g.field;
    for (const ReportColumn& c : m_report.Definition().columns) header << c.caption;
    return header;
}

std::vector<ExportLine> ExportLines::Page(int index)
{
    const auto& columns = m_report.Definition().columns;
    // Takes the first `levels` open group texts and pads with empty cells to the group column
    // count. With two groups and levels 1, the result is ["E1", ""].
    auto groupCells = [&](int levels) {
        QStringList cells = m_open.mid(0, levels);
        while (cells.size() < m_groups) cells << QString();
        return cells;
    };
    std::vector<ExportLine> out;
    // An index outside the report gives no lines rather than failing.
    if (index < 0 || index >= m_report.PageCount()) return out;
    for (const ReportLine& l : m_report.Pages()[size_t(index)].lines) {
        if (l.continued) continue;   // the page's reminder of its group, not a line of the report
        ExportLine e;
        e.kind = l.kind;
        switch (l.kind) {
        case ReportLine::GroupHeader:
            // A header at level L closes every deeper group: the open list is cut to L entries,
            // padded if a level was skipped, and this header's text becomes level L.
            m_open = m_open.mid(0, l.level);
            while (m_open.size() < l.level) m_open << QString();
            m_open << l.text;
            // The header's own group and the ones above it are filled in, deeper levels are blank,
            // and the report columns are empty.
            e.cells = groupCells(l.level + 1);
            for (size_t c = 0; c < columns.size(); ++c) e.cells << QString();
            break;
        case ReportLine::Detail:
            // A detail row belongs to every open group, so all group columns are filled in.
            e.cells = groupCells(m_groups) + l.cells;
            break;
        case ReportLine::Totals:
        case ReportLine::GrandTotal: {
            // a group's totals (level n closes the group of level n - 1) belong to that group
            QStringList cells = l.cells;
            // the caption stands where the page prints it: the first column without a total
            for (size_t c = 0; c < columns.size() && int(c) < cells.size(); ++c)
                if (columns[c].total.isEmpty()) {
                    // The caption goes only into an empty cell; a column that has a value keeps
                    // it.
                    if (cells[int(c)].isEmpty()) cells[int(c)] = l.text;
                    break;
                }
            // A level-n totals line keeps the first n group texts, so a level-1 total still names
            // its level-0 group. The grand total has every group column blank.
            e.cells = groupCells(l.kind == ReportLine::Totals ? l.level : 0) + cells;
            break;
        }
        case ReportLine::Text:
            // A report without rows says so in the file as on the page, in its first column;
            // the certification and notes are for the paper.
            if (!m_report.Rows().empty() || l.text != PreparedReport::NoRecordsText()) continue;
            // Group columns are blank; the no-records text takes the first report column and the
            // rest are padded to the full width.
            e.cells = groupCells(0);
            e.cells << l.text;
            while (e.cells.size() < m_groups + int(columns.size())) e.cells << QString();
            break;
        case ReportLine::Signatures:
            continue;   // the signatures are for the paper
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ExportLine> ExportLines::All()
{
    std::vector<ExportLine> all;
    // Pages are taken in order, because Page relies on m_open from the previous page.
    for (int i = 0; i < m_report.PageCount(); ++i)
        for (ExportLine& l : Page(i)) all.push_back(std::move(l));
    return all;
}

std::optional<double> DurationMinutes(const QString& text)
{
    // Hours may have any number of digits, but minutes must be 00 to 59, and a leading "-" negates
    // the whole value.
    static const QRegularExpression hhmm(QStringLiteral("^(-?)(\\d+):([0-5]\\d)$"));
    const auto m = hhmm.match(text);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const double hours = m.captured(2).toDouble(&ok);
    if (!ok) return std::nullopt;
    // "71:15" gives 71 * 60 + 15 = 4275 minutes; "-0:30" gives -30.
    const double minutes = hours * 60 + m.captured(3).toInt();
    return m.captured(1).isEmpty() ? minutes : -minutes;
}

std::optional<double> ClockMinutes(const QString& text)
{
    // Only 00:00 through 23:59 match, so a duration such as "25:00" is refused here.
    static const QRegularExpression clock(QStringLiteral("^([01]\\d|2[0-3]):([0-5]\\d)$"));
    const auto m = clock.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt() * 60.0 + m.captured(2).toInt();
}

std::optional<double> DaySerial(const QString& text)
{
    // Month/day/year, optionally followed by a space and a 24-hour time.
    static const QRegularExpression dated(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})(?: ([01]\\d|2[0-3]):([0-5]\\d))?$"));
    const auto m = dated.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // QDate takes year, month, day, so the captures are reordered. A date such as 02/30/2026 is
    // invalid and gives nullopt.
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid()) return std::nullopt;
    const double minutes = m.captured(4).isEmpty() ? 0.0 : m.captured(4).toInt() * 60.0 + m.captured(5).toInt();
    // Day 0 is 12/30/1899, so 01/01/1900 22:00 gives 2 + 1320 / 1440 ≈ 2.9167.
    return double(QDate(1899, 12, 30).daysTo(date)) + minutes / 1440.0;
}

// ---- CSV ----

bool ExportCsv(const PreparedReport& report, const QString& file, const ExportProgress& progress)
{
    // QSaveFile writes beside the target and replaces it only on commit, so a stop or a failure
    // leaves any older file untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) throw CannotWrite(file, out.errorString());
    auto write = [&](const QStringList& cells) {
        QStringList quoted;
        for (const QString& c : cells) quoted << CsvField(c);
        out.write((quoted.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8());
    };
    ExportLines lines(report);
    // The header row is written before any page, even for a report with no pages.
    write(lines.Header());
    const int pages = report.PageCount();
    for (int i = 0; i < pages; ++i) {
        if (!Go(progress, i, pages)) {
            // Drops the temporary file; the destination keeps its old contents.
            out.cancelWriting();
            return false;
        }
        for (const ExportLine& l : lines.Page(i)) write(l.cells);
    }
    if (!out.commit()) throw CannotWrite(file, out.errorString());
    // Reports completion with done == pages; its answer is ignored because the file is already in
    // place.
    Go(progress, pages, pages);
    return true;
}

// ---- workbook ----

bool CanExportXlsx()
{
#ifdef TALLORA_HAVE_XLSXWRITER
    return true;
#else
    return false;
#endif
}

// Outside XLSX builds this always throws; callers can ask CanExportXlsx first.
bool ExportXlsx(const PreparedReport& report, const QString& file, const ExportProgress& progress)
{
#ifdef TALLORA_HAVE_XLSXWRITER
    // The library writes its file whole when the workbook closes; it is written in a folder of
    // its own and copied to its place through a save file.
    QTemporaryDir work;
    // The temporary folder and its workbook are removed when `work` goes out of scope, on success,
    // stop or throw alike.
    if (!work.isValid()) throw CannotWrite(file, work.errorString());
    const QByteArray path = work.filePath(QStringLiteral("report.xlsx")).toUtf8();
    lxw_workbook* book = workbook_new(path.constData());
    if (!book) throw CannotWrite(file);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* hours = workbook_add_format(book);
    // "[h]:mm" lets hours run past 24, so a 71:15 duration shows as 71:15 and not as 23:15.
    format_set_num_format(hours, "[h]:mm");
    lxw_format* boldHours = workbook_add_format(book);
    format_set_num_format(boldHours, "[h]:mm");
    format_set_bold(boldHours);
    lxw_format* clock = workbook_add_format(book);
    format_set_num_format(clock, "hh:mm");
    lxw_format* day = workbook_add_format(book);
    format_set_num_format(day, "mm/dd/yyyy");
    lxw_format* dayTime = workbook_add_format(book);
    format_set_num_format(dayTime, "mm/dd/yyyy hh:mm");
    lxw_format* decimal = workbook_add_format(book);
    format_set_num_format(decimal, "0.00");
    lxw_format* boldDecimal = workbook_add_format(book);
    format_set_num_format(boldDecimal, "0.00");
    format_set_bold(boldDecimal);

    auto put = [&](int r, int c, const QString& text, lxw_format* f) {
        const QByteArray t = text.toUtf8();
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), t.constData(), f);
    };
    // Rows 0 to 2 hold the headings, row 3 is left blank, row 4 holds the column heads and data
    // starts at row 5.
    put(0, 0, report.Heading(1), bold);
    put(1, 0, report.Fill(report.Definition().title), bold);
    if (!report.Definition().subtitle.isEmpty()) put(2, 0, report.Fill(report.Definition().subtitle), nullptr);

    ExportLines lines(report);
    const QStringList header = lines.Header();
    const int groups = lines.GroupColumns();
    for (int c = 0; c < header.size(); ++c) {
        put(4, c, header[c], bold);
        // Group columns are 36 wide to fit employee names; report columns are 14.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), c < groups ? 36 : 14, nullptr);
    }
    // What each report column holds: a duration, a number, a time of day, a date, a date and
    // time, or a text the page prints.
    enum class Kind { Text, Number, Decimal, Duration, Clock, Date, DateTime };
    // Group columns are always text; the report columns follow in definition order, so index c of
    // a line's cells maps to kinds[c].
    std::vector<Kind> kinds(size_t(groups), Kind::Text);
    for (const ReportColumn& c : report.Definition().columns) {
        // A count column holds counts, whatever its print format, so it is tested before the
        // format.
        if (c.total == QLatin1String("count")) kinds.push_back(Kind::Number);   // its totals count
        else if (c.format == QLatin1String("hhmm")) kinds.push_back(Kind::Duration);
        else if (c.format == QLatin1String("time")) kinds.push_back(Kind::Clock);
        else if (c.format == QLatin1String("date")) kinds.push_back(Kind::Date);
        else if (c.format == QLatin1String("datetime")) kinds.push_back(Kind::DateTime);
        else if (c.format == QLatin1String("decimal")) kinds.push_back(Kind::Decimal);
        else if (c.format == QLatin1String("number")) kinds.push_back(Kind::Number);
        else kinds.push_back(Kind::Text);
    }

    int r = 5;
    const int pages = report.PageCount();
    for (int i = 0; i < pages; ++i) {
        if (!Go(progress, i, pages)) {
            lxw_workbook_free(book);
            return false;
        }
        // Each export line takes one sheet row, including lines whose cells are all empty.
        for (const ExportLine& l : lines.Page(i)) {
            const bool strong = l.kind != ReportLine::Detail;
            for (int c = 0; c < l.cells.size(); ++c) {
                const QString& cell = l.cells[c];
                // Empty cells are left blank rather than written as empty strings.
                if (cell.isEmpty()) continue;
                // Cells past the known columns fall back to text.
                const Kind kind = c < int(kinds.size()) ? kinds[size_t(c)] : Kind::Text;
                bool isNumber = false;
                if (kind == Kind::Duration) {
                    if (const auto minutes = DurationMinutes(cell)) {
                        // Time values are fractions of a day: 4275 minutes / 1440 = 2.96875, which
                        // "[h]:mm" shows as 71:15. Non-detail lines are bold.
                        worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), *minutes / 1440.0, strong ? boldHours : hours);
                        continue;
                    }
                } else if (kind == Kind::Clock) {
                    if (const auto minutes = ClockMinutes(cell)) {
                        // Times of day keep one plain format, even on totals lines.
                        worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), *minutes / 1440.0, clock);
                        continue;
                    }
                } else if (kind == Kind::Date || kind == Kind::DateTime) {
                    if (const auto serial = DaySerial(cell)) {
                        worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), *serial, kind == Kind::Date ? day : dayTime);
                        continue;
                    }
                } else if (kind != Kind::Text) {
                    const double n = cell.toDouble(&isNumber);
                    if (isNumber) {
                        lxw_format* f = kind == Kind::Decimal ? (strong ? boldDecimal : decimal) : (strong ? bold : nullptr);
                        worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), n, f);
                        continue;
                    }
                }
                // Text, and any value its column kind could not read, is written as it was
                // printed.
                put(r, c, cell, strong ? bold : nullptr);
            }
            ++r;
        }
    }
    // The library writes the whole file only here, so write errors surface at close and are
    // reported with the library's message.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) throw CannotWrite(file, QString::fromUtf8(lxw_strerror(rc)));

    QFile written(QString::fromUtf8(path));
    if (!written.open(QIODevice::ReadOnly)) throw CannotWrite(file, written.errorString());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) throw CannotWrite(file, out.errorString());
    // A short copy or a failed commit both count as a failure; the earlier target file stays as it
    // was.
    if (out.write(written.readAll()) != written.size() || !out.commit()) throw CannotWrite(file, out.errorString());
    Go(progress, pages, pages);
    return true;
#else
    (void)report;
    (void)progress;
    // The parameters are unused in this build; the message names the requested file.
    throw ReportError(QStringLiteral("This build cannot write workbooks (%1).").arg(file));
#endif
}

// ---- pages: PDF and printers ----

bool PaintPages(const PreparedReport& report, QPagedPaintDevice& device, const ExportProgress& progress)
{
    QPainter painter;
    // The painter is begun once for the whole document; a device that will not start means nothing
    // is drawn.
    if (!painter.begin(&device)) throw ReportError(QStringLiteral("The report cannot be drawn on the chosen device."));
    const PageGeometry& g = report.Geometry();
    const int pages = report.PageCount();
    for (int i = 0; i < pages; ++i) {
        if (!Go(progress, i, pages)) {
            // A printer's job is aborted so that no partial print is sent; for other devices the
            // painter is simply ended.
            if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
            painter.end();
            return false;
        }
        // The first page is already open when painting begins, so a new page is asked for only
        // before the second and later ones.
        if (i > 0) device.newPage();
        painter.save();
        // Maps the layout's page units onto device pixels. The scale is undone by restore, so it
        // never compounds from page to page.
        painter.scale(device.width() / g.width, device.height() / g.height);
        report.PaintPage(painter, i);
        painter.restore();
    }
    painter.end();
    Go(progress, pages, pages);
    return true;
}

bool ExportPdf(const PreparedReport& report, const QString& file, const ExportProgress& progress)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) throw CannotWrite(file, out.errorString());
    {
        const PageGeometry& g = report.Geometry();
        QPdfWriter pdf(&out);
        pdf.setTitle(report.Fill(report.Definition().title));
        pdf.setCreator(QStringLiteral("Tallora"));
        // The page size is the layout's own size in points with no margins, so the layout's
        // margins are the only ones. A landscape layout has width > height, so the Portrait flag
        // keeps its shape.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(g.width, g.height), QPageSize::Point), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        // At 288 dpi one point becomes 4 device units; PaintPages scales the painting to match.
        pdf.setResolution(288);
        // The writer lives in this inner block so that it finishes the PDF into `out` before the
        // size check and the commit.
        if (!PaintPages(report, pdf, progress)) {
            out.cancelWriting();
            return false;
        }
    }
    // An empty result is treated as a failure and not committed.
    if (out.size() <= 0 || !out.commit()) throw CannotWrite(file, out.errorString());
    return true;
}

// ---- rich text ----

namespace {

// A text as rich text: the three characters the format reserves escaped, a line break and a
// tab as the format's own, other control characters left out, and every character beyond ASCII
// as its UTF-16 code unit ("\uN" with N signed, a "?" for readers without Unicode).
QByteArray RtfEscaped(const QString& text)
{
    // Output grows past text.size() when characters need escapes; the reserve is only a starting
    // size.
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') out += "\\line ";
        else if (u == u'\t') out += "\\tab ";
        else if (u < 0x20 || u == 0x7f) continue;
        else if (u < 0x80) out += char(u);
        else out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
    }
    return out;
}

// 20 twips to the point, rounded: 612 pt gives 12240.
QByteArray Twips(double points) { return QByteArray::number(std::lround(points * 20)); }
// Font sizes are in half-points: 8.5 pt gives 17.
QByteArray HalfPoints(double points) { return QByteArray::number(std::lround(points * 2)); }

QByteArray RtfAlign(Qt::Alignment align)
{
    // Right alignment is tested before centre; anything else is left.
    if (align & Qt::AlignRight) return "\\qr";
    if (align & Qt::AlignHCenter) return "\\qc";
    return "\\ql";
}

// Writes the pages of a report as rich text, each page as the viewer lays it out: the headings,
// the column heads and the page's lines as table rows on the page's columns, a page break
// between pages, the file name and page number in the footer.
class RtfPages {
public:
    explicit RtfPages(const PreparedReport& report) : m_report(report), m_def(report.Definition())
    {
        const PageGeometry& g = report.Geometry();
        // Text width between the side margins; group headers and signature rows span it.
        m_width = g.width - 2 * g.margin;
        // The column boxes are measured from the page edge, and RTF cell edges from the left
        // margin, so the margin is taken off: a box at 36 with width 100 and a 36 margin ends at
        // 100.
        for (const auto& [left, width] : report.ColumnBoxes()) m_rights.push_back(left + width - g.margin);
    }

    QByteArray Start() const
    {
        const PageGeometry& g = m_report.Geometry();
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                         "{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu Sans;}}\n"
                         "{\\colortbl;\\red0\\green0\\blue0;\\red232\\green232\\blue232;}\n";
        // The document title is the report title with its parameters filled in.
        out += "{\\info{\\title " + RtfEscaped(m_report.Fill(m_def.title)) + "}}\n";
        // The bottom margin adds the footer band to the page margin, so body text stays clear of
        // the footer. Landscape is inferred from width > height.
        out += "\\paperw" + Twips(g.width) + "\\paperh" + Twips(g.height) + "\\margl" + Twips(g.margin) + "\\margr" +
               Twips(g.margin) + "\\margt" + Twips(g.margin) + "\\margb" + Twips(g.margin + PageBands::kFooter) +
               (g.width > g.height ? "\\landscape" : "") + "\n";
        // The section repeats the landscape flag, and the footer sits one page margin from the
        // bottom edge.
        out += "\\sectd" + QByteArray(g.width > g.height ? "\\lndscpsxn" : "") + "\\footery" + Twips(g.margin) + "\n";
        // the footer as the page prints it: the report file's name, and the page of the pages
        out += "{\\footer\\pard\\plain\\f0\\fs15\\brdrt\\brdrs\\brdrw10\\tqr\\tx" + Twips(m_width) + ' ' +
               RtfEscaped(QFileInfo(m_def.fileName).completeBaseName().toUpper()) +
               "\\tab Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt " +
               QByteArray::number(m_report.PageCount()) + "}}\\par}\n";
        return out;
    }

    QByteArray Page(int index) const
    {
        QByteArray out;
        // every page after the first begins with a page break before its first heading (a page
        // break of its own after a table is lost on some word processors)
        out += Heading(m_report.Heading(1), 11, true, PageBands::kHeading1, index > 0);
        // The second heading line: smaller and not bold.
        out += Heading(m_report.Heading(2), 8.5, false, PageBands::kHeading2);
        // The blank bands mirror the gaps the page layout leaves between heading blocks.
        out += Gap();
        out += Heading(m_report.Fill(m_def.title), 12, true, PageBands::kTitle);
        // The subtitle is skipped when the definition has none, matching the page.
        if (!m_def.subtitle.isEmpty()) out += Heading(m_report.Fill(m_def.subtitle), 9, false, PageBands::kSubtitle);
        out += Gap();
        // the column heads between two rules
        if (!m_rights.empty()) {
            // The heads row starts at the left margin and is at least as tall as the layout's
            // column-head band.
            QByteArray row = RowStart(0, m_report.ColumnHeadsHeight());
            // Each head cell has rules above and below, and its right edge is taken from the
            // layout's columns.
            for (double right : m_rights) row += "\\clbrdrt\\brdrs\\brdrw16\\clbrdrb\\brdrs\\brdrw16\\cellx" + Twips(right);
            // each head in the type the page prints it in: a smaller one where a word of it is
            // wider than its column, so that no word breaks
            const std::vector<CellFit>& fits = m_report.ColumnHeadFits();
            // A column without a fitted size falls back to the default head size.
            for (size_t c = 0; c < m_def.columns.size(); ++c)
                row += Cell(m_def.columns[c].align, c < fits.size() ? fits[c].size : PageBands::kHeadSize, true,
                            m_def.columns[c].caption);
            out += row + "\\row\n";
        }
        // Every line of the page, continued group headers included, is written; unlike
        // ExportLines, nothing is skipped here.
        for (const ReportLine& l : m_report.Pages()[size_t(index)].lines) out += Line(l);
        return out;
    }

    // The document ends with a paragraph (a table may not end it), of the least height.
    static QByteArray End() { return "\\pard\\plain\\f0\\fs2\\sl-20\\slmult0\\par}\n"; }

private:
    // A negative \sl gives an exact line height, so the gap is exactly kGap points tall whatever
    // the font.
    static QByteArray Gap() { return "\\pard\\plain\\f0\\fs4\\sl-" + Twips(PageBands::kGap) + "\\slmult0\\par\n"; }

    static QByteArray Heading(const QString& text, double size, bool bold, double height, bool newPage = false)
    {
        // The optional page break sits on this paragraph so that a new page starts at its first
        // heading.
        return QByteArray("\\pard\\plain") + (newPage ? "\\pagebb" : "") + "\\qc\\f0\\fs" + HalfPoints(size) +
               (bold ? "\\b" : "") + "\\sl-" + Twips(height) + "\\slmult0 " + RtfEscaped(text) + "\\par\n";
    }

    // A table row of the page's width from `indent`, at least `height` points tall.
    static QByteArray RowStart(double indent, double height)
    {
        // Cell gaps and paddings are set on each row, and the row height is a minimum: a cell
        // whose text wraps can grow it.
        return "\\trowd\\trgaph" + Twips(PageBands::kPad) + "\\trleft" + Twips(indent) + "\\trrh" + Twips(height) + "\\trpaddl" +
               Twips(PageBands::kPad) + "\\trpaddr" + Twips(PageBands::kPad) +
               "\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
    }

    static QByteArray Cell(Qt::Alignment align, double size, bool bold, const QString& text)
    {
        // Each cell is one paragraph inside the table, closed by \cell; bold is used for heads and
        // totals.
        return "\\pard\\plain\\intbl" + RtfAlign(align) + "\\f0\\fs" + HalfPoints(size) + (bold ? "\\b " : " ") + RtfEscaped(text) +
               "\\cell";
    }

    QByteArray Line(const ReportLine& l) const
    {
        switch (l.kind) {
        // A group header is one shaded cell, indented 10 points per level and running to the full
        // text width.
        case ReportLine::GroupHeader: {
            const double indent = 10.0 * l.level;
            return RowStart(indent, l.height) + "\\clcbpat2\\clvertalc\\cellx" + Twips(m_width) +
                   Cell(Qt::AlignLeft, 9, true, l.text) + "\\row\n";
        }
        case ReportLine::Detail:
        case ReportLine::Totals:
        case ReportLine::GrandTotal: {
            // A report without columns has no cells to write, so value lines produce nothing.
            if (m_rights.empty()) return {};
            const bool totals = l.kind != ReportLine::Detail;
            QStringList cells = l.cells;
            while (cells.size() < int(m_rights.size())) cells << QString();
            // A totals line's caption stands in the first column without a total and runs on
            // over the empty cells after it, as on the page.
            int caption = -1, through = -1;
            // Only totals and grand total lines look for a caption column; detail rows keep
            // caption -1, so no cells are merged.
            if (totals)
                for (size_t c = 0; c < m_def.columns.size(); ++c)
                    if (m_def.columns[c].total.isEmpty()) {
                        // If that first total-less column already has a value or there is no
                        // caption, nothing is placed, yet the search still stops there.
                        if (cells[int(c)].isEmpty() && !l.text.isEmpty()) {
                            caption = int(c);
                            cells[caption] = l.text;
                            // The caption may spread over at most two empty cells after it: with
                            // the caption in column 1 and columns 2 to 4 empty, columns 1 to 3
                            // merge.
                            through = caption;
                            while (through + 1 < int(m_rights.size()) && cells[through + 1].isEmpty() && through - caption < 2) ++through;
                        }
                        break;
                    }
            // The grand total gets a double rule above it; group totals get a single one.
            const QByteArray rule = l.kind == ReportLine::GrandTotal ? "\\clbrdrt\\brdrdb\\brdrw10" : "\\clbrdrt\\brdrs\\brdrw12";
            QByteArray row = RowStart(0, l.height);
            for (size_t c = 0; c < m_rights.size(); ++c) {
                if (totals) row += rule;
                // \clmgf opens a horizontal merge and \clmrg continues it; a caption with no empty
                // cell after it is not merged.
                if (int(c) == caption && through > caption) row += "\\clmgf";
                else if (int(c) > caption && int(c) <= through) row += "\\clmrg";
                row += "\\clvertalc\\cellx" + Twips(m_rights[c]);
            }
            for (size_t c = 0; c < m_rights.size(); ++c) {
                // A caption is always left-aligned; every other cell keeps its column's alignment.
                const Qt::Alignment align = int(c) == caption ? Qt::AlignLeft : m_def.columns[c].align;
                // (the size the layout chose for the cell's text where it fitted it, as the page prints it)
                const bool fitted = c < l.fits.size() && l.cells.value(int(c)) == cells[int(c)];
                // The layout's fitted size is used only when the cell still holds the text the
                // layout measured. A caption written into an empty cell takes the default size.
                row += Cell(align, fitted ? l.fits[c].size : PageBands::kCellSize, totals, cells[int(c)]);
            }
            return row + "\\row\n";
        }
        case ReportLine::Text:
            // Free text is 8 points at the layout's exact line height, outside any table.
            return "\\pard\\plain\\ql\\f0\\fs16\\sl-" + Twips(l.height) + "\\slmult0 " + RtfEscaped(l.text) + "\\par\n";
        case ReportLine::Signatures: {
            const int n = int(l.signs.size());
            // A signatures line with no signatures writes nothing.
            if (n == 0) return {};
            QByteArray row = RowStart(0, l.height);
            // The signatures share the text width equally: with three, the cells end at 1/3, 2/3
            // and the full width.
            for (int i = 1; i <= n; ++i) row += "\\clvertalt\\cellx" + Twips(m_width * i / n);
            for (const auto& [caption, name] : l.signs)
                row += "\\pard\\plain\\intbl\\ql\\f0\\fs16 " + RtfEscaped(caption) +
                       "\\par\\pard\\plain\\intbl\\qc\\f0\\fs17\\b\\sb240\\brdrb\\brdrs\\brdrw12 " + RtfEscaped(name) + "\\cell";
            // Each signature cell holds its caption, then its name in bold over a rule, with space
            // above for the handwritten signature.
            return row + "\\row\n";
        }
        }
        return {};
    }

    const PreparedReport& m_report;
    const ReportDefinition& m_def;
    double m_width = 0;
    std::vector<double> m_rights;   // each column's right edge from the left margin
};

} // namespace

bool ExportRtf(const PreparedReport& report, const QString& file, const ExportProgress& progress)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) throw CannotWrite(file, out.errorString());
    // The RtfPages object takes its column edges from the report once, and every page reuses them.
    const RtfPages rtf(report);
    out.write(rtf.Start());
    const int pages = report.PageCount();
    for (int i = 0; i < pages; ++i) {
        if (!Go(progress, i, pages)) {
            out.cancelWriting();
            return false;
        }
        out.write(rtf.Page(i));
    }
    // A closing paragraph follows the last table row, and the document's closing brace is written
    // with it.
    out.write(RtfPages::End());
    // Only a complete document is committed; a stopped one was dropped by cancelWriting.
    if (!out.commit()) throw CannotWrite(file, out.errorString());
    Go(progress, pages, pages);
    return true;
}

// ---- the report's own export members ----

void PreparedReport::ExportCsv(const QString& file) const { reports::ExportCsv(*this, file); }
// Without a progress callback the export runs to the end, so the result is ignored; errors still
// arrive as ReportError.
void PreparedReport::ExportPdf(const QString& file) const { reports::ExportPdf(*this, file); }
void PreparedReport::ExportXlsx(const QString& file) const { reports::ExportXlsx(*this, file); }
void PreparedReport::ExportRtf(const QString& file) const { reports::ExportRtf(*this, file); }
// Reflects whether this build includes the workbook library.
bool PreparedReport::CanExportXlsx() { return reports::CanExportXlsx(); }
// Paints every page with no way to stop it; a device that cannot be drawn on still throws.
void PreparedReport::PaintAll(QPagedPaintDevice& device) const { PaintPages(*this, device); }

} // namespace tallora::reports
