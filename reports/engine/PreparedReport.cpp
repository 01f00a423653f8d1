#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportError.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

#ifdef TALLORA_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace tallora::reports {

namespace {

// Heights of the parts of a page, in points.
constexpr double kHeading1 = 14, kHeading2 = 11, kTitle = 16, kSubtitle = 12, kGap = 6, kColumnHeads = 15, kFooter = 18;
constexpr double kDetail = 11.5, kGroupHeader = 16, kTotals = 14, kText = 13, kSignatures = 46;

QFont Font(double size, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(int(std::lround(size)));
    f.setBold(bold);
    return f;
}

std::optional<QDateTime> ToDateTime(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    return ReadDateTimeText(v.toString());
}

// A total as its column prints it (a zero total still shows).
QString FormatTotal(double value, const ReportColumn& c)
{
    if (c.total == QLatin1String("count")) return QString::number(qint64(value));
    if (c.format == QLatin1String("hhmm")) return MinutesText(value);
    if (c.format == QLatin1String("decimal")) return QString::number(value, 'f', 2);
    return QString::number(value, 'f', 0);
}

QString CsvField(const QString& s)
{
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
        s.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return s;
}

} // namespace

std::shared_ptr<PreparedReport> PreparedReport::Open(const QString& path)
{
    return std::make_shared<PreparedReport>(LoadDefinition(path));
}

PreparedReport::PreparedReport(ReportDefinition definition) : m_def(std::move(definition))
{
    m_values.resize(m_def.parameters.size());
}

void PreparedReport::SetHeadings(const QString& first, const QString& second)
{
    m_heading1 = first;
    m_heading2 = second;
}

void PreparedReport::PointTablesAt(const QString& database)
{
    for (QString& location : m_def.tables) {
        const int dot = location.indexOf(QLatin1Char('.'));
        if (dot < 0)
            throw ReportError(QStringLiteral("The table location \"%1\" of %2 names no database.").arg(location, m_def.fileName));
        location = database + location.mid(dot);
    }
}

void PreparedReport::SetValues(const QStringList& values)
{
    const int upper = int(values.size()) - 1;
    if (upper < 0) return;
    for (int k = 0; k < int(m_values.size()) && k <= upper; ++k)
        m_values[size_t(k)] = values[k];
}

std::optional<QString> PreparedReport::Value(int index) const
{
    if (index < 0 || index >= int(m_values.size())) return std::nullopt;
    return m_values[size_t(index)];
}

std::optional<QString> PreparedReport::Value(const QString& field) const
{
    for (size_t i = 0; i < m_def.parameters.size(); ++i)
        if (m_def.parameters[i].name.compare(field, Qt::CaseInsensitive) == 0) return m_values[i];
    return std::nullopt;
}

QString PreparedReport::QueryCommand() const
{
    QString text = QStringLiteral("proc_TIMEKEEPING_Report_Query ") + sql::Quote(m_def.query);
    for (size_t i = 0; i < m_def.parameters.size(); ++i) {
        if (!m_values[i]) continue;
        const ReportParameter& p = m_def.parameters[i];
        text += QStringLiteral(", ") + sql::Quote(p.isDate ? p.name + QStringLiteral(":date") : p.name) + QStringLiteral(", ") +
                sql::Quote(*m_values[i]);
    }
    return text;
}

void PreparedReport::Read(Connection& connection)
{
    RecordsetPtr rs = connection.OpenRecordset(QueryCommand(), adOpenStatic, adLockReadOnly);
    m_columns = rs->FieldNames();
    m_rows = rs->Rows().rows;
    for (const ReportColumn& c : m_def.columns)
        if (ColumnIndex(c.field) < 0)
            throw ReportError(QStringLiteral("%1: the query gives no column %2.").arg(m_def.fileName, c.field));
    for (const ReportGroup& g : m_def.groups)
        if (ColumnIndex(g.field) < 0)
            throw ReportError(QStringLiteral("%1: the query gives no column %2.").arg(m_def.fileName, g.field));
    m_read = true;
}

