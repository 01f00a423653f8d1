#pragma once
#include "server/CallText.h"
#include "server/Engine.h"
#include "server/ResultSet.h"
#include "server/SchemaScripts.h"
#include "server/tsql/Translator.h"
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

namespace tallora::server {

class Server;

// A stored procedure: reads its values by position, runs its SQL with bound parameters on the
// server's engine, and returns at most one result set.
using Procedure = std::function<std::optional<ResultSet>(Server&, const ProcArgs&)>;

// The query a procedure begins with (Engine::query()'s text and values), for a call asked for
// ahead of time; none when it would begin otherwise.
struct FirstQuery {
    QString sql;
    QVariantList params;
};
using FirstQueryOf = std::function<std::optional<FirstQuery>(Server&, const ProcArgs&)>;

// A procedure's form for several calls of it in a row (a save of many rows at once): the calls'
// values in order. It does what the calls one after another would do; a failure is the first
// failing call's, after the calls before it.
using ProcedureOfMany = std::function<void(Server&, const std::vector<ProcArgs>&)>;

// The stand-in for the suite's database server. It takes one SQL text at a time: a call of a
// registered procedure, or an inline statement, which is translated to SQLite and run.
class Server {
public:
    // Opens (creating when missing) the database file and brings its schema up to date.
    // ":memory:" gives a private in-memory database.
    explicit Server(const QString& path);
    // The same over the given scripts in place of server/schema (tests feed changed lists).
    // A database whose applied script has changed since, or whose applied script is not in the
    // list, is refused with ServerError before anything is written to it.
    Server(const QString& path, const std::vector<SchemaScript>& scripts);
    // The same over an engine already open (OpenSqliteEngine for a file).
    explicit Server(std::unique_ptr<Engine> engine, const std::vector<SchemaScript>& scripts = SchemaScripts());

    // Runs one command text. Throws ServerError with the server's message.
    std::optional<ResultSet> run(const QString& sql);
    // run() for a caller that reads ResultSet::packed: the rows a procedure made packed stay so.
    std::optional<ResultSet> runPacked(const QString& sql);
    // A hint that the command `sql` is run next: the query its procedure begins with is asked
    // for ahead (Engine::prefetch), so that the queries of several calls in a row are answered
    // in one exchange. A text that is no such call is left to run() to judge. With `ahead`,
    // the call comes after writes that do not change what it reads (Engine::prefetch).
    void prefetch(const QString& sql, bool ahead = false);
    // Runs the commands in order as run() one after another would, the rows they give not kept;
    // calls in a row of a procedure that has a form for several go to it together. Stops at the
    // first failure, with its ServerError.
    void runBatch(const QStringList& sql);

    // How much of a procedure's work a failure may leave behind without a savepoint around the
    // call: a procedure that reads only, or writes with one statement, is undone by the engine itself.
    enum class Writes { Several, AtMostOneStatement };
    // `first`, when given, tells the query the procedure begins with, for prefetch().
    void registerProcedure(const QString& name, Procedure proc, Writes writes = Writes::Several, FirstQueryOf first = {});
    // The form of an already registered procedure for several calls in a row (runBatch).
    void registerProcedureOfMany(const QString& name, ProcedureOfMany many);
    bool hasProcedure(const QString& name) const;
    // The names of the registered procedures (upper case), for a crawl over them.
    QStringList procedureNames() const { return m_procedures.keys(); }

    Engine& engine() { return *m_engine; }
    // The number of requests made of the server so far (commands, prefetches, steps of a
    // transaction), the present one counted: a procedure that keeps what it read for its next
    // call can tell that nothing else was asked in between.
    quint64 requestNumber() const { return m_requests; }
    // Name the program sees as the connection's default database (the file's base name).
    QString databaseName() const;
    int schemaVersion();

    // A transaction begun while one is open nests as a savepoint of it (see Server.cpp).
    void beginTransaction();
    void commitTransaction();
    // commitTransaction() for a nested transaction whose end is not waited for: confirmCommits()
    // tells whether its work landed (Engine::releaseLater). The outermost one commits at once.
    void commitTransactionLater();
    void confirmCommits();
    void rollbackTransaction();

