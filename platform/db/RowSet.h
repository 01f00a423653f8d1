#pragma once
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tallora {

// Rows held by column, as the server packs a large result: each column's distinct values once
// and, row by row, the number of each cell's value in its column.
struct PackedRows {
    std::vector<std::vector<QVariant>> values;   // by column
    std::vector<quint32> cells;                  // row by row, a number per column

    bool empty() const { return values.empty(); }
    size_t rowCount() const { return values.empty() ? 0 : cells.size() / values.size(); }
    const QVariant& at(size_t row, size_t col) const { return values[col][cells[row * values.size() + col]]; }
    // The rows as values (each value shared with the packed one, not copied).
    std::vector<QVariantList> unpacked() const
    {
        std::vector<QVariantList> out;
        out.reserve(rowCount());
        for (size_t r = 0; r < rowCount(); ++r) {
            QVariantList row;
            row.reserve(qsizetype(values.size()));
            for (size_t c = 0; c < values.size(); ++c) row.push_back(at(r, c));
            out.push_back(std::move(row));
        }
        return out;
    }
};

// The rows one query returned: column names, which columns hold date-times, and the values
// (a null QVariant is SQL NULL; date-time columns hold QDateTime). A large result the server
// made packed is in `packed` instead of `rows`.
struct RowSet {
    QStringList columns;
    std::vector<bool> dateColumns;
    std::vector<QVariantList> rows;
    PackedRows packed;

    size_t RowCount() const { return packed.empty() ? rows.size() : packed.rowCount(); }
    const QVariant& At(size_t row, int col) const { return packed.empty() ? rows[row][col] : packed.at(row, size_t(col)); }
};

} // namespace tallora