int PreparedReport::ColumnIndex(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant PreparedReport::RowValue(const QVariantList& row, const QString& field) const
{
    const int i = ColumnIndex(field);
    return i < 0 || i >= row.size() ? QVariant() : row[i];
}

QString PreparedReport::FormatValue(const QVariant& value, const QString& format)
{
    if (value.isNull()) return {};
    if (format == QLatin1String("date") || format == QLatin1String("day") || format == QLatin1String("time") ||
        format == QLatin1String("datetime")) {
        const auto dt = ToDateTime(value);
        if (!dt) return value.toString();
        if (format == QLatin1String("date")) return dt->toString(QStringLiteral("MM/dd/yyyy"));
        if (format == QLatin1String("day")) return QLocale::c().toString(dt->date(), QStringLiteral("ddd"));
        if (format == QLatin1String("time")) return dt->toString(QStringLiteral("HH:mm"));
        return dt->toString(QStringLiteral("MM/dd/yyyy HH:mm"));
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

QString PreparedReport::DetailCell(const QVariantList& row, const ReportColumn& column) const
{
    // a counting column only counts: its lines stay empty
    return column.total == QLatin1String("count") ? QString() : FormatValue(RowValue(row, column.field), column.format);
}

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

void PreparedReport::Layout(std::optional<PageGeometry> geometry)
{
    if (geometry) m_geometry = *geometry;
    else if (m_def.landscape) m_geometry = {792, 612, 36};
    else m_geometry = {612, 792, 36};

    // The lines in order, with the points where a new page must start.
    struct Pending {
        ReportLine line;
        bool newPage = false;
    };
    std::vector<Pending> lines;
    const size_t levels = m_def.groups.size();
    const size_t ncol = m_def.columns.size();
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
            const QVariant v = RowValue(row, col.field);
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
        return l;
    };
    auto signLine = [&](const QVariantList* row) {
        ReportLine l;
        l.kind = ReportLine::Signatures;
        l.height = kSignatures;
        for (const ReportSign& s : m_def.signs) l.signs.emplace_back(Fill(s.caption, row), Fill(s.name, row));
        return l;
    };
    auto closeGroups = [&](size_t from, const QVariantList* row) {
        for (size_t lv = levels; lv-- > from;) {
            if (m_def.HasTotals()) lines.push_back({totalsLine(lv + 1, QStringLiteral("TOTAL"), ReportLine::Totals), false});
            if (lv == 0) {
                for (const QString& t : m_def.groupFooter) {
                    ReportLine l;
                    l.kind = ReportLine::Text;
                    l.height = kText;
                    l.text = Fill(t, row);
                    lines.push_back({l, false});
                }
                if (sheetPerGroup && !m_def.signs.empty()) lines.push_back({signLine(row), false});
            }
            std::fill(sums[lv + 1].begin(), sums[lv + 1].end(), 0.0);
        }
    };

    for (const QVariantList& row : m_rows) {
        size_t changed = levels;
        for (size_t lv = 0; lv < levels; ++lv) {
            const QVariant k = RowValue(row, m_def.groups[lv].field);
            if (!previous || k != keys[lv]) {
                changed = lv;
                break;
            }
        }
        if (changed < levels) {
            if (previous) closeGroups(changed, previous);
            for (size_t lv = changed; lv < levels; ++lv) {
                keys[lv] = RowValue(row, m_def.groups[lv].field);
                ReportLine l;
                l.kind = ReportLine::GroupHeader;
                l.level = int(lv);
                l.height = kGroupHeader;
                l.text = Fill(m_def.groups[lv].header, &row);
                lines.push_back({l, previous && m_def.groups[lv].newPage});
            }
        }
        ReportLine d;
        d.kind = ReportLine::Detail;
        d.height = kDetail;
        for (const ReportColumn& c : m_def.columns) d.cells << DetailCell(row, c);
        lines.push_back({d, false});
        accumulate(row);
        previous = &row;
    }
    if (previous) closeGroups(0, previous);
    if (!m_def.grandTotal.isEmpty() && m_def.HasTotals())
        lines.push_back({totalsLine(0, Fill(m_def.grandTotal), ReportLine::GrandTotal), false});
    if (m_rows.empty()) {
        ReportLine l;
        l.kind = ReportLine::Text;
        l.height = kText;
        l.text = QStringLiteral("No records to print.");
        lines.push_back({l, false});
    }
    for (const QString& t : m_def.notes) {
        ReportLine l;
        l.kind = ReportLine::Text;
        l.height = kText;
        l.text = Fill(t);
        lines.push_back({l, false});
    }
    if (!sheetPerGroup && !m_def.signs.empty()) lines.push_back({signLine(nullptr), false});

    // Pages.
    const double top = m_geometry.margin + kHeading1 + kHeading2 + kGap + kTitle + (m_def.subtitle.isEmpty() ? 0 : kSubtitle) +
                       kGap + kColumnHeads;
    const double bottom = m_geometry.height - m_geometry.margin - kFooter;
    m_pages.assign(1, {});
    m_marks.clear();
    double y = top;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Pending& p = lines[i];
        double need = p.line.height;
        if (p.line.kind == ReportLine::GroupHeader) {
            // a header stays with its first line
            for (size_t j = i + 1; j < lines.size() && lines[j].line.kind == ReportLine::GroupHeader; ++j) need += lines[j].line.height;
            need += kDetail;
        }
        const bool full = y + need > bottom && !m_pages.back().lines.empty();
        if ((p.newPage && !m_pages.back().lines.empty()) || full) {
            m_pages.push_back({});
            y = top;
        }
        if (p.line.kind == ReportLine::GroupHeader)
            m_marks.push_back({p.line.text, p.line.level, int(m_pages.size()) - 1});
        m_pages.back().lines.push_back(p.line);
        y += p.line.height;
    }
}

void PreparedReport::PaintHeader(QPainter& painter, int index) const
{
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
    painter.drawLine(QPointF(left, y + kColumnHeads), QPointF(left + width, y + kColumnHeads));
    painter.setFont(Font(8, true));
    double total = 0;
    for (const ReportColumn& c : m_def.columns) total += c.width;
    double x = left;
    for (const ReportColumn& c : m_def.columns) {
        const double w = width * c.width / total;
        painter.drawText(QRectF(x + 3, y, w - 6, kColumnHeads), int(c.align) | Qt::AlignVCenter, c.caption);
        x += w;
    }
    // footer
    const double fy = g.height - g.margin - kFooter + 4;
    painter.drawLine(QPointF(left, fy), QPointF(left + width, fy));
    painter.setFont(Font(7.5));
    painter.drawText(QRectF(left, fy + 2, width, kFooter - 4), Qt::AlignLeft | Qt::AlignVCenter,
                     QFileInfo(m_def.fileName).completeBaseName().toUpper());
    painter.drawText(QRectF(left, fy + 2, width, kFooter - 4), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(index + 1).arg(PageCount()));
}

void PreparedReport::PaintPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= PageCount()) return;
    PaintHeader(painter, index);
    const PageGeometry& g = m_geometry;
    const double left = g.margin, width = g.width - 2 * g.margin;
    double total = 0;
    for (const ReportColumn& c : m_def.columns) total += c.width;
    std::vector<std::pair<double, double>> cols;
    double x = left;
    for (const ReportColumn& c : m_def.columns) {
        const double w = width * c.width / total;
        cols.emplace_back(x, w);
        x += w;
    }
    double y = g.margin + kHeading1 + kHeading2 + kGap + kTitle + (m_def.subtitle.isEmpty() ? 0 : kSubtitle) + kGap + kColumnHeads;
    const QFont detail = Font(8), bold = Font(8, true);
    auto cellsOf = [&](const ReportLine& l, const QFont& font) {
        painter.setFont(font);
        const QFontMetricsF fm(font);
        for (size_t c = 0; c < cols.size() && c < size_t(l.cells.size()); ++c) {
            const QRectF r(cols[c].first + 3, y, cols[c].second - 6, l.height);
            painter.drawText(r, int(m_def.columns[c].align) | Qt::AlignVCenter, fm.elidedText(l.cells[int(c)], Qt::ElideRight, r.width()));
        }
    };
    for (const ReportLine& l : m_pages[size_t(index)].lines) {
        switch (l.kind) {
        case ReportLine::Detail:
            painter.setPen(Qt::black);
            cellsOf(l, detail);
            break;
        case ReportLine::GroupHeader: {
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
            cellsOf(l, bold);
            // the caption goes in the first column that carries no total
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

void PreparedReport::PaintAll(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device)) throw ReportError(QStringLiteral("The report cannot be drawn on the chosen device."));
    for (int i = 0; i < PageCount(); ++i) {
        if (i > 0) device.newPage();
        painter.save();
        painter.scale(device.width() / m_geometry.width, device.height() / m_geometry.height);
        PaintPage(painter, i);
        painter.restore();
    }
    painter.end();
}

QStringList PreparedReport::TableHeader() const
{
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
        for (const ReportGroup& g : m_def.groups) cells << FormatValue(RowValue(row, g.field), QStringLiteral("text"));
        for (const ReportColumn& c : m_def.columns)
            if (c.total != QLatin1String("count")) cells << DetailCell(row, c);
        table.push_back(cells);
    }
    return table;
}