    // Work a procedure leaves for the end of the caller's transaction (one begun by
    // beginTransaction), kept by name: it runs just before that transaction commits (or its
    // nested level is released), and its failure fails the commit with its ServerError, the
    // transaction left open for the caller's rollback. A rollback drops it. Outside such a
    // transaction nothing is kept: the procedure does the work at once.
    class AtCommit {
    public:
        virtual ~AtCommit() = default;
        virtual void run(Server& server) = 0;
    };
    bool inCallersTransaction() const;
    // The work kept by that name for the present level of the transaction, or null.
    AtCommit* atCommit(const QString& name) const;
    // Keeps the work; false (nothing kept) outside the caller's transaction.
    bool addAtCommit(const QString& name, std::unique_ptr<AtCommit> work);
    // The engine's row checks of `table` set aside (Engine::setRowChecksAside) for the calls of
    // the procedure running now, inside the caller's transaction, which checks what it writes
    // itself: any other request (a statement, another procedure's call) and the end of the
    // transaction bring them back first. Outside the caller's transaction nothing is set aside.
    void setRowChecksAside(const QString& table);
    // The user of this session, once he has logged in: from now on the database refuses a write
    // of an employee his access rows do not reach (EmployeeReach.h), unless his level reaches
    // every department; the roads of the whole organisation excepted, by name.
    void holdReachOf(const QString& userId);
    // What opening the database brought up to date (the schema scripts applied, the server's
    // functions), in the order done; empty when it was up to date.
    const QStringList& upgraded() const { return m_upgraded; }

private:
    // The reach held or not for the command that comes (`held`), when a user's is held at all.
    void reachFor(bool held);
    // Runs a command: the reach is then unknown after a failure.
    template <typename Run>
    auto runCommand(Run run);

    std::optional<ResultSet> runStatement(const QString& sql, QStringView firstWord);
    struct Registered;
    std::optional<ResultSet> runCall(const ParsedCall& call, const QString& key, const Registered* registered);
    void migrate(const std::vector<SchemaScript>& scripts);

    std::unique_ptr<Engine> m_engine;
    tsql::StatementCache m_statements;
    struct Registered {
        Procedure proc;
        Writes writes = Writes::Several;
        FirstQueryOf first;
        ProcedureOfMany many;
        bool organisationWide = false;   // OrganisationWideProcedure, judged once
    };
    QHash<QString, Registered> m_procedures;   // key: upper-case name
    int m_savepoint = 0;
    QStringList m_savepointTexts;   // "SAVEPOINT procN", "RELEASE procN", "ROLLBACK TO procN" by depth
    int m_transactionDepth = 0;   // transactions begun through beginTransaction and still open
    struct Pending {
        int depth;   // the transaction's level when it was kept
        QString name;
        std::unique_ptr<AtCommit> work;
    };
    std::vector<Pending> m_atCommit;   // in the order kept
    // Runs the work kept at the present level and deeper, then brings the row checks back.
    void beforeCommit();
    // The work kept at `depth` and deeper dropped (a rollback), the row checks brought back.
    void dropFrom(int depth);
    void restoreRowChecks();
    QString m_calling;           // the upper-case name of the procedure called now (the outermost)
    QString m_checksAsideFor;    // of the procedure whose calls the row checks are set aside for
    QStringList m_tablesAside;
    quint64 m_requests = 0;
    QStringList m_upgraded;
    QString m_reachUser;          // the user whose reach is held; "" for none
    enum class Reach { Unknown, Held, Lifted } m_reach = Reach::Lifted;
    int m_commandDepth = 0;       // commands running (a procedure may run others)
};

// Each feature area's procedures, added by RegisterAllProcedures.
void RegisterAllProcedures(Server& server);

// The text form of T-SQL dates as procedures receive them, stored as "yyyy-MM-dd HH:mm:ss".
// Throws ServerError "Conversion failed when converting date and/or time from character string."
// for a text that is not empty and not a date.
QVariant DateArg(const ProcArgs& args, int i);
// Text of value i for a column of `most` characters: longer text is refused (ServerError),
// not stored whole nor cut. `what` names the value in the message.
QString TextOfAtMost(const ProcArgs& args, int i, int most, const char* what);

} // namespace tallora::server
