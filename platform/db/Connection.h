#pragma once
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

namespace tallora {
namespace server { class Server; }

// The one open database connection, in the vocabulary of the program: Execute sends a command
// whose result is not examined, OpenRecordset returns a client-side snapshot. Every failing
// command throws DbError with the server's own text.
class Connection {
public:
    virtual ~Connection() = default;

    virtual void Execute(const QString& sql) = 0;
    // Execute() of each command in order, stopping at the first that fails, sent as one batch:
    // the database may run calls of one procedure that follow one another together (the rows
    // of a save).
    virtual void ExecuteBatch(const QStringList& sql)
    {
        for (const QString& s : sql) Execute(s);
    }
    virtual RecordsetPtr OpenRecordset(const QString& sql, int cursorType = adOpenDynamic,
                                       int lockType = adLockOptimistic) = 0;
    // A hint that OpenRecordset(sql) comes next, or a call of that procedure that begins with a
    // read: a database server may then answer several reads asked for in a row in one exchange.
    // It changes no result.
    virtual void Prefetch(const QString& sql) { Q_UNUSED(sql); }
    // Prefetch() for an OpenRecordset(sql) that comes after writes the caller knows do not
    // change what it reads (process all: the next employee's input, before this one's save):
    // a database server may answer it before them, while they are being done.
    virtual void PrefetchAhead(const QString& sql) { Q_UNUSED(sql); }

    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    // CommitTrans() for a transaction begun inside another, whose end a database server may
    // answer later: ConfirmCommits() then says whether it landed, and throws its failure
    // (DbError) once its work has been undone, as RollbackTrans() would have. Any command that
    // waits in between throws that failure too. The file answers at once.
    virtual void CommitTransLater() { CommitTrans(); }
    virtual void ConfirmCommits() {}

    // The locks of a long run across programs and clients (core/PeriodRun.h: PeriodRunLock), by
    // name, never waited for: TryLockRun is false when another holds the name in a mode that
    // excludes this one; RunLockHeldElsewhere tells whether another holds it (in either mode). They
    // go with the connection.
    virtual bool TryLockRun(const QString& name, bool exclusive)
    {
        Q_UNUSED(name);
        Q_UNUSED(exclusive);
        return true;
    }
    virtual void UnlockRun(const QString& name) { Q_UNUSED(name); }
    virtual bool RunLockHeldElsewhere(const QString& name)
    {
        Q_UNUSED(name);
        return false;
    }

    // The logged-in user of this connection: the database itself then refuses a write of an
    // employee his access rows do not reach (server/EmployeeReach.h).
    virtual void HoldReach(const QString& userId) { Q_UNUSED(userId); }

    virtual QString DefaultDatabase() const = 0;
    virtual bool IsOpen() const = 0;
    // The server and the login name the connection went in with; "" for the embedded file,
    // which has neither.
    virtual QString ServerHost() const { return QString(); }
    virtual QString ServerUser() const { return QString(); }
    // What opening the database brought up to date (the schema scripts applied, the server's
    // functions, the login roles' rights), one item each; empty when it was up to date.
    virtual QStringList BroughtUpToDate() const { return {}; }

