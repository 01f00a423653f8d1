/*
 * Looks up a column's declared text length in the server's schema lengths and turns an unknown
 * column or a non-positive length into std::logic_error.
 */
#include "platform/db/TextColumns.h"
#include "server/TextLengths.h"

#include <stdexcept>

namespace tallora {

int StoredTextLength(const QString& table, const QString& column)
{
    const int n = server::TextLength(table, column);
    if (n <= 0)
        throw std::logic_error(QStringLiteral("%1.%2 is no text column of the schema").arg(table, column).toStdString());
    return n;
}

} // namespace tallora
