#pragma once
// One connection to a PostgreSQL database, as the server layer's engine uses it: statements in
// the server's SQL (rewritten by PostgresText and prepared once per text), values bound as
// texts, rows read back as the embedded engine gives them (whole numbers as qint64, reals as
// double, the stored date-time columns as date-times, the rest as text).
#include "server/ResultSet.h"
#include "server/WaitError.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <span>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tallora::server::pg {

// How long the program waits for the server. The defaults suit a site (the answer's limit may
// also be given in seconds in TALLORA_SERVER_ANSWER_SECONDS); a test makes them short. A session
// reads them at each wait. The limit is kept by the program: it costs the server nothing.
struct WaitLimits {
    int answerMs = 120000;   // a statement's answer; then it is cancelled on the server
    int cancelMs = 5000;     // the server's answer to that cancel; then the connection is closed
    int connectSeconds = 10;   // opening a connection
    // TCP keepalives: a server that has gone quiet is asked after keepaliveIdleSeconds, then
    // every keepaliveIntervalSeconds; keepaliveCount questions without an answer end the
    // connection (a local socket has none)
    int keepaliveIdleSeconds = 30;
    int keepaliveIntervalSeconds = 10;
    int keepaliveCount = 3;
};
WaitLimits Limits();
void SetLimits(const WaitLimits& limits);

// What the program's sessions have asked of their servers since it began (a benchmark reads
// the difference around a piece of work): the statements sent, and the waits for an answer that
// was not there yet, each one a round trip the program sat out.
struct ExchangeCounts {
    quint64 statements = 0;
    quint64 waits = 0;
};
ExchangeCounts Exchanges();

// Where the server is: host (a name, an address or a socket folder), port, database, user.
struct Address {
    Address(QString h = {}, int p = 5432, QString d = {}, QString u = {}, QString ssl = {})
        : host(std::move(h)), port(p), database(std::move(d)), user(std::move(u)), sslmode(std::move(ssl))
    {
    }
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString sslmode;   // libpq's; empty: its default
};

class PgSession {
public:
    // A value to bind: NULL, or its text (a number as its digits).
    struct Value {
        bool null = true;
        QString text;
    };
    // Connects; throws ServerError with the reason a user can act on (no such host, refused,
    // wrong password, no such database; PasswordRefused when the server wants a password it was
    // not given or refuses the one given). The password is used for the connection only and
    // kept nowhere; an empty one lets libpq find it (PGPASSWORD, ~/.pgpass).
    PgSession(const Address& where, const QString& password);
    // Asked while a connection is being made (a server that does not answer holds it up to the
    // connect limit): with the milliseconds so far, -1 once it is made or has failed; false
    // stops it (ServerError). One for every session of the program.
    static void SetConnectWaiter(std::function<bool(int elapsedMs)> waiter);
    static QString ConnectCancelledText(const Address& where);
    struct PasswordRefused : ServerError {
        PasswordRefused(const QString& text, bool noneGiven) : ServerError(text), noneGiven(noneGiven) {}
        // the server wanted a password and none was given or found (none was refused)
        bool noneGiven = false;
    };
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    // A row being read: valid while the callback that is given it runs.
    class Row {
    public:
        bool isNull(int col) const;
        QByteArrayView utf8(int col) const;
        QVariant value(int col) const;

    private:
        friend class PgSession;
        Row(PgSession& s, pg_result* r, const std::vector<bool>& dates) : m_session(s), m_result(r), m_dates(dates) {}
        PgSession& m_session;
        pg_result* m_result;
        int m_row = 0;
        const std::vector<bool>& m_dates;
    };

