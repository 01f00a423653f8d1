#pragma once
#include "server/Engine.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace tallora::server {

// The embedded file's engine: SQLite, with the translator's functions and the suite's text
// comparison (the collation TSQL) on every connection.
class SqliteEngine final : public Engine {
public:
    // path ":memory:" opens a private in-memory database. A file that is not ours is refused
    // before anything is written to it (CheckDatabaseFile).
    explicit SqliteEngine(const QString& path);
    ~SqliteEngine() override;

    void exec(const QString& sql) override;
    ResultSet query(const QString& sql, const QVariantList& params = {}) override;
    qint64 forEachRow(const QString& sql, const QVariantList& params,
                      const std::function<void(const Row&)>& row) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    int execute(const QString& sql, std::span<const Param> params) override;
    using Engine::scalar;
    QVariant scalar(const QString& sql, std::span<const Param> params) override;

    bool hasTable(const QString& name) const override;
    QStringList tableNames() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    QString prepareSchemaScript(const QString& script) const override;
    // Triggers of this connection's own (TEMP: made at each open, never stored in the file).
    void holdTextLengths(const std::vector<TextColumn>& columns, bool upgraded) override;
    // The table's TEMP triggers dropped, their texts kept to make them again.
    void setRowChecksAside(const QString& table) override;
    void restoreRowChecks() override;
    // Triggers of this connection's own too, made while a user's reach is held, over a table of
    // the connection's own that names him (tallora_reach_user).
    void guardEmployees(const QStringList& tables, bool upgraded) override;
    void holdReach(const QString& user) override;
    void addTextFunction(const QString& name, std::function<QString()> function) override;
    ReadOnlyStatement checkReadOnly(const QString& sql) override;
    void beginBulkLoad() override;
    void endBulkLoad() override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    // On a file: byte-range locks of the open file description (Linux's OFD locks) on a file
    // beside the database ("<file>-runs"), one byte per name, so that they exclude each other
    // between programs and between two engines of one program, and go with the program.
    bool tryLockRun(const QString& name, bool exclusive) override;
    void unlockRun(const QString& name) override;
    bool runLockHeldElsewhere(const QString& name) override;

    // The whole database copied page for page (SQLite's backup) into the file `path`, created
    // or overwritten; and the whole of the file `path`, opened read-only, copied over this
    // database, replacing all it held. Throws ServerError when the copy cannot be made.
    void copyTo(const QString& path);
    void copyFrom(const QString& path);

private:
    void copy(const QString& path, bool into);
    int runLockFile();   // opened (made) at the first lock; -1 for ":memory:"
    int m_runLocks = -1;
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
    // The prepared statements by their text, in two generations: when the newer is full the
    // older is finalised and the newer takes its place, so that the statements a run asks again
    // and again outlive the texts sent once (a screen's statement with its values in the text).
    QHash<QString, sqlite3_stmt*> m_cache, m_olderCache;
    // The names of the cached statements' columns and which of them are date-times.
    struct Columns {
        QStringList names;
        std::vector<bool> dates;
        int reprepared = 0;   // the statement's count of new preparations when they were read
    };
    QHash<sqlite3_stmt*, Columns> m_columns;
    const Columns& columnsOf(sqlite3_stmt* st);   // read once per preparation
    [[noreturn]] void fail(const QString& context) const;
    // The last call's error as the user reads it.
    QString lastError() const;
    // The error of a statement that did not finish, after the lock wait (if any) is over.
    [[noreturn]] void stepFailed(sqlite3_stmt* st);
    static int busy(void* self, int count);
    qint64 m_busyStart = 0;        // when the present lock wait began (ms since the epoch)
    int m_bulkLoads = 0;           // bulk loads begun and not ended
    // the triggers set aside: their names and their statements as SQLite keeps them
    std::vector<std::pair<QString, QString>> m_checksAside;
    qint64 m_usualCacheSize = 0;   // the page cache's size before the first of them
    sqlite3* m_db = nullptr;
    QStringList m_employeeTables;   // guardEmployees
    QString m_reachUser;            // the user the connection's reach table names
    quint64 m_transactions = 0;     // transactions ended (committed or rolled back) so far
    // The triggers' test of an employee (tallora_reaches): the employee last found reached is not
    // looked up again for the next rows of the same transaction (a save writes one employee's
    // rows in a row; the write lock keeps other connections' changes out of the transaction).
    struct ReachCache {
        quint64 transaction = ~quint64(0);
        QByteArray empnum;
        sqlite3_stmt* test = nullptr;
    } m_reachCache;
    static void Reaches(sqlite3_context* c, int argc, sqlite3_value** v);
};

// The engine of a database file (created when missing) or of ":memory:".
std::unique_ptr<Engine> OpenSqliteEngine(const QString& path);

// The collation TSQL of every character column: text compared as the suite's database server
// compares it, letters without regard to case, trailing blanks ignored.
int CompareTsql(void*, int lenA, const void* a, int lenB, const void* b);

} // namespace tallora::server
