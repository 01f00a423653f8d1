#pragma once
// The engine of a shared PostgreSQL database: the same statements as the embedded file's engine
// (the server's SQL, rewritten for PostgreSQL by PostgresText), the same rows back.
#include "server/Engine.h"
#include "server/pg/PgSession.h"

#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tallora::server::pg {

// The checksum of the server-side functions and triggers a database is brought up to date with
// (recorded in tbsServerFunctions; a database whose record differs is upgraded).
QString FunctionsChecksum();

class PgEngine final : public Engine {
public:
    // Asks the user for the server login's password, saying why (the last refusal); no value when
    // the user declines.
    using PasswordAsker = std::function<std::optional<QString>(const QString& why)>;
    // Connects (ServerError with the reason when it cannot). The password is used for the
    // connection only. A connection that is lost is opened anew by the next command (the
    // session's set-up again); its password comes from PGPASSWORD or ~/.pgpass, else from
    // `askPassword`. A transaction begun with begin() that the connection took with it stays
    // open, failing every statement with the lost connection's text, until it is rolled back.
    PgEngine(const Address& where, const QString& password, PasswordAsker askPassword = {});
    ~PgEngine() override;

    void exec(const QString& sql) override;
    ResultSet query(const QString& sql, const QVariantList& params = {}) override;
    qint64 forEachRow(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& row) override;
    int execute(const QString& sql, const QVariantList& params = {}) override;
    int execute(const QString& sql, std::span<const Param> params) override;
    void executeLater(const QString& sql, const QVariantList& params = {}) override;
    bool prefetches() const override { return inTransaction(); }
    bool trailingBlanksCount() const override { return true; }
    void prefetch(const QString& sql, const QVariantList& params = {}, bool ahead = false) override;
    void releaseLater(const QString& savepoint) override;
    void confirm() override;
    using Engine::scalar;
    QVariant scalar(const QString& sql, std::span<const Param> params) override;
    // TRUNCATE: the table keeps its identity, its rows' room goes back at once.
    void emptyTempTable(const QString& table) override { execute(QStringLiteral("TRUNCATE ") + table); }
    bool hasTable(const QString& name) const override;
    QStringList tableNames() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    QString prepareSchemaScript(const QString& script) const override;
    // The compatibility script (Schema.h) is run by upgradeFunctions only, once per version of
    // it: the database records its checksum (tbsServerFunctions).
    bool functionsCurrent() override;
    bool mayUpgrade() override;
    void upgradeFunctions() override;
    QString upgradeRefusal() const override;
    // CREATE taken back (takeCreateRights), then the schema public and the tables' triggers
    // searched for what another role made (refuseForeignObjects).
    QStringList secureForUpgrade() override;
    // A trigger of each table, made again when the database is brought up to date.
    void holdTextLengths(const std::vector<TextColumn>& columns, bool upgraded) override;
    // A trigger of each table, made again when the database is brought up to date, judging by
    // the session's setting tallora.reach_user (kept across a lost connection).
    void guardEmployees(const QStringList& tables, bool upgraded) override;
    void holdReach(const QString& user) override;
    // CREATE on the database and on the schema public is taken back from every role but the
    // owner (and the roles that act as it); the group of the database's login roles
    // (LoginGroupName) gets exactly the rights a new set-up gives (LoginRoleGrants); a role that
    // holds exactly an earlier set-up's login rights by itself is moved into it. No other role is
    // touched. Says what it did, one item each, naming the roles.
    QStringList renewLoginRights() override;
    // As the database's owner: makes the role `role` a member of the login roles' group (made
    // here when missing and the owner may make roles), the group given its rights, the role's
    // own rights taken back and CREATE on the database and the schema public taken back from
    // every role but the owner. Refuses (ServerError, nothing changed) a superuser, the owner or a
    // role of its, the server's predefined roles, the group itself, a role that does not inherit
    // and a role that owns objects in the database (named). Says what it did.
    QString grantLogin(const QString& role);
    void addTextFunction(const QString& name, std::function<QString()> function) override;
    // A statement it passes runs, when query() is given it next, in a read-only part of the
    // transaction that is undone after it (PgSession::queryReadOnly): neither a write nor a
    // change of the session's settings or locks outlasts a report's query.
    ReadOnlyStatement checkReadOnly(const QString& sql) override;
    void beginBulkLoad() override {}
    void endBulkLoad() override {}
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // Advisory locks of the session (two keys: kRunLocks and the name's hash), kept across the
    // run's commits and released by the server when the connection ends.
    bool tryLockRun(const QString& name, bool exclusive) override;
    void unlockRun(const QString& name) override;
    bool runLockHeldElsewhere(const QString& name) override;
    static constexpr int kRunLocks = 0x5452'554E;   // "TRUN"
    // The error of a lock wait that ran out (kLockWaitMs): nothing was saved, and what to do, in
    // the words of the file's engine.
    static QString LockedText();
    // Told when a wait that the waiter is asked about is one for the server's answer (a statement
    // that takes long, a server that does not answer), not for another client's save.
    void setServerWaitNotice(std::function<void()> notice) { m_serverWaitNotice = std::move(notice); }

