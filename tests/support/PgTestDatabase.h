#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tallora::server {
class Server;
}

namespace tallora::test {

// A fresh PostgreSQL database of its own for one test, made on the server that TALLORA_TEST_PG
// names (a libpq URI such as the one `scripts/pg-cluster.sh start` prints) and dropped again when
// the object goes, even while a connection to it is still open. A server that cannot be reached
// or refuses fails the test; only an unset TALLORA_TEST_PG (or a build without libpq) skips it.
// Errors are thrown as std::runtime_error with the server's message.
//
// A database with the schema is a copy of a template database (CREATE DATABASE ... TEMPLATE)
// that the first test to need it makes with this build's compatibility script and schema
// scripts, as the server applies them; the template's name carries the checksum of those texts
// as PostgreSQL takes them, so a changed script or translation makes a new template and an old
// one is never used. Test programs running side by side take turns making it (an advisory
// lock), and a template is only renamed into place once complete.
class PgTestDatabase {
public:
    enum class Content {
        Empty,    // a database with nothing in it
        Schema,   // the compatibility script and every schema script applied
    };

    // Why tests on PostgreSQL cannot run here, or empty when they can.
    static QString Unavailable();

    explicit PgTestDatabase(Content content = Content::Empty);
    // A copy of the template `templateName`, which the first test to ask for it makes from a
    // copy of the schema template by `fill` (given a server on it), as the schema template is
    // made: the name must change whenever what `fill` writes could.
    PgTestDatabase(const QString& templateName, const std::function<void(server::Server&)>& fill);
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const QString& name() const { return name_; }
    // A libpq URI of this database: the server's URI with the database replaced.
    const QString& uri() const { return uri_; }
    // The server's own URI (TALLORA_TEST_PG).
    const QString& serverUri() const { return serverUri_; }

    // Runs SQL (one or more statements) on this database; the last statement's rows as texts
    // (NULL as "<NULL>").
    std::vector<QStringList> rows(const QString& sql) const { return Rows(uri_, sql); }
    // The same on any database.
    static std::vector<QStringList> Rows(const QString& uri, const QString& sql);

    // The name of the template database a Content::Schema database is copied from on this build.
    static QString TemplateName();

private:
    PgTestDatabase(Content content, const QString& templateName, const std::function<void(server::Server&)>& fill);
    QString serverUri_;
    QString name_;
    QString uri_;
};

// A test on a fresh PostgreSQL database `db`; skipped, with the reason, where none can be had.
class PgTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::unique_ptr<PgTestDatabase> db;
};

} // namespace tallora::test
