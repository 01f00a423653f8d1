#pragma once
// A report opened from its definition, ready to be read and shown:
//
//   auto report = PreparedReport::Open(path);          // throws ReportError: no file, bad text
//   report->SetHeadings(company, address);
//   report->PointTablesAt("Tallora");                  // throws for a location without "."
//   report->SetValues(values);                         // field k takes value k, up to the bound
//   report->Read(connection);                          // the query, its parameters bound
//   report->Layout();                                  // pages, group marks
//   report->PaintPage(painter, 0);
//   report->ExportCsv(file); report->ExportPdf(file); report->ExportXlsx(file); report->ExportRtf(file);
#include "reports/engine/ReportDefinition.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace tallora {
class Connection;
class UserReach;
}

namespace tallora::reports {

// The page as the layout sees it, in points.
struct PageGeometry {
    double width = 612, height = 792, margin = 36;
};

// The page's bands above and below its lines and the type of its cells, in points: the headings
// (company name, address), the gap after the address and after the title block, the title, the
// subtitle and the footer; the type size of the column heads and of the cells, and the space on
// either side of a cell's text.
struct PageBands {
    static constexpr double kHeading1 = 14, kHeading2 = 11, kTitle = 16, kSubtitle = 12, kGap = 6, kFooter = 18;
    static constexpr double kHeadSize = 8, kCellSize = 8, kPad = 3;
};

// How a text fits a box of a given width: the type size, the drawing flags (word wrap, or
// wrap anywhere as the last resort) and the height it takes.
struct CellFit {
    double size = 8;
    int flags = 0;
    double height = 0;
};

// One printed line of a page.
struct ReportLine {
    enum Kind { GroupHeader, Detail, Totals, GrandTotal, Text, Signatures };
    Kind kind = Detail;
    int level = 0;                 // group level of headers and totals
    QStringList cells;             // one per column (Detail, Totals)
    QString text;                  // GroupHeader, Text; the caption of Totals
    std::vector<std::pair<QString, QString>> signs;   // caption, name
    double height = 12;
    // A group header repeated at the top of a page that goes on with its group ("(continued)"):
    // for the page only, not a group of its own.
    bool continued = false;
    // Detail and totals: each cell's text as it fits its column (wrapped, or in a smaller type
    // when one word is wider than the column); filled by the layout.
    std::vector<CellFit> fits;
};

struct ReportPage {
    std::vector<ReportLine> lines;
};

// A group header and the page it starts on (the viewer's group tree).
struct GroupMark {
    QString label;
    int level = 0;
    int page = 0;
};

class PreparedReport {
public:
    static std::shared_ptr<PreparedReport> Open(const QString& path);
    explicit PreparedReport(ReportDefinition definition);

    const ReportDefinition& Definition() const { return m_def; }

    // The first and second heading texts: the company's name and address.
    void SetHeadings(const QString& first, const QString& second);
    QString Heading(int n) const { return n == 1 ? m_heading1 : m_heading2; }

    // Points every table at `database`: the text before the first "." of its location is
    // replaced; owner and object stay. Throws ReportError for a location without ".".
    void PointTablesAt(const QString& database);
    QStringList TableLocations() const { return m_def.tables; }

    // The parameter fields in their order take the values from position 0 up to the list's
    // last; surplus values are ignored and surplus fields keep no value. An empty list sets none.
    void SetValues(const QStringList& values);
    // The value of a field (nullopt: it received none).
    std::optional<QString> Value(const QString& field) const;
    std::optional<QString> Value(int index) const;
    int FieldCount() const { return int(m_def.parameters.size()); }
    // Whose employees the report shows (@Reach and @EmployeeFilter of its query): the program
    // sets the reach of the user who opens it on every report (ReportRuntime). Until one is set
    // the report shows no employee.
    void SetReach(const UserReach& reach);

    // The command text that reads the report's rows (the query and its bound parameters).
    QString QueryCommand() const;
    // Reads the rows through the connection; throws what the connection throws.
    void Read(Connection& connection);
    // The same on the program's connection.
    void Read();
    // Rows read, for tests and exports: the query's columns and the values.
    const QStringList& Columns() const { return m_columns; }
    const std::vector<QVariantList>& Rows() const { return m_rows; }
    bool IsRead() const { return m_read; }

    // Lays the rows out on pages of the given geometry (the definition's orientation when none).
    void Layout(std::optional<PageGeometry> geometry = std::nullopt);
    const PageGeometry& Geometry() const { return m_geometry; }
    int PageCount() const { return int(m_pages.size()); }
    const std::vector<ReportPage>& Pages() const { return m_pages; }
    const std::vector<GroupMark>& GroupMarks() const { return m_marks; }
    // The page's band of column heads (its captions wrap when a column is narrow), in points.
    double ColumnHeadsHeight() const { return m_headsHeight; }
    // How each column's head fits its column (the type size the page prints it in); filled by the layout.
    const std::vector<CellFit>& ColumnHeadFits() const { return m_headFits; }
    // The columns' left edges and widths across the page, in points.
    std::vector<std::pair<double, double>> ColumnBoxes() const;

    // How `text` fits `width` points at `size` (bold or not): word wrap in that size when every
    // word fits, else the largest smaller whole size (down to 6) in which every word fits, else wrap
    // anywhere at 6.
    static CellFit FitText(const QString& text, double width, double size, bool bold = false);

    // Paints page `index` (from 0) on a painter whose coordinates are the page's points.
    void PaintPage(QPainter& painter, int index) const;
    // Paints every page on a paged device (a printer or a PDF writer), one sheet each.
    void PaintAll(QPagedPaintDevice& device) const;

    // The report's rows as a table: the group columns, then the report's columns (those that
    // only count left out), formatted.
    std::vector<QStringList> Table() const;
    QStringList TableHeader() const;

    // Exports; each throws ReportError with the reason when the file cannot be written. They and
    // PaintAll are the exports' own (ReportExport.h), which also tell progress and can be stopped.
    void ExportCsv(const QString& file) const;
    void ExportPdf(const QString& file) const;
    void ExportXlsx(const QString& file) const;
    void ExportRtf(const QString& file) const;
    static bool CanExportXlsx();

    // A text template filled from the parameter fields and, when given, a row's columns.
    QString Fill(const QString& text, const QVariantList* row = nullptr) const;
    // A value as the column's format prints it.
    static QString FormatValue(const QVariant& value, const QString& format);
    // The line a report without rows prints in their place (and its exports carry).
    static QString NoRecordsText() { return QStringLiteral("No records to print."); }

private:
    int ColumnIndex(const QString& field) const;
    QVariant RowValue(const QVariantList& row, const QString& field) const;
    // The text of column `c` (of the definition) on a row.
    QString DetailCell(const QVariantList& row, size_t c) const;
    void PaintHeader(QPainter& painter, int index) const;
    // Where the page's lines start, below the headings and the column heads.
    double BodyTop() const;

    ReportDefinition m_def;
    QString m_heading1, m_heading2;
    std::vector<std::optional<QString>> m_values;
    QStringList m_reachValues;   // names and values, in pairs (UserReach::ReachValues)
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    // Where each of the definition's columns and groups stands in the rows read.
    std::vector<int> m_columnAt, m_groupAt;
    bool m_read = false;
    PageGeometry m_geometry;
    std::vector<ReportPage> m_pages;
    std::vector<GroupMark> m_marks;
    double m_headsHeight = 15;
    std::vector<CellFit> m_headFits;
};

} // namespace tallora::reports
