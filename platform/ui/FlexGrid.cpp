/*
 * Implements a scrollable grid of text cells with fixed heading rows and columns, twips sizes,
 * VB-style alignment codes and a selection, plus CompactRows, a column store that shares repeated
 * texts. Each row slot either holds its own cells or points at a row of a FlexRowSource. A source
 * row's texts are read from the source until the row is first formatted, and are then copied into
 * its own cells. Scrolling is by whole rows and columns: m_topRow and m_leftCol drive painting,
 * hit tests and the scroll bars, and scroll bar moves come back through scrollTo. Mouse and key
 * handlers run inside ErrorBoundary::Run and emit the grid's VB-style events.
 */
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyCodes.h"
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

namespace tallora {

namespace {

// Width of a column whose width was never set, stored as -1.
constexpr int kDefaultColTwips = 960;
// Pixels between a cell's edge and its text, used when painting and in the heading widths
// setFormatString computes.
constexpr int kTextMarginPx = 3;

[[noreturn]] void OutOfRange() { throw std::out_of_range("Subscript out of range"); }

// A column's texts are looked at this many rows before it is known whether they repeat.
constexpr quint32 kRepeatSample = 1024;

Qt::Alignment ToQtAlignment(int a, const QString& text)
{
    // General alignment, and any code below 0 or above 9, aligns text that parses as a number
    // right and other text left, always vertically centred; for example " 12.5" parses after
    // trimming and goes right.
    if (a == flexAlignGeneral || a < 0 || a > 9) {
        bool number = false;
        text.trimmed().toDouble(&number);
        return Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
    }
    // Other codes come in groups of three: 0-2 left, 3-5 centre, 6 and up right, with the
    // remainder by 3 choosing top, centre or bottom; for example 4 is centred both ways, since 4 %
    // 3 = 1.
    Qt::Alignment h = a <= 2 ? Qt::AlignLeft : a <= 5 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = (a % 3 == 0) ? Qt::AlignTop : (a % 3 == 1) ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// compact rows

CompactRows::CompactRows(QStringList columns) : m_columns(std::move(columns)), m_store(size_t(m_columns.size())) {}

// Returns the index into column.texts for a new cell's text. A repeating column reuses the index
// of an equal text through the ids map; otherwise the text is appended.
quint32 CompactRows::idOf(Column& column, const QString& text)
{
    if (column.repeats) {
        if (const auto it = column.ids.constFind(text); it != column.ids.constEnd()) return *it;
        // a column of texts that hardly repeat (a date-time per row) keeps each text as it comes,
        // each in its own place from then on
        if (column.texts.size() >= kRepeatSample && column.texts.size() * 2 > size_t(m_rows) + 1) {
            column.repeats = false;
            column.ids = {};
            // ownFrom marks where texts owned by a single cell begin; texts before it may be
            // shared by several cells.
            column.ownFrom = quint32(column.texts.size());
        } else {
            column.ids.insert(text, quint32(column.texts.size()));
        }
    }
    // A new text always gets the last index; in a non-repeating column every cell appended from
    // now on has a slot of its own.
    column.texts.push_back(text);
    return quint32(column.texts.size() - 1);
}

void CompactRows::AddRow(const QStringList& texts)
{
    // Ids are stored row by row in m_ids, one per column. A short row fills the remaining columns
    // with empty text, and values past the last column are ignored.
    for (size_t c = 0; c < m_store.size(); ++c)
        m_ids.push_back(idOf(m_store[c], c < size_t(texts.size()) ? texts[qsizetype(c)] : QString()));
    ++m_rows;
}

void CompactRows::AddRow(const QVariantList& values)
{
    for (size_t c = 0; c < m_store.size(); ++c)
        m_ids.push_back(idOf(m_store[c], c < size_t(values.size()) ? Field(m_columns[qsizetype(c)], values[qsizetype(c)]).Text()
                                                                   : QString()));
    ++m_rows;
}

void CompactRows::takePacked(const PackedRows& packed)
{
    // Each column's texts are the packed values in order, so the packed cell ids the caller puts
    // into m_ids index them directly.
    m_rows = int(packed.rowCount());
    for (size_t c = 0; c < m_store.size(); ++c) {
        Column& column = m_store[c];
        const std::vector<QVariant>& values = packed.values[c];   // as many columns as names (checked)
        column.texts.reserve(values.size());
        for (const QVariant& v : values) column.texts.push_back(Field::TextOf(v));
        // This uses the same threshold as idOf. Every existing text counts as shared (below
        // ownFrom), so the first SetText on such a cell appends a new slot rather than overwriting
        // the packed value.
        if (column.texts.size() >= kRepeatSample && column.texts.size() * 2 > size_t(m_rows) + 1) {
            // texts that hardly repeat: no cell owns its text yet, a text written goes to its own place
            column.repeats = false;
            column.ownFrom = quint32(column.texts.size());
        } else {
            // Only the first index of each duplicated text enters the map, and later equal texts
            // written through idOf share that one.
            for (size_t i = 0; i < column.texts.size(); ++i)
                if (!column.ids.contains(column.texts[i])) column.ids.insert(column.texts[i], quint32(i));
        }
    }
}

std::shared_ptr<CompactRows> CompactRows::FromRows(RowSet&& set)
{
    // A packed set whose value columns do not match the column names falls back to the copying
    // overload, which adds the row lists.
    if (set.packed.empty() || set.packed.values.size() != size_t(set.columns.size())) return FromRows(std::as_const(set));
    auto rows = std::make_shared<CompactRows>(set.columns);
    rows->takePacked(set.packed);
    // The packed ids are moved rather than copied, and the set's packed data is emptied
    // afterwards.
    rows->m_ids = std::move(set.packed.cells);
    set.packed = {};
    return rows;
}

std::shared_ptr<CompactRows> CompactRows::FromRows(const RowSet& set)
{
    auto rows = std::make_shared<CompactRows>(set.columns);
    if (!set.packed.empty() && set.packed.values.size() == size_t(set.columns.size())) {
        rows->takePacked(set.packed);
        rows->m_ids = set.packed.cells;
        return rows;
    }
    // Without usable packed data each row list is converted through AddRow, with room reserved
    // first.
    rows->Reserve(int(set.rows.size()));
    for (const QVariantList& values : set.rows) rows->AddRow(values);
    return rows;
}

QString CompactRows::Text(int row, int col) const
{
    // A cell outside the store reads as empty text instead of throwing.
    if (row < 0 || row >= m_rows || col < 0 || col >= int(m_store.size())) return {};
    // Cell (row, col) sits at row times the column count plus col; with 3 columns, cell (2, 1) is
    // entry 7.
    return m_store[size_t(col)].texts[m_ids[size_t(row) * m_store.size() + size_t(col)]];
}

bool CompactRows::SetText(int row, int col, const QString& text)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= int(m_store.size())) return false;
    quint32& id = m_ids[size_t(row) * m_store.size() + size_t(col)];
    Column& column = m_store[size_t(col)];
    // Only a text this cell owns alone is overwritten in place. A shared text would change in
    // every cell that refers to it, so such a cell gets a new id from idOf instead.
    if (!column.repeats && id >= column.ownFrom)
        column.texts[id] = text;   // the cell's own text, shared with no other
    else
        id = idOf(column, text);
    return true;
}

// ---------------------------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Strong focus lets the grid take the keyboard both by click and by Tab.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);   // MouseRow and MouseCol follow the pointer
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Scroll bar moves reach scrollTo. m_syncingScrollBars is set while updateScrollBars writes
    // the bars' values, so those writes do not loop back.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncingScrollBars)
            scrollTo(v, m_leftCol);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncingScrollBars)
            scrollTo(m_topRow, v);
    });
    // A new grid has two rows and two columns, one of each fixed.
    setCols(2);
    setRows(2);
    // The fixed counts are set after the size because setRows and setCols clamp them to it.
    m_fixedRows = 1;
    m_fixedCols = 1;
    m_row = m_rowSel = m_topRow = 1;
    m_col = m_colSel = m_leftCol = 1;
    updateScrollBars();
}

