#include "platform/db/ListSave.h"
#include "platform/db/Recordset.h"

namespace tallora {

namespace {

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

bool WriteIfUnchanged(Connection& cn, const std::function<bool()>& unchanged, const QStringList& statements)
{
    bool written = false;
    cn.BeginTrans();
    try {
        if (unchanged()) {
            for (const QString& s : statements) cn.Execute(s);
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

bool ExecuteIfFound(Connection& cn, const QString& countQuery, const QString& statement)
{
    return WriteIfUnchanged(
        cn,
        [&] {
            RecordsetPtr rs = cn.OpenRecordset(countQuery, adOpenForwardOnly, adLockReadOnly);
            const bool found = !rs->AtEnd() && rs->Fields(0).Int() > 0;
            rs->Close();
            return found;
        },
        {statement});
}

RowsChange SaveChanges(Connection& cn, const LoadedRows& loaded, const std::function<LoadedRows()>& readAgain,
                       const QStringList& statements, const std::optional<QStringList>& watched)
{
    RowsChange stale;
    WriteIfUnchanged(
        cn,
        [&] {
            const LoadedRows now = readAgain ? readAgain() : LoadedRows();
            stale = watched ? loaded.ComparedWith(now, *watched) : loaded.ComparedWith(now);
            return stale.None();
        },
        statements);
    return stale;
}

} // namespace tallora
