#pragma once
#include "server/TextLengths.h"
#include "server/ResultSet.h"
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <span>
#include <string>
#include <QVariant>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <vector>

namespace tallora::server {

// The small interface the server layer uses to reach its database engine: statements with
// bound parameters, transactions, the schema's bookkeeping and custom functions. Parameters are
// always bound, never pasted. An engine is used by one thread at a time. SqliteEngine is the
// embedded file's engine.
class Engine {
public:
    virtual ~Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one or more statements without parameters (schema scripts).
    virtual void exec(const QString& sql) = 0;
    // Runs one statement with positional parameters (?1, ?2 ... or ?); returns its rows.
    virtual ResultSet query(const QString& sql, const QVariantList& params = {}) = 0;
    // A row of a statement being run, read where the engine holds it: valid only while the
    // callback that is given it runs.
    class Row {
    public:
        virtual bool isNull(int col) const = 0;
        // The column as text (a number as its digits), in UTF-8.
        virtual QByteArrayView utf8(int col) const = 0;
        // The column as query() reads it.
        virtual QVariant value(int col) const = 0;

    protected:
        ~Row() = default;
    };
    // query() for rows read one at a time: none of them is kept. Returns the number of rows.
    virtual qint64 forEachRow(const QString& sql, const QVariantList& params,
                              const std::function<void(const Row&)>& row) = 0;
    // Runs one statement with positional parameters; returns the number of rows changed.
    virtual int execute(const QString& sql, const QVariantList& params = {}) = 0;
    // execute() for a statement whose count of changed rows the caller does not need. A server
    // may run it inside a transaction without waiting for it: a failure then comes with the next
    // statement that waits, at the latest the end of the savepoint or transaction it came in.
    virtual void executeLater(const QString& sql, const QVariantList& params = {}) { execute(sql, params); }
    // A hint that query() of this text and these values comes next: a server may send it at once
    // inside a transaction, so that several queries asked for in a row are answered in one
    // exchange. The rows are those query() would give: any other statement in between drops
    // them. The file's engine has nothing to gain and does nothing.
    // With `ahead`: a query that comes after writes the caller knows do not change what it
    // reads; its rows are kept across the writes sent without waiting, and a server answers
    // it before them (PgSession::prefetch).
    // Whether prefetch() can do anything now (asked first: the query is worked out only then).
    virtual bool prefetches() const { return false; }
    // Whether two texts that differ only in trailing blanks compare unequal: the file's
    // comparison ignores them, as the suite's server does; a PostgreSQL server's (citext) does not.
    virtual bool trailingBlanksCount() const { return false; }
    virtual void prefetch(const QString& sql, const QVariantList& params = {}, bool ahead = false)
    {
        Q_UNUSED(sql);
        Q_UNUSED(params);
        Q_UNUSED(ahead);
    }
    // Ends the savepoint `savepoint` (RELEASE). A server may do it inside a transaction without
    // waiting: the savepoint's work is then answered with the next statement that waits, or
    // confirm(). If any of it failed, that wait undoes it (the transaction goes on as before the
    // savepoint) and throws the failure, which confirm() throws as well.
    virtual void releaseLater(const QString& savepoint) { execute(QStringLiteral("RELEASE ") + savepoint); }
    // Waits for the answer to releaseLater(); throws the failure of the savepoint's work.
    virtual void confirm() {}
    // A value bound as it is, without a QVariant: NULL, a whole number, or a text read where it
    // stands (it must outlive the call).
    struct Param {
        enum Kind { Null, Number, Real, Text } kind = Null;
        qint64 number = 0;
        QStringView text;
        double real = 0;
        static Param Of(qint64 n) { return {Number, n, {}, 0}; }
        static Param Of(QStringView t) { return {Text, 0, t, 0}; }
    };
    // execute() for a statement run very often with values of these kinds.
    virtual int execute(const QString& sql, std::span<const Param> params) = 0;
    // The first column of the first row, or a null QVariant.
    virtual QVariant scalar(const QString& sql, const QVariantList& params = {});
    // scalar() for a statement run very often with values of these kinds.
    virtual QVariant scalar(const QString& sql, std::span<const Param> params) = 0;

    // Empties a temporary table of this connection's own, the room its rows took included: a
    // server keeps a deleted row's room until a vacuum, which never comes to a temporary table,
    // so a table emptied by DELETE and filled again for each report would grow with every run.
    // The table stays the same table (statements prepared over it stay valid).
    virtual void emptyTempTable(const QString& table) { execute(QStringLiteral("DELETE FROM ") + table); }

    // Whether the database has a table of that name (without regard to case).
    virtual bool hasTable(const QString& name) const = 0;
    // The names of the database's own tables (not the engine's), as they were created.
    virtual QStringList tableNames() = 0;

