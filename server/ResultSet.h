#pragma once
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tallora::server {

// The rows one command returned: column names, which columns hold date-times, and the values
// (a null QVariant is SQL NULL; date-time columns hold QDateTime).
struct ResultSet {
    QStringList columns;
    std::vector<bool> dateColumns;
    std::vector<QVariantList> rows;
};

// An error raised by the server; the text is what the user sees.
struct ServerError : std::runtime_error {
    using std::runtime_error::runtime_error;
    explicit ServerError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace tallora::server
