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

// The same for any sequence of commands: runs `work` inside one transaction.
void InTransaction(Connection& cn, const std::function<void()>& work);
// InTransaction() inside a transaction already open, without waiting for the end of `work` on a
// database server: Connection::ConfirmCommits() tells whether it landed.
void InTransactionConfirmLater(Connection& cn, const std::function<void()>& work);

// Commits the open transaction; when the commit fails, rolls it back and rethrows its error.
void CommitOrRollBack(Connection& cn);

} // namespace tallora
