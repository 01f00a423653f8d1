/*
 * Loads a report definition from a file, sends its parameter values in one query procedure call,
 * splits the returned rows into grouped lines with totals, pages them and paints each page with
 * QPainter. The constructor sizes the value slots to the definition's parameters, and the setters
 * fill them. Read then stores the rows and the index of every defined column and group field in
 * those rows. Layout depends on those indexes to build the lines and pages, and on the head band
 * height it computes itself. PaintPage only draws what Layout stored. Table and TableHeader give
 * the same rows as plain text, without any layout.
 */
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportError.h"

#include "core/UserContext.h"
#include "core/UserReach.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QRegularExpression>
#include <bit>
#include <cmath>

namespace tallora::reports {

namespace {

// Heights of the parts of a page, in points.
constexpr double kHeading1 = PageBands::kHeading1, kHeading2 = PageBands::kHeading2, kTitle = PageBands::kTitle,
                 kSubtitle = PageBands::kSubtitle, kGap = PageBands::kGap, kHeadsHeight = 15, kFooter = PageBands::kFooter;
// Type sizes of the column heads and of the lines' cells, in points; the space around a cell's text.
constexpr double kHeadSize = PageBands::kHeadSize, kCellSize = PageBands::kCellSize, kPad = PageBands::kPad;
// Least heights, in points, of a detail line, a group header, a totals line, a text line and the
// signatures band.
constexpr double kDetail = 11.5, kGroupHeader = 16, kTotals = 14, kText = 13, kSignatures = 46;

// Sizes are rounded to whole pixels, so 8.5 becomes 9 and 7.5 becomes 8. A half size therefore
// measures and paints as a whole size.
QFont Font(double size, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(int(std::lround(size)));
    f.setBold(bold);
    return f;
}

// A null value gives no date. A bare QDate becomes midnight UTC, and any other type is read from
// its text, which decides whether a date results.
std::optional<QDateTime> ToDateTime(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    return ReadDateTimeText(v.toString());
}

// A date-time as a dated column (date, day, time, datetime) prints it.
QString FormatDateTime(const QDateTime& dt, const QString& format)
{
    // For 2021-01-15 13:05, "date" gives "01/15/2021", "day" gives "Fri", "time" gives "13:05",
    // and any other format gives "01/15/2021 13:05". The C locale keeps weekday names in English
    // whatever the system locale is.
    if (format == QLatin1String("date")) return dt.toString(QStringLiteral("MM/dd/yyyy"));
    if (format == QLatin1String("day")) return QLocale::c().toString(dt.date(), QStringLiteral("ddd"));
    if (format == QLatin1String("time")) return dt.toString(QStringLiteral("HH:mm"));
    return dt.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

// A total as its column prints it (a zero total still shows).
QString FormatTotal(double value, const ReportColumn& c)
{
    // A count is cut to a whole number. Minutes use MinutesText, "decimal" keeps two places, and
    // any other total is rounded to a whole number. Unlike FormatValue, zero prints here as "0" or
    // "0.00".
    if (c.total == QLatin1String("count")) return QString::number(qint64(value));
    if (c.format == QLatin1String("hhmm")) return MinutesText(value);
    if (c.format == QLatin1String("decimal")) return QString::number(value, 'f', 2);
    return QString::number(value, 'f', 0);
}

} // namespace

std::shared_ptr<PreparedReport> PreparedReport::Open(const QString& path)
{
    return std::make_shared<PreparedReport>(LoadDefinition(path));
}

PreparedReport::PreparedReport(ReportDefinition definition) : m_def(std::move(definition))
{
    // One slot per parameter, each starting without a value. A parameter that is never given stays
    // out of the query.
    m_values.resize(m_def.parameters.size());
}

void PreparedReport::SetHeadings(const QString& first, const QString& second)
{
    m_heading1 = first;
    m_heading2 = second;
}

void PreparedReport::PointTablesAt(const QString& database)
{
    // Everything before the first dot is replaced. For example, "OLDDB.dbo.tblLogs" pointed at
    // "NEWDB" becomes "NEWDB.dbo.tblLogs". A location with no dot throws before any later location
    // is changed.
    for (QString& location : m_def.tables) {
        const int dot = location.indexOf(QLatin1Char('.'));
        if (dot < 0)
            throw ReportError(QStringLiteral("The table location \"%1\" of %2 names no database.").arg(location, m_def.fileName));
        location = database + location.mid(dot);
    }
}

// Values are copied by position, up to the shorter of the two lists. Extra values are ignored, and
// parameters past the list's end keep what they held. An empty string still counts as a given
// value and is sent.
void PreparedReport::SetValues(const QStringList& values)
{
    const int upper = int(values.size()) - 1;
    if (upper < 0) return;
    for (int k = 0; k < int(m_values.size()) && k <= upper; ++k)
        m_values[size_t(k)] = values[k];
}

// These values are appended after every name and value pair of the query command.
void PreparedReport::SetReach(const UserReach& reach) { m_reachValues = reach.ReachValues(); }

// Gives no value for an index outside the parameters or for a parameter never given.
std::optional<QString> PreparedReport::Value(int index) const
{
    if (index < 0 || index >= int(m_values.size())) return std::nullopt;
    return m_values[size_t(index)];
}

// Parameter names match without regard to case, and the first match wins.
std::optional<QString> PreparedReport::Value(const QString& field) const
{
    for (size_t i = 0; i < m_def.parameters.size(); ++i)
        if (m_def.parameters[i].name.compare(field, Qt::CaseInsensitive) == 0) return m_values[i];
    return std::nullopt;
}

// For query Q, with DateFrom (a date parameter) given "01/15/2021" and EmpNum unset, the command
// is the procedure name followed by Q, then "DateFrom:date", then "01/15/2021", then the reach
// values. Each of these is passed through sql::Quote.
QString PreparedReport::QueryCommand() const
{
    QString text = QStringLiteral("proc_TIMEKEEPING_Report_Query ") + sql::Quote(m_def.query);
    for (size_t i = 0; i < m_def.parameters.size(); ++i) {
        if (!m_values[i]) continue;
        const ReportParameter& p = m_def.parameters[i];
        text += QStringLiteral(", ") + sql::Quote(p.isDate ? p.name + QStringLiteral(":date") : p.name) + QStringLiteral(", ") +
                sql::Quote(*m_values[i]);
    }
    for (const QString& v : m_reachValues) text += QStringLiteral(", ") + sql::Quote(v);
    return text;
}

// Uses the connection of the session's user context.
void PreparedReport::Read() { Read(Ctx().SQLConnection()); }

void PreparedReport::Read(Connection& connection)
{
    // The whole result is copied into m_rows, so later steps need no open recordset.
    RecordsetPtr rs = connection.OpenRecordset(QueryCommand(), adOpenStatic, adLockReadOnly);
    m_columns = rs->FieldNames();
    m_rows = rs->Rows().rows;
    // A defined column or group field that the query does not return throws here, naming the
    // report file. Layout can therefore index rows without checking.
    auto at = [&](const QString& field) {
        const int i = ColumnIndex(field);
        if (i < 0) throw ReportError(QStringLiteral("%1: the query gives no column %2.").arg(m_def.fileName, field));
        return i;
    };
    // Cleared first, so that a second Read rebuilds the indexes instead of appending to them.
    m_columnAt.clear();
    m_groupAt.clear();
    // m_columnAt[c] is the row position of defined column c, and m_groupAt[lv] is the row position
    // of group level lv.
    for (const ReportColumn& c : m_def.columns) m_columnAt.push_back(at(c.field));
    for (const ReportGroup& g : m_def.groups) m_groupAt.push_back(at(g.field));
    m_read = true;
}

// A linear search that ignores case and gives -1 for a missing field.
int PreparedReport::ColumnIndex(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Gives an invalid QVariant when the field is missing or the row is shorter than its index.
QVariant PreparedReport::RowValue(const QVariantList& row, const QString& field) const
{
    const int i = ColumnIndex(field);
    return i < 0 || i >= row.size() ? QVariant() : row[i];
}

// Null prints empty. A date format whose value cannot be read as a date prints the raw text.
// "hhmm" and "number" leave zero blank: 12.6 as "number" prints "13", and 0 prints "". "decimal"
// always prints, so 0 gives "0.00". Any other format prints a QDateTime as its date, and
// everything else as trimmed text.
QString PreparedReport::FormatValue(const QVariant& value, const QString& format)
{
    if (value.isNull()) return {};
    if (format == QLatin1String("date") || format == QLatin1String("day") || format == QLatin1String("time") ||
        format == QLatin1String("datetime")) {
        const auto dt = ToDateTime(value);
        if (!dt) return value.toString();
        return FormatDateTime(*dt, format);
    }
    if (format == QLatin1String("hhmm")) {
        const double m = value.toDouble();
        return m == 0 ? QString() : MinutesText(m);
    }
    if (format == QLatin1String("number")) {
        const double n = value.toDouble();
        return n == 0 ? QString() : QString::number(n, 'f', 0);
    }
    if (format == QLatin1String("decimal")) return QString::number(value.toDouble(), 'f', 2);
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
    return value.toString().trimmed();
}

// The guard on the index covers a row shorter than the query's column list.
QString PreparedReport::DetailCell(const QVariantList& row, size_t c) const
{
    // a counting column only counts: its lines stay empty
    const ReportColumn& column = m_def.columns[c];
    if (column.total == QLatin1String("count")) return {};
    const int i = m_columnAt[c];
    return FormatValue(i < row.size() ? row[i] : QVariant(), column.format);
}

// Replaces {Name} or {Name:format}, where the format is lowercase letters and defaults to "text".
// A row column wins over a parameter of the same name. A parameter given in "text" format is
// inserted unchanged, and any other format reads it through FormatValue from its string. Names
// found in neither print nothing. For example, "EMPLOYEE {EmpNum}" with EmpNum " 0012 " in the row
// gives "EMPLOYEE 0012". Braces that do not match the pattern stay as they are.
QString PreparedReport::Fill(const QString& text, const QVariantList* row) const
{
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z0-9_]+)(?::([a-z]+))?\\}"));
    QString out;
    qsizetype at = 0;
    auto it = field.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString name = m.captured(1);
        const QString format = m.captured(2).isEmpty() ? QStringLiteral("text") : m.captured(2);
        if (row && ColumnIndex(name) >= 0) {
            out += FormatValue(RowValue(*row, name), format);
        } else if (const auto v = Value(name)) {
            out += format == QLatin1String("text") ? *v : FormatValue(*v, format);
        } else if (!row || ColumnIndex(name) < 0) {
            // a field without a value prints nothing
        }
    }
    out += text.mid(at);
    return out;
}