    // Runs statements without parameters, as written in PostgreSQL (schema scripts).
    void execNative(const QString& sql);
    // One statement of the server's SQL with its values; its rows, or the count of rows changed.
    ResultSet query(const QString& sql, std::span<const Value> values);
    int execute(const QString& sql, std::span<const Value> values);
    // execute() for a statement whose count of changed rows is known before it runs: inside a
    // transaction, SAVEPOINT and a single-row INSERT ... VALUES are sent without waiting for the
    // server (libpq's pipeline mode). Their results are read before the next statement that
    // waits (any other: a query, an update, the release of a savepoint, the commit), which throws
    // the first failure among them; a rollback drops them. So a failure never passes the end of
    // the savepoint or transaction it came in. Elsewhere the same as execute().
    int executeSoon(const QString& sql, std::span<const Value> values);
    // execute() for a statement whose count of changed rows the caller does not need: inside a
    // transaction it is sent without waiting, as executeSoon() sends an insert.
    void executeLater(const QString& sql, std::span<const Value> values);
    // query() for rows read one at a time (a prefetched query's too).
    qint64 forEachRow(const QString& sql, std::span<const Value> values, const std::function<void(const Row&)>& row);
    // Inside a transaction, query() in a savepoint of its own that is read-only and undone after
    // the query: the server refuses its writes, the settings it changed go back, and the advisory
    // locks of the session's own that it took (they outlast transactions) are released. A write
    // it tried fails with `refusedText`.
    ResultSet queryReadOnly(const QString& sql, std::span<const Value> values, const QString& refusedText);
    // Inside a transaction, sends a query without waiting for a query() of the same text and
    // values (or a forEachRow()) that is about to follow: queries asked for in a row are
    // answered in one exchange. Each query() takes its own rows or throws its own failure (which ends the transaction, as
    // a failed query would), or the failure of a statement sent without waiting before it. Any
    // other statement first lets their rows go. Outside a transaction it does nothing.
    // With `ahead`: a query that comes after writes the caller knows do not change what it
    // reads (process all: the next employee's input, asked for ahead of this one's save). Its
    // rows are kept across the writes sent without waiting, and the server is asked to answer it
    // before them, so that its query() takes them while the writes are still being done.
    void prefetch(const QString& sql, std::span<const Value> values, bool ahead = false);
    // Inside a transaction, ends the savepoint `name` without waiting for the server: what was
    // sent in it is answered with the next statement that waits. When any of it failed, that
    // wait undoes the savepoint's work (ROLLBACK TO, then RELEASE: the transaction goes on as
    // before the savepoint) and throws the failure, which confirm() then throws too. Elsewhere
    // the same as running RELEASE.
    void releaseLater(const QString& name);
    // Waits for the answer to releaseLater(): throws the failure of the savepoint's work, which
    // is then undone, or returns once it landed. A query prefetched after the release keeps its
    // own failure for its query(). Nothing to wait for: returns at once.
    void confirm();

    // The number of columns a statement gives (0: none), after preparing it; ServerError with the
    // server's reason when it cannot be prepared.
    int describe(const QString& sql);

    void begin();
    // Begins a transaction that holds the writers' lock until it ends: one client writes at a
    // time, as on the embedded file, so that a save that reads the highest number and writes
    // the next one hands it out once. While another client holds the lock this waits, asking the
    // waiter, up to `limitMs` (then ServerError `lockedText`); a waiter that stops the wait
    // gives `cancelledText`. Either way no transaction is left open.
    void beginWriting(int limitMs, const QString& lockedText);
    // Begins a transaction without the lock, as the file's deferred one: it reads without
    // waiting for a writer, and takes the lock with lockWriters when it first writes.
    void beginReading();
    // Takes the writers' lock in the present transaction, waiting as beginWriting does. With
    // `refuseIfOvertaken` (a transaction of beginReading that has read), a transaction that
    // another client's commit has overtaken since it began is refused with `lockedText`: what it
    // read may no longer be so. The transaction stays open when this throws (in error when the
    // wait failed: a savepoint taken before undoes it).
    void lockWriters(int limitMs, const QString& lockedText, bool refuseIfOvertaken);
    bool holdsWriters() const { return m_holdsWriters && inTransaction(); }
    // The statement being waited for waits for the writers' lock (another client's save).
    bool waitingForLock() const { return m_waitingForLock; }
    // The key of that lock (a PostgreSQL advisory lock, held until the transaction ends).
    static constexpr qint64 kWritersLock = 0x5441'4C4C'4F52'41;   // "TALLORA"
    void commit();
    void rollback();
    bool inTransaction() const;

    // Asked while a statement runs longer than a moment (waiting for another client's lock or
    // working): with the milliseconds so far; false stops the statement (it fails with
    // `cancelledText` when it waited for the writers' lock, else with the words that the command
    // was stopped and nothing of it saved). Told -1 once the statement is over.
    using Waiter = std::function<bool(int elapsedMs)>;
    void setWaiter(Waiter w, QString cancelledText)
    {
        m_waiter = std::move(w);
        m_cancelledText = std::move(cancelledText);
    }

