#pragma once
// FlexGrid: the program's list and entry grid.
//
// Rows and columns are counted from 0. The first FixedRows rows and FixedCols columns are fixed:
// they stay in place when the grid scrolls and are drawn shaded; row 0 is the header row and
// data rows start at FixedRows (usually 1). Cells hold text; a cell can also have its own back
// colour, fore colour, alignment, bold font and picture.
//
// Property style: every property is a getter named as the program names it and a setter with
// "set" in front, e.g.
//     int Rows() const;                 void setRows(int);
//     QString TextMatrix(int r, int c); void setTextMatrix(int r, int c, const QString&);
//     int ColWidth(int c) const;        void setColWidth(int c, int twips);
// Sizes are in twips (15 per pixel). Colours are BGR numbers (platform/ui/Units.h), so
// setCellBackColor(14737632) shades a cell light grey and 0x8000000F is the button face.
//
// "Cell" properties (CellBackColor, CellForeColor, CellPicture, CellAlignment, CellFontBold,
// Text, CellLeft/Top/Width/Height) act on the current cell (Row, Col); with FillStyle
// flexFillRepeat the setters act on every cell of the selection from (Row, Col) to
// (RowSel, ColSel). Setting Row or Col moves the selection to the new current cell. The ...At
// forms read a cell by its position.
//
// A width of 0 hides a column and a height of 0 hides a row; a width or height of -1 goes back
// to the default. FormatString sets the number of columns, the header texts and the widths
// that fit them. Binding a recordset replaces the rows and columns (see setDataSource).
//
// A grid can also show rows it does not own (setRowSource): a FlexRowSource gives the number of
// rows and the text of each of their cells, and the grid keeps per row only which source row it
// shows. Such a grid behaves as one holding the texts: a cell written reads back as written, rows
// can be added and removed, and a cell's own formatting is kept for the rows that have any.
//
// Events are Qt signals named as the program names them: Click, DblClick, KeyDown, KeyPress,
// Scroll, EnterCell, LeaveCell, RowColChange, SelChange. KeyDown is raised before the grid
// moves its current cell; a KeyDown or KeyPress handler that sets the code to 0 cancels the key.
// Out-of-range positions throw std::out_of_range ("Subscript out of range").
#include "platform/db/Recordset.h"
#include "platform/ui/Units.h"
#include <QAbstractScrollArea>
#include <QPixmap>
#include <QString>
#include <QHash>
#include <memory>
#include <optional>
#include <vector>

namespace tallora {

// Rows a grid shows without holding them: the column names, the row count and the text of a
// cell (row and column counted from 0 in the source). SetText takes a cell the grid's user
// writes; a source that cannot keep it returns false and the grid keeps the text itself.
class FlexRowSource {
public:
    virtual ~FlexRowSource() = default;
    virtual QStringList Columns() const = 0;
    virtual int RowCount() const = 0;
    virtual QString Text(int row, int col) const = 0;
    virtual bool SetText(int, int, const QString&) { return false; }
};

// A row source holding texts compactly: each column keeps its distinct texts once and each cell
// the number of its text, so a list of many rows with repeated names, dates and codes takes a few
// bytes a cell. A column whose texts hardly repeat stops looking for repeats.
class CompactRows final : public FlexRowSource {
public:
    explicit CompactRows(QStringList columns);
    // Adds a row of texts (missing ones read as "").
    void AddRow(const QStringList& texts);
    void AddRow(const QVariantList& values);   // values as text (a NULL as "")
    // The rows of a query, each value as the recordset's fields show it. Packed rows are taken as
    // they are (each distinct value made a text once), never turned into rows of values.
    static std::shared_ptr<CompactRows> FromRows(const RowSet& rows);
    static std::shared_ptr<CompactRows> FromRows(RowSet&& rows);   // packed cells moved, not copied
    void Reserve(int rows) { m_ids.reserve(size_t(rows) * size_t(m_columns.size())); }

    QStringList Columns() const override { return m_columns; }
    int RowCount() const override { return m_rows; }
    QString Text(int row, int col) const override;
    bool SetText(int row, int col, const QString& text) override;
    // False once a column's texts were found not to repeat.
    bool LooksForRepeats(int col) const { return m_store.at(size_t(col)).repeats; }

private:
    struct Column {
        std::vector<QString> texts;
        QHash<QString, quint32> ids;
        bool repeats = true;   // still looking for repeats
        quint32 ownFrom = 0;   // texts from here on belong to one cell each (once repeats is false)
    };
    quint32 idOf(Column& column, const QString& text);
    void takePacked(const PackedRows& packed);   // the columns' texts; m_ids set by the caller

    QStringList m_columns;
    std::vector<Column> m_store;
    std::vector<quint32> m_ids;   // row by row
    int m_rows = 0;
};

enum FlexAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,   // text to the left, numbers to the right, centred vertically
};
enum FlexFillStyle : int { flexFillSingle = 0, flexFillRepeat = 1 };
enum FlexSelectionMode : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
enum FlexHighLight : int { flexHighlightNever = 0, flexHighlightAlways = 1, flexHighlightWithFocus = 2 };

class FlexGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- size ---------------------------------------------------------------------------------
    int Rows() const { return static_cast<int>(m_rows.size()); }
    void setRows(int rows);             // new rows are empty; FixedRows shrinks with it
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);        // more fixed rows than rows adds rows
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // --- current cell and selection --------------------------------------------------------------
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style) { m_fillStyle = style; }
    int SelectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode);
    int HighLight() const { return m_highLight; }
    void setHighLight(int mode);
    // The cell under the mouse at the last mouse event.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // --- text ---------------------------------------------------------------------------------
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text);
    QString FormatString() const { return m_formatString; }
    // "|"-separated header texts of row 0; a leading "<", "^" or ">" aligns the column left,
    // centre or right. Sets Cols to the number of texts and each width to fit its text. A part
    // after ";" gives the texts of column 0 in rows 1, 2, ...
    void setFormatString(const QString& format);
    // Adds a row at `index` (at the end when -1) with tab-separated texts from column 0.
    void AddItem(const QString& item, int index = -1);
    // Removes a non-fixed row.
    void RemoveItem(int index);
    // Erases every cell's text, picture and own formatting (the header row too); keeps the rows,
    // columns, widths and alignments.
    void Clear();
    // Switching Redraw off stops painting until it is switched on again.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);

    // --- layout (twips) ----------------------------------------------------------------------------
    int ColWidth(int col) const;        // the width in use
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int ColAlignmentFixed(int col) const;   // the alignment of the column's fixed cells
    void setColAlignmentFixed(int col, int alignment);
    // The first scrollable row and column in view; setting scrolls (clamped so that the grid
    // is not scrolled past its last row or column) and raises Scroll when the view moves.
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int col);
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    // The current cell's rectangle, in twips from the grid's own top-left corner (so that
    // an editor laid at grid.Left + CellLeft, grid.Top + CellTop covers the cell).
    int CellLeft() const { return PixelsToTwips(CellRect().left()); }
    int CellTop() const { return PixelsToTwips(CellRect().top()); }
    int CellWidth() const { return PixelsToTwips(CellRect().width()); }
    int CellHeight() const { return PixelsToTwips(CellRect().height()); }
    // The same in pixels, in the grid's coordinates; any cell.
    QRect CellRect() const { return CellRect(m_row, m_col); }
    QRect CellRect(int row, int col) const;
    // Lays an editor (a sibling or any widget in the same window) exactly over the current
    // cell; the width can be trimmed and the editor's own height kept.
    void PlaceOverCell(QWidget* editor, int widthAdjustTwips = 0, bool keepEditorHeight = false) const;
    // The cell at a point of the grid (pixels, the grid's coordinates); -1 outside the cells.
    int RowAt(int y) const;
    int ColAt(int x) const;

    // --- colours and pictures ----------------------------------------------------------------------
    VbColor BackColor() const { return m_backColor; }
    void setBackColor(VbColor c) { m_backColor = c; repaint_(); }
    VbColor ForeColor() const { return m_foreColor; }
    void setForeColor(VbColor c) { m_foreColor = c; repaint_(); }
    VbColor BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(VbColor c) { m_backColorFixed = c; repaint_(); }
    VbColor ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(VbColor c) { m_foreColorFixed = c; repaint_(); }
    VbColor BackColorSel() const { return m_backColorSel; }
    void setBackColorSel(VbColor c) { m_backColorSel = c; repaint_(); }
    VbColor ForeColorSel() const { return m_foreColorSel; }
    void setForeColorSel(VbColor c) { m_foreColorSel = c; repaint_(); }
    VbColor BackColorBkg() const { return m_backColorBkg; }   // the area beyond the cells
    void setBackColorBkg(VbColor c) { m_backColorBkg = c; repaint_(); }
    VbColor GridColor() const { return m_gridColor; }
    void setGridColor(VbColor c) { m_gridColor = c; repaint_(); }
    VbColor GridColorFixed() const { return m_gridColorFixed; }
    void setGridColorFixed(VbColor c) { m_gridColorFixed = c; repaint_(); }

    // Current cell (the selection with flexFillRepeat). A cell without its own colour reads
    // the colour it is drawn with (the grid's, or the fixed cells' colour).
    VbColor CellBackColor() const { return CellBackColorAt(m_row, m_col); }
    void setCellBackColor(VbColor c);
    VbColor CellForeColor() const { return CellForeColorAt(m_row, m_col); }
    void setCellForeColor(VbColor c);
    QPixmap CellPicture() const { return CellPictureAt(m_row, m_col); }
    void setCellPicture(const QPixmap& picture);   // a null pixmap removes the picture
    // -1 (the default) places the picture as the cell's text is aligned.
    int CellPictureAlignment() const;
    void setCellPictureAlignment(int alignment);
    int CellAlignment() const { return CellAlignmentAt(m_row, m_col); }
    void setCellAlignment(int alignment);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);

    VbColor CellBackColorAt(int row, int col) const;
    VbColor CellForeColorAt(int row, int col) const;
    QPixmap CellPictureAt(int row, int col) const;
    int CellAlignmentAt(int row, int col) const;   // the alignment the cell is drawn with

    // --- binding ---------------------------------------------------------------------------------------
    // Copies a query's rows: Cols becomes FixedCols + the number of columns, Rows becomes
    // FixedRows + the number of rows; the first result column lands in the first non-fixed
    // column and the first row in the first non-fixed row. The column names go to row 0 (when
    // there is a fixed row). Fixed columns get no data. Values are shown as the recordset's
    // fields show them as text (a NULL as ""). The grid keeps its fixed rows and columns, the
    // widths and alignments of its columns and its colours; cell texts, pictures and cell
    // formatting are replaced. The current cell becomes the first data cell and the view
    // scrolls to the top. The grid keeps the rows after the recordset is closed.
    // A null recordset empties the data rows (Rows = FixedRows) and keeps the columns.
    void setDataSource(const Recordset* recordset);
    void setDataSource(const RecordsetPtr& recordset) { setDataSource(recordset.get()); }
    void setDataSource(const Recordset& recordset) { setDataSource(&recordset); }
    void BindRows(const RowSet& rows);
    // Shows a row source's rows as setDataSource shows a query's (the same columns, header row,
    // current cell and scroll), without copying their texts: the grid asks the source for a
    // cell's text when it is read or drawn. The grid keeps the source.
    void setRowSource(std::shared_ptr<FlexRowSource> source);