// Text with a line break always takes the wrapping path, even when it is short.
CellFit PreparedReport::FitText(const QString& text, double width, double size, bool bold)
{
    auto metrics = [&](double pt) { return QFontMetricsF(Font(pt, bold)); };
    CellFit fit;
    fit.size = size;
    fit.flags = Qt::TextWordWrap;
    // most texts stand on one line
    if (text.isEmpty() || (!text.contains(QLatin1Char('\n')) && metrics(size).horizontalAdvance(text) <= width)) {
        fit.height = metrics(size).height();
        return fit;
    }
    auto fits = [&](double pt) {
        const QFontMetricsF fm = metrics(pt);
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (fm.horizontalAdvance(word) > width) return false;
        return true;
    };
    while (!fits(fit.size) && fit.size > 6) fit.size = std::max(6.0, fit.size - 1);
    // If one word is still too wide at the floor size, the text breaks inside words instead.
    if (!fits(fit.size)) fit.flags = Qt::TextWrapAnywhere;
    // The width is kept at least 1, so a column of zero width still gets a height.
    fit.height = metrics(fit.size).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), fit.flags, text).height();
    return fit;
}

// Depends on m_headsHeight, so it holds only once Layout has run. PaintHeader stacks the same
// bands, so the body starts just below the lower rule of the column heads.
double PreparedReport::BodyTop() const
{
    return m_geometry.margin + kHeading1 + kHeading2 + kGap + kTitle + (m_def.subtitle.isEmpty() ? 0 : kSubtitle) + kGap + m_headsHeight;
}

