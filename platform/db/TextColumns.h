#pragma once
// How many characters a stored text column holds, as the schema declares it: the boxes that take
// a column's text take no more (the server refuses longer text too).
#include <QString>

namespace tallora {

// The most characters `table`.`column` holds (names without regard to case). A name that is no
// text column of declared length is a fault of the program: std::logic_error.
int StoredTextLength(const QString& table, const QString& column);

} // namespace tallora