signals:
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void Scroll();
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void SelChange();
    // A key (an arrow, PgUp/PgDn, Ctrl+Home/End) is about to light another row: a handler that
    // clears `allow` keeps the current row. RowMovedByKey follows once the row is lit.
    void RowLeavingByKey(int toRow, bool& allow);
    void RowMovedByKey();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Cell {
        QString text;
        std::optional<VbColor> back;
        std::optional<VbColor> fore;
        QPixmap picture;
        int alignment = -1;          // -1: the column's
        int pictureAlignment = -1;   // -1: as the text
        bool bold = false;
    };

    // A row: the source row it shows (-1 none) and its own cells, made when one of them is
    // written or formatted (a row without them shows the source's texts, or empty cells).
    struct RowSlot {
        int source = -1;
        std::unique_ptr<std::vector<Cell>> cells;
    };

    void checkCell(int row, int col) const;
    // The cell to change: the row's own cells are made first.
    Cell& cell(int row, int col);
    // The cell's formatting (an empty cell for a row without cells of its own).
    const Cell& cellFormat(int row, int col) const;
    QString cellText(int row, int col) const;
    std::vector<Cell>& ownCells(int row);
    void setCellText(int row, int col, const QString& text);
    void shown(int rows, int cols);
    template <typename F> void forEachTarget(F f);
    void moveCurrent(int row, int col, bool keepSelection = false);
    void ensureVisible(int row, int col);
    void scrollTo(int topRow, int leftCol);
    int maxTopRow() const;
    int maxLeftCol() const;
    int colPx(int col) const;
    int rowPx(int row) const;
    int defaultRowTwips() const;
    int colX(int col) const;   // viewport coordinates
    int rowY(int row) const;
    int fixedWidthPx() const;
    int fixedHeightPx() const;
    void updateScrollBars();
    void repaint_();
    void selectionBounds(int& r1, int& r2, int& c1, int& c2) const;
    bool isHighlighted(int row, int col) const;
    int rowAtViewport(int y) const;
    int colAtViewport(int x) const;
    int nextVisibleRow(int from, int step) const;
    int nextVisibleCol(int from, int step) const;

    std::vector<RowSlot> m_rows;
    std::shared_ptr<FlexRowSource> m_source;
    int m_sourceCol0 = 0;    // the grid column of the source's first column
    int m_sourceCols = 0;    // the source's columns the grid still has
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<int> m_colWidth;       // twips, -1 default
    std::vector<int> m_colAlign;
    std::vector<int> m_colAlignFixed;
    std::vector<int> m_rowHeight;      // twips, -1 default
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
    int m_topRow = 0, m_leftCol = 0;
    int m_mouseRow = -1, m_mouseCol = -1;
    int m_fillStyle = flexFillSingle;
    int m_selectionMode = flexSelectionFree;
    int m_highLight = flexHighlightAlways;
    bool m_redraw = true;
    bool m_syncingScrollBars = false;
    bool m_mouseSelecting = false;
    QString m_formatString;
    VbColor m_backColor = vbWindowBackground;
    VbColor m_foreColor = vbWindowText;
    VbColor m_backColorFixed = vbButtonFace;
    VbColor m_foreColorFixed = vbButtonText;
    VbColor m_backColorSel = vbHighlight;
    VbColor m_foreColorSel = vbHighlightText;
    VbColor m_backColorBkg = vbApplicationWorkspace;
    VbColor m_gridColor = 0xC0C0C0;
    VbColor m_gridColorFixed = 0x808080;
};

} // namespace tallora
