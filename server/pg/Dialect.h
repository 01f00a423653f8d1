#pragma once
// The server's SQL as PostgreSQL takes it. The procedures, the report definitions and the T-SQL
// translator write SQLite's dialect; a statement sent to a PostgreSQL database goes through
// PostgresText first. The rewrite is by tokens (string literals, quoted names and comments are
// never touched) and covers the forms this program writes:
//  - parameters: ?N becomes $N, a bare ? the next number (as SQLite numbers it);
//  - INSERT OR IGNORE ... becomes INSERT ... ON CONFLICT DO NOTHING;
//  - INDEXED BY name and NOT INDEXED (planner hints) go;
//  - COLLATE BINARY becomes COLLATE "C"; COLLATE NOCASE and COLLATE TSQL go (the character
//    columns of a PostgreSQL database compare without regard to case themselves);
//  - x IS y and x IS NOT y with y not NULL, TRUE or FALSE become IS [NOT] DISTINCT FROM;
//  - ifnull( becomes coalesce(, instr( strpos(, max( and min( of two or more values greatest(
//    and least(; SQLite's date functions date(, datetime(, strftime(, julianday( and round(
//    become the compatibility functions sqlite_date( ... sqlite_round( that the database's
//    compatibility script defines;
//  - BEGIN IMMEDIATE, EXCLUSIVE and DEFERRED become BEGIN.
// A form that has no PostgreSQL equivalent here (INSERT OR REPLACE, REPLACE INTO, GLOB) throws
// ServerError naming it, rather than running as something else.
#include <QString>
#include <QStringList>

namespace tallora::server::pg {

QString PostgresText(const QString& sqlite);

// The names of a statement's parameters by their numbers (index 0 is $1): a ":name", "@name" or
// "$name" placeholder's name without its mark, a null text for a ?N or ? one.
QStringList ParameterNames(const QString& sqlite);

// Whether a statement is one query that only reads: it begins with SELECT, WITH or VALUES, holds
// no second statement and no word that writes, changes the schema, the session or the
// transaction (outside its literals and quoted names).
bool OnlyReads(const QString& sqlite);

} // namespace tallora::server::pg
