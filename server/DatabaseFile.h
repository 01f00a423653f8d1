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

// Looks at the file without changing it and without creating files beside it, and judges it as
// SQLite would open it: a write-ahead log beside it applied, a rollback journal left beside it
// rolled back (both in a private copy). Any schema object or version that is not ours is
// refused, and so is a table named like ours that is not made as ours. A look disturbed by
// another program writing the file meanwhile is taken again. Throws ServerError with the user's
// message for a file that is not a Tallora database, is damaged or truncated, is a folder, or
// sits in a folder the database cannot write its journal to.
DatabaseFileKind CheckDatabaseFile(const QString& path);

// Creates a missing database file readable and writable by its owner only; the journal files
// SQLite makes beside it take the same permissions.
void CreateOwnerOnlyFile(const QString& path);

} // namespace tallora::server