FlexGrid::~FlexGrid() = default;

// ---------------------------------------------------------------------------------------------
// size

void FlexGrid::setRows(int rows)
{
    if (rows < 0)
        throw std::out_of_range("Invalid Rows value");
    // New row slots have neither own cells nor a source, so they read as empty, and their heights
    // start at -1, the default.
    m_rows.resize(static_cast<size_t>(rows));
    m_rowHeight.resize(static_cast<size_t>(rows), -1);
    m_fixedRows = std::min(m_fixedRows, rows);
    const int last = std::max(0, rows - 1);
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    // The top row is kept between the first scrollable row and the highest top row that still
    // fills the view.
    m_topRow = std::clamp(m_topRow, std::min(m_fixedRows, last), std::max(std::min(m_fixedRows, last), maxTopRow()));
    updateScrollBars();
    repaint_();
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        throw std::out_of_range("Invalid Cols value");
    m_cols = cols;
    // Only rows with their own cells are resized; a row read from a source holds no cell vector.
    for (auto& row : m_rows)
        if (row.cells)
            row.cells->resize(static_cast<size_t>(cols));
    // a source column dropped stays dropped when the grid grows again
    m_sourceCols = std::clamp(cols - m_sourceCol0, 0, m_sourceCols);
    m_colWidth.resize(static_cast<size_t>(cols), -1);
    m_colAlign.resize(static_cast<size_t>(cols), flexAlignGeneral);
    m_colAlignFixed.resize(static_cast<size_t>(cols), flexAlignGeneral);
    m_fixedCols = std::min(m_fixedCols, cols);
    const int last = std::max(0, cols - 1);
    m_col = std::min(m_col, last);
    m_colSel = std::min(m_colSel, last);
    m_leftCol = std::clamp(m_leftCol, std::min(m_fixedCols, last), std::max(std::min(m_fixedCols, last), maxLeftCol()));
    updateScrollBars();
    repaint_();
}

void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0)
        throw std::out_of_range("Invalid FixedRows value");
    // Growing past the row count adds rows first, so the fixed rows always exist.
    if (rows > Rows())
        setRows(rows);
    m_fixedRows = rows;
    if (m_topRow < rows)
        m_topRow = std::min(rows, std::max(0, Rows() - 1));
    // The current row moves to the first scrollable row only when one exists; a grid of fixed rows
    // only keeps it where it is.
    if (m_row < rows && rows < Rows())
        m_row = m_rowSel = rows;
    updateScrollBars();
    repaint_();
}

void FlexGrid::setFixedCols(int cols)
{
    if (cols < 0)
        throw std::out_of_range("Invalid FixedCols value");
    if (cols > m_cols)
        setCols(cols);
    // A grid shown from its first scrollable column keeps showing it when that column changes.
    const bool atStart = m_leftCol == m_fixedCols;
    m_fixedCols = cols;
    if (m_leftCol < cols || atStart)
        m_leftCol = std::min(cols, std::max(0, m_cols - 1));
    if (m_col < cols && cols < m_cols)
        m_col = m_colSel = cols;
    updateScrollBars();
    repaint_();
}

// ---------------------------------------------------------------------------------------------
// current cell and selection

void FlexGrid::moveCurrent(int row, int col, bool keepSelection)
{
    // LeaveCell fires before the move, and EnterCell and RowColChange after it, only when the cell
    // really changes; SelChange fires on every call.
    const bool moved = row != m_row || col != m_col;
    if (moved)
        emit LeaveCell();
    m_row = row;
    m_col = col;
    if (!keepSelection) {
        m_rowSel = row;
        m_colSel = col;
    }
    // A by-row selection always reaches the last column.
    if (m_selectionMode == flexSelectionByRow) {
        m_colSel = m_cols - 1;
    }
    repaint_();
    if (moved) {
        emit EnterCell();
        emit RowColChange();
    }
    emit SelChange();
}

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid Row value");
    moveCurrent(row, m_col);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= m_cols)
        throw std::out_of_range("Invalid Col value");
    moveCurrent(m_row, col);
}

void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid RowSel value");
    m_rowSel = row;
    repaint_();
    emit SelChange();
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= m_cols)
        throw std::out_of_range("Invalid ColSel value");
    m_colSel = col;
    repaint_();
    emit SelChange();
}

void FlexGrid::setSelectionMode(int mode)
{
    m_selectionMode = mode;
    if (mode == flexSelectionByRow && m_cols > 0)
        m_colSel = m_cols - 1;
    repaint_();
}

