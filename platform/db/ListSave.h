#pragma once
#include "platform/db/Connection.h"
#include "platform/db/LoadedRows.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

// What a save of one row found when it read the row again in its transaction.
// A table's columns as a screen names them, for the messages.
using FieldLabels = std::vector<std::pair<QString, QString>>;

struct RowSaved {
    bool written = false;   // nothing had changed: the statements ran and were committed
    bool removed = false;   // the row loaded is no longer stored (another user deleted it)
    bool added = false;     // a row loaded as not stored (a new one) is stored now
    QStringList fields;     // the columns another user changed since the row was loaded
    bool Stale() const { return !written && (removed || added || !fields.isEmpty()); }
};

// The one writer of a save of one row by its key (a holiday, a shift, a computer name, a
// cut-off, a pass slip, a payroll period): `loaded` is the row as the screen loaded it, every
// column. In one transaction the row is read again by the same key and compared whole with it;
// when another user changed, deleted or stored it since, nothing is written and the result
// says what (the columns changed). Else the statements run and are committed. A row never
// loaded (LoadedRow()) is a programming error (std::logic_error): there is no save without the
// comparison. A failing statement rolls everything back and goes on to the caller (DbError).
// `alsoRefused`, when given, runs in the same transaction after the comparison: the save's
// other checks against stored rows (conflicts, a lock); a text it returns refuses the save
// (nothing written) and is handed back in `refusal`.
RowSaved WriteIfUnchanged(Connection& cn, const LoadedRow& loaded, const QStringList& statements,
                          const std::function<QString()>& alsoRefused = {}, QString* refusal = nullptr);
// The same with the writes made by `write` (which reads what its commands did).
RowSaved WriteIfUnchanged(Connection& cn, const LoadedRow& loaded, const std::function<void()>& write,
                          const std::function<QString()>& alsoRefused = {}, QString* refusal = nullptr);

// The message of a one-row save refused as stale: "Nothing was saved: another user changed this
// <what> since it was shown (<fields>)." or "... deleted this <what> ...", "... saved a <what>
// under this code ...". `labels` names the columns as the screen does (a column compared
// without letter case: a database server may give the names in lower case); a column it lacks
// is named as it is.
QString StaleRowText(const QString& what, const RowSaved& r, const FieldLabels& labels = {});
// The changed fields named so, joined with ", ".
QString ChangedFieldsText(const RowSaved& r, const FieldLabels& labels);

// The writer of a save whose check is no one row's: a set of rows compared (SaveChanges), a
// lock's state, a conflict among rows. `stillAllowed` runs first inside the transaction; false
// rolls back with nothing written (the result is then false). Else the statements, then the
// commit. A save of one row by its key uses WriteIfUnchanged.
bool WriteIfStill(Connection& cn, const std::function<bool()>& stillAllowed, const QStringList& statements);
// The same with the statements made inside the transaction, after `stillAllowed` passed: a save
// whose statements depend on stored rows (a filing late or not, by whether payroll has received
// its day) makes them from what the transaction reads, never from a read made before it.
bool WriteIfStill(Connection& cn, const std::function<bool()>& stillAllowed, const std::function<QStringList()>& statements);

// Runs `work` inside one transaction: either every command lands, or none does. The first
// failure is rethrown (DbError) after the rollback. With `confirmLater`, inside a transaction
// already open, its end is not waited for on a database server: Connection::ConfirmCommits()
// tells whether it landed (Connection::CommitTransLater).
void InTransaction(Connection& cn, const std::function<void()>& work, bool confirmLater = false);

// Commits the open transaction; when the commit fails, rolls it back and rethrows its error.
void CommitOrRollBack(Connection& cn);

} // namespace tallora