    // The server's process serving the session (tests stop it to stand for a server that hangs).
    int backendPid() const { return m_session->backendPid(); }

    // The server's host, the database and the user connected.
    QString host() const { return m_session->host(); }
    QString database() const { return m_session->database(); }
    QString user() const { return m_session->user(); }

private:
    // The statement's text with the calls of the program's own functions turned into values
    // bound after the statement's own.
    QString withFunctions(const QString& sql, std::vector<PgSession::Value>& values) const;
    int executeValues(const QString& sql, std::vector<PgSession::Value> values, bool counted = true);
    std::vector<PgSession::Value> Values(const QVariantList& params) const;
    std::vector<PgSession::Value> Values(std::span<const Param> params) const;
    // Column and table names as the schema and the statement write them (PostgreSQL gives them
    // in lower case).
    void Spell(QStringList& names, const QString& sql);
    void Learn(const QString& text);
    // Before the first schema text or upgrade: refuses another program's database (ServerError,
    // nothing written).
    void ensureCompatibility() const;
    // The names the login scripts read (tallora.login_role, tallora.login_group), for the
    // transaction.
    void setLoginNames(const QString& role, const QString& group);
    // Takes CREATE on the database and the schema public from every role but the owner's, with
    // the rights they passed on; the roles it was taken from (PUBLIC for every role). A right the
    // owner cannot take back (given by a role it does not act as) is refused: ServerError naming
    // the role, the right and the command that takes it back.
    // `triggers`: TRIGGER on the tables of public instead, as hanging a trigger there places a
    // function in every session that writes the table.
    QStringList takeCreateRights(bool triggers = false);
    // The objects where the program's statements look (the schema public: its functions,
    // operators, types, tables, views and sequences, the functions its tables' triggers call, the
    // schema itself) that neither the database's owner, a superuser nor an extension made: one
    // text naming each with its owner, and the commands that drop them; empty when none.
    QString foreignObjects() const;
    // ServerError with foreignObjects() when there are any.
    void refuseForeignObjects() const;
    // The objects `role` owns in the database (its schemas, and what it made in public), named
    // one by one; empty when none.
    QString ownedObjects(const QString& role);
    // Whether the login roles' group exists; made when missing if `make` and the user may.
    bool ensureLoginGroup(const QString& group, bool make);
    void moveIntoGroup(const QString& role, const QString& group);
    // Before a command: a session lost since the last one is opened anew, unless a transaction of
    // the caller's went with it (WaitError, until the caller rolls it back).
    void ensureSession();
    void reconnect();
    void installWaiter(PgSession& session);
    void beforeStatement(const QString& sql);
    void afterStatement(const QString& sql);
    // Begins a transaction under the writers' lock (PgSession::beginWriting), waiting as the
    // file's engine waits.
    void beginWriting();
    // Inside a transaction, takes the writers' lock unless it holds it already.
    void lockWritersOnce();
    // What a statement does: one of a transaction's own (BEGIN, SAVEPOINT ...), one query that
    // only reads, or anything else (it may write); kept per text.
    enum class Kind { Control, Reads, Writes };
    Kind kindOf(const QString& sql);
    // Runs a statement: one that writes takes the writers' lock first, outside a transaction in
    // one of its own.
    template <typename Run>
    auto atomically(const QString& sql, Run run);
    QHash<QString, Kind> m_kinds;
    bool m_readBeforeWriting = false;   // the transaction without the lock has read
    QString m_outermostSavepoint;   // the savepoint that began the present transaction

    std::unique_ptr<PgSession> m_session;
    Address m_where;
    PasswordAsker m_askPassword;
    mutable bool m_callerTransaction = false;   // begun by begin(), not ended yet
    std::function<void()> m_serverWaitNotice;
    QString m_checkedReadOnly;   // the statement checkReadOnly() passed last, until it is queried
    QString m_reachUser;         // holdReach's, given to every session
    ResultSet queryReadOnly(const QString& sql, const QVariantList& params);
    QHash<QString, std::function<QString()>> m_functions;   // by lower-case name
    QHash<QString, QString> m_spelling;                     // lower case -> as written
    // Spell's answer by statement: the names given and as spelled.
    QHash<QString, std::pair<QStringList, QStringList>> m_spelled;
    // withFunctions' rewriting by statement: the text, the number of the statement's own
    // values, and the functions whose values follow them in order.
    struct Rewritten {
        QString text;
        qsizetype values = 0;
        QStringList functions;
    };
    mutable QHash<QString, Rewritten> m_rewritten;
    mutable QSet<QString> m_tablesFound;   // hasTable's tables found, as asked for
    mutable bool m_compatibilityReady = false;
    QHash<QString, bool> m_runLocksHeld;   // name -> exclusive
};

std::unique_ptr<Engine> OpenPostgresEngine(const Address& where, const QString& password,
                                           PgEngine::PasswordAsker askPassword = {});

} // namespace tallora::server::pg