    // The number of the last schema script applied to the database (0 for a new one), and its
    // change, made inside the script's transaction.
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    // A schema script as this engine runs it: character columns that name no collation compare
    // as the suite's server does (letters without regard to case, trailing blanks ignored).
    virtual QString prepareSchemaScript(const QString& script) const = 0;

    // Adds a function without arguments, giving a text, that statements call by `name`; the
    // callback runs on this engine's thread, while the statement that calls it runs. Throws
    // ServerError "The function NAME could not be registered." when the engine cannot.
    virtual void addTextFunction(const QString& name, std::function<QString()> function) = 0;

    // A statement checked to be one statement that only reads and gives rows. Its parameters'
    // names are those of its ":name" placeholders without the ':' (a null text for a placeholder
    // without a name), in the order the engine numbers them.
    struct ReadOnlyStatement {
        QStringList parameterNames;
    };
    // Throws ServerError "A report may only read: its query must be one SELECT statement." for a
    // statement that writes, changes the schema or the connection, gives no rows or is followed
    // by another, and "The report's query is not valid: MESSAGE" for one the engine cannot read.
    virtual ReadOnlyStatement checkReadOnly(const QString& sql) = 0;

    // A bulk load of many rows in one transaction: the engine may keep more of them in memory
    // until the commit. endBulkLoad gives that memory back; an engine without such a cache does
    // nothing. Either may throw ServerError.
    virtual void beginBulkLoad() = 0;
    virtual void endBulkLoad() = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // The stored text of the present moment, read once per transaction: every row a transaction
    // stamps with it carries the same time. Outside a transaction, the clock as it is.
    QString transactionNow();

    // While another connection holds the write lock a statement waits up to kLockWaitMs, trying
    // again and asking the waiter between tries with the milliseconds waited so far; a waiter
    // that answers false stops the wait (the statement fails with kLockWaitCancelled). When the
    // wait is over the waiter is told once more with -1.
    static constexpr int kLockWaitMs = 10000;
    using LockWaiter = std::function<bool(int elapsedMs)>;
    void setLockWaiter(LockWaiter waiter) { m_lockWaiter = std::move(waiter); }
    static QString LockWaitCancelledText();
    // A wait that ran out: another user held the lock for the whole wait. Nothing of the
    // statement (or of its transaction, which is undone) was saved.
    static QString LockWaitRanOutText();

    // What a database server's statements need besides the schema scripts (functions, types,
    // operators; nothing on the file): whether the database has them as this program makes
    // them, and whether this login may bring the database up to date (its owner's). Both only
    // read; ServerError for a database that is not a Tallora database. upgradeFunctions makes
    // them and records them, inside the present transaction.
    virtual bool functionsCurrent() { return true; }
    virtual bool mayUpgrade() { return true; }
    virtual void upgradeFunctions() {}
    // Why a login that may not upgrade the database cannot use it until someone who may has.
    virtual QString upgradeRefusal() const { return {}; }
    // Before the first script of an upgrade, by the login that may upgrade: nobody but the
    // owner keeps the right to make objects where the program's statements look, and the
    // database holds none that another role made there (ServerError naming each and the mend,
    // nothing changed). Outside a transaction it commits a transaction of its own, so that the
    // right is gone before any script runs; inside one it is part of it. Says what it did.
    virtual QStringList secureForUpgrade() { return {}; }

    // Holds every write to the text columns of `columns` to their length (TextLengths.h):
    // called once the schema is up to date, at each open; `upgraded` when this open brought the
    // schema or the functions up to date (inside that transaction).
    virtual void holdTextLengths(const std::vector<TextColumn>& columns, bool upgraded) = 0;
    // The per-row triggers this connection made for itself on `table` (holdTextLengths' and any
    // other of its own) set aside until restoreRowChecks(), for a bulk writer that has checked
    // every value it writes itself: a trigger runs for each row, and SQLite stages every
    // multi-row insert into a table with one through a temporary table first. Only inside a
    // transaction (outside one nothing is set aside), and for no other writer: the checks come
    // back with restoreRowChecks() before the transaction ends, and with its rollback.
    // RowChecksAside is the usual way. Other connections keep their own. A server's checks,
    // the tables' own, which every session shares, stay.
    virtual void setRowChecksAside(const QString& table) { (void)table; }
    // Every check set aside made again (none when they are there: a rollback brought them back).
    virtual void restoreRowChecks() {}
    // The reach below the screens (EmployeeReach.h). guardEmployees: called as holdTextLengths is,
    // with the tables that have an employee-number column. holdReach: from now on, the writes of
    // those tables' rows are judged by the access rows of `user`; "" judges none.
    virtual void guardEmployees(const QStringList& tables, bool upgraded) = 0;
    virtual void holdReach(const QString& user) = 0;
    // After an upgrade, inside its transaction: the login roles get exactly the rights a new
    // set-up gives, and no other role is touched (nothing on the file). Says what it did, one
    // item each, as the upgrade's list says it.
    virtual QStringList renewLoginRights() { return {}; }