    int ConnectionTimeout = 15;
    int CommandTimeout = 30;
};

// Opens the embedded server on a database file (":memory:" for a private one) and returns the
// connection to it. Throws DbError when the file cannot be opened or brought up to date.
std::unique_ptr<Connection> OpenEmbeddedConnection(const QString& databaseFile);
// A connection to a server that is already open (tests share one with their fixture).
// (`host` and `user`: a database server's, which the status bar and the login show.)
std::unique_ptr<Connection> ConnectEmbedded(std::shared_ptr<server::Server> server, const QString& host = QString(),
                                            const QString& user = QString());

// Where a database server is: its host (a name, an address, or the directory of its local
// socket when it starts with "/"; "" for the client library's default socket), its port, the
// database and the login name ("" lets the client library choose, as it does for each).
struct ServerAddress {
    ServerAddress(QString h = {}, int p = 5432, QString d = {}, QString u = {}, QString ssl = {})
        : host(std::move(h)), port(p), database(std::move(d)), user(std::move(u)), sslmode(std::move(ssl))
    {
    }
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // libpq's sslmode: "" (libpq's default, prefer), disable, allow, prefer, require, verify-ca
    // or verify-full; require and the verify ones refuse a connection without encryption.
    QString sslmode;
    bool operator==(const ServerAddress&) const = default;
};

// Opens a connection to a database server with the login name's password ("" leaves it to the
// client library: PGPASSWORD, then ~/.pgpass). Throws DbError with the reason when it cannot
// connect: a wrong password, a host that does not answer, a refused connection, or a program
// built without the server's client library.
std::unique_ptr<Connection> OpenServerConnection(const ServerAddress& address, const QString& password);

// As the database's owner (`where`'s user), makes `role` a member of the group of the database's
// login roles, which holds the rights the program needs on the database, no more (no DDL, no
// owner's rights), and takes CREATE on the database and its schema public from every role but
// the owner. Refuses the owner, a superuser, the server's predefined roles and a role that owns
// objects in the database (named). Says what it did; throws DbError.
QString GrantServerLogin(const ServerAddress& where, const QString& password, const QString& role);

// The sslmode values libpq takes, weakest first.
const QStringList& SslModes();

// The sslmode `text` names, read in any case and without blanks around it ("" stays "": the
// client library's default). Throws DbError for one the client library does not know, naming
// it and `whose` it is ("The address's sslmode").
QString ReadSslMode(const QString& text, const QString& whose);

// Reads a connection address of the form
//   postgresql://[user@][host][:port][/database][?host=...&port=...&user=...&dbname=...&sslmode=...]
// ("postgres://" is the same; a host that is a socket directory is given percent-encoded or as
// the host parameter). Throws DbError with a message for the user for anything else, and for an
// address that holds a password: a password is not given in an address.
ServerAddress ParseServerUri(const QString& uri);

// Wraps another connection and keeps every text sent, in order, for tests.
class RecordingConnection : public Connection {
public:
    explicit RecordingConnection(Connection& inner) : m_inner(inner) {}
    void Execute(const QString& sql) override { Sent << sql; m_inner.Execute(sql); }
    void ExecuteBatch(const QStringList& sql) override { Sent << sql; m_inner.ExecuteBatch(sql); }
    RecordsetPtr OpenRecordset(const QString& sql, int cursorType, int lockType) override {
        Sent << sql;
        return m_inner.OpenRecordset(sql, cursorType, lockType);
    }
    void Prefetch(const QString& sql) override { m_inner.Prefetch(sql); }   // (no command: not kept)
    void PrefetchAhead(const QString& sql) override { m_inner.PrefetchAhead(sql); }
    void BeginTrans() override { m_inner.BeginTrans(); }
    void CommitTrans() override { m_inner.CommitTrans(); }
    void CommitTransLater() override { m_inner.CommitTransLater(); }
    void ConfirmCommits() override { m_inner.ConfirmCommits(); }
    void RollbackTrans() override { m_inner.RollbackTrans(); }
    bool TryLockRun(const QString& name, bool exclusive) override { return m_inner.TryLockRun(name, exclusive); }
    void UnlockRun(const QString& name) override { m_inner.UnlockRun(name); }
    bool RunLockHeldElsewhere(const QString& name) override { return m_inner.RunLockHeldElsewhere(name); }
    void HoldReach(const QString& userId) override { m_inner.HoldReach(userId); }
    QString DefaultDatabase() const override { return m_inner.DefaultDatabase(); }
    bool IsOpen() const override { return m_inner.IsOpen(); }
    QString ServerHost() const override { return m_inner.ServerHost(); }
    QString ServerUser() const override { return m_inner.ServerUser(); }
    QStringList BroughtUpToDate() const override { return m_inner.BroughtUpToDate(); }

    QStringList Sent;

private:
    Connection& m_inner;
};

} // namespace tallora