// Widths are shared in proportion. For example, a 612-point page with a 36-point margin leaves
// 540. Column widths 1, 2 and 3 then get 90, 180 and 270, starting at x 36, 126 and 306. If every
// width is zero, all columns get zero width at the margin.
std::vector<std::pair<double, double>> PreparedReport::ColumnBoxes() const
{
    const double width = m_geometry.width - 2 * m_geometry.margin;
    double total = 0;
    for (const ReportColumn& c : m_def.columns) total += c.width;
    std::vector<std::pair<double, double>> cols;
    double x = m_geometry.margin;
    for (const ReportColumn& c : m_def.columns) {
        const double w = total > 0 ? width * c.width / total : 0;
        cols.emplace_back(x, w);
        x += w;
    }
    return cols;
}

void PreparedReport::Layout(std::optional<PageGeometry> geometry)
{
    // Without a given geometry, the page is US Letter in points (612 by 792, turned for landscape)
    // with a half-inch margin.
    if (geometry) m_geometry = *geometry;
    else if (m_def.landscape) m_geometry = {792, 612, 36};
    else m_geometry = {612, 792, 36};
    const std::vector<std::pair<double, double>> boxes = ColumnBoxes();
    // Column heads wrap in a band as tall as the tallest caption needs.
    m_headFits.clear();
    // The head band is at least 15 points, or else the tallest caption plus 4.
    m_headsHeight = kHeadsHeight;
    for (size_t c = 0; c < boxes.size(); ++c) {
        m_headFits.push_back(FitText(m_def.columns[c].caption, boxes[c].second - 2 * kPad, kHeadSize, true));
        m_headsHeight = std::max(m_headsHeight, m_headFits.back().height + 4);
    }
    // A line of cells is as tall as its tallest cell. A column repeats its texts (dates, times,
    // codes): each is fitted once.
    std::vector<QHash<QString, CellFit>> fitted(2 * boxes.size());
    // A fit depends only on the column, the text and the boldness. Two caches per column, plain
    // and bold, avoid measuring the same text again.
    auto fitOf = [&](size_t c, const QString& text, bool bold) {
        QHash<QString, CellFit>& known = fitted[2 * c + (bold ? 1 : 0)];
        auto it = known.constFind(text);
        if (it == known.constEnd()) it = known.insert(text, FitText(text, boxes[c].second - 2 * kPad, kCellSize, bold));
        return *it;
    };
    // The line takes the larger of its least height and its tallest cell plus 1.5.
    auto fitCells = [&](ReportLine& l, double least, bool bold) {
        l.fits.clear();
        l.height = least;
        for (size_t c = 0; c < boxes.size() && c < size_t(l.cells.size()); ++c) {
            l.fits.push_back(fitOf(c, l.cells[int(c)], bold));
            l.height = std::max(l.height, l.fits.back().height + 1.5);
        }
    };

    // The lines in order, with the points where a new page must start.
    struct Pending {
        ReportLine line;
        bool newPage = false;
        int open = 0;   // the groups still open at this line: a page it starts repeats their headers
    };
    std::vector<Pending> lines;
    const size_t levels = m_def.groups.size();
    const size_t ncol = m_def.columns.size();
    // Row 0 holds the grand total and row lv+1 holds group level lv. Every row adds to all rows,
    // and closing a level zeroes only its own row. With two levels, sums[2] is the inner group,
    // sums[1] the outer group and sums[0] the grand total.
    std::vector<std::vector<double>> sums(levels + 1, std::vector<double>(ncol, 0));
    std::vector<QVariant> keys(levels);
    const QVariantList* previous = nullptr;
    // A report that starts a page for each group is a sheet per group: each is signed. Any other
    // report is signed once, at its end.
    const bool sheetPerGroup = levels > 0 && m_def.groups[0].newPage;

    auto accumulate = [&](const QVariantList& row) {
        for (size_t c = 0; c < ncol; ++c) {
            const ReportColumn& col = m_def.columns[c];
            if (col.total.isEmpty()) continue;
            const QVariant& v = row[m_columnAt[c]];
            // A count adds 1 for each non-null, non-empty value. Other totals add the number, and
            // text that is not a number adds 0.
            const double add = col.total == QLatin1String("count") ? (v.isNull() || v.toString().isEmpty() ? 0 : 1) : v.toDouble();
            for (auto& s : sums) s[c] += add;
        }
    };
    auto totalsLine = [&](size_t level, const QString& caption, ReportLine::Kind kind) {
        ReportLine l;
        l.kind = kind;
        l.level = int(level);
        l.height = kTotals;
        l.text = caption;
        for (size_t c = 0; c < ncol; ++c)
            l.cells << (m_def.columns[c].total.isEmpty() ? QString() : FormatTotal(sums[level][c], m_def.columns[c]));
        fitCells(l, kTotals, true);
        return l;
    };
    // Captions and names are filled from the given row. The report-end signatures get no row, so
    // only parameters fill them.
    auto signLine = [&](const QVariantList* row) {
        ReportLine l;
        l.kind = ReportLine::Signatures;
        l.height = kSignatures;
        for (const ReportSign& s : m_def.signs) l.signs.emplace_back(Fill(s.caption, row), Fill(s.name, row));
        return l;
    };
    // Closes levels from the innermost down to from. The countdown form stops at from without
    // wrapping below zero. Each level gets its TOTAL line, and level 0 also gets the footer texts
    // and, for a sheet per group, its signatures. Each line's open count of lv+1 makes a page
    // break before it repeat the headers down to its own level.
    auto closeGroups = [&](size_t from, const QVariantList* row) {
        for (size_t lv = levels; lv-- > from;) {
            if (m_def.HasTotals()) lines.push_back({totalsLine(lv + 1, QStringLiteral("TOTAL"), ReportLine::Totals), false, int(lv) + 1});
            if (lv == 0) {
                for (const QString& t : m_def.groupFooter) {
                    ReportLine l;
                    l.kind = ReportLine::Text;
                    l.height = kText;
                    l.text = Fill(t, row);
                    lines.push_back({l, false, 1});
                }
                if (sheetPerGroup && !m_def.signs.empty()) lines.push_back({signLine(row), false, 1});
            }
            // Zeroed only after its totals line has been built from it.
            std::fill(sums[lv + 1].begin(), sums[lv + 1].end(), 0.0);
        }
    };

    // A column repeats its values (the days of the range, the shifts' times, the same minutes):
    // a cell is formatted and fitted once per value. A date column keys on the day alone, a time
    // column on the clock time, a column of minutes or numbers on the number; other texts are
    // fitted once per text.
    enum class Keyed { No, Count, Day, Time, Both, Number };
    // Picks the key that a column's cells are cached under. A column with no key is formatted row
    // by row.
    std::vector<Keyed> keyed(ncol, Keyed::No);
    for (size_t c = 0; c < ncol; ++c) {
        const QString& format = m_def.columns[c].format;
        if (m_def.columns[c].total == QLatin1String("count")) keyed[c] = Keyed::Count;
        else if (format == QLatin1String("date") || format == QLatin1String("day")) keyed[c] = Keyed::Day;
        else if (format == QLatin1String("time")) keyed[c] = Keyed::Time;
        else if (format == QLatin1String("datetime")) keyed[c] = Keyed::Both;
        else if (format == QLatin1String("hhmm") || format == QLatin1String("number") || format == QLatin1String("decimal"))
            keyed[c] = Keyed::Number;
    }
    struct Cell {
        QString text;
        CellFit fit;
    };
    // For each column, a map from key to the already formatted text and its fit.
    std::vector<QHash<qint64, Cell>> known(ncol);
    auto detailCell = [&](ReportLine& d, const QVariantList& row, size_t c) {
        const QVariant& v = row[m_columnAt[c]];
        std::optional<qint64> key;
        std::optional<QDateTime> at;
        switch (keyed[c]) {
        case Keyed::No:
            break;
        case Keyed::Count:
            // A counting column's cells are always empty, so one entry serves every row.
            key = 0;
            break;
        case Keyed::Number:
            // the text depends on the number alone (an empty value prints empty)
            if (!v.isNull()) key = std::bit_cast<qint64>(v.toDouble());
            break;
        case Keyed::Day:
        case Keyed::Time:
        case Keyed::Both:
            at = ToDateTime(v);
            if (at && at->isValid()) {
                // For example, 2021-01-15 13:05 has Julian day 2459230 and a time of 47100000 ms.
                // A "Both" key is 2459230 × 86400000 + 47100000, which is unique for each
                // millisecond instant.
                const qint64 day = at->date().toJulianDay(), time = at->time().msecsSinceStartOfDay();
                key = keyed[c] == Keyed::Day ? day : keyed[c] == Keyed::Time ? time : day * 86400000 + time;
            }
            break;
        }
        if (!key) {
            d.cells << DetailCell(row, c);
            d.fits.push_back(fitOf(c, d.cells.back(), false));
        } else {
            auto it = known[c].constFind(*key);
            if (it == known[c].constEnd()) {
                // A parsed date is formatted from the parsed value. Any other keyed value goes
                // through DetailCell.
                const QString text = at ? FormatDateTime(*at, m_def.columns[c].format) : DetailCell(row, c);
                it = known[c].insert(*key, {text, fitOf(c, text, false)});
            }
            d.cells << it->text;
            d.fits.push_back(it->fit);
        }
        d.height = std::max(d.height, d.fits.back().height + 1.5);
    };
    lines.reserve(m_rows.size() + 2 * m_def.groups.size() + 8);

    // A group breaks whenever its key differs from the previous row's key. Rows must therefore
    // arrive sorted by the group fields, or a group will appear again as a new group.
    for (const QVariantList& row : m_rows) {
        size_t changed = levels;
        for (size_t lv = 0; lv < levels; ++lv) {
            if (!previous || row[m_groupAt[lv]] != keys[lv]) {
                changed = lv;
                break;
            }
        }
        if (changed < levels) {
            // Closed with the previous row, so footers and signatures take their fields from the
            // group's last row.
            if (previous) closeGroups(changed, previous);
            for (size_t lv = changed; lv < levels; ++lv) {
                keys[lv] = row[m_groupAt[lv]];
                ReportLine l;
                l.kind = ReportLine::GroupHeader;
                l.level = int(lv);
                l.height = kGroupHeader;
                l.text = Fill(m_def.groups[lv].header, &row);
                // The first group never asks for a new page. A header's open count of lv repeats
                // only the outer headers when it starts a page.
                lines.push_back({std::move(l), previous && m_def.groups[lv].newPage, int(lv)});
            }
        }
        ReportLine d;
        d.kind = ReportLine::Detail;
        d.height = kDetail;
        d.cells.reserve(qsizetype(ncol));
        d.fits.reserve(ncol);
        for (size_t c = 0; c < ncol; ++c) detailCell(d, row, c);
        lines.push_back({std::move(d), false, int(levels)});
        // Added after the detail line, so the totals of the group it belongs to include it.
        accumulate(row);
        previous = &row;
    }
    // After the last row, every open level is closed, outermost included.
    if (previous) closeGroups(0, previous);
    // The grand total needs both a caption and at least one totals column.
    if (!m_def.grandTotal.isEmpty() && m_def.HasTotals())
        lines.push_back({totalsLine(0, Fill(m_def.grandTotal), ReportLine::GrandTotal), false});
    // With no rows, one no-records line stands in for the body.
    if (m_rows.empty()) {
        ReportLine l;
        l.kind = ReportLine::Text;
        l.height = kText;
        l.text = NoRecordsText();
        lines.push_back({l, false});
    }
    for (const QString& t : m_def.notes) {
        ReportLine l;
        l.kind = ReportLine::Text;
        l.height = kText;
        l.text = Fill(t);
        lines.push_back({l, false});
    }
    // A report that is not a sheet per group is signed once, after the notes.
    if (!sheetPerGroup && !m_def.signs.empty()) lines.push_back({signLine(nullptr), false});

    // Pages.
    const double top = BodyTop();
    // The footer band is kept free below the body.
    const double bottom = m_geometry.height - m_geometry.margin - kFooter;
    // The room a line needs where it stands: a group header stays with its first line, and the
    // last line of a group's rows stays with what closes it (its totals, the certification, the
    // grand total, notes and signatures), so that a total or the signatures never stand at the
    // top of a page without a row of theirs. A run longer than a page is left to break.
    const double room = bottom - top - double(levels) * kGroupHeader;
    // Adds the heights of the lines from j up to the next detail or header. These are the totals,
    // footers, signatures, grand total and notes that close a group.
    auto closingOf = [&](size_t j) {
        double tail = 0;
        for (; j < lines.size() && lines[j].line.kind != ReportLine::Detail && lines[j].line.kind != ReportLine::GroupHeader; ++j)
            tail += lines[j].line.height;
        return tail;
    };
    // A detail line followed by another detail has nothing closing after it, so only a group's
    // last detail carries its closing lines. A header carries the headers stacked under it and
    // their first detail. For example, a one-row group needs 16 + 11.5 + 14 = 41.5 points with its
    // total. Other lines need only their own height.
    auto blockOf = [&](size_t i) {
        double need = lines[i].line.height;
        size_t j = i + 1;
        if (lines[i].line.kind == ReportLine::GroupHeader) {
            for (; j < lines.size() && lines[j].line.kind == ReportLine::GroupHeader; ++j) need += lines[j].line.height;
            if (j >= lines.size() || lines[j].line.kind != ReportLine::Detail) return need;
            need += lines[j].line.height;
            ++j;
        } else if (lines[i].line.kind != ReportLine::Detail) {
            return need;
        }
        const double whole = need + closingOf(j);
        return whole <= room ? whole : need;
    };
    // Layout always leaves at least one page, even if it is empty.
    m_pages.assign(1, {});
    m_marks.clear();
    // the header text of each open group, repeated (continued) on a page that goes on with it
    std::vector<QString> headers(levels);
    double y = top;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Pending& p = lines[i];
        const double need = blockOf(i);
        // A block that is too tall breaks only on a page that already holds lines. It is placed on
        // an empty page, so the loop always moves forward.
        const bool full = y + need > bottom && !m_pages.back().lines.empty();
        if ((p.newPage && !m_pages.back().lines.empty()) || full) {
            m_pages.push_back({});
            y = top;
            // The repeated headers are placed before the line and take room from the new page.
            for (int lv = 0; lv < p.open && lv < int(levels); ++lv) {
                ReportLine l;
                l.kind = ReportLine::GroupHeader;
                l.level = lv;
                l.height = kGroupHeader;
                l.text = headers[size_t(lv)] + QStringLiteral(" (continued)");
                l.continued = true;
                y += l.height;
                m_pages.back().lines.push_back(std::move(l));
            }
        }
        if (p.line.kind == ReportLine::GroupHeader) {
            // One mark per group header read from the rows, with its text, level and page index.
            // The repeated "(continued)" headers get no mark.
            m_marks.push_back({p.line.text, p.line.level, int(m_pages.size()) - 1});
            if (p.line.level >= 0 && size_t(p.line.level) < levels) headers[size_t(p.line.level)] = p.line.text;
        }
        y += p.line.height;
        // blockOf looks only forward: this line is done with
        m_pages.back().lines.push_back(std::move(lines[i].line));
    }
}

