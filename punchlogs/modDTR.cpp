#include "punchlogs/modDTR.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"

#include <QHash>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace tallora {

namespace modDTR {
QString PunchTimeText(const QString& text);
}

namespace {

char16_t First(const QString& type) { return type.isEmpty() ? char16_t(0) : type.at(0).unicode(); }

// Appends a row's key: a number unlike the row before's starts the next group.
void AddKey(std::vector<SequenceKey>& keys, QString& previous, const QString& number, const QString& type)
{
    const bool next = keys.empty() || number != previous;
    keys.push_back({keys.empty() ? 0 : keys.back().group + (next ? 1 : 0), First(type)});
    if (next) previous = number;
}

// The import screen's progress bar, when the grid lies on that screen.
QProgressBar* ImportProgressBar(FlexGrid& grid)
{
    for (QWidget* w = &grid; w; w = w->parentWidget())
        if (w->objectName() == QLatin1String("frmImportDTR"))
            return w->findChild<QProgressBar*>(QStringLiteral("prbImport"));
    return nullptr;
}

// "HH:mm:ss" (what the import's queries give) read without the general parser; -1 otherwise.
int PlainTimeMinutes(const QString& t)
{
    if (t.size() != 8 || t[2] != QLatin1Char(':') || t[5] != QLatin1Char(':')) return -1;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QChar a = t[i * 3], b = t[i * 3 + 1];
        if (!a.isDigit() || !b.isDigit()) return -1;
        v[i] = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    }
    return v[0] < 24 && v[1] < 60 && v[2] < 60 ? v[0] * 60 + v[1] : -1;
}

// `shown`: each time text met so far and the text it is shown as (a large import repeats a few
// thousand times over many rows: each is worked out once).
void RewriteTime(FlexGrid& grid, int row, int col, QHash<QString, QString>& shown)
{
    const QString text = grid.TextMatrix(row, col);
    auto known = shown.constFind(text);
    if (known == shown.constEnd()) known = shown.insert(text, modDTR::PunchTimeText(text));
    if (*known != text) grid.setTextMatrix(row, col, *known);
}

} // namespace

std::vector<SequenceKey> SequenceKeys(const std::vector<PunchKey>& rows)
{
    std::vector<SequenceKey> keys;
    keys.reserve(rows.size());
    QString previous;
    for (const PunchKey& r : rows) AddKey(keys, previous, r.number, r.type);
    return keys;
}

std::vector<bool> PunchSequenceMarks(const std::vector<SequenceKey>& rows)
{
    const int last = int(rows.size());   // rows are numbered 1..last
    std::vector<bool> marked(rows.size(), false);
    if (last == 0) return marked;
    auto type = [&](int r) { return rows[size_t(r - 1)].type; };
    auto mark = [&](int r) { marked[size_t(r - 1)] = true; };
    const char16_t in = u'I', out = u'O', x = u'X';

    int position = 1;
    int anchor = 0;   // none
    bool inSeen = false;
    for (int r = 1; r < last; ++r) {
        const char16_t cur = type(r), next = type(r + 1);
        if (cur == in) inSeen = true;
        if (cur == out && position == 1) {
            mark(r);
        } else if (rows[size_t(r)].group == rows[size_t(r - 1)].group) {
            if (anchor && anchor < r && cur == in && type(anchor) == in) mark(anchor);
            if (next == cur && (cur == in || cur == out)) {
                mark(cur == in ? r : r + 1);
                anchor = cur == in ? r + 1 : r;
            } else if (cur == x || next == x) {
                if (next == x) mark(r + 1);
                if (cur == x)
                    mark(r);
                else
                    anchor = r;
            } else if (cur != next) {
                anchor = r;
            }
            if (!inSeen) mark(r);
        } else {
            if (!inSeen || position == 1 || cur != out) mark(r);
            if (anchor && type(anchor) == in && cur != out) mark(anchor);
            position = 0;
            anchor = 0;
            inSeen = false;
        }
        ++position;
    }
    if (type(last) != out || !inSeen) mark(last);
    if (anchor && type(anchor) == in && type(last) != out) mark(anchor);
    return marked;
}

