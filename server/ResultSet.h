#pragma once
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tallora::server {

// Rows held by column: each column's distinct values once and, row by row, the number of each
// cell's value in its column. A large result of repeated texts takes a few bytes a cell. (The
// program's side has the same form as tallora::PackedRows.)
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

// The rows one command returned: column names, which columns hold date-times, and the values
// (a null QVariant is SQL NULL; date-time columns hold QDateTime). A procedure returning many
// rows may hold them in `packed` instead of `rows` (see Server::runPacked).
struct ResultSet {
    QStringList columns;
    std::vector<bool> dateColumns;
    std::vector<QVariantList> rows;
    PackedRows packed;

    // The packed rows, if any, turned into `rows`.
    void unpack()
    {
        if (packed.empty()) return;
        rows = packed.unpacked();
        packed = {};
    }
};

// An error raised by the server; the text is what the user sees.
struct ServerError : std::runtime_error {
    using std::runtime_error::runtime_error;
    explicit ServerError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace tallora::server
