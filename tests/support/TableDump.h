#pragma once
// A picture of every stored table, to show that a step changed only what it should:
//
//   auto before = DumpTables(db);
//   ... open a screen, save with nothing edited ...
//   ExpectSameTables(before, DumpTables(db), {"tbtUserLogs"});
//
// Each table's rows are texts (cells joined by '|', NULL as "<NULL>"), sorted, so that the
// picture does not depend on the order the engine returns them in.
#include "tests/support/TestDatabase.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>

namespace tallora::test {

using TableDump = std::map<QString, QStringList>;

// Every table of the database, by its lower-case name.
TableDump DumpTables(TestDatabase& db);
// The same of a server's embedded database (a test that starts the program on a server of its own).
TableDump DumpTables(server::Engine& engine);

// Fails the test for each table whose rows differ (naming the rows only one side has); tables
// named in `ignore` (any case) are skipped.
void ExpectSameTables(const TableDump& before, const TableDump& after, const QSet<QString>& ignore = {});

// The rows that only `after` has, and those that only `before` has, of one table.
QStringList RowsAdded(const TableDump& before, const TableDump& after, const QString& table);
QStringList RowsRemoved(const TableDump& before, const TableDump& after, const QString& table);

} // namespace tallora::test