void FlexGrid::setHighLight(int mode)
{
    m_highLight = mode;
    repaint_();
}

void FlexGrid::selectionBounds(int& r1, int& r2, int& c1, int& c2) const
{
    // The bounds span the current cell and the selection end in either order; by rows they cover
    // every scrollable column.
    r1 = std::min(m_row, m_rowSel);
    r2 = std::max(m_row, m_rowSel);
    c1 = std::min(m_col, m_colSel);
    c2 = std::max(m_col, m_colSel);
    if (m_selectionMode == flexSelectionByRow) {
        c1 = m_fixedCols;
        c2 = m_cols - 1;
    }
}

bool FlexGrid::isHighlighted(int row, int col) const
{
    // Focus matters only in the with-focus mode; fixed cells are never highlighted.
    if (m_highLight == flexHighlightNever || (m_highLight == flexHighlightWithFocus && !hasFocus()))
        return false;
    if (row < m_fixedRows || col < m_fixedCols)
        return false;
    int r1, r2, c1, c2;
    selectionBounds(r1, r2, c1, c2);
    if (row < r1 || row > r2 || col < c1 || col > c2)
        return false;
    // A single current cell shows its focus frame only; a selection shows every cell but the
    // current one highlighted (by rows: the whole row).
    if (m_selectionMode != flexSelectionByRow && row == m_row && col == m_col)
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// text

void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= m_cols)
        OutOfRange();
}

// Gives a row its own cell vector the first time it is written or formatted. Its source texts are
// copied in so that it reads the same afterwards, and from then on the row no longer reads the
// source.
std::vector<FlexGrid::Cell>& FlexGrid::ownCells(int row)
{
    RowSlot& slot = m_rows[static_cast<size_t>(row)];
    if (!slot.cells) {
        slot.cells = std::make_unique<std::vector<Cell>>(static_cast<size_t>(m_cols));
        if (slot.source >= 0)
            for (int c = 0; c < m_sourceCols; ++c)
                (*slot.cells)[static_cast<size_t>(m_sourceCol0 + c)].text = m_source->Text(slot.source, c);
        slot.source = -1;
    }
    return *slot.cells;
}

FlexGrid::Cell& FlexGrid::cell(int row, int col) { return ownCells(row)[static_cast<size_t>(col)]; }

const FlexGrid::Cell& FlexGrid::cellFormat(int row, int col) const
{
    // A row without own cells has default formatting, read from one static empty cell.
    static const Cell none;
    const RowSlot& slot = m_rows[static_cast<size_t>(row)];
    return slot.cells ? (*slot.cells)[static_cast<size_t>(col)] : none;
}

QString FlexGrid::cellText(int row, int col) const
{
    const RowSlot& slot = m_rows[static_cast<size_t>(row)];
    if (slot.cells)
        return (*slot.cells)[static_cast<size_t>(col)].text;
    // Columns outside the source range, such as fixed columns, read empty in a source row.
    if (slot.source >= 0 && col >= m_sourceCol0 && col < m_sourceCol0 + m_sourceCols)
        return m_source->Text(slot.source, col - m_sourceCol0);
    return {};
}

void FlexGrid::setCellText(int row, int col, const QString& text)
{
    const RowSlot& slot = m_rows[static_cast<size_t>(row)];
    // a row still shown from its source keeps the text there when the source can take it
    if (!slot.cells && slot.source >= 0 && col >= m_sourceCol0 && col < m_sourceCol0 + m_sourceCols &&
        m_source->SetText(slot.source, col - m_sourceCol0, text))
        return;
    // Writing empty text into a row that holds nothing yet changes nothing, so clearing cells
    // allocates no cell vectors.
    if (!slot.cells && slot.source < 0 && text.isEmpty())
        return;
    cell(row, col).text = text;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    return cellText(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    setCellText(row, col, text);
    repaint_();
}

template <typename F> void FlexGrid::forEachTarget(F f)
{
    // This throws when the current cell lies outside the grid, for example in a grid with no rows.
    checkCell(m_row, m_col);
    // With flexFillRepeat every selected cell gets the change, and otherwise the current cell
    // only. Lowering c1 to the current column changes it only by rows, when the current column is
    // a fixed one.
    if (m_fillStyle != flexFillRepeat) {
        f(m_row, m_col);
    } else {
        int r1, r2, c1, c2;
        selectionBounds(r1, r2, c1, c2);
        c1 = std::min(c1, m_col);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                f(r, c);
    }
    repaint_();
}

void FlexGrid::setText(const QString& text)
{
    forEachTarget([&](int r, int c) { setCellText(r, c, text); });
}

void FlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    // The part before ';' gives one column per '|'-separated heading, each optionally led by '<',
    // '^' or '>' for left, centre or right. For example "<Code|>Amount" makes two columns, Code
    // aligned left and Amount right.
    const int semi = format.indexOf(QLatin1Char(';'));
    const QString colPart = semi < 0 ? format : format.left(semi);
    const QStringList heads = colPart.split(QLatin1Char('|'));
    setCols(static_cast<int>(heads.size()));
    if (Rows() == 0)
        setRows(1);
    const QFontMetrics fm(font());
    for (int c = 0; c < heads.size(); ++c) {
        QString h = heads[c];
        if (!h.isEmpty() && (h[0] == QLatin1Char('<') || h[0] == QLatin1Char('^') || h[0] == QLatin1Char('>'))) {
            m_colAlign[static_cast<size_t>(c)] = h[0] == QLatin1Char('<')   ? flexAlignLeftCenter
                                                 : h[0] == QLatin1Char('^') ? flexAlignCenterCenter
                                                                            : flexAlignRightCenter;
            h = h.mid(1);
        }
        cell(0, c).text = h;
        // The width fits the heading text, both margins and the one-pixel grid line.
        m_colWidth[static_cast<size_t>(c)] = PixelsToTwips(fm.horizontalAdvance(h) + 2 * kTextMarginPx + 1);
    }
    if (semi >= 0) {
        const QStringList rowHeads = format.mid(semi + 1).split(QLatin1Char('|'));
        // Row headings start at piece 1 and go into column 0 of each row; row 0 keeps its column
        // heading.
        for (int i = 1; i < rowHeads.size() && i < Rows() && m_cols > 0; ++i)
            cell(i, 0).text = rowHeads[i];
    }
    updateScrollBars();
    repaint_();
}

