#pragma once
#include "platform/db/Connection.h"
#include "platform/db/LoadedRows.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallora {

// The one writer of every screen that saves rows it loaded (the list screens, the weekly
// schedule, the entry grids): `statements` insert what the user added, write what he changed
// and delete what he removed, and nothing else. In one transaction it first reads the rows
// again (`readAgain`) and compares them with `loaded`, the rows as the screen showed them: when
// another user changed, added or removed one of them since, it writes nothing and returns that
// change (None() then means written and committed). `watched` names the rows whose change
// stops the save, normally the ones the statements write and delete (RowsChange::Touched());
// without it every row read again counts (the entry grids, whose checks compare the rows with
// each other). A failing statement rolls everything back and goes on to the caller (DbError).
RowsChange SaveChanges(Connection& cn, const LoadedRows& loaded, const std::function<LoadedRows()>& readAgain,
                       const QStringList& statements, const std::optional<QStringList>& watched = std::nullopt);

// The same with the check given as a whole: `unchanged` runs first inside the transaction;
// false rolls back with nothing written (the result is then false). Else the statements, then
// the commit.
bool WriteIfUnchanged(Connection& cn, const std::function<bool()>& unchanged, const QStringList& statements);

// Runs `work` inside one transaction: either every command lands, or none does. The first
// failure is rethrown (DbError) after the rollback. With `confirmLater`, inside a transaction
// already open, its end is not waited for on a database server: Connection::ConfirmCommits()
// tells whether it landed (Connection::CommitTransLater).
void InTransaction(Connection& cn, const std::function<void()>& work, bool confirmLater = false);

// Runs `statement` in one transaction only when `countQuery` (one row, a count first) finds the
// rows it acts on: a delete of a row another user deleted already sends nothing. Returns whether
// it ran.
bool ExecuteIfFound(Connection& cn, const QString& countQuery, const QString& statement);

// Commits the open transaction; when the commit fails, rolls it back and rethrows its error.
void CommitOrRollBack(Connection& cn);

} // namespace tallora
