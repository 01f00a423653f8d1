/*
 * Implements Connection on an in-process server::Server. Each call is forwarded to the server
 * inside guard, which turns server wait errors and server errors into DbError. Query results are
 * moved into a RowSet and wrapped in a Recordset. One process-wide LockWait slot, set with
 * SetLockWait, receives the server's lock-wait callbacks. OpenEmbeddedConnection builds a server
 * on a file, and ConnectEmbedded wraps one that already exists.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/LockWait.h"
#include "platform/ui/ServiceSlot.h"
#include "server/Server.h"
#include "server/WaitError.h"

namespace tallora {

namespace {

const QString kSource = QStringLiteral("Tallora Database");

// Shared by every embedded connection. The constructor's callback reads the slot on each wait, so
// a LockWait installed later still takes effect.
ServiceSlot<LockWait> g_lockWait;

class EmbeddedConnection final : public Connection {
public:
    EmbeddedConnection(std::shared_ptr<server::Server> server, QString host, QString user)
        : m_server(std::move(server)), m_host(std::move(host)), m_user(std::move(user))
    {
        // The server calls this while a command waits for a lock. A non-negative elapsed time is
        // passed to Waiting, whose answer is returned. A negative one calls Ended. The callback
        // returns true after Ended and when no LockWait is installed.
        m_server->engine().setLockWaiter([](int elapsedMs) {
            LockWait* wait = InstalledLockWait();
            if (!wait) return true;
            if (elapsedMs < 0) {
                wait->Ended();
                return true;
            }
            return wait->Waiting(elapsedMs);
        });
    }

    void Execute(const QString& sql) override { run(sql); }
    void ExecuteBatch(const QStringList& sql) override { guard([&] { m_server->runBatch(sql); }); }

    // The cursor and lock types are ignored: every recordset is built from the rows already read.
    RecordsetPtr OpenRecordset(const QString& sql, int, int) override
    {
        auto result = run(sql);
        // A command that returns no rows opens an empty, closed-at-end recordset.
        return std::make_shared<Recordset>(result ? std::move(*result) : RowSet{});
    }

    void Prefetch(const QString& sql) override { guard([&] { m_server->prefetch(sql); }); }
    void PrefetchAhead(const QString& sql) override { guard([&] { m_server->prefetch(sql, true); }); }
    void BeginTrans() override { guard([&] { m_server->beginTransaction(); }); }
    void CommitTrans() override { guard([&] { m_server->commitTransaction(); }); }
    void CommitTransLater() override { guard([&] { m_server->commitTransactionLater(); }); }
    void ConfirmCommits() override { guard([&] { m_server->confirmCommits(); }); }
    void RollbackTrans() override { guard([&] { m_server->rollbackTransaction(); }); }
    bool TryLockRun(const QString& name, bool exclusive) override
    {
        bool taken = false;
        guard([&] { taken = m_server->engine().tryLockRun(name, exclusive); });
        return taken;
    }
    void UnlockRun(const QString& name) override { guard([&] { m_server->engine().unlockRun(name); }); }
    void HoldReach(const QString& userId) override { guard([&] { m_server->holdReachOf(userId); }); }
    bool RunLockHeldElsewhere(const QString& name) override
    {
        bool held = false;
        guard([&] { held = m_server->engine().runLockHeldElsewhere(name); });
        return held;
    }

    QString DefaultDatabase() const override { return m_server->databaseName(); }
    QString ServerHost() const override { return m_host; }
    QString ServerUser() const override { return m_user; }
    QStringList BroughtUpToDate() const override { return m_server->upgraded(); }
    bool IsOpen() const override { return true; }

private:
    // Returns empty for a command that yields no result. OpenRecordset turns that into an empty
    // recordset, and Execute drops it.
    std::optional<RowSet> run(const QString& sql)
    {
        std::optional<server::ResultSet> result;
        guard([&] { result = m_server->runPacked(sql); });
        if (!result) return std::nullopt;
        // The server's rows become the program's: the lists are moved, not copied, and packed
        // rows stay packed.
        return RowSet{std::move(result->columns), std::move(result->dateColumns), std::move(result->rows),
                      PackedRows{std::move(result->packed.values), std::move(result->packed.cells)}};
    }

    // A WaitError is rethrown with an empty source, so its text stands alone; other server errors
    // get kSource. Any other exception passes through unchanged.
    template <typename F>
    void guard(F&& f)
    {
        try {
            f();
        } catch (const server::WaitError& e) {
            throw DbError(e.text(), QString());   // (whole words: nothing is added to them)
        } catch (const server::ServerError& e) {
            throw DbError(e.text(), kSource);
        }
    }

    std::shared_ptr<server::Server> m_server;
    QString m_host, m_user;   // a database server's (none for a file)
};

} // namespace

LockWait* InstalledLockWait() { return g_lockWait.Installed(); }
LockWait* SetLockWait(LockWait* wait) { return g_lockWait.Install(wait); }

// Errors raised while constructing the Server on the file are turned into DbError here;
// ConnectEmbedded only builds the wrapper around it.
std::unique_ptr<Connection> OpenEmbeddedConnection(const QString& databaseFile)
{
    try {
        return ConnectEmbedded(std::make_shared<server::Server>(databaseFile));
    } catch (const server::ServerError& e) {
        throw DbError(e.text(), kSource);
    }
}

} // namespace tallora

namespace tallora {
std::unique_ptr<Connection> ConnectEmbedded(std::shared_ptr<server::Server> server, const QString& host, const QString& user)
{
    return std::make_unique<EmbeddedConnection>(std::move(server), host, user);
}
} // namespace tallora