void PreparedReport::ExportCsv(const QString& file) const
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(file, out.errorString()));
    auto write = [&](const QStringList& cells) {
        QStringList quoted;
        for (const QString& c : cells) quoted << CsvField(c);
        out.write((quoted.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8());
    };
    write(TableHeader());
    for (const QStringList& row : Table()) write(row);
    if (!out.commit()) throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(file, out.errorString()));
}

void PreparedReport::ExportPdf(const QString& file) const
{
    {
        QPdfWriter pdf(file);
        pdf.setTitle(Fill(m_def.title));
        pdf.setCreator(QStringLiteral("Tallora"));
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(m_geometry.width, m_geometry.height), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(288);
        PaintAll(pdf);
    }
    if (QFileInfo(file).size() <= 0) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(file));
}

bool PreparedReport::CanExportXlsx()
{
#ifdef TALLORA_HAVE_XLSXWRITER
    return true;
#else
    return false;
#endif
}

void PreparedReport::ExportXlsx(const QString& file) const
{
#ifdef TALLORA_HAVE_XLSXWRITER
    const QByteArray path = file.toUtf8();
    lxw_workbook* book = workbook_new(path.constData());
    if (!book) throw ReportError(QStringLiteral("The file %1 cannot be written.").arg(file));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* boldFormat = workbook_add_format(book);
    format_set_bold(boldFormat);
    auto put = [&](int r, int c, const QString& text, lxw_format* f) {
        const QByteArray t = text.toUtf8();
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), t.constData(), f);
    };
    put(0, 0, m_heading1, boldFormat);
    put(1, 0, Fill(m_def.title), boldFormat);
    if (!m_def.subtitle.isEmpty()) put(2, 0, Fill(m_def.subtitle), nullptr);
    const QStringList header = TableHeader();
    for (int c = 0; c < header.size(); ++c) {
        put(4, c, header[c], boldFormat);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    // number columns go in as numbers
    std::vector<bool> numeric(m_def.groups.size(), false);
    for (const ReportColumn& c : m_def.columns)
        if (c.total != QLatin1String("count"))
            numeric.push_back(c.format == QLatin1String("number") || c.format == QLatin1String("decimal"));
    int r = 5;
    for (const QStringList& row : Table()) {
        for (int c = 0; c < row.size(); ++c) {
            if (row[c].isEmpty()) continue;
            bool isNumber = false;
            const double n = row[c].toDouble(&isNumber);
            if (isNumber && numeric[size_t(c)]) worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), n, nullptr);
            else put(r, c, row[c], nullptr);
        }
        ++r;
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(file, QString::fromUtf8(lxw_strerror(rc))));
#else
    throw ReportError(QStringLiteral("This build cannot write workbooks (%1).").arg(file));
#endif
}

} // namespace tallora::reports