void FlexGrid::AddItem(const QString& item, int index)
{
    // -1 appends. Any other index inserts before that row, and it may equal Rows().
    if (index == -1)
        index = Rows();
    if (index < 0 || index > Rows())
        OutOfRange();
    RowSlot row;
    row.cells = std::make_unique<std::vector<Cell>>(static_cast<size_t>(m_cols));
    // Tab-separated parts fill the columns from the first, and parts past the last column are
    // dropped.
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < parts.size() && c < m_cols; ++c)
        (*row.cells)[static_cast<size_t>(c)].text = parts[c];
    m_rows.insert(m_rows.begin() + index, std::move(row));
    m_rowHeight.insert(m_rowHeight.begin() + index, -1);
    // The current row keeps its number (it may now show another row's cells).
    updateScrollBars();
    repaint_();
}

void FlexGrid::RemoveItem(int index)
{
    // Fixed rows cannot be removed.
    if (index < m_fixedRows || index >= Rows())
        OutOfRange();
    m_rows.erase(m_rows.begin() + index);
    m_rowHeight.erase(m_rowHeight.begin() + index);
    const int last = std::max(0, Rows() - 1);
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    m_topRow = std::clamp(m_topRow, std::min(m_fixedRows, last), std::max(std::min(m_fixedRows, last), maxTopRow()));
    updateScrollBars();
    repaint_();
}

void FlexGrid::Clear()
{
    // Every cell's text and formatting and the source are dropped, while the row and column
    // counts, sizes and alignments stay.
    for (auto& row : m_rows)
        row = RowSlot();
    m_source.reset();
    m_sourceCols = 0;
    repaint_();
}

void FlexGrid::setRedraw(bool redraw)
{
    // With redraw off, repaint_ does nothing and viewport updates are disabled; turning it on
    // refreshes the scroll bars and repaints once.
    m_redraw = redraw;
    viewport()->setUpdatesEnabled(redraw);
    if (redraw) {
        updateScrollBars();
        viewport()->update();
    }
}

void FlexGrid::repaint_()
{
    if (m_redraw)
        viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// layout

int FlexGrid::defaultRowTwips() const
{
    // The default row height is the font height plus 4 pixels, at least 18 pixels.
    return PixelsToTwips(std::max(18, QFontMetrics(font()).height() + 4));
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        OutOfRange();
    const int w = m_colWidth[static_cast<size_t>(col)];
    return w < 0 ? kDefaultColTwips : w;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        OutOfRange();
    // Any negative width returns the column to the default.
    m_colWidth[static_cast<size_t>(col)] = twips < 0 ? -1 : twips;
    updateScrollBars();
    repaint_();
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        OutOfRange();
    const int h = m_rowHeight[static_cast<size_t>(row)];
    return h < 0 ? defaultRowTwips() : h;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= Rows())
        OutOfRange();
    m_rowHeight[static_cast<size_t>(row)] = twips < 0 ? -1 : twips;
    updateScrollBars();
    repaint_();
}

int FlexGrid::ColAlignment(int col) const
{
    if (col < 0 || col >= m_cols)
        OutOfRange();
    return m_colAlign[static_cast<size_t>(col)];
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= m_cols)
        OutOfRange();
    m_colAlign[static_cast<size_t>(col)] = alignment;
    repaint_();
}

int FlexGrid::ColAlignmentFixed(int col) const
{
    if (col < 0 || col >= m_cols)
        OutOfRange();
    return m_colAlignFixed[static_cast<size_t>(col)];
}

void FlexGrid::setColAlignmentFixed(int col, int alignment)
{
    if (col < 0 || col >= m_cols)
        OutOfRange();
    m_colAlignFixed[static_cast<size_t>(col)] = alignment;
    repaint_();
}

int FlexGrid::colPx(int col) const { return TwipsToPixels(ColWidth(col)); }
int FlexGrid::rowPx(int row) const { return TwipsToPixels(RowHeight(row)); }

int FlexGrid::fixedWidthPx() const
{
    int w = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        w += colPx(c);
    return w;
}

int FlexGrid::fixedHeightPx() const
{
    int h = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        h += rowPx(r);
    return h;
}

// Fixed columns are placed from the left edge. A scrollable column is placed after the fixed area,
// counted from m_leftCol, and a column scrolled off to the left gets an offset behind the fixed
// area.
int FlexGrid::colX(int col) const
{
    int x = 0;
    if (col < m_fixedCols) {
        for (int c = 0; c < col; ++c)
            x += colPx(c);
        return x;
    }
    x = fixedWidthPx();
    if (col >= m_leftCol) {
        for (int c = m_leftCol; c < col; ++c)
            x += colPx(c);
    } else {
        for (int c = col; c < m_leftCol; ++c)
            x -= colPx(c);
    }
    return x;
}

int FlexGrid::rowY(int row) const
{
    int y = 0;
    if (row < m_fixedRows) {
        for (int r = 0; r < row; ++r)
            y += rowPx(r);
        return y;
    }
    y = fixedHeightPx();
    if (row >= m_topRow) {
        for (int r = m_topRow; r < row; ++r)
            y += rowPx(r);
    } else {
        for (int r = row; r < m_topRow; ++r)
            y -= rowPx(r);
    }
    return y;
}

int FlexGrid::maxTopRow() const
{
    const int first = std::min(m_fixedRows, std::max(0, Rows() - 1));
    if (Rows() <= m_fixedRows)
        return first;
    // Rows are counted upward from the last while they fit below the fixed rows. For example, with
    // 100 px of room, 10 rows of 20 px and 1 fixed row, rows 9 to 5 fit and the top becomes 5.
    const int room = viewport()->height() - fixedHeightPx();
    // A view not yet laid out, or with no room below the fixed rows, allows any row as the top.
    if (viewport()->height() <= 0 || room <= 0)
        return Rows() - 1;
    int used = 0;
    int top = Rows();
    while (top > m_fixedRows && used + rowPx(top - 1) <= room) {
        used += rowPx(top - 1);
        --top;
    }
    // Rows that do not fill the view leave the top at the first row; a last row taller than
    // the view is still reachable.
    return std::clamp(top, first, Rows() - 1);
}

