/*
 * Runs a screen's writes in one Connection transaction, committed only when the writes ran and
 * rolled back otherwise. Each writer begins the transaction, runs its check first (a callback, or
 * the row read again and compared with the loaded one) and only then the writes, so the check and
 * the writes see the same stored state. Any exception from a check, a statement or the commit
 * rolls back and is rethrown unchanged.
 */
#include "platform/db/ListSave.h"
#include "platform/db/Recordset.h"

#include <stdexcept>

namespace tallora {

namespace {

// Swallows a failing rollback so that the caller's bare rethrow passes on the original error
// instead of the rollback's.
void RollBackAfterError(Connection& cn)
{
    try {
        cn.RollbackTrans();
    } catch (...) {
        // the original error is the one worth reporting
    }
}

} // namespace

void InTransaction(Connection& cn, const std::function<void()>& work, bool confirmLater)
{
    cn.BeginTrans();
    try {
        work();
        // The commit sits inside the try so that a failing commit is rolled back and rethrown like
        // a failing statement.
        if (confirmLater)
            cn.CommitTransLater();
        else
            cn.CommitTrans();
    } catch (...) {
        RollBackAfterError(cn);
        throw;
    }
}

void CommitOrRollBack(Connection& cn)
{
    try {
        cn.CommitTrans();
    } catch (...) {
        RollBackAfterError(cn);
        throw;
    }
}

bool WriteIfStill(Connection& cn, const std::function<bool()>& stillAllowed, const QStringList& statements)
{
    return WriteIfStill(cn, stillAllowed, std::function<QStringList()>([&statements] { return statements; }));
}

bool WriteIfStill(Connection& cn, const std::function<bool()>& stillAllowed, const std::function<QStringList()>& statements)
{
    bool written = false;
    cn.BeginTrans();
    try {
        // The statements callback runs only after the check passes, inside the transaction; when
        // the check is false nothing executes and the transaction is rolled back below.
        if (stillAllowed()) {
            for (const QString& s : statements()) cn.Execute(s);
            written = true;
        }
    } catch (...) {
        RollBackAfterError(cn);
        throw;
    }
    if (written)
        CommitOrRollBack(cn);
    else
        cn.RollbackTrans();
    return written;
}

RowSaved WriteIfUnchanged(Connection& cn, const LoadedRow& loaded, const std::function<void()>& write,
                          const std::function<QString()>& alsoRefused, QString* refusal)
{
    if (!loaded.Loaded()) throw std::logic_error("WriteIfUnchanged: the row as loaded is required");
    RowSaved result;
    cn.BeginTrans();
    try {
        // The outcomes are tried in order: stored at load but gone now is removed, new at load but
        // stored now is added, else the differing columns, e.g. only NAME edited gives fields
        // {NAME}.
        const LoadedRow now = loaded.ReadAgain(cn);
        if (loaded.Stored() && !now.Stored()) result.removed = true;
        else if (!loaded.Stored() && now.Stored()) result.added = true;
        else result.fields = loaded.ChangedColumns(now);
        QString why;
        // The extra checks run only on a fresh row; when a refusal pointer is given it always
        // receives the text, empty when stale or not refused.
        if (!result.Stale() && alsoRefused) why = alsoRefused();
        if (refusal) *refusal = why;
        if (!result.Stale() && why.isEmpty()) {
            write();
            result.written = true;
        }
    } catch (...) {
        RollBackAfterError(cn);
        throw;
    }
    if (result.written)
        CommitOrRollBack(cn);
    else
        cn.RollbackTrans();
    return result;
}

RowSaved WriteIfUnchanged(Connection& cn, const LoadedRow& loaded, const QStringList& statements,
                          const std::function<QString()>& alsoRefused, QString* refusal)
{
    return WriteIfUnchanged(
        cn, loaded, [&] { for (const QString& s : statements) cn.Execute(s); }, alsoRefused, refusal);
}

QString ChangedFieldsText(const RowSaved& r, const FieldLabels& labels)
{
    QStringList names;
    for (const QString& column : r.fields) {
        QString name = column;
        // Labels match without letter case and the last match wins, e.g. fields {code, name} with
        // labels {{CODE, Code}} give "Code, name".
        for (const auto& [c, label] : labels)
            if (c.compare(column, Qt::CaseInsensitive) == 0) name = label;
        if (!names.contains(name)) names << name;
    }
    return names.join(QStringLiteral(", "));
}

QString StaleRowText(const QString& what, const RowSaved& r, const FieldLabels& labels)
{
    if (r.removed) return QStringLiteral("Nothing was saved: another user deleted this %1 since it was shown.").arg(what);
    if (r.added) return QStringLiteral("Nothing was saved: another user saved a %1 under this code since the list was shown.").arg(what);
    return QStringLiteral("Nothing was saved: another user changed this %1 since it was shown (%2).")
        .arg(what, ChangedFieldsText(r, labels));
}

RowsChange SaveChanges(Connection& cn, const LoadedRows& loaded, const std::function<LoadedRows()>& readAgain,
                       const QStringList& statements, const std::optional<QStringList>& watched)
{
    RowsChange stale;
    WriteIfStill(
        cn,
        [&] {
            // Without readAgain the rows now are empty, so every loaded row looked at counts as
            // removed and nothing is written.
            const LoadedRows now = readAgain ? readAgain() : LoadedRows();
            stale = watched ? loaded.ComparedWith(now, *watched) : loaded.ComparedWith(now);
            return stale.None();
        },
        statements);
    return stale;
}

} // namespace tallora