    // The locks a long run (a processing run, an upload) holds across programs and clients, by
    // name: shared or exclusive, never waited for, held until unlockRun or until the connection
    // ends (a program that dies holds none). tryLockRun is false, with nothing taken, when
    // another connection holds the name in a mode that excludes this one. runLockHeldElsewhere:
    // whether another connection holds the name (in either mode). An engine of a private database
    // (":memory:") has nobody to exclude.
    virtual bool tryLockRun(const QString& name, bool exclusive)
    {
        (void)name;
        (void)exclusive;
        return true;
    }
    virtual void unlockRun(const QString& name) { (void)name; }
    virtual bool runLockHeldElsewhere(const QString& name)
    {
        (void)name;
        return false;
    }

    // The file's path, or ":memory:" for a private in-memory database.
    QString path() const { return m_path; }

protected:
    explicit Engine(const QString& path) : m_path(path) {}

    // An engine calls this however a transaction ends (a statement of its own, COMMIT,
    // ROLLBACK, an error): the transaction's time goes with it.
    void transactionEnded() { m_transactionNow.clear(); }

    // The lock wait, as every engine tells it to the waiter: beginLockWait when a statement
    // first finds the lock taken, askLockWaiter between tries with the milliseconds waited
    // (false: the waiter stopped the wait).
    // forServer: what is waited for is the server's answer, not another user's save.
    void beginLockWait(bool forServer = false)
    {
        m_waitCancelled = false;
        m_waitForServer = forServer;
    }
    bool askLockWaiter(int elapsedMs);
    // After a statement that may have waited: tells the waiter the wait is over.
    void endLockWait();
    // Whether the waiter stopped the last wait; the mark is cleared.
    bool takeWaitCancelled() { return std::exchange(m_waitCancelled, false); }
    // The waiter lets the window repaint; nothing may use this connection meanwhile.
    void refuseWhileWaiting() const;

private:
    LockWaiter m_lockWaiter;
    bool m_waiterAsked = false;    // the waiter has been told of the present wait
    bool m_waitCancelled = false;  // the waiter stopped the present wait
    bool m_inWaiter = false;       // the waiter is running
    bool m_waitForServer = false;  // the present wait is for the server's answer
    QString m_path;
    QString m_transactionNow;   // cleared when a transaction ends
};

// The engine's row checks of a table set aside for the scope (Engine::setRowChecksAside): the
// caller checks what it writes itself. restore() brings them back where a failure to make them
// again must fail the work; the destructor brings them back in any case (the transaction's
// rollback does as well).
class RowChecksAside {
public:
    RowChecksAside(Engine& db, const QString& table) : m_db(db) { m_db.setRowChecksAside(table); }
    ~RowChecksAside()
    {
        try {
            restore();
        } catch (...) {
            // the failing work's rollback brings them back
        }
    }
    void restore()
    {
        if (std::exchange(m_aside, false)) m_db.restoreRowChecks();
    }
    RowChecksAside(const RowChecksAside&) = delete;
    RowChecksAside& operator=(const RowChecksAside&) = delete;

private:
    Engine& m_db;
    bool m_aside = true;
};

// Date-times are stored as text "yyyy-MM-dd HH:mm:ss"; this turns the program's
// month/day/year texts, ISO texts and QDateTime values into that form. Returns a null
// QVariant for an empty or unreadable value.
QVariant StoredDateTime(const QVariant& value);
// The stored text of a date-time ("yyyy-MM-dd HH:mm:ss"), of a date ("yyyy-MM-dd 00:00:00") and of
// the present moment.
QString StoredText(const QDateTime& dt);
QString StoredText(const QDate& d);
QString StoredNow();
// The stored form read back as a date-time without a time zone (Qt::UTC); invalid when it is
// not one.
QDateTime NaiveDateTime(const QString& stored);
// Whether a column's bytes have the stored form "yyyy-MM-dd HH:mm:ss" (digits and marks; the
// digits not checked as a date): two texts of that form are the same date-time exactly when they
// are the same bytes.
bool HasStoredForm(QByteArrayView bytes);
// The fields of a date-time read straight from a column's bytes, when they have exactly the
// stored form and are a date-time (a real date, a time of day); none for any other text.
struct StoredFormFields {
    int year, month, day, hour, minute, second;
};
std::optional<StoredFormFields> StoredFormParts(QByteArrayView bytes);
// The same as a date-time; none for any other text (left to the general reader).
std::optional<QDateTime> StoredFormDateTime(QByteArrayView bytes);

} // namespace tallora::server