int FlexGrid::maxLeftCol() const
{
    const int first = std::min(m_fixedCols, std::max(0, m_cols - 1));
    if (m_cols <= m_fixedCols)
        return first;
    const int room = viewport()->width() - fixedWidthPx();
    if (viewport()->width() <= 0 || room <= 0)
        return m_cols - 1;
    int used = 0;
    int left = m_cols;
    while (left > m_fixedCols && used + colPx(left - 1) <= room) {
        used += colPx(left - 1);
        --left;
    }
    return std::clamp(left, first, m_cols - 1);
}

void FlexGrid::updateScrollBars()
{
    // While this is set, the scroll bars' valueChanged handlers ignore the range and value changes
    // below.
    m_syncingScrollBars = true;
    const int firstRow = std::min(m_fixedRows, std::max(0, Rows() - 1));
    const int firstCol = std::min(m_fixedCols, std::max(0, m_cols - 1));
    const int maxTop = std::max(firstRow, maxTopRow());
    const int maxLeft = std::max(firstCol, maxLeftCol());
    verticalScrollBar()->setRange(firstRow, maxTop);
    // The page step is the number of default-height rows that fit below the fixed rows, at least
    // 1.
    verticalScrollBar()->setPageStep(std::max(1, (viewport()->height() - fixedHeightPx()) / std::max(1, TwipsToPixels(defaultRowTwips()))));
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(firstCol, maxLeft);
    // The horizontal page step is a quarter of the scrollable columns, at least 1.
    horizontalScrollBar()->setPageStep(std::max(1, (m_cols - firstCol) / 4));
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setValue(m_topRow);
    horizontalScrollBar()->setValue(m_leftCol);
    m_syncingScrollBars = false;
}

void FlexGrid::scrollTo(int topRow, int leftCol)
{
    const int firstRow = std::min(m_fixedRows, std::max(0, Rows() - 1));
    const int firstCol = std::min(m_fixedCols, std::max(0, m_cols - 1));
    topRow = std::clamp(topRow, firstRow, std::max(firstRow, maxTopRow()));
    leftCol = std::clamp(leftCol, firstCol, std::max(firstCol, maxLeftCol()));
    // Scroll is emitted only when clamping leaves a different top row or left column.
    if (topRow == m_topRow && leftCol == m_leftCol)
        return;
    m_topRow = topRow;
    m_leftCol = leftCol;
    updateScrollBars();
    repaint_();
    emit Scroll();
}

void FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= std::max(1, Rows()))
        throw std::out_of_range("Invalid TopRow value");
    scrollTo(row, m_leftCol);
}

void FlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= std::max(1, m_cols))
        throw std::out_of_range("Invalid LeftCol value");
    scrollTo(m_topRow, col);
}

// Nothing is moved here: painting reads m_topRow and m_leftCol, which scrollTo sets.
void FlexGrid::scrollContentsBy(int, int)
{
    // Scrolling is by whole rows and columns, driven by the scroll bars' values.
}

bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= Rows())
        OutOfRange();
    // A row of zero height is hidden and is never visible.
    if (rowPx(row) == 0)
        return false;
    const int y = rowY(row);
    // A row is visible when any part of it lies between the fixed area's bottom (the view's top,
    // for a fixed row) and the view's bottom.
    return y + rowPx(row) > (row < m_fixedRows ? 0 : fixedHeightPx()) && y < viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    if (col < 0 || col >= m_cols)
        OutOfRange();
    if (colPx(col) == 0)
        return false;
    const int x = colX(col);
    return x + colPx(col) > (col < m_fixedCols ? 0 : fixedWidthPx()) && x < viewport()->width();
}

void FlexGrid::ensureVisible(int row, int col)
{
    int top = m_topRow;
    int left = m_leftCol;
    const int roomH = viewport()->height() - fixedHeightPx();
    if (row >= m_fixedRows) {
        if (row < top)
            top = row;
        else {
            // the first row from which the rows down to `row` fit, counted upwards from it, so
            // that a jump to the end of a long list costs the rows in view only
            int used = rowPx(row);
            int first = row;
            while (first > top && used + rowPx(first - 1) <= roomH)
                used += rowPx(--first);
            top = first;
        }
    }
    const int roomW = viewport()->width() - fixedWidthPx();
    if (col >= m_fixedCols) {
        if (col < left)
            left = col;
        else {
            auto right = [&] {
                int x = 0;
                for (int c = left; c <= col; ++c)
                    x += colPx(c);
                return x;
            };
            // Columns are dropped from the left until the span from left to col fits, stopping at
            // col itself when that one column is wider than the room.
            while (left < col && right() > roomW)
                ++left;
        }
    }
    scrollTo(top, left);
}

QRect FlexGrid::CellRect(int row, int col) const
{
    checkCell(row, col);
    // CellRect is in the grid's coordinates, so the viewport's offset inside the frame is added.
    const QPoint origin = viewport()->geometry().topLeft();
    return QRect(origin.x() + colX(col), origin.y() + rowY(row), colPx(col), rowPx(row));
}

void FlexGrid::PlaceOverCell(QWidget* editor, int widthAdjustTwips, bool keepEditorHeight) const
{
    const QRect r = CellRect();
    QPoint topLeft = r.topLeft();
    if (QWidget* p = editor->parentWidget())
        topLeft = p->mapFromGlobal(mapToGlobal(topLeft));
    const int w = std::max(0, r.width() + TwipsToPixels(widthAdjustTwips));
    editor->setGeometry(topLeft.x(), topLeft.y(), w, keepEditorHeight ? editor->height() : r.height());
}

int FlexGrid::rowAtViewport(int y) const
{
    if (y < 0)
        return -1;
    int pos = 0;
    for (int r = 0; r < m_fixedRows; ++r) {
        pos += rowPx(r);
        if (y < pos)
            return r;
    }
    // Below the fixed rows the scan goes on from the top row, and a position past the last row
    // gives -1.
    for (int r = m_topRow; r < Rows(); ++r) {
        if (r < m_fixedRows)
            continue;
        pos += rowPx(r);
        if (y < pos)
            return r;
    }
    return -1;
}

int FlexGrid::colAtViewport(int x) const
{
    if (x < 0)
        return -1;
    int pos = 0;
    for (int c = 0; c < m_fixedCols; ++c) {
        pos += colPx(c);
        if (x < pos)
            return c;
    }
    for (int c = m_leftCol; c < m_cols; ++c) {
        if (c < m_fixedCols)
            continue;
        pos += colPx(c);
        if (x < pos)
            return c;
    }
    return -1;
}