    // Every wait for the server is bounded (Limits()): while it lasts the waiter is asked, and a
    // waiter that stops it, or the limit, cancels the statement on the server and rolls back the
    // transaction; the statement fails with WaitError. A server that does not answer the cancel
    // either is given up: the connection is closed (lost() then holds).
    // The connection is lost: the server ended it, it broke, or it was given up. Every statement
    // then fails with WaitError lostText(), which says what was and was not saved.
    bool lost() const;
    // Outside a transaction: takes what the server sent while the session was idle, without
    // waiting, so that a connection the server has ended since (a restart) shows as lost()
    // before a statement is sent on it.
    void takeNotices();
    QString lostText() const { return m_lostText; }
    // The server's process that serves this session (0 once lost).
    int backendPid() const;

    // The server's host as a user knows it (the status bar's server panel), the database and
    // the user connected.
    QString host() const;
    QString database() const;
    QString user() const;

private:
    struct Prepared {
        std::string name;
        int params = 0;
        int insertRows = -1;     // a single-row INSERT ... VALUES: 1
        bool savepoint = false;  // SAVEPOINT
        std::string batchName;   // the same insert of many rows at once (none: empty)
        QByteArray text;         // the statement as the server was given it (preparedAfresh)
        // When that insert takes its rows as one array of the table's own rows: for each column
        // of the table, the parameter that gives it (from 0; -1: none, NULL). Empty: it takes an
        // array of texts for each parameter.
        std::vector<int> batchFields;
    };
    // A query sent by prefetch(): its place among the statements sent without waiting, then its
    // result once read.
    struct Prefetched {
        QString sql;
        std::vector<Value> values;
        int position = 0;
        pg_result* result = nullptr;
        bool failed = false;   // the result is the query's failure, for its query() to throw
        bool ahead = false;    // kept across writes (prefetch's `ahead`)
        bool isFor(const QString& text, std::span<const Value> with) const;
    };
    // Sends a query without waiting, its result kept for its query().
    void sendPrefetched(const Prepared& p, QString sql, std::vector<Value> values, bool ahead);
    // The result of the query prefetched first when it is this one (the caller frees it), after
    // reading what was sent; else none, and every prefetched query is let go.
    pg_result* takePrefetched(const QString& sql, std::span<const Value> values);
    // Lets the prefetched queries go; with `keepAhead`, those asked for ahead of writes stay.
    void forgetPrefetched(bool keepAhead = false);
    // Rows of one single-row insert given to executeSoon() one after another, not sent yet: they
    // go as one statement before anything else is sent or waited for.
    struct Batch {
        Prepared statement;
        std::vector<Value> values;   // statement.params per row
        int rows = 0;
    };
    // Reads the results of what was sent without waiting; the first failure among them is
    // thrown when throwing. The result of the statement sent `keep`-th (from 0) is returned (the
    // caller clears it); a prefetched query sent after it keeps its own failure.
    // With `upTo` short of the last statement sent, only the results up to the `upTo`-th are
    // read and the rest stay in the pipeline; a failure among them reads all, as without it.
    pg_result* flush(bool throwing, int keep = -1, int upTo = -1);
    // Asks the server to send what it has answered so far, after the prefetched queries asked
    // for ahead, before the next statement is sent.
    void requestAnswersAhead();
    // Asks the server to send its answers to everything sent so far (the last: `lastSent`),
    // and sends what is waiting to go.
    void askForAnswers(int lastSent);
    void sendSoon(const Prepared& p, std::span<const Value> values);
    void sendBatch();
    void enterPipeline();
    void sentSoon(bool sent);   // counts a statement sent without waiting; fails when it was not
    std::string prepareBatch(const QByteArray& single, pg_result* described, bool guarded, std::vector<int>& fields);
    // The batch of rows: each item of the VALUES a parameter alone or no parameter at all, the
    // parameters read as the table's own rows are (each as the type of its column). Empty when
    // the statement or the table is not of that kind (a domain with a constraint among its
    // columns, which a NULL of a column not inserted would break).
    QString rowsOfTheTable(const QString& head, const QString& items, int params, std::vector<int>& fields);
    // The parameters of a statement the server cannot give a type from where they stand, as the
    // types to prepare it with (a text for each of those, 0 for the rest), asked of the server
    // without a refusal in its log.
    std::vector<unsigned> untypedParameters(const QByteArray& text);
    // Prepares a statement; inside a transaction (`guarded`) within a savepoint of its own, so
    // that a refused preparation leaves the transaction as it was. The server's answer.
    pg_result* prepareGuarded(const std::string& name, const QByteArray& text, const std::vector<unsigned>& types,
                              bool guarded);
    const Prepared& prepared(const QString& sql);
    // Sends a prepared statement with its values and waits for its result, asking the waiter;
    // throws ServerError on failure. The caller frees the result.
    pg_result* run(const QString& sql, std::span<const Value> values);
    pg_result* runTraced(const QString& sql, std::span<const Value> values);
    bool sendPrepared(const Prepared& p, std::span<const Value> values);
    // Waits for a statement's result (the last of its results, or the next one in pipeline mode),
    // up to `limitMs` (-1: Limits().answerMs), asking the waiter when `ask`.
    pg_result* await(int limitMs = -1, bool ask = true);
    // Sends with `send` (a libpq function that sends, 0 when it could not) and waits for the answer.
    pg_result* exchange(const std::function<int(pg_conn*)>& send);
    // Asks the server to cancel what it runs, without waiting for it.
    void cancelOnServer();
    // After a statement stopped by the waiter or the limit: its transaction is rolled back.
    void rollbackAfterStop();
    // Closes a connection that is lost or given up; `text` is what every statement then says.
    void closeConnection(const QString& text);
    // The text of a lost connection when `r` (or the connection) tells one; else empty.
    QString lostConnectionText(pg_result* r) const;
    QString unsavedText() const;   // what a statement that stopped did not save
    // sets the session's time zone to this machine's
    void useLocalTimeZone();
    // Sends statements without parameters and waits for them as await() does; the last result.
    pg_result* sendNative(const QString& sql);
    [[noreturn]] void fail(pg_result* r, const QString& context);
    QString failureText(pg_result* r) const;   // fail()'s message, without the context
    std::vector<bool> dateColumns(pg_result* r);
    QVariant read(pg_result* r, int row, int col, bool date) const;

