#pragma once
#include "platform/db/Connection.h"
#include <memory>

namespace tallora::Norvik_User {

// The login component's connection: it exists from the component's creation on, so that its
// time-outs can be set before the login, and is open once the login has attached the database
// the user logged into. Before that every command fails as on a closed connection.
class SessionConnection final : public Connection {
public:
    void Execute(const QString& sql) override { inner().Execute(sql); }
    void ExecuteBatch(const QStringList& sql) override { inner().ExecuteBatch(sql); }
    RecordsetPtr OpenRecordset(const QString& sql, int cursorType = adOpenDynamic,
                               int lockType = adLockOptimistic) override
    {
        return inner().OpenRecordset(sql, cursorType, lockType);
    }
    void Prefetch(const QString& sql) override { inner().Prefetch(sql); }
    void PrefetchAhead(const QString& sql) override { inner().PrefetchAhead(sql); }
    void BeginTrans() override { inner().BeginTrans(); }
    void CommitTrans() override { inner().CommitTrans(); }
    void CommitTransLater() override { inner().CommitTransLater(); }
    void ConfirmCommits() override { inner().ConfirmCommits(); }
    void RollbackTrans() override { inner().RollbackTrans(); }
    bool TryLockRun(const QString& name, bool exclusive) override { return inner().TryLockRun(name, exclusive); }
    void UnlockRun(const QString& name) override { inner().UnlockRun(name); }
    bool RunLockHeldElsewhere(const QString& name) override { return inner().RunLockHeldElsewhere(name); }
    void HoldReach(const QString& userId) override { inner().HoldReach(userId); }
    QString DefaultDatabase() const override { return m_inner ? m_inner->DefaultDatabase() : QString(); }
    bool IsOpen() const override { return m_inner && m_inner->IsOpen(); }
    QString ServerHost() const override { return m_inner ? m_inner->ServerHost() : QString(); }
    QString ServerUser() const override { return m_inner ? m_inner->ServerUser() : QString(); }
    QStringList BroughtUpToDate() const override { return m_inner ? m_inner->BroughtUpToDate() : QStringList(); }

    // Takes over an open connection; its time-outs become this connection's.
    void Attach(std::unique_ptr<Connection> open);
    void Close() { m_inner.reset(); }

private:
    Connection& inner() const;
    std::unique_ptr<Connection> m_inner;
};

} // namespace tallora::Norvik_User
