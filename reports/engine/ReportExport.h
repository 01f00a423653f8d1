#pragma once
// The exports of a laid-out report: CSV, workbook (XLSX), PDF and rich text (RTF), and the
// painting of its pages on a printer, each page by page with its progress told and a way to stop.
//
//   ExportProgress progress = [&](int done, int pages) { bar.set(done, pages); return !cancelled; };
//   if (!ExportPdf(*report, file, progress)) ...;   // stopped: the file is left as it was
//
// The CSV and the workbook carry what the pages show, in page order: the group headers, the
// detail lines and every totals line (group totals and the grand total), and for a report
// without rows the page's "No records to print." line. Each line starts with one column per group
// level holding the text of the group it belongs to (the DTR's employee number and name), then the
// report's columns. The workbook writes numbers as numbers, the hh:mm durations as time values in
// hours ("[h]:mm"), so that they can be summed, and the times of day as times ("hh:mm").
//
// The rich text is the pages as the viewer lays them out, for a word processor: each page's
// headings and column heads, its lines as table rows on the page's columns (group headers,
// "(continued)" ones included, detail, totals with their captions, the text lines and the
// signatures), a page break between pages.
//
// A file is written under a temporary name beside it and takes its name only when complete: a
// stopped or failed export leaves no part of a file, and an older file of that name as it was.
#include "reports/engine/PreparedReport.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace tallora::reports {

// Told before each page with the pages done so far and the report's page count (and once more
// at the end, done == pages); returns false to stop the export.
using ExportProgress = std::function<bool(int done, int pages)>;

// One exported line: its kind and its cells (the group columns, then the report's columns).
struct ExportLine {
    ReportLine::Kind kind = ReportLine::Detail;
    QStringList cells;
};

// The exported lines of a laid-out report, page after page.
class ExportLines {
public:
    explicit ExportLines(const PreparedReport& report);
    // The column heads: the group fields, then the report's column captions.
    QStringList Header() const;
    int GroupColumns() const { return m_groups; }
    // The lines of page `index`; pages are read in order (the group texts carry over).
    std::vector<ExportLine> Page(int index);
    // Every line of the report.
    std::vector<ExportLine> All();

private:
    const PreparedReport& m_report;
    int m_groups = 0;
    QStringList m_open;   // the text of the group open at each level
};

// A duration cell as the hhmm format prints it ("71:15", "-0:30") in minutes; nullopt for any
// other text.
std::optional<double> DurationMinutes(const QString& text);
// A time-of-day cell as the time format prints it ("08:11") in minutes after midnight; nullopt
// for any other text.
std::optional<double> ClockMinutes(const QString& text);
// A date or date-time cell as the date and datetime formats print it ("12/01/2026",
// "12/01/2026 22:00") as a workbook's serial day (days since 12/30/1899, the time of day as the
// fraction); nullopt for any other text.
std::optional<double> DaySerial(const QString& text);

// Each returns true when the file was written, false when `progress` stopped it; throws
// ReportError with the reason when the file cannot be written.
bool ExportCsv(const PreparedReport& report, const QString& file, const ExportProgress& progress = {});
bool ExportXlsx(const PreparedReport& report, const QString& file, const ExportProgress& progress = {});
bool ExportPdf(const PreparedReport& report, const QString& file, const ExportProgress& progress = {});
bool ExportRtf(const PreparedReport& report, const QString& file, const ExportProgress& progress = {});
bool CanExportXlsx();

// Paints every page on a paged device, one sheet each. Stopped by `progress`, it ends the
// painting where it stands and returns false (a printer's print run is aborted).
bool PaintPages(const PreparedReport& report, QPagedPaintDevice& device, const ExportProgress& progress = {});

} // namespace tallora::reports
