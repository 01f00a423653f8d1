#pragma once
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace tallora {

// Saves a list the way every screen does (one statement that removes the old rows, then one
// save call per row) inside one transaction: either every command lands, or none does and the
// old rows stay. The first failure is rethrown (DbError) after the rollback.
void SaveList(Connection& cn, const QString& deleteStatement, const QStringList& saveCalls);

// The same for any sequence of commands: runs `work` inside one transaction. With
// `confirmLater`, inside a transaction already open, its end is not waited for on a database
// server: Connection::ConfirmCommits() tells whether it landed (Connection::CommitTransLater).
void InTransaction(Connection& cn, const std::function<void()>& work, bool confirmLater = false);

// Commits the open transaction; when the commit fails, rolls it back and rethrows its error.
void CommitOrRollBack(Connection& cn);

} // namespace tallora
