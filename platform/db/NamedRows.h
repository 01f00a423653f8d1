#pragma once
#include "platform/db/RowSet.h"
#include <vector>

namespace tallora {

// A list's named rows laid out for a grid: each column names its header and the row's field, so
// a column is added to a list in one line, e.g.
//   NamedRows(names, {{"Computer Name", &ComputerName::name}, {"Save As", &ComputerName::saveAs}})
template <class Row> struct NamedColumn {
    const char* name;
    QString Row::*field;
};

template <class Row> RowSet NamedRows(const std::vector<Row>& rows, const std::vector<NamedColumn<Row>>& columns)
{
    RowSet set;
    for (const NamedColumn<Row>& c : columns) {
        set.columns << QString::fromLatin1(c.name);
        set.dateColumns.push_back(false);
    }
    set.rows.reserve(rows.size());
    for (const Row& row : rows) {
        QVariantList values;
        values.reserve(static_cast<qsizetype>(columns.size()));
        for (const NamedColumn<Row>& c : columns) values << row.*(c.field);
        set.rows.push_back(std::move(values));
    }
    return set;
}

// The same from a screen's own table of columns, each with a `heading` and a `text(row)`:
//   const ListColumn kListColumns[] = {{"CODE", [](const Holiday& h) { return h.code; }}, ...};
//   grid->BindRows(ColumnRows(holidays, kListColumns));
template <class Row, class Columns> RowSet ColumnRows(const std::vector<Row>& rows, const Columns& columns)
{
    RowSet set;
    for (const auto& c : columns) {
        set.columns << QString::fromLatin1(c.heading);
        set.dateColumns.push_back(false);
    }
    set.rows.reserve(rows.size());
    for (const Row& row : rows) {
        QVariantList values;
        for (const auto& c : columns) values << c.text(row);
        set.rows.push_back(std::move(values));
    }
    return set;
}

} // namespace tallora
