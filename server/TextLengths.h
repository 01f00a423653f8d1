#pragma once
// How many characters each text column of the schema holds (VARCHAR(n), CHAR(n)), read from the
// schema scripts themselves, and the server's refusal of longer text. Neither engine keeps the
// declared length (SQLite stores any length; on PostgreSQL the columns are citext), so the server
// holds every write to it: on a file by triggers of the connection's own (made at each open, not
// stored in the file), on PostgreSQL by a trigger of each table (made when the database is brought
// up to date). Both judge the values an insert gives and those an update changes.
#include "server/SchemaScripts.h"

#include <QString>
#include <vector>

namespace tallora::server {

struct TextColumn {
    QString table;    // as the script writes it
    QString column;
    int length = 0;   // the most characters it holds
};

// Every text column of declared length of `scripts`, in the order the scripts make them.
std::vector<TextColumn> TextColumnsOf(const std::vector<SchemaScript>& scripts);
// The same of the program's own scripts (read once).
const std::vector<TextColumn>& TextColumns();
// The most characters `table`.`column` holds (names without regard to case); -1 when it is no
// text column of declared length.
int TextLength(const QString& table, const QString& column);

// The refusal of a text longer than its column, the same on both engines.
QString TooLongText(const TextColumn& c);

} // namespace tallora::server
