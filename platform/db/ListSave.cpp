#include "platform/db/ListSave.h"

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

void SaveList(Connection& cn, const QString& deleteStatement, const QStringList& saveCalls)
{
    InTransaction(cn, [&] {
        if (!deleteStatement.isEmpty()) cn.Execute(deleteStatement);
        for (const QString& call : saveCalls) cn.Execute(call);
    });
}

} // namespace tallora