// RowAt and ColAt take grid coordinates and remove the viewport's offset before the scan.
int FlexGrid::RowAt(int y) const { return rowAtViewport(y - viewport()->geometry().top()); }
int FlexGrid::ColAt(int x) const { return colAtViewport(x - viewport()->geometry().left()); }

// ---------------------------------------------------------------------------------------------
// colours, pictures, alignment

VbColor FlexGrid::CellBackColorAt(int row, int col) const
{
    checkCell(row, col);
    const Cell& c = cellFormat(row, col);
    if (c.back)
        return *c.back;
    // A colour left unset falls back to the fixed or the normal colour; a cell counts as fixed
    // when its row or its column is.
    return (row < m_fixedRows || col < m_fixedCols) ? m_backColorFixed : m_backColor;
}

VbColor FlexGrid::CellForeColorAt(int row, int col) const
{
    checkCell(row, col);
    const Cell& c = cellFormat(row, col);
    if (c.fore)
        return *c.fore;
    return (row < m_fixedRows || col < m_fixedCols) ? m_foreColorFixed : m_foreColor;
}

QPixmap FlexGrid::CellPictureAt(int row, int col) const
{
    checkCell(row, col);
    return cellFormat(row, col).picture;
}

int FlexGrid::CellAlignmentAt(int row, int col) const
{
    checkCell(row, col);
    const Cell& c = cellFormat(row, col);
    if (c.alignment >= 0)
        return c.alignment;
    // Fixed rows use the fixed alignment, while fixed columns below them use the normal one.
    return row < m_fixedRows ? m_colAlignFixed[static_cast<size_t>(col)] : m_colAlign[static_cast<size_t>(col)];
}

void FlexGrid::setCellBackColor(VbColor color)
{
    forEachTarget([&](int r, int c) { cell(r, c).back = color; });
}

void FlexGrid::setCellForeColor(VbColor color)
{
    forEachTarget([&](int r, int c) { cell(r, c).fore = color; });
}

void FlexGrid::setCellPicture(const QPixmap& picture)
{
    forEachTarget([&](int r, int c) { cell(r, c).picture = picture; });
}

int FlexGrid::CellPictureAlignment() const
{
    checkCell(m_row, m_col);
    return cellFormat(m_row, m_col).pictureAlignment;
}

void FlexGrid::setCellPictureAlignment(int alignment)
{
    forEachTarget([&](int r, int c) { cell(r, c).pictureAlignment = alignment; });
}

void FlexGrid::setCellAlignment(int alignment)
{
    forEachTarget([&](int r, int c) { cell(r, c).alignment = alignment; });
}

bool FlexGrid::CellFontBold() const
{
    checkCell(m_row, m_col);
    return cellFormat(m_row, m_col).bold;
}

void FlexGrid::setCellFontBold(bool bold)
{
    forEachTarget([&](int r, int c) { cell(r, c).bold = bold; });
}

// ---------------------------------------------------------------------------------------------
// binding

void FlexGrid::setDataSource(const Recordset* recordset)
{
    // Without a recordset, the row-0 texts of the scrollable columns become the column names of an
    // empty set, so the grid keeps its headings and shows no data rows.
    if (!recordset) {
        RowSet none;
        for (int c = m_fixedCols; c < m_cols; ++c) {
            none.columns << (m_fixedRows > 0 ? cellText(0, c) : QString());
            none.dateColumns.push_back(false);
        }
        BindRows(none);
        return;
    }
    BindRows(recordset->Rows());
}

void FlexGrid::BindRows(const RowSet& set)
{
    const int fields = static_cast<int>(set.columns.size());
    const int records = static_cast<int>(set.rows.size());
    // Bound fields follow the fixed columns and records follow the fixed rows. Existing column
    // widths and alignments are kept, while the rows and their heights are reset.
    const int cols = m_fixedCols + fields;
    const int rows = m_fixedRows + records;

    m_rows.clear();
    m_rows.resize(static_cast<size_t>(rows));
    m_source.reset();
    m_sourceCols = 0;
    m_rowHeight.assign(static_cast<size_t>(rows), -1);
    m_cols = cols;
    m_colWidth.resize(static_cast<size_t>(cols), -1);
    m_colAlign.resize(static_cast<size_t>(cols), flexAlignGeneral);
    m_colAlignFixed.resize(static_cast<size_t>(cols), flexAlignGeneral);

    if (m_fixedRows > 0)
        for (int f = 0; f < fields; ++f)
            cell(0, m_fixedCols + f).text = set.columns[f];
    for (int r = 0; r < records; ++r) {
        const QVariantList& values = set.rows[static_cast<size_t>(r)];
        for (int f = 0; f < fields && f < values.size(); ++f)
            cell(m_fixedRows + r, m_fixedCols + f).text = Field(set.columns[f], values[f]).Text();
    }

    shown(rows, cols);
}

void FlexGrid::setRowSource(std::shared_ptr<FlexRowSource> source)
{
    const QStringList columns = source ? source->Columns() : QStringList();
    const int fields = static_cast<int>(columns.size());
    const int records = source ? source->RowCount() : 0;
    const int cols = m_fixedCols + fields;
    const int rows = m_fixedRows + records;

    m_rows.clear();
    m_rows.resize(static_cast<size_t>(rows));
    m_rowHeight.assign(static_cast<size_t>(rows), -1);
    m_cols = cols;
    m_colWidth.resize(static_cast<size_t>(cols), -1);
    m_colAlign.resize(static_cast<size_t>(cols), flexAlignGeneral);
    m_colAlignFixed.resize(static_cast<size_t>(cols), flexAlignGeneral);
    m_source = std::move(source);
    m_sourceCol0 = m_fixedCols;
    m_sourceCols = fields;

    if (m_fixedRows > 0)
        for (int f = 0; f < fields; ++f)
            cell(0, m_fixedCols + f).text = columns[f];
    // Each data row records only its source row index, and no cell vector is made until the row is
    // formatted.
    for (int r = 0; r < records; ++r)
        m_rows[static_cast<size_t>(m_fixedRows + r)].source = r;
    shown(rows, cols);
}