void PreparedReport::PaintHeader(QPainter& painter, int index) const
{
    // Draws the heading lines, the title and subtitle filled from the parameters, the column heads
    // and the footer. These use the same bands that BodyTop adds up.
    const PageGeometry& g = m_geometry;
    const double left = g.margin, width = g.width - 2 * g.margin;
    double y = g.margin;
    painter.setPen(Qt::black);
    painter.setFont(Font(11, true));
    painter.drawText(QRectF(left, y, width, kHeading1), Qt::AlignHCenter | Qt::AlignVCenter, m_heading1);
    y += kHeading1;
    painter.setFont(Font(8.5));
    painter.drawText(QRectF(left, y, width, kHeading2), Qt::AlignHCenter | Qt::AlignVCenter, m_heading2);
    y += kHeading2 + kGap;
    painter.setFont(Font(12, true));
    painter.drawText(QRectF(left, y, width, kTitle), Qt::AlignHCenter | Qt::AlignVCenter, Fill(m_def.title));
    y += kTitle;
    if (!m_def.subtitle.isEmpty()) {
        painter.setFont(Font(9));
        painter.drawText(QRectF(left, y, width, kSubtitle), Qt::AlignHCenter | Qt::AlignVCenter, Fill(m_def.subtitle));
        y += kSubtitle;
    }
    y += kGap;
    // column heads between two rules
    painter.setPen(QPen(Qt::black, 0.8));
    painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    painter.drawLine(QPointF(left, y + m_headsHeight), QPointF(left + width, y + m_headsHeight));
    const auto boxes = ColumnBoxes();
    for (size_t c = 0; c < boxes.size() && c < m_headFits.size(); ++c) {
        const CellFit& fit = m_headFits[c];
        painter.setFont(Font(fit.size, true));
        painter.drawText(QRectF(boxes[c].first + kPad, y, boxes[c].second - 2 * kPad, m_headsHeight),
                         int(m_def.columns[c].align) | Qt::AlignVCenter | fit.flags, m_def.columns[c].caption);
    }
    // footer
    const double fy = g.height - g.margin - kFooter + 4;
    painter.drawLine(QPointF(left, fy), QPointF(left + width, fy));
    painter.setFont(Font(7.5));
    // Shows the report file's base name in capitals: "DTR_NEW.RPT" prints "DTR_NEW".
    painter.drawText(QRectF(left, fy + 2, width, kFooter - 4), Qt::AlignLeft | Qt::AlignVCenter,
                     QFileInfo(m_def.fileName).completeBaseName().toUpper());
    painter.drawText(QRectF(left, fy + 2, width, kFooter - 4), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(index + 1).arg(PageCount()));
}

