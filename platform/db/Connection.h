#pragma once
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>
#include <memory>

namespace tallora {
namespace server { class Server; }

// The one open database connection, in the vocabulary of the program: Execute sends a command
// whose result is not examined, OpenRecordset returns a client-side snapshot. Every failing
// command throws DbError with the server's own text.
class Connection {
public:
    virtual ~Connection() = default;

    virtual void Execute(const QString& sql) = 0;
    virtual RecordsetPtr OpenRecordset(const QString& sql, int cursorType = adOpenDynamic,
                                       int lockType = adLockOptimistic) = 0;

    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;

    virtual QString DefaultDatabase() const = 0;
    virtual bool IsOpen() const = 0;

    int ConnectionTimeout = 15;
    int CommandTimeout = 30;
};

// Opens the embedded server on a database file (":memory:" for a private one) and returns the
// connection to it. Throws DbError when the file cannot be opened or brought up to date.
std::unique_ptr<Connection> OpenEmbeddedConnection(const QString& databaseFile);
// A connection to a server that is already open (tests share one with their fixture).
std::unique_ptr<Connection> ConnectEmbedded(std::shared_ptr<server::Server> server);

// Wraps another connection and keeps every text sent, in order, for tests.
class RecordingConnection : public Connection {
public:
    explicit RecordingConnection(Connection& inner) : m_inner(inner) {}
    void Execute(const QString& sql) override { Sent << sql; m_inner.Execute(sql); }
    RecordsetPtr OpenRecordset(const QString& sql, int cursorType, int lockType) override {
        Sent << sql;
        return m_inner.OpenRecordset(sql, cursorType, lockType);
    }
    void BeginTrans() override { m_inner.BeginTrans(); }
    void CommitTrans() override { m_inner.CommitTrans(); }
    void RollbackTrans() override { m_inner.RollbackTrans(); }
    QString DefaultDatabase() const override { return m_inner.DefaultDatabase(); }
    bool IsOpen() const override { return m_inner.IsOpen(); }

    QStringList Sent;

private:
    Connection& m_inner;
};

} // namespace tallora
