#pragma once
#include "server/ResultSet.h"
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <span>
#include <string>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tallora::server {

// The small interface the server layer uses to reach SQLite: prepare, bind, step,
// transactions and custom functions. Parameters are always bound, never pasted. An engine is
// used by one thread at a time.
class Engine {
public:
    // path ":memory:" opens a private in-memory database.
    explicit Engine(const QString& path);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one or more statements without parameters (schema scripts).
    void exec(const QString& sql);
    // Runs one statement with positional parameters (?1, ?2 ... or ?); returns its rows.
    ResultSet query(const QString& sql, const QVariantList& params = {});
    // A row of a statement being run, read where SQLite holds it: valid only while the callback
    // that is given it runs.
    class Row {
    public:
        bool isNull(int col) const;
        // The column as text (a number as its digits), in UTF-8.
        QByteArrayView utf8(int col) const;
        // The column as query() reads it.
        QVariant value(int col) const;

    private:
        friend class Engine;
        Row(sqlite3_stmt* st, const std::vector<bool>& dates) : m_st(st), m_dates(dates) {}
        sqlite3_stmt* m_st;
        const std::vector<bool>& m_dates;
    };
    // query() for rows read one at a time: none of them is kept. Returns the number of rows.
    qint64 forEachRow(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& row);
    // Runs one statement with positional parameters; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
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
    int execute(const QString& sql, std::span<const Param> params);
    // The first column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // scalar() for a statement run very often with values of these kinds.
    QVariant scalar(const QString& sql, std::span<const Param> params);

    // Whether the database has a table of that name (without regard to case).
    bool hasTable(const QString& name) const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;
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

    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

private:
    // Prepared statements are kept by their text and reused: procedures run the same few
    // statements over and over.
    // The texts bound are kept, one after another, in `texts`, which must outlive the
    // statement's use.
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params, std::string& texts);
    sqlite3_stmt* cached(const QString& sql);   // the prepared statement of the text
    // Binds the values, their texts written into `texts`, which must outlive the statement's use.
    void bind(sqlite3_stmt* st, std::span<const Param> params, std::string& texts);
    int run(sqlite3_stmt* st);                  // steps it to its end and releases it
    void release(sqlite3_stmt* st);
    QHash<QString, sqlite3_stmt*> m_cache;
    // The names of the cached statements' columns and which of them are date-times.
    struct Columns {
        QStringList names;
        std::vector<bool> dates;
        int reprepared = 0;   // the statement's count of new preparations when they were read
    };
    QHash<sqlite3_stmt*, Columns> m_columns;
    const Columns& columnsOf(sqlite3_stmt* st);   // read once per preparation
    [[noreturn]] void fail(const QString& context) const;
    // The error of a statement that did not finish, after the lock wait (if any) is over.
    [[noreturn]] void stepFailed(sqlite3_stmt* st);
    static int busy(void* self, int count);
    void endLockWait();
    LockWaiter m_lockWaiter;
    qint64 m_busyStart = 0;        // when the present lock wait began (ms since the epoch)
    bool m_waiterAsked = false;    // the waiter has been told of the present wait
    bool m_waitCancelled = false;  // the waiter stopped the present wait
    bool m_inWaiter = false;       // the waiter is running
    void refuseWhileWaiting() const;
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_transactionNow;   // cleared when a transaction ends (commit and rollback hooks)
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

} // namespace tallora::server
