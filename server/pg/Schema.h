#pragma once
// The schema scripts (server/schema, written for SQLite) as a PostgreSQL database takes them, and
// what such a database needs before the first of them: the case-insensitive text type the
// character columns take (citext: the suite's server compares texts without regard to case), the
// date-time type (a domain over text: date-times are stored as "yyyy-MM-dd HH:mm:ss" texts, as
// in a database file) and SQLite's date functions the statements call (sqlite_date and the
// others, see Dialect.h).
#include <QString>

namespace tallora::server::pg {

// What CREATE DATABASE takes for a Tallora database: UTF-8, and letters compared and ordered as
// the embedded file does (case ignored for A to Z only, bytes in order). citext then lowers
// texts byte by byte instead of through the machine's wide-character tables, which in a
// process-all run costs a tenth of the server's time.
inline constexpr const char* kDatabaseLocale = "TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'";

// The statements that prepare a new database; each can run again without harm.
QString CompatibilityScript();

// What the timekeepers' login role is given by the database's owner: reading and writing the
// tables' rows and using the sequences and functions, no more (no DDL, no owner's rights), also
// on the tables a later upgrade makes. The role's name is read from the setting
// tallora.login_role of the transaction (bound as a value, never pasted into the text).
QString LoginRoleGrants();

// The group role of the database's login roles (a set-up makes it, or the owner when it may make
// roles): it alone holds the rights of LoginRoleGrants, and a login role has them as its member.
QString LoginGroupName(const QString& database);

// Takes back what the role named by tallora.login_role holds on the database by itself (the
// rights an earlier set-up gave each login role): as a member of the group it needs none.
QString LoginRoleRevokes();

// A schema script's text for PostgreSQL: INTEGER PRIMARY KEY [AUTOINCREMENT] becomes an identity
// column, INTEGER a 64-bit one, the character types citext, and a table without a whole-number
// key of its own gets a column rowid numbering its rows (as SQLite numbers them); the rest goes
// through PostgresText.
// The checksum guard keeps checking the script as written, not this text.
QString PostgresSchemaText(const QString& script);

} // namespace tallora::server::pg
