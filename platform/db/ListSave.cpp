#include "platform/db/ListSave.h"

namespace tallora {

void InTransaction(Connection& cn, const std::function<void()>& work)
{
    cn.BeginTrans();
    try {
        work();
        cn.CommitTrans();
    } catch (...) {
        try {
            cn.RollbackTrans();
        } catch (...) {
            // the original error is the one worth reporting
        }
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