// After a binding: the first data cell current, the view at the top.
void FlexGrid::shown(int rows, int cols)
{
    // For example, with 1 fixed row and no records, rows is 1 and the current row is 0, the only
    // row there is.
    m_row = m_rowSel = (rows > m_fixedRows) ? m_fixedRows : std::max(0, rows - 1);
    m_col = m_colSel = (cols > m_fixedCols) ? m_fixedCols : std::max(0, cols - 1);
    if (m_selectionMode == flexSelectionByRow)
        m_colSel = std::max(0, cols - 1);
    m_topRow = std::min(m_fixedRows, std::max(0, rows - 1));
    m_leftCol = std::min(m_fixedCols, std::max(0, cols - 1));
    updateScrollBars();
    repaint_();
}

// ---------------------------------------------------------------------------------------------
// painting

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    p.fillRect(area, ToQColor(m_backColorBkg));

    const bool focusShown = hasFocus();
    auto paintCell = [&](int r, int c, int x, int y, int w, int h) {
        const Cell& cl = cellFormat(r, c);
        const QString text = cellText(r, c);
        const bool fixed = r < m_fixedRows || c < m_fixedCols;
        const QRect rect(x, y, w, h);
        const bool hl = isHighlighted(r, c);
        // Highlighted cells use the selection colours in place of the cell's own.
        p.fillRect(rect, hl ? ToQColor(m_backColorSel) : ToQColor(CellBackColorAt(r, c)));

        const QRect inner = rect.adjusted(0, 0, -1, -1);
        const int align = CellAlignmentAt(r, c);
        if (!cl.picture.isNull()) {
            // A picture follows its own alignment, and otherwise the cell's; general becomes
            // left-centre, since there is no text to judge it by.
            const int pa = cl.pictureAlignment >= 0 ? cl.pictureAlignment : align;
            const Qt::Alignment qa = ToQtAlignment(pa == flexAlignGeneral ? flexAlignLeftCenter : pa, QString());
            QSize s = cl.picture.size();
            // A picture larger than the cell shrinks, keeping its aspect ratio, while a smaller
            // one keeps its size.
            if (s.width() > inner.width() || s.height() > inner.height())
                s.scale(inner.size(), Qt::KeepAspectRatio);
            int px = inner.left() + (qa & Qt::AlignRight ? inner.width() - s.width()
                                     : qa & Qt::AlignHCenter ? (inner.width() - s.width()) / 2 : 1);
            int py = inner.top() + (qa & Qt::AlignBottom ? inner.height() - s.height()
                                    : qa & Qt::AlignTop ? 0 : (inner.height() - s.height()) / 2);
            p.drawPixmap(QRect(QPoint(px, py), s), cl.picture);
        }
        if (!text.isEmpty()) {
            QFont f = font();
            if (cl.bold)
                f.setBold(true);
            p.setFont(f);
            p.setPen(hl ? ToQColor(m_foreColorSel) : ToQColor(CellForeColorAt(r, c)));
            p.save();
            p.setClipRect(inner);
            p.drawText(inner.adjusted(kTextMarginPx, 0, -kTextMarginPx, 0), ToQtAlignment(align, text) | Qt::TextSingleLine,
                       text);
            p.restore();
        }
        // Grid lines on the right and bottom edge of every cell; fixed cells look raised.
        if (fixed) {
            p.setPen(ToQColor(vb3DHighlight));
            p.drawLine(rect.topLeft(), QPoint(rect.right() - 1, rect.top()));
            p.drawLine(rect.topLeft(), QPoint(rect.left(), rect.bottom() - 1));
            p.setPen(ToQColor(m_gridColorFixed));
        } else {
            p.setPen(ToQColor(m_gridColor));
        }
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
        // The current cell gets a frame, dotted while the grid has focus and dashed without it; by
        // rows no frame is drawn.
        if (r == m_row && c == m_col && !fixed && m_selectionMode != flexSelectionByRow) {
            QPen pen(ToQColor(vbWindowText));
            pen.setStyle(focusShown ? Qt::DotLine : Qt::DashLine);
            p.setPen(pen);
            p.drawRect(inner.adjusted(1, 1, -1, -1));
        }
    };

    auto rowsInView = [&](std::vector<std::pair<int, int>>& out) {   // (row, y)
        int y = 0;
        for (int r = 0; r < m_fixedRows && r < Rows(); ++r) {
            out.emplace_back(r, y);
            y += rowPx(r);
        }
        // Scrollable rows are listed from the top row until the view's height is filled.
        for (int r = std::max(m_topRow, m_fixedRows); r < Rows() && y < area.height(); ++r) {
            out.emplace_back(r, y);
            y += rowPx(r);
        }
    };
    auto colsInView = [&](std::vector<std::pair<int, int>>& out) {
        int x = 0;
        for (int c = 0; c < m_fixedCols && c < m_cols; ++c) {
            out.emplace_back(c, x);
            x += colPx(c);
        }
        for (int c = std::max(m_leftCol, m_fixedCols); c < m_cols && x < area.width(); ++c) {
            out.emplace_back(c, x);
            x += colPx(c);
        }
    };
    std::vector<std::pair<int, int>> rows, cols;
    rowsInView(rows);
    colsInView(cols);
    const int fixedW = fixedWidthPx();
    const int fixedH = fixedHeightPx();
    // Scrollable cells first, then the fixed ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [r, y] : rows) {
            const int h = rowPx(r);
            if (h <= 0)
                continue;
            for (const auto& [c, x] : cols) {
                const int w = colPx(c);
                if (w <= 0)
                    continue;
                const bool fixed = r < m_fixedRows || c < m_fixedCols;
                if (fixed != (pass == 1))
                    continue;
                if (!fixed) {
                    p.save();
                    // Scrollable cells are clipped to the area right of and below the fixed cells,
                    // so a partly scrolled cell cannot paint over the headings.
                    p.setClipRect(QRect(fixedW, fixedH, area.width() - fixedW, area.height() - fixedH));
                    paintCell(r, c, x, y, w, h);
                    p.restore();
                } else {
                    paintCell(r, c, x, y, w, h);
                }
            }
        }
    }
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int firstRow = std::min(m_fixedRows, std::max(0, Rows() - 1));
    const int firstCol = std::min(m_fixedCols, std::max(0, m_cols - 1));
    // A different view size changes the highest allowed top row and left column, so both are
    // clamped again.
    m_topRow = std::clamp(m_topRow, firstRow, std::max(firstRow, maxTopRow()));
    m_leftCol = std::clamp(m_leftCol, firstCol, std::max(firstCol, maxLeftCol()));
    updateScrollBars();
}