namespace modDTR {

QString gCurrentMachineNumber;


QString PunchTimeText(const QString& text)
{
    const QString trimmed = text.trimmed();
    std::optional<QTime> t;
    if (const int minutes = PlainTimeMinutes(trimmed); minutes >= 0) {
        t = QTime(minutes / 60, minutes % 60);
    } else if ((t = ParseTime(trimmed))) {
    } else if (const auto dt = ParseDateTime(trimmed)) {
        t = dt->time();
    }
    if (!t) return text;
    // "hh:mm AM", written character by character (a large import rewrites every row's time)
    const int h12 = t->hour() % 12 == 0 ? 12 : t->hour() % 12, minute = t->minute();
    const char16_t shown[] = {char16_t(u'0' + h12 / 10), char16_t(u'0' + h12 % 10), u':', char16_t(u'0' + minute / 10),
                              char16_t(u'0' + minute % 10), u' ', t->hour() < 12 ? u'A' : u'P', u'M'};
    return QString(reinterpret_cast<const QChar*>(shown), 8);
}

void FormatLogGrid(FlexGrid& grid)
{
    grid.setCols(6);
    const int widths[] = {0, 1200, 2500, 1200, 1200, 820};
    for (int c = 0; c < 6; ++c) grid.setColWidth(c, widths[c]);
    for (int c = 3; c <= 5; ++c) {
        grid.setColAlignment(c, flexAlignCenterCenter);
        grid.setColAlignmentFixed(c, flexAlignCenterCenter);
    }
}

void MarkLogRow(FlexGrid& grid, int row)
{
    const int current = grid.Row();
    const int fill = grid.FillStyle();
    grid.setFillStyle(flexFillSingle);
    grid.setRow(row);
    for (int c = 0; c <= 5 && c < grid.Cols(); ++c) {
        grid.setCol(c);
        grid.setCellBackColor(kFailedLogColor);
    }
    grid.setRow(current);
    grid.setCol(std::min(5, grid.Cols() - 1));
    grid.setFillStyle(fill);
}

void ClearLogMarks(FlexGrid& grid)
{
    const int current = grid.Row(), col = grid.Col();
    const int fill = grid.FillStyle();
    grid.setFillStyle(flexFillSingle);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int c = 0; c <= 5 && c < grid.Cols(); ++c) {
            // a cell already drawn in its default colour is left alone: painting it would give
            // a row the grid only shows from its row source cells of its own
            const VbColor plain = c < grid.FixedCols() ? grid.BackColorFixed() : grid.BackColor();
            if (grid.CellBackColorAt(r, c) == plain) continue;
            grid.setRow(r);
            grid.setCol(c);
            grid.setCellBackColor(plain);
        }
    }
    if (current < grid.Rows()) grid.setRow(current);
    grid.setCol(col);
    grid.setFillStyle(fill);
}

void CheckPunchPairs(FlexGrid& grid, double typeColumn, const QString& callerName)
{
    LogColumns columns;
    columns.type = int(std::lround(typeColumn));
    CheckPunchPairs(grid, columns, callerName);
}

void CheckPunchPairs(FlexGrid& grid, const LogColumns& columns, const QString& callerName)
{
    const int last = grid.Rows() - 1;
    QProgressBar* progress = callerName == QLatin1String("frmImportDTR") ? ImportProgressBar(grid) : nullptr;
    if (progress) {
        progress->setMinimum(0);
        progress->setMaximum(grid.Rows());
    }
    grid.setRedraw(false);
    std::vector<SequenceKey> keys;
    keys.reserve(size_t(std::max(0, last)));
    QString previous;
    // The bar moves in steps of at most a two-hundredth of the rows: a repaint a row costs more
    // than the check itself on a large import.
    const int step = std::max(1, last / 200);
    QHash<QString, QString> shownTimes;
    for (int r = 1; r <= last; ++r) {
        if (progress && r < last && (r % step == 0 || r == last - 1)) progress->setValue(r);
        RewriteTime(grid, r, columns.time, shownTimes);
        AddKey(keys, previous, grid.TextMatrix(r, columns.number), grid.TextMatrix(r, columns.type));
    }
    MarkPunchSequence(grid, keys);
}

void MarkPunchSequence(FlexGrid& grid, const std::vector<SequenceKey>& rows)
{
    grid.setRedraw(false);
    const std::vector<bool> marks = PunchSequenceMarks(rows);
    const int last = int(rows.size());
    for (int r = 1; r <= last; ++r)
        if (marks[size_t(r - 1)]) MarkLogRow(grid, r);
    if (last >= 1) grid.setRow(last);
    grid.setRedraw(true);
}

} // namespace modDTR

} // namespace tallora