    pg_conn* m_cn = nullptr;
    QHash<QString, Prepared> m_prepared;
    int m_sent = 0;   // statements sent by executeSoon() whose results are not read yet
    int m_answeredUpTo = -1;   // the last statement sent that the server has been asked to answer
    bool m_askAfterAhead = false;   // a query asked for ahead was sent last: ask for its answer
    Batch m_batch;
    std::vector<Prefetched> m_prefetched;   // in the order sent
    // The savepoint ended by releaseLater(): its place among the statements sent without
    // waiting (-1 once answered) and, when its work failed, the failure for confirm().
    struct Unconfirmed {
        QString name;
        int position = -1;
        QString failure;
    };
    Unconfirmed m_unconfirmed;
    QHash<unsigned, QByteArray> m_typeNames;   // a parameter's type oid -> its name in SQL
    int m_nextStatement = 0;
    // the statements run since the session's plans were last dropped, and after how many they
    // are dropped next (beginTransaction)
    static constexpr qint64 kPlansKeptAtMost = 16384;
    qint64 m_runsSincePlansDropped = 0;
    qint64 m_dropPlansAfter = 64;
    void beginTransaction(const char* begin);
    // The statements the server has planned for their values past their first five runs, each
    // prepared again under its name, as text to run before `begin` when the plans are dropped;
    // their names in `names`.
    QString preparedAfresh(std::vector<std::string>& names);
    unsigned m_dateType = 0;                 // the oid of the date-time domain, 0 before it exists
    QHash<quint64, bool> m_dateColumnOf;     // (table oid << 16 | column) -> a date-time column
    Waiter m_waiter;
    QString m_cancelledText;
    bool m_holdsWriters = false;   // the present transaction holds the writers' lock
    bool m_waitingForLock = false;   // the statement waits for the writers' lock
    bool m_committing = false;       // the statement is the commit
    bool m_rollbackPending = false;  // a stopped statement's transaction is rolled back once its pipeline is read
    QString m_lostText;              // set once the connection is lost
    QString m_endedWith;             // the server's words as it ended the session (its reason)
    QString m_beganWith;           // the snapshot the present transaction of beginReading began with
};

} // namespace tallora::server::pg