// ---------------------------------------------------------------------------------------------
// mouse and keys

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    ErrorBoundary::Run([&] {
        setFocus(Qt::MouseFocusReason);
        const int r = rowAtViewport(event->position().toPoint().y());
        const int c = colAtViewport(event->position().toPoint().x());
        m_mouseRow = r;
        m_mouseCol = c;
        // The mouse row and column are recorded for every button. Only a left press on a
        // scrollable cell acts: it moves the current cell, or with Shift extends the selection.
        if (event->button() != Qt::LeftButton || r < 0 || c < 0)
            return;
        if (r >= m_fixedRows && c >= m_fixedCols) {
            if (event->modifiers().testFlag(Qt::ShiftModifier)) {
                m_rowSel = r;
                m_colSel = c;
                repaint_();
                emit SelChange();
            } else {
                moveCurrent(r, c);
                m_mouseSelecting = true;
            }
        }
    });
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    ErrorBoundary::Run([&] {
        const int r = rowAtViewport(event->position().toPoint().y());
        const int c = colAtViewport(event->position().toPoint().x());
        m_mouseRow = r;
        m_mouseCol = c;
        // Dragging after a press that moved the current cell extends the selection; by rows it
        // keeps reaching the last column.
        if (m_mouseSelecting && r >= m_fixedRows && c >= m_fixedCols && (r != m_rowSel || c != m_colSel)) {
            m_rowSel = r;
            m_colSel = m_selectionMode == flexSelectionByRow ? m_cols - 1 : c;
            repaint_();
            emit SelChange();
        }
    });
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    ErrorBoundary::Run([&] {
        const bool wasSelecting = m_mouseSelecting;
        m_mouseSelecting = false;
        // Click fires on a left release that ends a drag, or when the last press or move was over
        // a cell.
        if (event->button() == Qt::LeftButton && (wasSelecting || (m_mouseRow >= 0 && m_mouseCol >= 0)))
            emit Click();
    });
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    ErrorBoundary::Run([&] {
        if (event->button() == Qt::LeftButton)
            emit DblClick();
    });
}

int FlexGrid::nextVisibleRow(int from, int step) const
{
    int r = from + step;
    // Zero-height rows are skipped; when no row is left in that direction, the row stays where it
    // was.
    while (r >= m_fixedRows && r < Rows() && rowPx(r) == 0)
        r += step;
    if (r < m_fixedRows || r >= Rows())
        return from;
    return r;
}

int FlexGrid::nextVisibleCol(int from, int step) const
{
    int c = from + step;
    while (c >= m_fixedCols && c < m_cols && colPx(c) == 0)
        c += step;
    if (c < m_fixedCols || c >= m_cols)
        return from;
    return c;
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    ErrorBoundary::Run([&] {
        int code = VbKeyCode(event);
        const int shift = VbShiftState(event->modifiers());
        if (code != 0) {
            emit KeyDown(code, shift);
            // KeyDown receives the code to change; a handler that sets it to 0 swallows the key.
            if (code == 0) {
                event->accept();
                return;
            }
        }
        int row = m_row;
        int col = m_col;
        bool navigation = true;
        // PageUp and PageDown move by the vertical scroll bar's page step, counting visible rows
        // only.
        const int page = std::max(1, verticalScrollBar()->pageStep());
        switch (event->key()) {
        case Qt::Key_Up: row = nextVisibleRow(m_row, -1); break;
        case Qt::Key_Down: row = nextVisibleRow(m_row, 1); break;
        case Qt::Key_Left: col = nextVisibleCol(m_col, -1); break;
        case Qt::Key_Right: col = nextVisibleCol(m_col, 1); break;
        case Qt::Key_PageUp:
            for (int i = 0; i < page; ++i) row = nextVisibleRow(row, -1);
            break;
        case Qt::Key_PageDown:
            for (int i = 0; i < page; ++i) row = nextVisibleRow(row, 1);
            break;
        case Qt::Key_Home:
            // Home goes to the first visible scrollable column, and with Ctrl also to the first
            // visible scrollable row; End goes likewise to the last.
            if (event->modifiers().testFlag(Qt::ControlModifier)) row = nextVisibleRow(m_fixedRows - 1, 1);
            col = nextVisibleCol(m_fixedCols - 1, 1);
            break;
        case Qt::Key_End:
            if (event->modifiers().testFlag(Qt::ControlModifier)) row = nextVisibleRow(Rows(), -1);
            col = nextVisibleCol(m_cols, -1);
            break;
        default: navigation = false; break;
        }
        if (navigation) {
            // A target outside the scrollable cells leaves everything as it was, but the key is
            // still accepted.
            if (row >= m_fixedRows && col >= m_fixedCols && row < Rows() && col < m_cols) {
                if (event->modifiers().testFlag(Qt::ShiftModifier)) {
                    m_rowSel = row;
                    m_colSel = col;
                    repaint_();
                    emit SelChange();
                } else if (row != m_row) {
                    bool allow = true;
                    // A row change by key asks RowLeavingByKey first, and a handler setting allow
                    // to false keeps the current cell and the view; RowMovedByKey follows the
                    // move.
                    emit RowLeavingByKey(row, allow);
                    if (!allow) {
                        event->accept();
                        return;
                    }
                    moveCurrent(row, col);
                    emit RowMovedByKey();
                } else if (col != m_col) {
                    moveCurrent(row, col);
                }
                // The target is scrolled into view even when Shift only extends the selection.
                ensureVisible(row, col);
            }
            event->accept();
            return;
        }
        // Keys that are not navigation and carry a character go out as KeyPress; the rest are
        // ignored so that they reach the parent.
        int ascii = VbKeyAscii(event);
        if (ascii != 0) {
            emit KeyPress(ascii);
            event->accept();
            return;
        }
        event->ignore();
    });
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    ErrorBoundary::Run([&] {
        int code = VbKeyCode(event);
        if (code != 0)
            emit KeyUp(code, VbShiftState(event->modifiers()));
        event->accept();
    });
}

} // namespace tallora
