#pragma once
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tallora {

// The rows one query returned: column names, which columns hold date-times, and the values
// (a null QVariant is SQL NULL; date-time columns hold QDateTime).
struct RowSet {
    QStringList columns;
    std::vector<bool> dateColumns;
    std::vector<QVariantList> rows;
};

} // namespace tallora
