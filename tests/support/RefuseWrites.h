#pragma once
#include "server/Engine.h"
#include <QString>

namespace tallora::test {

enum class Write { Insert, Update, Delete };

// Makes the database refuse a write of `table`'s rows for which `when` holds, failing the
// statement with `message` as the server's error (the failure a full disk or a refusing server
// gives a save). `when` is a condition both engines read, over NEW (OLD for a delete), e.g.
// "NEW.Empnum = '000002'" or one with a subquery. On the embedded engine it is a trigger
// raising ABORT, on PostgreSQL a trigger function raising an exception. One refusal per table
// and kind of write; AllowWrites takes it away again.
void RefuseWrites(server::Engine& engine, const QString& table, const QString& when, const QString& message,
                  Write write = Write::Insert);
void AllowWrites(server::Engine& engine, const QString& table, Write write = Write::Insert);

} // namespace tallora::test