void PreparedReport::PaintPage(QPainter& painter, int index) const
{
    // An index outside the pages paints nothing.
    if (index < 0 || index >= PageCount()) return;
    PaintHeader(painter, index);
    const PageGeometry& g = m_geometry;
    const double left = g.margin, width = g.width - 2 * g.margin;
    const std::vector<std::pair<double, double>> cols = ColumnBoxes();
    // Each line moves y down by its height, the same steps Layout counted when it filled the page.
    double y = BodyTop();
    const QFont detail = Font(kCellSize);
    auto cellsOf = [&](const ReportLine& l, bool bold) {
        for (size_t c = 0; c < cols.size() && c < size_t(l.cells.size()); ++c) {
            // Blank cells are skipped.
            if (l.cells[int(c)].isEmpty()) continue;
            // A cell without a stored fit is measured here.
            const CellFit fit = c < l.fits.size() ? l.fits[c] : FitText(l.cells[int(c)], cols[c].second - 2 * kPad, kCellSize, bold);
            painter.setFont(Font(fit.size, bold));
            const QRectF r(cols[c].first + kPad, y, cols[c].second - 2 * kPad, l.height);
            painter.drawText(r, int(m_def.columns[c].align) | Qt::AlignVCenter | fit.flags, l.cells[int(c)]);
        }
    };
    for (const ReportLine& l : m_pages[size_t(index)].lines) {
        switch (l.kind) {
        case ReportLine::Detail:
            painter.setPen(Qt::black);
            cellsOf(l, false);
            break;
        case ReportLine::GroupHeader: {
            // Each level indents 10 points, so a level-2 header starts 20 points in.
            const double indent = 10.0 * l.level;
            painter.fillRect(QRectF(left + indent, y + 2, width - indent, l.height - 3), QColor(232, 232, 232));
            painter.setPen(Qt::black);
            painter.setFont(Font(9, true));
            painter.drawText(QRectF(left + indent + 3, y + 2, width - indent - 6, l.height - 3), Qt::AlignLeft | Qt::AlignVCenter, l.text);
            break;
        }
        case ReportLine::Totals:
        case ReportLine::GrandTotal: {
            painter.setPen(QPen(Qt::black, 0.6));
            painter.drawLine(QPointF(left, y + 1), QPointF(left + width, y + 1));
            if (l.kind == ReportLine::GrandTotal) painter.drawLine(QPointF(left, y + 3), QPointF(left + width, y + 3));
            cellsOf(l, true);
            // the caption goes in the first column that carries no total
            painter.setFont(Font(kCellSize, true));
            // The caption may run over neighbouring columns, up to three times its own column's
            // width.
            for (size_t c = 0; c < cols.size(); ++c)
                if (m_def.columns[c].total.isEmpty()) {
                    painter.drawText(QRectF(cols[c].first + 2, y, cols[c].second * 3, l.height), Qt::AlignLeft | Qt::AlignVCenter, l.text);
                    break;
                }
            break;
        }
        case ReportLine::Text:
            painter.setPen(Qt::black);
            painter.setFont(detail);
            painter.drawText(QRectF(left, y, width, l.height), Qt::AlignLeft | Qt::AlignVCenter, l.text);
            break;
        case ReportLine::Signatures: {
            const int n = int(l.signs.size());
            const double slot = n > 0 ? width / n : width;
            for (int i = 0; i < n; ++i) {
                const double sx = left + slot * i + 10, sw = std::min(slot - 20, 180.0);
                painter.setFont(Font(8));
                painter.drawText(QRectF(sx, y + 4, sw, 10), Qt::AlignLeft | Qt::AlignVCenter, l.signs[size_t(i)].first);
                painter.setFont(Font(8.5, true));
                painter.drawText(QRectF(sx, y + 20, sw, 12), Qt::AlignHCenter | Qt::AlignBottom, l.signs[size_t(i)].second);
                painter.setPen(QPen(Qt::black, 0.6));
                painter.drawLine(QPointF(sx, y + 33), QPointF(sx + sw, y + 33));
            }
            break;
        }
        }
        y += l.height;
    }
}

QStringList PreparedReport::TableHeader() const
{
    // Group field names come first, then the captions of the non-counting columns. Table emits
    // each row's cells in the same order, so the columns line up.
    QStringList header;
    for (const ReportGroup& g : m_def.groups) header << g.field;
    for (const ReportColumn& c : m_def.columns)
        if (c.total != QLatin1String("count")) header << c.caption;
    return header;
}

std::vector<QStringList> PreparedReport::Table() const
{
    std::vector<QStringList> table;
    table.reserve(m_rows.size());
    for (const QVariantList& row : m_rows) {
        QStringList cells;
        // The guard covers rows shorter than the group's index.
        for (const int g : m_groupAt) cells << FormatValue(g < row.size() ? row[g] : QVariant(), QStringLiteral("text"));
        for (size_t c = 0; c < m_def.columns.size(); ++c)
            if (m_def.columns[c].total != QLatin1String("count")) cells << DetailCell(row, c);
        table.push_back(cells);
    }
    return table;
}

} // namespace tallora::reports
