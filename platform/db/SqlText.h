#pragma once
#include <QString>
#include <QStringList>

namespace tallora::sql {

// The one way a value enters a command text. Command texts are written out by the caller
// exactly as the server expects them, blanks included, e.g.
//     "proc_TIMEKEEPING_LoadLogs '" + sql::Esc(empnum) + "','" + sql::Esc(from) + "'"
// or, equivalently, "proc_TIMEKEEPING_LoadLogs " + sql::Quote(empnum) + "," + sql::Quote(from).

// The value with every single quote doubled, for splicing between two quotes of the text.
QString Esc(const QString& value);

// The value as a quoted literal: ', the escaped value, '.
QString Quote(const QString& value);

// A number sent bare: the trimmed text when it is a decimal number (an optional sign, digits,
// an optional fraction), else a null QString. Callers refuse the input when this is null.
QString Number(const QString& value);
bool IsNumber(const QString& value);

// A comma list ("D01,D02") as the inside of an IN list: each element trimmed and escaped,
// joined by "','" (the caller supplies the outer quotes).
QString InList(const QString& commaList);

} // namespace tallora::sql
