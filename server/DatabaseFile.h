#pragma once
// The guard in front of a database file: before the server writes anything to a file it looks
// at it read-only and opens only a Tallora database, an empty file or a file that is not there
// yet. Anything else is refused with a message and left exactly as it was.
#include <QString>

namespace tallora::server {

enum class DatabaseFileKind {
    Missing,   // not there yet: it will be created, readable by its owner only
    Empty,     // an empty file, or a SQLite database without any schema object and version
    Tallora,   // a database this program made
};

// Looks at the file without changing it and without creating files beside it; a write-ahead log
// beside it is read with it. Any schema object or version that is not ours is refused. Throws
// ServerError with the user's message for a file that is not a Tallora database, is damaged
// or truncated, is a folder, or sits in a folder the database cannot write its journal to.
DatabaseFileKind CheckDatabaseFile(const QString& path);

// Creates a missing database file readable and writable by its owner only; the journal files
// SQLite makes beside it take the same permissions.
void CreateOwnerOnlyFile(const QString& path);

} // namespace tallora::server
